/*
 * Plays one clip at a time on an engine source, counting the start delay and the fade-in frame by
 * frame and tracking whether the source is busy. Both play calls end in PlayWithAction, which
 * stops the old clip, stores the new values and starts the sound at once if there is no delay;
 * otherwise Update counts the delay down and starts it. Either way StartAction runs just before
 * the engine source plays. Each change of the busy flags is followed by PassWhenIdle, which
 * decides whether Update needs to run.
 */
#include "presentation/audio_manager_source.h"

#include <algorithm>

#include "core/log_util.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"

// Takes or adds the engine source on first need. With none held and the component being destroyed
// the result is null, so callers test it.
engine::AudioSource* AudioManagerSource::Source() {
  if (!audioSource && gameObject() && !IsDestroying()) {
    engine::AudioSource* s = gameObject()->GetComponent<engine::AudioSource>();
    if (!s) s = gameObject()->AddComponent<engine::AudioSource>();
    audioSource = s;
  }
  return audioSource.get();
}

void AudioManagerSource::Awake() {
  Source();
  // Room for the clip names it will carry, taken now rather than on a play.
  sfxName_.reserve(48);
  if (isVoiceAudioSource) {
    auto& voices = AudioManager::voiceAudioSources();
    // Searched first so that a source already in the shared list is not entered twice.
    bool listed =
        std::any_of(voices.begin(), voices.end(),
                    [this](const engine::Ref<AudioManagerSource>& r) { return r == this; });
    if (!listed) voices.emplace_back(this);
  }
}

void AudioManagerSource::OnDestroy() {
  auto& voices = AudioManager::voiceAudioSources();
  // References to sources that are gone are removed in the same pass.
  voices.erase(
      std::remove_if(voices.begin(), voices.end(),
                     [this](const engine::Ref<AudioManagerSource>& r) { return !r || r == this; }),
      voices.end());
}

void AudioManagerSource::Play(const engine::AudioClipPtr& clip, float volume, float delay,
                              float fadeIn, std::function<void()> onPlayAction) {
  PlayWithAction(clip, volume, delay, fadeIn, std::move(onPlayAction), nullptr, {});
}

void AudioManagerSource::PlaySpoken(const engine::AudioClipPtr& clip, float volume, float delay,
                                    engine::Ref<AudioManager> service,
                                    std::weak_ptr<AudioManager::AudioEventInfo> sequence) {
  PlayWithAction(clip, volume, delay, 0.f, nullptr, std::move(service), std::move(sequence));
}

void AudioManagerSource::PlayWithAction(const engine::AudioClipPtr& clip, float volume, float delay,
                                        float fadeIn, std::function<void()> onPlayAction,
                                        engine::Ref<AudioManager> service,
                                        std::weak_ptr<AudioManager::AudioEventInfo> sequence) {
  // Silences the previous clip even when the new one is null or still has to wait for its delay.
  Stop();
  if (AudioManager::DO_DEBUG)
    LogUtil::NoticeJoined(AudioManager::LOG_PREFIX, "Playing [",
                          clip ? std::string_view(clip->name()) : std::string_view("NULL"),
                          "]. Volume [", engine::FormatFloat(volume), "]. Delay [",
                          engine::FormatFloat(delay), "]. FadeIn [", engine::FormatFloat(fadeIn),
                          "]");
  onPlay = std::move(onPlayAction);
  stopsVoicesOf_ = std::move(service);
  spokenSequence_ = std::move(sequence);
  activatedTimestamp_ = engine::Time::realtimeSinceStartup();
  currentFadeTime = 0.f;
  startDelay = delay;
  totalFadeTime = fadeIn;
  maxVolume = volume;
  // Assigned in place: the name keeps the room taken at start-up.
  if (clip)
    sfxName_.assign(clip->name());
  else
    sfxName_.clear();
  if (engine::AudioSource* s = Source()) {
    s->SetClip(clip);
    // With a delay or a fade the source starts silent and Update raises it. For volume 0.8, no
    // delay and a fade of 2 seconds, it is at 0.2 after half a second.
    s->SetVolume(delay + fadeIn > 0.f ? 0.f : volume);
    if (delay <= 0.f && clip) {
      StartAction();
      // The start action may have stopped or replaced this very source.
      if (audioSource && audioSource->clip() == clip) audioSource->Play();
    }
  }
  // True during the delay as well, so the source counts as busy before it is heard. A null clip
  // leaves it idle.
  isPlaying = clip != nullptr;
  PassWhenIdle();
}

void AudioManagerSource::StartAction() {
  // PlayWithAction replaces the action, the service and the sequence together, so nothing of an
  // earlier play can run here. If the service is gone, no voices are stopped.
  if (onPlay) {
    onPlay();
  } else if (AudioManager* service = stopsVoicesOf_.get()) {
    service->StopAllVoiceAudioExcept(spokenSequence_.lock().get());
  }
}

void AudioManagerSource::Stop() {
  if (engine::AudioSource* s = Source()) {
    s->Stop();
    s->SetClip(nullptr);
  }
  isPlaying = false;
  PassWhenIdle();
}

void AudioManagerSource::SetIsPlaying(bool value) {
  isPlaying = value;
  PassWhenIdle();
}

void AudioManagerSource::StartExternalControl() {
  isExternallyControlled = true;
  PassWhenIdle();
}

void AudioManagerSource::StopExternalControl() {
  isExternallyControlled = false;
  PassWhenIdle();
}

void AudioManagerSource::PassWhenIdle() {
  // A voice source watches its engine source, which others may start; the rest have nothing to
  // count or fade while neither playing nor borrowed.
  SetUpdateQuiet(!isVoiceAudioSource && !isPlaying && !isExternallyControlled);
}

void AudioManagerSource::Update() {
  engine::AudioSource* s = audioSource.get();
  // A voice source follows its engine source, but only once the delay has been counted: until
  // then the engine source has not been started and the clip is still to come.
  if (isVoiceAudioSource && s && startDelay <= 0.f) isPlaying = s->isPlaying();
  if (!isPlaying && !isExternallyControlled) {
    PassWhenIdle();
    return;
  }
  float dt = engine::Time::deltaTime();
  if (startDelay > 0.f) {
    // With a delay of 0.05 and frames of 0.02 seconds, the third update takes the count below zero
    // and starts the clip.
    startDelay -= dt;
    if (startDelay <= 0.f) {
      StartAction();
      if (s) {
        // A fade still under way overrides this volume further down, in the same frame.
        s->SetVolume(maxVolume);
        s->Play();
      }
    }
  }
  if (totalFadeTime > currentFadeTime) {
    currentFadeTime += dt;
    // The last step may overshoot, such as 0.51 of 0.5 seconds, so the ratio is held at 1 and the
    // volume never passes maxVolume.
    if (s) s->SetVolume(maxVolume * std::clamp(currentFadeTime / totalFadeTime, 0.f, 1.f));
  }
  // The end of a clip is found by asking the engine source. The delay test keeps a waiting source,
  // which is silent too, from being taken for a finished one.
  if (startDelay <= 0.f && s && !s->isPlaying()) isPlaying = false;
  PassWhenIdle();
}
