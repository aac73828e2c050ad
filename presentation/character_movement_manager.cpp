/*
 * Brings the character to a requested position and facing, by walking a navigation agent or,
 * without one, by a timed glide, and feeds its motion to the body and head animators. A request
 * stores the target and its callbacks; Update then advances the glide, the walk and the final
 * turn, and arrival runs the callbacks. The walking values come from the difference between the
 * current pose and the previous one, so the previous pose is stored after they are worked out.
 * When a finished frame shows that nothing is going on, its inputs are recorded, and later frames
 * that match them exactly return at once.
 */
#include "presentation/character_movement_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/same_bits.h"
#include "engine/text_format.h"
#include "engine/time.h"
#include "presentation/character_anim_globals.h"
#include "presentation/character_default_position.h"
#include "presentation/character_object.h"
#include "presentation/quorin_animation_manager.h"

namespace {

using CharacterAnimationGlobals::CharacterAnimGlobals;

constexpr float kFacingTurnShare = 0.66f;  // of the agent's angular speed, for the final turn
constexpr int kUnknownAreaBit = 31;

// Gives null while there is no rig, so callers test the result before moving anything.
engine::Transform* RigTransform() {
  CharacterObject* rig = CharacterAnimGlobals::CharacterObject();
  return rig ? rig->transform() : nullptr;
}

// An all-zero quaternion is not a rotation, so it can mean that no facing was asked for. The
// identity has w = 1 and does not count as unset.
bool IsUnset(engine::Quaternion q) { return q.x == 0 && q.y == 0 && q.z == 0 && q.w == 0; }

// Set every frame: the names are hashed once.
const engine::AnimatorParameterName& MoveSpeed() {
  static const engine::AnimatorParameterName name{CharacterMovementManager::MOVE_SPEED_ANIM_VAR};
  return name;
}
const engine::AnimatorParameterName& MoveSpeedX() {
  static const engine::AnimatorParameterName name{CharacterMovementManager::MOVE_SPEED_X_ANIM_VAR};
  return name;
}
const engine::AnimatorParameterName& MoveSpeedZ() {
  static const engine::AnimatorParameterName name{CharacterMovementManager::MOVE_SPEED_Z_ANIM_VAR};
  return name;
}

// False for a missing parameter as well as for one of another type, so a write to either is not
// remembered as done.
bool HasFloat(const engine::Animator& animator, const engine::AnimatorParameterName& name) {
  const engine::AnimatorControllerParameter* p = animator.FindParameter(name);
  return p && p->type == engine::AnimatorControllerParameterType::Float;
}

float Yaw(const engine::Transform* t) { return t->eulerAngles().y; }

// SameBits of the whole vector, a coordinate at a time: read every frame at rest, and a compare
// of three words needs no library call.
bool SameVector(const engine::Vector3& a, const engine::Vector3& b) {
  // The three comparisons cover the whole vector only while it holds exactly three floats; another
  // field or padding would stop the build here.
  static_assert(sizeof(engine::Vector3) == 3 * sizeof(float));
  return engine::SameBits(a.x, b.x) && engine::SameBits(a.y, b.y) && engine::SameBits(a.z, b.z);
}

}  // namespace

// The rig may not exist yet at this point; SetAgent is then tried again by MoveCharacterTo and by
// Update.
void CharacterMovementManager::Init() {
  MonoSingleton::Init();
  SetAgent();
}

// --- Moves

void CharacterMovementManager::TakeCallback(Callback onComplete) {
  // A real callback joins those still waiting, while an empty one drops them. If moves with
  // callbacks A and B follow each other before arrival, both run at the end of the second; a third
  // move without a callback would leave neither.
  if (onComplete)
    OnComplete.push_back(std::move(onComplete));
  else
    OnComplete.clear();
}

