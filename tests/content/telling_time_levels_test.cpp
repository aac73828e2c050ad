// The telling-time level templates: numbered 0 to 17 without gaps, each of the kind its title
// promises, with settings the levels can work with, and every instruction they can give
// speakable with the recorded words.
#include "content/telling_time_levels.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "activities/free_hands_level.h"
#include "activities/free_style_level.h"
#include "activities/hours_and_minutes_level.h"
#include "activities/hours_level.h"
#include "activities/minutes_level.h"
#include "activities/telling_time_task.h"
#include "activities/time_util.h"
#include "activities/ultimate_level.h"
#include "content/content.h"
#include "core/scenes.h"
#include "engine/gameobject.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

using Minutes = TimeUtil::MinuteSourceType;

// The templates built, dormant, under an inactive holder: their settings without their hooks.
class TellingTimeLevels : public test_support::HeadlessGameTest {
 protected:
  TellingTimeLevels() : HeadlessGameTest({.seed = 3}) {
    RegisterContent();
    // The audio service with the game's sounds, as the start-up loads it.
    engine::SceneManager::LoadScene(Scenes::Shared_Code, engine::LoadSceneMode::Additive);
    holder = engine::CreateGameObject("Dormant");
    holder->SetActive(false);
    templates = TellingTimeLevelTemplates();
    for (const LevelTemplate& t : templates)
      levels.push_back(
          world.Instantiate(t.prefab, holder->transform())->GetComponent<TellingTimeLevel>());
  }

  engine::GameObject* holder = nullptr;
  std::vector<LevelTemplate> templates;
  std::vector<TellingTimeLevel*> levels;
};

std::vector<int> MinutesOf(Minutes source) {
  switch (source) {
    case Minutes::All:
      return {TimeUtil::MINUTES_ARRAY.begin(), TimeUtil::MINUTES_ARRAY.end()};
    case Minutes::OClock:
      return {0};
    case Minutes::Halves:
      return {30};
    case Minutes::QuartersAndHalves:
      return {TimeUtil::QUARTER_HALF_ARRAY.begin(), TimeUtil::QUARTER_HALF_ARRAY.end()};
    case Minutes::QuarterPast:
      return {15};
    case Minutes::QuarterTo:
      return {45};
    case Minutes::ToOnly:
      return {TimeUtil::MINUTES_TO_ONLY_ARRAY.begin(), TimeUtil::MINUTES_TO_ONLY_ARRAY.end()};
    case Minutes::PastOnly:
      return {TimeUtil::MINUTES_PAST_ONLY_ARRAY.begin(), TimeUtil::MINUTES_PAST_ONLY_ARRAY.end()};
  }
  return {0};
}

// Every hour a task of this level may have once it is played (12-hour levels 1-12 and, for the
// free-hands kinds, 0; the 24-hour readings 0-23; minutes-only -1).
std::vector<int> HoursOf(const TellingTimeLevel& level) {
  std::vector<int> hours;
  if (typeid(level) == typeid(MinutesLevel)) return {-1};
  const bool day = level.useAMPM || level.use24hFormat;
  for (int h = day ? 0 : 1; h <= (day ? 23 : 12); ++h) hours.push_back(h);
  if (!day) hours.push_back(0);
  return hours;
}

std::string MissingWords(const std::vector<engine::AudioClipPtr>& clips) {
  int missing = 0;
  for (const auto& c : clips)
    if (!c) ++missing;
  return missing ? std::to_string(missing) + " missing of " + std::to_string(clips.size()) : "";
}

}  // namespace

TEST_F(TellingTimeLevels, AreFreePlayAndSeventeenLessonsOfTheirTitlesKinds) {
  ASSERT_EQ(templates.size(), 18u);
  const std::vector<const std::type_info*> kinds = {
      &typeid(FreeStyleLevel),       &typeid(HoursLevel),            // free play, o'clock
      &typeid(HoursAndMinutesLevel), &typeid(HoursAndMinutesLevel),  // half, quarter past
      &typeid(HoursAndMinutesLevel), &typeid(HoursAndMinutesLevel),  // quarter to, all divisions
      &typeid(MinutesLevel),         &typeid(HoursAndMinutesLevel),  // minutes, minutes past
      &typeid(FreeHandsLevel),       &typeid(FreeHandsLevel),        // hands, invisible minutes
      &typeid(FreeHandsLevel),       &typeid(FreeHandsLevel),        // past, to
      &typeid(FreeHandsLevel),       &typeid(FreeHandsLevel),        // to and past, a.m./p.m.
      &typeid(FreeHandsLevel),       &typeid(FreeHandsLevel),        // times of day, 24 hours
      &typeid(FreeHandsLevel),       &typeid(UltimateLevel)};        // roman, no numbers
  for (size_t i = 0; i < templates.size(); ++i) {
    SCOPED_TRACE("template " + std::to_string(i));
    EXPECT_EQ(templates[i].levelNumber, static_cast<int>(i));
    EXPECT_TRUE(templates[i].isLevelEnabled);
    ASSERT_NE(levels[i], nullptr);
    EXPECT_EQ(levels[i]->levelNumber, static_cast<int>(i));
    EXPECT_TRUE(typeid(*levels[i]) == *kinds[i]) << typeid(*levels[i]).name();
  }
  EXPECT_TRUE(levels[9]->invisibleMinutesNumbers);
  EXPECT_TRUE(levels[13]->useAMPM);
  EXPECT_TRUE(levels[14]->usePeriodOfDay);
  EXPECT_TRUE(levels[15]->use24hFormat);
  EXPECT_TRUE(levels[16]->romanNumbers);
  EXPECT_TRUE(levels[17]->invisibleHoursNumbers && levels[17]->invisibleMinutesNumbers);
}

