/*
 * Runs layered state machines over animation clips. A controller holds the description, and
 * SetController flattens it into index-based tables that the frame works on. Update either just
 * moves the clip times on, when no layer has anything else due, or takes the layers in order
 * through pending enter callbacks, clip time, transitions, further enters and clip events. Play,
 * CrossFade and the parameter setters change the tables at once but leave callbacks to the update.
 * A callback may swap the controller, so the loops around callbacks compare generation_ and stop
 * once it has moved.
 */
#include "engine/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include "engine/borrowed_vector.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {

namespace {

constexpr int kMaxEnterRounds = 8;         // behaviours that keep re-entering states stop here
constexpr int kMaxCrossingsPerEvent = 64;  // a tiny looping clip on a long frame

const std::string& ObjectName(const Component& c) {
  static const std::string none;
  return c.gameObject() ? c.gameObject()->name() : none;
}

// Callers divide by this to turn seconds into clip runs, so a zero or negative length must not get
// through.
float ClipLength(const AnimatorState& s) {
  // An empty state, or a clip without length, runs as one second.
  if (!s.motion || s.motion->length <= 0.f) return 1.f;
  return s.motion->length;
}

}  // namespace

const char* ParameterTypeName(AnimatorControllerParameterType type) {
  switch (type) {
    case AnimatorControllerParameterType::Float:
      return "Float";
    case AnimatorControllerParameterType::Int:
      return "Int";
    case AnimatorControllerParameterType::Bool:
      return "Bool";
    case AnimatorControllerParameterType::Trigger:
      return "Trigger";
  }
  return "Unknown";
}

bool AnimatorStateInfo::IsName(std::string_view name) const {
  // One hash serves both spellings: a state Idle on the first layer answers to "Idle" and to "Base
  // Layer.Idle", the path SetController builds from layer name, dot and state name.
  int h = Animator::StringToHash(name);
  return h == shortNameHash || h == fullPathHash;
}

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
  return Animator::StringToHash(tag) == tagHash;
}

// --- Controller

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {
  // Layer falls back to the front layer on a bad index, which relies on this one being there from
  // the start.
  layers_.push_back(AnimatorControllerLayer{"Base Layer", {}, {}, {}});
}

void AnimatorController::AddFloat(std::string name, float value) {
  AnimatorControllerParameter p;
  p.nameHash = Animator::StringToHash(name);
  p.name = std::move(name);
  p.type = AnimatorControllerParameterType::Float;
  p.defaultFloat = value;
  parameters_.push_back(std::move(p));
}

void AnimatorController::AddInt(std::string name, int value) {
  AnimatorControllerParameter p;
  p.nameHash = Animator::StringToHash(name);
  p.name = std::move(name);
  p.type = AnimatorControllerParameterType::Int;
  p.defaultInt = value;
  parameters_.push_back(std::move(p));
}

void AnimatorController::AddBool(std::string name, bool value) {
  AnimatorControllerParameter p;
  p.nameHash = Animator::StringToHash(name);
  p.name = std::move(name);
  p.type = AnimatorControllerParameterType::Bool;
  p.defaultBool = value;
  parameters_.push_back(std::move(p));
}

void AnimatorController::AddTrigger(std::string name) {
  AnimatorControllerParameter p;
  p.nameHash = Animator::StringToHash(name);
  p.name = std::move(name);
  p.type = AnimatorControllerParameterType::Trigger;
  parameters_.push_back(std::move(p));
}

int AnimatorController::AddLayer(std::string name) {
  layers_.push_back(AnimatorControllerLayer{std::move(name), {}, {}, {}});
  // The index of the layer just added: the first call on a new controller returns 1, as the base
  // layer holds 0.
  return static_cast<int>(layers_.size()) - 1;
}

AnimatorControllerLayer& AnimatorController::Layer(int layer) {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) {
    Log::Error("AnimatorController: No layer [" + std::to_string(layer) + "] in [" + name_ +
               "]; using the base layer.");
    return layers_.front();
  }
  return layers_[layer];
}

AnimatorState& AnimatorController::AddState(std::string name, AnimationClipPtr clip, int layer) {
  AnimatorState s;
  s.name = std::move(name);
  s.motion = std::move(clip);
  auto& states = Layer(layer).states;
  states.push_back(std::move(s));
  return states.back();
}

void AnimatorController::SetDefaultState(std::string name, int layer) {
  Layer(layer).defaultState = std::move(name);
}

AnimatorStateTransition& AnimatorController::AddTransition(std::string_view from, std::string to,
                                                           int layer) {
  // The source state must have been added before, and the first of that name is used. The
  // destination is kept as a name and looked up in SetController, so it may be added later. The
  // returned reference lets the caller fill in conditions and exit time.
  for (auto& s : Layer(layer).states) {
    if (s.name != from) continue;
    AnimatorStateTransition t;
    t.destinationState = std::move(to);
    s.transitions.push_back(std::move(t));
    return s.transitions.back();
  }
  Log::Error("AnimatorController: No state [" + std::string(from) + "] in [" + name_ +
             "] to start a transition from.");
  // The caller gets something to write to even without a source state. It is blanked on each
  // failure, so settings from an earlier failed call do not show through, and it belongs to no
  // state, so it has no effect on the machine.
  scratch_ = AnimatorStateTransition{};
  return scratch_;
}

AnimatorStateTransition& AnimatorController::AddAnyStateTransition(std::string to, int layer) {
  AnimatorStateTransition t;
  t.destinationState = std::move(to);
  auto& any = Layer(layer).anyStateTransitions;
  any.push_back(std::move(t));
  return any.back();
}

