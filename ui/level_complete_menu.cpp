/*
 * Runs the reward show as a chain of timed steps. OnLevelCompleted records the result and waits
 * for the guide, OnShow brings in the menu, stars and count-up lead to the slide, and the slide
 * starts the feeding, the payment and the final choice. The record fields carry the result along
 * until next or replay clears them, while owed_ separately guards the payment. Routines end with
 * StopAllCoroutines; calls invoked by name are cancelled by that name.
 */
#include "ui/level_complete_menu.h"

#include <cmath>
#include <limits>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/level_item.h"
#include "core/monobehaviours_extensions.h"
#include "engine/gameobject.h"
#include "presentation/brainfeed_sequence_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/character_movement_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/collect_slider.h"
#include "ui/level_complete_particle.h"
#include "ui/level_complete_star.h"
#include "ui/main_hud.h"
#include "ui/transition_element.h"

namespace {

// The dance lasts until the slide stops it.
constexpr float kEndlessDance = std::numeric_limits<float>::max() / 2.f;

QuorinAnimationManager* Director() {
  return QuorinAnimationManager::Exists() ? QuorinAnimationManager::Instance() : nullptr;
}

CameraManager* Cameras() { return CameraManager::Exists() ? CameraManager::Instance() : nullptr; }

}  // namespace

void LevelCompleteMenu::Awake() {
  MenuBase::Awake();
  // A passive menu neither listens for completions nor takes the slider's callback, so no
  // completion starts it.
  if (!LevelCelebration::Claim(this, "LevelCompleteMenu")) {
    passive_ = true;
    return;
  }
  EventManager::ActivityEvents().LevelCompletedEvent.Add(this,
                                                         &LevelCompleteMenu::OnLevelCompleted);
  if (CollectSlider* slider = collectSlider.get()) {
    // The slider keeps this callback, so it captures a handle instead of the bare pointer; once
    // the menu is gone the call does nothing.
    engine::Ref<LevelCompleteMenu> self(this);
    slider->OnSliderConfirmedCallback = [self] {
      if (LevelCompleteMenu* menu = self.get()) menu->OnCollectSliderConfirmed();
    };
  }
}

// Settling again from OnDestroy or after a hide is harmless, since the owed flags are already
// down.
void LevelCompleteMenu::OnDisable() { SettleOwedReward(); }

// Before the quit's sync point, the store's last, while the purse still listens.
void LevelCompleteMenu::OnApplicationQuit() { SettleOwedReward(); }

void LevelCompleteMenu::OnDestroy() {
  // A passive menu never subscribed in Awake.
  if (!passive_)
    EventManager::ActivityEvents().LevelCompletedEvent.Remove(this,
                                                              &LevelCompleteMenu::OnLevelCompleted);
  SettleOwedReward();
  MenuBase::OnDestroy();
}

std::string LevelCompleteMenu::ScenePoseId(const std::string& sceneName) {
  return std::string(GENERIC_CAMERA_POSE) + "_" + sceneName;
}

