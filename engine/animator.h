// Animation state machines, headless: a controller asset (typed parameters, layers of states
// with clips, tags and transitions) and the Animator component that runs one on scaled game
// time. No pose is computed; what the game reads is which state plays, how far it is, and the
// named events its clips fire.
//
//   auto c = std::make_shared<AnimatorController>("Curtain");
//   c->AddBool("isOpen");
//   c->AddState("Closed", closedClip);  // the first state is the default
//   c->AddState("Open", openClip);
//   c->AddTransition("Closed", "Open").When(AnimatorConditionMode::If, "isOpen");
//   go->AddComponent<Animator>()->SetController(c);
//
// A disabled or inactive animator holds still and keeps its state and parameters.
//
// While nothing but clip time can move (no transition can be taken, no clip event fire, no
// parameter, state or speed change), an animator sleeps: the world moves its clip times on,
// and any change, or a frame of another length, wakes it first.
//
// Build a controller completely before handing it to an animator; the animator resolves names
// once, when it takes the controller. Controllers may be shared (a body and a head).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

class Animator;
class GameObject;

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
// "Float", "Int", "Bool" or "Trigger".
const char* ParameterTypeName(AnimatorControllerParameterType type);

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  int nameHash = 0;
  float defaultFloat = 0.f;
  int defaultInt = 0;
  bool defaultBool = false;
};

// A named method call keyed into a clip at `time` seconds.
struct AnimationEvent {
  float time = 0.f;
  std::string functionName;
  std::string stringParameter;
};

struct AnimationClip {
  std::string name;
  float length = 1.f;  // seconds
  bool isLooping = false;
  std::vector<AnimationEvent> events;
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;
inline AnimationClipPtr MakeClip(std::string name, float length, bool loop = false,
                                 std::vector<AnimationEvent> events = {}) {
  return std::make_shared<AnimationClip>(
      AnimationClip{std::move(name), length, loop, std::move(events)});
}

// What the game reads of a playing state.
struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;  // hash of "<layer name>.<state name>"
  int tagHash = 0;
  float normalizedTime = 0.f;  // 1 per clip length; keeps growing past 1 (and per loop)
  float length = 0.f;          // seconds of one run of the state at its own speed
  float speed = 1.f;
  bool loop = false;
  bool IsName(std::string_view name) const;  // short name or full path
  bool IsTag(std::string_view tag) const;
};

// Behaviour attached to a state. Each animator gets its own copy of the prototype given to
// AnimatorState::AddBehaviour, so a behaviour may keep per-animator state.
class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;
  // Runs during the animator's update in which the state was entered (for Play and CrossFade
  // called from game code: the animator's next update).
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*stateInfo*/,
                            int /*layerIndex*/) {}
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.f;
};

struct AnimatorStateTransition {
  std::string destinationState;
  std::vector<AnimatorCondition> conditions;  // all must hold; a trigger used here is consumed
  bool hasExitTime = false;
  float exitTime = 1.f;  // normalised time of the source state; below 1 on a loop: every loop
  float duration = 0.f;  // normalised to the source state's length unless hasFixedDuration
  bool hasFixedDuration = false;
  float offset = 0.f;               // normalised start time in the destination
  bool canTransitionToSelf = true;  // any-state transitions only

  AnimatorStateTransition& When(AnimatorConditionMode mode, std::string parameter,
                                float threshold = 0.f) {
    conditions.push_back({mode, std::move(parameter), threshold});
    return *this;
  }
  AnimatorStateTransition& ExitTime(float normalised) {
    hasExitTime = true;
    exitTime = normalised;
    return *this;
  }
  AnimatorStateTransition& Duration(float value, bool fixedSeconds = false) {
    duration = value;
    hasFixedDuration = fixedSeconds;
    return *this;
  }
};

struct AnimatorState {
  using BehaviourFactory = std::function<std::unique_ptr<StateMachineBehaviour>()>;

  std::string name;
  std::string tag;
  AnimationClipPtr motion;  // none: an empty state of one second
  float speed = 1.f;
  std::deque<AnimatorStateTransition> transitions;  // checked in order
  std::vector<BehaviourFactory> behaviours;

  template <class T>
  void AddBehaviour(T prototype = T{}) {
    behaviours.push_back([p = std::move(prototype)] { return std::make_unique<T>(p); });
  }
};

