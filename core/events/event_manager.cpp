/*
 * Keeps the six hubs in one lazily built object and hands out references into it. Each accessor
 * goes through Get(), which builds the whole set when the holder is empty. A world reset empties
 * the holder, so a reference kept across a reset dangles; call the accessor again instead.
 */
#include "core/events/event_manager.h"

#include <memory>

#include "engine/world.h"

namespace {

struct Hubs {
  // Members are built in declaration order: the order the hubs come to life in.
  GameEvents game;
  SceneEvents scene;
  ActivityEvents activity;
  ClockEvents clock;
  SoundEvents sound;
  PlayerEvents player;
};

std::unique_ptr<Hubs>& Holder() {
  static std::unique_ptr<Hubs> hubs;
  return hubs;
}

Hubs& Get() {
  // The static initialiser adds the hook once, on the first call; the comma expression only
  // supplies a value to store.
  static const bool reset = (engine::World::AddResetHook([] { Holder().reset(); }), true);
  (void)reset;
  auto& hubs = Holder();
  if (!hubs) hubs = std::make_unique<Hubs>();
  return *hubs;
}

}  // namespace

::GameEvents& EventManager::GameEvents() { return Get().game; }
::SceneEvents& EventManager::SceneEvents() { return Get().scene; }
::ActivityEvents& EventManager::ActivityEvents() { return Get().activity; }
::ClockEvents& EventManager::ClockEvents() { return Get().clock; }
::SoundEvents& EventManager::SoundEvents() { return Get().sound; }
::PlayerEvents& EventManager::PlayerEvents() { return Get().player; }
