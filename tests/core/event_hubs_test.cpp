/*
 * Covers the event hubs that EventManager hands out: subscribing, raising, unsubscribing and the
 * lifetime of handlers. Tests add handlers to a HubEvent and then raise it through the hub's own
 * method, such as SceneReady(). Listeners append to one shared list of texts, so a single
 * comparison checks who was called, in what order and with which arguments. Subscriptions belong
 * to the current engine::World, and an entry whose owner is a destroyed scene object is skipped
 * and dropped.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

using Texts = std::vector<std::string>;

// Builds the text a hub logs when it raises an event, colour markup included, so a test can
// compare whole log lines.
std::string EventLine(const std::string& text) {
  return "<color=green>LogEvent: " + text + "</color>";
}

// A scene-object subscriber that writes its tag into a list owned by the fixture. calls must be
// set before the first raise, since the handlers use it unchecked; MakeListener does this.
class Listener : public engine::Component {
 public:
  std::vector<std::string>* calls = nullptr;
  std::string tag;
  std::function<void()> during;  // runs inside the handler
  void OnReady() {
    calls->push_back(tag);
    if (during) during();
  }
  void OnCoins(int oldValue, int newValue) {
    calls->push_back(tag + ":" + std::to_string(oldValue) + "=>" + std::to_string(newValue));
  }
};

// Adds nothing of its own, so &Listener::OnReady is an inherited operation when subscribed for
// this class.
class DerivedListener : public Listener {};

// An owner that is not a scene object.
struct PlainOwner {
  int hits = 0;
  void OnReady() { ++hits; }
};

class EventHubs : public test_support::HeadlessGameTest {
 protected:
  Listener* MakeListener(const std::string& tag) {
    auto* l = engine::CreateGameObject(tag)->AddComponent<Listener>();
    l->calls = &calls;
    l->tag = tag;
    return l;
  }
  std::vector<std::string> calls;
};

}  // namespace

TEST_F(EventHubs, HandlersGetTheArgumentsInSubscriptionOrder) {
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  PlayerEvents& player = EventManager::PlayerEvents();
  // b subscribes before a although a was created first, which shows that subscription order
  // decides the call order.
  player.OnCoinsChangedEvent.Add(b, &Listener::OnCoins);
  player.OnCoinsChangedEvent.Add(a, &Listener::OnCoins);
  std::vector<float> times;
  // A lambda may be tied to an owner too; here a is the owner and the lambda does the work.
  EventManager::ClockEvents().UpdateTimeEvent.Add(a, [&](float t) { times.push_back(t); });
  player.CoinsChanged(90, 110);
  EventManager::ClockEvents().UpdateTime(43200.f);
  EXPECT_EQ(calls, (Texts{"b:90=>110", "a:90=>110"}));
  EXPECT_EQ(times, std::vector<float>{43200.f});
}

TEST_F(EventHubs, UnsubscribeRemovesTheLaterOfTwoEqualEntriesAndIgnoresStrangers) {
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  Listener* stranger = MakeListener("stranger");
  HubEvent<>& ready = EventManager::SceneEvents().SceneReadyEvent;
  ready.Add(a, &Listener::OnReady);
  ready.Add(b, &Listener::OnReady);
  // A second, equal entry for a is kept rather than merged, so a is called twice per raise.
  ready.Add(a, &Listener::OnReady);
  EventManager::SceneEvents().SceneReady();
  EXPECT_EQ(calls, (Texts{"a", "b", "a"}));
  calls.clear();
  EXPECT_FALSE(ready.Remove(stranger, &Listener::OnReady));
  // Removes the last entry for a, leaving a, b. Had the first one gone, the next raise would give
  // b, a instead.
  EXPECT_TRUE(ready.Remove(a, &Listener::OnReady));
  EventManager::SceneEvents().SceneReady();
  EXPECT_EQ(calls, (Texts{"a", "b"}));
  calls.clear();
  EXPECT_TRUE(ready.Remove(a, &Listener::OnReady));
  // Both entries for a are gone by now, so a further Remove reports false and changes nothing.
  EXPECT_FALSE(ready.Remove(a, &Listener::OnReady));
  EventManager::SceneEvents().SceneReady();
  EXPECT_EQ(calls, (Texts{"b"}));
}

TEST_F(EventHubs, ChangesDuringARaiseCountFromTheNextRaise) {
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  Listener* late = MakeListener("late");
  HubEvent<>& ready = EventManager::SceneEvents().SceneReadyEvent;
  // The raise already under way works from the list as it stood at the start, so neither of these
  // changes affects it.
  a->during = [&] {
    ready.Remove(b, &Listener::OnReady);
    ready.Add(late, &Listener::OnReady);
  };
  ready.Add(a, &Listener::OnReady);
  ready.Add(b, &Listener::OnReady);
  EventManager::SceneEvents().SceneReady();
  EXPECT_EQ(calls, (Texts{"a", "b"}));  // b was removed during the raise, and still heard it
  calls.clear();
  // Without this reset the second raise would subscribe late once more.
  a->during = nullptr;
  EventManager::SceneEvents().SceneReady();
  EXPECT_EQ(calls, (Texts{"a", "late"}));
}

TEST_F(EventHubs, ADestroyedOwnerIsNeverCalledAndIsPruned) {
  Listener* a = MakeListener("a");
  Listener* b = MakeListener("b");
  Listener* c = MakeListener("c");
  HubEvent<>& loaded = EventManager::GameEvents().GameLoadedEvent;
  loaded.Add(a, &Listener::OnReady);
  loaded.Add(b, &Listener::OnReady);
  loaded.Add(c, &Listener::OnReady);
  // a destroys c at once while the raise runs: c is already in the raise's list but gone.
  a->during = [&] { engine::DestroyImmediate(c->gameObject()); };
  // b is destroyed before the raise and c during it, which tests both ways an owner can vanish.
  // Neither is called, and the count drops from 3 to 1.
  engine::DestroyImmediate(b->gameObject());
  EventManager::GameEvents().GameLoaded();
  EXPECT_EQ(calls, Texts{"a"});
  EXPECT_EQ(loaded.Count(), 1);
  calls.clear();
  a->during = nullptr;
  engine::Destroy(a->gameObject());
  // Destroy is deferred, so a step must run before a is really gone.
  platform.Step();
  EventManager::GameEvents().GameLoaded();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(loaded.Count(), 0);
}

TEST_F(EventHubs, OwnersOutsideTheSceneAndLambdasSubscribeToo) {
  PlainOwner plain;
  HubEvent<>& ready = EventManager::SceneEvents().SceneReadyEvent;
  ready.Add(&plain, &PlainOwner::OnReady);
  int lambdaHits = 0;
  // A lambda without an owner has nothing to be matched by, so the returned id is the way to
  // remove it.
  HubHandlerId id = ready.Add([&] { ++lambdaHits; });
  EventManager::SceneEvents().SceneReady();
  // plain is a local variable and no scene object. It is unsubscribed here, before it goes out of
  // scope.
  EXPECT_TRUE(ready.Remove(&plain, &PlainOwner::OnReady));
  EXPECT_TRUE(ready.Remove(id));
  EXPECT_FALSE(ready.Remove(id));
  EventManager::SceneEvents().SceneReady();
  EXPECT_EQ(plain.hits, 1);
  EXPECT_EQ(lambdaHits, 1);
}

TEST_F(EventHubs, AnInheritedOperationIsRemovableThroughEitherClass) {
  auto* derived = engine::CreateGameObject("derived")->AddComponent<DerivedListener>();
  derived->calls = &calls;
  derived->tag = "derived";
  HubEvent<>& ready = EventManager::SceneEvents().SceneReadyEvent;
  ready.Add(derived, &Listener::OnReady);
  ready.Add(derived, &Listener::OnReady);
  // Added through DerivedListener and removed through Listener: both name the same object and
  // operation, so the entries match. One of the two equal entries remains for the raise below.
  EXPECT_TRUE(ready.Remove(static_cast<Listener*>(derived), &Listener::OnReady));
  EventManager::SceneEvents().SceneReady();
  EXPECT_EQ(calls, Texts{"derived"});
  EXPECT_TRUE(ready.Remove(derived, &Listener::OnReady));
  EXPECT_EQ(ready.Count(), 0);
}

TEST_F(EventHubs, GameStartedMarksTheGameStartedBeforeItsHandlers) {
  bool seen = false;
  // The handler reads the status while the raise is running, so seen turns true only if the status
  // was set before the handlers were called.
  EventManager::GameEvents().GameStartedEvent.Add(
      [&] { seen = GameStatus::GetInstance().GameStarted(); });
  EventManager::GameEvents().GameStarted();
  EXPECT_TRUE(seen);
  EXPECT_EQ(log->Texts(), (Texts{EventLine("GameStarted"), "Start Game"}));
}

TEST(EventManager, HubsLastForAWorldAndANewWorldStartsWithFreshOnes) {
  int hits = 0;
  {
    engine::World world;
    SceneEvents* first = &EventManager::SceneEvents();
    EXPECT_EQ(first, &EventManager::SceneEvents());
    // The handler is left subscribed on purpose. It has to disappear with its world, or hits would
    // become 1 below.
    first->SceneReadyEvent.Add([&] { ++hits; });
  }
  engine::World world;
  EventManager::SceneEvents().SceneReady();
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(EventManager::SceneEvents().SceneReadyEvent.Count(), 0);
}
