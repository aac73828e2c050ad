// Plays lessons as a child would, through the running game: once the telling-time activity runs
// its free play, each unlocked lesson in turn is chosen by tapping the room's controls where they
// stand on the screen: press-to-start when it starts the wanted lesson, the celebration's Next
// when a lesson's celebration ends and Next leads to the wanted lesson, and otherwise the HUD's
// level-select button and the lesson's tile in the level menu. Each task is answered by dragging
// the clock's hands with scripted touches, and at the seeded rate an answer goes wrong first.
// Ends after the lessons asked for, when the game time runs out, or when a control awaited does
// not come within a minute of game time (a time-out that names it), whichever comes first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class GameSession;

struct AutoplayOptions {
  int lessons = 1;
  double mistakeRate = 0.0;  // the share of answers that go wrong before the right one
  double seconds = 900.0;    // game time before giving up
};

struct LessonResult {
  int level = 0;
  int stars = 0;
  int wrongAnswers = 0;
  int coinsAfter = 0;  // the profile's coins once the lesson was completed
};

struct AutoplayReport {
  int lessonsWanted = 0;
  std::vector<LessonResult> lessons;  // in the order they were completed
  int coins = 0;                      // the profile's coins at the end
  int session = 0;                    // the profile's session count
  int errorsLogged = 0;
  uint64_t frames = 0;
  double gameSeconds = 0.0;
  bool timedOut = false;
  // The control the run ended waiting for ("press-to-start-button", "next-button",
  // "level-select-button" or "level-tile-N") when one did not come in time; empty otherwise.
  std::string awaited;
};

// What a watcher hears while the lessons are played: the session count once the profile is
// loaded and free play runs, and each completed lesson after the frame that completed it. Both
// come when what they tell is committed to the store.
struct AutoplayWatcher {
  std::function<void(int session)> started;
  std::function<void(const LessonResult&)> lessonCompleted;
};

AutoplayReport RunAutoplay(GameSession& session, const AutoplayOptions& options,
                           const AutoplayWatcher& watcher = {});

// A watcher that prints "autoplay session <n>" and one "autoplay lesson-completed <level> stars
// <n> coins <n>" line per lesson, each flushed at once.
AutoplayWatcher PrintingWatcher(std::FILE* out);
// A sentence, then one "autoplay <fact> <value>" line per fact.
void PrintAutoplaySummary(const AutoplayReport& report, std::FILE* out);
