// The operations of CharacterAnimationManager<T>; included by its header only.
#pragma once

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "core/interpolator.h"
#include "core/log_util.h"
#include "core/monobehaviours_extensions.h"
#include "engine/borrowed_vector.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/text_format.h"
#include "engine/time.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/character_object.h"

namespace character_animation_detail {

using CharacterAnimationGlobals::CharacterAnimGlobals;

// The pieces joined after the prefix, in the log's kept line storage.
template <class... Parts>
inline void Debug(const Parts&... parts) {
  // The arguments are evaluated before this test, so switching DO_DEBUG off saves the joining and
  // logging but not the work of making the pieces.
  if (CharacterAnimGlobals::DO_DEBUG)
    LogUtil::NoticeJoined(CharacterAnimGlobals::LOG_PREFIX, parts...);
}
inline void DebugWarning(const std::string& text) {
  if (CharacterAnimGlobals::DO_DEBUG)
    engine::Log::Warning(std::string(CharacterAnimGlobals::LOG_PREFIX) + text);
}

// The size test comes first because the subtraction would wrap for a tail longer than the text. An
// empty tail matches any text.
inline bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Reads a bool only when the machine has one of that name, so polling never fills the log.
inline bool ReadBool(const engine::Animator* animator, const engine::AnimatorParameterName& name) {
  return animator && animator->GetBoolIfPresent(name);
}

// Whether reading the bool logs nothing: the only read that does is of a bool the controller
// declared after the machine took it. A read that logs is made every time, never remembered.
inline bool ReadsQuietly(const engine::Animator& animator,
                         const engine::AnimatorParameterName& name) {
  const engine::AnimatorControllerParameter* p = animator.FindParameter(name);
  // A missing parameter, or one of another type, counts as quiet. For a bool, the machine must
  // hold it as true or as false; if it holds neither, the read would log.
  return !p || p->type != engine::AnimatorControllerParameterType::Bool ||
         animator.HoldsBool(name, true) || animator.HoldsBool(name, false);
}

inline bool ActiveInHierarchy(const engine::Animator* animator) {
  return animator && animator->gameObject() && animator->gameObject()->activeInHierarchy();
}

}  // namespace character_animation_detail

// The reset assigns into the same object, so references to the list of busy names stay valid
// across worlds. The new list carries a new version, which makes the cached names and answers
// stale.
template <class T>
typename CharacterAnimationManager<T>::StaticState& CharacterAnimationManager<T>::Statics() {
  static StaticState s;
  // Each world starts with no listeners and the two built-in busy bools.
  static const bool reset = (engine::World::AddResetHook([] { s = StaticState{}; }), true);
  (void)reset;
  return s;
}

template <class T>
void CharacterAnimationManager<T>::Init() {
  using CharacterAnimationGlobals::CharacterAnimGlobals;
  // Both subscriptions are owned by this director. A derived director that overrides Init has to
  // call this one, or prop requests made by animations reach nobody.
  CharacterAnimGlobals::OnAttachItem().Add(this,
                                           [this](std::string id) { AttachItemsByEvent(id); });
  CharacterAnimGlobals::OnDetachItem().Add(this,
                                           [this](std::string id) { RemoveAttachedItems(id); });
}

template <class T>
int CharacterAnimationManager<T>::ExplainNumberHash() {
  // -1 means not worked out yet. Should the hash itself be -1, it is merely computed again at each
  // call.
  if (explaimnNumberHash == -1)
    explaimnNumberHash = engine::Animator::StringToHash(EXPLANATION_INDEX);
  return explaimnNumberHash;
}

template <class T>
int CharacterAnimationManager<T>::GetAnimHash(const std::string& animName) {
  // One lookup serves both outcomes: a known name returns its stored hash, a new one is hashed
  // once and kept for later state changes.
  auto it = AnimHashCache.find(animName);
  if (it != AnimHashCache.end()) return it->second;
  int hash = engine::Animator::StringToHash(animName);
  AnimHashCache.emplace(animName, hash);
  return hash;
}

template <class T>
typename CharacterAnimationManager<T>::AnimationEventPtr
CharacterAnimationManager<T>::GetGlobalAnimationEventInfo(const std::string& animEventId) const {
  // The first match wins and null entries are passed over. The answer is the configured event
  // itself, not a copy, so whatever a caller writes to it stays in the editor data.
  for (const auto& e : GlobalAnimEvents)
    if (e && e->EventId == animEventId) return e;
  return nullptr;
}

// --- Queueing

