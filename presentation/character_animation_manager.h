// The generic director of the character rig: one queue of animation events played one after
// another on the body and head state machines at once, an idle test the game polls, external
// control for cinematics, the random variants of the explaining gesture, and props attached to
// the rig's joints. T is the concrete director (the scene singleton) deriving from it.
//
// Every operation reads the state machines from CharacterAnimGlobals at the time of the call.
// Callbacks are bound to their owners (AnimationCallback): a callback whose owner is gone is
// dropped, never called.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/mono_singleton.h"
#include "engine/animator.h"
#include "engine/event.h"
#include "engine/gameobject.h"
#include "engine/small_pool.h"
#include "presentation/animation_change.h"
#include "presentation/animation_event_info.h"
#include "presentation/animation_event_info_pool.h"
#include "presentation/character_anim_globals.h"
#include "presentation/character_animation_manager_busy_bools.h"

template <class T>
class CharacterAnimationManager : public MonoSingleton<T> {
 public:
  using AnimationChange = CharacterAnimationGlobals::AnimationChange;
  using AnimationEventInfo = CharacterAnimationGlobals::AnimationEventInfo;
  using AnimationEventPtr = CharacterAnimationGlobals::AnimationEventPtr;
  using AnimationCallback = CharacterAnimationGlobals::AnimationCallback;
  using AttachmentItem = CharacterAnimationGlobals::AttachmentItem;
  using AttachmentEventInfo = CharacterAnimationGlobals::AttachmentEventInfo;
  using ConnectionLocation = CharacterAnimationGlobals::ConnectionLocation;
  using ECharConnectionPoint = CharacterAnimationGlobals::ECharConnectionPoint;

  static constexpr const char* PARAM_FORCE_IDLE = "forceIdle";
  static constexpr const char* IDLE_KEY = "Idle";
  static constexpr const char* EXPLANATION_TRIGGER = "explain";
  static constexpr const char* EXPLANATION_INDEX = "explainNumber";
  static constexpr const char* CELEBRATE_PARAM = "celebrate";
  static constexpr int MAIN_ANIM_LAYER = 0;
  // Room kept in an event's id: "Dynamic-" and a parameter name, with ":False".
  static constexpr size_t kEventIdRoom = 48;

  static engine::Event<AnimationEventPtr>& OnAnimationStarted() { return Statics().started; }
  static engine::Event<AnimationEventPtr>& OnAnimationFinished() { return Statics().finished; }
  // Bools that keep the character busy while set: "explain" and "celebrate" to begin with. The
  // list starts afresh with each world, so a director appends its own in Init.
  static CharacterAnimationGlobals::BusyBoolNames& AnimationBooleansThatDenyIdle() {
    return Statics().denyIdle;
  }

  // --- Editor data
  std::vector<AnimationEventPtr> GlobalAnimEvents;
  std::vector<AttachmentItem> AttachmentItems;
  std::vector<AttachmentEventInfo> AttachmentEventsInfo;
  int numExplanationAnims = 2;
  float minChangeExplanationAnimTime = 1.5f;
  float maxChangeExplanationAnimTime = 3.5f;

  // --- Run time
  bool isExternallyControlled = false;
  std::unordered_map<std::string, int> AnimHashCache;
  std::vector<AnimationEventPtr> animationQueue;  // oldest first; a few at most
  AnimationEventPtr animEventInProgress;
  float currAnimDuration = 0.f;
  float currAnimEventTimer = 0.f;
  int explaimnNumberHash = -1;
  int lastExplanationIndex = 0;
  float changeExplanationTimer = 0.f;
  int previousSleepTimeout = 0;

  bool IsIdle() const;
  bool IsAnimEventInProgress() const {
    return animEventInProgress && !animEventInProgress->EventId.empty();
  }
  bool IsCurrentlyExternallyControlled() const { return isExternallyControlled; }
  int ExplainNumberHash();

  // --- The queue
  // A configured event of that id (its callback replaced), else a trigger of that name, else a
  // state of that name that lasts until the body leaves it.
  void QueueAnimation(const std::string& animId, AnimationCallback onComplete = {});
  // A bool change lasting 0.1 s, id "Dynamic-<id>:True" or ":False".
  void QueueAnimation(const std::string& triggerId, bool value, AnimationCallback onComplete = {});
  void QueueAnimation(AnimationEventPtr animEventInfo);
  void PlayNextAnimFromQueue();
  void StopCurrentAnimAndClearQueue(bool doStopVoiceAudio);
  void StopCurrentAnim();
  // Stops the playing event, or removes the first queued one, whose id ends with `animId`.
  void StopAnim(const std::string& animId);
  void ForceToIdle();
  void StartExternalControl();
  void EndExternalControl();
  AnimationEventPtr GetGlobalAnimationEventInfo(const std::string& animEventId) const;
  // A new event, or change, in recycled storage: the guide makes a few at every answer. Each is
  // a new object as make_shared's would be (handles to an earlier one never reach it). An event
  // is a kept one emptied, with room for a run-time id and a couple of changes.
  static AnimationEventPtr NewAnimationEvent() {
    AnimationEventPtr e = CharacterAnimationGlobals::RecycledAnimationEvents::Take();
    e->EventId.reserve(kEventIdRoom);
    e->Changes.reserve(2);
    return e;
  }
  static std::shared_ptr<AnimationChange> NewAnimationChange() {
    return std::allocate_shared<AnimationChange>(engine::SmallAllocator<AnimationChange>());
  }
  int GetAnimHash(const std::string& animName);
  virtual void SetRandomExplainNumnber();

