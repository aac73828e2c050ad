/*
 * Exercises the provider's static lookups: the touch router taken from the provider's own object,
 * and cameras found by tag and remembered in a static cache. The fixture tests share one headless
 * game and follow a cached camera through its creation, replacement and destruction. The plain
 * tests create their own engine::World objects instead, because they check what the statics hold
 * when one world ends and the next begins.
 */
#include "core/component_provider.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/headless_game.h"
#include "tests/support/heap_allocations.h"

namespace {

engine::Camera* TaggedCamera(const char* name, const char* tag) {
  auto* go = engine::CreateGameObject(name);
  go->SetTag(tag);
  return go->AddComponent<engine::Camera>();
}

class ComponentProviderTest : public test_support::HeadlessGameTest {};

}  // namespace

TEST_F(ComponentProviderTest, TakesTheRouterOfItsOwnObject) {
  auto* go = engine::CreateGameObject("Services");
  auto* router = go->AddComponent<TouchInput>();
  go->AddComponent<ComponentProvider>();
  EXPECT_EQ(ComponentProvider::TouchInput.get(), router);

  engine::ScopedLogCapture log;
  // This object has no TouchInput, so creating its provider empties the static reference, even
  // though the router on Services still exists.
  engine::CreateGameObject("Bare")->AddComponent<ComponentProvider>();
  EXPECT_FALSE(ComponentProvider::TouchInput);
  EXPECT_TRUE(log->Contains("ComponentProvider: No TouchInput on [Bare]"));
}

TEST_F(ComponentProviderTest, CamerasByTagAreCachedWhileTheyExist) {
  EXPECT_EQ(ComponentProvider::UICamera(), nullptr);
  EXPECT_TRUE(ComponentProvider::CameraCache.empty());  // a miss caches nothing

  engine::Camera* main = TaggedCamera("Main Camera", "MainCamera");
  engine::Camera* ui = TaggedCamera("UI", "UICamera");
  engine::Camera* above = TaggedCamera("Above", "AboveCamera");
  EXPECT_EQ(ComponentProvider::Camera(), main);
  EXPECT_EQ(ComponentProvider::UICamera(), ui);
  EXPECT_EQ(ComponentProvider::AboveCamera(), above);
  // Three cameras were found above, but the main camera leaves no entry, so the count is two.
  EXPECT_EQ(ComponentProvider::CameraCache.size(), 2u);

  // The cached camera is answered even when a newer one carries the tag.
  engine::Camera* ui2 = TaggedCamera("UI 2", "UICamera");
  EXPECT_EQ(ComponentProvider::GetCameraByTag("UICamera"), ui);
  engine::Destroy(ui->gameObject());
  // Destroy takes effect as the frame runs. After that the cached reference is dead, and the next
  // lookup finds ui2 and overwrites the entry.
  platform.RunFrames(1);
  EXPECT_EQ(ComponentProvider::GetCameraByTag("UICamera"), ui2);
  EXPECT_EQ(ComponentProvider::CameraCache.at("UICamera").get(), ui2);

  // The main camera is looked up anew each time.
  main->SetEnabled(false);
  EXPECT_EQ(ComponentProvider::Camera(), nullptr);
}

TEST(ComponentProvider, StaticsStartEmptyInEveryWorld) {
  {
    engine::World first;
    auto* go = engine::CreateGameObject("Services");
    go->AddComponent<TouchInput>();
    go->AddComponent<ComponentProvider>();
    TaggedCamera("UI", "UICamera");
    // Called just to fill the cache. The two ASSERTs below prove that both statics were set,
    // without which the checks in the next world would pass for nothing.
    ComponentProvider::UICamera();
    ASSERT_TRUE(ComponentProvider::TouchInput);
    ASSERT_FALSE(ComponentProvider::CameraCache.empty());
  }
  engine::World next;
  EXPECT_FALSE(ComponentProvider::TouchInput);
  EXPECT_TRUE(ComponentProvider::CameraCache.empty());
}

TEST(ComponentProvider, ANewWorldsFirstLookupOfATagReusesAnEarlierWorldsEntry) {
  if (!test_support::HeapAllocations::Available())
    GTEST_SKIP() << "counts only in the sanitizer build";
  for (int round = 0; round < 3; ++round) {
    engine::World world;
    engine::Camera* ui = TaggedCamera("UI", "UICamera");
    ASSERT_EQ(engine::Camera::FindWithTag("UICamera"), ui);  // the world's own lists are made
    const uint64_t made = test_support::HeapAllocations::During(
        [&] { EXPECT_EQ(ComponentProvider::UICamera(), ui); });
    // Round 0 may allocate while the entry is first made. Rounds 1 and 2 must fill the same entry
    // without touching the heap.
    if (round > 0) {
      EXPECT_EQ(made, 0u) << "world " << round;
    }
    EXPECT_EQ(ComponentProvider::CameraCache.size(), 1u);
  }
}
