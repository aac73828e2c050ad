#include "activities/digital_clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/events/event_manager.h"
#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/ui_widgets.h"
#include "engine/world.h"

namespace {

engine::Ref<engine::Label> AddLabel(engine::GameObject& root, const char* name) {
  return engine::Ref<engine::Label>(
      engine::CreateGameObject(name, root.transform())->AddComponent<engine::Label>());
}

// A display with its four digit labels, its animator holding the "enabled" bool when asked.
DigitalClock* BuildDisplay(bool withEnabledBool) {
  DigitalClock* display = nullptr;
  engine::Template t{"Digital", [&](engine::GameObject& root) {
                       auto* animator = root.AddComponent<engine::Animator>();
                       if (withEnabledBool) {
                         auto controller = std::make_shared<engine::AnimatorController>("Digital");
                         controller->AddBool("enabled");
                         animator->SetController(controller);
                       }
                       display = root.AddComponent<DigitalClock>();
                       display->animator = engine::Ref<engine::Animator>(animator);
                       display->textMeshProHour1 = AddLabel(root, "H1");
                       display->textMeshProHour2 = AddLabel(root, "H2");
                       display->textMeshProMin1 = AddLabel(root, "M1");
                       display->textMeshProMin2 = AddLabel(root, "M2");
                     }};
  engine::World::Get().Instantiate(t, nullptr, true);
  return display;
}

}  // namespace

TEST(DigitalClock, ShowsTheTwentyFourHourTimeInFourDigits) {
  engine::World world;
  DigitalClock* display = BuildDisplay(/*withEnabledBool=*/true);
  auto shown = [&] {
    return display->textMeshProHour1->text + display->textMeshProHour2->text + ":" +
           display->textMeshProMin1->text + display->textMeshProMin2->text;
  };
  struct Case {
    float time;
    const char* text;
  };
  const Case cases[] = {{7 * 3600.f + 300.f, "07:05"},
                        {23 * 3600.f + 59 * 60.f, "23:59"},
                        {0.f, "00:00"},
                        {-300.f, "23:55"},
                        {13 * 3600.f + 1800.f, "13:30"}};
  for (const Case& c : cases) {
    EventManager::ClockEvents().UpdateTime(c.time);
    EXPECT_EQ(shown(), c.text);
  }
  EventManager::ClockEvents().EnableDigitalClock(true);
  EXPECT_TRUE(display->animator->GetBool("enabled"));
  display->SetEnabled(false);
  EventManager::ClockEvents().EnableDigitalClock(false);
  EXPECT_TRUE(display->animator->GetBool("enabled"));
  EventManager::ClockEvents().UpdateTime(3600.f);
  EXPECT_EQ(shown(), "13:30");
}

TEST(DigitalClock, AMissingLabelIsReportedAndSwitchesTheDisplayOff) {
  engine::World world;
  engine::ScopedLogCapture log;
  DigitalClock* display = nullptr;
  engine::Template t{"Digital", [&](engine::GameObject& root) {
                       display = root.AddComponent<DigitalClock>();
                       display->animator =
                           engine::Ref<engine::Animator>(root.AddComponent<engine::Animator>());
                       display->textMeshProHour1 = AddLabel(root, "H1");
                       display->textMeshProHour2 = AddLabel(root, "H2");
                       display->textMeshProMin1 = AddLabel(root, "M1");
                     }};
  engine::World::Get().Instantiate(t, nullptr, true);
  EXPECT_TRUE(log->Contains("DigitalClock: [Digital] is missing a reference"));
  EXPECT_FALSE(display->enabled());
  EventManager::ClockEvents().UpdateTime(7 * 3600.f + 300.f);
  EXPECT_EQ(display->textMeshProHour2->text, "");
}

TEST(DigitalClock, TheSameTimeAgainPutsBackADigitWrittenOverSince) {
  engine::World world;
  DigitalClock* display = BuildDisplay(/*withEnabledBool=*/false);
  const float time = 13 * 3600.f + 1800.f;
  EventManager::ClockEvents().UpdateTime(time);
  display->textMeshProHour2->text = "9";
  display->textMeshProMin1->text = "";
  EventManager::ClockEvents().UpdateTime(time);
  EXPECT_EQ(display->textMeshProHour1->text + display->textMeshProHour2->text + ":" +
                display->textMeshProMin1->text + display->textMeshProMin2->text,
            "13:30");
}
