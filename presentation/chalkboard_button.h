// One of the study's animated chalkboard buttons, which the study's controller starts in chains
// and stops. For now only whether it plays and whether it starts its chain.
#pragma once

#include "engine/component.h"

class ChalkboardButton : public engine::Component {
 public:
  bool first = false;  // editor data: starts its chain

  bool IsFirst() const { return first; }
  bool IsPlaying() const { return playing; }
  void Play() { playing = true; }
  void Stop() { playing = false; }

  bool playing = false;
};
