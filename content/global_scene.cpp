/*
 * Puts GlobalManager on a new object; the scene argument is not needed.
 */
#include "content/scene_builders.h"
#include "core/flow/global_manager.h"
#include "engine/gameobject.h"
#include "engine/scene.h"
#include "engine/world.h"

void BuildGlobalScene(engine::Scene&) {
  engine::CreateGameObject("GlobalManager")->AddComponent<GlobalManager>();
}
