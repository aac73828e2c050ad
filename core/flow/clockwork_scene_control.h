// The clockwork room's controller ("Clockwork"): it records the guide's home pose in the room,
// which the mini-games and the HUD walk him back to, places him there, and after the room's intro
// asks for the room's entry activity (the game menu, or the one game that is enabled).
#pragma once

#include "core/flow/scene_control.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/transform.h"

class ActivityParentWithAlt;

class ClockworkSceneControl : public SceneControl {
 public:
  ClockworkSceneControl() { bgMusicVolume = 0.6f; }

  // The guide's home pose in the room, from the last time the room started.
  static engine::Vector3 QuorinDefaultPoisition;
  static engine::Quaternion QuorinDefaultRotation;

  // "Balloon" or "Pendulum" when only that game is enabled, otherwise the menu "MenuClockwork".
  static const char* GetEntryActivity();

  void OnIntroPlayed() override;
  void OnOutroPlayed() override;
  void OnSceneStart() override {}
  void OnSceneFinish() override {}

  // --- Editor data
  engine::Ref<ActivityParentWithAlt> pendulumActivity;
  engine::Ref<engine::Transform> quorinDefaultPos;

 protected:
  void Start() override;
  // The pendulum slot follows the switch of the ride's variant.
  void Update() override;
};
