/*
 * Drives a session with random gestures until its game time is used up or the game quits. Each
 * gesture is scripted ahead in one go, with its later moves and release set for coming frames,
 * while the loop keeps stepping one frame at a time. The next gesture waits until the current one
 * has ended. All draws come from the session's driver source, so adding or reordering one changes
 * every gesture after it.
 */
#include "app/random_input.h"

#include <algorithm>
#include <cmath>

#include "app/game_session.h"
#include "engine/input.h"
#include "engine/math.h"

namespace {

// Anywhere on the screen, though half the time where the room's clock face is: the middle.
engine::Vector2 AnywhereOnScreen(std::mt19937& random) {
  // At least 1, so that width - 1 and height - 1 stay valid upper bounds even for a screen without
  // a size.
  const int width = std::max(1, engine::Screen::width());
  const int height = std::max(1, engine::Screen::height());
  if (Chance(random, 0.5))
    return {static_cast<float>(Between(random, 0, width - 1)),
            static_cast<float>(Between(random, 0, height - 1))};
  // On a 1280 by 720 screen reach is 240, giving x from 400 to 880 and y from 120 to 600.
  const int reach = std::min(width, height) / 3;
  return {static_cast<float>(width / 2 + Between(random, -reach, reach)),
          static_cast<float>(height / 2 + Between(random, -reach, reach))};
}

}  // namespace

RandomInputReport RunRandomInput(GameSession& session, double seconds) {
  RandomInputReport report;
  std::mt19937& random = session.driverRandom();
  engine::ScriptedInput& input = session.input();
  // Counted from the session's current frame, so frames already run do not shorten the stretch.
  const uint64_t last = session.frame() + session.FramesFor(seconds);
  uint64_t nextAction = session.platform().nextFrame() + Between(random, 5, 20);
  while (session.frame() < last && !session.quitRequested()) {
    const uint64_t frame = session.platform().nextFrame();
    if (frame >= nextAction) {
      // Shares out of 100: 45 taps, 30 drags, 10 back presses and 15 tilts.
      const int roll = Between(random, 1, 100);
      uint64_t busyUntil = frame;
      if (roll <= 45) {
        // A tap, now and then with a second finger at the same time.
        input.Press(frame, AnywhereOnScreen(random));
        busyUntil = frame + Between(random, 1, 6);
        input.Release(busyUntil);
        if (Chance(random, 0.1)) {
          input.Press(frame, AnywhereOnScreen(random), 1);
          input.Release(busyUntil, 1);
        }
        ++report.taps;
      } else if (roll <= 75) {
        // A drag along a wobbly line.
        const engine::Vector2 from = AnywhereOnScreen(random);
        const engine::Vector2 to = AnywhereOnScreen(random);
        const int steps = Between(random, 3, 45);
        input.Press(frame, from);
        for (int i = 1; i <= steps; ++i) {
          // With 3 steps from frame 100 the moves fall on frames 101 to 103 and the release on
          // 104, so the next action starts between 107 and 134. The wobble applies to the last
          // point too, so the drag ends within 15 pixels of its target on each axis.
          engine::Vector2 p =
              engine::Vector2::LerpUnclamped(from, to, static_cast<float>(i) / steps);
          p.x += static_cast<float>(Between(random, -15, 15));
          p.y += static_cast<float>(Between(random, -15, 15));
          input.MoveTo(frame + i, p);
        }
        busyUntil = frame + steps + 1;
        input.Release(busyUntil);
        ++report.drags;
      } else if (roll <= 85) {
        input.KeyPress(frame, engine::KeyCode::Escape);  // the device's back button
        busyUntil = frame + 1;
        ++report.backPresses;
      } else {
        const float g = 9.81f;
        // x and y reach up to g either way, while z stays between -g and 0. The tilt holds no
        // finger down, so busyUntil stays at this frame.
        input.SetAcceleration(frame, engine::Vector3(static_cast<float>(Unit(random) * 2 - 1) * g,
                                                     static_cast<float>(Unit(random) * 2 - 1) * g,
                                                     -static_cast<float>(Unit(random)) * g));
        ++report.tilts;
      }
      // A busy child: the next action a tenth of a second to a second later.
      nextAction = busyUntil + Between(random, 3, 30);
    }
    session.Step();
  }
  report.errorsLogged = session.errorsLogged();
  report.frames = session.frame();
  report.gameSeconds = session.gameSeconds();
  return report;
}

void PrintRandomInputSummary(const RandomInputReport& report, std::FILE* out) {
  std::fprintf(out,
               "Random input: %d taps, %d drags, %d back presses and %d tilts in %.1f s of "
               "game time\n",
               report.taps, report.drags, report.backPresses, report.tilts, report.gameSeconds);
  std::fprintf(out, "input taps %d\n", report.taps);
  std::fprintf(out, "input drags %d\n", report.drags);
  std::fprintf(out, "input back-presses %d\n", report.backPresses);
  std::fprintf(out, "input tilts %d\n", report.tilts);
  std::fprintf(out, "input errors-logged %d\n", report.errorsLogged);
  std::fprintf(out, "input game-seconds %.1f\n", report.gameSeconds);
  // The cast matches %llu, since uint64_t may be a different type on some platforms.
  std::fprintf(out, "input frames %llu\n", static_cast<unsigned long long>(report.frames));
  std::fflush(out);
}
