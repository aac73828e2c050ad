/*
 * Builds what the child sees when a level is complete, and describes the camera flight that goes
 * with it. LevelCompleteUI is given its animators, labels and buttons while its object is switched
 * off, and is switched on when all are in place. The flight has two halves joined only by names:
 * three transitions placed in the room, and a sequence that lists them in playing order.
 */
#include "content/level_complete_celebration.h"

#include <string>

#include "core/easings.h"
#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/spline_path.h"
#include "engine/transform.h"
#include "engine/ui_widgets.h"
#include "presentation/cm_sequence.h"
#include "presentation/cm_transition.h"
#include "presentation/simple_trigger_animator.h"
#include "ui/level_complete_ui.h"
#include "ui/move_element_in.h"

namespace {

// The flight: from the room camera's rest in to the guide at his spot left of the clock, a
// moment's hold while he dances, and back; together as long as his close-up dance (4 s).
constexpr engine::Vector3 kCameraRest{0.f, 0.f, -10.f};
constexpr engine::Vector3 kGuideCloseUp{-3.2f, -1.4f, -6.f};
constexpr const char* kFlightIn = "Celebration_TT_In";
constexpr const char* kFlightHold = "Celebration_TT_Hold";
constexpr const char* kFlightOut = "Celebration_TT_Out";
constexpr int kCameraLens = 60;

// The object's name is the only identifier set here, and it is what the sequence lists.
void AddFlight(engine::Transform* room, const char* name, engine::Vector3 from, engine::Vector3 to,
               float seconds, int startLens, int endLens) {
  engine::GameObject* go = engine::CreateGameObject(name, room);
  // The middle point lies half way, so the path is straight. Flying in, it is (-1.6, -0.7, -8).
  go->AddComponent<engine::SplinePath>()->waypoints = {from, (from + to) * 0.5f, to};
  auto* flight = go->AddComponent<CMTransition>();
  flight->transitionTime = seconds;
  flight->forwardEasing = Easings::Functions::CubicEaseInOut;
  flight->reverseEasing = Easings::Functions::CubicEaseInOut;
  flight->startFOV = startLens;
  flight->endFOV = endLens;
}

// A panel that slides in while its bool "enabled" is set.
engine::AnimatorControllerPtr PanelController(const std::string& name) {
  // The parameter name comes from LevelCompleteUI, so the controller and the code that sets the
  // bool cannot drift apart.
  auto c = std::make_shared<engine::AnimatorController>(name);
  c->AddBool(LevelCompleteUI::PARAM_ENABLED);
  c->AddState("Out", engine::MakeClip(name + "_out", 0.5f));
  c->AddState("In", engine::MakeClip(name + "_in", 0.5f));
  c->AddTransition("Out", "In")
      .When(engine::AnimatorConditionMode::If, LevelCompleteUI::PARAM_ENABLED);
  c->AddTransition("In", "Out")
      .When(engine::AnimatorConditionMode::IfNot, LevelCompleteUI::PARAM_ENABLED);
  return c;
}

// The lock opens while its bool "play" is held.
engine::AnimatorControllerPtr LockController() {
  // The lock stays open until the bool is cleared, then closes again for the next unlock.
  auto c = std::make_shared<engine::AnimatorController>("UnlockLock");
  c->AddBool(SimpleTriggerAnimator::PLAY_KEY);
  c->AddState("Closed", engine::MakeClip("lock_closed", 1.f, true));
  c->AddState("Open", engine::MakeClip("lock_open", 0.8f));
  c->AddTransition("Closed", "Open")
      .When(engine::AnimatorConditionMode::If, SimpleTriggerAnimator::PLAY_KEY);
  c->AddTransition("Open", "Closed")
      .When(engine::AnimatorConditionMode::IfNot, SimpleTriggerAnimator::PLAY_KEY);
  return c;
}

engine::GameObject* AddPanel(engine::Transform* parent, const char* name) {
  engine::GameObject* go = engine::CreateGameObject(name, parent);
  go->AddComponent<engine::Animator>()->SetController(PanelController(name));
  // The panel's image takes no taps, so it cannot block a button it overlaps.
  go->AddComponent<engine::Image>()->raycastTarget = false;
  return go;
}

engine::Label* AddLabel(engine::Transform* parent, const char* name) {
  return engine::CreateGameObject(name, parent)->AddComponent<engine::Label>();
}

// A level button below the panels that slides up from below the screen.
engine::Button* AddLevelButton(LevelCompleteUI& ui, const char* name, float x) {
  engine::GameObject* go = engine::CreateGameObject(name, ui.transform());
  auto* move = go->AddComponent<MoveElementIn>();
  // Positions are relative to the UI object at (960, 540). At -420 the button's centre is 120
  // above the bottom edge of the screen, and at -900 it is 360 below it, well out of sight for a
  // height of 120.
  move->inPosition = {x, -420.f, 0.f};
  move->outPosition = {x, -900.f, 0.f};
  move->transitionTimeIn = 0.5f;
  move->transitionTimeOut = 0.3f;
  go->AddComponent<engine::Image>()->size = {220.f, 120.f};
  // The UI gets the mover, to slide the button in and out, while the caller gets the button, to
  // attach its handler.
  ui.levelCompleteButtons.emplace_back(move);
  return go->AddComponent<engine::Button>();
}

}  // namespace

