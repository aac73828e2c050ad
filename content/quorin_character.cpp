/*
 * Builds the guide as a small object tree with one animator controller for body and head. The root
 * carries movement, collider, lip sync and CharacterObject, while the animators sit on children
 * under "Model". The controller is complete, with the director's moves, before either animator
 * receives it. CharacterObject then gets both animators and the list of joints where things can be
 * attached.
 */
#include "content/quorin_character.h"

#include <memory>
#include <string>

#include "content/quorin_director.h"
#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/lip_sync.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "presentation/character_anim_globals.h"
#include "presentation/character_object.h"

namespace {

using engine::AnimatorConditionMode;
using engine::MakeClip;

// Idle by default; explains while "explain" is set (in "explainNumber" variants), celebrates
// while "celebrate" is set, and walks to the front of the stage while "isFront" is set.
engine::AnimatorControllerPtr QuorinController() {
  // Explain, Celebrate and Front connect only to Idle, not to one another. To go from explaining
  // to celebrating, "explain" must be cleared and "celebrate" set, and he passes through Idle on
  // the way.
  auto c = std::make_shared<engine::AnimatorController>("Quorin");
  c->AddTrigger("forceIdle");
  c->AddBool("explain");
  c->AddInt("explainNumber");
  c->AddBool("celebrate");
  c->AddInt("celebrateNumber");
  c->AddBool("isFront");
  c->AddFloat("speed");
  // The walking blend.
  c->AddFloat("moveSpeed");
  c->AddFloat("moveSpeedX");
  c->AddFloat("moveSpeedZ");
  c->AddState("Idle", MakeClip("quorin_idle", 4.f, true));
  c->AddState("Explain", MakeClip("quorin_explain", 2.5f, true));
  c->AddState("Celebrate", MakeClip("quorin_celebrate", 3.f, true));
  c->AddState("Front", MakeClip("quorin_front", 1.2f));
  c->AddTransition("Idle", "Explain").When(AnimatorConditionMode::If, "explain");
  c->AddTransition("Explain", "Idle").When(AnimatorConditionMode::IfNot, "explain");
  c->AddTransition("Idle", "Celebrate").When(AnimatorConditionMode::If, "celebrate");
  c->AddTransition("Celebrate", "Idle").When(AnimatorConditionMode::IfNot, "celebrate");
  c->AddTransition("Idle", "Front").When(AnimatorConditionMode::If, "isFront");
  c->AddTransition("Front", "Idle").When(AnimatorConditionMode::IfNot, "isFront");
  // Leads back to Idle from any state, but a bool that is still set, such as "explain", takes him
  // out of Idle again.
  c->AddAnyStateTransition("Idle").When(AnimatorConditionMode::If, "forceIdle");
  // The reward sequence plays this by name while the ring glows, then he is idle again.
  const char* brainfeed = CharacterAnimationGlobals::CharacterAnimGlobals::BRAINFEED_PARAM;
  c->AddState(brainfeed, MakeClip("quorin_brainfeed", 2.5f));
  // Leaves by exit time, since no parameter belongs to this state that could end it.
  c->AddTransition(brainfeed, "Idle").ExitTime(1.f);
  // Extends this same controller, so it follows the basic states and comes before the controller
  // is handed out.
  AddDirectorMoves(*c);
  return c;
}

}  // namespace

void BuildQuorinCharacter(engine::Transform* parent) {
  engine::GameObject* root = engine::CreateGameObject("Quorin", parent);
  // In the wings at first: each room's default spot calls him on stage.
  root->transform()->SetLocalPosition({-6.5f, -3.f, -1.f});
  root->AddComponent<engine::LipSync>();
  // Switched on only while he walks.
  auto* agent = root->AddComponent<engine::NavMeshAgent>();
  agent->speed = 2.f;
  agent->angularSpeed = 240.f;
  agent->acceleration = 8.f;
  agent->SetEnabled(false);
  auto* collider = root->AddComponent<engine::CapsuleCollider>();
  // With a height of 2 and its centre at 1, the capsule stands on the root's origin and ends at 2,
  // just below the crown joint at 2.1.
  collider->center = {0.f, 1.f, 0.f};
  collider->radius = 0.4f;
  collider->height = 2.f;
  collider->SetEnabled(false);

  // Body and head share it, so the same parameter names and states work on both.
  const engine::AnimatorControllerPtr controller = QuorinController();
  engine::GameObject* model = engine::CreateGameObject("Model", root->transform());
  engine::GameObject* body = engine::CreateGameObject("Body", model->transform());
  auto* bodyAnimator = body->AddComponent<engine::Animator>();
  bodyAnimator->SetController(controller);
  // The head hangs from the model beside the body, not under it, so the body's transform does not
  // carry it along.
  engine::GameObject* head = engine::CreateGameObject("Head", model->transform());
  head->transform()->SetLocalPosition({0.f, 1.7f, 0.f});
  auto* headAnimator = head->AddComponent<engine::Animator>();
  headAnimator->SetController(controller);

  auto* rig = root->AddComponent<CharacterObject>();
  rig->CharAnimator = engine::Ref<engine::Animator>(bodyAnimator);
  rig->HeadAnimator = engine::Ref<engine::Animator>(headAnimator);

  using CharacterAnimationGlobals::ECharConnectionPoint;
  // Makes an empty object at the given place under the body, so that whatever is attached there
  // follows the body, and records it with its type. The captures are by reference, which is fine
  // only because the lambda is not kept beyond this function.
  auto joint = [&](const char* name, ECharConnectionPoint type, engine::Vector3 at) {
    engine::GameObject* go = engine::CreateGameObject(name, body->transform());
    go->transform()->SetLocalPosition(at);
    CharacterAnimationGlobals::ConnectionLocation location;
    location.ConnectionType = type;
    location.ConnectionJoint = engine::Ref<engine::GameObject>(go);
    rig->ConnectionLocations.push_back(location);
  };
  joint("HandR", ECharConnectionPoint::RIGHT_HAND, {0.5f, 1.f, 0.f});
  joint("HandL", ECharConnectionPoint::LEFT_HAND, {-0.5f, 1.f, 0.f});
  joint("Neck", ECharConnectionPoint::NECK, {0.f, 1.5f, 0.f});
  joint("Crown", ECharConnectionPoint::CROWN, {0.f, 2.1f, 0.f});

  AddQuorinTapTarget(root->transform());
}