// Walks when navigation is enabled and an agent is found, otherwise glides. The transition time
// matters only to the glide; a walk takes as long as the agent needs.
void CharacterMovementManager::MoveCharacterTo(engine::Vector3 position, engine::Quaternion facing,
                                               float transitionTime, Callback onComplete) {
  // The root has to stand where the model is seen before a start pose is read or the agent is put
  // on the mesh.
  SortQuorinsFingRootOut();
  SetAgent();
  if (!ENABLE_NAV_MESH_MOVEMENT || !characterAgent) {
    LerpCharacterTo(position, facing, transitionTime, std::move(onComplete));
    return;
  }
  if (QuorinAnimationManager* quorin = QuorinAnimationManager::Instance())
    quorin->StartExternalControl();
  // Equal timer and duration count as a finished glide, so one still running stops here and does
  // not pull against the walk.
  transitionTimer = transitionDureation = 0.f;
  newPosition = position;
  newFacing = facing;
  // Makes the walk end with a turn to the new facing; arrival is not reported until this flag is
  // true again.
  hasReachedRotation = false;
  TakeCallback(std::move(onComplete));
  EnableNavMeshAgent();
}

void CharacterMovementManager::LerpCharacterTo(engine::Vector3 position, engine::Quaternion facing,
                                               float transitionTime, Callback onComplete) {
  engine::Transform* rig = RigTransform();
  // Without a rig the request is not recorded, and onComplete is neither kept nor called.
  if (!rig) return;
  // The glide is interpolated from this fixed start pose, not from the pose of the frame before,
  // so its pace does not depend on the frame rate.
  oldFacing = rig->rotation();
  oldPosition = rig->position();
  transitionTimer = 0.f;
  transitionDureation = transitionTime;
  newPosition = position;
  newFacing = facing;
  TakeCallback(std::move(onComplete));
  // With a positive time UpdateLerping does the rest, frame by frame.
  if (transitionTime > 0.f) return;
  // Nothing to glide over: the character is there at once.
  transitionDureation = 0.f;
  rig->SetRotation(newFacing);
  rig->SetPosition(newPosition);
  // Set before the callbacks run, since one of them may start a new walk that needs the flag
  // false.
  hasReachedRotation = true;
  OnReachedDestination();
}

// Changes the pose alone: the stored target, the glide timer and the waiting callbacks stay as
// they are.
void CharacterMovementManager::TeleportCharacterTo(engine::Vector3 position,
                                                   engine::Quaternion facing) {
  engine::Transform* rig = RigTransform();
  if (!rig) return;
  engine::NavMeshAgent* agent = characterAgent.get();
  // An active agent is moved through its own Warp call, so that the agent and the transform agree;
  // otherwise the transform is written directly.
  if (agent && agent->isActiveAndEnabled())
    agent->Warp(position);
  else
    rig->SetPosition(position);
  rig->SetRotation(facing);
}

void CharacterMovementManager::OnReachedDestination() {
  // The list is emptied before the first call, so a callback that starts another move adds to a
  // fresh list and not to the one being walked through. The clear is needed because a moved-from
  // vector has no guaranteed content.
  std::vector<Callback> callbacks = std::move(OnComplete);
  OnComplete.clear();
  for (const Callback& callback : callbacks) callback.Invoke();
}

// --- The default spot

void CharacterMovementManager::SetDefaultPosition() {
  // The marker's pose is copied once and then kept, even if the marker later moves or goes away;
  // ResetDefaultPosition reads it anew.
  if (hasSetDefaultPosition || !CharacterDefaultPosition::Exists()) return;
  const engine::Transform* marker = CharacterDefaultPosition::Instance()->transform();
  defaultFacing = marker->rotation();
  defaultPosition = marker->position();
  hasSetDefaultPosition = true;
}

void CharacterMovementManager::ResetDefaultPosition() {
  // The flag must fall first, or SetDefaultPosition would return early. If there is no marker now,
  // it stays false and the old pose is not used.
  hasSetDefaultPosition = false;
  SetDefaultPosition();
}

void CharacterMovementManager::MoveCharacterToDefaultPosition(Callback onComplete) {
  engine::Log::Notice("CharacterMovementManager.MoveCharacterToDefaultPosition");
  SetDefaultPosition();
  if (hasSetDefaultPosition) {
    MoveCharacterTo(defaultPosition, defaultFacing, 1.f, std::move(onComplete));
    return;
  }
  // No move will take place, so the callback is run at once and the caller is not left waiting for
  // an arrival.
  engine::Log::Notice("CharacterMovementManager: No default position!");
  onComplete.Invoke();
}

