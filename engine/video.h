// Video playback, headless: a clip with a name and a length, and the player component that keeps
// the clip's time on the platform's clock. Nothing is shown; what the game reads is the length,
// whether it plays, and the notification at the clip's end.
//
//   auto* player = go->AddComponent<engine::VideoPlayer>();
//   player->clip = std::make_shared<engine::VideoClip>("Splash", 3.0);
//   player->loopPointReached().Add(this, &Splash::OnVideoCompleted);
//   player->Play();
#pragma once

#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/event.h"

namespace engine {

class VideoClip {
 public:
  VideoClip(std::string name, double length) : name_(std::move(name)), length_(length) {}
  const std::string& name() const { return name_; }
  double length() const { return length_; }

 private:
  std::string name_;
  double length_;
};
using VideoClipPtr = std::shared_ptr<const VideoClip>;

class VideoPlayer : public Component {
 public:
  VideoClipPtr clip;
  // At the end a looping player starts again; one that does not loop stops on the last frame.
  bool isLooping = false;
  double time = 0;  // seconds into the clip

  // The clip's length, 0 without one.
  double length() const { return clip ? clip->length() : 0; }
  bool isPlaying() const { return playing_; }

  // Plays from `time` (from the start once the end was reached). Without a clip nothing happens.
  void Play();
  // Halts at the present time.
  void Pause();
  // Halts and rewinds to the start.
  void Stop();

  // Raised each time playback reaches the clip's end.
  Event<VideoPlayer*>& loopPointReached() { return loopPointReached_; }

 protected:
  // A video runs on real (unscaled) time: the game's time scale does not slow a film.
  void Update() override;
  // A player switched off stops where it is.
  void OnDisable() override;

 private:
  bool playing_ = false;
  Event<VideoPlayer*> loopPointReached_;
};

}  // namespace engine
