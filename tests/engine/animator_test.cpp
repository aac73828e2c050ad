#include "engine/animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

using engine::AnimationEventRegistry;
using engine::AnimatorConditionMode;
using engine::AnimatorController;
using engine::AnimatorStateInfo;
using engine::Component;
using engine::CreateGameObject;
using engine::Destroy;
using engine::GameObject;
using engine::MakeClip;
using engine::ParameterTypeName;
using engine::StateMachineBehaviour;
using engine::Time;

namespace {

struct Animator : test_support::HeadlessGameTest {
  Animator() : HeadlessGameTest({.step = 0.125f}) {}  // eight frames a second: exact sums
  GameObject* go = CreateGameObject("Rig");
  engine::Animator* animator = go->AddComponent<engine::Animator>();

  bool InState(const char* name, int layer = 0) const {
    return animator->GetCurrentAnimatorStateInfo(layer).IsName(name);
  }
};

// Records clip events sent to its object.
struct Receiver : Component {
  std::vector<std::string> got;
  void Awake() override {
    AnimationEventRegistry::Register(this, "GrabInventoryItem",
                                     [this](const std::string& arg) { got.push_back(arg); });
  }
};

struct CountEnters : StateMachineBehaviour {
  int entered = 0;
  float lastTime = -1.f;
  void OnStateEnter(engine::Animator&, const AnimatorStateInfo& info, int) override {
    ++entered;
    lastTime = info.normalizedTime;
  }
};

struct ConditionCase {
  const char* label;
  AnimatorConditionMode mode;
  float threshold;
  std::function<void(AnimatorController&)> declare;
  std::function<void(engine::Animator&)> fulfil;
};

}  // namespace

TEST_F(Animator, TransitionsFollowEachParameterKind) {
  using M = AnimatorConditionMode;
  const std::vector<ConditionCase> cases = {
      {"trigger", M::If, 0, [](auto& c) { c.AddTrigger("p"); }, [](auto& a) { a.SetTrigger("p"); }},
      {"bool on", M::If, 0, [](auto& c) { c.AddBool("p"); }, [](auto& a) { a.SetBool("p", true); }},
      {"bool off", M::IfNot, 0, [](auto& c) { c.AddBool("p", true); },
       [](auto& a) { a.SetBool("p", false); }},
      {"int equals", M::Equals, 3, [](auto& c) { c.AddInt("p"); },
       [](auto& a) { a.SetInteger("p", 3); }},
      {"int not equal", M::NotEqual, 0, [](auto& c) { c.AddInt("p"); },
       [](auto& a) { a.SetInteger("p", 2); }},
      {"int greater", M::Greater, 1, [](auto& c) { c.AddInt("p"); },
       [](auto& a) { a.SetInteger("p", 2); }},
      {"float greater", M::Greater, 0.5f, [](auto& c) { c.AddFloat("p"); },
       [](auto& a) { a.SetFloat("p", 0.75f); }},
      {"float less", M::Less, -0.5f, [](auto& c) { c.AddFloat("p"); },
       [](auto& a) { a.SetFloat("p", -1.f); }},
  };
  for (auto& k : cases) {
    SCOPED_TRACE(k.label);
    auto c = std::make_shared<AnimatorController>();
    k.declare(*c);
    c->AddState("A", MakeClip("a", 1.f, true));
    c->AddState("B", MakeClip("b", 1.f, true));
    c->AddTransition("A", "B").When(k.mode, "p", k.threshold);
    animator->SetController(c);
    platform.RunFrames(3);
    EXPECT_TRUE(InState("A"));
    k.fulfil(*animator);
    platform.RunFrames(1);
    EXPECT_TRUE(InState("B"));
  }
}

TEST_F(Animator, ATriggerWaitsUntilATransitionConsumesIt) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("go");
  c->AddBool("ready");
  c->AddState("A");
  c->AddState("B");
  c->AddTransition("A", "B")
      .When(AnimatorConditionMode::If, "go")
      .When(AnimatorConditionMode::If, "ready");
  animator->SetController(c);
  animator->SetTrigger("go");
  platform.RunFrames(5);
  EXPECT_TRUE(InState("A"));
  EXPECT_TRUE(animator->GetBool("go"));  // still set: nothing used it
  animator->SetBool("ready", true);
  platform.RunFrames(1);
  EXPECT_TRUE(InState("B"));
  EXPECT_FALSE(animator->GetBool("go"));
}

