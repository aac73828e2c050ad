/*
 * Runs value interpolations and delayed calls as coroutines on a caller's component. Interpolate
 * passes through Start, which checks the component and launches the Interpolation routine; that
 * routine measures elapsed game time and picks the Blend overload for the curve's type. The
 * callback is moved into the routine, so it lives as long as the routine does.
 */
#include "core/monobehaviours_extensions.h"

#include "engine/log.h"
#include "engine/time.h"

namespace {

// The value at `progress` along each kind of curve, called directly by the routine's steps.
template <class V>
V Blend(Interpolator curve, V from, V to, float p) {
  return InterpolatorValue(curve, from, to, p);
}

template <class V>
V Blend(Easings::Functions easing, V from, V to, float p) {
  // Clamping the eased factor cuts overshoot: 1.1 becomes 1, which gives the end value.
  const float e = engine::Mathf::Clamp01(Easings::Interpolate(p, easing));
  return from + (to - from) * e;
}

// The routine behind every interpolation: a step now, then one after every frame.
template <class V, class C>
engine::Routine Interpolation(float duration, std::function<void(V, bool)> callback, V from, V to,
                              C curve) {
  const double start = engine::Time::timeAsDouble();
  // Times stay in double so that short steps are not lost late in a long session; only the
  // finished ratio is narrowed to float.
  const double end = start + static_cast<double>(duration);
  while (true) {
    const double now = engine::Time::timeAsDouble();
    // Written as a negation so that a NaN duration also ends at once. Ending here for a duration
    // of 0 also keeps the division below from dividing by zero.
    if (!(now < end)) {
      // Hands over `to` itself, not a blended value, so the end is exact. With duration 0.5 and
      // frames at 0, 0.2, 0.4 and 0.6, progress is 0, 0.4, 0.8, then this call.
      if (callback) callback(to, true);
      co_return;
    }
    const float p = static_cast<float>((now - start) / static_cast<double>(duration));
    if (callback) callback(Blend<V>(curve, from, to, p), false);
    co_await engine::EndOfFrame();
  }
}

engine::Routine Delayed(std::function<void()> action, float delay) {
  co_await engine::WaitForSeconds(delay);
  if (action) action();
}

template <class V, class C>
engine::Coroutine Start(engine::Component* component, float duration,
                        std::function<void(V, bool)> callback, V from, V to, C curve) {
  if (!component) {
    engine::Log::Warning("MonobehavioursExtensions: No component to run the interpolation on");
    return {};
  }
  return component->StartCoroutine(
      Interpolation<V, C>(duration, std::move(callback), from, to, curve));
}

}  // namespace

template <InterpolatedValue V, InterpolationCurve C>
engine::Coroutine MonobehavioursExtensions::Interpolate(
    engine::Component* component, float duration,
    std::type_identity_t<std::function<void(V, bool)>> callback, V from, std::type_identity_t<V> to,
    C curve) {
  return Start<V, C>(component, duration, std::move(callback), from, to, curve);
}

// The template body lives in this source file, so each value and curve pair that the concepts
// admit needs an explicit instantiation here; a new pair without one fails at link time.
#define INTERPOLATE_FOR(V, C)                                                           \
  template engine::Coroutine MonobehavioursExtensions::Interpolate<V, C>(               \
      engine::Component*, float, std::type_identity_t<std::function<void(V, bool)>>, V, \
      std::type_identity_t<V>, C);
INTERPOLATE_FOR(float, Interpolator)
INTERPOLATE_FOR(engine::Vector2, Interpolator)
INTERPOLATE_FOR(engine::Vector3, Interpolator)
INTERPOLATE_FOR(float, Easings::Functions)
INTERPOLATE_FOR(engine::Vector2, Easings::Functions)
INTERPOLATE_FOR(engine::Vector3, Easings::Functions)
#undef INTERPOLATE_FOR

engine::Coroutine MonobehavioursExtensions::PlayDelayed(engine::Component* component,
                                                        std::function<void()> action, float delay) {
  if (!component) {
    engine::Log::Warning("MonobehavioursExtensions: No component to run the delayed call on");
    return {};
  }
  return component->StartCoroutine(Delayed(std::move(action), delay));
}
