// The sync points: a pause, a loss of focus, a quit and every scene load and unload put every
// committed change into the store's file itself, as another connection reading the file alone
// (without its log) sees.
#include "engine/preferences_sync.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"
#include "engine/preferences.h"
#include "engine/scene.h"
#include "tests/support/store_files.h"

namespace {

using store_files::QueryFileAlone;
using store_files::TempDir;

constexpr const char* kCoins = "SELECT value FROM preferences WHERE key = 'PlayerCoins'";

}  // namespace

TEST(PreferencesSync, EachSyncPointPutsTheChangesIntoTheFile) {
  struct Case {
    const char* name;
    std::function<void(engine::HeadlessPlatform&)> act;
  };
  const std::vector<Case> cases = {
      {"pause", [](engine::HeadlessPlatform& p) { p.SetPaused(true); }},
      {"focus lost", [](engine::HeadlessPlatform& p) { p.SetFocus(false); }},
      {"quit", [](engine::HeadlessPlatform& p) { p.Quit(); }},
      {"scene loaded",
       [](engine::HeadlessPlatform&) {
         engine::SceneManager::LoadScene("Room", engine::LoadSceneMode::Additive);
       }},
      {"scene loaded asynchronously",
       [](engine::HeadlessPlatform& p) {
         engine::SceneManager::LoadSceneAsync("Room", engine::LoadSceneMode::Additive);
         // An asynchronous load finishes while frames run, so two are run before the file is
         // looked at.
         p.RunFrames(2);
       }},
      {"scene unloaded",
       [](engine::HeadlessPlatform&) { engine::SceneManager::UnloadScene("Hall"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir / "preferences.sqlite";
    engine::Preferences::SetStore(engine::SqlitePreferences::Open(path));
    {
      // The world and platform end before the store is taken away, so anything they do on the way
      // out still has a store.
      engine::World world;
      engine::HeadlessPlatform platform(world);
      for (const char* name : {"Hall", "Room"})
        engine::SceneManager::RegisterScene(name, [](auto&) {});
      // Hall is loaded before the value is set because a load is itself a sync point; the other
      // way round, the value would already be in the file and the next check would fail.
      engine::SceneManager::LoadScene("Hall", engine::LoadSceneMode::Additive);
      engine::Preferences::SetInt("PlayerCoins", 680);
      platform.RunFrames(1);
      // One plain frame must not have synced, or the check after the act would prove nothing.
      ASSERT_EQ(QueryFileAlone(path, kCoins), "<none>");  // in the log only
      c.act(platform);
      EXPECT_EQ(QueryFileAlone(path, kCoins), "680");
    }
    // Taking the store away closes it before the folder is removed at the end of the loop pass.
    engine::Preferences::SetStore(nullptr);
  }
}

TEST(PreferencesSync, OrdinaryFramesAndComingBackLeaveTheChangesInTheLog) {
  TempDir dir;
  const std::string path = dir / "preferences.sqlite";
  engine::Preferences::SetStore(engine::SqlitePreferences::Open(path));
  {
    engine::World world;
    engine::HeadlessPlatform platform(world);
    engine::Preferences::SetInt("PlayerCoins", 680);
    platform.RunFrames(10);
    // These are the opposites of two sync points: SetPaused(true) and SetFocus(false) fold the log
    // into the file, while these calls leave it alone.
    platform.SetPaused(false);
    platform.SetFocus(true);
    EXPECT_EQ(QueryFileAlone(path, kCoins), "<none>");
  }
  engine::Preferences::SetStore(nullptr);
}
