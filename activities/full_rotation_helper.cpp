/*
 * Draws a hint that loops until it is stopped. Each Play sets the angles, the direction and
 * progressModifier, then StartLoopAnim runs one pass, MoveAnimation turns its progress into arrow
 * fill and marker position, and the end of the pass schedules the next. The animating flag ties
 * this together: while it is set a further Play is turned away, and clearing it ends the loop.
 * When the hint follows the hands, Update works out the angles afresh, so a running pass adapts to
 * them.
 */
#include "activities/full_rotation_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "activities/clock_hand_control.h"
#include "core/events/event_manager.h"
#include "core/game_object_extensions.h"
#include "core/monobehaviours_extensions.h"
#include "diagnostics/vt_debug_menu.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "presentation/audio_manager.h"

namespace {

// A number with at least `digits` integer digits and `decimals` decimals: "030.0", "-030.0".
std::string Padded(float value, int digits, int decimals) {
  char buf[48];
  // The width counts digits, point and decimals, so 3 and 1 make 5. The sign is added separately,
  // as it would otherwise take the place of a zero.
  std::snprintf(buf, sizeof buf, "%0*.*f", digits + 1 + decimals, decimals,
                static_cast<double>(std::fabs(value)));
  return (value < 0.f ? "-" : "") + std::string(buf);
}

// Whether moving the follower moves its own path.
bool PathRidesOn(const engine::PathFollower& cart) {
  const engine::SplinePath* path = cart.path.get();
  return path && path->transform()->IsChildOf(cart.transform());
}

engine::GameObject* ObjectOf(const engine::Ref<engine::Image>& image) {
  engine::Image* i = image.get();
  return i ? i->gameObject() : nullptr;
}

}  // namespace

void FullRotationHelper::Start() {
  // A hint asked for before the first frame keeps showing.
  if (!animating) SetVisible(false);
  EventManager::ActivityEvents().LevelSelectedEvent.Add(this, &FullRotationHelper::OnLevelSelected);
}

void FullRotationHelper::OnDestroy() {
  EventManager::ActivityEvents().LevelSelectedEvent.Remove(this,
                                                           &FullRotationHelper::OnLevelSelected);
  MonoSingleton::OnDestroy();
}

void FullRotationHelper::Update() {
  if (debugPlay) {
    debugPlay = false;
    Play(debugAngle, false);
  }
  UpdatePlayByHands();
}

void FullRotationHelper::ShowArrowForDirection() {
  if (engine::GameObject* cw = ObjectOf(clockwiseArrowImage)) cw->SetActive(!doInvert);
  if (engine::GameObject* acw = ObjectOf(antiClockwiseArrowImage)) acw->SetActive(doInvert);
}

void FullRotationHelper::Play(float angle, bool invert) {
  if (animating) return;
  isFullRot = true;
  animating = true;
  doInvert = invert;
  GameObjectExtensions::TurnToZ(gameObject(), angle);
  // The whole object is turned to the angle instead, so the arrows start from 0 within it.
  arrowStartAngle = arrowEndAngle = 0.f;
  progressModifier = 1.f;
  animDuration = duration;
  ShowArrowForDirection();
  ResetStatus();
  SetVisible(true);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySfx(FULL_ROTATION_VOICE_AUDIO);
  StartLoopAnim();
}

void FullRotationHelper::Play(ClockHandControl* minuteHand, ClockHandControl* hoursHand, int hour,
                              int minute, bool use24) {
  if (animating) return;
  if (minHand == minuteHand && hourHand == hoursHand && targetHour == hour && targetMin == minute &&
      do24 == use24 && minuteHand && hoursHand)
    return;
  minHand = minuteHand;
  hourHand = hoursHand;
  targetHour = hour;
  targetMin = minute;
  do24 = use24;
  isFullRot = false;
  // Must be set before UpdatePlayByHands, which otherwise returns at once. That call in turn must
  // come before StartLoopAnim, which needs the direction.
  animating = true;
  animDuration = duration;
  UpdatePlayByHands();
  ResetStatus();
  SetVisible(true);
  StartLoopAnim();
}

void FullRotationHelper::Play(float fromAngle, float toAngle) {
  if (fromAngle == toAngle || animating) return;
  arrowStartAngle = fromAngle;
  arrowEndAngle = toAngle;
  animating = true;
  GameObjectExtensions::TurnToZ(gameObject(), toAngle);
  isFullRot = false;
  doInvert = toAngle < fromAngle;
  // From 30 to 120 is 90 degrees, which makes progressModifier 0.25; from 0 to 900 is held at 360
  // and makes it 1.
  const float degreesToTurn = std::min(std::fabs(toAngle - fromAngle), 360.f);
  animDuration = duration;
  progressModifier = degreesToTurn / 360.f;
  const std::string& r = VTDebugMenu::TEXT_RETURN;
  engine::Log::Notice("FullRotationHelper:" + r + "From [" + Padded(fromAngle, 3, 1) + "]." + r +
                      "To [" + Padded(toAngle, 3, 1) + "]." + r + "Invert? [" +
                      engine::FormatBool(doInvert) + "]." + r + "degreesToTurn [" +
                      Padded(degreesToTurn, 3, 1) + "]." + r + "progressModifier [" +
                      Padded(progressModifier, 1, 3) + "]." + r + "animDuration [" +
                      Padded(animDuration, 2, 2) + "]");
  ShowArrowForDirection();
  ResetStatus();
  SetVisible(true);
  StartLoopAnim();
}

