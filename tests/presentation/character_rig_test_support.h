// A small character rig for the presentation tests: a root with CharacterObject and a lip sync,
// a body and a head state machine sharing one controller, and three joints (right hand, left
// hand, neck), built as a template so the editor data is in place before the creation hooks.
#pragma once

#include <memory>
#include <string>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/lip_sync.h"
#include "presentation/character_object.h"

namespace rig_test {

// States: "Idle" (default, looping), "Wave" (2 s, back to "Idle" at its end), "Dance" (looping),
// "Explain" while the bool "explain" is set. Parameters: triggers "forceIdle" and "wave", bools
// "explain" and "celebrate", int "explainNumber", float "speed".
// `idleClip` replaces the idle state's clip (for clip events).
inline engine::AnimatorControllerPtr Controller(engine::AnimationClipPtr idleClip = nullptr) {
  using engine::AnimatorConditionMode;
  using engine::MakeClip;
  auto c = std::make_shared<engine::AnimatorController>("Quorin");
  c->AddTrigger("forceIdle");
  c->AddTrigger("wave");
  c->AddBool("explain");
  c->AddBool("celebrate");
  c->AddInt("explainNumber");
  c->AddFloat("speed");
  c->AddState("Idle", idleClip ? idleClip : MakeClip("idle", 1.f, true));
  c->AddState("Wave", MakeClip("wave", 2.f));
  c->AddState("Dance", MakeClip("dance", 1.f, true));
  c->AddState("Explain", MakeClip("explain", 1.f, true));
  c->AddTransition("Wave", "Idle").ExitTime(1.f);
  c->AddTransition("Idle", "Wave").When(AnimatorConditionMode::If, "wave");
  c->AddTransition("Idle", "Explain").When(AnimatorConditionMode::If, "explain");
  c->AddTransition("Explain", "Idle").When(AnimatorConditionMode::IfNot, "explain");
  c->AddAnyStateTransition("Idle").When(AnimatorConditionMode::If, "forceIdle");
  return c;
}

struct Rig {
  CharacterObject* rig = nullptr;
  engine::Animator* body = nullptr;
  engine::Animator* head = nullptr;
  engine::GameObject* rightHand = nullptr;
  engine::GameObject* leftHand = nullptr;
  engine::GameObject* neck = nullptr;
};

inline Rig MakeRig(const std::string& name = "Quorin", bool activeOnAwake = true,
                   engine::AnimatorControllerPtr controller = Controller()) {
  Rig r;
  engine::Template t{name, [&](engine::GameObject& root) {
                       root.AddComponent<engine::LipSync>();
                       auto* model = engine::CreateGameObject("Model", root.transform());
                       auto* bodyObject = engine::CreateGameObject("Body", model->transform());
                       r.body = bodyObject->AddComponent<engine::Animator>();
                       r.body->SetController(controller);
                       auto* headObject = engine::CreateGameObject("Head", model->transform());
                       r.head = headObject->AddComponent<engine::Animator>();
                       r.head->SetController(controller);
                       r.rightHand = engine::CreateGameObject("HandR", bodyObject->transform());
                       r.rightHand->transform()->SetPosition({1, 1, 0});
                       r.leftHand = engine::CreateGameObject("HandL", bodyObject->transform());
                       r.leftHand->transform()->SetPosition({-1, 1, 0});
                       r.neck = engine::CreateGameObject("Neck", bodyObject->transform());
                       r.neck->transform()->SetPosition({0, 2, 0});

                       r.rig = root.AddComponent<CharacterObject>();
                       r.rig->CharAnimator = r.body;
                       r.rig->HeadAnimator = r.head;
                       r.rig->shouldBeActiveOnAwake = activeOnAwake;
                       using CharacterAnimationGlobals::ECharConnectionPoint;
                       auto joint = [&](ECharConnectionPoint type, engine::GameObject* go) {
                         CharacterAnimationGlobals::ConnectionLocation l;
                         l.ConnectionType = type;
                         l.ConnectionJoint = go;
                         r.rig->ConnectionLocations.push_back(l);
                       };
                       joint(ECharConnectionPoint::RIGHT_HAND, r.rightHand);
                       joint(ECharConnectionPoint::LEFT_HAND, r.leftHand);
                       joint(ECharConnectionPoint::NECK, r.neck);
                     }};
  engine::World::Get().Instantiate(t, nullptr, true);
  return r;
}

}  // namespace rig_test
