// The activity start screen ("ActivityStartScreen"): between a level's start and its play it
// shows the level's title, has the guide read it aloud with an explaining gesture, then presses
// Play by itself (or the child presses it first). Play hides the screen and hands over to the
// level's tutorial, or starts the activity. While it is shown no activity starts by itself.
#pragma once

#include <string>

#include "engine/object.h"
#include "engine/ui_widgets.h"
#include "ui/menu_base.h"

class Level;
class TutorialItem;

class ActivityStartScreen : public MenuBase {
 public:
  // True from a show until the next hide (and false in every new world). Asked every frame.
  static bool IsShown() { return shown_; }

  void OnShow() override;
  void OnHide() override;
  void OnSceneChangeRequested(const std::string& sceneName) override;
  // The screen's Play button and its own delayed call; nothing once the screen is hidden.
  void OnPlayPressed();
  void OnTutorialStart(TutorialItem* tutorial, Level* level);

  // The title of the last registered activity's level ("Level 3\n\rQuarter Past"); empty when
  // there is none to give, which plays at once.
  static std::string GetTitleText();
  // The audio event of that title's voice line; empty when there is none.
  static std::string GetTitleAudioName();

  engine::Ref<engine::Label> sceneTitle;  // editor data

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Constant-initialised; set only through SetShown, which hooks the reset before it is first
  // made true.
  static inline bool shown_ = false;
  static void SetShown(bool shown);
};
