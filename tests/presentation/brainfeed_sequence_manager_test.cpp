/*
 * Runs the brain-feed reward sequence on a simulated clock and checks the time at which each of
 * its effects happens. A request leads to a fanfare, the guide's feeding animation, a coin burst,
 * the caller's completion and the hiding of the ring. The fixture supplies the audio service,
 * cameras and a coin spy, and the tests add a guide and a ring where they need them. Time moves
 * through RunTo, and results are read from the log, the spy and counters.
 */
#include "presentation/brainfeed_sequence_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/coins_particle_manager.h"
#include "core/events/event_manager.h"
#include "core/reward_widgets.h"
#include "engine/camera.h"
#include "presentation/plexus_ring_ref.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/presentation/audio_test_support.h"
#include "tests/presentation/character_rig_test_support.h"

using CharacterAnimationGlobals::AnimationCallback;

namespace {

// At namespace scope because the shower is installed through a static setter; the fixture's
// constructor sets it back to zero so that counts do not carry over between tests.
int coinDisplaysShown = 0;

// Records where the coins burst from.
class BurstSpy : public CoinBurst {
 public:
  // A call without a position records `initial`, so both overloads add one entry and the size of
  // `bursts` is the number of calls.
  void Burst() override { bursts.push_back(initial); }
  void Burst(engine::Vector3 pos) override { bursts.push_back(pos); }
  std::vector<engine::Vector3> bursts;
  engine::Vector3 initial;
};

struct BrainfeedSequenceTest : ::testing::Test {
  BrainfeedSequenceTest() {
    coinDisplaysShown = 0;
    BrainfeedSequenceManager::SetCoinDisplayShower([] { ++coinDisplaysShown; });
    w.MakeService([](AudioManager& audio) {
      for (const char* id :
           {"SY_Synaptogenesis", "SY_Synaptogenesis_Boosted", "SY_Synaptogenesis_Ultra",
            "SY_Synaptogenesis_Supreme", "LevitationFX", "BrainFeed", "Propulsion"})
        audio.globalAudioEvents.push_back(
            audio_test::Event(id, {audio_test::Clip(std::string(id) + "Clip", 1.f)}));
    });
    for (const char* tag : {"MainCamera", "AboveCamera"}) {
      engine::GameObject* go = engine::CreateGameObject(tag);
      go->SetTag(tag);
      go->transform()->SetPosition({0, 0, -10});
      go->AddComponent<engine::Camera>()->orthographic = true;
    }
    engine::GameObject* coins = engine::CreateGameObject("CoinsParticleManager");
    burst =
        engine::CreateGameObject("CoinsFromObject", coins->transform())->AddComponent<BurstSpy>();
    coins->AddComponent<CoinsParticleManager>()->coinsFromTransform = burst;
    feeder = engine::CreateGameObject("BrainfeedSequenceManager")
                 ->AddComponent<BrainfeedSequenceManager>();
  }
  // The shower is static and would stay installed after this fixture is gone, so it is taken out
  // here.
  ~BrainfeedSequenceTest() override { BrainfeedSequenceManager::SetCoinDisplayShower(nullptr); }

  // The guide at (4, 0, 0) with a feeding animation of `seconds`, and his crown 3 above.
  QuorinAnimationManager* MakeGuide(float seconds = 2.f) {
    r = rig_test::MakeRig();
    engine::GameObject* crown = engine::CreateGameObject("Crown", r.neck->transform());
    crown->transform()->SetPosition({0, 3, 0});
    CharacterAnimationGlobals::ConnectionLocation at;
    at.ConnectionType = CharacterAnimationGlobals::ECharConnectionPoint::CROWN;
    at.ConnectionJoint = crown;
    r.rig->ConnectionLocations.push_back(at);
    // Moved last: the crown hangs from the neck and is carried along from (0, 3, 0) to (4, 3, 0),
    // the point where the timeline test expects the coins.
    r.rig->transform()->SetPosition({4, 0, 0});
    engine::GameObject* go = engine::CreateGameObject("QuorinAnimationManager");
    // Kept inactive until the feeding event is in the list, so that it is there when the manager's
    // creation hooks run.
    go->SetActive(false);
    auto* guide = go->AddComponent<QuorinAnimationManager>();
    auto feed = std::make_shared<CharacterAnimationGlobals::AnimationEventInfo>();
    feed->EventId = "doBrainfeed";
    feed->AnimEventDuration = seconds;
    guide->GlobalAnimEvents.push_back(feed);
    go->SetActive(true);
    return guide;
  }
  // Returns the award object, not its holder. The holder is activated only once its animator
  // reference is set, and hides the award when it wakes, so tests start with the ring off.
  engine::GameObject* MakeRing() {
    engine::GameObject* holder = engine::CreateGameObject("PlexusRing");
    holder->SetActive(false);
    auto* ref = holder->AddComponent<PlexusRingRef>();
    engine::GameObject* award = engine::CreateGameObject("AwardFX", holder->transform());
    ref->awardFXAnimator = award->AddComponent<engine::Animator>();
    holder->SetActive(true);
    return award;
  }
  // The callback keeps a reference to `calls`, so the counter must outlive the last frame in which
  // the sequence can complete.
  AnimationCallback Count(int& calls) {
    return AnimationCallback::Unowned([&calls] { ++calls; });
  }
  // Compares whole clip names: "SY_Synaptogenesis" is not reported as played when only
  // "SY_Synaptogenesis_Boosted" was.
  bool Played(const std::string& id) {
    for (const std::string& clip : w.Played())
      if (clip == id + "Clip") return true;
    return false;
  }
  // The start delay with which the clip of `id` was last played; "" when it was not.
  std::string DelayOf(const std::string& id) {
    // The loop does not stop at the first match, so the latest play wins. The 7 skips the
    // characters of "Delay [", and the text up to the closing bracket is returned, such as "1".
    std::string delay;
    const std::string head = "AudioManager: Playing [" + id + "Clip]";
    for (const std::string& line : w.log->Texts()) {
      if (line.rfind(head, 0) != 0) continue;
      const size_t at = line.find("Delay [") + 7;
      delay = line.substr(at, line.find(']', at) - at);
    }
    return delay;
  }
  // Takes an absolute engine time, not a duration, and does nothing when that time has passed. The
  // small tolerance keeps rounding in the clock from costing an extra frame.
  void RunTo(float time) {
    while (engine::Time::time() < time - 1e-4f) w.platform.Step();
  }

