#include "core/monobehaviours_extensions.h"

#include "engine/log.h"
#include "engine/time.h"

namespace {

template <class V>
using Blend = std::function<V(V from, V to, float progress)>;

// The routine behind every interpolation: a step now, then one after every frame.
template <class V>
engine::Routine Interpolation(float duration, std::function<void(V, bool)> callback, V from, V to,
                              Blend<V> blend) {
  const double start = engine::Time::timeAsDouble();
  const double end = start + static_cast<double>(duration);
  while (true) {
    const double now = engine::Time::timeAsDouble();
    if (!(now < end)) {
      if (callback) callback(to, true);
      co_return;
    }
    const float p = static_cast<float>((now - start) / static_cast<double>(duration));
    if (callback) callback(blend(from, to, p), false);
    co_await engine::EndOfFrame();
  }
}

engine::Routine Delayed(std::function<void()> action, float delay) {
  co_await engine::WaitForSeconds(delay);
  if (action) action();
}

template <class V>
engine::Coroutine Start(engine::Component* component, float duration,
                        std::function<void(V, bool)> callback, V from, V to, Blend<V> blend) {
  if (!component) {
    engine::Log::Warning("MonobehavioursExtensions: No component to run the interpolation on");
    return {};
  }
  return component->StartCoroutine(
      Interpolation<V>(duration, std::move(callback), from, to, std::move(blend)));
}

template <class V>
Blend<V> ByCurve(Interpolator curve) {
  return [curve](V from, V to, float p) { return InterpolatorValue(curve, from, to, p); };
}

float Eased(Easings::Functions fn, float p) {
  return engine::Mathf::Clamp01(Easings::Interpolate(p, fn));
}

}  // namespace

engine::Coroutine MonobehavioursExtensions::Interpolate(engine::Component* component,
                                                        float duration, FloatCallback callback,
                                                        float from, float to,
                                                        Interpolator interpolator) {
  return Start<float>(component, duration, std::move(callback), from, to,
                      ByCurve<float>(interpolator));
}

engine::Coroutine MonobehavioursExtensions::Interpolate(engine::Component* component,
                                                        float duration, Vector2Callback callback,
                                                        engine::Vector2 from, engine::Vector2 to,
                                                        Interpolator interpolator) {
  return Start<engine::Vector2>(component, duration, std::move(callback), from, to,
                                ByCurve<engine::Vector2>(interpolator));
}

engine::Coroutine MonobehavioursExtensions::Interpolate(engine::Component* component,
                                                        float duration, Vector3Callback callback,
                                                        engine::Vector3 from, engine::Vector3 to,
                                                        Interpolator interpolator) {
  return Start<engine::Vector3>(component, duration, std::move(callback), from, to,
                                ByCurve<engine::Vector3>(interpolator));
}

engine::Coroutine MonobehavioursExtensions::Interpolate(engine::Component* component,
                                                        float duration, FloatCallback callback,
                                                        float from, float to,
                                                        Easings::Functions interpolator) {
  return Start<float>(
      component, duration, std::move(callback), from, to,
      [interpolator](float a, float b, float p) { return a + Eased(interpolator, p) * (b - a); });
}

engine::Coroutine MonobehavioursExtensions::Interpolate(engine::Component* component,
                                                        float duration, Vector2Callback callback,
                                                        engine::Vector2 from, engine::Vector2 to,
                                                        Easings::Functions interpolator) {
  return Start<engine::Vector2>(
      component, duration, std::move(callback), from, to,
      [interpolator](engine::Vector2 a, engine::Vector2 b, float p) {
        float e = Eased(interpolator, p);
        return engine::Vector2{a.x + e * (b.x - a.x), a.y + e * (b.y - a.y)};
      });
}

engine::Coroutine MonobehavioursExtensions::Interpolate(engine::Component* component,
                                                        float duration, Vector3Callback callback,
                                                        engine::Vector3 from, engine::Vector3 to,
                                                        Easings::Functions interpolator) {
  return Start<engine::Vector3>(
      component, duration, std::move(callback), from, to,
      [interpolator](engine::Vector3 a, engine::Vector3 b, float p) {
        float e = Eased(interpolator, p);
        return engine::Vector3{a.x + e * (b.x - a.x), a.y + e * (b.y - a.y), a.z + e * (b.z - a.z)};
      });
}

engine::Coroutine MonobehavioursExtensions::PlayDelayed(engine::Component* component,
                                                        std::function<void()> action, float delay) {
  if (!component) {
    engine::Log::Warning("MonobehavioursExtensions: No component to run the delayed call on");
    return {};
  }
  return component->StartCoroutine(Delayed(std::move(action), delay));
}
