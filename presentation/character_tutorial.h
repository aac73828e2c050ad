// Lets the guide speak a recorded explanation when a tutorial starts: a table of voice clips by
// activity and level number, the explaining pose while the tutorial runs, and the clip played as
// spoken audio (so his lips and the camera follow it). The tutorial's end takes him out of the
// pose and stops the clip.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"

class Level;
class TutorialItem;

// One tutorial's voice clip (editor data).
struct TutorialSound {
  std::string Activity;
  int Level = 0;
  engine::AudioClipPtr AudioClip;
};

class CharacterTutorial : public engine::Component {
 public:
  static constexpr const char* PARAM_EXPLAIN = "explain";

  // --- Editor data
  std::vector<TutorialSound> tutorialSounds;

  // --- Run time
  engine::Ref<engine::AudioSource> audioSource;  // on this object, looked up on creation
  // The entry the last tutorial start found; it stays after the tutorial ends.
  std::optional<TutorialSound> lastUsedSound;

  void StartTutorial(TutorialItem* tutorialItem, Level* level);
  // The first entry for that activity and the level's number; a start without a level has none.
  void PlayTutorialAudio(const std::string& activity, Level* level);
  void EndTutorial(const std::string& activity, Level* level);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
