#include "ui/main_hud.h"

void MainHud::Awake() {
  MenuBase::Awake();
  instance = engine::Ref<MainHud>(this);
}
