#include "activities/full_rotation_helper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/clock_hand_control.h"
#include "clock_test_support.h"
#include "core/events/event_manager.h"
#include "diagnostics/vt_debug_menu.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/spline_path.h"
#include "engine/ui_widgets.h"
#include "presentation/audio_manager.h"
#include "tests/support/headless_game.h"

namespace {

// The hint as the room holds it: a marker on a looped circle, the two arrows, a linear pass of
// one second and a quarter-second pause, and the audio service with its voice line.
class FullRotationHelperTest : public test_support::HeadlessGameTest {
 protected:
  FullRotationHelperTest() : HeadlessGameTest({.step = 0.25f}) {}
  void SetUp() override {
    engine::GameObject* audioObject = engine::CreateGameObject("AudioManager");
    audioObject->SetActive(false);
    audio = audioObject->AddComponent<AudioManager>();
    audio->SfxPoolSize = 2;
    audio->globalAudioClips = {std::make_shared<engine::AudioClip>("FullRotationHelper", 3.6f)};
    audioObject->SetActive(true);

    engine::GameObject* go = engine::CreateGameObject("FullRotationHelper");
    go->SetActive(false);
    helper = go->AddComponent<FullRotationHelper>();
    helper->duration = 1.f;
    helper->fadeDelay = 0.25f;
    helper->interpolator = Easings::Functions::Linear;
    auto* path =
        engine::CreateGameObject("Path", go->transform())->AddComponent<engine::SplinePath>();
    path->looped = true;
    for (int k = 0; k < 8; ++k) {
      const float a = 2.f * engine::Mathf::PI * k / 8.f;
      path->waypoints.push_back({-std::sin(a) * 3.f, std::cos(a) * 3.f, 0.f});
    }
    marker =
        engine::CreateGameObject("Marker", go->transform())->AddComponent<engine::PathFollower>();
    marker->path = path;
    marker->positionUnits = engine::PathUnits::Normalized;
    markerDot = marker->gameObject()->AddComponent<engine::Image>();
    clockwise =
        engine::CreateGameObject("Clockwise", go->transform())->AddComponent<engine::Image>();
    anticlockwise =
        engine::CreateGameObject("Anticlockwise", go->transform())->AddComponent<engine::Image>();
    helper->dollyCart = marker;
    helper->clockwiseArrowImage = clockwise;
    helper->antiClockwiseArrowImage = anticlockwise;
    go->SetActive(true);
    platform.Step();  // it starts hidden
  }

  bool Shown() const {
    return clockwise->enabled() && anticlockwise->enabled() && markerDot->enabled();
  }
  bool Hidden() const {
    return !clockwise->enabled() && !anticlockwise->enabled() && !markerDot->enabled();
  }
  bool ClockwiseShown() const { return clockwise->gameObject()->activeSelf(); }
  bool AnticlockwiseShown() const { return anticlockwise->gameObject()->activeSelf(); }
  float HelperAngle() const { return helper->transform()->eulerAngles().z; }
  bool VoicePending() const {
    for (const auto& entry : audio->audioCallbacks)
      if (entry.clip && entry.clip->name() == "FullRotationHelper") return true;
    return false;
  }

  AudioManager* audio = nullptr;
  FullRotationHelper* helper = nullptr;
  engine::PathFollower* marker = nullptr;
  engine::Image* markerDot = nullptr;
  engine::Image* clockwise = nullptr;
  engine::Image* anticlockwise = nullptr;
};

}  // namespace

