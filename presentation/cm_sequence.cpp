/*
 * Chains transitions on one camera by giving each flight a callback that starts the next. Reset
 * raises a run number, so a callback left over from an earlier run no longer advances the list.
 * Reaching the end and failing to find a transition both finish through OnSequenceComplete.
 */
#include "presentation/cm_sequence.h"

#include "engine/log.h"
#include "presentation/camera_manager.h"
#include "presentation/cm_camera.h"
#include "presentation/cm_transition.h"

void CMSequence::Reset() {
  currentTransitionIndex = -1;
  // Drops only the reference; a flight already under way on the camera carries on.
  cam.Reset();
  onComplete.Reset();
  ++run_;
}

void CMSequence::TransitionCamera(const std::string& cameraId, Callback onSequenceComplete) {
  Reset();
  cam = CameraManager::GetCamera(cameraId);
  if (!cam) {
    engine::Log::Error("Unable to run transition sequence as camera was null. CamId [" + cameraId +
                       "].");
    // The caller still hears back, so it is not left waiting for a sequence that cannot start.
    onSequenceComplete.Invoke();
    return;
  }
  onComplete = std::move(onSequenceComplete);
  PlayNextTransition();
}

void CMSequence::PlayNextTransition() {
  // The index starts at -1, so the first call plays entry 0; with two ids the third call finds
  // index 2 and finishes.
  ++currentTransitionIndex;
  if (currentTransitionIndex >= static_cast<int>(transitionIds.size())) {
    OnSequenceComplete();
    return;
  }
  const std::string& id = transitionIds[static_cast<size_t>(currentTransitionIndex)];
  CMTransition* transition = CameraManager::GetTransition(id);
  CMCamera* camera = cam.get();
  if (!transition || !camera) {
    engine::Log::Error("Unable to transition camera as transition with id [" + id +
                       "] could not be found, or cam was null.");
    OnSequenceComplete();
    return;
  }
  // The camera may hold this callback longer than the sequence lives, hence the weak pointer.
  std::weak_ptr<CMSequence> self = weak_from_this();
  const uint64_t run = run_;
  camera->DoTransition(transition, false, Callback::Unowned([self, run] {
                         if (auto sequence = self.lock()) sequence->ContinueRun(run);
                       }));
}

void CMSequence::ContinueRun(uint64_t run) {
  if (run == run_) {
    PlayNextTransition();
    return;
  }
  if (!transitionIds.empty())
    engine::Log::Error("Unable to transition camera as transition with id [" + transitionIds[0] +
                       "] could not be found, or cam was null.");
}

void CMSequence::OnSequenceComplete() {
  // Copied because Reset clears it, and run last so that it can start this sequence again.
  Callback done = onComplete;
  Reset();
  done.Invoke();
}
