/*
 * Flies, places and turns a camera through its director and checks position, lens and rotation
 * after each hand-made time step. A flight puts the camera at its start point during the call, and
 * later steps move it along the path, blend the lens and at the end run the callback. Turning is a
 * separate process, limited in speed and acceleration, that goes on while the camera otherwise
 * rests. The expected numbers all depend on a step of 0.25 s.
 */
#include "presentation/cm_camera.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "camera_test_support.h"

using camera_test::ExpectNear;
using engine::Quaternion;
using engine::Vector3;

namespace {

// The world base is built before cam, so MakeCamera can rely on it. With a step of 0.25 s, the
// one-second flight that MakeLine gives by default takes four steps.
class CMCameraTest : public ::testing::Test, protected camera_test::CameraWorld {
 protected:
  CMCamera* cam = MakeCamera();
};

}  // namespace

TEST_F(CMCameraTest, AForwardFlightEasesAlongItsPathBlendingTheLensAndCallsBackOnce) {
  MakeLine("In", {0, 0, -10}, {0, 0, -6});
  int calls = 0;
  director->TransitionCamera(
      "In", false, [&] { ++calls; }, "Main Camera");
  EXPECT_TRUE(log->Contains("CMCamera.DoTransition. Cam: [Main Camera]. Trans: [In]"));
  EXPECT_TRUE(cam->IsDoingTransition());
  // The start pose and lens are applied inside the call, before any step has run.
  ExpectNear(At(cam), {0, 0, -10});
  EXPECT_FLOAT_EQ(Fov(cam), 40.f);
  platform.Step();
  ExpectNear(At(cam), {0, 0, -9});
  // A quarter of the way from 40 to 60: 40 + 20 * 0.25 = 45.
  EXPECT_FLOAT_EQ(Fov(cam), 45.f);
  platform.RunFrames(2);
  ExpectNear(At(cam), {0, 0, -7});
  EXPECT_EQ(calls, 0);
  platform.Step();  // one second: the end
  ExpectNear(At(cam), {0, 0, -6});
  EXPECT_FLOAT_EQ(Fov(cam), 60.f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(cam->IsDoingTransition());
  // Two more seconds would expose a callback that fires again or a camera that drifts after the
  // end.
  platform.RunFrames(8);
  EXPECT_EQ(calls, 1);
  ExpectNear(At(cam), {0, 0, -6});
}

TEST_F(CMCameraTest, AReversedFlightStartsAtTheEndWithTheStartLensThenBlendsBack) {
  MakeLine("In", {0, 0, -10}, {0, 0, -6});
  int calls = 0;
  director->TransitionCamera(
      "In", true, [&] { ++calls; }, "Main Camera");
  EXPECT_TRUE(cam->isReverse);
  ExpectNear(At(cam), {0, 0, -6});
  EXPECT_FLOAT_EQ(Fov(cam), 40.f);  // the start value for its first frame
  platform.Step();
  ExpectNear(At(cam), {0, 0, -7});
  // The blend now runs from 60 down to 40, so one step gives 60 - 20 * 0.25 = 55.
  EXPECT_FLOAT_EQ(Fov(cam), 55.f);  // then from the end value back
  platform.RunFrames(3);
  ExpectNear(At(cam), {0, 0, -10});
  EXPECT_FLOAT_EQ(Fov(cam), 40.f);
  EXPECT_EQ(calls, 1);
}

TEST_F(CMCameraTest, AnEasingCurveShapesTheFlight) {
  CMTransition* t = MakeLine("In", {0, 0, 0}, {0, 0, 4});
  t->forwardEasing = Easings::Functions::QuadraticEaseIn;
  director->TransitionCamera("In", false, nullptr, "Main Camera");
  // Quadratic ease-in squares the time: 0.5 * 0.5 = 0.25, and a quarter of the 4 units is 1.
  platform.RunFrames(2);  // half the time, a quarter of the way
  ExpectNear(At(cam), {0, 0, 1});
}

TEST_F(CMCameraTest, ANewFlightCutsTheRunningOneWhoseCallbackRunsAtOnceAndOnlyOnce) {
  MakeLine("In", {0, 0, -10}, {0, 0, -6});
  MakeLine("Side", {5, 0, 0}, {9, 0, 0});
  std::vector<std::string> calls;
  director->TransitionCamera(
      "In", false, [&] { calls.push_back("in"); }, "Main Camera");
  platform.Step();
  director->TransitionCamera(
      "Side", false, [&] { calls.push_back("side"); }, "Main Camera");
  // No step has run since the second command, so the cut flight's callback ran inside that call.
  EXPECT_EQ(calls, std::vector<std::string>{"in"});  // before the new flight started
  ExpectNear(At(cam), {5, 0, 0});                    // from its own start point
  platform.RunFrames(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"in", "side"}));
  ExpectNear(At(cam), {9, 0, 0});
}