TEST_F(Animator, ExitTimeWaitsForTheStateAndLoopsOfferItOncePerRun) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("leave");
  c->AddState("Once", MakeClip("once", 1.f));
  c->AddState("Loop", MakeClip("loop", 1.f, true));
  c->AddState("End");
  c->AddTransition("Once", "Loop").ExitTime(1.f);
  c->AddTransition("Loop", "End").ExitTime(0.5f).When(AnimatorConditionMode::If, "leave");
  animator->SetController(c);

  platform.RunFrames(7);  // 0.875 s
  EXPECT_TRUE(InState("Once"));
  platform.RunFrames(1);  // 1 s: the clip has run once
  EXPECT_TRUE(InState("Loop"));

  platform.RunFrames(5);  // 0.625 into the loop: the exit point has just passed
  animator->SetBool("leave", true);
  platform.RunFrames(6);  // 1.375: not offered again yet
  EXPECT_TRUE(InState("Loop"));
  platform.RunFrames(1);  // 1.5
  EXPECT_TRUE(InState("End"));
}

TEST_F(Animator, CrossFadeLastsItsShareOfTheStateBeingLeft) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", MakeClip("idle", 2.f, true));
  c->AddState("Wave", MakeClip("wave", 4.f));
  animator->SetController(c);
  platform.RunFrames(1);

  animator->CrossFade("Wave", 0.25f);  // a quarter of 2 s
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(InState("Idle"));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Wave"));
  platform.RunFrames(3);
  EXPECT_TRUE(animator->IsInTransition(0));
  platform.RunFrames(1);  // 0.5 s
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(InState("Wave"));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f / 4.f);
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0);

  animator->CrossFade(engine::Animator::StringToHash("Idle"), 0.f);  // by hash, at once
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(InState("Idle"));

  animator->CrossFade("Nowhere", 0.f);
  EXPECT_TRUE(InState("Idle"));
  EXPECT_TRUE(log->Contains("Animator: Unable to find state [Nowhere] on [Rig]"));
  EXPECT_FALSE(animator->HasState(0, engine::Animator::StringToHash("Nowhere")));
}

TEST_F(Animator, NormalisedTimeFollowsSpeedsAndTheTimeScale) {
  auto c = std::make_shared<AnimatorController>();
  auto& inside = c->AddState("Inside", MakeClip("in", 2.f, true));
  inside.tag = "Inside";
  inside.speed = 2.f;
  animator->SetController(c);

  platform.RunFrames(4);  // 0.5 s at double speed through a 2 s clip
  AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(info.length, 1.f);
  EXPECT_TRUE(info.loop);
  EXPECT_TRUE(info.IsTag("Inside"));
  EXPECT_FALSE(info.IsTag("Outside"));
  EXPECT_TRUE(info.IsName("Base Layer.Inside"));
  EXPECT_EQ(info.shortNameHash, engine::Animator::StringToHash("Inside"));

  animator->SetSpeed(0.5f);
  Time::SetTimeScale(0.5f);
  platform.RunFrames(4);  // 0.5 s of frames at a quarter of the pace
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);

  animator->SetEnabled(false);  // a switched-off machine holds still and keeps its values
  platform.RunFrames(10);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(3).shortNameHash, 0);
}

TEST_F(Animator, PlayJumpsAndCarriesOnInTheStatePlaying) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("A", MakeClip("a", 1.f, true));
  c->AddState("B", MakeClip("b", 1.f, true));
  animator->SetController(c);
  animator->Play("B", -1, 0.25f);
  EXPECT_TRUE(InState("B"));
  platform.RunFrames(2);
  animator->Play("B");  // already playing: no restart
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  animator->Play(engine::Animator::StringToHash("A"));
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f);
}

