// The music singleton: one track at a time, chosen by name, with a volume remembered per track,
// a pause that fades to silence and a volume that slews at one unit per second of game time.
// Music plays on the singleton's own source, never on the effect pool.
#pragma once

#include <map>
#include <string>

#include "core/mono_singleton.h"
#include "engine/audio.h"

class BackgroundMusic : public MonoSingleton<BackgroundMusic> {
 public:
  // Editor data.
  std::string defaultMusicName;
  std::string introMusicName;  // replaces every request until the game has started

  engine::Ref<engine::AudioSource> audioSource;  // its own, taken at Init
  std::string currentMusic;
  std::map<std::string, float, std::less<>> musicVolumeLooup;
  float targetVolume = 1.f;
  bool isPaused = false;

  void OnMusicRequested(const std::string& music, float delay);
  void PlayNewBackgroundMusic(const std::string& music, float delay) {
    OnMusicRequested(music, delay);
  }
  void PlayNewBackgroundMusic(const engine::AudioClipPtr& clip, float delay);
  void PlayDefaultBackgroundMusic() { OnMusicRequested(defaultMusicName, 0.f); }
  void SetBackgroundMusicVolume(float volume);
  float CurrentBGMusicVolume() const { return targetVolume; }
  void PauseBGMusic();
  void ResumeBGMusic();

 protected:
  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void PlayMusic(const std::string& music, float delay);
  void OnIntroStarted();
  void OnGameStarted();
  engine::AudioSource* Source();
};
