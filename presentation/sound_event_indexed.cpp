/*
 * Checks an index against the clip list, then plays that clip on the object's audio source, adding
 * a source if there is none.
 */
#include "presentation/sound_event_indexed.h"

#include <string>

#include "engine/gameobject.h"
#include "engine/log.h"

bool SoundEventIndexed::InRange(int index) const {
  if (index >= 0 && index < static_cast<int>(audioClips.size())) return true;
  engine::Log::Error("Can't play audioClip index " + std::to_string(index) + " on " + name());
  return false;
}

void SoundEventIndexed::PlayClipIndex(int index) {
  // Play checks again, but a bad index stops here, so it is logged once.
  if (InRange(index)) Play(index);
}

void SoundEventIndexed::Play(int index) {
  if (!InRange(index)) return;
  engine::AudioSource* source = GetComponent<engine::AudioSource>();
  // Later calls find the added source through GetComponent, so no second one is made.
  if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
  source->SetClip(audioClips[static_cast<size_t>(index)]);
  source->Play();
}
