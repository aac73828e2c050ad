#include "engine/cast_memo.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {

class Shape : public Component {};
class Round : public Shape {};
class Ball : public Round {};
class Box : public Shape {};

}  // namespace

// The memo answers as dynamic_cast would, whatever is asked in turn: the same object again,
// another object, none, and an object made after the last one asked about was destroyed.
TEST(CastMemo, AnswersAsTheCheckedCastAfterEveryChangeOfTheObjectAsked) {
  World world;
  GameObject* go = CreateGameObject("Shapes");
  Shape* ball = go->AddComponent<Ball>();
  Shape* box = go->AddComponent<Box>();
  Shape* round = go->AddComponent<Round>();
  CastMemo<Round> asRound;

  struct Ask {
    Shape* from;
    const char* what;
  };
  for (const Ask& ask :
       {Ask{ball, "ball"}, Ask{ball, "ball again"}, Ask{box, "box"}, Ask{nullptr, "none"},
        Ask{box, "box after none"}, Ask{round, "round"}, Ask{ball, "ball after round"}}) {
    SCOPED_TRACE(ask.what);
    EXPECT_EQ(asRound(ask.from), dynamic_cast<Round*>(ask.from));
  }

  // The last object asked about goes; whatever is asked next is worked out afresh, even at
  // the same address.
  for (int i = 0; i < 20; ++i) {
    GameObject* other = CreateGameObject("Other");
    Shape* made = i % 2 ? static_cast<Shape*>(other->AddComponent<Box>())
                        : static_cast<Shape*>(other->AddComponent<Ball>());
    ASSERT_EQ(asRound(made), dynamic_cast<Round*>(made)) << i;
    DestroyImmediate(other);
  }
  EXPECT_EQ(asRound(box), nullptr);
  EXPECT_EQ(asRound(ball), static_cast<Round*>(ball));
}
