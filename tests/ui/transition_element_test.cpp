/*
 * Runs in and out transitions on a headless engine and checks progress, state, callbacks and log
 * after an exact number of frames. Many tests build linear ScaleIn elements that start out, call
 * MoveIn or MoveOut, step the platform and compare. Finished runs append to one shared list, so
 * the order of callbacks and their absence can both be checked. Elements can be chained: a head
 * that arrives starts its chained elements and hands its callback to one of them. Later tests
 * cover moving, rotating, resizing and fading, and when an element at rest is skipped.
 */
#include "ui/transition_element.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/ui_widgets.h"
#include "tests/support/headless_game.h"
#include "ui/fade_in.h"
#include "ui/move_element_in.h"
#include "ui/rect_trans_resize_in.h"
#include "ui/rotate_in.h"
#include "ui/scale_in.h"

using State = TransitionElement::ETransitionState;
using Easing = Easings::Functions;

namespace {

// A quarter-second step is exact in binary, so timed chains land on whole frames.
class TransitionTest : public test_support::HeadlessGameTest {
 protected:
  // Four frames make one second of unscaled time. The frame counts in the tests are worked out
  // from this step and change with it.
  TransitionTest() : HeadlessGameTest({.step = 0.25f}) {}
  // The element is placed out last, so a MoveIn starts from progress 0 and scale zero; without
  // that it would count as IN, as a new element does. easingOut keeps its default, Linear.
  ScaleIn* Scale(const std::string& name, float delayIn, float timeIn, float delayOut = 0.f,
                 float timeOut = 0.5f) {
    ScaleIn* e = engine::CreateGameObject(name)->AddComponent<ScaleIn>();
    e->startDelayIn = delayIn;
    e->transitionTimeIn = timeIn;
    e->easingIn = Easing::Linear;
    e->startDelayOut = delayOut;
    e->transitionTimeOut = timeOut;
    e->SetToOutPosition();
    return e;
  }
  // The entry names the element handed to the callback, not the one MoveIn was called on, so
  // "in:Long" shows who inherited a head's callback. The callback captures the fixture and must
  // not outlive it.
  TransitionElement::Callback Record(const std::string& tag) {
    return [this, tag](TransitionElement* e) { calls.push_back(tag + ":" + e->name()); };
  }

  std::vector<std::string> calls;
};

}  // namespace

// Nothing is placed or moved here, so the state read is the one a freshly added component has.
// Other tests lean on these defaults where they leave a field unset.
TEST_F(TransitionTest, NewElementsAreInUntilPlacedOrMoved) {
  ScaleIn* e = engine::CreateGameObject("E")->AddComponent<ScaleIn>();
  EXPECT_EQ(e->currentState, State::IN);
  EXPECT_EQ(e->transitionTimeIn, 1.f);
  EXPECT_EQ(e->easingIn, Easing::SineEaseOut);
  EXPECT_EQ(e->transitionTimeOut, 0.5f);
  EXPECT_EQ(e->easingOut, Easing::Linear);
}

// The 0.5 s delay takes two frames and the 1 s run four more: scale 0.25 after frame 3, progress
// 0.75 after frame 5, arrival on frame 6.
TEST_F(TransitionTest, MovesInAfterItsDelayAndCallsBackOnce) {
  ScaleIn* e = Scale("E", 0.5f, 1.f);
  e->MoveIn(Record("in"));
  EXPECT_EQ(e->currentState, State::MOVING_IN);
  platform.RunFrames(2);  // the delay, and the frame that ends it does not advance
  EXPECT_EQ(e->transform()->localScale(), engine::Vector3::zero());
  platform.RunFrames(1);
  EXPECT_FLOAT_EQ(e->transform()->localScale().x, 0.25f);
  platform.RunFrames(2);
  EXPECT_FLOAT_EQ(e->progressRatioToIn, 0.75f);
  EXPECT_TRUE(calls.empty());
  platform.RunFrames(1);
  EXPECT_EQ(e->currentState, State::IN);
  EXPECT_EQ(e->transform()->localScale(), engine::Vector3::one());
  EXPECT_EQ(calls, (std::vector<std::string>{"in:E"}));
  // Idle frames after the arrival show that the stored callback does not fire again.
  platform.RunFrames(4);
  EXPECT_EQ(calls.size(), 1u);
  // With no chain the in-callback stays stored.
  ASSERT_TRUE(static_cast<bool>(e->OnMoveInComplete));
}