void CharacterMovementManager::TeleportCharacterToDefaultPosition() {
  engine::Log::Notice("CharacterMovementManager.TeleportCharacterToDefaultPosition");
  SetDefaultPosition();
  // Without a marker there is no spot to go to (not the world's origin).
  if (!hasSetDefaultPosition) {
    engine::Log::Notice("CharacterMovementManager: No default position!");
    return;
  }
  TeleportCharacterTo(defaultPosition, defaultFacing);
}

// --- Walkable areas

int CharacterMovementManager::NavMeshMask() {
  // Each enabled area sets one bit: areas 0 and 3 give 1 | 8 = 9. An empty list gives 0, which
  // allows no area.
  unsigned mask = 0;
  for (const std::string& name : EnabledNavMeshLayers) {
    // The index is looked up once per name and cached, including a negative result, so a name
    // unknown at its first lookup stays unknown.
    auto it = NavMeshLayers.find(name);
    if (it == NavMeshLayers.end())
      it = NavMeshLayers.emplace(name, engine::NavMesh::GetAreaFromName(name)).first;
    const int index = it->second;
    // A negative index goes to bit 31, because shifting by a negative count is undefined. Other
    // indices wrap at 32, which keeps the shift in range.
    const unsigned bit = index < 0 ? kUnknownAreaBit : static_cast<unsigned>(index) % 32u;
    mask |= 1u << bit;
  }
  return static_cast<int>(mask);
}

void CharacterMovementManager::ApplyMaskWhileWalking() {
  // Outside a walk there is nothing to update, as EnableNavMeshAgent builds the mask afresh when
  // the next one starts.
  if (!isMovingToNewLocation) return;
  if (engine::NavMeshAgent* agent = characterAgent.get()) agent->areaMask = NavMeshMask();
}

// Empty names and names already listed are ignored, so repeated calls leave a single entry for one
// later removal to take out.
void CharacterMovementManager::AddToWalkableLayers(const std::string& layerName) {
  if (layerName.empty() || std::find(EnabledNavMeshLayers.begin(), EnabledNavMeshLayers.end(),
                                     layerName) != EnabledNavMeshLayers.end())
    return;
  EnabledNavMeshLayers.push_back(layerName);
  ApplyMaskWhileWalking();
}

void CharacterMovementManager::RemoveFromWalkableLayers(const std::string& layerName) {
  if (layerName.empty()) return;
  auto it = std::find(EnabledNavMeshLayers.begin(), EnabledNavMeshLayers.end(), layerName);
  if (it == EnabledNavMeshLayers.end()) return;
  // Takes out the first match only. A list handed over whole may hold a name twice, and its area
  // then stays walkable until the second entry goes too.
  EnabledNavMeshLayers.erase(it);
  ApplyMaskWhileWalking();
}

void CharacterMovementManager::SetWalkableNavMeshLayers(
    const std::vector<std::string>* walkableLayers) {
  // Null leaves the current layers alone, while an empty list removes them all. The new list
  // replaces the old one as given, without a check for duplicates.
  if (!walkableLayers) return;
  EnabledNavMeshLayers = *walkableLayers;
  ApplyMaskWhileWalking();
}

// --- Root repair

void CharacterMovementManager::RebaseOnto(engine::Transform* root, engine::Transform* child) {
  // The child's world pose must be read before the root moves, since the child is carried along.
  // With an unturned root at (0,0,0) and the child seen at (1,0,2), moving the root drags the
  // child to (2,0,4), and the last step puts it back at (1,0,2).
  const engine::Vector3 seenAt = child->position();
  const engine::Quaternion seenFacing = child->rotation();
  root->SetPosition(seenAt);
  root->SetRotation(seenFacing);
  // The model stays where it is seen: at the root, unturned.
  child->SetLocalRotation(engine::Quaternion::identity());
  child->SetPosition(seenAt);
}

// Works down two levels: the root takes the pose of its first child, then that of the child's own
// first child. The order matters, because the second model is unturned relative to the root only
// once the level between them has lost its local rotation.
void CharacterMovementManager::SortQuorinsFingRootOut() {
  engine::Transform* root = RigTransform();
  if (!root) return;
  engine::Transform* child = root->GetChild(0);
  if (!child) return;
  RebaseOnto(root, child);
  fbxChild = child->GetChild(0);
  if (engine::Transform* fbx = fbxChild.get()) RebaseOnto(root, fbx);
}