// Each clip is listed once, in the order in which layers and states first use it; clips are told
// apart by pointer, not by name.
std::vector<AnimationClipPtr> AnimatorController::animationClips() const {
  std::vector<AnimationClipPtr> out;
  for (auto& l : layers_)
    for (auto& s : l.states)
      if (s.motion && std::find(out.begin(), out.end(), s.motion) == out.end())
        out.push_back(s.motion);
  return out;
}

// --- Clip event handlers

namespace {

// ownerRaw is compared but not followed, so Unregister can still match an owner whose Ref already
// reads as empty.
struct HandlerEntry {
  Ref<Component> owner;
  const Component* ownerRaw;
  // Shared, so a send can hold the handlers it calls without copying them.
  std::shared_ptr<const AnimationEventRegistry::Handler> fn;
};

// With is_transparent and std::equal_to<>, find takes a string_view without building a
// std::string. This needs equal text to hash alike in both types, which the standard library
// guarantees.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

// Each method name's handlers in registration order: a send looks at its own name's only.
struct HandlerTable {
  std::unordered_map<std::string, std::vector<HandlerEntry>, NameHash, std::equal_to<>> byMethod;
  // The handlers a send is about to call, kept between sends (engine::BorrowedVector).
  std::vector<std::pair<Ref<Component>, std::shared_ptr<const AnimationEventRegistry::Handler>>>
      callScratch;
};

HandlerTable& Handlers() {
  static HandlerTable table;
  static const bool hooked = (World::AddResetHook([] {
                                table.byMethod.clear();
                                table.callScratch.clear();
                              }),
                              true);
  (void)hooked;
  return table;
}

void PruneDead(std::vector<HandlerEntry>& list) {
  std::erase_if(list, [](const HandlerEntry& e) { return !e.owner; });
}

}  // namespace

void AnimationEventRegistry::Register(Component* owner, std::string methodName, Handler handler) {
  if (!owner || !handler) return;
  auto& byMethod = Handlers().byMethod;
  // The whole table is pruned, not just this name's list, so entries of dead owners do not pile up
  // under names that are no longer sent. One owner may register the same name twice; both handlers
  // are then kept and both run.
  for (auto it = byMethod.begin(); it != byMethod.end();) {
    PruneDead(it->second);
    it = it->second.empty() ? byMethod.erase(it) : std::next(it);
  }
  byMethod[std::move(methodName)].push_back(
      {Ref<Component>(owner), owner, std::make_shared<const Handler>(std::move(handler))});
}

void AnimationEventRegistry::Unregister(const Component* owner, std::string_view methodName) {
  auto& byMethod = Handlers().byMethod;
  auto it = byMethod.find(methodName);
  if (it == byMethod.end()) return;
  // Takes out all of the owner's handlers for this name. A send already under way still calls
  // those in its snapshot, as the snapshot holds the handlers themselves and skips just the dead
  // owners.
  std::erase_if(it->second, [&](const HandlerEntry& e) { return e.ownerRaw == owner; });
}

int AnimationEventRegistry::Send(const GameObject* target, std::string_view methodName,
                                 const std::string& argument) {
  if (!target) return 0;
  HandlerTable& table = Handlers();
  auto it = table.byMethod.find(methodName);
  if (it == table.byMethod.end()) return 0;
  // Dead owners must go before the loop below, which follows each owner without testing it. After
  // the snapshot neither the iterator nor the list is touched again, so a handler may cause either
  // to vanish.
  PruneDead(it->second);
  // Snapshot: a handler may register or unregister others while we call.
  BorrowedVector calls(table.callScratch);
  for (const HandlerEntry& e : it->second)
    if (e.owner->gameObject() == target) calls->push_back({e.owner, e.fn});
  int ran = 0;
  for (auto& [owner, fn] : *calls) {
    // A handler called earlier in this loop may have destroyed this owner, so it is tested again
    // right before the call. The skipped one does not count as a receiver.
    if (!owner) continue;
    (*fn)(argument);
    ++ran;
  }
  return ran;
}

// --- Animator

int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  // Clearing the top bit keeps the result from being negative: the start value 2166136261 by
  // itself would come out as 18652613.
  return static_cast<int>(h & 0x7fffffffu);
}

// A new animator has no controller, so it starts out passed over by the frame walk until
// SetController gives it one.
Animator::Animator() { PassWhenIdle(); }
Animator::~Animator() = default;