TEST_F(Animator, ClipEventsReachHandlersOnTheAnimatorsObject) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Grab", MakeClip("grab", 1.f, true,
                               {{0.f, "GrabInventoryItem", "start"},
                                {0.3f, "GrabInventoryItem", "Hat"},
                                {0.5f, "Nobody", ""}}));
  auto* mine = go->AddComponent<Receiver>();
  auto* elsewhere = CreateGameObject("Other")->AddComponent<Receiver>();
  auto* doomed = go->AddComponent<Receiver>();
  Destroy(doomed);
  animator->SetController(c);

  platform.RunFrames(3);  // 0.375 s: the start event, then "Hat"
  EXPECT_EQ(mine->got, (std::vector<std::string>{"start", "Hat"}));
  EXPECT_TRUE(elsewhere->got.empty());
  platform.RunFrames(6);  // 1.125 s: the loop comes round to its start again
  EXPECT_EQ(mine->got, (std::vector<std::string>{"start", "Hat", "start"}));
  EXPECT_EQ(log->Count("Animator: AnimationEvent [Nobody] on [Rig] has no receiver"), 1);

  AnimationEventRegistry::Unregister(mine, "GrabInventoryItem");
  platform.RunFrames(2);  // past 1.3 s
  EXPECT_EQ(mine->got.size(), 3u);
}

// Handlers are kept by method name: a send reaches only its own name's handlers on the target,
// in registration order, as the list stood when the send began.
TEST_F(Animator, ASendCallsItsOwnMethodsHandlersOnTheTargetAsRegistered) {
  struct Plain : Component {};
  auto* first = go->AddComponent<Plain>();
  auto* second = go->AddComponent<Plain>();
  auto* third = go->AddComponent<Plain>();
  auto* other = CreateGameObject("Other")->AddComponent<Plain>();
  std::vector<std::string> calls;
  auto record = [&calls](std::string label) {
    return [&calls, label](const std::string& arg) { calls.push_back(label + ":" + arg); };
  };
  AnimationEventRegistry::Register(first, "Step", record("first"));
  AnimationEventRegistry::Register(second, "Jump", record("second-jump"));
  AnimationEventRegistry::Register(other, "Step", record("other"));
  // The second handler of "Step" takes the third off and puts a new one on mid-send: this send
  // still calls the third and not the new one; the next send sees the change.
  AnimationEventRegistry::Register(second, "Step", [&](const std::string& arg) {
    calls.push_back("second:" + arg);
    AnimationEventRegistry::Unregister(third, "Step");
    AnimationEventRegistry::Register(first, "Step", record("late"));
  });
  AnimationEventRegistry::Register(third, "Step", [&](const std::string& arg) {
    calls.push_back("third:" + arg);
    // A send from inside a send has its own snapshot.
    EXPECT_EQ(AnimationEventRegistry::Send(go, "Jump", "inner"), 1);
  });

  EXPECT_EQ(AnimationEventRegistry::Send(go, "Step", "a"), 3);
  EXPECT_EQ(calls,
            (std::vector<std::string>{"first:a", "second:a", "third:a", "second-jump:inner"}));

  calls.clear();
  AnimationEventRegistry::Unregister(second, "Step");
  EXPECT_EQ(AnimationEventRegistry::Send(go, "Step", "b"), 2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:b", "late:b"}));

  calls.clear();
  Destroy(first);
  platform.RunFrames(1);
  EXPECT_EQ(AnimationEventRegistry::Send(go, "Step", "c"), 0);  // both of "first" are gone
  EXPECT_EQ(AnimationEventRegistry::Send(go, "Nobody", "c"), 0);
  EXPECT_EQ(AnimationEventRegistry::Send(nullptr, "Step", "c"), 0);
  EXPECT_EQ(AnimationEventRegistry::Send(other->gameObject(), "Step", "d"), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"other:d"}));
}

TEST_F(Animator, StateBehavioursAreEnteredOncePerAnimator) {
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("go");
  c->AddState("A");
  auto& b = c->AddState("B");
  b.AddBehaviour<CountEnters>();
  c->AddTransition("A", "B").When(AnimatorConditionMode::If, "go").Duration(0.5f);
  auto* head = CreateGameObject("Head")->AddComponent<engine::Animator>();
  animator->SetController(c);
  head->SetController(c);  // shared controller, separate behaviour instances

  animator->SetTrigger("go");
  platform.RunFrames(1);  // entered as the transition starts
  EXPECT_EQ(animator->GetBehaviour<CountEnters>()->entered, 1);
  EXPECT_EQ(head->GetBehaviour<CountEnters>()->entered, 0);

  head->CrossFade("B", 0.f, 0, 0.5f);  // from game code: entered on the next update
  EXPECT_EQ(head->GetBehaviour<CountEnters>()->entered, 0);
  platform.RunFrames(1);
  EXPECT_EQ(head->GetBehaviour<CountEnters>()->entered, 1);
  EXPECT_FLOAT_EQ(head->GetBehaviour<CountEnters>()->lastTime, 0.5f);
}

