#include "content/staging.h"

#include <vector>

#include "core/easings.h"
#include "core/globals.h"
#include "engine/gameobject.h"
#include "engine/math.h"
#include "engine/navigation.h"
#include "engine/spline_path.h"
#include "engine/transform.h"
#include "presentation/camera_manager.h"
#include "presentation/character_default_position.h"

namespace {

constexpr int kStageArea = 3;
constexpr float kStageFloor = -3.f;  // the guide's feet, in world units
// The guide's spot: to the left of the clock, facing the same way as the room's camera.
constexpr engine::Vector3 kGuideSpot{-4.5f, kStageFloor, -1.f};
// The flight in: from the resting pose to close in front of the clock, narrowing the view.
constexpr engine::Vector3 kCameraRest{0.f, 0.f, -10.f};
constexpr int kCameraLens = 60;  // the main camera's field of view, degrees

}  // namespace

void AddStageWalkableArea(engine::GameObject* stage) {
  engine::NavMesh::SetAreaName(kStageArea, STAGE_WALKABLE_AREA);
  auto* floor = stage->AddComponent<engine::NavMeshSurface>();
  floor->polygons.push_back({{{-9.f, kStageFloor, -3.f},
                              {9.f, kStageFloor, -3.f},
                              {9.f, kStageFloor, 2.f},
                              {-9.f, kStageFloor, 2.f}},
                             kStageArea});
}

void AddCameraDirection(engine::GameObject* mainCamera) {
  mainCamera->AddComponent<CMCamera>();
  engine::GameObject* rest = engine::CreateGameObject(Globals::DEFAULT_CAMERA_POSITION);
  rest->transform()->SetPosition(mainCamera->transform()->position());
  rest->transform()->SetRotation(mainCamera->transform()->rotation());
  rest->AddComponent<CMPosition>();
}

void AddTutorialCameraFlight(engine::Transform* room) {
  engine::GameObject* go = engine::CreateGameObject(Globals::CAMERA_TRANSITION_TUTORIAL, room);
  auto* path = go->AddComponent<engine::SplinePath>();
  path->waypoints = {kCameraRest, {-0.4f, 0.3f, -8.f}, {0.f, 0.2f, -6.5f}};
  auto* flight = go->AddComponent<CMTransition>();
  flight->transitionTime = 1.5f;
  flight->forwardEasing = Easings::Functions::CubicEaseInOut;
  flight->reverseEasing = Easings::Functions::CubicEaseInOut;
  // From the room camera's own lens, narrowing a little on the way in.
  flight->startFOV = kCameraLens;
  flight->endFOV = kCameraLens - 10;
}

void AddGuideDefaultSpot(engine::Transform* room) {
  engine::GameObject* go = engine::CreateGameObject("CharacterDefaultPosition", room);
  go->transform()->SetPosition(kGuideSpot);
  auto* spot = go->AddComponent<CharacterDefaultPosition>();
  spot->dontDestroyOnLoad = false;  // each room has its own
}
