// How a child answers a task on the room's clock: which hand a kind of level is answered with,
// how far that hand must turn to show a time, and where a finger holds it. The autoplay and the
// tests that play lessons by touch answer through these, so both turn the hands the same way.
#pragma once

#include "activities/time_period.h"
#include "engine/math.h"

class ClockControl;
class ClockHandControl;
class TellingTimeLevel;
class TellingTimeTask;

namespace clock_answers {

// Wraps a difference into (-period / 2, period / 2].
double Shortest(double difference, double period);

// The hand this kind of level is answered with now.
TimePeriod HandToTurn(TellingTimeLevel* level);

// Degrees to turn `hand` (clockwise positive) so that the clock shows `hours`:`minutes` as the
// task's level reads it. A minute hand pinned at twelve is turned round the dial, never across
// twelve; the hour hand alone carries the whole time (half a degree a minute) except in levels
// of whole hours.
double SweepToShow(TellingTimeLevel* level, const TellingTimeTask& task, const ClockControl& clock,
                   const ClockHandControl& hand, int hours, int minutes);

// The world point a finger holds on `hand` when it points at `angle` degrees: near its tip.
engine::Vector3 GripPoint(const ClockHandControl& hand, double angle);

}  // namespace clock_answers
