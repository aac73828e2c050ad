/*
 * Builds the mixer once and stores it under a fixed name. The getters fetch it from the resources
 * at each call and keep no copy, so after another Register they return the new one.
 */
#include "content/game_mixer.h"

#include <string>

#include "core/globals.h"
#include "engine/resources.h"

void GameMixer::Register() {
  auto mixer = std::make_shared<engine::AudioMixer>(ASSET_NAME);
  auto snapshot = mixer->AddSnapshot(GAME_PLAYING_SNAPSHOT);
  for (const char* group : {Globals::MIXER_ID_BACKGROUND, Globals::MIXER_ID_SOUND_EFFECT,
                            Globals::MIXER_ID_CHARACTER}) {
    mixer->AddGroup(group);
    // The audio service addresses a group's volume as the group's name followed by "Volume".
    const std::string volume = std::string(group) + "Volume";
    // Converting to a string compares the text, not the pointers. The background starts 6 dB down,
    // about half the amplitude of the others.
    const float level = group == std::string(Globals::MIXER_ID_BACKGROUND) ? -6.f : 0.f;
    mixer->ExposeParameter(volume, level);
    snapshot->SetValue(volume, level);
  }
  engine::Resources::Register<engine::AudioMixer>(ASSET_NAME, mixer);
}

engine::AudioMixerPtr GameMixer::Get() {
  return engine::Resources::Load<engine::AudioMixer>(ASSET_NAME);
}

std::shared_ptr<engine::AudioMixerGroup> GameMixer::Group(std::string_view name) {
  engine::AudioMixerPtr mixer = Get();
  if (!mixer) return nullptr;
  // A matching group is returned only if its whole name is equal; otherwise the result is null.
  for (const auto& group : mixer->FindMatchingGroups(name))
    if (group->name() == name) return group;
  return nullptr;
}

std::shared_ptr<engine::AudioMixerSnapshot> GameMixer::GamePlayingSnapshot() {
  engine::AudioMixerPtr mixer = Get();
  return mixer ? mixer->FindSnapshot(GAME_PLAYING_SNAPSHOT) : nullptr;
}
