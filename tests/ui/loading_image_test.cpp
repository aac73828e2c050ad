/*
 * Drives a loading screen with one animated spinner through showing, hiding and being switched
 * off, on a fixed 0.05 s clock. The fixture builds and shows the menu; each test then hides it and
 * checks its flags, its pending calls and the spinner's state after a counted number of frames.
 */
#include "ui/loading_image.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/headless_game.h"
#include "tests/ui/menu_test_support.h"
#include "ui/menu_manager.h"

namespace {

using State = TransitionElement::ETransitionState;

// Counts the moves out it is asked for.
class CountingElement : public ScaleIn {
 public:
  void StartMovingOut() override {
    ++outs;
    ScaleIn::StartMovingOut();
  }
  int outs = 0;
};

class LoadingImageTest : public test_support::HeadlessGameTest {
 protected:
  LoadingImageTest() : HeadlessGameTest({.step = 0.05f}) {
    loading = test_support::BuildMenu<LoadingImage>("LoadingImage", [this](LoadingImage& m) {
      spinner = engine::CreateGameObject("Spinner", m.transform())->AddComponent<CountingElement>();
      spinner->DoTransitionWithParentMenu = true;
      spinner->transitionTimeIn = 0.5f;
      spinner->transitionTimeOut = 0.5f;
    });
    // Lets the hide that comes with registration run out first, so it can't cut into the show that
    // follows.
    platform.RunSeconds(1.f);
    loading->OnShow();
    platform.RunSeconds(1.f);
  }

  LoadingImage* loading = nullptr;
  CountingElement* spinner = nullptr;
};

}  // namespace

TEST_F(LoadingImageTest, ShowsInAndHidesOutAfterAMoment) {
  EXPECT_TRUE(loading->IsVisible());
  EXPECT_EQ(spinner->CurentTransitionState(), State::IN);
  loading->OnHide();
  EXPECT_TRUE(loading->isHiding);
  EXPECT_EQ(spinner->CurentTransitionState(), State::IN);  // it waits 0.05 s (one frame here)
  platform.RunFrames(1);
  EXPECT_EQ(spinner->CurentTransitionState(), State::MOVING_OUT);
  platform.RunSeconds(0.6f);
  EXPECT_FALSE(loading->IsVisible());
  EXPECT_FALSE(loading->isHiding);
}

TEST_F(LoadingImageTest, ASecondHideWhileTheFirstRunsIsIgnored) {
  const int before = spinner->outs;
  loading->OnHide();
  // Three frames are 0.15 s: past the 0.05 s wait and inside the 0.5 s move, so the second hide
  // lands on a moving spinner.
  platform.RunFrames(3);
  loading->OnHide();
  platform.RunFrames(1);
  loading->OnHide();
  platform.RunSeconds(1.f);
  EXPECT_EQ(spinner->outs - before, 1);
  EXPECT_FALSE(loading->IsVisible());
  EXPECT_FALSE(loading->IsInvoking());
}

TEST_F(LoadingImageTest, SwitchedOffWhileAHideIsPendingItNeverCompletesAndCanBeHiddenAgain) {
  loading->OnHide();
  // Inactive, the menu drops its pending call and its flag, so the later second of frames finds
  // nothing left to hide it.
  loading->gameObject()->SetActive(false);
  EXPECT_FALSE(loading->isHiding);
  EXPECT_FALSE(loading->IsInvoking());
  loading->gameObject()->SetActive(true);
  platform.RunSeconds(1.f);
  EXPECT_TRUE(loading->IsVisible());
  loading->OnHide();
  EXPECT_TRUE(loading->isHiding);
  platform.RunSeconds(1.f);
  EXPECT_FALSE(loading->IsVisible());
}
