// Plays the level-finished sound whenever any level completes.
#pragma once

#include <optional>
#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "presentation/sound_standard.h"

class Level;

class GeneralSoundEffects : public engine::Component {
 public:
  // Awake logs an error and disables the component if this is empty, so fill it in before then.
  std::optional<SoundStandard> levelFinished;  // required
  // Overwritten by Awake's component lookup.
  engine::Ref<engine::AudioSource> audioSource;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Takes the event's full signature but uses none of the arguments.
  void OnLevelCompleted(const std::string& activity, Level* level, int coins, int stars);
};
