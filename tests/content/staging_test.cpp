// Where the guide and the camera stand in the real rooms, headless from the real start-up: the
// guide walks from the wings to his spot, a tutorial flies the camera in to the clock and back,
// the effect pool stays with the camera and the turn hint lies over the face.
#include "content/staging.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/full_rotation_helper.h"
#include "activities/telling_time_activity.h"
#include "content/content.h"
#include "core/globals.h"
#include "core/scenes.h"
#include "engine/camera.h"
#include "engine/navigation.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/character_anim_globals.h"
#include "presentation/character_movement_manager.h"
#include "presentation/character_object.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/content/game_start_support.h"
#include "tests/support/headless_game.h"

namespace {

using CharacterAnimationGlobals::CharacterAnimGlobals;

void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class ContentStaging : public test_support::HeadlessGameTest {
 protected:
  ContentStaging() : HeadlessGameTest({.seed = 42}) { test_support::StartTheGame(); }
  engine::Transform* Guide() const {
    CharacterObject* rig = CharacterAnimGlobals::CharacterObject();
    return rig ? rig->transform() : nullptr;
  }
  const CMCamera* MainCamera() const { return CameraManager::GetCamera("Main Camera"); }
};

}  // namespace

TEST_F(ContentStaging, TheGuideWalksFromTheWingsToHisSpotOnTheStage) {
  ASSERT_TRUE(
      platform.RunUntil([this] { return Guide() != nullptr; }, test_support::SHARED_SCENES_FRAMES));
  ExpectNear(Guide()->position(), {-6.5f, -3.f, -1.f});
  ASSERT_TRUE(platform.RunUntil(
      [] {
        return CharacterMovementManager::Exists() &&
               CharacterMovementManager::Instance()->IsMovingToNewLocation();
      },
      60));
  EXPECT_TRUE(
      log->Contains("CharacterMovementManager: Moving to location [(-4.50, -3.00, -1.00)]"));
  EXPECT_EQ(CharacterMovementManager::Instance()->EnabledNavMeshLayers,
            std::vector<std::string>{STAGE_WALKABLE_AREA});
  EXPECT_TRUE(QuorinAnimationManager::Instance()->IsCurrentlyExternallyControlled());
  ASSERT_TRUE(platform.RunUntil(
      [] { return !CharacterMovementManager::Instance()->IsMovingToNewLocation(); }, 90));
  ExpectNear(Guide()->position(), {-4.5f, -3.f, -1.f}, 0.1f);
  EXPECT_FALSE(QuorinAnimationManager::Instance()->IsCurrentlyExternallyControlled());
  EXPECT_FALSE(Guide()->gameObject()->GetComponent<engine::NavMeshAgent>()->enabled());
  // Nothing on the way went wrong (but the landing's announced camera flight), and his state
  // machines knew every walking parameter.
  for (const engine::LogRecord& r : log->Records()) {
    if (r.text != test_support::LANDING_CAMERA_ERROR) {
      EXPECT_NE(r.level, engine::LogLevel::Error) << r.text;
    }
    EXPECT_EQ(r.text.find("moveSpeed"), std::string::npos) << r.text;
  }
}

TEST_F(ContentStaging, TheTutorialFliesTheCameraInToTheClockAndBack) {
  ASSERT_TRUE(platform.RunUntil([this] { return MainCamera() != nullptr; },
                                test_support::SHARED_SCENES_FRAMES));
  ASSERT_NE(CameraManager::GetPosition(Globals::DEFAULT_CAMERA_POSITION), nullptr);
  const engine::Vector3 rest = MainCamera()->transform()->position();
  const float lens = MainCamera()->cam->fieldOfView;
  ASSERT_TRUE(platform.RunUntil(
      [this] {
        return log->Contains(
            "CMCamera.DoTransition. Cam: [Main Camera]. Trans: [Tutorial_TT_Transition]");
      },
      test_support::START_UP_FRAMES));
  EXPECT_FALSE(MainCamera()->isReverse);
  ASSERT_TRUE(platform.RunUntil([this] { return !MainCamera()->IsDoingTransition(); }, 90));
  // In close to the face, with a narrower view.
  EXPECT_GT(MainCamera()->transform()->position().z, rest.z + 2.f);
  EXPECT_LT(MainCamera()->cam->fieldOfView, lens);
  // The pool stands just ahead of the camera wherever it is.
  platform.Step();
  const engine::Transform* view = MainCamera()->transform();
  ExpectNear(AudioManager::Instance()->transform()->position(),
             view->position() + view->forward() * 0.3f);

  // The tutorial's end flies it back out to where it rests.
  ASSERT_TRUE(platform.RunUntil(
      [this] {
        return log->Count(
                   "CMCamera.DoTransition. Cam: [Main Camera]. Trans: "
                   "[Tutorial_TT_Transition]") == 2;
      },
      600));
  EXPECT_TRUE(MainCamera()->isReverse);
  ASSERT_TRUE(platform.RunUntil([this] { return !MainCamera()->IsDoingTransition(); }, 90));
  ExpectNear(MainCamera()->transform()->position(), rest);
  EXPECT_FLOAT_EQ(MainCamera()->cam->fieldOfView, lens);
}

TEST_F(ContentStaging, TheTurnHintLiesOverTheClockFaceHidden) {
  ASSERT_TRUE(platform.RunUntil([] { return TellingTimeActivity::currentLevel() != nullptr; },
                                test_support::START_UP_FRAMES));
  platform.Step();
  ASSERT_TRUE(FullRotationHelper::Exists());
  FullRotationHelper* helper = FullRotationHelper::Instance();
  ASSERT_TRUE(helper->dollyCart);
  ASSERT_TRUE(helper->clockwiseArrowImage);
  ASSERT_TRUE(helper->antiClockwiseArrowImage);
  EXPECT_FALSE(helper->clockwiseArrowImage->enabled());
  // Its marker rides a circle round the face: half way round is opposite where it starts.
  helper->dollyCart->SetPathPosition(0.f);
  const engine::Vector3 start = helper->dollyCart->transform()->position();
  helper->dollyCart->SetPathPosition(0.5f);
  const engine::Vector3 opposite = helper->dollyCart->transform()->position();
  EXPECT_NEAR(engine::Vector3::Distance(start, opposite), 6.6f, 0.05f);
}
