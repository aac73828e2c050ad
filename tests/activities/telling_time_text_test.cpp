/*
 * Checks the written prompt for a telling-time task: a test announces a task through the shared
 * activity events and reads back the prefix, the time line and the panel. The task's level
 * supplies the style of the time and its sublevel can hide the prompt altogether. Colour tags wrap
 * the hour and minute parts, so tests of the wording strip them first and one test compares them
 * exactly. A shown prompt is cleared by several events and by disabling the component's object.
 */
#include "activities/telling_time_text.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/hours_level.h"
#include "activities/minutes_level.h"
#include "activities/telling_time_task.h"
#include "core/events/event_manager.h"
#include "core/level_item.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "tests/support/headless_game.h"

namespace {

// Mirrors the level's format switches; all start false, so a table entry names just the ones it
// turns on.
struct Flags {
  bool toPast = false, halfQuarter = false, force = false, use24 = false, ampm = false,
       period = false;
};

// The time line without its colour tags.
std::string Plain(std::string text) {
  // Cuts one tag at a time and searches again from the start, because erasing shifts the text.
  // Each opening bracket needs its closing one.
  for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<')) {
    const size_t end = text.find('>', at);
    text.erase(at, end - at + 1);
  }
  return text;
}

struct TellingTimeTextTest : test_support::HeadlessGameTest {
  TellingTimeText* text = nullptr;
  engine::Text3D* prefix = nullptr;
  engine::Label* main = nullptr;
  engine::GameObject* panel = nullptr;

  // The object is inactive while its references are filled in and is switched on last, so the
  // component is enabled with its texts and panel in place.
  TellingTimeTextTest() {
    engine::GameObject* go = engine::CreateGameObject("TellingTimeText");
    go->SetActive(false);
    text = go->AddComponent<TellingTimeText>();
    prefix = engine::CreateGameObject("Prefix", go->transform())->AddComponent<engine::Text3D>();
    main = engine::CreateGameObject("Time", go->transform())->AddComponent<engine::Label>();
    panel = engine::CreateGameObject("Panel", go->transform());
    text->prefixText = engine::Ref<engine::Text3D>(prefix);
    text->mainText = engine::Ref<engine::Label>(main);
    text->backingPanel = engine::Ref<engine::Image>(panel->AddComponent<engine::Image>());
    go->SetActive(true);
  }

  template <class L = HoursLevel>
  L* Level(Flags f) {
    // Every call makes a new level, so switches from one row do not carry into the next.
    engine::GameObject* go = engine::CreateGameObject("Level");
    go->SetActive(false);  // settings only
    L* level = go->AddComponent<L>();
    level->useToPast = f.toPast;
    level->useHalfQuarter = f.halfQuarter;
    level->forceInstructionToNextHour = f.force;
    level->use24hFormat = f.use24;
    level->useAMPM = f.ampm;
    level->usePeriodOfDay = f.period;
    return level;
  }
  // A task as set by hand: the level's kind leaves the time alone.
  static TellingTimeTask At(TellingTimeLevel* level, int h, int m,
                            const TellingTimeSublevel* sub = nullptr) {
    TellingTimeTask task;
    task.SetLevel(level);
    task.SetSublevel(sub);
    task.Hours = h;
    task.Minutes = m;
    return task;
  }
  // Takes a reference because the event carries the task's address; the caller keeps the task.
  void Announce(TellingTimeTask& task) {
    EventManager::ActivityEvents().NextTask("TellingTime", &task);
  }
  bool PanelShown() const { return panel->activeSelf(); }
};

}  // namespace