template <class T>
void CharacterAnimationManager<T>::QueueAnimation(const std::string& animId,
                                                  AnimationCallback onComplete) {
  using namespace character_animation_detail;
  engine::Animator* body = CharacterAnimGlobals::CharAnimator();
  if (!body) {
    DebugWarning("Unable to queue animation [" + animId + "]. CharAnimator was null!");
    return;
  }
  // Configured events come before the state machine's own parameters, so an event may share its id
  // with a trigger and take precedence over it.
  if (AnimationEventPtr configured = GetGlobalAnimationEventInfo(animId)) {
    // Assigned even when empty, so a callback left from an earlier request is not called for this
    // one.
    configured->onComplete = std::move(onComplete);
    QueueAnimation(configured);
    return;
  }
  auto e = NewAnimationEvent();
  e->EventId.assign("Dynamic-").append(animId);
  e->onComplete = std::move(onComplete);
  auto change = NewAnimationChange();
  change->AnimId = animId;
  // The event shares this change, so the type chosen further down still reaches it after the push.
  e->Changes.push_back(change);
  for (const auto& p : body->parameters()) {
    if (p.name != animId) continue;
    if (p.type == engine::AnimatorControllerParameterType::Trigger) {
      change->ChangeType = AnimationChange::EAnimationEventType::TRIGGER;
      QueueAnimation(e);
      return;
    }
    engine::Log::Error(animId + " is of type [" + engine::ParameterTypeName(p.type) +
                       "]. You need to supply more parameters.");
  }
  change->ChangeType = AnimationChange::EAnimationEventType::STATE_ID;
  // The largest float marks an event with no fixed end. UpdateAnimEventTimer compares against
  // exactly this value before it watches the body's state, so both places must use the same one.
  e->AnimEventDuration = std::numeric_limits<float>::max();
  QueueAnimation(e);
}

template <class T>
void CharacterAnimationManager<T>::QueueAnimation(const std::string& triggerId, bool value,
                                                  AnimationCallback onComplete) {
  auto e = NewAnimationEvent();
  // The value is part of the id, and StopAnim matches the end of an id: "wave:True" finds
  // "Dynamic-wave:True", while "wave" alone does not.
  e->EventId.assign("Dynamic-").append(triggerId).append(":").append(engine::FormatBool(value));
  auto change = NewAnimationChange();
  change->ChangeType = AnimationChange::EAnimationEventType::SET_BOOL;
  change->AnimId = triggerId;
  change->BoolValue = value;
  e->Changes.push_back(change);
  // The timer has to pass this value, not just reach it: with frames of 0.03 s it reads 0.09 after
  // three and 0.12 after four, so the fourth ends the event. The bool keeps its new value
  // afterwards.
  e->AnimEventDuration = 0.1f;
  e->onComplete = std::move(onComplete);
  QueueAnimation(e);
}

template <class T>
void CharacterAnimationManager<T>::QueueAnimation(AnimationEventPtr animEventInfo) {
  using namespace character_animation_detail;
  if (!animEventInfo) {
    DebugWarning("Unable to queue animation. animEventInfo was null!");
    return;
  }
  // Nothing is queued without a body, and the callback is not called either; callers that wait for
  // it must not count on an answer in that case.
  if (!CharacterAnimGlobals::CharAnimator()) {
    DebugWarning("Unable to queue animation [" + animEventInfo->EventId +
                 "]. CharAnimator was null!");
    return;
  }
  // The event goes through the queue even when it can start at once. In that case its first
  // changes and the started event happen before this call returns.
  animationQueue.push_back(animEventInfo);
  // While a finished event's callbacks run, the next event waits until they have returned.
  if (!IsAnimEventInProgress() && completing_ == 0)
    PlayNextAnimFromQueue();
  else
    Debug("Animation event [", animEventInfo->EventId, "] was added to the queue.");
}

// Starts the oldest playable event and returns. Entries that are null, or that come up while there
// is no body, are dropped one by one without calling their callbacks, until one starts or the
// queue is empty.
template <class T>
void CharacterAnimationManager<T>::PlayNextAnimFromQueue() {
  using namespace character_animation_detail;
  while (!animationQueue.empty()) {
    AnimationEventPtr e = animationQueue.front();
    // Removed before any change is applied, so code reached from a change sees a queue that holds
    // only the events still waiting.
    animationQueue.erase(animationQueue.begin());
    if (!e) continue;
    if (!CharacterAnimGlobals::CharAnimator()) {
      DebugWarning("Character Animator has become null! Cannot play animation [" + e->EventId +
                   "]");
      continue;
    }
    Debug("Starting animation event [", e->EventId, "].");
    // Set before the changes are applied: whatever they lead to already sees the character as
    // busy, and an event queued from there waits its turn.
    animEventInProgress = e;
    currAnimDuration = e->AnimEventDuration;
    {
      engine::BorrowedVector changes(changeScratch_);  // a change may lead to code that edits it
      changes->assign(e->Changes.begin(), e->Changes.end());
      // Untimed changes, and timed ones at zero or below, happen here. Those with a positive time
      // are left to UpdateAnimEventTimer, so the two conditions together must cover each change
      // exactly once.
      for (const auto& change : *changes)
        if (change && (!change->IsTimed() || change->ChangeTime <= 0.f)) ApplyChange(*change);
    }

    // Sound decides the length: what PlaySfx returns replaces the event's own duration, and
    // audioEventId is preferred over audioEvent. Without an audio manager the length is 0, so the
    // event ends at the first frame that moves the timer.
    if (!e->audioEventId.empty()) {
      AudioManager* audio = AudioManager::Instance();
      currAnimDuration = audio ? audio->PlaySfx(e->audioEventId) : 0.f;
    } else if (e->audioEvent && !e->audioEvent->AudioEventId.empty()) {
      AudioManager* audio = AudioManager::Instance();
      currAnimDuration = audio ? audio->PlaySfx(e->audioEvent) : 0.f;
    }
    currAnimEventTimer = 0.f;
    // Raised after the timer and duration are set, so listeners can read both for the event that
    // has just started.
    OnAnimationStarted().Raise(e);
    return;
  }
  Debug("Animation queue finished.");
}

