#include "activities/day_night_cycler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "activities/texture_crossfader.h"
#include "activities/unlit_tinter.h"
#include "core/events/event_manager.h"
#include "core/game_object_extensions.h"
#include "core/level_item.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "presentation/background_music.h"
#include "tests/support/headless_game.h"

namespace {

constexpr float kHour = 3600.f;

float At(int h, int m, int s = 0) { return h * kHour + m * 60.f + s; }

// The room's sky as the scene holds it: sunrise 6:00, sunset 18:00, two hours of dawn and dusk,
// the sun and the moon from 80 degrees at rising to -80 at setting.
class DayNightCyclerTest : public test_support::HeadlessGameTest {
 protected:
  DayNightCyclerTest() : HeadlessGameTest({.step = 0.1f, .seed = 1}) {
    music = engine::CreateGameObject("BackgroundMusic")->AddComponent<BackgroundMusic>();
    engine::GameObject* scenery = engine::CreateGameObject("Scenery");
    scenery->SetActive(false);
    tinter = scenery->AddComponent<UnlitTinter>();
    tinter->shaderName = "Unlit/Tint";
    tinter->color1 = engine::Color::white();
    tinter->color2 = engine::Color(1, 0.5f, 0, 1);
    tinter->color3 = engine::Color(0, 0, 0.5f, 1);
    hills = std::make_shared<engine::Material>("Hills");
    hills->SetShaderName("Unlit/Tint");
    engine::CreateGameObject("Hill", scenery->transform())
        ->AddComponent<engine::MeshRenderer>()
        ->SetSharedMaterial(hills);
    scenery->SetActive(true);

    auto floorMaterial = std::make_shared<engine::Material>("Floor");
    floor = engine::CreateGameObject("Floor")->AddComponent<engine::MeshRenderer>();
    floor->SetSharedMaterial(floorMaterial);
    sun = engine::CreateGameObject("SunPivot")->transform();
    moon = engine::CreateGameObject("MoonPivot")->transform();

    engine::GameObject* go = engine::CreateGameObject("Sky");
    go->SetActive(false);
    source = go->AddComponent<engine::AudioSource>();
    source->SetVolume(0.8f);
    source->SetLoop(true);
    auto skyMaterial = std::make_shared<engine::Material>("Sky");
    skyMaterial->SetFloat("_Blend", 0.f);
    sky = go->AddComponent<engine::MeshRenderer>();
    sky->SetSharedMaterial(skyMaterial);
    go->AddComponent<TextureCrossfader>();
    cycler = go->AddComponent<DayNightCycler>();
    cycler->sunPivot = sun;
    cycler->moonPivot = moon;
    cycler->sunRiseAngle = 80.f;
    cycler->sunSetAngle = -80.f;
    cycler->tinter = tinter;
    cycler->floorMeshRenderer = floor;
    cycler->dayAmbienceSounds = {day};
    cycler->nightAmbienceSounds = {night};
    go->SetActive(true);
  }
  void Show(float seconds) { EventManager::ClockEvents().UpdateTime(seconds); }
  float SkyBlend() { return sky->material()->GetFloat("_Blend"); }
  float FloorValue() { return floor->material()->GetColor("_Color").r; }
  static float Turn(engine::Transform* pivot) {
    return engine::Mathf::DeltaAngle(0.f, pivot->localEulerAngles().z);
  }

  engine::AudioClipPtr day = std::make_shared<engine::AudioClip>("Day", 10.f);
  engine::AudioClipPtr night = std::make_shared<engine::AudioClip>("Night", 4.f);
  BackgroundMusic* music = nullptr;
  UnlitTinter* tinter = nullptr;
  std::shared_ptr<engine::Material> hills;
  engine::MeshRenderer* floor = nullptr;
  engine::MeshRenderer* sky = nullptr;
  engine::Transform* sun = nullptr;
  engine::Transform* moon = nullptr;
  engine::AudioSource* source = nullptr;
  DayNightCycler* cycler = nullptr;
};

}  // namespace

