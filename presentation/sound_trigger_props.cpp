/*
 * Turns sound enumeration values into names and, when an animator state is entered, sends the name
 * and delay as a prop-sound request.
 */
#include "presentation/sound_trigger_props.h"

#include <cstddef>

#include "core/events/event_manager.h"

namespace {

// The member's name, by its value; "NONE" for a value outside the list.
template <class Sound, size_t N>
const char* NameOf(Sound sound, const char* const (&names)[N]) {
  // A negative value becomes a huge size_t, so the single comparison below rejects it as well.
  const auto index = static_cast<size_t>(sound);
  return index < N ? names[index] : "NONE";
}

}  // namespace

const char* ToString(SoundShared sound) {
  // The position must equal the member's value: Levitation is 2 and reads names[2]. A new member
  // needs its name at the matching place.
  static const char* const names[] = {"NONE", "Curtains", "Levitation"};
  return NameOf(sound, names);
}

const char* ToString(SoundTT sound) {
  static const char* const names[] = {"NONE",       "Owl",         "Birds",
                                      "Biplane",    "Hedgehog",    "TrainLeft",
                                      "TrainRight", "DreamBubble", "LightSwitcher"};
  return NameOf(sound, names);
}

const char* ToString(SoundRelativity sound) {
  static const char* const names[] = {"NONE", "ClockTick"};
  return NameOf(sound, names);
}

void SoundTriggerProp::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  EventManager::SoundEvents().PlayPropSound(SoundName(), delay);
}
