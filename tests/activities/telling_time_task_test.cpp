/*
 * Checks how a telling-time task turns an hour, a minute and a reading into an ordered list of
 * spoken clips, and how it takes its time from the kind of level it is built for. A clip store is
 * a function from a word to a clip, so the tests pass one built on a set of names and compare the
 * names that come back. Levels are made inactive and serve as settings, and a reading can be given
 * directly or follow from the level's flags.
 */
#include "activities/telling_time_task.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "activities/free_hands_level.h"
#include "activities/hours_and_minutes_level.h"
#include "activities/hours_level.h"
#include "activities/minutes_level.h"
#include "core/globals.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/world.h"

namespace {

using Names = std::vector<std::string>;

// Every spoken word the game records, plus the descending variants asked for.
class FakeClips {
 public:
  // The names given here add a descending variant to the plain word, stored with the suffix _Desc;
  // a word not listed has just its plain clip.
  explicit FakeClips(std::set<std::string> descending = {}) {
    for (const char* n : Globals::DYNAMIC_NUMBER) names_.insert(n);
    for (const auto& [m, n] : Globals::DYNAMIC_MINS) names_.insert(n);
    for (const char* n : Globals::DYNAMIC_OCLOCK) names_.insert(n);
    for (const char* n : {"StartWith",
                          "NextTry",
                          "MoveTheHourHandTo",
                          "GoTo",
                          "HundredHours",
                          "Minutes",
                          "AM",
                          "PM",
                          "QuarterPast",
                          "QuarterTo",
                          "HalfPast",
                          "Morning",
                          "Afternoon",
                          "Evening",
                          "Night",
                          "TwelveMidnight",
                          "TwelveMidday",
                          "To",
                          "Past",
                          "OFive"})
      names_.insert(n);
    for (const std::string& d : descending) names_.insert(d + "_Desc");
  }
  // The returned function points back to this object and must not outlive it. An unknown name
  // gives null; a known one gives a new clip at every call, so the tests compare names and not
  // pointers.
  TellingTimeTask::ClipStore Store() const {
    return [this](std::string_view name) -> engine::AudioClipPtr {
      if (!names_.count(std::string(name))) return nullptr;
      return std::make_shared<engine::AudioClip>(std::string(name), 0.5f);
    };
  }

 private:
  std::set<std::string> names_;
};

// A null clip is written as a placeholder name, so a missing word keeps its place in the sequence
// and shows in a comparison.
Names NamesOf(const std::vector<engine::AudioClipPtr>& clips) {
  Names out;
  for (const auto& c : clips) out.push_back(c ? c->name() : "<none>");
  return out;
}

using Reading = TellingTimeTask::TimeReading;

Names Speak(const FakeClips& clips, int h, int m, const Reading& r) {
  return NamesOf(TellingTimeTask::GetTimeAudio(clips.Store(), h, m, r));
}

}  // namespace