struct AnimatorControllerLayer {
  std::string name;
  std::deque<AnimatorState> states;
  std::string defaultState;                                 // empty: the first state
  std::deque<AnimatorStateTransition> anyStateTransitions;  // checked before the state's own
};

// The state machine asset.
class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "Controller");
  const std::string& name() const { return name_; }

  void AddFloat(std::string name, float value = 0.f);
  void AddInt(std::string name, int value = 0);
  void AddBool(std::string name, bool value = false);
  void AddTrigger(std::string name);
  const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }

  // Layer 0 ("Base Layer") exists from the start.
  int AddLayer(std::string name);
  AnimatorState& AddState(std::string name, AnimationClipPtr clip = nullptr, int layer = 0);
  void SetDefaultState(std::string name, int layer = 0);
  AnimatorStateTransition& AddTransition(std::string_view from, std::string to, int layer = 0);
  AnimatorStateTransition& AddAnyStateTransition(std::string to, int layer = 0);

  const std::deque<AnimatorControllerLayer>& layers() const { return layers_; }
  // Every distinct clip of every state, in the order first used.
  std::vector<AnimationClipPtr> animationClips() const;

 private:
  AnimatorControllerLayer& Layer(int layer);
  std::string name_;
  std::vector<AnimatorControllerParameter> parameters_;
  std::deque<AnimatorControllerLayer> layers_;
  AnimatorStateTransition scratch_;  // handed out for a bad layer or state, so callers never crash
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// Clip events call methods by name on components of the animator's object. A component
// registers its handler for a method name (typically in Awake); handlers die with their owner.
class AnimationEventRegistry {
 public:
  using Handler = std::function<void(const std::string& argument)>;
  static void Register(Component* owner, std::string methodName, Handler handler);
  static void Unregister(const Component* owner, std::string_view methodName);
  // Calls every live handler of `methodName` whose owner sits on `target`, in registration
  // order; answers how many ran.
  static int Send(const GameObject* target, std::string_view methodName,
                  const std::string& argument);
};

// A parameter name with its hash worked out once, for callers that use the same parameter
// every frame. Reads and writes through it behave exactly as those by the plain name.
struct AnimatorParameterName {
  explicit AnimatorParameterName(std::string text);
  std::string name;
  int hash;

 private:
  friend class Animator;
  // The name's place in the last two parameter tables it was looked up in (a body and a head
  // are set together), each table known by the number its animator drew when it took it.
  struct Seen {
    uint64_t table = 0;  // 0: none
    int index = -1;
  };
  mutable Seen seen_[2];
  mutable uint8_t nextSeen_ = 0;
};

class Animator : public Component {
 public:
  // A stable 31-bit hash of a name (never negative, 0 only by chance).
  static int StringToHash(std::string_view name);

  Animator();
  ~Animator() override;

  // Takes the controller: parameters to their defaults, every layer in its default state.
  void SetController(AnimatorControllerPtr controller);
  const AnimatorControllerPtr& runtimeAnimatorController() const { return controller_; }
  std::vector<AnimationClipPtr> animationClips() const;

  const std::vector<AnimatorControllerParameter>& parameters() const;
  int parameterCount() const { return static_cast<int>(parameters().size()); }
  // The controller's first parameter of that name, or none; no warning for a missing one, so
  // callers may poll for parameters a machine may not have.
  const AnimatorControllerParameter* FindParameter(std::string_view name) const;
  const AnimatorControllerParameter* FindParameter(const AnimatorParameterName& name) const;
  // The value of the Bool parameter of that name; false, and no warning, when the controller's
  // first parameter of the name is not a Bool or there is none.
  // Polled for a handful of names many times a frame: the remembered place is read here.
  bool GetBoolIfPresent(const AnimatorParameterName& name) const {
    if (!controller_) return false;
    const int idx = ParamIndex(name);
    if (idx >= 0)
      return params_[idx].type == AnimatorControllerParameterType::Bool && params_[idx].b;
    return GetBoolOutsideTable(name);
  }
  // Whether SetBool(name, value) would find its parameter already holding `value` (so would
  // change nothing and warn of nothing); no warning either way.
  bool HoldsBool(const AnimatorParameterName& name, bool value) const;