// Turning round keeps the progress reached. Two frames in give 0.5, one frame goes to the out
// delay, then steps of 0.25 lead to 0.25 and 0, so the way back takes 0.5 s and not the full
// second.
TEST_F(TransitionTest, ReversedHalfwayRunsBackFromWhereItIs) {
  ScaleIn* e = Scale("E", 0.f, 1.f, 0.25f, 1.f);
  e->MoveIn();
  platform.RunFrames(2);
  EXPECT_FLOAT_EQ(e->progressRatioToIn, 0.5f);
  e->MoveOut(Record("out"));
  EXPECT_EQ(e->currentState, State::MOVING_OUT);
  platform.RunFrames(1);  // out delay
  EXPECT_FLOAT_EQ(e->progressRatioToIn, 0.5f);
  platform.RunFrames(1);
  EXPECT_FLOAT_EQ(e->progressRatioToIn, 0.25f);
  EXPECT_TRUE(calls.empty());
  platform.RunFrames(1);  // half the out-duration in all
  EXPECT_EQ(e->currentState, State::OUT);
  EXPECT_EQ(e->transform()->localScale(), engine::Vector3::zero());
  EXPECT_EQ(calls, (std::vector<std::string>{"out:E"}));
}

// The lock stops MoveIn before it changes the state or the stored callback. Placement and MoveOut
// take no notice of it.
TEST_F(TransitionTest, ALockedElementIgnoresMoveInButMovesOut) {
  ScaleIn* e = Scale("E", 0.f, 0.25f);
  e->OnMoveInComplete = Record("kept");
  e->lockMoveIn = true;
  e->MoveIn(Record("in"));
  EXPECT_EQ(e->currentState, State::OUT);
  platform.RunFrames(2);
  EXPECT_EQ(e->currentState, State::OUT);
  // Called by hand, because only the recorded tag tells this callback from the one passed to
  // MoveIn.
  e->OnMoveInComplete(e);
  EXPECT_EQ(calls, (std::vector<std::string>{"kept:E"}));  // not replaced

  // Placing works despite the lock and gives the move out a start. The default out-duration of 0.5
  // s is two frames.
  e->SetToInPosition();
  e->MoveOut(Record("out"));
  platform.RunFrames(2);
  EXPECT_EQ(e->currentState, State::OUT);
  EXPECT_EQ(calls.back(), "out:E");
}

// With no duration there is no ratio to advance by, yet the element has to arrive on its first
// frame. The second half shows that runs follow scaled time: eight frames at scale 0 add nothing,
// and two at scale 2 add 0.5 s each and finish a one-second run.
TEST_F(TransitionTest, DurationZeroArrivesInOneStepAndTimeScaleZeroFreezes) {
  ScaleIn* e = Scale("E", 0.f, 0.f);
  e->MoveIn();
  platform.RunFrames(1);
  EXPECT_EQ(e->currentState, State::IN);

  ScaleIn* f = Scale("F", 0.f, 1.f);
  engine::Time::SetTimeScale(0.f);
  f->MoveIn();
  platform.RunFrames(8);
  EXPECT_EQ(f->progressRatioToIn, 0.f);
  engine::Time::SetTimeScale(2.f);
  platform.RunFrames(2);
  EXPECT_EQ(f->currentState, State::IN);
  // The time scale is global to the engine, so it is put back to normal here.
  engine::Time::SetTimeScale(1.f);
}

// BackEaseOut rises above 1 before it settles, so the scale is checked on each frame; the end
// value alone would not show an overshoot in the middle of the run.
TEST_F(TransitionTest, OvershootingEasingsStopAtTheEndValues) {
  ScaleIn* e = Scale("E", 0.f, 1.f);
  e->easingIn = Easing::BackEaseOut;
  e->MoveIn();
  for (int i = 0; i < 4; ++i) {
    platform.RunFrames(1);
    EXPECT_LE(e->transform()->localScale().x, 1.f);
  }
  EXPECT_EQ(e->currentState, State::IN);
}

