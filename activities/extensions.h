// Small per-frame helpers shared by the dial widgets.
#pragma once

#include <functional>

#include "engine/routine.h"
#include "engine/world.h"

class Extensions {
 public:
  // A routine for the caller to run: eases from aa to zz over `duration` scaled seconds
  // (smoothstep), calling `vary` every frame and with exactly zz at the first frame at or after
  // the end.
  static engine::Routine Tweeng(float duration, std::function<void(float)> vary, float aa,
                                float zz);

  // Whether an editor template slot holds a template (a name or a build step).
  static bool IsSet(const engine::Template& t) { return t.build || !t.name.empty(); }
};
