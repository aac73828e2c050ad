/*
 * Checks how a MonoSingleton type finds, creates, registers and gives up its one instance.
 * Instance looks the manager up and may create it, while Exists and Existing only report. Init
 * must run once per instance, whether the first lookup comes before, during or after the scene
 * wakes its objects. Two kinds of manager are compared: one that moves to the persistent scene and
 * closes its type once destroyed, and one that belongs to its scene and can be created again.
 */
#include "core/mono_singleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

// Both manager types count here, so a test that uses both sees the sum. The fixture sets it to 0
// before each test.
int g_inits = 0;

class SurvivingManager : public MonoSingleton<SurvivingManager> {
 protected:
  void Init() override { ++g_inits; }
};

class SceneBoundManager : public MonoSingleton<SceneBoundManager> {
 protected:
  void Init() override { ++g_inits; }
  // Opting out of persistence keeps the object in its scene, and also lets Instance make a new one
  // after the old one is destroyed.
  bool ShouldPersistOnLoad() const override { return false; }
};

// Asks for the manager from its own creation hook, before later objects have woken.
class EarlyCaller : public engine::Component {
 public:
  SurvivingManager* seen = nullptr;

 protected:
  void Awake() override { seen = SurvivingManager::Instance(); }
};

// An unrelated component for the duplicate's object, so that more than the manager is at stake
// when the copy is removed.
class Marker : public engine::Component {};

class MonoSingletonTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override { g_inits = 0; }
};

bool IsPersistent(const engine::Component* c) {
  return c->gameObject()->scene() == engine::World::Get().persistentScene();
}

}  // namespace

TEST_F(MonoSingletonTest, FirstInstanceCreatesAnObjectNamedAfterTheTypeAndInitsOnce) {
  EXPECT_FALSE(SurvivingManager::Exists());
  SurvivingManager* first = SurvivingManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "SurvivingManager");
  EXPECT_EQ(first->gameObject()->components().size(), 2u);  // transform and the manager
  EXPECT_TRUE(IsPersistent(first));
  EXPECT_TRUE(SurvivingManager::Exists());
  EXPECT_EQ(SurvivingManager::Instance(), first);
  EXPECT_EQ(g_inits, 1);
}

TEST_F(MonoSingletonTest, ASecondCopyLosesItsWholeObjectAndTheFirstStaysRegistered) {
  SurvivingManager* first = SurvivingManager::Instance();
  // These references turn false once their object is gone, so they can still be tested after the
  // destruction, where a raw pointer would dangle.
  engine::Ref<engine::GameObject> copy;
  engine::Ref<engine::GameObject> copyChild;
  engine::SceneManager::RegisterScene("Room", [&](engine::Scene&) {
    auto* go = engine::CreateGameObject("Copy");
    go->AddComponent<Marker>();
    go->AddComponent<SurvivingManager>();
    copy = go;
    copyChild = engine::CreateGameObject("CopyChild", go->transform());
  });
  engine::SceneManager::LoadScene("Room");
  // The copy is already marked during the load but is still reachable; the step below carries out
  // the destruction and takes the child object with it.
  EXPECT_TRUE(copy->IsDestroying());
  platform.Step();
  EXPECT_FALSE(copy);
  EXPECT_FALSE(copyChild);
  EXPECT_EQ(SurvivingManager::Instance(), first);
  EXPECT_EQ(g_inits, 1);
}

TEST_F(MonoSingletonTest, ALookupBeforeTheCreationHookStillInitsOnceAndPersists) {
  EarlyCaller* caller = nullptr;
  SurvivingManager* inScene = nullptr;
  engine::SceneManager::RegisterScene("Room", [&](engine::Scene&) {
    // The caller is created first, so its hook runs before the manager has woken. The lookup has
    // to find the manager already in the scene instead of creating a second one.
    caller = engine::CreateGameObject("Caller")->AddComponent<EarlyCaller>();
    inScene = engine::CreateGameObject("Managers")->AddComponent<SurvivingManager>();
  });
  engine::SceneManager::LoadScene("Room");
  EXPECT_EQ(caller->seen, inScene);
  EXPECT_EQ(SurvivingManager::Instance(), inScene);
  // The early lookup and the manager's own wake-up both reach the registration, yet only one of
  // them may run Init.
  EXPECT_EQ(g_inits, 1);
  EXPECT_TRUE(IsPersistent(inScene));
}

TEST_F(MonoSingletonTest, AskingWhileASceneIsBuiltRegistersTheNewObjectAndInitsItOnce) {
  SurvivingManager* seen = nullptr;
  // Starting at -1 shows that the builder really ran, since 0 is the expected count.
  int initsDuringBuild = -1;
  engine::SceneManager::RegisterScene("Room", [&](engine::Scene&) {
    seen = SurvivingManager::Instance();
    initsDuringBuild = g_inits;
  });
  engine::SceneManager::LoadScene("Room");
  ASSERT_NE(seen, nullptr);
  // The instance is usable as a pointer while the scene is being built, but its Init waits until
  // the load finishes. Builder code must not rely on anything Init sets up.
  EXPECT_EQ(initsDuringBuild, 0);
  EXPECT_EQ(g_inits, 1);
  EXPECT_EQ(SurvivingManager::Instance(), seen);
}