TEST_F(FullRotationHelperTest, FromToHintsTurnTheShortWayAtMostOneWholeTurn) {
  EXPECT_TRUE(Hidden());
  struct Case {
    float from, to;
    bool anticlockwise;
    float modifier;
  };
  const std::vector<Case> cases = {
      {30.f, 300.f, false, 0.75f},
      {300.f, 30.f, true, 0.75f},
      {0.f, 720.f, false, 1.f},
      {90.f, -90.f, true, 0.5f},
  };
  for (const Case& c : cases) {
    helper->Play(c.from, c.to);
    EXPECT_TRUE(helper->isPlaying()) << c.from << " -> " << c.to;
    EXPECT_EQ(helper->doInvert, c.anticlockwise) << c.from << " -> " << c.to;
    EXPECT_FLOAT_EQ(helper->progressModifier, c.modifier) << c.from << " -> " << c.to;
    EXPECT_EQ(ClockwiseShown(), !c.anticlockwise);
    EXPECT_EQ(AnticlockwiseShown(), c.anticlockwise);
    EXPECT_TRUE(Shown());
    EXPECT_FALSE(helper->isFullRot);
    helper->Stop();
    EXPECT_TRUE(Hidden());
  }
  helper->Play(45.f, 45.f);  // nowhere to go
  EXPECT_FALSE(helper->isPlaying());
}

TEST_F(FullRotationHelperTest, AFromToHintLogsItsValues) {
  helper->Play(30.f, 300.f);
  const std::string& r = VTDebugMenu::TEXT_RETURN;
  EXPECT_TRUE(log->Contains("FullRotationHelper:" + r + "From [030.0]." + r + "To [300.0]." + r +
                            "Invert? [False]." + r + "degreesToTurn [270.0]." + r +
                            "progressModifier [0.750]." + r + "animDuration [01.00]"));
  EXPECT_NEAR(HelperAngle(), 300.f, 1e-3f);  // turned to where the hand should go
}

TEST_F(FullRotationHelperTest, EachPassFillsTheArrowAndRidesTheMarkerThenPausesAndRepeats) {
  helper->Play(30.f, 300.f);  // clockwise, three quarters of a turn
  EXPECT_FLOAT_EQ(clockwise->fillAmount, 0.f);
  platform.RunFrames(2);  // half a pass
  EXPECT_NEAR(clockwise->fillAmount, 0.375f, 1e-4f);
  // The marker covers the last three quarters of its circle, which ends at the helper's angle.
  EXPECT_NEAR(marker->position, 0.625f, 1e-4f);
  EXPECT_NEAR(clockwise->transform()->eulerAngles().z, 360.f - (30.f + 0.375f * 360.f), 1e-2f);
  platform.RunFrames(2);  // the pass is done
  EXPECT_NEAR(clockwise->fillAmount, 0.75f, 1e-4f);
  EXPECT_NEAR(marker->position, 1.f, 1e-4f);
  platform.RunFrames(2);  // the pause, then the next pass from the start
  EXPECT_LT(clockwise->fillAmount, 0.3f);
  EXPECT_TRUE(helper->isPlaying());
}

TEST_F(FullRotationHelperTest, AnAnticlockwiseArrowFillsFromTheOtherEnd) {
  helper->Play(300.f, 30.f);
  platform.Step();  // progress runs from 1 down: a quarter of the pass gone
  EXPECT_NEAR(anticlockwise->fillAmount, 0.75f - 0.75f * 0.75f, 1e-4f);
  EXPECT_NEAR(marker->position, 0.75f * 0.75f, 1e-4f);
  platform.RunFrames(3);
  EXPECT_NEAR(anticlockwise->fillAmount, 0.75f, 1e-4f);
}

TEST_F(FullRotationHelperTest, TheWholeTurnIsSpokenAndStoppingSilencesIt) {
  helper->Play(90.f, false);
  EXPECT_TRUE(helper->isFullRot);
  EXPECT_FLOAT_EQ(helper->progressModifier, 1.f);
  EXPECT_FLOAT_EQ(helper->arrowStartAngle, 0.f);
  EXPECT_NEAR(HelperAngle(), 90.f, 1e-3f);
  EXPECT_TRUE(ClockwiseShown());
  EXPECT_TRUE(VoicePending());
  helper->Play(30.f, 60.f);  // ignored while it plays
  EXPECT_TRUE(helper->isFullRot);
  platform.RunFrames(2);
  EXPECT_NEAR(marker->position, 0.5f, 1e-4f);  // the whole circle
  helper->Stop();
  EXPECT_FALSE(VoicePending());
  EXPECT_FALSE(helper->isPlaying());
  EXPECT_TRUE(Hidden());
  // The pass under way runs out, but no other starts.
  platform.RunFrames(8);
  EXPECT_NEAR(clockwise->fillAmount, 1.f, 1e-4f);
}

