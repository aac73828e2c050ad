// The pie slice behind a dial number that serves as its glow (also used by the stopwatch's menu
// items): shown, hidden, coloured or greyed, and pulsing while shown.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

class PieIndicator : public engine::Component {
 public:
  float displayAlpha = 0.9f;  // editor data: opacity while shown and coloured
  static constexpr float DISCOLORED_ALPHA = 0.4f;
  static constexpr float PULSE_ALPHA = 0.5f;
  static constexpr float PULSE_SPEED = 0.3f;
  static constexpr float PULSE_INTERVAL = 1.5f;
  static constexpr int PULSE_TIMES = 4;

  engine::Ref<engine::Renderer> renderer;
  int pulseCounter = 0;
  bool visible = false;
  bool isColored = true;
  bool hasDoneInit = false;
  float h = 0.f, s = 0.f, v = 0.f;  // the slice's own colour

  void Init();
  void Show();
  void Hide();
  void SetColored(bool colored, bool pulse);
  void SetAlpha(float alpha);
  void StopPulse();
  void Pulse();
  void OnPulse(float progress, bool finished);

 protected:
  void Awake() override;

 private:
  void ClearAlpha();

  // The material this last cleared and its stamp just after; held, so no other material can
  // take its place at the same address.
  std::shared_ptr<engine::Material> clearedMaterial_;
  uint64_t clearedStamp_ = 0;
};
