/*
 * Turns game events and spoken audio into queued animations for one character. Init subscribes the
 * handlers and restores the saved praise history; OnDestroy removes the same handlers. Speech goes
 * through SpeakWithGesture, which clears the queue, then adds an event carrying the gesture and
 * the clips and a second one that switches explaining off. An explaining gesture asked for under
 * external control waits in doWantExplain until Update can start it. spokenClips_ and spokenEvent_
 * are set together, so that a repeat of the running speech can be recognised and ignored.
 */
#include "presentation/quorin_animation_manager.h"

#include <algorithm>
#include <utility>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/log_util.h"
#include "core/task.h"
#include "core/tutorial_item.h"
#include "core/vantrel_zidu_utils.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/lip_sync.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "presentation/audio_manager.h"
#include "presentation/character_object.h"
#include "presentation/quorin_activity_lookups.h"

namespace {

using CharacterAnimationGlobals::AnimationChange;
using CharacterAnimationGlobals::CharacterAnimGlobals;
using EType = AnimationChange::EAnimationEventType;

// Joined only when the debug lines are on, so a quiet guide builds no text.
template <class... Parts>
void Debug(const Parts&... parts) {
  if (CharacterAnimGlobals::DO_DEBUG)
    LogUtil::NoticeJoined(CharacterAnimGlobals::LOG_PREFIX, parts...);
}

// Null and empty arrays read differently in the log: "NULL" against "0".
std::string CountText(const QuorinAnimationManager::ClipArray& clips) {
  return clips ? std::to_string(clips->size()) : "NULL";
}

// The lip sync on the registered rig's object; none without a rig.
engine::LipSync* RigLipSync() {
  ::CharacterObject* rig = CharacterAnimGlobals::CharacterObject();
  if (!rig || !rig->gameObject()) return nullptr;
  return rig->gameObject()->GetComponent<engine::LipSync>();
}

}  // namespace

// --- Life cycle

void QuorinAnimationManager::Init() {
  CharacterAnimationManager<QuorinAnimationManager>::Init();
  SubscribeToGame(true);
  // A name added to this list is also switched off by QueueStopAllTriggers, so only bool
  // parameters belong here.
  auto& denyIdle = AnimationBooleansThatDenyIdle();
  denyIdle.push_back("isNextToPump");
  denyIdle.push_back("isPumping");
  denyIdle.push_back(VIOLIN_ANIM_KEY);
  // PlayGenericWellDone stores this list after each praise; reading it back keeps recent praise
  // resting across a restart of the game.
  genericResponseIndexes = VantrelZiduUtils::intArrayFromCsv(
      engine::Preferences::GetString(GENERIC_RESPONSE_INDEXES_KEY, ""));
  // Praise adds an index before trimming the list to half the responses, which are set after
  // this hook: room for a usual list from the start, so praising does no heap work.
  genericResponseIndexes.reserve(std::max(genericResponseIndexes.size() + 1, kRecentPraiseRoom));
  AddDebugMenu();
}

void QuorinAnimationManager::OnDestroy() {
  // The handlers go before the base class tears down, so no game event reaches a half-destroyed
  // object.
  SubscribeToGame(false);
  CharacterAnimationManager<QuorinAnimationManager>::OnDestroy();
}

