#include "activities/cloud_clock_sync.h"

#include <cmath>
#include <cstring>

#include "activities/clock_util.h"
#include "core/events/event_manager.h"
#include "engine/math.h"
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
  if (pathKnown_ && std::memcmp(&now, &pathFor_, sizeof now) == 0) return pathX_;
  const float u = ClockUtil::SecondsToClockSeconds(speed * value) / ClockUtil::SECONDS_IN_DAY;
  pathX_ = engine::Mathf::Repeat(initialPos + pathLenght * u, pathLenght) - edge;
  pathFor_ = now;
  pathKnown_ = true;
  return pathX_;
}

void CloudClockSync::MoveCloud(float value) {
  const float x = PathX(value);
  // Before the path is measured (or for a time that is no number) the cloud stays where it is.
  if (std::isnan(x)) return;
  engine::Vector3 p = transform()->position();
  p.x = x;
  transform()->SetPosition(p);
}

void CloudClockSync::OnHandTouch(ClockHandControl*) { isUserControlling = true; }

void CloudClockSync::OnHandRelease(ClockHandControl*) { isUserControlling = false; }
