/*
 * Drives a curtain controller in a headless game and checks how clip lengths turn into durations
 * and when the opened and closed reports arrive. The fixture builds the audio service and
 * subscribes to the two scene events, which append to one shared list of reports. A test calls
 * Make for the curtains it needs, opens or closes them, then advances simulated time to just
 * before and just after the expected moment.
 */
#include "core/curtains_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "presentation/audio_manager.h"
#include "tests/support/headless_game.h"

namespace {

// One bool, isOpen, moves the animator both ways between its two states. The optional Wave state
// has no transitions, so it is never entered; it is there to be found among the clips.
engine::AnimatorControllerPtr CurtainController(const std::string& side, float openLength,
                                                float closeLength, bool extraClip) {
  auto c = std::make_shared<engine::AnimatorController>("Curtain_" + side);
  c->AddBool("isOpen");
  c->AddFloat("animSpeed", 1.f);
  c->AddState("Closed", engine::MakeClip("Curtain_" + side + "_close", closeLength));
  c->AddState("Open", engine::MakeClip("Curtain_" + side + "_open", openLength));
  if (extraClip) c->AddState("Wave", engine::MakeClip("Wave", 2.f));
  c->AddTransition("Closed", "Open").When(engine::AnimatorConditionMode::If, "isOpen");
  c->AddTransition("Open", "Closed").When(engine::AnimatorConditionMode::IfNot, "isOpen");
  return c;
}

class CurtainsTest : public test_support::HeadlessGameTest {
 protected:
  // Steps of 0.05 s are fine enough to place a check shortly before and shortly after a report.
  CurtainsTest() : HeadlessGameTest({.step = 0.05f}) {
    engine::GameObject* audioGo = engine::CreateGameObject("AudioManager");
    // Filled in while inactive, so the sound is already listed when the service is switched on.
    audioGo->SetActive(false);
    AudioManager* audio = audioGo->AddComponent<AudioManager>();
    audio->globalAudioEvents.push_back(std::make_shared<AudioManager::AudioEventInfo>(
        "CurtainWoosh", std::vector{std::make_shared<engine::AudioClip>("Woosh", 1.f)}));
    audioGo->SetActive(true);
    EventManager::SceneEvents().CurtainsOpenedEvent.Add([this] { reports.push_back("opened"); });
    EventManager::SceneEvents().CurtainsClosedEvent.Add([this] { reports.push_back("closed"); });
  }

  CurtainsController* Make(bool withLeft, bool withRight, bool extraClip = false) {
    engine::GameObject* go = engine::CreateGameObject("Curtains");
    go->SetActive(false);
    auto* curtains = go->AddComponent<CurtainsController>();
    if (withLeft) {
      left = engine::CreateGameObject("Left", go->transform())->AddComponent<engine::Animator>();
      // The left curtain has the longer opening (0.8 against 0.6) and the right one the longer
      // closing (1.2 against 1), so each duration must come from a different curtain.
      left->SetController(CurtainController("left", 0.8f, 1.f, extraClip));
      curtains->curtainLeft = left;
    }
    if (withRight) {
      right = engine::CreateGameObject("Right", go->transform())->AddComponent<engine::Animator>();
      right->SetController(CurtainController("right", 0.6f, 1.2f, false));
      curtains->curtainRight = right;
    }
    go->SetActive(true);
    platform.RunFrames(1);  // the start hook measures the clips
    return curtains;
  }

  // Counts the log lines that begin with the given text since the test started, so a second woosh
  // makes it 2.
  int Wooshes() {
    int n = 0;
    for (const auto& text : log->Texts())
      if (text.rfind("AudioManager: Playing [Woosh]", 0) == 0) ++n;
    return n;
  }

  engine::Animator* left = nullptr;
  engine::Animator* right = nullptr;
  std::vector<std::string> reports;
};

}  // namespace

