/*
 * Checks the audio service from the outside: a test fills in editor data, plays or stops something
 * by id, event or clip, steps time on, and compares what was returned, logged, heard or left in
 * the pool. The world moves in steps of 0.25 s, so lengths and delays are chosen to fall on whole
 * frames and most results can be compared exactly. Evidence comes from three places: the "Playing
 * [...]" log lines, the record of a listener that takes over spoken clips, and the service's own
 * lists of pending work. Data that the service must know at start-up goes into the MakeService
 * callback, because that runs before the service's object is activated.
 */
#include "presentation/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/lip_sync.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "presentation/audio_group_scriptable_object.h"
#include "presentation/audio_manager_source.h"
#include "presentation/character_object.h"
#include "tests/presentation/audio_test_support.h"

using audio_test::Clip;
using audio_test::Event;
using audio_test::SpokenListener;
using Usage = AudioManager::EAudioListUsage;

namespace {

// The world is held by pointer so that a test can tear it down and build another one partway
// through, which stands for restarting the game.
struct AudioManagerTest : ::testing::Test {
  std::unique_ptr<audio_test::AudioWorld> w = std::make_unique<audio_test::AudioWorld>();
  // Once this listener is enabled, spoken clips go to it and no longer to the pool. It subscribes
  // through static accessors, so it may be added before or after the service is made, but it must
  // exist before the clip is played.
  SpokenListener* AddListener() {
    return engine::CreateGameObject("Quorin")->AddComponent<SpokenListener>();
  }
  // A narrator's source, marked as a voice before it wakes (as content builds it).
  AudioManagerSource* AddVoiceSource() {
    // The object is inactive while the flag is set, because activating it is what runs the
    // component's enabling hooks. A source that woke without the flag would start life as an
    // ordinary one.
    engine::GameObject* narrator = engine::CreateGameObject("Narrator");
    narrator->SetActive(false);
    auto* voice = narrator->AddComponent<AudioManagerSource>();
    voice->isVoiceAudioSource = true;
    narrator->SetActive(true);
    return voice;
  }
};

}  // namespace

// The candidates for an id have different lengths, so the returned duration shows where the sound
// was found. "Both" names an event of 1 s and a loose clip of 2 s, and the answer 1 proves that
// the event wins.
TEST_F(AudioManagerTest, LookupOrderIsEventThenClipThenRandomEventThenLoadedGroups) {
  auto group = std::make_shared<AudioGroupScriptableObject>("G1");
  group->audioEvents.push_back(Event("GroupEvent", {Clip("g", 7.f)}));
  engine::Resources::Register<AudioGroupScriptableObject>("G1", group);
  AudioManager* audio = w->MakeService([](AudioManager& a) {
    a.globalAudioEvents = {
        Event("Both", {Clip("inEvent", 1.f)}), Event("Pick", {Clip("p1", 3.f), Clip("Inner", 3.f)}),
        Event("Seq", {Clip("SeqInner", 5.f), Clip("s2", 5.f)}, Usage::ALL_SEQUENTIAL)};
    // The null entry sits before "Loose", so a lookup has to get past the gap to reach it.
    a.globalAudioClips = {Clip("Both", 2.f), nullptr, Clip("Loose", 4.f)};
    a.audioToLoadByScene = {{"Study", {"G1"}}};
    a.initialSceneAudioGroupToLoad = "Study";
  });

  struct Case {
    const char* id;
    float expected;
  };
  // "Inner" is found as a clip inside a random event, but "SeqInner" is not found, because the
  // clips of a sequence cannot be addressed on their own. An expected value of 0 therefore also
  // means that the missing id is reported.
  const Case cases[] = {{"Both", 1.f},     {"Loose", 4.f},      {"Inner", 3.f},
                        {"SeqInner", 0.f}, {"GroupEvent", 7.f}, {"Nope", 0.f}};
  for (const Case& c : cases) {
    // Without this, a report left over from an earlier id would stay in the log while the next
    // case is checked.
    w->log->Clear();
    EXPECT_EQ(audio->PlaySfx(c.id), c.expected) << c.id;
    bool reported = w->log->Contains(
        std::string("AudioManager: Unable to find Audio Event with ID [") + c.id + "]");
    EXPECT_EQ(reported, c.expected == 0.f) << c.id;
  }
  w->log->Clear();
  // An empty id counts as nothing to play: it returns 0 like an unknown one, but leaves no report.
  EXPECT_EQ(audio->PlaySfx(""), 0.f);
  EXPECT_TRUE(w->log->Texts().empty());
}