// In the order of subscription; the destruction hook removes the same list.
void QuorinAnimationManager::SubscribeToGame(bool subscribe) {
  using Self = QuorinAnimationManager;
  ActivityEvents& activity = EventManager::ActivityEvents();
  SceneEvents& scene = EventManager::SceneEvents();
  ClockEvents& clock = EventManager::ClockEvents();
  GameEvents& game = EventManager::GameEvents();
  // A handler added in the first branch needs its twin in the second, or the event would keep
  // calling an object that is gone.
  if (subscribe) {
    activity.StartTutorialEvent.Add(this, &Self::OnTutorialStart);
    activity.EndTutorialEvent.Add(this, &Self::OnTutorialEnd);
    activity.NextTaskEvent.Add(this, &Self::OnNextTask);
    activity.TaskCompletedEvent.Add(this, &Self::OnTaskComplete);
    scene.ChangeSceneEvent.Add(this, &Self::OnSceneChange);
    activity.CelebrateEvent.Add(this, &Self::OnCelebrate);
    clock.HandTouchEvent.Add(this, &Self::OnHandTouched);
    // Both intros take the character under external control, during which StartExplanationAnim
    // only records the wish.
    game.PreIntroStartedEvent.Add(this, &Self::StartExternalControl);
    game.IntroStartedEvent.Add(this, &Self::StartExternalControl);
    AudioManager::OnStartSpokenAudio().Add(this, &Self::OnSpokenAudioStarted);
    AudioManager::OnStopSpokenAudio().Add(this, &Self::OnSpokenAudioStopped);
  } else {
    activity.StartTutorialEvent.Remove(this, &Self::OnTutorialStart);
    activity.EndTutorialEvent.Remove(this, &Self::OnTutorialEnd);
    activity.NextTaskEvent.Remove(this, &Self::OnNextTask);
    activity.TaskCompletedEvent.Remove(this, &Self::OnTaskComplete);
    scene.ChangeSceneEvent.Remove(this, &Self::OnSceneChange);
    activity.CelebrateEvent.Remove(this, &Self::OnCelebrate);
    clock.HandTouchEvent.Remove(this, &Self::OnHandTouched);
    game.PreIntroStartedEvent.Remove(this, &Self::StartExternalControl);
    game.IntroStartedEvent.Remove(this, &Self::StartExternalControl);
    AudioManager::OnStartSpokenAudio().Remove(this, &Self::OnSpokenAudioStarted);
    AudioManager::OnStopSpokenAudio().Remove(this, &Self::OnSpokenAudioStopped);
  }
}

void QuorinAnimationManager::Update() {
  CharacterAnimationManager<QuorinAnimationManager>::Update();
  UpdateSpecialIdle();
  // A gesture asked for while a cinematic held the character; it never cuts speech.
  if (doWantExplain) {
    isExplainAudience = false;
    StartExplanationAnim(false);
  }
}

// --- Game events

void QuorinAnimationManager::OnTutorialStart(TutorialItem* tutorial, Level*) {
  RemoveHandItems(true);
  const float start = tutorial ? tutorial->speakingStartTime : 0.f;
  // The tutorial speaks a clip of its own: the gesture must not cut it.
  auto explain = [this] {
    isExplainAudience = false;
    StartExplanationAnim(false);
  };
  // A missing tutorial counts as a start time of 0 and so explains at once. With a speaking start
  // of 1.5 the gesture is scheduled 1.3 seconds ahead, a little before the voice; at 0.2 or less
  // there is no time left to wait.
  if (start <= TUT_AUDIO_START_TIME_MOD) {
    explain();
    return;
  }
  // The name is what StopExplanationAnim cancels, so a tutorial that ends early does not start its
  // gesture afterwards.
  Invoke("PlayExplanationAnim", start - TUT_AUDIO_START_TIME_MOD, explain);
}

// Without a telling-time activity the lookup is empty, which does not equal 0, so the gesture
// stops as it does after any level other than 0.
void QuorinAnimationManager::OnTutorialEnd(const std::string&, Level*) {
  // Free play's intro runs straight into the level: the gesture goes on.
  if (QuorinActivityLookups::TellingTimeLevelNumber() == 0) return;
  StopExplanationAnim();
}

void QuorinAnimationManager::OnNextTask(const std::string& activityType, Task* task) {
  RemoveHandItems(true);
  // A task announced during a scene transition is skipped, not postponed: no instruction is queued
  // for it.
  if (GameStatus::GetInstance().InSceneTransition()) return;
  PlayTaskInstruction(activityType, task);
}

void QuorinAnimationManager::OnTaskComplete(const std::string& activityName, Task* task, int) {
  RemoveHandItems(true);
  PlayWellDone(activityName, task, nullptr);
}

void QuorinAnimationManager::OnSceneChange(const std::string&) {
  RemoveHandItems(true);
  StopCurrentAnimAndClearQueue(true);
  ForceToIdle();
  // Zero also drops the negative count that UpdateSpecialIdle leaves behind after playing an idle.
  specialIdleTimer = 0.f;
}

void QuorinAnimationManager::OnCelebrate(const std::string&) {}

void QuorinAnimationManager::OnHandTouched(ClockHandControl*) { RemoveHandItems(true); }

// --- The explaining gesture

void QuorinAnimationManager::PlayExplanationAnim() {
  isExplainAudience = false;
  StartExplanationAnim(true);
}

void QuorinAnimationManager::ExplainToAudience() {
  isExplainAudience = true;
  StartExplanationAnim(true);
}

