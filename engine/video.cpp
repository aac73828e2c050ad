/*
 * Advances a clip's time by unscaled frame time while playing, and raises the end event after
 * wrapping or stopping.
 */
#include "engine/video.h"

#include <cmath>

#include "engine/time.h"

namespace engine {

void VideoPlayer::Play() {
  if (!clip) return;
  if (time < 0 || time >= length()) time = 0;
  playing_ = true;
}

void VideoPlayer::Pause() { playing_ = false; }

void VideoPlayer::Stop() {
  playing_ = false;
  time = 0;
}

void VideoPlayer::OnDisable() { playing_ = false; }

void VideoPlayer::Update() {
  if (!playing_ || !clip) return;
  const double end = length();
  const double to = time + Time::unscaledDeltaTime();
  if (to < end) {
    time = to;
    return;
  }
  if (isLooping) {
    // Keeps the overshoot: with a 3 s clip, 3.1 wraps to 0.1.
    time = end > 0 ? std::fmod(to, end) : 0;
  } else {
    time = end;
    playing_ = false;
  }
  loopPointReached_.Raise(this);
}

}  // namespace engine
