#include "presentation/sound_trigger_props.h"

#include "core/events/event_manager.h"

const char* ToString(SoundShared sound) {
  switch (sound) {
    case SoundShared::NONE:
      return "NONE";
    case SoundShared::Curtains:
      return "Curtains";
    case SoundShared::Levitation:
      return "Levitation";
  }
  return "NONE";
}

const char* ToString(SoundTT sound) {
  switch (sound) {
    case SoundTT::NONE:
      return "NONE";
    case SoundTT::Owl:
      return "Owl";
    case SoundTT::Birds:
      return "Birds";
    case SoundTT::Biplane:
      return "Biplane";
    case SoundTT::Hedgehog:
      return "Hedgehog";
    case SoundTT::TrainLeft:
      return "TrainLeft";
    case SoundTT::TrainRight:
      return "TrainRight";
    case SoundTT::DreamBubble:
      return "DreamBubble";
    case SoundTT::LightSwitcher:
      return "LightSwitcher";
  }
  return "NONE";
}

const char* ToString(SoundRelativity sound) {
  switch (sound) {
    case SoundRelativity::NONE:
      return "NONE";
    case SoundRelativity::ClockTick:
      return "ClockTick";
  }
  return "NONE";
}

void SoundTriggerPropShared::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&,
                                          int) {
  EventManager::SoundEvents().PlayPropSound(ToString(soundShared), delay);
}

void SoundTriggerPropTT::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&, int) {
  EventManager::SoundEvents().PlayPropSound(ToString(soundTT), delay);
}

void SoundTriggerRelativity::OnStateEnter(engine::Animator&, const engine::AnimatorStateInfo&,
                                          int) {
  EventManager::SoundEvents().PlayPropSound(ToString(soundRelativity), delay);
}
