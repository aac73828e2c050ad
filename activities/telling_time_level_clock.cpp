// The operations of TellingTimeLevel that drive the shared clock face: the set-up when a level
// starts, which numbers and hands are shown and draggable, the clock callbacks, the highlighted
// target numbers and their colour, the full-turn hint, the helping hand after seven idle
// seconds, and the debug helpers.
#include <cstdlib>

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/clock_position_behaviour.h"
#include "activities/full_rotation_helper.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "core/events/event_manager.h"
#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/time.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/menu_manager.h"
#include "ui/object_to_point_to.h"

namespace {

// Either the marker or its game object may be gone; a missing one is passed over.
void SetMarkerActive(const engine::Ref<ObjectToPointTo>& marker, bool active) {
  if (ObjectToPointTo* m = marker.get())
    if (engine::GameObject* go = m->gameObject()) go->SetActive(active);
}

}  // namespace

// --- Set-up and clean-up

void TellingTimeLevel::Start() {
  // Level::Start is not called here. It waits in ClockSetUpDone, which the Invoke at the end runs
  // after a delay, so the clock is cleared and sent to initTime before the level proper begins.
  ClockControl* clock = clockControl.get();
  if (clock) clock->ClearTutorialFlags();
  if (usePeriodOfDay && !useAMPM)
    engine::Log::Error("TellingTimeLevel has usePeriodOfDay but not useAMPM");
  // From here on the clock can call back before a task has been taken, which is why the touch and
  // move handlers test currentTask.
  AddClockCallbacks();
  if (QuorinAnimationManager::Exists())
    QuorinAnimationManager::Instance()->StopCurrentAnimAndClearQueue(true);
  ClockEvents& clockEvents = EventManager::ClockEvents();
  clockEvents.EnableDigitalClock(use24hFormat);
  clockEvents.EnableAMPM(useAMPM || use24hFormat);
  if (clock) {
    clock->StopHandIndicators();
    clock->StopAllGlows();
    clock->GotoTime24(initTime.Hours(), initTime.Minutes(), 0.9f);
  }
  AdjustIndicatorsRotation();
  Invoke("ClockSetUpDone", 1.f, &TellingTimeLevel::ClockSetUpDone);
}

void TellingTimeLevel::ClockSetUpDone() {
  // The face is switched before Level::Start and the kind's hook comes last, so a kind can change
  // numbers and hands in the hook without SetClockFace overwriting them.
  SetClockFace();
  Level::Start();
  OnClockSetUpHook();
}

void TellingTimeLevel::AddClockCallbacks() {
  for (const auto& ref : clockHands)
    if (ClockPositionBehaviour* selector = ref.get())
      selector->AddOnPositionSelectedCallback(this, &TellingTimeLevel::OnPositionSelected);
  if (ClockControl* clock = clockControl.get()) {
    // Through the slots, so the kinds' handling is reached.
    clock->AddOnTouchCallback(this, &TellingTimeLevel::OnHandTouch);
    clock->AddOnMovedCallback(this, &TellingTimeLevel::OnHandMoved);
    clock->AddOnReleaseCallback(this, &TellingTimeLevel::OnHandRelease);
  }
}

// Reached from OnDisable, OnDestroyHook and OnEndLevelHook, so it can run more than once for one
// level; each Remove call has to accept a callback that is already gone.
void TellingTimeLevel::RemoveClockCallbacks() {
  for (const auto& ref : clockHands)
    if (ClockPositionBehaviour* selector = ref.get())
      selector->RemoveOnPositionSelectedCallback(this, &TellingTimeLevel::OnPositionSelected);
  if (ClockControl* clock = clockControl.get()) {
    clock->RemoveOnTouchCallback(this, &TellingTimeLevel::OnHandTouch);
    clock->RemoveOnMovedCallback(this, &TellingTimeLevel::OnHandMoved);
    clock->RemoveOnReleaseCallback(this, &TellingTimeLevel::OnHandRelease);
  }
}

void TellingTimeLevel::OnDisable() {
  Level::OnDisable();
  RemoveClockCallbacks();
  // The flag is shared with OnHandTouch: whichever comes first hides the pointer layer, and the
  // other then leaves it alone.
  if (!hasClearedDragIndicators && MenuManager::Exists()) {
    MenuManager::Instance()->HideMenu("ObjectPointerLayer");
    hasClearedDragIndicators = true;
  }
}

