/*
 * Keeps the tiles of one activity in step with the player's progress. An activity becoming ready
 * or a level starting leads to LoadMenuItems, which picks the items to show, decides whether the
 * present tiles can serve again, and passes each item with its lock state to a tile's Setup. The
 * tiles and the name of their activity are remembered together and dropped when that activity
 * finishes. Opening and closing go through the level-menu-expanded event, so its other subscribers
 * move along with the list.
 */
#include "activities/level_menu_list.h"

#include <algorithm>

#include "activities/activity_manager.h"
#include "activities/level.h"
#include "activities/level_menu_item.h"
#include "activities/telling_time_activity.h"
#include "core/log_util.h"
#include "core/player_status.h"
#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "ui/move_element_in.h"
#include "ui/transition_element.h"

namespace {
constexpr const char* kTellingTime = "TellingTime";

// Whether the activity keeps an enabled template of that level number.
bool HasEnabledTemplate(TellingTimeActivity& activity, int levelNumber) {
  // The first template with the number decides; a later one with the same number is not looked at,
  // and a number with no template counts as not enabled.
  for (const LevelTemplate& t : activity.GetLevelsList())
    if (t.levelNumber == levelNumber) return t.isLevelEnabled && t.prefab.build != nullptr;
  return false;
}
}  // namespace

// A 2436 by 1125 screen gives 2.165, over the threshold of about 2.157, and takes iPhoneXInPos;
// 1920 by 1080 gives 1.78 and takes defaultInXPos. A height of zero skips the division and takes
// the default too.
float LevelMenuList::InXPosFor(int width, int height) const {
  const bool wide = height > 0 && static_cast<float>(width) / static_cast<float>(height) >=
                                      IPHONEX_ASPECT_RATIO_THRESHOLD;
  return wide ? iPhoneXInPos : defaultInXPos;
}

void LevelMenuList::AwakeHook() {
  if (!viewportContent) engine::Log::Error("LevelMenuList: viewportContent is not set");
  if (!levelMenuItem.build) engine::Log::Error("LevelMenuList: levelMenuItem is not set");
  if (MoveElementIn* element = transitionElement.get())
    element->inPosition.x = InXPosFor(engine::Screen::width(), engine::Screen::height());
}

void LevelMenuList::OnEnableHook() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelMenuExapandedEvent.Add(this, &LevelMenuList::OnLevelMenuExpanded);
  ev.LevelStartedEvent.Add(this, &LevelMenuList::OnLevelStarted);
  ev.StartTutorialEvent.Add(this, &LevelMenuList::OnTutorialStart);
  ev.ActivityFinishedEvent.Add(this, &LevelMenuList::OnActivityFinished);
  EventManager::ClockEvents().HandTouchEvent.Add(this, &LevelMenuList::OnClockHandTouch);
}

void LevelMenuList::OnDisableHook() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelMenuExapandedEvent.Remove(this, &LevelMenuList::OnLevelMenuExpanded);
  ev.LevelStartedEvent.Remove(this, &LevelMenuList::OnLevelStarted);
  ev.StartTutorialEvent.Remove(this, &LevelMenuList::OnTutorialStart);
  ev.ActivityFinishedEvent.Remove(this, &LevelMenuList::OnActivityFinished);
  EventManager::ClockEvents().HandTouchEvent.Remove(this, &LevelMenuList::OnClockHandTouch);
  // Raised after the list's own handler is removed, so it tells the other subscribers to close
  // while the list itself is put at its resting height below, without a MoveOut.
  ev.LevelMenuExapanded(false);
  engine::Transform* t = transform();
  engine::Vector3 p = t->localPosition();
  p.y = DISABLED_Y_POSITION;
  t->SetLocalPosition(p);
}

void LevelMenuList::OnActivityReady(const std::string& activityType) {
  LevelMenuBase::OnActivityReady(activityType);
  if (ActivityConfig::IsMultipleLevelActivity(activityType)) LoadMenuItems(activityType);
}

void LevelMenuList::OnSceneChange(const std::string& sceneName) {
  LevelMenuBase::OnSceneChange(sceneName);
  if (TransitionElement* element = visibleTransition.get()) element->SetToOutPosition();
}

void LevelMenuList::OnLevelMenuExpanded(bool expanded) {
  TransitionElement* element = visibleTransition.get();
  if (!element) return;
  if (expanded)
    element->MoveIn();
  else
    element->MoveOut();
}

void LevelMenuList::OnClockHandTouch(ClockHandControl*) {
  EventManager::ActivityEvents().LevelMenuExapanded(false);
}

void LevelMenuList::OnTutorialStart(TutorialItem*, Level*) {
  EventManager::ActivityEvents().LevelMenuExapanded(false);
}

void LevelMenuList::OnLevelStarted(const std::string& activityType, Level* level) {
  if (activityType != kTellingTime) {
    engine::Log::Error("Activity '" + activityType + "' not registered at class LevelMenuList");
    return;
  }
  PlayerStatus::GetInstance().SetActivityLevel(activityType, level);
  LoadMenuItems(activityType);
}

