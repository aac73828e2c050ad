// The pop-up that shows the streak multiplier after a task is paid, with a font and a sound per
// multiplier. The sound plays only when the multiplier changes within one activity.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/reward_widgets.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

class AlphaGroup;

class StreakMultiplier : public StreakPopUp {
 public:
  struct MultiplierFont {
    std::string name;  // a label for the editor
    int multiplier = 0;
    engine::FontAssetPtr fontAsset;
  };

  static const std::map<int, std::string>& multipliersToAudioId();

  void PopMultiplier(int multiplier) override;
  void Show();
  void Hide();
  void OnActivityChanged(const std::string& activityName);
  void ApplyMultiplierFont(int multiplier);

  engine::Ref<engine::Label> streakText;
  engine::Ref<engine::Label> multiplierText;
  float popDuration = 2.f;
  std::vector<MultiplierFont> multiplierFonts;
  engine::Ref<AlphaGroup> alphaGroup;
  std::string lastActivity;
  int lastMultipler = 1;

 protected:
  void Awake() override;
  void OnDestroy() override;
};