// The variant is drawn first, so the animators hold the new number before the bool that uses it is
// queued. Under external control nothing is queued; Update calls again each frame until the
// character is free.
void QuorinAnimationManager::StartExplanationAnim(bool doStopSpokenAudio) {
  SetRandomExplainNumnber();
  if (IsCurrentlyExternallyControlled()) {
    doWantExplain = true;
    return;
  }
  StopCurrentAnimAndClearQueue(doStopSpokenAudio);
  doWantExplain = false;
  // A stop scheduled by an earlier DoMotivationalPhrase would otherwise end this new gesture in
  // the middle.
  CancelInvoke("StopExplanationAnim");
  QueueAnimation(EXPLANATION_TRIGGER, true);
}

// Draws a variant other than the last one. With four variants and 2 used last the candidates are
// 1, 3 and 4; for the audience they become 1, 3, 4, 3, 3, so the audience variant holds three of
// the five places.
void QuorinAnimationManager::SetRandomExplainNumnber() {
  std::vector<int>& candidates = explainCandidates_;
  candidates.clear();
  for (int i = 1; i <= numExplanationAnims; ++i)
    if (i != lastExplanationIndex) candidates.push_back(i);
  if (isExplainAudience) {
    // Twice, so the audience variant comes up more often (and may follow itself).
    candidates.push_back(EXPLAIN_TO_AUDIENCE_INDEX);
    candidates.push_back(EXPLAIN_TO_AUDIENCE_INDEX);
  }
  // Happens with a single variant that was also the last one; the animators then keep their
  // current number.
  if (candidates.empty()) return;
  lastExplanationIndex = ListExtensions::Random(candidates);
  const int hash = ExplainNumberHash();
  // Body and head get the same number so that both play the same variant; a missing animator is
  // skipped.
  if (engine::Animator* body = CharacterAnimGlobals::CharAnimator())
    body->SetInteger(hash, lastExplanationIndex);
  if (engine::Animator* head = CharacterAnimGlobals::HeadAnimator())
    head->SetInteger(hash, lastExplanationIndex);
}

// Ends the gesture whether it is waiting, scheduled, queued or playing, and cuts voice audio as
// well. To let speech finish first, use QueueStopExplanationTrigger, which only adds the off event
// to the queue.
void QuorinAnimationManager::StopExplanationAnim() {
  // Left set, Update would start the gesture again on the next frame.
  doWantExplain = false;
  // The suffix aims the stop at the event that switched the bool on, not at the off event queued
  // below.
  StopAnim(std::string(EXPLANATION_TRIGGER) + ":True");
  CancelInvoke("PlayExplanationAnim");
  if (AudioManager::Exists()) AudioManager::Instance()->StopAllVoiceAudio();
  QueueAnimation(EXPLANATION_TRIGGER, false);
}

void QuorinAnimationManager::QueueStopExplanationTrigger() {
  QueueAnimation(EXPLANATION_TRIGGER, false);
}

// Adds a tiny event behind everything already queued. It switches the gesture off and carries the
// callback, which therefore comes only after the speech queued before it.
void QuorinAnimationManager::QueueExplainOff(AnimationCallback onComplete) {
  auto off = NewAnimationEvent();
  off->EventId.assign("Dynamic-explain:False");
  // Every such event makes the same change: they share it, as clones share theirs.
  if (!explainOffChange_) {
    explainOffChange_ = NewAnimationChange();
    explainOffChange_->ChangeType = EType::SET_BOOL;
    explainOffChange_->AnimId = EXPLANATION_TRIGGER;
    explainOffChange_->BoolValue = false;
  }
  // All off events point at this one change, so altering it through one of them would alter the
  // others too.
  off->Changes.push_back(explainOffChange_);
  off->AnimEventDuration = 0.01f;
  off->onComplete = std::move(onComplete);
  QueueAnimation(off);
}

// --- Speaking

std::string QuorinAnimationManager::DrawTalkGesture() const {
  const int index = ListExtensions::GetRandomIndexByWeight(talkWeights);
  // Names and weights are separate lists that may differ in length. An index without a name gives
  // an empty gesture, and the clips can still be spoken without a trigger.
  if (index < 0 || index >= static_cast<int>(talkTriggerNames.size())) return "";
  return talkTriggerNames[static_cast<size_t>(index)];
}

