#include "ui/repeat_instruction_button.h"

#include "engine/log.h"

namespace {
// Constant-initialised, so an install from another file's static initialiser always sticks.
RepeatInstructionButton::RepeatAction repeatAction = nullptr;
}  // namespace

void RepeatInstructionButton::SetRepeatAction(RepeatAction action) { repeatAction = action; }

void RepeatInstructionButton::RepeatInstruction() {
  engine::Log::Notice("Repeat instrucion");
  if (repeatAction) repeatAction();
}
