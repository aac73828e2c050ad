/*
 * Turns a completion event into a chain of steps: wait for the guide, walk, camera flight, then
 * panels, payment and the finish. The early steps follow one another by callback, the later ones
 * by named timers that can be cancelled one by one. The reward lives in owed_, apart from the
 * record of type, level and coins, so leaving a celebration can clear the record without losing
 * the payment. An empty activityType means that the celebration has already been left, and the
 * late steps test for it.
 */
#include "ui/level_complete_ui.h"

#include <algorithm>

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "core/player_status.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "presentation/brainfeed_sequence_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/character_movement_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "presentation/simple_trigger_animator.h"
#include "ui/activity_readers.h"
#include "ui/audience_controller.h"
#include "ui/level_complete_particle.h"
#include "ui/main_hud.h"
#include "ui/menu_manager.h"
#include "ui/move_element_in.h"
#include "ui/telling_time_hud.h"

namespace {

// This and the two lookups below give null when there is no instance, and the callers then leave
// out that part of the show.
QuorinAnimationManager* Director() {
  return QuorinAnimationManager::Exists() ? QuorinAnimationManager::Instance() : nullptr;
}

CameraManager* Cameras() { return CameraManager::Exists() ? CameraManager::Instance() : nullptr; }

AudienceController* Audience() {
  return AudienceController::Exists() ? AudienceController::Instance() : nullptr;
}

// The timed steps of the panels, by name.
constexpr const char* kRetract = "RetractCompleteUI";
constexpr const char* kShowUnlock = "ShowUnlock";
constexpr const char* kOpenLock = "OpenLockAnimation";
constexpr const char* kCelebrationsComplete = "OnCelebrationsComplete";
constexpr const char* kNext = "OnNextLevelPressed";
constexpr const char* kPay = "PayCoins";

}  // namespace

// With lesson 5 unlocked before, completing lesson 5 unlocks the next one, completing lesson 4 is
// a repeat and unlocks nothing, and the last lesson has no successor to unlock.
bool LevelCompleteUI::UnlocksNewLevel(const std::string& type, bool hasLevel, int levelNumber,
                                      int unlockedBefore) {
  return hasLevel && type == TELLING_TIME && levelNumber >= unlockedBefore &&
         levelNumber < PlayerStatus::TELLING_TIME_LAST_LEVEL;
}

void LevelCompleteUI::Awake() {
  MenuBase::Awake();
  // A component whose claim fails stays passive: it subscribes to nothing and does not become the
  // instance, and OnDestroy reads the same flag to skip the removals.
  if (!LevelCelebration::Claim(this, "LevelCompleteUI")) {
    passive_ = true;
    return;
  }
  instance = engine::Ref<LevelCompleteUI>(this);
  // Keeps the retract delay, which is the difference of the two, from going negative. With the
  // defaults the panel retracts after 3.5 - 1 = 2.5 s.
  retractAntecipate = std::min(retractAntecipate, levelCompleteDuration);
  // Gives a baseline even when no level start is seen before the first completion; OnLevelStarted
  // replaces it later.
  unlockedAtLevelStart_ = PlayerStatus::GetInstance().GetUnlockedLevel(TELLING_TIME);
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.LevelCompletedEvent.Add(this, &LevelCompleteUI::OnLevelCompleted);
  ev.LevelSelectedEvent.Add(this, &LevelCompleteUI::OnLevelSelected);
  ev.LevelStartedEvent.Add(this, &LevelCompleteUI::OnLevelStarted);
}

// Puts the buttons outside at every enabling, so that a later MoveIn has a way to travel.
void LevelCompleteUI::OnEnable() { SetLevelCompleteButtonVisibiltiy(false); }

void LevelCompleteUI::OnDestroy() {
  if (!passive_) {
    ActivityEvents& ev = EventManager::ActivityEvents();
    ev.LevelCompletedEvent.Remove(this, &LevelCompleteUI::OnLevelCompleted);
    ev.LevelSelectedEvent.Remove(this, &LevelCompleteUI::OnLevelSelected);
    ev.LevelStartedEvent.Remove(this, &LevelCompleteUI::OnLevelStarted);
  }
  // A scene change that takes the celebration away before its payment still pays it.
  CancelInvoke(kPay);
  owed_.Settle();
  // A newer celebration may have taken the place meanwhile, so only the current holder clears it.
  if (instance.get() == this) instance.Reset();
  MenuBase::OnDestroy();
}

// The quit's sync point is the store's last: what a completion owes is paid before it, while the
// purse still listens (at the game's end it may already be gone).
void LevelCompleteUI::OnApplicationQuit() {
  CancelInvoke(kPay);
  owed_.Settle();
}

