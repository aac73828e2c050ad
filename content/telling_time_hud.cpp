/*
 * Builds the telling-time room's interface in code and wires its parts together. AddTellingTimeHud
 * makes the HUD with its three buttons, then sets the level list, press-to-start and progress bar
 * beside it on the same canvas, handing the HUD a reference to the list. Objects whose components
 * need references or start positions are mostly built switched off and turned on once wired, so
 * those components first go live with their fields set. AddRepeatButton and AddTutorialModeLayer
 * are separate steps; the first needs a main HUD that already has its instructions button.
 */
#include "content/telling_time_hud.h"

#include <string>

#include "activities/level_menu_item.h"
#include "activities/level_menu_list.h"
#include "activities/level_menu_list_debugger.h"
#include "activities/level_menu_progress.h"
#include "activities/level_menu_slide_in.h"
#include "activities/level_menu_switcher.h"
#include "activities/level_press_to_start_tt.h"
#include "core/events/event_manager.h"
#include "core/globals.h"
#include "engine/gameobject.h"
#include "engine/grid_layout.h"
#include "engine/ui_widgets.h"
#include "ui/main_hud.h"
#include "ui/move_element_in.h"
#include "ui/repeat_instruction_button.h"
#include "ui/scale_in.h"
#include "ui/skip_tutorial_button.h"
#include "ui/telling_time_hud.h"
#include "ui/tutorial_mode_layer.h"

