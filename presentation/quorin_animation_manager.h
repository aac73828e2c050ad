// The guide's director on the character animation queue. For now the calls the activities make
// (instructions, explanations, encouragement, trivia) and the activity events it answers, in a
// plain form: spoken clips play one after another through the audio service.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "presentation/character_animation_manager.h"

class Task;
class TutorialItem;
class Level;

class QuorinAnimationManager : public CharacterAnimationManager<QuorinAnimationManager> {
 public:
  static constexpr float TUT_AUDIO_START_TIME_MOD = 0.2f;
  static constexpr const char* TIME_AUDIO_KEY = "TimeHour_";

  // Speaks the task's instruction.
  void PlayTaskInstruction(const std::string& activityType, Task* task);
  void PlayExplanation(const engine::AudioClipPtr& audio, bool doPlainExplain);
  void PlayExplanation(const std::vector<engine::AudioClipPtr>& sequentialAudio,
                       bool doPlainExplain);
  void PlayExplanationAnim();
  void StopExplanationAnim();
  // Speaks the trivia of an hour; answers whether it played.
  bool PlayTrivia(int hour, bool doGenricWellDone, AnimationCallback onComplete);
  void DoMotivationalPhrase(bool wasWrongAnswer, AnimationCallback onComplete);
  void CancelMotivationalPhrase();

  // The game time at which the last spoken clip of the present explanation ends.
  float explanationEndTime = 0.f;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnNextTask(const std::string& activityType, Task* task);
  void OnStartTutorial(TutorialItem* item, Level* level);
  void OnEndTutorial(const std::string& activityType, Level* level);
};
