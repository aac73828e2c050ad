// A telling-time room for the level tests: the registry, the activity with its clock, the level
// menu's progress bar, and an audio service holding the level's sounds with fixed lengths
// (put straight into its lookup list, which it otherwise takes once at set-up).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/activity_manager.h"
#include "activities/activity_type_field.h"
#include "activities/clock_control.h"
#include "activities/level_menu_progress.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "engine/gameobject.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "tests/support/headless_game.h"
#include "ui/repeat_instruction_button.h"
#include "ui/scale_in.h"

// The HUD's repeat button standing fully in, as the main HUD shows it in a lesson.
inline RepeatInstructionButton* MakeRepeatButton() {
  engine::GameObject* go = engine::CreateGameObject("InstructionsButton");
  go->SetActive(false);
  go->AddComponent<ScaleIn>();
  go->AddComponent<RepeatInstructionButton>();
  go->SetActive(true);
  return RepeatInstructionButton::Instance();
}

inline TellingTimeTask PresetTask(int hours, int minutes) {
  TellingTimeTask t;
  t.Hours = hours;
  t.Minutes = minutes;
  return t;
}

inline TellingTimeSublevel MakeSublevel(int number, std::vector<TellingTimeTask> presets,
                                        int generate = 0) {
  TellingTimeSublevel sub;
  sub.subLevelNumber = number;
  sub.prePopTasks = std::move(presets);
  sub.numTasksToGenerate = generate;
  return sub;
}

class TellingTimeRoom : public test_support::HeadlessGame {
 public:
  TellingTimeRoom() : HeadlessGame({.seed = 11}) {
    // The activity waits for the end of a scene change instead of starting free play.
    GameStatus::GetInstance().SetInSceneTransition(true);
    ActivityManager::Instance();
    LevelMenuProgress::Instance();
    AudioManager* audio = AudioManager::Instance();
    for (const auto& [name, length] :
         std::vector<std::pair<std::string, float>>{{"AudienceApplause", 1.f},
                                                    {"WrongAnswerSound", 0.5f},
                                                    {"AssistanceRequired", 2.f},
                                                    {"TutorialRequired", 3.f},
                                                    {"TellingTimeRemoveIndicators", 1.f},
                                                    {"TellingTimeRemoveText", 1.f}})
      audio->globalAudioClipsArray.push_back(std::make_shared<engine::AudioClip>(name, length));
    engine::GameObject* go = engine::CreateGameObject("TellingTimeActivity");
    go->AddComponent<ActivityTypeField>("TellingTime");
    activity = go->AddComponent<TellingTimeActivity>();
    clock = engine::CreateGameObject("Clock", go->transform())->AddComponent<ClockControl>();
    activity->clockControl = engine::Ref<ClockControl>(clock);
    platform.RunFrames(2);
    GameStatus::GetInstance().SetInSceneTransition(false);
  }

  // A level of kind L spawned under the activity, as the activity would.
  template <class L>
  L* Spawn(std::function<void(L&)> configure, int number = 1) {
    LevelTemplate t = MakeLevelTemplate<L>("Level", number, std::move(configure));
    engine::GameObject* go = engine::World::Get().Instantiate(t.prefab, activity->transform());
    L* level = go->GetComponent<L>();
    level->ActivityName = "TellingTime";
    return level;
  }
  // Set-up (1 s), then the end of the tutorial starts the first task.
  void Begin(TellingTimeLevel* level) {
    platform.RunSeconds(1.1f);
    EventManager::ActivityEvents().EndTutorial("TellingTime", level);
  }
  void SetClock(int hours, int minutes) { clock->SetTime24(hours, minutes); }
  // How often the audio service was asked to play that clip.
  int Played(const std::string& clip) {
    const std::string prefix = "AudioManager: PlaySfx, audio clip [" + clip + "]";
    int n = 0;
    for (const std::string& t : log->Texts())
      if (t.rfind(prefix, 0) == 0) ++n;
    return n;
  }
  int Count(const std::string& eventText) {
    return log->Count("<color=green>LogEvent: " + eventText + "</color>");
  }

  TellingTimeActivity* activity = nullptr;
  ClockControl* clock = nullptr;
};
