// Base of a numbered level of an activity: a component on a level template object.
#pragma once

#include "engine/component.h"

class Level : public engine::Component {
 public:
  int levelNumber = 0;  // the level's number within its activity; 0 is telling-time free play
};