TEST(TellingTimeTask, SpokenTimeTable) {
  engine::World world;
  engine::ScopedLogCapture log;
  const FakeClips plain;
  // Descending clips exist for four hours here. An hour in last position uses them, as in 3:20
  // with Three_Desc, while 14:20 with a period word after the hour must keep the plain Two.
  const FakeClips desc({"Three", "Four", "One", "Two"});
  struct Case {
    const char* what;
    int h, m;
    Reading r;
    const FakeClips* store;
    Names expected;
  };
  const Reading oclock{.hasZeroMins = true};
  const Reading h24{.Use24hFormat = true, .hasZeroMins = true};
  const Reading period{.UsePeriodOfDay = true, .hasZeroMins = true};
  const Reading toPast{.UseToPast = true};
  const Reading half{.UseHalfQuarter = true};
  const Reading halfAmpm{.UseHalfQuarter = true, .UseAMPM = true};
  const Reading digital;
  const Reading ampm{.UseAMPM = true};
  const Reading ampmToPast{.UseToPast = true, .UseAMPM = true};
  const Reading minsOnly{.doHours = false, .isMinsOnly = true};
  const Reading toPastPeriod{.UseToPast = true, .UsePeriodOfDay = true};
  const Reading force{.ForceInstructionToNextHour = true};
  const Reading h24Digital{.Use24hFormat = true};

  // Minutes to the next hour are 60 less the minute: 12:40 gives 60 - 40 = 20, and the hour after
  // 12 is One. The a.m./p.m. word comes from the task's own hour, so 11:50 is Ten To Twelve with
  // AM, although noon itself is PM. Forcing the next hour does the same in the first half of the
  // hour: 3:10 becomes Fifty To Four.
  const Case cases[] = {
      {"o'clock", 3, 0, oclock, &plain, {"ThreeOclock"}},
      {"o'clock of 0 reads twelve", 0, 0, oclock, &plain, {"TwelveOclock"}},
      {"24-hour o'clock", 15, 0, h24, &plain, {"Fifteen", "HundredHours"}},
      {"midnight", 0, 0, period, &plain, {"TwelveMidnight"}},
      {"midday, no period word", 12, 0, period, &plain, {"TwelveMidday"}},
      {"past, descending hour", 3, 20, toPast, &desc, {"Twenty", "Past", "Three_Desc"}},
      {"past, plain hour", 3, 20, toPast, &plain, {"Twenty", "Past", "Three"}},
      {"to the next hour", 3, 40, toPast, &desc, {"Twenty", "To", "Four_Desc"}},
      {"to, plain", 3, 40, toPast, &plain, {"Twenty", "To", "Four"}},
      {"to across twelve", 12, 40, toPast, &plain, {"Twenty", "To", "One"}},
      {"to with a.m./p.m. stays on the dial",
       12,
       40,
       ampmToPast,
       &plain,
       {"Twenty", "To", "One", "PM"}},
      {"to with a.m./p.m. in the morning",
       11,
       50,
       ampmToPast,
       &plain,
       {"Ten", "To", "Twelve", "AM"}},
      {"quarter to", 3, 45, half, &desc, {"QuarterTo", "Four_Desc"}},
      {"quarter past", 3, 15, half, &plain, {"QuarterPast", "Three"}},
      {"half past", 3, 30, half, &plain, {"HalfPast", "Three"}},
      {"half/quarter with a.m. at :00", 3, 0, halfAmpm, &plain, {"Three", "AM"}},
      {"OFive", 3, 5, digital, &plain, {"Three", "OFive"}},
      {"digital of hour 0 reads twelve", 0, 25, digital, &plain, {"Twelve", "TwentyFive"}},
      {"a.m./p.m. afternoon", 15, 20, ampm, &plain, {"Three", "Twenty", "PM"}},
      {"a.m./p.m. at :00 without zero form", 15, 0, ampm, &plain, {"Three", "PM"}},
      {"minutes only", -1, 20, minsOnly, &plain, {"Twenty", "Minutes"}},
      {"period afternoon, plain hour",
       14,
       20,
       toPastPeriod,
       &desc,
       {"Twenty", "Past", "Two", "Afternoon"}},
      {"period evening", 17, 20, toPastPeriod, &plain, {"Twenty", "Past", "Five", "Evening"}},
      {"period night", 21, 20, toPastPeriod, &plain, {"Twenty", "Past", "Nine", "Night"}},
      {"period morning", 11, 20, toPastPeriod, &plain, {"Twenty", "Past", "Eleven", "Morning"}},
      {"forced to the next hour", 3, 10, force, &plain, {"Fifty", "To", "Four"}},
      {"24-hour digital", 23, 45, h24Digital, &plain, {"TwentyThree", "FourtyFive"}},
      {"a missing clip leaves an empty entry",
       3,
       20,
       toPast,
       nullptr,
       {"<none>", "<none>", "<none>"}},
  };
  for (const Case& c : cases) {
    // A row without a store gets one that finds nothing, which shows that the list does not shrink
    // when clips are missing.
    if (!c.store) {
      // A store without clips at all.
      const auto clips = TellingTimeTask::GetTimeAudio(
          [](std::string_view) { return engine::AudioClipPtr(); }, c.h, c.m, c.r);
      EXPECT_EQ(NamesOf(clips), c.expected) << c.what;
      continue;
    }
    EXPECT_EQ(Speak(*c.store, c.h, c.m, c.r), c.expected) << c.what;
  }
}

TEST(TellingTimeTask, AMinuteWithoutAWordIsLoggedAndSkipped) {
  engine::World world;
  engine::ScopedLogCapture log;
  const FakeClips clips;
  // Minute 7 has no word, so the hour is spoken alone; in the minutes-only reading nothing is
  // left, not even the word Minutes.
  EXPECT_EQ(Speak(clips, 3, 7, Reading{}), (Names{"Three"}));
  EXPECT_TRUE(log->Contains("No spoken audio for [7]"));
  EXPECT_EQ(Speak(clips, -1, 7, Reading{.doHours = false, .isMinsOnly = true}), Names{});
  EXPECT_TRUE(log->Contains("Returning audio [Three]"));
}

TEST(TellingTimeTask, ReturnedClipsAreLoggedInOrder) {
  engine::World world;
  engine::ScopedLogCapture log;
  // The temporary lives to the end of this full expression, so the store made inside Speak can
  // still use it.
  Speak(FakeClips(), 15, 20, Reading{.UseAMPM = true});
  EXPECT_TRUE(log->Contains("Returning audio [Three,Twenty,PM]"));
}

