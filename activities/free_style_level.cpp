/*
 * Runs free play: a chosen position is rounded to five minutes, spoken by the guide in a randomly
 * picked reading and sometimes followed by trivia. The intro is timed in Update: a tutorial
 * request sets a deadline, and passing it stops the explanation and schedules the press-to-start
 * prompt. Trivia locks the hands, and Update gives them back once the guide is idle. A scene
 * change sets didExit, which holds back a prompt that is still waiting.
 */
#include "activities/free_style_level.h"

#include "activities/activity_type.h"
#include "activities/clock_control.h"
#include "activities/level_press_to_start_tt.h"
#include "activities/tutorial_timeline_controller.h"
#include "core/events/event_manager.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/main_hud.h"
#include "ui/menu_manager.h"

namespace {

QuorinAnimationManager* Guide() {
  return QuorinAnimationManager::Exists() ? QuorinAnimationManager::Instance() : nullptr;
}

// A missing guide counts as idle, so without one the hands are still unlocked after trivia.
bool GuideIsIdle() {
  QuorinAnimationManager* guide = Guide();
  return !guide || guide->IsIdle();
}

}  // namespace

void FreeStyleLevel::SetClockAllowsEventsWhileAnimating(bool allow) {
  if (ClockControl* clock = clockControl.get()) clock->DoAllowEventsWhileAnimating = allow;
}

void FreeStyleLevel::OnEnableHook() {
  // -1 equals no hour, so the first hour set can already get trivia.
  previousHourForTrivia = -1;
  EventManager::SceneEvents().ChangeSceneEvent.Add(this, &FreeStyleLevel::OnSceneChange);
  EventManager::ActivityEvents().RequestTutorialEvent.Add(this,
                                                          &FreeStyleLevel::OnTutorialRequested);
  SetClockAllowsEventsWhileAnimating(true);
}

void FreeStyleLevel::OnDisableHook() {
  EventManager::SceneEvents().ChangeSceneEvent.Remove(this, &FreeStyleLevel::OnSceneChange);
  EventManager::ActivityEvents().RequestTutorialEvent.Remove(this,
                                                             &FreeStyleLevel::OnTutorialRequested);
  SetClockAllowsEventsWhileAnimating(false);
}

void FreeStyleLevel::OnStartHook() {
  if (MenuManager* menus = MenuManager::Instance()) menus->ShowMenu("MainHud");
  if (MainHud* hud = MainHud::instance.get()) hud->MoveElementsIn();
}

// Free play keeps the main HUD in while it is played.
void FreeStyleLevel::OnClockSetUpHook() {
  if (MainHud* hud = MainHud::instance.get()) hud->MoveElementsIn();
}

// The event names its level, so requests for other levels are dropped here. Without the clip the
// length stays 0 and only preIntroTime counts; a clip of 4 seconds puts the deadline 5.5 seconds
// from now.
void FreeStyleLevel::OnTutorialRequested(const std::string&, Level* level) {
  if (level != this || !IsLive()) return;
  SetClockAllowsEventsWhileAnimating(true);
  SetBothHandsActive(true);
  float introLength = 0.f;
  if (AudioManager* audio = AudioManager::Instance())
    if (engine::AudioClipPtr intro = audio->GetGlobalClip("TTFreePlayIntro"))
      introLength = intro->length();
  stopExplanationAnimTime = engine::Time::time() + introLength + preIntroTime;
}

void FreeStyleLevel::OnHandTouch(ClockHandControl* hand) {
  // Touching a hand skips the intro.
  if (TutorialTimelineController::IsPlayingTutorial())
    EventManager::ActivityEvents().EndTutorial(ActivityType::TellingTime, this);
  TellingTimeLevel::OnHandTouch(hand);
}

void FreeStyleLevel::OnEndTutorial(const std::string& activity, Level* level) {
  TellingTimeLevel::OnEndTutorial(activity, level);
  SetClockAllowsEventsWhileAnimating(false);
}

void FreeStyleLevel::StartNextTaskHook() {
  TellingTimeTask* task = GetNextTask();
  if (!task) return;
  SetBothHandsActive(true);
  NextTaskEvent(task);
}