// The head takes 0.2 + 1.0 and the longer branch 0.2 + 1.0, together 2.4; adding both branches
// would give 2.9. The way out is 0.1 + 0.4 = 0.5, since moving out does not run the chain.
TEST_F(TransitionTest, InTimeCountsTheLongestChainAndOutTimeOnlyItself) {
  ScaleIn* head = Scale("Head", 0.2f, 1.f, 0.1f, 0.4f);
  ScaleIn* a = Scale("A", 0.f, 0.5f);
  ScaleIn* b = Scale("B", 0.2f, 1.f);
  head->chainTransitionInElements = {a, b};
  EXPECT_FLOAT_EQ(head->TransitionInTime(), 2.4f);
  EXPECT_FLOAT_EQ(head->TransitionOutTime(), 0.5f);
}

// The element chains to itself, and each level adds 0.25 + 0.5 = 0.75. The 75 expected are
// therefore 100 levels, after which the walk stops and reports once, not once per level.
TEST_F(TransitionTest, ACycleIsReportedAndCountedUpToTheDepthLimit) {
  ScaleIn* e = Scale("Loop", 0.25f, 0.5f);
  e->chainTransitionInElements = {e};
  // Drops earlier messages so that the count below belongs to this one call.
  log->Clear();
  EXPECT_FLOAT_EQ(e->GetTransitionInTime(0), 75.f);
  EXPECT_EQ(log->Count("Max Chain TransistionElement depth exceeded! Is there a cyclic "
                       "reference? Object [Loop]"),
            1);
  e->SetToInPosition();  // the position walk of a cycle ends too
  e->SetToOutPosition();
  EXPECT_EQ(e->currentState, State::OUT);
}

// The branch that finishes last inherits the callback, so the caller hears about the end of the
// whole chain. Here that is Long with 2 s against 1.5 s.
TEST_F(TransitionTest, TheHeadsCallbackGoesToTheLongestBranch) {
  ScaleIn* head = Scale("Head", 0.f, 0.25f);
  ScaleIn* shortBranch = Scale("Short", 0.f, 1.5f);
  ScaleIn* longBranch = Scale("Long", 0.f, 2.f);
  head->chainTransitionInElements = {shortBranch, longBranch};
  // Left over from some earlier run; if the head did not clear it when starting the branch,
  // "stale:Short" would appear in the list.
  shortBranch->OnMoveInComplete = Record("stale");
  head->MoveIn(Record("in"));
  // One frame completes the head's 0.25 s. In that frame it starts both branches and gives its own
  // callback away.
  platform.RunFrames(1);
  EXPECT_EQ(head->currentState, State::IN);
  EXPECT_FALSE(static_cast<bool>(head->OnMoveInComplete));
  EXPECT_EQ(shortBranch->currentState, State::MOVING_IN);
  EXPECT_EQ(longBranch->currentState, State::MOVING_IN);
  // Six frames cover the short branch's 1.5 s; two more bring the long one to its 2 s.
  platform.RunFrames(6);
  EXPECT_EQ(shortBranch->currentState, State::IN);
  EXPECT_TRUE(calls.empty());  // the stale callback was cleared
  platform.RunFrames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"in:Long"}));
}

// Both branches need 0.5 s, Second as 0.25 delay plus 0.25 run. On a tie the order in the list
// decides, and the callback still fires only once.
TEST_F(TransitionTest, EqualBranchesHandTheCallbackToTheEarlierOne) {
  ScaleIn* head = Scale("Head", 0.f, 0.25f);
  ScaleIn* first = Scale("First", 0.f, 0.5f);
  ScaleIn* second = Scale("Second", 0.25f, 0.25f);
  head->chainTransitionInElements = {first, second};
  head->MoveIn(Record("in"));
  platform.RunFrames(5);
  EXPECT_EQ(calls, (std::vector<std::string>{"in:First"}));
}

