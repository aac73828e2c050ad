/*
 * Exercises the camera director: its lookup of objects by name, single flights, sequences of
 * flights, and flights set off by spoken audio. Tests build poses and straight-line transitions,
 * give the director a command, step quarter-second frames and read the camera's current
 * transition, its position, the log and callback counters. A flight of one second takes four
 * frames, which is where the frame counts come from. The director exists before the cameras, poses
 * and transitions are made.
 */
#include "presentation/camera_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio_test_support.h"
#include "camera_test_support.h"

using camera_test::ExpectNear;

namespace {

class CameraManagerTest : public ::testing::Test, protected camera_test::CameraWorld {
 protected:
  // Adds the sequence to the director's list and returns the same shared object, so a test can
  // look at its index and camera after the director has let go of it.
  std::shared_ptr<CMSequence> Sequence(const std::string& id, std::vector<std::string> ids) {
    auto s = std::make_shared<CMSequence>();
    s->sequenceId = id;
    s->transitionIds = std::move(ids);
    director->cameraSequences.push_back(s);
    return s;
  }
  // Gives the name of the transition in flight, or an empty string when the camera has none.
  std::string Flying(const CMCamera* c) const {
    const CMTransition* t = c->currentTransition.get();
    return t ? t->name() : "";
  }

  // Members are built after the CameraWorld base, so the director already exists when this camera
  // is created.
  CMCamera* cam = MakeCamera();
};

}  // namespace

TEST_F(CameraManagerTest, ObjectsRegisterByNameTheFirstOfANameWinsAndTheGoneLeave) {
  CMPosition* first = MakePose("Rest", {1, 0, 0});
  CMPosition* second = MakePose("Rest", {2, 0, 0});
  MakeLine("In", {0, 0, 0}, {0, 0, 1});
  EXPECT_EQ(CameraManager::GetCamera("Main Camera"), cam);
  EXPECT_EQ(CameraManager::GetPosition("Rest"), first);
  EXPECT_NE(CameraManager::GetTransition("In"), nullptr);
  EXPECT_EQ(CameraManager::GetCamera("In"), nullptr);  // each kind has its own registry
  EXPECT_EQ(CameraManager::GetPosition("Nowhere"), nullptr);
  CameraManager::RegisterCMObject(first);  // never twice
  EXPECT_EQ(CameraManager::positions().size(), 2u);
  // Immediate destruction takes the entry out of the registry at once, with no frame in between,
  // and the second "Rest" becomes the answer.
  engine::DestroyImmediate(first->gameObject());
  EXPECT_EQ(CameraManager::GetPosition("Rest"), second);
  EXPECT_EQ(CameraManager::positions().size(), 1u);
}

TEST_F(CameraManagerTest, EveryFailedLookupLogsItsErrorAndLeavesTheCameraWhereItIs) {
  cam->transform()->SetPosition({3, 3, 3});
  int calls = 0;
  director->MoveCameraTo("Nowhere", "Main Camera");
  EXPECT_TRUE(log->Contains("Unable to move camera. PosId [Nowhere]. Pos Obj [NULL]"));
  // The pose now exists, so the missing camera is the only reason left for the next failure.
  MakePose("Rest", {1, 0, 0});
  director->MoveCameraTo("Rest", "No Camera");
  EXPECT_TRUE(log->Contains(
      "Unable to move camera. CamId [No Camera]. Cam Obj [NULL]. PosId [Rest]. Pos Obj [Rest]"));
  director->TransitionCamera(
      "Nowhere", false, [&] { ++calls; }, "Main Camera");
  EXPECT_TRUE(
      log->Contains("Unable to transition camera. CamId [Main Camera]. Cam Obj [Main "
                    "Camera]. TransId [Nowhere]. Trans Obj [NULL]"));
  platform.RunFrames(4);
  EXPECT_EQ(calls, 0);  // a failed flight never calls back
  ExpectNear(At(cam), {3, 3, 3});
}

TEST_F(CameraManagerTest, ASequencePlaysItsFlightsInOrderThenCallsBack) {
  MakeLine("A", {0, 0, 0}, {0, 0, 1});
  MakeLine("B", {5, 0, 0}, {5, 0, 1}, 0.5f);
  Sequence("Tour", {"A", "B"});
  int calls = 0;
  director->RunCameraSequence(
      "Tour", [&] { ++calls; }, "Main Camera");
  EXPECT_EQ(Flying(cam), "A");
  EXPECT_NE(director->lastSequence, nullptr);
  // Four frames end A, and the same frame puts the camera at B's start. B lasts 0.5 s, so two more
  // frames end the sequence, and the index returns to -1, its idle value.
  platform.RunFrames(4);
  EXPECT_EQ(Flying(cam), "B");  // straight on at A's end
  ExpectNear(At(cam), {5, 0, 0});
  EXPECT_EQ(calls, 0);
  platform.RunFrames(2);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(director->GetSequence("Tour")->currentTransitionIndex, -1);
  platform.RunFrames(4);
  EXPECT_EQ(calls, 1);
}

