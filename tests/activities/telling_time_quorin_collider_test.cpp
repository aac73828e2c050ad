/*
 * Checks what a tap on the guide's collider does: in a lesson it repeats the instruction, with a
 * cooldown, and in free play it acts as the start button. The room builds a camera, the touch and
 * provider services, an activity and the tap target, and counts level selections raised as events.
 * A tap is a press and release fed through the platform input, and its outcome is read from the
 * log and that counter.
 */
#include "activities/telling_time_quorin_collider.h"

#include <gtest/gtest.h>

#include <string>

#include "activities/activity.h"
#include "activities/activity_manager.h"
#include "activities/activity_type_field.h"
#include "activities/free_style_level.h"
#include "activities/hours_level.h"
#include "activities/level_press_to_start_tt.h"
#include "core/component_provider.h"
#include "core/events/event_manager.h"
#include "core/touch_input.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "telling_time_level_support.h"
#include "tests/support/headless_game.h"
#include "ui/repeat_instruction_button.h"

namespace {

// The guide's tap target in front of a main camera, with the shared router and an activity
// whose current level is free play or a lesson.
struct GuideTapRoom : test_support::HeadlessGame {
  engine::Camera* camera = nullptr;
  TellingTimeQuorinCollider* guide = nullptr;
  int selections = 0;

  // The flag decides the kind of the current level, which is the one difference between the two
  // rooms.
  explicit GuideTapRoom(bool freePlay) : HeadlessGame({.step = 0.25f}) {
    engine::Screen::SetSize(1920, 1080);
    engine::GameObject* cam = engine::CreateGameObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 0, -10});
    camera = cam->AddComponent<engine::Camera>();
    engine::GameObject* services = engine::CreateGameObject("Services");
    services->AddComponent<TouchInput>();
    services->AddComponent<ComponentProvider>();

    ActivityManager::Instance();
    engine::GameObject* room = engine::CreateGameObject("TellingTime");
    room->AddComponent<ActivityTypeField>("TellingTime");
    Activity* activity = room->AddComponent<Activity>();
    engine::GameObject* level = engine::CreateGameObject("Level");
    level->SetActive(false);  // settings only
    if (freePlay)
      activity->currentLevel = engine::Ref<Level>(level->AddComponent<FreeStyleLevel>());
    else
      activity->currentLevel = engine::Ref<Level>(level->AddComponent<HoursLevel>());

    engine::GameObject* target = engine::CreateGameObject("QuorinTapTarget");
    target->AddComponent<engine::CapsuleCollider>();
    guide = target->AddComponent<TellingTimeQuorinCollider>();
    EventManager::ActivityEvents().LevelSelectedEvent.Add(
        [this](const LevelItem&) { ++selections; });
    platform.RunFrames(1);
  }

  void Tap() {
    // Aims by projecting the guide's world position to the screen, so the tap follows the camera
    // set up above. The press goes into the next frame and the release into the one after, and
    // both frames are run before returning.
    const engine::Vector3 s = camera->WorldToScreenPoint(guide->transform()->position());
    platform.input().Press(platform.nextFrame(), {s.x, s.y});
    platform.input().Release(platform.nextFrame() + 1);
    platform.RunFrames(2);
  }
};

}  // namespace

TEST(TellingTimeQuorinCollider, ATapInALessonRepeatsTheInstructionOncePerCooldown) {
  GuideTapRoom room(false);
  room.Tap();  // no repeat button in the room: nothing
  EXPECT_EQ(room.log->Count("Repeat instrucion"), 0);
  MakeRepeatButton();
  room.platform.RunSeconds(2.f);
  room.Tap();
  EXPECT_EQ(room.log->Count("Repeat instrucion"), 1);
  // This tap follows the one before with no wait between them, so it falls inside the cooldown and
  // the count stays at 1.
  room.Tap();
  EXPECT_EQ(room.log->Count("Repeat instrucion"), 1);
  EXPECT_EQ(room.selections, 0);
}

TEST(TellingTimeQuorinCollider, ATapInFreePlayPressesTheLevelMenusStart) {
  GuideTapRoom room(true);
  MakeRepeatButton();
  // The start button is shown before the tap. A repeat button exists too, so the zero count below
  // shows that free play passes it by.
  LevelPressToStartTT::Instance()->ShowButton();
  room.Tap();
  EXPECT_TRUE(room.log->Contains("Start Game pressed"));
  EXPECT_EQ(room.selections, 1);
  EXPECT_EQ(room.log->Count("Repeat instrucion"), 0);
  // No sound of its own.
  EXPECT_FALSE(room.log->ContainsSubstring("AudioManager: PlaySfx"));
}
