/*
 * Shows a multiplier for a short time, in the font and with the sound that belong to it.
 * PopMultiplier sets text and font, makes the group opaque and schedules Hide, while a change of
 * activity only clears the memory of the last value. That memory, lastMultipler, decides whether a
 * pop is heard.
 */
#include "ui/streak_multiplier.h"

#include "core/alpha_group.h"
#include "core/events/event_manager.h"
#include "presentation/audio_manager.h"

const std::map<int, std::string>& StreakMultiplier::multipliersToAudioId() {
  static const std::map<int, std::string> table = {
      {2, "ZQ_SFX_OT_Strike_Low"}, {3, "ZQ_SFX_OT_Strike_Medium"}, {5, "ZQ_SFX_OT_Strike_High"}};
  return table;
}

void StreakMultiplier::Awake() {
  EventManager::ActivityEvents().RequestActivityEvent.Add(this,
                                                          &StreakMultiplier::OnActivityChanged);
  alphaGroup = GetComponent<AlphaGroup>();
  Hide();
}

void StreakMultiplier::OnDestroy() {
  EventManager::ActivityEvents().RequestActivityEvent.Remove(this,
                                                             &StreakMultiplier::OnActivityChanged);
}

void StreakMultiplier::OnActivityChanged(const std::string& activityName) {
  if (activityName == lastActivity) return;
  lastActivity = activityName;
  lastMultipler = 1;
}

void StreakMultiplier::PopMultiplier(int multiplier) {
  if (multiplier == 1) return;
  // Drops the Hide still pending from an earlier pop, which would otherwise cut this one short of
  // popDuration.
  CancelInvoke();
  if (engine::Label* label = multiplierText.get()) label->text = "x" + std::to_string(multiplier);
  ApplyMultiplierFont(multiplier);
  Show();
  Invoke("Hide", popDuration, &StreakMultiplier::Hide);
  if (multiplier == lastMultipler) return;
  const auto& sounds = multipliersToAudioId();
  auto it = sounds.find(multiplier);
  if (AudioManager::Exists() && it != sounds.end()) AudioManager::Instance()->PlaySfx(it->second);
  // Stored even when the table has no sound for the value: in 3, 4, 3 the last 3 is heard again.
  lastMultipler = multiplier;
}

void StreakMultiplier::Show() {
  if (AlphaGroup* group = alphaGroup.get()) group->SetAlpha(1.f);
}

void StreakMultiplier::Hide() {
  if (AlphaGroup* group = alphaGroup.get()) group->SetAlpha(0.f);
}

void StreakMultiplier::ApplyMultiplierFont(int multiplier) {
  if (multiplierFonts.empty()) return;
  // The first entry serves a multiplier that has no font of its own.
  const MultiplierFont* chosen = &multiplierFonts.front();
  for (const MultiplierFont& f : multiplierFonts) {
    if (f.multiplier == multiplier) {
      chosen = &f;
      break;
    }
  }
  if (engine::Label* label = streakText.get()) label->font = chosen->fontAsset;
  if (engine::Label* label = multiplierText.get()) label->font = chosen->fontAsset;
}
