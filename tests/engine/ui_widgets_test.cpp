/*
 * Drives interface widgets with scripted touches and checks which component hears them. The
 * fixture sets up a PointerInputModule, the platform plays presses, moves and releases frame by
 * frame, and the module passes each touch to a handler on the topmost element hit or above it.
 * Handlers made here write to one shared list, while the engine's own button reports through
 * onClick. Input must be scheduled for frames that have not run yet, and nothing is delivered
 * until RunFrames passes them.
 */
#include "engine/ui_widgets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

// Shared by the handlers of a test, in the order they were called. The fixture empties it, since
// it outlives each test.
std::vector<std::string> pressed;

// Records presses and is not engine::Button; the tests name that one with its namespace. An entry
// reads name@x,pointer, so Front pressed at x = 150 by finger 0 gives "Front@150,0".
class Button : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& e) override {
    pressed.push_back(name() + "@" + std::to_string(static_cast<int>(e.position.x)) + "," +
                      std::to_string(e.pointerId));
  }
};

class UIWidgetsTest : public test_support::HeadlessGameTest {
 protected:
  UIWidgetsTest() {
    pressed.clear();
    engine::CreateGameObject("EventSystem")->AddComponent<engine::PointerInputModule>();
  }
  engine::Image* Panel(const std::string& name, engine::Rect r,
                       engine::Transform* parent = nullptr) {
    engine::GameObject* go = engine::CreateGameObject(name, parent);
    auto* image = go->AddComponent<engine::Image>();
    image->SetScreenRect(r);
    return image;
  }
  // Presses in the next frame, releases in the one after and runs both, so no finger is down when
  // it returns and taps can follow one another.
  void Tap(engine::Vector2 at) {
    platform.input().Press(platform.nextFrame(), at);
    platform.input().Release(platform.nextFrame() + 1);
    platform.RunFrames(2);
  }
};

}  // namespace

TEST_F(UIWidgetsTest, TheTopmostElementsHandlerHearsTheNewTouch) {
  engine::Image* back = Panel("Back", {0, 0, 400, 400});
  back->gameObject()->AddComponent<Button>();
  engine::Image* front = Panel("Front", {100, 100, 100, 100});
  front->gameObject()->AddComponent<Button>();
  // The first point lies in both panels but only Front hears it, the second lies in Back alone,
  // and the third misses both and adds nothing.
  Tap({150, 150});
  Tap({50, 50});
  Tap({900, 900});
  EXPECT_EQ(pressed, (std::vector<std::string>{"Front@150,0", "Back@50,0"}));
}

TEST_F(UIWidgetsTest, AHandlerAboveTheHitElementIsFound) {
  engine::GameObject* button = engine::CreateGameObject("Button");
  button->AddComponent<Button>();
  // The parent has a handler but no element, so the touch hits Label and has to travel up to find
  // it.
  Panel("Label", {0, 0, 100, 50}, button->transform());
  Tap({10, 10});
  EXPECT_EQ(pressed, (std::vector<std::string>{"Button@10,0"}));

  button->GetComponent<Button>()->SetEnabled(false);
  Tap({10, 10});
  EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(UIWidgetsTest, ACanvasGroupThatDoesNotBlockLetsTouchesThrough) {
  engine::Image* back = Panel("Back", {0, 0, 400, 400});
  back->gameObject()->AddComponent<Button>();
  engine::GameObject* overlay = engine::CreateGameObject("Overlay");
  auto* group = overlay->AddComponent<engine::CanvasGroup>();
  engine::Image* front = Panel("Front", {0, 0, 200, 200}, overlay->transform());
  front->gameObject()->AddComponent<Button>();
  // The same tap before and after the switch: only the group's flag differs, so it alone accounts
  // for the touch reaching Back.
  Tap({20, 20});
  group->blocksRaycasts = false;
  Tap({20, 20});
  EXPECT_EQ(pressed, (std::vector<std::string>{"Front@20,0", "Back@20,0"}));
  EXPECT_FALSE(front->IsRaycastHit({20, 20}));
}

TEST_F(UIWidgetsTest, GraphicsKeepColourAlphaAndText) {
  engine::GameObject* go = engine::CreateGameObject("Title");
  auto* label = go->AddComponent<engine::Label>();
  label->text = "<b>x2</b>";
  label->color = engine::Color(1, 0, 0, 1);
  // Replaces the fourth component and leaves red, green and blue as they were.
  label->SetAlpha(0.25f);
  EXPECT_EQ(label->color, engine::Color(1, 0, 0, 0.25f));
  EXPECT_TRUE(label->richText);
  auto* image = engine::CreateGameObject("Bar")->AddComponent<engine::Image>();
  EXPECT_EQ(image->fillAmount, 1.f);
  EXPECT_EQ(image->alpha(), 1.f);
}

TEST_F(UIWidgetsTest, AButtonClicksWhenTheTouchGoesDownAndUpOnIt) {
  engine::Image* panel = Panel("Play", {0, 0, 100, 100});
  auto* button = panel->gameObject()->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  // Gives the slides a real element to end or begin on, one that has no click handler.
  Panel("Elsewhere", {300, 300, 100, 100});

  struct Case {
    const char* what;
    engine::Vector2 down;
    engine::Vector2 up;
    int clicks;
  };
  const Case cases[] = {
      {"down and up on it", {50, 50}, {50, 50}, 1}, {"slid within it", {10, 10}, {90, 90}, 1},
      {"slid off it", {50, 50}, {350, 350}, 0},     {"slid onto it", {350, 350}, {50, 50}, 0},
      {"missed it", {700, 700}, {700, 700}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    clicks = 0;
    const uint64_t f = platform.nextFrame();
    platform.input().Press(f, c.down);
    platform.input().MoveTo(f + 1, c.up);
    platform.input().Release(f + 2);
    // Runs the press, the move, the release and one more frame, so each case ends with the finger
    // up.
    platform.RunFrames(4);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST_F(UIWidgetsTest, ANonInteractableOrDisabledButtonDoesNotClick) {
  engine::Image* panel = Panel("Play", {0, 0, 100, 100});
  auto* button = panel->gameObject()->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  button->interactable = false;
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  // Restored before the button is disabled, so that each switch is shown to stop the click by
  // itself.
  button->interactable = true;
  button->SetEnabled(false);
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  button->SetEnabled(true);
  // A click now shows that the earlier zeros came from the switches and not from a tap that
  // missed.
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UIWidgetsTest, AClickReachesTheHandlerAboveTheHitElementAndNotTheOneDestroyedMeanwhile) {
  engine::GameObject* holder = engine::CreateGameObject("Holder");
  auto* button = holder->AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  Panel("Label", {0, 0, 100, 50}, holder->transform());
  Tap({10, 10});
  EXPECT_EQ(clicks, 1);

  // Down on it, then the button goes before the touch comes up.
  const uint64_t f = platform.nextFrame();
  platform.input().Press(f, {10, 10});
  platform.input().Release(f + 2);
  // Runs the press alone; the release is still to come when the holder is destroyed. Afterwards
  // only the local counter is read, since button no longer points to a live component.
  platform.RunFrames(1);
  engine::Destroy(holder);
  platform.RunFrames(3);
  EXPECT_EQ(clicks, 1);
}
