// The director's responses: praise, hour trivia, encouragement, celebrations, special idles and
// the violin.
#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "core/monobehaviours_extensions.h"
#include "core/task.h"
#include "core/vantrel_zidu_utils.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"
#include "presentation/background_music.h"
#include "presentation/outfit_manager.h"
#include "presentation/qa_manager.h"
#include "presentation/quorin_activity_lookups.h"
#include "presentation/quorin_animation_manager.h"

namespace {

using CharacterAnimationGlobals::AnimationChange;
using CharacterAnimationGlobals::CharacterAnimGlobals;
using EType = AnimationChange::EAnimationEventType;

// Answers the sound's length, which DoMotivationalPhrase uses as its delay; without an audio
// service it is 0 and the delay falls away.
float PlaySound(std::string_view audioId) {
  AudioManager* audio = AudioManager::Instance();
  return audio ? audio->PlaySfx(audioId) : 0.f;
}

// Without an outfit manager every piece counts as locked, so no armour idle is offered.
bool IsUnlocked(EOutfitLocations location) {
  return OutfitManager::Exists() && !OutfitManager::Instance()->IsPartLocked(location);
}

// Pads to the two digits used in the dance state names: 7 gives "07" and 14 gives "14".
std::string TwoDigits(int n) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", n);
  return buffer;
}

}  // namespace

// --- Praise

void QuorinAnimationManager::PlayWellDone(const std::string& activityName, Task* task,
                                          AnimationCallback onComplete) {
  if (!task) return;
  const QuorinTaskContext context = QuorinActivityLookups::TaskContext(activityName, task);
  bool specific = engine::Random::Value() < chanceToUseSpecific;
  // The last task of a telling-time level leaves the stage to the level's completion.
  if (context.isTellingTimeLevel) specific = specific && context.numTasksRemaining > 0;

  // The three sources are joined into one list, so their weights compete directly in a single
  // draw.
  std::vector<KeyWeightAndCooldown> candidates = context.activityResponses;
  candidates.insert(candidates.end(), context.levelResponses.begin(), context.levelResponses.end());
  candidates.insert(candidates.end(), task->taskSpecificResponses.begin(),
                    task->taskSpecificResponses.end());

  if (specific && !candidates.empty())
    ListExtensions::RemoveEntriesOnCooldown(candidates, COOLDOWN_SAVE_KEY);
  if (specific && !candidates.empty()) {
    if (const KeyWeightAndCooldown* chosen = ListExtensions::GetRandomKeyByWeight(candidates)) {
      const KeyWeightAndCooldown response = *chosen;
      // Trivia keeps its rest under the same prefix, so a response key equal to a trivia id would
      // share its counter.
      engine::Preferences::SetInt(COOLDOWN_SAVE_KEY + response.Key, response.Cooldown);
      // Has to run before the specific response is queued, because it clears the queue. It gets no
      // callback, or the caller would be told twice.
      PlayGenericWellDone(nullptr);
      // The specific response follows the generic one and carries the callback.
      QueueAnimation(response.Key, std::move(onComplete));
      return;
    }
  }
  // Reached when the chance fails, when every candidate rests and when the draw finds none; the
  // callback has not been moved yet in any of these cases.
  PlayGenericWellDone(std::move(onComplete));
}

