// The main heads-up display over every room ("MainHud"): the back button, the repeat-instruction
// button, the study's reset and feedback buttons, the coin and streak displays, the
// questions-and-answers and outfit buttons with their badges, and a toast. Each show decides
// which controls the room has; tutorials, celebrations, questions and answers and outfit unlocks
// keep them out of the way. Its back handler is the game's back navigation.
#pragma once

#include <string>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "ui/menu_base.h"

class Level;
class QASequence;
class TransitionElement;
class TutorialItem;

class MainHud : public MenuBase {
 public:
  static inline bool DO_DEBUG = true;

  // The HUD created last; reads none once that HUD is gone.
  static inline engine::Ref<MainHud> instance;
  static MainHud* GetInstance() { return instance.get(); }

  // The back path reaches the scene flow and the games, layers above the interface, through
  // these; each installs its own. Without one that step does nothing.
  using SceneChanger = void (*)(const std::string& sceneName);
  using HomePoseReader = bool (*)(engine::Vector3& position, engine::Quaternion& facing);
  using GameBackHandler = void (*)(const std::string& activityName);
  using RelativityBackHandler = void (*)();
  // The scene-change sequencer's request.
  static void SetSceneChanger(SceneChanger changer);
  // The clockwork room's default pose of the guide.
  static void SetClockworkHomePose(HomePoseReader reader);
  // The running balloon or pendulum game's own back handling.
  static void SetGameBackHandler(GameBackHandler handler);
  // The relativity room's controller.
  static void SetRelativityBackHandler(RelativityBackHandler handler);

  void OnShow() override;
  void OnHide() override;

  // True unless the current scene is "TellingTime".
  bool ShouldShowImmediately() const;
  void UpdateQAAlertBadge();
  void UpdateOutfitAlertBadge();
  void UpdateInstructionsButton();

  // The back path: to the clockwork room's menu from a mini-game, to the study from elsewhere,
  // the relativity room's own handling there. Only while the back button is on and in.
  void OnBackButtonPressed();
  // From a mini-game straight to the study; elsewhere the back path.
  void GoBackToStudy();
  void ShowBackButton();
  void HideBackButton();
  void ShowBrainCoinDisplay();
  // Everything out but the coin display, which stays (or comes) in.
  void ShowOnlyBrainCoinDisplay();
  void OnQAButtonPressed();
  void OnArmourButtonPressed();
  void ShowToast(const std::string& message);
  void MoveToastOut();
  void HideToast();

  void OnTutorialStart(TutorialItem* tutorial, Level* level);
  void OnTutorialEnd(const std::string& activityName, Level* level);
  void OnActivityChange(const std::string& activityName);
  void OnLevelCompleted(const std::string& activityName, Level* level, int coins, int stars);
  void OnLevelCelebrationsComplete(const std::string& activityName, Level* level, int coins,
                                   int stars);
  void OnQAndAStarted();
  void OnQAndAFinished();
  void OnQASequenceUnlocked(QASequence* sequence);
  void OnOutfitUnlockStarted();
  void OnOutfitUnlockFinished();

  // --- Editor data
  engine::Ref<TransitionElement> instructionsButton;
  engine::Ref<TransitionElement> resetButton;
  engine::Ref<TransitionElement> backButton;
  engine::Ref<engine::GameObject> backAlertBadge;
  engine::Ref<TransitionElement> feedbackButton;
  engine::Ref<TransitionElement> brainCoinDisplay;
  engine::Ref<TransitionElement> streakDisplay;
  engine::Ref<TransitionElement> qAndAButtonDisplay;
  engine::Ref<engine::GameObject> qAndAAlertBadge;
  engine::Ref<TransitionElement> armourButtonDisplay;
  engine::Ref<engine::GameObject> armourAlertBadge;
  engine::Ref<TransitionElement> toastNotification;
  engine::Ref<engine::Label> toastText;

  // --- Run time
  std::string lastActivityName;
  bool isHiding = false;
  bool isTutorialRunning = false;
  engine::Ref<engine::Component> ttActivity;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void Debug(const char* handler) const;
  void PlayMoveInSound() const;
  void MoveAllIn();
  void ChangeSceneToStudy();
};
