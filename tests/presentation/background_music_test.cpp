/*
 * Checks which clip BackgroundMusic plays for a requested name, when it leaves the playing track
 * alone, and how it moves its source's volume over time. The fixture registers three clips and one
 * event with an audio service and then builds the component; the tests call it directly or raise
 * game events, step frames and read the source and the log. Before GameStarted a request resolves
 * to the intro, so the tests of normal playback raise that event first.
 */
#include "presentation/background_music.h"

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "tests/presentation/audio_test_support.h"

namespace {

struct BackgroundMusicTest : ::testing::Test {
  audio_test::AudioWorld w;
  engine::AudioClipPtr intro = audio_test::Clip("IntroTheme", 60.f);
  engine::AudioClipPtr study = audio_test::Clip("StudyTheme", 60.f);
  engine::AudioClipPtr shop = audio_test::Clip("ShopTheme", 60.f);
  BackgroundMusic* music = nullptr;

  BackgroundMusicTest() {
    w.MakeService([&](AudioManager& a) {
      a.globalAudioClips = {intro, study, shop};
      a.globalAudioEvents = {audio_test::Event("Celebrate", {audio_test::Clip("Dance", 5.f)})};
    });
    engine::GameObject* go = engine::CreateGameObject("BackgroundMusic");
    // Inactive while the two names are set, so that they are in place when activation runs the
    // component's creation hooks.
    go->SetActive(false);
    music = go->AddComponent<BackgroundMusic>();
    music->defaultMusicName = "StudyTheme";
    music->introMusicName = "IntroTheme";
    go->SetActive(true);
  }
  engine::AudioSource& Source() { return *music->audioSource; }
  void StartGame() { EventManager::GameEvents().GameStarted(); }
};

}  // namespace

TEST_F(BackgroundMusicTest, BeforeTheGameStartsEveryRequestPlaysTheIntroFromItsStart) {
  music->OnMusicRequested("ShopTheme", 0.f);
  EXPECT_EQ(music->currentMusic, "IntroTheme");
  EXPECT_EQ(Source().clip(), intro);
  EXPECT_TRUE(Source().isPlaying());
  w.platform.RunFrames(4);
  EXPECT_EQ(Source().time(), 1.f);
  // A repeated request before the start rewinds the intro, from 1 s back to 0, unlike a repeated
  // request for the current track once the game runs.
  music->OnMusicRequested("StudyTheme", 0.f);
  EXPECT_EQ(Source().clip(), intro);
  EXPECT_EQ(Source().time(), 0.f);

  StartGame();
  EXPECT_EQ(music->currentMusic, "StudyTheme");
  EXPECT_EQ(Source().clip(), study);
}

TEST_F(BackgroundMusicTest, RequestingTheCurrentTrackChangesNothing) {
  StartGame();
  w.platform.RunFrames(4);
  w.log->Clear();
  music->OnMusicRequested("StudyTheme", 0.f);
  EXPECT_TRUE(w.log->Texts().empty());
  EXPECT_EQ(Source().time(), 1.f);

  // Even with the source stopped, a request for the current name only logs a line; it does not
  // start the track again.
  Source().Stop();
  music->OnMusicRequested("StudyTheme", 0.f);
  EXPECT_EQ(w.log->Texts(),
            (std::vector<std::string>{"Current music StudyTheme requested music StudyTheme"}));
  EXPECT_FALSE(Source().isPlaying());
}

TEST_F(BackgroundMusicTest, EachTrackGetsItsRememberedVolumeBack) {
  StartGame();
  music->SetBackgroundMusicVolume(0.5f);
  // Shop has no volume of its own yet and keeps the 0.5 in force. The 0.8 set next belongs to Shop
  // alone, so Study comes back at 0.5 and Shop at 0.8.
  music->PlayNewBackgroundMusic("ShopTheme", 0.f);
  EXPECT_EQ(music->targetVolume, 0.5f);
  music->SetBackgroundMusicVolume(0.8f);
  music->PlayNewBackgroundMusic("StudyTheme", 0.f);
  EXPECT_EQ(music->CurrentBGMusicVolume(), 0.5f);
  music->PlayNewBackgroundMusic("ShopTheme", 0.f);
  EXPECT_EQ(music->CurrentBGMusicVolume(), 0.8f);
}

