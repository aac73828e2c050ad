// The a.m./p.m. dial beside the clock: two fill rings and two labels that follow the clock time.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Animator;
class Image;
class Label;
}  // namespace engine

class AMPMBehaviour : public engine::Component {
 public:
  // Editor data, all required.
  engine::Ref<engine::Animator> animator;  // bool "enabled" moves the dial in or out
  engine::Ref<engine::Image> amImage;
  engine::Ref<engine::Image> pmImage;
  engine::Ref<engine::Label> amText;
  engine::Ref<engine::Label> pmText;
  float secondsOnNoon = 43200.f;

  void OnTimeUpdated(float time);
  void OnEnableAmpm(bool enabled);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
