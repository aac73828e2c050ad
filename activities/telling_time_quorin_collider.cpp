/*
 * Chooses the tap's effect from the runtime type of the last activity's current level; with no
 * activity or level the cast gives null and the tap goes on to the instruction replay.
 */
#include "activities/telling_time_quorin_collider.h"

#include "activities/activity_manager.h"
#include "activities/free_style_level.h"
#include "activities/level_press_to_start_tt.h"
#include "ui/repeat_instruction_button.h"

void TellingTimeQuorinCollider::TriggerInteration() {
  Activity* last =
      ActivityManager::Exists() ? ActivityManager::Instance()->GetLastActivity() : nullptr;
  if (dynamic_cast<FreeStyleLevel*>(last ? last->GetCurrentLevel() : nullptr)) {
    if (LevelPressToStartTT* start = LevelPressToStartTT::Instance()) start->StartGame();
    // Free play ends here even when no start screen exists.
    return;
  }
  if (RepeatInstructionButton::Exists()) RepeatInstructionButton::Instance()->RepeatInstruction();
}