// Hour 0 is spoken as twelve. The flag asks for the descending clip: without it the plain one is
// returned even if a descending one exists. Hour 5 has no such variant and falls back to the plain
// word, and hour 40 has no word at all and gives null.
TEST(TellingTimeTask, DescendingHourWordOnlyWhenNoPeriodFollows) {
  engine::World world;
  const FakeClips clips({"Twelve"});
  EXPECT_EQ(TellingTimeTask::GetDescAudio(clips.Store(), 0, true)->name(), "Twelve_Desc");
  EXPECT_EQ(TellingTimeTask::GetDescAudio(clips.Store(), 12, false)->name(), "Twelve");
  EXPECT_EQ(TellingTimeTask::GetDescAudio(clips.Store(), 5, true)->name(), "Five");
  EXPECT_EQ(TellingTimeTask::GetDescAudio(clips.Store(), 40, true), nullptr);
}

namespace {

// The object is switched off before the level component is added and stays off, so configure can
// set fields with no play going on. The calling tests create a World first.
template <class L>
L* MakeLevel(std::function<void(L&)> configure = {}) {
  engine::GameObject* go = engine::CreateGameObject("Level");
  go->SetActive(false);  // settings only: the level takes no part in play here
  L* level = go->AddComponent<L>();
  if (configure) configure(*level);
  return level;
}

}  // namespace

// The same 4:35 goes to three kinds of level: the hour level sets the minutes to 0, the minute
// level marks the hour as -1, and the free-hands level keeps both.
TEST(TellingTimeTask, ConstructionFollowsTheLevelKind) {
  engine::World world;
  auto* hours = MakeLevel<HoursLevel>();
  auto* minutes = MakeLevel<MinutesLevel>();
  auto* free = MakeLevel<FreeHandsLevel>();
  TellingTimeTask onHours(hours, nullptr, 4, 35);
  EXPECT_EQ(onHours.Hours, 4);
  EXPECT_EQ(onHours.Minutes, 0);
  TellingTimeTask onMinutes(minutes, nullptr, 4, 35);
  EXPECT_EQ(onMinutes.Hours, -1);
  EXPECT_EQ(onMinutes.Minutes, 35);
  TellingTimeTask onFree(free, nullptr, 4, 35);
  EXPECT_EQ(onFree.Hours, 4);
  EXPECT_EQ(onFree.Minutes, 35);
  EXPECT_EQ(onFree.level(), free);
}

// A dial hour may stand for either half of the day. Adding 12 wraps at 24, so 3 becomes 3 or 15,
// and 12 becomes 12 or 0.
TEST(TellingTimeTask, EitherHalfOfTheDayAddsTwelve) {
  engine::World world;
  engine::Random::Seed(3);
  auto* ampm = MakeLevel<FreeHandsLevel>([](FreeHandsLevel& l) { l.useAMPM = true; });
  auto* h24 = MakeLevel<FreeHandsLevel>([](FreeHandsLevel& l) { l.use24hFormat = true; });
  struct Case {
    TellingTimeLevel* level;
    int hours;
    std::set<int> allowed;
  };
  const Case cases[] = {
      {ampm, 3, {3, 15}}, {ampm, 12, {12, 0}}, {h24, 11, {11, 23}}, {h24, 1, {1, 13}}};
  for (const Case& c : cases) {
    std::set<int> seen;
    // The seeded draws are collected in a set; comparing the whole set shows that both halves turn
    // up in 64 draws and that no other hour does.
    for (int i = 0; i < 64; ++i) seen.insert(TellingTimeTask(c.level, nullptr, c.hours, 0).Hours);
    EXPECT_EQ(seen, c.allowed) << c.hours;
  }
}

// Minutes are not padded, so five past three is written 3:5, and the -1 of a task without an hour
// is printed as it is.
TEST(TellingTimeTask, DescriptionIsPlainDecimal) {
  engine::World world;
  TellingTimeTask t;
  t.Hours = 3;
  t.Minutes = 5;
  EXPECT_EQ(t.GetTaskDescription(), "3:5");
  t.Hours = -1;
  t.Minutes = 20;
  EXPECT_EQ(t.GetTaskDescription(), "-1:20");
}

