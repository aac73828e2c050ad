/*
 * Drives a character's animation queue frame by frame and checks when events start, what ends
 * them, which callbacks run and how props come and go. The fixture sets up audio and a rig first
 * and then fetches the director. An event starts inside the queueing call when nothing is playing;
 * otherwise it waits in animationQueue until the events in front of it are over. Callbacks write
 * their names into one list, so order and repetition both show. The prop tests extend the same
 * fixture with an item and two attachment events, driven directly, by queued events or through the
 * registry.
 */
#include "presentation/character_animation_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/input.h"
#include "tests/presentation/audio_test_support.h"
#include "tests/presentation/character_rig_test_support.h"

using CharacterAnimationGlobals::AnimationCallback;
using CharacterAnimationGlobals::AnimationChange;
using CharacterAnimationGlobals::AnimationEventInfo;
using CharacterAnimationGlobals::AnimationEventPtr;
using CharacterAnimationGlobals::AttachmentEventInfo;
using CharacterAnimationGlobals::AttachmentItem;
using CharacterAnimationGlobals::CharacterAnimGlobals;
using CharacterAnimationGlobals::ECharConnectionPoint;
using EType = AnimationChange::EAnimationEventType;

namespace {

class TestDirector : public CharacterAnimationManager<TestDirector> {};

// Builds one step of an event. changeTime counts seconds from the event's start: the default 0
// applies the step inside the call that starts the event, while 0.5 applies it in the second
// quarter-second frame.
std::shared_ptr<AnimationChange> Change(EType type, std::string id, float changeTime = 0.f) {
  auto c = std::make_shared<AnimationChange>();
  c->ChangeType = type;
  c->AnimId = std::move(id);
  c->ChangeTime = changeTime;
  return c;
}

// Builds a configured event. The result is a shared pointer, so entries queued from the same
// configured event also share its onComplete; several tests below depend on that.
AnimationEventPtr Event(std::string id, std::vector<std::shared_ptr<AnimationChange>> changes,
                        float duration) {
  auto e = std::make_shared<AnimationEventInfo>();
  e->EventId = std::move(id);
  e->Changes = std::move(changes);
  e->AnimEventDuration = duration;
  return e;
}

struct CharacterAnimationQueue : ::testing::Test {
  audio_test::AudioWorld w;  // quarter-second frames
  rig_test::Rig r;
  TestDirector* director = nullptr;
  std::vector<std::string> calls;

  CharacterAnimationQueue() {
    // Hello is the one clip the service is given, so an event asking for another audio id finds
    // nothing to play.
    w.MakeService([](AudioManager& a) { a.globalAudioClips = {audio_test::Clip("Hello", 1.5f)}; });
    r = rig_test::MakeRig();
    director = TestDirector::Instance();
  }

  // Makes a callback that is tied to no game object and therefore cannot be dropped through the
  // loss of an owner. The text is captured by value, as the callback runs long after this call has
  // returned.
  AnimationCallback Note(std::string what) {
    return AnimationCallback::Unowned([this, what] { calls.push_back(what); });
  }
  bool BodyIn(const char* state) const {
    return r.body->GetCurrentAnimatorStateInfo(0).IsName(state);
  }
  engine::CaptureSink& log() { return *w.log; }
};

}  // namespace

TEST_F(CharacterAnimationQueue, AnEventStartsInsideTheCallAndCompletesAfterItsDuration) {
  // The spelling picks the kind of event: lower-case "wave" is a trigger of the controller and
  // gets a duration, while "Wave" in the next test is a state and is followed until the body
  // leaves it.
  director->QueueAnimation("wave", Note("waved"));  // a trigger: 2 s
  EXPECT_TRUE(director->IsAnimEventInProgress());
  EXPECT_FALSE(director->IsIdle());
  EXPECT_TRUE(log().Contains("CharAnimManager: Starting animation event [Dynamic-wave]."));
  w.platform.RunFrames(1);
  EXPECT_TRUE(BodyIn("Wave"));
  EXPECT_TRUE(r.head->GetCurrentAnimatorStateInfo(0).IsName("Wave"));

  w.platform.RunFrames(7);  // 2 s exactly: not yet past its duration
  EXPECT_TRUE(calls.empty());
  // Ninth frame, 2.25 s. The duration has to be exceeded, not just reached, so with quarter-second
  // frames a 2 s event completes one frame after its exact end.
  w.platform.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"waved"}));
  EXPECT_TRUE(log().Contains("CharAnimManager: Animation event [Dynamic-wave] complete."));
  EXPECT_TRUE(log().Contains("CharAnimManager: Animation queue finished."));
  EXPECT_TRUE(director->IsIdle());
}