template <class T>
void CharacterAnimationManager<T>::ApplyChange(const AnimationChange& change) {
  using EType = AnimationChange::EAnimationEventType;
  using CharacterAnimationGlobals::CharacterAnimGlobals;
  // Read at each change rather than kept, since the rig may be replaced between two of them.
  // Either machine may be missing; the other still gets the change.
  engine::Animator* machines[] = {CharacterAnimGlobals::CharAnimator(),
                                  CharacterAnimGlobals::HeadAnimator()};
  switch (change.ChangeType) {
    case EType::STATE_ID: {
      int hash = GetAnimHash(change.AnimId);
      // For a state change FloatValue goes to CrossFade along with the hash; for SET_FLOAT the
      // same field is the value to store.
      for (auto* a : machines)
        if (a) a->CrossFade(hash, change.FloatValue);
      break;
    }
    case EType::TRIGGER:
      for (auto* a : machines)
        if (a) a->SetTrigger(change.AnimId);
      break;
    case EType::SET_BOOL:
      for (auto* a : machines)
        if (a) a->SetBool(change.AnimId, change.BoolValue);
      break;
    case EType::SET_INT:
      for (auto* a : machines)
        if (a) a->SetInteger(change.AnimId, change.IntValue);
      break;
    case EType::SET_FLOAT:
      for (auto* a : machines)
        if (a) a->SetFloat(change.AnimId, change.FloatValue);
      break;
    case EType::ADD_PROP:
      // An unknown id is logged by the lookup and comes back null, which the attach and remove
      // calls ignore.
      AttachItemsByEvent(GetAttachmentEvent(change.AnimId));
      break;
    case EType::REMOVE_PROP:
      RemoveAttachedObjects(GetAttachmentEvent(change.AnimId));
      break;
    case EType::AUDIO_TRIGGER:
      // The returned length is not used here, so a sound started by a change does not lengthen the
      // event.
      if (AudioManager* audio = AudioManager::Instance()) audio->PlaySfx(change.AnimId);
      break;
  }
}

template <class T>
void CharacterAnimationManager<T>::SetBoolOnBoth(const std::string& name, bool value) {
  using CharacterAnimationGlobals::CharacterAnimGlobals;
  // Used when events are stopped or cancelled, to carry out their pending switch-offs on whichever
  // machines exist.
  if (auto* body = CharacterAnimGlobals::CharAnimator()) body->SetBool(name, value);
  if (auto* head = CharacterAnimGlobals::HeadAnimator()) head->SetBool(name, value);
}

// --- The frame

template <class T>
void CharacterAnimationManager<T>::Update() {
  // Most frames no event plays: its timer's step is not entered at all.
  if (animEventInProgress) UpdateAnimEventTimer();
  // Runs with or without an event, because the explaining gesture follows a bool on the body and
  // not the queue.
  UpdateExplanationAnims();
}

template <class T>
void CharacterAnimationManager<T>::UpdateAnimEventTimer() {
  using namespace character_animation_detail;
  // Read in place: most frames only the timer moves. The event is held for the changes that
  // fall due, which may end it; completing it takes a hold of its own.
  AnimationEventInfo* e = animEventInProgress.get();
  if (!e) return;
  const float old = currAnimEventTimer;
  currAnimEventTimer += engine::Time::deltaTime();
  // A change is due when its time lies after the old timer value and not after the new one. Going
  // from 0.48 to 0.52, a change at 0.5 fires; in the next frame the old value is 0.52, so it does
  // not fire again. A long frame fires all the changes it passes, in list order.
  auto due = [&](const std::shared_ptr<AnimationChange>& change) {
    return change && change->IsTimed() && change->ChangeTime != 0.f && change->ChangeTime > old &&
           change->ChangeTime <= currAnimEventTimer;
  };
  // Most frames no timed change falls due: the list is copied only for those that do.
  if (std::any_of(e->Changes.begin(), e->Changes.end(), due)) {
    // Keeps the event alive while its changes run, and serves to tell afterwards whether it is
    // still the one playing.
    const AnimationEventPtr held = animEventInProgress;
    engine::BorrowedVector changes(changeScratch_);
    changes->assign(e->Changes.begin(), e->Changes.end());
    for (const auto& change : *changes) {
      if (!due(change)) continue;
      ApplyChange(*change);
      if (animEventInProgress != held) return;  // the change ended the event
    }
  }
  // An open-ended event does not get past this test in practice, so it ends through the state
  // check below.
  if (currAnimEventTimer > currAnimDuration) {
    OnAnimEventComplete(animEventInProgress);
    return;
  }
  if (e->HasStateChange() && currAnimDuration == std::numeric_limits<float>::max()) {
    engine::Animator* body = CharacterAnimGlobals::CharAnimator();
    // Without a body there is no state to wait for: let the queue move on. During a cross-fade
    // the current state is still the one being left, so the state being entered counts.
    if (!body) {
      // Goes through normal completion, so the callback still runs and the event's props are still
      // removed.
      OnAnimEventComplete(animEventInProgress);
      return;
    }
    const engine::AnimatorStateInfo state =
        body->IsInTransition(MAIN_ANIM_LAYER) ? body->GetNextAnimatorStateInfo(MAIN_ANIM_LAYER)
                                              : body->GetCurrentAnimatorStateInfo(MAIN_ANIM_LAYER);
    // The event lasts as long as the body is in, or entering, a state it asked for; the first
    // frame in another state completes it.
    if (!e->DoesMatchState(state)) OnAnimEventComplete(animEventInProgress);
  }
}

