/*
 * Tests the manager that boots the game: it loads the shared scenes and TellingTime, switches the
 * game state on pause, focus loss and quit, and registers the debug menu pages. The fixture
 * replaces the real scenes with small builders and supplies the list of shared scenes as a
 * resource. Creation and start are separate steps here: the state and the debug pages are set up
 * on creation, while the scene loads are requested in the first frame after it.
 */
#include "core/flow/global_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_status.h"
#include "core/scene_group_scriptable_object.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/resources.h"
#include "presentation/character_movement_manager.h"
#include "tests/support/headless_game.h"

namespace {

// Resources outlive a single test, so they are cleared both before the setup and in the
// destructor. Otherwise a list registered here could leak into the next test.
class GlobalManagerTest : public test_support::HeadlessGameTest {
 protected:
  GlobalManagerTest() {
    engine::Resources::Clear();
    auto shared = std::make_shared<SceneGroupScriptableObject>();
    // The list holds asset paths, but the scenes are registered below by bare name: the path
    // ending in App/Shared_UI.scene has to load Shared_UI.
    shared->SceneGroupNames = {"Assets/_Scenes/App/Shared_UI.scene",
                               "Assets/_Scenes/App/Shared_Theatre.scene"};
    engine::Resources::Register("SharedScenes", shared);
    for (const char* name : {"Shared_UI", "Shared_Theatre", "TellingTime"}) {
      // marker is captured by value because the builder runs long after this loop iteration has
      // ended.
      std::string marker = std::string(name) + "Root";
      engine::SceneManager::RegisterScene(
          name, [marker](engine::Scene&) { engine::CreateGameObject(marker); });
    }
    engine::SceneManager::RegisterScene("Global", [](engine::Scene&) {
      engine::CreateGameObject("GlobalManager")->AddComponent<GlobalManager>();
    });
  }
  ~GlobalManagerTest() override { engine::Resources::Clear(); }

  // Returns the names in load order, so comparisons with it check the sequence as well as the set.
  std::vector<std::string> LoadedNames() {
    std::vector<std::string> out;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
      out.push_back(engine::SceneManager::GetSceneAt(i)->name());
    return out;
  }
};

}  // namespace

TEST_F(GlobalManagerTest, LoadsTheSharedScenesAndMakesTellingTimeActive) {
  engine::SceneManager::LoadScene("Global");
  EXPECT_EQ(GameStatus::GetInstance().CurrentScene(), "");
  platform.RunFrames(1);  // start hook: the loads are requested
  // The current scene is recorded when the load is requested. The active scene stays Global until
  // the load has completed.
  EXPECT_EQ(GameStatus::GetInstance().CurrentScene(), "TellingTime");
  EXPECT_EQ(GameStatus::GetInstance().PreviousScene(), "");
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Global");
  // Three loads are pending, so three frames finish them. TellingTime comes last and becomes
  // active on completion.
  platform.RunFrames(3);  // one asynchronous operation completes per frame
  EXPECT_EQ(LoadedNames(),
            (std::vector<std::string>{"Global", "Shared_UI", "Shared_Theatre", "TellingTime"}));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "TellingTime");
}

TEST_F(GlobalManagerTest, StartsNoLoadForScenesAlreadyLoaded) {
  for (const char* name : {"Shared_UI", "Shared_Theatre", "TellingTime"})
    engine::SceneManager::LoadScene(name);
  // Remembered so that the test can show the active scene is untouched when nothing needs loading.
  engine::Scene* active = engine::SceneManager::GetActiveScene();
  engine::SceneManager::LoadScene("Global");
  platform.RunFrames(5);
  EXPECT_EQ(LoadedNames(),
            (std::vector<std::string>{"Shared_UI", "Shared_Theatre", "TellingTime", "Global"}));
  EXPECT_EQ(engine::SceneManager::GetActiveScene(), active);  // no completion callback ran
  // The status is updated even though no load was started.
  EXPECT_EQ(GameStatus::GetInstance().CurrentScene(), "TellingTime");
  EXPECT_EQ(GameStatus::GetInstance().PreviousScene(), "");
}

TEST_F(GlobalManagerTest, LoadsOnlyTheMissingSharedScene) {
  engine::SceneManager::LoadScene("Shared_Theatre");
  engine::SceneManager::LoadScene("Global");
  // One frame for the start hook and two for the missing scenes; the fourth is spare. Shared_UI
  // ends up after Global because Shared_Theatre was already there.
  platform.RunFrames(4);
  EXPECT_EQ(LoadedNames(),
            (std::vector<std::string>{"Shared_Theatre", "Global", "Shared_UI", "TellingTime"}));
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "TellingTime");
}