TEST_F(CharacterAnimationQueue, AStateEventLastsUntilTheBodyLeavesTheState) {
  director->QueueAnimation("Wave", Note("done"));
  EXPECT_TRUE(BodyIn("Wave"));  // cross-fade 0: at once
  w.platform.RunFrames(7);      // 1.75 s of a 2 s clip
  EXPECT_TRUE(calls.empty());
  w.platform.RunFrames(2);  // the clip ends, the body goes back to idle
  EXPECT_TRUE(BodyIn("Idle"));
  EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
}

TEST_F(CharacterAnimationQueue, AStateEventWithACrossFadeWaitsForTheStateItFadesInto) {
  auto fade = Change(EType::STATE_ID, "Wave");
  fade->FloatValue = 0.5f;  // half of the idle clip: 0.5 s, two frames
  // With the largest float as its duration the event cannot run out of time, so only the body
  // leaving the Wave state can complete it.
  director->GlobalAnimEvents = {Event("FadeToWave", {fade}, std::numeric_limits<float>::max())};
  director->QueueAnimation("FadeToWave", Note("done"));
  EXPECT_TRUE(r.body->IsInTransition(0));  // still in the idle state while it fades
  w.platform.RunFrames(1);                 // halfway through the fade
  EXPECT_TRUE(r.body->IsInTransition(0));
  // During the fade the body has not yet arrived in Wave. A test for "not in the state" alone
  // would take this for the end of the event and run the callback far too early.
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(director->IsAnimEventInProgress());
  w.platform.RunFrames(6);  // 1.75 s
  EXPECT_TRUE(BodyIn("Wave"));
  EXPECT_TRUE(calls.empty());
  // The wave ends and the body goes back to idle: then the event completes.
  ASSERT_TRUE(w.platform.RunUntil([&] { return !calls.empty(); }, 8));
  EXPECT_FALSE(BodyIn("Wave"));
  EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
}

TEST_F(CharacterAnimationQueue, ANonTriggerNameIsReportedAndPlayedAsAMissingState) {
  director->QueueAnimation("explain", Note("done"));
  EXPECT_TRUE(log().Contains("explain is of type [Bool]. You need to supply more parameters."));
  EXPECT_EQ(director->animEventInProgress->EventId, "Dynamic-explain");
  // The body never enters a state called explain, so there is nothing to wait for: the event is
  // over in the next frame and the queue is not blocked by the wrong name.
  w.platform.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"done"}));
}

TEST_F(CharacterAnimationQueue, AudioDecidesTheDurationAndMissingAudioEndsNextFrame) {
  // The 0.25 s given here must lose against the clip's 1.5 s. If it counted, the event would be
  // over in the second frame, yet after six frames nothing has been called.
  auto spoken = Event("Speak", {}, 0.25f);
  spoken->audioEventId = "Hello";  // 1.5 s
  spoken->onComplete = Note("spoke");
  // Five seconds would take more than twenty frames. Because the clip is not found the event ends
  // one frame after it starts: Speak completes in the seventh frame, Silent starts there and
  // completes in the eighth.
  auto silent = Event("Silent", {}, 5.f);
  silent->audioEventId = "Nope";
  silent->onComplete = Note("silent");
  director->QueueAnimation(spoken);
  director->QueueAnimation(silent);
  w.platform.RunFrames(6);  // 1.5 s
  EXPECT_TRUE(calls.empty());
  w.platform.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"spoke"}));
  w.platform.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"spoke", "silent"}));
}

