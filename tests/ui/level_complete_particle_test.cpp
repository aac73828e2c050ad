/*
 * Checks that one play call starts the particle systems their markers have listed and sounds one
 * pop for each. The fixture registers a single Pop sound, Marked builds an object with a system
 * and its marker, and Pops counts what was heard. The markers fill a shared static list on their
 * first frame, so the tests run a frame after building objects and before they expect anything to
 * play.
 */
#include "ui/level_complete_particle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/particles.h"
#include "tests/presentation/audio_test_support.h"

namespace {

struct LevelCompleteParticleTest : ::testing::Test {
  LevelCompleteParticleTest() {
    w.MakeService([](AudioManager& audio) {
      audio.globalAudioEvents.push_back(audio_test::Event("Pop", {audio_test::Clip("Pop", 0.3f)}));
    });
  }
  engine::ParticleSystem* Marked(const std::string& name) {
    engine::GameObject* go = engine::CreateGameObject(name);
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    go->AddComponent<LevelCompleteParticle>();
    return particles;
  }
  int Pops() {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise, so other clips leave the count alone.
    for (const std::string& clip : w.Played()) n += clip == "Pop";
    return n;
  }
  audio_test::AudioWorld w;
};

}  // namespace

TEST_F(LevelCompleteParticleTest, EveryMarkedSystemPlaysWithOnePopAndTheDestroyedOneLeaves) {
  engine::ParticleSystem* confetti = Marked("Confetti");
  engine::ParticleSystem* streamers = Marked("Streamers");
  engine::CreateGameObject("Plain")->AddComponent<LevelCompleteParticle>();  // nothing to list
  w.platform.RunFrames(1);  // the markers list their systems when they start
  ASSERT_EQ(LevelCompleteParticle::levelCompleteParticles().size(), 2u);

  engine::Destroy(streamers->gameObject());
  w.platform.RunFrames(1);
  LevelCompleteParticle::PlayLevelCompleteParticles();
  EXPECT_TRUE(confetti->isPlaying());
  EXPECT_EQ(Pops(), 1);
  EXPECT_EQ(LevelCompleteParticle::levelCompleteParticles().size(), 1u);
}

TEST_F(LevelCompleteParticleTest, ASystemGoneBeforeItsMarkerIsDroppedAtTheNextPlay) {
  engine::ParticleSystem* confetti = Marked("Confetti");
  engine::ParticleSystem* sparks = Marked("Sparks");
  w.platform.RunFrames(1);
  engine::Destroy(sparks);  // the system alone; its marker stays
  w.platform.RunFrames(1);
  // Two systems were listed and one is gone, so one pop and a list of one show that the play both
  // skips it and removes it.
  LevelCompleteParticle::PlayLevelCompleteParticles();
  EXPECT_TRUE(confetti->isPlaying());
  EXPECT_EQ(Pops(), 1);
  EXPECT_EQ(LevelCompleteParticle::levelCompleteParticles().size(), 1u);
}

TEST_F(LevelCompleteParticleTest, PopsComeWithinAFifthOfASecondAndAnEmptyListDoesNothing) {
  LevelCompleteParticle::PlayLevelCompleteParticles();
  EXPECT_EQ(Pops(), 0);
  for (int i = 0; i < 20; ++i) Marked("Confetti" + std::to_string(i));
  w.platform.RunFrames(1);
  LevelCompleteParticle::PlayLevelCompleteParticles();
  int delays = 0;
  for (const std::string& line : w.log->Texts()) {
    if (line.rfind("AudioManager: Playing [Pop]", 0) != 0) continue;
    // The offset 7 is the length of the text before the number, and stof stops at the closing
    // bracket.
    float delay = std::stof(line.substr(line.find("Delay [") + 7));
    EXPECT_GE(delay, 0.f);
    EXPECT_LE(delay, 0.2f);
    ++delays;
  }
  // Counting the matched lines keeps the range checks above from passing on a log without pops.
  EXPECT_EQ(delays, 20);
}