void AddLevelCompleteCelebration(engine::Transform* room) {
  engine::GameObject* go = engine::CreateGameObject("LevelCompleteUI", room);
  // Stays off while the parts are added, so that hooks run on activation find the fields set.
  // Switching it on has to remain the last step.
  go->SetActive(false);
  // Its parts are laid out around the screen's centre, where the child can reach its buttons.
  go->transform()->SetLocalPosition({960.f, 540.f, 0.f});
  auto* ui = go->AddComponent<LevelCompleteUI>();

  engine::GameObject* reward = AddPanel(go->transform(), "LevelCompletePanel");
  ui->levelCompleteAnimator = reward->GetComponent<engine::Animator>();
  ui->rewardText = AddLabel(reward->transform(), "RewardText");

  engine::GameObject* unlock = AddPanel(go->transform(), "LevelUnlockPanel");
  ui->unlockAnimator = unlock->GetComponent<engine::Animator>();
  ui->levelText = AddLabel(unlock->transform(), "LevelText");
  engine::GameObject* lock = engine::CreateGameObject("Lock", unlock->transform());
  lock->AddComponent<engine::Animator>()->SetController(LockController());
  ui->lockAnimator = lock->AddComponent<SimpleTriggerAnimator>();

  AddLevelButton(*ui, "ReplayButton", -160.f)
      ->onClick.Add(ui, &LevelCompleteUI::OnReplayLevelPressed);
  AddLevelButton(*ui, "NextButton", 160.f)->onClick.Add(ui, &LevelCompleteUI::OnNextLevelPressed);
  go->SetActive(true);
}

// Each leg starts at the position and lens where the one before ended, so the camera does not
// jump. The lens goes from 60 to 45, holds, and returns to 60, in 1.5 + 1 + 1.5 = 4 seconds. The
// hold drifts 0.3 sideways, so the way out starts from that shifted point.
void AddCelebrationCameraFlight(engine::Transform* room) {
  AddFlight(room, kFlightIn, kCameraRest, kGuideCloseUp, 1.5f, kCameraLens, kCameraLens - 15);
  AddFlight(room, kFlightHold, kGuideCloseUp, kGuideCloseUp + engine::Vector3{0.3f, 0.f, 0.f}, 1.f,
            kCameraLens - 15, kCameraLens - 15);
  AddFlight(room, kFlightOut, kGuideCloseUp + engine::Vector3{0.3f, 0.f, 0.f}, kCameraRest, 1.5f,
            kCameraLens - 15, kCameraLens);
}

// Holds names only, so the transitions must be in the room by the time it is played.
std::shared_ptr<CMSequence> CelebrationCameraSequence() {
  auto sequence = std::make_shared<CMSequence>();
  sequence->sequenceId = LevelCompleteUI::CELEBRATION_CAMERA_SEQUENCE;
  sequence->transitionIds = {kFlightIn, kFlightHold, kFlightOut};
  return sequence;
}
