// One queued animation event of the character: its changes, optional audio, how long it lasts
// and what to run when it ends. Events are shared: a configured event is queued as itself.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/animator.h"
#include "engine/object.h"
#include "presentation/animation_change.h"
#include "presentation/audio_manager.h"

namespace CharacterAnimationGlobals {

// A completion callback bound to the object it belongs to: once that object is gone the
// callback is dropped, never called. Unowned callbacks (plain objects, tests) must say so.
//
//   manager->QueueAnimation("wave", {this, [this] { OnWaved(); }});
class AnimationCallback {
 public:
  AnimationCallback() = default;
  AnimationCallback(std::nullptr_t) {}  // NOLINT: "no callback"
  AnimationCallback(const engine::Object* owner, std::function<void()> fn)
      : owner_(const_cast<engine::Object*>(owner)),
        hasOwner_(owner != nullptr),
        fn_(std::move(fn)) {}
  static AnimationCallback Unowned(std::function<void()> fn) {
    AnimationCallback c;
    c.fn_ = std::move(fn);
    return c;
  }

  // Set, and its owner (when it has one) still there.
  explicit operator bool() const { return fn_ && (!hasOwner_ || owner_.get()); }
  // Runs it when live; answers whether it ran.
  bool Invoke() const {
    if (!*this) return false;
    auto fn = fn_;  // the call may replace this callback
    fn();
    return true;
  }
  void Reset() { *this = AnimationCallback{}; }

 private:
  engine::Ref<engine::Object> owner_;
  bool hasOwner_ = false;
  std::function<void()> fn_;
};

class AnimationEventInfo {
 public:
  std::string EventId;  // run-time events use the prefix "Dynamic-"
  // Applied in order when the event starts. Shared: clones hold the same changes.
  std::vector<std::shared_ptr<AnimationChange>> Changes;
  // Optional audio played when the event starts; its duration replaces the event's.
  std::string audioEventId;
  AudioManager::AudioEventPtr audioEvent;  // used when audioEventId is empty
  // Seconds; the largest float lasts until the body leaves the event's state.
  float AnimEventDuration = 2.f;
  AnimationCallback onComplete;  // run once when the event completes or is stopped

  // Copies every field; the change list is a new list of the same changes.
  void CloneFrom(const AnimationEventInfo& other) { *this = other; }
  bool HasStateChange() const;
  // True when the given body state is one of the event's STATE_ID states. Computes and keeps a
  // change's hash on first use.
  bool DoesMatchState(const engine::AnimatorStateInfo& stateInfo) const;
};
using AnimationEventPtr = std::shared_ptr<AnimationEventInfo>;

}  // namespace CharacterAnimationGlobals
