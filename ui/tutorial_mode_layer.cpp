/*
 * Fades a vignette over the screen during a tutorial, lowers two mixer groups meanwhile, and can
 * interrupt and restart the tutorial. The event handlers set shouldShow and Update moves the alpha
 * towards it, so an ended tutorial fades out before the base menu is hidden. OnDenyClickPressed
 * only counts; DoRestartSequence acts on that count and leaves the restart request to a delayed
 * call.
 */
#include "ui/tutorial_mode_layer.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "core/tutorial_item.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/activity_readers.h"

namespace {
constexpr const char* kDimmedGroups[] = {"Background", "SoundEffect"};

AudioManager* Audio() { return AudioManager::Exists() ? AudioManager::Instance() : nullptr; }

QuorinAnimationManager* Guide() {
  return QuorinAnimationManager::Exists() ? QuorinAnimationManager::Instance() : nullptr;
}
}  // namespace

void TutorialModeLayer::Awake() {
  MenuBase::Awake();
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.StartTutorialEvent.Add(this, &TutorialModeLayer::OnTutorialStart);
  ev.EndTutorialEvent.Add(this, &TutorialModeLayer::OnTutorialEnd);
}

void TutorialModeLayer::OnDestroy() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.StartTutorialEvent.Remove(this, &TutorialModeLayer::OnTutorialStart);
  ev.EndTutorialEvent.Remove(this, &TutorialModeLayer::OnTutorialEnd);
  SetDimmed(false);
  MenuBase::OnDestroy();
}

void TutorialModeLayer::OnDisable() { SetDimmed(false); }

// The raw pointer is given out only while its object reference still resolves, so a level
// destroyed in mid-tutorial comes back as null.
Level* TutorialModeLayer::LastLevel() const { return lastLevelObject_ ? lastLevel_ : nullptr; }

void TutorialModeLayer::SetDimmed(bool dimmed) {
  // Lets OnHide, OnDisable and OnDestroy all call this: only a change reaches the mixer, so a
  // layer that has not dimmed leaves the groups alone.
  if (dimming_ == dimmed) return;
  dimming_ = dimmed;
  if (AudioManager* audio = Audio())
    for (const char* group : kDimmedGroups)
      audio->ChangeMixerGroupVolumeDecimal(group, dimmed ? DIMMED_VOLUME : 1.f, false);
}

void TutorialModeLayer::SetAlpha(float alpha) {
  if (engine::CanvasGroup* group = vignetteGroup.get()) group->alpha = alpha;
}

float TutorialModeLayer::Alpha() const {
  const engine::CanvasGroup* group = vignetteGroup.get();
  return group ? group->alpha : 0.f;
}

void TutorialModeLayer::OnTutorialStart(TutorialItem* tutorial, Level* level) {
  engine::Component* tellingTime = ActivityReaders::TellingTimeActivity();
  // Level 0 leaves before any state of the layer changes.
  if (tellingTime && ActivityReaders::CurrentLevelNumber(tellingTime) == 0) return;
  hasTutorial = tutorial != nullptr;
  lastActivityName = tutorial ? tutorial->ActvitiyName : "";
  lastLevel_ = level;
  lastLevelObject_ = engine::Ref<engine::Object>(PayloadReaders::LevelObject(level));
  OnShow();
  SetDimmed(true);
}

void TutorialModeLayer::OnTutorialEnd(const std::string&, Level*) {
  // A restart still waiting would otherwise be requested after the end, with the name and level
  // already cleared.
  CancelInvoke("FinishRestartSequence");
  hasTutorial = false;
  lastActivityName.clear();
  lastLevel_ = nullptr;
  lastLevelObject_.Reset();
  SetShouldShow(false);
  SetDimmed(false);
}

void TutorialModeLayer::OnShow() {
  engine::Log::Notice("OnShow");
  MenuBase::OnShow();
  numTimesDenied = 0;
  SetShouldShow(true);
}

void TutorialModeLayer::SetShouldShow(bool value) {
  shouldShow = value;
  if (engine::UIElement* area = tapArea.get()) area->raycastTarget = value;
}

void TutorialModeLayer::OnHide() {
  MenuBase::OnHide();
  SetAlpha(0.f);
  SetDimmed(false);
}

void TutorialModeLayer::Update() {
  // The share of the fade due this frame: 0.1 seconds of a showTime of 2 is 0.05. A showTime of 0
  // finishes it in one frame.
  const float step = showTime > 0.f ? engine::Time::deltaTime() / showTime : 1.f;
  const float a = Alpha();
  if (shouldShow) {
    if (a < 1.f) SetAlpha(std::min(1.f, a + step));
    return;
  }
  // Once the fade is over, this keeps the base menu from being hidden again every frame.
  if (a <= 0.f) return;
  const float next = a - step;
  SetAlpha(std::max(0.f, next));
  if (next <= 0.f) MenuBase::OnHide();
}

void TutorialModeLayer::OnDenyClickPressed() {
  if (AudioManager* audio = Audio()) audio->PlaySfx("UI_Deny");
  ++numTimesDenied;
}

void TutorialModeLayer::DoRestartSequence() {
  // Tested for equality, so with the default of 6 a seventh refusal starts no second interruption;
  // OnShow sets the count back to 0.
  if (!shouldShow || numTimesDenied != numDeniesForRestart) return;
  if (std::find(TUTORIALS_WITH_NO_RESTART.begin(), TUTORIALS_WITH_NO_RESTART.end(),
                lastActivityName) != TUTORIALS_WITH_NO_RESTART.end())
    return;
  EventManager::ActivityEvents().RequestTutorialPause(lastActivityName, LastLevel());
  AudioManager* audio = Audio();
  // Voices and queued animations are stopped first, so that they do not run into the
  // interruption's own.
  if (audio) audio->StopAllVoiceAudio();
  if (QuorinAnimationManager* guide = Guide()) {
    guide->StopCurrentAnimAndClearQueue(true);
    guide->PlayExplanationAnim();
  }
  const float duration = audio ? audio->PlaySfx("TutorialInterrupted") : 0.f;
  // If PlaySfx returns 2, the request follows after 2.75 seconds; without audio, after 0.75.
  Invoke("FinishRestartSequence", duration + RESTART_PAUSE,
         &TutorialModeLayer::FinishRestartSequence);
}

void TutorialModeLayer::FinishRestartSequence() {
  if (QuorinAnimationManager* guide = Guide()) guide->StopExplanationAnim();
  EventManager::ActivityEvents().RequestTutorialRestart(lastActivityName, LastLevel());
}
