// Timelines, headless: an asset with a name, a duration and optional keyed callbacks, and the
// PlayableDirector component that plays one on scaled game time. Nothing is drawn; what the
// game reads is the time, whether it plays, and when it stopped.
//
//   auto intro = std::make_shared<TimelineAsset>("Tutorial_L3", 12.5);
//   intro->AddMarker(4.0, [] { /* a keyed event */ });
//   auto* director = go->AddComponent<PlayableDirector>();
//   director->playableAsset = intro;
//   director->time = 0;
//   director->Play();
//   director->stopped().Add(this, &Foo::OnStopped);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {

class TimelineAsset {
 public:
  TimelineAsset(std::string name, double duration) : name_(std::move(name)), duration_(duration) {}

  const std::string& name() const { return name_; }
  double duration() const { return duration_; }

  // Called with the time whenever the director evaluates the timeline (every played frame, and
  // on Evaluate); stands in for the animation and activation tracks the content keys.
  void AddTrack(std::function<void(double time)> evaluate) {
    tracks_.push_back(std::move(evaluate));
  }
  // A one-off event at `time`: fires once each time playback passes it going forward.
  void AddMarker(double time, std::function<void()> fire) {
    markers_.push_back({time, std::move(fire)});
  }

 private:
  friend class PlayableDirector;
  struct Marker {
    double time;
    std::function<void()> fire;
  };
  std::string name_;
  double duration_;
  std::vector<std::function<void(double)>> tracks_;
  std::vector<Marker> markers_;
};
using TimelineAssetPtr = std::shared_ptr<TimelineAsset>;

enum class PlayState { Paused = 0, Playing = 1 };
// What happens at the end: stop (None), keep the last frame (Hold) or start again (Loop).
enum class DirectorWrapMode { Hold = 0, Loop = 1, None = 2 };

// Its frame update is passed by while it is not playing.
class PlayableDirector : public Component {
 public:
  PlayableDirector();
  TimelineAssetPtr playableAsset;
  DirectorWrapMode extrapolationMode = DirectorWrapMode::None;
  double time = 0;  // seconds into the timeline; may be set at any time

  // The asset's duration, 0 without one.
  double duration() const { return playableAsset ? playableAsset->duration() : 0; }
  PlayState state() const { return state_; }

  // Plays the asset from `time`. Without an asset nothing happens.
  void Play();
  void Play(const TimelineAssetPtr& asset);
  // Halts at the present time; Resume or Play goes on from there.
  void Pause();
  void Resume();
  // Halts and rewinds to 0; raises stopped when it had been played since the last stop.
  void Stop();
  // Applies the present time to the tracks without playing.
  void Evaluate();

  // Raised by Stop and when playback ends with DirectorWrapMode::None.
  Event<PlayableDirector*>& stopped() { return stopped_; }

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Fire(double from, double to, bool includeFrom);
  void SetState(PlayState state);

  PlayState state_ = PlayState::Paused;
  bool hasPlayed_ = false;  // Play ran since the last Stop
  Event<PlayableDirector*> stopped_;
};

}  // namespace engine
