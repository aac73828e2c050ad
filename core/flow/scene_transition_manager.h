// The scene-change sequencer: the one component that changes the content scene. A change is a
// fixed chain: the leaving scene's outro, a camera flight and the title card while the curtains
// close and the guide announces the next room, the old scene and its sounds unloaded, memory
// cleared, the new scene and its sounds loaded, the card gone and the curtains open, the new
// scene's intro, and its activity started. Each step starts from an event or a completion of the
// step before and checks the state it expects, so a late or repeated report can neither restart
// nor skip a step. At start-up the landing scene is loaded outside the chain and joins it at the
// load-completed step (DoDemoLoad).
#pragma once

#include <string>
#include <vector>

#include "core/mono_singleton.h"
#include "engine/scene.h"

enum class ESceneTransistionState {
  WAITING = 0,
  SCENE_OUTRO = 1,
  CLOSING_CURTAINS = 2,
  FX_INTRO = 3,  // declared only
  UNLOADING_OLD_SCENE = 4,
  CLEAR_MEMORY = 5,
  LOADING_NEW_SCENE = 6,
  FX_OUTRO = 7,  // declared only
  OPENING_CURTAINS = 8,
  SCENE_INTRO = 9,
};

class SceneTransitionManager : public MonoSingleton<SceneTransitionManager> {
 public:
  static inline bool DO_DEBUG = true;
  static constexpr const char* LOG_PREFIX = "SceneTransitionManager: ";
  // Seconds between the title card leaving and the curtains opening.
  static constexpr float FX_MOVE_OUT_TIME = 0.65f;
  // The camera that flies the transition; the rooms' controllers set it ("Main Camera" at load).
  static std::string TRANSITION_CAMERA_ID;

  // "WAITING", "SCENE_OUTRO", ...
  static const char* StateName(ESceneTransistionState state);

  // The one request. Refused without a word unless the sequencer waits, the name is not the
  // current scene and no questions-and-answers or outfit screen is up; a scene the catalogue
  // does not know is refused with an error.
  void ChangeScene(const std::string& newSceneName);
  // The current scene, loaded outside the sequencer, counts as just loaded by it: the chain goes
  // on from the load-completed step. Only while the sequencer waits.
  void DoDemoLoad();
  // Plays the scene's announcement; answers when it ends (from now), less 1.5 s.
  float PlayTransitionAudio(const std::string& scene);
  // Answers whether the state is the expected one. A mismatch changes nothing; the first of the
  // run is silent, every later one is logged as an error.
  bool IsStateExpected(ESceneTransistionState expectedState, const std::string& methodName);
  void StartStageTimer();
  // Real seconds since the timer started, with two decimals.
  std::string StopStageTimer() const;

  ESceneTransistionState CurrentState() const { return currentState; }
  void SetCurrentState(ESceneTransistionState state) { currentState = state; }

  // The chain's steps, in order.
  void OnOutroFinished();
  void OnCurtainsClosed();
  void OnCurtainClosedTwo();
  void UnloadSceneCompleted(engine::AsyncOperation& operation);
  void OnWaitComplete();
  void OnClearMemoryComplete();
  void LoadSceneCompleted(engine::AsyncOperation& operation);
  void RemovedScenTitleCard();
  void OpenCurtains();
  void OnCurtainsOpened();
  void OnIntroFinished();

  // --- Editor data
  // The camera flights a change picks from at random.
  std::vector<std::string> cameraTransitionNames;

  // --- Run time
  ESceneTransistionState currentState = ESceneTransistionState::WAITING;
  std::string lastCameraTransitionUsed;  // empty until the first change
  bool hasHadInitialLoad = false;
  // Scaled game time at which the arriving scene's announcement ends, less 1.5 s.
  float audioFinsihTime = 0.f;
  float stageTimer = 0.f;

 protected:
  void Init() override;
  void OnDestroy() override;

 private:
  void Notice(const std::string& text) const;
  // A scene that could not be loaded or unloaded: the curtains open again and the chain ends.
  void ReopenAfterFailure(const std::string& error);
  void FinishTransition();

  bool isRecovering_ = false;
};
