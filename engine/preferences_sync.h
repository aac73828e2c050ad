// The sync points of the preference store: the moments a device allows a slower step, when every
// change so far is made to survive a power cut (Preferences::Sync). The platform calls these on
// pause, focus loss and quit, and has the world sync after every scene load and unload.
#pragma once

namespace engine {

class World;

// From now on every scene loaded into or unloaded from `world` is a sync point.
void SyncPreferencesOnSceneChanges(World& world);

}  // namespace engine