int LevelCompleteMenu::ShownAmount(int coins, float progress) {
  // Rounding up makes 7 coins at progress 0.5 show 4, and exactly 0 only at progress 0. The range
  // test has to precede the cast, because converting an out-of-range double to int is undefined;
  // double holds both int limits exactly, which float does not.
  const double value = std::ceil(static_cast<double>(coins) * static_cast<double>(progress));
  if (!std::isfinite(value) || value < std::numeric_limits<int>::min() ||
      value > std::numeric_limits<int>::max())
    return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// --- 1. A level completed

void LevelCompleteMenu::OnLevelCompleted(const std::string& type, Level* level, int coins,
                                         int starsEarned) {
  // Whatever the last completion still owes is paid before this one is taken.
  SettleOwedReward();
  activityType = type;
  // The number is taken now, while the level lives; replay needs it after the level object is
  // gone.
  activityLevel = CelebratedLevel(level);
  levelNum = activityLevel.number();
  numStars = starsEarned;
  synaptoCoinAmount = coins;
  owed_.Owe(activityType, levelNum, coins, starsEarned);

  if (QuorinAnimationManager* director = Director()) director->QueueStopAllTriggers();

  // The caption is put at its faded-in state at once and only its scale moves in; the fade takes
  // it away after CAPTION_FADE_DELAY.
  if (TransitionElement* scale = completeTextScaleTransition.get()) scale->SetToOutPosition();
  if (TransitionElement* fade = completeTextFadeTransition.get()) fade->SetToInPosition();
  if (TransitionElement* scale = completeTextScaleTransition.get()) scale->MoveIn();
  Invoke("FadeOutLevelCompleteText", CAPTION_FADE_DELAY,
         &LevelCompleteMenu::FadeOutLevelCompleteText);

  SetElementsPositionOut();
  // Drops a wait or count-up left from the previous completion. It has to come before
  // StartCoroutine below, or it would stop the new wait as well.
  StopAllCoroutines();
  if (CollectSlider* slider = collectSlider.get()) slider->HideCollectSlider(true);

  // Twins goes straight on to the next level in MoveOn, so its buttons are switched off.
  const bool withButtons = activityType != TWINS;
  for (TransitionElement* button : {replayBtnTransition.get(), nextBtnTransition.get()}) {
    if (!button) continue;
    button->gameObject()->SetActive(withButtons);
    button->SetToOutPosition();
  }

  ShowMenuObject();
  StartCoroutine(WaitForIdle());
}

void LevelCompleteMenu::FadeOutLevelCompleteText() {
  if (TransitionElement* fade = completeTextFadeTransition.get()) fade->MoveOut();
}

// --- 2. Waiting for the guide

engine::Routine LevelCompleteMenu::WaitForIdle() {
  // The test comes after the first wait, so even with an idle guide the show does not begin inside
  // the completion event.
  do {
    co_await engine::EndOfFrame();
  } while (!LevelCelebration::IsQuorinIdle());

  if (MainHud* hud = MainHud::GetInstance()) {
    hud->OnShow();
    hud->ShowOnlyBrainCoinDisplay();
    hud->HideBackButton();
  }

  const std::string& scene = GameStatus::GetInstance().CurrentScene();
  if (CameraManager* cameras = Cameras()) {
    const std::string scenePose = ScenePoseId(scene);
    // A scene may have its own pose, such as "LevelCompletePosition_Relativity"; otherwise the
    // generic one is used.
    cameras->MoveCameraTo(
        CameraManager::GetPosition(scenePose) ? scenePose : std::string(GENERIC_CAMERA_POSE),
        LevelCelebration::MAIN_CAMERA);
  }

  // OnShow hangs on the guide's arrival, not on the camera's. Without a movement manager nobody
  // would report an arrival, so it is called directly.
  const CameraManager::Callback arrived{this, [this] { OnShow(); }};
  engine::Vector3 position;
  engine::Quaternion facing;
  if (!CharacterMovementManager::Exists()) {
    OnShow();
  } else if (scene == "Relativity" && LevelCelebration::RelativityPose(position, facing)) {
    CharacterMovementManager::Instance()->MoveCharacterTo(position, facing, 1.f, arrived);
  } else {
    CharacterMovementManager::Instance()->MoveCharacterToDefaultPosition(arrived);
  }
}

// --- 3. The guide has arrived

void LevelCompleteMenu::OnShow() {
  SetElementsPositionOut();
  StopAllCoroutines();
  if (CollectSlider* slider = collectSlider.get()) slider->HideCollectSlider(true);
  SetButtonsOut();
  ShowMenuObject();

  for (LevelCompleteStar* star : {star1Fill.get(), star2Fill.get(), star3Fill.get()})
    if (star) star->Clear();
  if (engine::Label* label = synaptocoinAmount.get()) label->text = "0";
  // Reset together with the label: InterpolateSynaptocoins skips values equal to this one, so the
  // two must agree.
  lastSynaptoCoinAmountShown = 0;

  MoveElementsIn();
  LevelCompleteParticle::PlayLevelCompleteParticles();
  // Kept until the slide is confirmed, which puts this volume back.
  previousBGMusicLevel = LevelCelebration::RaiseMusicForCelebration();

  if (QuorinAnimationManager* director = Director()) director->PlayCelebrationAnim(kEndlessDance);
  LevelCelebration::SetRootMotion(true);

  // Stars wait for the slowest element to finish moving in.
  Invoke("OnMoveInComplete", GetMaxMoveElementTransitionInTime(),
         &LevelCompleteMenu::OnMoveInComplete);
}

// --- 4, 5. Stars and the count-up

void LevelCompleteMenu::OnMoveInComplete() {
  LevelCompleteStar* stars[] = {star1Fill.get(), star2Fill.get(), star3Fill.get()};
  // With 2 stars, the first starts at 0 s, the second at 0.6 s, and the third stays empty. The
  // count-up below lasts 2 x 0.6 = 1.2 s and so ends with the last star.
  for (int i = 0; i < 3; ++i)
    if (numStars > i && stars[i]) stars[i]->Fill(1.f, STAR_FILL_TIME, STAR_FILL_TIME * i, true);

  // Set before the interpolation starts: with 0 stars its duration is 0, and its final call must
  // already find the flag up.
  isCountingUp = true;
  MonobehavioursExtensions::Interpolate<float>(
      this, static_cast<float>(numStars) * STAR_FILL_TIME,
      [this](float progress, bool done) { InterpolateSynaptocoins(progress, done); }, 0.f, 1.f,
      Interpolator::Linear);
}

// Serves both the count-up (progress 0 to 1) and the drain after the slide (1 to 0). isCountingUp
// tells them apart: only the count-up's last call writes the full amount and brings the slide,
// while the drain's last call falls through and shows 0.
void LevelCompleteMenu::InterpolateSynaptocoins(float progress, bool isDone) {
  engine::Label* label = synaptocoinAmount.get();
  if (isDone && isCountingUp) {
    isCountingUp = false;
    if (label) label->text = std::to_string(synaptoCoinAmount);
    lastSynaptoCoinAmountShown = synaptoCoinAmount;
    OnCountUpComplete();
    return;
  }
  const int value = ShownAmount(synaptoCoinAmount, progress);
  // Many frames round to the same number; the label text is rebuilt only when it changes.
  if (value == lastSynaptoCoinAmountShown) return;
  if (label) label->text = std::to_string(value);
  lastSynaptoCoinAmountShown = value;
}

void LevelCompleteMenu::OnCountUpComplete() {
  if (CollectSlider* slider = collectSlider.get()) slider->ShowCollectSlider();
  if (numStars == 3) LevelCompleteParticle::PlayLevelCompleteParticles();
}

// --- 6. Collected

void LevelCompleteMenu::OnCollectSliderConfirmed() {
  // Undoes what OnShow set up: root motion, the dance, which has no end of its own, and the raised
  // music and mixer group.
  LevelCelebration::SetRootMotion(false);
  if (QuorinAnimationManager* director = Director()) {
    director->StopCurrentAnimAndClearQueue(true);
    director->ForceToIdle();
  }

  LevelCelebration::PlayDefaultMusic();
  LevelCelebration::SetMusicVolume(previousBGMusicLevel);
  LevelCelebration::FadeBackgroundGroup(1.f);

  if (BrainfeedSequenceManager::Exists())
    BrainfeedSequenceManager::Instance()->PlayBrainfeedSequence(
        synaptoCoinAmount, {this, [this] { SynaptogenesisComplete(); }});

  LevelCompleteParticle::PlayLevelCompleteParticles();
  if (CollectSlider* slider = collectSlider.get()) slider->HideCollectSlider(false);

  // Stars are stored at once while the coins wait for their timer; a later settle then finds only
  // the coins owed.
  owed_.StoreStars();

  MonobehavioursExtensions::PlayDelayed(
      this,
      [this] {
        // The drain starts 2.5 s after the slide and ends at 4.5 s; the coins are paid in between,
        // at 3 s.
        MonobehavioursExtensions::Interpolate<float>(
            this, SYNAPTO_DRAIN_DOWN_TIME,
            [this](float progress, bool done) { InterpolateSynaptocoins(progress, done); }, 1.f,
            0.f, Interpolator::Linear);
      },
      SYNAPTO_WARM_UP_DELAY);
  // By name: the payment survives the routines a new show stops.
  if (owed_.coinsOwed) Invoke("PayCoins", ADD_COINS_DELAY, &LevelCompleteMenu::PayCoins);

  // Without the reward sequence in the program nothing would ever call back.
  if (!BrainfeedSequenceManager::Exists()) SynaptogenesisComplete();
}

void LevelCompleteMenu::PayCoins() { owed_.PayCoins(); }

void LevelCompleteMenu::SettleOwedReward() {
  // A timer left running would find the next completion's coins in owed_ and pay them before their
  // slide.
  CancelInvoke("PayCoins");
  owed_.Settle();
}

// --- 7. The coins are fed

void LevelCompleteMenu::SynaptogenesisComplete() {
  // Reached from the feeding sequence's callback, or directly from the slide when there is no such
  // sequence.
  if (CameraManager* cameras = Cameras())
    cameras->MoveCameraTo(LevelCelebration::DEFAULT_CAMERA_POSE, LevelCelebration::MAIN_CAMERA);
  if (MainHud* hud = MainHud::GetInstance()) hud->OnShow();
  MoveOn();
}

void LevelCompleteMenu::MoveOn() {
  // Twins offers no choice and no rating prompt; it behaves as if next had been pressed.
  if (activityType == TWINS) {
    OnNextLevelPressed();
    return;
  }
  LevelCelebration::ShowRatePrompt(true);
  if (TransitionElement* replay = replayBtnTransition.get()) replay->MoveIn();
  if (TransitionElement* next = nextBtnTransition.get()) next->MoveIn();
}

// --- 8, 9. Next or replay

void LevelCompleteMenu::OnNextLevelPressed() {
  OnHide();
  // Copied out because the record is cleared before the event is raised. A listener that completes
  // another level during the event then keeps its new record. The level is null if its object has
  // gone by now.
  const std::string type = activityType;
  Level* level = activityLevel.get();
  const int coins = synaptoCoinAmount;
  const int stars = numStars;
  ClearRecord();
  EventManager::ActivityEvents().LevelCelebrationCompleted(type, level, coins, stars);
}

void LevelCompleteMenu::OnReplayLevelPressed() {
  OnHide();
  // The completed level, whatever the activity has moved on to since.
  LevelItem item;
  item.levelNumber = levelNum;
  // The camera moves only if a registered game did restart; LevelSelected is raised in either
  // case.
  if (activityType == BALLOON && LevelCelebration::RestartBalloon()) {
    if (CameraManager* cameras = Cameras())
      cameras->TransitionCamera(BALLOON_CAMERA_TRANSITION, false, CameraManager::Callback{},
                                LevelCelebration::MAIN_CAMERA);
  } else if (activityType == PENDULUM && LevelCelebration::RestartPendulum()) {
    if (CameraManager* cameras = Cameras())
      cameras->TransitionCamera(PENDULUM_CAMERA_TRANSITION, false, CameraManager::Callback{},
                                LevelCelebration::MAIN_CAMERA);
  }
  ClearRecord();
  EventManager::ActivityEvents().LevelSelected(item);
}

// --- 10. Hiding

void LevelCompleteMenu::OnHide() {
  // Paid first, since the steps below can end in the menu being switched off. owed_ holds its own
  // copies, so the callers' ClearRecord cannot lose a payment.
  SettleOwedReward();
  MoveElementsOut();
  if (TransitionElement* replay = replayBtnTransition.get()) replay->MoveOut();
  if (TransitionElement* next = nextBtnTransition.get()) next->MoveOut();
  // With nothing to move out the menu goes at once.
  const float outTime = GetMaxMoveElementTransitionOutTime();
  if (outTime > 0.f)
    Invoke("OnHideComplete", outTime, &LevelCompleteMenu::OnHideComplete);
  else
    OnHideComplete();
}

void LevelCompleteMenu::ShowMenuObject() {
  // A hide still moving out must not switch the new celebration off.
  CancelInvoke("OnHideComplete");
  // The qualified call matters: a plain OnShow() would reach this class's override, which calls
  // ShowMenuObject again without end.
  MenuBase::OnShow();
}

void LevelCompleteMenu::SetButtonsOut() {
  if (TransitionElement* replay = replayBtnTransition.get()) replay->SetToOutPosition();
  if (TransitionElement* next = nextBtnTransition.get()) next->SetToOutPosition();
}

// Leaves owed_ alone; callers run OnHide first, which settles it.
void LevelCompleteMenu::ClearRecord() {
  activityType.clear();
  activityLevel = CelebratedLevel();
  numStars = 0;
  synaptoCoinAmount = 0;
}
