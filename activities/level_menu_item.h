// One tile of the level list: number, title, lock and up to three stars of one level. A tap on
// a locked tile is refused; a tap on an unlocked tile selects its level and closes the list.
#pragma once

#include "core/level_item.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

class LevelMenuItem : public engine::Component, public engine::IPointerClickHandler {
 public:
  // --- Editor data
  engine::Ref<engine::Label> numText;
  engine::Ref<engine::Label> nameText;
  engine::Ref<engine::Image> lockImage;
  engine::Ref<engine::Image> shackleImage;
  engine::Ref<engine::Image> star_01_BGImage;
  engine::Ref<engine::Image> star_01_FillImage;
  engine::Ref<engine::Image> star_02_BGImage;
  engine::Ref<engine::Image> star_02_FillImage;
  engine::Ref<engine::Image> star_03_BGImage;
  engine::Ref<engine::Image> star_03_FillImage;

  LevelItem item;

  void Setup(const LevelItem& levelItem);
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  // Raises level-selected with the tile's item, then closes the list.
  void SelectLevel();
};
