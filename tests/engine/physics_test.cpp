/*
 * Casts rays at small hand-placed scenes and checks what comes back: which collider is reported,
 * at what distance, and with which body and transform. Each test builds its objects inside a World
 * of its own, through Place or CreateGameObject, so the tests share nothing but the ray kForward.
 * Expected distances along that ray follow from its start at z = -10: a surface at depth z is
 * entered at z + 10. Tests that use the deferred Destroy also need a HeadlessPlatform to run a
 * frame.
 */
#include "engine/physics.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

namespace {
// Sets position and layer before the collider is added and returns the collider; its object is
// reached through gameObject().
template <class C>
C* Place(const char* name, Vector3 pos, int layer = 0) {
  auto* go = CreateGameObject(name);
  go->transform()->SetPosition(pos);
  go->SetLayer(layer);
  return go->AddComponent<C>();
}
const Ray kForward({0, 0, -10}, {0, 0, 1});
}  // namespace

TEST(Physics, EveryShapeReportsItsEntryPointAndDistance) {
  World world;
  auto* sphere = Place<SphereCollider>("Sphere", {0, 0, 0});
  sphere->radius = 1;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_EQ(hit.collider, sphere);
  EXPECT_EQ(hit.transform, sphere->transform());
  // The unit sphere's front is at z = -1, and -1 + 10 = 9.
  EXPECT_NEAR(hit.distance, 9.f, 1e-4f);
  EXPECT_NEAR(hit.point.z, -1.f, 1e-4f);
  EXPECT_NEAR(hit.normal.z, -1.f, 1e-4f);
  // The shapes share the origin, so a used one is switched off before the next is cast at;
  // otherwise the nearer surface would answer.
  sphere->gameObject()->SetActive(false);

  // A box turned 90 degrees about y and stretched: its local x (size 4) now lies along z.
  auto* box = Place<BoxCollider>("Box", {0, 0, 0});
  box->transform()->SetEulerAngles({0, 90, 0});
  box->size = {4, 1, 1};
  box->transform()->SetLocalScale({1, 1, 1});
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_EQ(hit.collider, box);
  // Half of 4 is 2, so the face is at z = -2 and is entered at 8; an unturned box would be entered
  // at 9.5.
  EXPECT_NEAR(hit.distance, 8.f, 1e-4f);
  // Scale acts on the box's own x before the turn: 4 * 2 = 8 long, front at z = -4, distance 6.
  box->transform()->SetLocalScale({2, 1, 1});
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_NEAR(hit.distance, 6.f, 1e-4f);
  box->gameObject()->SetActive(false);

  // A capsule lying along z: the ray enters its end cap.
  auto* cap = Place<CapsuleCollider>("Capsule", {0, 0, 0});
  cap->direction = 2;
  cap->radius = 0.5f;
  // The height includes both caps: the tip is at 3 / 2 = 1.5, giving 8.5. With the caps added on
  // top it would be 8.
  cap->height = 3;
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_NEAR(hit.distance, 8.5f, 1e-4f);
  // From the side it is hit on its cylinder.
  ASSERT_TRUE(Physics::Raycast(Ray({-5, 0, 0.7f}, {1, 0, 0}), hit));
  // The straight part reaches 1.5 - 0.5 = 1 along z, so a ray at z = 0.7 still meets it, at x =
  // -0.5.
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  EXPECT_NEAR(hit.normal.x, -1.f, 1e-4f);
  EXPECT_FALSE(Physics::Raycast(Ray({-5, 0.6f, 0}, {1, 0, 0}), hit));
}

TEST(Physics, NearestFirstMaskAndMaxDistance) {
  World world;
  auto* nearSphere = Place<SphereCollider>("Near", {0, 0, 0}, 0);
  auto* farSphere = Place<SphereCollider>("Far", {0, 0, 5}, 8);
  auto* ignored = Place<SphereCollider>("Ignored", {0, 0, -3}, Physics::IgnoreRaycastLayer);
  auto* behind = Place<SphereCollider>("Behind", {0, 0, -20}, 0);
  (void)behind;

  std::vector<RaycastHit> all = Physics::RaycastAll(kForward);
  ASSERT_EQ(all.size(), 2u);  // "Ignore Raycast" is not in the default mask; behind is behind
  EXPECT_EQ(all[0].collider, nearSphere);
  EXPECT_EQ(all[1].collider, farSphere);
  // Ignored is entered at 6.5, ahead of the others, once the mask lets it in.
  EXPECT_EQ(Physics::RaycastAll(kForward, Physics::Infinity, Physics::AllLayers).front().collider,
            ignored);

  RaycastHit hit;
  // A collider outside the mask does not block the ray: Near is passed through although it is
  // closer.
  ASSERT_TRUE(Physics::Raycast(kForward, hit, Physics::Infinity, LayerBit(8)));
  EXPECT_EQ(hit.collider, farSphere);
  // Reach: the near sphere is entered at 9.5, the far one at 14.5.
  EXPECT_FALSE(Physics::Raycast(kForward, hit, 9.4f));
  // The reach includes its end: an entry at exactly 9.5 counts.
  ASSERT_TRUE(Physics::Raycast(kForward, hit, 9.5f));
  EXPECT_EQ(Physics::RaycastAll(kForward, 14.f).size(), 1u);
  // Layer numbers wrap at 32, and 40 - 32 = 8.
  EXPECT_EQ(LayerBit(40), LayerBit(8));

  nearSphere->SetEnabled(false);
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_EQ(hit.collider, farSphere);
}