TEST_F(CharacterAnimationQueue, TheSameConfiguredEventTwiceKeepsOnlyTheSecondCallback) {
  director->GlobalAnimEvents = {Event("Cheer", {Change(EType::TRIGGER, "wave")}, 0.5f)};
  director->QueueAnimation("Cheer", Note("first"));
  // Cheer is already playing when this call comes. The callback belongs to the shared event and
  // not to the queue entry, so "second" overwrites "first" and is what the first playing runs when
  // it completes.
  director->QueueAnimation("Cheer", Note("second"));
  EXPECT_TRUE(log().Contains("CharAnimManager: Animation event [Cheer] was added to the queue."));
  w.platform.RunFrames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  // The second playing completes as well, as the log count shows, but the callback was used up by
  // the first one and is not run again.
  w.platform.RunFrames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  EXPECT_EQ(log().Count("CharAnimManager: Animation event [Cheer] complete."), 2);
}

TEST_F(CharacterAnimationQueue, StopAnimByTheEndOfTheIdRemovesOneQueuedEvent) {
  director->QueueAnimation("wave", Note("wave"));
  director->QueueAnimation("explain", true, Note("explain on"));
  // The full id is Dynamic-explain:True, and its ending is enough to find it. The playing wave
  // does not match and goes on.
  director->StopAnim("explain:True");
  EXPECT_TRUE(log().Contains("CharAnimManager: Remvoing anim [explain:True] from the queue"));
  // An event taken out of the queue by StopAnim still runs its callback, so whoever waits for it
  // is not left hanging. Clearing the whole queue, tested further down, does not do this for
  // waiting events.
  EXPECT_EQ(calls, (std::vector<std::string>{"explain on"}));
  EXPECT_TRUE(director->animationQueue.empty());
  EXPECT_EQ(director->animEventInProgress->EventId, "Dynamic-wave");

  director->StopAnim("wave");  // the playing one: its callback runs
  EXPECT_TRUE(log().Contains("CharAnimManager: Stopping current anim [wave]"));
  EXPECT_EQ(calls, (std::vector<std::string>{"explain on", "wave"}));
}

TEST_F(CharacterAnimationQueue, AConfiguredEventStoppedWhileWaitingTwiceRunsItsCallbackOnce) {
  director->GlobalAnimEvents = {Event("Cheer", {Change(EType::TRIGGER, "wave")}, 0.5f)};
  director->QueueAnimation("wave", Note("wave"));  // 2 s, in front of both
  director->QueueAnimation("Cheer", Note("first"));
  director->QueueAnimation("Cheer", Note("second"));
  // Both waiting entries point to the one Cheer event, whose callback is "second" by now. Removing
  // the first entry runs and uses up that callback, so the entry that stays will play without
  // calling anyone.
  director->StopAnim("Cheer");  // the first waiting entry goes
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  EXPECT_EQ(director->animationQueue.size(), 1u);

  // Nine frames are 2.25 s, just past the wave's 2 s, and Cheer starts in that same frame. Three
  // more make 0.75 s, past its 0.5 s.
  w.platform.RunFrames(9);  // the wave ends, the remaining entry plays
  EXPECT_EQ(director->animEventInProgress->EventId, "Cheer");
  w.platform.RunFrames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"second", "wave"}));
  EXPECT_EQ(log().Count("CharAnimManager: Animation event [Cheer] complete."), 1);
}

TEST_F(CharacterAnimationQueue, ClearingTheQueueStillSwitchesOffItsBools) {
  // Both machines begin with the bool on, since the cancelled event is the one that would have
  // switched it off. If clearing merely threw that event away, the character would go on
  // explaining with nothing left to stop him.
  r.body->SetBool("explain", true);
  r.head->SetBool("explain", true);
  director->QueueAnimation("wave", Note("wave"));
  director->QueueAnimation("explain", false, Note("explain off"));
  director->StopCurrentAnimAndClearQueue(false);
  EXPECT_TRUE(log().Contains("CharAnimManager: Cancelling queued anim [Dynamic-explain:False]"));
  EXPECT_FALSE(r.body->GetBool("explain"));
  EXPECT_FALSE(r.head->GetBool("explain"));
  EXPECT_EQ(calls, (std::vector<std::string>{"wave"}));  // the cancelled one never runs
  EXPECT_FALSE(director->IsAnimEventInProgress());
}

