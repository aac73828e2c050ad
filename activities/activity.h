// Base of every playable activity: a component on the activity's scene object, named by its
// activity name. The event hubs only need to know that it is a scene component.
#pragma once

#include "engine/component.h"

class Activity : public engine::Component {};
