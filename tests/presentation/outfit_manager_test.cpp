/*
 * Checks how coins are paid, stored and reset, and how they feed the outfit manager's unlock
 * progress. The coin total is kept in the preferences and handed on as the manager's current
 * unlock value, while its last unlock value marks what has been awarded. Tests that make their own
 * world install a memory store first, because the player status loads from it when first asked
 * for. The later tests set thresholds and values on the manager directly and read back the derived
 * progress.
 */
#include "presentation/outfit_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "tests/core/player_status_test_support.h"

namespace {

// The reset test checks these in addition to the keys the player status lists as known.
const std::vector<std::string> kFixedKeys = {
    "UserAge",        "HasSetAge",    "PlayerId",         "PlayerCoins",
    "PlayerSessions", "IntrosPlayed", "TellingTimeLevel", "TellingTimeLastPlayedLevel"};

}  // namespace

// The total is start + earned x multiplier, held between 0 and INT_MAX: 5 + 10 x 3 = 35, and 40 -
// 100 gives 0. The last rows have products far outside the int range, and negating INT_MIN does
// not fit an int either, yet the result must still stop at the proper end.
TEST(PlayerStatusCoins, AddCoinsPaysMultipliedFloorsAtZeroAndSaturates) {
  struct Case {
    int start, earned, multiplier, total;
    bool changed;
  };
  const Case cases[] = {
      {5, 10, 3, 35, true},
      {40, -100, 1, 0, true},
      {0, -100, 1, 0, false},
      {0, 100, -1, 0, false},
      {INT_MAX - 5, 10, 1, INT_MAX, true},
      {100, INT_MAX, INT_MAX, INT_MAX, true},
      {100, INT_MIN, INT_MAX, 0, true},
      {100, INT_MIN, -1, INT_MAX, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.earned) + " x " +
                 std::to_string(c.multiplier));
    engine::World w;  // one run per case
    engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
    // Written before the player status is first asked for in this world, since loading the profile
    // is what picks up the starting coins.
    engine::Preferences::SetInt("PlayerCoins", c.start);
    PlayerStatus& p = PlayerStatus::GetInstance();
    PurseSpy spy;
    p.AddCoins(c.earned, c.multiplier);
    EXPECT_EQ(p.Coins(), c.total);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::Preferences::GetInt("PlayerCoins", -1), c.total);
    // A refresh is reported even when the total stays the same; a change is reported only when it
    // differs.
    EXPECT_EQ(spy.refreshes, 1);
    ASSERT_TRUE(OutfitManager::Exists());  // created through its singleton access
    EXPECT_EQ(OutfitManager::Instance()->currentUnlockValue, static_cast<float>(c.total));
    if (c.changed) {
      EXPECT_EQ(spy.changes, (std::vector<std::pair<int, int>>{{c.start, c.total}}));
    } else {
      EXPECT_TRUE(spy.changes.empty());
    }
  }
}

TEST(PlayerStatusCoins, ProfileLoadHandsCoinsOnlyToAnExistingOutfitManager) {
  // Set once outside both worlds, so the 70 coins are still there for the second one.
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  engine::Preferences::SetInt("PlayerCoins", 70);
  {
    engine::World w;
    PlayerStatus::GetInstance();
    // Loading the profile must not create the manager, whereas paying coins does.
    EXPECT_FALSE(OutfitManager::Exists());
  }
  {
    engine::World w;
    // Created before the profile loads, so that it is there to receive the 70 coins.
    OutfitManager* outfits = OutfitManager::Instance();
    PlayerStatus::GetInstance();
    EXPECT_EQ(outfits->currentUnlockValue, 70.f);
  }
}

