/*
 * Takes an object through a random wait, a hop along its up axis and a fading wobble, then waits
 * again. A phase runs while its timer is above zero and starts the next one by setting that timer.
 * Enabling records the rest pose and begins with a wait.
 */
#include "core/hop_wobble_object.h"

#include <cmath>

#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"

void HopWobbleObject::OnEnable() {
  defaultRot = transform()->localEulerAngles();
  hopStart = transform()->localPosition();
  StartSequence();
}

void HopWobbleObject::StartSequence() {
  waitTimer = engine::Random::Range(MIN_WAIT_TIME, MAX_WAIT_TIME);
  shakeTimer = 0.f;
  hopTimer = 0.f;
}

void HopWobbleObject::OnDisable() {
  // Without this, disabling in mid-hop would make the next OnEnable record the raised position as
  // the rest pose.
  transform()->SetLocalEulerAngles(defaultRot);
  transform()->SetLocalPosition(hopStart);
}

void HopWobbleObject::Update() {
  UpdateWait();
  UpdateHop();
  UpdateWobble();
}

void HopWobbleObject::UpdateWait() {
  if (waitTimer <= 0.f) return;
  waitTimer -= engine::Time::deltaTime();
  if (waitTimer <= 0.f) hopTimer = HOP_DURATION;
}

void HopWobbleObject::UpdateHop() {
  if (hopTimer <= 0.f) return;
  hopTimer -= engine::Time::deltaTime();
  // With 0.25 s left this is sin(PI / 2) = 1, the top of the hop; with no time left it is 0, which
  // ends the hop below.
  const float a = std::sin(engine::Mathf::Clamp(2.f * hopTimer, 0.f, 1.f) * engine::Mathf::PI);
  if (a <= 0.f) {
    transform()->SetLocalPosition(hopStart);
    shakeTimer = SHAKE_DURATION;
    return;
  }
  transform()->SetLocalPosition(hopStart + transform()->up() * (a * hopHeight));
}

void HopWobbleObject::UpdateWobble() {
  if (shakeTimer <= 0.f) return;
  shakeTimer -= engine::Time::deltaTime();
  if (shakeTimer > 0.f) {
    const float p = engine::Mathf::Clamp01(shakeTimer / SHAKE_DURATION);
    const float s = std::sin(p * 2.f * NUM_SHAKE_CYCLES * engine::Mathf::PI);
    // p falls towards 0, so the swing shrinks around 0.5: at p = 0.5, s = 1 gives 0.75 and s = -1
    // gives 0.25.
    const float w = engine::Mathf::Clamp01((p * s + 1.f) * 0.5f);
    transform()->SetLocalEulerAngles(minShakeRot + (maxShakeRot - minShakeRot) * w);
    return;
  }
  transform()->SetLocalEulerAngles(defaultRot);
  waitTimer = engine::Random::Range(MIN_WAIT_TIME, MAX_WAIT_TIME);
  shakeTimer = 0.f;
  hopTimer = 0.f;
}
