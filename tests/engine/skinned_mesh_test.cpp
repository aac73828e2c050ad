/*
 * Checks that a skinned renderer's bone list keeps its length and order when a bone is destroyed:
 * the knee then reads as null in slot 2, just like the slot that was set to null.
 */
#include "engine/skinned_mesh.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

TEST(SkinnedMesh, BoneSlotsKeepTheirOrderAndReadNoneOnceTheBoneIsGone) {
  World world;
  HeadlessPlatform platform(world);
  auto* rend = CreateGameObject("Trousers")->AddComponent<SkinnedMeshRenderer>();
  Transform* hip = CreateGameObject("Hip")->transform();
  Transform* knee = CreateGameObject("Knee", hip)->transform();
  rend->SetRootBone(hip);
  rend->SetBones({hip, nullptr, knee});
  rend->SetSharedMesh(std::make_shared<Mesh>("Legs"));
  rend->SetLocalBounds({{0, 1, 0}, {0.5f, 1, 0.5f}});

  Destroy(knee->gameObject());
  // The list is read after a frame has run, once the destruction has taken effect.
  platform.RunFrames(1);
  std::vector<Transform*> bones = rend->bones();
  ASSERT_EQ(bones.size(), 3u);
  EXPECT_EQ(bones[0], hip);
  EXPECT_EQ(bones[1], nullptr);
  EXPECT_EQ(bones[2], nullptr);
  EXPECT_EQ(rend->rootBone(), hip);
  EXPECT_EQ(rend->sharedMesh()->name(), "Legs");
  // Center y 1 plus extent y 1 gives 2.
  EXPECT_FLOAT_EQ(rend->localBounds().max().y, 2.f);
}
