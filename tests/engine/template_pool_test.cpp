/*
 * Checks a pool that hands out instances of a template and takes each back when its time is up,
 * instead of letting it be destroyed. Requests go through World's Instantiate with the pool's
 * Template(), so reuse shows in the fixture's counters: a new instance raises builds, a kept one
 * raises restarts. Kept instances wait inactive under the parent they were made for and serve
 * requests for that parent alone.
 */
#include "engine/template_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

using namespace engine;

namespace {

// Counts its wake-ups, so a test sees a kept instance wake as a fresh one does.
class Spark : public Component {
 public:
  // Stays at 1 through reuse, while enables goes up with each outing.
  int awakes = 0;
  int enables = 0;
  int disables = 0;

 protected:
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
  void OnDisable() override { ++disables; }
};

struct Fixture : test_support::HeadlessGameTest {
  Fixture() : HeadlessGameTest({.step = 0.1f}) {}  // 10 frames a second keeps the sums exact
  int builds = 0;
  int restarts = 0;
  // The counters are declared above the pool so they are initialized before a callback can touch
  // them. The 0.5 is how many seconds an instance stays out.
  TemplatePool pool{"Burst",
                    [this](GameObject& root) {
                      ++builds;
                      root.AddComponent<Spark>();
                    },
                    [this](GameObject&) { ++restarts; }, 0.5f};
  GameObject* parent = CreateGameObject("Number");
};

std::vector<std::string> ChildNames(const GameObject* go) {
  std::vector<std::string> names;
  for (const Transform* c : go->transform()->children())
    names.push_back(c->gameObject()->name() + (c->gameObject()->activeSelf() ? "" : " (off)"));
  return names;
}

}  // namespace

using TemplatePoolTest = Fixture;

TEST_F(TemplatePoolTest, AnInstanceIsPutBackWhenItsTimeIsUpAndHandedOutAgain) {
  GameObject* first = World::Get().Instantiate(pool.Template(), parent->transform());
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(first->name(), "Burst (Clone)");
  EXPECT_TRUE(first->activeInHierarchy());
  EXPECT_EQ(pool.idleCount(), 0);
  // Four frames make 0.4 s, short of the 0.5 s; the fifth frame takes it back.
  platform.RunFrames(4);
  EXPECT_TRUE(first->activeSelf());  // out for 0.5 s, where the plain template would destroy it
  platform.RunFrames(1);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(pool.idleCount(), 1);

  // Spoils the kept instance's transform, so the values checked below must come from a reset on
  // handing it out.
  first->transform()->SetLocalPosition({1.f, 2.f, 3.f});
  first->transform()->SetLocalScale({2.f, 2.f, 2.f});
  GameObject* again = World::Get().Instantiate(pool.Template(), parent->transform());
  EXPECT_EQ(again, first);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(again->activeInHierarchy());
  EXPECT_EQ(again->transform()->localPosition(), Vector3::zero());
  EXPECT_EQ(again->transform()->localScale(), Vector3::one());
  Spark* spark = again->GetComponent<Spark>();
  EXPECT_EQ(spark->awakes, 1);
  EXPECT_EQ(spark->enables, 2);
  EXPECT_EQ(spark->disables, 1);
  platform.RunFrames(5);
  EXPECT_EQ(pool.idleCount(), 1);  // put back again after its second outing
}

TEST_F(TemplatePoolTest,
       APrebuiltInstanceWaitsInactiveForItsFirstRequestAndEndsLastAmongItsSiblings) {
  pool.Prebuild(parent->transform());
  CreateGameObject("Glow", parent->transform());
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(pool.idleCount(), 1);
  EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"Burst (Clone) (off)", "Glow"}));
  // One second is twice the time out, so an instance that waits must not be on the clock.
  platform.RunFrames(10);
  EXPECT_EQ(pool.idleCount(), 1);  // never handed out: never put back twice

  GameObject* burst = World::Get().Instantiate(pool.Template(), parent->transform());
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(restarts, 1);
  EXPECT_TRUE(burst->activeInHierarchy());
  // A new child would come last, so the kept one is moved behind Glow, which was added after it.
  EXPECT_EQ(ChildNames(parent), (std::vector<std::string>{"Glow", "Burst (Clone)"}));
  platform.RunFrames(5);
  EXPECT_EQ(pool.idleCount(), 1);
}

TEST_F(TemplatePoolTest, OnlyARequestUnderTheSameParentReusesAnInstance) {
  GameObject* other = CreateGameObject("Other");
  pool.Prebuild(parent->transform());
  GameObject* elsewhere = World::Get().Instantiate(pool.Template(), other->transform());
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(elsewhere->transform()->parent(), other->transform());
  // The kept instance sits under another parent, so a request at the root builds too and leaves it
  // idle.
  GameObject* atRoot = World::Get().Instantiate(pool.Template());
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(atRoot->transform()->parent(), nullptr);
  EXPECT_EQ(pool.idleCount(), 1);
  // Two requests under one parent: the second finds the kept one out and builds another.
  GameObject* a = World::Get().Instantiate(pool.Template(), parent->transform());
  GameObject* b = World::Get().Instantiate(pool.Template(), parent->transform());
  EXPECT_NE(a, b);
  EXPECT_EQ(builds, 4);
}

TEST_F(TemplatePoolTest, KeptInstancesDieWithTheirParentAndOutlivedPoolsDestroyTheirs) {
  pool.Prebuild(parent->transform());
  // The kept instance is a child of this parent and goes with it, so the pool must stop counting
  // it.
  Destroy(parent);
  platform.RunFrames(1);
  EXPECT_EQ(pool.idleCount(), 0);
  GameObject* fresh = CreateGameObject("Fresh");
  World::Get().Instantiate(pool.Template(), fresh->transform());
  EXPECT_EQ(builds, 2);

  Ref<GameObject> orphan;
  {
    // The pool ends with this block while its instance is still out. The 4 frames below make 0.4
    // s, past its 0.3 s.
    TemplatePool shortLived(
        "Short", [](GameObject&) {}, [](GameObject&) {}, 0.3f);
    orphan = Ref<GameObject>(World::Get().Instantiate(shortLived.Template(), fresh->transform()));
  }
  platform.RunFrames(4);
  EXPECT_FALSE(orphan);  // nobody can ask for it again: gone as a plain burst would be
}
