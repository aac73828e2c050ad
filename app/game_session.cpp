/*
 * Sets up, steps and tears down one game, and supplies the random draws its drivers use. The
 * constructor hooks the error counter into the log before anything else, so errors from loading
 * the first scene count too. Quit runs once, whether called directly or by the destructor.
 */
#include "app/game_session.h"

#include <cmath>

#include "content/content.h"
#include "engine/log.h"
#include "engine/random.h"

class GameSession::ErrorCounter : public engine::LogSink {
 public:
  void Write(const engine::LogRecord& r) override {
    if (r.level == engine::LogLevel::Error) texts.push_back(r.text);
  }
  std::vector<std::string> texts;
};

GameSession::GameSession(uint32_t seed)
    : errors_(std::make_shared<ErrorCounter>()), driverRandom_(seed ^ 0x5eed5eedu) {
  engine::Log::AddSink(errors_);
  engine::Random::Seed(seed);
  world_ = std::make_unique<engine::World>();
  platform_ = std::make_unique<engine::HeadlessPlatform>(*world_);
  RegisterContent();
  LoadFirstScene();
}

GameSession::~GameSession() {
  Quit();
  // The platform was built on a reference to the world, so it goes first.
  platform_.reset();
  world_.reset();
  engine::Log::RemoveSink(errors_);
}

void GameSession::Quit() {
  if (quit_) return;
  quit_ = true;
  platform_->Quit();
}

uint64_t GameSession::FramesFor(double seconds) const {
  // Written as a negation so that NaN also gives 0 frames.
  if (!(seconds > 0.0)) return 0;
  // The small allowance absorbs rounding: a quotient of 300.00000001 gives 300 frames, not 301.
  const double frames = std::ceil(seconds / platform_->step() - 1e-4);
  return frames >= 1.8e19 ? UINT64_MAX : static_cast<uint64_t>(frames);
}

void GameSession::RunSeconds(double seconds) {
  const uint64_t frames = FramesFor(seconds);
  for (uint64_t i = 0; i < frames && !quitRequested(); ++i) Step();
}

int GameSession::errorsLogged() const { return static_cast<int>(errors_->texts.size()); }

const std::vector<std::string>& GameSession::errors() const { return errors_->texts; }

double Unit(std::mt19937& random) {
  // 24 random bits over 2^24: the largest result is 16777215/16777216, so 1 never comes up.
  return static_cast<double>(random() >> 8) / static_cast<double>(1u << 24);
}

int Between(std::mt19937& random, int low, int high) {
  if (high <= low) return low;
  const auto span = static_cast<uint32_t>(high - low) + 1u;
  return low + static_cast<int>(random() % span);
}

// A p of 0 or less draws nothing, leaving the source's sequence untouched.
bool Chance(std::mt19937& random, double p) { return p > 0.0 && Unit(random) < p; }