// Drops the animator's controller from inside its own update.
struct DropController : StateMachineBehaviour {
  explicit DropController(int* counter = nullptr) : freed(counter) {}
  DropController(const DropController&) = default;
  int* freed = nullptr;
  ~DropController() override {
    if (freed) ++*freed;
  }
  void OnStateEnter(engine::Animator& a, const AnimatorStateInfo&, int) override {
    a.SetController(nullptr);
  }
};

// Without a controller an animator sleeps through frames; taking one, or having behaviours
// left to free, must wake it.
TEST_F(Animator, AnAnimatorWithoutControllerWakesForANewOneAndFreesWhatItDropped) {
  platform.RunFrames(3);
  auto c = std::make_shared<AnimatorController>();
  c->AddState("Idle", MakeClip("Idle", 1.f, true));
  animator->SetController(c);
  platform.RunFrames(4);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);

  int freed = 0;
  auto d = std::make_shared<AnimatorController>();
  d->AddState("Drop").AddBehaviour(DropController(&freed));
  animator->SetController(d);
  const int copiesGone = freed;  // the prototype's own copies
  platform.RunFrames(1);         // entered: the behaviour drops the controller while it runs
  EXPECT_EQ(animator->runtimeAnimatorController(), nullptr);
  EXPECT_EQ(freed, copiesGone);  // kept until the running behaviour has returned
  platform.RunFrames(1);
  EXPECT_EQ(freed, copiesGone + 1);
}

TEST_F(Animator, ParametersAreListedTypedAndGuarded) {
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("animSpeed", 1.f);
  c->AddInt("explainNumber");
  c->AddBool("isOpen");
  c->AddTrigger("forceIdle");
  c->AddState("Closed", MakeClip("Curtain_left_close", 1.f));
  c->AddState("Open", MakeClip("Curtain_left_open", 1.2f));
  c->AddState("Again", MakeClip("Curtain_left_close", 1.f));
  animator->SetController(c);

  std::vector<std::string> names, types;
  for (auto& p : animator->parameters()) {
    names.push_back(p.name);
    types.push_back(ParameterTypeName(p.type));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"animSpeed", "explainNumber", "isOpen", "forceIdle"}));
  EXPECT_EQ(types, (std::vector<std::string>{"Float", "Int", "Bool", "Trigger"}));
  EXPECT_EQ(animator->GetFloat("animSpeed"), 1.f);

  int hash = engine::Animator::StringToHash("explainNumber");
  EXPECT_GE(hash, 0);
  animator->SetInteger(hash, 2);
  EXPECT_EQ(animator->GetInteger("explainNumber"), 2);

  animator->SetFloat("isOpen", 1.f);
  EXPECT_TRUE(log->Contains("Animator: Parameter [isOpen] on [Rig] is a Bool, not a Float"));
  EXPECT_FALSE(animator->GetBool("missing"));
  EXPECT_TRUE(log->Contains("Animator: Parameter [missing] does not exist on [Rig]"));

  // The clip list holds each clip once, with its name and length.
  auto clips = animator->animationClips();
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[1]->name, "Curtain_left_open");
  EXPECT_FLOAT_EQ(clips[1]->length, 1.2f);

  animator->SetController(nullptr);
  EXPECT_TRUE(animator->parameters().empty());
  platform.RunFrames(1);
}

