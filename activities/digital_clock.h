// The four-digit 24-hour display beside the clock.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Animator;
class Label;
}  // namespace engine

class DigitalClock : public engine::Component {
 public:
  // Editor data, all required: one-character labels, tens and units of hour and minute.
  engine::Ref<engine::Animator> animator;  // bool "enabled" moves the display in or out
  engine::Ref<engine::Label> textMeshProHour1;
  engine::Ref<engine::Label> textMeshProHour2;
  engine::Ref<engine::Label> textMeshProMin1;
  engine::Ref<engine::Label> textMeshProMin2;

  void OnTimeUpdated(float time);
  void OnEnableDigitalClock(bool enable);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};
