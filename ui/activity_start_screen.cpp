/*
 * Shows the title of the newest activity with its voice-over, then starts the activity. OnShow
 * looks the title up and schedules OnPlayPressed for the end of the voice, or calls it at once
 * when there is no title. OnPlayPressed hides the screen before it starts play, and a tutorial
 * start or a scene change hides it too. A static flag records whether the screen is shown; it
 * guards against starting twice and is cleared on hide, on destruction and on a world reset.
 */
#include "ui/activity_start_screen.h"

#include "core/events/event_manager.h"
#include "core/globals.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/activity_readers.h"

namespace {

std::string ObjectName(engine::Component* activity) {
  return activity && activity->gameObject() ? activity->gameObject()->name() : "";
}

// Level 3, if titled, gives "Level 3", a line break and the title from the table.
std::string LevelText(int levelNumber) {
  auto title = Globals::LEVEL_TO_LOC_KEY_LOOKUP.find(levelNumber);
  // A level past the titled ones shows nothing and starts at once.
  if (title == Globals::LEVEL_TO_LOC_KEY_LOOKUP.end()) return "";
  return "Level " + std::to_string(levelNumber) + "\n\r" + title->second;
}

}  // namespace

void ActivityStartScreen::SetShown(bool shown) {
  // A static initialiser runs once, so the reset hook is added on the first call only. The flag is
  // static and would otherwise carry over into the next world.
  static const bool reset = (engine::World::AddResetHook([] { shown_ = false; }), true);
  (void)reset;
  shown_ = shown;
}

std::string ActivityStartScreen::GetTitleText() {
  if (ActivityReaders::NumActivities() == 0) {
    engine::Log::Notice("Number of activities was 0. Cannot get level title.");
    return "";
  }
  engine::Component* activity = ActivityReaders::LastActivity();
  if (!activity) {
    engine::Log::Notice("First Activity was NULL. Cannot get level title.");
    return "";
  }
  // A game's own title comes before the level check, so such a game needs no level number to be
  // announced.
  if (std::string game = ActivityReaders::GameTitle(activity); !game.empty()) return game;
  const int level = ActivityReaders::CurrentLevelNumber(activity);
  if (level <= 0) {
    engine::Log::Notice("Current level number was zero or lower for activity [" +
                        ObjectName(activity) + "]. Cannot get level title.");
    return "";
  }
  if (ActivityReaders::IsTellingTime(activity)) return LevelText(level);
  return "";
}

std::string ActivityStartScreen::GetTitleAudioName() {
  if (ActivityReaders::NumActivities() == 0) {
    engine::Log::Notice("Number of activities was 0. Cannot get level title audio.");
    return "";
  }
  engine::Component* activity = ActivityReaders::LastActivity();
  if (!activity) return "";
  const int level = ActivityReaders::CurrentLevelNumber(activity);
  if (level <= 0) {
    engine::Log::Notice("Current level number was zero or lower for activity [" +
                        ObjectName(activity) + "]. Cannot get level title audio.");
    return "";
  }
  if (!ActivityReaders::IsTellingTime(activity)) return "";
  auto voice = Globals::LEVEL_TO_AUDIO_KEY_LOOKUP.find(level);
  return voice == Globals::LEVEL_TO_AUDIO_KEY_LOOKUP.end() ? "" : voice->second;
}

void ActivityStartScreen::OnShow() {
  engine::Log::Notice("ActivityStartScreen.OnShow");
  CancelInvoke("OnPlayPressed");
  // Elements are placed out only if the screen is not visible; shown again during a hide, they
  // come back from where they are.
  if (!IsVisible()) SetElementsPositionOut();
  // Has to come before the title check, because OnPlayPressed does nothing while the flag is
  // false.
  SetShown(true);
  // A hide still moving out must not switch the screen off again.
  CancelInvoke("OnHideComplete");
  MenuBase::OnShow();
  const std::string title = GetTitleText();
  if (engine::Label* label = sceneTitle.get()) label->text = title;
  if (title.empty()) {
    OnPlayPressed();
    return;
  }
  MoveElementsIn();
  AudioManager* audio = AudioManager::Exists() ? AudioManager::Instance() : nullptr;
  if (audio) audio->PlaySfx(Globals::UI_MOVE_IN_AUDIO_ID);
  if (QuorinAnimationManager::Exists()) {
    QuorinAnimationManager* quorin = QuorinAnimationManager::Instance();
    quorin->StopCurrentAnimAndClearQueue(true);
    quorin->PlayExplanationAnim();
  }
  // The voice's length becomes the delay before play. Without an audio manager it is 0, and the
  // screen moves on without a wait.
  const float voice = audio ? audio->PlaySfx(GetTitleAudioName(), {}, {}, true) : 0.f;
  Invoke("OnPlayPressed", voice, &ActivityStartScreen::OnPlayPressed);
}

// The screen can be left by the timer or by a press. OnHide clears the flag and cancels the timer
// before play begins, so whichever comes second finds nothing to do.
void ActivityStartScreen::OnPlayPressed() {
  if (!IsShown()) return;
  OnHide();
  ActivityReaders::Play(ActivityReaders::LastActivity());
  if (AudioManager::Exists()) AudioManager::Instance()->PlaySfx(Globals::START_LEVEL_AUDIO_ID);
}

void ActivityStartScreen::OnHide() {
  engine::Log::Notice("ActivityStartScreen.OnHide");
  SetShown(false);
  // The name must match the one given to Invoke in OnShow, or a pending start would outlive the
  // hide.
  CancelInvoke("OnPlayPressed");
  AnimatedHide();
}

void ActivityStartScreen::OnTutorialStart(TutorialItem* tutorial, Level* level) {
  (void)tutorial;
  (void)level;
  OnHide();
}

void ActivityStartScreen::OnSceneChangeRequested(const std::string& sceneName) {
  (void)sceneName;
  if (QuorinAnimationManager::Exists()) QuorinAnimationManager::Instance()->StopExplanationAnim();
  OnHide();
}

void ActivityStartScreen::OnEnable() {
  EventManager::ActivityEvents().StartTutorialEvent.Add(this,
                                                        &ActivityStartScreen::OnTutorialStart);
}

void ActivityStartScreen::OnDisable() {
  EventManager::ActivityEvents().StartTutorialEvent.Remove(this,
                                                           &ActivityStartScreen::OnTutorialStart);
}

// The flag outlives the object, so it is cleared here for a screen destroyed while shown.
void ActivityStartScreen::OnDestroy() {
  SetShown(false);
  MenuBase::OnDestroy();
}
