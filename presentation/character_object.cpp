#include "presentation/character_object.h"

#include "engine/gameobject.h"
#include "engine/transform.h"
#include "presentation/character_object_rig.h"

using CharacterAnimationGlobals::CharacterAnimGlobals;

void CharacterObject::Awake() {
  // The body's clips call the forwarder by name; make sure one is there to hear them.
  if (engine::Animator* body = CharAnimator.get()) {
    engine::GameObject* bodyObject = body->gameObject();
    if (!bodyObject->GetComponentInChildren<CharacterAnimationEventForwarder>(true))
      bodyObject->AddComponent<CharacterAnimationEventForwarder>();
  }
  gameObject()->SetActive(shouldBeActiveOnAwake);
  CharacterAnimGlobals::RegisterCharacterObject(this);
}

void CharacterObject::OnDestroy() { CharacterAnimGlobals::DeregisterCharacterObject(this); }

void CharacterObject::TurnOff() { SetChildrenActive(false); }

void CharacterObject::TurnOn() { SetChildrenActive(true); }

void CharacterObject::SetChildrenActive(bool active) {
  // Copy first: a child's hooks may reorder the hierarchy.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (engine::Transform* child : transform()->children())
    children.emplace_back(child->gameObject());
  for (auto& child : children)
    if (child) child->SetActive(active);
}
