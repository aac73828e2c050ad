// The telling-time room: the slot that spawns the telling-time activity (with the clock face and
// the level templates), the tutorial player with every level's tutorial, the written prompt, the
// instruction helper, the full-turn hint and the dials beside the face.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "activities/activity_parent.h"
#include "activities/activity_type.h"
#include "activities/activity_type_field.h"
#include "activities/clock_control.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_instructions_helper.h"
#include "activities/telling_time_text.h"
#include "activities/tutorial_timeline_controller.h"
#include "content/audio_catalogue.h"
#include "content/clock_face.h"
#include "content/level_complete_celebration.h"
#include "content/scene_builders.h"
#include "content/staging.h"
#include "content/telling_time_hud.h"
#include "content/telling_time_levels.h"
#include "content/time_of_day_room.h"
#include "core/flow/day_night_scene_control.h"
#include "core/globals.h"
#include "core/tutorial_item.h"
#include "engine/audio.h"
#include "engine/gameobject.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/text3d.h"
#include "engine/timeline.h"
#include "engine/ui_widgets.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "ui/object_to_point_to.h"

namespace {

constexpr const char* kActivity = ActivityType::TellingTime;

std::string TwoDigits(int n) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

// A tutorial: the guide starts speaking its voice line a moment in, and the camera holds on the
// clock a little after he has finished.
TutorialItem Tutorial(int level, const std::string& description, const std::string& voice) {
  constexpr float kSpeakingStart = 0.6f;
  constexpr float kTail = 0.9f;
  auto clip = engine::Resources::Load<engine::AudioClip>(voice);
  const float spoken = clip ? clip->length() : 0.f;
  auto timeline = std::make_shared<engine::TimelineAsset>("Tutorial_TT_L" + TwoDigits(level),
                                                          kSpeakingStart + spoken + kTail);
  timeline->AddMarker(kSpeakingStart, [voice] {
    if (AudioManager::Exists()) AudioManager::Instance()->PlaySfx(voice, {}, {}, true);
  });
  TutorialItem item;
  item.Description = description;
  item.ActvitiyName = kActivity;
  item.TutorialTimeline = timeline;
  item.LevelNumber = level;
  item.speakingStartTime = kSpeakingStart;
  return item;
}

void AddTutorials(engine::Transform* room) {
  engine::GameObject* go = engine::CreateGameObject("TutorialTimelineController", room);
  go->AddComponent<engine::PlayableDirector>();
  auto* tutorials = go->AddComponent<TutorialTimelineController>();
  tutorials->tutorials.push_back(Tutorial(0, "Free play intro", AudioCatalogue::FREE_PLAY_INTRO));
  for (int level = 1; level <= TellingTimeActivity::TT_LEVELS_COUNT; ++level)
    tutorials->tutorials.push_back(
        Tutorial(level, "Level " + std::to_string(level),
                 AudioCatalogue::TUTORIAL_VOICE_PREFIX + TwoDigits(level)));
}

// The activity as its slot spawns it: the clock face it hands to every level, the hands' drag
// markers and the level templates.
engine::Template TellingTimeActivityTemplate() {
  return engine::Template{
      "TellingTimeActivity", [](engine::GameObject& root) {
        root.AddComponent<ActivityTypeField>(kActivity);
        ClockFace face = BuildClockFace(root.transform());
        auto* activity = root.AddComponent<TellingTimeActivity>();
        // Lessons unlock one after another.
        activity->allLevelsUnlocked = false;
        activity->backgroundMusicName = AudioCatalogue::MUSIC_TELLING_TIME;
        activity->backgroundMusicVolume = 0.6f;
        activity->levels = TellingTimeLevelTemplates();
        activity->clockControl = engine::Ref<ClockControl>(face.clock);
        activity->hourHandDragIndicator = engine::Ref<ObjectToPointTo>(face.hourHandMarker);
        activity->minHandDragIndicator = engine::Ref<ObjectToPointTo>(face.minuteHandMarker);
        AddFullRotationHelper(face.clock->transform());
      }};
}

// The prompt above the clock: "GO TO" in the room, the time on a panel of the interface.
void AddWrittenPrompt(engine::Transform* room) {
  engine::GameObject* go = engine::CreateGameObject("TellingTimeText", room);
  auto* text = go->AddComponent<TellingTimeText>();
  engine::GameObject* prefix = engine::CreateGameObject("PrefixText", go->transform());
  prefix->transform()->SetLocalPosition({0.f, 3.4f, 0.f});
  auto* prefixLabel = prefix->AddComponent<engine::Text3D>();
  prefixLabel->SetFontSize(28.f);
  engine::GameObject* panel = engine::CreateGameObject("BackingPanel", go->transform());
  auto* image = panel->AddComponent<engine::Image>();
  image->SetScreenRect({760.f, 40.f, 400.f, 90.f});
  image->raycastTarget = false;  // the prompt never takes a touch meant for the room
  auto* timeLabel =
      engine::CreateGameObject("TimeText", panel->transform())->AddComponent<engine::Label>();
  timeLabel->SetScreenRect({760.f, 40.f, 400.f, 90.f});
  timeLabel->raycastTarget = false;
  text->prefixText = engine::Ref<engine::Text3D>(prefixLabel);
  text->mainText = engine::Ref<engine::Label>(timeLabel);
  text->backingPanel = engine::Ref<engine::Image>(image);
}

}  // namespace

void BuildTellingTimeScene(engine::Scene&) {
  // The room's half of a scene change; on the first arrival of a run it also lands the game.
  auto* control =
      engine::CreateGameObject("DayNightSceneControl")->AddComponent<DayNightSceneControl>();
  control->SceneIntroTime = 0.5f;
  control->SceneOutroTime = 0.5f;
  control->sceneMenus = {Globals::MENU_TT_HUD};
  control->navMeshWalkableLayers = {STAGE_WALKABLE_AREA};

  engine::GameObject* room = engine::CreateGameObject("TellingTimeRoom");
  engine::GameObject* slot =
      engine::CreateGameObject("TellingTimeActivityParent", room->transform());
  slot->AddComponent<ActivityTypeField>(kActivity);
  slot->AddComponent<ActivityParent>()->activityGameObject = TellingTimeActivityTemplate();

  AddTutorials(room->transform());
  AddTutorialCameraFlight(room->transform());
  AddCelebrationCameraFlight(room->transform());
  AddGuideDefaultSpot(room->transform());
  AddWrittenPrompt(room->transform());
  engine::CreateGameObject("TellingTimeInstructionsHelper", room->transform())
      ->AddComponent<TellingTimeInstructionsHelper>();
  BuildClockDials(room->transform());
  BuildTimeOfDayRoom(room->transform());
  AddLevelCompleteCelebration(room->transform());
  // The vignette goes with the room, and with it any dimming a tutorial left.
  AddTutorialModeLayer(room->transform());
}