namespace {

using namespace TellingTimeHudLayout;

engine::GameObject* Child(engine::Transform* parent, const std::string& name) {
  return engine::CreateGameObject(name, parent);
}

// Gives an object the rectangle that taps are tested against. raycastTarget keeps its default
// here, while purely decorative images in this file turn it off.
engine::Image* HitArea(engine::GameObject* go, float w, float h) {
  auto* image = go->AddComponent<engine::Image>();
  image->size = {w, h};
  return image;
}

// A button of the HUD that scales in and out at a screen point.
ScaleIn* ScaledButton(engine::Transform* parent, const std::string& name, float x, float y) {
  engine::GameObject* go = Child(parent, name);
  go->transform()->SetLocalPosition({x, y, 0.f});
  HitArea(go, BUTTON_SIZE, BUTTON_SIZE);
  // Only the look and the motion are set up here. A caller that wants a click adds its own Button
  // to the returned element's object, as the skip button does.
  auto* element = go->AddComponent<ScaleIn>();
  element->transitionTimeIn = 0.3f;
  element->transitionTimeOut = 0.2f;
  return element;
}

// Returns a recipe, not a tile: the function builds the parts under whatever root it is given, so
// each tile made from it gets its own labels and images.
engine::Template TileTemplate() {
  return {"LevelMenuItem", [](engine::GameObject& root) {
            // A tile is 0.9 of its grid cell: 200 * 0.9 = 180 units, which leaves a gap of 20
            // between neighbours.
            HitArea(&root, TILE_SIZE * 0.9f, TILE_SIZE * 0.9f);
            auto* tile = root.AddComponent<LevelMenuItem>();
            auto label = [&](const char* name, float y) {
              engine::GameObject* go = Child(root.transform(), name);
              go->transform()->SetLocalPosition({0.f, y, 0.f});
              return engine::Ref<engine::Label>(go->AddComponent<engine::Label>());
            };
            auto image = [&](const char* name, float x, float y) {
              engine::GameObject* go = Child(root.transform(), name);
              go->transform()->SetLocalPosition({x, y, 0.f});
              auto* i = go->AddComponent<engine::Image>();
              // The pictures let taps through to the tile's own hit area beneath them.
              i->raycastTarget = false;
              return engine::Ref<engine::Image>(i);
            };
            tile->numText = label("Number", 30.f);
            tile->nameText = label("Title", -30.f);
            tile->lockImage = image("Lock", 0.f, 0.f);
            tile->shackleImage = image("Shackle", 0.f, 20.f);
            // Each star is a pair at one position, the fill exactly over its background; the three
            // pairs stand 50 units apart.
            tile->star_01_BGImage = image("Star_01_BG", -50.f, -70.f);
            tile->star_01_FillImage = image("Star_01_Fill", -50.f, -70.f);
            tile->star_02_BGImage = image("Star_02_BG", 0.f, -70.f);
            tile->star_02_FillImage = image("Star_02_Fill", 0.f, -70.f);
            tile->star_03_BGImage = image("Star_03_BG", 50.f, -70.f);
            tile->star_03_FillImage = image("Star_03_Fill", 50.f, -70.f);
          }};
}

LevelMenu TellingTimeTiles() {
  LevelMenu menu;
  menu.activityName = "TellingTime";
  // Numbers 0 to 17 make 18 tiles, three full rows of six. They match the numbers given to the
  // level templates, so a level added there needs this bound raised too.
  for (int n = 0; n <= 17; ++n) menu.menuItems.push_back({n, false, true});
  return menu;
}

// The list of tiles, sliding down from above the screen; the developer picker beside it.
void AddLevelList(engine::Transform* canvas, TellingTimeHud* hud) {
  engine::GameObject* go = Child(canvas, "LevelMenuList");
  go->SetActive(false);
  auto* list = go->AddComponent<LevelMenuList>();

  engine::GameObject* background = Child(go->transform(), "ListBackground");
  auto* backgroundSlide = background->AddComponent<MoveElementIn>();
  backgroundSlide->inPosition = {960.f, 540.f, 0.f};
  // Heights grow upwards, so 2000 lies well above the 1080-unit screen. Both positions must be set
  // before SetToOutPosition, which places the element by them.
  backgroundSlide->outPosition = {960.f, 2000.f, 0.f};
  backgroundSlide->SetToOutPosition();
  auto* slideIn = background->AddComponent<LevelMenuSlideIn>();
  slideIn->menuInTransition = engine::Ref<MoveElementIn>(backgroundSlide);
  // Both resting positions are the same, so the background stays centred even where the tiles rest
  // further right.
  slideIn->defaultInXPos = 960.f;
  slideIn->iPhoneXInPos = 960.f;

  engine::GameObject* panel = Child(go->transform(), "ListPanel");
  auto* slide = panel->AddComponent<MoveElementIn>();
  // Six columns of 200 are 1200 wide; starting at 360 they end at 1560, centred on a 1920 screen.
  slide->inPosition = {TILES_LEFT, TILES_TOP, 0.f};
  slide->outPosition = {TILES_LEFT, TILES_TOP + 1200.f, 0.f};
  slide->transitionTimeIn = 0.4f;
  slide->transitionTimeOut = 0.3f;
  slide->SetToOutPosition();
  engine::GameObject* content = Child(panel->transform(), "Content");
  auto* grid = content->AddComponent<engine::GridLayout>();
  grid->cellSize = {TILE_SIZE, TILE_SIZE};
  grid->columns = TILE_COLUMNS;

  list->levelMenuItem = TileTemplate();
  list->viewportContent = engine::Ref<engine::GameObject>(content);
  // One slide fills both fields, as a general transition and as a MoveElementIn, so the list's
  // visibility and its resting position concern the same element.
  list->visibleTransition = engine::Ref<TransitionElement>(slide);
  list->transitionElement = engine::Ref<MoveElementIn>(slide);
  list->activityMenus.push_back(TellingTimeTiles());
  list->defaultInXPos = TILES_LEFT;
  // The alternative position shifts the tiles from 360 to 560; their right edge then lies at 1760,
  // still on screen.
  list->iPhoneXInPos = TILES_LEFT + 200.f;
  go->AddComponent<LevelMenuListDebugger>();
  go->SetActive(true);
  // The HUD is already active by now, so it receives the list later than its buttons.
  hud->levelMenuList = engine::Ref<LevelMenuList>(list);
}

// The switch that opens and closes the list, on the HUD's level-select button.
void AddLevelSelectButton(TellingTimeHud* hud) {
  ScaleIn* element =
      ScaledButton(hud->transform(), "LevelSelectButton", LEVEL_SELECT_X, LEVEL_SELECT_Y);
  engine::Transform* t = element->transform();
  engine::GameObject* go = element->gameObject();
  auto* label = Child(t, "LevelLabel")->AddComponent<engine::Label>();
  // The two icons have their own ScaleIn, apart from the button's, so the switcher can scale each
  // one without moving the button itself.
  auto* menuIcon = Child(t, "MenuIcon")->AddComponent<ScaleIn>();
  auto* crossIcon = Child(t, "CrossIcon")->AddComponent<ScaleIn>();
  auto* switcher = go->AddComponent<LevelMenuSwitcher>();
  switcher->prefix = "Level ";
  switcher->levelLabel = engine::Ref<engine::Label>(label);
  switcher->menuIconTransition = engine::Ref<TransitionElement>(menuIcon);
  switcher->crossIconTransition = engine::Ref<TransitionElement>(crossIcon);
  hud->levelSelectButton = engine::Ref<TransitionElement>(element);
}

void AddPressToStart(engine::Transform* canvas) {
  engine::GameObject* go = Child(canvas, "LevelPressToStartTT");
  go->SetActive(false);
  // The rectangle is the tap target for the Button added below, centred on the element, so it
  // travels with the slide.
  HitArea(go, PRESS_TO_START_W, PRESS_TO_START_H);
  auto* move = go->AddComponent<MoveElementIn>();
  move->inPosition = {PRESS_TO_START_X, PRESS_TO_START_Y, 0.f};
  // With a height of 140, a centre at -400 puts the top edge at -330, fully below the screen.
  move->outPosition = {PRESS_TO_START_X, -400.f, 0.f};
  move->transitionTimeIn = 0.5f;
  move->transitionTimeOut = 0.3f;
  move->SetToOutPosition();
  auto* start = go->AddComponent<LevelPressToStartTT>();
  go->AddComponent<engine::Button>()->onClick.Add(start, &LevelPressToStartTT::StartGame);
  go->SetActive(true);
}

void AddProgressBar(engine::Transform* canvas) {
  engine::GameObject* go = Child(canvas, "LevelMenuProgress");
  go->transform()->SetLocalPosition({960.f, 1040.f, 0.f});
  auto* bar = go->AddComponent<engine::Image>();
  bar->size = {600.f, 30.f};
  // The bar only displays progress: it takes no taps, and it starts empty until LevelMenuProgress
  // fills it through the reference below.
  bar->raycastTarget = false;
  bar->fillAmount = 0.f;
  go->AddComponent<LevelMenuProgress>()->progressBar = engine::Ref<engine::Image>(bar);
}

}  // namespace

