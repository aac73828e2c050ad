/*
 * Turns the clock's time into a play bool on each item's animators, hides the items' objects until
 * the scene intro has finished, and starts an item's sound when its name is requested.
 * OnTimeUpdate first asks Settled whether the pass can be skipped, and otherwise writes every
 * enabled item. The skip is tried cheaply first, by comparing items, time and a parameter change
 * counter with what RememberSettled stored, and then by asking the animators through AllHeld. Both
 * routes rest on the per-animator records that SetAnimatorBool keeps in playWritten.
 */
#include "activities/scenery_time_animations.h"

#include <algorithm>

#include "activities/clock_util.h"
#include "core/events/event_manager.h"
#include "core/game_object_extensions.h"

namespace {

// An hour and a minute the clock can show.
bool IsClockMinute(int hour, int minute) {
  return hour >= 0 && hour < 24 && minute >= 0 && minute < 60;
}

}  // namespace

bool SpecialAnimationItem::IsTimeToPlay(int hour, int min) const {
  return ClockUtil::IsOnInterval(hour, min, fromHour, fromMinutes, toHour, toMinutes);
}

void SpecialAnimationItem::SetAnimatorBool(bool state) {
  static const engine::AnimatorParameterName kPlay{PARAM_PLAY};  // set every frame
  // Record i belongs to animator slot i. The records grow when animators are added and are not
  // shrunk when some are removed, so the index below is in range.
  if (playWritten.size() < animators.size()) playWritten.resize(animators.size());
  for (size_t i = 0; i < animators.size(); ++i)
    if (engine::Animator* animator = animators[i].get())
      playWritten[i].Set(*animator, kPlay, state);
}

bool SpecialAnimationItem::Holds(bool state) const {
  const size_t count = animators.size();
  // Too few records means some slot has not been written yet, so the item cannot count as held;
  // the next SetAnimatorBool adds the missing ones. An item with no animators holds either state.
  if (playWritten.size() < count) return false;
  const engine::Ref<engine::Animator>* refs = animators.data();
  const WrittenAnimatorBool* written = playWritten.data();
  for (size_t i = 0; i < count; ++i)
    if (const engine::Animator* animator = refs[i].get())
      if (!written[i].Holds(*animator, state)) return false;
  return true;
}

void SpecialAnimationItem::PlaySound(float delay) {
  if (engine::AudioSource* source = audioSource.get()) source->PlayDelayed(delay);
}

std::vector<engine::GameObject*> SpecialAnimationItem::GetGameObjects() const {
  std::vector<engine::GameObject*> objects;
  for (const auto& ref : animators)
    if (engine::Animator* animator = ref.get()) objects.push_back(animator->gameObject());
  return objects;
}

void SpecialAnimationsBG::OnEnable() {
  ActivityEvents& activities = EventManager::ActivityEvents();
  activities.StartTutorialEvent.Add(this, &SpecialAnimationsBG::OnTutorialStart);
  activities.EndTutorialEvent.Add(this, &SpecialAnimationsBG::OnTutorialEnd);
  EventManager::SceneEvents().IntroFinishedEvent.Add(this,
                                                     &SpecialAnimationsBG::OnSceneIntroFinish);
  EventManager::SoundEvents().PlayPropSoundEvent.Add(this, &SpecialAnimationsBG::OnSoundRequested);
  EventManager::ClockEvents().UpdateTimeEvent.Add(this, &SpecialAnimationsBG::OnTimeUpdate);
}

void SpecialAnimationsBG::OnDisable() {
  ActivityEvents& activities = EventManager::ActivityEvents();
  activities.StartTutorialEvent.Remove(this, &SpecialAnimationsBG::OnTutorialStart);
  activities.EndTutorialEvent.Remove(this, &SpecialAnimationsBG::OnTutorialEnd);
  EventManager::SceneEvents().IntroFinishedEvent.Remove(this,
                                                        &SpecialAnimationsBG::OnSceneIntroFinish);
  EventManager::SoundEvents().PlayPropSoundEvent.Remove(this,
                                                        &SpecialAnimationsBG::OnSoundRequested);
  EventManager::ClockEvents().UpdateTimeEvent.Remove(this, &SpecialAnimationsBG::OnTimeUpdate);
}

