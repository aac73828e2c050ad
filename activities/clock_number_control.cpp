/*
 * Drives one number on the clock face: its label, glow, fade, visibility and the scale pulse with
 * an optional burst. Awake looks up the text and animator that later calls work through, while the
 * pie indicator is a reference it only checks. Calls that reach for a missing text, animator or
 * pie do nothing, so callers need no checks of their own.
 */
#include "activities/clock_number_control.h"

#include <charconv>

#include "activities/extensions.h"
#include "activities/pie_indicator.h"
#include "core/coins_particle_manager.h"
#include "core/game_object_extensions.h"
#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/text3d.h"
#include "engine/ui_widgets.h"

void ClockNumberControl::Awake() {
  text = engine::Ref<engine::Text3D>(GetComponentInChildren<engine::Text3D>(true));
  animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  // A missing editor reference switches the number off instead of stopping the game; the
  // clock's calls on it skip the missing part.
  if (!text) engine::Log::Error("ClockNumberControl: [" + name() + "] has no text");
  if (!pieIndicator) engine::Log::Error("ClockNumberControl: [" + name() + "] has no pieIndicator");
  // Runs after both checks, so a number missing both parts logs two errors before it is disabled.
  if (!text || !pieIndicator) SetEnabled(false);
}

void ClockNumberControl::TurnOnGlow() {
  if (PieIndicator* pie = pieIndicator.get()) pie->Show();
}

void ClockNumberControl::TurnOffGlow() {
  if (PieIndicator* pie = pieIndicator.get()) pie->Hide();
}

void ClockNumberControl::SetColored(bool colored) {
  if (PieIndicator* pie = pieIndicator.get()) pie->SetColored(colored, true);
}

void ClockNumberControl::SetFaded(bool isFaded) {
  if (engine::Animator* a = animator.get()) a->SetBool("faded", isFaded);
}

// The ring's halves are shown and hidden on every step of a task, mostly to the state they are
// in; a switch that would set every part to what it is already is passed by.
void ClockNumberControl::Visible(bool isVisible) {
  engine::GameObject* go = gameObject();
  if (!go) return GameObjectExtensions::SetVisibility(go, isVisible);  // reports it
  if (shown_.Already(go, isVisible)) return;
  shown_.Set(go, isVisible);
}

// The burst is optional, but the scale pulse runs with or without it.
void ClockNumberControl::Explode() {
  if (Extensions::IsSet(numberExplosionPrefab)) {
    engine::GameObject* burst =
        engine::World::Get().Instantiate(numberExplosionPrefab, transform());
    burst->transform()->SetLocalPosition({0.f, 0.f, -0.1f});
    burst->transform()->SetLocalScale(engine::Vector3::one());
    numberExplosion = engine::Ref<engine::GameObject>(burst);
  }
  StartCoroutine(ExplodeRoutine());
}

engine::Routine ClockNumberControl::ExplodeRoutine() {
  // The tween runs as its own coroutine, so this routine must wait growTime itself; without the
  // wait, the growing and shrinking tweens would both write the scale at once.
  StartCoroutine(Extensions::Tweeng(
      growTime, [this](float f) { SetScale(f); }, shrinkSize, growSize));
  co_await engine::WaitForSeconds(growTime);
  StartCoroutine(Extensions::Tweeng(
      shrinkTime, [this](float f) { SetScale(f); }, growSize, shrinkSize));
}

void ClockNumberControl::BurstCoins() {
  if (CoinsParticleManager* coins = CoinsParticleManager::Instance()) coins->BurstCoinsOnCorner();
}

void ClockNumberControl::SetScale(float f) { transform()->SetLocalScale({f, f, f}); }

// Reads the value back from the label, so 60 written by SetNumber returns as 0 and "05" as 5.
// Empty, overflowing or non-numeric text such as "XII" logs a warning and gives -1.
int ClockNumberControl::Number() const {
  const std::string label = text ? text->text() : "";
  size_t first = label.find_first_not_of(" \t\r\n");
  size_t last = label.find_last_not_of(" \t\r\n");
  int value = 0;
  if (first != std::string::npos) {
    const char* begin = label.data() + first;
    const char* end = label.data() + last + 1;
    // from_chars accepts a minus sign but not a plus, so a leading plus is skipped here.
    if (*begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Requiring the parse to reach the end rejects labels with trailing text, such as "12a".
    if (ec == std::errc() && ptr == end) return value;
  }
  engine::Log::Warning("ClockNumberControl: Unable to read a number from [" + label + "]");
  return -1;
}

void ClockNumberControl::SetNumber(int value) {
  std::string label = std::to_string(value);
  if (value == 0 || value == 60) label = "00";
  // Only 5 needs padding on a minute ring that steps by fives; an hour 5 stays "5".
  if (value == 5 && isMinutes) label = "05";
  SetText(label);
}

void ClockNumberControl::SetText(const std::string& newText) {
  if (engine::Text3D* t = text.get()) t->SetText(newText);
}

void ClockNumberControl::SetPosition(float angle, float distance) {
  GameObjectExtensions::SetPositionByAngle(gameObject(), angle, distance);
}