void AddTellingTimeHud(engine::Transform* canvas) {
  engine::GameObject* go = Child(canvas, Globals::MENU_TT_HUD);
  go->SetActive(false);
  auto* hud = go->AddComponent<TellingTimeHud>();

  ScaleIn* skip = ScaledButton(hud->transform(), "SkipTutorialButton", 1820.f, 980.f);
  auto* skipper = skip->gameObject()->AddComponent<SkipTutorialButton>();
  skip->gameObject()->AddComponent<engine::Button>()->onClick.Add(
      skipper, &SkipTutorialButton::SkipTutorial);
  hud->skipTutorialButton = engine::Ref<TransitionElement>(skip);
  AddLevelSelectButton(hud);
  // Its panel is not part of this room yet: the button only shows.
  hud->dataPrivacyButton = engine::Ref<TransitionElement>(
      ScaledButton(hud->transform(), "DataPrivacyButton", 100.f, 100.f));
  // The HUD's three button references must be in place before this point, since switching it on
  // brings its component to life.
  go->SetActive(true);

  // The level menu's other parts outlive the HUD's hiding: they stand on their own.
  AddLevelList(canvas, hud);
  AddPressToStart(canvas);
  AddProgressBar(canvas);
}

void AddRepeatButton(MainHud* hud) {
  // Without an instructions button the HUD is left as it is, with no repeat button. The hud
  // pointer itself is not checked, so it must not be null.
  TransitionElement* element = hud->instructionsButton.get();
  if (!element) return;
  engine::GameObject* go = element->gameObject();
  auto* repeat = go->AddComponent<RepeatInstructionButton>();
  // The repeat button shares the element the HUD already moves, so both act on the same
  // transition.
  repeat->transElement = engine::Ref<TransitionElement>(element);
  go->AddComponent<engine::Button>()->onClick.Add(repeat,
                                                  &RepeatInstructionButton::RepeatInstruction);
}

void AddTutorialModeLayer(engine::Transform* parent) {
  engine::GameObject* go = Child(parent, "TutorialModeLayer");
  go->SetActive(false);
  auto* layer = go->AddComponent<TutorialModeLayer>();
  engine::GameObject* vignette = Child(go->transform(), "Vignette");
  auto* group = vignette->AddComponent<engine::CanvasGroup>();
  // The vignette starts fully transparent; the layer gets the group so that it can change the
  // alpha.
  group->alpha = 0.f;
  layer->vignetteGroup = engine::Ref<engine::CanvasGroup>(group);
  // Taps the tutorial does not ask for land here, under every other part of the interface, while
  // the vignette is wanted: one handler counts the refusal, then checks the restart.
  engine::GameObject* area = Child(vignette->transform(), "DenyTapArea");
  // A 1920 by 1080 rectangle centred at (960, 540) covers the whole screen.
  area->transform()->SetLocalPosition({960.f, 540.f, 0.f});
  engine::Image* image = HitArea(area, 1920.f, 1080.f);
  image->sortingOrder = -100;
  // Starts off, because a target of this size would otherwise catch taps on empty screen even
  // outside the tutorial. The layer is handed it as tapArea for that reason.
  image->raycastTarget = false;
  layer->tapArea = engine::Ref<engine::UIElement>(image);
  auto* tap = area->AddComponent<engine::Button>();
  tap->onClick.Add(layer, &TutorialModeLayer::OnDenyClickPressed);
  tap->onClick.Add(layer, &TutorialModeLayer::DoRestartSequence);
  go->SetActive(true);
}