void SpecialAnimationsBG::SetItemsVisibility(bool visible) {
  // Disabled items are included here: the flag stops their bools and sounds, not their visibility.
  for (const SpecialAnimationItem& item : specialAnimationItems)
    for (engine::GameObject* go : item.GetGameObjects())
      GameObjectExtensions::SetVisibility(go, visible);
}

void SpecialAnimationsBG::OnSceneIntroFinish() {
  sceneIntroFinished = true;
  SetItemsVisibility(true);
}

void SpecialAnimationsBG::OnTutorialStart(TutorialItem*, Level*) { tutorialPlaying = true; }

// A flag and not a count: one end event clears it, however many starts came before.
void SpecialAnimationsBG::OnTutorialEnd(const std::string&, Level*) { tutorialPlaying = false; }

void SpecialAnimationsBG::OnTimeUpdate(float time) {
  // Nothing is written on this path, so the animators keep the bool they had when a tutorial
  // began.
  if (tutorialPlaying || !sceneIntroFinished) return;
  const int hour = ClockUtil::GetHour24(time);
  const int minute = ClockUtil::SecondsToClockMinutes(time);
  // Every frame of the room: most frames the same minute finds every bool already set.
  if (Settled(hour, minute)) return;
  // A disabled item is passed over, not stopped: its animators keep the last value written to
  // them.
  for (SpecialAnimationItem& item : specialAnimationItems)
    if (!item.isDisabled()) item.SetAnimatorBool(item.IsTimeToPlay(hour, minute));
  // Looked at after the whole pass: items sharing an animator may have undone each other.
  if (AllHeld(hour, minute)) RememberSettled(hour, minute, false);
}

bool SpecialAnimationsBG::Settled(int hour, int minute) {
  const bool sameItems = ItemsAsSettled();
  // Both checks are needed: the counter shows whether animator parameters changed, but not whether
  // an item's window, disabled flag or animator list was edited.
  if (sameItems && engine::Animator::ParameterChanges() == settledParameters_) {
    if (hour == settledHour_ && minute == settledMinute_) return true;
    // Every animator still holds what its item wanted then: another minute for which every
    // item wants the same finds them all held too.
    if (SameWishes(hour, minute)) {
      // Only the time moves on. The stored wishes, the minute range and the counter are still true
      // for the new minute, so RememberSettled need not run.
      settledHour_ = hour;
      settledMinute_ = minute;
      return true;
    }
  }
  // A moved counter does not prove that one of these animators changed, so they are asked directly
  // before a pass is made. If all still hold, the new counter value is stored and the cheap route
  // works again next time.
  if (!AllHeld(hour, minute)) {
    settled_ = false;
    return false;
  }
  RememberSettled(hour, minute, sameItems);
  return true;
}

bool SpecialAnimationsBG::AllHeld(int hour, int minute) const {
  for (const SpecialAnimationItem& item : specialAnimationItems)
    if (!item.isDisabled() && !item.Holds(item.IsTimeToPlay(hour, minute))) return false;
  return true;
}

bool SpecialAnimationsBG::SameWishes(int hour, int minute) const {
  if (IsClockMinute(hour, minute)) {
    // Minute of the day: 14:30 gives 14 * 60 + 30 = 870. Inside the remembered range no item needs
    // to be evaluated.
    const int at = hour * 60 + minute;
    if (sameWishesFrom_ <= at && at < sameWishesTo_) return true;
  }
  // Indexing both lists together relies on ItemsAsSettled having just found their sizes equal, as
  // Settled makes sure before calling this.
  for (size_t i = 0; i < settledItems_.size(); ++i) {
    const SpecialAnimationItem& item = specialAnimationItems[i];
    if (!item.isDisabled() && item.IsTimeToPlay(hour, minute) != settledItems_[i].wish)
      return false;
  }
  return true;
}