// Frames on which nothing can change skip the state machine's checks: an animator left alone
// must behave exactly as one whose parameters change every frame (which never skips).
TEST(AnimatorQuietFrames, BehaveExactlyAsFullUpdates) {
  engine::World world;
  engine::HeadlessPlatform platform(world);  // 1/30 s: sums that do not come out even
  auto c = std::make_shared<AnimatorController>();
  c->AddFloat("churn");
  c->AddBool("leave");
  c->AddState("Loop", MakeClip("loop", 0.7f, true,
                               {{0.f, "GrabInventoryItem", "loop start"},
                                {0.2f, "GrabInventoryItem", "loop mid"}}));
  c->AddState("Once", MakeClip("once", 0.45f, false, {{0.3f, "GrabInventoryItem", "once"}}));
  c->AddTransition("Loop", "Once").ExitTime(0.5f).When(AnimatorConditionMode::If, "leave");
  c->AddTransition("Once", "Loop").ExitTime(1.f).Duration(0.2f);
  auto make = [&](const char* name) {
    GameObject* g = CreateGameObject(name);
    auto* a = g->AddComponent<engine::Animator>();
    a->SetController(c);
    return std::pair{a, g->AddComponent<Receiver>()};
  };
  auto [quiet, quietGot] = make("Quiet");
  auto [busy, busyGot] = make("Busy");
  for (int frame = 1; frame <= 3000; ++frame) {
    busy->SetFloat("churn", static_cast<float>(frame));
    if (frame % 500 == 0 || frame % 500 == 100) {
      const bool leave = frame % 500 == 0;
      quiet->SetBool("leave", leave);
      busy->SetBool("leave", leave);
    }
    platform.Step();
    SCOPED_TRACE(frame);
    const AnimatorStateInfo q = quiet->GetCurrentAnimatorStateInfo(0);
    const AnimatorStateInfo b = busy->GetCurrentAnimatorStateInfo(0);
    ASSERT_EQ(q.shortNameHash, b.shortNameHash);
    ASSERT_EQ(q.normalizedTime, b.normalizedTime);
    ASSERT_EQ(quiet->IsInTransition(0), busy->IsInTransition(0));
    ASSERT_EQ(quietGot->got, busyGot->got);
  }
  EXPECT_GT(quietGot->got.size(), 100u);
  EXPECT_GT(std::count(quietGot->got.begin(), quietGot->got.end(), "once"), 3);
}

namespace {

// Runs the actions due this frame on both animators, from its place in the walk, and records
// what each animator reads like there.
struct AnimatorActor : Component {
  std::function<void()> act;
  std::function<void()> read;

 private:
  void Update() override {
    if (read) read();
    if (auto a = std::exchange(act, nullptr)) a();
  }
};

std::shared_ptr<AnimatorController> SleepController(const char* name, float onceLength) {
  using M = AnimatorConditionMode;
  auto c = std::make_shared<AnimatorController>(name);
  c->AddFloat("churn");
  c->AddBool("leave");
  c->AddTrigger("go");
  c->AddInt("level");
  c->AddFloat("weight");
  c->AddState("Loop", MakeClip("loop", 0.7f, true,
                               {{0.f, "GrabInventoryItem", "loop start"},
                                {0.2f, "GrabInventoryItem", "loop mid"}}));
  c->AddState("Once", MakeClip("once", onceLength, false, {{0.3f, "GrabInventoryItem", "once"}}));
  c->AddState("Rest", MakeClip("rest", 2.f));
  c->AddTransition("Loop", "Once").ExitTime(0.5f).When(M::If, "leave");
  c->AddTransition("Once", "Loop").ExitTime(1.f).Duration(0.2f);
  c->AddTransition("Loop", "Rest").When(M::If, "go");
  c->AddTransition("Rest", "Loop").When(M::Greater, "level", 2.f).Duration(0.1f);
  auto& any = c->AddAnyStateTransition("Once");
  any.When(M::Greater, "weight", 0.5f);
  any.canTransitionToSelf = false;
  const int face = c->AddLayer("Face");
  c->AddState("Blink", MakeClip("blink", 0.35f, true, {{0.1f, "GrabInventoryItem", "blink"}}),
              face);
  c->AddState("Smile", MakeClip("smile", 1.f), face);
  return c;
}

std::string Describe(const engine::Animator& a) {
  std::string out;
  for (int layer = 0; layer < a.layerCount(); ++layer) {
    const AnimatorStateInfo now = a.GetCurrentAnimatorStateInfo(layer);
    const AnimatorStateInfo next = a.GetNextAnimatorStateInfo(layer);
    out += std::to_string(now.shortNameHash) + "@" + std::to_string(now.normalizedTime) + "/" +
           std::to_string(next.shortNameHash) + "@" + std::to_string(next.normalizedTime) + " ";
  }
  // Bit for bit: the times' own bits as well as their rounded text.
  for (int layer = 0; layer < a.layerCount(); ++layer) {
    const float t = a.GetCurrentAnimatorStateInfo(layer).normalizedTime;
    uint32_t bits = 0;
    std::memcpy(&bits, &t, sizeof bits);
    out += std::to_string(bits) + " ";
  }
  return out;
}

}  // namespace

