/*
 * Compares WrittenTurn, an object kept between calls, with GameObjectExtensions::TurnToZ, which is
 * called afresh each time. Two equal rigs go through the same changes, one turned each way, and
 * their local rotations must agree bit for bit. Further tests share one WrittenTurn between two
 * objects and hand it a null object.
 */
#include "core/written_local_turn.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/game_object_extensions.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

using engine::GameObject;
using engine::Transform;

// An object two levels down, with another place it can move to.
struct Rig {
  Transform* top = nullptr;
  Transform* mid = nullptr;
  Transform* other = nullptr;
  GameObject* hand = nullptr;
};

// Top, Mid and Hand form a chain, while Other is a separate root to move to. Both parents are
// rotated, so Hand's world z is not simply its local z and a turn has to take them into account.
// Calling this twice gives separate objects with equal values.
Rig MakeRig() {
  Rig r;
  r.top = engine::CreateGameObject("Top")->transform();
  r.mid = engine::CreateGameObject("Mid", r.top)->transform();
  r.other = engine::CreateGameObject("Other")->transform();
  r.hand = engine::CreateGameObject("Hand", r.mid);
  r.top->SetLocalEulerAngles({0.f, 180.f, 0.f});
  r.mid->SetLocalEulerAngles({10.f, 0.f, 35.f});
  r.other->SetLocalEulerAngles({5.f, 170.f, -20.f});
  r.hand->transform()->SetLocalEulerAngles({3.f, 4.f, 5.f});
  return r;
}

// Comparing bytes is stricter than comparing floats: 0.f and -0.f are equal with == but differ
// here, so even the sign of a zero must match.
bool SameRotation(const Transform* a, const Transform* b) {
  const engine::Quaternion qa = a->localRotation(), qb = b->localRotation();
  return std::memcmp(&qa, &qb, sizeof qa) == 0;
}

class WrittenTurnTest : public test_support::HeadlessGameTest {};

}  // namespace

// Whatever happened to the object or its parents in between, a kept turn leaves exactly the
// rotation that a plain turn every time leaves.
TEST_F(WrittenTurnTest, LeavesExactlyWhatAPlainTurnEveryTimeLeavesWhateverChangedBetween) {
  struct Step {
    const char* what;
    std::function<void(Rig&)> change;
    float angle;
  };
  // The steps build on each other, each starting from what the last one left. Most repeat 100.3 on
  // purpose: with the angle unchanged, only the change to the object or its parents can call for a
  // new turn.
  const Step steps[] = {
      {"first turn", [](Rig&) {}, 12.5f},
      {"same angle, nothing changed", [](Rig&) {}, 12.5f},
      {"another angle", [](Rig&) {}, 100.3f},
      {"the parent turned",
       [](Rig& r) {
         r.mid->SetLocalEulerAngles({10.f, 0.f, 80.f});
       },
       100.3f},
      {"the top turned",
       [](Rig& r) {
         r.top->SetLocalEulerAngles({0.f, 170.f, 0.f});
       },
       100.3f},
      {"the top moved",
       [](Rig& r) {
         r.top->SetLocalPosition({1.f, 2.f, 3.f});
       },
       100.3f},
      {"the top scaled",
       [](Rig& r) {
         r.top->SetLocalScale({1.f, -1.f, 1.f});
       },
       100.3f},
      {"turned by someone else", [](Rig& r) { GameObjectExtensions::TurnToZ(r.hand, -40.f); },
       100.3f},
      {"its local turn written",
       [](Rig& r) {
         r.hand->transform()->SetLocalEulerAngles({1.f, 2.f, 3.f});
       },
       100.3f},
      {"moved under another parent", [](Rig& r) { r.hand->transform()->SetParent(r.other); },
       100.3f},
      {"back under the first, its place kept",
       [](Rig& r) { r.hand->transform()->SetParent(r.mid, false); }, 100.3f},
      {"negative angle", [](Rig&) {}, -33.f},
      {"zero and minus zero", [](Rig&) {}, 0.f},
      {"minus zero", [](Rig&) {}, -0.f},
  };
  Rig kept = MakeRig();
  Rig plain = MakeRig();
  // One WrittenTurn lives through the whole table, so anything it remembers from an earlier step
  // is there to be wrongly reused in a later one.
  WrittenTurn written;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change(kept);
    step.change(plain);
    // Several times over: the first turns may still move it, the later ones find it settled.
    for (int i = 0; i < 3; ++i) {
      written.Turn(kept.hand, step.angle);
      GameObjectExtensions::TurnToZ(plain.hand, step.angle);
      EXPECT_TRUE(SameRotation(kept.hand->transform(), plain.hand->transform())) << i;
    }
    // Equal bits would also result if both turns were wrong in the same way, so the angle itself
    // is checked too. DeltaAngle wraps around, so a reading of 327 counts as equal to -33.
    EXPECT_NEAR(engine::Mathf::DeltaAngle(kept.hand->transform()->eulerAngles().z, step.angle), 0.f,
                1e-3f);
  }
}

// One kept turn used on two objects in turn keeps neither's settled state for the other.
TEST_F(WrittenTurnTest, TurnsOfTwoObjectsInTurnAreEachMade) {
  Rig a = MakeRig();
  Rig b = MakeRig();
  WrittenTurn written;
  for (int i = 0; i < 3; ++i) {
    written.Turn(a.hand, 50.f);
    written.Turn(b.hand, 50.f);
  }
  // Turns the first object away without the WrittenTurn being told. The next two calls ask for the
  // same 50 degrees as before, so the call for this object has to see that it now stands at 0 and
  // turn it again.
  GameObjectExtensions::TurnToZ(a.hand, 0.f);
  written.Turn(b.hand, 50.f);
  written.Turn(a.hand, 50.f);
  EXPECT_NEAR(a.hand->transform()->eulerAngles().z, 50.f, 1e-3f);
  EXPECT_NEAR(b.hand->transform()->eulerAngles().z, 50.f, 1e-3f);
}

TEST_F(WrittenTurnTest, AMissingObjectIsReportedAsByAPlainTurn) {
  WrittenTurn written;
  written.Turn(nullptr, 10.f);
  written.Turn(nullptr, 10.f);
  // Both calls are reported, so a null object is never remembered as already turned.
  EXPECT_EQ(log->Count("GameObjectExtensions: TurnToZ needs a game object"), 2);
}
