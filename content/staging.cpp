#include "content/staging.h"

#include <cmath>
#include <vector>

#include "activities/full_rotation_helper.h"
#include "core/easings.h"
#include "core/globals.h"
#include "engine/gameobject.h"
#include "engine/math.h"
#include "engine/navigation.h"
#include "engine/spline_path.h"
#include "engine/transform.h"
#include "engine/ui_widgets.h"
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
constexpr float kTurnHintRadius = 3.3f;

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

void AddFullRotationHelper(engine::Transform* clock) {
  engine::GameObject* go = engine::CreateGameObject("FullRotationHelper", clock);
  go->transform()->SetLocalPosition({0.f, 0.f, -0.1f});
  auto* helper = go->AddComponent<FullRotationHelper>();
  helper->duration = 1.5f;
  helper->fadeDelay = 0.25f;
  helper->interpolator = Easings::Functions::SineEaseInOut;

  // One turn of the face, starting and ending at the hint's own angle and running the way the
  // hands turn clockwise.
  engine::GameObject* pathObject = engine::CreateGameObject("RotationPath", go->transform());
  auto* path = pathObject->AddComponent<engine::SplinePath>();
  path->looped = true;
  constexpr int kPoints = 16;
  for (int k = 0; k < kPoints; ++k) {
    const float a = 2.f * engine::Mathf::PI * static_cast<float>(k) / kPoints;
    path->waypoints.push_back({-std::sin(a) * kTurnHintRadius, std::cos(a) * kTurnHintRadius, 0.f});
  }
  engine::GameObject* marker = engine::CreateGameObject("Marker", go->transform());
  auto* cart = marker->AddComponent<engine::PathFollower>();
  cart->path = path;
  cart->positionUnits = engine::PathUnits::Normalized;
  auto* dot = marker->AddComponent<engine::Image>();
  dot->size = {40.f, 40.f};
  dot->raycastTarget = false;  // drawn over the face, never in the way of a drag
  helper->dollyCart = cart;

  auto arrow = [&](const char* name) {
    auto* image = engine::CreateGameObject(name, go->transform())->AddComponent<engine::Image>();
    image->size = {2.f * kTurnHintRadius, 2.f * kTurnHintRadius};
    image->fillAmount = 0.f;
    image->raycastTarget = false;
    return image;
  };
  helper->clockwiseArrowImage = arrow("ClockwiseArrow");
  helper->antiClockwiseArrowImage = arrow("AntiClockwiseArrow");
}
