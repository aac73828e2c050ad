// The level-complete reward menu. For now only the menu itself, which the HUD's back path finds
// and hides by type.
#pragma once

#include "ui/menu_base.h"

class LevelCompleteMenu : public MenuBase {};