// --- The agent

void CharacterMovementManager::SetAgent() {
  // Cheap to call each frame: once an agent is held the search is skipped.
  if (characterAgent) return;
  CharacterObject* rig = CharacterAnimGlobals::CharacterObject();
  if (!rig) return;
  // The agent and the collider are looked for on the topmost object of the hierarchy, which may
  // lie above the rig.
  engine::GameObject* root = rig->transform()->root()->gameObject();
  characterAgent = root->GetComponent<engine::NavMeshAgent>();
  characterCollider = root->GetComponent<engine::CapsuleCollider>();
  if (const engine::NavMeshAgent* agent = characterAgent.get()) {
    // Seeds the previous pose, so the first walking update does not measure a jump from stale or
    // zero values.
    previousPos = agent->transform()->position();
    previousRot = Yaw(agent->transform());
  }
}

void CharacterMovementManager::EnableNavMeshAgent() {
  engine::NavMeshAgent* agent = characterAgent.get();
  if (!agent) return;
  // Set before sampling, so the start point is searched for in the areas the walk may use.
  agent->areaMask = NavMeshMask();
  engine::NavMeshHit hit;
  // Puts the character on the nearest allowed point, at whatever distance, before the agent is
  // switched on, since an agent needs mesh under it to accept a destination.
  if (engine::NavMesh::SamplePosition(agent->transform()->position(), hit,
                                      engine::NavMesh::Infinity, agent->areaMask))
    agent->transform()->SetPosition(hit.position);
  agent->SetEnabled(true);
  if (agent->isActiveAndEnabled() && agent->isOnNavMesh()) {
    if (engine::CapsuleCollider* collider = characterCollider.get()) collider->SetEnabled(true);
    agent->areaMask = NavMeshMask();
    engine::Log::Notice("CharacterMovementManager: Moving to location [" +
                        engine::FormatVector(newPosition) + "]");
    agent->SetDestination(newPosition);
    // The walk counts as started only here; this also ends the retries from Update.
    wantsNavMeshAgentEnabled = false;
    isMovingToNewLocation = true;
    return;
  }
  // The agent could not stand on the mesh. It is switched off again and the request stays pending,
  // so Update makes a new attempt each frame with the same target.
  agent->SetEnabled(false);
  wantsNavMeshAgentEnabled = true;
}

// --- Per frame

void CharacterMovementManager::Update() {
  if (Resting()) return;
  // Comes before the movement steps, so a start that succeeds now is already handled as a walk in
  // this frame.
  if (wantsNavMeshAgentEnabled) EnableNavMeshAgent();
  SetAgent();
  UpdateLerping();
  UpdateNavMeshMovement();
  // Must follow the walking update, which needs the position of the frame before, and precede
  // NoteRest, which records the value the next frame will see.
  if (const engine::NavMeshAgent* agent = characterAgent.get())
    previousPos = agent->transform()->position();
  NoteRest();
}

// No walk, glide, turn or pending start: the frame only reads the agent's pose into the previous
// pose and runs the walking update, which finds its inputs and writes standing.
bool CharacterMovementManager::Resting() const {
  // The comparisons are exact, so a small difference is enough for a full update: a frame of
  // 0.0166 s after a recorded one of 0.0167 s is not skipped. The change counters cover what
  // outside code may have done to animators and objects meanwhile.
  const Rest& r = rest_;
  if (!r.valid || wantsNavMeshAgentEnabled || isMovingToNewLocation || !hasReachedRotation ||
      !(transitionTimer >= transitionDureation))
    return false;
  const engine::NavMeshAgent* agent = characterAgent.get();
  const WalkingInputs& w = r.walking;
  return agent && agent == w.agent && ENABLE_NAV_MESH_MOVEMENT == r.navMesh &&
         ENABLE_8_WAY_MOVEMENT == w.eightWay &&
         engine::Animator::ParameterChanges() == r.parameterChanges &&
         engine::GameObject::ActivityChanges() == r.activityChanges &&
         engine::Object::DestroyRequests() == r.destroys &&
         CharacterAnimGlobals::CharAnimator() == r.body &&
         CharacterAnimGlobals::HeadAnimator() == r.head &&
         CharacterAnimGlobals::CharacterObject() == r.rig &&
         agent->transform()->chainChangeStamp() == w.pose &&
         SameVector(previousPos, w.previousPos) && engine::SameBits(previousRot, w.previousRot) &&
         SameVector(agent->velocity(), w.velocity) &&
         engine::SameBits(agent->angularSpeed, w.angularSpeed) &&
         engine::SameBits(engine::Time::deltaTime(), w.deltaTime);
}

