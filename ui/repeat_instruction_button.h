// The HUD's repeat-instruction button. For now the repeat request, which restarts the idle
// interval of the instructions helper.
#pragma once

#include "core/mono_singleton.h"

class RepeatInstructionButton : public MonoSingleton<RepeatInstructionButton> {
 public:
  void RepeatInstruction();
};