// Draws a praise by weight among those not used recently, stores the updated history, then
// replaces whatever is playing.
void QuorinAnimationManager::PlayGenericWellDone(AnimationCallback onComplete) {
  const int count = static_cast<int>(GenericPostiveAnimations.size());
  if (count == 0) {
    // Nothing to say; whoever waits for the praise still goes on.
    onComplete.Invoke();
    return;
  }
  auto isRecent = [this](int index) {
    return std::find(genericResponseIndexes.begin(), genericResponseIndexes.end(), index) !=
           genericResponseIndexes.end();
  };
  // The weighted draw runs over the entries in place, skipping the recent ones, with the same
  // sums in the same order as over a list of the candidates.
  bool anyCandidate = false;
  for (int i = 0; i < count && !anyCandidate; ++i) anyCandidate = !isRecent(i);
  // Only a stored list that outgrew a shortened praise list rests them all: start afresh.
  if (!anyCandidate) genericResponseIndexes.clear();
  float sum = 0.f;
  int first = -1;
  for (int i = 0; i < count; ++i) {
    if (isRecent(i)) continue;
    if (first < 0) first = i;
    sum += GenericPostiveAnimations[static_cast<size_t>(i)].Weight;
  }
  // With weights 1, 2, 1 and the middle entry resting, the sum is 2. A value of 1.5 passes the
  // first entry, whose running sum is 1, and stops at the third, where it reaches 2.
  const float r = engine::Random::Value() * sum;
  float before = 0.f;
  // Keeps the index valid should no running sum reach the drawn value.
  int index = first;
  for (int i = 0; i < count; ++i) {
    if (isRecent(i)) continue;
    const float weight = GenericPostiveAnimations[static_cast<size_t>(i)].Weight;
    if (r <= before + weight) {
      index = i;
      break;
    }
    before += weight;
  }
  const std::string& key = GenericPostiveAnimations[static_cast<size_t>(index)].Key;

  genericResponseIndexes.push_back(index);
  // Half the list rests at most. With 7 praises the limit is 3, so a fourth index pushes out the
  // oldest; with a single praise the limit is 0 and it may repeat every time.
  while (static_cast<int>(genericResponseIndexes.size()) > count / 2)
    genericResponseIndexes.erase(genericResponseIndexes.begin());
  genericResponseCsv_.clear();
  VantrelZiduUtils::AppendCsv(genericResponseIndexes, genericResponseCsv_);
  engine::Preferences::SetString(GENERIC_RESPONSE_INDEXES_KEY, genericResponseCsv_);

  StopCurrentAnimAndClearQueue(true);
  QueueAnimation(key, std::move(onComplete));
}

// --- Trivia and encouragement

bool QuorinAnimationManager::PlayTrivia(int hour, bool doGenricWellDone,
                                        AnimationCallback onComplete) {
  const bool morning = QuorinActivityLookups::IsClockShowingAM();
  // Brings the hour to the 24-hour number used in the trivia ids. In the afternoon 3 becomes 15
  // and -1 becomes 11; in the morning -1 becomes 23. An hour of 12 or more stays as it is.
  if (hour < 0)
    hour += morning ? 24 : 12;
  else if (hour <= 11 && !morning)
    hour += 12;
  const std::string audioId = "TimeHour_" + std::to_string(hour);
  // Joined on the stack: the key is longer than a short string holds.
  char keyBuffer[64];
  const int keyLength =
      std::snprintf(keyBuffer, sizeof keyBuffer, "%s%s", COOLDOWN_SAVE_KEY, audioId.c_str());
  // The view needs the whole key in the buffer: 13 characters of prefix, 9 of "TimeHour_" and at
  // most 11 for the number make 33 of 64. It points into this call's stack.
  const std::string_view counterKey(keyBuffer, static_cast<size_t>(keyLength));
  const int resting = engine::Preferences::GetInt(counterKey, 0);
  // The rest counts requests, not time. After a cooldown of 2 the next two requests are refused
  // and the third plays. A refusal never invokes the callback, so the caller must act on the false
  // result.
  if (resting > 0) {
    engine::Preferences::SetInt(counterKey, resting - 1);
    return false;
  }
  // Comes first because praise clears the queue and would take the trivia with it.
  if (doGenricWellDone) PlayGenericWellDone(nullptr);

  auto trivia = NewAnimationEvent();
  trivia->EventId.assign("Dynamic-").append(audioId);
  auto explain = NewAnimationChange();
  explain->ChangeType = EType::SET_BOOL;
  explain->AnimId = EXPLANATION_TRIGGER;
  explain->BoolValue = true;
  trivia->Changes.push_back(explain);
  trivia->audioEventId = audioId;  // its length replaces the duration
  trivia->AnimEventDuration = 2.f;
  QueueAnimation(trivia);
  engine::Preferences::SetInt(counterKey, defaultSpecificCooldown);
  // The callback travels on the off event, so it comes after the trivia has been spoken.
  QueueExplainOff(std::move(onComplete));
  return true;
}