TEST_F(CMCameraTest, NoFlightTimeEndsOnTheFirstFrame) {
  MakeLine("Jump", {0, 0, 0}, {0, 0, 4}, 0.f);
  int calls = 0;
  director->TransitionCamera(
      "Jump", false, [&] { ++calls; }, "Main Camera");
  EXPECT_EQ(calls, 0);
  // Even with a duration of zero the end belongs to a step, so a caller never gets its callback
  // from within the call that starts such a flight.
  platform.Step();
  EXPECT_EQ(calls, 1);
  ExpectNear(At(cam), {0, 0, 4});
}

TEST_F(CMCameraTest, AFlightWhoseObjectGoesEndsWhereItIs) {
  CMTransition* t = MakeLine("In", {0, 0, 0}, {0, 0, 4});
  int calls = 0;
  director->TransitionCamera(
      "In", false, [&] { ++calls; }, "Main Camera");
  platform.Step();
  // Takes the path away at once, a quarter of the way along. The flight then counts as ended: the
  // callback still runs, and the camera stays at z = 1 instead of jumping to 4.
  engine::DestroyImmediate(t->gameObject());
  platform.RunFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(cam->IsDoingTransition());
  ExpectNear(At(cam), {0, 0, 1});
}

TEST_F(CMCameraTest, ACallbackWhoseOwnerIsGoneIsDropped) {
  MakeLine("In", {0, 0, 0}, {0, 0, 4});
  engine::GameObject* owner = engine::CreateGameObject("Owner");
  int calls = 0;
  director->TransitionCamera("In", false, CameraManager::Callback(owner, [&] { ++calls; }),
                             "Main Camera");
  engine::Destroy(owner);
  // Six steps outlast the four-step flight, so its end has passed and only the callback was
  // dropped.
  platform.RunFrames(6);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(cam->IsDoingTransition());
}

TEST_F(CMCameraTest, APoseSnapsThePositionAndLensAndTurnsOnlyWithTheLimitsOfALastFlight) {
  CMPosition* pose = MakePose("Rest", {1, 2, 3}, Quaternion::Euler(0, 90, 0));
  director->MoveCameraTo("Rest", "Main Camera");
  ExpectNear(At(cam), {1, 2, 3});
  EXPECT_FLOAT_EQ(Fov(cam), 45.f);
  // Two seconds are ample for a turn to show if the limits allowed one.
  platform.RunFrames(8);
  // Before any flight the limits are 0: no turn.
  EXPECT_NEAR(Quaternion::Angle(cam->transform()->rotation(), Quaternion::identity()), 0.f, 1e-3f);
  // A snapping pose turns at once.
  pose->doSnapRotation = true;
  director->MoveCameraTo(pose, "Main Camera");
  EXPECT_NEAR(Quaternion::Angle(cam->transform()->rotation(), pose->transform()->rotation()), 0.f,
              1e-2f);
}

TEST_F(CMCameraTest, TheTurnEasesInAndStaysWithinItsLimits) {
  // A flight with a target far to the side: the camera must turn 90 degrees.
  engine::GameObject* target = engine::CreateGameObject("Target");
  target->transform()->SetPosition({100, 0, 0});
  // Equal end points keep the camera in place, so the target stays exactly 90 degrees to the side.
  // The 100 s duration outlasts the 202 steps below, which take 50.5 s, so the flight never ends
  // during the test.
  CMTransition* t = MakeLine("Stay", {0, 0, 0}, {0, 0, 0}, 100.f);
  t->doSnapRotation = false;
  t->lookAtTargetIn = target->transform();
  director->TransitionCamera("Stay", false, nullptr, "Main Camera");
  EXPECT_FLOAT_EQ(cam->maxSpeedDegrees, 30.f);
  EXPECT_FLOAT_EQ(cam->maxAccelerationDegrees, 5.f);
  auto turned = [&] {
    return Quaternion::Angle(cam->transform()->rotation(), Quaternion::identity());
  };
  platform.Step();
  EXPECT_NEAR(cam->currentAngularSpeed, 1.25f, 1e-4f);  // 5 degrees/s more each second
  // The speed is raised first and then applied to the same step: 1.25 * 0.25 = 0.3125 degrees.
  EXPECT_NEAR(turned(), 1.25f * 0.25f, 1e-2f);
  platform.Step();
  EXPECT_NEAR(cam->currentAngularSpeed, 2.5f, 1e-4f);
  // The second step adds 2.5 * 0.25 = 0.625, for a total of 0.9375 degrees.
  EXPECT_NEAR(turned(), (1.25f + 2.5f) * 0.25f, 1e-2f);
  float previous = turned();
  for (int i = 0; i < 200; ++i) {
    platform.Step();
    EXPECT_LE(cam->currentAngularSpeed, 30.f + 1e-3f);
    // At full speed one step may turn 30 * 0.25 = 7.5 degrees at most.
    EXPECT_LE(turned() - previous, 30.f * 0.25f + 1e-2f);
    previous = turned();
  }
  // Lined up at last, and slowing as it got there.
  EXPECT_NEAR(turned(), 90.f, 0.5f);
  EXPECT_LT(cam->currentAngularSpeed, 5.f);
}

