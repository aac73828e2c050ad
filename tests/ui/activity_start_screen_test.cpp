/*
 * Takes the start screen from showing a title, through reading it aloud, to the Play press that
 * starts the activity. The fixture supplies audio with known clip lengths, a menu with a working
 * Play button and fake activities whose `plays` counter tells how often a press got through. An
 * activity has to be added before Show, because the screen works out its title and voice from it.
 * After that the tests only advance the simulated clock or send taps and events, and read the
 * counter, the played clips and the log.
 */
#include "ui/activity_start_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/ui_widgets.h"
#include "tests/presentation/audio_test_support.h"
#include "tests/ui/fake_activities.h"
#include "tests/ui/menu_test_support.h"
#include "ui/menu_manager.h"

namespace {

// Length of the title clip in seconds. The waits below are worked out from it, so a change here
// moves them along.
constexpr float kTitleVoice = 1.6f;

class ActivityStartScreenTest : public ::testing::Test {
 protected:
  ActivityStartScreenTest() {
    game.MakeService([](AudioManager& audio) {
      // Both of these clips last half a second. Level_01_Title is the only title with an event
      // here, as the rows for levels 3 and 17 just compare names and play nothing.
      for (const char* id : {"UIMoveIn", "StartLevel"})
        audio.globalAudioEvents.push_back(audio_test::Event(id, {audio_test::Clip(id, 0.5f)}));
      auto title =
          audio_test::Event("Level_01_Title", {audio_test::Clip("Level_01_Title", kTitleVoice)});
      title->IsSpokenAudio = true;
      audio.globalAudioEvents.push_back(title);
    });
    engine::CreateGameObject("EventSystem")->AddComponent<engine::PointerInputModule>();
    screen = test_support::BuildMenu<ActivityStartScreen>(
        "ActivityStartScreen", [this](ActivityStartScreen& m) {
          test_support::MenuElement(m.transform(), "Panel", 0.5f, 0.5f);
          m.sceneTitle =
              engine::CreateGameObject("Title", m.transform())->AddComponent<engine::Label>();
          engine::GameObject* play = engine::CreateGameObject("Play", m.transform());
          // The rectangle is left, top, width and height, so it covers x 100 to 300 and y 100 to
          // 200. TapPlay's point (150, 150) has to stay inside it.
          play->AddComponent<engine::Image>()->SetScreenRect({100, 100, 200, 100});
          play->AddComponent<engine::Button>()->onClick.Add(&m,
                                                            &ActivityStartScreen::OnPlayPressed);
        });
  }
  void Show() { MenuManager::Instance()->ShowMenu("ActivityStartScreen"); }
  // Presses in the coming frame, releases in the one after and runs both, so the click has been
  // handled when this returns.
  void TapPlay() {
    auto& platform = game.platform;
    platform.input().Press(platform.nextFrame(), {150, 150});
    platform.input().Release(platform.nextFrame() + 1);
    platform.RunFrames(2);
  }
  // Counts exact matches, repeats included. The fixture gives each clip the name of its event, so
  // an event's id can be passed as the clip.
  int Played(const std::string& clip) {
    int n = 0;
    for (const std::string& p : game.Played()) n += p == clip ? 1 : 0;
    return n;
  }

  // Declared before the activities, so it is built before them and destroyed after them.
  audio_test::AudioWorld game;
  test_support::FakeActivities activities;
  ActivityStartScreen* screen = nullptr;
};

}  // namespace

