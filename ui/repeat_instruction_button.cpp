#include "ui/repeat_instruction_button.h"

#include "activities/telling_time_instructions_helper.h"
#include "engine/log.h"

void RepeatInstructionButton::RepeatInstruction() {
  engine::Log::Notice("Repeat instrucion");
  if (TellingTimeInstructionsHelper::Exists())
    TellingTimeInstructionsHelper::Instance()->ResetCounter();
}