TEST_F(DayNightCyclerTest, TheSkyPhasesRunFromDawnThroughDayAndDuskToANightAcrossMidnight) {
  struct Case {
    float time, blend, floor;
    bool dayAmbience;
  };
  const Case cases[] = {
      {At(5, 0), 2.f, 0.7f, true},        {At(6, 0), 1.f, 0.85f, true},
      {At(7, 0), 0.f, 1.f, true},         {At(7, 0, 1), 0.f, 1.f, true},
      {At(12, 0), 0.f, 1.f, true},        {At(16, 59, 59), 0.f, 1.f, true},
      {At(17, 0), 0.f, 1.f, true},        {At(18, 0), 1.f, 0.85f, true},
      {At(19, 0), 2.f, 0.7f, true},       {At(19, 0, 1), 2.f, 0.7f, false},
      {At(23, 59, 59), 2.f, 0.7f, false}, {0.f, 2.f, 0.7f, false},
      {At(4, 59, 59), 2.f, 0.7f, false},  {At(24 + 12, 0), 0.f, 1.f, true},  // the next day's noon
      {-At(12, 0), 0.f, 1.f, true},  // a time before the start reads as the day before's
  };
  for (const Case& c : cases) {
    source->SetClip(nullptr);
    Show(c.time);
    EXPECT_NEAR(SkyBlend(), c.blend, 1e-3f) << c.time;
    EXPECT_NEAR(FloorValue(), c.floor, 1e-3f) << c.time;
    EXPECT_EQ(source->clip(), c.dayAmbience ? day : night) << c.time;
  }
  Show(At(18, 0));  // dusk: halfway from the day's tint to the evening's
  EXPECT_EQ(hills->GetColor("_Tint"), engine::Color(1, 0.5f, 0, 1));
  Show(At(0, 0));
  EXPECT_EQ(hills->GetColor("_Tint"), engine::Color(0, 0, 0.5f, 1));
}

TEST_F(DayNightCyclerTest, TheSunCrossesTheDayAndTheMoonTheNightPastMidnight) {
  struct Case {
    float time, sunTurn, moonTurn;
  };
  const Case cases[] = {
      {At(6, 0), 80.f, -80.f},  {At(12, 0), 0.f, -80.f},   {At(18, 0), -80.f, -80.f},
      {At(19, 0), -80.f, 80.f}, {At(21, 30), -80.f, 40.f}, {At(0, 0), -80.f, 0.f},
      {At(3, 0), -80.f, -48.f}, {At(5, 0), -80.f, -80.f},  {At(5, 30), -80.f, -80.f},
  };
  EXPECT_FLOAT_EQ(cycler->nightLength(), 10.f * kHour);
  for (const Case& c : cases) {
    Show(c.time);
    EXPECT_NEAR(Turn(sun), c.sunTurn, 1e-2f) << c.time;
    EXPECT_NEAR(Turn(moon), c.moonTurn, 1e-2f) << c.time;
  }
}

TEST_F(DayNightCyclerTest, TheAmbienceSwapsPhaseListsAtTheSamePlaceAndStaysWithinOne) {
  Show(At(12, 0));
  EXPECT_EQ(source->clip(), day);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_TRUE(music->isPaused);  // the ambience takes over from the music
  platform.RunSeconds(5.05f);
  const float at = source->time();
  ASSERT_GT(at, 4.5f);
  Show(At(14, 0));  // still day: nothing changes
  EXPECT_EQ(source->time(), at);
  Show(At(22, 0));
  EXPECT_EQ(source->clip(), night);
  EXPECT_NEAR(source->time(), std::fmod(at, 4.f), 1e-4f);
  Show(At(12, 0));
  EXPECT_EQ(source->clip(), day);
}

