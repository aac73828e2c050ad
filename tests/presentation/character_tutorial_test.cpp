/*
 * Sends tutorial start and end events through the event manager and checks what the guide says and
 * shows. A start looks up a sound by activity name and level number, has the guide's lips speak it
 * and puts the guide into the explain pose, which is taken even when no sound is found. An end
 * leaves the pose and stops the sound. Level numbers come from a reader that the fixture installs
 * before it creates the component.
 */
#include "presentation/character_tutorial.h"

#include <gtest/gtest.h>

#include <string>

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "core/tutorial_item.h"
#include "tests/presentation/quorin_director_support.h"

namespace {

// Levels live a layer above: two opaque stand-ins whose numbers the test reads itself.
char levelOne;
char levelFour;
Level* LevelOne() { return reinterpret_cast<Level*>(&levelOne); }
Level* LevelFour() { return reinterpret_cast<Level*>(&levelFour); }

struct CharacterTutorialTest : ::testing::Test {
  // Must stay the first member: members are initialised in the order they are declared, and guide
  // is made from it.
  director_test::DirectorWorld d;
  QuorinAnimationManager* guide = d.MakeDirector();
  engine::AudioClipPtr first = audio_test::Clip("TT_Tutorial_04", 3.f);
  engine::AudioClipPtr second = audio_test::Clip("TT_Tutorial_04_Alt", 3.f);
  engine::AudioSource* ownSource = nullptr;
  CharacterTutorial* tutorial = nullptr;

  CharacterTutorialTest() {
    PayloadReaderFunctions readers;
    // Any pointer other than LevelOne() reads as 4, null included.
    readers.levelNumber = [](const Level* l) { return l == LevelOne() ? 1 : 4; };
    PayloadReaders::Install(readers);
    engine::GameObject* go = engine::CreateGameObject("CharacterTutorial");
    // Inactive until tutorialSounds is filled, so the component wakes with its list complete.
    go->SetActive(false);
    ownSource = go->AddComponent<engine::AudioSource>();
    tutorial = go->AddComponent<CharacterTutorial>();
    tutorial->tutorialSounds = {
        {"TellingTime", 4, first}, {"TellingTime", 4, second}, {"Balloon", 1, second}};
    go->SetActive(true);
  }
  // Runs before the members are destroyed, so the readers are reset while the world still exists.
  ~CharacterTutorialTest() override { PayloadReaders::Install({}); }

  void Start(const char* activity, Level* level) {
    // Lives only for the length of this call, so no listener may keep its address.
    TutorialItem item;
    item.ActvitiyName = activity;
    EventManager::ActivityEvents().StartTutorial(&item, level);
  }
  void End(Level* level) { EventManager::ActivityEvents().EndTutorial("TellingTime", level); }
  void Wait(float seconds) { d.w.platform.RunSeconds(seconds); }
};

}  // namespace

TEST_F(CharacterTutorialTest, TheFirstMatchingClipIsSpokenThroughTheGuidesLips) {
  Start("TellingTime", LevelFour());
  ASSERT_TRUE(tutorial->lastUsedSound);
  // Two entries fit TellingTime at level 4; the earlier one in the list wins.
  EXPECT_EQ(tutorial->lastUsedSound->AudioClip, first);
  EXPECT_TRUE(d.log().Contains("Playing tutorial Audio for activity [TellingTime]"));
  // Spoken audio: the guide's lips play it, not the effect pool.
  EXPECT_EQ(d.Speaking(), "TT_Tutorial_04");
  EXPECT_TRUE(d.w.Played().empty());
  Wait(0.5f);
  EXPECT_TRUE(d.Explaining());
}

TEST_F(CharacterTutorialTest, TheEndLeavesThePoseAndStopsTheClip) {
  Start("TellingTime", LevelFour());
  Wait(0.5f);
  End(LevelFour());
  Wait(0.5f);
  EXPECT_FALSE(d.Explaining());
  // Only about one second of the 3 s clip has passed, so the silence comes from the stop and not
  // from the clip running out.
  EXPECT_EQ(d.Speaking(), "");
  EXPECT_TRUE(d.log().Contains("AudioManager: Stopping [TT_Tutorial_04]"));
  // The entry stays for the next end.
  EXPECT_TRUE(tutorial->lastUsedSound);
}

TEST_F(CharacterTutorialTest, NoMatchTakesThePoseAlone) {
  // TellingTime is listed only for level 4 and level 1 only for Balloon, so a match on one of the
  // two keys is not enough.
  Start("TellingTime", LevelOne());
  EXPECT_FALSE(tutorial->lastUsedSound);
  EXPECT_TRUE(d.log().Contains(
      "Tutorial Sound not found for: activity TellingTime level 1 check CharacterTutorial "
      "instance"));
  Wait(0.5f);
  EXPECT_TRUE(d.Explaining());
  EXPECT_EQ(d.Speaking(), "");

  // A mini-game's tutorial has no level: no entry, no notice.
  d.log().Clear();
  Start("Balloon", nullptr);
  EXPECT_FALSE(tutorial->lastUsedSound);
  EXPECT_FALSE(d.log().ContainsSubstring("Tutorial Sound not found"));
}

TEST_F(CharacterTutorialTest, AnEndWithoutAStartStillLeavesThePoseAndStopsItsSource) {
  guide->QueueAnimation("explain", true);
  // Five seconds long, so it would still be playing after the half-second wait if the end did not
  // stop it.
  ownSource->SetClip(audio_test::Clip("Other", 5.f));
  ownSource->Play();
  End(nullptr);
  Wait(0.5f);
  EXPECT_FALSE(d.Explaining());
  EXPECT_FALSE(ownSource->isPlaying());
}