void FreeStyleLevel::Update() {
  // Zero or less means that no deadline is pending. Going back to -1 first makes each request fire
  // once.
  if (stopExplanationAnimTime > 0.f && engine::Time::time() >= stopExplanationAnimTime) {
    stopExplanationAnimTime = -1.f;
    if (QuorinAnimationManager* guide = Guide()) guide->StopExplanationAnim();
    Invoke("DoFreePlayIntro", instructionsDelay, &FreeStyleLevel::DoFreePlayIntro);
  }
  if (playingTrivia && GuideIsIdle()) {
    playingTrivia = false;
    SetBothHandsControlable(true);
  }
}

void FreeStyleLevel::DoFreePlayIntro() {
  // This runs instructionsDelay seconds after it was scheduled, and the scene may have changed in
  // between.
  if (didExit) return;
  if (QuorinAnimationManager* guide = Guide()) {
    AudioManager* audio = AudioManager::Instance();
    guide->PlayExplanation(audio ? audio->GetGlobalClip("PressPlayToStart") : nullptr, false);
  }
  if (LevelPressToStartTT* button = LevelPressToStartTT::Instance()) button->ShowButton();
}

void FreeStyleLevel::OnSceneChange(const std::string&) {
  didExit = true;
  if (QuorinAnimationManager* guide = Guide()) {
    guide->StopExplanationAnim();
    guide->StopCurrentAnimAndClearQueue(true);
  }
}

void FreeStyleLevel::OnPositionSelectedHook(ClockHandControl*) {
  ClockControl* clock = clockControl.get();
  if (!clock) return;
  int h = clock->GetHour24();
  // Adding 2 before the whole-number division rounds to the nearest five: 12 gives 10, 13 gives
  // 15, and 58 gives 60.
  const int rounded = (GetCurrentMinutes() + 2) / 5 * 5;
  clock->SnapMinutes(rounded, RIGHT_ANSWER_SNAP_TIME);
  int minute = rounded;
  // The clock was given 60 as it is, but the spoken time needs a real minute, so the hour is
  // carried by hand: 23:58 becomes 0:00.
  if (rounded == 60) {
    minute = 0;
    h = (h + 1) % 24;
  }
  engine::Log::Notice("Free style on position selected [" + std::to_string(h) + "] [" +
                      std::to_string(minute) + "]");
  // While the guide is busy the hand still snaps, but no time is spoken and no trivia is drawn.
  if (!GuideIsIdle()) return;

  // r picks the kind of reading and r2 settles what is left. On the full hour, r = 0.1 gives the
  // period of day, while r = 0.6 leaves it to r2: AM/PM from 0.5 up, 24-hour below.
  const float r = engine::Random::Value();
  const float r2 = engine::Random::Value();
  TellingTimeTask::TimeReading reading;
  if (minute == 0) {
    if (r < 0.25f) {
      reading.UsePeriodOfDay = true;
      reading.hasZeroMins = true;
    } else if (r2 >= 0.5f) {
      reading.UseAMPM = true;
    } else {
      reading.Use24hFormat = true;
      reading.hasZeroMins = true;
    }
  } else if (r < 0.33333f) {
    reading.UseToPast = true;
    reading.UsePeriodOfDay = true;
    // Full hours were handled above, so only 15, 30 and 45 can pass the test here.
    reading.UseHalfQuarter = minute % 15 == 0 && r2 < 0.5f;
  } else if (r2 >= 0.5f) {
    reading.UseAMPM = true;
  } else {
    reading.Use24hFormat = true;
  }
  const auto clips = TellingTimeTask::GetTimeAudio(h, minute, reading);
  QuorinAnimationManager* guide = Guide();
  if (guide) guide->PlayExplanation(clips, false);

  // Trivia needs a different hour from the last one that had it, so small moves within an hour
  // don't repeat it. The lock set here is released by Update.
  if (h != previousHourForTrivia && engine::Random::Value() >= 0.75f) {
    if (guide) guide->PlayTrivia(h, false, nullptr);
    previousHourForTrivia = h;
    playingTrivia = true;
    SetBothHandsControlable(false);
  }
}
