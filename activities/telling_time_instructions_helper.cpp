#include "activities/telling_time_instructions_helper.h"

#include "engine/time.h"
#include "ui/repeat_instruction_button.h"

// A repeat pressed on the HUD restarts the idle interval of the helper, when there is one.
[[maybe_unused]] static const bool kRestartsOnRepeat =
    (RepeatInstructionButton::SetRepeatAction([] {
       if (TellingTimeInstructionsHelper::Exists())
         TellingTimeInstructionsHelper::Instance()->ResetCounter();
     }),
     true);

void TellingTimeInstructionsHelper::ResetCounter() { lastInstructionTime = engine::Time::time(); }
