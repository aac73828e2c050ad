/*
 * Drives an endless chain of jumps on one object. DoACheer picks a height and a side, then starts
 * two interpolations of equal length, one for the sway and one for the jump. Each starts its own
 * return half when it finishes, and the end of the jump's return schedules the next DoACheer. The
 * sway receivers just store displacement; the jump receivers apply it to the transform.
 */
#include "ui/cheering_behaviour.h"

#include <algorithm>

#include "core/monobehaviours_extensions.h"
#include "engine/object.h"
#include "engine/random.h"
#include "engine/transform.h"

void CheeringBehaviour::Awake() {
  // The resting place is taken once, so a jump cut short by disabling does not shift later ones.
  jumpFrom = transform()->localPosition();
  // Seeded from the game's one source, so a seeded run replays the sways.
  random.seed(engine::Random::Generator()());
}

void CheeringBehaviour::OnEnable() { DoACheer(); }

void CheeringBehaviour::OnDisable() {
  CancelInvoke();
  StopAllCoroutines();
}

int CheeringBehaviour::RandomInvert() {
  return std::uniform_int_distribution<int>(0, 1)(random) == 0 ? 1 : -1;
}

void CheeringBehaviour::DoACheer() {
  const float h = engine::Random::Range(minJump, maxJump);
  // A spectator that cannot jump keeps the shortest half-jump rather than dividing by nothing.
  const float v = maxJump > 0.f ? speedFactor * h / maxJump : minDuration;
  // With the defaults, a height of 1.5 gives 1.2 * 1.5 / 3 = 0.6 seconds, while 0.5 gives 0.2,
  // raised to 0.3. Intensity lowers the jump but not its duration, as `h` is not yet scaled here.
  duration = v < minDuration ? minDuration : std::min(v, speedFactor);
  jumpTo = jumpFrom + engine::Vector3(0.f, h * intensity, 0.f);
  swayTarget_ = intensity * maxDisplacement * static_cast<float>(RandomInvert());

  engine::Ref<CheeringBehaviour> self(this);
  MonobehavioursExtensions::Interpolate(
      this, duration,
      [self](float value, bool finished) {
        if (CheeringBehaviour* me = self.get()) me->StartDisplacementMovement(value, finished);
      },
      0.f, swayTarget_, interpolator);
  MonobehavioursExtensions::Interpolate(
      this, duration,
      [self](engine::Vector3 value, bool finished) {
        if (CheeringBehaviour* me = self.get()) me->StartJumpMovement(value, finished);
      },
      jumpFrom, jumpTo, interpolator);
}

void CheeringBehaviour::Sway(float offset) {
  transform()->Translate(transform()->right() * offset);
}

void CheeringBehaviour::StartDisplacementMovement(float value, bool finished) {
  displacement = value;
  if (!finished) return;
  engine::Ref<CheeringBehaviour> self(this);
  MonobehavioursExtensions::Interpolate(
      this, duration,
      [self](float v, bool done) {
        if (CheeringBehaviour* me = self.get()) me->FinishDisplacementMovement(v, done);
      },
      swayTarget_, 0.f, interpolator);
}

void CheeringBehaviour::FinishDisplacementMovement(float value, bool finished) {
  (void)finished;
  displacement = value;
}

void CheeringBehaviour::StartJumpMovement(engine::Vector3 position, bool finished) {
  // Setting the absolute position first discards last frame's sway, so the offset added next does
  // not pile up.
  transform()->SetLocalPosition(position);
  Sway(displacement);
  if (!finished) return;
  engine::Ref<CheeringBehaviour> self(this);
  MonobehavioursExtensions::Interpolate(
      this, duration,
      [self](engine::Vector3 v, bool done) {
        if (CheeringBehaviour* me = self.get()) me->FinishJumpMovement(v, done);
      },
      jumpTo, jumpFrom, interpolator);
}

void CheeringBehaviour::FinishJumpMovement(engine::Vector3 position, bool finished) {
  transform()->SetLocalPosition(position);
  Sway(-displacement);
  if (!finished) return;
  // The random pause lets neighbouring spectators drift out of step.
  Invoke("DoACheer", engine::Random::Range(0.f, maxCheeringInterval), &CheeringBehaviour::DoACheer);
}
