/*
 * Tests the dial that shows the half of the day. A time sent through the clock events fills the AM
 * or PM ring and shows the matching text, and a second event sets the animator's "enabled" bool.
 * The fixture builds a complete dial from a template; the last test builds incomplete ones, which
 * must report the gap and switch themselves off.
 */
#include "activities/ampm_behaviour.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/events/event_manager.h"
#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/ui_widgets.h"
#include "engine/world.h"

namespace {

class AMPMBehaviourTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The references are assigned inside the build function so that they are in place when the
    // dial wakes. A dial added straight to a live object, like "Bare" below, reports them missing
    // at once.
    engine::Template t{
        "AMPM", [this](engine::GameObject& root) {
          auto controller = std::make_shared<engine::AnimatorController>("AMPM");
          controller->AddBool("enabled");
          auto* animator = root.AddComponent<engine::Animator>();
          animator->SetController(controller);
          auto* am = engine::CreateGameObject("AM", root.transform());
          auto* pm = engine::CreateGameObject("PM", root.transform());
          dial = root.AddComponent<AMPMBehaviour>();
          dial->animator = engine::Ref<engine::Animator>(animator);
          dial->amImage = engine::Ref<engine::Image>(am->AddComponent<engine::Image>());
          dial->pmImage = engine::Ref<engine::Image>(pm->AddComponent<engine::Image>());
          dial->amText = engine::Ref<engine::Label>(
              engine::CreateGameObject("AMText", root.transform())->AddComponent<engine::Label>());
          dial->pmText = engine::Ref<engine::Label>(
              engine::CreateGameObject("PMText", root.transform())->AddComponent<engine::Label>());
          // Starts away from zero, so a later 0 proves that the dial cleared it.
          dial->amImage->fillAmount = 0.7f;
        }};
    engine::World::Get().Instantiate(t, nullptr, true);
  }
  void Broadcast(float t) { EventManager::ClockEvents().UpdateTime(t); }

  // The test framework makes a new fixture for each test, so no dial carries over from one to the
  // next.
  engine::World world;
  AMPMBehaviour* dial = nullptr;
};

}  // namespace

TEST_F(AMPMBehaviourTest, FillsTheRingOfTheHalfOfTheDay) {
  EXPECT_FLOAT_EQ(dial->amImage->fillAmount, 0.f);  // both cleared when enabled
  struct Case {
    float time;
    bool am;
    float amFill, pmFill;
  };
  // The fill is the share of a 43200-second half day. 18 h is 21600 s past noon, so PM shows 0.5;
  // noon itself counts as PM with an empty ring. Times wrap by the day: -300 becomes 86100, which
  // is 42900 s past noon and gives about 0.99306, and 27 h becomes 3 h, giving 0.25.
  const Case cases[] = {{6 * 3600.f, true, 0.5f, 0.f},  {18 * 3600.f, false, 0.f, 0.5f},
                        {43200.f, false, 0.f, 0.f},     {0.f, true, 0.f, 0.f},
                        {-300.f, false, 0.f, 0.99305f}, {86400.f + 3 * 3600.f, true, 0.25f, 0.f}};
  for (const Case& c : cases) {
    Broadcast(c.time);
    EXPECT_EQ(dial->amText->enabled(), c.am) << c.time;
    EXPECT_EQ(dial->pmText->enabled(), !c.am) << c.time;
    EXPECT_NEAR(dial->amImage->fillAmount, c.amFill, 1e-4f) << c.time;
    EXPECT_NEAR(dial->pmImage->fillAmount, c.pmFill, 1e-4f) << c.time;
  }
}

TEST_F(AMPMBehaviourTest, TheSwitchMovesTheDialAndDisablingStopsListening) {
  EventManager::ClockEvents().EnableAMPM(true);
  EXPECT_TRUE(dial->animator->GetBool("enabled"));
  EventManager::ClockEvents().EnableAMPM(false);
  // The bool is left false here, so that the raise of true after disabling can show it was not
  // heard.
  EXPECT_FALSE(dial->animator->GetBool("enabled"));
  dial->SetEnabled(false);
  Broadcast(6 * 3600.f);
  // Still 0 from enabling; a dial that heard 6 h would show 0.5.
  EXPECT_FLOAT_EQ(dial->amImage->fillAmount, 0.f);
  EventManager::ClockEvents().EnableAMPM(true);
  EXPECT_FALSE(dial->animator->GetBool("enabled"));
}

// Uses no fixture, since that would build a complete dial, and so needs a world and log capture of
// its own.
TEST(AMPMBehaviour, MissingReferencesAreReportedAndSwitchTheDialOff) {
  engine::World world;
  engine::ScopedLogCapture log;
  auto* dial = engine::CreateGameObject("Bare")->AddComponent<AMPMBehaviour>();
  EXPECT_TRUE(log->Contains("AMPMBehaviour: [Bare] is missing a reference"));
  EXPECT_FALSE(dial->enabled());
  // Called directly, not through the events, to show that both handlers cope with references that
  // are not set.
  dial->OnTimeUpdated(100.f);
  dial->OnEnableAmpm(true);

  // One reference short: the dial stays off and does not follow the clock.
  AMPMBehaviour* partial = nullptr;
  engine::Template t{
      "Partial", [&](engine::GameObject& root) {
        // All references but pmText are assigned, so a single gap is enough to switch the dial
        // off.
        partial = root.AddComponent<AMPMBehaviour>();
        partial->animator = engine::Ref<engine::Animator>(root.AddComponent<engine::Animator>());
        partial->amImage = engine::Ref<engine::Image>(
            engine::CreateGameObject("AM", root.transform())->AddComponent<engine::Image>());
        partial->pmImage = engine::Ref<engine::Image>(
            engine::CreateGameObject("PM", root.transform())->AddComponent<engine::Image>());
        partial->amText = engine::Ref<engine::Label>(
            engine::CreateGameObject("AMText", root.transform())->AddComponent<engine::Label>());
        partial->amImage->fillAmount = 0.7f;
      }};
  engine::World::Get().Instantiate(t, nullptr, true);
  EXPECT_TRUE(log->Contains("AMPMBehaviour: [Partial] is missing a reference"));
  EXPECT_FALSE(partial->enabled());
  EventManager::ClockEvents().UpdateTime(6 * 3600.f);
  // An untouched 0.7 rules out both the clearing done on enabling, which gives 0, and the
  // broadcast, which would give 0.5.
  EXPECT_FLOAT_EQ(partial->amImage->fillAmount, 0.7f);
}
