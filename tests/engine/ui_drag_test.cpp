/*
 * Sends scripted touches and direct calls through DragInputModule and checks which drag handler
 * hears them. A handler is chosen where the touch goes down, on the hit element or above it, and
 * keeps the drag until it ends. The fixture supplies the module and panels with a screen rectangle
 * to hit.
 */
#include "engine/ui_drag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui_widgets.h"
#include "tests/support/headless_game.h"

namespace {

class Handle : public engine::Component, public engine::IDragHandler {
 public:
  // Notes the object's name and the position cut to whole numbers, so one string shows who heard
  // the event and where.
  void OnDrag(const engine::PointerEventData& e) override {
    heard.push_back(name() + "@" + std::to_string(static_cast<int>(e.position.x)) + "," +
                    std::to_string(static_cast<int>(e.position.y)));
  }
  std::vector<std::string> heard;
};

class UIDragTest : public test_support::HeadlessGameTest {
 protected:
  UIDragTest() {
    module = engine::CreateGameObject("EventSystem")->AddComponent<engine::DragInputModule>();
  }
  engine::Image* Panel(const std::string& name, engine::Rect r,
                       engine::Transform* parent = nullptr) {
    auto* image = engine::CreateGameObject(name, parent)->AddComponent<engine::Image>();
    image->SetScreenRect(r);
    return image;
  }
  engine::DragInputModule* module = nullptr;
};

}  // namespace

TEST_F(UIDragTest, TheHandlerWhereTheTouchWentDownHearsEveryMoveWithItsPosition) {
  Handle* handle = Panel("Handle", {0, 0, 100, 100})->gameObject()->AddComponent<Handle>();
  // 300 by 30 over 3 moves is 100 by 10 a move, so the first is heard at (150, 60); the press
  // itself is not heard.
  platform.input().Drag(platform.nextFrame(), {50, 50}, {350, 80}, 3);
  platform.RunFrames(6);
  // The finger leaves the handle's rectangle on the way: the drag stays with it.
  EXPECT_EQ(handle->heard,
            (std::vector<std::string>{"Handle@150,60", "Handle@250,70", "Handle@350,80"}));
  EXPECT_EQ(module->activeDragCount(), 0);
}

TEST_F(UIDragTest, AHandlerAboveTheHitElementIsFoundAndNothingOutsideStartsADrag) {
  engine::GameObject* slider = engine::CreateGameObject("Slider");
  Handle* handle = slider->AddComponent<Handle>();
  Panel("Knob", {0, 0, 50, 50}, slider->transform());
  // Begins outside the knob and ends on it: passing over an element must not start a drag.
  platform.input().Drag(platform.nextFrame(), {500, 500}, {10, 10}, 2);
  platform.RunFrames(4);
  EXPECT_TRUE(handle->heard.empty());
  platform.input().Drag(platform.nextFrame(), {10, 10}, {30, 10}, 1);
  platform.RunFrames(3);
  EXPECT_EQ(handle->heard, std::vector<std::string>{"Slider@30,10"});
}

TEST_F(UIDragTest, ADisabledOrDestroyedHandlerHearsNothingMore) {
  Handle* handle = Panel("Handle", {0, 0, 100, 100})->gameObject()->AddComponent<Handle>();
  // Calls the module directly, without a scripted finger, so that the handler can be changed
  // between two moves.
  EXPECT_TRUE(module->BeginDrag(0, {10, 10}));
  module->Drag(0, {20, 10});
  module->Drag(0, {20, 10});  // no move: no event
  handle->SetEnabled(false);
  module->Drag(0, {30, 10});
  EXPECT_EQ(handle->heard, std::vector<std::string>{"Handle@20,10"});
  handle->SetEnabled(true);
  engine::Destroy(handle->gameObject());
  platform.RunFrames(1);
  module->Drag(0, {40, 10});  // its handle reads none: no call, no crash
  // The drag outlives its handler and stays counted until EndDrag.
  EXPECT_EQ(module->activeDragCount(), 1);
  module->EndDrag(0);
  EXPECT_EQ(module->activeDragCount(), 0);
}

TEST_F(UIDragTest, TheTriggerHandsDragsToItsListeners) {
  auto* trigger =
      Panel("Handle", {0, 0, 100, 100})->gameObject()->AddComponent<engine::DragEventTrigger>();
  std::vector<float> xs;
  trigger->onDrag.Add([&](const engine::PointerEventData& e) { xs.push_back(e.position.x); });
  platform.input().Drag(platform.nextFrame(), {10, 10}, {70, 10}, 2);
  platform.RunFrames(4);
  // Two moves of 30 from x = 10 give 40 and 70.
  EXPECT_EQ(xs, (std::vector<float>{40.f, 70.f}));
}