void CharacterMovementManager::NoteRest() {
  Rest& r = rest_;
  // The record stays invalid unless each check below passes, so an early return makes the next
  // frame run in full.
  r.valid = false;
  const engine::NavMeshAgent* agent = characterAgent.get();
  if (!agent || wantsNavMeshAgentEnabled || isMovingToNewLocation || !hasReachedRotation ||
      !(transitionTimer >= transitionDureation))
    return;
  const engine::Transform* self = agent->transform();
  r.walking = {
      agent,       self->chainChangeStamp(), agent->velocity(),         previousPos,
      previousRot, agent->angularSpeed,      engine::Time::deltaTime(), ENABLE_8_WAY_MOVEMENT};
  r.body = CharacterAnimGlobals::CharAnimator();
  r.head = CharacterAnimGlobals::HeadAnimator();
  r.rig = CharacterAnimGlobals::CharacterObject();
  r.parameterChanges = engine::Animator::ParameterChanges();
  r.activityChanges = engine::GameObject::ActivityChanges();
  r.destroys = engine::Object::DestroyRequests();
  r.navMesh = ENABLE_NAV_MESH_MOVEMENT;
  // The next frame's walking update must find the inputs it last worked from and its writes
  // held; without a rig the previous turn is not read again, so it must already be the pose's.
  const bool walks = r.navMesh && r.body && r.body->gameObject()->activeInHierarchy();
  // If the character went from x = 1 to x = 2 in this frame, the values were worked out with a
  // previous position of 1 while the record holds 2, so rest is refused. After a further frame
  // standing at 2 both agree.
  if (walks && (!r.walking.SameAs(walkingInputs_) || !WalkingWritesHold())) return;
  if (!r.rig || !engine::SameBits(previousRot, Yaw(self))) return;
  r.valid = true;
}

void CharacterMovementManager::UpdateLerping() {
  engine::Transform* rig = RigTransform();
  // Past this test the duration is greater than the timer, which starts at zero, so the division
  // below cannot be by zero.
  if (!rig || transitionTimer >= transitionDureation) return;
  transitionTimer += engine::Time::deltaTime();
  // The clamp makes the glide end exactly on its target: in a one-second glide, a timer going from
  // 0.98 to 1.03 gives t = 1.
  const float t = engine::Mathf::Clamp01(transitionTimer / transitionDureation);
  rig->SetRotation(engine::Quaternion::Slerp(oldFacing, newFacing, t));
  rig->SetPosition(engine::Vector3::Lerp(oldPosition, newPosition, t));
  if (transitionTimer >= transitionDureation && !OnComplete.empty()) {
    // Set before the callbacks for the same reason as in LerpCharacterTo: they may begin a new
    // move.
    hasReachedRotation = true;
    OnReachedDestination();
  }
}

bool CharacterMovementManager::WalkingInputs::SameAs(const WalkingInputs& o) const {
  using engine::SameBits;
  return agent == o.agent && pose == o.pose && SameVector(velocity, o.velocity) &&
         SameVector(previousPos, o.previousPos) && SameBits(previousRot, o.previousRot) &&
         SameBits(angularSpeed, o.angularSpeed) && SameBits(deltaTime, o.deltaTime) &&
         eightWay == o.eightWay;
}