TEST_F(PlayerStatusTest, ResetDeletesEveryRegisteredKeyAndNothingElse) {
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.AddCoins(120, 1);
  p.IntroPlayed();
  p.SetUserAge(5);
  p.SetActivityLevel("TellingTime", 6);
  p.SetBooleanFlag("Flag", true);
  p.SetIntValue("Int", 4);
  p.SetFloatValue("Float", 2.5f);
  p.SetStringValue("Text", "hello");
  p.SetTutorialSeen("TellingTime", 3, true);
  engine::Preferences::SetInt("CTA_NumViews", 2);
  // The value was written straight to the preferences; registering its key is what puts it within
  // reach of the reset.
  p.AddPrefsVarIfNeeded("CTA_NumViews");
  engine::Preferences::SetString("DEVICE_UID_KEY", "device");  // written directly, unregistered
  engine::Preferences::SetInt("Balloon_Tutorial", 1);
  const std::string oldId = p.PlayerId();
  // Copied before the reset, both to look up the deleted keys and to show that the list of names
  // itself survives.
  const std::vector<std::string> known = p.prefsVarsKnown();
  OutfitManager::Instance()->lastUnlockValue = 100.f;
  // Made after the coins were paid, so it counts the reset's own reports only.
  PurseSpy spy;

  p.ResetPlayerStatus();

  for (const std::string& key : known) EXPECT_FALSE(engine::Preferences::HasKey(key)) << key;
  for (const std::string& key : kFixedKeys) {
    if (key == "PlayerId" || key == "PlayerSessions") continue;  // written again by the reload
    EXPECT_FALSE(engine::Preferences::HasKey(key)) << key;
  }
  EXPECT_EQ(engine::Preferences::GetString("DEVICE_UID_KEY"), "device");
  EXPECT_EQ(engine::Preferences::GetInt("Balloon_Tutorial"), 1);
  // Names stay in the order they were first registered; the tutorial's key carries its number, 3,
  // as two digits.
  EXPECT_EQ(engine::Preferences::GetString("PrefsVarsKnown"),
            "Flag,Int,Float,Text,HasViewedTellingTimeTutorial03,CTA_NumViews");
  EXPECT_EQ(p.prefsVarsKnown(), known);
  EXPECT_NE(p.PlayerId(), oldId);
  // The reload after the reset counts as the first session, and the new profile starts at level 1
  // rather than 0.
  EXPECT_EQ(p.NumSessions(), 1);
  EXPECT_EQ(p.Coins(), 0);
  EXPECT_EQ(p.IntrosPlayed(), 0);
  EXPECT_EQ(p.TellingTimeUnlockedLevel(), 1);
  EXPECT_FALSE(p.HasSetAge());
  EXPECT_EQ(spy.refreshes, 1);
  // The coins fall from 120 to 0 with a refresh but no change report.
  EXPECT_TRUE(spy.changes.empty());
  EXPECT_EQ(OutfitManager::Instance()->lastUnlockValue, 0.f);
}

TEST(PlayerStatusCoins, CoinsAreStillPaidOnceTheOutfitManagerIsGone) {
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  engine::World w;
  engine::HeadlessPlatform platform(w);
  engine::Destroy(OutfitManager::Instance()->gameObject());
  // A frame runs so that the destruction has taken effect before the manager is asked for.
  platform.RunFrames(1);
  EXPECT_EQ(OutfitManager::Instance(), nullptr);  // a surviving singleton that has gone
  PlayerStatus& p = PlayerStatus::GetInstance();
  p.AddCoins(25, 2);
  EXPECT_EQ(p.Coins(), 50);
  p.ResetPlayerStatus();
  EXPECT_EQ(p.Coins(), 0);
}

