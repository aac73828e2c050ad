/*
 * Checks the swap made when the game starts: exterior objects are destroyed and exterior scripts
 * disabled, while interior objects and scripts are switched on. The manager acts on the
 * GameStarted event and works through lists that the tests fill by hand. Those lists may hold null
 * or destroyed entries, which have to be passed over.
 */
#include "core/theatre_manager.h"

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

// Has no behaviour of its own; only its enabled flag is looked at.
class Marker : public engine::Component {};

}  // namespace

TEST(TheatreManager, GameStartSwapsTheExteriorForTheInterior) {
  test_support::HeadlessGame game;
  auto& [world, platform, log] = game;
  engine::GameObject* outside = engine::CreateGameObject("Outside");
  engine::Ref<engine::GameObject> gone(engine::CreateGameObject("Gone"));
  engine::GameObject* inside = engine::CreateGameObject("Inside");
  inside->SetActive(false);
  Marker* outsideScript = engine::CreateGameObject("OutsideScript")->AddComponent<Marker>();
  Marker* insideScript = engine::CreateGameObject("InsideScript")->AddComponent<Marker>();
  insideScript->SetEnabled(false);
  engine::Destroy(gone.get());
  // Lets the destruction finish, so the list receives a dead handle and not an object still on its
  // way out.
  platform.RunFrames(1);

  TheatreManager* theatre = TheatreManager::Instance();
  theatre->exteriorObjects = {outside, gone, nullptr};
  theatre->exteriorMonobehaviours = {outsideScript};
  theatre->interiorObjects = {inside};
  theatre->interiorMonobehaviours = {insideScript, nullptr};

  EventManager::GameEvents().GameStarted();
  EXPECT_TRUE(GameStatus::GetInstance().GameStarted());
  EXPECT_FALSE(outside->activeSelf());
  // Destruction is only pending at this point; the list entry reads null after the next frame.
  EXPECT_TRUE(outside->IsDestroying());
  EXPECT_FALSE(outsideScript->enabled());
  EXPECT_TRUE(inside->activeSelf());
  EXPECT_TRUE(insideScript->enabled());
  platform.RunFrames(1);
  EXPECT_EQ(theatre->exteriorObjects[0], nullptr);

  // A later start finds the exterior gone and switches the interior on again.
  inside->SetActive(false);
  EventManager::GameEvents().GameStarted();
  EXPECT_TRUE(inside->activeSelf());
}

TEST(TheatreManager, ListensOnlyWhileEnabled) {
  engine::World world;
  engine::GameObject* inside = engine::CreateGameObject("Inside");
  inside->SetActive(false);
  TheatreManager* theatre = TheatreManager::Instance();
  theatre->interiorObjects = {inside};
  // While disabled the manager misses the event altogether: enabling it later does not replay it,
  // so a second start is raised.
  theatre->SetEnabled(false);
  EventManager::GameEvents().GameStarted();
  EXPECT_FALSE(inside->activeSelf());
  theatre->SetEnabled(true);
  EventManager::GameEvents().GameStarted();
  EXPECT_TRUE(inside->activeSelf());
}
