// Moves a character's mouth to a spoken clip. Headless it only plays the clip
// on its audio source. A source can be lent to it (a voice source of the rig);
// without one it plays on a source of its own, so speech never takes over a
// source that something else uses.
#pragma once

#include "engine/audio.h"
#include "engine/component.h"

namespace engine {

class LipSync : public Component {
 public:
  const AudioClipPtr& clip() const { return clip_; }
  void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
  // The lent source while it lives, else the component's own (made on
  // creation).
  AudioSource* audioSource() const;
  void SetAudioSource(AudioSource* source) { lent_ = Ref<AudioSource>(source); }
  bool HasLentSource() const { return lent_.get() != nullptr; }

  // Plays the clip from its start on the audio source; nothing without a clip.
  void Play();
  void Stop();
  bool IsPlaying() const;

 protected:
  void Awake() override;

 private:
  AudioSource* OwnSource();
  AudioClipPtr clip_;
  Ref<AudioSource> lent_;
  Ref<AudioSource> own_;
};

}  // namespace engine
