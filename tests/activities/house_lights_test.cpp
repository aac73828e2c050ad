/*
 * Checks house lights that follow the shown clock time, with a window from 18:00 to 6:30 that runs
 * over midnight. Times are sent as clock events, and each test reads back whether the lights are
 * on and whether the switch sounded. Nothing reacts until the intro event has been sent.
 */
#include "activities/house_lights.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

float At(int h, int m) { return h * 3600.f + m * 60.f; }

class HouseLightsTest : public test_support::HeadlessGameTest {
 protected:
  HouseLightsTest() {
    engine::GameObject* go = engine::CreateGameObject("HouseLights");
    go->SetActive(false);
    click = go->AddComponent<engine::AudioSource>();
    click->SetClip(std::make_shared<engine::AudioClip>("Switch", 0.2f));
    lights = engine::CreateGameObject("Lights", go->transform());
    house = go->AddComponent<HouseLights>();
    house->lightsParent = lights;
    house->lightsFromHour = 18;
    house->lightsToHour = 6;
    house->lightsToMinutes = 30;
    go->SetActive(true);
    platform.RunFrames(1);  // it starts: the lights go out
  }
  void Show(float t) { EventManager::ClockEvents().UpdateTime(t); }
  // Stops the sound after reading it, so the next call reports a new click and not the tail of
  // this one.
  bool Clicked() {
    bool playing = click->isPlaying();
    click->Stop();
    return playing;
  }
  engine::AudioSource* click = nullptr;
  engine::GameObject* lights = nullptr;
  HouseLights* house = nullptr;
};

}  // namespace

TEST_F(HouseLightsTest, NothingSwitchesBeforeTheSceneIntroHasFinished) {
  EXPECT_FALSE(lights->activeSelf());
  Show(At(23, 0));
  EXPECT_FALSE(lights->activeSelf());
  EXPECT_FALSE(Clicked());
}

TEST_F(HouseLightsTest, AWindowPastMidnightHoldsBothEndsAndClicksOncePerChange) {
  EventManager::SceneEvents().IntroFinished();
  struct Case {
    float time;
    bool on, click;
  };
  // The cases run in order and build on each other: a click is expected only where the state
  // differs from the row before. Both 18:00 and 6:30 count as inside, so 6:31 is the first minute
  // that switches off.
  const Case cases[] = {
      {At(17, 59), false, false}, {At(18, 0), true, true},   {At(18, 1), true, false},
      {At(23, 0), true, false},   {At(0, 0), true, false},   {At(6, 30), true, false},
      {At(6, 31), false, true},   {At(12, 0), false, false},
  };
  for (const Case& c : cases) {
    Show(c.time);
    EXPECT_EQ(lights->activeSelf(), c.on) << c.time;
    EXPECT_EQ(Clicked(), c.click) << c.time;
  }
}
