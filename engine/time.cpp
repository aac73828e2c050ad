/*
 * Changes to the clock and quit requests go through World::Get, which aborts without a world.
 */
#include "engine/time.h"

#include <cstdlib>

#include "engine/world.h"

namespace engine {

void Time::NoWorld() {
  World::Get();  // reports the missing world and aborts
  // Keeps the [[noreturn]] promise should Get return.
  std::abort();
}

void Time::SetTimeScale(float scale) { World::Get().time().timeScale = scale < 0.f ? 0.f : scale; }
void Time::SetTargetFrameRate(int fps) { World::Get().time().targetFrameRate = fps; }

void Application::Quit() { World::Get().RequestQuit(); }
// Without a world this answers false instead of aborting.
bool Application::isQuitting() { return World::Current() && World::Current()->quitRequested(); }

}  // namespace engine
