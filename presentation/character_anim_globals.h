// The character rig as the rest of the game reaches it: the joints that carry props, the prop
// records, and the one registry of the current rig with its body and head state machines.
// Everything that reaches the character reads the registry at the moment of use and treats a
// missing rig or state machine as "no character".
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/event.h"
#include "engine/gameobject.h"
#include "engine/object.h"
#include "engine/world.h"

class CharacterObject;

namespace CharacterAnimationGlobals {

// A joint of the rig that can carry a prop.
enum class ECharConnectionPoint {
  LEFT_FOOT = 0,
  RIGHT_FOOT = 1,
  CROTCH = 2,
  TORSO = 3,
  LEFT_SHOULDER = 4,
  RIGHT_SHOULDER = 5,
  LEFT_HAND = 6,
  RIGHT_HAND = 7,
  NECK = 8,
  CROWN = 9,
};
// The member name, e.g. "RIGHT_HAND".
const char* ToString(ECharConnectionPoint point);

// One joint of the rig (editor data on CharacterObject).
struct ConnectionLocation {
  static constexpr float MAX_OFFSET = 5.0f;

  ECharConnectionPoint ConnectionType = ECharConnectionPoint::RIGHT_HAND;
  engine::Ref<engine::GameObject> ConnectionJoint;  // props are created as its children
  // Offset of a prop along the joint's right, up and forward axes (world units).
  float PivotOffsetX = 0.f;
  float PivotOffsetY = 0.f;
  float PivotOffsetZ = 0.f;
  // Run time: the prop attached here, or none.
  engine::Ref<engine::GameObject> AttachedObjectInstance;

  // Its text form: the joint type's name.
  std::string ToString() const { return CharacterAnimationGlobals::ToString(ConnectionType); }
};

// A prop that can be attached.
struct AttachmentItem {
  static constexpr float MAX_OFFSET = 5.0f;

  std::string ItemId;
  // Copied for each attachment; the copy takes the template's name. May be missing.
  std::shared_ptr<const engine::Template> ItemPrefab;
  float AppearDuration = 0.3f;     // seconds to grow from 0 to 1
  float DisappearDuration = 0.3f;  // seconds to shrink to 0
  // Added to the joint's pivot offset, along the same axes.
  float LocalOffsetX = 0.f;
  float LocalOffsetY = 0.f;
  float LocalOffsetZ = 0.f;
};

// One item at one joint.
struct AttachmentMapping {
  ECharConnectionPoint AttachmentLocation = ECharConnectionPoint::RIGHT_HAND;
  std::string ItemId;
};

// A named set of props attached or removed together.
struct AttachmentEventInfo {
  std::string EventId;
  bool DoGrow = false;
  bool DoShrink = false;
  std::vector<AttachmentMapping> AttachmentMappings;
};

// The static registry of the current rig. At most one rig is current: the last one created.
class CharacterAnimGlobals {
 public:
  static inline bool DO_DEBUG = true;
  static constexpr const char* LOG_PREFIX = "CharAnimManager: ";
  static constexpr const char* BRAINFEED_PARAM = "doBrainfeed";
  static constexpr const char* ARMOUR_UNLOCK_PARAM = "doArmourUnlock";
  static constexpr const char* ARMOUR_UNLOCK_FULL_PARAM = "doFullArmourUnlock";

  // Raised with an attachment-event id when an animation asks to attach or remove props.
  static engine::Event<std::string>& OnAttachItem();
  static engine::Event<std::string>& OnDetachItem();
  static engine::Event<>& OnCharacterRegistered();
  static engine::Event<>& OnCharacterDeregistered();

  // The current rig and its state machines; none when there is no rig or it is gone. Read
  // several times a frame by the guide's directors, so they read the handles in place.
  static engine::Animator* CharAnimator() { return current_.charAnimator.get(); }
  static engine::Animator* HeadAnimator() { return current_.headAnimator.get(); }
  static ::CharacterObject* CharacterObject() { return current_.characterObject.get(); }

  static void RegisterCharacterObject(::CharacterObject* charObject);
  static void DeregisterCharacterObject(::CharacterObject* charObject);

 private:
  struct Statics;
  static Statics& State();

  // The registered rig; cleared with the rest of the registry when a world starts.
  struct Current {
    engine::Ref<::CharacterObject> characterObject;
    engine::Ref<engine::Animator> charAnimator;
    engine::Ref<engine::Animator> headAnimator;
  };
  static inline Current current_;
};

}  // namespace CharacterAnimationGlobals
