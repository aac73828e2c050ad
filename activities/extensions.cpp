/*
 * Eases by elapsed clock time, not by frame count, so a slow frame skips ahead instead of
 * stretching the run.
 */
#include "activities/extensions.h"

#include "engine/math.h"
#include "engine/time.h"

engine::Routine Extensions::Tweeng(float duration, std::function<void(float)> vary, float aa,
                                   float zz) {
  const double start = engine::Time::timeAsDouble();
  const double end = start + duration;
  while (true) {
    const double now = engine::Time::timeAsDouble();
    // Tested before the division below, so a zero duration hands over zz at once.
    if (now >= end) {
      if (vary) vary(zz);
      co_return;
    }
    const float u = engine::Mathf::Clamp01(static_cast<float>((now - start) / duration));
    const float e = 3.f * u * u - 2.f * u * u * u;
    if (vary) vary(aa + (zz - aa) * e);
    co_await engine::NextFrame();
  }
}
