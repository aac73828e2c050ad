/*
 * Shows and hides the skip button and turns a press into a delayed end of the tutorial.
 */
#include "ui/skip_relativity_tutorial.h"

#include "core/events/event_manager.h"
#include "core/monobehaviours_extensions.h"

void SkipRelativityTutorial::OnShow() {
  MenuBase::OnShow();
  SetElementsPositionOut();
  MoveElementsIn();
  isHiding = false;
}

void SkipRelativityTutorial::OnHide() {
  // A repeated hide would queue a second completion.
  if (isHiding) return;
  isHiding = true;
  Invoke("OnHideComplete", GetMaxMoveElementTransitionOutTime(),
         &SkipRelativityTutorial::OnHideComplete);
  MoveElementsOut();
}

void SkipRelativityTutorial::SkipTutorial() {
  // Stays set until Skip runs, so further presses during the delay are ignored.
  if (skipping) return;
  skipping = true;
  MonobehavioursExtensions::PlayDelayed(
      this, [this] { Skip(); }, skipDelay);
}

void SkipRelativityTutorial::Skip() {
  EventManager::ActivityEvents().EndTutorial("", nullptr);
  skipping = false;
}
