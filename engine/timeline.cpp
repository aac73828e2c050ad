#include "engine/timeline.h"

#include <cmath>

#include "engine/time.h"

namespace engine {

void PlayableDirector::Play() {
  if (!playableAsset) return;
  if (time < 0) time = 0;
  SetState(PlayState::Playing);
  hasPlayed_ = true;
  // Markers keyed at the very start time fire as playback begins.
  Fire(time, time, true);
  Evaluate();
}

void PlayableDirector::Play(const TimelineAssetPtr& asset) {
  playableAsset = asset;
  Play();
}

PlayableDirector::PlayableDirector() {
  // Paused until played: nothing to step.
  SetUpdateQuiet(true);
}

void PlayableDirector::SetState(PlayState state) {
  state_ = state;
  SetUpdateQuiet(state != PlayState::Playing);
}

void PlayableDirector::Pause() { SetState(PlayState::Paused); }

void PlayableDirector::Resume() {
  if (!playableAsset) return;
  SetState(PlayState::Playing);
  hasPlayed_ = true;
}

void PlayableDirector::Stop() {
  const bool wasStarted = hasPlayed_;
  SetState(PlayState::Paused);
  hasPlayed_ = false;
  time = 0;
  if (wasStarted) stopped_.Raise(this);
}

void PlayableDirector::Evaluate() {
  if (!playableAsset) return;
  TimelineAssetPtr asset = playableAsset;
  for (const auto& track : asset->tracks_)
    if (track) track(time);
}

void PlayableDirector::OnDisable() {
  // A disabled director halts where it is, as a paused one.
  SetState(PlayState::Paused);
}

void PlayableDirector::Update() {
  if (state_ != PlayState::Playing || !playableAsset) return;
  const double from = time;
  double to = time + Time::deltaTime();
  const double end = duration();
  if (to < end) {
    time = to;
    Fire(from, to, false);
    Evaluate();
    return;
  }
  switch (extrapolationMode) {
    case DirectorWrapMode::Hold:
      time = end;
      Fire(from, end, false);
      Evaluate();
      break;
    case DirectorWrapMode::Loop: {
      Fire(from, end, false);
      time = end > 0 ? std::fmod(to, end) : 0;
      Fire(0, time, true);
      Evaluate();
      break;
    }
    case DirectorWrapMode::None:
      time = end;
      Fire(from, end, false);
      Evaluate();
      Stop();
      break;
  }
}

// Fires the markers in (from, to], or in [from, to] when `includeFrom`.
void PlayableDirector::Fire(double from, double to, bool includeFrom) {
  if (!playableAsset) return;
  TimelineAssetPtr asset = playableAsset;  // a marker may swap the asset
  for (const auto& m : asset->markers_) {
    const bool after = includeFrom ? m.time >= from : m.time > from;
    if (after && m.time <= to && m.fire) m.fire();
  }
}

}  // namespace engine