void QuorinAnimationManager::DoMotivationalPhrase(bool wasWrongAnswer,
                                                  AnimationCallback onComplete) {
  StopCurrentAnimAndClearQueue(true);
  specialIdleTimer = 0.f;
  // Must precede the scheduled stop below, since starting the gesture cancels any pending stop of
  // that name.
  PlayExplanationAnim();
  const float d = PlaySound(wasWrongAnswer ? "WrongAnswerMotivational" : "Motivational");
  // Kept beyond this frame: a callback whose owner has gone by then is dropped.
  if (onComplete)
    MonobehavioursExtensions::PlayDelayed(
        this, [onComplete = std::move(onComplete)] { onComplete.Invoke(); }, d);
  // The gesture lasts as long as the phrase.
  Invoke("StopExplanationAnim", d, &QuorinAnimationManager::StopExplanationAnim);
}

void QuorinAnimationManager::CancelMotivationalPhrase() {
  StopCurrentAnimAndClearQueue(true);
  StopExplanationAnim();
  specialIdleTimer = 0.f;
  // The gesture has just been stopped; a scheduled stop left behind would later cut the voice of
  // whatever is speaking by then.
  CancelInvoke("StopExplanationAnim");
}

// --- Celebrations

void QuorinAnimationManager::PlayCelebrationAnim(float danceDuration) {
  RemoveHandItems(true);
  int n = 0;
  // Range excludes its upper bound, hence the added 1: with 7 celebrations the draw covers 1 to 7.
  do {
    n = engine::Random::Range(1, celebrationsCount + 1);
  } while (n == 2);  // dance 2 is never drawn (1 always can be)
  // The override serves one dance and then clears itself. It replaces the draw without a range
  // check, so it can also choose dance 2 or a number above the count.
  if (celebrationOverride > 0) {
    n = celebrationOverride;
    celebrationOverride = -1;
  }
  PlaySound("CelebrationBoom");

  // The list is indexed by the dance number itself, so entry 0 is never used by a drawn dance. A
  // short list or an empty entry falls back to the default track.
  const bool hasOwnTrack = n >= 0 && n < static_cast<int>(specificCelebrationAudio.size()) &&
                           !specificCelebrationAudio[static_cast<size_t>(n)].empty();
  const std::string track =
      hasOwnTrack ? specificCelebrationAudio[static_cast<size_t>(n)] : defaultCelebrationAudio;
  if (BackgroundMusic* music = BackgroundMusic::Instance()) music->PlayNewBackgroundMusic(track, 0);

  auto dance = NewAnimationEvent();
  dance->EventId = "Dynamic-celebrate";
  auto state = NewAnimationChange();
  state->ChangeType = EType::STATE_ID;
  state->AnimId = "Success " + TwoDigits(n);
  state->FloatValue = 0.f;
  dance->Changes.push_back(state);
  dance->AnimEventDuration = danceDuration;
  if (DO_ALLOW_ROOT_MOTION_IN_CELEBRATIONS) {
    if (engine::Animator* body = CharacterAnimGlobals::CharAnimator())
      body->SetApplyRootMotion(true);
    // Bound to this object as owner; root motion goes off again when the dance completes.
    dance->onComplete = AnimationCallback(this, [this] { StopRootMotion(); });
  }
  QueueAnimation(dance);

  // The dance is entered as a named state, so a trigger queued behind it brings him back to idle.
  auto idle = NewAnimationEvent();
  idle->EventId = "Dynamic-ForceIdle";
  auto force = NewAnimationChange();
  force->ChangeType = EType::TRIGGER;
  force->AnimId = PARAM_FORCE_IDLE;
  idle->Changes.push_back(force);
  idle->AnimEventDuration = 0.01f;
  QueueAnimation(idle);
}

