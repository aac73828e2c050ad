/*
 * Checks the recyclers that hand out shared events, audio events and clip lists and take them back
 * when the last handle goes. A recycled object must look new to its next user and destroyed to its
 * last one: its contents are released, old weak handles stay expired and the new handles have
 * another owner, even though the address is the same. The last two tests cover how many objects
 * are kept and that reusing them needs no heap allocation.
 */
#include "presentation/animation_event_info_pool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/heap_allocations.h"

using CharacterAnimationGlobals::AnimationCallback;
using CharacterAnimationGlobals::AnimationChange;
using CharacterAnimationGlobals::AnimationEventInfo;
using CharacterAnimationGlobals::RecycledAnimationEvents;
using CharacterAnimationGlobals::RecycledClipLists;
using CharacterAnimationGlobals::RecycledSpeechAudio;

namespace {

// Whether two handles belong to different owners (weak handles of one never see the other).
template <class A, class B>
bool DifferentOwners(const A& a, const B& b) {
  // Neither handle ordering before the other means one shared owner. Ordering goes by owner and
  // not by address, so it still works for an expired weak handle and tells two uses of the same
  // storage apart.
  return a.owner_before(b) || b.owner_before(a);
}

}  // namespace

TEST(RecycledAnimationEvents, AGivenBackEventComesBackNewWhileHandlesToItsLastUseReadAsGone) {
  auto change = std::make_shared<AnimationChange>();
  auto audio = std::make_shared<AudioManager::AudioEventInfo>();
  auto token = std::make_shared<int>(1);
  std::weak_ptr<int> tokenSeen = token;

  auto e = RecycledAnimationEvents::Take();
  AnimationEventInfo* storage = e.get();
  e->EventId = "Dynamic-a-rather-long-event-id:False";
  e->Changes.push_back(change);
  e->audioEventId = "TimeHour_12";
  e->audioEvent = audio;
  e->AnimEventDuration = 0.5f;
  e->onComplete = AnimationCallback::Unowned([token] {});
  // Leaves the copy captured by onComplete as the only owner, so tokenSeen expires only if giving
  // the event back also destroys its callback.
  token.reset();
  std::weak_ptr<AnimationEventInfo> seen = e;

  e.reset();
  // Gone as a destroyed event would be: the handle reads none and what it held is released.
  EXPECT_TRUE(seen.expired());
  // A count of 1 is the test's own pointer: the recycled event no longer holds its reference.
  EXPECT_EQ(change.use_count(), 1);
  EXPECT_EQ(audio.use_count(), 1);
  EXPECT_TRUE(tokenSeen.expired());

  auto next = RecycledAnimationEvents::Take();
  ASSERT_EQ(next.get(), storage);  // the same storage...
  EXPECT_TRUE(seen.expired());     // ...under a new owner
  EXPECT_TRUE(DifferentOwners(seen, std::weak_ptr<AnimationEventInfo>(next)));
  const AnimationEventInfo fresh;
  EXPECT_EQ(next->EventId, fresh.EventId);
  EXPECT_TRUE(next->Changes.empty());
  EXPECT_EQ(next->audioEventId, fresh.audioEventId);
  EXPECT_EQ(next->audioEvent, nullptr);
  EXPECT_EQ(next->AnimEventDuration, fresh.AnimEventDuration);
  EXPECT_FALSE(next->onComplete);
  // The id keeps its room for the next long id.
  EXPECT_GE(next->EventId.capacity(), std::string("Dynamic-a-rather-long-event-id:False").size());
}

