// A room's background that plays its intro when the scene is ready, while the guide turns to
// look back at it for a moment.
#pragma once

#include "engine/animator.h"
#include "engine/component.h"
#include "engine/object.h"

class BackgroundAnimator : public engine::Component {
 public:
  static constexpr const char* PLAY_INTRO_PARAM = "playIntro";
  static constexpr const char* LOOK_BACK_PARAM = "TTLookBack";

  // --- Editor data
  float startIntroDelay = 0.f;  // seconds from scene-ready to the intro
  float animSpeed = 1.f;        // playback speed of the intro
  float preLookBackDelay = 0.5f;
  float lookBackTime = 3.f;

  engine::Ref<engine::Animator> animator;  // on the same object, taken on creation

  void PlayIntro();
  void LookBack();
  void StopLookingBack();

 protected:
  void Awake() override { animator = GetComponent<engine::Animator>(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnSceneReady();
};