TEST_F(TellingTimeTextTest, EveryReadingWritesTheTimeAsItIsSpoken) {
  struct Case {
    Flags flags;
    int h, m;
    const char* written;
  };
  // With both use24 and ampm set the 24-hour form wins, as 23:10 without a suffix shows.
  const Flags plain, h24{.use24 = true}, ampm{.ampm = true}, ampm24{.use24 = true, .ampm = true},
      toPast{.toPast = true}, toNext{.toPast = true, .force = true},
      toPastAmpm{.toPast = true, .ampm = true}, toPast24{.toPast = true, .use24 = true},
      halfQuarter{.halfQuarter = true}, halfQuarterAmpm{.halfQuarter = true, .ampm = true},
      period{.ampm = true, .period = true};
  // 15:40 in to/past form: 60 - 40 = 20, the next hour 16 is 4 on the dial, and pm comes from hour
  // 15. In the same way 23:50 reads 10 to 12 pm, though midnight follows. On the 24-hour reading
  // the hour after 23 wraps to 0. Minute 30 still counts as past.
  const std::vector<Case> cases = {
      {plain, 3, 5, "3:05"},
      {plain, 0, 20, "12:20"},
      {plain, 12, 0, "12:00"},
      {h24, 0, 20, "0:20"},
      {h24, 15, 45, "15:45"},
      {ampm, 11, 30, "11:30 am"},
      {ampm, 12, 15, "12:15 pm"},
      {ampm, 0, 45, "12:45 am"},
      {ampm, 23, 10, "11:10 pm"},
      {ampm24, 23, 10, "23:10"},
      {toPast, 3, 40, "20 to 4"},
      {toPast, 3, 0, "3 O'clock"},
      {toPast, 3, 5, "05 past 3"},
      {toPast, 3, 30, "30 past 3"},
      {toPast, 12, 45, "15 to 1"},
      {toNext, 3, 10, "50 to 4"},
      // Every hour of the a.m./p.m. reading on the 12-hour dial, with the task's half of the day.
      {toPastAmpm, 15, 40, "20 to 4 pm"},
      {toPastAmpm, 11, 40, "20 to 12 am"},
      {toPastAmpm, 23, 50, "10 to 12 pm"},
      {toPastAmpm, 15, 0, "3 O'clock pm"},
      {toPastAmpm, 0, 5, "05 past 12 am"},
      {toPast24, 23, 40, "20 to 0"},
      {halfQuarter, 3, 45, "Quarter to 4"},
      {halfQuarter, 12, 30, "Half past 12"},
      {halfQuarter, 0, 30, "Half past 12"},
      {halfQuarter, 3, 15, "Quarter past 3"},
      {halfQuarterAmpm, 14, 30, "Half past 2 pm"},
      {halfQuarterAmpm, 23, 45, "Quarter to 12 pm"},
      // O'clock, which the mastery level's half/quarter style draws too, is no minute out of range.
      {halfQuarter, 3, 0, "3:00"},
      {halfQuarter, 0, 0, "12:00"},
      {halfQuarterAmpm, 15, 0, "3:00 pm"},
      {period, 12, 0, "Midday"},
      {period, 0, 0, "Midnight"},
      {period, 0, 20, "12:20 in the morning"},
      {period, 11, 59, "11:59 in the morning"},
      {period, 12, 10, "12:10 in the afternoon"},
      {period, 15, 20, "3:20 in the afternoon"},
      // The period words change where the spoken ones do.
      {period, 16, 30, "4:30 in the afternoon"},
      {period, 17, 10, "5:10 in the evening"},
      {period, 18, 5, "6:05 in the evening"},
      {period, 20, 55, "8:55 in the evening"},
      {period, 21, 15, "9:15 at night"},
  };
  for (const Case& c : cases) {
    TellingTimeTask task = At(Level(c.flags), c.h, c.m);
    Announce(task);
    EXPECT_EQ(Plain(main->text), c.written) << c.h << ":" << c.m;
    EXPECT_EQ(prefix->text(), "GO TO");
    EXPECT_TRUE(PanelShown());
  }
  EXPECT_FALSE(log->ContainsSubstring("Half Quarter out of range"));
}