  // --- Props. Pointers answered here point into the editor data or the rig; use them at once.
  void AttachItemsByEvent(const std::string& eventId);
  void AttachItemsByEvent(const AttachmentEventInfo* attachEventInfo);
  void AttachObject(const std::string& itemId, ECharConnectionPoint location, bool doGrow);
  void AttachObject(const AttachmentItem* item, ConnectionLocation* location, bool doGrow);
  void RemoveAttachedItems(const std::string& attachEventId);
  void RemoveAttachedObjects(const AttachmentEventInfo* attachEventInfo);
  void RemoveAttachedItem(ECharConnectionPoint location, float shrinkTime);
  void RemoveAttachedItem(ConnectionLocation* location, float shrinkTime);
  void RemoveAllAttachedItems(bool doShrink);
  void RemoveHandItems(bool doShrink);
  bool HasAttachedItems(const std::string& eventId);
  bool HasAttachedItems(const AttachmentEventInfo* attachEventInfo);
  bool HasAttachedObject(const AttachmentItem* item, const ConnectionLocation* location) const;
  const AttachmentEventInfo* GetAttachmentEvent(const std::string& eventId) const;
  const AttachmentItem* GetAttachmentItem(const std::string& itemId) const;
  ConnectionLocation* GetConnectionLocation(ECharConnectionPoint location) const;
  engine::GameObject* GetItemObject(const AttachmentItem& item, engine::Transform* trans) const;
  void DisposeOfItemObject(engine::GameObject* oldItemObject) const;

 protected:
  void Init() override;
  void Update() override;

  // The variants a new explaining gesture is drawn from, kept between draws.
  std::vector<int> explainCandidates_;

  void OnAnimEventComplete(const AnimationEventPtr& animEventInfo);

 private:
  struct StaticState {
    engine::Event<AnimationEventPtr> started;
    engine::Event<AnimationEventPtr> finished;
    CharacterAnimationGlobals::BusyBoolNames denyIdle{"explain", "celebrate"};
  };
  static StaticState& Statics();

  void UpdateAnimEventTimer();
  void UpdateExplanationAnims();
  void ApplyChange(const AnimationChange& change);
  void SetBoolOnBoth(const std::string& name, bool value);

  // AnimationBooleansThatDenyIdle with each name's hash, kept in step with the list.
  const std::vector<engine::AnimatorParameterName>& DenyIdleNames() const;
  // Whether a busy bool is set on the body; read again only once the body, its parameters or
  // the list of names may have changed.
  bool AnyBusyBool(const engine::Animator& body) const;
  bool ReadBusyBools(const engine::Animator& body, uint64_t namesVersion) const;

  // A bool answer worked out from a state machine's parameters: it holds while the machine, the
  // stamp of its parameters, the count its controller declares and the names read are the same
  // (and only when working it out logged nothing).
  struct ParameterRead {
    const engine::Animator* animator = nullptr;
    engine::Animator::ParameterStamp stamp;
    int declared = -1;
    uint64_t names = 0;
    bool value = false;

    static int Declared(const engine::Animator& a) {
      const engine::AnimatorControllerPtr& c = a.runtimeAnimatorController();
      return c ? static_cast<int>(c->parameters().size()) : 0;
    }
    bool Holds(const engine::Animator& a, uint64_t namesVersion) const {
      return animator == &a && stamp == a.parameterStamp() && names == namesVersion &&
             declared == Declared(a);
    }
    void Keep(const engine::Animator& a, uint64_t namesVersion, bool answer, bool quiet) {
      animator = quiet ? &a : nullptr;
      stamp = a.parameterStamp();
      declared = Declared(a);
      names = namesVersion;
      value = answer;
    }
  };

  int completing_ = 0;  // > 0 while a completed event's callbacks run
  mutable std::vector<engine::AnimatorParameterName> denyIdleNames_;
  mutable uint64_t denyIdleNamesVersion_ = 0;  // the list's version they were made from
  mutable ParameterRead busyRead_;
  ParameterRead explainingRead_;
  // Storage for the snapshots of an event's changes and of a cancelled queue
  // (engine::BorrowedVector).
  std::vector<std::shared_ptr<AnimationChange>> changeScratch_;
  std::vector<AnimationEventPtr> cancelledScratch_;
};

#include "presentation/character_animation_manager_impl.h"
