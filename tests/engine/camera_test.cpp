/*
 * Checks the conversions between world, viewport and screen space, and the lookups that list
 * cameras or pick one by tag. The projection tests set the screen size first, since pixel results
 * depend on it, then compare against hand-computed points, round trips or a second camera. The
 * lookup tests change enabled state, activity, parents and sibling order, and expect the next
 * query to show it.
 */
#include "engine/camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

Camera* MakeCamera(const char* name, const char* tag, Vector3 pos, Vector3 euler = {}) {
  auto* go = CreateGameObject(name);
  go->SetTag(tag);
  go->transform()->SetPosition(pos);
  go->transform()->SetEulerAngles(euler);
  return go->AddComponent<Camera>();
}
}  // namespace

TEST(Camera, ScreenCentreLooksAlongForward) {
  World world;
  Screen::SetSize(1920, 1080);
  Camera* cam = MakeCamera("Main Camera", "MainCamera", {0, 1, -10});
  Ray r = cam->ScreenPointToRay({960, 540, 0});
  ExpectNear(r.direction, {0, 0, 1});
  // The ray starts on the near plane, not at the camera, so its origin lies nearClipPlane further
  // along z than the position.
  ExpectNear(r.origin, {0, 1, -10 + cam->nearClipPlane});
  // The top edge of the screen is half the field of view above the axis.
  Ray top = cam->ScreenPointToRay({960, 1080, 0});
  // fieldOfView is left at its default here, so the 30 degrees rest on a default of 60 from bottom
  // to top.
  EXPECT_NEAR(Vector3::Angle(top.direction, {0, 0, 1}), 30.f, 1e-3f);
  EXPECT_GT(top.direction.y, 0.f);
}

TEST(Camera, ScreenAndWorldRoundTripForEveryProjectionAndPose) {
  World world;
  Screen::SetSize(1280, 720);
  Camera* cam = MakeCamera("Cam", "Untagged", {3, -2, -8}, {10, 25, 5});
  const Vector3 worldPoints[] = {{0, 0, 0}, {4, 1, 2}, {-3, 2, 7}};
  for (bool ortho : {false, true}) {
    cam->orthographic = ortho;
    cam->orthographicSize = 4;
    for (Vector3 w : worldPoints) {
      Vector3 s = cam->WorldToScreenPoint(w);
      // z holds the depth in front of the camera, which ScreenToWorldPoint needs to find the way
      // back.
      EXPECT_GT(s.z, 0.f);
      ExpectNear(cam->ScreenToWorldPoint(s), w);
      // The ray through that screen point passes through the point.
      Ray r = cam->ScreenPointToRay(s);
      // Projecting the offset onto the ray's direction gives the distance to the ray's nearest
      // point, so GetPoint returns w only if the ray really passes through it.
      Vector3 toPoint = w - r.origin;
      ExpectNear(r.GetPoint(Vector3::Dot(toPoint, r.direction)), w);
      Vector3 v = cam->WorldToViewportPoint(w);
      // These values are pixels, often in the hundreds, where float rounding is coarser than in
      // the world coordinates above.
      ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-2f);
    }
  }
}

TEST(Camera, ScreenToWorldAtDepthForAFrontalCamera) {
  World world;
  Screen::SetSize(1000, 500);
  Camera* cam = MakeCamera("Cam", "Untagged", {0, 0, -10});
  cam->fieldOfView = 90;  // half height at depth d is d
  // At depth 10 the half height is 10 and, with an aspect of 1000 / 500 = 2, the half width is 20.
  // The top right corner therefore lands at x 20, y 10, and z is -10 + 10 = 0.
  ExpectNear(cam->ScreenToWorldPoint({1000, 500, 10}), {20, 10, 0});
  // Depth 5 halves both extents and {0, 0} is the bottom left corner: x -10, y -5, z -10 + 5 = -5.
  ExpectNear(cam->ScreenToWorldPoint({0, 0, 5}), {-10, -5, -5});
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {500, 250, 10});
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  World world;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = MakeCamera("UI", "UICamera", {});
  Camera* first = MakeCamera("A", "MainCamera", {});
  Camera* second = MakeCamera("B", "MainCamera", {});
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // An inactive object rules its camera out just as a disabled component does.
  second->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  EXPECT_EQ(Camera::FindWithTag("UICamera"), ui);
  // second is missing because its object is still inactive.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{ui, first}));
}

TEST(Camera, AllCamerasFollowTheHierarchyAsItChanges) {
  World world;
  HeadlessPlatform platform(world);
  using List = std::vector<Camera*>;
  Camera* a = MakeCamera("A", "Untagged", {});
  Camera* b = MakeCamera("B", "Untagged", {});
  Camera* kept = MakeCamera("Kept", "Untagged", {});
  DontDestroyOnLoad(kept->gameObject());  // the persistent bucket comes last
  Camera* c = MakeCamera("C", "Untagged", {});
  EXPECT_EQ(Camera::allCameras(), (List{a, b, c, kept}));
  // The list is depth first, so a, now a child of c, comes right after it.
  a->transform()->SetParent(c->transform());
  EXPECT_EQ(Camera::allCameras(), (List{b, c, a, kept}));
  c->transform()->SetAsFirstSibling();
  EXPECT_EQ(Camera::allCameras(), (List{c, a, b, kept}));
  Destroy(b->gameObject());  // out of the lookups from the request on
  EXPECT_EQ(Camera::allCameras(), (List{c, a, kept}));
  platform.Step();
  EXPECT_EQ(Camera::allCameras(), (List{c, a, kept}));
  // A scene's builder already finds the cameras it has made, before their creation hooks run.
  Camera* built = nullptr;
  List seen;
  SceneManager::RegisterScene("Room", [&](Scene&) {
    built = MakeCamera("Built", "Untagged", {});
    seen = Camera::allCameras();
  });
  SceneManager::LoadScene("Room");
  // The list was taken inside the builder, while c and a were still found; built comes after them
  // but before the persistent bucket.
  EXPECT_EQ(seen, (List{c, a, built, kept}));
}

// A zoom between two projections: the point must follow the new field of view at once.
TEST(Camera, AProjectionFollowsAChangedFieldOfView) {
  World world;
  Screen::SetSize(1920, 1080);
  Camera* cam = MakeCamera("Cam", "MainCamera", {0, 0, -10});
  Camera* fresh = MakeCamera("Fresh", "Untagged", {0, 0, -10});
  const Vector3 point{2, 1, 0};
  const Vector3 wide = cam->WorldToViewportPoint(point);
  cam->fieldOfView = 30.f;
  fresh->fieldOfView = 30.f;
  // The equality is exact: fresh has never projected with another field of view, so anything cam
  // kept from its first projection would show as a difference.
  EXPECT_EQ(cam->WorldToViewportPoint(point), fresh->WorldToViewportPoint(point));
  EXPECT_GT(cam->WorldToViewportPoint(point).x, wide.x);  // narrower: further from the centre
  cam->fieldOfView = 60.f;
  EXPECT_EQ(cam->WorldToViewportPoint(point), wide);
}
