/*
 * Keeps one clock time in seconds and makes the hands, the number ring and the hub's listeners
 * follow it. The time is set at once, animated through UpdateTime, or read back from a hand that a
 * finger or a timeline has turned. AddTimeFromHand turns a hand's position into a change of
 * clockTime, and SyncHandsToClock writes clockTime to the hands. Update repeats this through
 * StepFrame, which also reports the time and refreshes the texts of both hands. Awake must have
 * collected the hands before any of this has an effect on them.
 */
#include "activities/clock_control.h"

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

#include "activities/clock_hand_control.h"
#include "activities/clock_number_control.h"
#include "activities/clock_util.h"
#include "activities/extensions.h"
#include "activities/written_values.h"
#include "core/events/event_manager.h"
#include "core/game_object_extensions.h"
#include "core/interpolator.h"
#include "core/log_util.h"
#include "core/monobehaviours_extensions.h"
#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/same_bits.h"
#include "engine/text_format.h"

namespace {

// Indices 0 to 11 are the hours with twelve at 0, and 12 to 23 are the minutes with :00 at 12.
constexpr int kRingSize = 24;
constexpr int kHourCount = 12;

// hours * 3600 + minutes * 60, worked out in floating point: a request from the hub may carry
// any integers, and the integer product could overflow.
float SecondsOf(int hours, int minutes) {
  return static_cast<float>(static_cast<double>(hours) * 3600.0 +
                            static_cast<double>(minutes) * 60.0);
}

}  // namespace

// --- Life cycle

void ClockControl::Awake() {
  hands.clear();
  for (ClockHandControl* hand : GetComponentsInChildren<ClockHandControl>(true))
    hands.emplace_back(hand);
  animator = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
  clockTime = 43200.f;
  // Reports noon and fills the hand texts once, before the short animation to the default time
  // begins.
  StepFrame();
  GotoTime24(DEFAULT_HOURS, DEFAULT_MINUTES, 0.01f);
  // From here on the hands report touches, moves and releases to this clock. The list is built in
  // this method, so a hand added to the object later gets no callbacks from it.
  for (auto& ref : hands) {
    ClockHandControl* hand = ref.get();
    if (!hand) continue;
    hand->AddTouchCallback(this, &ClockControl::HandTouched);
    hand->AddMoveCallback(this, &ClockControl::HandMoved);
    hand->AddReleaseCallback(this, &ClockControl::HandReleased);
  }
}

void ClockControl::OnEnable() {
  EventManager::ClockEvents().GotoTimeEvent.Add(this, &ClockControl::GotoTime24);
  ActivityEvents& activity = EventManager::ActivityEvents();
  activity.NextTaskEvent.Add(this, &ClockControl::OnNextTask);
  activity.CelebrateEvent.Add(this, &ClockControl::AnimateClock);
  activity.TaskCompletedEvent.Add(this, &ClockControl::OnTaskCompleted);
}

void ClockControl::OnDisable() {
  EventManager::ClockEvents().GotoTimeEvent.Remove(this, &ClockControl::GotoTime24);
  ActivityEvents& activity = EventManager::ActivityEvents();
  activity.NextTaskEvent.Remove(this, &ClockControl::OnNextTask);
  activity.CelebrateEvent.Remove(this, &ClockControl::AnimateClock);
  activity.TaskCompletedEvent.Remove(this, &ClockControl::OnTaskCompleted);
}

void ClockControl::Update() { StepFrame(); }

void ClockControl::StepFrame() {
  // A timeline turns the hand itself, so that hand is the source: its position is read into
  // clockTime before the sync below writes the time back.
  if (TimelineControlHour)
    for (auto& h : hands)
      if (h && h->HandType == TimePeriod::Hours) AddTimeFromHand(h.get());
  if (TimelineControlMinutes)
    for (auto& h : hands)
      if (h && h->HandType == TimePeriod::Minutes) AddTimeFromHand(h.get());
  // While a timeline or an animation drives the time, the hands have to be brought along every
  // frame. During a drag, HandMoved does this for the other hands.
  if (TimelineControlHour || TimelineControlMinutes || animating) SyncHandsToClock();
  EventManager::ClockEvents().UpdateTime(clockTime);
  for (auto& h : hands) {
    if (!h) continue;
    if (h->HandType == TimePeriod::Minutes) ReadOut(h->Seconds(), minuteReadOut_, minuteHand);
    if (h->HandType == TimePeriod::Hours) ReadOut(h->Seconds(), hourReadOut_, hourHand);
  }
}

