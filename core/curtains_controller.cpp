/*
 * Opens and closes both curtains together and reports the end of each movement. Start measures the
 * clips; an open or close then sets the animators' flag, schedules a broadcast after the measured
 * time and plays the sound. The broadcast adds its own delay before the scene event goes out.
 */
#include "core/curtains_controller.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/globals.h"
#include "core/monobehaviours_extensions.h"
#include "core/sound_effects.h"
#include "engine/log.h"
#include "engine/text_format.h"

void CurtainsController::Start() { CalculateAnimationTime(); }

// Ignores which side a clip belongs to: a left clip on the right animator passes here, yet adds
// nothing to the right side's times.
bool CurtainsController::IsValidAnimation(const std::string& animationName) const {
  return animationName == leftOpenAnim || animationName == leftCloseAnim ||
         animationName == rightOpenAnim || animationName == rightCloseAnim;
}

void CurtainsController::CalculateAnimationTime() {
  engine::Animator* left = curtainLeft.get();
  engine::Animator* right = curtainRight.get();
  // With either curtain missing, both durations keep their former values, zero at first.
  if (!left || !right) return;
  float leftOpen = 0.f, leftClose = 0.f, rightOpen = 0.f, rightClose = 0.f;
  auto measure = [this](engine::Animator* animator, const std::string& openName,
                        const std::string& closeName, float& open, float& close) {
    for (const engine::AnimationClipPtr& clip : animator->animationClips()) {
      if (!clip) continue;
      if (!IsValidAnimation(clip->name))
        engine::Log::Error("Curtains Controller is not expecting animation called: " + clip->name);
      // Playback speed shortens the time: a 3 s clip at multiplier 2 counts as 1.5 s. The result
      // is stored, so a changed multiplier needs a new calculation.
      if (clip->name == openName) open = clip->length / animSpeedMultiplier;
      if (clip->name == closeName) close = clip->length / animSpeedMultiplier;
    }
  };
  measure(left, leftOpenAnim, leftCloseAnim, leftOpen, leftClose);
  measure(right, rightOpenAnim, rightCloseAnim, rightOpen, rightClose);
  // The slower side decides, so the report waits for both curtains. A clip that was not found
  // counts as zero.
  closingDuration = std::max(leftClose, rightClose);
  openingDuration = std::max(leftOpen, rightOpen);
  engine::Log::Notice("Curtain time -  opening " + engine::FormatFloat(openingDuration) +
                      " --- closing " + engine::FormatFloat(closingDuration));
}

void CurtainsController::SetOpen(bool open) {
  for (engine::Animator* a : {curtainLeft.get(), curtainRight.get()})
    if (a) a->SetBool(IS_OPEN_PARAM, open);
}

void CurtainsController::OpenCurtain() {
  // Drops the broadcast still pending from an earlier call, so a quick reversal does not report
  // the movement it interrupted.
  CancelInvoke();
  SetOpen(true);
  for (engine::Animator* a : {curtainLeft.get(), curtainRight.get()})
    if (a) a->SetFloat(ANIM_SPEED_PARAM, animSpeedMultiplier);
  Invoke("BroadcastCurtainsOpened", openingDuration, &CurtainsController::BroadcastCurtainsOpened);
  SoundEffects::Play(Globals::CURTAIN_WOOSH_AUDIO_ID);
}

void CurtainsController::CloseCurtain() {
  CancelInvoke();
  // The speed keeps the value of the last opening.
  SetOpen(false);
  Invoke("BroadcastCurtainsClosed", closingDuration, &CurtainsController::BroadcastCurtainsClosed);
  SoundEffects::Play(Globals::CURTAIN_WOOSH_AUDIO_ID);
}

void CurtainsController::BroadcastCurtainsOpened() {
  // Once here, a later open or close no longer cancels the report.
  MonobehavioursExtensions::PlayDelayed(
      this, [] { EventManager::SceneEvents().CurtainsOpened(); }, openEventDelay);
}

void CurtainsController::BroadcastCurtainsClosed() {
  MonobehavioursExtensions::PlayDelayed(
      this, [] { EventManager::SceneEvents().CurtainsClosed(); }, closeEventDelay);
}
