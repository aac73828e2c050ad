/*
 * Places the cloud from the clock time it is handed, not from frame time. While enabled it listens
 * to the clock; each time event becomes a world x through PathX, which MoveCloud writes to the
 * transform. Start has to measure initialPos and pathLenght before the path means anything.
 */
#include "activities/cloud_clock_sync.h"

#include <cmath>

#include "activities/clock_util.h"
#include "core/events/event_manager.h"
#include "engine/math.h"
#include "engine/same_bits.h"
#include "engine/transform.h"

void CloudClockSync::Start() {
  initialPos = transform()->position().x;
  pathLenght = 2.f * edge;
}

void CloudClockSync::OnEnable() {
  ClockEvents& clock = EventManager::ClockEvents();
  clock.UpdateTimeEvent.Add(this, &CloudClockSync::TimeUpdated);
  clock.HandTouchEvent.Add(this, &CloudClockSync::OnHandTouch);
  clock.HandReleasedEvent.Add(this, &CloudClockSync::OnHandRelease);
}

void CloudClockSync::OnDisable() {
  ClockEvents& clock = EventManager::ClockEvents();
  clock.UpdateTimeEvent.Remove(this, &CloudClockSync::TimeUpdated);
  clock.HandTouchEvent.Remove(this, &CloudClockSync::OnHandTouch);
  clock.HandReleasedEvent.Remove(this, &CloudClockSync::OnHandRelease);
}

float CloudClockSync::PathX(float value) {
  const PathInputs now{value, speed, initialPos, pathLenght, edge};
  if (pathKnown_ && engine::SameBits(now, pathFor_)) return pathX_;
  const float u = ClockUtil::SecondsToClockSeconds(speed * value) / ClockUtil::SECONDS_IN_DAY;
  // With speed 1, edge 200 and initialPos 0, midnight gives Repeat(0, 400) - 200 = -200 and noon
  // gives Repeat(200, 400) - 200 = 0.
  pathX_ = engine::Mathf::Repeat(initialPos + pathLenght * u, pathLenght) - edge;
  pathFor_ = now;
  pathKnown_ = true;
  return pathX_;
}

void CloudClockSync::MoveCloud(float value) {
  const float x = PathX(value);
  // Before the path is measured (or for a time that is no number) the cloud stays where it is.
  if (std::isnan(x)) return;
  engine::Transform* t = transform();
  // The same place on an unchanged chain, after a placing that moved nothing, moves nothing.
  if (placeSettled_ && engine::SameBits(x, placedX_) && t->chainChangeStamp() == placedAt_) return;
  const engine::Vector3 before = t->localPosition();
  engine::Vector3 p = t->position();
  p.x = x;
  t->SetPosition(p);
  const engine::Vector3 after = t->localPosition();
  // Only a write that left the local position bit for bit the same counts as settled. Until then
  // the same x is written again, since converting through the parents can round it differently.
  placeSettled_ = engine::SameBits(before, after);
  placedX_ = x;
  placedAt_ = t->chainChangeStamp();
}

void CloudClockSync::OnHandTouch(ClockHandControl*) { isUserControlling = true; }

void CloudClockSync::OnHandRelease(ClockHandControl*) { isUserControlling = false; }
