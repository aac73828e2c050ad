/*
 * Tests small sound components one at a time, mostly by raising a game event or calling a play
 * method and then reading the audio source, mixer or log. Make builds those that need an audio
 * source and editor data; the listener, the pop player and the animator states are set up by hand.
 * Only the overlapping-sounds test starts the audio service, because it looks into that service's
 * pool.
 */
#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/animator.h"
#include "engine/timeline.h"
#include "presentation/audio_listener_manager.h"
#include "presentation/audio_manager_source.h"
#include "presentation/background_music.h"
#include "presentation/general_sound_effects.h"
#include "presentation/intro_bg_music_trigger.h"
#include "presentation/sfx_player.h"
#include "presentation/simple_sound_events.h"
#include "presentation/sound_event_indexed.h"
#include "presentation/sound_trigger_props.h"
#include "tests/presentation/audio_test_support.h"

namespace {

struct SoundComponents : ::testing::Test {
  audio_test::AudioWorld w;
  engine::AudioClipPtr ding = audio_test::Clip("Ding", 1.f);

  // A component whose editor data is set before its creation hook runs.
  template <class T, class F>
  T* Make(const char* name, F configure) {
    engine::GameObject* go = engine::CreateGameObject(name);
    // While the object is inactive the creation hook waits, so the audio source and the configured
    // fields are both in place when SetActive(true) lets it run.
    go->SetActive(false);
    go->AddComponent<engine::AudioSource>();
    T* c = go->AddComponent<T>();
    configure(*c);
    go->SetActive(true);
    return c;
  }
};

}  // namespace

TEST_F(SoundComponents, GeneralSoundEffectsPlaysOnAnyLevelCompletionOrSwitchesOffUnset) {
  auto* unset = Make<GeneralSoundEffects>("Unset", [](GeneralSoundEffects&) {});
  EXPECT_TRUE(w.log->Contains("GeneralSoundEffects: levelFinished is not set"));
  EXPECT_FALSE(unset->enabled());

  auto* fx = Make<GeneralSoundEffects>("Fx", [&](GeneralSoundEffects& g) {
    g.levelFinished = SoundStandard{ding, 0.5f};
  });
  EventManager::ActivityEvents().LevelCompleted("Balloon", nullptr, 10, 3);
  EXPECT_EQ(fx->audioSource->clip(), ding);
  EXPECT_TRUE(fx->audioSource->isPlaying());
  // Three quarter-second frames make 0.75 s; less the 0.5 s delay, the clip has played for 0.25 s.
  // The source already counts as playing during the delay.
  w.platform.RunFrames(3);
  EXPECT_EQ(fx->audioSource->time(), 0.25f);  // after its half-second delay
  // The same level event reached no sound here, since the component without a clip had switched
  // itself off.
  EXPECT_EQ(unset->GetComponent<engine::AudioSource>()->clip(), nullptr);
}

TEST_F(SoundComponents, SimpleSoundEventStaysSilentUntilTheGameStarts) {
  auto* quiet =
      Make<SimpleSoundEvent>("Quiet", [](SimpleSoundEvent& s) { s.muteBeforeGameStart = true; });
  auto* loud = Make<SimpleSoundEvent>("Loud", [](SimpleSoundEvent&) {});
  // A volume other than 1 shows that the game's start sets full volume even on a component that
  // was never muted.
  loud->audioSource->SetVolume(0.4f);
  EXPECT_EQ(quiet->audioSource->volume(), 0.f);
  EventManager::GameEvents().GameStarted();
  EXPECT_EQ(quiet->audioSource->volume(), 1.f);
  EXPECT_EQ(loud->audioSource->volume(), 1.f);
  quiet->audioSource->SetClip(ding);
  quiet->PlaySound();
  EXPECT_TRUE(quiet->audioSource->isPlaying());
}

