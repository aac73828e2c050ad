#include "activities/scenery_time_animations.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/events/event_manager.h"
#include "core/tutorial_item.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui_widgets.h"
#include "tests/support/headless_game.h"

namespace {

float At(int h, int m) { return h * 3600.f + m * 60.f; }

// An owl from 20:00 to 5:00, birds from 6:00 to 9:30 and a disabled biplane all day; each item
// one animated object with the bool "play" and a sound.
class SpecialAnimationsBGTest : public test_support::HeadlessGameTest {
 protected:
  SpecialAnimationsBGTest() : HeadlessGameTest({.step = 0.25f}) {
    auto scene = std::make_shared<engine::AnimatorController>("Scenery");
    scene->AddBool("play");
    controller = scene;
    engine::GameObject* go = engine::CreateGameObject("SpecialAnimations");
    go->SetActive(false);
    scenery = go->AddComponent<SpecialAnimationsBG>();
    scenery->specialAnimationItems = {Item("Owl", SoundTT::Owl, 20, 0, 5, 0),
                                      Item("Birds", SoundTT::Birds, 6, 0, 9, 30),
                                      Item("Biplane", SoundTT::Biplane, 0, 0, 23, 59)};
    scenery->specialAnimationItems[2].disabled = true;
    go->SetActive(true);
    platform.RunFrames(1);  // it starts: the items hide
  }
  SpecialAnimationItem Item(const std::string& name, SoundTT sound, int fh, int fm, int th,
                            int tm) {
    engine::GameObject* go = engine::CreateGameObject(name);
    auto* animator = go->AddComponent<engine::Animator>();
    animator->SetController(controller);
    go->AddComponent<engine::MeshRenderer>();
    auto* source = go->AddComponent<engine::AudioSource>();
    source->SetClip(std::make_shared<engine::AudioClip>(name, 1.f));
    SpecialAnimationItem item;
    item.name = name;
    item.animators = {engine::Ref<engine::Animator>(animator)};
    item.fromHour = fh;
    item.fromMinutes = fm;
    item.toHour = th;
    item.toMinutes = tm;
    item.soundTT = sound;
    item.audioSource = source;
    return item;
  }
  bool Playing(int item) {
    return scenery->specialAnimationItems[static_cast<size_t>(item)].animators[0]->GetBool("play");
  }
  bool Visible(int item) {
    return scenery->specialAnimationItems[static_cast<size_t>(item)]
        .animators[0]
        ->GetComponent<engine::MeshRenderer>()
        ->enabled();
  }
  bool Sounding(int item) {
    return scenery->specialAnimationItems[static_cast<size_t>(item)].audioSource->isPlaying();
  }
  void Show(float t) { EventManager::ClockEvents().UpdateTime(t); }
  void EndTutorial() { EventManager::ActivityEvents().EndTutorial("TellingTime", nullptr); }

  engine::AnimatorControllerPtr controller;
  SpecialAnimationsBG* scenery = nullptr;
};

}  // namespace

TEST_F(SpecialAnimationsBGTest, ItemsWaitForTheSceneIntroAndTheEndOfATutorial) {
  EXPECT_FALSE(Visible(0));
  EndTutorial();
  Show(At(22, 0));
  EXPECT_FALSE(Playing(0));  // the scene intro has not finished
  EventManager::SceneEvents().IntroFinished();
  EXPECT_TRUE(Visible(0));
  EXPECT_TRUE(Visible(2));
  TutorialItem tutorial;
  EventManager::ActivityEvents().StartTutorial(&tutorial, nullptr);
  Show(At(22, 0));
  EXPECT_FALSE(Playing(0));  // a tutorial runs
  EndTutorial();
  Show(At(22, 0));
  EXPECT_TRUE(Playing(0));
}

