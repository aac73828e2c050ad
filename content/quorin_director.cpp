/*
 * Tables of moves and praise lines feed both halves of the guide's direction: the controller that
 * can play a move, and the manager that asks for it by trigger name. AddDirectorMoves turns the
 * tables into triggers, states and transitions, while AddQuorinDirector copies the same names into
 * the manager's lists and wraps each praise line in an event. The two share nothing but those
 * strings, so a name that differs between them reaches no transition. The tap target is separate
 * and only needs the guide's transform.
 */
#include "content/quorin_director.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "activities/telling_time_quorin_collider.h"
#include "content/audio_catalogue.h"
#include "core/globals.h"
#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "presentation/animation_change.h"
#include "presentation/animation_event_info.h"
#include "presentation/quorin_animation_manager.h"

namespace {

using CharacterAnimationGlobals::AnimationChange;
using CharacterAnimationGlobals::AnimationEventInfo;
using CharacterAnimationGlobals::AnimationEventPtr;
using EType = AnimationChange::EAnimationEventType;

// One-shot moves the director fires by trigger: each plays once and returns to idle.
struct Move {
  const char* trigger;
  const char* state;
  float seconds;
};
const std::vector<Move> kTalkingGestures = {
    {"talk1", "Talk 1", 1.6f}, {"talk2", "Talk 2", 1.9f}, {"talk3", "Talk 3", 2.2f}};
const std::vector<Move> kPraiseMoves = {
    {"thumbsUp", "Thumbs Up", 1.4f}, {"clap", "Clap", 1.8f}, {"jump", "Jump", 1.5f}};
// The first three rows are offered as plain idles and the last two as armour idles;
// AddQuorinDirector names them again by trigger, so a renamed row has to be renamed there too.
const std::vector<Move> kSpecialIdles = {{"idleScratchHead", "Scratch Head", 3.2f},
                                         {"idleLookAround", "Look Around", 4.1f},
                                         {"idleStretch", "Stretch", 3.6f},
                                         {"idleAdmireArmour", "Admire Armour", 4.f},
                                         {"idleFlexGauntlet", "Flex Gauntlet", 3.5f}};

// Praise: the move and the spoken line (AudioCatalogue) behind each generic response.
struct Praise {
  const char* key;
  const char* move;
  float weight;
};
// Several lines may share a move, as the two "thumbsUp" rows do; the trigger is still declared
// once, because AddOneShot walks kPraiseMoves and not this table.
const std::vector<Praise> kGenericPraise = {{AudioCatalogue::PRAISE_WELL_DONE, "thumbsUp", 1.f},
                                            {AudioCatalogue::PRAISE_BRILLIANT, "clap", 1.f},
                                            {AudioCatalogue::PRAISE_GREAT_JOB, "thumbsUp", 1.f},
                                            {AudioCatalogue::PRAISE_FANTASTIC, "jump", 0.5f}};

std::shared_ptr<AnimationChange> Change(EType type, const std::string& id, bool value = false) {
  auto c = std::make_shared<AnimationChange>();
  c->ChangeType = type;
  c->AnimId = id;
  c->BoolValue = value;
  return c;
}

AnimationEventPtr Event(const std::string& id, std::shared_ptr<AnimationChange> change,
                        const std::string& audioEventId = "") {
  auto e = std::make_shared<AnimationEventInfo>();
  e->EventId = id;
  e->Changes.push_back(std::move(change));
  e->audioEventId = audioEventId;  // its length replaces the duration
  // The explanation event is built without an audio id, so these 2 seconds are the length it is
  // given.
  e->AnimEventDuration = 2.f;
  return e;
}

// Adds one move as a loop out of "Idle" and back: the trigger lets it in and the exit time of 1
// lets it out at the end of its clip, with no condition to clear. "Idle" is only named here, so
// the controller has to get that state from its owner.
void AddOneShot(engine::AnimatorController& c, const Move& m) {
  c.AddTrigger(m.trigger);
  c.AddState(m.state, engine::MakeClip(m.state, m.seconds));
  c.AddTransition("Idle", m.state).When(engine::AnimatorConditionMode::If, m.trigger);
  c.AddTransition(m.state, "Idle").ExitTime(1.f);
}

// The number is padded to two digits, so 3 gives "Success 03"; that is 10 characters and the
// terminator, well inside the 16 bytes.
std::string Dance(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "Success %02d", n);
  return name;
}

}  // namespace

