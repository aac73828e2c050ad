// The telling-time room's interface: its HUD with the skip, level-select and privacy buttons, the
// level menu (free play and lessons 1 to 17), press-to-start and the progress bar; the repeat
// button on the main HUD's instructions button; the tutorial vignette with its tap area.
#pragma once

namespace engine {
class Transform;
}
class MainHud;

// The screen positions the room's interface stands at (a 1920 x 1080 screen).
namespace TellingTimeHudLayout {
// Press-to-start, standing in: its rectangle's centre and size.
constexpr float PRESS_TO_START_X = 960.f, PRESS_TO_START_Y = 160.f;
constexpr float PRESS_TO_START_W = 360.f, PRESS_TO_START_H = 140.f;
// The level-select switch, top left.
constexpr float LEVEL_SELECT_X = 240.f, LEVEL_SELECT_Y = 990.f, BUTTON_SIZE = 140.f;
// The tiles: the list's content corner and the cell of one tile.
constexpr float TILES_LEFT = 360.f, TILES_TOP = 900.f, TILE_SIZE = 200.f;
constexpr int TILE_COLUMNS = 6;
}  // namespace TellingTimeHudLayout

void AddTellingTimeHud(engine::Transform* canvas);
// Puts the repeat button on the main HUD's instructions button, which the HUD moves in and out.
void AddRepeatButton(MainHud* hud);
void AddTutorialModeLayer(engine::Transform* parent);