TEST_F(CameraManagerTest, ASequenceThatCannotRunCallsBackAtOnceAfterItsError) {
  MakeLine("A", {0, 0, 0}, {0, 0, 1});
  // The first A flies normally, the missing step ends the sequence, and the last A is not reached.
  Sequence("Broken", {"A", "Missing", "A"});
  struct Case {
    std::string sequence, camera, error;
    // Zero means the callback has already run when RunCameraSequence returns; 4 is the one second
    // that A flies before the missing step is met.
    int framesBeforeCall;
  };
  const std::vector<Case> cases = {
      {"Unknown", "Main Camera", "Sequence Id [Unknown] could not be found!", 0},
      {"Broken", "No Camera",
       "Unable to run transition sequence as camera was null. CamId [No Camera].", 0},
      {"Broken", "Main Camera",
       "Unable to transition camera as transition with id [Missing] could not be found, or cam was "
       "null.",
       4},
  };
  for (const Case& c : cases) {
    log->Clear();
    int calls = 0;
    director->RunCameraSequence(
        c.sequence, [&] { ++calls; }, c.camera);
    if (c.framesBeforeCall > 0) {
      EXPECT_EQ(calls, 0) << c.error;
      platform.RunFrames(c.framesBeforeCall);
    }
    EXPECT_EQ(calls, 1) << c.error;
    EXPECT_TRUE(log->Contains(c.error)) << c.error;
    // Another two seconds show that the callback is not repeated. Unlike a failed single flight, a
    // failed sequence does call back, so a waiting caller is released.
    platform.RunFrames(8);
    EXPECT_EQ(calls, 1) << c.error;
  }
}

TEST_F(CameraManagerTest, ClearSequenceDetachesItSoItNeverCallsBack) {
  MakeLine("A", {0, 0, 0}, {0, 0, 1});
  MakeLine("B", {5, 0, 0}, {5, 0, 1});
  std::shared_ptr<CMSequence> tour = Sequence("Tour", {"A", "B"});
  int calls = 0;
  director->RunCameraSequence(
      "Tour", [&] { ++calls; }, "Main Camera");
  platform.Step();
  // Clearing resets the index and drops the camera but does not stop A, which is one frame into
  // its flight.
  director->ClearSequence();
  EXPECT_EQ(director->lastSequence, nullptr);
  EXPECT_EQ(tour->currentTransitionIndex, -1);
  EXPECT_FALSE(tour->cam);
  // The running flight ends as usual; what it would have started next finds no camera.
  platform.RunFrames(3);
  EXPECT_EQ(Flying(cam), "");
  // The error names A, not B: the index was reset to -1, so the step that follows is number 0
  // again.
  EXPECT_TRUE(
      log->Contains("Unable to transition camera as transition with id [A] could not be found, or "
                    "cam was null."));
  platform.RunFrames(8);
  EXPECT_EQ(calls, 0);
  ExpectNear(At(cam), {0, 0, 1});
}

TEST_F(CameraManagerTest, ACameraCommandDuringASequenceCutsItShort) {
  MakeLine("A", {0, 0, 0}, {0, 0, 1});
  MakeLine("B", {5, 0, 0}, {5, 0, 1});
  MakeLine("Other", {-5, 0, 0}, {-5, 0, 1});
  Sequence("Tour", {"A", "B"});
  int tourCalls = 0;
  int otherCalls = 0;
  director->RunCameraSequence(
      "Tour", [&] { ++tourCalls; }, "Main Camera");
  platform.Step();
  director->TransitionCamera(
      "Other", false, [&] { ++otherCalls; }, "Main Camera");
  EXPECT_EQ(Flying(cam), "Other");  // the tour's continuation did not take the camera back
  // Two seconds are enough for Other to finish and for a leftover tour to show itself, yet the
  // tour's callback stays silent because its flight was replaced.
  platform.RunFrames(8);
  EXPECT_EQ(otherCalls, 1);
  EXPECT_EQ(tourCalls, 0);
}

