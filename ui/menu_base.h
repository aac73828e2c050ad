// Base of every screen, heads-up display and overlay. A menu is visible exactly when its object
// is active; it registers with the menu registry when it is created (and starts hidden), and
// moves its parts in and out through the transition elements listed for it.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class TransitionElement;

class MenuBase : public engine::Component {
 public:
  // Overridable operations, in this order after the creation and destruction hooks.
  virtual void OnShow();
  virtual void OnHide();
  virtual void MoveElementsOut();
  virtual void MoveElementsIn();
  virtual void SetElementsPositionOut();
  virtual void SetElementsPositionIn();
  virtual void OnSceneChangeRequested(const std::string& sceneName);

  bool IsVisible() const;
  // The time the menu needs to move out: the longest out-delay plus out-duration.
  float GetMaxMoveElementTransitionOutTime() const;
  // The longest in-time of the listed elements, chains included.
  float GetMaxMoveElementTransitionInTime() const;
  void MoveElementOut(TransitionElement* element);
  void MoveElementIn(TransitionElement* element);

  // Every transition element under the menu (inactive ones too) that moves with it.
  std::vector<engine::Ref<TransitionElement>> moveElements;

 protected:
  // Subclasses that override these call the base versions.
  void Awake() override;
  void OnDestroy() override;

  // The animated show most menus use: cancel a pending hide, activate, put the parts out (only
  // when the menu was hidden, if asked) and move them in.
  void AnimatedShow(bool resetOnlyWhenHidden = false);
  // The animated hide: move the parts out and deactivate after the longest out-time.
  void AnimatedHide();
  // The delayed end of the animated hide.
  void OnHideComplete();
};