TEST_F(AudioManagerTest, OverridesPlayACloneAndLeaveTheStoredEventAlone) {
  auto stored = Event("Hi", {Clip("hi", 1.f)});
  stored->AudioDelay = 0.25f;
  AudioManager* audio = w->MakeService([&](AudioManager& a) { a.globalAudioEvents = {stored}; });
  // A single-clip event returns its delay plus its clip: 0.25 + 1 = 1.25. The next call replaces
  // the delay with 1 and gives 2. The last one leaves the multiplier unset and replaces the delay
  // with 0.5, which gives 1.5.
  EXPECT_EQ(audio->PlaySfx("Hi"), 1.25f);
  EXPECT_EQ(audio->PlaySfx("Hi", 2.f, 1.f, false), 2.f);
  // The event is shared, so an override written into it would change later plays that ask for
  // none.
  EXPECT_EQ(stored->AudioDelay, 0.25f);
  EXPECT_EQ(stored->VolumeMultiplier, 1.f);
  EXPECT_EQ(audio->PlaySfx("Hi", std::nullopt, 0.5f), 1.5f);
}

// A clip must not return within the last count / 2 plays: one play back for 2 or 3 clips, two for
// 4 or 5. The rule has to hold across a restart too, so the picks of both runs go into one list of
// 24.
TEST_F(AudioManagerTest, RandomEventsNeverRepeatWithinHalfTheirClipsAcrossRestarts) {
  for (int count : {2, 3, 4, 5}) {
    std::vector<engine::AudioClipPtr> clips;
    for (int i = 0; i < count; ++i) clips.push_back(Clip("c" + std::to_string(i), 1.f));
    const std::string id = "Rand" + std::to_string(count);
    std::vector<int> picks;
    // Finds the pick by comparing clip pointers, which works across runs because both use the same
    // clip objects. A play that set no known clip would give an index equal to the number of
    // clips.
    auto pickIndex = [&](const AudioManager::AudioEventPtr& e) {
      return static_cast<int>(std::find(clips.begin(), clips.end(), e->lastPlayed) - clips.begin());
    };
    for (int run = 0; run < 2; ++run) {  // the second run is a fresh service on the same store
      // The old world has to go first. A plain assignment would build the new world before
      // destroying the old one, whose destructor would then clear the resources underneath it.
      w.reset();
      w = std::make_unique<audio_test::AudioWorld>(audio_test::Store::Kept);
      // Each run gets its own seed, so the second does not simply replay the random numbers of the
      // first.
      engine::Random::Seed(static_cast<uint32_t>(7 + run));
      // The event is new in each run and remembers nothing, so what the second run knows of
      // earlier picks can only come from the preference store.
      auto e = Event(id, clips);
      AudioManager* audio = w->MakeService([&](AudioManager& a) { a.globalAudioEvents = {e}; });
      for (int i = 0; i < 12; ++i) {
        audio->PlaySfx(id);
        picks.push_back(pickIndex(e));
      }
    }
    const size_t window = static_cast<size_t>(count / 2);
    // Index 12 is the first play after the restart and is compared with index 11 (and 10 for a
    // window of two), which is where a lost history would show.
    for (size_t i = 1; i < picks.size(); ++i)
      for (size_t back = 1; back <= window && back <= i; ++back)
        EXPECT_NE(picks[i], picks[i - back]) << count << " clips, play " << i;
  }
  EXPECT_FALSE(engine::Preferences::GetString("AudioManager_Group_Rand4").empty());
}

// A sequence returns the sum of its clips without its delay: 1 + 2 = 3, although the delay is 0.5.
// A starts at 0.5 s and B follows at 0.5 + 1 = 1.5 s.
TEST_F(AudioManagerTest, SequenceLastsItsClipsAndStartsTheNextWhenTheFirstIsUp) {
  auto seq = Event("Seq", {Clip("A", 1.f), Clip("B", 2.f)}, Usage::ALL_SEQUENTIAL);
  seq->AudioDelay = 0.5f;
  AudioManager* audio = w->MakeService([&](AudioManager& a) { a.globalAudioEvents = {seq}; });
  EXPECT_EQ(audio->PlaySfx("Seq"), 3.f);
  EXPECT_EQ(audio->eventsInProgress.size(), 1u);
  w->platform.RunFrames(5);  // 1.25 s
  EXPECT_EQ(w->Played(), (std::vector<std::string>{"A"}));
  w->platform.RunFrames(1);  // 1.5 s
  EXPECT_EQ(w->Played(), (std::vector<std::string>{"A", "B"}));
  // A sequence counts as finished once its last clip has started, not when that clip ends. B would
  // play until 3.5 s, yet the event leaves the in-progress list one frame later, at 1.75 s.
  EXPECT_TRUE(seq->HasFinishedSequence());
  w->platform.RunFrames(1);
  EXPECT_TRUE(audio->eventsInProgress.empty());
}