TEST_F(MonoSingletonTest, ASurvivingSingletonOnAChildIsNotKeptAndClosesItsTypeOnUnload) {
  SurvivingManager* child = nullptr;
  engine::SceneManager::RegisterScene("Room", [&](engine::Scene&) {
    auto* parent = engine::CreateGameObject("Parent");
    child =
        engine::CreateGameObject("Child", parent->transform())->AddComponent<SurvivingManager>();
  });
  engine::SceneManager::LoadScene("Room");
  EXPECT_EQ(SurvivingManager::Instance(), child);
  // The manager sits below a parent and so stays in its room, although its type asks to persist.
  EXPECT_FALSE(IsPersistent(child));
  engine::SceneManager::UnloadScene("Room");
  platform.Step();
  EXPECT_FALSE(SurvivingManager::Exists());
  // Once a surviving type has lost its instance, Instance answers null and makes no replacement,
  // so callers must be ready for null.
  EXPECT_EQ(SurvivingManager::Instance(), nullptr);
}

TEST_F(MonoSingletonTest, DestroyedSurvivingTypeAnswersNothingAndSceneBoundIsRecreated) {
  engine::Ref<SurvivingManager> surviving = SurvivingManager::Instance();
  engine::Ref<SceneBoundManager> bound = SceneBoundManager::Instance();
  EXPECT_FALSE(IsPersistent(bound.get()));
  engine::Destroy(surviving->gameObject());
  engine::Destroy(bound->gameObject());
  // Destroyed this frame: no longer there, though the objects go only at the frame's end.
  EXPECT_FALSE(SurvivingManager::Exists());
  EXPECT_FALSE(SceneBoundManager::Exists());
  platform.Step();
  EXPECT_EQ(SurvivingManager::Instance(), nullptr);
  EXPECT_FALSE(SurvivingManager::Exists());
  SceneBoundManager* fresh = SceneBoundManager::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_FALSE(bound);
  EXPECT_EQ(fresh->gameObject()->name(), "SceneBoundManager");
  // One Init each for the surviving manager, the first scene-bound one and its replacement.
  EXPECT_EQ(g_inits, 3);
}

TEST_F(MonoSingletonTest, ARoomBuiltAgainAfterItsUnloadIsFoundThroughInstanceAsThroughExists) {
  // A room left and entered again: its singleton closed its type on the way out, and the new
  // copy registers itself when the room is built again.
  SurvivingManager* child = nullptr;
  engine::SceneManager::RegisterScene("Room", [&](engine::Scene&) {
    auto* parent = engine::CreateGameObject("Parent");
    child =
        engine::CreateGameObject("Child", parent->transform())->AddComponent<SurvivingManager>();
  });
  engine::SceneManager::LoadScene("Room");
  engine::SceneManager::UnloadScene("Room");
  platform.Step();
  // Confirms that the type is closed before the room is built again; otherwise the last check
  // would not show it reopening.
  ASSERT_EQ(SurvivingManager::Instance(), nullptr);
  engine::SceneManager::LoadScene("Room");
  ASSERT_TRUE(SurvivingManager::Exists());
  // The builder ran a second time and assigned child again, so this compares with the new copy.
  EXPECT_EQ(SurvivingManager::Instance(), child);
}

// Existing is Exists and Instance in one: the registered instance exactly while it exists, and
// none otherwise, without ever making one.
TEST_F(MonoSingletonTest, ExistingAnswersTheInstanceExactlyWhileItExistsAndMakesNone) {
  SceneBoundManager* made = nullptr;
  struct Step {
    const char* what;
    std::function<void()> act;
    bool exists;
  };
  // Each step continues from the one before, so their order matters. The last one destroys only
  // the component and leaves its object alive, which must count as gone too.
  const std::vector<Step> steps = {
      {"none made yet", [] {}, false},
      {"made", [&] { made = SceneBoundManager::Instance(); }, true},
      {"its object being destroyed", [&] { engine::Destroy(made->gameObject()); }, false},
      {"gone", [&] { platform.Step(); }, false},
      {"made again", [&] { made = SceneBoundManager::Instance(); }, true},
      {"the manager alone destroyed", [&] { engine::Destroy(made); }, false},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    // Counted after the action, which may itself create a manager, and again after the queries, so
    // a difference could only come from Existing or Exists.
    const size_t objects = engine::World::Get().FindObjectsOfType<SceneBoundManager>().size();
    // In the steps after a destruction, made still holds the old address. It is not used there,
    // because null is expected.
    EXPECT_EQ(SceneBoundManager::Existing(), step.exists ? made : nullptr);
    EXPECT_EQ(SceneBoundManager::Exists(), step.exists);
    EXPECT_EQ(engine::World::Get().FindObjectsOfType<SceneBoundManager>().size(), objects);
  }
}

TEST(MonoSingleton, ANewWorldStartsWithNoRegistration) {
  // The optional lets the test end one world and start another at chosen points, which is why it
  // does without the fixture.
  std::optional<engine::World> world(std::in_place);
  ASSERT_NE(SurvivingManager::Instance(), nullptr);
  world.reset();  // shutdown destroys the surviving instance
  world.emplace();
  EXPECT_FALSE(SurvivingManager::Exists());
  // Within one world a destroyed survivor would leave its type closed; a new world must clear that
  // mark as well as the old pointer.
  EXPECT_NE(SurvivingManager::Instance(), nullptr);
}
