/*
 * Plays effects and speech by event id, clip name or clip, and reports when speech stops. The
 * lookups end in PlayClip, which hands the clip to the subscribers of the spoken-audio event or to
 * a pooled source, and notes its finish time in audioCallbacks. Update fires the entries that are
 * due: FireCallback raises the stop event, lets a sequence start its next clip and runs the
 * caller's completion. Stopping by name fires matching entries early. Init fills the pool and the
 * lookup lists, so it has to run before the first play.
 */
#include "presentation/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "core/events/event_manager.h"
#include "core/log_util.h"
#include "core/sound_effects.h"
#include "core/vantrel_zidu_utils.h"
#include "engine/borrowed_vector.h"
#include "engine/gameobject.h"
#include "engine/lip_sync.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/text_format.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "presentation/audio_group_scriptable_object.h"
#include "presentation/audio_manager_source.h"
#include "presentation/background_music.h"
#include "presentation/character_anim_globals.h"
#include "presentation/character_object.h"

// Core's sound effects go through the service, created on demand like any singleton access.
[[maybe_unused]] static const bool kPlaysCoreSoundEffects =
    (SoundEffects::Install([](std::string_view audioEventId) {
       // The handler is installed while the constant is being initialised; the service itself is
       // looked up only when an effect is played.
       if (AudioManager* audio = AudioManager::Instance()) audio->PlaySfx(audioEventId);
     }),
     true);

