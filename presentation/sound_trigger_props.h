// Animation-state behaviours that ask for a prop sound when their state is entered. The sound
// name sent is the enumeration member's name; the scene controllers and activities listening to
// the prop-sound request choose and play the audio.
#pragma once

#include "engine/animator.h"

enum class SoundShared { NONE = 0, Curtains = 1, Levitation = 2 };
enum class SoundTT {
  NONE = 0,
  Owl = 1,
  Birds = 2,
  Biplane = 3,
  Hedgehog = 4,
  TrainLeft = 5,
  TrainRight = 6,
  DreamBubble = 7,
  LightSwitcher = 8,
};
enum class SoundRelativity { NONE = 0, ClockTick = 1 };

const char* ToString(SoundShared sound);
const char* ToString(SoundTT sound);
const char* ToString(SoundRelativity sound);

// What the three behaviours share: on entering its state, the prop sound named by the
// behaviour's own sound list is requested after its delay.
class SoundTriggerProp : public engine::StateMachineBehaviour {
 public:
  float delay = 0.f;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;

 protected:
  virtual const char* SoundName() const = 0;
};

class SoundTriggerPropShared : public SoundTriggerProp {
 public:
  SoundShared soundShared = SoundShared::NONE;

 protected:
  const char* SoundName() const override { return ToString(soundShared); }
};

class SoundTriggerPropTT : public SoundTriggerProp {
 public:
  SoundTT soundTT = SoundTT::NONE;

 protected:
  const char* SoundName() const override { return ToString(soundTT); }
};

class SoundTriggerRelativity : public SoundTriggerProp {
 public:
  SoundRelativity soundRelativity = SoundRelativity::NONE;

 protected:
  const char* SoundName() const override { return ToString(soundRelativity); }
};