void LevelCompleteUI::OnLevelStarted(const std::string& type, Level*) {
  if (type == TELLING_TIME)
    unlockedAtLevelStart_ = PlayerStatus::GetInstance().GetUnlockedLevel(TELLING_TIME);
}

// --- A level completed

void LevelCompleteUI::OnLevelCompleted(const std::string& type, Level* completed, int coinsEarned,
                                       int starsEarned) {
  // The previous completion is paid before Owe below records the new one, and its timer is
  // cancelled so that it cannot fire early for the new reward.
  CancelInvoke(kPay);
  owed_.Settle();

  activityType = type;
  level = CelebratedLevel(completed);
  coins = coinsEarned;
  stars = starsEarned;
  // The activity may already have moved the unlocked lesson on for this completion.
  int unlockedBefore = PlayerStatus::GetInstance().GetUnlockedLevel(TELLING_TIME);
  // The smaller number is the state before this completion. If lesson 5 was unlocked at the start
  // and the activity has already moved it to 6, the result is 5, and completing lesson 5 still
  // counts as an unlock.
  if (unlockedAtLevelStart_) unlockedBefore = std::min(unlockedBefore, *unlockedAtLevelStart_);
  unlockedNewLevel = UnlocksNewLevel(type, level.hadLevel(), level.number(), unlockedBefore);
  owed_.Owe(type, level.number(), coinsEarned, starsEarned);
  owed_.StoreStars();

  // Timers left over from an earlier celebration would otherwise retract or finish this one.
  CancelPanelSteps();
  CancelInvoke("OnHide");
  gameObject()->SetActive(true);
  // The level returned here is kept until OnCelebrationsComplete sets the music back to it.
  previousBGMusicLevel = LevelCelebration::RaiseMusicForCelebration();
  if (QuorinAnimationManager* director = Director()) director->QueueStopAllTriggers();
  // Ends a wait for the guide left from an earlier completion, so that only one walk is started.
  StopAllCoroutines();
  inCameraPart_ = true;
  StartCoroutine(WaitForIdle());
}

engine::Routine LevelCompleteUI::WaitForIdle() {
  // The wait comes before the test, so the guide is not judged idle in the same step that queued
  // the stop of his triggers.
  do {
    co_await engine::EndOfFrame();
  } while (!LevelCelebration::IsQuorinIdle());

  // All three branches below lead to this one continuation; without a movement manager it is
  // called directly, so the celebration never hangs on a walk that cannot happen.
  const CameraManager::Callback arrived{this, [this] { CharacterArrivedAtPosition(); }};
  engine::Vector3 position;
  engine::Quaternion facing;
  if (!CharacterMovementManager::Exists())
    CharacterArrivedAtPosition();
  else if (LevelCelebration::RelativityPose(position, facing))
    CharacterMovementManager::Instance()->MoveCharacterTo(position, facing, 1.f, arrived);
  else
    CharacterMovementManager::Instance()->MoveCharacterToDefaultPosition(arrived);
}

std::string LevelCompleteUI::CelebrationCamera() {
  // The pose is thrown away here; only whether there is one decides the camera.
  engine::Vector3 position;
  engine::Quaternion facing;
  return LevelCelebration::RelativityPose(position, facing) ? LevelCelebration::RELATIVITY_CAMERA
                                                            : LevelCelebration::MAIN_CAMERA;
}

void LevelCompleteUI::CharacterArrivedAtPosition() {
  if (!inCameraPart_) return;  // abandoned on the way home
  if (AudienceController* audience = Audience()) audience->ShowAudience(1.f, true);
  if (QuorinAnimationManager* director = Director())
    director->PlayCelebrationAnim(danceCloseUpDuration);
  // Stays on for the dance alone; OnLevelCompletePartTwo or AbandonCameraPart switches it off
  // again.
  LevelCelebration::SetRootMotion(true);
  // Without a camera manager the second part follows at once, so the panels and the payment still
  // come.
  if (CameraManager* cameras = Cameras())
    cameras->RunCameraSequence(CELEBRATION_CAMERA_SEQUENCE,
                               CameraManager::Callback{this, [this] { OnLevelCompletePartTwo(); }},
                               CelebrationCamera());
  else
    OnLevelCompletePartTwo();
}

// --- After the camera sequence

