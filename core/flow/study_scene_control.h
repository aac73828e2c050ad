// The study's controller ("Study"): the hub room. It keeps the study's visuals off until the
// first-start intro has been done, places the guide at his spot, and runs the chalkboard buttons'
// chains only while the child may use them.
#pragma once

#include <vector>

#include "core/flow/scene_control.h"
#include "engine/gameobject.h"
#include "engine/object.h"

class ChalkboardButton;

class StudySceneControl : public SceneControl {
 public:
  static constexpr const char* HAS_WATCHED_STUDY_INTRO_KEY = "StudyIntro";

  StudySceneControl() { bgMusicVolume = 0.6f; }

  void OnSceneStart() override;
  void OnSceneFinish() override {}

  // The game has started, the guide is not walking, and no outfit or questions screen is up.
  bool AreSceneButtonsInteractive() const;
  bool IsAnySceneButtonPlaying() const;
  // Stops the chains while the buttons may not be used; starts them again when they may.
  void UpdateSceneButtons();
  void TurnStudyOff();
  void TurnStudyOn();
  void OnIntroTimelineFinished();
  void OnGameStarted();
  // The end of the study's own intro sequence (bound in scene data).
  void OnStudyIntroFinished();

  // --- Editor data
  std::vector<engine::Ref<ChalkboardButton>> chalkboardButtons;
  std::vector<engine::Ref<engine::GameObject>> studyVisualObjects;

  bool isWaitingForIntroTimeline = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;
};
