// The one audio service: audio events and clips by id, the effect pool,
// spoken-audio hand-off, completion reports, per-scene audio groups and
// mixer-group volumes. Every play answers the sound's duration in seconds;
// callers time their next step by it (0: nothing to wait for).
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/mono_singleton.h"
#include "engine/audio.h"
#include "engine/event.h"

class AudioManagerSource;
class AudioGroupScriptableObject;

class AudioManager : public MonoSingleton<AudioManager> {
 public:
  enum class EAudioListUsage { PICK_ONE_RANDOM = 0, ALL_SEQUENTIAL = 1 };
  enum class EAudioChannel { NONE = 0, VOICE = 1, BACKGROUND = 2, SFX = 3 };
  using ClipCallback = std::function<void(const engine::AudioClipPtr&)>;

  // A named list of clips played at random without repeats or one after
  // another. Events are shared (std::shared_ptr): a running sequence and its
  // completions keep theirs alive.
  class AudioEventInfo : public std::enable_shared_from_this<AudioEventInfo> {
   public:
    AudioEventInfo() = default;
    AudioEventInfo(std::string id, std::vector<engine::AudioClipPtr> clips,
                   EAudioListUsage usage = EAudioListUsage::PICK_ONE_RANDOM)
        : AudioEventId(std::move(id)), ArrayUsage(usage), AudioClipsToPlay(std::move(clips)) {}

    std::string AudioEventId;
    EAudioListUsage ArrayUsage = EAudioListUsage::PICK_ONE_RANDOM;
    std::vector<engine::AudioClipPtr> AudioClipsToPlay;  // an entry may be missing
    float AudioDelay = 0.f;
    float VolumeMultiplier = 1.f;
    EAudioChannel AudioChannel = EAudioChannel::NONE;  // carried as data only
    bool IsSpokenAudio = false;
    // Run time.
    std::optional<std::vector<int>> playHistory;  // absent until the first random play
    int currPlayIdx = 0;
    engine::AudioClipPtr lastPlayed;

    // Takes room now for the history a random play keeps (at most half its clips and the new
    // pick), so that the first play and those after it allocate nothing.
    void KeepRoomForHistory();

    float PlayRandom();
    float PlaySequential();
    void PlayNext(const engine::AudioClipPtr& lastClip);
    void StopSequence();
    // StopSequence with the registered service (none: nothing in progress to take it off).
    void EndSequence(AudioManager* registered);
    bool HasFinishedSequence() const;
    std::shared_ptr<AudioEventInfo> GetClone() const;
    void CopyAudioEventInfoClips() {}

   private:
    std::vector<int> historyRoom_;  // becomes the history on the first random play
  };
  using AudioEventPtr = std::shared_ptr<AudioEventInfo>;

  struct AudioSuffix {
    std::string suffixId;
    std::vector<std::string> audioClipIdsThatTrigger;
  };
  struct AudioGroupsByScene {
    std::string sceneId;
    std::vector<std::string> audioGroupStreamingAssetLocations;
  };
  struct MixerGroupVolume {
    std::string Key;
    float Value = 0.f;
  };
  struct DelayedSpokenAudio {
    DelayedSpokenAudio(float d, engine::AudioClipPtr c, float v)
        : delay(d), clip(std::move(c)), volume(v) {}
    float delay;
    engine::AudioClipPtr clip;
    float volume;
    std::weak_ptr<AudioEventInfo> owner;  // the sequence the clip belongs to, if any
  };
  struct AudioInProgress {
    AudioInProgress(engine::AudioClipPtr c, bool spoken, ClipCallback done, float finish,
                    AudioEventPtr playsOn = nullptr)
        : clip(std::move(c)),
          isSpokenAudio(spoken),
          onComplete(std::move(done)),
          sequence(std::move(playsOn)),
          finishTime(finish) {}
    engine::AudioClipPtr clip;
    bool isSpokenAudio;
    ClipCallback onComplete;
    // The sequence that plays its next clip once this one is over, held as data rather than in
    // a closure: a clip of a sequence starts without heap work. Kept alive until then.
    AudioEventPtr sequence;
    float finishTime;  // scaled game time
    uint64_t id = 0;   // given by the service
  };

  static inline bool DO_DEBUG = true;
  static constexpr const char* LOG_PREFIX = "AudioManager: ";
  static constexpr const char* AUDIO_GROUP_SAVE_PREFIX = "AudioManager_Group_";
  static constexpr float SFX_CLUSTER_DISTANCE = 0.1f;
  static constexpr float MAX_DECIBELS = 80.f;

  // Spoken-audio listeners: start asks a listener to play the clip now (with
  // the play's volume multiplier); stop reports its end (didFinish false: its
  // event was stopped).
  static engine::Event<engine::AudioClipPtr, float>& OnStartSpokenAudio();
  static engine::Event<engine::AudioClipPtr, bool>& OnStopSpokenAudio();
  // Scene voice sources; they add and remove themselves.
  static std::vector<engine::Ref<AudioManagerSource>>& voiceAudioSources();

  // --- Editor data
  int SfxPoolSize = 10;
  std::vector<AudioEventPtr> globalAudioEvents;
  std::vector<engine::AudioClipPtr> globalAudioClips;
  std::vector<std::shared_ptr<AudioGroupScriptableObject>> globalAudioGroups;
  std::vector<AudioGroupsByScene> audioToLoadByScene;
  engine::AudioMixerPtr mixer;
  std::vector<AudioSuffix> audioSuffixes;
  std::string initialSceneAudioGroupToLoad;
  std::vector<MixerGroupVolume> mixerGroupDefaultVolumes;

