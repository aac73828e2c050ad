/*
 * Plays a speech clip on a lent audio source while that one lives, otherwise on one it adds to its
 * own game object.
 */
#include "engine/lip_sync.h"

#include "engine/gameobject.h"

namespace engine {

void LipSync::Awake() { OwnSource(); }

AudioSource* LipSync::OwnSource() {
  if (!own_ && gameObject() && !IsDestroying()) own_ = gameObject()->AddComponent<AudioSource>();
  return own_.get();
}

AudioSource* LipSync::audioSource() const {
  if (AudioSource* s = lent_.get()) return s;
  return own_.get();
}

void LipSync::Play() {
  if (!clip_) return;
  AudioSource* source = lent_.get() ? lent_.get() : OwnSource();
  if (!source) return;
  source->SetClip(clip_);
  source->Play();
}

void LipSync::Stop() {
  if (AudioSource* s = audioSource()) s->Stop();
}

bool LipSync::IsPlaying() const {
  AudioSource* s = audioSource();
  // A shared source may be playing something else, so its clip must match as well.
  return s && s->isPlaying() && s->clip() == clip_;
}

}  // namespace engine