// The heir is chosen by time alone, 1 s against 0.5 s, without a look at its lock. It then ignores
// MoveIn, so the callback is lost and Free's arrival does not make up for it. A null entry in the
// chain is passed over.
TEST_F(TransitionTest, ALockedHeirDropsTheCallback) {
  ScaleIn* head = Scale("Head", 0.f, 0.25f);
  ScaleIn* free = Scale("Free", 0.f, 0.5f);
  ScaleIn* locked = Scale("Locked", 0.f, 1.f);
  locked->lockMoveIn = true;
  head->chainTransitionInElements = {free, locked, nullptr};
  head->MoveIn(Record("in"));
  platform.RunFrames(8);
  EXPECT_EQ(free->currentState, State::IN);
  EXPECT_EQ(locked->currentState, State::OUT);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(static_cast<bool>(head->OnMoveInComplete));
}

// Both placements walk the chain, while MoveOut moves only the element it is called on. Code that
// wants a whole chain out has to place it or move each element.
TEST_F(TransitionTest, PlacingTheHeadPlacesTheChainButMovingOutDoesNot) {
  ScaleIn* head = Scale("Head", 0.f, 0.25f);
  ScaleIn* child = Scale("Child", 0.f, 0.25f);
  head->chainTransitionInElements = {child};
  head->SetToInPosition();
  EXPECT_EQ(child->currentState, State::IN);
  EXPECT_EQ(child->transform()->localScale(), engine::Vector3::one());
  head->MoveOut();
  // Three frames are 0.75 s, more than the head's 0.5 s way out, so the child would have left IN
  // by now if it had been started too.
  platform.RunFrames(3);
  EXPECT_EQ(head->currentState, State::OUT);
  EXPECT_EQ(child->currentState, State::IN);
  head->SetToInPosition();
  head->SetToOutPosition();
  EXPECT_EQ(child->currentState, State::OUT);
  EXPECT_EQ(child->transform()->localScale(), engine::Vector3::zero());
}

TEST_F(TransitionTest, MoveRotateAndResizeDriveTheirProperties) {
  auto* move = engine::CreateGameObject("Panel")->AddComponent<MoveElementIn>();
  move->inPosition = {100, 50, 0};
  move->outPosition = {-100, 50, 0};
  move->transitionTimeIn = 1.f;
  move->easingIn = Easing::Linear;
  move->me = true;
  move->SetToOutPosition();
  EXPECT_TRUE(log->Contains("Welkor SetToOutPosition"));
  move->MoveIn();
  EXPECT_TRUE(log->Contains("Welkor StartMovingIn"));
  // Halfway through a linear one-second run x is -100 + 0.5 * 200 = 0; y is 50 at both ends and
  // stays there.
  platform.RunFrames(2);
  EXPECT_EQ(move->transform()->localPosition(), engine::Vector3(0, 50, 0));

  auto* rotate = engine::CreateGameObject("Badge")->AddComponent<RotateIn>();
  rotate->outRotation = {0, 0, 0};
  rotate->inRotation = {0, 0, 90};
  rotate->SetToInPosition();
  EXPECT_NEAR(rotate->transform()->localEulerAngles().z, 90.f, 1e-3f);
  // The two vectors stand at a right angle, so halfway lies at 45 degrees: 90 * cos 45 = 63.64 on
  // each axis. A straight blend would give 45 on each and a shorter vector.
  engine::Vector3 half = RotateIn::SlerpVector({90, 0, 0}, {0, 90, 0}, 0.5f);
  EXPECT_NEAR(half.x, 63.64f, 0.01f);  // on the arc, keeping the length 90
  EXPECT_NEAR(half.y, 63.64f, 0.01f);
  EXPECT_NEAR(half.magnitude(), 90.f, 1e-3f);
  // With the same direction there is no arc, and only the length is blended, from 10 and 30 to 20.
  engine::Vector3 longer = RotateIn::SlerpVector({10, 0, 0}, {30, 0, 0}, 0.5f);
  EXPECT_NEAR(longer.x, 20.f, 1e-4f);

  engine::GameObject* boxGo = engine::CreateGameObject("Box");
  auto* rect = boxGo->AddComponent<engine::UIElement>();
  auto* resize = boxGo->AddComponent<RectTransResizeIn>();
  resize->outSize = {0, 0};
  resize->inSize = {200, 100};
  resize->inPosition = {10, 20, 0};
  // Progress is set directly, without a run. Half of 200 by 100 is 100 by 50, and the position,
  // with outPosition left at its default, is half of {10, 20, 0}.
  resize->SetProgress(0.5f);
  EXPECT_EQ(rect->size, engine::Vector2(100, 50));
  EXPECT_EQ(boxGo->transform()->localPosition(), engine::Vector3(5, 10, 0));
}