// Compares the array handle, not its contents, and also requires that the running event is the one
// made for it.
bool QuorinAnimationManager::IsSpeaking(const ClipArray& clips) const {
  // Without the progress test, an idle queue and an expired event could compare as two nulls and
  // pass for speech.
  return clips && clips == spokenClips_ && IsAnimEventInProgress() &&
         animEventInProgress == spokenEvent_.lock();
}

// Collects the task's clips into one list and speaks them with a weighted random gesture. Nothing
// already playing is interrupted when there is no task, no clip, or a first instruction that
// belongs to the tutorial.
void QuorinAnimationManager::PlayTaskInstruction(const std::string& activityType, Task* task) {
  // Done before any early return, so even a task with nothing to say restarts the wait for a
  // special idle.
  specialIdleTimer = 0.f;
  const std::string gesture = DrawTalkGesture();
  const QuorinTaskContext context = QuorinActivityLookups::TaskContext(activityType, task);
  ClipArray clips;
  if (task) {
    // A kept list under a new handle: a new array to IsSpeaking, without heap work.
    std::shared_ptr<std::vector<engine::AudioClipPtr>> list =
        CharacterAnimationGlobals::RecycledClipLists::Take();
    // Costs nothing once a recycled list has reached this capacity.
    list->reserve(kInstructionClipRoom);
    task->AppendInstructionAudio(*list);
    // Handed over as read-only, since the same array is kept in spokenClips_ while it is spoken.
    clips = std::move(list);
  }
  if (IsSpeaking(clips)) return;
  LogUtil::NoticeJoined("QueueTaskInstruction called. Instruction Clips [", CountText(clips),
                        "] and idx [", std::to_string(context.activityTasksCompleted),
                        "]. Found Level? [", engine::FormatBool(context.isTellingTimeLevel), "]");
  if (!clips || clips->empty()) return;
  // The tutorial speaks a level's first instruction itself.
  if (context.isTellingTimeLevel && context.activityTasksCompleted == 0 && !context.hasDoneTutorial)
    return;
  SpeakWithGesture(gesture, clips);
}

void QuorinAnimationManager::PlayExplanation(const engine::AudioClipPtr& audio,
                                             bool doPlainExplain) {
  PlayExplanation(std::make_shared<const std::vector<engine::AudioClipPtr>>(1, audio),
                  doPlainExplain);
}

void QuorinAnimationManager::PlayExplanation(
    const std::vector<engine::AudioClipPtr>& sequentialAudio, bool doPlainExplain) {
  // Copies the list, so the caller may change or drop its own while the clips play.
  PlayExplanation(std::make_shared<const std::vector<engine::AudioClipPtr>>(sequentialAudio),
                  doPlainExplain);
}

void QuorinAnimationManager::PlayExplanation(const ClipArray& sequentialAudio,
                                             bool doPlainExplain) {
  std::string gesture;
  if (doPlainExplain) {
    // The variant is chosen before the repeat test, so asking again for the array being spoken
    // still changes the variant but leaves the speech alone.
    SetRandomExplainNumnber();
    gesture = EXPLANATION_TRIGGER;
  } else {
    gesture = DrawTalkGesture();
  }
  if (IsSpeaking(sequentialAudio)) return;
  engine::Log::Notice("PlayExplanation AudioClip[] called. Instruction Clips [" +
                      CountText(sequentialAudio) + "]");
  if (!sequentialAudio || sequentialAudio->empty()) return;
  SpeakWithGesture(gesture, sequentialAudio);
}