namespace {

std::string Prefix() { return AudioManager::LOG_PREFIX; }

std::string_view ClipName(const engine::AudioClipPtr& clip) {
  return clip ? std::string_view(clip->name()) : std::string_view("NULL");
}

// As "%.2f" prints it. A float times 100 is exact in a double (24 and 5 significant bits), so
// rounding that product to a whole number, ties to even as printf rounds them, gives the same
// digits; other values (negative, huge, not a number) go through printf itself.
std::string TwoDecimals(float v) {
  const double hundredths = static_cast<double>(v) * 100.0;
  // The sign bit also catches minus zero, which printf writes as "-0.00" and a comparison with
  // zero would miss. A NaN fails the second test.
  if (!std::signbit(v) && hundredths < 1e15) {
    const auto n = static_cast<uint64_t>(std::nearbyint(hundredths));
    // Digits are written backwards from the end: 3.456 gives n = 346, so 6, 4, the point and 3 are
    // stored and read as "3.46". Below the limit there are at most 16 digits and the point, which
    // fit easily.
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    *--p = static_cast<char>('0' + n % 10);
    *--p = static_cast<char>('0' + n / 10 % 10);
    *--p = '.';
    uint64_t whole = n / 100;
    // The body runs at least once, so 0.05 (n = 5, whole = 0) still gets its leading zero.
    do {
      *--p = static_cast<char>('0' + whole % 10);
      whole /= 10;
    } while (whole != 0);
    return std::string(p, end);
  }
  // The largest float has 39 digits before the point; with sign, point, two decimals and
  // terminator it still fits.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
  return buf;
}

bool HoldsClipNamed(const AudioManager::AudioEventInfo& e, std::string_view name) {
  return std::any_of(e.AudioClipsToPlay.begin(), e.AudioClipsToPlay.end(),
                     [&](const engine::AudioClipPtr& c) { return c && c->name() == name; });
}

// The stored history, read into `history` (emptied first), whose room it keeps.
void ReadHistory(const std::string& key, std::vector<int>& history) {
  history.clear();
  const std::string stored = engine::Preferences::GetString(key, "");
  if (stored.empty()) return;
  const std::vector<int> read = VantrelZiduUtils::intArrayFromCsv(stored);
  history.assign(read.begin(), read.end());
}

// The history as ArrayToCsv writes it, built in `csv`, storage kept between plays.
void WriteHistory(std::string_view key, const std::vector<int>& history, std::string& csv) {
  csv.clear();
  VantrelZiduUtils::AppendCsv(history, csv);
  engine::Preferences::SetString(key, csv);
}

// Process-wide members, fresh for every new world.
struct Statics {
  engine::Event<engine::AudioClipPtr, float> onStartSpokenAudio;
  engine::Event<engine::AudioClipPtr, bool> onStopSpokenAudio;
  std::vector<engine::Ref<AudioManagerSource>> voiceAudioSources;
};

// The second static registers the reset hook once, at the first use. The hook empties the members
// in place, so references handed out by the accessors below stay good.
Statics& AudioStatics() {
  static Statics s;
  static const bool reset = (engine::World::AddResetHook([] {
                               s.onStartSpokenAudio.Clear();
                               s.onStopSpokenAudio.Clear();
                               s.voiceAudioSources.clear();
                               AudioManager::DO_DEBUG = true;
                             }),
                             true);
  (void)reset;
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Statics

engine::Event<engine::AudioClipPtr, float>& AudioManager::OnStartSpokenAudio() {
  return AudioStatics().onStartSpokenAudio;
}
engine::Event<engine::AudioClipPtr, bool>& AudioManager::OnStopSpokenAudio() {
  return AudioStatics().onStopSpokenAudio;
}
std::vector<engine::Ref<AudioManagerSource>>& AudioManager::voiceAudioSources() {
  return AudioStatics().voiceAudioSources;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void AudioManager::Awake() {
  MonoSingleton<AudioManager>::Awake();
  SubscribeSceneEvents(true);
}

void AudioManager::OnDestroy() {
  MonoSingleton<AudioManager>::OnDestroy();
  SubscribeSceneEvents(false);
  // Undoes the subscription made in Init. The event is process-wide and outlives this object, so
  // it must not keep a handler on it.
  OnStopSpokenAudio().Remove(this, &AudioManager::CheckForSuffix);
}

void AudioManager::SubscribeSceneEvents(bool subscribe) {
  SceneEvents& events = EventManager::SceneEvents();
  if (subscribe)
    events.ChangeSceneEvent.Add(this, &AudioManager::OnChangeScene);
  else
    events.ChangeSceneEvent.Remove(this, &AudioManager::OnChangeScene);
}

// The character speaks through the source of its lip-sync component, which isn't one of the pooled
// sources and so has to be stopped separately. Without a rig, lip-sync component or source there
// is nothing to do.
void AudioManager::StopCharacterVoice() {
  using CharacterAnimationGlobals::CharacterAnimGlobals;
  ::CharacterObject* rig = CharacterAnimGlobals::CharacterObject();
  if (!rig || !rig->gameObject()) return;
  if (auto* lips = rig->gameObject()->GetComponent<engine::LipSync>())
    if (engine::AudioSource* source = lips->audioSource()) source->Stop();
}

void AudioManager::Init() {
  for (int i = 0; i < SfxPoolSize; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "SfxPool %03d", i);
    engine::GameObject* go = engine::CreateGameObject(name, transform());
    // The sources are children of this object, each at a random offset of up to
    // SFX_CLUSTER_DISTANCE on each axis.
    go->transform()->SetLocalPosition(
        {engine::Random::Range(-SFX_CLUSTER_DISTANCE, SFX_CLUSTER_DISTANCE),
         engine::Random::Range(-SFX_CLUSTER_DISTANCE, SFX_CLUSTER_DISTANCE),
         engine::Random::Range(-SFX_CLUSTER_DISTANCE, SFX_CLUSTER_DISTANCE)});
    go->AddComponent<engine::AudioSource>();
    sfxPool.emplace_back(go->AddComponent<AudioManagerSource>());
  }

  for (const auto& group : globalAudioGroups) {
    if (!group) continue;
    globalAudioEvents.insert(globalAudioEvents.end(), group->audioEvents.begin(),
                             group->audioEvents.end());
    globalAudioClips.insert(globalAudioClips.end(), group->audioClips.begin(),
                            group->audioClips.end());
  }
  // PlaySfx by id and GetGlobalClip search these copies. AddToGlobalClips and
  // RemoveFromGlobalClips change only the list that was copied.
  globalAudioEventsArray = globalAudioEvents;
  globalAudioClipsArray = globalAudioClips;
  globalAudioGroups.clear();
  for (const auto& e : globalAudioEvents)
    if (e) e->KeepRoomForHistory();
  // Room for what plays at once, taken at start-up rather than on a play.
  audioCallbacks.reserve(16);
  eventsInProgress.reserve(8);
  delayedSpokenAudio.reserve(4);
  eventScratch_.reserve(8);
  voiceScratch_.reserve(8);
  dueScratch_.reserve(16);
  groupScratch_.reserve(8);
  historyKey_.reserve(64);
  historyCsv_.reserve(64);
  candidateScratch_.reserve(16);

  nextScene = initialSceneAudioGroupToLoad;
  LoadNewSceneAudioGroups();

  for (const auto& entry : mixerGroupDefaultVolumes) {
    mixerGroupVolumes[entry.Key] = entry.Value;
    ChangeMuteForMixerGroup(entry.Key, false, true);
  }

  OnStopSpokenAudio().Add(this, &AudioManager::CheckForSuffix);
}

// ---------------------------------------------------------------------------------------------
// Lookup and playback

float AudioManager::PlaySfx(std::string_view audioEventId, std::optional<float> volumeMultiplier,
                            std::optional<float> delay, std::optional<bool> isSpokenAudio) {
  if (audioEventId.empty()) return 0.f;
  // Without an override the configured event itself plays and keeps its own last clip, history and
  // sequence position. With one, a clone plays, so the changed volume, delay or speech flag
  // doesn't stick to the shared event.
  const bool overridden = volumeMultiplier || delay || isSpokenAudio;

  auto playEvent = [&](const AudioEventPtr& e) {
    if (!overridden) return PlaySfx(e);
    AudioEventPtr clone = e->GetClone();
    if (volumeMultiplier) clone->VolumeMultiplier = *volumeMultiplier;
    if (delay) clone->AudioDelay = *delay;
    if (isSpokenAudio) clone->IsSpokenAudio = *isSpokenAudio;
    return PlaySfx(clone);
  };
  auto playClip = [&](const engine::AudioClipPtr& c) {
    return PlaySfx(c, volumeMultiplier.value_or(1.f), delay.value_or(0.f),
                   isSpokenAudio.value_or(false), nullptr);
  };
  // Events by id, then clips by name, then random events holding a clip of that name.
  auto search = [&](const std::vector<AudioEventPtr>& events,
                    const std::vector<engine::AudioClipPtr>& clips) -> std::optional<float> {
    for (const auto& e : events)
      if (e && e->AudioEventId == audioEventId) return playEvent(e);
    for (const auto& c : clips)
      if (c && c->name() == audioEventId) return playClip(c);
    for (const auto& e : events)
      if (e && e->ArrayUsage == EAudioListUsage::PICK_ONE_RANDOM &&
          HoldsClipNamed(*e, audioEventId))
        return playEvent(e);
    return std::nullopt;
  };

  // The optional separates "nothing found" from "found with zero duration": a hit ends the search
  // either way, and global content wins over the loaded groups.
  std::optional<float> result = search(globalAudioEventsArray, globalAudioClipsArray);
  if (!result) {
    engine::BorrowedVector groups(groupScratch_);  // a play may change the loaded groups
    groups->assign(loadedAudioGroups.begin(), loadedAudioGroups.end());
    for (const auto& g : *groups) {
      if (!g) continue;
      result = search(g->audioEvents, g->audioClips);
      if (result) break;
    }
  }
  float duration = result.value_or(0.f);
  // A hit that returns 0, such as an event without clips, is logged here just like a miss.
  if (duration == 0.f)
    engine::Log::Error(Prefix() + "Unable to find Audio Event with ID [" +
                       std::string(audioEventId) + "]");
  return duration;
}

float AudioManager::PlaySfx(const AudioEventPtr& audioEvent) {
  if (!audioEvent || audioEvent->AudioClipsToPlay.empty()) return 0.f;
  // A single clip needs neither a choice nor a follow-up, so ArrayUsage is ignored and neither the
  // history nor the list in progress is touched.
  if (audioEvent->AudioClipsToPlay.size() == 1) {
    audioEvent->lastPlayed = audioEvent->AudioClipsToPlay[0];
    return PlaySfx(audioEvent->lastPlayed, audioEvent->VolumeMultiplier, audioEvent->AudioDelay,
                   audioEvent->IsSpokenAudio, nullptr);
  }
  switch (audioEvent->ArrayUsage) {
    case EAudioListUsage::ALL_SEQUENTIAL:
      return audioEvent->PlaySequential();
    case EAudioListUsage::PICK_ONE_RANDOM:
      return audioEvent->PlayRandom();
  }
  return 0.f;
}

float AudioManager::PlaySfx(const engine::AudioClipPtr& clip, float volumeMultiplier, float delay,
                            bool isSpokenAudio, ClipCallback onComplete) {
  return PlayClip(clip, volumeMultiplier, delay, isSpokenAudio, std::move(onComplete), nullptr);
}

// Spoken clips go to the subscribers of OnStartSpokenAudio; effects, and speech when nobody
// subscribes, take a pooled source. `owner` is the sequence that must survive the stop this clip
// causes. `ownerPlaysOn` also records it in the entry, so that the clip's completion starts the
// sequence's next clip.
float AudioManager::PlayClip(const engine::AudioClipPtr& clip, float volumeMultiplier, float delay,
                             bool isSpokenAudio, ClipCallback onComplete,
                             const AudioEventPtr& owner, bool ownerPlaysOn) {
  if (DO_DEBUG)
    LogUtil::NoticeJoined(LOG_PREFIX, "PlaySfx, audio clip [", ClipName(clip), "], duration [",
                          clip ? TwoDecimals(clip->length()) : std::string("NULL"), "] delay [",
                          engine::FormatFloat(delay), "]. BG Music exists [",
                          engine::FormatBool(BackgroundMusic::Exists()), "] isSpoken [",
                          engine::FormatBool(isSpokenAudio), "]");

  if (isSpokenAudio && !OnStartSpokenAudio().Empty()) {
    // Delayed speech leaves the current voice alone until its delay has run out;
    // UpdateDelayedSpokenAudio then does the stop and the start.
    if (delay > 0.f) {
      delayedSpokenAudio.emplace_back(delay, clip, volumeMultiplier);
      delayedSpokenAudio.back().owner = owner;
    } else {
      // The stop has to come first: it also silences the character's voice, and after the raise it
      // could cut off the new clip.
      StopAllVoiceAudioExcept(owner.get());
      OnStartSpokenAudio().Raise(clip, volumeMultiplier);
    }
  } else if (AudioManagerSource* source = GetNextAvalibleSfxSource()) {
    // Pooled sources get 1.5 times the given volume, whereas subscribers above receive it
    // unscaled.
    if (isSpokenAudio)
      source->PlaySpoken(clip, volumeMultiplier * 1.5f, delay, engine::Ref<AudioManager>(this),
                         owner);
    else
      source->Play(clip, volumeMultiplier * 1.5f, delay, 0.f, nullptr);
  }
  // Without a source nothing sounds, but the caller's timing and completion still hold.

  float result = (clip ? clip->length() : 0.f) + delay;
  // A 2 s clip with a delay of 0.5 s started at time 10 finishes at 12.5 and returns 2.5. A null
  // clip counts as zero length, so its completion comes once the delay is over.
  audioCallbacks.emplace_back(clip, isSpokenAudio, std::move(onComplete),
                              engine::Time::time() + result, ownerPlaysOn ? owner : nullptr);
  // Entries are found again by id, because indices and iterators don't survive the additions and
  // removals that a completion can cause.
  audioCallbacks.back().id = ++nextCallbackId_;
  // The mark must not be later than any entry's finish time, or Update would hold that completion
  // back.
  soonestFinish_ = std::min(soonestFinish_, audioCallbacks.back().finishTime);
  return result;
}

// Returns the first idle source, or else stops the one activated longest ago and reuses it. The
// result is null only when the pool holds no live source.
AudioManagerSource* AudioManager::GetNextAvalibleSfxSource() {
  AudioManagerSource* oldest = nullptr;
  for (const auto& ref : sfxPool) {
    AudioManagerSource* s = ref.get();
    if (!s) continue;
    if (!s->IsPlaying()) return s;
    if (!oldest || s->ActivatedTimestamp() < oldest->ActivatedTimestamp()) oldest = s;
  }
  if (oldest) oldest->Stop();
  return oldest;
}

engine::AudioClipPtr AudioManager::GetGlobalClip(std::string_view audioClipName) {
  // Clip names are tried before event ids here, the reverse of PlaySfx. An event answers only if
  // it is a PICK_ONE_RANDOM one with clips.
  auto search = [&](const std::vector<AudioEventPtr>& events,
                    const std::vector<engine::AudioClipPtr>& clips) -> engine::AudioClipPtr {
    for (const auto& c : clips)
      if (c && c->name() == audioClipName) return c;
    for (const auto& e : events) {
      if (!e || e->AudioEventId != audioClipName) continue;
      if (e->ArrayUsage != EAudioListUsage::PICK_ONE_RANDOM || e->AudioClipsToPlay.empty())
        continue;
      int n = static_cast<int>(e->AudioClipsToPlay.size());
      // This draw neither reads nor updates the event's history, so it can return a clip that
      // PlayRandom would currently avoid.
      return e->AudioClipsToPlay[static_cast<size_t>(engine::Random::Range(0, n))];
    }
    return nullptr;
  };
  if (auto c = search(globalAudioEventsArray, globalAudioClipsArray)) return c;
  for (const auto& g : loadedAudioGroups)
    if (g)
      if (auto c = search(g->audioEvents, g->audioClips)) return c;
  return nullptr;
}

AudioManager::AudioEventPtr AudioManager::GetAudioEventInfo(std::string_view audioEventName) const {
  // Searches the global events only; events of the loaded scene groups aren't found here.
  for (const auto& e : globalAudioEvents)
    if (e && e->AudioEventId == audioEventName) return e;
  return nullptr;
}

void AudioManager::AddToGlobalClips(const engine::AudioClipPtr& clip) {
  // Handles are compared, not names, so two different clips with the same name can both be listed.
  if (std::find(globalAudioClips.begin(), globalAudioClips.end(), clip) == globalAudioClips.end())
    globalAudioClips.push_back(clip);
}
void AudioManager::AddToGlobalClips(const std::vector<engine::AudioClipPtr>& clips) {
  for (const auto& c : clips) AddToGlobalClips(c);
}
void AudioManager::RemoveFromGlobalClips(const engine::AudioClipPtr& clip) {
  auto it = std::find(globalAudioClips.begin(), globalAudioClips.end(), clip);
  if (it != globalAudioClips.end()) globalAudioClips.erase(it);
}
void AudioManager::RemoveFromGlobalClips(const std::vector<engine::AudioClipPtr>& clips) {
  for (const auto& c : clips) RemoveFromGlobalClips(c);
}

// ---------------------------------------------------------------------------------------------
// Stopping

void AudioManager::StopAllVoiceAudio() { StopAllVoiceAudioExcept(nullptr); }

// `starting` is the sequence whose own clip asks for the stop: starting a clip never ends the
// sequence it belongs to.
void AudioManager::StopAllVoiceAudioExcept(const AudioEventInfo* starting) {
  if (DO_DEBUG) LogUtil::NoticeJoined(LOG_PREFIX, "Stopping *ALL* voice audio.");
  // Ending a sequence changes only the sequence and the registered service's list in progress
  // (looked up once: ending one registers nothing): the global events are walked in place, the
  // list in progress from a snapshot.
  AudioManager* registered = Exists() ? Instance() : nullptr;
  for (const auto& e : globalAudioEvents)
    if (e && e->IsSpokenAudio && e.get() != starting) e->EndSequence(registered);
  if (!eventsInProgress.empty()) {
    engine::BorrowedVector events(eventScratch_);
    events->assign(eventsInProgress.begin(), eventsInProgress.end());
    for (const auto& e : *events)
      if (e && e->IsSpokenAudio && e.get() != starting) e->EndSequence(registered);
  }
  {
    // A copy is walked, so the shared list may change while its sources are being stopped.
    engine::BorrowedVector voices(voiceScratch_);
    voices->assign(voiceAudioSources().begin(), voiceAudioSources().end());
    for (auto it = voices->rbegin(); it != voices->rend(); ++it)
      if (AudioManagerSource* s = it->get())
        if (s->IsPlaying()) s->Stop();
  }
  // Speech still waiting for its delay is dropped too. Entries in audioCallbacks aren't removed by
  // this method; one that belongs to an ended sequence finds no next clip when it fires.
  delayedSpokenAudio.clear();
  StopCharacterVoice();
}

void AudioManager::StopAudio(const AudioEventPtr& audioEvent) {
  if (!audioEvent) return;
  // The sequence ends first, so the completions fired below start no further clip; and its
  // clips report that they did not finish, so no follow-up plays after a stopped event.
  audioEvent->StopSequence();
  // One stop, one report: a clip of the event that is still under way reports its own stop;
  // when none is, the stop of a spoken event is reported for the clip it played last.
  // An event's clips are its editor data (only a clone gets a list of its own): walked in place,
  // by index, each clip held while it is stopped.
  bool reported = false;
  // The call stands to the left of ||, so the remaining clips are still stopped after the first
  // one has reported.
  for (size_t i = 0; i < audioEvent->AudioClipsToPlay.size(); ++i)
    if (const engine::AudioClipPtr c = audioEvent->AudioClipsToPlay[i])
      reported = StopByName(c->name(), false, false) || reported;
  if (audioEvent->IsSpokenAudio && !reported)
    OnStopSpokenAudio().Raise(audioEvent->lastPlayed, false);
}

void AudioManager::StopAudio(std::string_view audioId) { StopByName(audioId, true, true); }

// Treats the id first as a spoken event in progress, then as a global event, then as a clip name.
// `didFinish` is passed on to the reports: StopAudio by name gives true, which lets a suffix
// follow, while the clips of a stopped event give false. Returns whether a stop of spoken audio
// was reported.
bool AudioManager::StopByName(std::string_view audioId, bool didFinish, bool reportByName) {
  if (DO_DEBUG) LogUtil::NoticeJoined(LOG_PREFIX, "Stopping [", audioId, "]");
  bool reported = false;
  {
    engine::BorrowedVector events(eventScratch_);
    events->assign(eventsInProgress.begin(), eventsInProgress.end());
    for (const auto& e : *events) {
      if (e && e->IsSpokenAudio && e->AudioEventId == audioId) {
        // Taking the event off the list in progress first matters because StopAudio comes back
        // into this method with each clip's name, and a clip may share the event's id.
        e->StopSequence();
        StopAudio(e);
        // StopAudio reports at least once for a spoken event, through one of its clips or for the
        // clip played last.
        reported = true;
      }
    }
  }
  for (const auto& e : globalAudioEvents) {
    if (e && e->AudioEventId == audioId) {
      // An id that names a global event ends here, with no further clip of its sequence to come.
      // The steps below handle ids that are clip names.
      e->StopSequence();
      return reported;
    }
  }
  for (const auto& ref : sfxPool)
    if (AudioManagerSource* s = ref.get())
      if (s->IsPlaying() && s->SfxName() == audioId) s->Stop();
  {
    engine::BorrowedVector voices(voiceScratch_);
    voices->assign(voiceAudioSources().begin(), voiceAudioSources().end());
    for (auto it = voices->rbegin(); it != voices->rend(); ++it)
      if (AudioManagerSource* s = it->get())
        if (s->IsPlaying() && s->SfxName() == audioId) s->Stop();
  }
  {
    // Ids are collected before the first one fires, since a completion can start or stop clips and
    // so change audioCallbacks. An id whose entry has gone by then is simply not found.
    engine::BorrowedVector due(dueScratch_);
    for (auto it = audioCallbacks.rbegin(); it != audioCallbacks.rend(); ++it)
      if (it->clip && it->clip->name() == audioId) due->push_back(it->id);
    for (uint64_t id : *due) reported = FireCallback(id, didFinish) || reported;
  }

  // A stop by name is reported even when nothing under that name was under way, unless a
  // report has just been made for it.
  if (reportByName && !reported)
    if (engine::AudioClipPtr clip = GetGlobalClip(audioId)) {
      OnStopSpokenAudio().Raise(clip, didFinish);
      reported = true;
    }
  return reported;
}

// Removes the entry before reporting it, so a report that stops the same name cannot fire it
// twice.
bool AudioManager::FireCallback(uint64_t id, bool didFinish) {
  auto it = std::find_if(audioCallbacks.begin(), audioCallbacks.end(),
                         [id](const AudioInProgress& a) { return a.id == id; });
  if (it == audioCallbacks.end()) return false;
  AudioInProgress entry = std::move(*it);
  audioCallbacks.erase(it);
  if (entry.isSpokenAudio) OnStopSpokenAudio().Raise(entry.clip, didFinish);
  // The stop is reported before the next clip starts, so listeners don't take the old clip's end
  // for the new one's. The caller's completion runs last.
  if (entry.sequence) entry.sequence->PlayNext(entry.clip);
  if (entry.onComplete) entry.onComplete(entry.clip);
  // Tells whether a stop was reported, not whether an entry was found: a plain effect runs its
  // completion and still gives false.
  return entry.isSpokenAudio;
}

// Plays the follow-ups configured for a clip that ran to its end. Clips stopped with didFinish
// false get none.
void AudioManager::CheckForSuffix(engine::AudioClipPtr clip, bool didFinish) {
  if (!didFinish || !clip) return;
  // Editor data, not changed by a play: walked in place, by index all the same.
  for (size_t i = 0; i < audioSuffixes.size(); ++i) {
    const AudioSuffix& s = audioSuffixes[i];
    for (const auto& trigger : s.audioClipIdsThatTrigger) {
      if (trigger == clip->name()) {
        const std::string suffix = s.suffixId;  // the play may reach the list
        PlaySfx(suffix);
        // Each suffix entry plays at most once per clip, even if it lists the name twice. Leaving
        // the loop also avoids using `s` after the play; later entries can still match.
        break;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Per frame

void AudioManager::Update() {
  // Most frames most of the lists are empty: their steps are not entered at all.
  if (!eventsInProgress.empty()) UpdateEventsInProgress();
  if (!delayedSpokenAudio.empty()) UpdateDelayedSpokenAudio();
  // Nothing finishes before the soonest finish noted: most frames the step is not entered.
  if (!audioCallbacks.empty() && !(engine::Time::time() < soonestFinish_)) UpdateCompletions();
  FollowMainCamera();
  if (!mixerGroupTransitions.empty()) UpdateMixerTransitions();
}

void AudioManager::UpdateEventsInProgress() {
  if (eventsInProgress.empty()) return;
  // Drops events that have no further clip to start: a sequence of three stays at index 0 or 1 and
  // goes at index 2, while its last clip may still be sounding. Walking backwards keeps an erase
  // from shifting entries not yet visited.
  for (size_t i = eventsInProgress.size(); i-- > 0;) {
    const AudioEventPtr& e = eventsInProgress[i];
    if (!e || e->ArrayUsage != EAudioListUsage::ALL_SEQUENTIAL || e->AudioClipsToPlay.empty() ||
        e->currPlayIdx + 1 >= static_cast<int>(e->AudioClipsToPlay.size()))
      eventsInProgress.erase(eventsInProgress.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void AudioManager::UpdateDelayedSpokenAudio() {
  if (delayedSpokenAudio.empty()) return;
  float dt = engine::Time::deltaTime();
  // The newest entry is looked at first, so when two fall due in the same frame the newer one
  // plays and the other is dropped.
  for (size_t i = delayedSpokenAudio.size(); i-- > 0;) {
    DelayedSpokenAudio& d = delayedSpokenAudio[i];
    d.delay -= dt;
    if (d.delay <= 0.f) {
      // A copy is needed because the stop clears the list that `d` refers into.
      DelayedSpokenAudio due = d;
      StopAllVoiceAudioExcept(due.owner.lock().get());  // empties the whole list
      OnStartSpokenAudio().Raise(due.clip, due.volume);
      return;
    }
  }
}

void AudioManager::UpdateCompletions() {
  if (audioCallbacks.empty()) return;
  float now = engine::Time::time();
  if (now < soonestFinish_) return;
  // The entries left after the due ones fire finish no sooner than this; entries the reports add
  // lower it as they come.
  float soonest = std::numeric_limits<float>::infinity();
  bool anyDue = false;
  // With finish times 4, 5 and 9 at time 5.2, the first two are due and the new mark is 9.
  for (const AudioInProgress& a : audioCallbacks) {
    if (a.finishTime <= now)
      anyDue = true;
    else
      soonest = std::min(soonest, a.finishTime);
  }
  // Stored before the due entries fire, because a clip started by a completion lowers the mark in
  // PlayClip and a later store would overwrite that.
  soonestFinish_ = soonest;
  // Reached when a stop by name has already removed the soonest entry: FireCallback leaves the
  // mark alone, so it can be too early but is corrected here.
  if (!anyDue) return;
  engine::BorrowedVector due(dueScratch_);
  for (auto it = audioCallbacks.rbegin(); it != audioCallbacks.rend(); ++it)
    if (it->finishTime <= now) due->push_back(it->id);
  for (uint64_t id : *due) FireCallback(id, true);
}

// ---------------------------------------------------------------------------------------------
// Sequences

void AudioManager::AddEventInProgress(const AudioEventPtr& e) {
  // An event is listed at most once, so restarting a sequence under way adds no second entry.
  if (std::find(eventsInProgress.begin(), eventsInProgress.end(), e) == eventsInProgress.end())
    eventsInProgress.push_back(e);
}

void AudioManager::RemoveEventInProgress(const AudioEventInfo* e) {
  if (eventsInProgress.empty()) return;
  eventsInProgress.erase(std::remove_if(eventsInProgress.begin(), eventsInProgress.end(),
                                        [e](const AudioEventPtr& p) { return p.get() == e; }),
                         eventsInProgress.end());
}

float AudioManager::AudioEventInfo::PlayRandom() {
  AudioManager* manager = AudioManager::Instance();
  if (!manager || AudioClipsToPlay.empty()) return 0.f;
  std::string& key = manager->historyKey_;
  key.assign(AUDIO_GROUP_SAVE_PREFIX).append(AudioEventId);
  // The stored history is read only at this object's first random play; later plays use the copy
  // in memory. The vector takes over the room set aside by KeepRoomForHistory.
  if (!playHistory) {
    playHistory.emplace(std::move(historyRoom_));
    ReadHistory(key, *playHistory);
  }
  std::vector<int>& history = *playHistory;
  // At most half the clips stay barred, oldest picks leaving first. With five clips and a history
  // of 0, 3, 1 the limit is 2, so 0 goes and the draw is among 0, 2 and 4. Since count / 2 is less
  // than count, a candidate is left even if the stored list was longer.
  const int count = static_cast<int>(AudioClipsToPlay.size());
  while (static_cast<int>(history.size()) > count / 2) history.erase(history.begin());
  int pick = 0;
  {  // handed back before the play, which may reach another random event
    engine::BorrowedVector candidates(manager->candidateScratch_);
    for (int i = 0; i < count; ++i)
      if (std::find(history.begin(), history.end(), i) == history.end()) candidates->push_back(i);
    pick = (*candidates)[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(candidates->size())))];
  }
  history.push_back(pick);
  // Written before the play, because the key and the text live in the manager's shared buffers,
  // which another random event reached by the play would overwrite.
  WriteHistory(key, history, manager->historyCsv_);
  lastPlayed = AudioClipsToPlay[static_cast<size_t>(pick)];
  return manager->PlaySfx(lastPlayed, VolumeMultiplier, AudioDelay, IsSpokenAudio, nullptr);
}

float AudioManager::AudioEventInfo::PlaySequential() {
  AudioManager* manager = AudioManager::Instance();
  // Null when no shared handle owns the event; nothing plays then, as the entry and the list in
  // progress both need a handle.
  AudioEventPtr self = weak_from_this().lock();
  if (!manager || !self || AudioClipsToPlay.empty()) return 0.f;
  // Adds up the clip lengths only; AudioDelay isn't part of the result.
  float total = 0.f;
  for (const auto& c : AudioClipsToPlay)
    if (c) total += c->length();
  currPlayIdx = 0;
  lastPlayed = AudioClipsToPlay[0];
  // Passing itself as owner keeps the stop made for a spoken clip from ending the very sequence
  // that is starting.
  manager->PlayClip(lastPlayed, VolumeMultiplier, AudioDelay, IsSpokenAudio, nullptr, self, true);
  manager->AddEventInProgress(self);
  return total;
}

void AudioManager::AudioEventInfo::PlayNext(const engine::AudioClipPtr& /*lastClip*/) {
  AudioManager* manager = AudioManager::Exists() ? AudioManager::Instance() : nullptr;
  AudioEventPtr self = weak_from_this().lock();
  if (manager) manager->RemoveEventInProgress(this);
  if (!manager || !self) return;
  // With three clips, the first two completions start indices 1 and 2; the third finds 2 + 1 >= 3
  // and ends the sequence. The event was taken off the list above and returns to it only if
  // another clip starts.
  if (currPlayIdx + 1 >= static_cast<int>(AudioClipsToPlay.size())) return;
  ++currPlayIdx;
  lastPlayed = AudioClipsToPlay[static_cast<size_t>(currPlayIdx)];
  // The delay is 0 because AudioDelay applies only before the first clip.
  manager->PlayClip(lastPlayed, VolumeMultiplier, 0.f, IsSpokenAudio, nullptr, self, true);
  manager->AddEventInProgress(self);
}

void AudioManager::AudioEventInfo::StopSequence() {
  // Exists is asked first, since Instance would create the service merely to stop something.
  EndSequence(AudioManager::Exists() ? AudioManager::Instance() : nullptr);
}

void AudioManager::AudioEventInfo::EndSequence(AudioManager* registered) {
  // Moving to the last index makes PlayNext return without a clip when a completion noted earlier
  // still fires, and makes HasFinishedSequence true.
  currPlayIdx = AudioClipsToPlay.empty() ? 0 : static_cast<int>(AudioClipsToPlay.size()) - 1;
  // Nothing of the event is used after this removal, which may release the last handle to it.
  if (registered) registered->RemoveEventInProgress(this);
}

void AudioManager::AudioEventInfo::KeepRoomForHistory() {
  if (playHistory || ArrayUsage != EAudioListUsage::PICK_ONE_RANDOM || AudioClipsToPlay.empty())
    return;
  // PlayRandom trims to half the clips and then adds its pick, so five clips need room for 5 / 2 +
  // 1 = 3 entries.
  historyRoom_.reserve(AudioClipsToPlay.size() / 2 + 1);
}

// True as soon as the last clip has been started, not when it has ended. Events that aren't
// sequential, or have no clips, count as finished.
bool AudioManager::AudioEventInfo::HasFinishedSequence() const {
  if (ArrayUsage != EAudioListUsage::ALL_SEQUENTIAL || AudioClipsToPlay.empty()) return true;
  return currPlayIdx + 1 >= static_cast<int>(AudioClipsToPlay.size());
}

// Copies the configuration but no playing state: the clone has no last clip or sequence position
// from the original, and its first random play reads the stored history.
AudioManager::AudioEventPtr AudioManager::AudioEventInfo::GetClone() const {
  auto clone = std::make_shared<AudioEventInfo>();
  clone->AudioEventId = AudioEventId;
  clone->ArrayUsage = ArrayUsage;
  clone->AudioClipsToPlay = AudioClipsToPlay;
  clone->AudioDelay = AudioDelay;
  clone->VolumeMultiplier = VolumeMultiplier;
  clone->IsSpokenAudio = IsSpokenAudio;
  return clone;
}