// Runs the same stop twice, once with the pool playing the clips and once with a listener speaking
// them, since the two routes leave different evidence.
TEST_F(AudioManagerTest, StoppingASequenceMidwayStartsNothingFurther) {
  for (bool spoken : {false, true}) {
    w.reset();
    w = std::make_unique<audio_test::AudioWorld>(audio_test::Store::Kept);
    // The listener belongs to the world it was created in, so it has to be added after the
    // rebuild.
    SpokenListener* listener = spoken ? AddListener() : nullptr;
    auto seq =
        Event("Talk", {Clip("T1", 1.f), Clip("T2", 1.f), Clip("T3", 1.f)}, Usage::ALL_SEQUENTIAL);
    seq->IsSpokenAudio = spoken;
    AudioManager* audio = w->MakeService();
    audio->PlaySfx(seq);
    w->platform.RunFrames(2);
    audio->StopAudio(seq);
    // Five seconds is longer than the whole sequence of three, so a clip that was still queued
    // would have shown up by now.
    w->platform.RunSeconds(5.f);
    if (spoken) {
      // The stop at 0.5 s falls inside T1, so T1 is reported as not finished, and neither T2 nor
      // T3 is ever announced.
      EXPECT_EQ(listener->heard, (std::vector<std::string>{"start T1 1", "stop T1 False"}));
    } else {
      EXPECT_EQ(w->Played(), (std::vector<std::string>{"T1"}));
    }
    EXPECT_TRUE(audio->audioCallbacks.empty());
    EXPECT_TRUE(audio->eventsInProgress.empty());
  }
}

// A new spoken clip pushes aside other speech, so the second clip of a sequence must not be taken
// for a rival of its own event. I1 runs from 0.5 to 1.5 s and I2 to 2.5 s, and both have to report
// a finished stop.
TEST_F(AudioManagerTest, AGlobalSpokenSequenceIsNotCutShortByItsOwnClips) {
  SpokenListener* listener = AddListener();
  auto seq = Event("Intro", {Clip("I1", 1.f), Clip("I2", 1.f)}, Usage::ALL_SEQUENTIAL);
  seq->IsSpokenAudio = true;
  seq->AudioDelay = 0.5f;
  AudioManager* audio = w->MakeService([&](AudioManager& a) { a.globalAudioEvents = {seq}; });
  EXPECT_EQ(audio->PlaySfx("Intro"), 2.f);
  w->platform.RunSeconds(3.f);
  EXPECT_EQ(listener->heard,
            (std::vector<std::string>{"start I1 1", "stop I1 True", "start I2 1", "stop I2 True"}));
}

TEST_F(AudioManagerTest, PoolIsNamedInOrderAndAFullPoolStealsTheOldestSource) {
  AudioManager* audio = w->MakeService();
  ASSERT_EQ(audio->sfxPool.size(), 10u);
  EXPECT_EQ(audio->sfxPool.front()->gameObject()->name(), "SfxPool 000");
  EXPECT_EQ(audio->sfxPool.back()->gameObject()->name(), "SfxPool 009");
  for (const auto& s : audio->sfxPool) {
    engine::Vector3 p = s->transform()->localPosition();
    // Pool sources are not all required to sit at the origin, but each coordinate stays within 0.1
    // of it.
    for (float v : {p.x, p.y, p.z}) EXPECT_LE(std::abs(v), 0.1f);
  }
  // One frame passes between plays, so the sources have different start times and "oldest" has a
  // clear answer. The 60 s clips keep all ten busy.
  for (int i = 0; i < 10; ++i) {
    audio->PlaySfx(Clip("fx" + std::to_string(i), 60.f), 1.f, 0.f, false, nullptr);
    w->platform.RunFrames(1);
  }
  audio->PlaySfx(Clip("fx10", 60.f), 1.f, 0.f, false, nullptr);
  // The eleventh play takes the source of fx0. That makes fx1 the oldest, which is why the next
  // request below hands out source 1.
  EXPECT_EQ(audio->sfxPool[0]->SfxName(), "fx10");
  EXPECT_EQ(audio->sfxPool[1]->SfxName(), "fx1");

  // A borrowed source stays busy while it is externally controlled, whatever its engine source.
  AudioManagerSource* borrowed = audio->GetNextAvalibleSfxSource();
  ASSERT_EQ(borrowed, audio->sfxPool[1].get());
  borrowed->Play(Clip("Motor", 1.f), 1.f, 0.f, 0.f, nullptr);
  borrowed->StartExternalControl();
  borrowed->audioSource->Stop();
  w->platform.RunFrames(1);
  // The engine source has stopped and a frame has passed, which would normally end the play.
  // External control overrides that, and giving it up takes effect at once, with no frame in
  // between.
  EXPECT_TRUE(borrowed->IsPlaying());
  borrowed->StopExternalControl();
  EXPECT_FALSE(borrowed->IsPlaying());
}