void TellingTimeLevel::OnDestroyHook() { RemoveClockCallbacks(); }

// An ended level hears no more of the clock, which the next level shares.
void TellingTimeLevel::OnEndLevelHook() { RemoveClockCallbacks(); }

// --- Dial numbers

void TellingTimeLevel::SetClockFace() {
  ClockControl* clock = clockControl.get();
  if (!clock) return;
  // Roman numerals win over the two invisible flags: the early return leaves those unread, and the
  // minute ring is emptied in any case.
  if (romanNumbers) {
    clock->SwitchHoursForRoman();
    clock->SwitchMinutesForEmpty();
    return;
  }
  if (invisibleHoursNumbers)
    clock->SwitchHoursForEmpty();
  else
    clock->SwitchHoursForNumbers();
  if (invisibleMinutesNumbers)
    clock->SwitchMinutesForEmpty();
  else
    clock->SwitchMinutesForNumbers();
}

namespace {

// One half of the ring, left alone when the level hides that half's numbers.
void SetRing(ClockControl* clock, TimeUtil::TimeType half, bool untouched, bool visible,
             bool faded) {
  if (!clock || untouched) return;
  clock->SetVisibility(half, visible);
  clock->SetFaded(half, faded);
}

}  // namespace

// Both rings stay visible and fading marks the one not in use. Setting visibility too brings back
// a minute ring hidden by SetHoursNumbersActiveExclusively.
void TellingTimeLevel::SetHoursNumbersActive() {
  SetRing(clockControl.get(), TimeUtil::TimeType::HOUR, invisibleHoursNumbers, true, false);
  SetRing(clockControl.get(), TimeUtil::TimeType::MINUTE, invisibleMinutesNumbers, true, true);
}

void TellingTimeLevel::SetMinutesNumberActive() {
  SetRing(clockControl.get(), TimeUtil::TimeType::HOUR, invisibleHoursNumbers, true, true);
  SetRing(clockControl.get(), TimeUtil::TimeType::MINUTE, invisibleMinutesNumbers, true, false);
}

void TellingTimeLevel::SetHoursNumbersActiveExclusively() {
  SetRing(clockControl.get(), TimeUtil::TimeType::HOUR, invisibleHoursNumbers, true, false);
  if (ClockControl* clock = clockControl.get(); clock && !invisibleMinutesNumbers)
    clock->SetVisibility(TimeUtil::TimeType::MINUTE, false);
}

// --- Hands

void TellingTimeLevel::SetBothHandsControlable(bool isControlable) {
  if (ClockControl* clock = clockControl.get()) {
    clock->SetHandControlable(TimePeriod::Hours, isControlable);
    clock->SetHandControlable(TimePeriod::Minutes, isControlable);
  }
  if (TellingTimeActivity* owner = activity.get()) {
    SetMarkerActive(owner->hourHandDragIndicator, isControlable);
    SetMarkerActive(owner->minHandDragIndicator, isControlable);
  }
}

void TellingTimeLevel::SetBothHandsActive(bool isControlable) {
  SetBothHandsControlable(isControlable);
  if (ClockControl* clock = clockControl.get()) {
    clock->SetHandFaded(TimePeriod::Hours, false);
    clock->SetHandFaded(TimePeriod::Minutes, false);
  }
}

// The other hand is faded and locked whatever isControllable says. With Minutes and false, the
// minute hand stands out, yet neither hand can be dragged and both markers are off.
void TellingTimeLevel::SetActiveHand(TimePeriod handType, bool isControllable) {
  const TimePeriod other = handType == TimePeriod::Hours ? TimePeriod::Minutes : TimePeriod::Hours;
  if (ClockControl* clock = clockControl.get()) {
    clock->SetHandFaded(handType, false);
    clock->SetHandFaded(other, true);
    clock->SetHandControlable(handType, isControllable);
    clock->SetHandControlable(other, false);
  }
  if (TellingTimeActivity* owner = activity.get()) {
    const bool hours = handType == TimePeriod::Hours;
    SetMarkerActive(owner->hourHandDragIndicator, hours && isControllable);
    SetMarkerActive(owner->minHandDragIndicator, !hours && isControllable);
  }
}

