// Switches a list of behaviours and objects with its own object. For now only the list of
// objects, which the study adds its visuals to while it is switched off and takes them back from.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/object.h"

class ActivationTwinForwarder : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> affectedGameObjects;

  // Appends the objects (duplicates allowed).
  void AddAffectedObjects(const std::vector<engine::Ref<engine::GameObject>>& additional);
  // Removes one listed occurrence of each given object.
  void RemoveAffectedObjects(const std::vector<engine::Ref<engine::GameObject>>& toRemove);
};