// Writes "h:m" of a hand's own seconds into `out`. Done every frame: the text is built in place,
// only for seconds outside the minute of last time's (a turning hand stays in one for many
// frames), and the string is written only when it differs.
void ClockControl::ReadOut(float seconds, HandReadOut& last, std::string& out) {
  if (!last.known || !(engine::SameBits(seconds, last.seconds) || last.minute.Holds(seconds))) {
    // Twelve characters hold any 32-bit hour with its sign, which needs at most 11. What remains
    // of the buffer takes the colon and the minutes.
    char* end = std::to_chars(last.text, last.text + 12, ClockUtil::GetHour24(seconds)).ptr;
    *end++ = ':';
    end =
        std::to_chars(end, last.text + sizeof last.text, ClockUtil::SecondsToClockMinutes(seconds))
            .ptr;
    last.size = static_cast<size_t>(end - last.text);
    last.seconds = seconds;
    last.minute = ClockUtil::MinuteAround(seconds);
    last.known = true;
  }
  // Compared even when the text was not rebuilt, so the string is put right if something else has
  // changed it.
  const std::string_view now(last.text, last.size);
  if (!SameText(out, now)) out.assign(now);
}

// --- Time

int ClockControl::GetHour24() const { return ClockUtil::GetHour24(clockTime); }

bool ClockControl::IsAM() const { return GetHour24() < 12; }

// Changes the time in one step, without an animation. The hands move first and the event goes out
// last, so a listener that reads the hands finds them at the new time.
void ClockControl::SetTime24(int hours, int minutes) {
  clockTime = SecondsOf(hours, minutes);
  engine::Log::Notice("SetTime24 " + std::to_string(hours) + ":" + std::to_string(minutes) +
                      " [24h format] TargetTime- Clocktime" + engine::FormatFloat(clockTime));
  SyncHandsToClock();
  // The hands start from here, as after an animation: the first drag must not read the jump
  // as a pass over twelve.
  for (auto& h : hands)
    if (h) h->RefreshAngle();
  EventManager::ClockEvents().UpdateTime(clockTime);
}

void ClockControl::GotoTime24(int hours, int minutes, float duration) {
  engine::Log::Notice("SnapTime24 [" + std::to_string(hours) + "]h, [" + std::to_string(minutes) +
                      "]m.]");
  animating = true;
  // Dragging round and round can carry clockTime past a day or below zero, so it is brought back
  // into range before it serves as the animation's starting point.
  clockTime = ClockUtil::SecondsToClockSeconds(clockTime);
  // UpdateTime does not switch dragging back on when the animation ends; that takes a call of
  // SetHandEnabled or SetHandControlable.
  for (auto& h : hands)
    if (h) h->DragEnable(false);
  AnimateTo(SecondsOf(hours, minutes), duration);
}

void ClockControl::SnapMinutes(int targetMinute, float duration) {
  clockTime = ClockUtil::SecondsToClockSeconds(clockTime);
  const int hour = ClockUtil::GetHour24(clockTime);
  const int minute = ClockUtil::SecondsToClockMinutes(clockTime);
  // The second remainder deals with negative targets: -5 % 60 is -5, and adding 60 gives 55. A
  // target of 65 becomes 5.
  int target = ((targetMinute % 60) + 60) % 60;
  // Only the :00 target from the second half of the hour moves on into the next hour.
  if (target == 0 && minute > 30) target = 60;
  animating = true;
  // At 3:40 a target of 0 gives 3 * 3600 + 60 * 60 = 14400, which is 4:00. At 3:20 it gives 10800
  // and the hand goes back to 3:00.
  AnimateTo(static_cast<float>(hour * 3600 + target * 60), duration);
}

