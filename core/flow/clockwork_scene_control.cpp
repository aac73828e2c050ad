/*
 * Records the guide's home pose when the room starts, stands him there, and ties the room's intro
 * and outro to the request and finish of its entry activity. The pose is static: Start() writes
 * it, the HUD's callback reads it and a world reset clears it.
 */
#include "core/flow/clockwork_scene_control.h"

#include "activities/activity_parent.h"
#include "activities/activity_type.h"
#include "core/events/event_manager.h"
#include "core/globals.h"
#include "engine/world.h"
#include "presentation/character_movement_manager.h"
#include "ui/main_hud.h"

engine::Vector3 ClockworkSceneControl::QuorinDefaultPoisition = engine::Vector3::zero();
engine::Quaternion ClockworkSceneControl::QuorinDefaultRotation = engine::Quaternion::identity();

namespace {

// The pose belongs to one run.
[[maybe_unused]] const bool kResetPose =
    (engine::World::AddResetHook([] {
       ClockworkSceneControl::QuorinDefaultPoisition = engine::Vector3::zero();
       ClockworkSceneControl::QuorinDefaultRotation = engine::Quaternion::identity();
     }),
     true);

// The HUD walks the guide home from a game's celebration.
[[maybe_unused]] const bool kHudReadsThePose =
    (MainHud::SetClockworkHomePose([](engine::Vector3& position, engine::Quaternion& facing) {
       // Until Start() has recorded a pose, this hands out the zero position and the identity
       // rotation.
       position = ClockworkSceneControl::QuorinDefaultPoisition;
       facing = ClockworkSceneControl::QuorinDefaultRotation;
       return true;
     }),
     true);

}  // namespace

// Balloon on and pendulum off gives Balloon; both on or both off falls through to the menu.
const char* ClockworkSceneControl::GetEntryActivity() {
  const bool balloon = Globals::DO_ENABLE_BALLOON_GAME;
  const bool pendulum = Globals::DO_ENABLE_PENDULUM_GAME;
  if (balloon && !pendulum) return ActivityType::Balloon;
  if (pendulum && !balloon) return ActivityType::Pendulum;
  return ActivityType::MenuClockwork;
}

void ClockworkSceneControl::Start() {
  // With no home transform set, the pose keeps its last value and the teleport below uses that.
  if (engine::Transform* home = quorinDefaultPos.get()) {
    QuorinDefaultPoisition = home->position();
    QuorinDefaultRotation = home->rotation();
  }
  if (CharacterMovementManager::Exists())
    CharacterMovementManager::Instance()->TeleportCharacterTo(QuorinDefaultPoisition,
                                                              QuorinDefaultRotation);
  // Comes last because the base may raise scene ready at once, and the guide should be in place by
  // then.
  SceneControl::Start();
}

void ClockworkSceneControl::OnIntroPlayed() {
  SceneControl::OnIntroPlayed();
  EventManager::ActivityEvents().RequestActivity(GetEntryActivity());
}

void ClockworkSceneControl::OnOutroPlayed() {
  SceneControl::OnOutroPlayed();
  // The switches are read again here, so they must not change between intro and outro if this is
  // to name the activity that was requested.
  EventManager::ActivityEvents().ActivityFinished(GetEntryActivity());
}

void ClockworkSceneControl::Update() {
  // Copied every frame, so a change of the switch reaches the slot without an event.
  if (ActivityParentWithAlt* slot = pendulumActivity.get())
    slot->doUseAlt = Globals::DO_USE_ALT_PENDULUM_GAME;
}
