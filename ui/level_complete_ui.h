// The room's level-complete celebration: on every level completion the guide walks home, the
// audience cheers, he dances while the camera flies its celebration sequence, the coins are fed
// and paid, a panel shows "+" and the coins and, when the completion unlocked a lesson, a second
// panel opens a lock over "Level N Unlocked!"; then the level buttons and the telling-time HUD's
// level-select button come in (telling time) or the celebration goes on by itself.
//
// A completion is settled exactly once: its coins, taken at completion, are paid 4 s after the
// camera sequence (or at once when the next completion comes, a level selection abandons the walk
// home, dance and flight, the game quits, or the celebration is destroyed first), whatever Next,
// Replay or a level selection did to the record meanwhile; its best stars are stored at
// completion, since the level's object is gone by its end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/level_item.h"
#include "engine/animator.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui_widgets.h"
#include "ui/level_celebration.h"
#include "ui/menu_base.h"

class Level;
class MoveElementIn;
class SimpleTriggerAnimator;

class LevelCompleteUI : public MenuBase {
 public:
  static constexpr const char* PARAM_ENABLED = "enabled";
  static constexpr const char* CELEBRATION_CAMERA_SEQUENCE = "Celebration_TT";
  static constexpr const char* TELLING_TIME = "TellingTime";
  static constexpr const char* RATE_PROMPT_LOG =
      "LevelCompleteUI.OnCelebrationsComplete: Testing to see we if should show RatePrompt popup";

  // The last one created that celebrates; none once it is destroyed.
  static LevelCompleteUI* GetInstance() { return instance.get(); }
  static inline engine::Ref<LevelCompleteUI> instance;

  // Whether completing lesson `levelNumber` of `activityType` unlocks the next lesson, given the
  // lesson unlocked before the completion.
  static bool UnlocksNewLevel(const std::string& activityType, bool hasLevel, int levelNumber,
                              int unlockedBefore);

  void OnLevelCompleted(const std::string& activityType, Level* level, int coins, int starsEarned);
  void OnLevelSelected(const LevelItem& levelItem);
  void OnLevelStarted(const std::string& activityType, Level* level);
  void OnNextLevelPressed();
  void OnReplayLevelPressed();

  // The reward panel's time, plus the unlock panel's when that level's completion unlocked one.
  float GetLevelCompleteDuration(const std::string& activityType, Level* level) const;
  void SetLevelCompleteButtonVisibiltiy(bool doShow);
  void MoveLevelCompleteButtons(bool doShow);
  void HideAllCompleteUI();
  void ShowCompleteUI();
  void RetractCompleteUI();
  void ShowUnlock();
  void HideUnlock();
  void OpenLockAnimation();
  void CloseLock();
  void CharacterArrivedAtPosition();
  void OnLevelCompletePartTwo();
  void OnCelebrationsComplete();

  // --- Editor data
  engine::Ref<engine::Animator> levelCompleteAnimator;
  engine::Ref<engine::Animator> unlockAnimator;
  engine::Ref<SimpleTriggerAnimator> lockAnimator;
  engine::Ref<engine::Label> rewardText;
  engine::Ref<engine::Label> levelText;
  float levelCompleteDuration = 3.5f;
  float levelUnlockDuration = 3.5f;
  float lockAnimationOffset = 2.f;
  float retractAntecipate = 1.f;
  float addCoinsDelay = 4.f;
  float danceCloseUpDuration = 4.f;
  std::vector<engine::Ref<::MoveElementIn>> levelCompleteButtons;

  // --- The record of the celebrated completion
  std::string activityType;
  CelebratedLevel level;
  int coins = 0;
  int stars = 0;
  float previousBGMusicLevel = 1.f;
  bool isShowingCompleteUI = false;
  bool isShowingUnlockUI = false;
  // Decided when the completion arrives.
  bool unlockedNewLevel = false;

  const OwedReward& owed() const { return owed_; }
  bool IsPassive() const { return passive_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

 private:
  engine::Routine WaitForIdle();
  // The camera of the room: the relativity room's own while its controller exists.
  static std::string CelebrationCamera();
  void PayCoins();
  void CancelPanelSteps();
  void SetPanel(engine::Animator* panel, bool on);

  // A level selection before the camera sequence has ended abandons the walk home, the dance
  // and the flight: the camera is stopped quietly and the coins owed are paid at once.
  void AbandonCameraPart();

  OwedReward owed_;
  // From the completion until the camera sequence ends (or the celebration is abandoned).
  bool inCameraPart_ = false;
  // The unlocked lesson as it was when the last level started; any handler that moves it on
  // for a completion runs after that.
  std::optional<int> unlockedAtLevelStart_;
  bool passive_ = false;
};