  // --- Run time
  std::vector<AudioEventPtr> globalAudioEventsArray;
  std::vector<engine::AudioClipPtr> globalAudioClipsArray;
  std::vector<std::shared_ptr<AudioGroupScriptableObject>> loadedAudioGroups;
  std::vector<engine::Ref<AudioManagerSource>> sfxPool;
  std::vector<AudioEventPtr> eventsInProgress;
  std::map<std::string, float, std::less<>> mixerGroupVolumes;
  std::vector<std::pair<std::string, float>> mixerGroupTransitions;
  std::vector<DelayedSpokenAudio> delayedSpokenAudio;
  std::vector<AudioInProgress> audioCallbacks;
  std::string previousScene;
  std::string nextScene;
  bool IsLoadingAudio() const { return isLoadingAudio_; }

  // --- Playback
  // By id: an event, else a clip, else a random event holding such a clip,
  // first among the global ones, then in each loaded group. Any given override
  // plays a clone of the event.
  float PlaySfx(std::string_view audioEventId, std::optional<float> volumeMultiplier = {},
                std::optional<float> delay = {}, std::optional<bool> isSpokenAudio = {});
  float PlaySfx(const AudioEventPtr& audioEvent);
  float PlaySfx(const engine::AudioClipPtr& clip, float volumeMultiplier, float delay,
                bool isSpokenAudio, ClipCallback onComplete);
  void StopAllVoiceAudio();
  void StopAudio(const AudioEventPtr& audioEvent);
  void StopAudio(std::string_view audioId);
  engine::AudioClipPtr GetGlobalClip(std::string_view audioClipName);
  AudioEventPtr GetAudioEventInfo(std::string_view audioEventName) const;
  AudioManagerSource* GetNextAvalibleSfxSource();
  void AddToGlobalClips(const engine::AudioClipPtr& clip);
  void AddToGlobalClips(const std::vector<engine::AudioClipPtr>& clips);
  void RemoveFromGlobalClips(const engine::AudioClipPtr& clip);
  void RemoveFromGlobalClips(const std::vector<engine::AudioClipPtr>& clips);
  void CheckForSuffix(engine::AudioClipPtr clip, bool didFinish);

  // --- Scene audio groups
  void OnChangeScene(const std::string& newScene);
  void LoadNewSceneAudioGroups();
  void UnloadPreviousSceneAudioGroups();
  bool HasLoadedGroup(std::string_view groupName) const;

  // --- Mixer-group volumes (decibels; a group's default level is the relative
  // volume 1)
  void ChangeMixerGroupVolumeDecimal(std::string_view mixerGroup, float volumeDecimal,
                                     bool doInstant = false);
  void ChangeMuteForMixerGroup(std::string_view mixerGroup, bool isMute, bool doInstant = false);
  void DoMixerGroupTransition(std::string_view mixerGroup, float newDecibels,
                              bool doInstant = false);
  float GetMixerGroupCurrentVolume(std::string_view mixerGroup) const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Init() override;
  void Update() override;

 private:
  friend class AudioManagerSource;  // a pooled spoken clip stops the other voices as it starts
  // `owner` is the sequence the clip belongs to, if any; with `ownerPlaysOn` the sequence plays
  // its next clip once this one is over.
  float PlayClip(const engine::AudioClipPtr& clip, float volumeMultiplier, float delay,
                 bool isSpokenAudio, ClipCallback onComplete, const AudioEventPtr& owner,
                 bool ownerPlaysOn = false);
  void StopAllVoiceAudioExcept(const AudioEventInfo* starting);
  void StopCharacterVoice();
  // Both answer whether a spoken-audio stop was reported. `reportByName` also reports the
  // global clip of that name when nothing under the name was reported.
  bool StopByName(std::string_view audioId, bool didFinish, bool reportByName);
  bool FireCallback(uint64_t id, bool didFinish);
  void SubscribeSceneEvents(bool subscribe);
  std::vector<std::string> GroupNamesFor(const std::string& sceneId) const;
  float DefaultMixerLevel(std::string_view mixerGroup) const;
  void UpdateEventsInProgress();
  void UpdateDelayedSpokenAudio();
  void UpdateCompletions();
  // Keeps the service (and the pool, its children) just ahead of the main camera.
  void FollowMainCamera();
  void UpdateMixerTransitions();
  void AddEventInProgress(const AudioEventPtr& e);
  void RemoveEventInProgress(const AudioEventInfo* e);

  bool isLoadingAudio_ = false;
  uint64_t nextCallbackId_ = 0;
  // No entry of audioCallbacks finishes before this (they are added by PlayClip only): a bound,
  // lowered by every new entry and made exact again whenever the completions are looked at.
  float soonestFinish_ = std::numeric_limits<float>::infinity();
  // Storage for the snapshots the stops and the completions walk (engine::BorrowedVector).
  std::vector<AudioEventPtr> eventScratch_;
  std::vector<engine::Ref<AudioManagerSource>> voiceScratch_;
  std::vector<uint64_t> dueScratch_;
  std::vector<std::shared_ptr<AudioGroupScriptableObject>> groupScratch_;
  // A random play's key, its history as stored and the clips it may pick from.
  std::string historyKey_;
  std::string historyCsv_;
  std::vector<int> candidateScratch_;
  // The camera pose the service last stood ahead of, and its own pose right after: while both
  // read the same, following again would put it where it already is.
  const engine::Transform* followedView_ = nullptr;
  uint64_t followedViewStamp_ = 0;
  uint64_t followedOwnStamp_ = 0;
};
