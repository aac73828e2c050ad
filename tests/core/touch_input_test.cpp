/*
 * Drives the touch router with simulated fingers and checks which callbacks run, in what order and
 * at which position. A press gives focus to the object under it; moves go to that object or,
 * without a focus, to whatever lies under the finger; the end is a tap or a release, depending on
 * the distance from the start. Input is queued for the next frame and acts only when that frame
 * runs, so Press, Move and Release do both. Most callbacks append to one event list, which is then
 * compared whole.
 */
#include "core/touch_input.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/component_provider.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "tests/support/headless_game.h"

using engine::GameObject;
using engine::Vector2;

namespace {

// A room with a main camera looking at two boxes, "A" in the middle of the screen and "B" to
// its right, and the shared router on its provider's object.
class TouchInputTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override {
    // Has to come before the router's first frame, when the swipe threshold is worked out from the
    // screen size.
    engine::Screen::SetSize(1920, 1080);
    auto* camGo = engine::CreateGameObject("Main Camera");
    // The tag makes this the main camera, the one the router casts touches from.
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 0, -10});
    camera = camGo->AddComponent<engine::Camera>();
    a = Box("A", {0, 0, 0});
    b = Box("B", {5, 0, 0});
    auto* service = engine::CreateGameObject("Services");
    router = service->AddComponent<TouchInput>();
    service->AddComponent<ComponentProvider>();
    platform.RunFrames(1);  // the router starts: threshold fixed
  }

  GameObject* Box(const char* name, engine::Vector3 at) {
    auto* go = engine::CreateGameObject(name);
    go->transform()->SetPosition(at);
    // Four units wide: A covers x from -2 to 2 and B from 3 to 7, so a touch can never hit both.
    go->AddComponent<engine::BoxCollider>()->size = {4, 4, 1};
    return go;
  }

  // Tests take their touch points from the camera's own projection, so they stay right if the
  // boxes or the camera are moved. The depth is dropped.
  Vector2 ScreenOf(GameObject* go) {
    engine::Vector3 s = camera->WorldToScreenPoint(go->transform()->position());
    return {s.x, s.y};
  }

  // Records every callback as "<object>:<kind>@x,y".
  void Listen(GameObject* go) {
    std::string n = go->name();
    router->AddInputCallbacks(go, Rec(n + ":tap"), Rec(n + ":touch"), Rec(n + ":move"),
                              Rec(n + ":release"));
  }
  // The callback keeps a pointer to the fixture, so it must not run after the test. Coordinates
  // are cut to whole pixels, exactly as At does, or the two texts would not match.
  TouchInput::Callback Rec(std::string what) {
    return [this, what](Vector2 p) {
      events.push_back(what + "@" + std::to_string(static_cast<int>(p.x)) + "," +
                       std::to_string(static_cast<int>(p.y)));
    };
  }
  static std::string At(const char* what, Vector2 p) {
    return std::string(what) + "@" + std::to_string(static_cast<int>(p.x)) + "," +
           std::to_string(static_cast<int>(p.y));
  }

  void Press(Vector2 p) {
    platform.input().Press(platform.nextFrame(), p);
    platform.RunFrames(1);
  }
  void Move(Vector2 p) {
    platform.input().MoveTo(platform.nextFrame(), p);
    platform.RunFrames(1);
  }
  void Release() {
    platform.input().Release(platform.nextFrame());
    platform.RunFrames(1);
    platform.RunFrames(1);  // the first frame without a touch clears the focus
  }

  engine::Camera* camera = nullptr;
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  TouchInput* router = nullptr;
  std::vector<std::string> events;
  const Vector2 nowhere{960, 1000};  // above both boxes
};

}  // namespace

TEST_F(TouchInputTest, GestureEndsInTapUpToTheThresholdAndInReleaseBeyondIt) {
  EXPECT_EQ(router->dragDistance, 54.f);  // 1080 x 5 / 100
  Listen(a);
  const Vector2 start = ScreenOf(a);
  struct Case {
    Vector2 offset;
    const char* ending;
  };
  // Exactly 54 pixels is still a tap. Each axis is judged alone: (-54, 54) is about 76 pixels from
  // the start in a straight line, yet it ends in a tap.
  const Case cases[] = {{{54, 0}, "A:tap"},
                        {{55, 0}, "A:release"},
                        {{0, -54}, "A:tap"},
                        {{0, -55}, "A:release"},
                        {{-54, 54}, "A:tap"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending);
    events.clear();
    Press(start);
    Move(start + c.offset);
    Release();
    const Vector2 end = start + c.offset;
    EXPECT_EQ(events, (std::vector<std::string>{At("A:touch", start), At("A:move", end),
                                                At(c.ending, end)}));
    // Each case needs the focus cleared, or the next press would not start afresh.
    EXPECT_EQ(router->focusedObject.get(), nullptr);
  }
}

