/*
 * Checks how an Event calls its handlers, with or without an owning component. A raise works
 * through the list as it stood when it began, in order of subscription, even if a handler adds or
 * removes entries or destroys the event; such changes show from the next raise on, a nested one
 * included. Handlers record their calls in an out vector, whose content and order are then
 * compared.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

namespace {

// Serves as the owner of member function subscriptions. out must be set before the first raise,
// because OnValue writes through it unchecked.
struct Listener : Component {
  std::vector<std::string>* out = nullptr;
  std::string tag;
  void OnValue(int v) { out->push_back(tag + std::to_string(v)); }
};

}  // namespace

TEST(Event, RaiseCallsTheHandlersSubscribedWhenItBeganInOrder) {
  World world;
  std::vector<std::string> out;
  Event<int> ev;
  auto* a = CreateGameObject("a")->AddComponent<Listener>();
  auto* b = CreateGameObject("b")->AddComponent<Listener>();
  a->out = b->out = &out;
  a->tag = "a";
  b->tag = "b";
  HandlerId late = 0;
  ev.Add(a, &Listener::OnValue);
  // A null owner is accepted: the handler is called although it belongs to no component.
  ev.Add(nullptr, [&](int v) {
    out.push_back("x" + std::to_string(v));
    ev.Remove(b, &Listener::OnValue);  // b is still called in this raise
    // late stays 0 until the first addition, so the second raise does not subscribe another copy.
    if (!late) late = ev.Add([&](int w) { out.push_back("late" + std::to_string(w)); });
  });
  ev.Add(b, &Listener::OnValue);
  ev.Raise(1);
  EXPECT_EQ(out, (std::vector<std::string>{"a1", "x1", "b1"}));
  out.clear();
  ev.Raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"a2", "x2", "late2"}));
}

TEST(Event, RemoveTakesTheLastEqualEntry) {
  World world;
  std::vector<std::string> out;
  Event<int> ev;
  auto* a = CreateGameObject("a")->AddComponent<Listener>();
  a->out = &out;
  a->tag = "a";
  ev.Add(a, &Listener::OnValue);
  ev.Add([&](int) { out.push_back("mid"); });
  ev.Add(a, &Listener::OnValue);
  // Had the earlier entry been taken instead, the raise would give mid before a0.
  EXPECT_TRUE(ev.Remove(a, &Listener::OnValue));
  ev.Raise(0);
  EXPECT_EQ(out, (std::vector<std::string>{"a0", "mid"}));
  EXPECT_TRUE(ev.Remove(a, &Listener::OnValue));
  // Both entries are gone by now, so nothing matches and Remove reports false.
  EXPECT_FALSE(ev.Remove(a, &Listener::OnValue));
}

TEST(Event, DestroyedOwnersAreSkippedAndPruned) {
  World world;
  HeadlessPlatform platform(world);
  std::vector<std::string> out;
  Event<int> ev;
  auto* a = CreateGameObject("a")->AddComponent<Listener>();
  auto* b = CreateGameObject("b")->AddComponent<Listener>();
  a->out = b->out = &out;
  a->tag = "a";
  b->tag = "b";
  ev.Add(a, &Listener::OnValue);
  ev.Add(b, &Listener::OnValue);
  // An owner destroyed at once is skipped and its entry pruned.
  DestroyImmediate(b->gameObject());
  ev.Raise(7);
  EXPECT_EQ(out, (std::vector<std::string>{"a7"}));
  EXPECT_EQ(ev.Count(), 1);
  Destroy(a->gameObject());
  // Destroy is only a request; the step carries it out, so a is really gone before the next raise.
  platform.Step();
  out.clear();
  ev.Raise(8);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(ev.Empty());
}

TEST(Event, ARemovalMidRaiseSkipsNobodyInThatRaise) {
  std::vector<std::string> out;
  Event<int> ev;
  HandlerId first = ev.Add([&](int) { out.push_back("first"); });
  ev.Add([&](int) {
    out.push_back("second");
    ev.Remove(first);  // an earlier entry: the rest of this raise goes on unchanged
  });
  HandlerId third = ev.Add([&](int) {
    out.push_back("third");
    ev.Remove(third);  // its own entry
  });
  ev.Add([&](int) { out.push_back("fourth"); });
  ev.Raise(0);
  EXPECT_EQ(out, (std::vector<std::string>{"first", "second", "third", "fourth"}));
  // Four entries less first and third, both removed during the raise.
  EXPECT_EQ(ev.Count(), 2);
  out.clear();
  ev.Raise(0);
  EXPECT_EQ(out, (std::vector<std::string>{"second", "fourth"}));
}

TEST(Event, NestedRaisesEachCallTheListOfTheirOwnStart) {
  std::vector<std::string> out;
  Event<int> ev;
  // Declared ahead and captured by reference, because the handler that removes it is subscribed
  // before this id exists.
  HandlerId doomed = 0;
  ev.Add([&](int depth) {
    out.push_back("a" + std::to_string(depth));
    // Only depth 0 changes the list and raises again, so the recursion ends after one level and
    // the later raise with 2 merely records.
    if (depth > 0) return;
    ev.Remove(doomed);
    ev.Add([&](int d) { out.push_back("late" + std::to_string(d)); });
    ev.Raise(1);  // sees the late handler, no longer the doomed one
  });
  doomed = ev.Add([&](int d) { out.push_back("doomed" + std::to_string(d)); });
  ev.Add([&](int d) { out.push_back("b" + std::to_string(d)); });
  ev.Raise(0);
  // The nested raise runs to its end inside the first handler: a1, b1 and late1 come from its own
  // list. The outer raise then resumes with the list it started from, which still has doomed and
  // lacks late.
  EXPECT_EQ(out, (std::vector<std::string>{"a0", "a1", "b1", "late1", "doomed0", "b0"}));
  out.clear();
  ev.Raise(2);
  EXPECT_EQ(out, (std::vector<std::string>{"a2", "b2", "late2"}));
}

TEST(Event, AHandlerMayDestroyTheEventItIsCalledBy) {
  std::vector<std::string> out;
  auto ev = std::make_unique<Event<int>>();
  ev->Add([&](int) { out.push_back("first"); });
  ev->Add([&](int) {
    out.push_back("second");
    // The Event is destroyed while its Raise is still on the stack, so the rest of that raise
    // cannot depend on the object.
    ev.reset();
  });
  ev->Add([&](int) { out.push_back("third"); });  // subscribed when the raise began
  ev->Raise(0);
  EXPECT_EQ(out, (std::vector<std::string>{"first", "second", "third"}));
}

TEST(Event, AHandlerKeepsItsOwnStateWhateverItDoesToItsEventMidCall) {
  // The handler reads its own captures after the deed: a slot freed by it would be read freed.
  struct Case {
    const char* what;
    std::function<void(std::unique_ptr<Event<int>>&, HandlerId)> deed;
  };
  const std::vector<Case> cases = {
      {"removes itself", [](auto& ev, HandlerId self) { ev->Remove(self); }},
      {"clears the event", [](auto& ev, HandlerId) { ev->Clear(); }},
      {"grows the list",
       [](auto& ev, HandlerId) {
         for (int i = 0; i < 64; ++i) ev->Add([](int) {});
       }},
      {"is replaced by a copy", [](auto& ev, HandlerId) { *ev = Event<int>(); }},
      {"is moved away",
       [](auto& ev, HandlerId) {
         // taken goes out of scope before the deed returns, so the list moved into it ends while
         // its handler is still running.
         Event<int> taken = std::move(*ev);
         (void)taken;
       }},
      {"destroys the event", [](auto& ev, HandlerId) { ev.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> out;
    auto ev = std::make_unique<Event<int>>();
    HandlerId self = 0;
    const std::string mine = std::string(40, 'x') + c.what;  // kept on the heap by the slot
    // self is captured by reference because its id exists only once Add has returned. mine and
    // deed are copies owned by the handler, so they are what a deed could pull away from under the
    // call.
    self = ev->Add([&, mine, deed = c.deed](int) {
      deed(ev, self);
      out.push_back(mine);
    });
    ev->Add([&](int) { out.push_back("after"); });
    ev->Raise(0);
    // Each deed happens after the raise has begun, so the second handler still runs even when the
    // event has been cleared or destroyed.
    EXPECT_EQ(out, (std::vector<std::string>{std::string(40, 'x') + c.what, "after"}));
  }
}
