// The first start-up screen ("SplashScreen"): the splash video. It opens only as a starting menu
// of the registry; a moment after the video's end it shows the sound splash, and stays active
// underneath until its scene is unloaded.
#pragma once

#include "engine/object.h"
#include "engine/video.h"
#include "ui/menu_base.h"

class SplashScreen : public MenuBase {
 public:
  static constexpr int TARGET_FRAME_RATE = 30;

  void OnShow() override;
  void OnVideoCompleted(engine::VideoPlayer* source);
  void OnExit();

  engine::Ref<engine::VideoPlayer> videoPlayer;  // scene data
  float delayAfterVideo = 1.f;

 protected:
  // Registers the menu, then sets the frame rate of the whole run.
  void Awake() override;

 private:
  // The video's end is heard once, however often the splash is shown.
  bool isSubscribed_ = false;
};
