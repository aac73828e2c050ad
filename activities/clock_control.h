// The telling-time clock face. It keeps the one clock time in seconds (a running total, not
// kept within one day); the hands are set from it, a dragged hand folds its change back into
// it, and it is broadcast on the clock hub every frame so the room and the dials follow.
// It also owns the ring of 24 dial numbers: indices 0-11 the hours (0 is the 12), 12-23 the
// minutes 0, 5 ... 55.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "activities/clock_util.h"
#include "activities/time_period.h"
#include "activities/time_util.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/world.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine
class ClockHandControl;
class ClockNumberControl;
class Task;

class ClockControl : public engine::Component {
 public:
  using HandCallback = std::function<void(ClockHandControl*)>;

  static constexpr int DEFAULT_HOURS = 12;
  static constexpr int DEFAULT_MINUTES = 0;

  // Editor data.
  engine::Template popSound;         // made, unparented, by PlayPopSound
  engine::Template ExplosionPrefab;  // the celebration burst, made under the clock
  engine::Ref<engine::GameObject> indicatorsParent;
  bool TimelineControlHour = false;     // while set, the time follows the hour hand
  bool TimelineControlMinutes = false;  // while set, the time follows the minute hand
  std::vector<engine::Ref<ClockNumberControl>> numbers;

  // Read-outs for inspection, rewritten every frame.
  std::string hourHand;
  std::string minuteHand;

  bool DoAllowEventsWhileAnimating = false;
  engine::Event<ClockHandControl*> OnTouchEvent;
  engine::Event<ClockHandControl*> OnMovedEvent;
  engine::Event<ClockHandControl*> OnReleaseEvent;

  std::vector<engine::Ref<ClockHandControl>> hands;
  bool userIsControlling = false;
  engine::Ref<engine::Animator> animator;
  float clockTime = 0.f;
  bool animating = false;

  // --- Time (hours in 24-hour form)
  float GetClockTime() const { return clockTime; }
  int GetHour24() const;
  bool IsAM() const;
  void SetTime24(int hours, int minutes);
  void GotoTime24(int hours, int minutes, float duration);
  void SnapMinutes(int targetMinute, float duration);
  void UpdateTime(float progressTime, bool finished);
  void AddTimeFromHand(ClockHandControl* hand);
  void SyncHandsToClock();
  void PrintTime(const std::string& printTag) const;

  // --- Hands
  ClockHandControl* GetHand(TimePeriod handType) const;
  void SetHandEnabled(TimePeriod handType, bool isActive);
  void SetHandControlable(TimePeriod handType, bool controlable);
  void SetHandFaded(TimePeriod handType, bool isFaded);
  void StopHandIndicators();
  void CheckHandIndicator();
  void SetUserControlling(bool controlling) { userIsControlling = controlling; }
  void ClearTutorialFlags();

  // --- Number ring
  void HighlightNumberByIndex(int index);
  void HighlightNumberByIndex(int index1, int index2);
  void StopAllGlows();
  void StopIndicators();
  void SetIndicatorsColoredByIndex(bool colored, int index1, int index2);
  void SetIndicatorsAngle(float angle);
  void PlaySuccess(int index, bool coinEffect);
  void SwitchHoursForNumbers();
  void SwitchHoursForRoman();
  void SwitchHoursForEmpty();
  void SwitchMinutesForNumbers();
  void SwitchMinutesForEmpty();
  void SetVisibility(TimeUtil::TimeType timeType, bool visible);
  void SetFaded(TimeUtil::TimeType timeType, bool faded);
  void SetHoursVisibility(bool visible) { SetVisibility(TimeUtil::TimeType::HOUR, visible); }
  void SetHoursFaded(bool faded) { SetFaded(TimeUtil::TimeType::HOUR, faded); }
  void SetMinutesVisibility(bool visible) { SetVisibility(TimeUtil::TimeType::MINUTE, visible); }
  void SetMinutesFaded(bool faded) { SetFaded(TimeUtil::TimeType::MINUTE, faded); }
  static std::string GetRomanAlg(int i);
  static int GetFromIndex(TimeUtil::TimeType timeType);
  static int GetToIndex(TimeUtil::TimeType timeType);

  // --- Effects and callbacks
  void AnimateClock(const std::string& activityName);
  void PlayPopSound();
  template <class C>
  void AddOnTouchCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    OnTouchEvent.Add(owner, method);
  }
  template <class C>
  void AddOnMovedCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    OnMovedEvent.Add(owner, method);
  }
  template <class C>
  void AddOnReleaseCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    OnReleaseEvent.Add(owner, method);
  }
  template <class C>
  void RemoveOnTouchCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    OnTouchEvent.Remove(owner, method);
  }
  template <class C>
  void RemoveOnMovedCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    OnMovedEvent.Remove(owner, method);
  }
  template <class C>
  void RemoveOnReleaseCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    OnReleaseEvent.Remove(owner, method);
  }
  engine::HandlerId AddOnTouchCallback(HandCallback action, const engine::Object* owner = nullptr) {
    return OnTouchEvent.Add(owner, std::move(action));
  }
  engine::HandlerId AddOnMovedCallback(HandCallback action, const engine::Object* owner = nullptr) {
    return OnMovedEvent.Add(owner, std::move(action));
  }
  engine::HandlerId AddOnReleaseCallback(HandCallback action,
                                         const engine::Object* owner = nullptr) {
    return OnReleaseEvent.Add(owner, std::move(action));
  }
  void RemoveOnTouchCallback(engine::HandlerId id) { OnTouchEvent.Remove(id); }
  void RemoveOnMovedCallback(engine::HandlerId id) { OnMovedEvent.Remove(id); }
  void RemoveOnReleaseCallback(engine::HandlerId id) { OnReleaseEvent.Remove(id); }

  void HandTouched(ClockHandControl* hand);
  void HandMoved(ClockHandControl* hand);
  void HandReleased(ClockHandControl* hand);
  void OnNextTask(const std::string& activityType, Task* task);
  void OnTaskCompleted(const std::string& activityType, Task* task, int coins);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // One frame of the face: timeline following, hand sync, broadcast, read-outs.
  void StepFrame();
  void AnimateTo(float target, float duration);
  bool IgnoresHandEvents() const { return animating && !DoAllowEventsWhileAnimating; }
  ClockNumberControl* NumberAt(int index) const;

  // The last read-out text of a kind of hand and the seconds it was made from.
  struct HandReadOut {
    float seconds = 0.f;
    ClockUtil::MinuteSpan minute;  // the seconds that read the same
    bool known = false;
    size_t size = 0;
    char text[32] = {};
  };
  static void ReadOut(float seconds, HandReadOut& last, std::string& out);
  HandReadOut hourReadOut_, minuteReadOut_;
};
