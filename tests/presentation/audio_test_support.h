// Shared set-up of the audio tests: a headless game with a quarter-second step (exact in binary)
// and no assets left from another test, and an audio service built from editor data.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "engine/text_format.h"
#include "presentation/audio_manager.h"
#include "tests/support/headless_game.h"

namespace audio_test {

inline engine::AudioClipPtr Clip(const std::string& name, float length) {
  return std::make_shared<engine::AudioClip>(name, length);
}

inline AudioManager::AudioEventPtr Event(
    const std::string& id, std::vector<engine::AudioClipPtr> clips,
    AudioManager::EAudioListUsage usage = AudioManager::EAudioListUsage::PICK_ONE_RANDOM) {
  return std::make_shared<AudioManager::AudioEventInfo>(id, std::move(clips), usage);
}

// A scene object that stands in for the character's director: it records what it is asked to
// speak and the stop reports.
class SpokenListener : public engine::Component {
 public:
  std::vector<std::string> heard;
  void OnStart(engine::AudioClipPtr clip, float volume) {
    heard.push_back("start " + (clip ? clip->name() : "NULL") + " " + engine::FormatFloat(volume));
  }
  void OnStop(engine::AudioClipPtr clip, bool didFinish) {
    heard.push_back("stop " + (clip ? clip->name() : "NULL") + " " + engine::FormatBool(didFinish));
  }

 protected:
  void OnEnable() override {
    AudioManager::OnStartSpokenAudio().Add(this, &SpokenListener::OnStart);
    AudioManager::OnStopSpokenAudio().Add(this, &SpokenListener::OnStop);
  }
  void OnDisable() override {
    AudioManager::OnStartSpokenAudio().Remove(this, &SpokenListener::OnStart);
    AudioManager::OnStopSpokenAudio().Remove(this, &SpokenListener::OnStop);
  }
};

// Whether a new world plays on the preference store of the one before: the same device restarted.
enum class Store { Fresh, Kept };

struct AudioWorld : test_support::HeadlessGame {
  explicit AudioWorld(Store store = Store::Fresh)
      : HeadlessGame({.step = 0.25f, .seed = 42, .keepPreferences = store == Store::Kept}) {
    engine::Resources::Clear();
  }
  ~AudioWorld() { engine::Resources::Clear(); }

  // The service as a scene would hold it: editor data set before its creation hook runs.
  AudioManager* MakeService(const std::function<void(AudioManager&)>& configure = {}) {
    engine::GameObject* go = engine::CreateGameObject("AudioManager");
    go->SetActive(false);
    AudioManager* audio = go->AddComponent<AudioManager>();
    if (configure) configure(*audio);
    go->SetActive(true);
    return audio;
  }

  // Texts of the pool sources' "Playing [...]" lines, in order.
  std::vector<std::string> Played() {
    std::vector<std::string> out;
    const std::string head = "AudioManager: Playing [";
    for (const auto& t : log->Texts())
      if (t.rfind(head, 0) == 0) out.push_back(t.substr(head.size(), t.find(']') - head.size()));
    return out;
  }
};

}  // namespace audio_test
