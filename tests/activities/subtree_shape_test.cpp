#include "activities/subtree_shape.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/world.h"

namespace {

// A root with a child and a grandchild, one of them inactive, and a stranger beside them.
struct Tree {
  engine::GameObject* root = engine::CreateGameObject("Root");
  engine::GameObject* child = engine::CreateGameObject("Child", root->transform());
  engine::GameObject* grandchild = engine::CreateGameObject("Grandchild", child->transform());
  engine::GameObject* second = engine::CreateGameObject("Second", root->transform());
  engine::GameObject* stranger = engine::CreateGameObject("Stranger");
  engine::MeshRenderer* mesh = child->AddComponent<engine::MeshRenderer>();
  engine::ParticleSystem* sparks = grandchild->AddComponent<engine::ParticleSystem>();
  engine::BoxCollider* box = second->AddComponent<engine::BoxCollider>();
  Tree() { child->SetActive(false); }
};

// Searched for: meshes (1) and particle systems (2).
SubtreeShape::Kinds Searched(const engine::Component& c) {
  return (dynamic_cast<const engine::MeshRenderer*>(&c) ? 1 : 0) |
         (dynamic_cast<const engine::ParticleSystem*>(&c) ? 2 : 0);
}

}  // namespace

// Whatever could make a search of the subtree find other components, in another order, under
// other objects, or a component on its way out, makes the remembered shape stale; components of
// kinds nobody searches for do not.
TEST(SubtreeShape, AnyChangeToWhatASearchWouldFindIsSeen) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    bool stillMatches;
  };
  const Case cases[] = {
      {"nothing", [](Tree&) {}, true},
      {"activity switched", [](Tree& t) { t.child->SetActive(true); }, true},
      {"component enabled state", [](Tree& t) { t.mesh->SetEnabled(false); }, true},
      {"other kind of component added",
       [](Tree& t) { t.grandchild->AddComponent<engine::BoxCollider>(); }, true},
      {"other kind of component removed", [](Tree& t) { engine::DestroyImmediate(t.box); }, true},
      {"other kind added where a searched one went",
       [](Tree& t) {
         t.grandchild->AddComponent<engine::BoxCollider>();
         engine::DestroyImmediate(t.sparks);
       },
       false},
      {"component added to the root", [](Tree& t) { t.root->AddComponent<engine::MeshRenderer>(); },
       false},
      {"component added deep down",
       [](Tree& t) { t.grandchild->AddComponent<engine::MeshRenderer>(); }, false},
      {"object made under it",
       [](Tree& t) { engine::CreateGameObject("New", t.grandchild->transform()); }, false},
      {"child moved out", [](Tree& t) { t.second->transform()->SetParent(nullptr); }, false},
      {"object moved deeper, order kept",
       [](Tree& t) { t.second->transform()->SetParent(t.grandchild->transform()); }, false},
      {"object moved in", [](Tree& t) { t.stranger->transform()->SetParent(t.root->transform()); },
       false},
      {"children reordered", [](Tree& t) { t.second->transform()->SetAsFirstSibling(); }, false},
      {"component destroyed now", [](Tree& t) { engine::DestroyImmediate(t.sparks); }, false},
      {"component's destroy requested", [](Tree& t) { engine::Destroy(t.mesh); }, false},
      {"child's destroy requested", [](Tree& t) { engine::Destroy(t.grandchild); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    engine::HeadlessPlatform platform(world);
    Tree tree;
    SubtreeShape shape(&Searched);
    EXPECT_FALSE(shape.Matches(tree.root));
    shape.Take(tree.root);
    EXPECT_TRUE(shape.Matches(tree.root));
    EXPECT_FALSE(shape.Matches(tree.child));  // another root
    c.change(tree);
    EXPECT_EQ(shape.Matches(tree.root), c.stillMatches);
    platform.Step();  // pending destroys carried out
    EXPECT_EQ(shape.Matches(tree.root), c.stillMatches);
    shape.Take(tree.root);
    EXPECT_TRUE(shape.Matches(tree.root));
  }
}

TEST(SubtreeShape, AGoneRootMatchesNothing) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  Tree tree;
  SubtreeShape shape(&Searched);
  shape.Take(tree.root);
  engine::DestroyImmediate(tree.root);
  EXPECT_FALSE(shape.Matches(nullptr));
  engine::GameObject* again = engine::CreateGameObject("Root");
  EXPECT_FALSE(shape.Matches(again));
}

