// The activity start screen ("ActivityStartScreen") with its Play button. For now the menu and
// its shared shown flag: an activity that becomes ready starts at once only while it is false.
#pragma once

#include "ui/menu_base.h"

class ActivityStartScreen : public MenuBase {
 public:
  static bool IsShown();

  void OnShow() override;
  void OnHide() override;

 protected:
  void OnDestroy() override;
};
