/*
 * Checks the registry that maps a name to one asset of whatever type it was registered with. Load
 * answers the asset only when both name and type match, otherwise null; registering a name again
 * replaces what it held, even across types. The registry is reached through static calls and
 * shared by the tests, so the fixture empties it around each one.
 */
#include "engine/resources.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"

namespace {

using engine::Resources;

struct Clip {
  float length = 0.f;
};
struct TextAsset {
  std::string text;
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { Resources::Clear(); }
  void TearDown() override { Resources::Clear(); }
};

TEST_F(ResourcesTest, LoadAnswersTheAssetOfTheNameAndType) {
  auto clip = std::make_shared<Clip>(Clip{2.5f});
  Resources::Register("hello", clip);
  Resources::Register<TextAsset>("manifest", std::make_shared<TextAsset>(TextAsset{"v1"}));

  EXPECT_EQ(Resources::Load<Clip>("hello"), clip);
  EXPECT_EQ(Resources::Load<TextAsset>("manifest")->text, "v1");
  EXPECT_EQ(Resources::Load<TextAsset>("hello"), nullptr);  // another type
  EXPECT_EQ(Resources::Load<Clip>("missing"), nullptr);
  EXPECT_TRUE(Resources::Has("hello"));
  EXPECT_FALSE(Resources::Has("missing"));
}

TEST_F(ResourcesTest, RegisterReplacesAndUnregisterRemoves) {
  Resources::Register("a", std::make_shared<Clip>(Clip{1.f}));
  Resources::Register("a", std::make_shared<TextAsset>(TextAsset{"now text"}));
  EXPECT_EQ(Resources::Load<Clip>("a"), nullptr);
  EXPECT_EQ(Resources::Load<TextAsset>("a")->text, "now text");

  Resources::Unregister("a");
  Resources::Unregister("never there");
  EXPECT_FALSE(Resources::Has("a"));

  Resources::Register("b", std::make_shared<Clip>());
  Resources::Clear();
  EXPECT_FALSE(Resources::Has("b"));
}

TEST_F(ResourcesTest, EmptyAssetIsIgnored) {
  engine::ScopedLogCapture log;
  // The type is spelled out because nullptr gives the compiler nothing to deduce it from.
  Resources::Register<Clip>("nothing", nullptr);
  EXPECT_FALSE(Resources::Has("nothing"));
  EXPECT_TRUE(log->Contains("Resources: Ignored an empty asset for [nothing]"));
}

TEST_F(ResourcesTest, UnloadUnusedCountsOnlyAssetsNobodyElseHolds) {
  auto held = std::make_shared<Clip>();
  Resources::Register("held", held);
  Resources::Register("free1", std::make_shared<Clip>());
  Resources::Register("free2", std::make_shared<TextAsset>());

  // The local pointer is a second owner of "held", so only free1 and free2 count; once
  // held.reset() drops that owner, the answer rises to 3. The call only counts, so the assets stay
  // registered.
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 2);
  EXPECT_TRUE(Resources::Has("free1"));  // nothing registered is dropped
  EXPECT_TRUE(Resources::Has("free2"));
  held.reset();
  EXPECT_EQ(Resources::UnloadUnusedAssets(), 3);
}

TEST_F(ResourcesTest, CollectGarbageIsCounted) {
  // The count may already have moved before this test, so only its growth is checked.
  int before = Resources::GarbageCollections();
  Resources::CollectGarbage();
  Resources::CollectGarbage();
  EXPECT_EQ(Resources::GarbageCollections(), before + 2);
}

}  // namespace