TEST_F(CharacterAnimationQueue, ACallbackWhoseOwnerIsGoneIsDroppedAndTheQueueMovesOn) {
  auto* owner = engine::CreateGameObject("Activity");
  director->QueueAnimation("wave", {owner, [this] { calls.push_back("owner"); }});
  director->QueueAnimation("explain", true, Note("next"));
  engine::Destroy(owner);
  // Losing the owner costs only the callback. The wave still plays its full 2 s, and the next
  // event starts in the ninth frame as usual.
  w.platform.RunFrames(9);
  EXPECT_EQ(calls, (std::vector<std::string>{}));
  EXPECT_EQ(director->animEventInProgress->EventId, "Dynamic-explain:True");
  // An event that sets a bool has no clip to wait for, so it completes in the frame after its
  // start.
  w.platform.RunFrames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"next"}));
}

TEST_F(CharacterAnimationQueue, EventsQueuedByACallbackWaitTheirTurn) {
  director->QueueAnimation("explain", true, AnimationCallback::Unowned([this] {
                             calls.push_back("a");
                             // By the time this runs, "b" is already waiting, so "c" has to line
                             // up behind it. If the new event jumped the queue, the list would
                             // read a, c, b.
                             director->QueueAnimation("explain", false, Note("c"));
                           }));
  director->QueueAnimation("celebrate", true, Note("b"));
  w.platform.RunFrames(6);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_FALSE(director->IsAnimEventInProgress());
}

TEST_F(CharacterAnimationQueue, ExternalControlSavesTheSleepTimeOutOnceForNestedHolders) {
  // A value different from both NeverSleep and SystemSetting, so the checks below can tell a
  // restored timeout from one that was merely left alone.
  engine::Screen::SetSleepTimeout(30);
  director->QueueAnimation("wave", Note("wave"));
  director->StartExternalControl();  // the queue is cleared, the playing event stopped
  EXPECT_EQ(calls, (std::vector<std::string>{"wave"}));
  // The timeout is already NeverSleep here. Saving it a second time would overwrite the stored 30,
  // and the screen would then stay on for good after control ends.
  director->StartExternalControl();  // a second holder
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::NeverSleep);
  EXPECT_TRUE(director->IsCurrentlyExternallyControlled());
  EXPECT_FALSE(director->IsIdle());

  director->QueueAnimation("wave");  // queueing still works while controlled
  EXPECT_TRUE(director->IsAnimEventInProgress());
  director->StopCurrentAnim();

  // One call ends control although two holders started it: control is a plain on or off state, not
  // a count of holders.
  director->EndExternalControl();
  EXPECT_EQ(engine::Screen::sleepTimeout(), 30);
  EXPECT_TRUE(director->IsIdle());
  // Changed after the release so that a second restore would show: if the saved 30 were still
  // applied, the next check would read 30.
  engine::Screen::SetSleepTimeout(engine::Screen::SystemSetting);
  director->EndExternalControl();  // not controlled: nothing saved to restore
  EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::SystemSetting);
}

TEST_F(CharacterAnimationQueue, IdleNeedsAnActiveBodyAndNoBusyBool) {
  EXPECT_TRUE(director->IsIdle());
  // Set directly on the machine with nothing queued, which shows that idleness depends on the
  // body's own bools as well as on the queue.
  r.body->SetBool("celebrate", true);
  EXPECT_FALSE(director->IsIdle());
  r.body->SetBool("celebrate", false);
  TestDirector::AnimationBooleansThatDenyIdle().push_back("missingBool");  // unknown: not busy
  EXPECT_TRUE(director->IsIdle());
  r.rig->TurnOff();
  EXPECT_FALSE(director->IsIdle());
  r.rig->TurnOn();
  engine::Destroy(r.rig->gameObject());
  w.platform.RunFrames(1);
  EXPECT_FALSE(director->IsIdle());
  // Without a registered rig the request is refused as a whole: it is logged, nothing waits for a
  // later rig, and the callback does not run.
  director->QueueAnimation("wave", Note("never"));
  EXPECT_TRUE(
      log().Contains("CharAnimManager: Unable to queue animation [wave]. CharAnimator was null!"));
  EXPECT_TRUE(calls.empty());
}

