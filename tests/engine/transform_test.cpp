/*
 * Checks that world poses, converted points, turns and change stamps of a transform hierarchy stay
 * right when results are remembered between reads. The usual method is a twin: one chain is read
 * first and then changed, another is built alike and changed without the early reads, and both
 * must give the same answers. Other tests compare with plain reference sums worked level by level,
 * or with values worked out by hand. Objects are created in the World in scope, so a World is
 * declared before the first CreateGameObject call. A scripted touch test sits among them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

namespace {
// The tolerance is absolute and applies to each axis by itself, which suits the small hand-worked
// values it is used for.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A grandparent, parent and child, turned, moved and scaled, and another root to move them under.
std::tuple<Transform*, Transform*, Transform*, Transform*> BuildChain() {
  Transform* g = CreateGameObject("G")->transform();
  g->SetLocalPosition({1, 2, 3});
  g->SetLocalEulerAngles({0, 0, 40});
  // The grandparent alone is scaled, and evenly on the three axes; uneven scales come in later
  // through the listed changes.
  g->SetLocalScale({1.5f, 1.5f, 1.5f});
  Transform* p = CreateGameObject("P", g)->transform();
  p->SetLocalPosition({0, 2, 0});
  p->SetLocalEulerAngles({0, 0, 25});
  Transform* ch = CreateGameObject("C", p)->transform();
  ch->SetLocalPosition({0.5f, 0, 1});
  ch->SetLocalEulerAngles({0, 0, 70});
  Transform* other = CreateGameObject("O")->transform();
  other->SetLocalPosition({-2, 0, 0});
  other->SetLocalEulerAngles({0, 0, -90});
  // Returned from the top down, then the separate root. Calling this twice in one World gives two
  // unconnected chains with equal values, which the twin comparisons rely on.
  return {g, p, ch, other};
}

// The definition of a conversion through the chain, level by level: local to world ...
Vector3 ToWorldLevelByLevel(const Transform* t, Vector3 v) {
  // Walks from the transform up to its root. At each level the point is scaled, then turned, then
  // moved; another order would give another point, since the scale and the turn must act about the
  // level's own origin.
  for (; t; t = t->parent())
    v = t->localRotation() * Vector3::Scale(v, t->localScale()) + t->localPosition();
  return v;
}

// ... and world to local, from the root down (a zero scale gives 0).
Vector3 ToLocalLevelByLevel(const Transform* t, Vector3 v) {
  // The recursion handles the parent first, so the root's move is undone before the levels below
  // it. Within a level the steps run in reverse: take off the position, undo the turn, divide by
  // the scale.
  if (t->parent()) v = ToLocalLevelByLevel(t->parent(), v);
  v = Quaternion::Inverse(t->localRotation()) * (v - t->localPosition());
  const Vector3 s = t->localScale();
  // A flattened axis has no inverse, so it answers 0 rather than infinity or NaN: div(3, 0) is 0,
  // div(3, 2) is 1.5.
  auto div = [](float a, float d) { return d != 0.f ? a / d : 0.f; };
  return Vector3{div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// Compares bits because == would take 0 and -0 as equal and a NaN as different from itself; both
// matter for the points used below.
bool same(Vector3 a, Vector3 b) { return SameBits(a, b); }
}  // namespace

TEST(Transform, WorldPoseComposesParentsAndSurvivesReparenting) {
  World world;
  auto* parent = CreateGameObject("P");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 0, 90});
  parent->transform()->SetLocalScale({2, 2, 2});
  auto* child = CreateGameObject("C", parent->transform());
  child->transform()->SetLocalPosition({1, 0, 0});
  // Local (1, 0, 0) scaled by 2 is (2, 0, 0), turned 90 degrees about z is (0, 2, 0), and moved by
  // the parent's (10, 0, 0) is (10, 2, 0).
  ExpectNear(child->transform()->position(), {10, 2, 0});
  ExpectNear(child->transform()->eulerAngles(), {0, 0, 90});

  // With true the world pose is kept, so the parent's scale of 2 has to move into the child's own
  // local scale.
  child->transform()->SetParent(nullptr, true);
  ExpectNear(child->transform()->position(), {10, 2, 0});
  ExpectNear(child->transform()->localScale(), {2, 2, 2});
  // With false the local values are kept instead: (10, 2, 0), a world position a moment ago, is
  // now read relative to the parent.
  child->transform()->SetParent(parent->transform(), false);
  ExpectNear(child->transform()->localPosition(), {10, 2, 0});
  ExpectNear(
      parent->transform()->InverseTransformPoint(parent->transform()->TransformPoint({3, 4, 5})),
      {3, 4, 5});
}

// A chain grandparent -> parent -> child whose world pose has been read (and so kept), then one
// change up the chain: the child must read exactly what the same chain, changed the same way but
// never read before, reads.
struct AncestorChange {
  const char* name;
  // Takes the transforms as arguments rather than capturing them, so the same change can be
  // applied to the chain that was read and to its twin.
  std::function<void(Transform& grandparent, Transform& parent, Transform& other)> change;
};

// The entries cover local setters, world setters, relative moves and reparenting, since each route
// has to make the child's remembered pose out of date.
std::vector<AncestorChange> AncestorChanges() {
  return {
      {"grandparent moved",
       [](Transform& g, Transform&, Transform&) {
         g.SetLocalPosition({3, -1, 2});
       }},
      {"grandparent turned",
       [](Transform& g, Transform&, Transform&) {
         g.SetLocalEulerAngles({0, 0, 33});
       }},
      {"grandparent turned by quaternion",
       [](Transform& g, Transform&, Transform&) {
         g.SetLocalRotation(Quaternion::Euler({10, 20, 30}));
       }},
      {"grandparent scaled",
       [](Transform& g, Transform&, Transform&) {
         // The uneven scale acts on levels turned below it, so the child's scale and position both
         // depend on more than a single factor.
         g.SetLocalScale({2, 3, 1});
       }},
      {"parent placed in the world",
       [](Transform&, Transform& p, Transform&) {
         p.SetPosition({-4, 5, 6});
       }},
      {"parent turned in the world",
       [](Transform&, Transform& p, Transform&) {
         p.SetEulerAngles({0, 0, 200});
       }},
      {"parent rotated",
       [](Transform&, Transform& p, Transform&) {
         p.Rotate({0, 0, 15});
       }},
      {"parent translated",
       [](Transform&, Transform& p, Transform&) {
         p.Translate({1, 1, 0});
       }},
      {"parent looks at a point",
       [](Transform&, Transform& p, Transform&) {
         p.LookAt({5, 5, 5});
       }},
      {"parent moved to another parent keeping its pose",
       [](Transform&, Transform& p, Transform& o) { p.SetParent(&o, true); }},
      {"parent moved to another parent keeping its local values",
       [](Transform&, Transform& p, Transform& o) { p.SetParent(&o, false); }},
      {"parent made a root",
       [](Transform&, Transform& p, Transform&) { p.SetParent(nullptr, false); }},
  };
}

TEST(Transform, AKeptWorldPoseFollowsEveryChangeUpTheChain) {
  // A new World for each entry keeps one change from leaking into the next.
  for (const auto& c : AncestorChanges()) {
    SCOPED_TRACE(c.name);
    World world;
    auto [g, p, ch, other] = BuildChain();
    // Read: the child keeps its pose from here.
    (void)ch->position();
    (void)ch->eulerAngles();
    (void)ch->lossyScale();
    // The same chain with the same change, never read before.
    auto [g2, p2, c2, other2] = BuildChain();
    // The change is made after the twin is built, and on both chains alike; the early reads are
    // then the one difference between them.
    c.change(*g, *p, *other);
    c.change(*g2, *p2, *other2);
    // Exact equality is fair here because both chains go through the same arithmetic; a difference
    // points to a stale value, not to rounding.
    EXPECT_EQ(ch->position(), c2->position());
    EXPECT_EQ(ch->rotation(), c2->rotation());
    EXPECT_EQ(ch->eulerAngles(), c2->eulerAngles());
    EXPECT_EQ(ch->lossyScale(), c2->lossyScale());
  }
}

// The world rotation and the world position are kept apart: with only one of them read, a
// change up the chain must still reach both.
TEST(Transform, APartOfTheWorldPoseReadAloneFollowsEveryChangeUpTheChain) {
  const std::pair<const char*, std::function<void(const Transform&)>> reads[] = {
      {"position", [](const Transform& t) { (void)t.position(); }},
      {"rotation", [](const Transform& t) { (void)t.rotation(); }},
      {"euler angles", [](const Transform& t) { (void)t.eulerAngles(); }},
      {"scale", [](const Transform& t) { (void)t.lossyScale(); }},
  };
  // Four kinds of read against twelve changes make 48 combinations, each with its own World and
  // pair of chains.
  for (const auto& [what, read] : reads) {
    for (const auto& c : AncestorChanges()) {
      SCOPED_TRACE(std::string(what) + " read, " + c.name);
      World world;
      auto [g, p, ch, other] = BuildChain();
      read(*ch);
      auto [g2, p2, c2, other2] = BuildChain();
      c.change(*g, *p, *other);
      c.change(*g2, *p2, *other2);
      // The part read first, then the others; and a second change after those reads.
      read(*ch);
      EXPECT_EQ(ch->position(), c2->position());
      EXPECT_EQ(ch->rotation(), c2->rotation());
      EXPECT_EQ(ch->eulerAngles(), c2->eulerAngles());
      EXPECT_EQ(ch->lossyScale(), c2->lossyScale());
      read(*ch);
      // Applied a second time, Rotate turns a further 15 degrees and Translate moves on again,
      // while an absolute setter repeats the value it already has.
      c.change(*g, *p, *other);
      c.change(*g2, *p2, *other2);
      // Repeating an absolute value may change nothing, so a turn to 41 follows, which no listed
      // change uses. Where the parent has left the grandparent, this turn must not reach the
      // child.
      g->SetLocalEulerAngles({0, 0, 41});
      g2->SetLocalEulerAngles({0, 0, 41});
      read(*ch);
      EXPECT_EQ(ch->position(), c2->position());
      EXPECT_EQ(ch->rotation(), c2->rotation());
      EXPECT_EQ(ch->eulerAngles(), c2->eulerAngles());
      EXPECT_EQ(ch->lossyScale(), c2->lossyScale());
    }
  }
}

// Unturned levels of a chain pass points through without the turn's sums: the answers must be
// bit for bit those of the full sums, signed zeros, infinities and NaN included.
TEST(Transform, UnturnedLevelsConvertPointsBitForBitAsTheFullSums) {
  World world;
  Transform* root = CreateGameObject("Root")->transform();  // identity, at the origin
  Transform* moved = CreateGameObject("Moved", root)->transform();
  // The minus zero in y matters: adding -0 keeps the sign of a -0 coordinate, while adding +0
  // turns it into +0. A shortcut that skips or alters the sum would show here.
  moved->SetLocalPosition({1.5f, -0.f, 0.25f});
  Transform* turned = CreateGameObject("Turned", moved)->transform();
  // The one turned level lies between unturned ones, so a conversion from the leaf has to switch
  // between the short way and the full sums and back.
  turned->SetLocalEulerAngles({0, 180, 0});
  turned->SetLocalScale({2.f, 1.f, 0.5f});
  Transform* leaf = CreateGameObject("Leaf", turned)->transform();  // identity again
  leaf->SetLocalPosition({0.f, 3.3f, 0.f});

  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Besides plain values these hold both zeros in several places, a number below the normal float
  // range (1e-40), infinities, a NaN and very large values, where leaving out a multiplication by
  // 0 or 1 could change the bits.
  const Vector3 points[] = {{0.5f, -1.f, 2.f}, {0.f, 0.f, 0.f},     {-0.f, -0.f, -0.f},
                            {0.f, -0.f, 1.f},  {-0.f, 2.f, 0.f},    {1e-40f, -1e-40f, 3.f},
                            {inf, 1.f, -1.f},  {1.f, -inf, 0.f},    {nan, 1.f, 2.f},
                            {-3.f, 0.f, -0.f}, {1e30f, -1e30f, 7.f}};
  for (const Vector3& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << ", " << p.y << ", " << p.z);
    // Starting from each level in turn tests chains of one to four levels, those without a turned
    // level included.
    for (const Transform* t : {root, moved, turned, leaf}) {
      EXPECT_TRUE(same(t->TransformPoint(p), ToWorldLevelByLevel(t, p)));
      EXPECT_TRUE(same(t->InverseTransformPoint(p), ToLocalLevelByLevel(t, p)));
    }
    Transform* probe = CreateGameObject("Probe", leaf)->transform();
    // Setting a world position stores a local one, so it must use the same inverse sums as
    // InverseTransformPoint through the parent.
    probe->SetPosition(p);
    EXPECT_TRUE(same(probe->localPosition(), ToLocalLevelByLevel(leaf, p)));
    // The same bits are now taken as a local position, and reading the world position checks the
    // way up.
    probe->SetLocalPosition(p);
    EXPECT_TRUE(same(probe->position(), ToWorldLevelByLevel(leaf, p)));
  }
}

// Points converted through a chain are remembered while nothing in the chain changes: after any
// change the answers must be exactly those of the same chain, changed the same way, never asked.
struct ChainChange {
  const char* name;
  std::function<void(Transform& grandparent, Transform& parent, Transform& child, Transform& other)>
      change;
};

// The changes include two that end with the values they began with, setting equal values and
// turning the child to 10 and back to 70. There the answers must come out unchanged, whether they
// were kept or worked again.
TEST(Transform, ConvertedPointsFollowEveryChangeOfTheChain) {
  const ChainChange cases[] = {
      {"nothing changed", [](Transform&, Transform&, Transform&, Transform&) {}},
      {"the same values set again",
       [](Transform& g, Transform& p, Transform& c, Transform&) {
         g.SetLocalPosition(g.localPosition());
         p.SetLocalEulerAngles({0, 0, 25});
         c.SetLocalScale(c.localScale());
       }},
      {"grandparent moved",
       [](Transform& g, Transform&, Transform&, Transform&) {
         g.SetLocalPosition({3, -1, 2});
       }},
      {"grandparent turned",
       [](Transform& g, Transform&, Transform&, Transform&) {
         g.SetLocalEulerAngles({0, 0, 33});
       }},
      {"grandparent scaled",
       [](Transform& g, Transform&, Transform&, Transform&) {
         g.SetLocalScale({2, 3, 1});
       }},
      {"parent placed in the world",
       [](Transform&, Transform& p, Transform&, Transform&) {
         p.SetPosition({-4, 5, 6});
       }},
      {"parent turned by quaternion",
       [](Transform&, Transform& p, Transform&, Transform&) {
         p.SetLocalRotation(Quaternion::Euler({10, 20, 30}));
       }},
      {"parent moved to another parent",
       [](Transform&, Transform& p, Transform&, Transform& o) { p.SetParent(&o, false); }},
      {"parent made a root keeping its pose",
       [](Transform&, Transform& p, Transform&, Transform&) { p.SetParent(nullptr, true); }},
      {"child moved",
       [](Transform&, Transform&, Transform& c, Transform&) {
         c.SetLocalPosition({0.25f, 0, 1});
       }},
      {"child turned back and forth",
       [](Transform&, Transform&, Transform& c, Transform&) {
         c.SetLocalEulerAngles({0, 0, 10});
         c.SetLocalEulerAngles({0, 0, 70});
       }},
  };
  const Vector3 local{0.5f, -1.f, 2.f};
  const Vector3 world{7.f, 3.f, -2.f};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    // The builder's values are the starting point that the second chain, made further down, must
    // share with this one.
    auto [g, p, ch, other] = BuildChain();
    // Asked once: the answers are remembered from here.
    (void)ch->TransformPoint(local);
    (void)ch->InverseTransformPoint(world);
    (void)ch->localEulerAngles();
    // Places the child at the world point so that this conversion has been asked too, in case it
    // is answered from memory later.
    ch->SetPosition(world);
    // Puts back the local position BuildChain gave, as SetPosition has just replaced it. Without
    // this the two chains would start the change from different places.
    ch->SetLocalPosition({0.5f, 0, 1});
    auto [g2, p2, c2, other2] = BuildChain();
    c.change(*g, *p, *ch, *other);
    c.change(*g2, *p2, *c2, *other2);
    EXPECT_EQ(ch->TransformPoint(local), c2->TransformPoint(local));
    EXPECT_EQ(ch->InverseTransformPoint(world), c2->InverseTransformPoint(world));
    EXPECT_EQ(ch->localEulerAngles(), c2->localEulerAngles());
    EXPECT_EQ(ch->position(), c2->position());
    // The same world point as before the change is set again: an answer kept from the old chain
    // would put the child at the wrong local position.
    ch->SetPosition(world);
    c2->SetPosition(world);
    EXPECT_EQ(ch->localPosition(), c2->localPosition());
    EXPECT_EQ(ch->position(), c2->position());
  }
}

TEST(Transform, EulerAnglesRoundTripInDegrees) {
  const Vector3 cases[] = {{0, 0, 0},    {0, 0, 30},  {0, 0, 350},
                           {10, 20, 30}, {0, 180, 0}, {45, 0, 0}};
  // Rotations are compared, not angles, because one rotation can have several sets of Euler
  // angles: (0, 180, 0) and (180, 0, 180) are the same turn.
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Angles come back in the range from 0 upwards: 350 must read as 350, not as -10.
  EXPECT_NEAR(Quaternion::Euler(0, 0, 350).eulerAngles().z, 350.f, 1e-3f);
}

// SetEulerZ answers a turn asked again from memory: wherever the transform stands and whatever
// it starts from, it must leave exactly the rotation SetEulerAngles with the world x and y kept
// leaves on a transform that never turned. Each case is asked three times: afresh, then again
// with the same bits, and once more after other questions had their turn.
TEST(Transform, ATurnToZAskedAgainIsTheTurnWorkedAfresh) {
  World world;
  struct Case {
    const char* name;
    Vector3 parentEuler;  // x > 360: no parent
    Vector3 fromEuler;
    float z;
  };
  // Marks a case without a parent. It has to stay above the x of any real parent angle in the
  // table, as build() takes every smaller x as a parent's turn.
  constexpr float kNoParent = 999.f;
  const Case cases[] = {
      {"a root", {kNoParent, 0, 0}, {0, 0, 10}, 75.f},
      {"a root tilted", {kNoParent, 0, 0}, {20, 30, 10}, 75.f},
      {"under an unturned parent", {0, 0, 0}, {0, 0, 0}, 123.5f},
      {"under a turned parent", {0, 0, 40}, {0, 0, 5}, 300.f},
      {"the same, from another turn", {0, 0, 40}, {0, 0, 6}, 300.f},
      {"the same parent, another z", {0, 0, 40}, {0, 0, 5}, 301.f},
      {"another parent, the same turn", {0, 0, 41}, {0, 0, 5}, 300.f},
      {"under a tilted parent", {15, -20, 40}, {5, 0, 5}, 90.f},
      {"to minus zero", {0, 0, 40}, {0, 0, 5}, -0.f},
      {"to zero", {0, 0, 40}, {0, 0, 5}, 0.f},
      {"past a whole turn", {0, 0, 40}, {0, 0, 5}, 725.f},
      {"to no number", {0, 0, 40}, {0, 0, 5}, std::numeric_limits<float>::quiet_NaN()},
  };
  // Makes new transforms at each call, so an answer remembered from an earlier round belongs to
  // other objects with equal values.
  auto build = [&](const Case& c) {
    Transform* t = CreateGameObject("T")->transform();
    if (c.parentEuler.x < kNoParent) {
      Transform* parent = CreateGameObject("Parent")->transform();
      parent->SetLocalPosition({1, 2, 0});
      parent->SetLocalEulerAngles(c.parentEuler);
      // Keeps the local values, so the transform stands relative to its parent as if created
      // there; its turn is set after this.
      t->SetParent(parent, false);
    }
    t->SetLocalEulerAngles(c.fromEuler);
    return t;
  };
  // The slow way that serves as the reference: it reads the world angles at that moment and sets
  // them back with z replaced. It must run on a transform that has not had SetEulerZ, or it would
  // check the method against itself.
  auto afresh = [](Transform* t, float z) {
    const Vector3 e = t->eulerAngles();
    t->SetEulerAngles({e.x, e.y, z});
  };
  for (int round = 0; round < 3; ++round)
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Transform* turned = build(c);
      Transform* expected = build(c);
      turned->SetEulerZ(c.z);
      afresh(expected, c.z);
      EXPECT_TRUE(SameBits(turned->localRotation(), expected->localRotation())) << round;
      EXPECT_TRUE(SameBits(turned->rotation(), expected->rotation())) << round;
      // Turned again to where it stands, and on from there.
      turned->SetEulerZ(c.z);
      afresh(expected, c.z);
      // Both transforms take the same path from z to z and then to z + 1, so rounding from reading
      // the angles back builds up equally and the bits can still be compared.
      turned->SetEulerZ(c.z + 1.f);
      afresh(expected, c.z + 1.f);
      EXPECT_TRUE(SameBits(turned->localRotation(), expected->localRotation())) << round;
    }
  // Many questions that differ in one input alone, more than there is room for: those that
  // fall on the same place must still tell each other apart.
  Transform* parents[2] = {CreateGameObject("P1")->transform(),
                           CreateGameObject("P2")->transform()};
  // The two transforms have separate parents that are given equal angles, so the pair shares its
  // input values but no object.
  Transform* turned = CreateGameObject("Turned", parents[0])->transform();
  Transform* expected = CreateGameObject("Expected", parents[1])->transform();
  for (int k = 0; k < 1500; ++k) {
    // In each of the three variants one input moves with k: the parent's turn, the starting turn,
    // or z. For k = 100 they are parent 37, start 7, z 50; then parent 12, start 21, z 50; then
    // parent 12, start 7, z 13.
    const Vector3 variants[] = {{0, 0, 0.37f * static_cast<float>(k)}, {0, 0, 12.f}, {0, 0, 12.f}};
    const Vector3 froms[] = {{0, 0, 7.f}, {0, 0, 0.21f * static_cast<float>(k)}, {0, 0, 7.f}};
    const float zs[] = {50.f, 50.f, 0.13f * static_cast<float>(k)};
    for (int v = 0; v < 3; ++v) {
      // Parents are turned before the local angles are set and the question is asked, since the
      // answer depends on both.
      for (Transform* p : parents) p->SetLocalEulerAngles(variants[v]);
      turned->SetLocalEulerAngles(froms[v]);
      expected->SetLocalEulerAngles(froms[v]);
      turned->SetEulerZ(zs[v]);
      afresh(expected, zs[v]);
      // An assertion that ends the test at the first mismatch, so that one wrong answer does not
      // bring thousands of messages; k and v tell which question it was.
      ASSERT_TRUE(SameBits(turned->localRotation(), expected->localRotation())) << k << " " << v;
    }
  }
}

TEST(Transform, ReparentingUnderAnInactiveParentDisablesTheSubtree) {
  // Counts the enable and disable calls, which are the visible sign of the active state reaching a
  // component.
  struct Probe : Component {
    int enables = 0, disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
  };
  World world;
  auto* off = CreateGameObject("Off");
  off->SetActive(false);
  auto* p = CreateGameObject("Thing")->AddComponent<Probe>();
  p->transform()->SetParent(off->transform());
  EXPECT_EQ(p->disables, 1);
  p->transform()->SetParent(nullptr);
  // The count is 2 because the component was already enabled once when it was added to an active
  // object; leaving the inactive parent is the second time.
  EXPECT_EQ(p->enables, 2);
}

TEST(Transform, SiblingOrder) {
  World world;
  auto* root = CreateGameObject("R");
  auto* a = CreateGameObject("a", root->transform());
  auto* b = CreateGameObject("b", root->transform());
  // The order was a, b and becomes b, a, which puts a at index 1.
  b->transform()->SetAsFirstSibling();
  EXPECT_EQ(root->transform()->GetChild(0), b->transform());
  EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
  // An index past the last child answers null, so a caller has to check before using it.
  EXPECT_EQ(root->transform()->GetChild(5), nullptr);
}

TEST(ScriptedInput, TouchPhasesAndTheMouseMirror) {
  World world;
  HeadlessPlatform platform(world);
  auto& in = platform.input();
  uint64_t f = platform.nextFrame();
  // The 30 units are split over 3 moves of 10. Drag returns the frame in which the finger lifts,
  // which the loop below waits for.
  uint64_t release = in.Drag(f, {0, 0}, {30, 0}, 3);
  in.KeyPress(f, KeyCode::Escape);
  platform.Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  // The key was pressed for a single frame, so it goes up in the same step in which the touch
  // first moves.
  platform.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_TRUE(Input::GetMouseButton(0));
  while (platform.nextFrame() < release) platform.Step();
  // The loop ends when the release frame is the next one to run; this step runs it.
  platform.Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition().x, 30.f);
  platform.Step();
  // An ended touch is still listed during its release frame and is gone one step later.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST(Transform, TheChainStampMovesOnWithEveryChangeUpTheChainAndOnlyThen) {
  World world;
  auto [g, p, ch, other] = BuildChain();
  Transform* sibling = CreateGameObject("S", p)->transform();
  Transform* below = CreateGameObject("B", ch)->transform();
  // Runs one change and tells whether the child's chain stamp differs afterwards. Each call also
  // checks how the stamp is put together, so even the changes expected to do nothing test that
  // rule.
  auto moves = [&](const std::function<void()>& change) {
    const uint64_t before = ch->chainChangeStamp();
    change();
    // The chain's stamp is the later of the transform's own and its parent's chain's.
    EXPECT_EQ(ch->chainChangeStamp(),
              std::max(ch->changeStamp(), ch->parent() ? ch->parent()->chainChangeStamp() : 0));
    return ch->chainChangeStamp() != before;
  };
  // BuildChain left z at 1, so 2 is a real change; the next line sets the same values and must not
  // count.
  EXPECT_TRUE(moves([&] { ch->SetLocalPosition({0.5f, 0, 2}); }));
  EXPECT_FALSE(moves([&] { ch->SetLocalPosition({0.5f, 0, 2}); }));  // the same position
  EXPECT_TRUE(moves([&] { p->SetLocalEulerAngles({0, 0, 30}); }));
  EXPECT_TRUE(moves([&] { g->SetLocalScale({2, 2, 2}); }));
  // Siblings, descendants and unrelated roots have no effect on the child's world pose, so work
  // kept under its stamp stays valid.
  EXPECT_FALSE(moves([&] { sibling->SetLocalPosition({9, 9, 9}); }));
  EXPECT_FALSE(moves([&] { below->SetLocalPosition({9, 9, 9}); }));
  EXPECT_FALSE(moves([&] { other->SetLocalPosition({9, 9, 9}); }));
  EXPECT_FALSE(moves([&] {  // reading, converting
    (void)ch->position();
    (void)p->InverseTransformPoint({1, 1, 1});
  }));
  EXPECT_TRUE(moves([&] { ch->SetParent(other); }));
  // The same kind of call on `other` left the stamp alone a few lines above; after the reparenting
  // it lies on the chain and counts.
  EXPECT_TRUE(moves([&] { other->SetLocalPosition({0, 0, 0}); }));  // the new parent
}

TEST(Transform, TheChildrenStampMovesOnWithEveryChangeAmongTheChildrenAndOnlyThen) {
  World world;
  Transform* parent = CreateGameObject("Parent")->transform();
  Transform* a = CreateGameObject("A", parent)->transform();
  Transform* b = CreateGameObject("B", parent)->transform();
  Transform* below = CreateGameObject("Below", a)->transform();
  Transform* other = CreateGameObject("Other")->transform();
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;
  };
  // The cases share their objects and run in order, so they cannot be shuffled: the second repeats
  // the position set by the first, a child is brought in before it is taken out, and B is
  // destroyed after its last use.
  const std::vector<Case> cases = {
      {"a child moved", [&] { a->SetLocalPosition(Vector3(1, 2, 3)); }, true},
      {"a child set where it stands", [&] { a->SetLocalPosition(Vector3(1, 2, 3)); }, false},
      {"a child turned", [&] { b->SetLocalEulerAngles(Vector3(0, 0, 30)); }, true},
      {"a child scaled", [&] { b->SetLocalScale(Vector3(2, 2, 2)); }, true},
      {"a child moved in world space", [&] { a->SetPosition(Vector3(5, 5, 5)); }, true},
      {"a child made under it", [&] { CreateGameObject("C", parent); }, true},
      {"a child brought in", [&] { other->SetParent(parent); }, true},
      {"a child taken out", [&] { other->SetParent(nullptr); }, true},
      {"the order changed", [&] { b->SetAsFirstSibling(); }, true},
      {"a child destroyed", [&] { DestroyImmediate(b->gameObject()); }, true},
      {"a grandchild moved", [&] { below->SetLocalPosition(Vector3(7, 7, 7)); }, false},
      {"the parent itself moved", [&] { parent->SetLocalPosition(Vector3(3, 3, 3)); }, false},
      {"another root moved", [&] { other->SetLocalPosition(Vector3(9, 9, 9)); }, false},
      {"reading", [&] { (void)a->position(); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Read anew for each case, so that it measures that change alone and not those before it.
    const uint64_t before = parent->childrenChangeStamp();
    c.change();
    EXPECT_EQ(parent->childrenChangeStamp() != before, c.moves);
  }
}

// Chains of any depth convert points by the same sums, level by level, as the definition: deep
// ones are walked in parts.
TEST(Transform, PointsThroughChainsOfAnyDepthAreTheLevelByLevelSums) {
  World world;
  std::vector<Transform*> chain;
  Transform* parent = nullptr;
  for (int level = 0; level < 40; ++level) {
    Transform* t = CreateGameObject("L" + std::to_string(level), parent)->transform();
    const float f = static_cast<float>(level);
    // Every third level has a minus zero in y. Elsewhere y falls with depth: level 4 stands at (1,
    // 0.6, 0.5).
    t->SetLocalPosition({0.25f * f, level % 3 == 0 ? -0.f : 1.f - 0.1f * f, 0.5f});
    if (level % 2 == 0) t->SetLocalEulerAngles({0, 0, 7.f * f});
    // Replaces the turn about z where both rules apply: level 6 is first given 42 degrees about z,
    // then (3, 66, -5). Levels such as 5 match no rule and stay unturned and unscaled.
    if (level % 5 == 1) t->SetLocalEulerAngles({3.f, 11.f * f, -5.f});
    // The scale falls on odd levels, some of them turned, such as 11, and some not, such as 3, so
    // both kinds of level are tested with it.
    if (level % 4 == 3) t->SetLocalScale({1.25f, 0.8f, 1.f});
    chain.push_back(t);
    parent = t;
  }
  const Vector3 points[] = {{0.5f, -1.f, 2.f}, {-0.f, 0.f, -0.f}, {3.f, 1e-30f, -7.f}};
  // Depths just under, at and just over 16 and 32 are where a walk in parts is most likely to drop
  // or repeat a level; 1 and 2 are the shortest chains and 40 is the whole one.
  for (size_t depth : {size_t{1}, size_t{2}, size_t{15}, size_t{16}, size_t{17}, size_t{31},
                       size_t{32}, size_t{33}, size_t{40}}) {
    // Depth counts the transform itself, so depth 1 is the root alone at index 0.
    const Transform* t = chain[depth - 1];
    for (const Vector3& p : points) {
      SCOPED_TRACE(testing::Message() << "depth " << depth << ", " << p.x << ", " << p.y);
      EXPECT_TRUE(same(t->TransformPoint(p), ToWorldLevelByLevel(t, p)));
      EXPECT_TRUE(same(t->InverseTransformPoint(p), ToLocalLevelByLevel(t, p)));
    }
  }
}
