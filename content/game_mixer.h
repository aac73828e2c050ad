// The game's one audio mixer: the background, sound-effect and character groups with their
// exposed volumes (in decibels) and the snapshot of normal play.
#pragma once

#include <memory>
#include <string_view>

#include "engine/audio.h"

class GameMixer {
 public:
  static constexpr const char* ASSET_NAME = "MainMixer";
  static constexpr const char* GAME_PLAYING_SNAPSHOT = "GamePlaying";

  // Builds the mixer and registers it with the resources (again replaces it).
  static void Register();
  // The registered mixer; none before Register.
  static engine::AudioMixerPtr Get();
  static std::shared_ptr<engine::AudioMixerGroup> Group(std::string_view name);
  static std::shared_ptr<engine::AudioMixerSnapshot> GamePlayingSnapshot();
};
