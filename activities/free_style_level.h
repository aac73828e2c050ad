// Free play (level 0): the child turns the hands as it likes and the guide says the time that
// was set, now and then with the trivia of that hour. Nothing is judged and no task completes.
#pragma once

#include <string>

#include "activities/telling_time_level.h"

class FreeStyleLevel : public TellingTimeLevel {
 public:
  static constexpr float preIntroTime = 1.5f;

  float instructionsDelay = 1.5f;  // editor data
  int previousHourForTrivia = -1;
  bool didExit = false;
  float stopExplanationAnimTime = -1.f;
  bool playingTrivia = false;

  bool JudgesAnswers() const override { return false; }
  void OnEndTutorial(const std::string& activity, Level* level) override;
  void OnPositionSelectedHook(ClockHandControl* hand) override;
  void OnHandTouch(ClockHandControl* hand) override;
  void StartNextTaskHook() override;

  // The press-to-start prompt after the intro.
  void DoFreePlayIntro();
  void OnSceneChange(const std::string& newScene);
  void OnTutorialRequested(const std::string& activity, Level* level);

 protected:
  void OnEnableHook() override;
  void OnDisableHook() override;
  void OnStartHook() override;
  void OnClockSetUpHook() override;
  void Update() override;

 private:
  void SetClockAllowsEventsWhileAnimating(bool allow);
};