TEST_F(TouchInputTest, ThresholdFollowsSwipeDistanceWhenTheRouterStarts) {
  auto* own = engine::CreateGameObject("Own")->AddComponent<TouchInput>();
  // Set after the component is added but before its first frame, which is early enough to count.
  own->swipeDistance = 1;
  platform.RunFrames(1);
  EXPECT_EQ(own->dragDistance, 10.f);  // 10.8 truncated
  own->swipeDistance = 50;
  engine::Screen::SetSize(100, 100);
  platform.RunFrames(1);
  EXPECT_EQ(own->dragDistance, 10.f);  // fixed at start
}

TEST_F(TouchInputTest, TapHandsOverTheLastMovePositionNotWhereTheFingerLifted) {
  Listen(a);
  const Vector2 start = ScreenOf(a);
  Press(start);
  Move(start + Vector2{10, 0});
  // Both inputs name the same frame, so the router never sees a frame in which the finger merely
  // rests at +20.
  const uint64_t f = platform.nextFrame();
  platform.input().MoveTo(f, start + Vector2{20, 0});  // moves and lifts in one frame
  platform.input().Release(f);
  platform.RunFrames(2);
  ASSERT_FALSE(events.empty());
  // The end reports the position of the last move, +10, which is also within the threshold and so
  // makes it a tap.
  EXPECT_EQ(events.back(), At("A:tap", start + Vector2{10, 0}));
}

TEST_F(TouchInputTest, FocusStaysWithTheObjectTheTouchBeganOn) {
  Listen(a);
  Listen(b);
  Press(ScreenOf(a));
  Move(nowhere);
  Move(ScreenOf(b));
  Release();
  // B has callbacks, and the finger both crosses it and lifts on it, but everything goes to A
  // because the touch began there.
  EXPECT_EQ(events,
            (std::vector<std::string>{At("A:touch", ScreenOf(a)), At("A:move", nowhere),
                                      At("A:move", ScreenOf(b)), At("A:release", ScreenOf(b))}));
}

TEST_F(TouchInputTest, TouchFromNowhereIsJudgedAgainstItsOwnStart) {
  Listen(a);
  const Vector2 onA = ScreenOf(a);
  // An earlier tap on A leaves A's position as that gesture's start.
  Press(onA);
  Release();
  events.clear();

  // This press hits nothing but must still record its start. Judged against the start left by the
  // tap on A, a lift on A would be zero pixels away and count as a tap.
  Press(nowhere);
  Move(onA);
  Move(onA);
  Release();
  // No focus: moves while over A, and the end is far from where this touch began.
  EXPECT_EQ(events,
            (std::vector<std::string>{At("A:move", onA), At("A:move", onA), At("A:release", onA)}));
  EXPECT_EQ(router->firstPos, (engine::Vector3{nowhere.x, nowhere.y, 0}));
}

TEST_F(TouchInputTest, ANewTouchRightAfterATapIsNotTakenByTheOldFocus) {
  Listen(a);
  Listen(b);
  Press(ScreenOf(a));
  // Released by hand, because the Release helper runs one more frame and that frame would clear
  // the focus.
  platform.input().Release(platform.nextFrame());
  platform.RunFrames(1);  // tap; the focus would only clear on a frame without touches
  Press(ScreenOf(b));     // the very next frame
  Release();
  EXPECT_EQ(events,
            (std::vector<std::string>{At("A:touch", ScreenOf(a)), At("A:tap", ScreenOf(a)),
                                      At("B:touch", ScreenOf(b)), At("B:tap", ScreenOf(b))}));
}

