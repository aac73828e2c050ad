// One audio source with a start delay, a fade-in and busy bookkeeping. The
// audio service's effect pool is made of these; a caller may borrow one (take
// it from AudioManager::GetNextAvalibleSfxSource, Play, StartExternalControl;
// later StopExternalControl and Stop). Scene voice sources carry the voice flag
// and list themselves with the service.
#pragma once

#include <functional>
#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "presentation/audio_manager.h"

class AudioManagerSource : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> audioSource;  // on the same object; taken or added
  float startDelay = 0.f;
  float totalFadeTime = 0.f;
  float currentFadeTime = 0.f;
  float maxVolume = 1.f;
  // Read only outside: set through Play, Stop, SetIsPlaying and the external control, which
  // wake the frame update it needs (an idle pool source is passed by).
  bool isPlaying = false;
  bool isExternallyControlled = false;
  std::function<void()> onPlay;
  bool isVoiceAudioSource = false;  // editor data

  float ActivatedTimestamp() const { return activatedTimestamp_; }
  const std::string& SfxName() const { return sfxName_; }
  bool IsPlaying() const { return isPlaying || isExternallyControlled; }
  void SetIsPlaying(bool value);

  void Play(const engine::AudioClipPtr& clip, float volume, float delay, float fadeIn,
            std::function<void()> onPlayAction);
  // A spoken clip of the service: as it starts, `service` stops every voice but those of
  // `sequence` (the clip's own, if any). The same as a Play whose action does that, held as data
  // so that the play makes no closure.
  void PlaySpoken(const engine::AudioClipPtr& clip, float volume, float delay,
                  engine::Ref<AudioManager> service,
                  std::weak_ptr<AudioManager::AudioEventInfo> sequence);
  void Stop();
  void StartExternalControl();
  void StopExternalControl();

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::AudioSource* Source();
  void PassWhenIdle();
  void PlayWithAction(const engine::AudioClipPtr& clip, float volume, float delay, float fadeIn,
                      std::function<void()> onPlayAction, engine::Ref<AudioManager> service,
                      std::weak_ptr<AudioManager::AudioEventInfo> sequence);
  // The caller's start action, or PlaySpoken's voice stop.
  void StartAction();
  engine::Ref<AudioManager> stopsVoicesOf_;  // with PlaySpoken: the start action's service
  std::weak_ptr<AudioManager::AudioEventInfo> spokenSequence_;
  float activatedTimestamp_ = 0.f;
  std::string sfxName_;
};