// The same multiplier of 0.5 becomes 0.75 on a pooled effect but reaches the listener as 0.5.
TEST_F(AudioManagerTest, EffectsPlayLouderThanTheMultiplierSpokenClipsCarryItUnchanged) {
  AudioManager* audio = w->MakeService();
  audio->PlaySfx(Clip("Pop", 1.f), 0.5f, 0.f, false, nullptr);
  EXPECT_FLOAT_EQ(audio->sfxPool[0]->maxVolume, 0.75f);
  // Spoken with nobody listening: the pool plays it.
  audio->PlaySfx(Clip("Hello", 1.f), 0.5f, 0.f, true, nullptr);
  // Source 0 is still busy with "Pop", so the spoken clip lands on the next one.
  EXPECT_EQ(audio->sfxPool[1]->SfxName(), "Hello");
  SpokenListener* listener = AddListener();
  audio->PlaySfx(Clip("Again", 1.f), 0.5f, 0.f, true, nullptr);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"start Again 0.5"}));
  // Source 2 would have been the next free one; it stays idle because the listener took the clip.
  EXPECT_FALSE(audio->sfxPool[2]->IsPlaying());
  w->platform.RunSeconds(1.f);
  EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "stop Again True"), 1);
}

// At most one spoken clip is left waiting: a newer one drops it, whether the newer one starts at
// once or has to wait itself.
TEST_F(AudioManagerTest, WaitingSpokenClipsGiveWayToANewerOne) {
  SpokenListener* listener = AddListener();
  AudioManager* audio = w->MakeService();
  audio->PlaySfx(Clip("Late", 1.f), 1.f, 2.f, true, nullptr);
  w->platform.RunSeconds(1.f);
  audio->PlaySfx(Clip("Now", 1.f), 1.f, 0.f, true, nullptr);
  EXPECT_TRUE(audio->delayedSpokenAudio.empty());
  // This goes well past the 2 s mark at which "Late" would have started.
  w->platform.RunSeconds(3.f);
  EXPECT_EQ(listener->heard[0], "start Now 1");
  EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "start Late 1"), 0);

  listener->heard.clear();
  // Both are due on the same frame, 0.5 s from now, so the outcome depends on the order of the
  // calls and not on their delays.
  audio->PlaySfx(Clip("First", 1.f), 1.f, 0.5f, true, nullptr);
  audio->PlaySfx(Clip("Second", 1.f), 1.f, 0.5f, true, nullptr);
  w->platform.RunFrames(2);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"start Second 1"}));
}

// Stopping by clip name calls the completion straight away, within StopAudio. The pending entry
// has to go with it, or the callback would run again when the 2 s are up.
TEST_F(AudioManagerTest, StopByNameFiresThePendingCompletionOnce) {
  AudioManager* audio = w->MakeService();
  int completions = 0;
  audio->PlaySfx(Clip("Buzz", 2.f), 1.f, 0.f, false,
                 [&](const engine::AudioClipPtr&) { ++completions; });
  w->platform.RunFrames(1);
  audio->StopAudio("Buzz");
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(audio->sfxPool[0]->IsPlaying());
  w->platform.RunSeconds(3.f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(w->log->Contains("AudioManager: Stopping [Buzz]"));
}

TEST_F(AudioManagerTest, StopByGlobalEventIdOnlyEndsItsSequence) {
  auto seq = Event("Steps", {Clip("S1", 1.f), Clip("S2", 1.f)}, Usage::ALL_SEQUENTIAL);
  AudioManager* audio = w->MakeService([&](AudioManager& a) { a.globalAudioEvents = {seq}; });
  audio->PlaySfx("Steps");
  // An id that names a global event ends the sequence but leaves the sounding clip alone, unlike
  // the clip name in the test before, which silences its source.
  audio->StopAudio("Steps");
  EXPECT_TRUE(audio->sfxPool[0]->IsPlaying());  // the clip that plays runs out
  w->platform.RunSeconds(3.f);
  EXPECT_EQ(w->Played(), (std::vector<std::string>{"S1"}));
}

TEST_F(AudioManagerTest, SuffixFollowsAFinishedSpokenClipOnly) {
  SpokenListener* listener = AddListener();
  auto greet = Event("Greet", {Clip("Hello", 1.f)});
  greet->IsSpokenAudio = true;
  auto chime = Event("Chime", {Clip("ding", 0.5f)});
  AudioManager* audio = w->MakeService([&](AudioManager& a) {
    a.globalAudioEvents = {greet, chime};
    // The suffix event is listed with the names of the clips it follows. "Hello" here is the clip
    // inside "Greet", not an event id.
    a.audioSuffixes = {{"Chime", {"Other", "Hello"}}};
  });
  audio->PlaySfx("Greet");
  w->platform.RunSeconds(1.f);
  // The listener speaks "Hello", so the pool log holds just the suffix, which is played on the
  // frame the clip ends.
  EXPECT_EQ(w->Played(), (std::vector<std::string>{"ding"}));

  w->log->Clear();
  auto talk = Event("Talk", {Clip("Hello", 1.f), Clip("Bye", 1.f)}, Usage::ALL_SEQUENTIAL);
  talk->IsSpokenAudio = true;
  audio->PlaySfx(talk);
  listener->heard.clear();
  audio->StopAudio(talk);
  // The clip was cut short, so it is reported as not finished and "Chime" must not follow.
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"stop Hello False"}));
  w->platform.RunSeconds(2.f);
  EXPECT_TRUE(w->Played().empty());
}

