// Moves the guide character from pose to pose. A walk goes over the navigation mesh with the
// rig's agent (the state machines get the walking blend's speed and direction every frame), then
// turns on the spot to the target facing before the callers are told; without an agent, or with
// walking switched off, the character glides instead. Walks take the guide's animation queue
// (external control) until they arrive.
//
//   CharacterMovementManager::Instance()->MoveCharacterTo(pos, facing, 1.f,
//                                                         {this, [this] { OnArrived(); }});
//
// Arrival callbacks are bound to their owners; a plain function is taken as unowned.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/mono_singleton.h"
#include "engine/animator.h"
#include "engine/math.h"
#include "engine/navigation.h"
#include "engine/object.h"
#include "engine/physics.h"
#include "engine/transform.h"
#include "presentation/animation_event_info.h"

class CharacterObject;

class CharacterMovementManager : public MonoSingleton<CharacterMovementManager> {
 public:
  using Callback = CharacterAnimationGlobals::AnimationCallback;

  static constexpr const char* MOVE_SPEED_ANIM_VAR = "moveSpeed";
  static constexpr const char* MOVE_SPEED_X_ANIM_VAR = "moveSpeedX";
  static constexpr const char* MOVE_SPEED_Z_ANIM_VAR = "moveSpeedZ";
  static constexpr float MOVE_SPEED_MULTI = 0.13f;      // agent speed to animation speed
  static constexpr float AT_LOCATION_THRESHOLD = 0.1f;  // world units
  // False makes every move a glide and stops the walking parameters.
  static inline bool ENABLE_NAV_MESH_MOVEMENT = true;
  // False feeds a forward-only speed instead of the eight-way direction.
  static inline bool ENABLE_8_WAY_MOVEMENT = true;

  // --- Run time
  engine::Vector3 oldPosition;
  engine::Quaternion oldFacing;
  engine::Vector3 newPosition;
  engine::Quaternion newFacing{0, 0, 0, 0};  // unset until the first move
  engine::Vector3 defaultPosition;
  engine::Quaternion defaultFacing;
  bool hasSetDefaultPosition = false;
  float transitionTimer = 0.f;
  float transitionDureation = 0.f;
  engine::Ref<engine::Transform> fbxChild;
  std::vector<Callback> OnComplete;  // pending arrival callbacks, earliest first
  engine::Ref<engine::NavMeshAgent> characterAgent;
  engine::Ref<engine::CapsuleCollider> characterCollider;
  bool isMovingToNewLocation = false;
  std::map<std::string, int, std::less<>> NavMeshLayers;  // area indexes by name
  std::vector<std::string> EnabledNavMeshLayers;          // names of the walkable areas
  engine::Vector3 previousPos;
  float previousRot = 0.f;  // degrees
  float rotDelta = 0.f;
  engine::Vector3 relativePos;
  bool wantsNavMeshAgentEnabled = false;
  bool hasReachedRotation = false;

  bool IsMovingToNewLocation() const { return isMovingToNewLocation; }
  // The area mask of the walkable areas; an unknown name (index -1) sets bit 31.
  int NavMeshMask();