TEST_F(FullRotationHelperTest, ALevelSelectionEndsAnyHint) {
  helper->Play(270.f, true);
  EXPECT_TRUE(AnticlockwiseShown());
  LevelItem item;
  item.levelNumber = 2;
  EventManager::ActivityEvents().LevelSelected(item);
  EXPECT_FALSE(helper->isPlaying());
  EXPECT_TRUE(Hidden());
  EXPECT_FALSE(VoicePending());
}

TEST_F(FullRotationHelperTest, TheEditorsTestPlaysAWholeTurn) {
  helper->debugAngle = 120.f;
  helper->debugPlay = true;
  platform.Step();
  EXPECT_FALSE(helper->debugPlay);
  EXPECT_TRUE(helper->isFullRot);
  EXPECT_NEAR(HelperAngle(), 120.f, 1e-3f);
}

TEST_F(FullRotationHelperTest, TheHandHintCountsTheWholeTurnsTheHourStillNeeds) {
  ClockRig rig = BuildClockRig(false);
  rig.clock->SetTime24(11, 15);
  helper->Play(rig.minuteHand, rig.hourHand, 2, 15, false);
  // From 11:15 to 2:15 is three hours on: three turns of the minute hand, clockwise.
  EXPECT_FLOAT_EQ(helper->arrowStartAngle, 90.f);
  EXPECT_FLOAT_EQ(helper->arrowEndAngle, 1170.f);
  EXPECT_FALSE(helper->doInvert);
  EXPECT_FLOAT_EQ(helper->progressModifier, 1.f);
  EXPECT_TRUE(ClockwiseShown());

  // Asked again with the same hands and target: nothing changes.
  helper->Play(rig.minuteHand, rig.hourHand, 2, 15, false);
  EXPECT_FLOAT_EQ(helper->arrowEndAngle, 1170.f);

  // It follows the hands: at about 2:33 the minute hand is past the half hour, so the hour is 2.
  rig.clock->SetTime24(2, 33);
  platform.Step();
  EXPECT_FLOAT_EQ(helper->arrowStartAngle, 198.f);
  EXPECT_FLOAT_EQ(helper->arrowEndAngle, 90.f);
  EXPECT_TRUE(helper->doInvert);
  EXPECT_TRUE(AnticlockwiseShown());
  EXPECT_NEAR(helper->progressModifier, (198.f - 90.f) / 360.f, 1e-5f);
  EXPECT_NEAR(HelperAngle(), 90.f, 1e-3f);

  helper->Stop();
  EXPECT_FALSE(helper->minHand);
  EXPECT_EQ(helper->targetHour, 0);
  helper->Play(rig.minuteHand, rig.hourHand, 2, 15, false);  // after a stop it starts again
  EXPECT_TRUE(helper->isPlaying());
}

TEST_F(FullRotationHelperTest, OnATwentyFourHourDialTheHourCountsToTwentyFour) {
  ClockRig rig = BuildClockRig(false);
  rig.clock->SetTime24(1, 0);
  // From 1 to 23: 22 hours on, more than half the dial, so two hours back.
  helper->Play(rig.minuteHand, rig.hourHand, 23, 0, true);
  EXPECT_FLOAT_EQ(helper->arrowEndAngle, -720.f);
  EXPECT_TRUE(helper->doInvert);
}

TEST_F(FullRotationHelperTest, AHintAskedForBeforeItsFirstFrameKeepsShowing) {
  engine::DestroyImmediate(helper->gameObject());
  engine::GameObject* go = engine::CreateGameObject("FreshHelper");
  auto* fresh = go->AddComponent<FullRotationHelper>();
  auto* arrow =
      engine::CreateGameObject("Clockwise", go->transform())->AddComponent<engine::Image>();
  fresh->clockwiseArrowImage = arrow;
  fresh->Play(0.f, 90.f);
  platform.Step();  // its start hook runs now
  EXPECT_TRUE(fresh->isPlaying());
  EXPECT_TRUE(arrow->enabled());
}
