#include "activities/telling_time_text.h"

void TellingTimeText::ClearTexts() {
  prefixText.clear();
  mainText.clear();
  backingPanelShown = false;
}