// The angle is 0 unless the kind overrides it, so a level that needs no tilt also resets one left
// on the shared clock.
void TellingTimeLevel::AdjustIndicatorsRotation() {
  if (ClockControl* clock = clockControl.get()) clock->SetIndicatorsAngle(IndicatorsAngle());
}

// --- One hand

int TellingTimeLevel::TargetNumberIndex(TimePeriod hand) const {
  // HighlightTargetNumber and BurstTargetAndComplete test for a task first, so they never pass -1
  // to the clock. For a task at 16:45 the hour hand gives 16 mod 12 = 4 and the minute hand 45 / 5
  // + 12 = 21.
  if (!currentTask) return -1;
  return hand == TimePeriod::Hours ? HourIndex(currentTask->Hours)
                                   : MinuteIndex(currentTask->Minutes);
}

void TellingTimeLevel::StartNextTaskWithHand(TimePeriod hand) {
  TellingTimeTask* task = GetNextTask();
  if (!task) return;
  SetActiveHand(hand, true);
  NextTaskEvent(task);
  if (numTasksCompleted == 0) ShowHelpingHand();
}

void TellingTimeLevel::HighlightTargetNumber(TimePeriod hand) {
  if (ClockControl* clock = clockControl.get(); clock && currentTask)
    clock->HighlightNumberByIndex(TargetNumberIndex(hand));
}

void TellingTimeLevel::BurstTargetAndComplete(TimePeriod hand) {
  // The burst takes its index from currentTask, so it has to come before TaskCompleted. Without a
  // clock the burst is skipped but the task is still completed.
  if (ClockControl* clock = clockControl.get(); clock && currentTask)
    clock->PlaySuccess(TargetNumberIndex(hand), true);
  TaskCompleted();
}

// --- Indicators and hints

void TellingTimeLevel::StopFullTurnHint() {
  if (FullRotationHelper::Exists()) FullRotationHelper::Instance()->Stop();
}

void TellingTimeLevel::CheckShowIndicator() {
  if (!currentTask) return;
  const TellingTimeSublevel* sub = currentTask->sublevel();
  if (!sub || !sub->displayIndicator) return;
  ShowIndicator();
  CheckIndicatorColor();
}

void TellingTimeLevel::CheckIndicatorColor() {
  ClockControl* clock = clockControl.get();
  if (!clock || !currentTask) return;
  const int T = currentTask->Hours;
  // On the plain 12-hour reading the half of the day does not count and the numbers stay coloured.
  // Otherwise, with a target of 15 and the clock at 9, one side of the comparison is true and the
  // other false, so the colour is off until the clock reaches 12.
  bool coloured = true;
  // Coloured only in the right half of the day.
  if (TaskUses24Reading()) coloured = (clock->GetHour24() < 12) == (T < 12);
  const int minuteIndex = MinuteIndex(currentTask->Minutes);
  // A minutes-only task (hour -1) has no hour number to colour.
  clock->SetIndicatorsColoredByIndex(coloured, T < 0 ? minuteIndex : HourIndex(T), minuteIndex);
}

void TellingTimeLevel::ShowHelpingHourHand() {
  ClockControl* clock = clockControl.get();
  if (!clock || !currentTask) return;
  ClockHandControl* hand = clock->GetHand(TimePeriod::Hours);
  FullRotationHelper* helper = FullRotationHelper::Instance();
  if (!hand || !helper) return;
  const int T = currentTask->Hours;
  const int c = GetCurrentHours(false);
  // An hour is 30 degrees, and a full turn is added or taken off to cross twelve. Target 1 with
  // the hand at 11: 1 - 11 + 12 = 2, so 30 becomes 390, 60 degrees on from 330. Target 11 with the
  // hand at 1: both tests fail and 330 becomes -30, 60 degrees back from 30.
  const float a = static_cast<float>(T * 30);
  float toAngle = a - 360.f;
  // The short way round when the hand is seven or more hours away.
  if (T - c + 12 <= 5)
    toAngle = a + 360.f;
  else if (c - T + 12 > 5)
    toAngle = a;
  helper->Play(hand->Angle(), toAngle);
}

