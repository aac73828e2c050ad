// The six event hubs. The first touch of any of them creates all six, in this order; every new
// world starts with fresh hubs.
//
//   EventManager::ActivityEvents().TaskCompleted("TellingTime", task, 10);
#pragma once

#include "core/events/activity_events.h"
#include "core/events/clock_events.h"
#include "core/events/game_events.h"
#include "core/events/player_events.h"
#include "core/events/scene_events.h"
#include "core/events/sound_events.h"

class EventManager {
 public:
  static ::GameEvents& GameEvents();
  static ::SceneEvents& SceneEvents();
  static ::ActivityEvents& ActivityEvents();
  static ::ClockEvents& ClockEvents();
  static ::SoundEvents& SoundEvents();
  static ::PlayerEvents& PlayerEvents();
};