TEST_F(SpecialAnimationsBGTest, EachEnabledItemPlaysInsideItsWindow) {
  EventManager::SceneEvents().IntroFinished();
  EndTutorial();
  struct Case {
    float time;
    bool owl, birds;
  };
  const Case cases[] = {{At(19, 59), false, false}, {At(20, 0), true, false},
                        {At(0, 0), true, false},    {At(5, 0), true, false},
                        {At(5, 1), false, false},   {At(6, 0), false, true},
                        {At(9, 30), false, true},   {At(9, 31), false, false}};
  for (const Case& c : cases) {
    Show(c.time);
    EXPECT_EQ(Playing(0), c.owl) << c.time;
    EXPECT_EQ(Playing(1), c.birds) << c.time;
    EXPECT_FALSE(Playing(2)) << c.time;  // disabled
  }
}

TEST_F(SpecialAnimationsBGTest, APropSoundPlaysOnlyTheEnabledItemsOfThatName) {
  EventManager::SoundEvents().PlayPropSound("Owl", 0.5f);
  EXPECT_TRUE(Sounding(0));
  EXPECT_FALSE(Sounding(1));
  EventManager::SoundEvents().PlayPropSound("Biplane", 0.f);
  EXPECT_FALSE(Sounding(2));
}

TEST(SpecialAnimationItems, WithoutAnimatorsOrASourceDoNothing) {
  test_support::HeadlessGame game;
  SpecialAnimationItem item;
  item.PlayAnimation();
  item.Stop();
  item.PlaySound(1.f);
  EXPECT_TRUE(item.GetGameObjects().empty());
  item.soundTT = SoundTT::TrainLeft;
  EXPECT_EQ(item.GetSoundTT(), "TrainLeft");
}

TEST_F(SpecialAnimationsBGTest, TheSameTimeAgainReachesAPlayBoolChangedSince) {
  EventManager::SceneEvents().IntroFinished();
  EndTutorial();
  Show(At(22, 0));
  ASSERT_TRUE(Playing(0));
  engine::Animator* owl = scenery->specialAnimationItems[0].animators[0].get();
  owl->SetBool("play", false);  // someone else's write
  Show(At(22, 0));
  EXPECT_TRUE(Playing(0));
  owl->SetController(controller);  // a fresh controller: back to its defaults
  Show(At(22, 0));
  EXPECT_TRUE(Playing(0));
  // A new animator in the item's list is set at once.
  auto* second = engine::CreateGameObject("Owl2")->AddComponent<engine::Animator>();
  second->SetController(controller);
  scenery->specialAnimationItems[0].animators.emplace_back(second);
  Show(At(22, 0));
  EXPECT_TRUE(second->GetBool("play"));
  Show(At(6, 0));
  EXPECT_FALSE(Playing(0));
  EXPECT_FALSE(second->GetBool("play"));
}

TEST_F(SpecialAnimationsBGTest, AnItemWithoutThePlayBoolWarnsOnEveryTimeUpdate) {
  EventManager::SceneEvents().IntroFinished();
  EndTutorial();
  auto bare = std::make_shared<engine::AnimatorController>("Bare");
  scenery->specialAnimationItems[1].animators[0]->SetController(bare);
  for (int i = 0; i < 3; ++i) Show(At(7, 0));
  EXPECT_EQ(log->Count("Animator: Parameter [play] does not exist on [Birds]"), 3);
}

