/*
 * Runs the timed fill of a star. Fill resets the star, waits out the delay, then interpolates the
 * image's fill amount and schedules the chime. The last interpolation step may start the flash,
 * which is hidden again by a timer.
 */
#include "ui/level_complete_star.h"

#include <algorithm>

#include "core/interpolator.h"
#include "core/monobehaviours_extensions.h"
#include "engine/gameobject.h"
#include "presentation/audio_manager.h"
#include "ui/transition_element.h"

void LevelCompleteStar::Clear() {
  StopAllCoroutines();
  if (engine::Image* fill = fillImage.get()) fill->fillAmount = 0.f;
  if (engine::Image* flash = flashImage.get()) flash->gameObject()->SetActive(false);
}

void LevelCompleteStar::Fill(float amount, float time, float delay, bool doFlash) {
  // Clearing first lets a second call replace a running fill instead of competing with it.
  Clear();
  doFlashWhenDone = doFlash;
  // The callbacks run later, so they look the star up again through this reference and do nothing
  // once it is destroyed.
  engine::Ref<LevelCompleteStar> self(this);
  MonobehavioursExtensions::PlayDelayed(
      this,
      [self, amount, time] {
        LevelCompleteStar* star = self.get();
        if (!star) return;
        MonobehavioursExtensions::Interpolate(
            star, time,
            [self](float progress, bool finished) {
              if (LevelCompleteStar* s = self.get()) s->InterpolateFill(progress, finished);
            },
            0.f, amount, Interpolator::Linear);
        // A fill of 1 s gets a chime delay of 0.9 s; one shorter than 0.1 s gets zero, not a
        // negative delay.
        if (AudioManager::Exists())
          AudioManager::Instance()->PlaySfx("CorrectChime", {}, std::max(time - 0.1f, 0.f));
      },
      delay);
}

void LevelCompleteStar::InterpolateFill(float fillProgress, bool isFinished) {
  if (engine::Image* fill = fillImage.get()) fill->fillAmount = fillProgress;
  if (isFinished && doFlashWhenDone) Flash();
}

void LevelCompleteStar::Flash() {
  if (engine::Image* flash = flashImage.get()) flash->gameObject()->SetActive(true);
  // The slower transition decides when the flash is switched off: 0.3 s and 0.5 s give 0.5 s.
  float longest = 0.f;
  for (const auto& ref : {flashImageFadeOut, flashImageScaleOut}) {
    TransitionElement* t = ref.get();
    if (!t) continue;
    t->SetToInPosition();
    t->MoveOut();
    longest = std::max(longest, t->TransitionOutTime());
  }
  Invoke("OnFlashComplete", longest, &LevelCompleteStar::OnFlashComplete);
}

void LevelCompleteStar::OnFlashComplete() {
  if (engine::Image* flash = flashImage.get()) flash->gameObject()->SetActive(false);
}
