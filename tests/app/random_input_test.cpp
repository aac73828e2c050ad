// Random input: a minute of a busy child's taps, drags, back presses and tilts on the real game
// ends well, in-process and from the executable.
#include "app/random_input.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_session.h"
#include "engine/preferences.h"
#include "tests/content/game_start_support.h"
#include "tests/support/run_game.h"
#include "tests/support/store_files.h"

// Both tests play sixty seconds of random input, first through a GameSession on a store in memory,
// then through the built executable with a preferences file in a temporary directory. Both expect
// 1800 frames and accept no logged error but the landing camera's.
TEST(RandomInput, AMinuteOfABusyChildEndsWithoutAnError) {
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  // Declared outside the block so that the counts outlive the session, which ends before its store
  // is removed.
  RandomInputReport report;
  {
    GameSession session(11);
    report = RunRandomInput(session, 60.0);
    // Nothing but the start-up's announced error.
    for (const std::string& error : session.errors())
      EXPECT_EQ(error, test_support::LANDING_CAMERA_ERROR);
  }
  engine::Preferences::SetStore(nullptr);
  // 60 seconds at 30 frames a second.
  EXPECT_EQ(report.frames, 1800u);
  EXPECT_GT(report.taps, 20);
  EXPECT_GT(report.drags, 10);
  EXPECT_GT(report.backPresses, 0);
  EXPECT_GT(report.tilts, 0);
}

TEST(RandomInput, TheGameRunsItToASummary) {
  if (!run_game::Built()) GTEST_SKIP() << "no game in this build";
  store_files::TempDir dir;
  const run_game::Result run = run_game::Run({"--headless", "--input", "random", "--seconds", "60",
                                              "--seed", "2", "--prefs", dir / "preferences.sqlite"},
                                             dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("input errors-logged "), std::string::npos) << run.out;
  // The newline in the pattern keeps a longer number such as 18000 from matching.
  EXPECT_NE(run.out.find("input frames 1800\n"), std::string::npos) << run.out;
  // The message runs from after the four-character tag to the line's end: tag at 10 and newline at
  // 30 give 16 characters from 14. Without a newline, substr stops at the end of the output.
  for (size_t at = run.err.find("[E] "); at != std::string::npos; at = run.err.find("[E] ", at + 1))
    EXPECT_EQ(run.err.substr(at + 4, run.err.find('\n', at) - at - 4),
              test_support::LANDING_CAMERA_ERROR);
}
