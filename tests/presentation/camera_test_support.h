// Shared set-up of the camera director's tests: the headless game with a quarter-second step
// (exact in binary), the director, and helpers that build cameras, poses and
// straight-line transitions as a scene would hold them (editor data before the creation hooks).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/camera_brain.h"
#include "engine/engine.h"
#include "engine/spline_path.h"
#include "presentation/camera_manager.h"
#include "tests/support/headless_game.h"

namespace camera_test {

inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

struct CameraWorld : test_support::HeadlessGame {
  CameraWorld() : HeadlessGame({.step = 0.25f}) { director = CameraManager::Instance(); }

  CMCamera* MakeCamera(const std::string& name = "Main Camera", bool withBrain = false) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->SetActive(false);
    go->AddComponent<engine::Camera>()->fieldOfView = 60.f;
    if (withBrain) go->AddComponent<engine::CameraBrain>();
    CMCamera* cam = go->AddComponent<CMCamera>();
    go->SetActive(true);
    return cam;
  }

  CMPosition* MakePose(const std::string& name, engine::Vector3 at,
                       engine::Quaternion facing = engine::Quaternion::identity()) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->transform()->SetPosition(at);
    go->transform()->SetRotation(facing);
    return go->AddComponent<CMPosition>();
  }

  // A straight flight from `from` to `to`, linear both ways, snapping its turn.
  CMTransition* MakeLine(const std::string& name, engine::Vector3 from, engine::Vector3 to,
                         float seconds = 1.f, int startFov = 40, int endFov = 60) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->SetActive(false);
    go->AddComponent<engine::SplinePath>()->waypoints = {from, (from + to) * 0.5f, to};
    CMTransition* t = go->AddComponent<CMTransition>();
    t->transitionTime = seconds;
    t->forwardEasing = Easings::Functions::Linear;
    t->reverseEasing = Easings::Functions::Linear;
    t->startFOV = startFov;
    t->endFOV = endFov;
    t->doSnapRotation = true;
    go->SetActive(true);
    return t;
  }

  float Fov(const CMCamera* cam) const { return cam->cam->fieldOfView; }
  engine::Vector3 At(const CMCamera* cam) const { return cam->transform()->position(); }

  CameraManager* director = nullptr;
};

}  // namespace camera_test