// An animator left alone sleeps while the world moves its clip times on; every change given to
// it, from before or after its place in the walk, and every frame of another length, must find
// it exactly where an animator kept awake (its parameters churned every frame) would be.
TEST(AnimatorSleep, WakesForEveryChangeAndBehavesExactlyAsAnAnimatorKeptAwake) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  auto c = SleepController("Main", 0.45f);
  auto other = SleepController("Other", 0.6f);
  auto* before = CreateGameObject("Before")->AddComponent<AnimatorActor>();
  auto make = [&](const char* name) {
    GameObject* g = CreateGameObject(name);
    auto* a = g->AddComponent<engine::Animator>();
    a->SetController(c);
    return std::pair{a, g->AddComponent<Receiver>()};
  };
  auto [sleeper, sleeperGot] = make("Sleeper");
  auto [awake, awakeGot] = make("Awake");
  auto* after = CreateGameObject("After")->AddComponent<AnimatorActor>();

  using Action = std::function<void(engine::Animator&)>;
  struct Step {
    int frame;
    const char* label;
    Action action;
  };
  const std::vector<Step> steps = {
      {60, "SetBool", [](engine::Animator& a) { a.SetBool("leave", true); }},
      {100, "SetBool back", [](engine::Animator& a) { a.SetBool("leave", false); }},
      {150, "SetTrigger", [](engine::Animator& a) { a.SetTrigger("go"); }},
      {200, "SetInteger", [](engine::Animator& a) { a.SetInteger("level", 3); }},
      {260, "SetFloat", [](engine::Animator& a) { a.SetFloat("weight", 0.7f); }},
      {262, "SetFloat back", [](engine::Animator& a) { a.SetFloat("weight", 0.f); }},
      {330, "SetTrigger then ResetTrigger",
       [](engine::Animator& a) {
         a.SetTrigger("go");
         a.ResetTrigger("go");
       }},
      {331, "SetInteger back", [](engine::Animator& a) { a.SetInteger("level", 0); }},
      {400, "Play on a layer", [](engine::Animator& a) { a.Play("Smile", 1); }},
      {460, "Play at a time", [](engine::Animator& a) { a.Play("Loop", 0, 0.25f); }},
      {520, "CrossFade", [](engine::Animator& a) { a.CrossFade("Rest", 0.3f, 0); }},
      {521, "SetInteger again", [](engine::Animator& a) { a.SetInteger("level", 3); }},
      {600, "SetSpeed", [](engine::Animator& a) { a.SetSpeed(1.7f); }},
      {680, "SetSpeed back", [](engine::Animator& a) { a.SetSpeed(1.f); }},
      {740, "SetController", [&](engine::Animator& a) { a.SetController(other); }},
      {800, "disabled", [](engine::Animator& a) { a.SetEnabled(false); }},
      {830, "enabled", [](engine::Animator& a) { a.SetEnabled(true); }},
      {900, "deactivated", [](engine::Animator& a) { a.gameObject()->SetActive(false); }},
      {903, "activated", [](engine::Animator& a) { a.gameObject()->SetActive(true); }},
      {1000, "SetController back", [&](engine::Animator& a) { a.SetController(c); }},
  };
  // Frames of another length now and then, and a change of time scale.
  auto frameTime = [](int frame) {
    if (frame >= 1100 && frame < 1200) return frame % 3 == 0 ? 1.f / 60.f : 1.f / 30.f;
    if (frame >= 1200 && frame < 1260) return 0.05f;
    return 1.f / 30.f;
  };

  std::vector<std::string> readBySleeper, readByAwake;
  auto read = [&] {
    readBySleeper.push_back(Describe(*sleeper));
    readByAwake.push_back(Describe(*awake));
  };
  before->read = read;
  after->read = read;
  int sleptFrames = 0;
  size_t next = 0;
  for (int frame = 1; frame <= 1400; ++frame) {
    awake->SetFloat("churn", static_cast<float>(frame));  // never quiet
    if (frame == 1300) Time::SetTimeScale(0.5f);
    for (; next < steps.size() && steps[next].frame == frame; ++next) {
      // Alternately before and after both animators in the walk.
      AnimatorActor* actor = next % 2 == 0 ? before : after;
      actor->act = [&, action = steps[next].action] {
        action(*sleeper);
        action(*awake);
      };
    }
    world.Tick(frameTime(frame));
    SCOPED_TRACE(std::to_string(frame) + " after " + (next ? steps[next - 1].label : "none"));
    if (world.heldClockCount() > 0) ++sleptFrames;
    ASSERT_EQ(Describe(*sleeper), Describe(*awake));
    ASSERT_EQ(sleeper->IsInTransition(0), awake->IsInTransition(0));
    ASSERT_EQ(sleeperGot->got, awakeGot->got);
    ASSERT_EQ(readBySleeper, readByAwake);
  }
  EXPECT_GT(std::count(sleeperGot->got.begin(), sleeperGot->got.end(), "once"), 2);
  EXPECT_GT(std::count(sleeperGot->got.begin(), sleeperGot->got.end(), "blink"), 80);
  // Awake only around its clip events, its changes and the frames of another length.
  EXPECT_GT(sleptFrames, 700);
}

