/*
 * Walks, glides and teleports a character over a small navigation mesh and checks where he ends
 * up, how he is turned, when arrival callbacks run and what the walking blend receives. The
 * fixture lays the floor, builds a rig with its agent and collider switched off, and then fetches
 * the manager. A walk switches both on and takes external control of the animation queue until he
 * has arrived and turned; a glide uses neither. The last tests check that a character at rest
 * reacts in the next frame to whatever changes.
 */
#include "presentation/character_movement_manager.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character_rig_test_support.h"
#include "engine/engine.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "presentation/character_default_position.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/support/headless_game.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Holds the three floats the manager writes to body and head, plus a looping idle state. The tests
// set or read these floats directly, so no walking clips are needed.
engine::AnimatorControllerPtr WalkingController() {
  auto c = std::make_shared<engine::AnimatorController>("Walker");
  c->AddTrigger("forceIdle");
  c->AddFloat("moveSpeed");
  c->AddFloat("moveSpeedX");
  c->AddFloat("moveSpeedZ");
  c->AddState("Idle", engine::MakeClip("idle", 1.f, true));
  return c;
}

// Lists the corners in order around the edge, at height 0. Two squares that share a whole edge can
// be crossed from one to the other, as the stage and the wing do at x = 0.
engine::NavMeshPolygon Square(float x0, float z0, float x1, float z1, int area) {
  return {{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}}, area};
}

constexpr int kStage = 3;
constexpr int kWing = 4;

// A stage floor (x -4..0), a wing beside it (x 0..4) and an island (x 8..10) joined to nothing.
class CharacterMovementManagerTest : public test_support::HeadlessGameTest {
 protected:
  CharacterMovementManagerTest() : HeadlessGameTest({.step = 0.25f}) {}
  void SetUp() override {
    // The area numbers double as bit positions in the walkable mask: 3 gives the stage the value
    // 8, and 4 gives the wing the value 16.
    engine::NavMesh::SetAreaName(kStage, "Stage");
    engine::NavMesh::SetAreaName(kWing, "Wing");
    auto* floor = engine::CreateGameObject("Floor")->AddComponent<engine::NavMeshSurface>();
    floor->polygons = {Square(-4, -2, 0, 2, kStage), Square(0, -2, 4, 2, kWing),
                       Square(8, -2, 10, 2, kStage)};
    rig = rig_test::MakeRig("Quorin", true, WalkingController());
    root = rig.rig->gameObject();
    agent = root->AddComponent<engine::NavMeshAgent>();
    // With frames of 0.25 s this makes 0.5 units and at most 90 degrees per frame. Acceleration 0
    // lets the very first frame of a walk cover the full 0.5, which the step-by-step checks rely
    // on.
    agent->speed = 2.f;
    agent->angularSpeed = 360.f;
    agent->acceleration = 0.f;
    // Agent and collider start switched off, so a test can see that a walk turns them on and that
    // the arrival turns them off again.
    agent->SetEnabled(false);
    collider = root->AddComponent<engine::CapsuleCollider>();
    collider->SetEnabled(false);
    movement = CharacterMovementManager::Instance();
    movement->SetWalkableNavMeshLayers({"Stage", "Wing"});
  }
  void TearDown() override {
    // These switches are static and outlive the fixture. Without the reset, a test that turns one
    // off would change how the following tests move.
    CharacterMovementManager::ENABLE_NAV_MESH_MOVEMENT = true;
    CharacterMovementManager::ENABLE_8_WAY_MOVEMENT = true;
  }

  Vector3 At() const { return root->transform()->position(); }
  Quaternion Facing() const { return root->transform()->rotation(); }
  bool Controlled() const {
    // Exists is asked first, so that a check without an animation manager answers false and does
    // not go through Instance.
    return QuorinAnimationManager::Exists() &&
           QuorinAnimationManager::Instance()->IsCurrentlyExternallyControlled();
  }
  // Runs frames until the walk is over; answers whether it was.
  bool RunUntilArrived(int maxFrames = 200) {
    return platform.RunUntil([this] { return !movement->IsMovingToNewLocation(); }, maxFrames);
  }

