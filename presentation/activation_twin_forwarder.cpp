/*
 * Edits the list of affected objects in bulk; it changes only the list, not whether an object is
 * active.
 */
#include "presentation/activation_twin_forwarder.h"

#include <algorithm>

void ActivationTwinForwarder::AddAffectedObjects(
    const std::vector<engine::Ref<engine::GameObject>>& additional) {
  affectedGameObjects.insert(affectedGameObjects.end(), additional.begin(), additional.end());
}

void ActivationTwinForwarder::RemoveAffectedObjects(
    const std::vector<engine::Ref<engine::GameObject>>& toRemove) {
  for (const auto& object : toRemove) {
    auto it = std::find(affectedGameObjects.begin(), affectedGameObjects.end(), object);
    // An object that isn't listed is skipped, and the others keep their order.
    if (it != affectedGameObjects.end()) affectedGameObjects.erase(it);
  }
}
