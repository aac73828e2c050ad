// The level menu: tiles, taps, the switch, the sliding panel, the progress bar, press-to-start
// and the developer picker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/activity_manager.h"
#include "activities/activity_type_field.h"
#include "activities/free_hands_level.h"
#include "activities/free_style_level.h"
#include "activities/level.h"
#include "activities/level_menu_list_debugger.h"
#include "activities/level_menu_progress.h"
#include "activities/level_menu_slide_in.h"
#include "activities/level_menu_switcher.h"
#include "activities/level_press_to_start_tt.h"
#include "activities/telling_time_activity.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/globals.h"
#include "core/player_status.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/gameobject.h"
#include "engine/immediate_gui.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "level_menu_test_support.h"
#include "tests/support/headless_game.h"
#include "ui/move_element_in.h"

namespace {

using level_menu_support::MakeList;
using level_menu_support::Tiles;

// Records what the menu sends out: the number of each selected level and each expanded or
// collapsed event, in order of arrival. Tests compare these lists whole, so an extra event fails
// them as surely as a missing one.
class LevelMenuTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    ActivityManager::Instance();
    selectedId = EventManager::ActivityEvents().LevelSelectedEvent.Add(
        [this](const LevelItem& item) { selected.push_back(item.levelNumber); });
    expandedId = EventManager::ActivityEvents().LevelMenuExapandedEvent.Add(
        [this](bool e) { expandedEvents.push_back(e); });
  }
  // The world outlives the fixture's members: stop recording before they go.
  void TearDown() override {
    EventManager::ActivityEvents().LevelSelectedEvent.Remove(selectedId);
    EventManager::ActivityEvents().LevelMenuExapandedEvent.Remove(expandedId);
  }
  // A registered telling-time activity whose lesson `disabled` (if any) has a disabled template.
  TellingTimeActivity* Activity(int disabled = -1) {
    engine::GameObject* go = engine::CreateGameObject("TellingTimeActivity");
    // Kept inactive until the type and all 18 levels, free play and lessons 1 to 17, are in place,
    // so the activity comes up with its full list.
    go->SetActive(false);
    go->AddComponent<ActivityTypeField>("TellingTime");
    auto* activity = go->AddComponent<TellingTimeActivity>();
    // With this off, the locks on the tiles depend on the stored progress that each test sets.
    activity->allLevelsUnlocked = false;
    activity->levels.push_back(MakeLevelTemplate<FreeStyleLevel>("FreeStyle", 0));
    // The default of -1 matches no lesson, so without an argument every template is enabled.
    for (int n = 1; n <= 17; ++n)
      activity->levels.push_back(
          MakeLevelTemplate<FreeHandsLevel>("Lesson" + std::to_string(n), n, {}, n != disabled));
    go->SetActive(true);
    return activity;
  }
  // A missing image gives -1, which no expected fill equals, so the comparison fails instead of
  // the test reading through null.
  static void Fill(const engine::Ref<engine::Image>& image, float* out) {
    *out = image ? image->fillAmount : -1.f;
  }
  // Looks at the object's own active flag only; an inactive parent does not make this false. A
  // null part counts as not shown.
  static bool Shown(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
  // Null when the list has no tile for the number, which is also how a skipped lesson is
  // recognised.
  LevelMenuItem* TileOf(LevelMenuList* list, int number) {
    for (LevelMenuItem* tile : Tiles(list))
      if (tile->item.levelNumber == number) return tile;
    return nullptr;
  }
  // Press and release are scheduled on two successive frames, and both frames are run here, so the
  // tap has been handled in full when this returns.
  void Tap(engine::Vector2 at) {
    platform.input().Press(platform.nextFrame(), at);
    platform.input().Release(platform.nextFrame() + 1);
    platform.RunFrames(2);
  }

  std::vector<int> selected;
  std::vector<bool> expandedEvents;
  HubHandlerId selectedId = 0;
  HubHandlerId expandedId = 0;
};

