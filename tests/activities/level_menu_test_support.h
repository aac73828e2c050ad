// A level list as the HUD holds it: a tile template with every part of a tile, the content the
// tiles go under and the tile data of free play and lessons 1 to 17.
#pragma once

#include <string>
#include <vector>

#include "activities/level_menu_item.h"
#include "activities/level_menu_list.h"
#include "engine/gameobject.h"
#include "engine/ui_widgets.h"

namespace level_menu_support {

inline engine::Template TileTemplate() {
  return {"LevelMenuItem", [](engine::GameObject& root) {
            root.AddComponent<engine::Image>()->size = {100, 100};
            auto* tile = root.AddComponent<LevelMenuItem>();
            auto label = [&](const char* name) {
              return engine::Ref<engine::Label>(
                  engine::CreateGameObject(name, root.transform())->AddComponent<engine::Label>());
            };
            auto image = [&](const char* name) {
              auto* i =
                  engine::CreateGameObject(name, root.transform())->AddComponent<engine::Image>();
              i->raycastTarget = false;
              return engine::Ref<engine::Image>(i);
            };
            tile->numText = label("Num");
            tile->nameText = label("Name");
            tile->lockImage = image("Lock");
            tile->shackleImage = image("Shackle");
            tile->star_01_BGImage = image("Star1BG");
            tile->star_01_FillImage = image("Star1Fill");
            tile->star_02_BGImage = image("Star2BG");
            tile->star_02_FillImage = image("Star2Fill");
            tile->star_03_BGImage = image("Star3BG");
            tile->star_03_FillImage = image("Star3Fill");
          }};
}

inline LevelMenu TellingTimeTiles() {
  LevelMenu menu;
  menu.activityName = "TellingTime";
  for (int n = 0; n <= 17; ++n) menu.menuItems.push_back({n, false, true});
  return menu;
}

// A list on its own object with its viewport content; its creation hook runs at once.
inline LevelMenuList* MakeList() {
  engine::GameObject* go = engine::CreateGameObject("LevelMenuList");
  go->SetActive(false);
  engine::GameObject* content = engine::CreateGameObject("Content", go->transform());
  auto* list = go->AddComponent<LevelMenuList>();
  list->viewportContent = engine::Ref<engine::GameObject>(content);
  list->levelMenuItem = TileTemplate();
  list->activityMenus.push_back(TellingTimeTiles());
  go->SetActive(true);
  list->SetChildVisibility(true);  // as when the activity is ready
  return list;
}

// The tiles that stay (not being destroyed), in order.
inline std::vector<LevelMenuItem*> Tiles(LevelMenuList* list) {
  std::vector<LevelMenuItem*> tiles;
  for (engine::Transform* t : list->viewportContent->transform()->children())
    if (t->gameObject() && !t->gameObject()->IsDestroying())
      if (auto* tile = t->gameObject()->GetComponent<LevelMenuItem>()) tiles.push_back(tile);
  return tiles;
}

}  // namespace level_menu_support