// Names are resolved once, when the animator takes the controller: a lookup must still answer
// the first parameter of a name, and one added to the controller later is listed but not run.
TEST_F(Animator, ParameterLookupsFollowTheControllerAsTaken) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("explain", true);
  c->AddFloat("speed", 2.f);
  c->AddFloat("explain", 5.f);  // a second of the name: the first wins
  animator->SetController(c);

  ASSERT_NE(animator->FindParameter("explain"), nullptr);
  EXPECT_EQ(animator->FindParameter("explain"), &c->parameters()[0]);
  EXPECT_EQ(animator->FindParameter("speed"), &c->parameters()[1]);
  EXPECT_TRUE(animator->GetBool("explain"));
  EXPECT_EQ(animator->FindParameter("missing"), nullptr);
  EXPECT_FALSE(log->Contains("missing"));  // finding is silent

  c->AddBool("late");
  ASSERT_NE(animator->FindParameter("late"), nullptr);  // the list as it is now
  EXPECT_EQ(animator->FindParameter("late")->type, engine::AnimatorControllerParameterType::Bool);
  EXPECT_EQ(animator->FindParameter("speed"), &c->parameters()[1]);
  EXPECT_FALSE(animator->GetBool("late"));
  EXPECT_TRUE(log->Contains("Animator: Parameter [late] does not exist on [Rig]"));

  // By hash, a warning names the parameter when the controller has it, else the hash.
  animator->SetBool(engine::Animator::StringToHash("speed"), true);
  EXPECT_TRUE(log->Contains("Animator: Parameter [speed] on [Rig] is a Float, not a Bool"));
  const int unknown = engine::Animator::StringToHash("nothing");
  animator->SetFloat(unknown, 1.f);
  EXPECT_TRUE(log->Contains("Animator: Parameter [#" + std::to_string(unknown) +
                            "] does not exist on [Rig]"));
  EXPECT_FLOAT_EQ(animator->GetFloat(engine::Animator::StringToHash("speed")), 2.f);

  // A new controller replaces every name.
  auto other = std::make_shared<AnimatorController>();
  other->AddInt("speed", 7);
  animator->SetController(other);
  EXPECT_EQ(animator->FindParameter("explain"), nullptr);
  EXPECT_EQ(animator->GetInteger("speed"), 7);
}

// A name object remembers where it was found; it must stay right across animators whose
// parameters sit in different places, and across a controller taken anew.
TEST_F(Animator, ANamedParameterIsFoundAfreshForEachAnimatorAndController) {
  auto first = std::make_shared<AnimatorController>();
  first->AddFloat("speed");
  first->AddBool("open");
  auto second = std::make_shared<AnimatorController>();
  second->AddBool("open");
  second->AddFloat("speed");
  auto third = std::make_shared<AnimatorController>();
  third->AddFloat("speed");
  auto* head = CreateGameObject("Head")->AddComponent<engine::Animator>();
  auto* tail = CreateGameObject("Tail")->AddComponent<engine::Animator>();
  animator->SetController(first);
  head->SetController(second);
  tail->SetController(third);

  const engine::AnimatorParameterName open{"open"};
  for (int round = 0; round < 2; ++round) {
    animator->SetBool(open, round == 0);
    head->SetBool(open, round == 1);
    tail->SetBool(open, true);  // a third table pushes the first out of the name's memory
    EXPECT_EQ(animator->GetBool(open), round == 0);
    EXPECT_EQ(head->GetBool(open), round == 1);
    EXPECT_EQ(animator->GetBool("open"), round == 0);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.f);
  }
  EXPECT_TRUE(log->Contains("Animator: Parameter [open] does not exist on [Tail]"));

  // The same controller taken again starts from its defaults and is looked up afresh.
  animator->SetController(second);
  EXPECT_FALSE(animator->GetBool(open));
  animator->SetBool(open, true);
  EXPECT_TRUE(animator->GetBool("open"));
  EXPECT_TRUE(animator->GetBoolIfPresent(open));
  animator->SetController(third);
  EXPECT_FALSE(animator->GetBoolIfPresent(open));
}

