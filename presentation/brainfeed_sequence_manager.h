// The reward sequence in which the guide is fed the coins of a completed level: a ring of light
// around him, a rising sound, a fanfare chosen by the coins, the brain-feeding animation, the
// HUD's coin display sliding in and coins bursting from his crown; then the caller is called back
// once. It also answers the shared scenes' levitation prop sound.
//
//   BrainfeedSequenceManager::Instance()->PlayBrainfeedSequence(
//       coins, {this, [this] { OnFed(); }});
#pragma once

#include <string>

#include "core/mono_singleton.h"
#include "presentation/animation_event_info.h"

class BrainfeedSequenceManager : public MonoSingleton<BrainfeedSequenceManager> {
 public:
  using Completion = CharacterAnimationGlobals::AnimationCallback;

  BrainfeedSequenceManager();

  // The guide's animation that feeds him.
  static constexpr const char* BRAINFEED_ANIM = "doBrainfeed";

  // Starts a sequence `animStartDelay` seconds from now. A new request restarts the timed steps
  // that have not run and replaces the completion (a waiting one is dropped uncalled); a pending
  // call of the completion of a sequence that is ending stays.
  void PlayBrainfeedSequence(int brainfeedAmount, Completion onBrainfeedComplete = {});
  // "Levitation" plays "Propulsion" at once; other sounds are not this manager's.
  void OnSoundRequested(const std::string& audio, float delay);

  // The audio id of the fanfare for an amount of coins: the last step of Globals::SYN_THRESHOLDS
  // whose next step's threshold is not below the amount.
  static std::string FanfareFor(int brainfeedAmount);

  // The HUD (a layer above) slides its coin display in through this; it installs the hook when
  // its code is in the program. Nothing slides without it.
  using CoinDisplayShower = void (*)();
  static void SetCoinDisplayShower(CoinDisplayShower shower);

  float animStartDelay = 0.5f;
  float particleTrailStartDelay = 0.9f;
  int brainfeedAmount = 0;
  Completion onBrainfeedFinished;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The timed steps, called by name.
  void StartBrainfeedAnim();
  void ShowParticleTrail();
  void OnBrainFeedAnimComplete();
  void OnFinish();
  void TurnOffPlexusParticles();
  // How many feeding animations the guide's queue holds, playing or waiting.
  static int HeldBrainfeedAnims();

  // The frame update watches the guide's queue only while one is pending.
  void SetPendingAnims(int count);

  // Feeding animations queued and not yet ended; one the queue drops still ends its sequence.
  int pendingAnims_ = 0;
};
