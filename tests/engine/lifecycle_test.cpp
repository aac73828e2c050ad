/*
 * Pins down the order in which component hooks, scene loads and destruction happen within and
 * between frames. The test components append `<object>.<Hook>` to the trace that g_trace points
 * at; a test makes a change, steps the platform and compares what Take returns with an exact list.
 * The later tests concern the per-frame walks over Update and LateUpdate: which components are
 * called, in what order, and whether a change made between frames or from inside a hook shows in
 * the running walk or the next one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

using namespace engine;

namespace {

// Points at the running fixture's trace and owns nothing. TearDown resets it and the hooks test it
// for null, so a hook that runs after TearDown writes nothing into a trace that is going away.
std::vector<std::string>* g_trace = nullptr;

// Writes "<object>.<Hook>" for every hook it receives.
class Recorder : public Component {
 public:
  std::function<void(Recorder&)> onUpdate;

 protected:
  void Note(const char* hook) {
    if (g_trace) g_trace->push_back(name() + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Noted before the callback, so whatever the callback causes follows it in the trace, as in
    // S.Update, New.Awake.
    Note("Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
  void OnApplicationFocus(bool f) override { Note(f ? "Focus" : "Blur"); }
  void OnApplicationQuit() override { Note("Quit"); }
};

// Components that use one per-frame hook only.
class UpdateOnly : public Component {
 public:
  std::function<void()> onUpdate;

 private:
  void Update() override {
    if (g_trace) g_trace->push_back(name() + ".Update");
    if (onUpdate) onUpdate();
  }
};
class LateOnly : public Component {
  void LateUpdate() override {
    if (g_trace) g_trace->push_back(name() + ".LateUpdate");
  }
};

class LifecycleTest : public test_support::HeadlessGameTest {
 protected:
  void SetUp() override { g_trace = &trace; }
  void TearDown() override { g_trace = nullptr; }
  // Hands over the entries so far and leaves the trace empty, so each expectation covers only what
  // happened since the last Take. Tests also call it and drop the result, to discard the hooks of
  // their setup.
  std::vector<std::string> Take() { return std::exchange(trace, {}); }

  std::vector<std::string> trace;
};

using Trace = std::vector<std::string>;

}  // namespace

// The hooks of the whole scene wait for the deferred load to complete: Awake and OnEnable object
// by object, parent before child, then the callback, then Start for all of them, then the first
// Update and LateUpdate, all within one Step.
TEST_F(LifecycleTest, SceneLoadRunsCreationHooksInHierarchyOrderThenCompletionThenStart) {
  SceneManager::RegisterScene("Room", [](Scene&) {
    auto* a = CreateGameObject("A");
    a->AddComponent<Recorder>();
    auto* child = CreateGameObject("A1", a->transform());
    child->AddComponent<Recorder>();
    auto* hidden = CreateGameObject("Hidden");
    hidden->AddComponent<Recorder>();
    // Deactivated after its component was added, yet no hook of Hidden appears below: in a scene
    // builder, Awake waits until the builder is done.
    hidden->SetActive(false);
    CreateGameObject("B")->AddComponent<Recorder>();
  });
  SceneManager::LoadSceneAsync("Room", LoadSceneMode::Additive,
                               [this](AsyncOperation&) { trace.push_back("completed"); });
  EXPECT_TRUE(Take().empty()) << "an asynchronous load never completes in the frame it was asked";
  platform.Step();
  EXPECT_EQ(Take(),
            (Trace{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "B.Awake", "B.OnEnable",
                   "completed", "A.Start", "A1.Start", "B.Start", "A.Update", "A1.Update",
                   "B.Update", "A.LateUpdate", "A1.LateUpdate", "B.LateUpdate"}));

  // The inactive object wakes on its first activation.
  World::Get().Find("A");  // active lookups skip it
  EXPECT_EQ(World::Get().Find("Hidden"), nullptr);
  auto roots = SceneManager::GetSceneByName("Room")->GetRootGameObjects();
  // The roots in creation order are A, Hidden, B; A1 is a child and not among them, so index 1 is
  // Hidden. Its Awake and OnEnable run inside SetActive, without a Step.
  roots[1]->SetActive(true);
  EXPECT_EQ(Take(), (Trace{"Hidden.Awake", "Hidden.OnEnable"}));
  platform.Step();
  // Start waits for the next frame and comes ahead of that frame's Update calls.
  EXPECT_EQ(Take().front(), "Hidden.Start");
}

// No Step is taken: Awake and OnEnable have to be in the trace as soon as LoadScene returns, while
// Start is not there yet.
TEST_F(LifecycleTest, SynchronousLoadHasRunAwakeWhenItReturns) {
  SceneManager::RegisterScene("Room",
                              [](Scene&) { CreateGameObject("A")->AddComponent<Recorder>(); });
  Scene* s = SceneManager::LoadScene("Room");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(Take(), (Trace{"A.Awake", "A.OnEnable"}));
  EXPECT_EQ(SceneManager::GetActiveScene(), s);
}

TEST_F(LifecycleTest, UnknownSceneIsAnErrorAndChangesNothing) {
  ScopedLogCapture log;
  EXPECT_EQ(SceneManager::LoadScene("Nowhere"), nullptr);
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_FALSE(SceneManager::UnloadScene("Nowhere"));
  EXPECT_EQ(SceneManager::sceneCount(), 0);
  EXPECT_TRUE(log->Contains("SceneManager: Unable to load unknown scene [Nowhere]"));
}

TEST_F(LifecycleTest, AsyncOperationsCompleteOnLaterFramesInRequestOrder) {
  for (const char* n : {"One", "Two", "Three"})
    SceneManager::RegisterScene(n, [n](Scene&) { CreateGameObject(n); });
  std::vector<std::string> done;
  // Requested in an order other than that of registration, so that the result shows which of the
  // two counts.
  for (const char* n : {"Two", "One", "Three"})
    SceneManager::LoadSceneAsync(n, LoadSceneMode::Additive, [&done, n](AsyncOperation& op) {
      EXPECT_TRUE(op.isDone);
      done.push_back(n);
    });
  EXPECT_TRUE(SceneManager::IsSceneLoading("One"));
  EXPECT_FALSE(SceneManager::IsSceneLoading("Nowhere"));
  // After one Step the first request is finished and the last still waits, so the loads do not all
  // complete in the same frame.
  platform.Step();
  EXPECT_FALSE(SceneManager::IsSceneLoading("Two"));
  EXPECT_TRUE(SceneManager::IsSceneLoading("Three"));
  platform.RunFrames(4);
  EXPECT_EQ(done, (std::vector<std::string>{"Two", "One", "Three"}));
  EXPECT_FALSE(SceneManager::IsSceneLoading("Three"));
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Two");  // the first loaded scene
  SceneManager::UnloadSceneAsync("Two", [&done](AsyncOperation&) {
    done.push_back("unloaded");
    // The scene's objects are gone by the time the callback runs.
    EXPECT_EQ(World::Get().Find("Two"), nullptr);
  });
  platform.Step();
  EXPECT_EQ(done.back(), "unloaded");
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "One");
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadNone) {
  auto* go = CreateGameObject("A");
  auto* rec = go->AddComponent<Recorder>();
  auto* child = CreateGameObject("A1", go->transform());
  child->AddComponent<Recorder>();
  Ref<Recorder> handle(rec);
  Ref<GameObject> childHandle(child);
  platform.Step();
  Take();

  rec->onUpdate = [](Recorder& r) { Destroy(r.gameObject()); };
  platform.Step();
  // An object destroyed in its own Update still gets LateUpdate in that frame, and so does its
  // child. At the end of the frame OnDisable runs for the whole tree first, then OnDestroy for the
  // whole tree, parent before child.
  EXPECT_EQ(Take(), (Trace{"A.Update", "A1.Update", "A.LateUpdate", "A1.LateUpdate", "A.OnDisable",
                           "A1.OnDisable", "A.OnDestroy", "A1.OnDestroy"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(world.objectCount(), 0);
}

TEST_F(LifecycleTest, DestroyRequestIsVisibleAtOnceButHandlesLiveUntilFrameEnd) {
  auto* go = CreateGameObject("A");
  Ref<GameObject> handle(go);
  Destroy(go);
  // The handle still reaches the object until the frame ends, while IsAlive and Find already treat
  // it as gone. Code that must not act on a dying object has to ask IsAlive.
  EXPECT_TRUE(handle);
  EXPECT_FALSE(handle.IsAlive());
  EXPECT_EQ(World::Get().Find("A"), nullptr);
  platform.Step();
  EXPECT_FALSE(handle);
}

TEST_F(LifecycleTest, ObjectAddedDuringUpdateIsFirstUpdatedNextFrame) {
  auto* spawner = CreateGameObject("S")->AddComponent<Recorder>();
  Take();
  bool spawned = false;
  spawner->onUpdate = [&](Recorder&) {
    if (spawned) return;
    spawned = true;
    CreateGameObject("New")->AddComponent<Recorder>();
  };
  platform.Step();
  // New wakes inside S.Update but has not been started, so the LateUpdate walk of this frame
  // leaves it out too. Its Start opens the next frame.
  EXPECT_EQ(Take(), (Trace{"S.Start", "S.Update", "New.Awake", "New.OnEnable", "S.LateUpdate"}));
  platform.Step();
  EXPECT_EQ(Take(),
            (Trace{"New.Start", "S.Update", "New.Update", "S.LateUpdate", "New.LateUpdate"}));
}

TEST_F(LifecycleTest, EachFrameHookRunsInEnableOrderAndAnEnableMidWalkWaitsForTheNextWalk) {
  // The lists are A, U, D, B for Update and A, L, D, B for LateUpdate, as UpdateOnly and LateOnly
  // each sit in one of them. Disabling D leaves A, U, B and A, L, B.
  auto* a = CreateGameObject("A")->AddComponent<Recorder>();
  auto* u = CreateGameObject("U")->AddComponent<UpdateOnly>();
  CreateGameObject("L")->AddComponent<LateOnly>();
  auto* d = CreateGameObject("D")->AddComponent<Recorder>();
  CreateGameObject("B")->AddComponent<Recorder>();
  platform.Step();
  d->SetEnabled(false);
  Take();
  platform.Step();
  EXPECT_EQ(Take(), (Trace{"A.Update", "U.Update", "B.Update", "A.LateUpdate", "L.LateUpdate",
                           "B.LateUpdate"}));
  // Enabled again: to the end of every list it is in.
  a->SetEnabled(false);
  a->SetEnabled(true);
  // Enabled during the Update walk: its Update waits for the next frame, its LateUpdate does not.
  u->onUpdate = [&] { d->SetEnabled(true); };
  Take();
  platform.Step();
  EXPECT_EQ(Take(), (Trace{"U.Update", "D.OnEnable", "B.Update", "A.Update", "L.LateUpdate",
                           "B.LateUpdate", "A.LateUpdate", "D.LateUpdate"}));
  // Dropped, so that D is not touched again. The next frame shows D settled at the end of both
  // lists, behind A, which was enabled before it.
  u->onUpdate = nullptr;
  platform.Step();
  EXPECT_EQ(Take(), (Trace{"U.Update", "B.Update", "A.Update", "D.Update", "L.LateUpdate",
                           "B.LateUpdate", "A.LateUpdate", "D.LateUpdate"}));
}

TEST_F(LifecycleTest, DisableAndDeactivateRunTheirHooksOnce) {
  auto* go = CreateGameObject("A");
  auto* rec = go->AddComponent<Recorder>();
  Take();
  rec->SetEnabled(false);
  rec->SetEnabled(false);
  go->SetActive(false);  // already disabled: no second OnDisable
  // Activating the object does not enable the component again, so the one OnEnable comes from the
  // SetEnabled call after it.
  go->SetActive(true);
  rec->SetEnabled(true);
  EXPECT_EQ(Take(), (Trace{"A.OnDisable", "A.OnEnable"}));
  EXPECT_TRUE(rec->isActiveAndEnabled());
}

TEST_F(LifecycleTest, ApplicationEventsReachEnabledComponents) {
  CreateGameObject("A")->AddComponent<Recorder>();
  CreateGameObject("Off")->AddComponent<Recorder>()->SetEnabled(false);
  Take();
  platform.SetPaused(true);
  platform.SetFocus(false);
  platform.Quit();
  EXPECT_EQ(Take(), (Trace{"A.Pause", "A.Blur", "A.Quit"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneUnloads) {
  SceneManager::RegisterScene("Room", [](Scene&) {
    auto* keep = CreateGameObject("Keep");
    DontDestroyOnLoad(keep);
    auto* parent = CreateGameObject("Parent");
    auto* child = CreateGameObject("Child", parent->transform());
    DontDestroyOnLoad(child);  // only roots can be kept
  });
  ScopedLogCapture log;
  SceneManager::LoadScene("Room");
  // Keep outlives the scene. Child has a parent, so its request was refused with a logged message
  // and it goes with the scene.
  SceneManager::UnloadScene("Room");
  platform.Step();
  EXPECT_NE(World::Get().Find("Keep"), nullptr);
  EXPECT_EQ(World::Get().Find("Child"), nullptr);
  EXPECT_TRUE(log->ContainsSubstring("DontDestroyOnLoad only works for root objects"));
}

// Only the root gets the template's name with the suffix; an object the builder creates below it
// keeps its own name. Awake and OnEnable have run for the tree, root first, by the time
// Instantiate returns.
TEST_F(LifecycleTest, TemplatesInstantiateWithCloneSuffixAndWakeTheirTree) {
  Template t{"Balloon", [](GameObject& root) {
               root.AddComponent<Recorder>();
               CreateGameObject("String", root.transform())->AddComponent<Recorder>();
             }};
  auto* parent = CreateGameObject("Holder");
  GameObject* copy = World::Get().Instantiate(t, parent->transform());
  EXPECT_EQ(copy->name(), "Balloon (Clone)");
  EXPECT_EQ(copy->transform()->parent(), parent->transform());
  EXPECT_EQ(Take(), (Trace{"Balloon (Clone).Awake", "Balloon (Clone).OnEnable", "String.Awake",
                           "String.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentLookups) {
  struct Base : Component {};
  struct Derived : Base {};
  auto* root = CreateGameObject("Root");
  auto* mid = CreateGameObject("Mid", root->transform());
  auto* leaf = CreateGameObject("Leaf", mid->transform());
  leaf->AddComponent<Derived>();
  // Leaf itself stays active, but an inactive parent hides it from lookups that do not ask for
  // inactive objects.
  mid->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Base>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Base>(true), nullptr);
  EXPECT_NE(leaf->GetComponentInParent<Transform>(), nullptr);
  // The exact lookup goes by the component's own type, so Base does not match a Derived, while
  // GetComponentInChildren and FindObjectOfType accept the derived type.
  EXPECT_EQ(leaf->GetComponentExact<Base>(), nullptr);
  EXPECT_NE(leaf->GetComponentExact<Derived>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Base>(), nullptr);
  EXPECT_NE(FindObjectOfType<Base>(true), nullptr);
  mid->SetActive(true);
  EXPECT_NE(FindObjectOfType<Base>(), nullptr);
  EXPECT_EQ(leaf->GetComponent<Derived>()->TypeName(), "Derived");
  EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
}

namespace {

// Asks the frame walk to pass its Update by, on request.
class Sleeper : public Component {
 public:
  std::function<void()> onUpdate;
  std::function<void(Sleeper&)> onStart;
  // Makes the Update walk skip this component, or call it again. LateUpdate is unaffected, and the
  // setting outlasts being disabled and enabled.
  void Quiet(bool quiet) { SetUpdateQuiet(quiet); }

 private:
  // Start leaves no entry of its own, so the traces of these tests hold only the two per-frame
  // hooks.
  void Start() override {
    if (onStart) onStart(*this);
  }
  void Update() override {
    if (g_trace) g_trace->push_back(name() + ".Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (g_trace) g_trace->push_back(name() + ".LateUpdate");
  }
};

}  // namespace

TEST_F(LifecycleTest, AQuietComponentIsPassedByInUpdateOnlyAndWakesInItsPlace) {
  auto* a = CreateGameObject("A")->AddComponent<Sleeper>();
  auto* q = CreateGameObject("Q")->AddComponent<Sleeper>();
  CreateGameObject("B")->AddComponent<Sleeper>();
  platform.Step();
  q->Quiet(true);
  Take();
  platform.Step();
  EXPECT_EQ(Take(),
            (Trace{"A.Update", "B.Update", "A.LateUpdate", "Q.LateUpdate", "B.LateUpdate"}));
  // Woken by a component walked before it: it runs in the same walk, in its place.
  a->onUpdate = [&] { q->Quiet(false); };
  platform.Step();
  EXPECT_EQ(Take(), (Trace{"A.Update", "Q.Update", "B.Update", "A.LateUpdate", "Q.LateUpdate",
                           "B.LateUpdate"}));
  a->onUpdate = nullptr;
  // Quiet while disabled, and still quiet when enabled again at the end of the list.
  q->SetEnabled(false);
  q->Quiet(true);
  q->SetEnabled(true);
  platform.Step();
  // Q's LateUpdate now comes behind B's, which shows that enabling put it at the end although its
  // Update is still passed by.
  EXPECT_EQ(Take(),
            (Trace{"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate", "Q.LateUpdate"}));
  q->Quiet(false);
  platform.Step();
  EXPECT_EQ(Take(), (Trace{"A.Update", "B.Update", "Q.Update", "A.LateUpdate", "B.LateUpdate",
                           "Q.LateUpdate"}));
}

TEST_F(LifecycleTest, QuietFlagsFollowTheirComponentsWhenTheListCloses) {
  // Enough components leave to close the holes in the lists; the flags must move with them.
  std::vector<GameObject*> gone;
  // The G entries come before Q and B, so once the holes are closed Q moves from place 40 to 0 and
  // B from 41 to 1. A flag left at its old place would let Q run or silence the wrong component.
  for (int i = 0; i < 40; ++i)
    gone.push_back(CreateGameObject("G")->AddComponent<Sleeper>()->gameObject());
  auto* q = CreateGameObject("Q")->AddComponent<Sleeper>();
  CreateGameObject("B")->AddComponent<Sleeper>();
  platform.Step();
  q->Quiet(true);
  for (GameObject* go : gone) Destroy(go);
  // The destroyed objects go at the end of this frame, so the next Step is the first to walk
  // without them.
  platform.Step();
  Take();
  platform.Step();
  EXPECT_EQ(Take(), (Trace{"B.Update", "Q.LateUpdate", "B.LateUpdate"}));
  q->Quiet(false);
  platform.Step();
  EXPECT_EQ(Take(), (Trace{"Q.Update", "B.Update", "Q.LateUpdate", "B.LateUpdate"}));
}

// What a component does in its Start decides its first frame: quiet, it is passed by in Update
// only; disabled, in every walk; woken or enabled again, it is walked from the next frame.
TEST_F(LifecycleTest, AComponentsStartDecidesItsFirstWalks) {
  CreateGameObject("A")->AddComponent<Sleeper>();
  auto* q = CreateGameObject("Q")->AddComponent<Sleeper>();
  auto* d = CreateGameObject("D")->AddComponent<Sleeper>();
  q->onStart = [](Sleeper& s) { s.Quiet(true); };
  d->onStart = [](Sleeper& s) { s.SetEnabled(false); };
  Take();
  platform.Step();
  // Start comes before both walks, so what Q and D do there already counts in their first frame: Q
  // is missing from Update only, D from both.
  EXPECT_EQ(Take(), (Trace{"A.Update", "A.LateUpdate", "Q.LateUpdate"}));
  q->Quiet(false);
  d->SetEnabled(true);  // started already: walked from the next frame, at the end
  platform.Step();
  EXPECT_EQ(Take(), (Trace{"A.Update", "Q.Update", "D.Update", "A.LateUpdate", "Q.LateUpdate",
                           "D.LateUpdate"}));
}

// The walk reads the flags of many passed-by entries at once and goes on to the entry it saw
// next: whatever a call changes further along the list must still show in the same walk.
TEST_F(LifecycleTest, ChangesAheadInTheWalkShowInTheSameWalk) {
  struct Case {
    const char* what;
    std::function<void(Sleeper* target)> change;
    bool targetUpdates;  // this frame
  };
  const Case cases[] = {
      {"woken", [](Sleeper* t) { t->Quiet(false); }, true},
      {"made quiet", [](Sleeper* t) { t->Quiet(true); }, false},
      {"disabled", [](Sleeper* t) { t->SetEnabled(false); }, false},
      {"deactivated", [](Sleeper* t) { t->gameObject()->SetActive(false); }, false},
      {"destroyed at once", [](Sleeper* t) { DestroyImmediate(t->gameObject()); }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // First, then a long run of quiet ones, then the target, more quiet ones, and last.
    auto* first = CreateGameObject("First")->AddComponent<Sleeper>();
    std::vector<Sleeper*> quiet;
    // Places within this group: First 0, quiet 1 to 19, Target 20, quiet 21 to 31, Last 32. Target
    // thus has passed-by entries on both sides, and the walk has to cross them to reach it and
    // Last.
    for (int i = 0; i < 19; ++i) quiet.push_back(CreateGameObject("Z")->AddComponent<Sleeper>());
    auto* target = CreateGameObject("Target")->AddComponent<Sleeper>();
    for (int i = 0; i < 11; ++i) quiet.push_back(CreateGameObject("Z")->AddComponent<Sleeper>());
    auto* last = CreateGameObject("Last")->AddComponent<Sleeper>();
    platform.Step();
    for (Sleeper* s : quiet) s->Quiet(true);
    const bool wakes = k.targetUpdates;
    // Target begins in the state its change will overturn: quiet when it is to be woken, running
    // when it is to be stopped.
    target->Quiet(wakes);  // woken from quiet, or changed while running
    first->onUpdate = [&k, target] { k.change(target); };
    Take();
    platform.Step();
    const Trace updates = [&] {
      Trace out;
      // The leading dot keeps LateUpdate entries out: Last.LateUpdate does not end in .Update.
      for (const std::string& s : Take())
        if (s.ends_with(".Update")) out.push_back(s);
      return out;
    }();
    EXPECT_EQ(updates, wakes ? (Trace{"First.Update", "Target.Update", "Last.Update"})
                             : (Trace{"First.Update", "Last.Update"}));
    // Must go before the next Step, which would otherwise run the change again, in the last case
    // on a Target that no longer exists.
    first->onUpdate = nullptr;
    for (Sleeper* s : quiet) Destroy(s->gameObject());
    Destroy(first->gameObject());
    Destroy(last->gameObject());
    // DestroyImmediate has already removed this one, so its pointer must not be used.
    if (std::string(k.what) != "destroyed at once") Destroy(target->gameObject());
    platform.Step();
  }
}

// Frames in which nothing changes walk the entries gathered earlier: after any change made
// between frames, the next frames must call exactly what the flags say, in order.
TEST_F(LifecycleTest, FramesAfterAnyChangeBetweenThemCallWhatTheFlagsSay) {
  struct Case {
    const char* what;
    std::function<void(std::vector<Sleeper*>& s)> change;
    // The same list is expected in each of the three frames after the change, so it must hold for
    // the first walk and for those that repeat it.
    Trace updates;
  };
  const Case cases[] = {
      {"nothing", [](std::vector<Sleeper*>&) {}, {"A.Update", "B.Update", "C.Update"}},
      {"made quiet", [](std::vector<Sleeper*>& s) { s[1]->Quiet(true); }, {"A.Update", "C.Update"}},
      {"made quiet and woken",
       [](std::vector<Sleeper*>& s) {
         s[1]->Quiet(true);
         s[1]->Quiet(false);
       },
       {"A.Update", "B.Update", "C.Update"}},
      {"disabled",
       [](std::vector<Sleeper*>& s) { s[0]->SetEnabled(false); },
       {"B.Update", "C.Update"}},
      {"disabled and enabled again",
       [](std::vector<Sleeper*>& s) {
         s[0]->SetEnabled(false);
         s[0]->SetEnabled(true);
       },
       {"B.Update", "C.Update", "A.Update"}},
      {"destroyed at once",
       [](std::vector<Sleeper*>& s) { DestroyImmediate(s[2]->gameObject()); },
       {"A.Update", "B.Update"}},
      {"one added",
       [](std::vector<Sleeper*>&) { CreateGameObject("D")->AddComponent<Sleeper>(); },
       {"A.Update", "B.Update", "C.Update", "D.Update"}},
      {"many added and gone, so that the lists close up",
       [](std::vector<Sleeper*>&) {
         // Created and destroyed between frames, so they are gone after the first of the checked
         // frames. Entries named G are filtered out below, whether or not they are called in it.
         for (int i = 0; i < 40; ++i)
           Destroy(CreateGameObject("G")->AddComponent<Sleeper>()->gameObject());
       },
       {"A.Update", "B.Update", "C.Update"}},
      {"one that leaves Update to the default added",
       [](std::vector<Sleeper*>&) { CreateGameObject("L")->AddComponent<LateOnly>(); },
       {"A.Update", "B.Update", "C.Update"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<Sleeper*> s;
    for (const char* name : {"A", "B", "C"})
      s.push_back(CreateGameObject(name)->AddComponent<Sleeper>());
    // The first frame starts the components and the second brings no change, so the case's change
    // meets a walk that has settled.
    platform.RunFrames(2);
    k.change(s);
    for (int frame = 0; frame < 3; ++frame) {
      SCOPED_TRACE(frame);
      Take();
      platform.Step();
      Trace updates;
      for (const std::string& t : Take())
        if (t.ends_with(".Update") && !t.starts_with("G.")) updates.push_back(t);
      EXPECT_EQ(updates, k.updates);
    }
    // With `true` the search also returns components that a case has disabled. One left behind
    // could still be found or called in a later case.
    for (Sleeper* one : FindObjectsOfType<Sleeper>(true)) Destroy(one->gameObject());
    for (LateOnly* one : FindObjectsOfType<LateOnly>(true)) Destroy(one->gameObject());
    platform.Step();
  }
}

// Each hook's walk keeps its own gathered entries: a change made during one walk (or between
// frames) to what another hook calls must show in that hook's next walk, and a change that
// leaves a hook's entries as they were must not disturb its walk.
TEST_F(LifecycleTest, EveryHooksWalkCallsWhatItsOwnFlagsSayAfterChangesMadeInAnother) {
  struct Case {
    const char* what;
    std::function<void(std::vector<Sleeper*>& s)> change;  // run from A's Update
    Trace frame;                                           // that frame
    Trace after;                                           // the frames after it
    int parked = 0;  // more named N, started and then disabled before that frame
  };
  const Trace all{"A.Update",     "B.Update",     "C.Update",
                  "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"};
  // With more named N after C: `updates` in the Update walk, `lates` in the late one.
  auto withMore = [](int updates, int lates) {
    Trace t{"A.Update", "B.Update", "C.Update"};
    // For example, withMore(0, 70) gives A to C in Update with no N, then A to C and 70 N in
    // LateUpdate.
    for (int i = 0; i < updates; ++i) t.push_back("N.Update");
    for (const char* late : {"A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}) t.push_back(late);
    for (int i = 0; i < lates; ++i) t.push_back("N.LateUpdate");
    return t;
  };
  const Case cases[] = {
      {"nothing", [](std::vector<Sleeper*>&) {}, all, all},
      {"made quiet: passed by in Update only",
       [](std::vector<Sleeper*>& s) { s[1]->Quiet(true); },
       {"A.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"},
       {"A.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"}},
      {"disabled: gone from every walk at once",
       [](std::vector<Sleeper*>& s) { s[1]->SetEnabled(false); },
       {"A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"},
       {"A.Update", "C.Update", "A.LateUpdate", "C.LateUpdate"}},
      {"destroyed at once",
       [](std::vector<Sleeper*>& s) { DestroyImmediate(s[2]->gameObject()); },
       {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"},
       {"A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}},
      {"disabled and enabled again: to the end of every list",
       [](std::vector<Sleeper*>& s) {
         // A is being walked when it goes to the end of the lists. It is not called again in this
         // Update walk, but its LateUpdate already comes last in the same frame.
         s[0]->SetEnabled(false);
         s[0]->SetEnabled(true);
       },
       {"A.Update", "B.Update", "C.Update", "B.LateUpdate", "C.LateUpdate", "A.LateUpdate"},
       {"B.Update", "C.Update", "A.Update", "B.LateUpdate", "C.LateUpdate", "A.LateUpdate"}},
      {"one using LateUpdate only added: late walk from this frame",
       [](std::vector<Sleeper*>&) { CreateGameObject("L")->AddComponent<LateOnly>(); },
       {"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate"},
       {"A.Update", "B.Update", "C.Update", "A.LateUpdate", "B.LateUpdate", "C.LateUpdate",
        "L.LateUpdate"}},
      {"many added: the lists grow under the walk",
       [](std::vector<Sleeper*>&) {
         // New components have not been started, so neither walk of this frame calls them; from
         // the next frame on all 70 are in both.
         for (int i = 0; i < 70; ++i) CreateGameObject("N")->AddComponent<Sleeper>();
       },
       withMore(0, 0), withMore(70, 70)},
      {"many started ones enabled again: the lists grow under the walk",
       [](std::vector<Sleeper*>&) {
         // These were started before they were disabled, so they need no Start. Added at the end
         // during the Update walk, they miss it but are in time for LateUpdate in the same frame.
         for (Sleeper* n : FindObjectsOfType<Sleeper>(true))
           if (n->name() == "N") n->SetEnabled(true);
       },
       withMore(0, 70), withMore(70, 70), 70},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<Sleeper*> s;
    for (const char* name : {"A", "B", "C"})
      s.push_back(CreateGameObject(name)->AddComponent<Sleeper>());
    std::vector<Sleeper*> parked;
    for (int i = 0; i < k.parked; ++i)
      parked.push_back(CreateGameObject("N")->AddComponent<Sleeper>());
    platform.RunFrames(2);
    // Only after the two frames, so that they have had their Start.
    for (Sleeper* n : parked) n->SetEnabled(false);
    bool once = true;
    s[0]->onUpdate = [&] {
      // The change must run once; otherwise A's Update would repeat it in the frames checked
      // against `after`.
      if (std::exchange(once, false)) k.change(s);
    };
    auto walked = [&] {
      // The test has no dot here, so both Update and LateUpdate entries pass.
      Trace out;
      for (const std::string& t : Take())
        if (t.ends_with("Update")) out.push_back(t);
      return out;
    };
    Take();
    platform.Step();
    EXPECT_EQ(walked(), k.frame);
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame);
      platform.Step();
      EXPECT_EQ(walked(), k.after);
    }
    for (Sleeper* one : FindObjectsOfType<Sleeper>(true)) Destroy(one->gameObject());
    for (LateOnly* one : FindObjectsOfType<LateOnly>(true)) Destroy(one->gameObject());
    platform.Step();
  }
}

// Changes a call makes to entries the walk has passed already wait for the next walk: nothing is
// called twice in one walk, and what was passed by stays so until then.
TEST_F(LifecycleTest, ChangesBehindInTheWalkShowFromTheNextWalk) {
  struct Case {
    const char* what;
    std::function<void(std::vector<Sleeper*>& s)> before;  // between frames
    std::function<void(std::vector<Sleeper*>& s)> change;  // run from C's Update
    Trace frame;                                           // Updates that frame
    Trace after;                                           // and the frames after it
  };
  const Case cases[] = {
      {"woken behind",
       [](std::vector<Sleeper*>& s) { s[0]->Quiet(true); },
       [](std::vector<Sleeper*>& s) { s[0]->Quiet(false); },
       {"B.Update", "C.Update", "D.Update"},
       {"A.Update", "B.Update", "C.Update", "D.Update"}},
      {"made quiet behind",
       [](std::vector<Sleeper*>&) {},
       [](std::vector<Sleeper*>& s) { s[1]->Quiet(true); },
       {"A.Update", "B.Update", "C.Update", "D.Update"},
       {"A.Update", "C.Update", "D.Update"}},
      {"itself made quiet",
       [](std::vector<Sleeper*>&) {},
       [](std::vector<Sleeper*>& s) { s[2]->Quiet(true); },
       {"A.Update", "B.Update", "C.Update", "D.Update"},
       {"A.Update", "B.Update", "D.Update"}},
      {"disabled behind and enabled again",
       [](std::vector<Sleeper*>&) {},
       [](std::vector<Sleeper*>& s) {
         // A has already been walked in this frame, so moving to the end must not get it a second
         // call; from the next frame it is last.
         s[0]->SetEnabled(false);
         s[0]->SetEnabled(true);
       },
       {"A.Update", "B.Update", "C.Update", "D.Update"},
       {"B.Update", "C.Update", "D.Update", "A.Update"}},
      {"itself disabled and enabled again",
       [](std::vector<Sleeper*>&) {},
       [](std::vector<Sleeper*>& s) {
         // C goes to the end, behind D, from its own Update. The walk still has D to call and must
         // stop short of C's new place.
         s[2]->SetEnabled(false);
         s[2]->SetEnabled(true);
       },
       {"A.Update", "B.Update", "C.Update", "D.Update"},
       {"A.Update", "B.Update", "D.Update", "C.Update"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    std::vector<Sleeper*> s;
    for (const char* name : {"A", "B", "C", "D"})
      s.push_back(CreateGameObject(name)->AddComponent<Sleeper>());
    platform.RunFrames(2);
    k.before(s);
    bool once = true;
    // C is third of four, so A and B are behind the walk when the change runs and only D is ahead.
    s[2]->onUpdate = [&] {
      if (std::exchange(once, false)) k.change(s);
    };
    auto updates = [&] {
      Trace out;
      for (const std::string& t : Take())
        if (t.ends_with(".Update")) out.push_back(t);
      return out;
    };
    Take();
    platform.Step();
    EXPECT_EQ(updates(), k.frame);
    // The first of these frames takes up the change, and the second must repeat it unaltered.
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame);
      platform.Step();
      EXPECT_EQ(updates(), k.after);
    }
    for (Sleeper* one : FindObjectsOfType<Sleeper>(true)) Destroy(one->gameObject());
    platform.Step();
  }
}
