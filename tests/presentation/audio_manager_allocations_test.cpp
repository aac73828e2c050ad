// The audio service plays without heap work once it has started: random picks, sequences, spoken
// clips through the pool and the frames that carry them on, counted in the sanitizer build.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/log_util.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "presentation/audio_group_scriptable_object.h"
#include "presentation/audio_manager.h"
#include "presentation/audio_manager_source.h"
#include "tests/support/heap_allocations.h"

namespace {

using Usage = AudioManager::EAudioListUsage;

engine::AudioClipPtr Clip(const std::string& name, float length) {
  return std::make_shared<engine::AudioClip>(name, length);
}

// Keeps the texts of the lines written, in storage taken up front, so that reading the log back
// costs the plays nothing.
class KeptLines : public engine::LogSink {
 public:
  KeptLines() {
    lines_.resize(256);
    for (auto& l : lines_) l.reserve(160);
  }
  void Write(const engine::LogRecord& r) override {
    if (count_ < lines_.size()) lines_[count_++].assign(r.text);
  }
  // The clips the pool sources started, in order.
  std::vector<std::string> Played() const {
    std::vector<std::string> out;
    const std::string head = "AudioManager: Playing [";
    for (size_t i = 0; i < count_; ++i)
      if (lines_[i].rfind(head, 0) == 0)
        out.push_back(lines_[i].substr(head.size(), lines_[i].find(']') - head.size()));
    return out;
  }
  void Clear() { count_ = 0; }

 private:
  std::vector<std::string> lines_;
  size_t count_ = 0;
};

// A world without the usual log capture (which keeps every line on the heap): the service with a
// random event, a sequence and a spoken sequence that the pool plays, as nobody listens for speech,
// and a scene group holding another random event.
struct AllocationWorld {
  AllocationWorld() : platform(world, 0.25f), lines(std::make_shared<KeptLines>()) {
    engine::Resources::Clear();
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
    // A device that has played before: the random event's history has its key in the store.
    engine::Preferences::SetString("AudioManager_Group_Pick", "");
    engine::Preferences::SetString("AudioManager_Group_Cheer", "");
    // A scene group whose random event is found by id after the global ones.
    auto group = std::make_shared<AudioGroupScriptableObject>("Scene");
    group->audioEvents.push_back(std::make_shared<AudioManager::AudioEventInfo>(
        "Cheer", std::vector<engine::AudioClipPtr>{Clip("Cheer_01", 0.5f), Clip("Cheer_02", 0.5f),
                                                   Clip("Cheer_03", 0.5f)}));
    engine::Resources::Register<AudioGroupScriptableObject>("Scene", group);
    engine::Random::Seed(42);
    engine::Log::AddSink(lines);
    engine::GameObject* go = engine::CreateGameObject("AudioManager");
    go->SetActive(false);
    audio = go->AddComponent<AudioManager>();
    audio->globalAudioEvents = {
        std::make_shared<AudioManager::AudioEventInfo>(
            "Pick", std::vector<engine::AudioClipPtr>{Clip("Pick_01", 0.5f), Clip("Pick_02", 0.5f),
                                                      Clip("Pick_03", 0.5f), Clip("Pick_04", 0.5f),
                                                      Clip("Pick_05", 0.5f)}),
        std::make_shared<AudioManager::AudioEventInfo>(
            "Steps",
            std::vector<engine::AudioClipPtr>{Clip("Step_01", 0.5f), Clip("Step_02", 0.5f)},
            Usage::ALL_SEQUENTIAL),
        std::make_shared<AudioManager::AudioEventInfo>(
            "Greeting",
            std::vector<engine::AudioClipPtr>{Clip("Greeting_01", 0.75f),
                                              Clip("Greeting_02", 0.75f)},
            Usage::ALL_SEQUENTIAL)};
    audio->audioToLoadByScene = {{"Study", {"Scene"}}};
    audio->initialSceneAudioGroupToLoad = "Study";
    audio->globalAudioEvents.back()->IsSpokenAudio = true;
    audio->globalAudioEvents.back()->AudioDelay = 0.25f;
    go->SetActive(true);
    // Process-wide storage made on first use is made before counting: the log's kept line and
    // record, grown to the longest line here, and what a clip played through the pool reaches.
    LogUtil::NoticeJoined(std::string(150, '-'));
    audio->PlaySfx(Clip("Warm-up", 0.25f), 1.f, 0.f, false, nullptr);
    platform.RunFrames(2);
    lines->Clear();
  }
  ~AllocationWorld() {
    engine::Log::RemoveSink(lines);
    engine::Resources::Clear();
  }

  // One round: each event played, then the frames until every clip is over.
  void Round() {
    audio->PlaySfx("Pick");
    audio->PlaySfx("Steps");
    audio->PlaySfx("Greeting");
    platform.RunSeconds(2.f);
  }

  engine::World world;
  engine::HeadlessPlatform platform;
  std::shared_ptr<KeptLines> lines;
  AudioManager* audio = nullptr;
};

}  // namespace

using test_support::HeapAllocations;

TEST(AudioManagerAllocations, PlaysAndTheirFramesAllocateNothingAndPlayAsBefore) {
  if (!HeapAllocations::Available()) GTEST_SKIP() << "needs the sanitizer build";
  AllocationWorld w;
  EXPECT_EQ(HeapAllocations::During([&] {
              for (int round = 0; round < 4; ++round) w.Round();
            }),
            0u);

  // What played, in order: the random picks never repeat within half the clips, each sequence
  // plays through, the spoken one after its delay.
  EXPECT_EQ(w.lines->Played(), (std::vector<std::string>{
                                   "Pick_03", "Step_01", "Greeting_01", "Step_02", "Greeting_02",
                                   "Pick_01", "Step_01", "Greeting_01", "Step_02", "Greeting_02",
                                   "Pick_04", "Step_01", "Greeting_01", "Step_02", "Greeting_02",
                                   "Pick_03", "Step_01", "Greeting_01", "Step_02", "Greeting_02"}));
  EXPECT_EQ(engine::Preferences::GetString("AudioManager_Group_Pick"), "0,3,2");
  EXPECT_TRUE(w.audio->audioCallbacks.empty());
  EXPECT_TRUE(w.audio->eventsInProgress.empty());
}

TEST(AudioManagerAllocations, AnEventsFirstRandomPlayTakesItsHistoryFromTheRoomKeptForIt) {
  if (!HeapAllocations::Available()) GTEST_SKIP() << "needs the sanitizer build";
  AllocationWorld w;
  auto fresh = std::make_shared<AudioManager::AudioEventInfo>(
      "Fresh", std::vector<engine::AudioClipPtr>{Clip("Fresh_01", 0.5f), Clip("Fresh_02", 0.5f),
                                                 Clip("Fresh_03", 0.5f)});
  fresh->KeepRoomForHistory();
  // The key is in the store already: a store's first write of a key makes its entry, which is
  // the store's own work, not the play's.
  engine::Preferences::SetString("AudioManager_Group_Fresh", "");
  float cheers = 0.f;
  EXPECT_EQ(HeapAllocations::During([&] {
              w.audio->PlaySfx(fresh);
              w.audio->PlaySfx(fresh);
              // So does an event of a scene group, given room when the group was loaded.
              cheers += w.audio->PlaySfx("Cheer");
              cheers += w.audio->PlaySfx("Cheer");
            }),
            0u);
  EXPECT_EQ(cheers, 1.f);
  EXPECT_EQ(w.lines->Played().size(), 4u);
  ASSERT_TRUE(fresh->playHistory.has_value());
  EXPECT_EQ(fresh->playHistory->size(), 2u);
}
