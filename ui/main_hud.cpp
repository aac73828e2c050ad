/*
 * Decides which buttons and displays of the HUD are present in a room and when they slide in or
 * out. OnShow switches the elements on or off by scene and progress, and the event handlers then
 * move them as tutorials, completions, questions and outfit unlocks begin and end. The last
 * requested activity is remembered and, with the current scene, chooses the route of a back press.
 * Some of those routes end in hooks that other code installs through the static setters.
 */
#include "ui/main_hud.h"

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/globals.h"
#include "core/player_status.h"
#include "core/scenes.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/brainfeed_sequence_manager.h"
#include "presentation/character_movement_manager.h"
#include "presentation/outfit_manager.h"
#include "presentation/qa_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/activity_readers.h"
#include "ui/activity_start_screen.h"
#include "ui/level_complete_menu.h"
#include "ui/menu_manager.h"
#include "ui/transition_element.h"

namespace {

// Constant-initialised: installs from other files' static initialisers always stick.
struct BackPathHooks {
  // Each hook is null until its setter has run, and each call tests it first, so a back route
  // without its hook simply does nothing.
  MainHud::SceneChanger changeScene = nullptr;
  // Fills in the pose and returns whether there is one; on false the guide stays where he is.
  MainHud::HomePoseReader clockworkHomePose = nullptr;
  MainHud::GameBackHandler gameBack = nullptr;
  MainHud::RelativityBackHandler relativityBack = nullptr;
};
BackPathHooks hooks;

// The guide's coin feed slides the coin display in.
[[maybe_unused]] const bool kShowsCoinsForTheFeed =
    (BrainfeedSequenceManager::SetCoinDisplayShower([] {
       // The HUD is looked up at the time of the call, because this is installed during static
       // initialisation, before any HUD has woken.
       if (MainHud* hud = MainHud::GetInstance()) hud->ShowBrainCoinDisplay();
     }),
     true);

bool InScene(const char* scene) { return GameStatus::GetInstance().CurrentScene() == scene; }

// An element that is not set is skipped here and in the next helper, so a HUD may leave out
// elements it has no use for.
void SetObjectActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* go = object.get()) go->SetActive(active);
}

void SetElementObjectActive(const engine::Ref<TransitionElement>& element, bool active) {
  if (TransitionElement* e = element.get()) e->gameObject()->SetActive(active);
}

QAManager* QA() { return QAManager::Exists() ? QAManager::Instance() : nullptr; }
OutfitManager* Outfits() { return OutfitManager::Exists() ? OutfitManager::Instance() : nullptr; }

void HideMenuNamed(const char* name) {
  if (MenuManager* menus = MenuManager::Instance()) menus->HideMenu(name);
}

void RequestNoActivity() { EventManager::ActivityEvents().RequestActivity(""); }

}  // namespace

void MainHud::SetSceneChanger(SceneChanger changer) { hooks.changeScene = changer; }
void MainHud::SetClockworkHomePose(HomePoseReader reader) { hooks.clockworkHomePose = reader; }
void MainHud::SetGameBackHandler(GameBackHandler handler) { hooks.gameBack = handler; }
void MainHud::SetRelativityBackHandler(RelativityBackHandler handler) {
  hooks.relativityBack = handler;
}

// --- Life cycle

void MainHud::Awake() {
  instance = engine::Ref<MainHud>(this);
  MenuBase::Awake();
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.StartTutorialEvent.Add(this, &MainHud::OnTutorialStart);
  ev.EndTutorialEvent.Add(this, &MainHud::OnTutorialEnd);
  ev.RequestActivityEvent.Add(this, &MainHud::OnActivityChange);
  ev.LevelCompletedEvent.Add(this, &MainHud::OnLevelCompleted);
  ev.LevelCompletedCelebrationCompleteEvent.Add(this, &MainHud::OnLevelCelebrationsComplete);
  ev.OnQAndAStarted.Add(this, &MainHud::OnQAndAStarted);
  ev.OnQAndAFinished.Add(this, &MainHud::OnQAndAFinished);
  ev.OnQAndAUnlocked.Add(this, &MainHud::OnQASequenceUnlocked);
  ev.OnOutfitUnlockStarted.Add(this, &MainHud::OnOutfitUnlockStarted);
  ev.OnOutfitUnlockFinished.Add(this, &MainHud::OnOutfitUnlockFinished);
}

