// One number of the clock face's ring: its label, its glow (a pie slice behind it), fading,
// hiding and the success effect (a burst, a grow-and-shrink and a coin burst).
#pragma once

#include <string>
#include <vector>

#include "activities/kept_visibility.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {
class Animator;
class GameObject;
class Text3D;
}  // namespace engine
class PieIndicator;

class ClockNumberControl : public engine::Component {
 public:
  // Editor data.
  engine::Template numberGlowPrefab;  // kept for the editor
  engine::Template numberExplosionPrefab;
  bool isMinutes = false;
  engine::Ref<PieIndicator> pieIndicator;  // required
  engine::Ref<engine::GameObject> numberGlow;
  engine::Ref<engine::GameObject> numberExplosion;  // the last burst made
  float growTime = 0.3f;
  float shrinkTime = 0.2f;
  float growSize = 0.4f;
  float shrinkSize = 0.2f;
  float time = 0.f;

  engine::Ref<engine::Text3D> text;  // required: the first 3D text in the hierarchy
  engine::Ref<engine::Animator> animator;

  void TurnOnGlow();
  void TurnOffGlow();
  void SetColored(bool colored);
  void SetFaded(bool isFaded);
  void Visible(bool isVisible);
  void Explode();
  void BurstCoins();
  void SetScale(float f);
  // The label as a number; -1 (and a console line) when it is not one.
  int Number() const;
  // 0 and 60 show "00"; 5 shows "05" on a minute number.
  void SetNumber(int value);
  void SetText(const std::string& newText);
  void SetPosition(float angle, float distance);

 protected:
  void Awake() override;

 private:
  engine::Routine ExplodeRoutine();

  KeptVisibility shown_;  // the parts a visibility switch sets
};