TEST(RecycledSpeechAudio, AKeptAudioEventComesBackNewAndSharesItsNewOwner) {
  auto clip = std::make_shared<engine::AudioClip>("GoTo", 1.f);
  auto audio = RecycledSpeechAudio::Take();
  AudioManager::AudioEventInfo* storage = audio.get();
  audio->AudioEventId = "Dynamic";
  audio->ArrayUsage = AudioManager::EAudioListUsage::ALL_SEQUENTIAL;
  audio->AudioClipsToPlay = {clip, clip};
  audio->IsSpokenAudio = true;
  audio->VolumeMultiplier = 2.f;
  audio->playHistory = std::vector<int>{1};
  audio->currPlayIdx = 1;
  audio->lastPlayed = clip;
  std::weak_ptr<AudioManager::AudioEventInfo> seen = audio;
  EXPECT_EQ(audio->shared_from_this(), audio);

  audio.reset();
  EXPECT_TRUE(seen.expired());
  // The event held the clip three times, twice in the list and once in lastPlayed; all three must
  // be gone.
  EXPECT_EQ(clip.use_count(), 1);

  auto next = RecycledSpeechAudio::Take();
  ASSERT_EQ(next.get(), storage);
  const AudioManager::AudioEventInfo fresh;
  EXPECT_EQ(next->AudioEventId, fresh.AudioEventId);
  EXPECT_EQ(next->ArrayUsage, fresh.ArrayUsage);
  EXPECT_TRUE(next->AudioClipsToPlay.empty());
  EXPECT_EQ(next->AudioDelay, fresh.AudioDelay);
  EXPECT_EQ(next->VolumeMultiplier, fresh.VolumeMultiplier);
  EXPECT_EQ(next->IsSpokenAudio, fresh.IsSpokenAudio);
  EXPECT_FALSE(next->playHistory.has_value());
  EXPECT_EQ(next->currPlayIdx, fresh.currPlayIdx);
  EXPECT_EQ(next->lastPlayed, nullptr);
  // The service takes handles from the event itself: they belong to the new owner.
  std::shared_ptr<AudioManager::AudioEventInfo> fromItself = next->shared_from_this();
  EXPECT_EQ(fromItself, next);
  EXPECT_FALSE(DifferentOwners(fromItself, next));
  EXPECT_TRUE(seen.expired());
}

TEST(RecycledObjects, KeepsAFewAndLetsTheRestGo) {
  std::vector<std::shared_ptr<std::vector<engine::AudioClipPtr>>> many;
  // All 40 are held at once, so none can reuse another's storage. Clearing the vector then gives
  // back 40 lists, of which 16 are kept.
  for (int i = 0; i < 40; ++i) many.push_back(RecycledClipLists::Take());
  many.clear();
  EXPECT_EQ(RecycledClipLists::KeptCount(), 16u);
  auto list = RecycledClipLists::Take();
  EXPECT_TRUE(list->empty());
  EXPECT_EQ(RecycledClipLists::KeptCount(), 15u);
}

TEST(RecycledObjects, UsingKeptObjectsAgainMakesNoHeapAllocation) {
  if (!test_support::HeapAllocations::Available())
    GTEST_SKIP() << "counts only in the sanitizer build";
  // Shared by every round and made outside the counted part, so that only the work of the
  // recyclers and their contents is measured.
  auto change = std::make_shared<AnimationChange>();
  auto clip = std::make_shared<engine::AudioClip>("GoTo", 1.f);
  auto oneSpeech = [&] {
    auto e = RecycledAnimationEvents::Take();
    // assign and append write into the room the recycled string kept; assigning a newly built
    // string could allocate for the temporary.
    e->EventId.assign("Dynamic-").append("isPlayingViolin:False");
    e->Changes.push_back(change);
    auto clips = RecycledClipLists::Take();
    clips->assign(3, clip);
    auto audio = RecycledSpeechAudio::Take();
    audio->AudioEventId.assign("Dynamic");
    audio->AudioClipsToPlay.assign(clips->begin(), clips->end());
    // The audio event now has two owners, the local handle and e. Locals go in reverse order, so
    // it is given back only when e, the last of them, is given back and releases it.
    e->audioEvent = audio;
  };
  // The first use makes the kept objects and their room; the second the block that takes over
  // from the handle a kept audio event still holds to its first owner.
  oneSpeech();
  oneSpeech();
  EXPECT_EQ(test_support::HeapAllocations::During([&] {
              for (int i = 0; i < 50; ++i) oneSpeech();
            }),
            0u);
}