void MainHud::OnDestroy() {
  // Mirrors Awake pair by pair. A handler added there needs its removal here, or the event would
  // still hold a destroyed HUD.
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.StartTutorialEvent.Remove(this, &MainHud::OnTutorialStart);
  ev.EndTutorialEvent.Remove(this, &MainHud::OnTutorialEnd);
  ev.RequestActivityEvent.Remove(this, &MainHud::OnActivityChange);
  ev.LevelCompletedEvent.Remove(this, &MainHud::OnLevelCompleted);
  ev.LevelCompletedCelebrationCompleteEvent.Remove(this, &MainHud::OnLevelCelebrationsComplete);
  ev.OnQAndAStarted.Remove(this, &MainHud::OnQAndAStarted);
  ev.OnQAndAFinished.Remove(this, &MainHud::OnQAndAFinished);
  ev.OnQAndAUnlocked.Remove(this, &MainHud::OnQASequenceUnlocked);
  ev.OnOutfitUnlockStarted.Remove(this, &MainHud::OnOutfitUnlockStarted);
  ev.OnOutfitUnlockFinished.Remove(this, &MainHud::OnOutfitUnlockFinished);
  MenuBase::OnDestroy();
}

void MainHud::Debug(const char* handler) const {
  if (DO_DEBUG) engine::Log::Notice(std::string("MainHud: ") + handler);
}

void MainHud::PlayMoveInSound() const {
  if (AudioManager::Exists()) AudioManager::Instance()->PlaySfx(Globals::UI_MOVE_IN_AUDIO_ID);
}

// --- Show and hide

void MainHud::OnShow() {
  Debug("OnShow");
  // Only a hidden HUD is put outside first; showing one that is already visible must not make its
  // elements jump.
  if (!IsVisible()) SetElementsPositionOut();
  MenuBase::OnShow();
  // A hide still waiting for its slide would otherwise switch off the HUD that has just been
  // shown.
  CancelInvoke("OnHideComplete");
  isHiding = false;
  // May find nothing yet, in which case Update asks again.
  ttActivity = engine::Ref<engine::Component>(ActivityReaders::TellingTimeActivity());

  if (TransitionElement* toast = toastNotification.get()) {
    toast->gameObject()->SetActive(false);
    toast->SetToOutPosition();
  }
  const bool inStudy = InScene(Scenes::Study);
  SetElementObjectActive(instructionsButton, InScene(Scenes::TellingTime));
  SetElementObjectActive(resetButton, inStudy);
  SetElementObjectActive(feedbackButton, inStudy);
  // Every room but the study has a way back to it.
  SetElementObjectActive(backButton, !inStudy);

  QAManager* qa = QA();
  SetObjectActive(backAlertBadge, qa && qa->HasAnyUnviewed());
  // The button needs the study, a manager and at least one unlocked sequence; without a manager it
  // is off, like the badges.
  SetElementObjectActive(qAndAButtonDisplay, inStudy && qa && qa->NumUnlocked() > 0);
  UpdateQAAlertBadge();

  OutfitManager* outfits = Outfits();
  // Comes before DecimalUnlockProgress is read below, so that the progress tested there follows
  // the present coins.
  if (outfits) outfits->SetValueForThreshold(PlayerStatus::GetInstance().Coins());
  SetElementObjectActive(armourButtonDisplay,
                         inStudy && outfits && outfits->DecimalUnlockProgress() > 0.f);
  UpdateOutfitAlertBadge();

  // In the telling-time room the elements stay outside until another call brings them in, and
  // during a tutorial they wait for OnTutorialEnd.
  if (ShouldShowImmediately() && !isTutorialRunning) MoveAllIn();
}

void MainHud::OnHide() {
  Debug("OnHide");
  // Set before the slide starts, because Update would otherwise bring the back or instructions
  // button in again during it.
  isHiding = true;
  MoveElementsOut();
  // The base hide waits for the slowest element to leave. OnShow cancels this timer by the same
  // name.
  Invoke("OnHideComplete", GetMaxMoveElementTransitionOutTime(), [this] {
    isHiding = false;
    MenuBase::OnHide();
  });
}

void MainHud::MoveAllIn() {
  MoveElementsIn();
  PlayMoveInSound();
}

bool MainHud::ShouldShowImmediately() const { return !InScene(Scenes::TellingTime); }

void MainHud::UpdateQAAlertBadge() {
  QAManager* qa = QA();
  SetObjectActive(qAndAAlertBadge, qa && qa->HasAnyUnviewed());
}

void MainHud::UpdateOutfitAlertBadge() {
  OutfitManager* outfits = Outfits();
  SetObjectActive(armourAlertBadge, outfits && outfits->HasNewUnlock());
}

// --- Every frame