// An absent animator does not stand in the way. One that is present must be the animator last
// written to, in the same mode, with its parameters untouched since and the same three values,
// compared byte by byte.
bool CharacterMovementManager::WalkingWritesHold() const {
  const engine::Animator* animators[2] = {CharacterAnimGlobals::CharAnimator(),
                                          CharacterAnimGlobals::HeadAnimator()};
  for (int i = 0; i < 2; ++i) {
    const WalkingWrite& w = walkingWritten_[i];
    if (animators[i] &&
        !(w.valid && w.animator.get() == animators[i] && w.eightWay == ENABLE_8_WAY_MOVEMENT &&
          w.stamp == animators[i]->parameterStamp() &&
          std::memcmp(w.values, walkingValues_, sizeof walkingValues_) == 0))
      return false;
  }
  return true;
}

void CharacterMovementManager::UpdateWalkingParameters(engine::NavMeshAgent& agent) {
  const engine::Transform* self = agent.transform();
  // Gathered while the previous pose is still that of the frame before; Update and
  // UpdateNavMeshMovement overwrite it later in the frame.
  const WalkingInputs inputs{
      &agent,      self->chainChangeStamp(), agent.velocity(),          previousPos,
      previousRot, agent.angularSpeed,       engine::Time::deltaTime(), ENABLE_8_WAY_MOVEMENT};
  // The same inputs give the same values, which the animators already hold.
  if (inputs.SameAs(walkingInputs_) && WalkingWritesHold()) return;
  walkingInputs_ = inputs;
  const float speed = agent.velocity().magnitude() * MOVE_SPEED_MULTI;
  if (!ENABLE_8_WAY_MOVEMENT) {
    // In forward-only mode the whole speed counts as forward speed, whatever way the character is
    // moving.
    WriteWalkingParameters(speed, 0.f, speed);
    return;
  }
  const engine::Vector3 position = self->position();
  const engine::Vector3 moved = position - previousPos;
  // Turns the last frame's displacement into the character's own axes. A character facing +x that
  // moved 0.1 along +x gets (0, 0, 0.1), which normalizes to (0, 0, 1), straight ahead. The length
  // is dropped, as speed is passed separately, and a displacement too short to have a direction
  // becomes zero.
  engine::Vector3 local = self->InverseTransformPoint(position + moved);
  local.y = 0.f;
  relativePos = local.magnitude() > 0.00001f ? local.normalized() : engine::Vector3::zero();
  // Yaw jumps at 360 degrees, so the difference is brought into -180 to 180: from 350 to 10 is
  // -340, which becomes 20.
  float turned = Yaw(self) - previousRot;
  while (turned > 180.f) turned -= 360.f;
  while (turned < -180.f) turned += 360.f;
  const float dt = engine::Time::deltaTime();
  // The turn as a share of the agent's top turning speed: 1.2 degrees in 0.02 s is 60 per second,
  // and with an angular speed of 120 that gives 0.5. A zero frame time or angular speed gives 0
  // and avoids the division.
  rotDelta = dt > 0.f && agent.angularSpeed != 0.f
                 ? engine::Mathf::Clamp(turned / dt / agent.angularSpeed, -1.f, 1.f)
                 : 0.f;
  // Turning is added to the sideways value, so a turn on the spot also shows there; the sum can
  // reach from -2 to 2.
  WriteWalkingParameters(speed, relativePos.x + rotDelta, relativePos.z);
}