  rig_test::Rig rig;
  engine::GameObject* root = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  engine::CapsuleCollider* collider = nullptr;
  CharacterMovementManager* movement = nullptr;
};

}  // namespace

TEST_F(CharacterMovementManagerTest, AWalkTakesTheCharacterThereThenTurnsHimAndGivesHimBack) {
  root->transform()->SetPosition({-3, 0, 0});
  int arrived = 0;
  const Quaternion facing = Quaternion::Euler(0, 180, 0);
  movement->MoveCharacterTo({-1, 0, 0}, facing, 1.f, [&] { ++arrived; });
  EXPECT_TRUE(log->Contains("CharacterMovementManager: Moving to location [(-1.00, 0.00, 0.00)]"));
  EXPECT_TRUE(movement->IsMovingToNewLocation());
  EXPECT_TRUE(agent->enabled());
  EXPECT_TRUE(collider->enabled());
  EXPECT_TRUE(Controlled());  // the queue counts him as busy while he walks

  platform.Step();
  ExpectNear(At(), {-2.5f, 0, 0});
  // The blend reads the agent's last step: speed 2 × 0.13, straight ahead of the facing he
  // turned to, and the turn itself (90 degrees in a quarter second, his full turning speed).
  platform.Step();
  EXPECT_NEAR(rig.body->GetFloat("moveSpeed"), 0.26f, 1e-4f);
  EXPECT_NEAR(rig.head->GetFloat("moveSpeed"), 0.26f, 1e-4f);
  EXPECT_NEAR(rig.body->GetFloat("moveSpeedZ"), 1.f, 1e-3f);
  EXPECT_NEAR(rig.body->GetFloat("moveSpeedX"), 1.f, 1e-3f);
  platform.Step();
  EXPECT_NEAR(rig.head->GetFloat("moveSpeedZ"), 1.f, 1e-3f);
  EXPECT_NEAR(rig.head->GetFloat("moveSpeedX"), 0.f, 1e-3f);  // no longer turning

  ASSERT_TRUE(RunUntilArrived());
  ExpectNear(At(), {-1, 0, 0});
  EXPECT_NEAR(Quaternion::Angle(Facing(), facing), 0.f, 1e-2f);
  EXPECT_EQ(arrived, 1);
  EXPECT_FALSE(Controlled());
  EXPECT_FALSE(agent->enabled());
  EXPECT_FALSE(collider->enabled());
  // Two more seconds at the goal, to show that the arrival is reported once and not in every frame
  // he stands there.
  platform.RunFrames(8);
  EXPECT_EQ(arrived, 1);
}

TEST_F(CharacterMovementManagerTest, TheFinalTurnRunsAtTwoThirdsOfTheAgentsTurningSpeed) {
  root->transform()->SetPosition({-2, 0, 0});
  // The goal is where he already stands, so the whole walk consists of the final turn and its
  // speed can be measured alone.
  movement->MoveCharacterTo({-2, 0, 0}, Quaternion::Euler(0, 180, 0), 1.f, nullptr);
  EXPECT_TRUE(Controlled());  // even a walk on the spot takes him
  platform.Step();
  // 360 × 0.25 × 0.66 gives 59.4 degrees per frame. Three frames reach 178.2 of the 180 degrees,
  // so the walk is still going on after the first.
  EXPECT_NEAR(Quaternion::Angle(Facing(), Quaternion::identity()), 360.f * 0.25f * 0.66f, 1e-2f);
  EXPECT_TRUE(movement->IsMovingToNewLocation());
  ASSERT_TRUE(RunUntilArrived());
  EXPECT_FALSE(Controlled());
}

