/*
 * Keeps the one current character rig and announces its changes. Registering a rig first
 * deregisters a different current one, then stores the new rig with its two state machines and
 * raises the registered event. Deregistering empties the handles before raising its own event. The
 * event accessors go through State(), whose first call also installs the hook that empties the
 * events and the rig together for a new world.
 */
#include "presentation/character_anim_globals.h"

#include "engine/log.h"
#include "presentation/character_object.h"

namespace CharacterAnimationGlobals {

const char* ToString(ECharConnectionPoint point) {
  // A value outside the enumerators, such as a cast integer, leaves the switch and reads
  // "UNKNOWN".
  switch (point) {
    case ECharConnectionPoint::LEFT_FOOT:
      return "LEFT_FOOT";
    case ECharConnectionPoint::RIGHT_FOOT:
      return "RIGHT_FOOT";
    case ECharConnectionPoint::CROTCH:
      return "CROTCH";
    case ECharConnectionPoint::TORSO:
      return "TORSO";
    case ECharConnectionPoint::LEFT_SHOULDER:
      return "LEFT_SHOULDER";
    case ECharConnectionPoint::RIGHT_SHOULDER:
      return "RIGHT_SHOULDER";
    case ECharConnectionPoint::LEFT_HAND:
      return "LEFT_HAND";
    case ECharConnectionPoint::RIGHT_HAND:
      return "RIGHT_HAND";
    case ECharConnectionPoint::NECK:
      return "NECK";
    case ECharConnectionPoint::CROWN:
      return "CROWN";
  }
  return "UNKNOWN";
}

struct CharacterAnimGlobals::Statics {
  engine::Event<std::string> onAttachItem;
  engine::Event<std::string> onDetachItem;
  engine::Event<> onCharacterRegistered;
  engine::Event<> onCharacterDeregistered;
};

CharacterAnimGlobals::Statics& CharacterAnimGlobals::State() {
  static Statics s;
  // Each world starts without a rig and without subscribers.
  static const bool reset = (engine::World::AddResetHook([] {
                               s = Statics{};
                               current_ = Current{};
                             }),
                             true);
  (void)reset;
  return s;
}

engine::Event<std::string>& CharacterAnimGlobals::OnAttachItem() { return State().onAttachItem; }
engine::Event<std::string>& CharacterAnimGlobals::OnDetachItem() { return State().onDetachItem; }
engine::Event<>& CharacterAnimGlobals::OnCharacterRegistered() {
  return State().onCharacterRegistered;
}
engine::Event<>& CharacterAnimGlobals::OnCharacterDeregistered() {
  return State().onCharacterDeregistered;
}

void CharacterAnimGlobals::RegisterCharacterObject(::CharacterObject* charObject) {
  // Fetched before current_ is filled: the first call installs the reset hook, without which a
  // registered rig would stay in place when a new world starts.
  Statics& s = State();
  Current& c = current_;
  ::CharacterObject* current = c.characterObject.get();
  // Listeners hear the old rig leave before the new one arrives. Registering the current rig again
  // skips this, reads its state machines afresh and raises the registered event once more.
  if (current && current != charObject) DeregisterCharacterObject(current);
  if (DO_DEBUG)
    engine::Log::Notice(std::string(LOG_PREFIX) + "Registered character object [" +
                        (charObject ? charObject->name() : std::string("NULL")) + "]");
  c.characterObject = engine::Ref<::CharacterObject>(charObject);
  c.charAnimator = charObject ? charObject->CharAnimator : engine::Ref<engine::Animator>();
  c.headAnimator = charObject ? charObject->HeadAnimator : engine::Ref<engine::Animator>();
  if (charObject) s.onCharacterRegistered.Raise();
}

void CharacterAnimGlobals::DeregisterCharacterObject(::CharacterObject* charObject) {
  Statics& s = State();
  Current& c = current_;
  // If rig B has already replaced rig A, a late call for A must not clear B.
  if (!charObject || c.characterObject.get() != charObject) return;
  if (DO_DEBUG)
    engine::Log::Notice(std::string(LOG_PREFIX) + "Deregistered character object [" +
                        charObject->name() + "]");
  c.characterObject.Reset();
  c.charAnimator.Reset();
  c.headAnimator.Reset();
  // Raised last, so a listener that reads the registry already finds no character.
  s.onCharacterDeregistered.Raise();
}

}  // namespace CharacterAnimationGlobals
