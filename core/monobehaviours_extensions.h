// Interpolations and delayed calls that run as routines of a component: they follow scaled game
// time and stop, without a last callback, when the component's object is deactivated or
// destroyed or its routines are stopped.
//
//   MonobehavioursExtensions::Interpolate(this, 0.5f, [this](float a, bool done) { Fade(a); },
//                                          0.f, 1.f, Interpolator::Smooth);
//   MonobehavioursExtensions::PlayDelayed(this, [this] { Next(); }, 2.f);
#pragma once

#include <concepts>
#include <functional>
#include <type_traits>

#include "core/easings.h"
#include "core/interpolator.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/routine.h"

// The values an interpolation runs between, and the curves it follows.
template <class V>
concept InterpolatedValue =
    std::same_as<V, float> || std::same_as<V, engine::Vector2> || std::same_as<V, engine::Vector3>;
template <class C>
concept InterpolationCurve = std::same_as<C, Interpolator> || std::same_as<C, Easings::Functions>;

class MonobehavioursExtensions {
 public:
  using FloatCallback = std::function<void(float value, bool finished)>;
  using Vector2Callback = std::function<void(engine::Vector2 value, bool finished)>;
  using Vector3Callback = std::function<void(engine::Vector3 value, bool finished)>;

  // One step at once, inside the call (progress 0), then one at the end of every frame, the
  // last with (to, true) at the first frame end at or after start + duration. A duration of 0
  // or less calls (to, true) at once. With an easing, the eased progress is clamped to 0..1, so
  // overshooting curves are cut at the end points.
  template <InterpolatedValue V, InterpolationCurve C>
  static engine::Coroutine Interpolate(engine::Component* component, float duration,
                                       std::type_identity_t<std::function<void(V, bool)>> callback,
                                       V from, std::type_identity_t<V> to, C curve);

  // Runs `action` once after `delay` seconds of scaled time; never inside this call.
  static engine::Coroutine PlayDelayed(engine::Component* component, std::function<void()> action,
                                       float delay);
};