template <class T>
void CharacterAnimationManager<T>::UpdateExplanationAnims() {
  using namespace character_animation_detail;
  // Built once, so the frame-by-frame check does not make the parameter name again.
  static const engine::AnimatorParameterName kExplaining{EXPLANATION_TRIGGER};
  engine::Animator* body = CharacterAnimGlobals::CharAnimator();
  // While the body is missing or inactive the countdown stands still and goes on from the same
  // value later.
  if (!ActiveInHierarchy(body)) return;
  // The name read here is fixed, so its version is a constant 0; only a change in the machine or
  // its parameters causes a new read.
  if (!explainingRead_.Holds(*body, 0))
    explainingRead_.Keep(*body, 0, ReadBool(body, kExplaining), ReadsQuietly(*body, kExplaining));
  if (!explainingRead_.value) return;
  // The timer begins at 0, so the first explaining frame of 0.016 s takes it to -0.016 and picks a
  // variant at once. Later picks wait for the drawn time, between 1.5 and 3.5 s by default. The
  // countdown pauses while nothing is explained.
  if (changeExplanationTimer >= 0.f) changeExplanationTimer -= engine::Time::deltaTime();
  if (changeExplanationTimer < 0.f) {
    changeExplanationTimer =
        engine::Random::Range(minChangeExplanationAnimTime, maxChangeExplanationAnimTime);
    SetRandomExplainNumnber();
  }
}

template <class T>
void CharacterAnimationManager<T>::SetRandomExplainNumnber() {
  using CharacterAnimationGlobals::CharacterAnimGlobals;
  std::vector<int>& candidates = explainCandidates_;
  candidates.clear();
  // Leaves out the last variant so that the gesture changes with each draw. With three variants
  // and 2 shown last, the candidates are 1 and 3; with two variants they simply alternate.
  for (int i = 1; i <= numExplanationAnims; ++i)
    if (i != lastExplanationIndex) candidates.push_back(i);
  // The index relies on the integer Range leaving out its upper bound. With no candidate the pick
  // is 0: a single variant therefore gives 1, 0, 1, 0.
  int pick = candidates.empty()
                 ? 0
                 : candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
  lastExplanationIndex = pick;
  int hash = ExplainNumberHash();
  // Both machines get the same number, so body and head show the same variant.
  if (auto* body = CharacterAnimGlobals::CharAnimator()) body->SetInteger(hash, pick);
  if (auto* head = CharacterAnimGlobals::HeadAnimator()) head->SetInteger(hash, pick);
}

template <class T>
const std::vector<engine::AnimatorParameterName>& CharacterAnimationManager<T>::DenyIdleNames()
    const {
  const auto& deny = AnimationBooleansThatDenyIdle();
  // The kept version starts at 0 and list versions start at 1, so the first call always fills the
  // names. After that they are rebuilt only when the list has changed.
  if (denyIdleNamesVersion_ != deny.version()) {
    denyIdleNames_.clear();
    for (const std::string& name : deny) denyIdleNames_.emplace_back(name);
    denyIdleNamesVersion_ = deny.version();
  }
  return denyIdleNames_;
}

template <class T>
bool CharacterAnimationManager<T>::AnyBusyBool(const engine::Animator& body) const {
  // The list lives as long as the process (a new world refills it in place).
  static const CharacterAnimationGlobals::BusyBoolNames& names = AnimationBooleansThatDenyIdle();
  // Taken once, so the kept answer is checked and stored against the same version.
  const uint64_t version = names.version();
  return busyRead_.Holds(body, version) ? busyRead_.value : ReadBusyBools(body, version);
}