void TellingTimeLevel::ShowHelpingMinHand() {
  ClockControl* clock = clockControl.get();
  if (!clock || !currentTask) return;
  ClockHandControl* hand = clock->GetHand(TimePeriod::Minutes);
  FullRotationHelper* helper = FullRotationHelper::Instance();
  if (!hand || !helper) return;
  const int M = currentTask->Minutes;
  const int c = GetCurrentMinutes();
  // The same method at 6 degrees a minute, wrapping beyond 30 minutes. Target 10 from 50: 10 - 50
  // + 60 = 20, so 60 becomes 420, 120 degrees on from 300. Target 50 from 10 gives 300 - 360 =
  // -60. Exactly 30 minutes apart, the plain angle is kept.
  const float a = static_cast<float>(M * 6);
  float toAngle = a - 360.f;
  if (M - c + 60 < 30)
    toAngle = a + 360.f;
  else if (c - M + 60 >= 30)
    toAngle = a;
  helper->Play(hand->Angle(), toAngle);
}

void TellingTimeLevel::CheckShowFullRotationHelper() {
  ClockControl* clock = clockControl.get();
  if (!clock || !currentTask) return;
  // Only the hours are compared: with a target of 15 and the clock at 3 the difference is 12, at 4
  // it is 11 and no hint is played.
  const int h = clock->GetHour24();
  // The right time in the wrong half of the day: show a whole turn.
  if (std::abs(h - currentTask->Hours) == 12)
    if (FullRotationHelper* helper = FullRotationHelper::Instance())
      helper->Play(static_cast<float>(h * 30), false);
}

void TellingTimeLevel::CheckStopFullRotationHelper() {
  ClockControl* clock = clockControl.get();
  if (!clock || !currentTask) return;
  if (std::abs(clock->GetHour24() - currentTask->Hours) != 12) StopFullTurnHint();
}

// --- Clock callbacks

void TellingTimeLevel::OnHandTouch(ClockHandControl*) {
  StopFullTurnHint();
  idleTimer = 0.f;
  // Between tasks a touch changes only the idle timer and the hint.
  if (!currentTask) return;
  if (ClockControl* clock = clockControl.get()) clock->StopHandIndicators();
  if (!hasClearedDragIndicators) {
    if (MenuManager* menus = MenuManager::Instance()) menus->HideMenu("ObjectPointerLayer");
    hasClearedDragIndicators = true;
  }
}

void TellingTimeLevel::OnHandMoved(ClockHandControl*) {
  if (!currentTask) return;
  // A move can carry the clock across noon or midnight, so the half of the day is judged afresh
  // each time, for the hint and for the colour.
  if (TaskUses24Reading()) CheckStopFullRotationHelper();
  const TellingTimeSublevel* sub = currentTask->sublevel();
  if (sub && sub->displayIndicator) CheckIndicatorColor();
}

// Unlike touch and move, a release needs no current task, so the indicator check also runs between
// tasks.
void TellingTimeLevel::OnHandRelease(ClockHandControl*) {
  if (ClockControl* clock = clockControl.get()) clock->CheckHandIndicator();
}

// --- Idle help

void TellingTimeLevel::Update() {
  if (IsLive()) IdleHelp();
}

void TellingTimeLevel::IdleHelp() {
  if (!currentTask) return;
  const TellingTimeSublevel* sub = currentTask->sublevel();
  if (!sub || !sub->displayIndicator) return;
  // The reset comes before the frame time is added, so during a touch or key press the timer holds
  // just that frame's time. Clearing it after the help makes the help return after each further
  // idle spell.
  if (engine::Input::touchCount() > 0 || engine::Input::anyKey()) idleTimer = 0.f;
  idleTimer += engine::Time::deltaTime();
  if (idleTimer >= IDLE_TIME_FOR_HELP) {
    ShowHelpingHand();
    idleTimer = 0.f;
  }
}

// --- Debug helpers

void TellingTimeLevel::DebugBroadcastNewTask() {
  EventManager::ActivityEvents().NextTask(ActivityName, currentTask.get());
}

void TellingTimeLevel::DebugGenerateNewTask() {
  TimeUtil& pools = TimeUtil::GetInstance();
  const int hours = pools.GetHourFromPool();
  const int minutes = pools.GetMinutesFromPool(minuteSourceType);
  // Read before the assignment below destroys the old task. With no old task it is null, and
  // CheckShowIndicator and IdleHelp then do nothing for a task without a sublevel.
  const TellingTimeSublevel* sub = currentTask ? currentTask->sublevel() : nullptr;
  currentTask = MakeTask(sub, hours, minutes);
  DebugBroadcastNewTask();
}
