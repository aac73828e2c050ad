// Plays one of its clips by index on its object's audio source.
#pragma once

#include <vector>

#include "engine/audio.h"
#include "engine/component.h"

class SoundEventIndexed : public engine::Component {
 public:
  std::vector<engine::AudioClipPtr> audioClips;

  void PlayClipIndex(int index);
  void Play(int index);

 private:
  bool InRange(int index) const;
};
