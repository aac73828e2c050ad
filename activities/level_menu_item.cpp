/*
 * Setup copies a level item into the tile and derives from it what shows: lock, number, title and
 * stars, with the stars looked up under the last activity's name. A tap then goes by that copy: a
 * locked item is only logged, an unlocked one is passed on in the level-selected event. The lock
 * shown and the lock a tap obeys therefore change together, at the next Setup.
 */
#include "activities/level_menu_item.h"

#include <string>

#include "activities/activity_manager.h"
#include "activities/level.h"
#include "core/events/event_manager.h"
#include "core/globals.h"
#include "engine/gameobject.h"
#include "engine/log.h"

namespace {

// A widget that is unset, or has no game object, is skipped, so a tile may leave out parts.
template <class W>
void Show(const engine::Ref<W>& widget, bool visible) {
  if (W* w = widget.get())
    if (engine::GameObject* go = w->gameObject()) go->SetActive(visible);
}

void Fill(const engine::Ref<engine::Image>& image, bool filled) {
  if (engine::Image* i = image.get()) i->fillAmount = filled ? 1.f : 0.f;
}

void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
  if (engine::Label* l = label.get()) l->text = text;
}

}  // namespace

void LevelMenuItem::Setup(const LevelItem& levelItem) {
  item = levelItem;
  const bool locked = item.locked;
  const int number = item.levelNumber;
  Show(lockImage, locked);
  Show(shackleImage, locked);

  // Free play has no stars.
  const bool hasStars = number != 0;
  for (const engine::Ref<engine::Image>* star :
       {&star_01_BGImage, &star_01_FillImage, &star_02_BGImage, &star_02_FillImage,
        &star_03_BGImage, &star_03_FillImage})
    Show(*star, hasStars);

  Activity* activity =
      ActivityManager::Exists() ? ActivityManager::Instance()->GetLastActivity() : nullptr;
  const std::string activityName = activity ? activity->ActivityTypeName() : "";
  const int stars = activity ? Level::GetStars(activityName, number) : 0;

  if (locked) {
    Fill(star_01_FillImage, false);
  } else {
    engine::Log::Notice("Activity [" + (activity ? activityName : std::string("NULL")) +
                        "] Level [" + std::to_string(number) + "] has [" + std::to_string(stars) +
                        "] stars");
    Fill(star_01_FillImage, stars > 0);
  }
  // With 2 stars on an unlocked level the first two fill and the third stays empty; a locked level
  // fills none, whatever the count.
  Fill(star_02_FillImage, stars > 1 && !locked);
  Fill(star_03_FillImage, stars > 2 && !locked);

  Show(numText, !locked);
  Show(nameText, !locked);
  // Level 0 gets its texts even when locked, while a locked lesson writes none and keeps what its
  // labels had. LevelMenuList counts on this difference in its templateTexts flag.
  if (number == 0) {
    SetText(numText, "FS");
    SetText(nameText, "Rock the Clock!");
  } else if (!locked) {
    SetText(numText, std::to_string(number));
    auto title = Globals::LEVEL_TO_LOC_KEY_LOOKUP.find(number);
    SetText(nameText, title != Globals::LEVEL_TO_LOC_KEY_LOOKUP.end() ? title->second
                                                                      : std::to_string(number));
  }
}

void LevelMenuItem::OnPointerClick(const engine::PointerEventData&) {
  if (item.locked) {
    engine::Log::Notice("Level item " + std::to_string(item.levelNumber) + " LOCKED ");
    return;
  }
  SelectLevel();
}

void LevelMenuItem::SelectLevel() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelSelected(item);
  ev.LevelMenuExapanded(false);
}
