// Swaps the theatre's outside view for its inside view once the game has started.
#pragma once

#include <vector>

#include "core/mono_singleton.h"
#include "engine/object.h"

class TheatreManager : public MonoSingleton<TheatreManager> {
 public:
  void OnIntroFinished();
  void ChangeExteriorActivation(bool doActivate);
  void ChangeInteriorActivation(bool doActivate);

  std::vector<engine::Ref<engine::Component>> exteriorMonobehaviours;
  std::vector<engine::Ref<engine::GameObject>> exteriorObjects;
  std::vector<engine::Ref<engine::Component>> interiorMonobehaviours;
  std::vector<engine::Ref<engine::GameObject>> interiorObjects;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
