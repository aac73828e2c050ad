/*
 * Checks the shared constants, switches and lookup tables in Globals. The brand colours start out
 * white and are filled in by their accessor functions, while the switches are plain mutable
 * statics that a new engine::World puts back to their initial values. The tables are sampled at
 * their edges and at entries with unusual spelling, since other code finds audio and text through
 * these exact strings.
 */
#include "core/globals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/world.h"

namespace {

// The expected channels are written with four decimals, so the tolerance of 1e-4 absorbs their
// rounding.
void ExpectColour(const engine::Color& c, float r, float g, float b, float a) {
  EXPECT_NEAR(c.r, r, 1e-4f);
  EXPECT_NEAR(c.g, g, 1e-4f);
  EXPECT_NEAR(c.b, b, 1e-4f);
  EXPECT_NEAR(c.a, a, 1e-4f);
}

}  // namespace

TEST(Globals, BrandColoursAreParsedOnFirstReadAndStay) {
  engine::World world;
  // This must come before the first accessor call: the raw field is still white here, and white is
  // what marks a colour as not yet parsed.
  ExpectColour(Globals::colorOrange, 1, 1, 1, 1);
  ExpectColour(Globals::COLOUR_ORANGE(), 1.0f, 0.6902f, 0.2f, 1.0f);
  ExpectColour(Globals::COLOUR_ORANGE(), 1.0f, 0.6902f, 0.2f, 1.0f);
  // The accessor stores its result in the field, so the raw field now reads orange too.
  ExpectColour(Globals::colorOrange, 1.0f, 0.6902f, 0.2f, 1.0f);
  ExpectColour(Globals::COLOUR_BLUE(), 0.3412f, 0.7765f, 0.9294f, 1.0f);
  // A colour set back to white is parsed again on the next read.
  Globals::colorBlue = engine::Color::white();
  ExpectColour(Globals::COLOUR_BLUE(), 0.3412f, 0.7765f, 0.9294f, 1.0f);
}

TEST(Globals, SwitchesStartAtTheirInitialValuesInEveryWorld) {
  {
    // Two switches are flipped away from their initial values and orange is parsed, so the second
    // world has something to undo.
    engine::World world;
    Globals::IS_TIME_REVERSE = true;
    Globals::DO_USE_ALT_PENDULUM_GAME = false;
    (void)Globals::COLOUR_ORANGE();
  }
  engine::World world;
  EXPECT_FALSE(Globals::IS_TIME_REVERSE);
  EXPECT_TRUE(Globals::DO_ENABLE_BALLOON_GAME);
  EXPECT_TRUE(Globals::DO_ENABLE_PENDULUM_GAME);
  EXPECT_TRUE(Globals::DO_USE_ALT_PENDULUM_GAME);
  EXPECT_FALSE(Globals::DO_USE_SHAKE_FOR_BALLOON_GAME);
  ExpectColour(Globals::colorOrange, 1, 1, 1, 1);
}

TEST(Globals, SpokenNumberTables) {
  EXPECT_STREQ(Globals::DYNAMIC_OCLOCK[0], "TwelveOclock");
  // Hours 0 and 12 share the same entry, so an hour count that has wrapped to 0 needs no special
  // case.
  EXPECT_STREQ(Globals::DYNAMIC_OCLOCK[12], "TwelveOclock");
  EXPECT_STREQ(Globals::DYNAMIC_OCLOCK[7], "SevenOclock");
  EXPECT_STREQ(Globals::DYNAMIC_OCLOCK[7], Globals::DYNAMIC_SEVEN_OCLOCK_AUDIO);
  EXPECT_STREQ(Globals::DYNAMIC_NUMBER[0], "Zero");
  EXPECT_STREQ(Globals::DYNAMIC_NUMBER[21], "TwentyOne");
  EXPECT_STREQ(Globals::DYNAMIC_NUMBER[30], "Thirty");
  // "Fourty" is the spelling the keys use, here and in the minute table below; changing it in one
  // place would break the match with the other.
  EXPECT_STREQ(Globals::DYNAMIC_FOURTY_AUDIO, "Fourty");
  EXPECT_STREQ(Globals::DYNAMIC_TWENTY_NINE_AUDIO, "TwentyNine");
  EXPECT_EQ(Globals::DYNAMIC_MINS.size(), 12u);
  EXPECT_EQ(Globals::DYNAMIC_MINS.at(45), "FourtyFive");
  // The minute table has 12 entries and not one per minute: 0 and 45 are present, 7 is not. Check
  // that a minute is present before reading it.
  EXPECT_EQ(Globals::DYNAMIC_MINS.count(7), 0u);
  EXPECT_EQ(Globals::DYNAMIC_MINS.count(0), 1u);
}

TEST(Globals, TitleTables) {
  EXPECT_EQ(Globals::LEVEL_TO_AUDIO_KEY_LOOKUP.size(), 17u);
  // The level number is padded to two digits in these audio keys, so level 7 gives "07".
  EXPECT_EQ(Globals::LEVEL_TO_AUDIO_KEY_LOOKUP.at(7), "Level_07_Title");
  EXPECT_EQ(Globals::LEVEL_TO_AUDIO_KEY_LOOKUP.at(17), "Level_17_Title");
  EXPECT_EQ(Globals::LEVEL_TO_LOC_KEY_LOOKUP.size(), 17u);
  EXPECT_EQ(Globals::LEVEL_TO_LOC_KEY_LOOKUP.at(1), "O'Clock");
  EXPECT_EQ(Globals::LEVEL_TO_LOC_KEY_LOOKUP.at(15), "24 Hour Clock");
  EXPECT_EQ(Globals::SCENE_TO_LOC_KEY_LOOKUP.size(), 5u);
  EXPECT_EQ(Globals::SCENE_TO_LOC_KEY_LOOKUP.find("Shop")->second, "The Vault!");
  EXPECT_STREQ(Globals::Q_AND_A_TITLES[0], "No Socks?!?");
  EXPECT_STREQ(Globals::Q_AND_A_TITLES[53], "Flow or Tick?");
  // Going through std::string compares the characters. The line break is a newline followed by a
  // carriage return, in that order.
  EXPECT_EQ(std::string(Globals::Q_AND_A_TOAST), "Unlocked!\n\rNew Secrets in the Study!");
  EXPECT_EQ(std::string(Globals::PENDULUM_GAME_KEY), "Swing\n\rTime!");
  // A fatal check, because the lines below index up to entry 8 and would read past the end of a
  // shorter table.
  ASSERT_EQ(Globals::SYN_THRESHOLDS.size(), 9u);
  EXPECT_EQ(Globals::SYN_THRESHOLDS[4].first, 100);
  EXPECT_STREQ(Globals::SYN_THRESHOLDS[4].second, "SY_Synaptogenesis_Mega");
  EXPECT_STREQ(Globals::SYN_THRESHOLDS[8].second, "SY_Synaptogenesis_Supreme");
}