template <class T>
bool CharacterAnimationManager<T>::ReadBusyBools(const engine::Animator& body,
                                                 uint64_t version) const {
  using namespace character_animation_detail;
  bool busy = false;
  bool quiet = true;
  const auto& deny = DenyIdleNames();
  // Searches from the newest name back and stops at the first bool that is set. Only the names
  // actually read count towards whether the answer may be kept.
  for (auto it = deny.rbegin(); it != deny.rend() && !busy; ++it) {
    busy = ReadBool(&body, *it);
    quiet = quiet && ReadsQuietly(body, *it);
  }
  // An answer that was not quiet is stored without its machine, so Holds fails next time and the
  // bools are read again.
  busyRead_.Keep(body, version, busy, quiet);
  return busy;
}

template <class T>
bool CharacterAnimationManager<T>::IsIdle() const {
  using namespace character_animation_detail;
  engine::Animator* body = CharacterAnimGlobals::CharAnimator();
  // A missing or inactive body is not idle, so a caller that polls for idle keeps waiting until
  // there is a character to act.
  if (!ActiveInHierarchy(body)) return false;
  if (AnyBusyBool(*body)) return false;
  if (IsAnimEventInProgress()) return false;
  // External control keeps the character busy even with an empty queue and no busy bool set.
  return !isExternallyControlled;
}

// --- Completion and stopping

template <class T>
void CharacterAnimationManager<T>::OnAnimEventComplete(const AnimationEventPtr& animEventInfo) {
  using namespace character_animation_detail;
  // Only the playing event can complete. A second completion, or one for an event already
  // replaced, changes nothing and calls nobody.
  if (!animEventInfo || animEventInfo != animEventInProgress) return;
  AnimationEventPtr e = animEventInfo;  // the caller's handle may be the one we clear
  Debug("Animation event [", e->EventId, "] complete.");
  {
    // Props that came with the event leave with it, shrinking if their set says so. Other changes,
    // such as bools and numbers, are not undone.
    engine::BorrowedVector changes(changeScratch_);
    changes->assign(e->Changes.begin(), e->Changes.end());
    for (const auto& change : *changes)
      if (change && change->ChangeType == AnimationChange::EAnimationEventType::ADD_PROP)
        RemoveAttachedObjects(GetAttachmentEvent(change->AnimId));
  }
  // Cleared before the callbacks, so they find no event in progress. The callback is then taken
  // from the held copy of the handle.
  animEventInProgress.reset();
  // Taken out before it runs, so a callback that queues this very event again keeps its own.
  AnimationCallback callback = std::move(e->onComplete);
  // Leaves a configured event without a callback, so playing it again later does not repeat this
  // one.
  e->onComplete.Reset();
  // A counter and not a flag, because a callback may lead to another completion. Events queued
  // meanwhile only wait, and the outermost completion starts the next one.
  ++completing_;
  callback.Invoke();
  // Comes after the event's own callback, so listeners see what that callback has already done,
  // including anything it queued.
  OnAnimationFinished().Raise(e);
  --completing_;
  // A callback may already have started an event directly; starting another here would replace it.
  if (!IsAnimEventInProgress() && completing_ == 0) PlayNextAnimFromQueue();
}

template <class T>
void CharacterAnimationManager<T>::StopCurrentAnimAndClearQueue(bool doStopVoiceAudio) {
  using namespace character_animation_detail;
  if (doStopVoiceAudio && AudioManager::Exists()) AudioManager::Instance()->StopAllVoiceAudio();
  engine::BorrowedVector cancelled(cancelledScratch_);
  // The queue is emptied before anything is stopped, so completing the current event cannot start
  // one of the cancelled ones.
  cancelled->swap(animationQueue);  // the queue is left empty, with storage of its own
  // Cancelled events never started, and their callbacks are not called from here.
  for (const auto& e : *cancelled) {
    Debug("Cancelling queued anim [", e ? std::string_view(e->EventId) : std::string_view("NULL"),
          "]");
    if (!e) continue;
    // Bools that were to be switched off are switched off; nothing else of it happens.
    for (const auto& change : e->Changes)
      if (change && change->ChangeType == AnimationChange::EAnimationEventType::SET_BOOL &&
          !change->BoolValue)
        SetBoolOnBoth(change->AnimId, false);
  }
  // Unlike the queued events, the playing one is completed and its callback runs. If that callback
  // queues something new, it starts normally.
  StopCurrentAnim();
}

template <class T>
void CharacterAnimationManager<T>::StopCurrentAnim() {
  // The id is passed by reference from inside the event. StopAnim takes its own hold on the event
  // before completing it, so the text stays valid there.
  if (IsAnimEventInProgress()) StopAnim(animEventInProgress->EventId);
}

