/*
 * Logs the number of clips in the group and then one name per line, with "NULL" for an empty slot.
 */
#include "presentation/audio_group_scriptable_object.h"

#include "engine/log.h"

void AudioGroupScriptableObject::CopyAudioClips() const {
  std::string text = "Copied Audio Clips:, size" + std::to_string(audioClips.size()) + "\n";
  for (const auto& clip : audioClips) text += (clip ? clip->name() : std::string("NULL")) + "\n";
  engine::Log::Notice(text);
}