TEST_F(TouchInputTest, InterfaceBlocksTouchesThatAreNotFocused) {
  Listen(a);
  const Vector2 onA = ScreenOf(a);
  auto* panel = engine::CreateGameObject("Panel")->AddComponent<engine::UIElement>();
  // Covers 50 pixels to each side of A's centre: an offset of 10 is under the panel, one of 120 is
  // not.
  panel->SetScreenRect({onA.x - 50, onA.y - 50, 100, 100});

  Press(onA);  // over the panel
  Move(onA + Vector2{10, 0});
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(router->focusedObject.get(), nullptr);
  // The blocked press left no focus, so from here the move goes to whatever lies under the finger.
  Move(onA + Vector2{120, 0});  // off the panel, still on A
  Release();
  // No touch event appears, because the press was blocked. The finger ends 120 pixels from its
  // start, beyond the threshold of 54, so the gesture closes with a release.
  EXPECT_EQ(events, (std::vector<std::string>{At("A:move", onA + Vector2{120, 0}),
                                              At("A:release", onA + Vector2{120, 0})}));

  // A touch that began on A keeps it even over the panel.
  events.clear();
  Press(onA + Vector2{120, 0});
  Move(onA);
  Release();
  // Touch, move and release: the press at +120 was clear of the panel, and moving back to the
  // centre covers 120 pixels.
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1], At("A:move", onA));
}

TEST_F(TouchInputTest, SubscribingAgainReplacesAndRemovalKeepsTheListInStep) {
  int first = 0, second = 0;
  router->AddTapCallback(a, [&](Vector2) { ++first; });
  router->AddTapCallback(a, [&](Vector2) { ++second; });
  // The list has one entry per object, however many kinds of callback or repeated subscriptions it
  // has.
  ASSERT_EQ(router->listenersList.size(), 1u);
  Press(ScreenOf(a));
  Release();
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);

  router->AddDragCallbacks(a, Rec("touch"), Rec("move"), Rec("release"));
  router->RemoveTapCallback(a);
  EXPECT_EQ(router->listenersList.size(), 1u);  // drag callbacks remain
  EXPECT_TRUE(router->CheckHasListeners(a));
  Press(ScreenOf(a));
  Release();
  EXPECT_EQ(second, 1);  // a tap reaches no drag-only object
  // Only the touch is recorded. The finger did not move, so the gesture ends as a tap, and a tap
  // does not run the release callback.
  EXPECT_EQ(events.size(), 1u);

  // Takes away the touch and move callbacks along with the release. The tap went earlier, so A has
  // nothing left and drops out of the list.
  router->RemoveReleaseCallback(a);
  EXPECT_TRUE(router->listenersList.empty());
  EXPECT_FALSE(router->CheckHasListeners(a));
  Listen(b);
  router->RemovInputCallbacks(b);
  EXPECT_TRUE(router->listenersList.empty());
  // The maps must empty together with the list, or callbacks would remain for objects no longer
  // listed.
  EXPECT_TRUE(router->tapDict.empty() && router->touchDict.empty() && router->moveDict.empty() &&
              router->releaseDict.empty());
}

TEST_F(TouchInputTest, EntriesReusedAfterARemovalCarryOnlyTheirNewCallback) {
  // The use count shows how many copies of the callback are alive: this pointer plus one for each
  // copy the router holds.
  auto held = std::make_shared<int>(0);
  router->AddDragCallbacks(
      a, [held](Vector2) { ++*held; }, Rec("touch"), Rec("release"));
  ASSERT_EQ(held.use_count(), 2);
  router->RemovInputCallbacks(a);
  EXPECT_EQ(held.use_count(), 1);  // a removed callback is let go at once
  // The freed entries serve other maps and objects now.
  int bTaps = 0, aTaps = 0;
  router->AddTapCallback(b, [&](Vector2) { ++bTaps; });
  // The null callbacks take up places in their maps too: the single entry in touchDict below
  // belongs to A, since B has only a tap.
  router->AddInputCallbacks(
      a, [&](Vector2) { ++aTaps; }, nullptr, nullptr, nullptr);
  EXPECT_EQ(router->tapDict.size(), 2u);
  EXPECT_EQ(router->touchDict.size(), 1u);
  Press(ScreenOf(b));
  Release();
  Press(ScreenOf(a));
  Release();
  EXPECT_EQ(bTaps, 1);
  EXPECT_EQ(aTaps, 1);
  // Had a reused entry kept its old callback, the presses above would have raised this count or
  // recorded an event.
  EXPECT_EQ(*held, 0);
  EXPECT_TRUE(events.empty());
  for (int round = 0; round < 40; ++round) {  // more removals than entries kept
    router->RemovInputCallbacks(a);
    router->AddInputCallbacks(
        a, [&](Vector2) { ++aTaps; }, nullptr, nullptr, nullptr);
  }
  Press(ScreenOf(a));
  Release();
  // One tap from before the loop and one after it. The forty replaced callbacks leave nothing
  // behind that would count a second time.
  EXPECT_EQ(aTaps, 2);
}