TEST_F(LevelMenuTest, TilesShowLocksStarsAndTitlesAndSkipADisabledMiddleLesson) {
  Activity(/*disabled=*/5);
  PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel("TellingTime", 3);
  engine::Preferences::SetInt(Level::GetStarsSaveKey("TellingTime", 2), 2);
  engine::Preferences::SetInt(Level::GetStarsSaveKey("TellingTime", 3), 3);
  engine::Preferences::SetInt(Level::GetStarsSaveKey("TellingTime", 4), 3);  // locked: not shown
  LevelMenuList* list = MakeList();
  list->LoadMenuItems("TellingTime");

  std::vector<LevelMenuItem*> tiles = Tiles(list);
  // Free play and 17 lessons make 18 levels; the disabled lesson 5 leaves 17 tiles.
  ASSERT_EQ(tiles.size(), 17u);
  EXPECT_EQ(TileOf(list, 5), nullptr);
  EXPECT_NE(TileOf(list, 17), nullptr);
  EXPECT_TRUE(log->ContainsSubstring("Not show index 5"));

  struct Case {
    int level;
    bool locked;
    bool starsShown;
    float fills[3];
    std::string num;
  };
  // Fills follow the saved stars from the left: two stars give 1, 1, 0. Level 4 has three stars
  // saved but is locked, so its fills stay 0. Free play shows no stars at all. The empty texts of
  // the locked rows are not compared.
  const Case cases[] = {
      {0, false, false, {0, 0, 0}, "FS"}, {1, false, true, {0, 0, 0}, "1"},
      {2, false, true, {1, 1, 0}, "2"},   {3, false, true, {1, 1, 1}, "3"},
      {4, true, true, {0, 0, 0}, ""},     {17, true, true, {0, 0, 0}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    LevelMenuItem* tile = TileOf(list, c.level);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->item.locked, c.locked);
    EXPECT_EQ(Shown(tile->lockImage.get()), c.locked);
    EXPECT_EQ(Shown(tile->shackleImage.get()), c.locked);
    EXPECT_EQ(Shown(tile->star_01_BGImage.get()), c.starsShown);
    EXPECT_EQ(Shown(tile->star_03_FillImage.get()), c.starsShown);
    float f[3];
    Fill(tile->star_01_FillImage, &f[0]);
    Fill(tile->star_02_FillImage, &f[1]);
    Fill(tile->star_03_FillImage, &f[2]);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f[i], c.fills[i]) << "star " << i + 1;
    EXPECT_EQ(Shown(tile->numText.get()), !c.locked);
    EXPECT_EQ(Shown(tile->nameText.get()), !c.locked);
    if (!c.locked) {
      EXPECT_EQ(tile->numText->text, c.num);
    }
  }
  EXPECT_EQ(TileOf(list, 0)->nameText->text, "Rock the Clock!");
  EXPECT_EQ(TileOf(list, 2)->nameText->text, Globals::LEVEL_TO_LOC_KEY_LOOKUP.at(2));
  EXPECT_TRUE(log->ContainsSubstring("Activity [TellingTime] Level [2] has [2] stars"));
}

TEST_F(LevelMenuTest, ARebuildReplacesTheTilesAndOtherActivitiesAreRefused) {
  Activity();
  PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel("TellingTime", 17);
  LevelMenuList* list = MakeList();
  list->LoadMenuItems("TellingTime");
  list->LoadMenuItems("TellingTime");
  // Levels 0 to 17 once each: loading twice must not leave two sets. The child count further down
  // is taken after a frame, when tiles marked for destruction have gone.
  EXPECT_EQ(Tiles(list).size(), 18u);
  // A start event for another activity is logged and refused, and the tiles already built stay.
  EventManager::ActivityEvents().LevelStarted("Balloon", nullptr);
  EXPECT_TRUE(log->ContainsSubstring("Activity 'Balloon' not registered at class LevelMenuList"));
  platform.RunFrames(1);
  EXPECT_EQ(list->viewportContent->transform()->childCount(), 18);
}

