/*
 * Makes saved preferences survive power cuts by syncing them whenever a scene loads or unloads.
 */
#include "engine/preferences_sync.h"

#include "engine/preferences.h"
#include "engine/scene.h"
#include "engine/world.h"

namespace engine {

void SyncPreferencesOnSceneChanges(World& world) {
  // Captures nothing, so each event syncs whichever store is set by then.
  world.sceneLoaded().Add([](Scene*, LoadSceneMode) { Preferences::Sync(); });
  world.sceneUnloaded().Add([](Scene*) { Preferences::Sync(); });
}

}  // namespace engine