bool SpecialAnimationsBG::ItemsAsSettled() const {
  const size_t count = specialAnimationItems.size();
  if (!settled_ || count != settledItems_.size()) return false;
  const SpecialAnimationItem* items = specialAnimationItems.data();
  const ItemInputs* then = settledItems_.data();
  // The counts match item by item, so this walks settledAnimators_ exactly to its end.
  const engine::Ref<engine::Animator>* kept = settledAnimators_.data();
  for (size_t i = 0; i < count; ++i) {
    const SpecialAnimationItem& item = items[i];
    const ItemInputs& was = then[i];
    const size_t animators = item.animators.size();
    if (item.disabled != was.disabled || item.fromHour != was.fromHour ||
        item.fromMinutes != was.fromMinutes || item.toHour != was.toHour ||
        item.toMinutes != was.toMinutes || animators != was.animatorCount)
      return false;
    // The same handles' targets, compared without reaching them.
    const engine::Ref<engine::Animator>* now = item.animators.data();
    for (size_t a = 0; a < animators; ++a)
      if (now[a].lifetime() != kept[a].lifetime()) return false;
    kept += animators;
  }
  return true;
}

void SpecialAnimationsBG::RememberSettled(int hour, int minute, bool sameItems) {
  // Must come before the loop below, because it sizes settledItems_ to match the items. When
  // sameItems is true the sizes were already found equal.
  if (!sameItems) TakeItems();
  for (size_t i = 0; i < settledItems_.size(); ++i)
    settledItems_[i].wish = specialAnimationItems[i].IsTimeToPlay(hour, minute);
  // An empty range matches no minute, so for a time outside the clock's day SameWishes falls back
  // to comparing item by item.
  sameWishesFrom_ = sameWishesTo_ = 0;
  if (IsClockMinute(hour, minute)) {
    const int at = hour * 60 + minute;
    sameWishesFrom_ = 0;
    // Starts with the whole day and is narrowed by each enabled window's edges. With edges 480 and
    // 541, settling at minute 510 leaves [480, 541), while settling at 600 leaves [541, 1440). The
    // range does not wrap, so passing midnight leads to the item by item comparison.
    sameWishesTo_ = 1440;
    for (const SpecialAnimationItem& item : specialAnimationItems) {
      if (item.isDisabled()) continue;
      const ClockUtil::IntervalEdges edges =
          ClockUtil::EdgesOfInterval(item.fromHour, item.fromMinutes, item.toHour, item.toMinutes);
      // An edge equal to the settled minute becomes the start of the range, which is inclusive, so
      // the range contains the settled minute itself.
      for (const int edge : {edges.first, edges.afterLast}) {
        if (edge <= at)
          sameWishesFrom_ = std::max(sameWishesFrom_, edge);
        else
          sameWishesTo_ = std::min(sameWishesTo_, edge);
      }
    }
  }
  settledHour_ = hour;
  settledMinute_ = minute;
  // Read after the pass has written its bools, so those writes are not taken for a change at the
  // next update.
  settledParameters_ = engine::Animator::ParameterChanges();
  settled_ = true;
}

void SpecialAnimationsBG::TakeItems() {
  // The wish of each entry is not set here; RememberSettled fills it right after this returns.
  settledItems_.resize(specialAnimationItems.size());
  // The handles are laid out in item order, and ItemsAsSettled steps through them by each
  // animatorCount, so the two loops must keep the same order.
  settledAnimators_.clear();
  for (size_t i = 0; i < specialAnimationItems.size(); ++i) {
    const SpecialAnimationItem& item = specialAnimationItems[i];
    ItemInputs& now = settledItems_[i];
    now.disabled = item.disabled;
    now.fromHour = item.fromHour;
    now.fromMinutes = item.fromMinutes;
    now.toHour = item.toHour;
    now.toMinutes = item.toMinutes;
    now.animatorCount = item.animators.size();
    settledAnimators_.insert(settledAnimators_.end(), item.animators.begin(), item.animators.end());
  }
}

void SpecialAnimationsBG::OnSoundRequested(const std::string& soundName, float delay) {
  // Each enabled item with a matching name plays, so several may sound at once. Neither the time
  // window nor tutorialPlaying is consulted.
  for (SpecialAnimationItem& item : specialAnimationItems)
    if (!item.isDisabled() && item.GetSoundTT() == soundName) item.PlaySound(delay);
}
