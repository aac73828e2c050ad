// The camera director: cameras, fixed poses and path transitions registered by object name,
// named sequences of transitions, and camera moves bound to spoken clips. An id that is not
// registered is logged and answered with none.
//
//   CameraManager::Instance()->TransitionCamera("Tutorial_TT_Transition", false,
//                                               {this, [this] { OnCameraIn(); }}, "Main Camera");
//
// Callbacks are bound to their owners (a callback whose owner is gone is dropped); a plain
// function is taken as an unowned callback.
#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/mono_singleton.h"
#include "engine/audio.h"
#include "engine/object.h"
#include "presentation/animation_event_info.h"
#include "presentation/cm_camera.h"
#include "presentation/cm_object.h"
#include "presentation/cm_sequence.h"
#include "presentation/cm_transition.h"

class CameraManager : public MonoSingleton<CameraManager> {
 public:
  using Callback = CharacterAnimationGlobals::AnimationCallback;

  // A camera move bound to spoken clips: forwards while one of them is spoken, back when it stops.
  struct CMCamVoiceAudioTransitions {
    std::string transitionId;
    std::vector<std::string> spokenAudioClipNames;
  };

  static constexpr const char* DEFAULT_CAMERA = "Main Camera";

  // --- The registries, in registration order (each world starts with none)
  static void RegisterCMObject(CMObject* cmObject);
  static void UnregisterCMObject(CMObject* cmObject);
  static const std::vector<engine::Ref<CMCamera>>& cameras();
  static const std::vector<engine::Ref<CMTransition>>& transitions();
  static const std::vector<engine::Ref<CMPosition>>& positions();

  // --- Editor data
  float RotateMaxSpeedDegrees = 30.f;
  float RotateAccelerationSpeedDegrees = 5.f;
  std::vector<std::shared_ptr<CMSequence>> cameraSequences;
  std::vector<CMCamVoiceAudioTransitions> spokenAudioTransitions;

  // --- Run time
  std::shared_ptr<CMSequence> lastSequence;  // the sequence that runs

  // The first registered object of that kind whose object has that name.
  static CMCamera* GetCamera(std::string_view camId);
  // GetCamera(DEFAULT_CAMERA), looked up again only once the answer may have changed.
  static CMCamera* MainCamera();
  static CMPosition* GetPosition(std::string_view posId);
  static CMTransition* GetTransition(std::string_view transId);
  CMSequence* GetSequence(std::string_view sequenceId) const;

  // Snaps a camera to a pose.
  void MoveCameraTo(const std::string& positionId, const std::string& cameraId);
  void MoveCameraTo(CMPosition* pos, const std::string& cameraId);
  // Flies a camera along a transition; a failed lookup never calls back.
  void TransitionCamera(const std::string& transitionId, bool doReverse, Callback onComplete,
                        const std::string& cameraId);
  template <class F>
  requires std::invocable<F&>
  void TransitionCamera(const std::string& transitionId, bool doReverse, F&& onComplete,
                        const std::string& cameraId) {
    TransitionCamera(transitionId, doReverse, Unowned(std::forward<F>(onComplete)), cameraId);
  }
  // Plays a sequence; one that cannot start calls back at once.
  void RunCameraSequence(const std::string& sequenceId, Callback onComplete,
                         const std::string& cameraId);
  template <class F>
  requires std::invocable<F&>
  void RunCameraSequence(const std::string& sequenceId, F&& onComplete,
                         const std::string& cameraId) {
    RunCameraSequence(sequenceId, Unowned(std::forward<F>(onComplete)), cameraId);
  }
  // Detaches the running sequence: it plays no further transition and never calls back.
  void ClearSequence();

  // The spoken-audio listeners.
  void OnSpokenAudioStarted(engine::AudioClipPtr clip, float volumeMultiplier);
  void OnSpokenAudioStopped(engine::AudioClipPtr clip, bool didFinish);

 protected:
  void Init() override;

 private:
  static Callback Unowned(std::function<void()> fn) {
    return fn ? Callback::Unowned(std::move(fn)) : Callback{};
  }
  const CMCamVoiceAudioTransitions* SpokenTransitionFor(const engine::AudioClipPtr& clip) const;
};
