// Every registered scene loads, runs and unloads cleanly, twice in a row: no error in the log but
// those the scene flow announces for rooms opened on their own, nothing of the scene left behind
// but the managers that are meant to survive scene loads, and (under the sanitizers) no invalid
// access on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "content/content.h"
#include "core/scene_utils.h"
#include "core/scenes.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "tests/content/game_start_support.h"
#include "tests/support/headless_game.h"

namespace {

int CountSubtree(engine::Transform* t) {
  int n = 1;
  for (engine::Transform* child : t->children()) n += CountSubtree(child);
  return n;
}

int PersistentObjects(engine::World& world) {
  int n = 0;
  if (engine::Scene* bucket = world.persistentScene())
    for (engine::GameObject* root : bucket->GetRootGameObjects())
      n += CountSubtree(root->transform());
  return n;
}

// The errors a scene opened on its own (twice) is expected to log: the landing room reopens the
// curtains with the reverse of a camera flight no change chose, and a room opened without the
// sequencer reports its intro while the sequencer waits (silently the first time of a run only).
std::string AnnouncedErrors(const std::string& scene) {
  if (scene == Scenes::Global || scene == Scenes::TellingTime)
    return std::string(test_support::LANDING_CAMERA_ERROR) + "\n";
  if (scene == Scenes::Study)
    return "SceneTransitionManager: OnIntroFinished was triggered but the SceneTransitionManager "
           "was not expecting it! Current state was [WAITING]. Expected state [SCENE_INTRO]\n";
  return "";
}

// Objects, active or not, that still belong to `scene`.
int ObjectsOf(engine::World& world, const engine::Scene* scene) {
  int n = 0;
  world.ForEachObject(
      [&](engine::GameObject& go) {
        n += go.scene() == scene;
        return true;
      },
      true);
  return n;
}

std::string Errors(const engine::CaptureSink& log) {
  std::string out;
  for (const engine::LogRecord& r : log.Records())
    if (r.level == engine::LogLevel::Error) out += r.text + "\n";
  return out;
}

class ContentScenes : public ::testing::TestWithParam<std::string> {};

}  // namespace

TEST(ContentSceneList, NamesTheCatalogueScenesAndRegistersThemAll) {
  engine::World world;
  RegisterContent();
  const std::set<std::string> names(ContentSceneNames().begin(), ContentSceneNames().end());
  EXPECT_EQ(names, (std::set<std::string>{Scenes::SplashScreen, Scenes::Global, Scenes::Shared_Code,
                                          Scenes::Shared_Theatre, Scenes::Shared_UI,
                                          Scenes::TellingTime, Scenes::Study}));
  for (const std::string& name : ContentSceneNames())
    EXPECT_TRUE(engine::SceneManager::HasScene(name)) << name;
  // The shared scenes named by the "SharedScenes" asset are among them, in load order.
  EXPECT_EQ(
      SceneUtils::GetSharedSceneNames(),
      (std::vector<std::string>{Scenes::Shared_Code, Scenes::Shared_Theatre, Scenes::Shared_UI}));
}

TEST_P(ContentScenes, LoadsRunsAndUnloadsCleanlyTwice) {
  const std::string name = GetParam();
  test_support::HeadlessGame game({.seed = 7});
  auto& [world, platform, log] = game;
  RegisterContent();

  // A room needs the run's services around it, as at start-up.
  const std::vector<std::string>& shared = SceneUtils::GetSharedSceneNames();
  const bool isShared = std::find(shared.begin(), shared.end(), name) != shared.end();
  if (name != Scenes::Global && !isShared) {
    for (const std::string& s : shared)
      ASSERT_NE(engine::SceneManager::LoadScene(s, engine::LoadSceneMode::Additive), nullptr) << s;
  }
  platform.RunFrames(2);
  // The landing room's first arrival lands the whole game and plays no lesson, so the pools of
  // the scenes that stay first grow on its second visit: that visit is the first one checked.
  if (name == Scenes::DefaultLandingScene) {
    ASSERT_NE(engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive), nullptr);
    platform.RunSeconds(3.f);
    ASSERT_TRUE(engine::SceneManager::UnloadScene(name));
    platform.RunFrames(3);
  }

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int before = world.objectCount() - PersistentObjects(world);
    engine::Scene* scene = engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive);
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(scene->rootCount() + PersistentObjects(world), 0);
    // Long enough for the landing room to open its curtains and play its first level's intro.
    platform.RunSeconds(12.f);

    ASSERT_TRUE(engine::SceneManager::UnloadScene(name));
    platform.RunFrames(3);
    EXPECT_EQ(engine::SceneManager::GetSceneByName(name), nullptr);
    // The global scene brings the whole game with it; every other scene leaves nothing but
    // its surviving managers.
    if (name != Scenes::Global) {
      EXPECT_EQ(ObjectsOf(world, scene), 0);
      const int after = world.objectCount() - PersistentObjects(world);
      // A room's first visit may grow the pools of the scenes that stay (the pointer overlay
      // keeps an icon for each of its markers); every load after it leaves the count as it was.
      if (round == 0 && !isShared)
        EXPECT_GE(after, before);
      else
        EXPECT_EQ(after, before);
    }
  }
  EXPECT_EQ(Errors(*log), AnnouncedErrors(name));
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ContentScenes, ::testing::ValuesIn(ContentSceneNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           return info.param;
                         });
