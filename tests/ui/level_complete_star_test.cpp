/*
 * Drives one star through delay, fill, chime and flash by stepping a simulated clock, then reads
 * the images and the audio log. The fixture wires a star to its own fill image and to a child
 * flash image with a fade and a scale transition. Fill takes the target amount, the fill time, the
 * delay before it and whether to flash at the end. Times are multiples of the quarter-second step,
 * so each check lands on a known frame.
 */
#include "ui/level_complete_star.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/presentation/audio_test_support.h"
#include "ui/fade_in.h"
#include "ui/scale_in.h"

namespace {

struct LevelCompleteStarTest : ::testing::Test {
  LevelCompleteStarTest() {
    w.MakeService([](AudioManager& audio) {
      audio.globalAudioEvents.push_back(
          audio_test::Event("CorrectChime", {audio_test::Clip("Chime", 0.5f)}));
    });
    engine::GameObject* go = engine::CreateGameObject("Star");
    star = go->AddComponent<LevelCompleteStar>();
    fill = go->AddComponent<engine::Image>();
    engine::GameObject* flashGo = engine::CreateGameObject("Flash", go->transform());
    flash = flashGo->AddComponent<engine::Image>();
    auto* fade = flashGo->AddComponent<FadeIn>();
    fade->transitionTimeOut = 0.5f;
    auto* scale = flashGo->AddComponent<ScaleIn>();
    // Longer than the fade on purpose: with 0.5 and 0.75 a test can tell which of the two decides
    // when the flash is hidden.
    scale->transitionTimeOut = 0.75f;
    star->fillImage = fill;
    star->flashImage = flash;
    star->flashImageFadeOut = fade;
    star->flashImageScaleOut = scale;
  }
  // The start delay of the chime, as its source logged it; "" when it did not sound.
  std::string ChimeDelay() {
    // Returns the text between the brackets of the first chime line, so a logged delay of 0.9
    // comes back as "0.9" and is compared as text, not as a number.
    for (const std::string& line : w.log->Texts())
      if (line.rfind("AudioManager: Playing [Chime]", 0) == 0)
        return line.substr(line.find("Delay [") + 7,
                           line.find("]. FadeIn") - line.find("Delay [") - 7);
    return "";
  }
  bool FlashShown() const { return flash->gameObject()->activeSelf(); }

  audio_test::AudioWorld w;  // a quarter-second step
  LevelCompleteStar* star = nullptr;
  engine::Image* fill = nullptr;
  engine::Image* flash = nullptr;
};

}  // namespace

TEST_F(LevelCompleteStarTest, FillsAfterItsDelayChimesJustBeforeFullThenFlashes) {
  // A leftover amount, to show that Fill empties the image at once and does not wait for its
  // delay.
  fill->fillAmount = 0.7f;
  star->Fill(1.f, 1.f, 0.5f, true);
  EXPECT_EQ(fill->fillAmount, 0.f);
  EXPECT_FALSE(FlashShown());
  w.platform.RunSeconds(0.25f);
  EXPECT_EQ(ChimeDelay(), "");
  w.platform.RunSeconds(0.25f);  // the fill begins
  // The sound is queued as the fill begins, with a start delay of 1 - 0.1 = 0.9 s, so it is heard
  // a tenth of a second before the star is full.
  EXPECT_EQ(ChimeDelay(), "0.9");
  w.platform.RunSeconds(0.5f);
  EXPECT_NEAR(fill->fillAmount, 0.5f, 1e-4f);
  EXPECT_FALSE(FlashShown());
  w.platform.RunSeconds(0.5f);
  EXPECT_EQ(fill->fillAmount, 1.f);
  EXPECT_TRUE(FlashShown());
  w.platform.RunSeconds(0.5f);
  EXPECT_TRUE(FlashShown());  // the longer of the two flash transitions is 0.75 s
  w.platform.RunSeconds(0.25f);
  EXPECT_FALSE(FlashShown());
}

TEST_F(LevelCompleteStarTest, AShortFillChimesAtOnceAndAPartFillNeedNotFlash) {
  star->Fill(0.5f, 0.05f, 0.f, false);
  w.platform.RunSeconds(0.5f);
  // A fill of 0.05 s is shorter than the chime's 0.1 s lead, so the delay stops at 0 and does not
  // go negative.
  EXPECT_EQ(ChimeDelay(), "0");
  EXPECT_EQ(fill->fillAmount, 0.5f);
  EXPECT_FALSE(FlashShown());
}

TEST_F(LevelCompleteStarTest, ClearStopsAPendingFill) {
  star->Fill(1.f, 1.f, 0.5f, true);
  w.platform.RunSeconds(0.25f);
  star->Clear();
  // At the clear 0.25 s of delay and 1 s of fill were left, so 2 s would be enough for a surviving
  // fill to reach 1 and log its chime.
  w.platform.RunSeconds(2.f);
  EXPECT_EQ(fill->fillAmount, 0.f);
  EXPECT_EQ(ChimeDelay(), "");
  EXPECT_FALSE(FlashShown());
}
