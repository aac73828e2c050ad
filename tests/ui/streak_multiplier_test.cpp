/*
 * Tests a popup that shows a streak multiplier for a while, sounds when the value changes and
 * picks a font for it. The fixture sets up an audio service with three one-clip events, then a
 * popup with two labels that hides itself on creation. Sounds are judged from the log, which
 * Sounds() reads and empties, so each call reports what came after the previous clearing.
 * lastMultipler carries the value from pop to pop, and a change of activity sets it back to 1.
 */
#include "ui/streak_multiplier.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/alpha_group.h"
#include "core/events/event_manager.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/ui_widgets.h"
#include "presentation/audio_manager.h"
#include "tests/support/headless_game.h"

namespace {

class StreakMultiplierTest : public test_support::HeadlessGameTest {
 protected:
  StreakMultiplierTest() : HeadlessGameTest({.step = 0.25f}) {
    engine::GameObject* audioGo = engine::CreateGameObject("AudioManager");
    audioGo->SetActive(false);
    AudioManager* audio = audioGo->AddComponent<AudioManager>();
    for (const char* id :
         {"ZQ_SFX_OT_Strike_Low", "ZQ_SFX_OT_Strike_Medium", "ZQ_SFX_OT_Strike_High"}) {
      // The clip carries its event's id as name, so the name in the log tells which event was
      // played.
      auto clip = std::make_shared<engine::AudioClip>(id, 0.5f);
      audio->globalAudioEvents.push_back(
          std::make_shared<AudioManager::AudioEventInfo>(id, std::vector{clip}));
    }
    audioGo->SetActive(true);

    popupGo = engine::CreateGameObject("StreakMultiplier");
    popupGo->SetActive(false);
    popupGo->AddComponent<AlphaGroup>();
    streak =
        engine::CreateGameObject("Streak", popupGo->transform())->AddComponent<engine::Label>();
    number =
        engine::CreateGameObject("Number", popupGo->transform())->AddComponent<engine::Label>();
    popup = popupGo->AddComponent<StreakMultiplier>();
    popup->streakText = streak;
    popup->multiplierText = number;
    popupGo->SetActive(true);  // its creation hook hides it again
  }

  // Sounds started since the last call, by clip name.
  std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    const std::string head = "AudioManager: Playing [";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The name is the text between the prefix and the first closing bracket: "AudioManager:
    // Playing [ZQ_SFX_OT_Strike_Low]" gives "ZQ_SFX_OT_Strike_Low".
    for (const auto& t : log->Texts())
      if (t.rfind(head, 0) == 0) out.push_back(t.substr(head.size(), t.find(']') - head.size()));
    log->Clear();
    return out;
  }

  engine::GameObject* popupGo = nullptr;
  engine::Label* streak = nullptr;
  engine::Label* number = nullptr;
  StreakMultiplier* popup = nullptr;
};

}  // namespace

TEST_F(StreakMultiplierTest, StartsHiddenAndShowsForItsPopDuration) {
  EXPECT_FALSE(popupGo->activeSelf());
  EXPECT_EQ(number->alpha(), 0.f);
  popup->PopMultiplier(2);
  EXPECT_TRUE(popupGo->activeSelf());
  EXPECT_EQ(number->text, "x2");
  EXPECT_EQ(number->alpha(), 1.f);
  platform.RunSeconds(1.5f);
  popup->PopMultiplier(3);  // the pending hide is cancelled and scheduled anew
  // Now 3.25 s after the first pop but 1.75 s after the second, and still visible. At 2.25 s after
  // the second it is gone, so the display time counts from the latest pop.
  platform.RunSeconds(1.75f);
  EXPECT_TRUE(popupGo->activeSelf());
  EXPECT_EQ(number->text, "x3");
  platform.RunSeconds(0.5f);
  EXPECT_FALSE(popupGo->activeSelf());
  EXPECT_EQ(streak->alpha(), 0.f);
}

TEST_F(StreakMultiplierTest, SoundsOnlyWhenTheMultiplierChangesWithinAnActivity) {
  EventManager::ActivityEvents().RequestActivity("TellingTime");
  // Discards what the setup and the activity request logged, so that the next call reports the pop
  // alone.
  Sounds();
  popup->PopMultiplier(2);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"ZQ_SFX_OT_Strike_Low"}));
  popup->PopMultiplier(2);
  EXPECT_TRUE(Sounds().empty());
  popup->PopMultiplier(3);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"ZQ_SFX_OT_Strike_Medium"}));
  EventManager::ActivityEvents().RequestActivity("TellingTime");  // same activity: kept
  popup->PopMultiplier(3);
  EXPECT_TRUE(Sounds().empty());
  EventManager::ActivityEvents().RequestActivity("Pendulum");
  EXPECT_EQ(popup->lastMultipler, 1);
  Sounds();
  // 2 was sounded before, but the new activity has reset the remembered value to 1, so it counts
  // as a change again.
  popup->PopMultiplier(2);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"ZQ_SFX_OT_Strike_Low"}));
  popup->PopMultiplier(5);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"ZQ_SFX_OT_Strike_High"}));

  popup->PopMultiplier(4);  // no sound of its own, but remembered
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(number->text, "x4");
  EXPECT_EQ(popup->lastMultipler, 4);
}

TEST_F(StreakMultiplierTest, OneShowsNothingAndChangesNothing) {
  popup->PopMultiplier(2);
  // Outlasts the display time, so the popup is hidden before the pop of 1 and has to stay so. The
  // text and the remembered 2 must survive as well.
  platform.RunSeconds(3.f);
  log->Clear();
  popup->PopMultiplier(1);
  EXPECT_FALSE(popupGo->activeSelf());
  EXPECT_EQ(number->text, "x2");
  EXPECT_EQ(popup->lastMultipler, 2);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(StreakMultiplierTest, FontOfTheMultiplierElseTheFirst) {
  auto plain = std::make_shared<engine::FontAsset>(engine::FontAsset{"Plain"});
  auto gold = std::make_shared<engine::FontAsset>(engine::FontAsset{"Gold"});
  popup->PopMultiplier(2);
  EXPECT_EQ(number->font, nullptr);  // no fonts configured: unchanged
  // Each entry pairs a multiplier with a font: 3 finds gold, while 7 has no entry and falls back
  // to the first, plain. The label holds gold by then, so the fallback must really replace it.
  popup->multiplierFonts = {{"plain", 2, plain}, {"gold", 3, gold}};
  popup->PopMultiplier(3);
  EXPECT_EQ(number->font, gold);
  EXPECT_EQ(streak->font, gold);
  popup->PopMultiplier(7);
  EXPECT_EQ(number->font, plain);
}

TEST_F(StreakMultiplierTest, WithoutTheAudioServiceItStillPops) {
  engine::Destroy(AudioManager::Instance()->gameObject());
  // A frame runs so that the service is gone before the pop; text and remembered value must not
  // depend on it.
  platform.RunFrames(1);
  log->Clear();
  popup->PopMultiplier(2);
  EXPECT_EQ(number->text, "x2");
  EXPECT_EQ(popup->lastMultipler, 2);
  EXPECT_TRUE(Sounds().empty());
}
