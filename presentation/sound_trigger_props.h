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

class SoundTriggerPropShared : public engine::StateMachineBehaviour {
 public:
  SoundShared soundShared = SoundShared::NONE;
  float delay = 0.f;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
};

class SoundTriggerPropTT : public engine::StateMachineBehaviour {
 public:
  SoundTT soundTT = SoundTT::NONE;
  float delay = 0.f;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
};

class SoundTriggerRelativity : public engine::StateMachineBehaviour {
 public:
  SoundRelativity soundRelativity = SoundRelativity::NONE;
  float delay = 0.f;
  void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo,
                    int layerIndex) override;
};