void LevelMenuList::LoadMenuItems(const std::string& activityType) {
  engine::GameObject* content = viewportContent.get();
  if (!content || !levelMenuItem.build) return;

  // Every tile reads its level's stars: one look at the store for them all.
  engine::Preferences::ReadBatch reads;
  const int unlocked = PlayerStatus::GetInstance().GetUnlockedLevel(activityType);
  TellingTimeActivity* tellingTime =
      activityType == kTellingTime && ActivityManager::Exists()
          ? ActivityManager::Instance()->GetActivity<TellingTimeActivity>()
          : nullptr;
  // The items that get a tile, in order.
  std::vector<const LevelItem*> shown;
  // This pass only reads. The pointers go into activityMenus, whose vectors are not resized here,
  // and the choice must match the shouldShow test of the second pass, since tiles_ is indexed in
  // the order of these items.
  for (const LevelMenu& menu : activityMenus) {
    if (menu.activityName != activityType) continue;
    for (const LevelItem& item : menu.menuItems)
      if (tellingTime ? HasEnabledTemplate(*tellingTime, item.levelNumber) : item.shouldShow)
        shown.push_back(&item);
  }
  const bool again = activityType == tilesActivity_ && CanSetUpTilesAgain(shown, unlocked);
  if (!again) {
    DestroyTiles();
    tilesActivity_ = activityType;
  }

  size_t next = 0;
  for (LevelMenu& menu : activityMenus) {
    if (menu.activityName != activityType) continue;
    if (tellingTime) {
      // Templates are matched by number: a disabled lesson in the middle hides its own tile.
      for (size_t i = 0; i < menu.menuItems.size(); ++i) {
        LevelItem& item = menu.menuItems[i];
        item.shouldShow = HasEnabledTemplate(*tellingTime, item.levelNumber);
        if (!item.shouldShow) LogUtil::Highlighted("Not show index " + std::to_string(i));
      }
    }
    for (LevelItem& item : menu.menuItems) {
      if (!item.shouldShow) continue;
      // With level 3 unlocked, items 0 to 3 are open and 4 is the first locked one.
      item.locked = unlocked < item.levelNumber;
      if (!again) {
        engine::GameObject* tile = engine::Instantiate(levelMenuItem, content->transform());
        // An entry is added even when the tile or its component is missing, so that next keeps
        // step with the items; the empty view makes the next load rebuild the tiles.
        tiles_.push_back(
            {engine::Ref<LevelMenuItem>(tile ? tile->GetComponent<LevelMenuItem>() : nullptr)});
      }
      Tile& tile = tiles_[next++];
      if (LevelMenuItem* view = tile.view.get()) view->Setup(item);
      // Once cleared, the flag stays cleared until the tile is rebuilt, because a text written by
      // Setup is not put back when the level is locked again.
      tile.templateTexts = tile.templateTexts && item.locked && item.levelNumber != 0;
    }
  }
}

bool LevelMenuList::CanSetUpTilesAgain(const std::vector<const LevelItem*>& shown,
                                       int unlocked) const {
  // A finger on the screen may hold a press on a tile, which new tiles would end, or press one
  // this frame, before the layout has placed new tiles.
  if (engine::Input::touchCount() > 0) return false;
  const engine::GameObject* content = viewportContent.get();
  if (!content || tiles_.size() != shown.size()) return false;
  // The content must hold these tiles and nothing else, in the same order: an added, removed,
  // moved, inactive or dying child means a rebuild.
  const std::vector<engine::Transform*>& children = content->transform()->children();
  if (children.size() != tiles_.size()) return false;
  for (size_t i = 0; i < tiles_.size(); ++i) {
    const LevelMenuItem* view = tiles_[i].view.get();
    const engine::GameObject* go = view ? view->gameObject() : nullptr;
    if (!go || go->IsDestroying() || !go->activeSelf() || children[i] != go->transform())
      return false;
    const int number = shown[i]->levelNumber;
    if (view->item.levelNumber != number) return false;
    // A locked lesson sets no text: it must still have the template's.
    if (unlocked < number && number != 0 && !tiles_[i].templateTexts) return false;
  }
  return true;
}

// Destroys the content's children, including one that is not in tiles_. tilesActivity_ is left
// alone; the callers set or clear it.
void LevelMenuList::DestroyTiles() {
  tiles_.clear();
  if (engine::GameObject* content = viewportContent.get())
    for (engine::Transform* child : content->transform()->children())
      if (child && child->gameObject()) engine::Destroy(child->gameObject());
}

void LevelMenuList::OnActivityFinished(const std::string& activityType) {
  if (activityType != tilesActivity_) return;
  DestroyTiles();
  tilesActivity_.clear();
}

// Must be asked before the new progress is stored: with level 5 unlocked, finishing 5 gives true
// if the menu lists a higher number, finishing 3 gives false as a replay, and once 6 is unlocked
// finishing 5 gives false as well. After the last listed level the answer is false.
bool LevelMenuList::UnlockedNewLevel(const std::string& activityType, const Level* level) const {
  if (!level) return false;
  if (level->levelNumber < PlayerStatus::GetInstance().GetUnlockedLevel(activityType)) return false;
  for (const LevelMenu& menu : activityMenus) {
    if (menu.activityName != activityType) continue;
    for (const LevelItem& item : menu.menuItems)
      if (item.levelNumber > level->levelNumber) return true;
  }
  return false;
}

// The index is a position in the first menu, not a level number, and the item is selected whether
// or not it is locked.
void LevelMenuList::DebugCall(int index) {
  if (activityMenus.empty() || index < 0 ||
      index >= static_cast<int>(activityMenus.front().menuItems.size())) {
    engine::Log::Error("LevelMenuList: no level item at index " + std::to_string(index));
    return;
  }
  EventManager::ActivityEvents().LevelSelected(activityMenus.front().menuItems[index]);
}