// The idle test keeps what it read of the busy bools; every change that could make a bool of the
// list read otherwise is seen at the next test: a bool set or cleared, a name added or the list
// emptied, another controller, a bool the shared controller declares later, another body. A read
// that warns (a bool declared after the machine took its controller) warns at every test.
TEST_F(CharacterAnimationQueue, IdleFollowsEveryChangeThatCanMakeItsBusyBoolsReadOtherwise) {
  auto& busy = TestDirector::AnimationBooleansThatDenyIdle();
  // The const is cast away so that the test can declare a parameter on a controller an animator
  // already holds, which is the situation of the third step.
  auto shared = std::const_pointer_cast<engine::AnimatorController>(rig_test::Controller());
  r.body->SetController(shared);
  auto warnings = [&] {
    int n = 0;
    for (const std::string& text : log().Texts())
      n += text.rfind("Animator: Parameter [isPumping] does not exist", 0) == 0 ? 1 : 0;
    return n;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool idle;
    bool warns = false;
  };
  // The steps build on one another, so their order matters. isPumping is declared as true after
  // the machine took its controller, so listing it only warns and reads as not busy; taking the
  // controller again brings the true value in, and idle turns false. The new rig replaces r, so
  // the later steps act on the new body, where the still listed isPumping is unknown and counts as
  // not busy.
  const std::vector<Step> steps = {
      {"a listed bool set", [&] { r.body->SetBool("celebrate", true); }, false},
      {"the bool cleared", [&] { r.body->SetBool("celebrate", false); }, true},
      {"the controller declares a set bool later", [&] { shared->AddBool("isPumping", true); },
       true},
      {"its name listed", [&] { busy.push_back("isPumping"); }, true, true},
      {"the controller taken again", [&] { r.body->SetController(shared); }, false},
      {"the list emptied", [&] { busy.clear(); }, true},
      {"the name listed again", [&] { busy.push_back("isPumping"); }, false},
      {"the bool cleared", [&] { r.body->SetBool("isPumping", false); }, true},
      {"the bool set", [&] { r.body->SetBool("isPumping", true); }, false},
      {"another body without it", [&] { r = rig_test::MakeRig("Quorin2"); }, true},
      {"a name it has listed", [&] { busy.push_back("explain"); }, true},
      {"that bool set", [&] { r.body->SetBool("explain", true); }, false},
  };
  EXPECT_TRUE(director->IsIdle());
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const int before = warnings();
    EXPECT_EQ(director->IsIdle(), step.idle);
    EXPECT_EQ(director->IsIdle(), step.idle);  // asked again, nothing changed
    // A warning step must warn for both questions above. An answer remembered from the first would
    // give one warning instead of two.
    EXPECT_EQ(warnings() - before, step.warns ? 2 : 0);
  }
}

TEST_F(CharacterAnimationQueue, ExplainVariantsSkipTheLastOneAndFollowTheTimer) {
  // The range includes its upper end, so 1 allows the values 0 and 1. As the last value is
  // skipped, the random choice has just one candidate left, and the picks alternate in a known
  // order starting from 0.
  director->numExplanationAnims = 1;
  std::vector<int> picks;
  for (int i = 0; i < 4; ++i) {
    director->SetRandomExplainNumnber();
    picks.push_back(r.head->GetInteger("explainNumber"));
  }
  EXPECT_EQ(picks, (std::vector<int>{1, 0, 1, 0}));

  director->numExplanationAnims = 3;
  // Equal limits make the random interval exactly 1 s, which lets the frames below be counted.
  director->minChangeExplanationAnimTime = 1.f;
  director->maxChangeExplanationAnimTime = 1.f;
  w.platform.RunFrames(4);  // "explain" is off: the timer holds
  EXPECT_EQ(director->changeExplanationTimer, 0.f);
  r.body->SetBool("explain", true);
  w.platform.RunFrames(1);
  int first = r.body->GetInteger("explainNumber");
  // The last pick of the loop above was 0, so this one has to be 1, 2 or 3.
  EXPECT_NE(first, 0);
  EXPECT_EQ(director->changeExplanationTimer, 1.f);
  w.platform.RunFrames(4);  // 1 s later: still counting (not below 0)
  EXPECT_EQ(r.body->GetInteger("explainNumber"), first);
  // Four frames took the timer from 1 to 0, and only a value below 0 causes a new pick. This fifth
  // frame takes it there.
  w.platform.RunFrames(1);
  EXPECT_NE(r.body->GetInteger("explainNumber"), first);
}