// A match that finds every object holding what it held only looks again at whether what is
// searched for is alive: every change is still seen, whether the subtree was last matched by a
// Take or by a full comparison, and a component taken away and another added (the same count,
// perhaps at the same address) is never taken for the one that went.
TEST(SubtreeShape, ChangesAreSeenWhetherTheLastMatchWasQuickOrFull) {
  struct Case {
    const char* what;
    std::function<void(Tree&)> change;
    bool stillMatches;
  };
  const Case cases[] = {
      {"nothing", [](Tree&) {}, true},
      {"other kind of component added",
       [](Tree& t) { t.child->AddComponent<engine::BoxCollider>(); }, true},
      {"searched kind added beside the root's transform",
       [](Tree& t) { t.root->AddComponent<engine::ParticleSystem>(); }, false},
      {"searched kind added after another kind",
       [](Tree& t) {
         t.second->AddComponent<engine::BoxCollider>();
         t.second->AddComponent<engine::MeshRenderer>();
       },
       false},
      {"object made under the last object",
       [](Tree& t) { engine::CreateGameObject("New", t.second->transform()); }, false},
      {"object moved deeper, the walk's order kept",
       [](Tree& t) { t.second->transform()->SetParent(t.grandchild->transform()); }, false},
      {"leaf moved up, same number of objects",
       [](Tree& t) { t.grandchild->transform()->SetParent(t.root->transform()); }, false},
      {"children reordered", [](Tree& t) { t.second->transform()->SetAsFirstSibling(); }, false},
      {"searched one destroyed and another made in its place",
       [](Tree& t) {
         engine::DestroyImmediate(t.sparks);
         t.grandchild->AddComponent<engine::ParticleSystem>();
       },
       false},
      {"other kind taken away and searched kind added: same count",
       [](Tree& t) {
         engine::DestroyImmediate(t.box);
         t.second->AddComponent<engine::MeshRenderer>();
       },
       false},
      {"object destroyed and one like it made in its place",
       [](Tree& t) {
         engine::DestroyImmediate(t.second);
         engine::CreateGameObject("Second", t.root->transform())
             ->AddComponent<engine::BoxCollider>();
       },
       false},
      {"searched one's destroy requested", [](Tree& t) { engine::Destroy(t.sparks); }, false},
      {"a destroy far away", [](Tree& t) { engine::DestroyImmediate(t.stranger); }, true},
  };
  for (const bool afterFullMatch : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (afterFullMatch ? ", after a full match" : ""));
      engine::World world;
      engine::HeadlessPlatform platform(world);
      Tree tree;
      SubtreeShape shape(&Searched);
      shape.Take(tree.root);
      if (afterFullMatch) {
        engine::DestroyImmediate(engine::CreateGameObject("Elsewhere"));
        ASSERT_TRUE(shape.Matches(tree.root));
      }
      c.change(tree);
      EXPECT_EQ(shape.Matches(tree.root), c.stillMatches);
      EXPECT_EQ(shape.Matches(tree.root), c.stillMatches);  // and again, the same
    }
  }
}

// A shape taken while a part of it is on its way out never matches, however long nothing else
// happens: the part goes at the end of the frame without another destroy being asked for.
TEST(SubtreeShape, AShapeTakenWithADestroyPendingNeverMatches) {
  for (const bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object" : "component");
    engine::World world;
    engine::HeadlessPlatform platform(world);
    Tree tree;
    SubtreeShape shape(&Searched);
    if (wholeObject) {
      engine::Destroy(tree.grandchild);
    } else {
      engine::Destroy(tree.box);
      engine::Destroy(tree.mesh);
    }
    shape.Take(tree.root);
    EXPECT_FALSE(shape.Matches(tree.root));
    EXPECT_FALSE(shape.Matches(tree.root));
    platform.Step();
    EXPECT_FALSE(shape.Matches(tree.root));
    shape.Take(tree.root);
    EXPECT_TRUE(shape.Matches(tree.root));
  }
}

// Answers about a type are kept for the whole program, but each classifier keeps its own: a
// type one owner searches for and another does not changes only the first one's shape, in this
// world and the next.
TEST(SubtreeShape, EachClassifierKeepsItsOwnAnswers) {
  const SubtreeShape::Classify collidersOnly =
      [](const engine::Component& c) -> SubtreeShape::Kinds {
    return dynamic_cast<const engine::BoxCollider*>(&c) ? 1 : 0;
  };
  for (int world_ = 0; world_ < 2; ++world_) {
    SCOPED_TRACE(world_);
    engine::World world;
    engine::HeadlessPlatform platform(world);
    Tree tree;
    SubtreeShape meshes(&Searched);
    SubtreeShape colliders(collidersOnly);
    meshes.Take(tree.root);
    colliders.Take(tree.root);
    tree.grandchild->AddComponent<engine::MeshRenderer>();
    EXPECT_FALSE(meshes.Matches(tree.root));
    EXPECT_TRUE(colliders.Matches(tree.root));
    meshes.Take(tree.root);
    tree.child->AddComponent<engine::BoxCollider>();
    EXPECT_TRUE(meshes.Matches(tree.root));
    EXPECT_FALSE(colliders.Matches(tree.root));
  }
}