void Animator::SetController(AnimatorControllerPtr controller) {
  // Sleeping clocks point at currentTime inside layers_, so they are stopped before the layers are
  // cleared below.
  WakeClocks();
  // Tells update loops further up the stack that their references into layers_ and behaviours_ are
  // gone.
  ++generation_;
  // Destroying the lists here could destroy the object whose OnStateEnter made this call. Update
  // frees them once no callback is on the stack.
  if (callbackDepth_ > 0) {
    // One of the old behaviours may be running right now.
    for (auto& l : behaviours_) retired_.push_back(std::move(l));
  }
  behaviours_.clear();
  controller_ = std::move(controller);
  // The number is shared by all animators and not handed out twice. An AnimatorParameterName
  // stores it beside the index it found, so a new number makes indexes remembered for an earlier
  // table stop matching.
  static uint64_t tablesDrawn = 0;
  paramTable_ = ++tablesDrawn;
  ++parameterChanges_;
  PassWhenIdle();
  params_.clear();
  paramHashes_.clear();
  paramNames_.clear();
  paramSources_.clear();
  controllerParamCount_ = 0;
  layers_.clear();
  if (!controller_) return;

  const auto& declared = controller_->parameters();
  controllerParamCount_ = declared.size();
  for (size_t source = 0; source < declared.size(); ++source) {
    const AnimatorControllerParameter& p = declared[source];
    // The test is by hash, so a different name with an equal hash is left out as well; ParamIndex
    // then reports that name as missing instead of returning the wrong parameter.
    if (ParamIndexByHash(p.nameHash) >= 0) continue;  // the first of a name wins
    paramHashes_.push_back(p.nameHash);
    paramNames_.push_back(p.name);
    // Skipped duplicates make the two numberings drift apart: with Speed, Speed, Jump declared,
    // Jump gets table index 1 but source 2. FindParameter needs the source to reach the
    // declaration.
    paramSources_.push_back(source);
    Param v{p.type};
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset whatever default its declaration carries.
    v.b = p.type == AnimatorControllerParameterType::Bool && p.defaultBool;
    params_.push_back(v);
  }

  for (auto& layer : controller_->layers()) {
    LayerRun run;
    for (auto& s : layer.states) {
      StateRun sr;
      // The run tables point into the controller's own states and transitions, so controller_ has
      // to be held for as long as they are used.
      sr.state = &s;
      sr.shortHash = StringToHash(s.name);
      sr.fullHash = StringToHash(layer.name + "." + s.name);
      sr.tagHash = StringToHash(s.tag);
      run.states.push_back(std::move(sr));
    }
    // Names become indexes once, here, so the frame compares no strings; the parameter table must
    // be complete by now. A bad name is reported but kept as -1: an unknown destination is passed
    // over when transitions are chosen, and an unknown parameter makes ConditionsHold fail, so
    // such a transition is not taken.
    auto resolve = [&](const AnimatorStateTransition& t) {
      ResolvedTransition r{&t, -1, {}};
      for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == t.destinationState) {
          r.destination = static_cast<int>(i);
          break;
        }
      if (r.destination < 0)
        Log::Warning("Animator: Transition to unknown state [" + t.destinationState + "] in [" +
                     controller_->name() + "]");
      for (auto& c : t.conditions) {
        int idx = ParamIndex(c.parameter);
        if (idx < 0)
          Log::Warning("Animator: Condition on unknown parameter [" + c.parameter + "] in [" +
                       controller_->name() + "]");
        r.conditions.push_back({c.mode, idx, c.threshold});
      }
      return r;
    };
    for (size_t i = 0; i < layer.states.size(); ++i)
      for (auto& t : layer.states[i].transitions) run.states[i].transitions.push_back(resolve(t));
    for (auto& t : layer.anyStateTransitions) run.anyState.push_back(resolve(t));

    // An empty or unknown default name leaves the first state current; if several states share the
    // name, the last one wins. The enter is queued, not called, so behaviours hear of it in the
    // first update and not from within SetController. A layer without states keeps no current
    // state to enter.
    if (!layer.states.empty()) {
      run.current = 0;
      for (size_t i = 0; i < layer.states.size(); ++i)
        if (!layer.defaultState.empty() && layer.states[i].name == layer.defaultState)
          run.current = static_cast<int>(i);
      run.pendingEnters.push_back(run.current);
    }
    layers_.push_back(std::move(run));

    // Indexed as behaviours_[layer][state], in step with layers_, so every layer and state gets a
    // list even if it stays empty. The objects are made anew for this animator; a factory that
    // returns null adds nothing.
    auto& table = behaviours_.emplace_back();
    for (auto& s : layer.states) {
      auto& list = table.emplace_back();
      for (auto& make : s.behaviours)
        if (auto b = make()) list.push_back(std::move(b));
    }
  }
}

std::vector<AnimationClipPtr> Animator::animationClips() const {
  return controller_ ? controller_->animationClips() : std::vector<AnimationClipPtr>{};
}

const std::vector<AnimatorControllerParameter>& Animator::parameters() const {
  static const std::vector<AnimatorControllerParameter> none;
  return controller_ ? controller_->parameters() : none;
}

// --- Parameters

int Animator::ParamIndexByHash(int hash) const {
  // Machines have a handful of parameters: a scan of packed hashes beats a hash map.
  for (size_t i = 0; i < paramHashes_.size(); ++i)
    if (paramHashes_[i] == hash) return static_cast<int>(i);
  return -1;
}

int Animator::ParamIndex(std::string_view name, int hash) const {
  int idx = ParamIndexByHash(hash);
  // Guard against a hash collision between two different names.
  return idx >= 0 && paramNames_[idx] == name ? idx : -1;
}

int Animator::LookUpAndRemember(const AnimatorParameterName& name) const {
  // Two slots are written in turn, so a name shared by two animators keeps the index for both,
  // while a third pushes out the older one. A miss is remembered too: the table does not gain
  // names until SetController rebuilds it under a new number.
  const int idx = ParamIndex(name.name, name.hash);
  name.seen_[name.nextSeen_] = {paramTable_, idx};
  name.nextSeen_ ^= 1;
  return idx;
}

AnimatorParameterName::AnimatorParameterName(std::string text)
    : name(std::move(text)), hash(Animator::StringToHash(name)) {}

const AnimatorControllerParameter* Animator::FindParameter(std::string_view name) const {
  return FindParameter(name, StringToHash(name));
}

const AnimatorControllerParameter* Animator::FindParameter(
    const AnimatorParameterName& name) const {
  return FindParameter(name.name, name.hash);
}

const AnimatorControllerParameter* Animator::FindParameter(std::string_view name, int hash) const {
  if (!controller_) return nullptr;
  const auto& declared = controller_->parameters();
  // The index stands for the list as taken; a list grown since, or a hash shared by two
  // names, is searched in full.
  if (declared.size() == controllerParamCount_) {
    int idx = ParamIndexByHash(hash);
    if (idx < 0) return nullptr;
    if (paramNames_[idx] == name) return &declared[paramSources_[idx]];
  }
  for (const auto& p : declared)
    if (p.name == name) return &p;
  return nullptr;
}