TEST_F(SoundComponents, SoundEventIndexedPlaysOnlyIndicesWithinItsList) {
  auto* indexed = Make<SoundEventIndexed>("Owl", [&](SoundEventIndexed& s) {
    s.audioClips = {ding, audio_test::Clip("Hoot", 2.f)};
  });
  // With two clips the valid indices are 0 and 1, so 2 is just past the end and -1 just before the
  // start. Both are logged with the object's name and start nothing.
  for (int bad : {2, -1}) {
    indexed->PlayClipIndex(bad);
    EXPECT_TRUE(w.log->Contains("Can't play audioClip index " + std::to_string(bad) + " on Owl"));
  }
  auto* source = indexed->GetComponent<engine::AudioSource>();
  EXPECT_FALSE(source->isPlaying());
  indexed->PlayClipIndex(1);
  EXPECT_EQ(source->clip()->name(), "Hoot");
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(SoundComponents, SimultaneousSoundsOverlapOnThePool) {
  AudioManager* audio = w.MakeService();
  auto* a = Make<SimpleSimultaneosSoundEvent>(
      "A", [&](SimpleSimultaneosSoundEvent& s) { s.audioClip = ding; });
  a->PlaySound();
  // The second call takes the next pool entry instead of restarting the first, so both hold the
  // same clip.
  a->PlaySound();
  EXPECT_EQ(audio->sfxPool[0]->SfxName(), "Ding");
  EXPECT_EQ(audio->sfxPool[1]->SfxName(), "Ding");
}

TEST_F(SoundComponents, ListenerAndGameplaySnapshotComeOnWithTheGlobalScene) {
  engine::AudioMixer mixer;
  mixer.ExposeParameter("MasterVolume", -80.f);
  auto playing = mixer.AddSnapshot("GamePlaying");
  playing->SetValue("MasterVolume", 0.f);
  engine::GameObject* go = engine::CreateGameObject("Listener");
  auto* ears = go->AddComponent<engine::AudioListener>();
  ears->SetEnabled(false);
  go->AddComponent<AudioListenerManager>()->gamePlaying = playing;
  EventManager::GameEvents().SetGlobalSceneReady();
  EXPECT_TRUE(ears->enabled());
  EXPECT_EQ(mixer.currentSnapshot(), playing);
  w.platform.RunSeconds(0.5f);
  // Starts away from the expected 0, so a read that left it untouched would fail the check.
  float v = 1.f;
  mixer.GetFloat("MasterVolume", v);
  EXPECT_EQ(v, 0.f);
}

TEST_F(SoundComponents, SfxPlayerMakesACopyOfItsTemplate) {
  auto* player = engine::CreateGameObject("Pop")->AddComponent<SfxPlayer>();
  // Without a template the call only logs; once one is set, the same call puts a clone into the
  // world.
  player->PlayPop();
  EXPECT_TRUE(w.log->Contains("SfxPlayer: popSound is not set"));
  player->popSound = engine::Template{
      "PopSound", [](engine::GameObject& root) { root.AddComponent<engine::AudioSource>(); }};
  player->PlayPop();
  EXPECT_NE(engine::World::Get().Find("PopSound (Clone)"), nullptr);
}

TEST_F(SoundComponents, PropStatesAskForTheirSoundByNameEachTimeTheyAreEntered) {
  std::vector<std::string> requests;
  EventManager::SoundEvents().PlayPropSoundEvent.Add(
      nullptr, [&](const std::string& sound, float delay) {
        requests.push_back(sound + "@" + engine::FormatFloat(delay));
      });
  auto* animator = engine::CreateGameObject("Owl")->AddComponent<engine::Animator>();
  SoundTriggerPropTT owl;
  owl.soundTT = SoundTT::Owl;
  owl.delay = 0.5f;
  SoundTriggerPropShared curtains;
  curtains.soundShared = SoundShared::Curtains;
  SoundTriggerRelativity tick;
  tick.soundRelativity = SoundRelativity::ClockTick;
  engine::AnimatorStateInfo info;
  owl.OnStateEnter(*animator, info, 0);
  // Entering the same state again must send a second request, not be dropped as a repeat. The
  // other two states set no delay and so ask with 0.
  owl.OnStateEnter(*animator, info, 0);
  curtains.OnStateEnter(*animator, info, 0);
  tick.OnStateEnter(*animator, info, 0);
  EXPECT_EQ(requests,
            (std::vector<std::string>{"Owl@0.5", "Owl@0.5", "Curtains@0", "ClockTick@0"}));
  EXPECT_STREQ(ToString(SoundTT::LightSwitcher), "LightSwitcher");
}
