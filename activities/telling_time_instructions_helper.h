// Repeats the instruction when the child has done nothing for a while. For now the idle
// interval's restart, which a level restart and the repeat button ask for.
#pragma once

#include "core/mono_singleton.h"

class TellingTimeInstructionsHelper : public MonoSingleton<TellingTimeInstructionsHelper> {
 public:
  float lastInstructionTime = 0.f;

  // The idle interval starts again now.
  void ResetCounter();

 protected:
  bool ShouldPersistOnLoad() const override { return false; }
};