TEST_F(AudioManagerTest, WithoutPoolSourcesAPlayStillKeepsItsTiming) {
  AudioManager* audio = w->MakeService([](AudioManager& a) { a.SfxPoolSize = 0; });
  bool done = false;
  EXPECT_EQ(audio->PlaySfx(Clip("Quiet", 1.f), 1.f, 0.5f, false,
                           [&](const engine::AudioClipPtr&) { done = true; }),
            1.5f);
  EXPECT_EQ(audio->GetNextAvalibleSfxSource(), nullptr);
  w->platform.RunSeconds(1.5f);
  EXPECT_TRUE(done);
}

// A missing clip adds no length. The sequence returns 0 + 1 = 1, and the direct play returns its
// delay of 0.5 alone.
TEST_F(AudioManagerTest, MissingClipsAreSkippedAndCountNothing) {
  auto seq = Event("Gappy", {nullptr, Clip("Real", 1.f)}, Usage::ALL_SEQUENTIAL);
  AudioManager* audio = w->MakeService([&](AudioManager& a) { a.globalAudioEvents = {seq}; });
  EXPECT_EQ(audio->PlaySfx("Gappy"), 1.f);
  EXPECT_EQ(audio->PlaySfx(nullptr, 1.f, 0.5f, false, nullptr), 0.5f);
  EXPECT_TRUE(w->log->Contains(
      "AudioManager: PlaySfx, audio clip [NULL], duration [NULL] delay [0.5]. BG Music exists "
      "[False] isSpoken [False]"));
  w->platform.RunFrames(2);
  // One "NULL" comes from the gap in the sequence and the other from the direct play, so a missing
  // clip is still logged. "Real" shows that the sequence moves on past its gap.
  EXPECT_EQ(w->Played(), (std::vector<std::string>{"NULL", "NULL", "Real"}));
}

TEST_F(AudioManagerTest, GlobalClipsAndEventsAreFoundByName) {
  auto pick = Event("Pick", {Clip("x", 1.f)});
  auto seq = Event("Seq", {Clip("y", 1.f)}, Usage::ALL_SEQUENTIAL);
  AudioManager* audio = w->MakeService([&](AudioManager& a) {
    a.globalAudioEvents = {seq, pick};
    a.globalAudioClips = {Clip("Tick", 0.1f)};
  });
  EXPECT_EQ(audio->GetGlobalClip("Tick")->name(), "Tick");
  // An event id works here for a random event, which yields one of its clips; with a single clip
  // the result is certain. A sequence has no one clip to offer and gives null.
  EXPECT_EQ(audio->GetGlobalClip("Pick")->name(), "x");
  EXPECT_EQ(audio->GetGlobalClip("Seq"), nullptr);
  EXPECT_EQ(audio->GetAudioEventInfo("Seq"), seq);
  auto extra = Clip("Extra", 1.f);
  audio->AddToGlobalClips(std::vector<engine::AudioClipPtr>{extra, extra});
  // The same clip is passed twice but stored once, so the count goes from 1 to 2.
  EXPECT_EQ(audio->globalAudioClips.size(), 2u);
  EXPECT_EQ(audio->GetGlobalClip("Extra"), nullptr);  // lookups read the start-up snapshot
  audio->RemoveFromGlobalClips(extra);
  EXPECT_EQ(audio->globalAudioClips.size(), 1u);
}