// Speed, then (eight-way) sideways and forward speed, or (forward only) the speed as forward
// speed, on the body and then the head, as they have always been set; an animator already
// holding those very values is passed by.
void CharacterMovementManager::WriteWalkingParameters(float speed, float speedX, float speedZ) {
  const bool eightWay = ENABLE_8_WAY_MOVEMENT;
  engine::Animator* animators[2] = {CharacterAnimGlobals::CharAnimator(),
                                    CharacterAnimGlobals::HeadAnimator()};
  const float values[3] = {speed, speedX, speedZ};
  // Kept for WalkingWritesHold, which compares each animator's remembered values with these.
  std::memcpy(walkingValues_, values, sizeof values);
  bool write[2] = {false, false};
  for (int i = 0; i < 2; ++i) {
    const WalkingWrite& w = walkingWritten_[i];
    // Decided for both animators before anything is set, so the writes below cannot affect the
    // choice.
    write[i] = animators[i] && !(w.valid && w.animator == animators[i] && w.eightWay == eightWay &&
                                 w.stamp == animators[i]->parameterStamp() &&
                                 std::memcmp(w.values, values, sizeof values) == 0);
  }
  auto set = [&](const engine::AnimatorParameterName& name, float value) {
    for (int i = 0; i < 2; ++i)
      if (write[i]) animators[i]->SetFloat(name, value);
  };
  set(MoveSpeed(), speed);
  if (eightWay) {
    set(MoveSpeedX(), speedX);
    set(MoveSpeedZ(), speedZ);
  } else {
    set(MoveSpeedZ(), speedZ);
  }
  for (int i = 0; i < 2; ++i) {
    // An animator that was passed by keeps its earlier record, which still describes it.
    if (!write[i]) continue;
    engine::Animator& animator = *animators[i];
    WalkingWrite& w = walkingWritten_[i];
    // Only writes that went through are remembered: a missing parameter warns every time.
    w.valid = HasFloat(animator, MoveSpeed()) && HasFloat(animator, MoveSpeedZ()) &&
              (!eightWay || HasFloat(animator, MoveSpeedX()));
    w.animator = engine::Ref<engine::Animator>(&animator);
    // Taken after this method's own writes, so a different stamp later means that something else
    // changed the parameters and they must be written again.
    w.stamp = animator.parameterStamp();
    w.eightWay = eightWay;
    std::memcpy(w.values, values, sizeof values);
  }
}

void CharacterMovementManager::UpdateNavMeshMovement() {
  engine::NavMeshAgent* agent = characterAgent.get();
  if (ENABLE_NAV_MESH_MOVEMENT && agent) {
    const engine::Animator* body = CharacterAnimGlobals::CharAnimator();
    // Runs before the previous yaw is replaced below, or the measured turn would come out as zero.
    if (body && body->gameObject()->activeInHierarchy()) UpdateWalkingParameters(*agent);
  }
  engine::Transform* rig = RigTransform();
  if (!agent || !rig) return;
  previousRot = Yaw(agent->transform());

  if (isMovingToNewLocation) {
    const engine::Vector3 at = agent->transform()->position();
    if (engine::Vector3::Distance(at, newPosition) > AT_LOCATION_THRESHOLD) {
      // The destination is given again each frame while the target is still too far off.
      agent->SetDestination(newPosition);
      // The target itself may be out of reach: the walk ends at the reachable point nearest it.
      const bool reachedNearest =
          !agent->hasPath() ||
          engine::Vector3::Distance(at, agent->pathEndPosition()) <= AT_LOCATION_THRESHOLD;
      if (!reachedNearest) return;
    }
  }

  // A glide turns the character itself.
  const bool gliding = transitionTimer < transitionDureation;
  // With no facing requested, whatever way the character faces on arrival will do.
  if (IsUnset(newFacing)) {
    hasReachedRotation = true;
  } else if (!gliding) {
    // The absolute value is used because q and -q are the same rotation. The limit is about 0.16
    // degrees. Once the facing has been reached the flag holds, so a later turn from elsewhere is
    // not reversed here.
    if (hasReachedRotation ||
        std::fabs(engine::Quaternion::Dot(rig->rotation(), newFacing)) > 0.999999f) {
      hasReachedRotation = true;
    } else {
      // The step is in degrees: with an angular speed of 120 and a frame of 0.02 s it is 120 *
      // 0.02 * 0.66, about 1.58.
      const float step = agent->angularSpeed * engine::Time::deltaTime() * kFacingTurnShare;
      rig->SetRotation(engine::Quaternion::RotateTowards(rig->rotation(), newFacing, step));
    }
  }

  // Position and facing are both done. The walk is shut down completely before the callbacks run,
  // so a walk started by one of them is not switched off again. Giving up external control pairs
  // with taking it in MoveCharacterTo.
  if (isMovingToNewLocation && hasReachedRotation) {
    isMovingToNewLocation = false;
    if (engine::CapsuleCollider* collider = characterCollider.get()) collider->SetEnabled(false);
    agent->SetEnabled(false);
    if (QuorinAnimationManager::Exists()) QuorinAnimationManager::Instance()->EndExternalControl();
    OnReachedDestination();
  }
}
