/*
 * Checks a slide-to-confirm control from its move-in to the confirmation. Once shown and fully in,
 * it waits for the player while the handle drifts left; dragging the handle to the right end
 * confirms exactly once. The handle's x runs from -200 to 200, and the text mask's width follows
 * it as 200 - x, kept between 1 and 320. Most tests call the drag handler directly, and one sends
 * a simulated touch through the input module.
 */
#include "ui/collect_slider.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/hop_wobble_object.h"
#include "engine/engine.h"
#include "engine/ui_drag.h"
#include "engine/ui_layout.h"
#include "tests/support/headless_game.h"
#include "ui/move_element_in.h"

namespace {

// A slider as the level-complete menu holds it: the control moves in over half a second; the
// handle (100 units wide, at the panel's centre) carries the drag binding.
class CollectSliderTest : public test_support::HeadlessGameTest {
 protected:
  CollectSliderTest() : HeadlessGameTest({.step = 0.125f}) {
    engine::Screen::SetSize(1280, 720);
    // Turns simulated touches into drag events; tests that call the handler themselves do not
    // depend on it.
    engine::CreateGameObject("EventSystem")->AddComponent<engine::DragInputModule>();
    engine::GameObject* panel = engine::CreateGameObject("CollectSlider");
    panel->transform()->SetPosition({640, 100, 0});
    slider = panel->AddComponent<CollectSlider>();
    auto* move = panel->AddComponent<MoveElementIn>();
    move->transitionTimeIn = 0.5f;
    move->transitionTimeOut = 0.25f;
    move->inPosition = {640, 100, 0};
    move->outPosition = {640, -200, 0};
    // Starts outside, so that showing the control has a move-in to play.
    move->SetToOutPosition();
    engine::GameObject* maskGo = engine::CreateGameObject("TextMask", panel->transform());
    mask = maskGo->AddComponent<engine::UIElement>();
    mask->size = {320, 60};
    auto* maskMove = maskGo->AddComponent<MoveElementIn>();
    engine::GameObject* handleGo = engine::CreateGameObject("Handle", panel->transform());
    handle = handleGo->AddComponent<engine::Image>();
    handle->size = {100, 100};
    // Binds the same handler that DragBy calls, so both routes run the same code.
    handleGo->AddComponent<engine::DragEventTrigger>()->onDrag.Add(
        slider, &CollectSlider::OnCollectSliderDragged);
    hint =
        engine::CreateGameObject("Arrow", handleGo->transform())->AddComponent<HopWobbleObject>();
    slider->collectSliderTransition = move;
    slider->collectSliderTextMaskTransition = maskMove;
    slider->collectSliderTrans = handle;
    slider->sliderTextMaskTrans = mask;
    slider->sliderHops = {engine::Ref<HopWobbleObject>(hint)};
    slider->OnSliderConfirmedCallback = [this] { ++confirmed; };
  }
  float X() const { return engine::UILayout::AnchoredX(*handle); }
  float MaskWidth() const { return engine::UILayout::Width(*mask); }
  // Shows the control and waits out its move-in.
  void ShowAndWait() {
    slider->ShowCollectSlider();
    platform.RunSeconds(0.5f);
    ASSERT_TRUE(slider->isWaitingForCollectSlider);
  }
  // Two drag events of one drag within the same frame, `pixels` apart.
  void DragBy(float pixels) {
    // The first event only gives the drag its reference point; the handle moves by the difference
    // that the second one brings.
    slider->OnCollectSliderDragged({0, {100, 50}, nullptr});
    slider->OnCollectSliderDragged({0, {100 + pixels, 50}, nullptr});
  }

  CollectSlider* slider = nullptr;
  engine::UIElement* mask = nullptr;
  engine::Image* handle = nullptr;
  HopWobbleObject* hint = nullptr;
  int confirmed = 0;
};

}  // namespace

TEST_F(CollectSliderTest, AShownHandleWaitsForTheMoveInThenDriftsToTheLeftEndInOneSecond) {
  slider->ShowCollectSlider();
  EXPECT_EQ(X(), 0.f);
  EXPECT_EQ(MaskWidth(), 200.f);
  EXPECT_FALSE(hint->enabled());
  // One frame short of the 0.5 s move-in: no waiting, no drift and no hint yet.
  platform.RunSeconds(0.375f);
  EXPECT_FALSE(slider->isWaitingForCollectSlider);
  EXPECT_EQ(X(), 0.f);
  platform.RunSeconds(0.125f);
  EXPECT_TRUE(slider->isWaitingForCollectSlider);
  EXPECT_TRUE(hint->enabled());
  platform.RunSeconds(0.5f);
  // The drift covers 200 units a second: half a second takes x from 0 to -100 and the mask to 300.
  EXPECT_EQ(X(), -100.f);
  EXPECT_EQ(MaskWidth(), 300.f);
  platform.RunSeconds(0.5f);
  EXPECT_EQ(X(), -200.f);
  // 200 - (-200) would be 400, but the mask never grows past its full 320.
  EXPECT_EQ(MaskWidth(), 320.f);
  platform.RunSeconds(0.5f);
  EXPECT_EQ(X(), -200.f);
}

