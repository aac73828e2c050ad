// The written prompt of the telling-time room. For now the two texts and the panel, and the
// clearing that a level restart asks for.
#pragma once

#include <string>

#include "core/mono_singleton.h"

class TellingTimeText : public MonoSingleton<TellingTimeText> {
 public:
  static constexpr const char* GOTO = "GO TO";

  std::string prefixText;
  std::string mainText;
  bool backingPanelShown = false;

  // Both texts empty, panel hidden.
  void ClearTexts();
};
