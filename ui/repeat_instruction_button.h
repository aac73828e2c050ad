// The HUD's repeat-instruction button. For now the repeat request, which restarts the idle
// interval of the instructions helper.
#pragma once

#include "core/mono_singleton.h"

class RepeatInstructionButton : public MonoSingleton<RepeatInstructionButton> {
 public:
  void RepeatInstruction();

  // The instructions helper (a layer above) restarts its idle interval on a repeat; it installs
  // this when its code is in the program. The action acts only while a helper exists.
  using RepeatAction = void (*)();
  static void SetRepeatAction(RepeatAction action);
};