TEST_F(CharacterMovementManagerTest, AnUnreachableOrOffMeshTargetEndsAtTheNearestReachablePoint) {
  struct Case {
    Vector3 target, expected;
  };
  // The island lies beyond a gap, so the nearest reachable point is the wing's outer edge at x =
  // 4. The second goal is off the mesh altogether and is pulled back to the stage's edge at z = 2.
  const std::vector<Case> cases = {
      {{9, 0, 0}, {4, 0, 0}},    // the island
      {{-2, 0, 6}, {-2, 0, 2}},  // beyond the back edge
  };
  for (const Case& c : cases) {
    root->transform()->SetPosition({-3, 0, 0});
    root->transform()->SetRotation(Quaternion::identity());
    int arrived = 0;
    movement->MoveCharacterTo(c.target, Quaternion::identity(), 1.f, [&] { ++arrived; });
    ASSERT_TRUE(RunUntilArrived()) << c.target.x;
    ExpectNear(At(), c.expected);
    // Ending short of the goal still counts as an arrival: the callback runs and control is given
    // back, so the caller is not left waiting for a place he cannot reach.
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(Controlled());
  }
}

TEST_F(CharacterMovementManagerTest, AnAreaTakenAwayMidWalkStopsHimAtItsEdge) {
  root->transform()->SetPosition({-3, 0, 0});
  int arrived = 0;
  movement->MoveCharacterTo({3, 0, 0}, Quaternion::Euler(0, 90, 0), 1.f, [&] { ++arrived; });
  platform.Step();
  // The goal at x = 3 lies in the wing. With the wing gone, the walk has to end at x = 0, where
  // the stage stops.
  movement->RemoveFromWalkableLayers("Wing");
  EXPECT_EQ(agent->areaMask, 1 << kStage);  // at once, mid-walk
  ASSERT_TRUE(RunUntilArrived());
  ExpectNear(At(), {0, 0, 0});
  EXPECT_EQ(arrived, 1);
  // Back in the list, the wing is walkable at the next walk.
  movement->AddToWalkableLayers("Wing");
  movement->MoveCharacterTo({3, 0, 0}, Quaternion::Euler(0, 90, 0), 1.f, nullptr);
  ASSERT_TRUE(RunUntilArrived());
  ExpectNear(At(), {3, 0, 0});
}

TEST_F(CharacterMovementManagerTest, TheMaskHasOneBitPerWalkableAreaAndUnknownNamesSetBit31) {
  movement->SetWalkableNavMeshLayers(std::vector<std::string>{});
  EXPECT_EQ(movement->NavMeshMask(), 0);
  movement->AddToWalkableLayers("Stage");
  movement->AddToWalkableLayers("Stage");  // once only
  movement->AddToWalkableLayers("");
  EXPECT_EQ(movement->EnabledNavMeshLayers, std::vector<std::string>{"Stage"});
  EXPECT_EQ(movement->NavMeshMask(), 1 << kStage);
  movement->AddToWalkableLayers("Nowhere");
  // An unknown name has the area number -1. The low five bits of -1 are 31, so it shows up as the
  // top bit, which as an int is INT_MIN, next to the 8 of the stage.
  EXPECT_EQ(movement->NavMeshMask(), (1 << kStage) | INT_MIN);
  EXPECT_EQ(movement->NavMeshLayers.at("Nowhere"), -1);  // looked up once, kept
  // Null and an empty list are different requests: null leaves the two names in place, while the
  // empty list at the start of this test cleared them.
  movement->SetWalkableNavMeshLayers(nullptr);           // ignored
  EXPECT_EQ(movement->EnabledNavMeshLayers.size(), 2u);
  movement->RemoveFromWalkableLayers("Nowhere");
  movement->RemoveFromWalkableLayers("Never listed");
  EXPECT_EQ(movement->NavMeshMask(), 1 << kStage);
}