TEST_F(CurtainsTest, DurationsComeFromTheLongerClipAtDoubleSpeed) {
  CurtainsController* c = Make(true, true, true);
  // The right curtain's 1.2 s close at speed 2 takes 0.6 s; the left one's 0.8 s open takes 0.4 s.
  EXPECT_FLOAT_EQ(c->closingDuration, 0.6f);
  EXPECT_FLOAT_EQ(c->openingDuration, 0.4f);
  EXPECT_TRUE(log->Contains("Curtains Controller is not expecting animation called: Wave"));
  EXPECT_TRUE(log->Contains("Curtain time -  opening 0.4 --- closing 0.6"));
  EXPECT_TRUE(c->IsValidAnimation("Curtain_right_open"));
  EXPECT_FALSE(c->IsValidAnimation("Wave"));
}

TEST_F(CurtainsTest, AMissingCurtainLeavesBothDurationsAtZero) {
  CurtainsController* c = Make(true, false);
  EXPECT_EQ(c->closingDuration, 0.f);
  EXPECT_EQ(c->openingDuration, 0.f);
  EXPECT_FALSE(log->ContainsSubstring("Curtain time"));
  c->CloseCurtain();  // the report then follows after the delay alone
  // The delay is 1.5 s: nothing after 1.4 s, the report by 1.55 s.
  platform.RunSeconds(1.4f);
  EXPECT_TRUE(reports.empty());
  platform.RunSeconds(0.15f);
  EXPECT_EQ(reports, (std::vector<std::string>{"closed"}));
}

TEST_F(CurtainsTest, ClosedReportComesAnimationTimePlusItsDelayLater) {
  CurtainsController* c = Make(true, true);
  c->OpenCurtain();
  EXPECT_TRUE(left->GetBool("isOpen"));
  EXPECT_TRUE(right->GetBool("isOpen"));
  EXPECT_EQ(left->GetFloat("animSpeed"), 2.f);
  EXPECT_EQ(Wooshes(), 1);
  // Opening takes 0.4 s and the delay 1.5 s, so the report is due at 1.9 s, between the checks at
  // 1.85 s and 1.95 s.
  platform.RunSeconds(1.85f);
  EXPECT_TRUE(reports.empty());
  platform.RunSeconds(0.1f);
  EXPECT_EQ(reports, (std::vector<std::string>{"opened"}));

  reports.clear();
  c->CloseCurtain();
  EXPECT_FALSE(left->GetBool("isOpen"));
  EXPECT_EQ(right->GetFloat("animSpeed"), 2.f);
  EXPECT_EQ(Wooshes(), 2);
  // Closing takes 0.6 s plus the same 1.5 s, which puts the report at 2.1 s, between 2.05 s and
  // 2.15 s.
  platform.RunSeconds(2.05f);
  EXPECT_TRUE(reports.empty());
  platform.RunSeconds(0.1f);
  EXPECT_EQ(reports, (std::vector<std::string>{"closed"}));
}

TEST_F(CurtainsTest, OpeningRightAfterClosingCancelsTheWaitingReport) {
  CurtainsController* c = Make(true, true);
  c->CloseCurtain();
  // Still inside the 0.6 s closing animation, so the closed report can be cancelled.
  platform.RunSeconds(0.3f);
  c->OpenCurtain();
  platform.RunSeconds(3.f);
  EXPECT_EQ(reports, (std::vector<std::string>{"opened"}));
}

TEST_F(CurtainsTest, AReportInItsDelayIsNotCancelled) {
  CurtainsController* c = Make(true, true);
  c->CloseCurtain();
  platform.RunSeconds(0.8f);  // past the animation: the closed report is on its way
  c->OpenCurtain();
  // Closed is due 2.1 s after the first call and opened 1.9 s after the second, at 2.7 s; the 3.8
  // s in total cover both.
  platform.RunSeconds(3.f);
  EXPECT_EQ(reports, (std::vector<std::string>{"closed", "opened"}));
}