// Callers make sure the clips are neither null nor empty, because the array is read here without a
// test.
void QuorinAnimationManager::SpeakWithGesture(const std::string& gesture, const ClipArray& clips) {
  // Has to come before the new events are queued, since it would remove them as well.
  StopCurrentAnimAndClearQueue(true);
  // A kept audio event under a new handle, filled as the constructor would fill a new one.
  AudioManager::AudioEventPtr audio = CharacterAnimationGlobals::RecycledSpeechAudio::Take();
  audio->AudioEventId.assign("Dynamic");
  audio->ArrayUsage = AudioManager::EAudioListUsage::ALL_SEQUENTIAL;
  // Copies the clip handles, so the audio event does not depend on the caller's array.
  audio->AudioClipsToPlay.assign(clips->begin(), clips->end());
  audio->IsSpokenAudio = true;
  audio->VolumeMultiplier = 2.f;

  auto speech = NewAnimationEvent();
  // A gesture with a configured event is cloned, and the changes below touch only the clone, so
  // the shared configuration stays as it was. A gesture without one gets a plain trigger event.
  if (AnimationEventPtr configured = GetGlobalAnimationEventInfo(gesture)) {
    speech->CloneFrom(*configured);
    // The copy speaks these clips, and carries no callback an earlier request left behind.
    speech->onComplete.Reset();
    // The configured sound gives way, leaving the clips attached below as the event's audio.
    speech->audioEventId.clear();
  } else {
    speech->EventId.assign("Dynamic-").append(gesture);
    // An empty gesture adds no change: he speaks without a trigger.
    if (!gesture.empty()) {
      auto trigger = NewAnimationChange();
      trigger->ChangeType = EType::TRIGGER;
      trigger->AnimId = gesture;
      speech->Changes.push_back(trigger);
    }
    speech->AnimEventDuration = 2.f;
  }
  speech->audioEvent = audio;  // the event lasts as long as the clips
  spokenClips_ = clips;
  // Held weakly, so remembering the speech does not keep a finished event alive.
  spokenEvent_ = speech;
  QueueAnimation(speech);
  // Queued after every speech, whichever gesture was drawn, so that a gesture which set the
  // explaining bool does not outlast the clips.
  QueueExplainOff(nullptr);
}

// --- Lip sync

void QuorinAnimationManager::OnSpokenAudioStarted(engine::AudioClipPtr spokenClip, float) {
  if (!spokenClip) return;
  engine::LipSync* lips = RigLipSync();
  // The component always owns a source of its own, so the clip never needs the music's.
  if (!lips) return;
  Debug("Playing spoken audio [", spokenClip->name(), "]");
  lips->SetClip(spokenClip);
  lips->Play();
}

void QuorinAnimationManager::OnSpokenAudioStopped(engine::AudioClipPtr spokenClip, bool) {
  if (!spokenClip) return;
  engine::LipSync* lips = RigLipSync();
  if (!lips) return;
  engine::AudioSource* source = lips->audioSource();
  // A late stop for an older clip must not still the lips. If clip A is replaced by B and A's stop
  // arrives afterwards, the source already holds B and the lips go on.
  if (!source || source->clip() != spokenClip) return;
  Debug("Stopping spoken audio [", spokenClip->name(), "]");
  lips->Stop();
}

// --- The debug page

std::string QuorinAnimationManager::DebugInfoText() const {
  // Uses the same limit as PlayCelebrationAnim: 0 and below mean a random dance.
  return std::string("Next Celebration:\t") +
         (celebrationOverride <= 0 ? std::string("Random") : std::to_string(celebrationOverride));
}

void QuorinAnimationManager::AddDebugMenu() {
  if (!VTDebugMenuManager::IS_DEBUG_MENU_ENABLED) return;
  auto page = std::make_shared<VTDebugMenu>("Animation Menu");
  // The page may outlive this object, so the functions it holds test this reference before using
  // it.
  engine::Ref<QuorinAnimationManager> self(this);
  page->AddInfoTextFunction([self] { return self ? self->DebugInfoText() : std::string(); }, true);
  page->AddButton(std::make_shared<VTDebugMenuButton>("Clear Next Celeb", [self] {
    if (self) self->celebrationOverride = -1;
  }));
  // The numbers do not depend on celebrationsCount, and button 2 reaches the dance that the random
  // draw leaves out.
  for (int n = 1; n <= 14; ++n) AddCelebrationButton(page, n);
  VTDebugMenuManager::RegisterRootDebugMenu(page);
}

void QuorinAnimationManager::AddCelebrationButton(const std::shared_ptr<VTDebugMenu>& debugMenu,
                                                  int celebNum) {
  if (!debugMenu) return;
  engine::Ref<QuorinAnimationManager> self(this);
  // The page owns the button and the button owns this function; a shared pointer here would close
  // a circle and the page would never be freed.
  std::weak_ptr<VTDebugMenu> page = debugMenu;
  debugMenu->AddButton(
      std::make_shared<VTDebugMenuButton>("Set to Celeb " + std::to_string(celebNum), [=] {
        if (self) self->celebrationOverride = celebNum;
        if (auto shown = page.lock()) shown->RefreshText();
      }));
}