TEST_F(PlayerStatusTest, ProgressToTheNextPieceRunsFromTheLastReachedThreshold) {
  auto* outfits = engine::CreateGameObject("OutfitManager")->AddComponent<OutfitManager>();
  EXPECT_EQ(outfits->LastThresholdReached(), 0);
  // Without thresholds the next one is INT_MAX, so progress is a tiny share and not a division by
  // zero.
  EXPECT_EQ(outfits->NextThreshold(), INT_MAX);
  EXPECT_EQ(outfits->GetProgressToNextPartFor(1000.f), 1000.f / INT_MAX);

  // Listed from high to low, so the results cannot depend on the order. The fraction in 100.5 is
  // cut off wherever a threshold is returned as an int.
  outfits->thresholds = {{300.f, {EOutfitLocations::LEGS}}, {100.5f, {EOutfitLocations::FEET}}};
  struct Case {
    float awarded, value, progress;
    int last, next;
  };
  const Case cases[] = {
      {0.f, 50.f, 0.5f, 0, 100},       {0.f, -10.f, 0.f, 0, 100},         {0.f, 500.f, 1.f, 0, 100},
      {100.5f, 200.f, 0.5f, 100, 300}, {300.f, 300.f, 0.f, 300, INT_MAX},
  };
  // Progress is (value - last) / (next - last), held between 0 and 1. With 100.5 awarded, a value
  // of 200 gives (200 - 100) / (300 - 100) = 0.5; a value of -10 gives 0 and 500 gives 1.
  for (const Case& c : cases) {
    outfits->lastUnlockValue = c.awarded;
    EXPECT_EQ(outfits->LastThresholdReached(), c.last) << c.awarded;
    EXPECT_EQ(outfits->NextThreshold(), c.next) << c.awarded;
    EXPECT_FLOAT_EQ(outfits->GetProgressToNextPartFor(c.value), c.progress) << c.value;
  }
  // A piece is locked until the first threshold holding it is awarded; one no threshold holds is.
  outfits->lastUnlockValue = 100.5f;
  // The awarded value equals this threshold, and equality is enough to unlock.
  EXPECT_FALSE(outfits->IsPartLocked(EOutfitLocations::FEET));
  EXPECT_TRUE(outfits->IsPartLocked(EOutfitLocations::LEGS));
  EXPECT_TRUE(outfits->IsPartLocked(EOutfitLocations::TORSO));
  // Two thresholds that truncate to one number leave nothing to go: the next one counts as reached.
  outfits->thresholds = {{100.2f, {}}, {100.7f, {}}};
  // This reaches 100.2 but not 100.7. Both become 100, so the span to divide by would be 0.
  outfits->lastUnlockValue = 100.5f;
  EXPECT_EQ(outfits->GetProgressToNextPartFor(100.f), 1.f);
}

TEST_F(PlayerStatusTest, TheHudReadsTheShareReachedAndWhetherAnUnlockWaits) {
  auto* outfits = engine::CreateGameObject("OutfitManager")->AddComponent<OutfitManager>();
  EXPECT_EQ(outfits->DecimalUnlockProgress(), 0.f);
  EXPECT_FALSE(outfits->HasNewUnlock());
  outfits->thresholds = {{100.f, {EOutfitLocations::FEET}},
                         {300.f, {EOutfitLocations::LEGS}},
                         {600.f, {EOutfitLocations::TORSO}},
                         {1000.f, {EOutfitLocations::SHOULDERS}}};
  struct Case {
    float awarded, current, share;
    bool newUnlock;
  };
  const Case cases[] = {
      {0.f, 50.f, 0.f, false},     {0.f, 100.f, 0.25f, true},    {100.f, 299.f, 0.25f, false},
      {100.f, 650.f, 0.75f, true}, {1000.f, 1200.f, 1.f, false},
  };
  // The share is the thresholds reached by the current value over all four: 650 passes 100, 300
  // and 600, so 0.75. An unlock waits when a threshold above the awarded value is at or below the
  // current one: 100 counts with nothing awarded, while 299 with 100 awarded falls short of 300.
  for (const Case& c : cases) {
    outfits->lastUnlockValue = c.awarded;
    outfits->currentUnlockValue = c.current;
    EXPECT_FLOAT_EQ(outfits->DecimalUnlockProgress(), c.share) << c.current;
    EXPECT_EQ(outfits->HasNewUnlock(), c.newUnlock) << c.awarded << " " << c.current;
  }
}