void MainHud::Update() {
  if (isHiding) return;
  if (ActivityStartScreen::IsShown()) {
    // Only the back button shows. It is left where it is rather than sent out and back every
    // frame, which would keep it from ever arriving (and so from taking a press).
    for (const auto& ref : moveElements)
      if (ref.get() != backButton.get()) MoveElementOut(ref.get());
    MoveElementIn(backButton.get());
  }
  // The activity may appear only after the HUD was shown, so the search goes on until it succeeds.
  if (!ttActivity)
    ttActivity = engine::Ref<engine::Component>(ActivityReaders::TellingTimeActivity());
  UpdateInstructionsButton();
}

void MainHud::UpdateInstructionsButton() {
  TransitionElement* button = instructionsButton.get();
  // Where OnShow or OnActivityChange has switched the button off there is nothing to move, and the
  // questions below are saved.
  if (!button || !button->gameObject()->activeInHierarchy()) return;
  engine::Component* tt = ttActivity.get();
  // Both questions only read; the guide's is the dearer one, and not needed while no answer is
  // awaited.
  const bool awaited = tt ? ActivityReaders::LessonAwaitsAnswer(tt) : !InScene(Scenes::TellingTime);
  // Without a lesson the telling-time room counts as awaiting no answer, while in another room the
  // guide alone decides. With no guide the button goes out.
  const QuorinAnimationManager* guide = awaited ? QuorinAnimationManager::Existing() : nullptr;
  const bool wanted = guide && guide->IsIdle();
  if (wanted) {
    MoveElementIn(button);
  } else {
    MoveElementOut(button);
  }
}

// --- Events

void MainHud::OnTutorialStart(TutorialItem*, Level*) {
  Debug("OnTutorialStart");
  // OnShow reads this flag, so a HUD shown in the middle of a tutorial does not slide its elements
  // in over it.
  isTutorialRunning = true;
  MoveElementsOut();
}

void MainHud::OnTutorialEnd(const std::string&, Level*) {
  Debug("OnTutorialEnd");
  isTutorialRunning = false;
  MoveAllIn();
}

void MainHud::OnActivityChange(const std::string& activityName) {
  // Only these two names change the layout. Both bring in the back button and the coins, but reset
  // and feedback come in for the first and go out for the second.
  if (activityName == "MenuClockwork" || activityName == "Balloon") {
    const bool onTheHub = activityName == "MenuClockwork";
    SetElementObjectActive(instructionsButton, false);
    MoveElementIn(backButton.get());
    MoveElementIn(brainCoinDisplay.get());
    if (onTheHub) {
      MoveElementIn(resetButton.get());
      MoveElementIn(feedbackButton.get());
    } else {
      MoveElementOut(resetButton.get());
      MoveElementOut(feedbackButton.get());
    }
  }
  // Recorded for every name, the empty one included, as OnBackButtonPressed and GoBackToStudy
  // choose their route by it.
  lastActivityName = activityName;
}

// Clears the screen for the celebration; the back button returns through ShowBackButton or when
// the celebration is reported complete.
void MainHud::OnLevelCompleted(const std::string&, Level*, int, int) { MoveElementsOut(); }

void MainHud::OnLevelCelebrationsComplete(const std::string&, Level*, int, int) {
  MoveElementsOut();
  // Has to follow the general move out, which would send the back button away again.
  MoveElementIn(backButton.get());
}

void MainHud::OnQAndAStarted() {
  Debug("OnQAndAStarted");
  MoveElementsOut();
}

void MainHud::OnQAndAFinished() {
  Debug("OnQAndAFinished");
  // The badge is brought up to date while the elements are still outside, so it is right when they
  // arrive.
  UpdateQAAlertBadge();
  MoveElementsIn();
}

void MainHud::OnQASequenceUnlocked(QASequence*) {
  QAManager* qa = QA();
  SetObjectActive(backAlertBadge, qa && qa->HasAnyUnviewed());
}

void MainHud::OnOutfitUnlockStarted() {
  Debug("OnOutfitUnlockStarted");
  MoveElementsOut();
}

void MainHud::OnOutfitUnlockFinished() {
  Debug("OnOutfitUnlockFinished");
  UpdateOutfitAlertBadge();
  MoveElementsIn();
}

// --- Buttons

void MainHud::ShowBackButton() { MoveElementIn(backButton.get()); }
void MainHud::HideBackButton() { MoveElementOut(backButton.get()); }
void MainHud::ShowBrainCoinDisplay() { MoveElementIn(brainCoinDisplay.get()); }

void MainHud::ShowOnlyBrainCoinDisplay() {
  TransitionElement* coins = brainCoinDisplay.get();
  // The state has to be read before MoveElementsOut, which changes it.
  const bool wasIn =
      coins && coins->CurentTransitionState() == TransitionElement::ETransitionState::IN;
  MoveElementsOut();
  if (!coins) return;
  if (wasIn) {
    // A display that was already in is put straight back instead of sliding out and in again.
    coins->SetToInPosition();
  } else {
    MoveElementIn(coins);
  }
}