// The same minute again sets nothing once every bool holds; each change that could make the
// pass set something makes it run.
TEST_F(SpecialAnimationsBGTest, TheSameMinuteAgainWakesForEveryChangeThatMatters) {
  EventManager::SceneEvents().IntroFinished();
  EndTutorial();
  auto* stray = engine::CreateGameObject("Stray")->AddComponent<engine::Animator>();
  stray->SetController(controller);
  using Items = std::vector<SpecialAnimationItem>;
  struct Case {
    const char* change;
    std::function<void(Items&)> apply;
    int item;      // whose first animator is read
    bool playing;  // what it reads once the minute comes again
  };
  const Case cases[] = {
      {"someone else clears the bool",
       [](Items& items) { items[0].animators[0]->SetBool("play", false); }, 0, true},
      {"the start hour moves past the time", [](Items& items) { items[0].fromHour = 23; }, 0,
       false},
      {"the start hour moves back", [](Items& items) { items[0].fromHour = 20; }, 0, true},
      {"the end moves before the time",
       [](Items& items) {
         items[0].toHour = 22;
         items[0].toMinutes = 29;
       },
       0, false},
      {"the end minute moves onto the time", [](Items& items) { items[0].toMinutes = 30; }, 0,
       true},
      {"the end hour moves past the time", [](Items& items) { items[1].toHour = 23; }, 1, true},
      {"the start moves after the time",
       [](Items& items) {
         items[1].fromHour = 22;
         items[1].fromMinutes = 31;
       },
       1, false},
      {"the start minute moves onto the time", [](Items& items) { items[1].fromMinutes = 30; }, 1,
       true},
      {"a disabled item is enabled", [](Items& items) { items[2].disabled = false; }, 2, true},
      {"another animator takes an item's place",
       [stray](Items& items) { items[2].animators[0] = engine::Ref<engine::Animator>(stray); }, 2,
       true},
      {"a fresh controller on an animator",
       [stray](Items&) { stray->SetController(stray->runtimeAnimatorController()); }, 2, true},
      {"a new item",
       [this](Items& items) { items.push_back(Item("Late", SoundTT::Owl, 21, 0, 23, 0)); }, 3,
       true},
  };
  const float time = At(22, 30);
  Show(time);
  ASSERT_TRUE(Playing(0));
  for (const Case& c : cases) {
    c.apply(scenery->specialAnimationItems);
    Show(time + 20.f);  // the same minute
    const engine::Animator* animator =
        scenery->specialAnimationItems[static_cast<size_t>(c.item)].animators[0].get();
    EXPECT_EQ(animator->GetBool("play"), c.playing) << c.change;
  }
}

TEST_F(SpecialAnimationsBGTest, AnAnimatorSharedByTwoItemsEndsEveryUpdateWithTheLaterOnesWish) {
  EventManager::SceneEvents().IntroFinished();
  EndTutorial();
  auto& items = scenery->specialAnimationItems;
  items[1].animators[0] = items[0].animators[0];  // the owl's animator, wanted off by the birds
  for (int i = 0; i < 3; ++i) {
    Show(At(22, 30));  // the owl's window, not the birds'
    EXPECT_FALSE(Playing(0)) << i;
  }
  for (int i = 0; i < 3; ++i) {
    Show(At(7, 0));  // the birds' window, not the owl's
    EXPECT_TRUE(Playing(0)) << i;
  }
}

// A change of the items that comes with a new minute, and leaves every bool as it is, is what the
// next same minute is compared with: the items put back as they were are looked at again.
TEST_F(SpecialAnimationsBGTest, AChangeThatComesWithANewMinuteIsWhatTheSameMinuteIsComparedWith) {
  EventManager::SceneEvents().IntroFinished();
  EndTutorial();
  auto& owl = scenery->specialAnimationItems[0];
  struct Case {
    const char* change;
    std::function<void(SpecialAnimationItem&)> apply;
    float before, after;  // the settled time, then the new minute inside the changed window only
  };
  const Case cases[] = {
      {"the end minute", [](SpecialAnimationItem& i) { i.toMinutes = 31; }, At(22, 30), At(22, 31)},
      {"the end hour", [](SpecialAnimationItem& i) { i.toHour = 23; }, At(22, 30), At(22, 45)},
      {"the start", [](SpecialAnimationItem& i) { i.fromHour = 19; }, At(20, 0), At(19, 59)},
      {"disabled", [](SpecialAnimationItem& i) { i.disabled = true; }, At(22, 30), At(22, 31)},
  };
  for (const Case& c : cases) {
    owl.fromHour = 20;
    owl.fromMinutes = 0;
    owl.toHour = 22;
    owl.toMinutes = 30;
    owl.disabled = false;
    const SpecialAnimationItem asBefore = owl;
    Show(c.before);
    ASSERT_TRUE(Playing(0)) << c.change;
    c.apply(owl);
    Show(c.after);
    ASSERT_TRUE(Playing(0)) << c.change;
    owl = asBefore;
    Show(c.after + 20.f);  // the same minute, outside the window as it was
    EXPECT_FALSE(Playing(0)) << c.change;
  }
}

