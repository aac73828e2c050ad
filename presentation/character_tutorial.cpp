/*
 * Holds the guide's explain pose and plays a matching clip while a tutorial runs. The start and
 * end events, heard only while the component is enabled, drive it: start queues the pose on and
 * looks up a clip by activity and level number, end queues the pose off and stops that clip.
 * lastUsedSound carries the choice from one to the other.
 */
#include "presentation/character_tutorial.h"

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "core/tutorial_item.h"
#include "engine/log.h"
#include "presentation/audio_manager.h"
#include "presentation/quorin_animation_manager.h"

namespace {

void QueueExplainPose(bool on) {
  if (QuorinAnimationManager* guide = QuorinAnimationManager::Instance())
    guide->QueueAnimation(CharacterTutorial::PARAM_EXPLAIN, on);
}

}  // namespace

void CharacterTutorial::Awake() {
  audioSource = engine::Ref<engine::AudioSource>(GetComponent<engine::AudioSource>());
}

void CharacterTutorial::OnEnable() {
  ActivityEvents& events = EventManager::ActivityEvents();
  events.StartTutorialEvent.Add(this, &CharacterTutorial::StartTutorial);
  events.EndTutorialEvent.Add(this, &CharacterTutorial::EndTutorial);
}

void CharacterTutorial::OnDisable() {
  ActivityEvents& events = EventManager::ActivityEvents();
  events.StartTutorialEvent.Remove(this, &CharacterTutorial::StartTutorial);
  events.EndTutorialEvent.Remove(this, &CharacterTutorial::EndTutorial);
}

void CharacterTutorial::StartTutorial(TutorialItem* tutorialItem, Level* level) {
  QueueExplainPose(true);
  // A null item still searches, under an empty activity name.
  PlayTutorialAudio(tutorialItem ? tutorialItem->ActvitiyName : std::string(), level);
}

void CharacterTutorial::PlayTutorialAudio(const std::string& activity, Level* level) {
  // Cleared before the early return, so a tutorial with no level or no match leaves EndTutorial no
  // clip from an earlier one to stop.
  lastUsedSound.reset();
  if (!level) return;  // the mini-games' tutorials: the pose alone
  const int number = PayloadReaders::LevelNumber(level);
  for (const TutorialSound& sound : tutorialSounds) {
    // Both fields must match and the first such entry wins: for level 3, an entry of the same
    // activity with level 2 is passed over.
    if (sound.Activity != activity || sound.Level != number) continue;
    lastUsedSound = sound;
    engine::Log::Notice("Playing tutorial Audio for activity [" + activity + "]");
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlaySfx(sound.AudioClip, 1.f, 0.f, true, nullptr);
    return;
  }
  engine::Log::Notice("Tutorial Sound not found for: activity " + activity + " level " +
                      std::to_string(number) + " check CharacterTutorial instance");
}

void CharacterTutorial::EndTutorial(const std::string&, Level*) {
  QueueExplainPose(false);
  if (engine::AudioSource* source = audioSource.get()) source->Stop();
  if (lastUsedSound && lastUsedSound->AudioClip && AudioManager::Exists())
    AudioManager::Instance()->StopAudio(lastUsedSound->AudioClip->name());
}
