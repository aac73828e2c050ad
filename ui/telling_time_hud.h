// The telling-time room's own heads-up display ("TellingTimeHud") beside the main HUD: the
// skip-tutorial button while a lesson's tutorial plays, the level-select button between levels,
// the privacy button after the free play's tutorial. Nothing moves in when it shows; the
// tutorial and level events bring each button in when it makes sense.
#pragma once

#include <string>

#include "core/level_item.h"
#include "engine/object.h"
#include "ui/menu_base.h"

class Level;
class LevelMenuList;  // the level menu lives with the activities, a layer above
class TransitionElement;
struct TutorialItem;

class TellingTimeHud : public MenuBase {
 public:
  // --- Editor data
  engine::Ref<LevelMenuList> levelMenuList;
  engine::Ref<TransitionElement> skipTutorialButton;
  engine::Ref<TransitionElement> levelSelectButton;
  engine::Ref<TransitionElement> dataPrivacyButton;

  bool isTutorialRunning = false;

  void OnShow() override;
  void OnHide() override;
  void OnSceneChangeRequested(const std::string& sceneName) override;
  void ShowLevelSelectButton();
  void ShowPrivacyPolicyButton();

  void OnTutorialStart(TutorialItem* tutorial, Level* level);
  void OnTutorialPause(const std::string& activityName, Level* level);
  void OnTutorialEnd(const std::string& activityName, Level* level);
  void OnLevelCompleted(const std::string& activityName, Level* level, int coins, int stars);
  void OnLevelCelebrationsComplete(const std::string& activityName, Level* level, int coins,
                                   int stars);
  void OnLevelSelected(const LevelItem& item);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;
};
