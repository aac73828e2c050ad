// A clip with a start delay, played on a source the caller hands in.
#pragma once

#include "engine/audio.h"

struct SoundStandard {
  engine::AudioClipPtr AudioClip;
  float Delay = 0.f;

  void Play(engine::AudioSource* audioSource) const {
    if (!audioSource) return;
    audioSource->SetClip(AudioClip);
    audioSource->PlayDelayed(Delay);
  }
};
