// The level list of the telling-time HUD: the tiles of the activity that became ready, rebuilt
// whenever a telling-time level starts or the activity rebuilds them after a level (the tiles
// already there are set up again when they can show exactly what new ones would). It slides in
// and out with the level-menu-expanded event; touching a clock hand or a tutorial start closes
// it. The celebration asks it whether a completed level unlocked a new one.
#pragma once

#include <string>
#include <vector>

#include "activities/level_menu.h"
#include "activities/level_menu_base.h"
#include "engine/object.h"
#include "engine/world.h"

class ClockHandControl;
class Level;
class LevelMenuItem;
class MoveElementIn;
class TransitionElement;
struct TutorialItem;

class LevelMenuList : public LevelMenuBase<LevelMenuList> {
 public:
  static constexpr float IPHONEX_ASPECT_RATIO_THRESHOLD = 2.1566668f;
  // Where the list rests when disabled.
  static constexpr float DISABLED_Y_POSITION = 485.f;

  // --- Editor data
  engine::Template levelMenuItem;  // the tile; its root carries a LevelMenuItem
  engine::Ref<engine::GameObject> viewportContent;
  engine::Ref<TransitionElement> visibleTransition;
  std::vector<LevelMenu> activityMenus;
  engine::Ref<MoveElementIn> transitionElement;
  float defaultInXPos = 0.f;
  float iPhoneXInPos = 0.f;

  void OnActivityReady(const std::string& activityType) override;
  void OnSceneChange(const std::string& sceneName) override;
  void OnLevelMenuExpanded(bool expanded);
  void OnClockHandTouch(ClockHandControl* hand);
  void OnTutorialStart(TutorialItem* item, Level* level);
  void OnLevelStarted(const std::string& activityType, Level* level);
  void LoadMenuItems(const std::string& activityType);
  // The tiles go with the activity they were built for (its room's stars are stale after it).
  void OnActivityFinished(const std::string& activityType);
  bool UnlockedNewLevel(const std::string& activityType, const Level* level) const;
  const std::vector<LevelMenu>& GetList() const { return activityMenus; }
  static LevelMenuList* GetInstance() { return Instance(); }
  void DebugCall(int index);

  // The in-position x for a screen of that size.
  float InXPosFor(int width, int height) const;

 protected:
  void AwakeHook() override;
  void OnEnableHook() override;
  void OnDisableHook() override;

 private:
  // A tile as built; `templateTexts`: it still has the template's texts (only locked lessons
  // have been set up on it, and those set no text).
  struct Tile {
    engine::Ref<LevelMenuItem> view;
    bool templateTexts = true;
  };
  // Whether the tiles built can take the items in `shown`, in order, and then look exactly as
  // new tiles would.
  bool CanSetUpTilesAgain(const std::vector<const LevelItem*>& shown, int unlocked) const;
  void DestroyTiles();
  std::string tilesActivity_;
  std::vector<Tile> tiles_;
};