TEST_F(CharacterAnimationQueue, ForceToIdleFiresOnBothMachines) {
  director->QueueAnimation("Wave");
  // The Wave clip would last 2 s, so finding both machines in Idle a single frame later can only
  // come from the forced return.
  director->ForceToIdle();
  w.platform.RunFrames(1);
  EXPECT_TRUE(BodyIn("Idle"));
  EXPECT_TRUE(r.head->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
}

namespace {

// Adds one item and two attachment events to the queue fixture. HoldChalk puts the chalk into the
// right hand and scales it in and out; Crowned asks for a connection point the test rig does not
// have, for the error case.
struct CharacterProps : CharacterAnimationQueue {
  CharacterProps() {
    AttachmentItem chalk;
    chalk.ItemId = "Chalk";
    chalk.ItemPrefab = std::make_shared<engine::Template>(
        engine::Template{"ChalkProp", [](engine::GameObject&) {}});
    chalk.LocalOffsetY = 0.5f;
    director->AttachmentItems = {chalk};
    AttachmentEventInfo hold;
    hold.EventId = "HoldChalk";
    hold.DoGrow = true;
    hold.DoShrink = true;
    hold.AttachmentMappings = {{ECharConnectionPoint::RIGHT_HAND, "Chalk"}};
    AttachmentEventInfo crown;
    crown.EventId = "Crowned";
    crown.AttachmentMappings = {{ECharConnectionPoint::CROWN, "Chalk"}};
    director->AttachmentEventsInfo = {hold, crown};
    // Entry 0 is the right hand and entry 1 the left; InHand and the last prop test read them by
    // these positions.
    r.rig->ConnectionLocations[0].PivotOffsetX = 0.25f;
  }
  engine::GameObject* InHand() const {
    return r.rig->ConnectionLocations[0].AttachedObjectInstance.get();
  }
};

}  // namespace

TEST_F(CharacterProps, APropGrowsInAtItsJointAndShrinksAway) {
  director->AttachItemsByEvent("HoldChalk");
  engine::GameObject* prop = InHand();
  ASSERT_NE(prop, nullptr);
  EXPECT_EQ(prop->name(), "ChalkProp");
  EXPECT_EQ(prop->transform()->parent(), r.rightHand->transform());
  // The x value contains the joint's pivot offset of 0.25 and the y value the item's own offset of
  // 0.5, so leaving out either one fails here.
  EXPECT_EQ(prop->transform()->position(), (engine::Vector3{1.25f, 1.5f, 0}));
  EXPECT_EQ(prop->transform()->localScale(), engine::Vector3::zero());
  EXPECT_TRUE(log().Contains("CharAnimManager: Attaching item [Chalk] to location [RIGHT_HAND]"));
  EXPECT_TRUE(director->HasAttachedItems("HoldChalk"));
  w.platform.RunFrames(2);  // 0.5 s > 0.3 s
  EXPECT_EQ(prop->transform()->localScale(), engine::Vector3::one());

  // Once removed, the prop can no longer be reached through the rig. The Ref still follows it and
  // turns false when the object is destroyed, where the raw pointer would be left dangling.
  engine::Ref<engine::GameObject> old(prop);
  director->RemoveAttachedItems("HoldChalk");
  EXPECT_EQ(InHand(), nullptr);  // free at once, while it shrinks
  EXPECT_FALSE(director->HasAttachedItems("HoldChalk"));
  EXPECT_TRUE(
      log().Contains("CharAnimManager: Removing item [ChalkProp] from location [RIGHT_HAND]"));
  // A quarter second is short of the 0.3 s the scaling takes, so the prop still exists but is
  // already smaller.
  w.platform.RunFrames(1);
  ASSERT_TRUE(old);
  EXPECT_LT(old->transform()->localScale().x, 1.f);
  w.platform.RunFrames(2);
  EXPECT_FALSE(old);
}

TEST_F(CharacterProps, AttachingOverAPropReplacesItAndShrinkingWinsOverGrowing) {
  director->AttachItemsByEvent("HoldChalk");
  engine::Ref<engine::GameObject> first(InHand());
  director->AttachItemsByEvent("HoldChalk");
  engine::Ref<engine::GameObject> second(InHand());
  EXPECT_NE(first.get(), second.get());
  w.platform.RunFrames(1);
  EXPECT_FALSE(first);  // gone at once, without shrinking

  // Just 0.25 s of the 0.3 s growth have passed. Shrinking has to take over from it, or the two
  // would pull the scale in opposite directions.
  director->RemoveAttachedItems("HoldChalk");  // still growing
  w.platform.RunFrames(3);
  EXPECT_FALSE(second);
  // The cast selects the overload that takes an event. A null event has no attached items, so the
  // answer is false.
  EXPECT_FALSE(director->HasAttachedItems(static_cast<const AttachmentEventInfo*>(nullptr)));
}

TEST_F(CharacterProps, EventPropsComeOnTimeAndLeaveWithTheEvent) {
  director->QueueAnimation(Event("Teach", {Change(EType::ADD_PROP, "HoldChalk", 0.5f)}, 1.f));
  EXPECT_EQ(InHand(), nullptr);
  w.platform.RunFrames(1);
  EXPECT_EQ(InHand(), nullptr);
  w.platform.RunFrames(1);  // 0.5 s
  ASSERT_NE(InHand(), nullptr);
  engine::Ref<engine::GameObject> prop(InHand());
  // Five frames in total, 1.25 s. The event contains no step that removes the prop; its completion
  // does that by itself.
  w.platform.RunFrames(3);  // past 1 s: complete, the prop shrinks away
  EXPECT_FALSE(director->IsAnimEventInProgress());
  EXPECT_EQ(InHand(), nullptr);
  w.platform.RunFrames(2);
  EXPECT_FALSE(prop);
}

TEST_F(CharacterProps, ClipEventsAttachThroughTheRegistryAndBadNamesAreReported) {
  // Raised directly, in place of a clip's forwarder, to show that the director listens to the
  // registry.
  CharacterAnimGlobals::OnAttachItem().Raise("HoldChalk");
  EXPECT_NE(InHand(), nullptr);
  CharacterAnimGlobals::OnDetachItem().Raise("HoldChalk");
  EXPECT_EQ(InHand(), nullptr);

  director->AttachItemsByEvent("Nope");
  EXPECT_TRUE(log().Contains("Unable to find a definition for Attachment Event [Nope]"));
  director->AttachItemsByEvent("Crowned");
  EXPECT_TRUE(
      log().Contains("Unable to find connection location for [Chalk]. Cannot attach item!"));
  director->AttachObject("Ghost", ECharConnectionPoint::LEFT_HAND, false);
  EXPECT_TRUE(log().Contains("CharAnimManager: Unable to attach object as it was null!"));

  // Both hands are filled first, so that the single call below has to empty both.
  director->AttachObject("Chalk", ECharConnectionPoint::LEFT_HAND, false);
  director->AttachObject("Chalk", ECharConnectionPoint::RIGHT_HAND, false);
  director->RemoveHandItems(false);
  EXPECT_EQ(InHand(), nullptr);
  EXPECT_EQ(r.rig->ConnectionLocations[1].AttachedObjectInstance.get(), nullptr);
}