TEST_F(AudioManagerTest, StopAllVoiceAudioSilencesVoiceSourcesWaitingClipsAndTheCharacter) {
  AudioManager* audio = w->MakeService();
  auto* voice = AddVoiceSource();
  // The pool's sources are not in this list, since they are not marked as voices.
  ASSERT_EQ(AudioManager::voiceAudioSources().size(), 1u);

  engine::GameObject* rig = engine::CreateGameObject("Quorin");
  rig->AddComponent<CharacterObject>();
  auto* lips = rig->AddComponent<engine::LipSync>();
  lips->SetClip(Clip("Speech", 5.f));
  lips->Play();

  voice->Play(Clip("Line", 5.f), 1.f, 0.f, 0.f, nullptr);
  AddListener();
  // With a listener present, this clip waits in the service's delayed list, so the stop below has
  // something to cancel there as well.
  audio->PlaySfx(Clip("Later", 1.f), 1.f, 3.f, true, nullptr);
  w->platform.RunFrames(1);
  EXPECT_TRUE(voice->IsPlaying());
  audio->StopAllVoiceAudio();
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_FALSE(lips->IsPlaying());
  EXPECT_TRUE(audio->delayedSpokenAudio.empty());
  EXPECT_TRUE(w->log->Contains("AudioManager: Stopping *ALL* voice audio."));

  // The list of voice sources is static and outlives any one source, so a destroyed source has to
  // take itself off it.
  engine::Destroy(voice->gameObject());
  w->platform.RunFrames(1);
  EXPECT_TRUE(AudioManager::voiceAudioSources().empty());
}

TEST_F(AudioManagerTest, PooledSourceWaitsItsDelayThenFadesIn) {
  AudioManager* audio = w->MakeService();
  AudioManagerSource* source = audio->sfxPool[0].get();
  int started = 0;
  source->Play(Clip("Swell", 5.f), 0.8f, 0.5f, 1.f, [&] { ++started; });
  // The source counts as playing while it waits, though its engine source is still silent.
  // Otherwise the pool could hand it out during its delay.
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_EQ(source->audioSource->volume(), 0.f);
  w->platform.RunFrames(1);
  EXPECT_EQ(started, 0);
  w->platform.RunFrames(1);
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(source->audioSource->isPlaying());
  w->platform.RunFrames(2);  // the fade ran alongside the delay: 1 s in all
  // If the fade began only after the delay, it would be half done here and the volume would be
  // short of 0.8.
  EXPECT_FLOAT_EQ(source->audioSource->volume(), 0.8f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->audioSource->clip(), nullptr);
}

TEST_F(AudioManagerTest, CompletionsStartDelaysAndWaitingSpeechFollowTheTimeScale) {
  AudioManager* audio = w->MakeService();
  // Each frame now adds 0.125 s of game time, so a delay of 0.5 s takes four frames and not two.
  engine::Time::SetTimeScale(0.5f);
  bool done = false;
  // The returned length is in game time and is not stretched by the scale; its completion fires on
  // frame 12, since 12 x 0.125 = 1.5.
  EXPECT_EQ(audio->PlaySfx(Clip("Slow", 1.f), 1.f, 0.5f, false,
                           [&](const engine::AudioClipPtr&) { done = true; }),
            1.5f);
  SpokenListener* listener = AddListener();
  audio->PlaySfx(Clip("Later", 1.f), 1.f, 1.f, true, nullptr);
  w->platform.RunFrames(3);  // 0.375 s of game time
  EXPECT_FALSE(audio->sfxPool[0]->audioSource->isPlaying());
  w->platform.RunFrames(1);  // 0.5 s: the pooled clip's delay is up
  EXPECT_TRUE(audio->sfxPool[0]->audioSource->isPlaying());
  EXPECT_TRUE(listener->heard.empty());
  w->platform.RunFrames(4);  // 1 s: the spoken clip's delay is up
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"start Later 1"}));
  EXPECT_FALSE(done);
  w->platform.RunFrames(4);  // 1.5 s
  EXPECT_TRUE(done);
}