// The missing rectangle is logged once, at the placement, and not again during the run. The run
// still ends and calls back, so whoever waits for it is not held up.
TEST_F(TransitionTest, ResizeWithoutARectangleKeepsItsTimingOnly) {
  auto* resize = engine::CreateGameObject("Bare")->AddComponent<RectTransResizeIn>();
  resize->transitionTimeIn = 0.25f;
  resize->SetToOutPosition();
  EXPECT_EQ(log->Count("RectTransResizeIn: Object [Bare] has no layout rectangle."), 1);
  resize->MoveIn(Record("in"));
  platform.RunFrames(1);
  EXPECT_EQ(resize->currentState, State::IN);
  EXPECT_EQ(calls, (std::vector<std::string>{"in:Bare"}));
  EXPECT_EQ(log->Count("RectTransResizeIn: Object [Bare] has no layout rectangle."), 1);
}

TEST_F(TransitionTest, FadeTakesItsFullAlphaFromTheSceneAndRestartsWhenReversed) {
  engine::GameObject* go = engine::CreateGameObject("Title");
  auto* label = go->AddComponent<engine::Label>();
  label->SetAlpha(0.8f);
  // The full alpha is read as the component is added, so the label and its alpha have to be there
  // first.
  auto* fade = go->AddComponent<FadeIn>();
  EXPECT_FLOAT_EQ(fade->fullAlpha, 0.8f);
  fade->transitionTimeIn = 1.f;
  fade->easingIn = Easing::Linear;
  fade->transitionTimeOut = 1.f;
  fade->SetToOutPosition();
  EXPECT_EQ(label->alpha(), 0.f);
  fade->MoveIn(Record("in"));
  platform.RunFrames(3);
  EXPECT_GT(label->alpha(), 0.f);
  EXPECT_LT(label->alpha(), 0.8f);
  // Turning round gives up the fade in together with its callback: the list checked below holds
  // "out:Title" alone.
  fade->MoveOut(Record("out"));
  EXPECT_EQ(fade->currentState, State::MOVING_OUT);
  platform.RunFrames(1);
  EXPECT_FLOAT_EQ(label->alpha(), 0.8f);  // a fade restarts from its start value
  EXPECT_TRUE(platform.RunUntil([&] { return fade->currentState == State::OUT; }, 20));
  EXPECT_EQ(label->alpha(), 0.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"out:Title"}));

  fade->MoveIn(Record("in"));
  EXPECT_TRUE(platform.RunUntil([&] { return fade->currentState == State::IN; }, 20));
  EXPECT_FLOAT_EQ(label->alpha(), 0.8f);
  EXPECT_EQ(calls.back(), "in:Title");
}

// The fade in would begin after 1 s but is turned round after 0.25 s. The eight frames that
// follow, 2 s, outlast both the 0.75 s way out and the moment the first fade was due, so a start
// left pending would show in the alpha or in the list.
TEST_F(TransitionTest, AFadeTurnedBackInItsDelayRunsOnlyTheLaterFade) {
  engine::GameObject* go = engine::CreateGameObject("Hint");
  auto* label = go->AddComponent<engine::Label>();
  auto* fade = go->AddComponent<FadeIn>();
  fade->startDelayIn = 1.f;
  fade->transitionTimeIn = 0.5f;
  fade->startDelayOut = 0.25f;
  fade->transitionTimeOut = 0.5f;
  fade->SetToInPosition();
  fade->MoveIn(Record("in"));
  platform.RunFrames(1);
  fade->MoveOut(Record("out"));  // the fade in has not begun
  platform.RunFrames(8);
  EXPECT_EQ(fade->currentState, State::OUT);
  EXPECT_EQ(label->alpha(), 0.f);
  EXPECT_EQ(calls, (std::vector<std::string>{"out:Hint"}));
}