// What a tile shows, part by part, for comparing tiles set up again with new ones.
std::vector<std::string> Looks(LevelMenuList* list) {
  std::vector<std::string> looks;
  for (LevelMenuItem* tile : Tiles(list)) {
    // One line per tile: an unlocked lesson 2 begins "2 U", followed by on or off for each of the
    // ten parts, the three fills and both texts. Comparing such lines compares the whole look at
    // once.
    std::string look = std::to_string(tile->item.levelNumber) + (tile->item.locked ? " L" : " U");
    const std::vector<const engine::Component*> parts = {
        tile->numText.get(),          tile->nameText.get(),          tile->lockImage.get(),
        tile->shackleImage.get(),     tile->star_01_BGImage.get(),   tile->star_01_FillImage.get(),
        tile->star_02_BGImage.get(),  tile->star_02_FillImage.get(), tile->star_03_BGImage.get(),
        tile->star_03_FillImage.get()};
    for (const engine::Component* part : parts)
      look += part && part->gameObject()->activeSelf() ? " on" : " off";
    // Reads the fills without a null check, so every tile must have its three fill images and both
    // text labels.
    for (const engine::Image* fill : {tile->star_01_FillImage.get(), tile->star_02_FillImage.get(),
                                      tile->star_03_FillImage.get()})
      look += " " + std::to_string(fill->fillAmount);
    look += " [" + tile->numText->text + "] [" + tile->nameText->text + "]";
    looks.push_back(look);
  }
  return looks;
}

// A rebuild may set the tiles already there up again instead of making new ones; either way the
// list shows exactly what new tiles show, with the same log lines, whatever changed between.
TEST_F(LevelMenuTest, TilesSetUpAgainLookExactlyAsNewOnes) {
  struct Progress {
    int unlocked;
    int stars[4];  // of lessons 0 to 3
  };
  struct Case {
    const char* name;
    Progress before, after;
  };
  // Each row is loaded as before, then reloaded as after. The second row wins lesson 2 with three
  // stars and opens lesson 3; the third goes the other way, so texts and fills shown earlier must
  // disappear again.
  const Case cases[] = {
      {"nothing changed", {2, {0, 1, 0, 0}}, {2, {0, 1, 0, 0}}},
      {"a lesson won and the next unlocked", {2, {0, 1, 0, 0}}, {3, {0, 1, 3, 0}}},
      {"progress reset: unlocked lessons locked again", {3, {0, 2, 3, 1}}, {1, {0, 0, 0, 0}}},
      {"free play alone unlocked", {0, {0, 0, 0, 0}}, {0, {0, 0, 0, 0}}},
  };
  Activity();
  LevelMenuList* list = MakeList();
  // Writes the unlocked level and all four star keys each time, so no row inherits progress from
  // the one before it.
  auto set = [](const Progress& p) {
    PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel("TellingTime", p.unlocked);
    for (int n = 0; n < 4; ++n)
      engine::Preferences::SetInt(Level::GetStarsSaveKey("TellingTime", n), p.stars[n]);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    set(c.before);
    list->LoadMenuItems("TellingTime");
    platform.RunFrames(1);
    set(c.after);
    // Cleared right before the rebuild, so the lines taken after it belong to that load alone and
    // can be matched with those of a fresh one.
    log->Clear();
    list->LoadMenuItems("TellingTime");
    const std::vector<std::string> lines = log->Texts();
    platform.RunFrames(1);
    const std::vector<std::string> again = Looks(list);

    // New tiles for the same progress.
    list->OnActivityFinished("TellingTime");
    platform.RunFrames(1);
    // The comparison means something only if no old tile is left: with the list empty, the next
    // load has nothing to reuse and must make new tiles.
    ASSERT_TRUE(Tiles(list).empty());
    log->Clear();
    list->LoadMenuItems("TellingTime");
    EXPECT_EQ(lines, log->Texts());
    platform.RunFrames(1);
    EXPECT_EQ(again, Looks(list));
    EXPECT_EQ(list->viewportContent->transform()->childCount(), 18);
  }
}

