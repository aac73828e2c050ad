/*
 * Tests the audio service's mixer volumes and its audio groups per scene. Volume requests name a
 * mixer group and end up as decibels in the mixer parameter of that group, either at once or
 * through a fade that the frames carry on, so the tests read the parameter back after a set number
 * of frames. The scene tests change scene, then unload and load in that order, and use the log and
 * the played clips to see which groups are present.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/events/event_manager.h"
#include "presentation/audio_group_scriptable_object.h"
#include "presentation/audio_manager.h"
#include "tests/presentation/audio_test_support.h"

namespace {

struct AudioMixerVolumes : ::testing::Test {
  audio_test::AudioWorld w;
  engine::AudioMixerPtr mixer = std::make_shared<engine::AudioMixer>();
  AudioManager* audio = nullptr;

  AudioMixerVolumes() {
    // Both parameters start at 5, a level no test expects, so a value read later must have been
    // written by the service. Background gets no default entry below and so counts from 0 dB.
    mixer->ExposeParameter("BackgroundVolume", 5.f);
    mixer->ExposeParameter("SoundEffectVolume", 5.f);
    audio = w.MakeService([&](AudioManager& a) {
      a.mixer = mixer;
      a.mixerGroupDefaultVolumes = {{"SoundEffect", -3.f}, {"SoundEffect", -10.f}};
    });
  }
  float Read(const char* parameter) {
    float v = 999.f;
    EXPECT_TRUE(mixer->GetFloat(parameter, v));
    return v;
  }
};

}  // namespace

TEST_F(AudioMixerVolumes, RelativeVolumesMapOntoDecibelsFromTheDefaultLevel) {
  // The last default entry of a group counts; Init applies it at once.
  EXPECT_EQ(Read("SoundEffectVolume"), -10.f);
  struct Case {
    const char* group;
    float relative;
    float decibels;
  };
  // The relative level runs in a straight line from -80 dB at 0 to the group's default at 1.
  // Background at 0.7 gives -80 + 0.7 * 80 = -24; SoundEffect, with its default of -10, gives -80
  // + 0.5 * 70 = -45 at 0.5. Levels above 1 carry on along the same line, so 1.222 gives 17.76.
  const Case cases[] = {{"Background", 1.f, 0.f},       {"Background", 0.7f, -24.f},
                        {"Background", 0.5f, -40.f},    {"Background", 0.f, -80.f},
                        {"Background", 1.222f, 17.76f}, {"SoundEffect", 0.5f, -45.f}};
  for (const Case& c : cases) {
    audio->ChangeMixerGroupVolumeDecimal(c.group, c.relative, true);
    EXPECT_NEAR(audio->GetMixerGroupCurrentVolume(c.group), c.decibels, 1e-4f) << c.relative;
    EXPECT_NEAR(
        Read(c.group == std::string("Background") ? "BackgroundVolume" : "SoundEffectVolume"),
        c.decibels, 1e-4f);
  }
  EXPECT_TRUE(w.log->Contains(
      "AudioManager: ChangeMixerGroupVolumeDecimal [Background] to [1.222]. New decibels [17.76]"));
  EXPECT_EQ(audio->GetMixerGroupCurrentVolume("Nothing"), 0.f);
}

TEST_F(AudioMixerVolumes, FadeTakesOneSecondFromSilenceAndASecondRequestOnlyRetargets) {
  audio->ChangeMuteForMixerGroup("Background", true, true);
  EXPECT_EQ(Read("BackgroundVolume"), -80.f);
  audio->DoMixerGroupTransition("Background", 0.f, false);
  // Two frames raise the level from -80 to -40, so a fade moves 20 dB a frame.
  w.platform.RunFrames(2);
  EXPECT_EQ(Read("BackgroundVolume"), -40.f);
  // The new target replaces the old one in the same entry and the speed stays: -40, then -20, then
  // -10, where the last step is cut short at the target.
  audio->DoMixerGroupTransition("Background", -10.f, false);
  EXPECT_EQ(audio->mixerGroupTransitions.size(), 1u);
  w.platform.RunFrames(1);
  EXPECT_EQ(Read("BackgroundVolume"), -20.f);
  w.platform.RunFrames(1);
  EXPECT_EQ(Read("BackgroundVolume"), -10.f);
  EXPECT_TRUE(audio->mixerGroupTransitions.empty());

  audio->ChangeMuteForMixerGroup("Background", true, true);
  audio->DoMixerGroupTransition("Background", 0.f, false);
  w.platform.RunSeconds(1.f);
  EXPECT_EQ(Read("BackgroundVolume"), 0.f);
}

TEST_F(AudioMixerVolumes, UnmuteRestoresTheLastRelativeLevelNotTheDefault) {
  audio->ChangeMixerGroupVolumeDecimal("SoundEffect", 0.5f, true);
  audio->ChangeMuteForMixerGroup("SoundEffect", true, true);
  EXPECT_EQ(Read("SoundEffectVolume"), -80.f);
  EXPECT_TRUE(w.log->Contains(
      "AudioManager: ChangeMuteForMixerGroup [SoundEffect] to [True]. New vol [-80]"));
  audio->ChangeMuteForMixerGroup("SoundEffect", false, true);
  EXPECT_EQ(Read("SoundEffectVolume"), -45.f);
  EXPECT_EQ(audio->GetMixerGroupCurrentVolume("SoundEffect"), -45.f);
}

TEST_F(AudioMixerVolumes, AnInstantChangeDuringAFadeIsOverriddenByTheFade) {
  audio->ChangeMuteForMixerGroup("Background", true, true);
  audio->DoMixerGroupTransition("Background", 0.f, false);
  w.platform.RunFrames(1);
  // The fade had reached -60. It goes on from the level it finds and not from a position of its
  // own, so the next frame gives -70 + 20 = -50.
  audio->DoMixerGroupTransition("Background", -70.f, true);
  EXPECT_EQ(Read("BackgroundVolume"), -70.f);
  w.platform.RunFrames(1);
  EXPECT_EQ(Read("BackgroundVolume"), -50.f);
  w.platform.RunSeconds(1.f);
  EXPECT_EQ(Read("BackgroundVolume"), 0.f);
}

TEST_F(AudioMixerVolumes, AGroupWithoutParameterDropsItsFade) {
  // The mixer exposes no parameter for this group. A fade is still entered for it and is removed
  // by the first frame that tries to move it.
  audio->DoMixerGroupTransition("Character", -20.f, true);  // no effect, no failure
  audio->DoMixerGroupTransition("Character", -20.f, false);
  EXPECT_EQ(audio->mixerGroupTransitions.size(), 1u);
  w.platform.RunFrames(1);
  EXPECT_TRUE(audio->mixerGroupTransitions.empty());
}

TEST(AudioSceneGroups, ChangingScenesDropsAndAddsOnlyTheDifference) {
  audio_test::AudioWorld w;
  for (const char* name : {"g1", "g2", "g3"}) {
    auto g = std::make_shared<AudioGroupScriptableObject>(name);
    // One clip of 1 s in each group makes PlaySfx a probe: it returns 1 when the clip's group is
    // loaded and 0 when the clip is not found.
    g->audioClips.push_back(audio_test::Clip(std::string("clip_") + name, 1.f));
    engine::Resources::Register<AudioGroupScriptableObject>(name, g);
  }
  AudioManager* audio = w.MakeService([](AudioManager& a) {
    // The two entries for A add up to g1 and g2. B shares g2, which must therefore survive the
    // change, and names gMissing, which is not registered.
    a.audioToLoadByScene = {{"A", {"g1"}}, {"B", {"g2", "g3", "gMissing"}}, {"A", {"g2"}}};
    a.initialSceneAudioGroupToLoad = "A";
  });
  EXPECT_TRUE(w.log->Contains("AudioManager: Loading Audio Groups [g1,g2]"));
  EXPECT_TRUE(w.log->Contains(
      "AudioManager: Loaded Audio Group from Resources with ID [g1]. It's name is [g1]"));
  EXPECT_EQ(audio->PlaySfx("clip_g2"), 1.f);
  EXPECT_EQ(audio->PlaySfx("clip_g3"), 0.f);

  EventManager::SceneEvents().ChangeScene("B");
  EXPECT_EQ(audio->previousScene, "A");
  EXPECT_EQ(audio->nextScene, "B");
  w.log->Clear();
  // Has to come after ChangeScene, since it compares the groups of the previous scene with those
  // of the next and drops only g1.
  audio->UnloadPreviousSceneAudioGroups();
  EXPECT_TRUE(
      w.log->Contains("AudioManager: Unloading Audio Groups [g1,g2]. Curr Scene[A]. Next [B]"));
  EXPECT_TRUE(w.log->Contains("AudioManager: Clearing loaded Audio Group with ID [g1]"));
  EXPECT_FALSE(w.log->Contains("AudioManager: Clearing loaded Audio Group with ID [g2]"));
  audio->LoadNewSceneAudioGroups();
  EXPECT_TRUE(w.log->Contains("AudioManager: Loading Audio Groups [g3,gMissing]"));
  EXPECT_TRUE(
      w.log->Contains("AudioManager: Unable to find Audio Group in Resources with ID [gMissing]"));
  // The missing group leaves no empty entry behind, and g3 is added after the g2 that stayed.
  ASSERT_EQ(audio->loadedAudioGroups.size(), 2u);
  EXPECT_EQ(audio->loadedAudioGroups[0]->name, "g2");
  EXPECT_EQ(audio->loadedAudioGroups[1]->name, "g3");
  EXPECT_TRUE(audio->HasLoadedGroup("g3"));
  EXPECT_FALSE(audio->HasLoadedGroup("g1"));
  EXPECT_FALSE(audio->IsLoadingAudio());
  EXPECT_EQ(audio->PlaySfx("clip_g3"), 1.f);
}

TEST(AudioSceneGroups, CopyAudioClipsListsTheGroupsClips) {
  audio_test::AudioWorld w;
  AudioGroupScriptableObject group("ST_QAndA");
  // A null clip still counts towards the size and is listed as NULL.
  group.audioClips = {audio_test::Clip("Q1", 1.f), nullptr};
  group.CopyAudioClips();
  EXPECT_TRUE(w.log->Contains("Copied Audio Clips:, size2\nQ1\nNULL\n"));
}