TEST_F(CharacterMovementManagerTest, AWalkThatFindsNoGroundWaitsForIt) {
  // With no area allowed the mask is 0, so there is no ground the agent could be placed on.
  movement->SetWalkableNavMeshLayers(std::vector<std::string>{});
  root->transform()->SetPosition({-3, 0, 0});
  int arrived = 0;
  movement->MoveCharacterTo({-1, 0, 0}, Quaternion::identity(), 1.f, [&] { ++arrived; });
  EXPECT_TRUE(movement->wantsNavMeshAgentEnabled);
  // A walk that waits for ground does not count as moving, so a caller polling this alone could
  // take it for finished. The pending start shows in wantsNavMeshAgentEnabled, which is tried
  // again as frames pass.
  EXPECT_FALSE(movement->IsMovingToNewLocation());
  EXPECT_FALSE(agent->enabled());
  platform.RunFrames(4);
  EXPECT_TRUE(movement->wantsNavMeshAgentEnabled);
  movement->AddToWalkableLayers("Stage");
  // One frame after the stage is allowed the walk begins, with the goal and the callback of the
  // original call.
  platform.Step();
  EXPECT_FALSE(movement->wantsNavMeshAgentEnabled);
  ASSERT_TRUE(RunUntilArrived());
  ExpectNear(At(), {-1, 0, 0});
  EXPECT_EQ(arrived, 1);
}

TEST_F(CharacterMovementManagerTest, CallbacksOfMovesNotYetArrivedAllRunAtTheArrivalUnlessDropped) {
  root->transform()->SetPosition({-3, 0, 0});
  std::vector<std::string> calls;
  movement->MoveCharacterTo({-1, 0, 0}, Quaternion::identity(), 1.f,
                            [&] { calls.push_back("first"); });
  // The second goal replaces the first, but the first callback is kept. Both run at the one
  // arrival, in the order in which they were given.
  movement->MoveCharacterTo({-1, 0, 1}, Quaternion::identity(), 1.f,
                            [&] { calls.push_back("second"); });
  ASSERT_TRUE(RunUntilArrived());
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  ExpectNear(At(), {-1, 0, 1});

  calls.clear();
  movement->MoveCharacterTo({-3, 0, 0}, Quaternion::identity(), 1.f,
                            [&] { calls.push_back("dropped"); });
  // Passing null is more than giving no callback: it also discards those still waiting from
  // earlier moves.
  movement->MoveCharacterTo({-3, 0, 1}, Quaternion::identity(), 1.f, nullptr);
  ASSERT_TRUE(RunUntilArrived());
  EXPECT_TRUE(calls.empty());

  // One whose owner is gone is dropped too.
  engine::GameObject* owner = engine::CreateGameObject("Owner");
  movement->MoveCharacterTo(
      {-2, 0, 0}, Quaternion::identity(), 1.f,
      CharacterMovementManager::Callback(owner, [&] { calls.push_back("x"); }));
  engine::Destroy(owner);
  ASSERT_TRUE(RunUntilArrived());
  EXPECT_TRUE(calls.empty());
}

TEST_F(CharacterMovementManagerTest, WithoutWalkingTheCharacterGlidesStraightAndSpherically) {
  CharacterMovementManager::ENABLE_NAV_MESH_MOVEMENT = false;
  root->transform()->SetPosition({0, 0, 0});
  int arrived = 0;
  const Quaternion facing = Quaternion::Euler(0, 90, 0);
  // With mesh walking off, the same call becomes a glide and the 1 is its length in seconds. After
  // two frames, 0.5 s, he is halfway in both position and turn: (1, 0, 2) and 45 degrees.
  movement->MoveCharacterTo({2, 0, 4}, facing, 1.f, [&] { ++arrived; });
  EXPECT_FALSE(Controlled());  // a glide leaves the queue alone
  EXPECT_FALSE(agent->enabled());
  platform.RunFrames(2);
  ExpectNear(At(), {1, 0, 2});
  EXPECT_NEAR(Quaternion::Angle(Facing(), Quaternion::identity()), 45.f, 1e-2f);
  platform.Step();
  EXPECT_EQ(arrived, 0);
  platform.Step();  // the timer reaches 1 s
  EXPECT_EQ(arrived, 1);
  ExpectNear(At(), {2, 0, 4});
  EXPECT_NEAR(Quaternion::Angle(Facing(), facing), 0.f, 1e-2f);
  EXPECT_TRUE(rig.body->GetFloat("moveSpeed") == 0.f);  // no walking blend
}

