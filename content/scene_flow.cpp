/*
 * Sets up what a change of room needs: camera flights along splines, the sequencer that lists them
 * by name, the theatre's controller with its curtains and ticking clock, and the guide's position
 * controller. The sequencer and the flights are made by different functions for different scenes,
 * so the shared name constants are their only link. AddTheatreFlow takes the curtains as an
 * argument and therefore has to run after they are built.
 */
#include "content/scene_flow.h"

#include "content/audio_catalogue.h"
#include "content/game_mixer.h"
#include "core/easings.h"
#include "core/flow/character_position_controller.h"
#include "core/flow/scene_transition_manager.h"
#include "core/flow/shared_scene_control.h"
#include "core/globals.h"
#include "engine/audio.h"
#include "engine/gameobject.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/spline_path.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "presentation/activation_twin_forwarder.h"
#include "presentation/camera_manager.h"

namespace {

// The main camera's resting pose, where every flight starts and, reversed, ends.
constexpr engine::Vector3 kCameraRest{0.f, 0.f, -10.f};

// The spline and the transition sit on the same object, and the object's name is the one the
// sequencer lists. Both directions use the same easing, and the field of view narrows from 60 to
// 50 along the way, a slight zoom that offsets part of the pull back.
void AddFlight(const char* name, std::vector<engine::Vector3> waypoints) {
  engine::GameObject* go = engine::CreateGameObject(name);
  go->AddComponent<engine::SplinePath>()->waypoints = std::move(waypoints);
  auto* flight = go->AddComponent<CMTransition>();
  flight->transitionTime = 1.5f;
  flight->forwardEasing = Easings::Functions::CubicEaseInOut;
  flight->reverseEasing = Easings::Functions::CubicEaseInOut;
  flight->startFOV = 60;
  flight->endFOV = 50;
}

}  // namespace

void AddSceneSequencer() {
  auto* sequencer =
      engine::CreateGameObject("SceneTransitionManager")->AddComponent<SceneTransitionManager>();
  // Names only, because the flight objects belong to the theatre scene. A new flight needs an
  // entry here and an AddFlight call in AddTheatreFlow.
  sequencer->cameraTransitionNames = {SCENE_CHANGE_FLIGHT_RISE, SCENE_CHANGE_FLIGHT_SWEEP};
}

void AddTheatreFlow(engine::GameObject* curtains) {
  // Up over the stage, or back and round to the left, while the curtains close.
  AddFlight(SCENE_CHANGE_FLIGHT_RISE, {kCameraRest, {0.f, 1.5f, -12.f}, {0.f, 3.f, -14.f}});
  // Both paths begin at kCameraRest, which has to equal the position AddMainCamera gives the
  // camera, or a flight would start with a jump.
  AddFlight(SCENE_CHANGE_FLIGHT_SWEEP, {kCameraRest, {-2.f, 0.5f, -12.f}, {-4.f, 1.f, -13.f}});

  engine::GameObject* go = engine::CreateGameObject("SharedSceneControl");
  // The controller stays off until its curtains, clock and study switch are all assigned.
  go->SetActive(false);
  auto* theatre = go->AddComponent<SharedSceneControl>();
  theatre->curtains = engine::Ref<engine::GameObject>(curtains);
  engine::GameObject* clock = engine::CreateGameObject("StageClock", go->transform());
  auto* tick = clock->AddComponent<engine::AudioSource>();
  tick->SetClip(engine::Resources::Load<engine::AudioClip>(AudioCatalogue::THEATRE_CLOCK_CLIP));
  tick->SetOutputAudioMixerGroup(GameMixer::Group(Globals::MIXER_ID_SOUND_EFFECT));
  theatre->sharedProps.push_back({engine::Ref<engine::AudioSource>(tick), false});
  theatre->studyActivationSwitch =
      engine::CreateGameObject("StudyActivationSwitch", go->transform())
          ->AddComponent<ActivationTwinForwarder>();
  go->SetActive(true);

  auto* position = engine::CreateGameObject("CharacterPositionController")
                       ->AddComponent<CharacterPositionController>();
  position->moveBackDelay = 0.5f;
  position->moveFrontDelay = 0.f;
}
