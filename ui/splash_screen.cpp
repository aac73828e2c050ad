/*
 * Sets the frame rate, plays the start-up video and, a delay after it ends, hands over to the
 * sound splash.
 */
#include "ui/splash_screen.h"

#include "engine/time.h"
#include "ui/menu_manager.h"
#include "ui/sound_splash.h"

void SplashScreen::Awake() {
  MenuBase::Awake();
  engine::Time::SetTargetFrameRate(TARGET_FRAME_RATE);
}

void SplashScreen::OnShow() {
  MenuBase::OnShow();
  engine::VideoPlayer* video = videoPlayer.get();
  if (!video || video->isPlaying()) return;
  // Subscribing on every show would make one video end schedule several exits.
  if (!isSubscribed_) {
    video->loopPointReached().Add(this, &SplashScreen::OnVideoCompleted);
    isSubscribed_ = true;
  }
  video->Play();
}

void SplashScreen::OnVideoCompleted(engine::VideoPlayer* source) {
  (void)source;
  Invoke("OnExit", delayAfterVideo, &SplashScreen::OnExit);
}

void SplashScreen::OnExit() {
  if (MenuManager* menus = MenuManager::Instance()) menus->ShowMenu<SoundSplash>();
}