template <class T>
void CharacterAnimationManager<T>::StopAnim(const std::string& animId) {
  using namespace character_animation_detail;
  using EType = AnimationChange::EAnimationEventType;
  // Without a body nothing is stopped or removed and no callback runs.
  if (!CharacterAnimGlobals::CharAnimator()) return;
  // Matching the end lets callers use the name they queued: "wave" finds "Dynamic-wave". The
  // playing event is tried before the queue, and at most one event is stopped.
  if (IsAnimEventInProgress() && EndsWith(animEventInProgress->EventId, animId)) {
    AnimationEventPtr e = animEventInProgress;
    Debug("Stopping current anim [", animId, "]");
    if (AudioManager::Exists()) {
      // Follows the same preference as the start, so the sound that is stopped is the one this
      // event played.
      if (!e->audioEventId.empty())
        AudioManager::Instance()->StopAudio(e->audioEventId);
      else if (e->audioEvent)
        AudioManager::Instance()->StopAudio(e->audioEvent);
    }
    {
      engine::BorrowedVector changes(changeScratch_);
      changes->assign(e->Changes.begin(), e->Changes.end());
      for (const auto& change : *changes) {
        if (!change) continue;
        // Completion below asks for the same props again, but by then the joint is already marked
        // empty and the second request does nothing.
        if (change->ChangeType == EType::ADD_PROP)
          RemoveAttachedObjects(GetAttachmentEvent(change->AnimId));
        // Switch-offs are carried out even if their time has not come. A change that clears a bool
        // at 2 s still clears it when the event is stopped at 1 s, so the character is not left
        // busy.
        if (change->ChangeType == EType::SET_BOOL && !change->BoolValue)
          SetBoolOnBoth(change->AnimId, false);
      }
    }
    // Stopping counts as completing: the callback and the finished event both run, and the next
    // queued event starts.
    OnAnimEventComplete(e);
    return;
  }
  for (auto it = animationQueue.begin(); it != animationQueue.end(); ++it) {
    if (!*it || !EndsWith((*it)->EventId, animId)) continue;
    // Holds the event, since the callback may empty the queue and the entry would go with it.
    AnimationEventPtr e = *it;
    Debug("Remvoing anim [", animId, "] from the queue");
    // Taken out first: the same configured event may wait again further back, and its callback
    // must not run a second time when that entry completes.
    AnimationCallback callback = std::move(e->onComplete);
    e->onComplete.Reset();
    // The entry is still in the queue while its callback runs; it is taken out only afterwards.
    callback.Invoke();
    // The callback may have changed the queue: remove this entry wherever it is now.
    auto at = std::find(animationQueue.begin(), animationQueue.end(), e);
    if (at != animationQueue.end()) animationQueue.erase(at);
    // Ends the search here, because the callback and the erase may both have made the loop's
    // iterator invalid.
    return;
  }
}

template <class T>
void CharacterAnimationManager<T>::ForceToIdle() {
  using CharacterAnimationGlobals::CharacterAnimGlobals;
  engine::Animator* body = CharacterAnimGlobals::CharAnimator();
  // The head follows the body: without a body, neither is sent to idle. The queue and the playing
  // event are left as they are.
  if (!body) return;
  body->SetTrigger(PARAM_FORCE_IDLE);
  if (auto* head = CharacterAnimGlobals::HeadAnimator()) head->SetTrigger(PARAM_FORCE_IDLE);
}

template <class T>
void CharacterAnimationManager<T>::StartExternalControl() {
  // Comes before the flag is set, so a callback of the stopped event still sees the character as
  // not externally controlled.
  StopCurrentAnimAndClearQueue(false);
  // Only the first holder saves the time-out: a nested one would save "never sleep".
  if (!isExternallyControlled) previousSleepTimeout = engine::Screen::sleepTimeout();
  isExternallyControlled = true;
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
}

template <class T>
void CharacterAnimationManager<T>::EndExternalControl() {
  if (!isExternallyControlled) return;  // nothing was saved to restore
  // The flag does not count holders: after two starts, a single end releases control and restores
  // the time-out saved by the first.
  isExternallyControlled = false;
  engine::Screen::SetSleepTimeout(previousSleepTimeout);
}

// --- Props

template <class T>
const typename CharacterAnimationManager<T>::AttachmentEventInfo*
CharacterAnimationManager<T>::GetAttachmentEvent(const std::string& eventId) const {
  // Props and animation changes refer to sets by id. The first match wins, and an unknown id is
  // logged here so that callers only need to handle null.
  for (const auto& e : AttachmentEventsInfo)
    if (e.EventId == eventId) return &e;
  engine::Log::Error("Unable to find a definition for Attachment Event [" + eventId + "]");
  return nullptr;
}

template <class T>
const typename CharacterAnimationManager<T>::AttachmentItem*
CharacterAnimationManager<T>::GetAttachmentItem(const std::string& itemId) const {
  // Silent when nothing matches; AttachObject reports the missing item, and removal falls back to
  // a default shrink time.
  for (const auto& item : AttachmentItems)
    if (item.ItemId == itemId) return &item;
  return nullptr;
}