TEST(Physics, RayStartingInsideMissesThatShape) {
  World world;
  Place<SphereCollider>("Sphere", {0, 0, 0});
  Place<BoxCollider>("Box", {0, 0, 0});
  RaycastHit hit;
  // Both shapes surround the origin, and a ray that starts inside is not given the exit surface as
  // a hit.
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -10}, {0, 0, 0}), hit));  // no direction
}

TEST(Physics, HitTransformIsTheAttachedBodyWhenThereIsOne) {
  World world;
  HeadlessPlatform platform(world);
  auto* root = CreateGameObject("Balloon");
  root->AddComponent<Rigidbody>();
  // The collider's own object has no body, so the look-up has to climb to the parent.
  auto* child = CreateGameObject("Shell", root->transform());
  auto* c = child->AddComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kForward, hit));
  EXPECT_EQ(hit.collider, c);
  EXPECT_EQ(hit.rigidbody, root->GetComponent<Rigidbody>());
  EXPECT_EQ(hit.transform, root->transform());

  Destroy(root);
  // Destroy takes effect as the frame runs, and the child goes with its parent.
  platform.RunFrames(1);
  EXPECT_FALSE(Physics::Raycast(kForward, hit));
}

// The nearest hit is the first of every hit in each field, its body and transform included, for
// shapes with and without a body, in front of and behind one another.
TEST(Physics, NearestHitIsTheFirstOfAllHitsInEveryField) {
  // The near and far fields belong to the objects placed first and second; in the fifth case the
  // first is the one farther away.
  struct Case {
    const char* name;
    bool nearHasBody, farHasBody;
    float nearZ, farZ;
  };
  const Case cases[] = {
      {"neither has a body", false, false, -3.f, 3.f},
      {"the near one has a body", true, false, -3.f, 3.f},
      {"the far one has a body", false, true, -3.f, 3.f},
      {"both have a body", true, true, -3.f, 3.f},
      {"the body's shape is later in the hierarchy but nearer", false, true, 3.f, -3.f},
      {"equally near: the first in the hierarchy", true, false, 0.f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    auto placeShape = [](const char* name, bool withBody, float z) {
      auto* holder = CreateGameObject(name);
      holder->transform()->SetPosition({0, 0, z});
      if (withBody) holder->AddComponent<Rigidbody>();
      // The shape is a child of the body's object, so a hit with a body names the parent's
      // transform, not the shape's own.
      return CreateGameObject("Shape", holder->transform())->AddComponent<SphereCollider>();
    };
    placeShape("Near", c.nearHasBody, c.nearZ);
    placeShape("Far", c.farHasBody, c.farZ);
    const std::vector<RaycastHit> all = Physics::RaycastAll(kForward);
    ASSERT_EQ(all.size(), 2u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.collider, all.front().collider);
    EXPECT_EQ(hit.rigidbody, all.front().rigidbody);
    EXPECT_EQ(hit.transform, all.front().transform);
    EXPECT_EQ(hit.distance, all.front().distance);
    EXPECT_EQ(hit.point, all.front().point);
    EXPECT_EQ(hit.normal, all.front().normal);
    // Each collider's own cast gives the same whole hit.
    std::optional<RaycastHit> own = all.front().collider->Raycast(kForward, Physics::Infinity);
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(own->rigidbody, hit.rigidbody);
    EXPECT_EQ(own->transform, hit.transform);
  }
}

// A scene without any body skips the look-up; the first body made, wherever it is, is found
// again, and once the last one is gone none is reported.
TEST(Physics, AttachedBodyFollowsEveryBodyMadeAndRemoved) {
  struct Case {
    const char* name;
    std::function<void(GameObject& holder, GameObject& shape, HeadlessPlatform&)> change;
    bool onHolder, onShape;  // where a body is expected afterwards
  };
  const std::vector<Case> cases = {
      {"nothing", [](GameObject&, GameObject&, HeadlessPlatform&) {}, false, false},
      {"body added to the parent",
       [](GameObject& holder, GameObject&, HeadlessPlatform&) { holder.AddComponent<Rigidbody>(); },
       true, false},
      {"body added to the shape's own object",
       [](GameObject&, GameObject& shape, HeadlessPlatform&) { shape.AddComponent<Rigidbody>(); },
       false, true},
      {"body in another object only",
       [](GameObject&, GameObject&, HeadlessPlatform&) {
         // A body exists now, so the look-up can no longer be skipped, yet it has to find none
         // above this shape.
         CreateGameObject("Elsewhere")->AddComponent<Rigidbody>();
       },
       false, false},
      {"body added then removed at once",
       [](GameObject& holder, GameObject&, HeadlessPlatform&) {
         DestroyImmediate(holder.AddComponent<Rigidbody>());
       },
       false, false},
      {"body added then destroyed at the frame's end",
       [](GameObject& holder, GameObject&, HeadlessPlatform& platform) {
         Destroy(holder.AddComponent<Rigidbody>());
         platform.RunFrames(1);
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    HeadlessPlatform platform(world);
    auto* holder = CreateGameObject("Holder");
    auto* shape = CreateGameObject("Shape", holder->transform());
    auto* collider = shape->AddComponent<SphereCollider>();
    RaycastHit hit;
    // Casting before the change would expose an answer remembered from the time without a body.
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    c.change(*holder, *shape, platform);
    Rigidbody* expected = c.onShape    ? shape->GetComponent<Rigidbody>()
                          : c.onHolder ? holder->GetComponent<Rigidbody>()
                                       : nullptr;
    EXPECT_EQ(collider->attachedRigidbody(), expected);
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.rigidbody, expected);
    EXPECT_EQ(hit.transform, expected ? expected->transform() : shape->transform());
  }
  // Each world ended with its loop pass, so a count above zero would mean a body was not taken
  // off.
  EXPECT_EQ(Rigidbody::Live(), 0u);
}