TEST_F(ActivityStartScreenTest, TitlesAndTheirVoiceLines) {
  struct Case {
    const char* what;
    int level;
    bool tellingTime;
    const char* gameTitle;
    const char* title;
    const char* voice;
  };
  // Levels 1 to 17 have titles of their own, and 18 is the first number past them. The last row
  // shows that a game's own title is used unchanged and comes without a voice line.
  const Case cases[] = {
      {"first lesson", 1, true, "", "Level 1\n\rO'Clock", "Level_01_Title"},
      {"third lesson", 3, true, "", "Level 3\n\rQuarter Past", "Level_03_Title"},
      {"last lesson", 17, true, "", "Level 17\n\rNo Numbers", "Level_17_Title"},
      {"past the titled lessons", 18, true, "", "", ""},
      {"free play", 0, true, "", "", ""},
      {"another activity", 2, false, "", "", ""},
      {"a game with its own title", 1, false, "Balloon\n\rTime!", "Balloon\n\rTime!", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Activities from earlier passes are not removed here, so the expectations hold only if the
    // one just added is the one asked about.
    test_support::FakeActivity* a = activities.Add("Activity", c.level, c.tellingTime);
    a->gameTitle = c.gameTitle;
    EXPECT_EQ(ActivityStartScreen::GetTitleText(), c.title);
    EXPECT_EQ(ActivityStartScreen::GetTitleAudioName(), c.voice);
  }
  // Both messages come from the free play row, the only one with a level below 1. The text and the
  // voice name each log their own.
  EXPECT_TRUE(game.log->Contains(
      "Current level number was zero or lower for activity [Activity]. Cannot get level title."));
  EXPECT_TRUE(
      game.log->Contains("Current level number was zero or lower for activity [Activity]. "
                         "Cannot get level title audio."));
}

TEST_F(ActivityStartScreenTest, WithNoActivityTheTitleIsEmptyAndSaysWhy) {
  EXPECT_EQ(ActivityStartScreen::GetTitleText(), "");
  EXPECT_EQ(ActivityStartScreen::GetTitleAudioName(), "");
  EXPECT_TRUE(game.log->Contains("Number of activities was 0. Cannot get level title."));
  EXPECT_TRUE(game.log->Contains("Number of activities was 0. Cannot get level title audio."));
}

TEST_F(ActivityStartScreenTest, ReadsTheTitleAloudThenPressesPlayItself) {
  test_support::FakeActivity* lesson = activities.Add("TellingTimeActivity", 1);
  Show();
  EXPECT_TRUE(ActivityStartScreen::IsShown());
  EXPECT_TRUE(screen->IsVisible());
  EXPECT_EQ(screen->sceneTitle->text, "Level 1\n\rO'Clock");
  EXPECT_TRUE(game.log->Contains("ActivityStartScreen.OnShow"));
  EXPECT_EQ(Played("UIMoveIn"), 1);
  EXPECT_EQ(Played("Level_01_Title"), 1);

  // This stops at 1.35 s, before the 1.6 s voice is over. The next half second leads to 1.85 s,
  // past its end, and the automatic Play must have come by then.
  game.platform.RunSeconds(kTitleVoice - 0.25f);
  EXPECT_EQ(lesson->plays, 0);
  game.platform.RunSeconds(0.5f);
  EXPECT_EQ(lesson->plays, 1);
  EXPECT_FALSE(ActivityStartScreen::IsShown());
  EXPECT_EQ(Played("StartLevel"), 1);
  // IsShown turns false with the press, while the panel is given another second to leave the
  // screen.
  game.platform.RunSeconds(1.f);
  EXPECT_FALSE(screen->IsVisible());
}

TEST_F(ActivityStartScreenTest, ATapOnPlayBeforeTheVoiceEndsStartsAtOnceAndOnlyOnce) {
  test_support::FakeActivity* lesson = activities.Add("TellingTimeActivity", 1);
  Show();
  game.platform.RunSeconds(0.5f);
  TapPlay();
  EXPECT_EQ(lesson->plays, 1);
  EXPECT_FALSE(ActivityStartScreen::IsShown());
  // The voice would have ended within these 3 s. A count that stays at 1 shows that the tap
  // cancelled the automatic Play.
  game.platform.RunSeconds(3.f);
  EXPECT_EQ(lesson->plays, 1);
  EXPECT_EQ(Played("StartLevel"), 1);
}

TEST_F(ActivityStartScreenTest, WithoutATitlePlayIsPressedAtOnce) {
  test_support::FakeActivity* freePlay = activities.Add("TellingTimeActivity", 0);
  Show();
  // No frame has run since Show, so the press happens inside that call, with no move-in sound
  // before it.
  EXPECT_EQ(freePlay->plays, 1);
  EXPECT_FALSE(ActivityStartScreen::IsShown());
  EXPECT_EQ(Played("UIMoveIn"), 0);
  EXPECT_EQ(Played("StartLevel"), 1);
}

TEST_F(ActivityStartScreenTest, ATutorialOrASceneChangeHidesIt) {
  activities.Add("TellingTimeActivity", 1);
  Show();
  EventManager::ActivityEvents().StartTutorial(nullptr, nullptr);
  EXPECT_FALSE(ActivityStartScreen::IsShown());
  Show();
  EXPECT_TRUE(ActivityStartScreen::IsShown());
  EventManager::SceneEvents().ChangeScene("Study");
  EXPECT_FALSE(ActivityStartScreen::IsShown());
  // Longer than the voice, so a Play left pending by either Show has had time to come.
  game.platform.RunSeconds(3.f);
  EXPECT_FALSE(screen->IsVisible());
}

TEST_F(ActivityStartScreenTest, ShownAgainBeforeTheOldVoiceEndsOnlyTheNewPlayIsPending) {
  test_support::FakeActivity* lesson = activities.Add("TellingTimeActivity", 1);
  Show();
  game.platform.RunSeconds(1.f);
  // The second Show comes at 1 s, so its voice ends at 2.6 s, while the first would have ended at
  // 1.6 s. The checks fall at 1.85 s, between the two, and at 2.85 s, after both.
  screen->OnHide();
  Show();
  // The first automatic Play would have come now.
  game.platform.RunSeconds(kTitleVoice - 0.75f);
  EXPECT_EQ(lesson->plays, 0);
  EXPECT_TRUE(screen->IsVisible());
  game.platform.RunSeconds(1.f);
  EXPECT_EQ(lesson->plays, 1);
  game.platform.RunSeconds(3.f);
  EXPECT_EQ(lesson->plays, 1);
}
