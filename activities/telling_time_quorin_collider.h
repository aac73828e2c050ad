// The guide as a tap target in the telling-time room: a tap replays the instruction, or in free
// play presses the level menu's start. It plays no tap sound of its own.
#pragma once

#include "presentation/interactive_object.h"

class TellingTimeQuorinCollider : public InteractiveObject {
 public:
  void TriggerInteration() override;
};
