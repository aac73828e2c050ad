// The main heads-up display over every room ("MainHud"). For now the menu itself and its static
// instance, through which the activities and levels move its elements in and out.
#pragma once

#include "engine/object.h"
#include "ui/menu_base.h"

class MainHud : public MenuBase {
 public:
  // The HUD created last; none until one is created.
  static inline engine::Ref<MainHud> instance;
  static MainHud* GetInstance() { return instance.get(); }

 protected:
  void Awake() override;
};