// Follows controller_ without a test, so the caller must make sure there is one.
bool Animator::GetBoolOutsideTable(const AnimatorParameterName& name) const {
  // A name in the table is the first parameter of the name the controller declares: a list
  // grown since only adds after it, so it is read straight (GetBoolIfPresent). One outside it
  // may have been declared since.
  if (controller_->parameters().size() == controllerParamCount_ && ParamIndexByHash(name.hash) < 0)
    return false;
  const AnimatorControllerParameter* p = FindParameter(name);
  return p && p->type == AnimatorControllerParameterType::Bool && GetBool(name);
}

bool Animator::HoldsBool(const AnimatorParameterName& name, bool value) const {
  // As SetBool finds it: the name in this animator's table, a Bool or a Trigger.
  const int i = ParamIndex(name);
  // Missing names and Float or Int parameters give false for either value, so false does not mean
  // that the parameter holds the opposite. Unlike the getters this logs nothing.
  if (i < 0) return false;
  const AnimatorControllerParameterType type = params_[static_cast<size_t>(i)].type;
  return (type == AnimatorControllerParameterType::Bool ||
          type == AnimatorControllerParameterType::Trigger) &&
         params_[static_cast<size_t>(i)].b == value;
}

std::string Animator::HashLabel(int hash) const {
  if (controller_)
    for (auto& p : controller_->parameters())
      if (p.nameHash == hash) return p.name;
  return "#" + std::to_string(hash);
}

std::string Animator::LabelText(ParamLabel label) const {
  return label.byHash ? HashLabel(label.hash) : std::string(label.name);
}

// The gate for all typed access: it hands back the index, or logs and returns -1, on which setters
// do nothing and getters return zero or false. With allowTrigger, bool access also reaches a
// Trigger; the reverse does not hold, so SetTrigger on a Bool is refused.
int Animator::Check(int index, ParamLabel label, AnimatorControllerParameterType want,
                    bool allowTrigger) const {
  if (index < 0) {
    Log::Warning("Animator: Parameter [" + LabelText(label) + "] does not exist on [" +
                 ObjectName(*this) + "]");
    return -1;
  }
  auto type = params_[index].type;
  if (type == want || (allowTrigger && type == AnimatorControllerParameterType::Trigger))
    return index;
  Log::Warning("Animator: Parameter [" + LabelText(label) + "] on [" + ObjectName(*this) +
               "] is a " + ParameterTypeName(type) + ", not a " + ParameterTypeName(want));
  return -1;
}

void Animator::SetFloatAt(int index, ParamLabel label, float v) {
  int i = Check(index, label, AnimatorControllerParameterType::Float, false);
  if (i < 0) return;
  // Writing the value already held leaves the version alone, so a caller may set a parameter every
  // frame without waking resting layers. A real change wakes them, since it may make a
  // transition's conditions true.
  if (params_[i].f != v) Changed();
  params_[i].f = v;
}
float Animator::GetFloatAt(int index, ParamLabel label) const {
  int i = Check(index, label, AnimatorControllerParameterType::Float, false);
  return i >= 0 ? params_[i].f : 0.f;
}
void Animator::SetIntAt(int index, ParamLabel label, int v) {
  int i = Check(index, label, AnimatorControllerParameterType::Int, false);
  if (i < 0) return;
  if (params_[i].i != v) Changed();
  params_[i].i = v;
}
int Animator::GetIntAt(int index, ParamLabel label) const {
  int i = Check(index, label, AnimatorControllerParameterType::Int, false);
  return i >= 0 ? params_[i].i : 0;
}
void Animator::SetBoolAt(int index, ParamLabel label, bool v) {
  int i = Check(index, label, AnimatorControllerParameterType::Bool, true);
  if (i < 0) return;
  if (params_[i].b != v) Changed();
  params_[i].b = v;
}
// Once set, a trigger stays set until a transition that tests it with If is taken, or until it is
// cleared through ResetTrigger or SetBool. Setting it twice before that counts once.
void Animator::SetTriggerAt(int index, ParamLabel label, bool v) {
  int i = Check(index, label, AnimatorControllerParameterType::Trigger, false);
  if (i < 0) return;
  if (params_[i].b != v) Changed();
  params_[i].b = v;
}
bool Animator::GetBoolAt(int index, ParamLabel label) const {
  // Reading a trigger this way does not use it up.
  int i = Check(index, label, AnimatorControllerParameterType::Bool, true);
  return i >= 0 && params_[i].b;
}

