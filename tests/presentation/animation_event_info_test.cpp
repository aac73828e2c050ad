/*
 * Tests the animation event's matching against animator states, its cloning and its completion
 * callbacks. Matching goes by the hash of a state's short name and looks only at changes of type
 * STATE_ID, while a callback tied to a game object stops working once that object is destroyed.
 */
#include "presentation/animation_event_info.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/headless.h"

using CharacterAnimationGlobals::AnimationCallback;
using CharacterAnimationGlobals::AnimationChange;
using CharacterAnimationGlobals::AnimationEventInfo;
using EType = AnimationChange::EAnimationEventType;

namespace {

std::shared_ptr<AnimationChange> Change(EType type, std::string id) {
  auto c = std::make_shared<AnimationChange>();
  c->ChangeType = type;
  c->AnimId = std::move(id);
  return c;
}

engine::AnimatorStateInfo StateNamed(const char* name) {
  engine::AnimatorStateInfo info;
  info.shortNameHash = engine::Animator::StringToHash(name);
  return info;
}

}  // namespace

TEST(AnimationEventInfo, MatchesOnlyItsStateChangesAndKeepsTheHash) {
  AnimationEventInfo e;
  EXPECT_EQ(e.AnimEventDuration, 2.f);
  // Both carry the right name but the wrong type, so neither may count as a state change or match
  // the state.
  e.Changes = {Change(EType::TRIGGER, "Dance"), Change(EType::SET_BOOL, "Dance")};
  EXPECT_FALSE(e.HasStateChange());
  EXPECT_FALSE(e.DoesMatchState(StateNamed("Dance")));

  e.Changes.push_back(Change(EType::STATE_ID, "Dance"));
  EXPECT_TRUE(e.HasStateChange());
  // -1 marks a hash not yet worked out; the first match fills it in from AnimId and keeps it.
  EXPECT_EQ(e.Changes[2]->AnimIdHash, -1);
  EXPECT_TRUE(e.DoesMatchState(StateNamed("Dance")));
  EXPECT_EQ(e.Changes[2]->AnimIdHash, engine::Animator::StringToHash("Dance"));
  EXPECT_FALSE(e.DoesMatchState(StateNamed("Idle")));
}

TEST(AnimationEventInfo, CloneSharesTheChangesButNotTheList) {
  AnimationEventInfo source;
  source.EventId = "Wave";
  source.Changes = {Change(EType::STATE_ID, "Wave")};
  AnimationEventInfo copy;
  copy.CloneFrom(source);
  EXPECT_EQ(copy.EventId, "Wave");

  copy.Changes[0]->FloatValue = 0.5f;  // a shared change shows in both
  EXPECT_EQ(source.Changes[0]->FloatValue, 0.5f);
  copy.Changes[0] = Change(EType::TRIGGER, "Other");  // replacing an element does not
  EXPECT_EQ(source.Changes[0]->AnimId, "Wave");
}

TEST(AnimationEventInfo, ACallbackWhoseOwnerIsGoneIsDroppedNotCalled) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  auto* owner = engine::CreateGameObject("Owner");
  int calls = 0;
  AnimationCallback owned(owner, [&] { ++calls; });
  AnimationCallback unowned = AnimationCallback::Unowned([&] { ++calls; });
  EXPECT_TRUE(owned.Invoke());
  engine::Destroy(owner);
  // Lets a frame pass so that the destruction has taken effect before the callback is asked about
  // its owner.
  platform.RunFrames(1);
  EXPECT_FALSE(owned);
  EXPECT_FALSE(owned.Invoke());
  EXPECT_TRUE(unowned.Invoke());
  // One call from the owned callback while its owner lived, one from the unowned.
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(AnimationCallback(nullptr));
}
