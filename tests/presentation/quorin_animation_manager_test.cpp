/*
 * Checks the director that turns game events into the guide's gestures, speech, praise,
 * celebrations and idles. A stage holds the test world, the director and a task with two clips;
 * tests raise activity or scene events or call the director directly, then let simulated time
 * pass. Results are read from the list of started animation events, the clip being spoken, the
 * animator's parameters and the log. Random picks are made repeatable by seeding the shared random
 * source, and picks and cooldowns are also checked in the preferences. The last test counts heap
 * allocations once the work has settled.
 */
#include "presentation/quorin_animation_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/tutorial_item.h"
#include "diagnostics/vt_debug_menu.h"
#include "diagnostics/vt_debug_menu_button.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/input.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "presentation/background_music.h"
#include "presentation/outfit_manager.h"
#include "tests/presentation/quorin_director_support.h"
#include "tests/support/headless_game.h"
#include "tests/support/heap_allocations.h"

using CharacterAnimationGlobals::AnimationCallback;
using director_test::DirectorWorld;
using director_test::FakeActivities;
using director_test::SpokenTask;

namespace {

// The director on the test rig, with a task of two spoken clips.
struct Stage {
  // Must stay the first member: the director and the task below are initialised from it, and
  // members are built in order of declaration.
  DirectorWorld d;
  QuorinAnimationManager* guide = d.MakeDirector();
  SpokenTask task{{d.go, d.three}};

  void NextTask() { EventManager::ActivityEvents().NextTask("TellingTime", &task); }
  void StartTutorial(float speakingStart) {
    TutorialItem item;
    item.ActvitiyName = "TellingTime";
    item.speakingStartTime = speakingStart;
    EventManager::ActivityEvents().StartTutorial(&item, nullptr);
  }
  void Wait(float seconds) { d.w.platform.RunSeconds(seconds); }
};

// Stage is a separate base so that the table test can also build one afresh for each of its cases.
struct QuorinDirector : ::testing::Test, Stage {};

}  // namespace

// --- Reactions to the game

TEST_F(QuorinDirector, ANextTaskIsSpokenClipByClipWithATalkingGestureAndLipSync) {
  NextTask();
  EXPECT_TRUE(d.log().Contains(
      "QueueTaskInstruction called. Instruction Clips [2] and idx [0]. Found Level? [False]"));
  EXPECT_EQ(d.StartedIds().front(), "Dynamic-talk");
  EXPECT_EQ(d.Speaking(), "GoTo");
  EXPECT_TRUE(d.log().Contains("CharAnimManager: Playing spoken audio [GoTo]"));
  // By 1.25 s the first clip has ended and the second is playing; by 2 s both are over.
  Wait(1.25f);
  EXPECT_EQ(d.Speaking(), "Three");
  EXPECT_FALSE(guide->IsIdle());
  Wait(0.75f);
  // The event lasted as long as the clips; the gesture's bool-off followed.
  EXPECT_EQ(d.StartedIds(), (std::vector<std::string>{"Dynamic-talk", "Dynamic-explain:False"}));
  EXPECT_EQ(d.Speaking(), "");
  EXPECT_TRUE(guide->IsIdle());
}

TEST_F(QuorinDirector, EachSpeechQueuesAFreshExplainOffEventSharingOneChange) {
  NextTask();
  // The talking event has already left the queue and is playing; what waits is the event that
  // turns the explaining gesture off.
  ASSERT_EQ(guide->animationQueue.size(), 1u);
  // Copied out, because the next speech replaces what is in the queue.
  const auto first = guide->animationQueue.back();
  NextTask();
  ASSERT_EQ(guide->animationQueue.size(), 1u);
  const auto second = guide->animationQueue.back();
  EXPECT_NE(first, second);  // a new event each time: handles to the first never reach it
  EXPECT_EQ(second->EventId, "Dynamic-explain:False");
  ASSERT_EQ(second->Changes.size(), 1u);
  ASSERT_EQ(first->Changes.size(), 1u);
  // The two events differ, but their change entries compare equal as pointers: one change object
  // serves both.
  EXPECT_EQ(first->Changes[0], second->Changes[0]);
  EXPECT_EQ(second->Changes[0]->ChangeType,
            QuorinAnimationManager::AnimationChange::EAnimationEventType::SET_BOOL);
  EXPECT_EQ(second->Changes[0]->AnimId, "explain");
  EXPECT_FALSE(second->Changes[0]->BoolValue);
}

