// The game's sounds as the audio service holds them after the start-up: every sound the
// telling-time room, its levels, the start screen and the HUD ask for by name is there, with a
// length to time the next step by.
#include "content/audio_catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "content/content.h"
#include "core/globals.h"
#include "core/scenes.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "tests/support/headless_game.h"

namespace {

std::vector<std::string> SoundsTheGameAsksFor() {
  std::vector<std::string> ids = {
      // Telling-time levels and their help.
      "AudienceApplause", "WrongAnswerSound", "AssistanceRequired", "TutorialRequired",
      "TellingTimeRemoveIndicators", "TellingTimeRemoveText", "FullRotationHelper",
      // Free play and the guide.
      "TTFreePlayIntro", "PressPlayToStart", "Motivational", "WrongAnswerMotivational",
      // Start screen, HUD, curtains, celebration and streaks.
      Globals::START_LEVEL_AUDIO_ID, Globals::UI_MOVE_IN_AUDIO_ID, Globals::CURTAIN_WOOSH_AUDIO_ID,
      Globals::CELEBRATIONS_MUSIC_AUDIO_ID, "ZQ_SFX_OT_Strike_Low", "ZQ_SFX_OT_Strike_Medium",
      "ZQ_SFX_OT_Strike_High",
      // The rooms' announcements during a scene change.
      "SceneStudy", "TransitionStudy", "SceneTellingTime", "TransitionTellingTime",
      "SceneExperienceTime", "TransitionExperienceTime", "SceneRelativity", "TransitionRelativity",
      // Rewards: stars, confetti, the coin feed and the prop sound it answers.
      "CorrectChime", "Pop", "LevitationFX", "BrainFeed", "Propulsion",
      // A tap the tutorial layer refuses.
      "UI_Deny", "TutorialInterrupted",
      // The room outside the window.
      "TT_Ambience_Day_01", "TT_Ambience_Day_02", "TT_Ambience_Night_01", "TT_LightSwitch",
      "TT_Owl", "TT_Birds", "TT_Biplane", "TT_Hedgehog", "TT_TrainLeft", "TT_TrainRight",
      "TT_DreamBubble", "TT_LightSwitcher",
      // Music.
      AudioCatalogue::MUSIC_INTRO, AudioCatalogue::MUSIC_DEFAULT,
      AudioCatalogue::MUSIC_TELLING_TIME};
  for (const auto& [coins, fanfare] : Globals::SYN_THRESHOLDS) ids.push_back(fanfare);
  for (int hour = 0; hour < 24; ++hour) ids.push_back("TimeHour_" + std::to_string(hour));
  for (const auto& [level, id] : Globals::LEVEL_TO_AUDIO_KEY_LOOKUP) ids.push_back(id);
  for (int level = 1; level <= 17; ++level) {
    char id[32];
    std::snprintf(id, sizeof id, "%s%02d", AudioCatalogue::TUTORIAL_VOICE_PREFIX, level);
    ids.push_back(id);
  }
  return ids;
}

}  // namespace

TEST(ContentAudio, EverySoundTheGameAsksForIsThereWithALength) {
  test_support::HeadlessGame game({.seed = 5});
  auto& [world, platform, log] = game;
  RegisterContent();
  engine::SceneManager::LoadScene(Scenes::Shared_Code, engine::LoadSceneMode::Additive);
  ASSERT_TRUE(AudioManager::Exists());
  AudioManager* audio = AudioManager::Instance();
  EXPECT_TRUE(audio->HasLoadedGroup(AudioCatalogue::TELLING_TIME_GROUP));

  for (const std::string& id : SoundsTheGameAsksFor()) {
    engine::AudioClipPtr clip = audio->GetGlobalClip(id);
    if (!clip) {
      // Events of several takes are found by their id when played.
      EXPECT_GT(audio->PlaySfx(id), 0.f) << id;
      continue;
    }
    EXPECT_GT(clip->length(), 0.f) << id;
  }
  EXPECT_FALSE(log->ContainsSubstring("Unable to find Audio Event with ID"));
}