TEST_F(DayNightCyclerTest, AFadeInStopsAFadeOutAndAFadeOutStopsAFadeIn) {
  Show(At(12, 0));
  EventManager::ActivityEvents().LevelCompleted("TellingTime", nullptr, 50, 3);
  platform.RunFrames(2);
  EXPECT_NEAR(source->volume(), 0.4f, 1e-4f);
  EventManager::ActivityEvents().LevelSelected(LevelItem{});
  EXPECT_FALSE(cycler->doFadeout);
  platform.RunFrames(1);
  EXPECT_NEAR(source->volume(), 0.6f, 1e-4f);  // rising, not held where it was
  EventManager::ActivityEvents().LevelCompleted("TellingTime", nullptr, 50, 3);
  EXPECT_FALSE(cycler->doFadeIn);
  platform.RunFrames(4);
  EXPECT_EQ(source->volume(), 0.f);
  EXPECT_FALSE(cycler->doFadeout);
  EventManager::ActivityEvents().LevelCelebrationCompleted("TellingTime", nullptr, 50, 3);
  platform.RunFrames(5);
  EXPECT_NEAR(source->volume(), 0.8f, 1e-4f);
  EXPECT_FALSE(cycler->doFadeIn);
}

TEST_F(DayNightCyclerTest, ASceneChangeResumesTheMusicAndFadesTheAmbienceOut) {
  Show(At(12, 0));
  ASSERT_TRUE(music->isPaused);
  EventManager::SceneEvents().ChangeScene("Study");
  EXPECT_FALSE(music->isPaused);
  EXPECT_TRUE(cycler->doFadeout);
  Show(At(12, 0));
  music->PauseBGMusic();
  cycler->SetEnabled(false);  // a disabled cycler hands back to the music and listens no more
  EXPECT_FALSE(music->isPaused);
  source->SetClip(nullptr);
  Show(At(22, 0));
  EXPECT_EQ(source->clip(), nullptr);
}

TEST(DayNightCyclerSetUp, MissingRequiredReferencesAreReportedAndNothingBreaks) {
  test_support::HeadlessGame game;
  auto* cycler = engine::CreateGameObject("Sky")->AddComponent<DayNightCycler>();
  EXPECT_TRUE(game.log->Contains("DayNightCycler: The tinter is missing."));
  EXPECT_TRUE(game.log->Contains("DayNightCycler: The floor mesh renderer is missing."));
  EventManager::ClockEvents().UpdateTime(At(12, 0));
  game.platform.RunFrames(2);
  EXPECT_EQ(cycler->audioSource.get(), nullptr);
}

TEST_F(DayNightCyclerTest, TheSameTimeAgainPutsBackTheSkyTheFloorAndThePivotsChangedSince) {
  Show(At(12, 0));
  platform.RunFrames(1);
  sky->material()->SetFloat("_Blend", 1.5f);
  floor->material()->SetColor("_Color", engine::Color::black());
  hills->SetColor("_Tint", engine::Color::black());
  GameObjectExtensions::TurnToLocalZ(sun, 33.f);
  GameObjectExtensions::TurnToLocalZ(moon, 33.f);
  Show(At(12, 0));
  EXPECT_EQ(SkyBlend(), 0.f);
  EXPECT_NEAR(FloorValue(), 1.f, 1e-6f);
  EXPECT_EQ(hills->GetColor("_Tint"), engine::Color::white());
  EXPECT_NEAR(Turn(sun), 0.f, 1e-2f);
  EXPECT_NEAR(Turn(moon), -80.f, 1e-2f);

  // A floor given a new material is darkened like the old one.
  auto fresh = std::make_shared<engine::Material>("Floor2");
  floor->SetSharedMaterial(fresh);
  Show(At(12, 0));
  EXPECT_NEAR(FloorValue(), 1.f, 1e-6f);
}

TEST_F(DayNightCyclerTest, EveryTimeUpdateDrawsTheAmbienceAfreshEvenForTheSameTime) {
  // The draw of the ambience clip is part of the game's random sequence.
  cycler->dayAmbienceSounds = {day, std::make_shared<engine::AudioClip>("Day2", 10.f)};
  engine::Random::Seed(9);
  for (int i = 0; i < 5; ++i) Show(At(12, 0));
  const float next = engine::Random::Value();
  engine::Random::Seed(9);
  for (int i = 0; i < 5; ++i) (void)engine::Random::Range(0, 2);
  EXPECT_EQ(engine::Random::Value(), next);
}