TEST_F(CMCameraTest, WhileItsBrainIsOnTheCameraIsLeftToIt) {
  CMCamera* braced = MakeCamera("Brain Camera", true);
  EXPECT_TRUE(braced->lensdriveBrain->enabled());
  MakeLine("In", {0, 0, 0}, {0, 0, 4});
  director->TransitionCamera("In", false, nullptr, "Brain Camera");
  EXPECT_FALSE(braced->lensdriveBrain->enabled());  // a command takes the camera over
  platform.Step();
  ExpectNear(At(braced), {0, 0, 1});
  braced->EnableLensdrive();
  const Vector3 held = At(braced);
  // With the one step already taken, these three would complete the one-second flight. It is still
  // under way afterwards, so its clock stands still while the brain is on.
  platform.RunFrames(3);
  ExpectNear(At(braced), held);  // the brain drives it now (no virtual camera: it stays)
  EXPECT_TRUE(braced->IsDoingTransition());
}

TEST_F(CMCameraTest, ACameraAtRestTurnsAgainOnEveryChangeOfWhatItTurnsBy) {
  engine::GameObject* rig = engine::CreateGameObject("Rig");
  cam->transform()->SetParent(rig->transform());
  // No flight runs here to supply the limits, and with limits of 0 the camera would not turn at
  // all.
  cam->maxSpeedDegrees = 30.f;
  cam->maxAccelerationDegrees = 20.f;
  engine::GameObject* target = engine::CreateGameObject("Target");
  target->transform()->SetPosition({100, 0, 0});
  auto off = [&] { return Quaternion::Angle(cam->transform()->rotation(), cam->desiredRotation); };
  auto settle = [&] {
    // Waits for the speed to reach zero as well as for the angle to close, since a camera that is
    // still moving would not test waking from rest. The cap of 400 steps keeps a turn that never
    // settles from hanging the test.
    for (int i = 0; i < 400 && (off() > 1e-3f || cam->currentAngularSpeed != 0.f); ++i)
      platform.Step();
    platform.RunFrames(4);  // at rest now
  };
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The cases run in this order on one scene and build on each other: the target set in the fourth
  // is the one that moves in the fifth and that the camera moves away from in the sixth.
  const std::vector<Case> cases = {
      {"a new facing", [&] { cam->OverrideDesiredRotation(Quaternion::Euler(0, 60, 0)); }},
      {"turned by something else",
       [&] { cam->transform()->SetRotation(Quaternion::Euler(0, 0, 40)); }},
      {"its parent turned", [&] { rig->transform()->SetRotation(Quaternion::Euler(0, -50, 0)); }},
      {"a target", [&] { cam->currentLookAtTarget = target->transform(); }},
      {"the target moved",
       [&] {
         target->transform()->SetPosition({0, 100, 1});
       }},
      {"the camera moved",
       [&] {
         // The target is at {0, 100, 1}, so the direction to it becomes {-300, 0, 0} although the
         // target itself has not moved.
         cam->transform()->SetPosition({300, 100, 1});
       }},
  };
  settle();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    platform.Step();  // a target gives a new facing on the first step
    const float before = off();
    // Makes sure the change really left something to turn; otherwise the comparison below would
    // say nothing about the camera waking up.
    ASSERT_GT(before, 1.f);
    platform.RunFrames(4);
    EXPECT_LT(off(), before);
    settle();
    EXPECT_LT(off(), 0.1f);
  }
  // Snapping turns at once.
  cam->doSnapRotation = true;
  cam->OverrideDesiredRotation(Quaternion::Euler(0, 10, 0));
  // One step is enough when snapping, whereas the limits above would allow only 20 * 0.25 * 0.25 =
  // 1.25 degrees in a first step from rest.
  platform.Step();
  EXPECT_LT(off(), 1e-2f);
}