TEST_F(CollectSliderTest, ADragIsReadInUnitsOfAScreen1440High) {
  ShowAndWait();
  DragBy(36.f);  // 36 pixels of 720
  // The scale is 1440 / 720 = 2, so 36 pixels move the handle 72 units and leave the mask 200 - 72
  // = 128 wide.
  EXPECT_FLOAT_EQ(X(), 72.f);
  EXPECT_FLOAT_EQ(MaskWidth(), 128.f);
  EXPECT_FALSE(hint->enabled());
  EXPECT_EQ(confirmed, 0);
}

TEST_F(CollectSliderTest, AHandleLetGoAt170SlidesBackAt200UnitsASecond) {
  ShowAndWait();
  DragBy(85.f);
  ASSERT_FLOAT_EQ(X(), 170.f);
  platform.RunSeconds(1.f);
  // 170 - 200 x 1 = -30.
  EXPECT_NEAR(X(), -30.f, 1e-3f);
  platform.RunSeconds(0.875f);
  // After 1.875 s the slide would have reached -205; it stops at the left end.
  EXPECT_EQ(X(), -200.f);
  EXPECT_EQ(confirmed, 0);
}

TEST_F(CollectSliderTest, DraggingTheHandleHomeByTouchConfirmsOnceAndSnapsItToTheRightEnd) {
  ShowAndWait();
  // The finger goes down on the handle (still at the centre: a held finger stops its drift) and
  // drags 300 pixels right over five frames; the handle follows from the second event on and is
  // home at the third.
  platform.input().Drag(platform.nextFrame(), {640, 100}, {940, 100}, 5);
  // The drag takes five frames; the two extra ones let the release through as well.
  platform.RunFrames(7);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(X(), 200.f);
  EXPECT_EQ(MaskWidth(), 1.f);
  EXPECT_FALSE(slider->isWaitingForCollectSlider);
  platform.RunSeconds(1.f);  // a confirmed handle stays home
  EXPECT_EQ(X(), 200.f);
  // At scale 2 this would pull the handle 400 units left if a confirmed slider still listened.
  DragBy(-200.f);
  EXPECT_EQ(X(), 200.f);
  EXPECT_EQ(confirmed, 1);
}

TEST_F(CollectSliderTest, OnAScreenWithoutHeightDragsMoveNothing) {
  ShowAndWait();
  // Lets the handle drift to the left end first, so that a drag taking effect would be visible.
  platform.RunSeconds(1.f);
  // The drag scale divides by the screen height, so a height of 0 gives no usable factor.
  engine::Screen::SetSize(1280, 0);
  DragBy(500.f);
  EXPECT_EQ(X(), -200.f);
  EXPECT_EQ(confirmed, 0);
  engine::Screen::SetSize(1280, 720);
  // NaN would spread through each later sum, so the handle must stay put for this event and for
  // the valid one after it.
  slider->OnCollectSliderDragged(
      {0, {std::nanf(""), 50}, nullptr});  // a position that is no number
  EXPECT_EQ(X(), -200.f);
  slider->OnCollectSliderDragged({0, {400, 50}, nullptr});
  EXPECT_EQ(X(), -200.f);
}

TEST_F(CollectSliderTest, HidingStopsTheWaitAndAnOutControlIsLeftAsItWas) {
  ShowAndWait();
  slider->HideCollectSlider(false);
  EXPECT_FALSE(slider->isWaitingForCollectSlider);
  platform.RunSeconds(0.5f);
  EXPECT_EQ(slider->collectSliderTransition->CurentTransitionState(),
            TransitionElement::ETransitionState::OUT);
  // Set by hand as a marker: a hide that did anything would clear it.
  slider->isWaitingForCollectSlider = true;
  slider->HideCollectSlider(true);  // already out: nothing changes
  EXPECT_TRUE(slider->isWaitingForCollectSlider);
}

TEST_F(CollectSliderTest, AControlHiddenDuringItsMoveInNeverWaits) {
  slider->ShowCollectSlider();
  platform.RunSeconds(0.25f);
  slider->HideCollectSlider(true);
  // Runs past the moment when the move-in would have ended and started the wait.
  platform.RunSeconds(1.f);
  EXPECT_FALSE(slider->isWaitingForCollectSlider);
  // 200 pixels are 400 units, enough to confirm if the control were waiting.
  DragBy(200.f);
  EXPECT_EQ(confirmed, 0);
}
