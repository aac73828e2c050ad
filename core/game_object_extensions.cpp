/*
 * Helpers that act on a game object: a guarded interpolation, screen conversions, turning and
 * placing, the hierarchy path, and switches for what is drawn or touched beneath it. Each checks
 * its pointers first and, on null, logs a warning and returns without effect. Only Interpolate
 * keeps state between calls: a single slot lets one interpolation run at a time, and a token ties
 * the slot to the routine that took it.
 */
#include "core/game_object_extensions.h"

#include <cmath>
#include <memory>
#include <vector>

#include "core/monobehaviours_extensions.h"
#include "core/vector_extensions.h"
#include "engine/borrowed_vector.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/ui_widgets.h"
#include "engine/world.h"

namespace {

// Returns void so that a void helper can warn and leave in one return statement.
void MissingObject(const char* operation) {
  engine::Log::Warning(std::string("GameObjectExtensions: ") + operation + " needs a game object");
}

// The one program-wide game-object interpolation. `token` names the occupant, so that only its
// own routine can free the slot.
struct Slot {
  // Can remain true after the object is destroyed, so Interpolate tests it together with the
  // object.
  bool busy = false;
  // Raised at each start and each world reset, so an older routine can be told from the present
  // occupant.
  uint64_t token = 0;
  engine::Ref<engine::GameObject> object;
};

Slot& TheSlot() {
  static Slot slot;
  static const bool reset = (engine::World::AddResetHook([] {
                               Slot& s = TheSlot();
                               s.busy = false;
                               s.object.Reset();
                               // Makes guards from before the reset outdated: a routine holding
                               // token 5 finds 6 and can't free a slot taken later.
                               ++s.token;
                             }),
                             true);
  (void)reset;
  return slot;
}

// Lives in the routine's frame (inside its callback); the engine destroys the frame however the
// routine ends, and with it this guard, which frees the slot.
struct SlotRelease {
  explicit SlotRelease(uint64_t t) : token(t) {}
  // A copy would free the slot when it died, while the original routine was still running.
  SlotRelease(const SlotRelease&) = delete;
  SlotRelease& operator=(const SlotRelease&) = delete;
  ~SlotRelease() {
    Slot& s = TheSlot();
    // If the object of token 3 is destroyed, a new interpolation may take the slot with token 4.
    // When the old guard dies, 3 differs from 4 and the newcomer keeps its slot.
    if (s.busy && s.token == token) {
      s.busy = false;
      s.object.Reset();
    }
  }
  const uint64_t token;
};

}  // namespace