// The object has a group and an image. The group wins: the full alpha comes from it, and
// fadeableGraphic stays empty.
TEST_F(TransitionTest, FadePrefersTheCanvasGroupAndCanInvert) {
  engine::GameObject* go = engine::CreateGameObject("Group");
  auto* group = go->AddComponent<engine::CanvasGroup>();
  group->alpha = 0.5f;
  auto* image = go->AddComponent<engine::Image>();
  auto* fade = go->AddComponent<FadeIn>();
  EXPECT_FLOAT_EQ(fade->fullAlpha, 0.5f);
  EXPECT_FALSE(fade->fadeableGraphic);
  // Inverted, the in position means alpha 0 and the out position means the full alpha of 0.5.
  fade->doInvert = true;
  fade->SetToInPosition();
  EXPECT_EQ(group->alpha, 0.f);
  EXPECT_EQ(image->alpha(), 1.f);  // untouched: the group carries the fade
  fade->SetToOutPosition();
  EXPECT_FLOAT_EQ(group->alpha, 0.5f);
}

// Unlike a resize without its rectangle, a fade with nothing to fade does not arrive. Ten frames
// are ten times its 0.25 s, and it is still MOVING_IN, so nothing may wait on its callback.
TEST_F(TransitionTest, FadeWithoutTargetsNeverCallsBack) {
  auto* fade = engine::CreateGameObject("Empty")->AddComponent<FadeIn>();
  fade->transitionTimeIn = 0.25f;
  fade->MoveIn(Record("in"));
  platform.RunFrames(10);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(fade->currentState, State::MOVING_IN);
}

namespace {

// Shows whether the frame walk passes the element by.
class RestingScale : public ScaleIn {
 public:
  bool Resting() const { return updateQuiet(); }
};

}  // namespace

// Each run takes 0.5 s, two frames. An element must be awake for as long as it is moving, because
// one that is passed by makes no progress.
TEST_F(TransitionTest, AnElementAtRestIsPassedByAndEveryRunWakesIt) {
  auto* e = engine::CreateGameObject("E")->AddComponent<RestingScale>();
  auto* next = engine::CreateGameObject("Next")->AddComponent<RestingScale>();
  for (RestingScale* r : {e, next}) {
    r->transitionTimeIn = 0.5f;
    r->transitionTimeOut = 0.5f;
    r->easingIn = Easing::Linear;
    r->SetToOutPosition();
  }
  e->chainTransitionInElements = {next};
  EXPECT_TRUE(e->Resting());
  // Idle frames come first, so that MoveIn has to wake an element that has already been resting.
  platform.RunFrames(3);

  // Moving in wakes it; arriving puts it to rest and wakes the chained element.
  e->MoveIn();
  EXPECT_FALSE(e->Resting());
  platform.RunFrames(2);
  EXPECT_EQ(e->currentState, State::IN);
  EXPECT_TRUE(e->Resting());
  EXPECT_FALSE(next->Resting());
  platform.RunFrames(2);
  EXPECT_EQ(next->currentState, State::IN);
  EXPECT_EQ(next->transform()->localScale(), engine::Vector3::one());
  EXPECT_TRUE(next->Resting());

  // A run started by its own arrival keeps it awake until that run ends too.
  e->MoveOut([](TransitionElement* self) { self->MoveIn(); });
  // The callback starts the new run from inside the arrival of the old one. If the arrival put the
  // element to rest after calling back, the new run would stand still.
  platform.RunFrames(2);
  EXPECT_EQ(e->currentState, State::MOVING_IN);
  EXPECT_FALSE(e->Resting());
  platform.RunFrames(2);
  EXPECT_EQ(e->currentState, State::IN);
  EXPECT_EQ(e->transform()->localScale(), engine::Vector3::one());
  EXPECT_TRUE(e->Resting());

  // Placed mid-run: the run is over. Disabled and enabled while moving: it goes on.
  e->MoveOut();
  // One frame is half of the way out, so the placement interrupts a run that is really under way.
  platform.RunFrames(1);
  e->SetToInPosition();
  EXPECT_TRUE(e->Resting());
  e->MoveOut();
  e->SetEnabled(false);
  e->SetEnabled(true);
  platform.RunFrames(2);
  EXPECT_EQ(e->currentState, State::OUT);
  EXPECT_EQ(e->transform()->localScale(), engine::Vector3::zero());
  EXPECT_TRUE(e->Resting());
}