void LevelCompleteUI::OnLevelCompletePartTwo() {
  // From here on a level selection only hides the panels, and the payment keeps its timer instead
  // of being forced.
  inCameraPart_ = false;
  LevelCelebration::SetRootMotion(false);
  if (CameraManager* cameras = Cameras())
    cameras->MoveCameraTo(LevelCelebration::DEFAULT_CAMERA_POSE, CelebrationCamera());

  // By name, so that it runs even while the celebration is hidden.
  if (owed_.coinsOwed) Invoke(kPay, addCoinsDelay, &LevelCompleteUI::PayCoins);
  // The amount comes from owed_, here and in the label, because Next or Replay pressed during the
  // flight has already set the record's coins to zero.
  if (BrainfeedSequenceManager::Exists())
    BrainfeedSequenceManager::Instance()->PlayBrainfeedSequence(owed_.coins);

  if (engine::Label* text = rewardText.get()) text->text = "+" + std::to_string(owed_.coins);
  ShowCompleteUI();
  if (activityType != TELLING_TIME)
    if (MainHud* hud = MainHud::GetInstance()) hud->ShowBackButton();
  if (AudienceController* audience = Audience()) audience->HideAudience();
  LevelCompleteParticle::PlayLevelCompleteParticles();

  // With the default times, counted from here, the reward panel retracts at 2.5 s, the unlock
  // panel comes at 3.5 s, its lock opens at 5.5 s and the celebration ends at 7 s. Without an
  // unlock it ends at 3.5 s.
  if (unlockedNewLevel) {
    Invoke(kRetract, levelCompleteDuration - retractAntecipate,
           &LevelCompleteUI::RetractCompleteUI);
    // The lock is reset before its panel appears, since an earlier unlock may have left it open.
    CloseLock();
    if (engine::Label* text = levelText.get())
      text->text = "Level " + std::to_string(level.number() + 1) + " Unlocked!";
    Invoke(kShowUnlock, levelCompleteDuration, &LevelCompleteUI::ShowUnlock);
    Invoke(kCelebrationsComplete, levelCompleteDuration + levelUnlockDuration,
           &LevelCompleteUI::OnCelebrationsComplete);
  } else {
    Invoke(kCelebrationsComplete, levelCompleteDuration, &LevelCompleteUI::OnCelebrationsComplete);
  }
}

void LevelCompleteUI::PayCoins() { owed_.PayCoins(); }

void LevelCompleteUI::OnCelebrationsComplete() {
  // Next or Replay pressed during the flight empties the type, yet the flight still ends and
  // schedules this step, which then has nothing to finish.
  if (activityType.empty()) return;
  engine::Log::Notice(RATE_PROMPT_LOG);
  LevelCelebration::ShowRatePrompt(false);
  LevelCelebration::SetMusicVolume(previousBGMusicLevel);
  if (activityType == TELLING_TIME) {
    LevelCelebration::FadeBackgroundGroup(0.f);
    // Telling time stops here and waits for a button, while the other activities go on by
    // themselves after one second.
    MoveLevelCompleteButtons(true);
    if (MainHud* hud = MainHud::GetInstance()) hud->ShowBackButton();
    // The level menu's switch left with the completion; the child chooses from it again.
    if (MenuManager::Exists())
      if (TellingTimeHud* hud = MenuManager::Instance()->GetMenu<TellingTimeHud>())
        hud->ShowLevelSelectButton();
  } else {
    LevelCelebration::FadeBackgroundGroup(1.f);
    Invoke(kNext, 1.f, &LevelCompleteUI::OnNextLevelPressed);
  }
}

// --- The level buttons

void LevelCompleteUI::OnNextLevelPressed() {
  // The panels are hidden before the guard, so a press clears the screen even when the celebration
  // has already been left.
  HideAllCompleteUI();
  if (activityType.empty()) return;  // this celebration has already been left
  // The record is copied and cleared before the event goes out, so a handler that leads back here,
  // or a second press, meets an empty type and cannot report the completion twice.
  const std::string type = activityType;
  Level* celebrated = level.get();
  const int coinsEarned = coins;
  activityType.clear();
  level = CelebratedLevel();
  coins = 0;
  EventManager::ActivityEvents().LevelCelebrationCompleted(type, celebrated, coinsEarned, stars);
}

void LevelCompleteUI::OnReplayLevelPressed() {
  HideAllCompleteUI();
  if (activityType.empty()) return;
  LevelItem item;
  // The number has to be read before the record is cleared just below.
  item.levelNumber = level.number();  // the completed lesson, whatever runs now
  activityType.clear();
  level = CelebratedLevel();
  coins = 0;
  EventManager::ActivityEvents().LevelSelected(item);
}

void LevelCompleteUI::OnLevelSelected(const LevelItem&) {
  // Has to come first, as HideAllCompleteUI leaves the walk, the flight and the payment alone.
  if (inCameraPart_) AbandonCameraPart();
  HideAllCompleteUI();
}

