/*
 * Keeps a label and two progress images in line with the purse. UpdateUI counts over time from
 * currCoins to the total, while SetCoinsToCurrent jumps there at once, on enabling and when an
 * outfit part is unlocked. Both go through ShowCoins, which writes the images and the label and
 * records the number shown.
 */
#include "ui/coin_behaviour.h"

#include <cmath>
#include <limits>
#include <string>

#include "core/events/event_manager.h"
#include "core/monobehaviours_extensions.h"
#include "core/player_status.h"
#include "engine/log.h"
#include "presentation/outfit_manager.h"

void CoinBehaviour::Awake() { coinText = GetComponent<engine::Label>(); }

void CoinBehaviour::OnEnable() {
  EventManager::PlayerEvents().UpdateUIEvent.Add(this, &CoinBehaviour::UpdateUI);
  OutfitManager::OnLocationUnlocked().Add(this, &CoinBehaviour::OnOutfitPartUnlocked);
  SetCoinsToCurrent();
}

void CoinBehaviour::OnDisable() {
  EventManager::PlayerEvents().UpdateUIEvent.Remove(this, &CoinBehaviour::UpdateUI);
  OutfitManager::OnLocationUnlocked().Remove(this, &CoinBehaviour::OnOutfitPartUnlocked);
}

// OnEnable has already shown the total, so this counts only if the purse has changed since.
void CoinBehaviour::Start() { UpdateUI(); }

void CoinBehaviour::SetCoinsToCurrent() {
  currCoins = -1;
  ShowCoins(PlayerStatus::GetInstance().Coins());
}

void CoinBehaviour::OnOutfitPartUnlocked(EOutfitLocations location) {
  (void)location;
  SetCoinsToCurrent();
}

void CoinBehaviour::UpdateUI() {
  const int total = PlayerStatus::GetInstance().Coins();
  engine::Log::Notice("UpdateUI: had " + std::to_string(currCoins) + " coins, now has " +
                      std::to_string(total));
  // A count still heading for an older total stops here too: the shown number is the purse.
  StopAllCoroutines();
  // currCoins follows the count, so a new one continues from the number on display: if a count
  // from 10 to 20 has reached 14 when the purse becomes 30, the next runs from 14 to 30.
  if (total == currCoins) return;
  engine::Ref<CoinBehaviour> self(this);
  // The last step shows the total itself: a float holds whole numbers exactly only up to 2^24.
  MonobehavioursExtensions::Interpolate(
      this, calcAnimationDuration,
      [self, total](float coins, bool finished) {
        CoinBehaviour* me = self.get();
        if (!me) return;
        if (finished && me->currCoins != total)
          me->ShowCoins(total);
        else
          me->AnimateCoins(coins, finished);
      },
      static_cast<float>(currCoins), static_cast<float>(total), calcAnimationInterpolator);
}

// 14.2 becomes 15. The limits are compared as doubles, which hold both ends of int exactly, and
// before the cast, because casting a value outside int is undefined.
int CoinBehaviour::ToShownCoins(float coins) {
  if (!std::isfinite(coins)) return std::numeric_limits<int>::min();
  const double up = std::ceil(static_cast<double>(coins));
  if (up >= static_cast<double>(std::numeric_limits<int>::max()))
    return std::numeric_limits<int>::max();
  if (up <= static_cast<double>(std::numeric_limits<int>::min()))
    return std::numeric_limits<int>::min();
  return static_cast<int>(up);
}

void CoinBehaviour::AnimateCoins(float coins, bool finished) {
  (void)finished;
  const int shown = ToShownCoins(coins);
  // Steps of 14.2 and 14.9 both show 15, so the second changes nothing and is skipped.
  if (shown == currCoins) return;
  ShowCoins(shown);
}

void CoinBehaviour::ShowCoins(int coins) {
  // Progress is worked out for the number shown, not the purse total, so the bars move along with
  // the count. Without an OutfitManager the main bar is empty and the other full.
  const float progress =
      OutfitManager::Exists()
          ? OutfitManager::Instance()->GetProgressToNextPartFor(static_cast<float>(coins))
          : 0.f;
  if (engine::Image* bar = synaptocoinBar.get()) bar->fillAmount = progress;
  if (engine::Image* alt = synaptocoinBarAlt.get()) alt->fillAmount = 1.f - progress;
  currCoins = coins;
  if (engine::Label* label = coinText.get()) label->text = std::to_string(coins);
}
