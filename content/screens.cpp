/*
 * Lays out the interface's screens in code on a 1920 by 1080 canvas. Almost everything visible is
 * a sliding part, an image with one point on screen and one beyond an edge, that moves along with
 * its parent menu. Each screen is built switched off, its parts are handed to the screen's
 * component, and it is switched on last. The HUD's coin display is returned because the caller
 * aims the coin bursts at it and finds the HUD through it.
 */
#include "content/screens.h"

#include <string>

#include "core/globals.h"
#include "engine/gameobject.h"
#include "engine/math.h"
#include "engine/transform.h"
#include "engine/ui_widgets.h"
#include "engine/world.h"
#include "ui/activity_start_screen.h"
#include "ui/back_button_actions.h"
#include "ui/main_hud.h"
#include "ui/move_element_in.h"
#include "ui/scene_title_card.h"

namespace {

constexpr float kButton = 120.f;  // square buttons, pixels

// A part of a menu that slides between an on-screen and an off-screen point, with an image of
// that size to be seen (and hit).
MoveElementIn* AddSlidingPart(engine::Transform* menu, const std::string& name, engine::Vector3 in,
                              engine::Vector3 out, engine::Vector2 size = {kButton, kButton}) {
  engine::GameObject* go = engine::CreateGameObject(name, menu);
  go->AddComponent<engine::Image>()->size = size;
  auto* part = go->AddComponent<MoveElementIn>();
  // The parent menu drives the slide, so a part has to be created under the menu it belongs to.
  part->DoTransitionWithParentMenu = true;
  part->inPosition = in;
  part->outPosition = out;
  part->transitionTimeIn = 0.5f;
  part->transitionTimeOut = 0.35f;
  // Placed at its on-screen point to begin with, so the layout is right even before a first slide.
  go->transform()->SetLocalPosition(in);
  return part;
}

// A child of the button, so it slides in and out with it. It starts hidden, and the reference
// returned lets the HUD show it when there is something to announce.
engine::Ref<engine::GameObject> AddBadge(MoveElementIn* button) {
  engine::GameObject* badge = engine::CreateGameObject("AlertBadge", button->transform());
  badge->transform()->SetLocalPosition({40.f, 40.f, 0.f});
  badge->AddComponent<engine::Image>()->size = {36.f, 36.f};
  badge->SetActive(false);
  return engine::Ref<engine::GameObject>(badge);
}

engine::Label* AddLabel(engine::Transform* parent, const char* name) {
  return engine::CreateGameObject(name, parent)->AddComponent<engine::Label>();
}

}  // namespace

engine::GameObject* AddMainHud(engine::Transform* canvas) {
  engine::GameObject* go = engine::CreateGameObject(Globals::MENU_HUD, canvas);
  go->SetActive(false);
  auto* hud = go->AddComponent<MainHud>();
  // The columns mirror each other: x is 90 on the left and 1920 - 90 = 1830 on the right, and the
  // hidden points lie 150 beyond their edge, at -150 and 2070. Down a column the buttons step by
  // 140, from 990 to 850, 710 and 570, which leaves 20 between buttons of 120.
  engine::Transform* t = go->transform();
  // Left column: back, then the repeat button; right column: the study's buttons; top: coins.
  MoveElementIn* back = AddSlidingPart(t, "BackButton", {90, 990, 0}, {-150, 990, 0});
  // The system back key and a click both take the HUD's back path.
  back->gameObject()->AddComponent<BackButtonActions>()->actions = {
      // The action holds a checked reference and not the raw pointer, so a press that arrives
      // after the HUD is gone does nothing.
      [ref = engine::Ref<MainHud>(hud)] {
        if (MainHud* h = ref.get()) h->OnBackButtonPressed();
      }};
  hud->backButton = back;
  hud->backAlertBadge = AddBadge(back);
  hud->instructionsButton = AddSlidingPart(t, "InstructionsButton", {90, 850, 0}, {-150, 850, 0});
  hud->resetButton = AddSlidingPart(t, "ResetButton", {1830, 990, 0}, {2070, 990, 0});
  hud->feedbackButton = AddSlidingPart(t, "FeedbackButton", {1830, 850, 0}, {2070, 850, 0});
  MoveElementIn* questions = AddSlidingPart(t, "QAndAButton", {1830, 710, 0}, {2070, 710, 0});
  hud->qAndAButtonDisplay = questions;
  hud->qAndAAlertBadge = AddBadge(questions);
  MoveElementIn* armour = AddSlidingPart(t, "ArmourButton", {1830, 570, 0}, {2070, 570, 0});
  hud->armourButtonDisplay = armour;
  hud->armourAlertBadge = AddBadge(armour);
  MoveElementIn* coins =
      AddSlidingPart(t, "BrainCoinDisplay", {1500, 1000, 0}, {1500, 1200, 0}, {260, 90});
  hud->brainCoinDisplay = coins;
  // Coins and streak share the hidden point at y 1200, above the canvas top of 1080, though they
  // rest 90 apart; the streak therefore travels 290 and the coins 200 in the same half second.
  hud->streakDisplay =
      AddSlidingPart(t, "StreakDisplay", {1500, 910, 0}, {1500, 1200, 0}, {200, 60});
  MoveElementIn* toast = AddSlidingPart(t, "Toast", {960, 900, 0}, {960, 1300, 0}, {700, 120});
  hud->toastNotification = toast;
  hud->toastText = AddLabel(toast->transform(), "ToastText");
  go->SetActive(true);
  // The coin part is a child of the HUD, which is what lets BuildSharedUIScene climb from it to
  // the MainHud.
  return coins->gameObject();
}

void AddActivityStartScreen(engine::Transform* canvas) {
  engine::GameObject* go = engine::CreateGameObject(Globals::MENU_ACTIVITY_START, canvas);
  go->SetActive(false);
  auto* screen = go->AddComponent<ActivityStartScreen>();
  // Banner and button both leave through the bottom, to y -400. The button is the lower of the two
  // and has the shorter way to go, 760 against 1040.
  MoveElementIn* banner =
      AddSlidingPart(go->transform(), "TitleBanner", {960, 640, 0}, {960, -400, 0}, {900, 260});
  screen->sceneTitle = AddLabel(banner->transform(), "SceneTitle");
  MoveElementIn* play =
      AddSlidingPart(go->transform(), "PlayButton", {960, 360, 0}, {960, -400, 0}, {320, 140});
  // The click handler goes on the same object as the sliding image, so the area that takes the
  // click moves with the picture.
  play->gameObject()->AddComponent<engine::Button>()->onClick.Add(
      screen, &ActivityStartScreen::OnPlayPressed);
  go->SetActive(true);
}

void AddSceneTitleCard(engine::Transform* canvas) {
  engine::GameObject* go = engine::CreateGameObject(Globals::MENU_SCENE_TITLE_CARD, canvas);
  go->SetActive(false);
  auto* card = go->AddComponent<SceneTitleCard>();
  // The card rests at 960, 540, the exact middle of the canvas, and leaves upwards to 1500, the
  // opposite way from the start screen's banner.
  MoveElementIn* banner =
      AddSlidingPart(go->transform(), "TitleBanner", {960, 540, 0}, {960, 1500, 0}, {1100, 300});
  card->sceneTitle = AddLabel(banner->transform(), "SceneName_text");
  go->SetActive(true);
}