void ClockControl::AnimateTo(float target, float duration) {
  // The routine is this component's own and stops when it is disabled or destroyed, so the
  // plain pointer is never called stale, and it fits the callback's inline storage.
  MonobehavioursExtensions::Interpolate(
      this, duration, [this](float value, bool finished) { UpdateTime(value, finished); },
      clockTime, target, Interpolator::Smooth);
}

void ClockControl::UpdateTime(float progressTime, bool finished) {
  // Set again at each step, because OnNextTask may have cleared it while the animation was still
  // running.
  animating = true;
  // A request may carry negative hours or minutes; the time is then mirrored to its positive
  // value.
  clockTime = std::fabs(progressTime);
  SyncHandsToClock();
  if (!finished) return;
  // Only the last step gets here. The angles are refreshed so that the next drag is measured from
  // where the hands stopped.
  animating = false;
  for (auto& h : hands)
    if (h) h->RefreshAngle();
}

// Adds the difference between the hand and the clock, plus a full turn for each pass over twelve,
// so the hours survive a minute hand's lap. With a full turn of 3600 and clockTime 13500 (3:45),
// within is 2700. A hand now at 300 with crossed = 1 adds (300 - 2700) + 3600 = 1200, which makes
// 14700, or 4:05.
void ClockControl::AddTimeFromHand(ClockHandControl* hand) {
  if (!hand) return;
  const float full = hand->SecondsInFullRotation();
  if (full <= 0.f) return;
  const float seconds = hand->Seconds();
  const int crossed = hand->CrossedTwelve();
  // floor rather than a plain remainder keeps this positive for negative times too: -600 with a
  // full turn of 3600 gives 3000.
  double within = clockTime - full * std::floor(static_cast<double>(clockTime) / full);
  // Rounding may leave the value slightly outside one turn, so it is held between 0 and full.
  within = within < 0.0 ? 0.0 : (within > full ? full : within);
  clockTime += static_cast<float>((seconds - within) + static_cast<double>(full) * crossed);
}

void ClockControl::SyncHandsToClock() {
  for (auto& h : hands)
    if (h) h->SetSeconds(clockTime);
}

void ClockControl::PrintTime(const std::string& printTag) const {
  LogUtil::Highlighted(printTag + " | " + std::to_string(GetHour24()) + ":" +
                       std::to_string(ClockUtil::SecondsToClockMinutes(clockTime)) +
                       " [24h format] - Clocktime" + engine::FormatFloat(clockTime));
}

// --- Hands

ClockHandControl* ClockControl::GetHand(TimePeriod handType) const {
  for (auto& h : hands)
    if (h && h->HandType == handType) return h.get();
  return nullptr;
}

// Dragging, particles and fading change together here, so an inactive hand also looks inactive.
// SetHandControlable does the same but leaves the fading as it is.
void ClockControl::SetHandEnabled(TimePeriod handType, bool isActive) {
  for (auto& h : hands) {
    if (!h || h->HandType != handType) continue;
    h->DragEnable(isActive);
    h->ParticlesEnable(isActive);
    h->Faded(!isActive);
  }
}

void ClockControl::SetHandControlable(TimePeriod handType, bool controlable) {
  for (auto& h : hands) {
    if (!h || h->HandType != handType) continue;
    h->DragEnable(controlable);
    h->ParticlesEnable(controlable);
  }
}

void ClockControl::SetHandFaded(TimePeriod handType, bool isFaded) {
  for (auto& h : hands)
    if (h && h->HandType == handType) h->Faded(isFaded);
}

void ClockControl::StopHandIndicators() {
  for (auto& h : hands)
    if (h) h->ParticlesEnable(false);
}

void ClockControl::CheckHandIndicator() {
  // Lights only the hands that can be dragged, so it can undo StopHandIndicators without pointing
  // at a locked hand.
  for (auto& h : hands)
    if (h && h->IsDraggable()) h->ParticlesEnable(true);
}

// With both flags off, StepFrame no longer takes the time from the hands; clockTime keeps the
// value last read.
void ClockControl::ClearTutorialFlags() {
  TimelineControlHour = false;
  TimelineControlMinutes = false;
}