TEST_F(GlobalManagerTest, FocusAndPauseRestoreTheStateTheyFound) {
  engine::SceneManager::LoadScene("Global");
  GameStatus& status = GameStatus::GetInstance();
  // A state other than the initial RESUMED, so that a restore to a fixed default would be noticed.
  status.SetCurrentState(GameStatus::State::LOADING);
  log->Clear();
  // Focus loss and pause overlap, as they do when a phone sends the game to the background. The
  // second one must not save PAUSED as the state to return to.
  platform.SetFocus(false);
  platform.SetPaused(true);
  EXPECT_EQ(status.CurrentState(), GameStatus::State::PAUSED);
  platform.SetPaused(false);
  platform.SetFocus(true);
  EXPECT_EQ(status.CurrentState(), GameStatus::State::LOADING);
  EXPECT_EQ(log->Count("Setting State: PAUSED"), 2);
  // Both retrievals name LOADING, so the state saved first survived the second pause.
  EXPECT_EQ(log->Count("Retrieving previous State: LOADING"), 2);

  platform.Quit();
  EXPECT_TRUE(log->Contains("Setting State: FINISHED"));
  EXPECT_EQ(status.CurrentState(), GameStatus::State::FINISHED);
}

TEST_F(GlobalManagerTest, WithoutItsCreationHookNothingChangesTheState) {
  // An inactive object's manager has not taken the game state yet.
  engine::GameObject* go = engine::CreateGameObject("Holder");
  go->SetActive(false);
  GlobalManager* manager = go->AddComponent<GlobalManager>();
  // The creation hook has not run on the inactive object, so the call must cope with a game state
  // that was never taken, and leave the state at RESUMED.
  manager->GamePaused(true);
  EXPECT_EQ(GameStatus::GetInstance().CurrentState(), GameStatus::State::RESUMED);
  EXPECT_TRUE(VTDebugMenuManager::initialMenus().empty());
}

TEST_F(GlobalManagerTest, RegistersTheFeaturePagesInOrderOnCreation) {
  engine::SceneManager::LoadScene("Global");
  std::vector<std::string> titles;
  for (auto& page : VTDebugMenuManager::initialMenus()) titles.push_back(page->MenuName);
  // Order matters, because pages are picked by index below: 0 is General and 5 is Relativtiy. The
  // titles are compared exactly as they are spelled in the menu.
  ASSERT_EQ(titles, (std::vector<std::string>{"General", "Player Status", "Telling Time",
                                              "Experiencing Time", "Outfit Menu", "Relativtiy"}));

  auto general = VTDebugMenuManager::initialMenus()[0];
  const std::string r = "\n\r";
  // The text and the buttons are read after OnShow(), which fills the page.
  general->OnShow();
  EXPECT_EQ(general->textAreaText(), "Quorin NavMesh movement enabled: True" + r +
                                         "Quorin 8-way movement enabled: True" + r);
  ASSERT_EQ(general->navButtons().size(), 3u);
  EXPECT_EQ(general->navButtons()[1]->navBtnText(), "Toggle NavMesh\nMovement");
  EXPECT_EQ(general->navButtons()[2]->navBtnText(), "Toggle 8-way\nMovement");
  // A press flips the static flag and rewrites the page text at once, without another OnShow().
  general->navButtons()[1]->Press();
  EXPECT_FALSE(CharacterMovementManager::ENABLE_NAV_MESH_MOVEMENT);
  EXPECT_EQ(general->textAreaText(), "Quorin NavMesh movement enabled: False" + r +
                                         "Quorin 8-way movement enabled: True" + r);
  general->navButtons()[2]->Press();
  EXPECT_FALSE(CharacterMovementManager::ENABLE_8_WAY_MOVEMENT);
  // A second press on each button turns its flag back on, which shows that they toggle rather than
  // just switch off.
  general->navButtons()[1]->Press();
  general->navButtons()[2]->Press();
  EXPECT_TRUE(CharacterMovementManager::ENABLE_NAV_MESH_MOVEMENT);
  EXPECT_TRUE(CharacterMovementManager::ENABLE_8_WAY_MOVEMENT);

  auto relativity = VTDebugMenuManager::initialMenus()[5];
  relativity->OnShow();
  EXPECT_EQ(relativity->textAreaText(), "Has seen full sequence: False");
  ASSERT_EQ(relativity->navButtons().size(), 3u);
  EXPECT_EQ(relativity->navButtons()[1]->navBtnText(), "Refresh Info");
  EXPECT_EQ(relativity->navButtons()[2]->navBtnText(), "Toggle\n\rHas Seen");
  relativity->navButtons()[2]->Press();
  EXPECT_EQ(relativity->textAreaText(), "Has seen full sequence: True");
  // The toggle is stored in the preferences as the integer 1, not just shown on the page.
  EXPECT_EQ(engine::Preferences::GetInt("RelativitySequenceActivity"), 1);
}
