// Plays the tutorial timeline of an activity and level on request, announces its start, and its
// end when the timeline's duration has passed, or at once when the level has no tutorial. A
// scene change ends a running tutorial; pause, restart and skip requests are answered.
#pragma once

#include <string>
#include <vector>

#include "core/tutorial_item.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/timeline.h"

class Level;

class TutorialTimelineController : public engine::Component {
 public:
  // A tutorial timeline plays (one flag for the whole game).
  static bool IsPlayingTutorial();
  static void SetIsPlayingTutorial(bool value);

  std::vector<TutorialItem> tutorials;  // editor data
  engine::Ref<engine::PlayableDirector> director;
  TutorialItem tutorialItem;  // the last one found (or given to DebugTutorial)
  std::string receivedactivity;
  engine::Ref<Level> receivedLevel;

  void OnTutorialRequest(const std::string& activity, Level* level);
  void OnTutorialPauseRequest(const std::string& activity, Level* level);
  void OnTutorialRestartRequest(const std::string& activity, Level* level);
  void OnTutorialEnd(const std::string& activity, Level* level);
  void OnSceneChange(const std::string& sceneName);

  void StartTutorial(const std::string& activity, Level* level);
  void EndTutorial();
  void FoldTutorial();
  std::vector<TutorialItem>& GetTutorialList() { return tutorials; }
  void DebugTutorial(const TutorialItem& item);

  static constexpr const char* TUTORIAL_CAMERA_TRANSITION = "Tutorial_TT_Transition";
  static constexpr const char* TUTORIAL_CAMERA = "Main Camera";

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DebugPlay();
  void TransitionTutorialCamera(bool doReverse);
};