// A finger held on a tile while the list is rebuilt: the press was on a tile that is gone, so
// lifting the finger selects nothing.
TEST_F(LevelMenuTest, APressHeldAcrossARebuildSelectsNothing) {
  // Turns the scripted press and release into clicks on the tiles; without it no tap would reach
  // them.
  engine::CreateGameObject("EventSystem")->AddComponent<engine::PointerInputModule>();
  PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel("TellingTime", 2);
  LevelMenuList* list = MakeList();
  // Lesson 2's tile under the finger, every other one out of the way.
  auto place = [&] {
    // Has to run again after a rebuild that makes new tiles, since the rectangles were set on the
    // old ones.
    for (LevelMenuItem* tile : Tiles(list))
      tile->GetComponent<engine::Image>()->SetScreenRect(tile->item.levelNumber == 2
                                                             ? engine::Rect{0, 0, 100, 100}
                                                             : engine::Rect{900, 900, 1, 1});
  };
  list->LoadMenuItems("TellingTime");
  place();
  platform.input().Press(platform.nextFrame(), {50, 50});
  platform.RunFrames(1);
  LevelMenuItem* pressed = TileOf(list, 2);
  // While the finger is down the old tiles are not set up again but destroyed, so the press stays
  // tied to a tile that is going away.
  list->LoadMenuItems("TellingTime");
  EXPECT_TRUE(pressed->gameObject()->IsDestroying());
  place();
  platform.input().Release(platform.nextFrame());
  platform.RunFrames(2);
  EXPECT_TRUE(selected.empty());

  // With no finger down the tiles are set up again, and a tap selects as before.
  LevelMenuItem* kept = TileOf(list, 2);
  list->LoadMenuItems("TellingTime");
  // The same pointer shows that the tile was reused. It also keeps its screen rectangle, so the
  // tap that follows hits it without placing the tiles again.
  EXPECT_EQ(TileOf(list, 2), kept);
  Tap({50, 50});
  EXPECT_EQ(selected, std::vector<int>{2});
}

TEST_F(LevelMenuTest, TappingATileSelectsUnlockedLevelsAndRefusesLockedOnes) {
  engine::CreateGameObject("EventSystem")->AddComponent<engine::PointerInputModule>();
  PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel("TellingTime", 2);
  LevelMenuList* list = MakeList();
  list->LoadMenuItems("TellingTime");
  // Lesson 2 takes x from 0 to 100 and lesson 7 from 200 to 300, so the taps at 50 and 250 each
  // meet one tile. Only lessons up to 2 are unlocked.
  TileOf(list, 2)->GetComponent<engine::Image>()->SetScreenRect({0, 0, 100, 100});
  TileOf(list, 7)->GetComponent<engine::Image>()->SetScreenRect({200, 0, 100, 100});
  // Every other tile out of the way.
  for (LevelMenuItem* tile : Tiles(list))
    if (tile->item.levelNumber != 2 && tile->item.levelNumber != 7)
      tile->GetComponent<engine::Image>()->SetScreenRect({900, 900, 1, 1});

  Tap({250, 50});
  EXPECT_TRUE(selected.empty());
  EXPECT_TRUE(log->ContainsSubstring("Level item 7 LOCKED "));

  Tap({50, 50});
  EXPECT_EQ(selected, std::vector<int>{2});
  // Selecting a level also closes the list. The single entry shows that the tap on the locked tile
  // sent no such event.
  EXPECT_EQ(expandedEvents, std::vector<bool>{false});
}

