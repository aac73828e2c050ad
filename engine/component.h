// A behaviour attached to a scene object. The world calls the hooks in this order:
// Awake (creation) -> OnEnable -> Start (before the first Update) -> Update / LateUpdate each
// frame -> OnDisable -> OnDestroy. Application focus, pause and quit and the immediate-mode GUI
// pass reach every enabled component on an active object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

// Kinds of component the world keeps listed in hierarchy order, for the lookups that run on
// touch frames (cameras, ray casts, the interface's hit test) and while walking (the nav mesh).
enum class ListedKind : uint8_t { Camera, Collider, UIElement, NavMeshSurface };
inline constexpr size_t kListedKinds = 4;

// Engine classes that lookups ask for often. The constructor of each marks the component with its
// bit, so a lookup for one of them passes over every component without the bit, uncast. The
// listed kinds come first, in ListedKind's order: listing a component marks it too.
enum class ComponentKind : uint8_t {
  Camera,
  Collider,
  UIElement,
  NavMeshSurface,
  Renderer,
  MeshRenderer,
  Graphic,
  Image,
  Label,
};

// What a component's kind bits tell a lookup for T. Beside each marked class, in its own header
// (so that every lookup that can name the whole class sees it), is one of:
//   template <> struct ComponentKindOf<C> : KindIs<ComponentKind::C> {};  // only Cs carry the bit
//   template <> struct ComponentKindOf<C> : KindWithin<ComponentKind::B> {};  // every C carries B
// Any other class is asked of every component by a cast alone.
template <class T>
struct ComponentKindOf {
  static constexpr uint32_t bits = 0;
  static constexpr bool exact = false;
};
template <ComponentKind K>
struct KindIs {
  static constexpr uint32_t bits = 1u << static_cast<unsigned>(K);
  static constexpr bool exact = true;
};
template <ComponentKind K>
struct KindWithin {
  static constexpr uint32_t bits = 1u << static_cast<unsigned>(K);
  static constexpr bool exact = false;
};

// Delayed calls follow scaled game time unless asked to follow unscaled time.
enum class TimeMode { Scaled, Unscaled };

// A clock a sleeping component leaves to the world (see Component::SleepWithClocks).
struct SleepClock {
  float* time;  // the owner's own field, written back when it wakes
  float step;   // added once per frame
  float until;  // the clock wakes its owner instead of reaching this
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  // The object's transform, kept beside the object: it is read many times a frame and is the
  // same for the object's whole life.
  Transform* transform() const { return transform_; }
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // A bit per ComponentKind this component was marked with.
  uint32_t kinds() const { return kinds_; }

  // The class name of the concrete component, without namespaces (e.g. "AudioManager").
  std::string TypeName() const;

  // Lookups on this component's object and hierarchy; see GameObject.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // --- Delayed calls by name. They run while the owner is disabled or inactive and die with it.
  void Invoke(std::string_view methodName, float delay, std::function<void()> call,
              TimeMode mode = TimeMode::Scaled);
  template <class C>
  void Invoke(std::string_view methodName, float delay, void (C::*method)(),
              TimeMode mode = TimeMode::Scaled) {
    static_assert(std::is_base_of_v<Component, C>);
    // Kept as a member pointer rather than wrapped in a callable: no allocation per call.
    InvokeMethod(methodName, delay, static_cast<void (Component::*)()>(method), mode);
  }
  void InvokeMethod(std::string_view methodName, float delay, void (Component::*method)(),
                    TimeMode mode);
  void InvokeRepeating(std::string_view methodName, float delay, float repeatRate,
                       std::function<void()> call, TimeMode mode = TimeMode::Scaled);
  void CancelInvoke(std::string_view methodName);
  void CancelInvoke();
  bool IsInvoking(std::string_view methodName) const;
  bool IsInvoking() const;

  // --- Routines. They stop when the owner's object is deactivated or destroyed.
  // Runs the routine at once up to its first wait. On an inactive object nothing starts and an
  // error is logged.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& routine);
  void StopAllCoroutines();

