// The level-complete reward menu: the caption, the guide walking to his celebration pose while
// the camera takes its own, up to three stars filling one after another, the coins counting up,
// the slide-to-collect control, the coins fed to the guide and paid, the best stars stored, and
// the choice between replaying the level and going on. It starts by itself on every level
// completion (it listens while hidden) and ends with celebration-completed or level-selected.
//
// The coins and stars of a completion are owed from that completion on: paid 3 s after the
// slide, or at once when the menu hides, is disabled or destroyed, the game quits, or the next
// completion comes; never twice, and a show without a completion owes nothing.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui_widgets.h"
#include "ui/level_celebration.h"
#include "ui/menu_base.h"

class CollectSlider;
class Level;
class LevelCompleteStar;
class TransitionElement;

class LevelCompleteMenu : public MenuBase {
 public:
  static constexpr float STAR_FILL_TIME = 0.6f;
  static constexpr float SYNAPTO_WARM_UP_DELAY = 2.5f;
  static constexpr float SYNAPTO_DRAIN_DOWN_TIME = 2.0f;
  static constexpr float ADD_COINS_DELAY = 3.0f;
  static constexpr float CAPTION_FADE_DELAY = 2.f;
  static constexpr const char* GENERIC_CAMERA_POSE = "LevelCompletePosition";
  static constexpr const char* TWINS = "Twins";
  static constexpr const char* BALLOON = "Balloon";
  static constexpr const char* PENDULUM = "Pendulum";
  static constexpr const char* BALLOON_CAMERA_TRANSITION = "AirTank_Transition";
  static constexpr const char* PENDULUM_CAMERA_TRANSITION = "Pendulum_Transition";

  void OnLevelCompleted(const std::string& activityType, Level* level, int coins, int starsEarned);
  // The reward part; runs when the guide reaches the celebration pose.
  void OnShow() override;
  void OnHide() override;
  void OnNextLevelPressed();
  void OnReplayLevelPressed();
  void OnCollectSliderConfirmed();
  void InterpolateSynaptocoins(float progress, bool isDone);

  // The pose id for a scene: "LevelCompletePosition_" and the scene's name.
  static std::string ScenePoseId(const std::string& sceneName);
  // coins x progress rounded up; non-finite or out-of-range products map to the smallest integer.
  static int ShownAmount(int coins, float progress);

  // --- Editor data
  engine::Ref<engine::Label> synaptocoinAmount;
  engine::Ref<LevelCompleteStar> star1Fill;
  engine::Ref<LevelCompleteStar> star2Fill;
  engine::Ref<LevelCompleteStar> star3Fill;
  engine::Ref<CollectSlider> collectSlider;
  engine::Ref<TransitionElement> replayBtnTransition;
  engine::Ref<TransitionElement> nextBtnTransition;
  engine::Ref<TransitionElement> completeTextScaleTransition;
  engine::Ref<TransitionElement> completeTextFadeTransition;

  // --- The record of the celebrated completion
  std::string activityType;
  CelebratedLevel activityLevel;
  bool isCountingUp = false;
  int levelNum = 0;
  int numStars = 3;
  int synaptoCoinAmount = 300;
  int lastSynaptoCoinAmountShown = 0;
  float previousBGMusicLevel = 1.f;

  const OwedReward& owed() const { return owed_; }
  bool IsPassive() const { return passive_; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  engine::Routine WaitForIdle();
  void OnMoveInComplete();
  void OnCountUpComplete();
  void SynaptogenesisComplete();
  void MoveOn();
  void FadeOutLevelCompleteText();
  void PayCoins();
  // Pays what is owed at once and drops the timed payment.
  void SettleOwedReward();
  void ShowMenuObject();
  void SetButtonsOut();
  void ClearRecord();

  OwedReward owed_;
  bool passive_ = false;
};