  // Walks (or glides) to the pose and calls back on arrival. A callback joins those of moves not
  // yet arrived; a move without one drops them.
  void MoveCharacterTo(engine::Vector3 position, engine::Quaternion facing, float transitionTime,
                       Callback onComplete);
  template <class F>
  requires std::invocable<F&>
  void MoveCharacterTo(engine::Vector3 position, engine::Quaternion facing, float transitionTime,
                       F&& onComplete) {
    MoveCharacterTo(position, facing, transitionTime, Unowned(std::forward<F>(onComplete)));
  }
  // Glides to the pose over `transitionTime` (at once for 0 or less).
  void LerpCharacterTo(engine::Vector3 position, engine::Quaternion facing, float transitionTime,
                       Callback onComplete);
  template <class F>
  requires std::invocable<F&>
  void LerpCharacterTo(engine::Vector3 position, engine::Quaternion facing, float transitionTime,
                       F&& onComplete) {
    LerpCharacterTo(position, facing, transitionTime, Unowned(std::forward<F>(onComplete)));
  }
  // Places the character at once; a move under way goes on.
  void TeleportCharacterTo(engine::Vector3 position, engine::Quaternion facing);
  void MoveCharacterToDefaultPosition(Callback onComplete = {});
  template <class F>
  requires std::invocable<F&>
  void MoveCharacterToDefaultPosition(F&& onComplete) {
    MoveCharacterToDefaultPosition(Unowned(std::forward<F>(onComplete)));
  }
  void TeleportCharacterToDefaultPosition();
  // Reads the default spot from the scene's marker, once (until ResetDefaultPosition).
  void SetDefaultPosition();
  void ResetDefaultPosition();

  void AddToWalkableLayers(const std::string& layerName);
  void RemoveFromWalkableLayers(const std::string& layerName);
  void SetWalkableNavMeshLayers(const std::vector<std::string>* walkableLayers);
  void SetWalkableNavMeshLayers(const std::vector<std::string>& walkableLayers) {
    SetWalkableNavMeshLayers(&walkableLayers);
  }

  // Moves the rig's root to where its imported model has drifted.
  void SortQuorinsFingRootOut();

 protected:
  void Init() override;
  void Update() override;

 private:
  static Callback Unowned(std::function<void()> fn) {
    return fn ? Callback::Unowned(std::move(fn)) : Callback{};
  }
  void TakeCallback(Callback onComplete);
  void SetAgent();
  void EnableNavMeshAgent();
  void OnReachedDestination();
  void UpdateLerping();
  void UpdateNavMeshMovement();
  void UpdateWalkingParameters(engine::NavMeshAgent& agent);
  void WriteWalkingParameters(float speed, float speedX, float speedZ);
  void ApplyMaskWhileWalking();
  static void RebaseOnto(engine::Transform* root, engine::Transform* child);

  // The walking parameters as last written to the body's and the head's animator: while the
  // animator's parameter stamp stands and the values have the same bits, writing them again
  // would change nothing.
  struct WalkingWrite {
    engine::Ref<engine::Animator> animator;
    engine::Animator::ParameterStamp stamp;
    bool eightWay = false;
    float values[3] = {};
    bool valid = false;
  };
  WalkingWrite walkingWritten_[2];

  // What the last walking update was worked out from. While every input has the same bits and
  // both animators still hold what was written, the update would work out the same values and
  // write none of them.
  struct WalkingInputs {
    const engine::NavMeshAgent* agent = nullptr;
    uint64_t pose = 0;  // the agent's chain change stamp: its position, turn and conversions
    engine::Vector3 velocity;
    engine::Vector3 previousPos;
    float previousRot = 0.f;
    float angularSpeed = 0.f;
    float deltaTime = 0.f;
    bool eightWay = false;

    bool SameAs(const WalkingInputs& o) const;
  };
  WalkingInputs walkingInputs_;
  float walkingValues_[3] = {};  // the values the last update worked out
  // Both animators hold the values the last update worked out (a missing one takes none).
  bool WalkingWritesHold() const;

  // Everything a frame with no move under way reads, as it stood after a frame that changed
  // nothing. While all of it reads the same (the counts of parameter and activity changes stand
  // in for the animators' parameters and activity, the count of destroys for the objects behind
  // the pointers), the frame would write nothing new again.
  struct Rest {
    bool valid = false;
    WalkingInputs walking;  // the agent, its pose and the values the walking update reads
    const engine::Animator* body = nullptr;
    const engine::Animator* head = nullptr;
    const ::CharacterObject* rig = nullptr;
    uint64_t parameterChanges = 0;
    uint64_t activityChanges = 0;
    uint64_t destroys = 0;
    bool navMesh = false;
  };
  Rest rest_;
  bool Resting() const;
  void NoteRest();
};
