#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "activities/clock_hand_control.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

using Texts = std::vector<std::string>;

std::string EventLine(const std::string& text) {
  return "<color=green>LogEvent: " + text + "</color>";
}

class EventHubLines : public test_support::HeadlessGameTest {};

}  // namespace

TEST_F(EventHubLines, EveryRaiseWritesItsLineEvenWithoutListeners) {
  // The hub only reads the hands' kinds; inactive objects keep the hands' own set-up away.
  auto dormantHand = [](const char* name, TimePeriod kind) {
    auto* go = engine::CreateGameObject(name);
    go->SetActive(false);
    auto* hand = go->AddComponent<ClockHandControl>();
    hand->HandType = kind;
    return hand;
  };
  ClockHandControl* minute = dormantHand("MinuteHand", TimePeriod::Minutes);
  ClockHandControl* hour = dormantHand("HourHand", TimePeriod::Hours);
  struct Row {
    std::function<void()> raise;
    Texts lines;
  };
  GameEvents& game = EventManager::GameEvents();
  SceneEvents& scene = EventManager::SceneEvents();
  ClockEvents& clock = EventManager::ClockEvents();
  SoundEvents& sound = EventManager::SoundEvents();
  PlayerEvents& player = EventManager::PlayerEvents();
  const std::vector<Row> rows = {
      {[&] { game.GameLoaded(); }, {EventLine("GameLoaded")}},
      {[&] { game.PreIntroStarted(); }, {EventLine("PreIntroStarted")}},
      {[&] { game.PreIntroFinished(); }, {EventLine("PreIntroFinished")}},
      {[&] { game.IntroStarted(); }, {EventLine("IntroStarted")}},
      {[&] { game.GameStarted(); }, {EventLine("GameStarted"), "Start Game"}},
      {[&] { game.SetGlobalSceneReady(); }, {EventLine("SetGlobalSceneReady")}},
      {[&] { scene.ChangeScene("Study"); }, {EventLine("ChangeScene Study")}},
      {[&] { scene.ChangeScene(""); }, {EventLine("ChangeScene ")}},
      {[&] { scene.DisplayInfo("Clock"); }, {EventLine("DisplayInfo Clock")}},
      {[&] { scene.InfoButtonsEnable(true); }, {EventLine("InfoButtonsEnable True")}},
      {[&] { scene.InfoButtonsEnable(false); }, {EventLine("InfoButtonsEnable False")}},
      {[&] { scene.CloseInfo(); }, {EventLine("CloseInfo")}},
      {[&] { scene.SceneReady(); }, {EventLine("SceneReady")}},
      {[&] { scene.OutroFinished(); }, {EventLine("OutroFinished")}},
      {[&] { scene.IntroFinished(); }, {EventLine("IntroFinished")}},
      {[&] { scene.CurtainsClosed(); }, {EventLine("CurtainsClosed")}},
      {[&] { scene.CurtainsOpened(); }, {EventLine("CurtainsOpened")}},
      {[&] { clock.UpdateTime(3600.5f); }, {}},
      {[&] { clock.EnableAMPM(true); }, {EventLine("EnableAMPM True")}},
      {[&] { clock.EnableDigitalClock(false); }, {EventLine("EnableDigitalClock False")}},
      {[&] { clock.HandTouch(minute); }, {EventLine("HandTouch Minutes")}},
      {[&] { clock.HandReleased(hour); }, {EventLine("HandReleased Hours")}},
      {[&] { clock.HandMoved(minute); }, {}},
      {[&] { clock.GotoTime(7, 5, 1.5f); }, {EventLine("GotoTime 7:5 duration 1.5")}},
      {[&] { clock.GotoTime(12, 30, 2.f); }, {EventLine("GotoTime 12:30 duration 2")}},
      {[&] { sound.PlayPropSound("Cuckoo", 0.75f); },
       {EventLine("PlayPropSound Cuckoo delay 0.75")}},
      {[&] { sound.PlayPropSound("Bell", 0.1f); }, {EventLine("PlayPropSound Bell delay 0.1")}},
      {[&] { player.AddCoins(10); }, {EventLine("AddCoins 10")}},
      {[&] { player.RemoveCoins(-3); }, {EventLine("RemoveCoins -3")}},
      {[&] { player.UpdateUI(); }, {EventLine("UpdateUI")}},
      {[&] { player.CoinsChanged(90, 110); }, {EventLine("CoinsChanged 90 => 110")}},
  };
  for (size_t i = 0; i < rows.size(); ++i) {
    log->Clear();
    rows[i].raise();
    EXPECT_EQ(log->Texts(), rows[i].lines) << "row " << i;
  }
}
