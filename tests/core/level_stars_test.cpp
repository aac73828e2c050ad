/*
 * Checks that the best star count per activity and level is saved under a readable key, and that
 * the key is registered so that a player reset can find and clear it.
 */
#include "core/level_stars.h"

#include <gtest/gtest.h>

#include "core/player_status.h"
#include "engine/preferences.h"
#include "tests/support/headless_game.h"

namespace {

class LevelStarsTest : public test_support::HeadlessGameTest {};

TEST_F(LevelStarsTest, TheKeyNamesTheActivityAndTheLevelWithoutLeadingZeros) {
  EXPECT_EQ(LevelStars::SaveKey("TellingTime", 7), "TellingTime_Lvl7_Stars");
  EXPECT_EQ(LevelStars::SaveKey("Twins", 0), "Twins_Lvl0_Stars");
}

TEST_F(LevelStarsTest, OnlyABetterResultIsWrittenAndItsKeyRegisteredForTheReset) {
  // A level with no saved result counts as 0 stars.
  EXPECT_EQ(LevelStars::Get("TellingTime", 2), 0);
  EXPECT_TRUE(LevelStars::StoreIfBetter("TellingTime", 2, 2));
  // An equal result is not better. The return value tells the caller whether anything was written.
  EXPECT_FALSE(LevelStars::StoreIfBetter("TellingTime", 2, 2));
  EXPECT_FALSE(LevelStars::StoreIfBetter("TellingTime", 2, 1));
  EXPECT_EQ(LevelStars::Get("TellingTime", 2), 2);
  EXPECT_NE(engine::Preferences::GetString(PlayerStatus::PREFS_VARS_KNOWN_SAVE_KEY)
                .find("TellingTime_Lvl2_Stars"),
            std::string::npos);
  // The reset clears the stars through the list of known keys checked above; a key missing from
  // that list would be at risk of surviving it.
  PlayerStatus::GetInstance().ResetPlayerStatus();
  EXPECT_EQ(LevelStars::Get("TellingTime", 2), 0);
}

}  // namespace