TEST_F(TouchInputTest, CallbacksMayChangeSubscriptionsWhileTheyRun) {
  int replaced = 0;
  router->AddTapCallback(a, [&](Vector2) {
    // The callback being replaced is the one now running, so the router must keep it alive until
    // it returns.
    router->AddTapCallback(a, [&](Vector2) { ++replaced; });  // replaces itself mid-call
    router->RemovInputCallbacks(b);
  });
  Listen(b);
  Press(ScreenOf(a));
  Release();
  Press(ScreenOf(a));
  Release();
  // The first tap installs the counter and the second runs it. A count of 2 would mean that the
  // replacement had also run during the first tap.
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(router->listenersList.size(), 1u);
}

// A held finger reaches its object's callbacks frame after frame; whatever changes the
// subscriptions between two of its moves, the next move and the release reach what the maps hold
// by then.
TEST_F(TouchInputTest, AHeldTouchReachesWhatTheSubscriptionsHoldAfterEveryChange) {
  const Vector2 onA = ScreenOf(a);
  const Vector2 near = onA + Vector2{30, 0};
  const Vector2 far = onA + Vector2{60, 0};  // beyond the swipe threshold: a release
  // Subscribes all four kinds anew under names ending in 2, so the events tell old callbacks from
  // new ones.
  auto again = [this] {
    router->AddInputCallbacks(a, Rec("A:tap2"), Rec("A:touch2"), Rec("A:move2"), Rec("A:release2"));
  };
  struct Case {
    const char* change;
    std::function<void()> make;
    std::vector<std::string> after;
  };
  // Each expected list covers only the move to far and the lift that follow the change. It is
  // empty where A has lost both its move and its release callback.
  const Case cases[] = {
      {"nothing", [] {}, {At("A:move", far), At("A:release", far)}},
      {"the move replaced",
       [&] { router->SubscribeMove(a, Rec("A:move2")); },
       {At("A:move2", far), At("A:release", far)}},
      {"all replaced", again, {At("A:move2", far), At("A:release2", far)}},
      {"the drag replaced",
       [&] { router->AddDragCallbacks(a, Rec("A:touch2"), Rec("A:move2"), Rec("A:release2")); },
       {At("A:move2", far), At("A:release2", far)}},
      {"the tap removed",
       [&] { router->RemoveTapCallback(a); },
       {At("A:move", far), At("A:release", far)}},
      {"the drag removed", [&] { router->RemoveReleaseCallback(a); }, {}},
      {"all removed", [&] { router->RemovInputCallbacks(a); }, {}},
      {"removed and given again",
       [&] {
         router->RemovInputCallbacks(a);
         again();
       },
       {At("A:move2", far), At("A:release2", far)}},
      {"another object subscribed", [&] { Listen(b); }, {At("A:move", far), At("A:release", far)}},
      {"removed and its entries taken by another object",
       [&] {
         // B may now occupy the entries A had while the finger is still down. The held touch must
         // reach neither A's old callbacks nor B's new ones.
         router->RemovInputCallbacks(a);
         Listen(b);
       },
       {}},
      {"a destroyed object purged",
       [&] {
         // Made and destroyed while A is held; DestroyImmediate leaves a dead object for the purge
         // on the next line without a frame in between.
         GameObject* gone = Box("Gone", {-5, 0, 0});
         Listen(gone);
         engine::DestroyImmediate(gone);
         router->RemoveNullCallbacks();
       },
       {At("A:move", far), At("A:release", far)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // All cases share one router, so whatever the previous one left behind is removed first.
    router->RemovInputCallbacks(a);
    router->RemovInputCallbacks(b);
    Listen(a);
    Press(onA);
    // One move is delivered before the change, so the change meets a gesture already under way. At
    // 30 pixels it stays within the threshold.
    Move(near);
    events.clear();
    c.make();
    Move(far);
    Release();
    EXPECT_EQ(events, c.after);
  }
}

TEST_F(TouchInputTest, ACallbackThatRemovesItselfRunsToItsEndAndIsLetGoAfter) {
  const Vector2 onA = ScreenOf(a);
  auto held = std::make_shared<int>(0);
  const std::string label(40, 'x');  // too big to sit inside the callback: it is kept apart
  router->AddDragCallbacks(
      a, nullptr,
      [this, held, label](Vector2) {
        // Removes the very callback that is running; the next line then gives A a different move
        // callback.
        router->RemovInputCallbacks(a);
        router->AddDragCallbacks(a, nullptr, Rec("A:move2"), nullptr);
        ++*held;  // its own state outlives its removal
        // Reads the captured text after the removal; the "xx" expected below shows that it was
        // still intact.
        events.push_back(label.substr(0, 2));
      },
      nullptr);
  Press(onA);
  // One for the local pointer and one for the router's copy, so the drop to 1 after the move
  // proves that the copy is gone.
  ASSERT_EQ(held.use_count(), 2);
  Move(onA + Vector2{10, 0});
  EXPECT_EQ(*held, 1);
  EXPECT_EQ(held.use_count(), 1);  // let go once the callbacks returned
  Move(onA + Vector2{20, 0});
  EXPECT_EQ(events, (std::vector<std::string>{"xx", At("A:move2", onA + Vector2{20, 0})}));
  // One entry, the replacement's: the callback that removed itself has left nothing behind.
  EXPECT_EQ(router->moveDict.size(), 1u);
}

TEST_F(TouchInputTest, DestroyedSubscribersGetNothingAndArePurged) {
  Listen(a);
  Listen(b);
  engine::Destroy(a);
  platform.RunFrames(1);
  Press({960, 540});  // where A was
  Release();
  EXPECT_TRUE(events.empty());
  // Destruction alone does not shorten the list; the dead entry stays until RemoveNullCallbacks is
  // called.
  EXPECT_EQ(router->listenersList.size(), 2u);

  router->RemoveNullCallbacks();
  ASSERT_EQ(router->listenersList.size(), 1u);
  EXPECT_EQ(router->listenersList[0].object.get(), b);
  // The purge has to cover the four maps as well as the list, leaving B's entry in each.
  for (auto* map : {&router->tapDict, &router->touchDict, &router->moveDict, &router->releaseDict})
    EXPECT_EQ(map->size(), 1u);
}

TEST_F(TouchInputTest, HitOnAChildColliderReachesTheBodyObject) {
  auto* body = engine::CreateGameObject("Balloon");
  body->transform()->SetPosition({-5, 0, 0});
  body->AddComponent<engine::Rigidbody>();
  // The collider sits on the child and the Rigidbody on the parent. A hit counts for the object
  // with the body, so the callbacks registered for Shell stay silent.
  auto* shell = engine::CreateGameObject("Shell", body->transform());
  shell->AddComponent<engine::SphereCollider>()->radius = 1.5f;
  Listen(body);
  Listen(shell);
  Press(ScreenOf(body));
  Release();
  EXPECT_EQ(events, (std::vector<std::string>{At("Balloon:touch", ScreenOf(body)),
                                              At("Balloon:tap", ScreenOf(body))}));
}

TEST_F(TouchInputTest, WithoutAMainCameraTouchesReachNothing) {
  // Hides the fixture's own log, so only messages from this point on are counted.
  engine::ScopedLogCapture log;
  Listen(a);
  camera->gameObject()->SetActive(false);
  Press(ScreenOf(a));
  Move(ScreenOf(a));
  Release();
  EXPECT_TRUE(events.empty());
  // Reported once for the whole gesture, although several frames went by with a touch and no
  // camera.
  EXPECT_EQ(log->Count("TouchInput: No main camera to cast the touch from"), 1);
}

TEST_F(TouchInputTest, ProviderHandleReadsNoneOnceTheRouterIsGone) {
  ASSERT_EQ(ComponentProvider::TouchInput.get(), router);
  // Only the router component is destroyed. The provider stays, and its handle has to turn empty
  // by itself once the frame has run.
  engine::Destroy(router);
  platform.RunFrames(1);
  EXPECT_FALSE(ComponentProvider::TouchInput);
}
