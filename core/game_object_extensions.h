// Scene-object helpers: screen and dial placement, turning, paths, visibility of everything an
// object contains, mesh fades, and an interpolation reported with its object (one at a time for
// the whole program).
#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <string>
#include <string_view>

#include "core/interpolator.h"
#include "core/monobehaviours_extensions.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/math.h"
#include "engine/routine.h"
#include "engine/transform.h"

class GameObjectExtensions {
 public:
  using FloatCallback =
      std::function<void(engine::GameObject* gameObject, float value, bool finished)>;
  using Vector2Callback =
      std::function<void(engine::GameObject* gameObject, engine::Vector2 value, bool finished)>;
  using Vector3Callback =
      std::function<void(engine::GameObject* gameObject, engine::Vector3 value, bool finished)>;

  // The world point `camera` shows at `screenPos`, at the object's depth (its world z minus the
  // camera's world z).
  static engine::Vector3 GetScreenToWorldPosition(engine::GameObject* gameObject,
                                                  engine::Camera* camera,
                                                  engine::Vector2 screenPos);
  // That point less the object's world position.
  static engine::Vector3 GetScreenToLocalPosition(engine::GameObject* gameObject,
                                                  engine::Camera* camera,
                                                  engine::Vector2 screenPos);

  // World rotation (current x, current y, the angle of `pos` from up).
  static void TurnToZ(engine::GameObject* gameObject, engine::Vector2 pos);
  // World rotation (current x, current y, `angle`).
  static void TurnToZ(engine::GameObject* gameObject, float angle);
  // Local rotation (current x, current y, `angle`).
  static void TurnToLocalZ(engine::GameObject* gameObject, float angle);
  static void TurnToLocalZ(engine::Transform* transform, float angle);
  // Local position on a dial: 0 degrees straight up, angles clockwise; local z kept.
  static void SetPositionByAngle(engine::GameObject* gameObject, float angleDegrees,
                                 float distance);

  // "Root/Parent/Object".
  static std::string GetPath(engine::GameObject* gameObject);

  // Switches every renderer, collider, interface image and interface label on the object and
  // beneath it, inactive ones included, without deactivating anything.
  static void SetVisibility(engine::GameObject* gameObject, bool visible);
  static void SetColliderEnabled(engine::GameObject* gameObject, bool colliderOn);
  // For every mesh renderer on the object and beneath it whose material has "_Color": alpha
  // becomes alphaValue / 255 and red, green and blue are rounded to 8-bit steps.
  static void SetFade(engine::GameObject* gameObject, uint8_t alphaValue);

  // The T on the descendant at the relative `path` ("Child/Grandchild"), or none.
  template <class T>
  static T* GetComponentAtPath(engine::GameObject* gameObject, std::string_view path) {
    if (!gameObject) return nullptr;
    engine::Transform* t = gameObject->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
  }

  // The interpolation of MonobehavioursExtensions run by `component`, each step reported with
  // `gameObject` (none once that object is gone). Only one runs at a time in the whole program:
  // while one runs on a live object, another is refused with a notice. The slot frees itself
  // whenever the running one ends (finished, stopped, or its component deactivated or
  // destroyed) and counts as empty once its object is destroyed.
  template <InterpolatedValue V>
  static engine::Coroutine Interpolate(
      engine::GameObject* gameObject, engine::Component* component, float duration,
      std::type_identity_t<std::function<void(engine::GameObject*, V, bool)>> callback, V from,
      std::type_identity_t<V> to, Interpolator interpolator);
};
