/*
 * Draws a debug picker with immediate-mode controls and hands the chosen index to the level list.
 * Awake turns the numbers of the list's first menu into options, keeping their order, so an index
 * in the grid is also the index that DebugCall expects. OnGUI then does drawing and input in the
 * same pass, with the toggle and the grid selection carried in fields from one pass to the next.
 */
#include "activities/level_menu_list_debugger.h"

#include <cstring>
#include <string>
#include <string_view>

#include "activities/level_menu_list.h"
#include "core/game_status.h"
#include "core/scenes.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/immediate_gui.h"
#include "engine/input.h"
#include "engine/log.h"

void LevelMenuListDebugger::Awake() {
  LevelMenuList* list = GetComponent<LevelMenuList>();
  levelMenuList = engine::Ref<LevelMenuList>(list);
  options.clear();
  if (list && !list->activityMenus.empty())
    for (const LevelItem& item : list->activityMenus.front().menuItems)
      options.push_back(std::to_string(item.levelNumber));
}

namespace {

// Asked every frame: the equality of a name of known length is compared in line.
bool InTellingTimeRoom() {
  static constexpr std::string_view kRoom = Scenes::TellingTime;
  const std::string& scene = GameStatus::GetInstance().CurrentScene();
  return scene.size() == kRoom.size() && std::memcmp(scene.data(), kRoom.data(), kRoom.size()) == 0;
}

}  // namespace

void LevelMenuListDebugger::OnGUI() {
  if (!VTDebugMenuManager::IS_DEBUG_MENU_ENABLED) return;
  if (!InTellingTimeRoom()) return;
  using engine::GUI;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  static constexpr GUI::FixedText kToggleText{"Tutorial Debugger"};  // drawn every frame
  toggleTxt = GUI::Toggle({10.f, h - 35.f, 0.3f * w, 0.15f * h}, toggleTxt, kToggleText);
  if (!toggleTxt) return;
  // On a screen 1000 high the area runs from y 450 to 900, clear of the toggle at 965; the button
  // takes its lowest 100 and the grid the 350 above.
  const engine::Rect area{10.f, h - 0.55f * h, 0.4f * w, 0.45f * h};
  const float buttonHeight = 0.1f * h;
  GUI::BeginArea(area);
  GUI::Box({0.f, 0.f, area.width, area.height}, "");
  selGridInt = GUI::SelectionGrid({0.f, 0.f, area.width, area.height - buttonHeight}, selGridInt,
                                  options, 3);
  const bool play =
      GUI::Button({0.f, area.height - buttonHeight, area.width, buttonHeight}, "Play");
  GUI::EndArea();
  if (!play) return;
  // Also covers an empty option list: index 0 is then out of range, and the picker stays open.
  if (selGridInt < 0 || selGridInt >= static_cast<int>(options.size())) return;
  engine::Log::Notice("You chose " + options[selGridInt]);
  if (LevelMenuList* list = levelMenuList.get()) list->DebugCall(selGridInt);
  toggleTxt = false;
}