TEST_F(CharacterMovementManagerTest, AGlideOfNoTimeArrivesAtOnce) {
  int arrived = 0;
  // With no time to spend, the position is set and the callback is run inside the call, without
  // waiting for a frame. The negative length below is treated the same way.
  movement->LerpCharacterTo({1, 0, 1}, Quaternion::Euler(0, 30, 0), 0.f, [&] { ++arrived; });
  EXPECT_EQ(arrived, 1);
  ExpectNear(At(), {1, 0, 1});
  movement->LerpCharacterTo({2, 0, 2}, Quaternion::identity(), -1.f, nullptr);
  ExpectNear(At(), {2, 0, 2});
  platform.RunFrames(4);
  EXPECT_EQ(arrived, 1);
}

TEST_F(CharacterMovementManagerTest, ATeleportPlacesHimAtOnceAndLeavesAWalkGoing) {
  movement->TeleportCharacterTo({-2, 0, 1}, Quaternion::Euler(0, 45, 0));
  ExpectNear(At(), {-2, 0, 1});
  EXPECT_NEAR(Quaternion::Angle(Facing(), Quaternion::Euler(0, 45, 0)), 0.f, 1e-2f);
  int arrived = 0;
  movement->MoveCharacterTo({-1, 0, 1}, Quaternion::identity(), 1.f, [&] { ++arrived; });
  // The walk keeps its goal across the jump: he goes on from x = -3 to x = -1, and the callback
  // comes at that arrival, not at the teleport.
  movement->TeleportCharacterTo({-3, 0, 1}, Quaternion::identity());  // through the agent
  ExpectNear(At(), {-3, 0, 1});
  EXPECT_TRUE(movement->IsMovingToNewLocation());
  ASSERT_TRUE(RunUntilArrived());
  ExpectNear(At(), {-1, 0, 1});
  EXPECT_EQ(arrived, 1);
}

TEST_F(CharacterMovementManagerTest, TheDefaultSpotIsReadOnceFromItsMarker) {
  int arrived = 0;
  // No marker exists yet. He stays where he is, and the callback still runs inside the call, so a
  // caller that waits for it can go on.
  movement->MoveCharacterToDefaultPosition([&] { ++arrived; });
  EXPECT_TRUE(log->Contains("CharacterMovementManager.MoveCharacterToDefaultPosition"));
  EXPECT_TRUE(log->Contains("CharacterMovementManager: No default position!"));
  EXPECT_EQ(arrived, 1);  // at once

  root->transform()->SetPosition({-3, 0, 0});
  engine::GameObject* go = engine::CreateGameObject("DefaultSpot");
  go->transform()->SetPosition({-1, 0, 1});
  auto* marker = go->AddComponent<CharacterDefaultPosition>();
  platform.Step();
  EXPECT_FALSE(movement->IsMovingToNewLocation());
  platform.Step();  // half a second after its creation it calls him over
  EXPECT_TRUE(movement->IsMovingToNewLocation());
  ASSERT_TRUE(RunUntilArrived());
  ExpectNear(At(), {-1, 0, 1});

  // He is already on the spot, yet the callback still comes through an ordinary arrival some
  // frames later, after which the count is 2.
  movement->MoveCharacterToDefaultPosition([&] { ++arrived; });
  ASSERT_TRUE(RunUntilArrived());
  EXPECT_EQ(arrived, 2);
  // The spot was kept when it was first read, so moving the marker has no effect until
  // ResetDefaultPosition makes the manager look again.
  marker->transform()->SetPosition({-2, 0, -1});
  movement->TeleportCharacterToDefaultPosition();
  EXPECT_TRUE(log->Contains("CharacterMovementManager.TeleportCharacterToDefaultPosition"));
  ExpectNear(At(), {-1, 0, 1});  // the moved marker is not seen ...
  movement->ResetDefaultPosition();
  movement->TeleportCharacterToDefaultPosition();
  ExpectNear(At(), {-2, 0, -1});  // ... until the spot is read again
}

