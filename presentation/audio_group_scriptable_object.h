// A data asset holding the audio events and clips of one part of the game. The
// content registers it through engine::Resources under its asset name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "presentation/audio_manager.h"

class AudioGroupScriptableObject {
 public:
  explicit AudioGroupScriptableObject(std::string assetName = "") : name(std::move(assetName)) {}

  std::string name;  // the asset name
  std::vector<AudioManager::AudioEventPtr> audioEvents;
  std::vector<engine::AudioClipPtr> audioClips;

  // Editing aid: logs the clip list.
  void CopyAudioClips() const;
};
