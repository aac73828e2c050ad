/*
 * Tests a menu card that takes its title from the current scene and stays visible until its parts
 * have moved out. The fixture builds the card with one moving banner and a title label, then lets
 * the initial hide finish. Tests call OnShow and OnHide directly and step time by 0.25 s.
 */
#include "ui/scene_title_card.h"

#include <gtest/gtest.h>

#include "core/game_status.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"
#include "tests/ui/menu_test_support.h"

namespace {

class SceneTitleCardTest : public test_support::HeadlessGameTest {
 protected:
  SceneTitleCardTest() : HeadlessGameTest({.step = 0.25f}) {
    card = test_support::BuildMenu<SceneTitleCard>("SceneTitleCard", [](SceneTitleCard& m) {
      test_support::MenuElement(m.transform(), "Banner", 0.5f, 0.5f);
      m.sceneTitle =
          engine::CreateGameObject("SceneName_text", m.transform())->AddComponent<engine::Label>();
    });
    // The hide every menu gets as it registers runs out first.
    platform.RunSeconds(1.f);
  }
  SceneTitleCard* card = nullptr;
};

}  // namespace

TEST_F(SceneTitleCardTest, ShowsTheTitleOfTheSceneBeingEntered) {
  struct Case {
    const char* scene;
    const char* title;
  };
  const Case cases[] = {{"Study", "Sagacious Stage"},
                        {"TellingTime", "The Cadence of Clocks"},
                        {"Clockwork", "The Sensation of Seconds"},
                        {"Relativity", "The Regard of Relativity"},
                        {"Shop", "The Vault!"},
                        {"Global", "?"}};
  // The same card is reused without a hide between rows, so each OnShow has to replace the
  // previous row's title.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    GameStatus::GetInstance().SetCurrentScene(c.scene);
    card->OnShow();
    EXPECT_TRUE(card->IsVisible());
    EXPECT_EQ(card->sceneTitle->text, c.title);
  }
}

TEST_F(SceneTitleCardTest, HidesAfterItsPartsHaveMovedOut) {
  card->OnShow();
  platform.RunSeconds(1.f);
  EXPECT_EQ(card->moveElements[0]->CurentTransitionState(),
            TransitionElement::ETransitionState::IN);
  card->OnHide();
  // At 0.25 s the banner is still moving, so the card must remain visible; by 0.75 s the move is
  // over.
  platform.RunSeconds(0.25f);
  EXPECT_TRUE(card->IsVisible());
  platform.RunSeconds(0.5f);
  EXPECT_FALSE(card->IsVisible());
}