// Compares the raw markup: hours and minutes have a colour each, while the colon, the joining
// words and the pm suffix stay outside the tags, and Midday has none.
TEST_F(TellingTimeTextTest, HoursAndMinutesHaveTheirColours) {
  TellingTimeTask plain = At(Level({}), 3, 5);
  Announce(plain);
  EXPECT_EQ(main->text, "<color=#FFB033>3</color>:<color=#57C6ED>05</color>");
  TellingTimeTask to = At(Level({.toPast = true, .ampm = true}), 15, 40);
  Announce(to);
  EXPECT_EQ(main->text, "<color=#57C6ED>20</color> to <color=#FFB033>4</color> pm");
  TellingTimeTask quarter = At(Level({.halfQuarter = true}), 3, 45);
  Announce(quarter);
  EXPECT_EQ(main->text, "<color=#57C6ED>Quarter</color> to <color=#FFB033>4</color>");
  TellingTimeTask midday = At(Level({.ampm = true, .period = true}), 12, 0);
  Announce(midday);
  EXPECT_EQ(main->text, "Midday");
}

// 20 is none of 15, 30 and 45, so the text falls back to the digital form.
TEST_F(TellingTimeTextTest, AMinuteOutsideHalfAndQuarterIsLoggedAndWrittenPlainly) {
  TellingTimeTask task = At(Level({.halfQuarter = true}), 3, 20);
  Announce(task);
  EXPECT_TRUE(log->Contains("Half Quarter out of range: 20"));
  EXPECT_EQ(Plain(main->text), "3:20");
}

// The hour of -1 is left out, but the colon stays.
TEST_F(TellingTimeTextTest, AMinutesOnlyTaskHasNoHour) {
  TellingTimeTask task = At(Level<MinutesLevel>({}), -1, 20);
  Announce(task);
  EXPECT_EQ(Plain(main->text), ":20");
}

TEST_F(TellingTimeTextTest, ASublevelWithoutTextShowsNoPanel) {
  TellingTimeTask first = At(Level({}), 3, 5);
  // The prompt is shown first, so that its disappearance is due to the second task and not to a
  // panel that never opened.
  Announce(first);
  ASSERT_TRUE(PanelShown());
  TellingTimeSublevel hidden;
  hidden.displayText = false;
  TellingTimeTask task = At(Level({}), 4, 0, &hidden);
  Announce(task);
  EXPECT_FALSE(PanelShown());
  EXPECT_EQ(main->text, "");
  EXPECT_EQ(prefix->text(), "");
}

TEST_F(TellingTimeTextTest, TheEndsOfATaskClearThePrompt) {
  // Each entry is one way a prompt ends. A request for another activity and completion events with
  // a null task or level must clear it as well.
  const std::vector<std::pair<const char*, std::function<void()>>> ends = {
      {"task completed",
       [] { EventManager::ActivityEvents().TaskCompleted("TellingTime", nullptr, 10); }},
      {"activity finished", [] { EventManager::ActivityEvents().ActivityFinished("TellingTime"); }},
      {"level selected", [] { EventManager::ActivityEvents().LevelSelected(LevelItem{}); }},
      {"level completed",
       [] { EventManager::ActivityEvents().LevelCompleted("TellingTime", nullptr, 50, 3); }},
      {"activity requested", [] { EventManager::ActivityEvents().RequestActivity("Balloon"); }},
      {"disabled", [this] { text->gameObject()->SetActive(false); }},
  };
  for (const auto& [what, end] : ends) {
    SCOPED_TRACE(what);
    // Switches the object on again, since the disabling row leaves it off; the rows then do not
    // depend on their order.
    text->gameObject()->SetActive(true);
    TellingTimeTask task = At(Level({}), 3, 5);
    Announce(task);
    // Without a visible prompt at this point the checks after the end would prove nothing.
    ASSERT_TRUE(PanelShown());
    end();
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(main->text, "");
    EXPECT_EQ(prefix->text(), "");
  }
}