 protected:
  friend class World;
  friend class GameObject;
  friend class DelayedCalls;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Transforms and other pure data components take no part in the frame loop.
  virtual bool TakesPartInFrames() const { return true; }
  // A component whose Update has nothing to do until something it owns changes may ask the
  // frame walk to pass it by, and must ask again (false) before anything gives that Update work.
  // Being passed by changes nothing else: its place in the walk and its other hooks stay.
  void SetUpdateQuiet(bool quiet);
  bool updateQuiet() const { return updateQuiet_; }
  // A component whose Update would only add a fixed step to some clocks of its own each frame
  // (an animator's clip times, while nothing else can happen) may hand them to the world and be
  // passed by. Every frame of the same scaled delta time, the world adds each step where the
  // owner's Update would have (reads of ClockNow see the sum from the owner's place in the walk
  // on), the same float sums as the owner's. The first frame a sum would reach its `until` or
  // the delta time differs, before the walk, and whenever the owner leaves the frame lists or
  // asks (WakeClocks, SetUpdateQuiet(false)), the times are written back to the owner's fields,
  // the clocks are let go and the owner is walked again. Only a started component in the Update
  // walk that holds none may hand over clocks, with this frame's steps taken, from its Update
  // or later in the frame; it answers whether they were taken.
  bool SleepWithClocks(const SleepClock* clocks, size_t count);
  bool clocksHeld() const { return heldClocks_ >= 0; }
  void WakeClocks();
  // The time of one of the owner's clocks as it stands, held or not.
  float ClockNow(const float& time) const;
  // Called from the constructor of a listed kind's base class.
  void ListAs(ListedKind kind) {
    listedKinds_ |= static_cast<uint8_t>(1u << static_cast<unsigned>(kind));
    kinds_ |= 1u << static_cast<unsigned>(kind);
  }
  // Called from the constructor of the class that ComponentKindOf names with KindIs<kind>.
  void MarkKind(ComponentKind kind) { kinds_ |= 1u << static_cast<unsigned>(kind); }

 private:
  // The per-frame hooks. Override them in any section; the defaults are private so that no
  // override can call them: a default that runs tells the world that the class leaves the hook
  // alone, and the world stops calling it for this component. Out of line, so that the walk
  // calls every hook straight through the table rather than testing for the default first.
  enum FrameHook : uint8_t { kUpdateHook, kLateUpdateHook, kGUIHook, kFrameHooks };
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnGUI();

  GameObject* gameObject_ = nullptr;
  Transform* transform_ = nullptr;  // gameObject_->transform(), or none without an object
  World* world_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;                  // OnEnable ran and OnDisable has not run since
  bool destroyed_ = false;                     // OnDestroy ran
  bool updateQuiet_ = false;                   // the frame walk passes its Update by
  int frameSlot_ = -1;                         // index in the world's frame list while enabled
  int hookSlots_[kFrameHooks] = {-1, -1, -1};  // index in each hook's list while enabled
  uint8_t unusedHooks_ = 0;                    // a bit per FrameHook left to the default
  int startSlot_ = -1;
  int32_t delayedCalls_ = -1;  // the first of its pending delayed calls in the world's table
  int runningRoutines_ = 0;    // its routines not yet done
  uint8_t listedKinds_ = 0;    // a bit per ListedKind
  uint32_t kinds_ = 0;         // a bit per ComponentKind
  // While the world moves some of its clocks on: where they start in its table, how many.
  int32_t heldClocks_ = -1;
  uint8_t heldClockCount_ = 0;
};

// Listing marks a component with the kind bit in the listed kind's place: every listed kind must
// have its ComponentKind there, or a listed component would carry another class's bit.
static_assert(kListedKinds == 4, "give a new listed kind its ComponentKind in the same place");
static_assert(static_cast<unsigned>(ComponentKind::Camera) ==
                  static_cast<unsigned>(ListedKind::Camera) &&
              static_cast<unsigned>(ComponentKind::Collider) ==
                  static_cast<unsigned>(ListedKind::Collider) &&
              static_cast<unsigned>(ComponentKind::UIElement) ==
                  static_cast<unsigned>(ListedKind::UIElement) &&
              static_cast<unsigned>(ComponentKind::NavMeshSurface) ==
                  static_cast<unsigned>(ListedKind::NavMeshSurface));

namespace detail {

// For each class asked for, the concrete types of components last found not to be one of it, in
// a slot per type (by the address of its type_info). A component holds a single Component, so
// whether the cast finds a T in it depends on its concrete type alone: a type found not to be a T
// never is one (a type seen while its constructor runs is that constructor's class, for typeid
// and the cast alike).
template <class T>
inline thread_local const std::type_info* notA[16] = {};

inline size_t NotASlot(const std::type_info* type) {
  return static_cast<size_t>((reinterpret_cast<uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 60);
}

}  // namespace detail

// dynamic_cast<T*>(c), with no cast where the kind bits settle it (a component without T's bit is
// no T, and one with the bit of a class only Ts carry is one) or the component's concrete type was
// already found not to be a T.
template <class T>
T* ComponentCast(Component* c) {
  using Kind = ComponentKindOf<std::remove_cv_t<T>>;
  if constexpr (std::is_base_of_v<std::remove_cv_t<T>, Component>) {
    return c;
  } else {
    if (!c) return nullptr;
    if constexpr (Kind::bits != 0) {
      if (!(c->kinds() & Kind::bits)) return nullptr;
      if constexpr (Kind::exact) return static_cast<T*>(c);
    }
    const std::type_info* type = &typeid(*c);
    const std::type_info*& notA = detail::notA<std::remove_cv_t<T>>[detail::NotASlot(type)];
    if (notA == type) return nullptr;
    T* t = dynamic_cast<T*>(c);
    if (!t) notA = type;
    return t;
  }
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace engine