void QuorinAnimationManager::StopRootMotion() {
  if (engine::Animator* body = CharacterAnimGlobals::CharAnimator())
    body->SetApplyRootMotion(false);
}

// --- Special idles

bool QuorinAnimationManager::IsSpecialIdleBlocked() const {
  if (engine::Input::touchCount() > 0 || engine::Input::anyKey() || !IsIdle() ||
      OutfitManager::IsDoingOutfitUnlock)
    return true;
  // The live one is the one Instance() would answer: looked up once.
  if (const QAManager* qa = QAManager::Existing(); qa && qa->IsRunningSequence()) return true;
  return QuorinActivityLookups::StopwatchHubExists();
}

void QuorinAnimationManager::UpdateSpecialIdle() {
  // While blocked, the timer restarts each frame and holds no more than that frame's time.
  if (IsSpecialIdleBlocked()) specialIdleTimer = 0.f;
  specialIdleTimer += engine::Time::deltaTime();
  if (specialIdleTimer < specialIdleIRepeatnterval) return;
  specialIdleTimer = 0.f;
  // One frame longer than the interval can get this far even while he is busy, so idleness is
  // checked again.
  if (!IsIdle()) return;
  PlaySpecialIdle();
  // Doubles the next wait: at 13 seconds the count runs from -13 to 13, which is 26 quiet seconds,
  // unless a block sets it back to 0 earlier.
  specialIdleTimer = -specialIdleIRepeatnterval;
}

void QuorinAnimationManager::PlaySpecialIdle() {
  std::vector<std::string> candidates = specialIdleTriggerNames;
  // Each unlocked pair adds one more entry beside the ordinary idles, so unlocking pieces makes
  // those less frequent.
  for (const ArmourIdlePair& pair : specialIdleArmour)
    if (IsUnlocked(pair.relatedLocation)) candidates.push_back(pair.specialIdleId);
  if (candidates.empty()) return;
  QueueAnimation(ListExtensions::Random(candidates));
}

bool QuorinAnimationManager::PlaySpecialIdleArmour(float& duration) {
  // The pointers lead into specialIdleArmour, which must not change while they are in use.
  std::vector<const ArmourIdlePair*> unlocked;
  for (const ArmourIdlePair& pair : specialIdleArmour)
    if (IsUnlocked(pair.relatedLocation)) unlocked.push_back(&pair);
  if (unlocked.empty()) return false;
  const ArmourIdlePair chosen = *ListExtensions::Random(unlocked);
  duration = chosen.duration;
  QueueAnimation(chosen.specialIdleId);
  return true;
}

// --- The violin

void QuorinAnimationManager::PlayViolinAnim() {
  // Clears the queue so the violin need not wait its turn. The bool then stays on until
  // StopViolinAnim or QueueStopAllTriggers queues it off.
  StopCurrentAnimAndClearQueue(true);
  QueueAnimation(VIOLIN_ANIM_KEY, true);
}

void QuorinAnimationManager::StopViolinAnim() {
  StopAnim(std::string(VIOLIN_ANIM_KEY) + ":True");
  CancelInvoke("PlayViolinAnim");
  QueueAnimation(VIOLIN_ANIM_KEY, false);
}

void QuorinAnimationManager::QueueStopAllTriggers() {
  // Works on a copy of the names, so queuing cannot disturb the list being walked.
  const std::vector<std::string> bools = AnimationBooleansThatDenyIdle().names();
  for (const std::string& name : bools) QueueAnimation(name, false);
}