// Polling reads a Bool by name quietly, the same before and after the controller grows.
TEST_F(Animator, GetBoolIfPresentReadsOnlyTheFirstParameterOfTheNameWhenItIsABool) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("on", true);
  c->AddBool("off");
  c->AddFloat("speed", 1.f);
  c->AddTrigger("go");
  c->AddBool("speed", true);  // a second of the name: the Float wins
  animator->SetController(c);
  animator->SetTrigger("go");
  struct Case {
    const char* name;
    bool before, after;  // the controller as taken, then grown by "late" (true) and more
  };
  const Case cases[] = {{"on", true, true},
                        {"off", false, false},
                        {"speed", false, false},
                        {"go", false, false},
                        {"missing", false, false},
                        {"late", false, false}};  // not taken: the animator has no such bool
  for (const Case& k : cases)
    EXPECT_EQ(animator->GetBoolIfPresent(engine::AnimatorParameterName(k.name)), k.before)
        << k.name;
  EXPECT_EQ(log->Count("Animator:"), 0);
  c->AddBool("late", true);
  c->AddBool("on", false);
  c->AddBool("missing", true);
  for (const Case& k : cases)
    EXPECT_EQ(animator->GetBoolIfPresent(engine::AnimatorParameterName(k.name)), k.after) << k.name;
  animator->SetBool("off", true);
  EXPECT_TRUE(animator->GetBoolIfPresent(engine::AnimatorParameterName("off")));
}

TEST_F(Animator, HoldsBoolAnswersWhatSetBoolWouldFindAndTheStampsFollowEveryChange) {
  auto c = std::make_shared<AnimatorController>();
  c->AddBool("play");
  c->AddTrigger("jump");
  c->AddFloat("speed");
  c->AddState("Idle", MakeClip("Idle", 1.f));
  const engine::AnimatorParameterName play("play"), jump("jump"), speed("speed"),
      missing("missing");
  EXPECT_FALSE(animator->HoldsBool(play, false));  // no controller: nothing to find
  animator->SetController(c);
  const uint64_t table = animator->parameterStamp().table;

  EXPECT_TRUE(animator->HoldsBool(play, false));
  EXPECT_FALSE(animator->HoldsBool(play, true));
  EXPECT_TRUE(animator->HoldsBool(jump, false));    // a trigger is set through SetBool too
  EXPECT_FALSE(animator->HoldsBool(speed, false));  // another type: SetBool would warn
  EXPECT_FALSE(animator->HoldsBool(missing, false));
  EXPECT_FALSE(log->Contains("Animator: Parameter"));  // asking warns of nothing

  uint64_t version = animator->parameterStamp().version;
  animator->SetBool(play, false);  // the value it holds: nothing changes
  EXPECT_EQ(animator->parameterStamp().version, version);
  animator->SetBool(play, true);
  EXPECT_NE(animator->parameterStamp().version, version);
  EXPECT_TRUE(animator->HoldsBool(play, true));
  version = animator->parameterStamp().version;
  animator->SetFloat(speed, 2.f);
  EXPECT_NE(animator->parameterStamp().version, version);

  animator->SetController(c);  // parameters back to their defaults, in a table of its own
  EXPECT_NE(animator->parameterStamp().table, table);
  EXPECT_TRUE(animator->HoldsBool(play, false));
  auto* second = CreateGameObject("Second")->AddComponent<engine::Animator>();
  second->SetController(c);
  EXPECT_NE(second->parameterStamp().table, animator->parameterStamp().table);
}