template <class T>
typename CharacterAnimationManager<T>::ConnectionLocation*
CharacterAnimationManager<T>::GetConnectionLocation(ECharConnectionPoint location) const {
  ::CharacterObject* rig = CharacterAnimationGlobals::CharacterAnimGlobals::CharacterObject();
  // With no rig there are no joints. The search takes the first joint of that type, and the
  // pointer stays good only while the rig and its list of joints do.
  if (!rig) return nullptr;
  for (auto& l : rig->ConnectionLocations)
    if (l.ConnectionType == location) return &l;
  return nullptr;
}

template <class T>
engine::GameObject* CharacterAnimationManager<T>::GetItemObject(const AttachmentItem& item,
                                                                engine::Transform* trans) const {
  // An item without a template gives no object, which AttachObject reports. A null parent is
  // passed on as it is when the joint is missing.
  if (!item.ItemPrefab) return nullptr;
  return engine::World::Get().Instantiate(*item.ItemPrefab, trans, /*keepName=*/true);
}

template <class T>
void CharacterAnimationManager<T>::DisposeOfItemObject(engine::GameObject* oldItemObject) const {
  if (oldItemObject) engine::Destroy(oldItemObject);
}

template <class T>
void CharacterAnimationManager<T>::AttachItemsByEvent(const std::string& eventId) {
  AttachItemsByEvent(GetAttachmentEvent(eventId));
}

template <class T>
void CharacterAnimationManager<T>::AttachItemsByEvent(const AttachmentEventInfo* attachEventInfo) {
  if (!attachEventInfo) return;
  const AttachmentEventInfo set = *attachEventInfo;  // stable while props are built
  // Each mapping stands alone: an item or joint that cannot be found is logged and the remaining
  // ones are still attached.
  for (const auto& mapping : set.AttachmentMappings)
    AttachObject(GetAttachmentItem(mapping.ItemId),
                 GetConnectionLocation(mapping.AttachmentLocation), set.DoGrow);
}

template <class T>
void CharacterAnimationManager<T>::AttachObject(const std::string& itemId,
                                                ECharConnectionPoint location, bool doGrow) {
  AttachObject(GetAttachmentItem(itemId), GetConnectionLocation(location), doGrow);
}

template <class T>
void CharacterAnimationManager<T>::AttachObject(const AttachmentItem* item,
                                                ConnectionLocation* location, bool doGrow) {
  using namespace character_animation_detail;
  if (!item) {
    DebugWarning("Unable to attach object as it was null!");
    return;
  }
  if (!location) {
    engine::Log::Error("Unable to find connection location for [" + item->ItemId +
                       "]. Cannot attach item!");
    return;
  }
  Debug("Attaching item [", item->ItemId, "] to location [", location->ToString(), "]");
  engine::GameObject* joint = location->ConnectionJoint.get();
  // Without a joint the prop gets no parent, and the engine's fixed axes stand in for the joint's.
  engine::Transform* jointTransform = joint ? joint->transform() : nullptr;
  // Made before the old prop is removed, so an item without a template leaves the joint as it was.
  engine::GameObject* copy = GetItemObject(*item, jointTransform);
  if (!copy) {
    engine::Log::Error(std::string(CharacterAnimGlobals::LOG_PREFIX) + "Item [" + item->ItemId +
                       "] has no template. Cannot attach item!");
    return;
  }
  engine::Transform* t = copy->transform();
  const engine::Vector3 right = jointTransform ? jointTransform->right() : engine::Vector3::right();
  const engine::Vector3 up = jointTransform ? jointTransform->up() : engine::Vector3::up();
  const engine::Vector3 forward =
      jointTransform ? jointTransform->forward() : engine::Vector3::forward();
  // The joint's offset and the item's offset add up along each axis: 0.10 and 0.05 to the right
  // give one move of 0.15.
  t->Translate(right * (location->PivotOffsetX + item->LocalOffsetX));
  t->Translate(up * (location->PivotOffsetY + item->LocalOffsetY));
  t->Translate(forward * (location->PivotOffsetZ + item->LocalOffsetZ));

  if (doGrow) {
    // Set at once, so the prop cannot appear at full size before the first step of its growth.
    t->SetLocalScale(engine::Vector3::zero());
    // The growth may outlast the prop, for instance when it is replaced early, so the step holds a
    // handle and checks it.
    engine::Ref<engine::GameObject> grown(copy);
    MonobehavioursExtensions::Interpolate(
        this, item->AppearDuration,
        [grown](float v, bool) {
          if (grown) grown->transform()->SetLocalScale(engine::Vector3{v, v, v});
        },
        0.f, 1.f, Interpolator::Smooth);
  } else {
    t->SetLocalScale(engine::Vector3::one());
  }
  // HasAttachedObject recognises a prop by comparing its name with the template's, so the copy
  // must carry exactly that name.
  copy->SetName(item->ItemPrefab->name);
  // The old prop goes at once, without shrinking, and before the joint records the new one; in the
  // other order this call would destroy the prop just made.
  RemoveAttachedItem(location, 0.f);
  location->AttachedObjectInstance = copy;
}

template <class T>
void CharacterAnimationManager<T>::RemoveAttachedItems(const std::string& attachEventId) {
  RemoveAttachedObjects(GetAttachmentEvent(attachEventId));
}