TEST(TellingTimeTask, InstructionOpenerAndReadingByLevel) {
  engine::World world;
  engine::Random::Seed(1);
  const FakeClips clips;
  auto* plain = MakeLevel<FreeHandsLevel>();
  auto* h24 = MakeLevel<FreeHandsLevel>([](FreeHandsLevel& l) { l.use24hFormat = true; });
  auto* minutes = MakeLevel<MinutesLevel>();
  auto* hm = MakeLevel<HoursAndMinutesLevel>();
  // The level is set after a default construction, so the hour and minute assigned here are used
  // as they stand, without the constructor's adjustment to the level kind.
  const auto speak = [&](TellingTimeLevel* level, int h, int m) {
    TellingTimeTask task;
    task.SetLevel(level);
    task.Hours = h;
    task.Minutes = m;
    return NamesOf(task.GetInstructionAudio(clips.Store()));
  };
  EXPECT_EQ(speak(plain, 4, 0), (Names{"MoveTheHourHandTo", "FourOclock"}));
  EXPECT_EQ(speak(plain, 4, 10), (Names{"GoTo", "Four", "Ten"}));
  EXPECT_EQ(speak(h24, 16, 0), (Names{"GoTo", "Sixteen", "HundredHours"}));
  EXPECT_EQ(speak(minutes, -1, 0), (Names{"GoTo", "Zero", "Minutes"}));
  EXPECT_EQ(speak(minutes, -1, 35), (Names{"GoTo", "ThirtyFive", "Minutes"}));
  // The hour step speaks the o'clock of the hour, the minute step only the minutes.
  hm->changingHours = true;
  EXPECT_EQ(speak(hm, 7, 20), (Names{"StartWith", "SevenOclock"}));
  hm->changingHours = false;
  EXPECT_EQ(speak(hm, 7, 20), (Names{"NextTry", "Twenty", "Minutes"}));
}

TEST(TellingTimeTask, OnTheHourTheAMPMReadingSaysTheHourAndItsPeriod) {
  engine::World world;
  engine::ScopedLogCapture log;
  // Descending clips for both hours are on offer, so the plain Seven in the rows below shows that
  // a following period word rules them out.
  const FakeClips clips({"Seven", "Twelve"});
  // As a lesson on the a.m./p.m. reading with to/past asks for an o'clock task.
  const Reading ampmToPast{.UseToPast = true, .UseAMPM = true, .hasZeroMins = true};
  const Reading withPeriod{
      .UseToPast = true, .UseAMPM = true, .UsePeriodOfDay = true, .hasZeroMins = true};
  const Reading halfQuarter{.UseHalfQuarter = true, .UseAMPM = true, .hasZeroMins = true};
  struct Case {
    int h;
    Reading r;
    Names expected;
  };
  // 19:00 is 7 on the dial, and its last word comes from the 24-hour value: PM, or Evening when
  // the period of day is used. No o'clock form appears although hasZeroMins is set.
  const Case cases[] = {
      {7, ampmToPast, {"Seven", "AM"}},
      {19, ampmToPast, {"Seven", "PM"}},
      {7, withPeriod, {"Seven", "Morning"}},
      {19, withPeriod, {"Seven", "Evening"}},
      {7, halfQuarter, {"Seven", "AM"}},
      // Midnight and midday keep their own clips, followed as before by the a.m./p.m. word.
      {0, withPeriod, {"TwelveMidnight", "AM"}},
      {12, withPeriod, {"TwelveMidday", "PM"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Speak(clips, c.h, 0, c.r), c.expected) << c.h << ":00";

  // The instruction of such a task.
  auto* level = MakeLevel<FreeHandsLevel>([](FreeHandsLevel& l) {
    l.useAMPM = true;
    l.usePeriodOfDay = true;
    l.useToPast = true;
  });
  TellingTimeTask task;
  task.SetLevel(level);
  task.Hours = 7;
  task.Minutes = 0;
  EXPECT_EQ(NamesOf(task.GetInstructionAudio(clips.Store())),
            (Names{"MoveTheHourHandTo", "Seven", "Morning"}));
}

TEST(TellingTimeTask, AnAppendedInstructionFollowsWhatTheListHeldAndMatchesTheReturnedOne) {
  engine::World world;
  const FakeClips clips;
  auto* plain = MakeLevel<FreeHandsLevel>();
  auto* hm = MakeLevel<HoursAndMinutesLevel>();
  struct Case {
    TellingTimeLevel* level;
    int h, m;
  };
  for (const Case& c : {Case{plain, 4, 0}, Case{plain, 4, 10}, Case{hm, 7, 20}}) {
    TellingTimeTask task;
    task.SetLevel(c.level);
    task.Hours = c.h;
    task.Minutes = c.m;
    // The list starts with one null entry, so a call that cleared or overwrote it would show up in
    // the comparison.
    std::vector<engine::AudioClipPtr> kept{nullptr};
    task.AppendInstructionAudio(clips.Store(), kept);
    Names expected{"<none>"};
    // The expected names come from the returning variant, so the test fails if the two ways of
    // asking differ in clips or order.
    for (const std::string& name : NamesOf(task.GetInstructionAudio(clips.Store())))
      expected.push_back(name);
    EXPECT_EQ(NamesOf(kept), expected) << c.h << ":" << c.m;
  }
}
