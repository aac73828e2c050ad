// The telling-time room's scenery animations (an owl, birds, a biplane, a hedgehog, trains, a
// dream bubble, a light switch) that play while the clock is inside their time windows, and the
// sounds their animations ask for. They run only once the scene's intro has finished and no
// tutorial runs (and one has ended).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "activities/written_values.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/object.h"
#include "presentation/sound_trigger_props.h"

class Level;
class TutorialItem;

// One scenery item (editor data).
struct SpecialAnimationItem {
  static constexpr const char* PARAM_PLAY = "play";

  std::string name;  // a label for the editor
  std::vector<engine::Ref<engine::Animator>> animators;
  int fromHour = 0, fromMinutes = 0, toHour = 0, toMinutes = 0;
  SoundTT soundTT = SoundTT::NONE;
  engine::Ref<engine::AudioSource> audioSource;  // none: silent
  bool disabled = false;

  bool IsTimeToPlay(int hour, int min) const;
  void PlayAnimation() { SetAnimatorBool(true); }
  void Stop() { SetAnimatorBool(false); }
  void SetAnimatorBool(bool state);
  // Whether SetAnimatorBool(state) would set nothing: each live animator holds what was last
  // left on it, and that was `state`.
  bool Holds(bool state) const;
  bool isDisabled() const { return disabled; }
  std::string GetSoundTT() const { return ToString(soundTT); }
  void PlaySound(float delay);
  std::vector<engine::GameObject*> GetGameObjects() const;

  // Beside `animators`: what was left on each (the bool is set every frame).
  std::vector<WrittenAnimatorBool> playWritten;
};

class SpecialAnimationsBG : public engine::Component {
 public:
  void SetItemsVisibility(bool visible);
  void OnTimeUpdate(float time);
  void OnSoundRequested(const std::string& soundName, float delay);
  void OnTutorialStart(TutorialItem* item, Level* level);
  void OnTutorialEnd(const std::string& activity, Level* level);
  void OnSceneIntroFinish();

  std::vector<SpecialAnimationItem> specialAnimationItems;  // editor data
  bool tutorialPlaying = true;
  bool sceneIntroFinished = false;

 protected:
  void Start() override { SetItemsVisibility(false); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Whether the pass over the items would set nothing: every bool it would write is already
  // held (an animator written since, by anyone, or a changed item is written again).
  bool Settled(int hour, int minute);

  // What each item read when every bool was last found held, and what it wanted: while the
  // items and every animator's parameters (engine::Animator::ParameterChanges) stand as then,
  // they still are for that minute and for any other at which every item wants the same, without
  // reaching the animators. Kept flat and compared field by field: asked every frame.
  struct ItemInputs {
    int fromHour = 0, fromMinutes = 0, toHour = 0, toMinutes = 0;
    size_t animatorCount = 0;  // its handles are the next ones in settledAnimators_
    bool disabled = false;
    bool wish = false;  // its bool at the settled minute
  };
  // Whether the items stand as when every bool was last found held.
  bool ItemsAsSettled() const;
  // Whether every enabled item wants at this minute what it wanted at the settled one.
  bool SameWishes(int hour, int minute) const;
  // Whether every live animator of every enabled item holds what its item's bool left on it.
  bool AllHeld(int hour, int minute) const;
  // Items found as settled need not be taken again.
  void RememberSettled(int hour, int minute, bool sameItems);
  void TakeItems();

  std::vector<ItemInputs> settledItems_;
  // Every item's animators, item after item. Holding the handles keeps their lifetime blocks, so
  // an equal block is the same animator.
  std::vector<engine::Ref<engine::Animator>> settledAnimators_;
  int settledHour_ = -1, settledMinute_ = -1;
  // The minutes of the day around the settled one in which no enabled item's window begins or
  // ends: every item wants the same in all of them ([from, to); empty when not known).
  int sameWishesFrom_ = 0, sameWishesTo_ = 0;
  uint64_t settledParameters_ = 0;
  bool settled_ = false;
};