void Animator::SetFloat(std::string_view name, float value) {
  SetFloatAt(ParamIndex(name), ParamLabel::Of(name), value);
}
// A bare hash cannot be checked against a name, so two names with equal hashes are one parameter
// here; the string form above compares the name too.
void Animator::SetFloat(int hash, float value) {
  SetFloatAt(ParamIndexByHash(hash), ParamLabel::Of(hash), value);
}
float Animator::GetFloat(std::string_view name) const {
  return GetFloatAt(ParamIndex(name), ParamLabel::Of(name));
}
float Animator::GetFloat(int hash) const {
  return GetFloatAt(ParamIndexByHash(hash), ParamLabel::Of(hash));
}
void Animator::SetInteger(std::string_view name, int value) {
  SetIntAt(ParamIndex(name), ParamLabel::Of(name), value);
}
void Animator::SetInteger(int hash, int value) {
  SetIntAt(ParamIndexByHash(hash), ParamLabel::Of(hash), value);
}
int Animator::GetInteger(std::string_view name) const {
  return GetIntAt(ParamIndex(name), ParamLabel::Of(name));
}
int Animator::GetInteger(int hash) const {
  return GetIntAt(ParamIndexByHash(hash), ParamLabel::Of(hash));
}
void Animator::SetBool(std::string_view name, bool value) {
  SetBoolAt(ParamIndex(name), ParamLabel::Of(name), value);
}
void Animator::SetBool(int hash, bool value) {
  SetBoolAt(ParamIndexByHash(hash), ParamLabel::Of(hash), value);
}
bool Animator::GetBool(std::string_view name) const {
  return GetBoolAt(ParamIndex(name), ParamLabel::Of(name));
}
bool Animator::GetBool(int hash) const {
  return GetBoolAt(ParamIndexByHash(hash), ParamLabel::Of(hash));
}
void Animator::SetFloat(const AnimatorParameterName& name, float value) {
  SetFloatAt(ParamIndex(name), ParamLabel::Of(name.name), value);
}
void Animator::SetBool(const AnimatorParameterName& name, bool value) {
  SetBoolAt(ParamIndex(name), ParamLabel::Of(name.name), value);
}
bool Animator::GetBool(const AnimatorParameterName& name) const {
  return GetBoolAt(ParamIndex(name), ParamLabel::Of(name.name));
}
void Animator::SetTrigger(std::string_view name) {
  SetTriggerAt(ParamIndex(name), ParamLabel::Of(name), true);
}
void Animator::SetTrigger(int hash) {
  SetTriggerAt(ParamIndexByHash(hash), ParamLabel::Of(hash), true);
}
void Animator::ResetTrigger(std::string_view name) {
  SetTriggerAt(ParamIndex(name), ParamLabel::Of(name), false);
}
void Animator::ResetTrigger(int hash) {
  SetTriggerAt(ParamIndexByHash(hash), ParamLabel::Of(hash), false);
}

// --- States

bool Animator::FindState(int stateHash, int& layer, int& state) const {
  // layer goes in as a request and comes out as the layer found. With three layers, -1 searches 0
  // to 2 and the lowest match wins, 1 searches that layer alone, and 3 fails. On failure layer and
  // state are left as they were.
  int first = layer < 0 ? 0 : layer;
  int last = layer < 0 ? layerCount() - 1 : layer;
  if (layer >= layerCount()) return false;
  for (int li = first; li <= last; ++li) {
    auto& states = layers_[li].states;
    for (size_t si = 0; si < states.size(); ++si)
      if (states[si].shortHash == stateHash || states[si].fullHash == stateHash) {
        layer = li;
        state = static_cast<int>(si);
        return true;
      }
  }
  return false;
}

bool Animator::HasState(int layer, int stateHash) const {
  int state = -1;
  // A negative layer is refused here, where FindState would take it as a search through all
  // layers.
  return layer >= 0 && FindState(stateHash, layer, state);
}

void Animator::WarnNoState(std::string_view label) const {
  Log::Warning("Animator: Unable to find state [" + std::string(label) + "] on [" +
               ObjectName(*this) + "]");
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  int state = -1;
  if (!FindState(StringToHash(stateName), layer, state)) return WarnNoState(stateName);
  PlayAt(layer, state, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
  int state = -1;
  if (!FindState(stateHash, layer, state)) return WarnNoState("#" + std::to_string(stateHash));
  PlayAt(layer, state, normalizedTime);
}

void Animator::PlayAt(int layer, int state, float normalizedTime) {
  WakeClocks();
  LayerRun& l = layers_[layer];
  // Must be worked out before next is cleared. Playing the state already running, without a time,
  // changes nothing; if it was fading out, the fade is dropped and it restarts at 0. An explicit
  // time restarts it in either case.
  bool same = l.current == state && l.next < 0;
  l.next = -1;
  bool restart = !same || normalizedTime != kNoTime;
  if (restart) {
    l.quietState = -1;
    l.current = state;
    l.currentTime = normalizedTime == kNoTime ? 0.f : normalizedTime;
    // Fresh makes Advance count an event lying exactly on the start time, which would otherwise be
    // taken as already passed.
    l.currentFresh = true;
    l.pendingEnters.push_back(state);
  }
}

void Animator::CrossFade(std::string_view stateName, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  int state = -1;
  if (!FindState(StringToHash(stateName), layer, state)) return WarnNoState(stateName);
  CrossFadeAt(layer, state, normalizedTransitionDuration, false, normalizedTimeOffset);
}

void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
  int state = -1;
  if (!FindState(stateHash, layer, state)) return WarnNoState("#" + std::to_string(stateHash));
  CrossFadeAt(layer, state, normalizedTransitionDuration, false, normalizedTimeOffset);
}

void Animator::CrossFadeAt(int layer, int state, float duration, bool fixedSeconds, float offset) {
  WakeClocks();
  LayerRun& l = layers_[layer];
  // A fade in progress is completed at once, so the state that was coming in becomes the one this
  // fade leaves.
  if (l.next >= 0) FinishTransition(l);
  l.quietState = -1;
  float seconds = 0.f;
  // A normalized duration counts in runs of the state being left: 0.25 on a 2 second clip at speed
  // 2 is 0.25 * (2 / 2) = 0.25 seconds.
  if (l.current >= 0)
    seconds = fixedSeconds ? duration : duration * StateLength(l.states[l.current]);
  // Without a state to leave, or without a positive duration, the switch is immediate. The negated
  // test also sends a NaN duration this way.
  if (l.current < 0 || !(seconds > 0.f)) {
    l.current = state;
    l.currentTime = offset;
    l.currentFresh = true;
  } else {
    l.next = state;
    l.nextTime = offset;
    l.nextFresh = true;
    l.transitionElapsed = 0.f;
    l.transitionDuration = seconds;
  }
  l.pendingEnters.push_back(state);
}