TEST_F(CharacterMovementManagerTest, WithoutAManagerTheMarkerPlacesItsCharacter) {
  // The manager has to be gone before the marker wakes, so that the marker falls back on its own
  // characterTransform.
  engine::DestroyImmediate(movement->gameObject());
  engine::GameObject* stand = engine::CreateGameObject("Stand-in");
  engine::GameObject* go = engine::CreateGameObject("DefaultSpot");
  go->transform()->SetPosition({5, 0, 5});
  // The object is inactive while the component is added and its field filled in. Otherwise the
  // marker could wake before it knows which character to place.
  go->SetActive(false);
  go->AddComponent<CharacterDefaultPosition>()->characterTransform = stand->transform();
  go->SetActive(true);
  platform.RunFrames(2);
  ExpectNear(stand->transform()->position(), {5, 0, 5});
}

TEST_F(CharacterMovementManagerTest, TheRootIsRebasedOntoWhereTheModelHasDrifted) {
  engine::Transform* model = root->transform()->GetChild(0);
  engine::Transform* body = model->GetChild(0);
  root->transform()->SetPosition({-3, 0, 0});
  model->SetLocalPosition({0.5f, 0, 0.25f});
  model->SetLocalRotation(Quaternion::Euler(0, 30, 0));
  // Taken before the call as the reference: the root must end up at this point while the body does
  // not visibly move.
  const Vector3 seen = body->position();
  // The model's drift, 30 degrees and an offset, moves into the root, and the model's own rotation
  // goes back to identity. Otherwise the root would stay behind where the character is seen.
  movement->SortQuorinsFingRootOut();
  ExpectNear(At(), seen);
  EXPECT_NEAR(Quaternion::Angle(Facing(), Quaternion::Euler(0, 30, 0)), 0.f, 1e-2f);
  ExpectNear(body->position(), seen);  // the model is still seen where it was
  EXPECT_EQ(model->localRotation(), Quaternion::identity());
  EXPECT_EQ(movement->fbxChild.get(), body);
}

TEST_F(CharacterMovementManagerTest, TheForwardOnlyBlendFeedsTheSpeedAsItsForwardValue) {
  CharacterMovementManager::ENABLE_8_WAY_MOVEMENT = false;
  root->transform()->SetPosition({-3, 0, 0});
  movement->MoveCharacterTo({-1, 0, 0}, Quaternion::identity(), 1.f, nullptr);
  platform.RunFrames(2);
  // The same 0.26 the speed parameter gets, that is 2 × 0.13, where the eight-way blend would give
  // a direction value of 1. The sideways value stays 0 even though he turns.
  EXPECT_NEAR(rig.body->GetFloat("moveSpeedZ"), 0.26f, 1e-4f);
  EXPECT_FLOAT_EQ(rig.body->GetFloat("moveSpeedX"), 0.f);
}

TEST_F(CharacterMovementManagerTest, NothingMovesWithoutARig) {
  engine::DestroyImmediate(root);
  int arrived = 0;
  movement->MoveCharacterTo({1, 0, 0}, Quaternion::identity(), 1.f, [&] { ++arrived; });
  // Even a glide of no time, which would otherwise call back at once, stays silent when there is
  // no character to move.
  movement->LerpCharacterTo({1, 0, 0}, Quaternion::identity(), 0.f, [&] { ++arrived; });
  movement->TeleportCharacterTo({1, 0, 0}, Quaternion::identity());
  movement->SortQuorinsFingRootOut();
  platform.RunFrames(8);
  EXPECT_EQ(arrived, 0);
}