void MainHud::OnQAButtonPressed() {
  MoveElementsOut();
  if (QAManager* qa = QAManager::Instance()) qa->ShowQAMenu();
}

void MainHud::OnArmourButtonPressed() {
  MoveElementsOut();
  if (MenuManager* menus = MenuManager::Instance()) menus->ShowMenu(Globals::MENU_ARMOUR);
}

void MainHud::ShowToast(const std::string& message) { (void)message; }

void MainHud::MoveToastOut() {
  TransitionElement* toast = toastNotification.get();
  if (!toast) return;
  MoveElementOut(toast);
  // The object is switched off only after the slide, so the toast is seen leaving.
  Invoke("HideToast", toast->TransitionOutTime(), &MainHud::HideToast);
}

void MainHud::HideToast() {
  if (TransitionElement* toast = toastNotification.get()) toast->gameObject()->SetActive(false);
}

// --- Back navigation

void MainHud::ChangeSceneToStudy() {
  if (hooks.changeScene) hooks.changeScene(Scenes::Study);
}

void MainHud::OnBackButtonPressed() {
  TransitionElement* back = backButton.get();
  // A press counts only when the button is active and has fully arrived. During a slide or after
  // leaving it is ignored, which also stops a second press while the first is moving the button
  // out.
  if (!back || !back->gameObject()->activeInHierarchy() ||
      back->CurentTransitionState() != TransitionElement::ETransitionState::IN)
    return;

  if (lastActivityName == "Balloon" || lastActivityName == "Pendulum") {
    const bool balloon = Globals::DO_ENABLE_BALLOON_GAME;
    const bool pendulum = Globals::DO_ENABLE_PENDULUM_GAME;
    // With exactly one of the two games enabled, back leads straight to the study. With both or
    // neither enabled, the choice below applies.
    if (balloon != pendulum) {
      HideMenuNamed(balloon ? Globals::MENU_BALLOON_HUD : Globals::MENU_PENDULUM_HUD);
      RequestNoActivity();
      ChangeSceneToStudy();
      return;
    }
    MenuManager* menus = MenuManager::Instance();
    LevelCompleteMenu* complete = menus ? menus->GetMenu<LevelCompleteMenu>() : nullptr;
    // With the completion menu open the game is over, so back returns to the hub; in a running
    // game the hook decides what back means.
    if (complete && complete->isActiveAndEnabled()) {
      menus->HideMenu<LevelCompleteMenu>();
      // Both game HUDs are hidden, since this branch does not ask which of the games was played.
      menus->HideMenu(Globals::MENU_BALLOON_HUD);
      menus->HideMenu(Globals::MENU_PENDULUM_HUD);
      menus->HideMenu(Globals::MENU_ACTIVITY_START);
      // OnActivityChange has a branch for this name, which brings in the buttons of the hub.
      EventManager::ActivityEvents().RequestActivity("MenuClockwork");
      engine::Vector3 home;
      engine::Quaternion facing;
      // The order of the tests matters: the pose is used only after the hook exists and has
      // reported that it filled it in.
      if (hooks.clockworkHomePose && hooks.clockworkHomePose(home, facing) &&
          CharacterMovementManager::Exists())
        CharacterMovementManager::Instance()->MoveCharacterTo(home, facing, 1.f, {});
    } else if (hooks.gameBack) {
      hooks.gameBack(lastActivityName);
    }
    // Ends every game route here, so that a back press in a game does not fall through to the
    // scene change at the end.
    return;
  }
  // This room handles back by itself, and no scene change is asked for here.
  if (InScene(Scenes::Relativity)) {
    if (hooks.relativityBack) hooks.relativityBack();
    return;
  }
  HideMenuNamed(Globals::MENU_ACTIVITY_START);
  if (MenuManager* menus = MenuManager::Instance()) menus->HideMenu<LevelCompleteMenu>();
  ChangeSceneToStudy();
}

void MainHud::GoBackToStudy() {
  // Leaves a game directly for the study, without asking for the enabled games, an open completion
  // menu or the state of the back button. Any other activity takes the normal route, which still
  // needs the button to have arrived.
  if (lastActivityName == "Balloon" || lastActivityName == "Pendulum") {
    // Picks the HUD by the activity last requested, where OnBackButtonPressed goes by the enabled
    // game.
    HideMenuNamed(lastActivityName == "Balloon" ? Globals::MENU_BALLOON_HUD
                                                : Globals::MENU_PENDULUM_HUD);
    RequestNoActivity();
    ChangeSceneToStudy();
    return;
  }
  OnBackButtonPressed();
}