  // Unknown names and wrong types are logged as warnings and read as 0 / false.
  void SetFloat(std::string_view name, float value);
  void SetFloat(int hash, float value);
  float GetFloat(std::string_view name) const;
  float GetFloat(int hash) const;
  void SetInteger(std::string_view name, int value);
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name) const;
  int GetInteger(int hash) const;
  void SetBool(std::string_view name, bool value);  // also sets or clears a trigger
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name) const;  // also reads a trigger
  bool GetBool(int hash) const;
  void SetFloat(const AnimatorParameterName& name, float value);
  void SetBool(const AnimatorParameterName& name, bool value);
  bool GetBool(const AnimatorParameterName& name) const;
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);

  // Jumps to a state at once (layer -1: the first layer holding it). Without a time a new
  // state starts at 0 and the playing one carries on.
  static constexpr float kNoTime = -std::numeric_limits<float>::infinity();
  void Play(std::string_view stateName, int layer = -1, float normalizedTime = kNoTime);
  void Play(int stateHash, int layer = -1, float normalizedTime = kNoTime);
  // Blends from the playing state to another over a duration normalised to the length of the
  // state being left (0: at once). A transition already running is finished first.
  void CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = 0.f);
  void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                 float normalizedTimeOffset = 0.f);
  bool HasState(int layer, int stateHash) const;

  // Where the parameters stand: the table taken with the controller (drawn anew, unique across
  // animators, by every SetController) and a count bumped whenever a parameter may have come to
  // hold another value (one set to a new value, a trigger used up). While it reads the same,
  // every parameter still holds the value it held.
  struct ParameterStamp {
    uint64_t table = 0;
    uint64_t version = 0;
    bool operator==(const ParameterStamp&) const = default;
  };
  ParameterStamp parameterStamp() const { return {paramTable_, paramsVersion_}; }
  // Bumped whenever the parameter stamp of any animator moves: while it reads the same, every
  // animator's parameters still hold the values they held.
  static uint64_t ParameterChanges() { return parameterChanges_; }

  // During a transition the current state is the one being left and the next the one entered.
  // A bad layer reads as an empty info (hash 0).
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  int layerCount() const { return static_cast<int>(layers_.size()); }

  float speed() const { return speed_; }
  void SetSpeed(float value);
  bool applyRootMotion() const { return applyRootMotion_; }
  void SetApplyRootMotion(bool value) { applyRootMotion_ = value; }

  // This animator's instances of a state behaviour type.
  template <class T>
  T* GetBehaviour() const {
    for (auto& layer : behaviours_)
      for (auto& state : layer)
        for (auto& b : state)
          if (auto* t = dynamic_cast<T*>(b.get())) return t;
    return nullptr;
  }

 protected:
  void Update() override;

 private:
  struct Param {
    AnimatorControllerParameterType type;
    float f = 0.f;
    int i = 0;
    bool b = false;
  };
  struct ResolvedCondition {
    AnimatorConditionMode mode;
    int param;  // -1: unknown, never holds
    float threshold;
  };
  struct ResolvedTransition {
    const AnimatorStateTransition* source;
    int destination;  // -1: unknown, never taken
    std::vector<ResolvedCondition> conditions;
  };
  struct StateRun {
    const AnimatorState* state = nullptr;
    int shortHash = 0;
    int fullHash = 0;
    int tagHash = 0;
    std::vector<ResolvedTransition> transitions;
  };
  struct LayerRun {
    std::vector<StateRun> states;
    std::vector<ResolvedTransition> anyState;
    int current = -1;
    float currentTime = 0.f;   // normalised
    bool currentFresh = true;  // not advanced since entered: events at the start time fire
    int next = -1;
    float nextTime = 0.f;
    bool nextFresh = true;
    float transitionElapsed = 0.f;  // seconds
    float transitionDuration = 0.f;
    std::vector<int> pendingEnters;
    // While `quietState` plays, the parameters stay at version `quietParams` and the clip time
    // is below `quietUntil`, no transition or clip event can happen: an update only moves the
    // time on. Set after an update that took no transition; any jump of state or time clears it.
    int quietState = -1;
    uint64_t quietParams = 0;
    float quietUntil = 0.f;
    float quietDt = -1.f;  // the frame time `quietStep` was worked out for
    float quietStep = 0.f;
  };
  // How a caller named a parameter, for warnings: the text is made only when one is written.
  struct ParamLabel {
    std::string_view name;
    int hash = 0;
    bool byHash = false;
    static ParamLabel Of(std::string_view n) { return {n, 0, false}; }
    static ParamLabel Of(int h) { return {{}, h, true}; }
  };
  int ParamIndex(std::string_view name) const { return ParamIndex(name, StringToHash(name)); }
  int ParamIndex(std::string_view name, int hash) const;
  int ParamIndex(const AnimatorParameterName& name) const {
    for (const AnimatorParameterName::Seen& seen : name.seen_)
      if (seen.table == paramTable_) return seen.index;
    return LookUpAndRemember(name);
  }
  // The name's place in this animator's table, remembered in the name.
  int LookUpAndRemember(const AnimatorParameterName& name) const;
  // GetBoolIfPresent of a name not in the table.
  bool GetBoolOutsideTable(const AnimatorParameterName& name) const;
  const AnimatorControllerParameter* FindParameter(std::string_view name, int hash) const;
  int ParamIndexByHash(int hash) const;
  // The index when the parameter exists with the wanted type, else -1 after a warning.
  int Check(int index, ParamLabel label, AnimatorControllerParameterType want,
            bool allowTrigger) const;
  std::string LabelText(ParamLabel label) const;
  std::string HashLabel(int hash) const;
  void SetFloatAt(int index, ParamLabel label, float v);
  float GetFloatAt(int index, ParamLabel label) const;
  void SetIntAt(int index, ParamLabel label, int v);
  int GetIntAt(int index, ParamLabel label) const;
  void SetBoolAt(int index, ParamLabel label, bool v);
  void SetTriggerAt(int index, ParamLabel label, bool v);
  bool GetBoolAt(int index, ParamLabel label) const;

  bool FindState(int stateHash, int& layer, int& state) const;
  void WarnNoState(std::string_view label) const;
  void PlayAt(int layer, int state, float normalizedTime);
  void CrossFadeAt(int layer, int state, float duration, bool fixedSeconds, float offset);
  void FinishTransition(LayerRun& l);
  void StartTransition(int layerIndex, const ResolvedTransition& t);
  bool ConditionsHold(const ResolvedTransition& t) const;
  bool ExitTimeReached(const LayerRun& l, const ResolvedTransition& t, float prevTime) const;
  float StateLength(const StateRun& s) const;
  AnimatorStateInfo InfoOf(const LayerRun& l, int state, float time) const;
  void Advance(const StateRun& s, float& time, bool& fresh, float dt,
               std::vector<const AnimationEvent*>& fired) const;
  void RunPendingEnters(int layerIndex);
  void PassWhenIdle();
  // A parameter takes a new value.
  void Changed();
  void Sleep();
  void UpdateLayer(int layerIndex, float dt);
  // The clip step of a quiet layer this frame, or none (0) when it needs a full update.
  float QuietStep(LayerRun& l, float dt) const;
  // The clip time from which, as things stand, a transition or clip event could happen.
  float QuietUntil(const LayerRun& l) const;

  using BehaviourTable =
      std::vector<std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>>>;

  AnimatorControllerPtr controller_;
  std::vector<Param> params_;
  // Beside params_: each one's name hash, name and place in the controller's list. The first
  // parameter of a hash wins, so a scan of the hashes finds a name's parameter.
  std::vector<int> paramHashes_;
  std::vector<std::string> paramNames_;
  std::vector<size_t> paramSources_;
  size_t controllerParamCount_ = 0;  // the controller's list when taken
  std::vector<LayerRun> layers_;
  BehaviourTable behaviours_;
  BehaviourTable retired_;      // replaced while one of them ran; freed on the next update
  uint64_t generation_ = 0;     // bumped by SetController
  uint64_t paramTable_ = 0;     // drawn anew, unique across animators, by every SetController
  uint64_t paramsVersion_ = 0;  // bumped whenever a parameter changes value (awake)
  static inline uint64_t parameterChanges_ = 0;
  int callbackDepth_ = 0;
  float speed_ = 1.f;
  bool applyRootMotion_ = false;
};

}  // namespace engine