// A voice source follows its engine source frame by frame, so during the delay it must not take
// the silent engine source for a clip that has ended. The clip runs from 0.5 to 1.5 s, and the
// checks at 1.25 and 1.75 s fall on either side of its end.
TEST_F(AudioManagerTest, AVoiceSourceGivenADelayStartsAfterItAndEndsWithItsClip) {
  AudioManager* audio = w->MakeService();
  auto* voice = AddVoiceSource();

  int started = 0;
  voice->Play(Clip("Line", 1.f), 1.f, 0.5f, 0.f, [&] { ++started; });
  w->platform.RunFrames(1);  // 0.25 s: still waiting, and busy meanwhile
  EXPECT_TRUE(voice->IsPlaying());
  EXPECT_FALSE(voice->audioSource->isPlaying());
  EXPECT_EQ(started, 0);
  w->platform.RunFrames(1);  // 0.5 s: the delay is up
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(voice->audioSource->isPlaying());
  EXPECT_FLOAT_EQ(voice->audioSource->volume(), 1.f);
  w->platform.RunFrames(3);  // 1.25 s: the clip plays on
  EXPECT_TRUE(voice->IsPlaying());
  w->platform.RunFrames(2);  // 1.75 s: the clip has ended
  EXPECT_FALSE(voice->IsPlaying());
  EXPECT_EQ(started, 1);

  // Stopped while it waits, it never starts.
  voice->Play(Clip("Other", 1.f), 1.f, 0.5f, 0.f, [&] { ++started; });
  w->platform.RunFrames(1);
  audio->StopAllVoiceAudio();
  EXPECT_FALSE(voice->IsPlaying());
  w->platform.RunSeconds(1.f);
  EXPECT_EQ(started, 1);
  EXPECT_FALSE(voice->audioSource->isPlaying());
}

TEST_F(AudioManagerTest, AStoppedSpokenClipIsReportedOnce) {
  SpokenListener* listener = AddListener();
  auto hello = Clip("Hello", 2.f);
  auto talk = Event("Talk", {hello, Clip("Bye", 1.f)}, Usage::ALL_SEQUENTIAL);
  talk->IsSpokenAudio = true;
  // The clip is global as well as part of the event, so it can be stopped by name and can also
  // tempt an event stop into reporting it twice.
  AudioManager* audio = w->MakeService([&](AudioManager& a) { a.globalAudioClips = {hello}; });
  using Heard = std::vector<std::string>;

  // Stopped with its event: the clip did not finish.
  audio->PlaySfx(talk);
  listener->heard.clear();
  audio->StopAudio(talk);
  EXPECT_EQ(listener->heard, (Heard{"stop Hello False"}));

  // Stopped by its name.
  audio->PlaySfx(hello, 1.f, 0.f, true, nullptr);
  listener->heard.clear();
  audio->StopAudio("Hello");
  // Stopping by name reports the clip as finished, whereas stopping through the event reports
  // False.
  EXPECT_EQ(listener->heard, (Heard{"stop Hello True"}));

  // Midway, only the clip that plays is reported; a clip of the event that is not playing is
  // not, even when it is a global clip.
  audio->PlaySfx(talk);
  // "Hello" lasts until 2 s, so at 2.25 s "Bye" is the clip being spoken.
  w->platform.RunSeconds(2.25f);
  listener->heard.clear();
  audio->StopAudio(talk);
  EXPECT_EQ(listener->heard, (Heard{"stop Bye False"}));
  // This passes the point at 3 s where "Bye" would have ended by itself, which must not add a
  // second report.
  w->platform.RunSeconds(2.f);
  EXPECT_EQ(listener->heard, (Heard{"stop Bye False"}));

  // An event whose clips have all ended still reports its stop, once.
  audio->PlaySfx(talk);
  // Both clips are over at 3 s, yet the stop is still reported with the last clip and False.
  w->platform.RunSeconds(3.25f);
  listener->heard.clear();
  audio->StopAudio(talk);
  EXPECT_EQ(listener->heard, (Heard{"stop Bye False"}));
}

// With nobody listening for speech the pool plays a spoken clip; as it starts (not before) it
// stops the other voices, but never the sequence it belongs to.
TEST_F(AudioManagerTest, APooledSpokenClipStopsTheOtherVoicesAsItStartsButNotItsOwnSequence) {
  AudioManager* audio = w->MakeService();
  auto* voice = AddVoiceSource();
  voice->Play(Clip("Narration", 10.f), 1.f, 0.f, 0.f, nullptr);

  auto seq = Event("Talk", {Clip("T1", 1.f), Clip("T2", 1.f)}, Usage::ALL_SEQUENTIAL);
  seq->IsSpokenAudio = true;
  seq->AudioDelay = 0.5f;
  // The 0.5 s delay is again left out of the returned length.
  EXPECT_EQ(audio->PlaySfx(seq), 2.f);
  w->platform.RunFrames(1);  // 0.25 s: still waiting; the narration goes on
  EXPECT_TRUE(voice->IsPlaying());
  w->platform.RunFrames(1);  // 0.5 s: T1 starts and silences the narrator
  EXPECT_FALSE(voice->IsPlaying());
  w->platform.RunSeconds(2.f);
  // The narrator's source writes the same "Playing" line as the pool's, so it appears here too. T2
  // proves that its start did not end the sequence it belongs to.
  EXPECT_EQ(w->Played(), (std::vector<std::string>{"Narration", "T1", "T2"}));
  EXPECT_TRUE(seq->HasFinishedSequence());

  // A plain effect started meanwhile leaves the voices alone.
  voice->Play(Clip("Narration", 10.f), 1.f, 0.f, 0.f, nullptr);
  audio->PlaySfx(Clip("Pop", 0.5f), 1.f, 0.f, false, nullptr);
  w->platform.RunFrames(1);
  EXPECT_TRUE(voice->IsPlaying());
}