// --- Number ring

ClockNumberControl* ClockControl::NumberAt(int index) const {
  // An index outside the list and an empty entry both give null, so the loops over the full ring
  // also work on a shorter list.
  if (index < 0 || index >= static_cast<int>(numbers.size())) return nullptr;
  return numbers[static_cast<size_t>(index)].get();
}

// Sets the glow of the whole ring, not just of one number: an index that matches nothing, such as
// -1, turns all glows off.
void ClockControl::HighlightNumberByIndex(int index) {
  for (int i = 0; i < static_cast<int>(numbers.size()); ++i) {
    ClockNumberControl* n = NumberAt(i);
    if (!n) continue;
    if (i == index)
      n->TurnOnGlow();
    else
      n->TurnOffGlow();
  }
}

// Needed for two numbers at once, because a second call of the one-index form would put out the
// first glow. Equal indices light a single number.
void ClockControl::HighlightNumberByIndex(int index1, int index2) {
  for (int i = 0; i < static_cast<int>(numbers.size()); ++i) {
    ClockNumberControl* n = NumberAt(i);
    if (!n) continue;
    if (i == index1 || i == index2)
      n->TurnOnGlow();
    else
      n->TurnOffGlow();
  }
}

void ClockControl::StopAllGlows() {
  for (auto& n : numbers)
    if (n) n->TurnOffGlow();
}

void ClockControl::StopIndicators() {
  StopHandIndicators();
  StopAllGlows();
}

void ClockControl::SetIndicatorsColoredByIndex(bool colored, int index1, int index2) {
  if (ClockNumberControl* n = NumberAt(index1)) n->SetColored(colored);
  if (index2 == index1) return;
  if (ClockNumberControl* n = NumberAt(index2)) n->SetColored(colored);
}

void ClockControl::SetIndicatorsAngle(float angle) {
  if (engine::GameObject* parent = indicatorsParent.get())
    GameObjectExtensions::TurnToZ(parent, angle);
}

void ClockControl::PlaySuccess(int index, bool coinEffect) {
  ClockNumberControl* n = NumberAt(index);
  if (!n) return;
  n->TurnOffGlow();
  n->Explode();
  if (coinEffect) n->BurstCoins();
}

void ClockControl::SwitchHoursForNumbers() {
  for (int i = 0; i < kHourCount; ++i) {
    if (ClockNumberControl* n = NumberAt(i)) {
      // Index 0 stands at twelve, so it shows 12 instead of 0.
      n->SetNumber(i == 0 ? 12 : i);
      n->TurnOffGlow();
    }
  }
}

void ClockControl::SwitchHoursForRoman() {
  for (int i = 0; i < kHourCount; ++i) {
    if (ClockNumberControl* n = NumberAt(i)) {
      // Uses the same layout as the digits: index 0 gives XII and index 11 gives XI.
      n->SetText(GetRomanAlg(i));
      n->TurnOffGlow();
    }
  }
}

void ClockControl::SwitchHoursForEmpty() {
  for (int i = 0; i < kHourCount; ++i) {
    if (ClockNumberControl* n = NumberAt(i)) {
      n->SetText("");
      n->TurnOffGlow();
    }
  }
}

void ClockControl::SwitchMinutesForNumbers() {
  for (int i = kHourCount; i < kRingSize; ++i) {
    if (ClockNumberControl* n = NumberAt(i)) {
      // Index 12 shows 0, index 13 shows 5 and index 23 shows 55.
      n->SetNumber((i - kHourCount) * 5);
      n->TurnOffGlow();
    }
  }
}

void ClockControl::SwitchMinutesForEmpty() {
  for (int i = kHourCount; i < kRingSize; ++i) {
    if (ClockNumberControl* n = NumberAt(i)) {
      n->SetText("");
      n->TurnOffGlow();
    }
  }
}

void ClockControl::SetVisibility(TimeUtil::TimeType timeType, bool visible) {
  // The end index is not included. A type other than HOUR or MINUTE gives the range 0 to 0, so no
  // number changes.
  for (int i = GetFromIndex(timeType); i < GetToIndex(timeType); ++i)
    if (ClockNumberControl* n = NumberAt(i)) n->Visible(visible);
}

