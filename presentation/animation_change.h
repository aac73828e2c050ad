// One change that an animation event makes: a state, a parameter, props or a sound.
#pragma once

#include <string>

namespace CharacterAnimationGlobals {

class AnimationChange {
 public:
  enum class EAnimationEventType {
    STATE_ID = 0,       // cross-fade both state machines to the state AnimId
    TRIGGER = 1,        // fire the trigger AnimId on both
    SET_BOOL = 2,       // set the bool AnimId to BoolValue on both
    SET_INT = 3,        // set the int AnimId to IntValue on both
    SET_FLOAT = 4,      // set the float AnimId to FloatValue on both
    ADD_PROP = 5,       // attach the props of the attachment event AnimId
    REMOVE_PROP = 6,    // remove them
    AUDIO_TRIGGER = 7,  // play the audio event or clip AnimId
  };

  EAnimationEventType ChangeType = EAnimationEventType::STATE_ID;
  std::string AnimId;
  int AnimIdHash = -1;  // hash of AnimId as a state name; -1 until computed
  bool BoolValue = false;
  int IntValue = 0;
  // SET_FLOAT: the value. STATE_ID: the cross-fade duration, normalised to the length of the
  // state being left.
  float FloatValue = 0.f;
  // ADD_PROP, REMOVE_PROP and AUDIO_TRIGGER only: 0 or less acts when the event starts, a
  // positive value when the event's timer reaches it.
  float ChangeTime = 0.f;

  // True for the three kinds that may wait for ChangeTime.
  bool IsTimed() const {
    return ChangeType == EAnimationEventType::ADD_PROP ||
           ChangeType == EAnimationEventType::REMOVE_PROP ||
           ChangeType == EAnimationEventType::AUDIO_TRIGGER;
  }
};

}  // namespace CharacterAnimationGlobals