template <class T>
void CharacterAnimationManager<T>::RemoveAttachedObjects(
    const AttachmentEventInfo* attachEventInfo) {
  if (!attachEventInfo) return;
  // Works on a copy, as attaching does, so the list stays the same while props are removed.
  const AttachmentEventInfo set = *attachEventInfo;
  for (const auto& mapping : set.AttachmentMappings) {
    float shrinkTime = 0.f;
    if (set.DoShrink) {
      const AttachmentItem* item = GetAttachmentItem(mapping.ItemId);
      // Without DoShrink the time stays 0 and the prop goes at once. With it, the item's own time
      // is used, or 1 s if the item is unknown.
      shrinkTime = item ? item->DisappearDuration : 1.f;
    }
    // Goes by joint and not by item: whatever prop is at that joint now is removed.
    RemoveAttachedItem(mapping.AttachmentLocation, shrinkTime);
  }
}

template <class T>
void CharacterAnimationManager<T>::RemoveAttachedItem(ECharConnectionPoint location,
                                                      float shrinkTime) {
  if (!CharacterAnimationGlobals::CharacterAnimGlobals::CharacterObject()) return;
  RemoveAttachedItem(GetConnectionLocation(location), shrinkTime);
}

template <class T>
void CharacterAnimationManager<T>::RemoveAttachedItem(ConnectionLocation* location,
                                                      float shrinkTime) {
  using namespace character_animation_detail;
  // An empty joint, or one whose prop is already gone, needs no work, so removing twice does no
  // harm.
  if (!location || !location->AttachedObjectInstance) return;
  engine::GameObject* prop = location->AttachedObjectInstance.get();
  Debug("Removing item [", prop->name(), "] from location [", location->ToString(), "]");
  // Cleared at once, so a new prop can be attached while this one shrinks.
  location->AttachedObjectInstance.Reset();
  if (shrinkTime <= 0.f) {
    // A time of zero or less skips the interpolation and destroys the prop within this call.
    DisposeOfItemObject(prop);
    return;
  }
  // Both handles are checked at each step, because the prop or this director may be gone before
  // the shrinking ends.
  engine::Ref<engine::GameObject> shrinking(prop);
  engine::Ref<CharacterAnimationManager> self(this);
  MonobehavioursExtensions::Interpolate(
      this, shrinkTime,
      [shrinking, self](float v, bool finished) {
        engine::GameObject* p = shrinking.get();
        if (!p) return;
        p->transform()->SetLocalScale(engine::Vector3{v, v, v});
        // Destroyed only at the last step; until then the shrinking prop is no longer tied to the
        // joint's record, so a new one can sit beside it.
        if (finished && self) self->DisposeOfItemObject(p);
      },
      1.f, 0.f, Interpolator::Smooth);
}

template <class T>
void CharacterAnimationManager<T>::RemoveAllAttachedItems(bool doShrink) {
  ::CharacterObject* rig = CharacterAnimationGlobals::CharacterAnimGlobals::CharacterObject();
  if (!rig) return;
  // Here it is not known which item a prop came from, so shrinking takes 1 s for each and the
  // item's own time is not used.
  for (auto& location : rig->ConnectionLocations)
    RemoveAttachedItem(&location, doShrink ? 1.f : 0.f);
}

template <class T>
void CharacterAnimationManager<T>::RemoveHandItems(bool doShrink) {
  // Uses the same fixed 1 s or immediate removal as RemoveAllAttachedItems, but leaves the props
  // at other joints in place.
  RemoveAttachedItem(ECharConnectionPoint::LEFT_HAND, doShrink ? 1.f : 0.f);
  RemoveAttachedItem(ECharConnectionPoint::RIGHT_HAND, doShrink ? 1.f : 0.f);
}

template <class T>
bool CharacterAnimationManager<T>::HasAttachedObject(const AttachmentItem* item,
                                                     const ConnectionLocation* location) const {
  if (!item || !item->ItemPrefab || !location) return false;
  engine::GameObject* prop = location->AttachedObjectInstance.get();
  // Compares names, not identity: two items whose templates share a name count as the same prop. A
  // prop that is already shrinking no longer counts as attached.
  return prop && prop->name() == item->ItemPrefab->name;
}

template <class T>
bool CharacterAnimationManager<T>::HasAttachedItems(const std::string& eventId) {
  return HasAttachedItems(GetAttachmentEvent(eventId));
}

template <class T>
bool CharacterAnimationManager<T>::HasAttachedItems(const AttachmentEventInfo* attachEventInfo) {
  if (!attachEventInfo) return false;
  // The whole set has to be in place; the first missing item, joint or prop answers false.
  for (const auto& mapping : attachEventInfo->AttachmentMappings)
    if (!HasAttachedObject(GetAttachmentItem(mapping.ItemId),
                           GetConnectionLocation(mapping.AttachmentLocation)))
      return false;
  // A set with no mappings counts as attached, since nothing in it is missing.
  return true;
}