void Animator::FinishTransition(LayerRun& l) {
  if (l.next < 0) return;
  l.quietState = -1;
  l.current = l.next;
  // Time and freshness move over with the state, so the clip runs on from where the fade brought
  // it and its start events do not fire again.
  l.currentTime = l.nextTime;
  l.currentFresh = l.nextFresh;
  l.next = -1;
}

float Animator::StateLength(const StateRun& s) const {
  float len = ClipLength(*s.state);
  float sp = std::fabs(s.state->speed);
  // Seconds for one run at the state's own speed, without the animator's speed: a 3 second clip at
  // speed -1.5 gives 2. Speed 0 falls back to the plain length to avoid dividing by zero.
  return sp > 0.f ? len / sp : len;
}

AnimatorStateInfo Animator::InfoOf(const LayerRun& l, int state, float time) const {
  AnimatorStateInfo info;
  // A layer without a current state, or without a fade, passes -1 and gets the default info.
  if (state < 0 || state >= static_cast<int>(l.states.size())) return info;
  const StateRun& s = l.states[state];
  info.shortNameHash = s.shortHash;
  info.fullPathHash = s.fullHash;
  info.tagHash = s.tagHash;
  info.normalizedTime = time;
  info.length = StateLength(s);
  info.speed = s.state->speed;
  info.loop = s.state->motion && s.state->motion->isLooping;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& l = layers_[layer];
  // While the animator sleeps the world moves this time on, so it is read through ClockNow.
  return InfoOf(l, l.current, ClockNow(l.currentTime));
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  const LayerRun& l = layers_[layer];
  // Read directly: a layer in transition has no quiet step and keeps the animator awake, so the
  // clocks do not move nextTime.
  return InfoOf(l, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[layer].next >= 0;
}

// --- The frame

bool Animator::ConditionsHold(const ResolvedTransition& t) const {
  // All conditions must hold, and an empty list holds at once. If and IfNot read b, which stays
  // false on a Float or Int; the other modes see a Bool or Trigger as 1 or 0.
  for (auto& c : t.conditions) {
    if (c.param < 0) return false;
    const Param& p = params_[c.param];
    float value = p.type == AnimatorControllerParameterType::Float ? p.f
                  : p.type == AnimatorControllerParameterType::Int ? static_cast<float>(p.i)
                                                                   : (p.b ? 1.f : 0.f);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
        ok = p.b;
        break;
      case AnimatorConditionMode::IfNot:
        ok = !p.b;
        break;
      case AnimatorConditionMode::Greater:
        ok = value > c.threshold;
        break;
      case AnimatorConditionMode::Less:
        ok = value < c.threshold;
        break;
      case AnimatorConditionMode::Equals:
        ok = value == c.threshold;
        break;
      case AnimatorConditionMode::NotEqual:
        ok = value != c.threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::ExitTimeReached(const LayerRun& l, const ResolvedTransition& t,
                               float prevTime) const {
  const AnimatorStateTransition& tr = *t.source;
  if (!tr.hasExitTime) return true;
  const AnimatorState& s = *l.states[l.current].state;
  bool loop = s.motion && s.motion->isLooping;
  float now = l.currentTime;
  // These cases stay true once the time is reached, so conditions may come true later. The loop
  // case below holds for a single update per run: with exit time 0.75, moving from 1.70 to 1.80
  // gives point 0.75 + floor(1.05) = 1.75, which was just passed; from 1.80 to 1.90 the point is
  // still 1.75, so the answer is false.
  if (!loop || tr.exitTime >= 1.f) return now >= tr.exitTime;
  // A loop offers the exit once per run, at the moment it passes the exit time.
  float point = tr.exitTime + std::floor(now - tr.exitTime);
  return point > prevTime && point <= now;
}

void Animator::Advance(const StateRun& s, float& time, bool& fresh, float dt,
                       std::vector<const AnimationEvent*>& fired) const {
  // Time counts in clip runs, not seconds: 0.1 seconds on a 2 second clip at speed 1 is a step of
  // 0.05.
  float step = dt * s.state->speed / ClipLength(*s.state);
  if (!(step > 0.f)) {
    time += step;  // clip events only fire forwards
    return;
  }
  float from = time, to = time + step;
  if (const auto& clip = s.state->motion) {
    std::vector<std::pair<float, const AnimationEvent*>> hits;
    float len = ClipLength(*s.state);
    for (auto& e : clip->events) {
      float at = e.time / len;
      // The window excludes its start and includes its end, so an event on the border of two
      // updates fires in the first and not in both. A fresh state has no earlier update and
      // includes the start.
      auto passed = [&](float p) { return (fresh ? p >= from : p > from) && p <= to; };
      if (!clip->isLooping) {
        if (passed(at)) hits.push_back({at, &e});
        continue;
      }
      // Skips the runs already behind: an event at 0.25 on the way from 1.9 to 2.3 starts with k =
      // ceil(1.65) = 2 and fires at 2.25. The lower bound of 0 keeps events out of negative time.
      float k = std::max(0.f, std::ceil(from - at));
      for (int n = 0; n < kMaxCrossingsPerEvent && at + k <= to; ++n, k += 1.f)
        if (passed(at + k)) hits.push_back({at + k, &e});
    }
    // Hits were gathered event by event, so a step over a loop's end needs sorting: events at 0.1
    // and 0.9 between 0.8 and 1.2 fire as 0.9, then 1.1. Being stable, the sort keeps clip order
    // for equal times.
    std::stable_sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& h : hits) fired.push_back(h.second);
  }
  time = to;
  fresh = false;
}

void Animator::StartTransition(int layerIndex, const ResolvedTransition& t) {
  // Uses up the triggers that let this transition through; a Trigger tested in another mode stays
  // as it is. Layers updated later in the same frame already see it cleared, and the new version
  // ends their rest.
  for (auto& c : t.conditions)
    if (c.param >= 0 && params_[c.param].type == AnimatorControllerParameterType::Trigger &&
        c.mode == AnimatorConditionMode::If && params_[c.param].b) {
      params_[c.param].b = false;
      ++paramsVersion_;
      ++parameterChanges_;
    }
  const AnimatorStateTransition& tr = *t.source;
  CrossFadeAt(layerIndex, t.destination, tr.duration, tr.hasFixedDuration, tr.offset);
}

void Animator::RunPendingEnters(int layerIndex) {
  uint64_t gen = generation_;
  for (int round = 0; round < kMaxEnterRounds; ++round) {
    if (gen != generation_ || layerIndex >= layerCount()) return;
    if (layers_[layerIndex].pendingEnters.empty()) return;
    std::vector<int> entered;
    // OnStateEnter may call Play or CrossFade and queue more enters, so the list is emptied before
    // any call and new entries wait for the next round. What is left after the last round stays
    // queued for a later call.
    entered.swap(layers_[layerIndex].pendingEnters);
    for (int state : entered) {
      const LayerRun& l = layers_[layerIndex];
      // When a state fades into itself it is both next and current; the entering run is the one
      // reported. A state replaced before its enter came up is still announced, with time 0.
      float time = state == l.next ? l.nextTime : state == l.current ? l.currentTime : 0.f;
      AnimatorStateInfo info = InfoOf(l, state, time);
      auto& list = behaviours_[layerIndex][state];
      for (size_t i = 0; i < list.size(); ++i) {
        ++callbackDepth_;
        list[i]->OnStateEnter(*this, info, layerIndex);
        --callbackDepth_;
        // After a swap l and list refer to cleared tables, so nothing more may be read through
        // them.
        if (gen != generation_) return;
      }
    }
    // The list's storage goes back for the next enters, unless new ones came meanwhile.
    if (std::vector<int>& pending = layers_[layerIndex].pendingEnters; pending.empty()) {
      entered.clear();
      pending.swap(entered);
    }
  }
}

// Without a controller and with nothing left to free, Update does nothing: the frame walk may
// pass it by.
void Animator::PassWhenIdle() { SetUpdateQuiet(!controller_ && retired_.empty()); }

void Animator::Changed() {
  WakeClocks();
  ++paramsVersion_;
  ++parameterChanges_;
}

void Animator::SetSpeed(float value) {
  if (value != speed_) WakeClocks();  // the clip steps are worked out for the speed
  speed_ = value;
}

// Every layer has just taken its quiet step: until one of them could do more, the world moves
// the clip times on alone, for as long as the frame time stays the same.
void Animator::Sleep() {
  constexpr size_t kMaxSleepingLayers = 8;
  // Retired behaviours need Update to free them, so the animator stays awake while there are some.
  // With more layers than the array holds it simply goes on updating every frame.
  if (layers_.empty() || layers_.size() > kMaxSleepingLayers || !retired_.empty()) return;
  SleepClock clocks[kMaxSleepingLayers];
  for (size_t i = 0; i < layers_.size(); ++i)
    clocks[i] = {&layers_[i].currentTime, layers_[i].quietStep, layers_[i].quietUntil};
  SleepWithClocks(clocks, layers_.size());
}

float Animator::QuietStep(LayerRun& l, float dt) const {
  // Zero asks for the full update. The mark left by UpdateLayer counts only for the same state and
  // parameter version; a running fade, a fresh start or a queued enter rules it out as well.
  if (l.current < 0 || l.next >= 0 || l.currentFresh || !l.pendingEnters.empty() ||
      l.quietState != l.current || l.quietParams != paramsVersion_)
    return 0.f;
  if (dt != l.quietDt) {
    const AnimatorState& s = *l.states[l.current].state;
    l.quietStep = dt * s.speed / ClipLength(s);  // the same step Advance takes
    l.quietDt = dt;
  }
  const float step = l.quietStep;
  // The limit must stay strictly ahead: at 0.50 with step 0.02 and limit 0.7499 the layer coasts
  // up to 0.74, and the update that would reach 0.76 is done in full.
  return step > 0.f && l.currentTime + step < l.quietUntil ? step : 0.f;
}

float Animator::QuietUntil(const LayerRun& l) const {
  constexpr float kNever = std::numeric_limits<float>::infinity();
  const float now = l.currentTime;
  if (!std::isfinite(now)) return -kNever;
  float until = kNever;
  // The first of `base` + whole numbers above now. Counting up from below, with the same sums
  // the update makes, keeps rounding from skipping one.
  auto nextAbove = [now](float base) {
    // For base 0.25 and now 1.9, k starts at floor(1.65) - 1 = 0 and the loop steps through 0.25
    // and 1.25 to 2.25. At times so large that adding 1 is lost in rounding it gives up, and the
    // layer does not rest.
    float k = std::max(0.f, std::floor(now - base) - 1.f);
    float p = base + k;
    for (int n = 0; p <= now && n < 4; ++n) p = base + (k += 1.f);
    return p > now ? p : -kNever;
  };
  const AnimatorState& state = *l.states[l.current].state;
  const bool loop = state.motion && state.motion->isLooping;
  // A transition whose conditions fail waits for a parameter to change; one whose conditions
  // hold waits for its exit time (without one it would have been taken already).
  auto consider = [&](const ResolvedTransition& t) {
    if (t.destination < 0 || !ConditionsHold(t)) return true;
    const AnimatorStateTransition& tr = *t.source;
    if (!tr.hasExitTime) return false;
    if (!loop || tr.exitTime >= 1.f) {
      if (!(tr.exitTime > now)) return false;
      until = std::min(until, tr.exitTime);
    } else {
      until = std::min(until, nextAbove(tr.exitTime));
    }
    return true;
  };
  // The choice of transitions must match the one in UpdateLayer: one that could be taken there but
  // is left out here would be slept past.
  for (auto& t : l.anyState)
    if ((t.source->canTransitionToSelf || t.destination != l.current) && !consider(t))
      return -kNever;
  for (auto& t : l.states[l.current].transitions)
    if (!consider(t)) return -kNever;
  // Clip events fire forwards only: on a clip that does not loop, those passed are done.
  if (state.motion) {
    const float len = ClipLength(state);
    for (auto& e : state.motion->events) {
      const float at = e.time / len;
      if (!loop) {
        if (at > now) until = std::min(until, at);
      } else {
        until = std::min(until, nextAbove(at));
      }
    }
  }
  // Infinity must leave before the margin is taken off: infinity minus infinity is NaN, which
  // fails every comparison, and the layer would not rest.
  if (until == kNever) return kNever;
  // A margin well above the rounding of the sums above.
  return until - std::max(1e-4f, std::fabs(until) * 1e-6f);
}

void Animator::UpdateLayer(int layerIndex, float dt) {
  // Serves a resting layer when another layer kept the frame from being all quiet.
  if (float step = QuietStep(layers_[layerIndex], dt); step > 0.f) {
    layers_[layerIndex].currentTime += step;
    return;
  }
  uint64_t gen = generation_;
  RunPendingEnters(layerIndex);
  if (gen != generation_) return;
  // Taken after the enters, which may have replaced the tables. Looking before them would leave a
  // dangling reference.
  LayerRun& l = layers_[layerIndex];
  if (l.current < 0) return;

  std::vector<const AnimationEvent*> fired;
  float prev = l.currentTime;
  Advance(l.states[l.current], l.currentTime, l.currentFresh, dt, fired);
  // During a fade both states move on and both fire their events, the outgoing state's first, and
  // no transition is considered. The elapsed time grows by dt, which includes the animator's
  // speed.
  if (l.next >= 0) {
    Advance(l.states[l.next], l.nextTime, l.nextFresh, dt, fired);
    l.transitionElapsed += dt;
    if (l.transitionElapsed >= l.transitionDuration) FinishTransition(l);
  } else {
    // Transitions from any state come before the current state's own, and within each list the
    // first that fits is taken.
    const ResolvedTransition* take = nullptr;
    for (auto& t : l.anyState)
      if (t.destination >= 0 && (t.source->canTransitionToSelf || t.destination != l.current) &&
          ConditionsHold(t) && ExitTimeReached(l, t, prev)) {
        take = &t;
        break;
      }
    if (!take)
      for (auto& t : l.states[l.current].transitions)
        if (t.destination >= 0 && ConditionsHold(t) && ExitTimeReached(l, t, prev)) {
          take = &t;
          break;
        }
    if (take) {
      StartTransition(layerIndex, *take);
    } else {
      // No transition was taken, so the layer may rest until QuietUntil's limit. A callback below
      // that changes a parameter moves the version and so cancels this mark.
      l.quietState = l.current;
      l.quietParams = paramsVersion_;
      l.quietUntil = QuietUntil(l);
      // Forces QuietStep to work out the step again, as the cached one may belong to another
      // state.
      l.quietDt = -1.f;
    }
  }
  RunPendingEnters(layerIndex);

  GameObject* go = gameObject();
  // Events go out after transitions and enters, so a handler already sees the new state. None here
  // is a call that returned 0: the clip named a method that no live component on this object had
  // registered.
  for (const AnimationEvent* e : fired) {
    if (gen != generation_) return;
    ++callbackDepth_;
    int ran = AnimationEventRegistry::Send(go, e->functionName, e->stringParameter);
    --callbackDepth_;
    if (ran == 0)
      Log::Warning("Animator: AnimationEvent [" + e->functionName + "] on [" + ObjectName(*this) +
                   "] has no receiver");
  }
}

void Animator::Update() {
  // The depth test matters if an update is run from inside a callback, when a retired behaviour
  // may still be executing.
  if (callbackDepth_ == 0 && !retired_.empty()) retired_.clear();
  if (!controller_) {
    PassWhenIdle();
    return;
  }
  float dt = Time::deltaTime() * speed_;
  // Most frames nothing but clip time moves: then no layer needs more.
  bool allQuiet = true;
  // All layers are tested before any is moved; moving them during the test would advance some
  // twice when a later layer turns out to need the full update.
  for (LayerRun& l : layers_)
    if (!(QuietStep(l, dt) > 0.f)) {
      allQuiet = false;
      break;
    }
  if (allQuiet) {
    for (LayerRun& l : layers_) l.currentTime += l.quietStep;
    Sleep();
    return;
  }
  AnimatorControllerPtr keep = controller_;  // clip events stay valid if a handler swaps it
  uint64_t gen = generation_;
  for (int i = 0; i < layerCount(); ++i) {
    UpdateLayer(i, dt);
    // After a swap layerCount already describes the new controller, whose layers begin with the
    // next update.
    if (gen != generation_) return;
  }
}

}  // namespace engine