void AddDirectorMoves(engine::AnimatorController& c) {
  for (const Move& m : kTalkingGestures) AddOneShot(c, m);
  for (const Move& m : kPraiseMoves) AddOneShot(c, m);
  for (const Move& m : kSpecialIdles) AddOneShot(c, m);
  // The dances are entered by name and left when the director forces idle.
  for (int n = 1; n <= 7; ++n) c.AddState(Dance(n), engine::MakeClip(Dance(n), 6.f, true));
  // The violin hangs on a bool and not a trigger, because its clip loops: he plays for as long as
  // the bool stays true and goes back to "Idle" when it is cleared.
  c.AddBool(QuorinAnimationManager::VIOLIN_ANIM_KEY);
  c.AddBool("isNextToPump");
  c.AddBool("isPumping");
  c.AddState("Violin", engine::MakeClip("quorin_violin", 3.f, true));
  c.AddTransition("Idle", "Violin")
      .When(engine::AnimatorConditionMode::If, QuorinAnimationManager::VIOLIN_ANIM_KEY);
  c.AddTransition("Violin", "Idle")
      .When(engine::AnimatorConditionMode::IfNot, QuorinAnimationManager::VIOLIN_ANIM_KEY);
}

QuorinAnimationManager* AddQuorinDirector() {
  auto* d =
      engine::CreateGameObject("QuorinAnimationManager")->AddComponent<QuorinAnimationManager>();
  for (const Move& m : kTalkingGestures) d->talkTriggerNames.push_back(m.trigger);
  // One weight for each talking gesture, in the order the triggers were just pushed, so "talk3"
  // has half the weight of the others. Adding a row to kTalkingGestures calls for a weight here.
  d->talkWeights = {1.f, 1.f, 0.5f};
  for (const Praise& p : kGenericPraise) {
    // The praise key serves as both event id and audio id, and the entry pushed next uses it
    // again, which ties the weighted choice to its event.
    d->GlobalAnimEvents.push_back(Event(p.key, Change(EType::TRIGGER, p.move), p.key));
    d->GenericPostiveAnimations.push_back({{p.key, p.weight}, 0});
  }
  // A plain explanation speaks with the explaining gesture itself.
  d->GlobalAnimEvents.push_back(
      Event(QuorinAnimationManager::EXPLANATION_TRIGGER,
            Change(EType::SET_BOOL, QuorinAnimationManager::EXPLANATION_TRIGGER, true)));
  d->chanceToUseSpecific = 0.3f;
  d->defaultSpecificCooldown = 3;
  d->specialIdleTriggerNames = {"idleScratchHead", "idleLookAround", "idleStretch"};
  // Each armour idle is tied to the outfit location it shows off. The last number repeats the clip
  // length in kSpecialIdles, 4 and 3.5 seconds, so change the two together.
  d->specialIdleArmour = {{"idleAdmireArmour", EOutfitLocations::TORSO, 4.f},
                          {"idleFlexGauntlet", EOutfitLocations::HAND_R, 3.5f}};
  d->celebrationsCount = 7;
  d->defaultCelebrationAudio = Globals::CELEBRATIONS_MUSIC_AUDIO_ID;
  // Position matters in this list: the swing track sits at index 5 and the disco track at index 7,
  // so inserting or removing an entry moves them to other indices.
  d->specificCelebrationAudio = {"", "",
                                 "", "",
                                 "", AudioCatalogue::MUSIC_CELEBRATION_SWING,
                                 "", AudioCatalogue::MUSIC_CELEBRATION_DISCO};
  return d;
}

// The target is a child of the guide and so follows him around the stage. Its centre is raised by
// 1.1 because the capsule is measured from its middle.
void AddQuorinTapTarget(engine::Transform* quorin) {
  engine::GameObject* target = engine::CreateGameObject("QuorinTapTarget", quorin);
  target->transform()->SetLocalPosition({0.f, 1.1f, 0.f});
  auto* capsule = target->AddComponent<engine::CapsuleCollider>();
  capsule->radius = 0.7f;
  capsule->height = 2.4f;
  target->AddComponent<TellingTimeQuorinCollider>();
}