TEST_F(TellingTimeLevels, PlayInTheThreeStagesTheLevelsKnow) {
  // Free play keeps its one task for as long as it runs.
  ASSERT_EQ(levels[0]->sublevels.size(), 1u);
  EXPECT_EQ(levels[0]->sublevels[0].numTasksToGenerate, 1);
  for (size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE("level " + std::to_string(i));
    const std::vector<TellingTimeSublevel>& subs = levels[i]->sublevels;
    ASSERT_EQ(subs.size(), 3u);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(subs[static_cast<size_t>(s)].subLevelNumber, s + 1);
      EXPECT_GT(subs[static_cast<size_t>(s)].numTasksToGenerate +
                    static_cast<int>(subs[static_cast<size_t>(s)].prePopTasks.size()),
                0);
    }
    // Glowing numbers go first, then the written time.
    EXPECT_TRUE(subs[0].displayIndicator && subs[0].displayText);
    EXPECT_TRUE(!subs[1].displayIndicator && subs[1].displayText);
    EXPECT_TRUE(!subs[2].displayIndicator && !subs[2].displayText);
    // A period-of-day reading needs the a.m./p.m. one; a minutes-only task has no hour to read.
    if (levels[i]->usePeriodOfDay) {
      EXPECT_TRUE(levels[i]->useAMPM);
    }
    if (typeid(*levels[i]) == typeid(MinutesLevel)) {
      EXPECT_FALSE(levels[i]->useToPast || levels[i]->useHalfQuarter || levels[i]->useAMPM ||
                   levels[i]->usePeriodOfDay || levels[i]->forceInstructionToNextHour);
    }
  }
}

TEST_F(TellingTimeLevels, TheMasteryLevelHasDormantChildrenOfDifferentStyles) {
  auto* master = dynamic_cast<UltimateLevel*>(levels[17]);
  ASSERT_NE(master, nullptr);
  std::set<UltimateLevel::UltimateType> styles;
  for (const auto& ref : master->ultimateLevels) {
    ASSERT_TRUE(ref);
    EXPECT_NE(ref->ultimateType, UltimateLevel::UltimateType::Master);
    EXPECT_FALSE(ref->gameObject()->activeSelf()) << "a style is never played itself";
    styles.insert(ref->ultimateType);
  }
  EXPECT_EQ(styles.size(), master->ultimateLevels.size());
  EXPECT_GE(styles.size(), 2u);
  EXPECT_NE(master->GetLevelByType(master->tutorialInstructionType), nullptr);
}

TEST_F(TellingTimeLevels, EveryInstructionTheyCanGiveIsSpokenWithRecordedWords) {
  const TellingTimeTask::ClipStore store = TellingTimeTask::AudioServiceClips();
  std::vector<TellingTimeLevel*> readings(levels.begin() + 1, levels.end());
  for (const auto& child : dynamic_cast<UltimateLevel*>(levels[17])->ultimateLevels)
    readings.push_back(child.get());

  int spoken = 0;
  for (TellingTimeLevel* level : readings) {
    auto* steps = dynamic_cast<HoursAndMinutesLevel*>(level);
    const TellingTimeSublevel* sub = &levels[1]->sublevels[0];
    std::vector<int> minutes = MinutesOf(level->minuteSourceType);
    if (level->useHalfQuarter) minutes.push_back(0);  // the mastery level's half/quarter style
    for (int hour : HoursOf(*level)) {
      for (int minute : minutes) {
        TellingTimeTask task(level, sub, hour, minute);
        task.Hours = hour;  // whichever half of the day the draw chose
        for (bool hourStep : {true, false}) {
          if (steps) steps->changingHours = hourStep;
          EXPECT_EQ(MissingWords(task.GetInstructionAudio(store)), "")
              << level->gameObject()->name() << " " << hour << ":" << minute;
          ++spoken;
          if (!steps) break;
        }
      }
    }
  }
  EXPECT_GT(spoken, 1000);
  EXPECT_FALSE(log->ContainsSubstring("No spoken audio for ["));
}

TEST_F(TellingTimeLevels, EveryTimeFreePlayReadsOutIsSpokenWithRecordedWords) {
  const TellingTimeTask::ClipStore store = TellingTimeTask::AudioServiceClips();
  using Reading = TellingTimeTask::TimeReading;
  // The readings free play draws from: o'clock with the period of day, a.m./p.m., 24-hour;
  // past/to with the period of day (with half and quarter), a.m./p.m., 24-hour.
  const std::vector<Reading> readings = {
      {.UsePeriodOfDay = true, .hasZeroMins = true},
      {.UseAMPM = true},
      {.Use24hFormat = true, .hasZeroMins = true},
      {.UseToPast = true, .UsePeriodOfDay = true},
      {.UseToPast = true, .UseHalfQuarter = true, .UsePeriodOfDay = true},
      {.Use24hFormat = true}};
  for (int hour = 0; hour < 24; ++hour) {
    for (int minute = 0; minute < 60; minute += 5) {
      for (const Reading& r : readings) {
        if ((minute == 0) != r.hasZeroMins && !(minute == 0 && r.UseAMPM)) continue;
        auto clips = TellingTimeTask::GetTimeAudio(store, hour, minute, r);
        EXPECT_EQ(MissingWords(clips), "") << hour << ":" << minute;
      }
    }
  }
  EXPECT_FALSE(log->ContainsSubstring("No spoken audio for ["));
}
