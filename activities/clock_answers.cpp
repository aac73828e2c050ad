/*
 * Works out how to answer a clock task by hand: HandToTurn picks the hand from the level's class,
 * SweepToShow turns a time into a signed number of degrees for it, and GripPoint gives the world
 * position to hold. The functions keep no state of their own.
 */
#include "activities/clock_answers.h"

#include <cmath>

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/hours_and_minutes_level.h"
#include "activities/hours_level.h"
#include "activities/minutes_level.h"
#include "activities/telling_time_level.h"
#include "activities/telling_time_task.h"
#include "engine/physics.h"
#include "engine/transform.h"

namespace clock_answers {

double Shortest(double difference, double period) {
  // fmod keeps the sign and stays within one period, so one correction is enough. With period 360,
  // 350 becomes -10, -350 becomes 10 and -180 becomes 180.
  double d = std::fmod(difference, period);
  if (d <= -period / 2) d += period;
  if (d > period / 2) d -= period;
  return d;
}

TimePeriod HandToTurn(TellingTimeLevel* level) {
  if (auto* both = dynamic_cast<HoursAndMinutesLevel*>(level))
    return both->ChangingHours() ? TimePeriod::Hours : TimePeriod::Minutes;
  if (dynamic_cast<MinutesLevel*>(level)) return TimePeriod::Minutes;
  return TimePeriod::Hours;  // the hour hand alone sets hours and minutes when both move
}

double SweepToShow(TellingTimeLevel* level, const TellingTimeTask& task, const ClockControl& clock,
                   const ClockHandControl& hand, int hours, int minutes) {
  if (hand.HandType == TimePeriod::Minutes) {
    // Six degrees a minute: from 0 to 45 minutes is 270. A pinned hand gets the full 270, since
    // the shorter -90 would cross twelve.
    const double difference = minutes * 6.0 - hand.Angle();
    return hand.doZeroLock ? difference : Shortest(difference, 360.0);
  }
  const TellingTimeLevel* reading = task.level() ? task.level() : level;
  const bool wholeHours =
      dynamic_cast<HoursAndMinutesLevel*>(level) || dynamic_cast<HoursLevel*>(level);
  // With a half-day period, going from 3:00 to 15:00 needs no turn; with a whole day it is 43200 /
  // 120 = 360 degrees.
  const double day = reading && (reading->use24hFormat || reading->useAMPM) ? 86400.0 : 43200.0;
  const double target = hours * 3600.0 + (wholeHours ? 0 : minutes) * 60.0;
  // One turn of the hour hand is 43200 seconds, so 120 seconds make a degree: 3:00 to 4:30 is 5400
  // / 120 = 45.
  return Shortest(target - clock.GetClockTime(), day) / 120.0;
}

engine::Vector3 GripPoint(const ClockHandControl& hand, double angle) {
  float length = 2.f;
  if (auto* box = hand.GetComponent<engine::BoxCollider>()) length = box->size.y;
  const float radius = length * 0.85f;
  // Angles run clockwise from twelve, hence sine for x and cosine for y: 90 degrees points right,
  // at three.
  const double a = angle * engine::Mathf::Deg2Rad;
  return hand.transform()->position() + engine::Vector3(static_cast<float>(std::sin(a)) * radius,
                                                        static_cast<float>(std::cos(a)) * radius,
                                                        0.f);
}

}  // namespace clock_answers