TEST_F(CameraManagerTest, RestartingTheRunningSequencePlaysItFromItsStartOnce) {
  MakeLine("A", {0, 0, 0}, {0, 0, 1});
  MakeLine("B", {5, 0, 0}, {5, 0, 1});
  Sequence("Tour", {"A", "B"});
  int first = 0;
  int second = 0;
  director->RunCameraSequence(
      "Tour", [&] { ++first; }, "Main Camera");
  platform.Step();
  // The restart replaces the first callback, and A gets its full four frames again. If the end of
  // the interrupted flight still counted, the sequence would move on and skip A.
  director->RunCameraSequence(
      "Tour", [&] { ++second; }, "Main Camera");
  EXPECT_EQ(Flying(cam), "A");
  ExpectNear(At(cam), {0, 0, 0});
  platform.RunFrames(4);
  EXPECT_EQ(Flying(cam), "B");  // A is not skipped
  platform.RunFrames(4);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(CameraManagerTest, SpokenClipsOfTheTableFlyTheMainCameraOutAndBack) {
  MakeLine("Explain", {0, 0, -10}, {0, 0, -6});
  MakeLine("Other", {9, 0, 0}, {9, 0, 1});
  director->spokenAudioTransitions = {{"Explain", {"Hello", "Bye"}}, {"Other", {"Hello"}}};
  auto hello = audio_test::Clip("Hello", 2.f);
  director->OnSpokenAudioStarted(hello, 1.f);
  EXPECT_EQ(Flying(cam), "Explain");  // the first entry that lists it
  EXPECT_FALSE(cam->isReverse);
  platform.RunFrames(4);
  // The stop flies the same transition in reverse instead of looking for another one.
  director->OnSpokenAudioStopped(hello, false);
  EXPECT_EQ(Flying(cam), "Explain");
  EXPECT_TRUE(cam->isReverse);
  // Cleared so that the count below covers only what the unlisted clip causes.
  log->Clear();
  director->OnSpokenAudioStarted(audio_test::Clip("Unlisted", 1.f), 1.f);
  EXPECT_EQ(log->Count("CMCamera.DoTransition. Cam: [Main Camera]. Trans: [Explain]"), 0);
  director->OnSpokenAudioStarted(nullptr, 1.f);
  EXPECT_TRUE(log->Contains("Clip was Null!"));
}

TEST_F(CameraManagerTest, TheDirectorHearsTheAudioServicesSpokenClips) {
  MakeLine("Explain", {0, 0, -10}, {0, 0, -6});
  director->spokenAudioTransitions = {{"Explain", {"Hello"}}};
  engine::GameObject* go = engine::CreateGameObject("AudioManager");
  // Inactive until the pool size and the clip list are set, as the service's creation hooks run on
  // activation.
  go->SetActive(false);
  AudioManager* audio = go->AddComponent<AudioManager>();
  audio->SfxPoolSize = 1;
  audio->globalAudioClips = {audio_test::Clip("Hello", 2.f)};
  go->SetActive(true);
  EXPECT_FLOAT_EQ(audio->PlaySfx("Hello", {}, {}, true), 2.f);
  // No frame has run since PlaySfx, so the director is told within that call.
  EXPECT_EQ(Flying(cam), "Explain");
  EXPECT_FALSE(cam->isReverse);
  // The 2 s clip covers eight frames; the ninth leaves room for its end to be noticed.
  platform.RunFrames(9);  // the clip is over: back out
  EXPECT_TRUE(cam->isReverse);
}

// The main camera is looked up again only when its answer may have changed: after every change
// of the list, every destroy and every rename, it answers what a fresh lookup answers.
TEST_F(CameraManagerTest, TheMainCameraFollowsEveryChangeThatCouldMoveTheAnswer) {
  CMCamera* spare = MakeCamera("Spare Camera");
  CMCamera* made = nullptr;
  // The cases are cumulative: each starts from the names and list order the one before it left, so
  // they cannot be reordered or run alone. `expected` is a function because `made` gets its value
  // only when its own case runs.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<CMCamera*()> expected;
  };
  const std::vector<Case> cases = {
      {"as registered", [] {}, [&] { return cam; }},
      {"renamed away", [&] { cam->gameObject()->SetName("Old Camera"); }, [] { return nullptr; }},
      {"another renamed to it", [&] { spare->gameObject()->SetName("Main Camera"); },
       [&] { return spare; }},
      {"the first renamed back, ahead in the list",
       [&] { cam->gameObject()->SetName("Main Camera"); }, [&] { return cam; }},
      {"left the list", [&] { CameraManager::UnregisterCMObject(cam); }, [&] { return spare; }},
      {"back in the list, behind", [&] { CameraManager::RegisterCMObject(cam); },
       [&] { return spare; }},
      {"the answer destroyed", [&] { engine::DestroyImmediate(spare->gameObject()); },
       [&] { return cam; }},
      {"the answer destroyed at the frame's end",
       [&] {
         // Destroy takes effect at the end of the frame, so the step is needed before the camera
         // is gone.
         engine::Destroy(cam->gameObject());
         platform.Step();
       },
       [] { return nullptr; }},
      {"a new one made", [&] { made = MakeCamera(); }, [&] { return made; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_EQ(CameraManager::MainCamera(), c.expected());
    // Compares the remembered answer with a fresh lookup by name, which catches a change that
    // failed to refresh it.
    EXPECT_EQ(CameraManager::MainCamera(), CameraManager::GetCamera(CameraManager::DEFAULT_CAMERA));
  }
}
