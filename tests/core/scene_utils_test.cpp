/*
 * Covers looking up scenes by path and by name, and the group of shared scenes. An asset
 * registered as SharedScenes lists scene paths; these are reduced to names once, kept for the run
 * and compared with what the scene manager has loaded. A test must therefore register its group
 * before the first call that reads it.
 */
#include "core/scene_utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene_group_scriptable_object.h"
#include "engine/engine.h"
#include "engine/resources.h"
#include "tests/support/headless_game.h"

namespace {

class SceneUtilsTest : public test_support::HeadlessGameTest {
 protected:
  SceneUtilsTest() {
    // Cleared before and after each test, so that a group registered by one cannot reach the test
    // that expects none.
    engine::Resources::Clear();
    // The builders are empty: only the loaded state of these scenes matters here.
    for (const char* name : {"Shared_UI", "Shared_Code", "Study"})
      engine::SceneManager::RegisterScene(name, [](engine::Scene&) {});
  }
  ~SceneUtilsTest() override { engine::Resources::Clear(); }
  void SetShared(std::vector<std::string> paths) {
    auto asset = std::make_shared<SceneGroupScriptableObject>();
    asset->SceneGroupNames = std::move(paths);
    engine::Resources::Register("SharedScenes", asset);
  }
};

}  // namespace

TEST_F(SceneUtilsTest, SceneNameIsTheTextBetweenTheLastSlashAndTheLastDot) {
  struct Case {
    const char* path;
    const char* name;
  };
  // A name needs a dot after the last slash. "Fol.der/Study" has its only dot in the folder part
  // and gives nothing, while "Shared_UI.v2.scene" is cut at the final dot and keeps ".v2".
  const Case cases[] = {{"Assets/_Scenes/App/Study.scene", "Study"},
                        {"Study.scene", "Study"},
                        {"a/b.c/Shared_UI.v2.scene", "Shared_UI.v2"},
                        {"/.scene", ""},
                        {"Folder/Study", ""},
                        {"Fol.der/Study", ""},
                        {"", ""}};
  for (const Case& c : cases) {
    log->Clear();
    EXPECT_EQ(SceneUtils::GetSceneNameFromPath(c.path), c.name) << c.path;
  }
  log->Clear();
  SceneUtils::GetSceneNameFromPath("Folder/Study");
  EXPECT_TRUE(log->Contains("SceneUtils: Not a scene path [Folder/Study]"));
}

TEST_F(SceneUtilsTest, SharedScenesAreReadOnceAndInvalidEntriesDropped) {
  // The middle entry has no extension, so no name can be taken from it; the others keep their
  // order.
  SetShared({"Assets/_Scenes/App/Shared_UI.scene", "Assets/_Scenes/App/Broken",
             "Assets/_Scenes/App/Shared_Code.scene"});
  EXPECT_EQ(SceneUtils::GetSharedSceneNames(),
            (std::vector<std::string>{"Shared_UI", "Shared_Code"}));
  SetShared({"Assets/_Scenes/App/Study.scene"});  // the cache is kept for the run
  EXPECT_EQ(SceneUtils::GetSharedSceneNames(),
            (std::vector<std::string>{"Shared_UI", "Shared_Code"}));

  EXPECT_FALSE(SceneUtils::AreAllSharedScenesLoaded());
  engine::SceneManager::LoadScene("Shared_UI");
  EXPECT_FALSE(SceneUtils::AreAllSharedScenesLoaded());
  engine::SceneManager::LoadScene("Shared_Code");
  EXPECT_TRUE(SceneUtils::AreAllSharedScenesLoaded());
  EXPECT_TRUE(SceneUtils::IsSceneLoadedByPath("Assets/_Scenes/App/Shared_Code.scene"));
  EXPECT_FALSE(SceneUtils::IsSceneLoadedByName("Study"));
}

TEST_F(SceneUtilsTest, AnEmptyGroupCountsAsAllLoaded) {
  SetShared({});
  EXPECT_TRUE(SceneUtils::AreAllSharedScenesLoaded());
}

TEST_F(SceneUtilsTest, AMissingGroupIsReportedAndCountsAsEmpty) {
  EXPECT_TRUE(SceneUtils::GetSharedSceneNames().empty());
  EXPECT_TRUE(log->Contains("SceneUtils: Unable to load scene group [SharedScenes]"));
}

TEST_F(SceneUtilsTest, LoadedScenesAreListedByPathInLoadOrder) {
  EXPECT_EQ(SceneUtils::GetCurrentSceneCSVList(), "");
  EXPECT_EQ(SceneUtils::GetLoadedScene("Study"), nullptr);
  // Loading adds a scene beside those already loaded, so Study is still there after Shared_UI.
  engine::SceneManager::LoadScene("Study");
  engine::SceneManager::LoadScene("Shared_UI");
  ASSERT_NE(SceneUtils::GetLoadedScene("Study"), nullptr);
  EXPECT_EQ(SceneUtils::GetLoadedScene("Study")->name(), "Study");
  // The list gives full paths although the scenes were registered and loaded by bare name.
  EXPECT_EQ(SceneUtils::GetCurrentSceneCSVList(),
            "Assets/_Scenes/App/Study.scene,Assets/_Scenes/App/Shared_UI.scene");
  engine::SceneManager::UnloadScene("Study");
  EXPECT_FALSE(SceneUtils::IsSceneLoadedByName("Study"));
}