// At rest the walking parameters are the same every frame, and an animator already holding
// them is passed by; whatever else sets them, or a new controller, must see them set again.
TEST_F(CharacterMovementManagerTest, TheWalkingParametersAreSetAgainAfterEveryChangeToThem) {
  root->transform()->SetPosition({-3, 0, 0});
  // Placing the root by hand looks like a step to the blend, so a few frames are needed before the
  // values are back at rest.
  platform.RunFrames(3);
  for (engine::Animator* animator : {rig.body, rig.head}) {
    for (const char* name : {"moveSpeed", "moveSpeedX", "moveSpeedZ"}) {
      SCOPED_TRACE(name);
      // Written past the manager. If it compared only with what it last wrote itself, it would see
      // 0 against 0 and leave the 0.5 standing.
      animator->SetFloat(name, 0.5f);
      platform.Step();
      EXPECT_EQ(animator->GetFloat(name), 0.f);
    }
    // Another controller, whose parameters start away from rest.
    auto moving = std::make_shared<engine::AnimatorController>("Moving");
    moving->AddFloat("moveSpeed", 0.7f);
    moving->AddFloat("moveSpeedX", 0.3f);
    moving->AddFloat("moveSpeedZ", -0.2f);
    moving->AddState("Idle", engine::MakeClip("idle", 1.f, true));
    // Taking a controller loads its defaults, here 0.7, 0.3 and -0.2, so the zeros written earlier
    // no longer hold.
    animator->SetController(moving);
    platform.Step();
    EXPECT_EQ(animator->GetFloat("moveSpeed"), 0.f);
    EXPECT_EQ(animator->GetFloat("moveSpeedX"), 0.f);
    EXPECT_EQ(animator->GetFloat("moveSpeedZ"), 0.f);
  }
  // A walk changes them on both.
  movement->MoveCharacterTo({-1, 0, 0}, Quaternion::identity(), 1.f, nullptr);
  platform.RunFrames(2);
  EXPECT_NEAR(rig.body->GetFloat("moveSpeed"), 0.26f, 1e-4f);
  EXPECT_NEAR(rig.head->GetFloat("moveSpeed"), 0.26f, 1e-4f);
}

// A parameter the head's machine lacks is warned about on every frame, as it always was.
TEST_F(CharacterMovementManagerTest, AMissingWalkingParameterIsWarnedAboutEveryFrame) {
  auto partial = std::make_shared<engine::AnimatorController>("Partial");
  partial->AddFloat("moveSpeed");
  partial->AddFloat("moveSpeedZ");
  partial->AddState("Idle", engine::MakeClip("idle", 1.f, true));
  rig.head->SetController(partial);
  root->transform()->SetPosition({-3, 0, 0});
  auto warnings = [&] {
    int n = 0;
    for (const std::string& text : log->Texts())
      n += text.rfind("Animator: Parameter [moveSpeedX] does not exist", 0) == 0 ? 1 : 0;
    return n;
  };
  platform.Step();
  const int before = warnings();
  EXPECT_GT(before, 0);
  platform.RunFrames(4);
  // One warning per frame, even at rest. Passing by an unchanged animator must not silence the
  // report about a parameter it lacks.
  EXPECT_EQ(warnings(), before + 4);
}