void ClockControl::SetFaded(TimeUtil::TimeType timeType, bool faded) {
  for (int i = GetFromIndex(timeType); i < GetToIndex(timeType); ++i)
    if (ClockNumberControl* n = NumberAt(i)) n->SetFaded(faded);
}

std::string ClockControl::GetRomanAlg(int i) {
  static const char* const kRoman[kHourCount] = {"XII", "I",   "II",   "III", "IV", "V",
                                                 "VI",  "VII", "VIII", "IX",  "X",  "XI"};
  if (i < 0 || i >= kHourCount) return "";
  return kRoman[i];
}

int ClockControl::GetFromIndex(TimeUtil::TimeType timeType) {
  return timeType == TimeUtil::TimeType::MINUTE ? kHourCount : 0;
}

int ClockControl::GetToIndex(TimeUtil::TimeType timeType) {
  if (timeType == TimeUtil::TimeType::HOUR) return kHourCount;
  if (timeType == TimeUtil::TimeType::MINUTE) return kRingSize;
  return 0;
}

// --- Effects and callbacks

void ClockControl::AnimateClock(const std::string& /*activityName*/) {
  for (auto& h : hands)
    if (h) h->ParticlesEnable(false);
  if (engine::Animator* a = animator.get()) a->SetTrigger("playSuccess");
  // Without an explosion template the celebration is the animator's trigger alone.
  if (!Extensions::IsSet(ExplosionPrefab)) return;
  engine::GameObject* burst = engine::World::Get().Instantiate(ExplosionPrefab, transform());
  // The burst hangs under the clock, so this is relative to the dial: centred on it and 0.1 away
  // in depth.
  burst->transform()->SetLocalPosition({0.f, 0.f, -0.1f});
  burst->transform()->SetLocalScale(engine::Vector3::one());
}

void ClockControl::PlayPopSound() {
  if (Extensions::IsSet(popSound)) engine::World::Get().Instantiate(popSound);
}

void ClockControl::HandTouched(ClockHandControl* hand) {
  if (IgnoresHandEvents()) return;
  userIsControlling = true;
  EventManager::ClockEvents().HandTouch(hand);
  OnTouchEvent.Raise(hand);
}

void ClockControl::HandMoved(ClockHandControl* hand) {
  if (IgnoresHandEvents()) return;
  AddTimeFromHand(hand);
  // The moved hand is the source of the new time and stays where it was put; only the others are
  // turned to match.
  for (auto& h : hands)
    if (h && h.get() != hand) h->SetSeconds(clockTime);
  // Here the clock's own listeners are told before the hub, the reverse of the order for a touch
  // or a release.
  OnMovedEvent.Raise(hand);
  EventManager::ClockEvents().HandMoved(hand);
}

void ClockControl::HandReleased(ClockHandControl* hand) {
  for (auto& h : hands) {
    if (!h) continue;
    LogUtil::NoticeJoined("Hand Type", TimePeriodName(h->HandType), " Seconds ",
                          engine::FormatFloat(h->Seconds()), " -- Angle ",
                          engine::FormatFloat(h->Angle()));
  }
  // Cleared before the check below, so letting go ends the user's control even when the release is
  // otherwise ignored.
  userIsControlling = false;
  if (IgnoresHandEvents()) return;
  EventManager::ClockEvents().HandReleased(hand);
  OnReleaseEvent.Raise(hand);
}

void ClockControl::OnNextTask(const std::string& /*activityType*/, Task* /*task*/) {
  // Ends the holding of the hands that OnTaskCompleted began. If an animation is still running,
  // its next step sets the flag again.
  animating = false;
}

void ClockControl::OnTaskCompleted(const std::string& /*activityType*/, Task* /*task*/,
                                   int /*coins*/) {
  // Until the next task or the end of an animation, StepFrame now writes clockTime to the hands
  // every frame, so they go on showing the time of the finished task.
  animating = true;
  userIsControlling = false;
}