  audio_test::AudioWorld w;  // quarter-second frames
  rig_test::Rig r;
  BurstSpy* burst = nullptr;
  BrainfeedSequenceManager* feeder = nullptr;
};

}  // namespace

TEST(BrainfeedFanfare, IsChosenByTheCoinsFromTheThresholdTable) {
  struct Case {
    int coins;
    const char* fanfare;
  };
  // The rows sit on both sides of the limits and show that an upper limit is inclusive: 25 is
  // still the plain fanfare and 26 the boosted one. Negative amounts fall into the lowest band.
  const Case cases[] = {{-5, "SY_Synaptogenesis"},
                        {0, "SY_Synaptogenesis"},
                        {25, "SY_Synaptogenesis"},
                        {26, "SY_Synaptogenesis_Boosted"},
                        {50, "SY_Synaptogenesis_Boosted"},
                        {51, "SY_Synaptogenesis_Turbocharged"},
                        {200, "SY_Synaptogenesis_Ultra"},
                        {201, "SY_Synaptogenesis_Supreme"},
                        {100000, "SY_Synaptogenesis_Supreme"}};
  for (const Case& c : cases)
    EXPECT_EQ(BrainfeedSequenceManager::FanfareFor(c.coins), c.fanfare) << c.coins;
}

TEST_F(BrainfeedSequenceTest, TheRewardTimelineOfOneRequest) {
  MakeGuide(2.f);
  engine::GameObject* ring = MakeRing();
  EXPECT_FALSE(ring->activeSelf());  // the holder hides its rings
  int finished = 0;
  feeder->PlayBrainfeedSequence(30, Count(finished));
  RunTo(0.25f);
  EXPECT_FALSE(ring->activeSelf());
  EXPECT_FALSE(Played("SY_Synaptogenesis_Boosted"));

  RunTo(0.5f);  // ring on, fanfare, animation queued, coin display in
  EXPECT_TRUE(ring->activeSelf());
  EXPECT_EQ(ring->transform()->parent()->position(), engine::Vector3(4, 0, 0));
  EXPECT_TRUE(Played("SY_Synaptogenesis_Boosted"));
  // The sound is requested together with the fanfare and carries its own 1 s start delay.
  EXPECT_EQ(DelayOf("LevitationFX"), "1");
  EXPECT_TRUE(w.log->Contains("CharAnimManager: Starting animation event [doBrainfeed]."));
  EXPECT_EQ(coinDisplaysShown, 1);
  EXPECT_TRUE(burst->bursts.empty());

  // 0.5 + 0.9 = 1.4 s, and the first quarter-second frame at or past that is 1.5.
  RunTo(1.5f);  // 0.9 s later: coins from the crown
  ASSERT_EQ(burst->bursts.size(), 1u);
  EXPECT_NEAR((burst->bursts[0] - engine::Vector3(4, 3, 0)).magnitude(), 0.f, 1e-3f);
  EXPECT_TRUE(Played("BrainFeed"));

  RunTo(2.75f);  // the two-second animation ends with this frame
  EXPECT_EQ(finished, 0);
  // The last frame before the completion is due: 2.75 + 1 = 3.75.
  RunTo(3.5f);
  EXPECT_EQ(finished, 0);
  RunTo(3.75f);  // a second after it: the caller's completion
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(ring->activeSelf());
  RunTo(4.75f);  // two seconds after it: the ring goes
  EXPECT_FALSE(ring->activeSelf());
  // Runs well past the end to catch a completion that is called twice.
  RunTo(8.f);
  EXPECT_EQ(finished, 1);
}