// The play's log line gives the clip's length exactly as printf's "%.2f" does, ties and values
// just below a tie included.
TEST_F(AudioManagerTest, APlaysLogLineGivesTheLengthAsPrintfWithTwoDecimals) {
  // 0.125 is an exact tie and rounds to the even digit, 0.12, while 1.005f is stored slightly
  // below its tie and gives 1.00. Adding a half and cutting off would get such cases wrong.
  const float lengths[] = {0.f,     0.125f, 0.375f, 0.005f,     0.995f,    1.005f,   2.675f,
                           0.45f,   1.2f,   8.2f,   1234.5f,    0.0049f,   99.995f,  1e9f,
                           3.4e38f, -0.f,   -1.25f, 16777216.f, 0.015625f, 7.999999f};
  AudioManager* audio = w->MakeService();
  for (float length : lengths) {
    // The longest text comes from 3.4e38: 39 digits, a point and two decimals, which fits with
    // room to spare.
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.2f", static_cast<double>(length));
    SCOPED_TRACE(expected);
    w->log->Clear();
    audio->PlaySfx(Clip("c", length), 1.f, 0.f, false, nullptr);
    EXPECT_TRUE(
        w->log->ContainsSubstring(std::string("AudioManager: PlaySfx, audio clip [c], duration [") +
                                  expected + "] delay [0]."));
  }
}

// Completions must follow their own due times and not the order of the calls: "Second" is played
// last but is due before "Long" and "Delayed".
TEST_F(AudioManagerTest, EveryCompletionFiresOnTheFrameItsClipEndsWhateverWasPlayedMeanwhile) {
  AudioManager* audio = w->MakeService();
  const float start = engine::Time::time();
  std::map<std::string, float> firedAt;  // seconds after the start
  std::function<void(const engine::AudioClipPtr&)> record = [&](const engine::AudioClipPtr& c) {
    firedAt[c->name()] = engine::Time::time() - start;
  };
  struct Case {
    const char* name;
    float length;
    float delay;
    float expected;  // when its completion fires
  };
  // Played from within a report: one ending before every clip still pending, one at once.
  const Case chained[] = {{"Sooner", 0.25f, 0.f, 0.75f}, {"AtOnce", 0.f, 0.f, 0.75f}};
  // "Short" fires at 0.5 s and plays two more clips from its callback. "Sooner" is due at 0.5 +
  // 0.25 = 0.75 s. "AtOnce" has no length but also reports at 0.75 s, because a completion added
  // during a report waits for the next frame.
  const Case played[] = {{"Short", 0.5f, 0.f, 0.5f},
                         {"Long", 2.f, 0.f, 2.f},
                         {"Delayed", 1.f, 0.5f, 1.5f},
                         {"Second", 1.f, 0.f, 1.f}};
  for (const Case& c : played) {
    AudioManager::ClipCallback done = record;
    if (std::string(c.name) == "Short")
      done = [&](const engine::AudioClipPtr& clip) {
        record(clip);
        for (const Case& next : chained)
          audio->PlaySfx(Clip(next.name, next.length), 1.f, next.delay, false, record);
      };
    audio->PlaySfx(Clip(c.name, c.length), 1.f, c.delay, false, done);
  }
  std::vector<const Case*> all;
  for (const Case& c : played) all.push_back(&c);
  for (const Case& c : chained) all.push_back(&c);
  for (int frame = 1; frame <= 12; ++frame) {
    w->platform.RunFrames(1);  // a quarter of a second
    const float now = engine::Time::time() - start;
    // The comparison works both ways, so a completion that comes a frame early fails just like one
    // that comes late.
    for (const Case* c : all)
      EXPECT_EQ(firedAt.count(c->name) == 1, now >= c->expected) << c->name << " at " << now;
  }
  for (const Case* c : all) EXPECT_EQ(firedAt[c->name], c->expected) << c->name;
  // The callbacks refer to local variables of this test, so none may still be pending when it
  // returns.
  EXPECT_TRUE(audio->audioCallbacks.empty());
}