void LevelCompleteUI::AbandonCameraPart() {
  inCameraPart_ = false;
  // Stops a wait for the guide that has not finished; a walk already under way is caught by the
  // flag test in CharacterArrivedAtPosition.
  StopAllCoroutines();
  LevelCelebration::SetRootMotion(false);
  if (AudienceController* audience = Audience()) audience->HideAudience();
  if (CameraManager* cameras = Cameras()) {
    const std::shared_ptr<CMSequence>& running = cameras->lastSequence;
    // The camera is touched only if the last sequence is the celebration's own; one started by
    // something else keeps running.
    if (running && running->sequenceId == CELEBRATION_CAMERA_SEQUENCE) {
      // The flight's continuation goes first: cut short with it, the camera would fly the next
      // leg, and left on the camera, the next camera command would run it as a stale one.
      if (CMCamera* camera = running->cam.get()) {
        camera->OnComplete.Reset();
        camera->Reset();
      }
      cameras->ClearSequence();
      cameras->MoveCameraTo(LevelCelebration::DEFAULT_CAMERA_POSE, CelebrationCamera());
    }
  }
  // The second part, which would have set the payment timer, will not come any more, so the coins
  // are paid here.
  CancelInvoke(kPay);
  owed_.Settle();
}

void LevelCompleteUI::HideAllCompleteUI() {
  // Pending steps go first, or one of them could bring a panel or the buttons back after they are
  // hidden.
  CancelPanelSteps();
  LevelCelebration::PlayDefaultMusic();
  MoveLevelCompleteButtons(false);
  if (isShowingCompleteUI) RetractCompleteUI();
  if (isShowingUnlockUI) HideUnlock();
  if (ActivityReaders::TellingTimeActivity()) LevelCelebration::FadeBackgroundGroup(0.f);
}

void LevelCompleteUI::CancelPanelSteps() {
  // The payment timer is left out on purpose: hiding the panels must not cancel what is owed.
  for (const char* step : {kRetract, kShowUnlock, kOpenLock, kCelebrationsComplete, kNext})
    CancelInvoke(step);
}

float LevelCompleteUI::GetLevelCompleteDuration(const std::string& type, Level* of) const {
  // Type and number must both match the record, a null level counting as number 0. With the
  // defaults a match that unlocked a lesson gives 7 s, and anything else 3.5 s, including a level
  // whose record Next or Replay has cleared.
  const bool unlocked = unlockedNewLevel && type == activityType &&
                        (of ? PayloadReaders::LevelNumber(of) : 0) == level.number();
  return levelCompleteDuration + (unlocked ? levelUnlockDuration : 0.f);
}

// Places the buttons at once, without a transition; MoveLevelCompleteButtons slides the same list.
void LevelCompleteUI::SetLevelCompleteButtonVisibiltiy(bool doShow) {
  for (const auto& ref : levelCompleteButtons)
    if (::MoveElementIn* button = ref.get())
      doShow ? button->SetToInPosition() : button->SetToOutPosition();
}

void LevelCompleteUI::MoveLevelCompleteButtons(bool doShow) {
  for (const auto& ref : levelCompleteButtons)
    if (::MoveElementIn* button = ref.get()) doShow ? button->MoveIn() : button->MoveOut();
}

// --- The panels

void LevelCompleteUI::SetPanel(engine::Animator* panel, bool on) {
  // A panel that is not set is skipped, but the callers still keep their showing flags, so the
  // rest of the sequence runs the same.
  if (panel) panel->SetBool(PARAM_ENABLED, on);
}

void LevelCompleteUI::ShowCompleteUI() {
  SetPanel(levelCompleteAnimator.get(), true);
  isShowingCompleteUI = true;
}

void LevelCompleteUI::RetractCompleteUI() {
  SetPanel(levelCompleteAnimator.get(), false);
  isShowingCompleteUI = false;
}

void LevelCompleteUI::ShowUnlock() {
  SetPanel(unlockAnimator.get(), true);
  isShowingUnlockUI = true;
  // The offset counts from the panel's appearance. CancelPanelSteps also covers this step, so a
  // panel hidden early does not open its lock afterwards.
  Invoke(kOpenLock, lockAnimationOffset, &LevelCompleteUI::OpenLockAnimation);
}

void LevelCompleteUI::HideUnlock() {
  SetPanel(unlockAnimator.get(), false);
  isShowingUnlockUI = false;
}

void LevelCompleteUI::OpenLockAnimation() {
  if (SimpleTriggerAnimator* lock = lockAnimator.get()) lock->Play();
}

void LevelCompleteUI::CloseLock() {
  if (SimpleTriggerAnimator* lock = lockAnimator.get()) lock->Stop();
}