// From a settled minute to the next, the bools are set again for every item whose wish changes
// and for every bool someone else changed since; the others keep what they hold.
TEST_F(SpecialAnimationsBGTest, TheNextMinuteSetsEveryChangedWishAndEveryBoolChangedSince) {
  EventManager::SceneEvents().IntroFinished();
  EndTutorial();
  auto& items = scenery->specialAnimationItems;
  struct Case {
    const char* change;
    std::function<void()> apply;  // at the settled minute
    float settled, next;
    bool owl, birds;  // what they read at the next minute
  };
  const Case cases[] = {
      {"nothing", [] {}, At(23, 0), At(23, 1), true, false},
      {"someone else clears the owl's bool", [&] { items[0].animators[0]->SetBool("play", false); },
       At(23, 1), At(23, 2), true, false},
      {"someone else sets the birds' bool", [&] { items[1].animators[0]->SetBool("play", true); },
       At(23, 2), At(23, 3), true, false},
      {"the owl's window ends", [] {}, At(5, 0), At(5, 1), false, false},
      {"the birds' window starts", [] {}, At(5, 59), At(6, 0), false, true},
      {"the birds' window ends", [] {}, At(9, 30), At(9, 31), false, false},
      {"the owl's window starts", [] {}, At(19, 59), At(20, 0), true, false},
  };
  for (const Case& c : cases) {
    Show(c.settled);
    Show(c.settled + 20.f);  // settled
    c.apply();
    Show(c.next);
    EXPECT_EQ(Playing(0), c.owl) << c.change;
    EXPECT_EQ(Playing(1), c.birds) << c.change;
  }
}

// Minute after minute through the day, and by jumps that land on every minute, each enabled item
// plays exactly inside its window, whatever windows the items have (ordinary, past midnight,
// empty, or with ends outside the clock's ranges).
TEST_F(SpecialAnimationsBGTest, EveryMinuteInTurnOrByJumpsFindsEachItemAsItsWindowSays) {
  EventManager::SceneEvents().IntroFinished();
  EndTutorial();
  struct Window {
    int fromH, fromM, toH, toM;
  };
  const Window sets[][3] = {
      {{20, 0, 5, 0}, {6, 0, 9, 30}, {0, 0, 23, 59}},
      {{19, 30, 19, 45}, {23, 59, 0, 0}, {12, 40, 12, 10}},
      {{5, 80, 7, -3}, {-2, 10, 3, 0}, {30, 0, 2, 0}},
      {{7, 0, 8, 30}, {8, 30, 10, 0}, {8, 0, 8, 59}},
  };
  auto& items = scenery->specialAnimationItems;
  items[2].disabled = false;
  for (const auto& set : sets) {
    for (size_t i = 0; i < 3; ++i) {
      items[i].fromHour = set[i].fromH;
      items[i].fromMinutes = set[i].fromM;
      items[i].toHour = set[i].toH;
      items[i].toMinutes = set[i].toM;
    }
    for (const int stride : {1, 397}) {
      for (int step = 0, at = 0; step < 1440; ++step, at = (at + stride) % 1440) {
        Show(At(at / 60, at % 60) + 30.f);
        for (size_t i = 0; i < 3; ++i)
          ASSERT_EQ(Playing(static_cast<int>(i)), items[i].IsTimeToPlay(at / 60, at % 60))
              << "item " << i << " at " << at << " stride " << stride;
      }
    }
  }
}
