/*
 * Reads the system clock once in Awake, then adds each frame's deltaTime and passes the time of
 * day to the hands, whose dragging is turned off.
 */
#include "activities/simple_clock_control.h"

#include <chrono>
#include <cmath>

#include "activities/clock_hand_control.h"
#include "activities/clock_number_control.h"
#include "engine/time.h"

void SimpleClockControl::Awake() {
  for (ClockHandControl* h : GetComponentsInChildren<ClockHandControl>(true)) hands.emplace_back(h);
  for (ClockNumberControl* n : GetComponentsInChildren<ClockNumberControl>(true))
    numbers.emplace_back(n);
  SetClockToCurrentTime();
  for (auto& h : hands)
    if (h) h->DragEnable(false);
}

void SimpleClockControl::SetClockToCurrentTime() {
  using namespace std::chrono;
  // Kept as a double: at roughly 1.7 billion seconds a float moves in steps of 128, which would
  // swallow the per-frame additions.
  clockTime = duration<double>(system_clock::now().time_since_epoch()).count();
}

void SimpleClockControl::Update() {
  clockTime += engine::Time::deltaTime();
  // The hands reduce the time into their own turn; only the time of day matters to them.
  const float seconds = static_cast<float>(std::fmod(clockTime, 86400.0));
  for (auto& h : hands)
    if (h) h->SetSeconds(seconds);
}