// The type_identity_t parameters take no part in deduction: V comes from the start value alone, so
// a plain lambda can be passed as the callback. A refused call returns an empty coroutine and
// never calls the callback.
template <InterpolatedValue V>
engine::Coroutine GameObjectExtensions::Interpolate(
    engine::GameObject* gameObject, engine::Component* component, float duration,
    std::type_identity_t<std::function<void(engine::GameObject*, V, bool)>> callback, V from,
    std::type_identity_t<V> to, Interpolator interpolator) {
  if (!gameObject || !component) {
    engine::Log::Warning("GameObjectExtensions: Interpolate needs a game object and a component");
    return {};
  }
  Slot& slot = TheSlot();
  // The slot holds its object: once that object is gone the slot counts as empty, even while
  // the old routine still runs (its steps then report none, and it cannot free the new one).
  if (slot.busy && slot.object) {
    engine::Log::Notice("Can't start new Interpolation for " + gameObject->name() +
                        " (GameObject) before current one finish");
    return {};
  }
  slot.busy = true;
  slot.object = engine::Ref<engine::GameObject>(gameObject);
  // Shared because std::function copies what it captures: all copies of the step hold the same
  // guard, and the slot is freed when the last one is gone, even if the step never ran.
  auto release = std::make_shared<const SlotRelease>(++slot.token);
  std::function<void(V, bool)> step = [release, callback = std::move(callback)](V value,
                                                                                bool finished) {
    Slot& s = TheSlot();
    // Null once the object is destroyed or another routine owns the slot. The callback is still
    // called, so it must accept a null object.
    engine::GameObject* object = s.token == release->token ? s.object.get() : nullptr;
    if (callback) callback(object, value, finished);
  };
  return MonobehavioursExtensions::Interpolate<V>(component, duration, std::move(step), from, to,
                                                  interpolator);
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here. A new value type needs its own line below.
#define INTERPOLATE_FOR(V)                                                        \
  template engine::Coroutine GameObjectExtensions::Interpolate<V>(                \
      engine::GameObject*, engine::Component*, float,                             \
      std::type_identity_t<std::function<void(engine::GameObject*, V, bool)>>, V, \
      std::type_identity_t<V>, Interpolator);
INTERPOLATE_FOR(float)
INTERPOLATE_FOR(engine::Vector2)
INTERPOLATE_FOR(engine::Vector3)
#undef INTERPOLATE_FOR

namespace {

// Calls `visit` with each T on the object and under it, inactive ones included, from a list taken
// before the first call (as GetComponentsInChildren answers it) in storage kept between calls.
template <class T, class F>
void ForEachInChildren(engine::GameObject* gameObject, F&& visit) {
  thread_local std::vector<T*> storage;
  engine::BorrowedVector<T*> found(storage);
  gameObject->GetComponentsInChildren<T>(*found, true);
  for (T* c : *found) visit(c);
}

// Snaps a channel to the nearest of 256 levels after clamping it: 0.5 becomes 128/255, about
// 0.502, and 1.2 becomes 1.
float RoundTo8Bit(float channel) {
  return std::round(engine::Mathf::Clamp01(channel) * 255.f) / 255.f;
}

}  // namespace

engine::Vector3 GameObjectExtensions::GetScreenToWorldPosition(engine::GameObject* gameObject,
                                                               engine::Camera* camera,
                                                               engine::Vector2 screenPos) {
  if (!gameObject || !camera) {
    engine::Log::Warning(
        "GameObjectExtensions: GetScreenToWorldPosition needs a game object and a camera");
    return {};
  }
  // Measured along the world's z axis, which suits a camera looking down that axis: a camera at
  // -10 and an object at 2 give 12.
  float depth = gameObject->transform()->position().z - camera->transform()->position().z;
  return camera->ScreenToWorldPoint({screenPos.x, screenPos.y, depth});
}

engine::Vector3 GameObjectExtensions::GetScreenToLocalPosition(engine::GameObject* gameObject,
                                                               engine::Camera* camera,
                                                               engine::Vector2 screenPos) {
  if (!gameObject || !camera) {
    engine::Log::Warning(
        "GameObjectExtensions: GetScreenToLocalPosition needs a game object and a camera");
    return {};
  }
  // The result is an offset from the object's position along the world axes; the object's rotation
  // and scale aren't applied.
  return GetScreenToWorldPosition(gameObject, camera, screenPos) -
         gameObject->transform()->position();
}

void GameObjectExtensions::TurnToZ(engine::GameObject* gameObject, engine::Vector2 pos) {
  if (!gameObject) return MissingObject("TurnToZ");
  TurnToZ(gameObject, VectorExtensions::AngleFromUp(pos));
}

void GameObjectExtensions::TurnToZ(engine::GameObject* gameObject, float angle) {
  if (!gameObject) return MissingObject("TurnToZ");
  gameObject->transform()->SetEulerZ(angle);
}

void GameObjectExtensions::TurnToLocalZ(engine::GameObject* gameObject, float angle) {
  if (!gameObject) return MissingObject("TurnToLocalZ");
  TurnToLocalZ(gameObject->transform(), angle);
}

void GameObjectExtensions::TurnToLocalZ(engine::Transform* transform, float angle) {
  if (!transform) return MissingObject("TurnToLocalZ");
  // Read first so that x and y keep their present local angles.
  engine::Vector3 e = transform->localEulerAngles();
  transform->SetLocalEulerAngles({e.x, e.y, angle});
}

void GameObjectExtensions::SetPositionByAngle(engine::GameObject* gameObject, float angleDegrees,
                                              float distance) {
  if (!gameObject) return MissingObject("SetPositionByAngle");
  engine::Transform* t = gameObject->transform();
  // The angle counts from up towards the right, hence sine for x and cosine for y. At distance 2,
  // 0 degrees gives (0, 2) and 90 degrees gives (2, 0). The local z is kept.
  float a = angleDegrees * engine::Mathf::Deg2Rad;
  t->SetLocalPosition({std::sin(a) * distance, std::cos(a) * distance, t->localPosition().z});
}

// Walks up to the root and puts each parent's name in front, as in "Root/Panel/Button". An object
// without a parent gives just its own name.
std::string GameObjectExtensions::GetPath(engine::GameObject* gameObject) {
  if (!gameObject) {
    MissingObject("GetPath");
    return {};
  }
  std::string path = gameObject->name();
  for (engine::Transform* p = gameObject->transform()->parent(); p; p = p->parent())
    path = p->gameObject()->name() + "/" + path;
  return path;
}

// Switches components, not the objects, which stay active. Showing enables every match, including
// components that were switched off separately before.
void GameObjectExtensions::SetVisibility(engine::GameObject* gameObject, bool visible) {
  if (!gameObject) return MissingObject("SetVisibility");
  ForEachInChildren<engine::Renderer>(gameObject,
                                      [&](engine::Renderer* r) { r->SetEnabled(visible); });
  ForEachInChildren<engine::Collider>(gameObject,
                                      [&](engine::Collider* c) { c->SetEnabled(visible); });
  ForEachInChildren<engine::Image>(gameObject, [&](engine::Image* i) { i->SetEnabled(visible); });
  ForEachInChildren<engine::Label>(gameObject, [&](engine::Label* l) { l->SetEnabled(visible); });
}

void GameObjectExtensions::SetColliderEnabled(engine::GameObject* gameObject, bool colliderOn) {
  if (!gameObject) return MissingObject("SetColliderEnabled");
  ForEachInChildren<engine::Collider>(gameObject,
                                      [&](engine::Collider* c) { c->SetEnabled(colliderOn); });
}

// Fades mesh renderers only; images and labels keep their alpha.
void GameObjectExtensions::SetFade(engine::GameObject* gameObject, uint8_t alphaValue) {
  if (!gameObject) return MissingObject("SetFade");
  ForEachInChildren<engine::MeshRenderer>(gameObject, [&](engine::MeshRenderer* r) {
    // The colour property is looked up on the shared material, so a renderer without it is left
    // before material() is asked for.
    std::shared_ptr<engine::Material> shared = r->sharedMaterial();
    if (!shared || !shared->HasColor("_Color")) return;
    std::shared_ptr<engine::Material> m = r->material();
    engine::Color c = m->GetColor("_Color");
    // An alphaValue of 128 gives about 0.502, on the same 8-bit scale to which the other channels
    // are rounded.
    m->SetColor("_Color", {RoundTo8Bit(c.r), RoundTo8Bit(c.g), RoundTo8Bit(c.b),
                           static_cast<float>(alphaValue) / 255.f});
  });
}