// At rest the walking update works out nothing new and writes nothing; every change of what the
// values come from (where he stands, how he is turned, how fast he turns) gives fresh values in
// the next frame, and the frame after, at rest again, gives the rest values back.
TEST_F(CharacterMovementManagerTest, TheWalkingValuesFollowEveryChangeOfWhatTheyComeFrom) {
  root->transform()->SetPosition({-3, 0, 0});
  platform.RunFrames(3);
  struct Case {
    const char* what;
    std::function<void()> change;
    float x;
    float z;
  };
  // The cases add up, each starting from the pose the one before left. Steps give a direction of
  // length 1, whatever their size. Turns give the share of the agent's turning speed: 45 degrees
  // in 0.25 s are 180 per second, half of 360; 22.5 degrees are 90 per second, half of the lowered
  // 180.
  const std::vector<Case> cases = {
      {"a step sideways",
       [&] {
         root->transform()->SetPosition({-2.5f, 0, 0});
       },
       1.f, 0.f},
      {"a step forward",
       [&] {
         root->transform()->SetPosition({-2.5f, 0, 0.5f});
       },
       0.f, 1.f},
      {"an eighth of a turn", [&] { root->transform()->SetRotation(Quaternion::Euler(0, 45, 0)); },
       0.5f, 0.f},
      {"a slower turner turning half as far",
       [&] {
         agent->angularSpeed = 180.f;
         root->transform()->SetRotation(Quaternion::Euler(0, 67.5f, 0));
       },
       0.5f, 0.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    platform.Step();
    for (engine::Animator* animator : {rig.body, rig.head}) {
      EXPECT_NEAR(animator->GetFloat("moveSpeedX"), c.x, 1e-4f);
      EXPECT_NEAR(animator->GetFloat("moveSpeedZ"), c.z, 1e-4f);
    }
    // Nothing changes in this frame, so values remembered from the previous one must not linger:
    // both go back to exactly 0.
    platform.Step();
    for (engine::Animator* animator : {rig.body, rig.head}) {
      EXPECT_EQ(animator->GetFloat("moveSpeedX"), 0.f);
      EXPECT_EQ(animator->GetFloat("moveSpeedZ"), 0.f);
    }
  }
}

// Standing still, a frame changes nothing and is passed by; every path that gives the manager
// work again is taken up in the very next frame.
TEST_F(CharacterMovementManagerTest, AtRestEveryPathThatGivesItWorkWakesIt) {
  struct Case {
    const char* what;
    std::function<void()> give;
    std::function<void()> expect;  // after one frame
  };
  // Declared outside the cases because one lambda fills it and the other reads it a frame later;
  // the same holds for the second rig.
  float yawBefore = 0.f;
  rig_test::Rig other;
  const std::vector<Case> cases = {
      {"a walk",
       [&] {
         movement->MoveCharacterTo({-1, 0, 0}, Quaternion::identity(), 1.f, nullptr);
       },
       [&] {
         EXPECT_GT(At().x, -3.f);
         ASSERT_TRUE(RunUntilArrived());
         ExpectNear(At(), {-1, 0, 0});
       }},
      {"a glide",
       [&] {
         movement->LerpCharacterTo({-2, 0, 0}, Quaternion::identity(), 1.f, nullptr);
       },
       [&] {
         ExpectNear(At(), {-2.75f, 0, 0});
       }},
      {"a turn still owed",
       [&] {
         // The fields are written directly, without a move call, so noticing the work cannot
         // depend on a move function having been called.
         movement->newFacing = Quaternion::Euler(0, 90, 0);
         movement->hasReachedRotation = false;
       },
       [&] { EXPECT_GT(Quaternion::Angle(Facing(), Quaternion::identity()), 1.f); }},
      {"a start waiting for ground",
       [&] {
         movement->newPosition = {-1, 0, 0};
         movement->wantsNavMeshAgentEnabled = true;
       },
       [&] { EXPECT_TRUE(movement->IsMovingToNewLocation()); }},
      {"the previous pose written over",
       [&] {
         yawBefore = root->transform()->eulerAngles().y;
         // A false previous pose is itself a change: the next frame has to work out the blend from
         // it and then store the true pose again.
         movement->previousPos = {9, 9, 9};
         movement->previousRot = yawBefore + 40.f;
       },
       [&] {
         ExpectNear(movement->previousPos, At());
         EXPECT_EQ(movement->previousRot, yawBefore);
         // Worked out from the pose written over: as if he had come from there.
         EXPECT_NE(rig.body->GetFloat("moveSpeedZ"), 0.f);
       }},
      {"another rig, whose blend starts away from rest",
       [&] {
         auto moving = WalkingController();
         // Kept as the last case because this rig becomes the registered character, and the resets
         // at the top of the loop move only the first one.
         other = rig_test::MakeRig("Other", true, moving);
         other.body->SetFloat("moveSpeed", 0.7f);
         other.head->SetFloat("moveSpeedX", 0.3f);
       },
       [&] {
         EXPECT_EQ(other.body->GetFloat("moveSpeed"), 0.f);
         EXPECT_EQ(other.head->GetFloat("moveSpeedX"), 0.f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    root->transform()->SetPosition({-3, 0, 0});
    root->transform()->SetRotation(Quaternion::identity());
    // Also lets earlier work run out: the glide has had one of its four frames when its case ends,
    // so three of these finish it.
    platform.RunFrames(4);  // at rest
    c.give();
    platform.Step();
    c.expect();
  }
}
