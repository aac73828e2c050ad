// A named list of camera transitions played one after another, forwards, on one camera (editor
// data of the camera director).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/object.h"
#include "presentation/animation_event_info.h"

class CMCamera;

class CMSequence : public std::enable_shared_from_this<CMSequence> {
 public:
  using Callback = CharacterAnimationGlobals::AnimationCallback;

  // --- Editor data
  std::string sequenceId;
  std::vector<std::string> transitionIds;  // in playing order

  // --- Run time
  int currentTransitionIndex = -1;  // -1 when idle
  engine::Ref<CMCamera> cam;
  Callback onComplete;

  // Plays the list from its start on the director's camera of that id.
  void TransitionCamera(const std::string& cameraId, Callback onSequenceComplete);
  void PlayNextTransition();
  void OnSequenceComplete();
  void Reset();

 private:
  // The continuation a transition carries. Once the sequence has been reset (detached, or
  // started again) a continuation from before finds no camera: it reports the first id and ends.
  void ContinueRun(uint64_t run);
  uint64_t run_ = 0;
};
