// The theatre's two curtains: they close and open by animation, and the scene hub hears when
// they are closed or open (animation time plus a fixed delay).
#pragma once

#include <string>

#include "core/mono_singleton.h"
#include "engine/animator.h"
#include "engine/object.h"

class CurtainsController : public MonoSingleton<CurtainsController> {
 public:
  static constexpr const char* ANIM_SPEED_PARAM = "animSpeed";

  void OpenCurtain();
  void CloseCurtain();
  // The opening and closing times from the curtains' clips, at the playback speed.
  void CalculateAnimationTime();
  bool IsValidAnimation(const std::string& animationName) const;
  // After the animation: the opened or closed report follows its delay.
  void BroadcastCurtainsOpened();
  void BroadcastCurtainsClosed();

  engine::Ref<engine::Animator> curtainLeft;
  engine::Ref<engine::Animator> curtainRight;
  float closingDuration = 0.f;
  float openingDuration = 0.f;
  std::string leftOpenAnim = "Curtain_left_open";
  std::string leftCloseAnim = "Curtain_left_close";
  std::string rightOpenAnim = "Curtain_right_open";
  std::string rightCloseAnim = "Curtain_right_close";
  float openEventDelay = 1.5f;
  float closeEventDelay = 1.5f;
  float animSpeedMultiplier = 2.f;
  std::string IS_OPEN_PARAM = "isOpen";

 protected:
  void Start() override;

 private:
  void SetOpen(bool open);
};
