#include "engine/time.h"

#include "engine/world.h"

namespace engine {

namespace {
const TimeState& T() { return World::Get().time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::time() { return static_cast<float>(T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtimeSinceStartup); }
double Time::timeAsDouble() { return T().time; }
double Time::unscaledTimeAsDouble() { return T().unscaledTime; }
uint64_t Time::frameCount() { return T().frameCount; }
float Time::timeScale() { return T().timeScale; }
void Time::SetTimeScale(float scale) { World::Get().time().timeScale = scale < 0.f ? 0.f : scale; }
int Time::targetFrameRate() { return T().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { World::Get().time().targetFrameRate = fps; }

void Application::Quit() { World::Get().RequestQuit(); }
bool Application::isQuitting() { return World::Current() && World::Current()->quitRequested(); }

}  // namespace engine