TEST_F(BrainfeedSequenceTest, ASecondRequestRestartsTheStepsWithItsOwnAmountAndCompletion) {
  MakeGuide(1.f);
  int first = 0, second = 0;
  feeder->PlayBrainfeedSequence(10, Count(first));
  RunTo(0.25f);
  // The restart moves the start from 0.5 s to 0.25 + 0.5 = 0.75 s, which is why nothing has begun
  // at 0.5. The first request's completion is dropped, not called early.
  feeder->PlayBrainfeedSequence(250, Count(second));
  RunTo(0.5f);
  EXPECT_FALSE(w.log->Contains("CharAnimManager: Starting animation event [doBrainfeed]."));
  RunTo(0.75f);  // 0.5 s after the second request
  EXPECT_EQ(w.log->Count("CharAnimManager: Starting animation event [doBrainfeed]."), 1);
  EXPECT_TRUE(Played("SY_Synaptogenesis_Supreme"));
  EXPECT_FALSE(Played("SY_Synaptogenesis"));
  RunTo(6.f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(feeder->brainfeedAmount, 250);
}

TEST_F(BrainfeedSequenceTest, ARequestWithoutACompletionOrRingRunsTheRestOfTheSequence) {
  MakeGuide(1.f);
  feeder->PlayBrainfeedSequence(0);
  RunTo(6.f);
  EXPECT_TRUE(Played("SY_Synaptogenesis"));
  // The levitation sound goes with the ring; without one it is left out while the other steps run.
  EXPECT_FALSE(Played("LevitationFX"));
  EXPECT_TRUE(Played("BrainFeed"));
  EXPECT_EQ(burst->bursts.size(), 1u);
  EXPECT_FALSE(feeder->IsInvoking());
}

TEST_F(BrainfeedSequenceTest, AFeedDroppedFromTheGuidesQueueStillEndsTheSequenceOnce) {
  QuorinAnimationManager* guide = MakeGuide(2.f);
  engine::GameObject* ring = MakeRing();
  guide->QueueAnimation("wave");  // the guide is busy: the feed waits behind it
  int finished = 0;
  feeder->PlayBrainfeedSequence(40, Count(finished));
  RunTo(0.5f);
  ASSERT_EQ(guide->animationQueue.size(), 1u);
  guide->StopCurrentAnimAndClearQueue(false);  // the feed leaves the queue without playing
  // One frame is enough to notice the loss. The usual offsets then count from 0.75 s: completion
  // at 1.75 and ring off at 2.75.
  RunTo(0.75f);
  EXPECT_TRUE(w.log->Contains(
      "BrainfeedSequenceManager: [doBrainfeed] left the guide's queue without completing. Ending "
      "the sequence."));
  RunTo(1.5f);
  EXPECT_EQ(finished, 0);
  RunTo(1.75f);
  EXPECT_EQ(finished, 1);
  RunTo(2.75f);
  EXPECT_FALSE(ring->activeSelf());
  RunTo(8.f);
  EXPECT_EQ(finished, 1);
}

TEST_F(BrainfeedSequenceTest, WithoutAGuideTheSequenceStillEndsAndCallsBackOnce) {
  int finished = 0;
  feeder->PlayBrainfeedSequence(40, Count(finished));
  RunTo(3.f);
  EXPECT_EQ(finished, 1);
  // at() throws on an empty list, so a missing burst fails the test instead of reading out of
  // range.
  EXPECT_NEAR((burst->bursts.at(0)).magnitude(), 0.f, 1e-3f);  // no crown: the world origin
  RunTo(6.f);
  EXPECT_EQ(finished, 1);
}

TEST_F(BrainfeedSequenceTest, OnlyTheLevitationPropSoundIsAnswered) {
  EventManager::SoundEvents().PlayPropSound("Curtains", 0.f);
  EXPECT_FALSE(Played("Propulsion"));
  EventManager::SoundEvents().PlayPropSound("Levitation", 2.f);
  EXPECT_EQ(DelayOf("Propulsion"), "0");  // the request's delay is not used
  feeder->gameObject()->SetActive(false);
  // Without this the Propulsion play from above would still be found and the last check could not
  // tell whether the inactive manager had answered.
  w.log->Clear();
  EventManager::SoundEvents().PlayPropSound("Levitation", 0.f);
  EXPECT_FALSE(Played("Propulsion"));
}

TEST_F(BrainfeedSequenceTest, EachLaterFeedDroppedFromTheQueueIsStillNoticed) {
  // Between sequences the manager has nothing to watch; every new feed must be watched again.
  QuorinAnimationManager* guide = MakeGuide(1.f);
  int finished = 0;
  for (int round = 1; round <= 2; ++round) {
    guide->QueueAnimation("wave");
    feeder->PlayBrainfeedSequence(40, Count(finished));
    // Times are relative because the clock runs on from round to round. The log is not cleared
    // either, so both the completions and the messages must equal the round number.
    RunTo(engine::Time::time() + 0.5f);
    ASSERT_EQ(guide->animationQueue.size(), 1u);
    guide->StopCurrentAnimAndClearQueue(false);
    RunTo(engine::Time::time() + 4.f);
    EXPECT_EQ(finished, round);
    EXPECT_EQ(w.log->Count("BrainfeedSequenceManager: [doBrainfeed] left the guide's queue "
                           "without completing. Ending the sequence."),
              round);
  }
}
