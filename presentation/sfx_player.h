// Makes a copy of a sound template, which sounds by itself.
#pragma once

#include <optional>

#include "engine/component.h"
#include "engine/world.h"

class SfxPlayer : public engine::Component {
 public:
  std::optional<engine::Template> popSound;
  void PlayPop();
};
