/*
 * Checks that activating the shared theatre's controller also activates the curtains, and that one
 * prop sound request plays every prop not marked disabled.
 */
#include "core/flow/shared_scene_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/events/event_manager.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

TEST(SharedSceneControl, BringsTheCurtainsInAndSoundsEveryEnabledPropAtAnyRequest) {
  test_support::HeadlessGame game({.step = 0.05f});
  auto& [world, platform, log] = game;
  engine::GameObject* curtains = engine::CreateGameObject("Curtains");
  curtains->SetActive(false);
  engine::GameObject* go = engine::CreateGameObject("SharedSceneControl");
  // Kept inactive until the curtains and props are assigned, so the controller finds them in place
  // when it is activated.
  go->SetActive(false);
  auto* theatre = go->AddComponent<SharedSceneControl>();
  theatre->curtains = curtains;
  std::vector<engine::AudioSource*> sources;
  // The disabled prop sits between two enabled ones, so stopping at it would leave the last
  // silent.
  for (bool disabled : {false, true, false}) {
    auto* source =
        engine::CreateGameObject("Prop", go->transform())->AddComponent<engine::AudioSource>();
    source->SetClip(std::make_shared<engine::AudioClip>("ClockTick", 0.3f));
    theatre->sharedProps.push_back({source, disabled});
    sources.push_back(source);
  }
  go->SetActive(true);
  EXPECT_TRUE(curtains->activeSelf());

  // The requested name matches no prop here, yet both enabled props must sound.
  EventManager::SoundEvents().PlayPropSound("AnythingAtAll", 0.2f);
  platform.RunSeconds(0.3f);
  EXPECT_TRUE(sources[0]->isPlaying());
  EXPECT_FALSE(sources[1]->isPlaying());
  EXPECT_TRUE(sources[2]->isPlaying());
}
