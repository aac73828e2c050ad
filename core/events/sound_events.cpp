/*
 * Logs the sound name and delay, then raises both; waiting out the delay is left to the handlers.
 */
#include "core/events/sound_events.h"

#include "core/log_util.h"
#include "engine/text_format.h"

void SoundEvents::PlayPropSound(const std::string& sound, float delay) {
  LogUtil::EventJoined("PlayPropSound ", sound, " delay ", engine::FormatFloat(delay));
  PlayPropSoundEvent.Raise(sound, delay);
}