// Each row prepares a stage, triggers one reaction and checks it. An empty arrange step is
// skipped.
TEST(QuorinDirectorEvents, ReactAsTheTableSays) {
  struct Case {
    const char* what;
    std::function<void(Stage&)> arrange;
    std::function<void(Stage&)> act;
    std::function<void(Stage&)> check;
  };
  // Goes straight to the audio service and not through the guide, as a tutorial's own voice does.
  const auto speakHello = [](Stage& t) {
    AudioManager::Instance()->PlaySfx(t.d.hello, 1.f, 0.f, true, nullptr);
  };
  const std::vector<Case> cases = {
      {"a tutorial that speaks at once: the gesture now, the tutorial's own clip goes on",
       speakHello, [](Stage& t) { t.StartTutorial(0.f); },
       [](Stage& t) {
         t.Wait(0.25f);
         EXPECT_TRUE(t.d.Explaining());
         EXPECT_EQ(t.d.Speaking(), "Hello");
       }},
      {"a tutorial that speaks later: the gesture 0.2 s before it",
       {},
       [](Stage& t) { t.StartTutorial(1.2f); },
       [](Stage& t) {
         // The gesture is due at 1.2 - 0.2 = 1 s, so it is still off at 0.75 s and on by 1.25 s.
         t.Wait(0.75f);
         EXPECT_FALSE(t.d.Explaining());
         t.Wait(0.5f);
         EXPECT_TRUE(t.d.Explaining());
       }},
      {"free play's tutorial end: the gesture goes on into the level",
       [](Stage& t) {
         // Level 0 is the free play case and level 4, further down, a lesson; that number decides
         // whether the end of the tutorial stops the gesture.
         FakeActivities::tellingTimeLevel = 0;
         t.StartTutorial(0.f);
       },
       [](Stage&) { EventManager::ActivityEvents().EndTutorial("TellingTime", nullptr); },
       [](Stage& t) {
         t.Wait(0.25f);
         EXPECT_TRUE(t.d.Explaining());
       }},
      {"a lesson's tutorial end: the gesture and the voice stop",
       [speakHello](Stage& t) {
         FakeActivities::tellingTimeLevel = 4;
         t.StartTutorial(0.f);
         speakHello(t);
       },
       [](Stage&) { EventManager::ActivityEvents().EndTutorial("TellingTime", nullptr); },
       [](Stage& t) {
         t.Wait(0.25f);
         EXPECT_FALSE(t.d.Explaining());
         EXPECT_EQ(t.d.Speaking(), "");
       }},
      {"a next task during a scene change: nothing is spoken",
       [](Stage&) { GameStatus::GetInstance().SetInSceneTransition(true); },
       [](Stage& t) { t.NextTask(); },
       [](Stage& t) {
         EXPECT_FALSE(t.d.log().ContainsSubstring("QueueTaskInstruction called."));
         EXPECT_EQ(t.d.Speaking(), "");
       }},
      {"the first task before the tutorial is done: the line is written, nothing is spoken",
       [](Stage&) {
         FakeActivities::context.activityFound = true;
         FakeActivities::context.levelFound = true;
         FakeActivities::context.isTellingTimeLevel = true;
       },
       [](Stage& t) { t.NextTask(); },
       [](Stage& t) {
         EXPECT_TRUE(
             t.d.log().Contains("QueueTaskInstruction called. Instruction Clips [2] and "
                                "idx [0]. Found Level? [True]"));
         EXPECT_EQ(t.d.Speaking(), "");
         EXPECT_TRUE(t.d.started.empty());
       }},
      {"a later first task of the session is spoken",
       [](Stage&) {
         // With three tasks already counted as completed, the instruction is not held back.
         FakeActivities::context.isTellingTimeLevel = true;
         FakeActivities::context.activityTasksCompleted = 3;
       },
       [](Stage& t) { t.NextTask(); }, [](Stage& t) { EXPECT_EQ(t.d.Speaking(), "GoTo"); }},
      {"a task completed during a scene change is still praised",
       [](Stage& t) {
         GameStatus::GetInstance().SetInSceneTransition(true);
         // With one response in the list the pick is certain.
         t.guide->GenericPostiveAnimations = {{{"wave", 1.f}, 0}};
       },
       [](Stage& t) { EventManager::ActivityEvents().TaskCompleted("TellingTime", &t.task, 10); },
       [](Stage& t) { EXPECT_EQ(t.d.StartedIds(), std::vector<std::string>{"Dynamic-wave"}); }},
      {"a scene change: the queue and the voice stop, the guide is forced to idle",
       [](Stage& t) {
         t.NextTask();
         // Set above 0 so that the check can see the scene change put it back.
         t.guide->specialIdleTimer = 5.f;
       },
       [](Stage&) { EventManager::SceneEvents().ChangeScene("Study"); },
       [](Stage& t) {
         EXPECT_EQ(t.d.Speaking(), "");
         EXPECT_TRUE(t.guide->animationQueue.empty());
         EXPECT_FALSE(t.guide->IsAnimEventInProgress());
         EXPECT_TRUE(t.d.r.body->GetBool("forceIdle"));
         EXPECT_EQ(t.guide->specialIdleTimer, 0.f);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built inside the loop, so no queue, timer or voice carries over from the case before.
    Stage t;
    if (c.arrange) c.arrange(t);
    // Drops what the arrange step started and logged, so the check sees the effects of the act
    // alone.
    t.d.started.clear();
    t.d.log().Clear();
    c.act(t);
    c.check(t);
    // The flag lives in a singleton and not in the stage, so it is put back before the next case.
    GameStatus::GetInstance().SetInSceneTransition(false);
  }
}

TEST_F(QuorinDirector, TheSameClipArrayIsNotStartedAgainWhileItIsSpoken) {
  // Held by a shared pointer so that the very same array can be passed twice; the guide tells
  // arrays apart by identity and not by their clips.
  auto clips = std::make_shared<const std::vector<engine::AudioClipPtr>>(
      std::vector<engine::AudioClipPtr>{d.go, d.three});
  guide->PlayExplanation(clips, false);
  Wait(0.5f);
  guide->PlayExplanation(clips, false);
  // The repeated call returned before this line was logged a second time.
  EXPECT_EQ(d.log().Count("PlayExplanation AudioClip[] called. Instruction Clips [2]"), 1);
  // Now 1.25 s from the start, which is in the second clip; a restart would have been only 0.75 s
  // in.
  Wait(0.75f);
  EXPECT_EQ(d.Speaking(), "Three");  // not started over
  // An equal array made anew starts from its first clip.
  guide->PlayExplanation(std::vector<engine::AudioClipPtr>{d.go, d.three}, false);
  EXPECT_EQ(d.Speaking(), "GoTo");
  // So does a task's instruction, which is built anew on each request.
  Wait(0.5f);
  NextTask();
  EXPECT_EQ(d.Speaking(), "GoTo");
}

TEST_F(QuorinDirector, APlainExplanationUsesTheExplainingGesture) {
  guide->PlayExplanation(d.hello, true);
  EXPECT_EQ(d.StartedIds().front(), "Dynamic-explain");
  EXPECT_EQ(d.Speaking(), "Hello");
  // A variant was drawn for the gesture, and variants count from 1.
  EXPECT_GE(d.r.body->GetInteger("explainNumber"), 1);
}

TEST_F(QuorinDirector, ClipsStoppedElsewhereStopTheLips) {
  guide->PlayExplanation(d.hello, false);
  ASSERT_EQ(d.Speaking(), "Hello");
  // The stop comes from the audio service, so the guide has to hear of it through the clip's stop
  // report.
  AudioManager::Instance()->StopAllVoiceAudio();
  EXPECT_EQ(d.Speaking(), "");
  // A stop report for another clip leaves the lips alone.
  guide->PlayExplanation(d.hello, false);
  // The handler is called directly here, with a clip other than the one being spoken.
  guide->OnSpokenAudioStopped(d.go, false);
  EXPECT_EQ(d.Speaking(), "Hello");
  guide->OnSpokenAudioStopped(d.hello, true);
  EXPECT_EQ(d.Speaking(), "");
  EXPECT_TRUE(d.log().Contains("CharAnimManager: Stopping spoken audio [Hello]"));
}

// --- The explaining gesture

TEST_F(QuorinDirector, AnAudienceExplanationFavoursItsVariantAndADeferredOneResumesPlain) {
  std::multiset<int> drawn;
  guide->isExplainAudience = true;
  // Enough draws to show the audience variant, 3, ahead of the other two by count.
  for (int i = 0; i < 60; ++i) {
    guide->SetRandomExplainNumnber();
    drawn.insert(guide->lastExplanationIndex);
  }
  EXPECT_GT(drawn.count(3), drawn.count(1));
  EXPECT_GT(drawn.count(3), drawn.count(2));

  // Under external control the gesture is not played, only remembered, until control is handed
  // back.
  guide->StartExternalControl();
  guide->ExplainToAudience();
  EXPECT_TRUE(guide->doWantExplain);
  Wait(0.5f);
  EXPECT_FALSE(d.Explaining());
  guide->EndExternalControl();
  Wait(0.25f);
  EXPECT_TRUE(d.Explaining());
  // The deferred gesture comes back as a plain one, and without this flag variant 3 is out of the
  // draw.
  EXPECT_FALSE(guide->isExplainAudience);
  for (int i = 0; i < 20; ++i) {
    guide->SetRandomExplainNumnber();
    EXPECT_NE(guide->lastExplanationIndex, 3);
  }
}

TEST_F(QuorinDirector, StopExplanationCancelsAPendingGestureAndSilencesTheGuide) {
  // This schedules the gesture for 2 - 0.2 = 1.8 s. The wait below runs past that, so a gesture
  // left pending would show.
  StartTutorial(2.f);
  guide->PlayExplanation(d.hello, false);
  guide->StopExplanationAnim();
  EXPECT_EQ(d.Speaking(), "");
  Wait(2.5f);
  EXPECT_FALSE(d.Explaining());
}

// --- Praise

TEST_F(QuorinDirector, GenericPraiseRestsTheLastHalfAndIsReadBackByANewDirector) {
  // A fixed seed makes the thirty picks the same on every run.
  engine::Random::Seed(7);
  for (int i = 0; i < 6; ++i)
    guide->GenericPostiveAnimations.push_back({{"praise" + std::to_string(i), 1.f}, 0});
  std::vector<int> picks;
  for (int i = 0; i < 30; ++i) {
    guide->PlayGenericWellDone(nullptr);
    // The newest pick is at the back of the history, which holds at most half of the entries: 3 of
    // 6.
    ASSERT_FALSE(guide->genericResponseIndexes.empty());
    picks.push_back(guide->genericResponseIndexes.back());
    EXPECT_LE(guide->genericResponseIndexes.size(), 3u);
  }
  // A response never comes back while it is among the last three.
  for (size_t i = 1; i < picks.size(); ++i)
    for (size_t back = 1; back <= 2 && back <= i; ++back) EXPECT_NE(picks[i], picks[i - back]);

  // The history is stored as a comma-separated text, oldest pick first.
  const std::vector<int> kept = guide->genericResponseIndexes;
  EXPECT_EQ(
      engine::Preferences::GetString("GenericResponseIndexes", ""),
      std::to_string(kept[0]) + "," + std::to_string(kept[1]) + "," + std::to_string(kept[2]));
  // Gone at once, so the next director can have the history only from the preferences. The guide
  // pointer must not be used after this.
  engine::DestroyImmediate(guide->gameObject());
  QuorinAnimationManager* next = d.MakeDirector();
  EXPECT_EQ(next->genericResponseIndexes, kept);
}

TEST_F(QuorinDirector, ASeededSourceReplaysTheSamePraise) {
  // Reseeds on each call, so two runs can match only if everything else that affects the picks
  // matches too.
  auto run = [this] {
    engine::Random::Seed(99);
    std::vector<std::string> keys;
    for (int i = 0; i < 12; ++i) {
      guide->PlayGenericWellDone(nullptr);
      keys.push_back(d.StartedIds().back());
    }
    return keys;
  };
  for (int i = 0; i < 5; ++i)
    guide->GenericPostiveAnimations.push_back({{"praise" + std::to_string(i), 1.f + i}, 0});
  const auto first = run();
  // The first run leaves recent picks behind, and these narrow the draw; without clearing them the
  // same seed could give other results.
  guide->genericResponseIndexes.clear();
  EXPECT_EQ(run(), first);
}

// The weights repeat as 0.5, 1.25, 2 and 2.75 over the seven entries.
TEST_F(QuorinDirector, GenericPraiseDrawsByWeightOverTheEntriesNotRecentlyUsed) {
  // Unequal weights, and the recent ones spread through the list: each praise is the weighted
  // pick over the entries left, from the same draw of the random source.
  for (int i = 0; i < 7; ++i)
    guide->GenericPostiveAnimations.push_back(
        {{"praise" + std::to_string(i), 0.5f + 0.75f * static_cast<float>(i % 4)}, 0});
  for (int round = 0; round < 40; ++round) {
    std::vector<KeyWeightAndCooldown> left;
    std::vector<int> leftIndexes;
    for (int i = 0; i < 7; ++i) {
      const auto& recent = guide->genericResponseIndexes;
      if (std::find(recent.begin(), recent.end(), i) != recent.end()) continue;
      left.push_back(guide->GenericPostiveAnimations[static_cast<size_t>(i)]);
      leftIndexes.push_back(i);
    }
    // Seeded once for the prediction and again for the guide, so both take the same draw. This
    // holds as long as the guide makes no other draw before picking its praise.
    engine::Random::Seed(static_cast<uint32_t>(300 + round));
    const KeyWeightAndCooldown* expected = ListExtensions::GetRandomKeyByWeight(left);
    // The pick points into the shortened list, so its distance from the start is a position there,
    // which is mapped back to the full list. With 0, 2 and 3 recent, the entries left are 1, 4, 5
    // and 6, and position 2 means entry 5. A null pick stands for the first entry left.
    const int expectedIndex =
        expected ? leftIndexes[static_cast<size_t>(expected - left.data())] : leftIndexes.front();
    engine::Random::Seed(static_cast<uint32_t>(300 + round));
    guide->PlayGenericWellDone(nullptr);
    ASSERT_EQ(guide->genericResponseIndexes.back(), expectedIndex) << "round " << round;
    EXPECT_EQ(d.StartedIds().back(), "Dynamic-praise" + std::to_string(expectedIndex));
  }
}

TEST_F(QuorinDirector, GenericPraiseWithOneResponseKeepsNoHistory) {
  guide->GenericPostiveAnimations = {{{"wave", 1.f}, 0}};
  guide->PlayGenericWellDone(nullptr);
  guide->PlayGenericWellDone(nullptr);
  // Half of one entry rounds down to no history, so the only response can be used again at once.
  EXPECT_TRUE(guide->genericResponseIndexes.empty());
  EXPECT_EQ(d.StartedIds().back(), "Dynamic-wave");
}

TEST_F(QuorinDirector, GenericPraiseWithEveryResponseRecentStartsAfreshAndWithNoneStillCompletes) {
  guide->GenericPostiveAnimations = {{{"wave", 1.f}, 0}, {{"talk", 1.f}, 0}};
  guide->genericResponseIndexes = {0, 1};  // left by a longer list
  int done = 0;
  guide->PlayGenericWellDone(AnimationCallback::Unowned([&] { ++done; }));
  // Both entries were recent, which would leave nothing to draw. The history is dropped, one is
  // picked, and half of two keeps that one.
  EXPECT_EQ(guide->genericResponseIndexes.size(), 1u);
  EXPECT_EQ(d.started.size(), 1u);
  // Long enough for the gesture to end, which is when the callback runs.
  Wait(2.5f);
  EXPECT_EQ(done, 1);

  guide->GenericPostiveAnimations.clear();
  guide->PlayGenericWellDone(AnimationCallback::Unowned([&] { ++done; }));
  // No wait is needed: with nothing to play, the callback runs within the call.
  EXPECT_EQ(done, 2);
}

TEST_F(QuorinDirector, ASpecificResponseRestsForItsCooldownThenReturns) {
  // A chance of 1 makes the specific response certain whenever it is not resting.
  guide->chanceToUseSpecific = 1.f;
  guide->GenericPostiveAnimations = {{{"wave", 1.f}, 0}};
  task.taskSpecificResponses = {{{"talk", 1.f}, 2}};
  std::vector<bool> specific;
  for (int i = 0; i < 4; ++i) {
    d.started.clear();
    guide->PlayWellDone("TellingTime", &task, nullptr);
    // Together the two waits last 2.75 s, which outlasts the generic praise, so a specific
    // response has started if there is one.
    Wait(0.25f);
    Wait(2.5f);
    const auto ids = d.StartedIds();
    specific.push_back(std::find(ids.begin(), ids.end(), "Dynamic-talk") != ids.end());
    // The generic praise always comes first.
    EXPECT_EQ(ids.front(), "Dynamic-wave");
  }
  // With a cooldown of 2 the response plays in round 1, rests in rounds 2 and 3 and plays again in
  // round 4, which sets the stored counter back to 2.
  EXPECT_EQ(specific, (std::vector<bool>{true, false, false, true}));
  EXPECT_EQ(engine::Preferences::GetInt("AnimCooldown_talk", -1), 2);
}

TEST_F(QuorinDirector, TheSpecificResponseCarriesTheCallbackAndNoTaskRunsNothing) {
  guide->chanceToUseSpecific = 1.f;
  guide->GenericPostiveAnimations = {{{"wave", 1.f}, 0}};
  // Offered by the level this time and not by the task, which has no responses of its own here.
  FakeActivities::context.levelResponses = {{{"talk", 1.f}, 0}};
  int done = 0;
  guide->PlayWellDone("TellingTime", &task, AnimationCallback::Unowned([&] { ++done; }));
  Wait(2.25f);
  EXPECT_EQ(done, 0);  // the generic praise has ended, the specific one plays
  Wait(2.5f);
  EXPECT_EQ(done, 1);

  // Without a task the callback is dropped, so the count stays at 1.
  guide->PlayWellDone("TellingTime", nullptr, AnimationCallback::Unowned([&] { ++done; }));
  Wait(2.5f);
  EXPECT_EQ(done, 1);
}

TEST_F(QuorinDirector, TheLastTaskOfATellingTimeLevelGetsGenericPraiseOnly) {
  guide->chanceToUseSpecific = 1.f;
  guide->GenericPostiveAnimations = {{{"wave", 1.f}, 0}};
  task.taskSpecificResponses = {{{"talk", 1.f}, 0}};
  FakeActivities::context.isTellingTimeLevel = true;
  // A specific response is available and certain to be chosen, so it is the empty remainder of the
  // level that keeps it out.
  FakeActivities::context.numTasksRemaining = 0;
  guide->PlayWellDone("TellingTime", &task, nullptr);
  // Past the point where a specific response would have followed the generic one.
  Wait(4.f);
  EXPECT_EQ(d.StartedIds(), std::vector<std::string>{"Dynamic-wave"});
}

// --- Trivia and encouragement

TEST_F(QuorinDirector, TriviaSpeaksTheHourOfTheClocksHalfOfTheDayUnlessItRests) {
  struct Case {
    int hour;
    bool morning;
    const char* spoken;
  };
  // One refused call per hour played: the second request below fails and the third succeeds.
  guide->defaultSpecificCooldown = 1;
  // The afternoon adds 12 and the result wraps within 24 hours: -1 becomes 23 in the morning and
  // 11 in the afternoon, and 5 becomes 17. As each row ends on a different hour, the rest left by
  // one does not block the next.
  for (const Case& c : {Case{-1, true, "TimeHour_23"}, Case{-1, false, "TimeHour_11"},
                        Case{5, false, "TimeHour_17"}}) {
    SCOPED_TRACE(c.spoken);
    FakeActivities::clockShowsMorning = c.morning;
    int done = 0;
    EXPECT_TRUE(guide->PlayTrivia(c.hour, false, AnimationCallback::Unowned([&] { ++done; })));
    EXPECT_EQ(d.Speaking(), c.spoken);
    EXPECT_TRUE(d.Explaining());
    Wait(3.5f);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(d.Explaining());
    // Resting for one chance: nothing plays and the callback does not run.
    EXPECT_FALSE(guide->PlayTrivia(c.hour, false, AnimationCallback::Unowned([&] { ++done; })));
    Wait(3.5f);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(guide->PlayTrivia(c.hour, false, nullptr));
    Wait(3.5f);
  }
}

TEST_F(QuorinDirector, AMotivationalPhraseExplainsForItsLengthAndDropsACallbackWhoseOwnerIsGone) {
  engine::GameObject* owner = engine::CreateGameObject("Level");
  int calls = 0;
  // The flag chooses between the two phrases, and the callback is tied to an owner object.
  guide->DoMotivationalPhrase(true, AnimationCallback(owner, [&] { ++calls; }));
  EXPECT_EQ(d.Speaking(), "WrongAnswerMotivational");
  // The phrase is still running at 0.5 s and has ended by 1.25 s, when the gesture stops and the
  // callback has run.
  Wait(0.5f);
  EXPECT_TRUE(d.Explaining());
  Wait(0.75f);
  EXPECT_FALSE(d.Explaining());
  EXPECT_EQ(calls, 1);

  guide->DoMotivationalPhrase(false, AnimationCallback(owner, [&] { ++calls; }));
  EXPECT_EQ(d.Speaking(), "Motivational");
  // Destroyed while the phrase is playing, so the callback finds its owner gone when its time
  // comes.
  engine::Destroy(owner);
  Wait(2.f);
  EXPECT_EQ(calls, 1);
}

TEST_F(QuorinDirector, ACancelledPhraseStopsAtOnceAndKeepsItsCallback) {
  int calls = 0;
  guide->DoMotivationalPhrase(false, AnimationCallback::Unowned([&] { ++calls; }));
  guide->CancelMotivationalPhrase();
  EXPECT_EQ(d.Speaking(), "");
  Wait(0.25f);
  EXPECT_FALSE(d.Explaining());
  // The delayed call that would have ended the gesture must be withdrawn too, or it could cut
  // short a later one.
  EXPECT_FALSE(guide->IsInvoking("StopExplanationAnim"));
  Wait(2.f);
  // Cancelling ends the voice and the gesture but not the callback, so whoever waits for the
  // phrase still goes on.
  EXPECT_EQ(calls, 1);
}

// --- Celebrations

TEST_F(QuorinDirector, TheCelebrationDrawNeverPicksDanceTwoUnlessTheDebugPageAsks) {
  guide->specificCelebrationAudio = {"", "", "", "DanceThree"};
  std::set<std::string> danced;
  // Searches from the newest event back, because a force-idle event follows each celebration and
  // would otherwise be found first. Gives an empty text when no celebration has started.
  auto danceOf = [this] {
    for (auto it = d.started.rbegin(); it != d.started.rend(); ++it)
      if ((*it)->EventId == "Dynamic-celebrate") return (*it)->Changes.front()->AnimId;
    return std::string();
  };
  engine::Random::Seed(3);
  // Eighty seeded draws are enough for all six allowed dances to turn up, so the comparison covers
  // both the missing one and the present ones.
  for (int i = 0; i < 80; ++i) {
    guide->PlayCelebrationAnim(0.5f);
    danced.insert(danceOf());
    Wait(1.25f);
  }
  EXPECT_EQ(danced, (std::set<std::string>{"Success 01", "Success 03", "Success 04", "Success 05",
                                           "Success 06", "Success 07"}));
  EXPECT_TRUE(d.log().ContainsSubstring("audio clip [Boom]"));

  guide->celebrationOverride = 2;
  guide->PlayCelebrationAnim(0.5f);
  EXPECT_EQ(danceOf(), "Success 02");
  // The override serves for one celebration and then returns to -1, which means a random draw.
  EXPECT_EQ(guide->celebrationOverride, -1);
  EXPECT_EQ(d.StartedIds().back(), "Dynamic-celebrate");
  // Past the 0.5 s celebration, after which the guide is sent back to idle.
  Wait(0.75f);
  EXPECT_EQ(d.StartedIds().back(), "Dynamic-ForceIdle");
}

TEST_F(QuorinDirector, ACelebrationStartsItsOwnTrackOrTheDefault) {
  guide->specificCelebrationAudio = {"", "", "", "DanceThree"};
  // Entry 3 of the list names its own track. Celebration 5 lies beyond the four entries and so
  // falls back to the default.
  guide->celebrationOverride = 3;
  guide->PlayCelebrationAnim(0.5f);
  EXPECT_TRUE(d.log().ContainsSubstring("requested music DanceThree"));
  guide->celebrationOverride = 5;
  guide->PlayCelebrationAnim(0.5f);
  EXPECT_TRUE(d.log().ContainsSubstring("requested music LevelCompleteCelebrations"));
}

TEST_F(QuorinDirector, TheDebugPageChoosesTheNextCelebration) {
  const auto& pages = VTDebugMenuManager::initialMenus();
  auto page = std::find_if(pages.begin(), pages.end(),
                           [](const auto& p) { return p->MenuName == "Animation Menu"; });
  ASSERT_NE(page, pages.end());
  std::vector<std::string> labels;
  (*page)->OnShow();
  for (const auto& b : (*page)->navButtons()) labels.push_back(b->navBtnText());
  // Three fixed buttons and fourteen celebrations. Celebration n sits at position n + 2, so the
  // last button, at 16, sets number 14.
  ASSERT_EQ(labels.size(), 17u);
  EXPECT_EQ(labels[0], "...");
  EXPECT_EQ(labels[1], "Refresh Info");
  EXPECT_EQ(labels[2], "Clear Next Celeb");
  EXPECT_EQ(labels[3], "Set to Celeb 1");
  EXPECT_EQ(labels[16], "Set to Celeb 14");
  EXPECT_EQ((*page)->textAreaText(), "Next Celebration:\tRandom");
  (*page)->navButtons()[16]->Press();
  EXPECT_EQ(guide->celebrationOverride, 14);
  EXPECT_EQ((*page)->textAreaText(), "Next Celebration:\t14");
  (*page)->navButtons()[2]->Press();
  EXPECT_EQ(guide->celebrationOverride, -1);
}

// --- Special idles and the violin

TEST_F(QuorinDirector, ASpecialIdleFollowsAQuietSpellAndATouchPutsItOff) {
  guide->specialIdleTriggerNames = {"scratchHead"};
  // This idle needs a torso piece. No thresholds are set, so the piece is locked and the idle can
  // never be chosen here.
  guide->specialIdleArmour = {{"armourIdle", EOutfitLocations::TORSO, 3.f}};
  // Held touches keep the timer at 0.
  d.w.platform.input().Press(d.w.platform.nextFrame(), {10.f, 10.f});
  // Longer than the quiet spell that triggers an idle, so it is the held touch that keeps one from
  // starting.
  Wait(20.f);
  EXPECT_TRUE(d.started.empty());
  d.w.platform.input().Release(d.w.platform.nextFrame());
  // The spell counts from the release: nothing after 12 s, an idle by 13.5 s.
  Wait(12.f);
  EXPECT_TRUE(d.started.empty());
  Wait(1.5f);
  // Only the idle that needs no armour: every piece is still locked.
  EXPECT_EQ(d.StartedIds(), std::vector<std::string>{"Dynamic-scratchHead"});
  float duration = -1.f;
  EXPECT_FALSE(guide->PlaySpecialIdleArmour(duration));
  // A refused armour idle leaves the caller's duration untouched.
  EXPECT_EQ(duration, -1.f);
}

TEST_F(QuorinDirector, TheViolinKeepsTheGuideBusyUntilStopped) {
  guide->PlayViolinAnim();
  Wait(0.5f);
  EXPECT_TRUE(d.r.body->GetBool("isPlayingViolin"));
  // The violin has no end of its own; the guide stays busy until the stop call below.
  EXPECT_FALSE(guide->IsIdle());
  guide->StopViolinAnim();
  Wait(0.5f);
  EXPECT_FALSE(d.r.body->GetBool("isPlayingViolin"));
  EXPECT_TRUE(guide->IsIdle());
}

// --- Without heap work

namespace {

// Takes every line and keeps none, so the count sees only the guide's own work.
class CountingSink : public engine::LogSink {
 public:
  // The record is not copied, since storing it would add allocations to the count.
  void Write(const engine::LogRecord&) override { ++lines; }
  int lines = 0;
};

}  // namespace

// Praise, the explaining gesture on and off, and the events they queue and complete. (Speech
// also hands its clips to the audio service, whose work is not the guide's; the kept events and
// clip lists it uses are counted in the recycled objects' own tests.)
TEST(QuorinDirectorHeap, PraiseAndGesturesMakeNoHeapAllocationOnceUnderWay) {
  // Without the counting hooks a result of 0 would prove nothing, so the test is skipped.
  if (!test_support::HeapAllocations::Available())
    GTEST_SKIP() << "counts only in the sanitizer build";
  test_support::HeadlessGame game({.step = 0.25f, .seed = 42});
  FakeActivities::Install();
  // Kept in a variable so that the returned rig lives until the end of the test.
  [[maybe_unused]] rig_test::Rig rig =
      rig_test::MakeRig("Quorin", true, director_test::DirectorController());
  engine::GameObject* go = engine::CreateGameObject("QuorinAnimationManager");
  // Inactive until the gesture and praise lists are filled, so the director starts with them in
  // place.
  go->SetActive(false);
  auto* guide = go->AddComponent<QuorinAnimationManager>();
  guide->talkTriggerNames = {"talk"};
  guide->talkWeights = {1.f};
  guide->GenericPostiveAnimations = {{{"wave", 1.f}, 0}, {{"talk", 1.f}, 0}, {{"wave", 2.f}, 0}};
  go->SetActive(true);
  // An empty clip list keeps speech, and with it the audio service, out of the measurement.
  SpokenTask task({});
  // One round takes 2 s: praise for a completed task, then the explaining gesture on and off
  // again.
  auto answer = [&] {
    EventManager::ActivityEvents().TaskCompleted("TellingTime", &task, 3);
    game.platform.RunSeconds(1.f);
    guide->PlayExplanationAnim();
    game.platform.RunSeconds(0.5f);
    guide->StopExplanationAnim();
    game.platform.RunSeconds(0.5f);
  };
  answer();
  answer();  // the kept events, lists and texts have their room now
  // Made before counting starts, so its own allocation is not included.
  auto sink = std::make_shared<CountingSink>();
  // The other sinks are taken out first, because one that keeps its lines would allocate during
  // the rounds.
  engine::Log::ClearSinks();
  engine::Log::AddSink(sink);
  // The five rounds are counted as one total, so a single allocation in any of them fails the
  // test.
  const uint64_t made = test_support::HeapAllocations::During([&] {
    for (int i = 0; i < 5; ++i) answer();
  });
  engine::Log::RemoveSink(sink);
  EXPECT_EQ(made, 0u);
  EXPECT_GT(sink->lines, 0);  // the guide still said what he did
  // Lets the last round's events run out before the guide is expected to be idle.
  game.platform.RunSeconds(2.f);
  EXPECT_TRUE(guide->IsIdle());
  // Takes back the Install at the top, so that the fake does not stay in place for later tests.
  FakeActivities::Uninstall();
}
