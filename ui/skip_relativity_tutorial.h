// The skip button the relativity film's lift and spaceship games show during their tutorials
// ("RelativitySkipTutorialButton"): a press ends the tutorial shortly after, once.
#pragma once

#include "ui/menu_base.h"

class SkipRelativityTutorial : public MenuBase {
 public:
  float skipDelay = 0.2f;
  bool skipping = false;
  bool isHiding = false;

  void OnShow() override;
  void OnHide() override;
  void SkipTutorial();
  void Skip();
};
