/*
 * Turns a track name into a clip and plays it on a single engine source, while Update moves the
 * volume toward a target. Requests by name go through OnMusicRequested, which handles empty names
 * and repeats, then PlayMusic, which finds the clip, and then the clip overload of
 * PlayNewBackgroundMusic, which sets up the source. The name in currentMusic serves both to
 * recognise a repeated request and as the key of the remembered volumes.
 */
#include "presentation/background_music.h"

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/same_bits.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"

engine::AudioSource* BackgroundMusic::Source() {
  if (!audioSource && gameObject() && !IsDestroying()) {
    engine::AudioSource* s = GetComponent<engine::AudioSource>();
    // A source already on the object keeps its own loop setting; only one added here is set to
    // loop.
    if (!s) {
      s = gameObject()->AddComponent<engine::AudioSource>();
      s->SetLoop(true);
    }
    audioSource = s;
  }
  return audioSource.get();
}

void BackgroundMusic::Init() { Source(); }

void BackgroundMusic::OnEnable() {
  GameEvents& events = EventManager::GameEvents();
  events.IntroStartedEvent.Add(this, &BackgroundMusic::OnIntroStarted);
  events.GameStartedEvent.Add(this, &BackgroundMusic::OnGameStarted);
}

void BackgroundMusic::OnDisable() {
  GameEvents& events = EventManager::GameEvents();
  events.IntroStartedEvent.Remove(this, &BackgroundMusic::OnIntroStarted);
  events.GameStartedEvent.Remove(this, &BackgroundMusic::OnGameStarted);
}

void BackgroundMusic::OnIntroStarted() {
  if (engine::AudioSource* s = Source()) s->Stop();
}

void BackgroundMusic::OnGameStarted() { OnMusicRequested(defaultMusicName, 0.f); }

void BackgroundMusic::OnMusicRequested(const std::string& music, float delay) {
  if (music.empty()) {
    engine::Log::Warning(
        "Invalid music requested, the music name is empty or null. Playing Default instead.");
    PlayMusic(defaultMusicName, delay);
    return;
  }
  engine::AudioSource* s = Source();
  if (music == currentMusic && s && s->isPlaying()) return;
  PlayMusic(music, delay);
}

void BackgroundMusic::PlayMusic(const std::string& music, float delay) {
  engine::Log::Notice("Current music " + currentMusic + " requested music " + music);
  if (currentMusic == music || !AudioManager::Exists()) return;
  // Until the game has started the intro's name is stored in place of the requested one. A request
  // for the same track after the start therefore differs from currentMusic and is not dropped as a
  // repeat.
  currentMusic = GameStatus::GetInstance().GameStarted() ? music : introMusicName;

  AudioManager* audio = AudioManager::Instance();
  engine::AudioClipPtr clip = audio->GetGlobalClip(currentMusic);
  // A clip found directly by name wins; otherwise the name is tried as an audio event. Such an
  // event gives its first clip unless it asks for a random one, and one with an empty list gives
  // none.
  if (!clip) {
    if (AudioManager::AudioEventPtr e = audio->GetAudioEventInfo(currentMusic)) {
      const auto& clips = e->AudioClipsToPlay;
      if (!clips.empty()) {
        size_t index = 0;
        if (e->ArrayUsage == AudioManager::EAudioListUsage::PICK_ONE_RANDOM)
          index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(clips.size())));
        clip = clips[index];
      }
    }
  }
  if (!clip) {
    engine::Log::Warning("Music " + music + " not found");
    return;
  }
  PlayNewBackgroundMusic(clip, delay);
}

void BackgroundMusic::PlayNewBackgroundMusic(const engine::AudioClipPtr& clip, float delay) {
  if (!clip) {
    engine::Log::Warning("BackgroundMusic.PlayNewBackgroundMusic: AudioClip was null.");
    return;
  }
  engine::AudioSource* s = Source();
  if (!s) return;
  s->SetClip(clip);
  auto remembered = musicVolumeLooup.find(currentMusic);
  // A track without a remembered volume goes on with the target of the track before it.
  if (remembered != musicVolumeLooup.end()) targetVolume = remembered->second;
  if (delay <= 0.f)
    s->Play();
  else
    s->PlayDelayed(delay);
}

void BackgroundMusic::SetBackgroundMusicVolume(float volume) {
  // Kept under the current track's name, so that PlayNewBackgroundMusic brings it back when that
  // track is next started.
  if (!currentMusic.empty()) musicVolumeLooup[currentMusic] = volume;
  targetVolume = volume;
}

void BackgroundMusic::PauseBGMusic() {
  engine::Log::Notice("PauseBGMusic");
  isPaused = true;
}

void BackgroundMusic::ResumeBGMusic() {
  engine::Log::Notice("ResumeBGMusic");
  isPaused = false;
}

void BackgroundMusic::Update() {
  engine::AudioSource* s = audioSource.get();
  if (!s) return;
  // Pausing leaves targetVolume as it is and the source running, so resuming fades back to the
  // same level.
  float target = isPaused ? 0.f : targetVolume;
  // Already there (bit for bit): the step below would write the same volume again.
  const float now = s->volume();
  if (engine::SameBits(now, target)) return;
  // The volume moves by at most the frame time, so going from 1 to 0.4 takes 0.6 seconds. The last
  // step lands exactly on the target, which lets the bit comparison above end the work.
  s->SetVolume(engine::Mathf::MoveTowards(s->volume(), target, engine::Time::deltaTime()));
}
