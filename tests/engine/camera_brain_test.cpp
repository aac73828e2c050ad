/*
 * Steps a headless world to check that an enabled CameraBrain gives its own object's Camera the
 * position and field of view of the live virtual camera, here the enabled one with the higher
 * priority. The pose is applied during a step, so the checks come after platform.Step().
 */
#include "engine/camera_brain.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

namespace {
VirtualCamera* Virtual(const char* name, Vector3 at, int priority, float fov) {
  auto* go = CreateGameObject(name);
  go->transform()->SetPosition(at);
  auto* v = go->AddComponent<VirtualCamera>();
  v->priority = priority;
  v->fieldOfView = fov;
  return v;
}
}  // namespace

TEST(CameraBrain, PosesItsCameraLikeTheLiveVirtualCameraWhileOn) {
  World world;
  HeadlessPlatform platform(world);
  auto* go = CreateGameObject("Main Camera");
  auto* camera = go->AddComponent<Camera>();
  auto* brain = go->AddComponent<CameraBrain>();
  Virtual("Low", {1, 0, 0}, 5, 40.f);
  VirtualCamera* high = Virtual("High", {0, 2, -3}, 20, 35.f);
  platform.Step();
  EXPECT_EQ(CameraBrain::LiveVirtualCamera(), high);
  EXPECT_EQ(go->transform()->position(), (Vector3{0, 2, -3}));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 35.f);

  // Switched off, the camera stays where it is put.
  brain->SetEnabled(false);
  // High is still live at {0, 2, -3}, so a brain that kept running would overwrite this position
  // in the step.
  go->transform()->SetPosition({9, 9, 9});
  platform.Step();
  EXPECT_EQ(go->transform()->position(), (Vector3{9, 9, 9}));

  // Back on, it follows the next live one once the first is gone.
  brain->SetEnabled(true);
  // Leaves Low, priority 5, as the only enabled virtual camera, so both position and field of view
  // must switch to its values.
  high->SetEnabled(false);
  platform.Step();
  EXPECT_EQ(go->transform()->position(), (Vector3{1, 0, 0}));
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40.f);
}
