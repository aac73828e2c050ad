/*
 * Follows the guide through a room change: OutroFinished must send it to the front, and the next
 * SceneReady must send it back once moveBackDelay has passed. No rig is loaded, so the requests
 * are read from the log rather than from movement.
 */
#include "core/flow/character_position_controller.h"

#include <gtest/gtest.h>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/support/headless_game.h"

TEST(CharacterPositionController, SendsTheGuideForwardForTheOutroAndBackWhenTheNextRoomIsReady) {
  test_support::HeadlessGame game({.step = 0.05f});
  auto& [world, platform, log] = game;
  engine::CreateGameObject("QuorinAnimationManager")->AddComponent<QuorinAnimationManager>();
  auto* position = engine::CreateGameObject("CharacterPositionController")
                       ->AddComponent<CharacterPositionController>();
  position->moveBackDelay = 0.5f;
  position->moveFrontDelay = 0.f;
  // With no rig loaded the guide's queue says what it was asked and does nothing.
  EventManager::SceneEvents().OutroFinished();
  platform.RunFrames(1);
  EXPECT_TRUE(log->ContainsSubstring("[Dynamic-isFront:True]"));
  EventManager::SceneEvents().SceneReady();
  // The back delay is 0.5 s. At 0.4 s the request must still be missing, and after 0.2 s more, 0.6
  // s in total, it must have been made.
  platform.RunSeconds(0.4f);
  EXPECT_FALSE(log->ContainsSubstring("[Dynamic-isFront:False]"));
  platform.RunSeconds(0.2f);
  EXPECT_TRUE(log->ContainsSubstring("[Dynamic-isFront:False]"));
}
