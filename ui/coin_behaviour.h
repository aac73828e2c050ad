// The coin counter of the heads-up display: it counts from the number shown to the purse total
// whenever the purse asks the display to refresh, with a bar of the progress towards the next
// armour piece and its complement.
#pragma once

#include "core/interpolator.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

enum class EOutfitLocations;

class CoinBehaviour : public engine::Component {
 public:
  // Counts from the shown number to the purse total (nothing when they are equal).
  void UpdateUI();
  // Shows the purse total at once.
  void SetCoinsToCurrent();
  // One step of the count: `coins` rounded up becomes the shown number.
  void AnimateCoins(float coins, bool finished);
  // A new armour piece: the bar restarts from its threshold.
  void OnOutfitPartUnlocked(EOutfitLocations location);

  // The shown number of a count value: rounded up; non-finite values show the smallest integer,
  // finite ones beyond the integers stop at their ends.
  static int ToShownCoins(float coins);

  float calcAnimationDuration = 1.5f;
  Interpolator calcAnimationInterpolator = Interpolator::Linear;
  engine::Ref<engine::Image> synaptocoinBar;
  engine::Ref<engine::Image> synaptocoinBarAlt;
  engine::Ref<engine::Label> coinText;  // its own object's, taken on creation
  int currCoins = 0;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  void ShowCoins(int coins);
};