void FullRotationHelper::UpdatePlayByHands() {
  ClockHandControl* minute = minHand.get();
  ClockHandControl* hour = hourHand.get();
  if (!animating || !minute || !hour) return;
  arrowStartAngle = minute->Angle();
  // A minute is 6 degrees on the dial, so minute 30 lies at 180. The whole turns for the hour are
  // added below.
  arrowEndAngle = static_cast<float>(targetMin * 6);
  // Past the half hour the hour hand's nearest number is already the next hour.
  int present = hour->NearestClockNumber();
  if (engine::Mathf::Repeat(minute->Angle(), 360.f) > 180.f) present -= 1;
  const int n = do24 ? 24 : 12;
  const int d = targetHour - present;
  int turns = d;
  // Goes the shorter way round the dial. On 12 hours, from 11 to 1 the difference is -10, which
  // becomes 2 turns forward; from 1 to 11 it becomes 2 turns back. A difference of exactly half
  // the dial keeps its sign.
  if (std::abs(d) > n / 2) turns = targetHour > present ? -(n - std::abs(d)) : n - std::abs(d);
  // The minute hand makes one whole turn per hour: minute 30 two hours ahead ends at 180 + 720 =
  // 900.
  arrowEndAngle += static_cast<float>(turns * 360);
  doInvert = arrowEndAngle < arrowStartAngle;
  ShowArrowForDirection();
  progressModifier = std::min(std::fabs(arrowEndAngle - arrowStartAngle), 360.f) / 360.f;
  GameObjectExtensions::TurnToZ(gameObject(), arrowEndAngle);
}

void FullRotationHelper::Stop() {
  if (!animating) return;
  if (AudioManager::Exists()) AudioManager::Instance()->StopAudio(FULL_ROTATION_VOICE_AUDIO);
  // The hands must be let go, or UpdatePlayByHands would overwrite the angles of a later hint that
  // doesn't follow them.
  minHand.Reset();
  hourHand.Reset();
  targetHour = 0;
  targetMin = 0;
  animating = false;
  SetVisible(false);
}

void FullRotationHelper::OnLevelSelected(const LevelItem&) { Stop(); }

// The marker and the arrows are shown with every hint and hidden with every stop: what the switch
// sets under each is kept rather than searched for each time.
void FullRotationHelper::SetVisible(bool visible) {
  if (engine::PathFollower* cart = dollyCart.get()) cartShown_.Set(cart->gameObject(), visible);
  if (engine::GameObject* cw = ObjectOf(clockwiseArrowImage)) clockwiseShown_.Set(cw, visible);
  if (engine::GameObject* acw = ObjectOf(antiClockwiseArrowImage))
    antiClockwiseShown_.Set(acw, visible);
}

// Belongs before StartLoopAnim, so that coroutines left from an earlier hint are stopped and the
// marker is back at the start of its path when the new pass begins.
void FullRotationHelper::ResetStatus() {
  StopAllCoroutines();
  if (engine::Image* cw = clockwiseArrowImage.get()) {
    cw->fillAmount = 0.f;
    cw->transform()->SetLocalRotation(engine::Quaternion::identity());
  }
  if (engine::PathFollower* cart = dollyCart.get()) cart->SetPathPosition(0.f);
}

void FullRotationHelper::StartLoopAnim() {
  if (!gameObject()->activeInHierarchy()) return;
  // An anticlockwise pass counts down, which moves the marker backwards along its path.
  const float from = doInvert ? 1.f : 0.f;
  const float to = doInvert ? 0.f : 1.f;
  MonobehavioursExtensions::Interpolate(
      this, animDuration,
      [this](float progress, bool finished) { MoveAnimation(progress, finished); }, from, to,
      interpolator);
}

void FullRotationHelper::MoveAnimation(float progress, bool finished) {
  // p is a share of the full circle: halfway through a quarter-turn hint it is 0.5 * 0.25 = 0.125.
  const float p = progressModifier * progress;
  engine::PathFollower* cart = dollyCart.get();
  // A clockwise partial hint places the marker again below; the first placement only counts
  // when the path rides on the marker itself.
  const bool placedAgain = cart && !doInvert && !isFullRot && !PathRidesOn(*cart);
  if (cart && !placedAgain) cart->SetPathPosition(p);
  // In a clockwise quarter-turn hint the marker runs from 0.75 to 1 on its path, while the arrow
  // fills from 0 to 0.25.
  if (!doInvert) {
    if (engine::Image* cw = clockwiseArrowImage.get()) {
      cw->fillAmount = p;
      // The image turns back by as many degrees as it fills: a start of 30 with p = 0.25 gives 360
      // - 120 = 240.
      GameObjectExtensions::TurnToZ(cw->gameObject(), 360.f - (arrowStartAngle + p * 360.f));
    }
    // The marker covers the last part of the path, which ends at the helper's reference angle.
    if (cart && !isFullRot) cart->SetPathPosition(p + (1.f - progressModifier));
  } else if (engine::Image* acw = antiClockwiseArrowImage.get()) {
    // p falls here, so the fill grows: with progressModifier 0.25 it goes from 0 to 0.25. From a
    // start angle of 120 the arrow then ends up turned to 30.
    acw->fillAmount = (isFullRot ? 1.f : progressModifier) - p;
    GameObjectExtensions::TurnToZ(acw->gameObject(), arrowStartAngle - acw->fillAmount * 360.f);
  }
  if (finished)
    MonobehavioursExtensions::PlayDelayed(
        this,
        [this] {
          // Stop may have been called during the pause, so the flag is asked again before the next
          // pass.
          if (animating) StartLoopAnim();
        },
        fadeDelay);
}