TEST_F(BackgroundMusicTest, PauseAndResumeSlewAtOneUnitPerSecondOfGameTime) {
  StartGame();
  w.platform.RunFrames(1);
  EXPECT_EQ(Source().volume(), 1.f);
  music->PauseBGMusic();
  engine::Time::SetTimeScale(0.5f);
  // Four frames of 0.25 s at half time scale take 0.5 off the volume: 1 - 4 * 0.25 * 0.5 = 0.5.
  // The two full-speed frames below take off the rest.
  w.platform.RunFrames(4);  // half a second of game time
  EXPECT_EQ(Source().volume(), 0.5f);
  engine::Time::SetTimeScale(1.f);
  w.platform.RunFrames(2);
  EXPECT_EQ(Source().volume(), 0.f);
  music->ResumeBGMusic();
  w.platform.RunFrames(4);
  EXPECT_EQ(Source().volume(), 1.f);
  EXPECT_TRUE(w.log->Contains("PauseBGMusic"));
  EXPECT_TRUE(w.log->Contains("ResumeBGMusic"));
}

TEST_F(BackgroundMusicTest, AtItsTargetTheVolumeStillAnswersEveryChange) {
  StartGame();
  w.platform.RunFrames(2);
  ASSERT_EQ(Source().volume(), 1.f);
  Source().SetVolume(0.25f);  // moved by someone else: slewed back
  w.platform.RunFrames(1);
  EXPECT_EQ(Source().volume(), 0.5f);
  w.platform.RunFrames(2);
  EXPECT_EQ(Source().volume(), 1.f);
  // Writing the target directly is enough to start a slew. One frame gives 0.75, the next reaches
  // 0.5, and the remaining two must hold it there without overshooting.
  music->targetVolume = 0.5f;
  w.platform.RunFrames(1);
  EXPECT_EQ(Source().volume(), 0.75f);
  w.platform.RunFrames(3);
  EXPECT_EQ(Source().volume(), 0.5f);
  music->PauseBGMusic();
  w.platform.RunFrames(1);
  EXPECT_EQ(Source().volume(), 0.25f);
}

TEST_F(BackgroundMusicTest, NamesWithoutClipsFallBackOrReportTheirFailure) {
  StartGame();
  music->OnMusicRequested("", 0.f);
  EXPECT_TRUE(w.log->Contains(
      "Invalid music requested, the music name is empty or null. Playing Default instead."));
  music->OnMusicRequested("Celebrate", 0.f);  // a global event supplies the clip
  EXPECT_EQ(Source().clip()->name(), "Dance");
  // An unknown name still becomes currentMusic while the source keeps its old clip, so after a
  // failed lookup the two disagree.
  music->OnMusicRequested("Silence", 0.f);
  EXPECT_TRUE(w.log->Contains("Music Silence not found"));
  EXPECT_EQ(music->currentMusic, "Silence");
  EXPECT_EQ(Source().clip()->name(), "Dance");
  music->PlayNewBackgroundMusic(engine::AudioClipPtr(), 0.f);
  EXPECT_TRUE(w.log->Contains("BackgroundMusic.PlayNewBackgroundMusic: AudioClip was null."));
}

TEST_F(BackgroundMusicTest, ADelayedTrackWaitsAndTheIntroEventStopsTheMusic) {
  StartGame();
  music->PlayNewBackgroundMusic(shop, 0.5f);
  // Two frames use up the 0.5 s delay with the position still at 0; the third is the first to
  // advance it.
  w.platform.RunFrames(2);
  EXPECT_EQ(Source().time(), 0.f);
  w.platform.RunFrames(1);
  EXPECT_EQ(Source().time(), 0.25f);
  EventManager::GameEvents().IntroStarted();
  EXPECT_FALSE(Source().isPlaying());
}
