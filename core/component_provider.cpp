/*
 * Keeps the touch router and the tagged cameras in statics, so callers need no provider instance.
 * Awake fills the router handle, camera lookups try the cache before searching the engine, and the
 * world reset hook empties both.
 */
#include "core/component_provider.h"

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/world.h"

namespace {
// Statics belong to one world: a new world starts without a router or cached cameras.
[[maybe_unused]] const bool kReset = (engine::World::AddResetHook([] {
                                        ComponentProvider::TouchInput.Reset();
                                        ComponentProvider::CameraCache.clear();
                                      }),
                                      true);
}  // namespace

void ComponentProvider::Awake() {
  ::TouchInput* router = GetComponent<::TouchInput>();
  if (!router) engine::Log::Warning("ComponentProvider: No TouchInput on [" + name() + "]");
  // Assigned even when null, so a provider without a router also clears the handle an earlier one
  // set.
  TouchInput = engine::Ref<::TouchInput>(router);
}

engine::Camera* ComponentProvider::Camera() { return engine::Camera::main(); }

engine::Camera* ComponentProvider::UICamera() { return GetCameraByTag("UICamera"); }

engine::Camera* ComponentProvider::AboveCamera() { return GetCameraByTag("AboveCamera"); }

engine::Camera* ComponentProvider::GetCameraByTag(std::string_view tag) {
  auto it = CameraCache.find(tag);
  if (it != CameraCache.end()) {
    if (engine::Camera* cached = it->second.get()) return cached;
    // The entry must go first: emplace leaves an existing key alone, so the dead handle would
    // stay.
    CameraCache.erase(it);
  }
  engine::Camera* found = engine::Camera::FindWithTag(tag);
  // A miss is not stored, so the next call searches again.
  if (found) CameraCache.emplace(std::string(tag), engine::Ref<engine::Camera>(found));
  return found;
}
