// Sends the guide to the front of the stage while a scene leaves and back when the next is
// ready, through his state machine's "isFront".
#pragma once

#include "engine/component.h"

class CharacterPositionController : public engine::Component {
 public:
  static constexpr const char* IS_FRONT_ANIM_BOOL = "isFront";

  void OnSceneReady();
  void OnOutroPlayed();
  void MoveCharacterBack();
  void MoveCharacterForward();

  // --- Editor data
  float moveBackDelay = 0.f;
  float moveFrontDelay = 0.f;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