TEST_F(LevelMenuTest, TheListClosesOnAHandTouchATutorialAndWhenDisabled) {
  LevelMenuList* list = MakeList();
  EventManager::ClockEvents().HandTouch(nullptr);
  EventManager::ActivityEvents().StartTutorial(nullptr, nullptr);
  list->gameObject()->SetActive(false);
  // One collapse event from each of the three causes, in order, though the list was never opened:
  // it does not check whether it is already closed.
  EXPECT_EQ(expandedEvents, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(list->transform()->localPosition().y, 485.f);
}

TEST_F(LevelMenuTest, ChildrenHideOnRequestsAndShowWhenAMultiLevelActivityIsReady) {
  engine::GameObject* go = engine::CreateGameObject("Switcher");
  engine::GameObject* child = engine::CreateGameObject("Label", go->transform());
  go->AddComponent<LevelMenuSwitcher>();
  // Adding the switcher is enough to hide its children; no frame has to run.
  EXPECT_FALSE(child->activeSelf());
  EventManager::ActivityEvents().ActivityReady("TellingTime");
  EXPECT_TRUE(child->activeSelf());
  EventManager::ActivityEvents().RequestActivity("MenuClockwork");
  EXPECT_FALSE(child->activeSelf());
  // The clockwork menu becoming ready leaves the label hidden, while the ready events of the other
  // two activities bring it back.
  EventManager::ActivityEvents().ActivityReady("MenuClockwork");
  EXPECT_FALSE(child->activeSelf());
  EventManager::ActivityEvents().ActivityReady("Balloon");
  EXPECT_TRUE(child->activeSelf());
  EventManager::SceneEvents().ChangeScene("Study");
  EXPECT_FALSE(child->activeSelf());
}

TEST_F(LevelMenuTest, TheSwitchTogglesTheListAndNamesTheLevel) {
  engine::GameObject* go = engine::CreateGameObject("Switcher");
  auto* label = engine::CreateGameObject("Label", go->transform())->AddComponent<engine::Label>();
  auto* switcher = go->AddComponent<LevelMenuSwitcher>();
  switcher->prefix = "Level ";
  switcher->levelLabel = engine::Ref<engine::Label>(label);
  // Called directly, so this test needs no input module or screen rectangle. Each click flips the
  // state and sends the new one.
  switcher->OnPointerClick({});
  EXPECT_EQ(expandedEvents, std::vector<bool>{true});
  EXPECT_TRUE(switcher->expanded);
  switcher->OnPointerClick({});
  EXPECT_EQ(expandedEvents, (std::vector<bool>{true, false}));

  // The refresh writes the prefix and the number even for level 0, while selecting the freshly
  // made item writes the free-play title instead.
  EventManager::ActivityEvents().RefreshProgress("TellingTime", 0, 4);
  EXPECT_EQ(label->text, "Level 0");
  LevelItem item;
  EventManager::ActivityEvents().LevelSelected(item);
  EXPECT_EQ(label->text, "Free Style");
  item.levelNumber = 4;
  EventManager::ActivityEvents().LevelSelected(item);
  EXPECT_EQ(label->text, "Level 4");
}

TEST_F(LevelMenuTest, WideScreensTakeTheirOwnInPosition) {
  struct Case {
    int w, h;
    float x;
  };
  LevelMenuList* list = MakeList();
  list->defaultInXPos = 10.f;
  list->iPhoneXInPos = 40.f;
  // The ratios are about 2.22, 1.78 and 2.1566668. The last is given in large integers because
  // ordinary screen sizes would not hit a ratio that precisely.
  for (Case c : {Case{2400, 1080, 40.f}, Case{1920, 1080, 10.f}, Case{21566668, 10000000, 40.f}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(list->InXPosFor(c.w, c.h), c.x);
  }

  // The size must be set before the object is activated: the in position is already chosen at
  // activation, as the check right after it shows.
  engine::Screen::SetSize(2400, 1080);
  engine::GameObject* go = engine::CreateGameObject("SlideIn");
  go->SetActive(false);
  auto* element = go->AddComponent<MoveElementIn>();
  auto* slide = go->AddComponent<LevelMenuSlideIn>();
  slide->menuInTransition = engine::Ref<MoveElementIn>(element);
  slide->defaultInXPos = 10.f;
  slide->iPhoneXInPos = 40.f;
  go->SetActive(true);
  EXPECT_EQ(element->inPosition.x, 40.f);
  // Starts from outside, so the expanded event has a move to begin.
  element->SetToOutPosition();
  EventManager::ActivityEvents().LevelMenuExapanded(true);
  EXPECT_EQ(element->CurentTransitionState(), TransitionElement::ETransitionState::MOVING_IN);
}

TEST_F(LevelMenuTest, TheBarStepsToEachCompletedShare) {
  engine::GameObject* go = engine::CreateGameObject("Progress");
  auto* bar = go->AddComponent<engine::Image>();
  auto* progress = go->AddComponent<LevelMenuProgress>();
  progress->progressBar = engine::Ref<engine::Image>(bar);
  // Level 1 with ten tasks: every completed task is worth a tenth of the bar.
  EventManager::ActivityEvents().RefreshProgress("TellingTime", 1, 10);
  EXPECT_EQ(bar->fillAmount, 0.f);
  for (int i = 1; i <= 3; ++i) {
    EventManager::ActivityEvents().TaskCompleted("TellingTime", nullptr, 10);
    platform.RunFrames(1);
    // One frame on, the bar is still on its way; after the animation's full duration it stands
    // exactly on the share. For the second task it moves from 0.1 and must end on 0.2.
    EXPECT_LT(bar->fillAmount, 0.1f * static_cast<float>(i));
    platform.RunSeconds(LevelMenuProgress::ANIM_DURATION);
    EXPECT_FLOAT_EQ(bar->fillAmount, 0.1f * static_cast<float>(i));
  }
  // A level with no tasks empties the bar, and a completed task must not move it from there,
  // whatever total that event brings.
  EventManager::ActivityEvents().RefreshProgress("TellingTime", 2, 0);
  EventManager::ActivityEvents().TaskCompleted("TellingTime", nullptr, 10);
  platform.RunSeconds(1.f);
  EXPECT_EQ(bar->fillAmount, 0.f);
}

TEST_F(LevelMenuTest, PressToStartSelectsTheLastPlayedLessonOncePerShowing) {
  // The stored level is where the 3 selected below comes from; the button itself is given no
  // number.
  PlayerStatus::GetInstance().SetActivityLevel("TellingTime", 3);
  engine::GameObject* go = engine::CreateGameObject("PressToStart");
  go->SetActive(false);
  auto* element = go->AddComponent<MoveElementIn>();
  // The waits of 0.6 s below are chosen to outlast this move, so the button has arrived when it is
  // pressed.
  element->transitionTimeIn = 0.5f;
  go->AddComponent<LevelPressToStartTT>();
  go->SetActive(true);
  LevelPressToStartTT* start = LevelPressToStartTT::Instance();
  element->SetToOutPosition();

  start->ShowButton();
  start->StartGame();  // still moving in
  EXPECT_TRUE(selected.empty());
  platform.RunSeconds(0.6f);
  start->StartGame();
  // The first press sends the button out again, so the second is ignored: one selection and one
  // log line.
  start->StartGame();
  EXPECT_EQ(selected, std::vector<int>{3});
  EXPECT_EQ(log->Count("Start Game pressed"), 1);
  EXPECT_EQ(element->CurentTransitionState(), TransitionElement::ETransitionState::MOVING_OUT);

  // Showing the button again makes it answer once more, and the same stored lesson is selected a
  // second time.
  start->ShowButton();
  platform.RunSeconds(0.6f);
  start->StartGame();
  EXPECT_EQ(selected, (std::vector<int>{3, 3}));
}

TEST_F(LevelMenuTest, ThePickerDrawsOnlyWithTheDebugMenuEnabledAndPlaysTheChosenLevel) {
  // The tap positions below are worked out for a screen of 1000 by 1000 and would miss the
  // controls at another size.
  engine::Screen::SetSize(1000, 1000);
  GameStatus::GetInstance().SetCurrentScene("TellingTime");
  LevelMenuList* list = MakeList();
  list->gameObject()->AddComponent<LevelMenuListDebugger>();
  // The flag is static and outlives the test, so its value is kept here and put back at the end
  // for the tests that follow.
  const bool enabled = VTDebugMenuManager::IS_DEBUG_MENU_ENABLED;

  VTDebugMenuManager::IS_DEBUG_MENU_ENABLED = false;
  platform.RunFrames(1);
  EXPECT_TRUE(engine::GUI::DrawnThisFrame().empty());
  // GUI coordinates count down from the top, so y = 990 is near the bottom edge. Tapping where the
  // toggle would be must not open the picker while the menu is disabled.
  Tap(engine::GUI::GUIToScreenPoint({50, 990}));
  EXPECT_TRUE(engine::GUI::DrawnThisFrame().empty());

  VTDebugMenuManager::IS_DEBUG_MENU_ENABLED = true;
  platform.RunFrames(1);
  EXPECT_TRUE(engine::GUI::WasDrawn(engine::GUI::ControlKind::Toggle, "Tutorial Debugger"));
  EXPECT_FALSE(engine::GUI::WasDrawn(engine::GUI::ControlKind::Button, "Play"));
  Tap(engine::GUI::GUIToScreenPoint({50, 990}));  // the toggle
  EXPECT_TRUE(engine::GUI::WasDrawn(engine::GUI::ControlKind::Button, "Play"));
  // The area is 400 x 450 at (10, 450): 18 options in 6 rows over 350 px above a 100 px button.
  Tap(engine::GUI::GUIToScreenPoint({10 + 200, 450 + 80}));  // row 2, column 2: level 4
  // 400 px down the area lies below the 350 px of options, inside the button.
  Tap(engine::GUI::GUIToScreenPoint({100, 450 + 400}));      // Play
  EXPECT_EQ(selected, std::vector<int>{4});
  EXPECT_TRUE(log->ContainsSubstring("You chose 4"));
  platform.RunFrames(1);
  // Playing a level closes the picker again; to choose another, the toggle has to be tapped first.
  EXPECT_FALSE(engine::GUI::WasDrawn(engine::GUI::ControlKind::Button, "Play"));
  VTDebugMenuManager::IS_DEBUG_MENU_ENABLED = enabled;
}

// The picker belongs to the telling-time room alone: a room of any other name draws nothing.
TEST_F(LevelMenuTest, ThePickerDrawsInTheTellingTimeRoomOnly) {
  LevelMenuList* list = MakeList();
  list->gameObject()->AddComponent<LevelMenuListDebugger>();
  const bool enabled = VTDebugMenuManager::IS_DEBUG_MENU_ENABLED;
  VTDebugMenuManager::IS_DEBUG_MENU_ENABLED = true;
  struct Case {
    const char* scene;
    bool draws;
  };
  // The near misses are one letter longer, one letter shorter and different in case, so only an
  // exact match of the whole name passes. The last row returns to the right room to show that the
  // picker comes back.
  for (Case c : {Case{"TellingTime", true}, Case{"Study", false}, Case{"TellingTimeX", false},
                 Case{"Tellingtime", false}, Case{"TellingTim", false}, Case{"", false},
                 Case{"TellingTime", true}}) {
    SCOPED_TRACE(c.scene);
    GameStatus::GetInstance().SetCurrentScene(c.scene);
    platform.RunFrames(1);
    EXPECT_EQ(engine::GUI::WasDrawn(engine::GUI::ControlKind::Toggle, "Tutorial Debugger"),
              c.draws);
  }
  VTDebugMenuManager::IS_DEBUG_MENU_ENABLED = enabled;
}

TEST_F(LevelMenuTest, TheCelebrationLearnsWhetherALevelUnlockedANewOne) {
  LevelMenuList* list = MakeList();
  PlayerStatus::GetInstance().DebugOnlySetActivityUnlockedLevel("TellingTime", 2);
  engine::GameObject* go = engine::CreateGameObject("Lesson");
  auto* level = go->AddComponent<FreeHandsLevel>();
  struct Case {
    int number;
    bool unlocks;
  };
  // With 2 as the highest unlocked lesson, finishing 2 opens 3. Lesson 1 lies behind it and opens
  // nothing new, and 17 has no lesson after it.
  for (Case c : {Case{1, false}, Case{2, true}, Case{17, false}}) {
    level->levelNumber = c.number;
    EXPECT_EQ(list->UnlockedNewLevel("TellingTime", level), c.unlocks) << c.number;
  }
  // No level at all counts as nothing unlocked.
  EXPECT_FALSE(list->UnlockedNewLevel("TellingTime", nullptr));
}

}  // namespace
