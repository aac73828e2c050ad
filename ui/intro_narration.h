// The narration road's screen ("IntroNarration"), opened by the age entry: it fades in from
// black, loads the global scene and, once the study room is loaded, plays its closing fade and
// hands the game over (global scene ready, the start-up scene unloaded).
#pragma once

#include "engine/audio.h"
#include "engine/object.h"
#include "engine/timeline.h"
#include "engine/ui_widgets.h"
#include "ui/menu_base.h"

class IntroNarration : public MenuBase {
 public:
  static constexpr float FADE_IN_TIME = 0.5f;

  void OnShow() override;
  // Receives the cover's alpha every frame of the fade; the second argument is not used.
  void SetFadeAlpha(float alpha, bool notUsed);
  void LoadScenes();
  void OnGameReady(engine::PlayableDirector* director);

  engine::Ref<engine::PlayableDirector> fadePlayableDirector;  // scene data
  engine::Ref<engine::Image> fadeImage;
  engine::Ref<engine::AudioListener> loadingListener;  // optional
  bool isFadingOut = false;

 protected:
  void Update() override;

 private:
  bool isSubscribed_ = false;
};
