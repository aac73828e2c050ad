// Everything game code usually needs from the engine layer.
#pragma once

#include "engine/component.h"
#include "engine/event.h"
#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/world.h"
