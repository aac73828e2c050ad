// The tutorial vignette ("TutorialModeLayer", found by type): while a tutorial plays it dims the
// screen, lowers the music and effects and counts the taps it refuses; the sixth refusal
// interrupts the tutorial, lets the guide explain and restarts it (the pendulum's never). The
// lowered groups come back whenever the layer stops dimming: at the tutorial's end, and when it is
// hidden, disabled or destroyed before that (a scene change must not leave the room quiet).
#pragma once

#include <string>
#include <vector>

#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "ui/menu_base.h"

class Level;
struct TutorialItem;

class TutorialModeLayer : public MenuBase {
 public:
  static inline const std::vector<std::string> TUTORIALS_WITH_NO_RESTART = {"Pendulum"};
  // The share of their default level the dimmed groups play at.
  static constexpr float DIMMED_VOLUME = 0.35f;
  // Wait after the interruption's voice line before the restart request.
  static constexpr float RESTART_PAUSE = 0.75f;

  // --- Editor data
  int numDeniesForRestart = 6;
  float showTime = 1.f;
  engine::Ref<engine::CanvasGroup> vignetteGroup;
  // Where refused taps land. It takes taps only while the vignette is wanted, so that the
  // clock's hands answer the child as soon as a tutorial ends, not after the fade.
  engine::Ref<engine::UIElement> tapArea;

  bool shouldShow = false;
  int numTimesDenied = 0;
  // The running tutorial: its activity name, and its level while that lives.
  std::string lastActivityName;
  bool hasTutorial = false;

  void OnTutorialStart(TutorialItem* tutorial, Level* level);
  void OnTutorialEnd(const std::string& activityName, Level* level);
  void OnShow() override;
  void OnHide() override;
  void OnDenyClickPressed();
  void DoRestartSequence();
  void FinishRestartSequence();
  // Whether the music and effects are lowered by this layer.
  bool IsDimming() const { return dimming_; }

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnDisable() override;
  void Update() override;

 private:
  Level* LastLevel() const;
  void SetDimmed(bool dimmed);
  void SetAlpha(float alpha);
  void SetShouldShow(bool value);
  float Alpha() const;

  Level* lastLevel_ = nullptr;  // read only while lastLevelObject_ lives
  engine::Ref<engine::Object> lastLevelObject_;
  bool dimming_ = false;
};
