/*
 * Checks the clock arithmetic: reducing a running total of seconds to one day, reading hours and
 * minutes from it, testing whether a time lies in a window, and splitting a number into two
 * characters. Small tables pin down chosen values, while sweeps over every minute of the day, or a
 * whole range of integers, compare the results with a plain calculation made in the test. No world
 * or platform is needed, as every function is called directly on ClockUtil with plain values.
 */
#include "activities/clock_util.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

TEST(ClockUtil, ReducesTheRunningTotalIntoOneDay) {
  struct Case {
    float t;
    float reduced;
  };
  // Times before zero count back from midnight: -300 gives 86400 - 300 = 86100, and two days and a
  // minute back gives 86340. A full day, 86400, is 0 again.
  const Case cases[] = {{0, 0},        {43200, 43200}, {86400, 0},
                        {-300, 86100}, {90000, 3600},  {-86400 * 2 - 60, 86340}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(ClockUtil::SecondsToClockSeconds(c.t), c.reduced);
}

TEST(ClockUtil, HoursInBothReadings) {
  struct Case {
    float t;
    bool use24;
    int hour;
  };
  // The 12-hour reading shows 12 at both midnight and noon, so 0 and 43200 agree there but give 0
  // and 12 in the 24-hour one. Hours are cut, not rounded: 43199 is still 11. -300 is 23:55, hence
  // 23 or 11.
  const Case cases[] = {
      {0, false, 12},     {46800, false, 1}, {-1, true, 23},    {43200, false, 12},
      {43199, false, 11}, {43200, true, 12}, {86399, true, 23}, {3600, false, 1},
      {-300, true, 23},   {-300, false, 11}, {90000, true, 1},  {0, true, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClockUtil::SecondsToClockHours(c.t, c.use24), c.hour) << c.t << " " << c.use24;
  EXPECT_EQ(ClockUtil::GetHour24(-1), 23);
  EXPECT_EQ(ClockUtil::GetHour24(68700), 19);
}

TEST(ClockUtil, MinutesWithinTheHour) {
  struct Case {
    float t;
    int minute;
  };
  // Part minutes are dropped, so 59.9 seconds is still minute 0. -1 is the last second of the day
  // before and gives 59.
  const Case cases[] = {{3599, 59}, {3600, 0},   {59.9f, 0},  {60, 1},
                        {-300, 55}, {27000, 30}, {86399, 59}, {-1, 59}};
  for (const Case& c : cases) EXPECT_EQ(ClockUtil::SecondsToClockMinutes(c.t), c.minute) << c.t;
}

TEST(ClockUtil, WindowsIncludeBothEndsAndMayPassMidnight) {
  struct Case {
    int h, m, fromH, fromM, toH, toM;
    bool inside;
  };
  // A window passes midnight when its start hour is the later one, as in 22:00 to 6:00. Within a
  // single hour it does not: 7:30 to 7:10 holds no time at all, not even 7:30, while 7:00 to 7:00
  // holds just that minute.
  const Case cases[] = {
      {23, 30, 22, 0, 6, 0, true},  {5, 59, 22, 0, 6, 0, true},   {6, 1, 22, 0, 6, 0, false},
      {6, 0, 22, 0, 6, 0, true},    {22, 0, 22, 0, 6, 0, true},   {21, 59, 22, 0, 6, 0, false},
      {12, 0, 22, 0, 6, 0, false},  {7, 0, 7, 0, 7, 0, true},     {7, 1, 7, 0, 7, 0, false},
      {7, 20, 7, 30, 7, 10, false}, {7, 30, 7, 30, 7, 10, false}, {7, 5, 7, 30, 7, 10, false},
      {9, 15, 9, 0, 12, 0, true},   {12, 1, 9, 0, 12, 0, false},  {8, 59, 9, 0, 12, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClockUtil::IsOnInterval(c.h, c.m, c.fromH, c.fromM, c.toH, c.toM), c.inside)
        << c.h << ":" << c.m << " in " << c.fromH << ":" << c.fromM << "-" << c.toH << ":" << c.toM;
}

// Walking every minute of the day, a window's answer changes only at one of its two edges, for
// ordinary windows and for ends the editor may hold outside the clock's ranges.
TEST(ClockUtil, AWindowsAnswerChangesOnlyAtItsEdges) {
  struct Window {
    int fromH, fromM, toH, toM;
  };
  // Besides ordinary windows, these have minutes below 0 or above 59, hours outside the day, and
  // the int limits, where a plain hour * 60 + minute would overflow.
  const Window windows[] = {{6, 30, 9, 30},
                            {21, 0, 4, 30},
                            {0, 0, 23, 59},
                            {19, 30, 19, 45},
                            {12, 0, 12, 0},
                            {12, 40, 12, 10},
                            {23, 59, 0, 0},
                            {5, 0, 5, -1},
                            {5, -7, 5, 75},
                            {5, 80, 7, -3},
                            {-2, 10, 3, 0},
                            {3, 0, 30, 0},
                            {30, 0, 2, 0},
                            {-5, 0, -1, 0},
                            {0, 0, 0, 0},
                            {23, 59, 23, 59},
                            {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
                            {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
                            {8, INT_MAX, 9, INT_MIN},
                            {10, 0, INT_MAX, INT_MAX}};
  for (const Window& w : windows) {
    const ClockUtil::IntervalEdges edges =
        ClockUtil::EdgesOfInterval(w.fromH, w.fromM, w.toH, w.toM);
    const std::string name = std::to_string(w.fromH) + ":" + std::to_string(w.fromM) + "-" +
                             std::to_string(w.toH) + ":" + std::to_string(w.toM);
    // Edges are minutes of the day. 1440 is allowed because the minute after 23:59 lies just past
    // the last one.
    EXPECT_TRUE(edges.first >= 0 && edges.first <= 1440) << name;
    EXPECT_TRUE(edges.afterLast >= 0 && edges.afterLast <= 1440) << name;
    bool before = ClockUtil::IsOnInterval(0, 0, w.fromH, w.fromM, w.toH, w.toM);
    for (int at = 1; at < 1440; ++at) {
      const bool now = ClockUtil::IsOnInterval(at / 60, at % 60, w.fromH, w.fromM, w.toH, w.toM);
      if (now != before) {
        // For 6:30 to 9:30 the answer turns true at 390 and false at 571, because 9:30 itself is
        // still inside. The check runs one way only: an edge where nothing changes, as in an empty
        // window, is accepted.
        EXPECT_TRUE(at == edges.first || at == edges.afterLast) << name << " " << at;
      }
      before = now;
    }
  }
}

// The reduction into one day and the minute, as worked out from their definitions, for the
// floats at and beside every minute of the day and for times before it and after it.
TEST(ClockUtil, SecondsAndMinutesAnswerAsTheirDefinitionsAtEveryMinutesEdges) {
  // Rounding down, not toward zero, is what brings negative times into range. The result may equal
  // the full length: for the float just below 0, the sum 86400 minus that tiny amount rounds to
  // 86400.
  const auto reduce = [](double value, double length) {
    const double r = value - length * std::floor(value / length);
    return r < 0.0 ? 0.0 : (r > length ? length : r);
  };
  std::vector<float> times = {0.f, -0.f, -1.f, -86400.f, 86400.f, 90000.f, 1e7f, -1e7f};
  for (int n = 0; n <= 1440; ++n) {
    const float edge = 60.f * static_cast<float>(n);
    // The second argument of nextafter only gives the direction, so these are the closest floats
    // on either side of the edge, followed by a time inside the minute and the same edge a day
    // later and a day earlier.
    times.insert(times.end(), {std::nextafter(edge, -1e9f), edge, std::nextafter(edge, 1e9f),
                               edge + 29.5f, edge + 86400.f, edge - 86400.f});
  }
  for (const float t : times) {
    const float seconds = static_cast<float>(reduce(t, 86400.0));
    const float got = ClockUtil::SecondsToClockSeconds(t);
    // Compares bits, since == would take -0 and 0 as equal; the reduction of -0 has to come out as
    // plain 0.
    EXPECT_EQ(std::memcmp(&got, &seconds, sizeof got), 0) << t;
    // Works from the seconds already rounded to float, so both answers rest on the same value. As
    // reduce may return its full length, 60 is read as minute 0.
    const int minute = static_cast<int>(reduce(seconds / 60.0, 60.0));
    EXPECT_EQ(ClockUtil::SecondsToClockMinutes(t), minute >= 60 ? 0 : minute) << t;
  }
}

TEST(ClockUtil, SetTimeSplitsIntoTwoCharacters) {
  struct Case {
    int time;
    const char* first;
    const char* second;
  };
  // Only the first two digits are kept, so 123 gives "1" and "2".
  const Case cases[] = {{7, "0", "7"}, {23, "2", "3"}, {123, "1", "2"}, {0, "0", "0"}};
  for (const Case& c : cases) {
    std::string a = "x", b = "y";
    ClockUtil::SetTime(a, b, c.time);
    EXPECT_EQ(a, c.first);
    EXPECT_EQ(b, c.second);
  }
}

TEST(ClockUtil, SetTimeWritesTheFirstTwoCharactersOfTheDecimalText) {
  // Every value a clock shows, and around them, against the text std::to_string writes (one
  // digit is led by a zero).
  for (int time = -120; time <= 1200; ++time) {
    std::string text = std::to_string(time);
    // A negative number already has two characters, so -5 stays "-5" without a zero.
    if (text.size() == 1) text = "0" + text;
    std::string a = "x", b = "y";
    ClockUtil::SetTime(a, b, time);
    EXPECT_EQ(a, text.substr(0, 1)) << time;
    EXPECT_EQ(b, text.substr(1, 1)) << time;
  }
}

TEST(ClockUtil, AnswersStayRightWhateverTimeWasAskedBefore) {
  // Readers keep their last answer: alternate times, and the same value of other bits, must
  // each be worked out for themselves.
  struct Case {
    float t, reduced;
    int hour, minute;
  };
  // The repeated 43200 asks for the same time twice running, and its return after -300 asks again
  // once another answer has come between. 0 followed by -0 is the pair that compares equal but
  // differs in bits.
  const Case cases[] = {
      {43200.f, 43200.f, 12, 0}, {43200.f, 43200.f, 12, 0}, {-300.f, 86100.f, 23, 55},
      {43200.f, 43200.f, 12, 0}, {0.f, 0.f, 0, 0},          {-0.f, 0.f, 0, 0},
      {86400.f, 0.f, 0, 0},      {3599.f, 3599.f, 0, 59},   {3600.f, 3600.f, 1, 0},
      {3599.f, 3599.f, 0, 59},   {86399.f, 86399.f, 23, 59}};
  for (const Case& c : cases) {
    EXPECT_EQ(ClockUtil::SecondsToClockSeconds(c.t), c.reduced) << c.t;
    EXPECT_EQ(ClockUtil::GetHour24(c.t), c.hour) << c.t;
    EXPECT_EQ(ClockUtil::SecondsToClockMinutes(c.t), c.minute) << c.t;
  }
}

TEST(ClockUtil, SetTimeOverwritesWhateverTheTextsHeld) {
  struct Case {
    const char* heldFirst;
    const char* heldSecond;
    int time;
    const char* first;
    const char* second;
  };
  // The texts held beforehand are already right, empty, too long, or right in only one half, as
  // with "0", "4" before -5. A SetTime that appended, or skipped a write after comparing just one
  // text, would fail here.
  const Case cases[] = {{"0", "7", 7, "0", "7"},    {"", "", 5, "0", "5"},
                        {"12", "34", 42, "4", "2"}, {"4", "2", 4, "0", "4"},
                        {"0", "4", -5, "-", "5"},   {"-", "5", 1000, "1", "0"}};
  for (const Case& c : cases) {
    std::string a = c.heldFirst, b = c.heldSecond;
    ClockUtil::SetTime(a, b, c.time);
    EXPECT_EQ(a, c.first) << c.time;
    EXPECT_EQ(b, c.second) << c.time;
  }
}
