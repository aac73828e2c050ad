// The skip button of a level's tutorial: a press while it stands fully in ends the tutorial it
// heard start; a telling-time lesson counts its tutorial as done and the skip is counted.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"

class Level;
class TransitionElement;
struct TutorialItem;

class SkipTutorialButton : public engine::Component {
 public:
  // What the button asks of the levels, a layer above, which install it when their code is in
  // the program: marks the level's tutorial as skipped when it is a telling-time level and
  // answers whether it was one.
  using TutorialSkipAction = bool (*)(Level* level);
  static void SetTutorialSkipAction(TutorialSkipAction action);

  // Looked up on its own object when unset.
  engine::Ref<TransitionElement> transitionScript;
  std::string currentActivity;
  bool tutorialPlaying = false;

  void SkipTutorial();
  void OnTutorialStart(TutorialItem* tutorial, Level* level);
  void OnTutorialEnd(const std::string& activityName, Level* level);
  // The level of the last tutorial start, while it lives.
  Level* CurrentLevel() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Level* currentLevel_ = nullptr;  // read only while currentLevelObject_ lives
  engine::Ref<engine::Object> currentLevelObject_;
};
