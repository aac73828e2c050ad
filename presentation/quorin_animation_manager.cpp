#include "presentation/quorin_animation_manager.h"

#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/task.h"
#include "core/tutorial_item.h"
#include "engine/log.h"
#include "engine/time.h"
#include "presentation/audio_manager.h"

void QuorinAnimationManager::OnEnable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.NextTaskEvent.Add(this, &QuorinAnimationManager::OnNextTask);
  ev.StartTutorialEvent.Add(this, &QuorinAnimationManager::OnStartTutorial);
  ev.EndTutorialEvent.Add(this, &QuorinAnimationManager::OnEndTutorial);
}

void QuorinAnimationManager::OnDisable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.NextTaskEvent.Remove(this, &QuorinAnimationManager::OnNextTask);
  ev.StartTutorialEvent.Remove(this, &QuorinAnimationManager::OnStartTutorial);
  ev.EndTutorialEvent.Remove(this, &QuorinAnimationManager::OnEndTutorial);
}

void QuorinAnimationManager::OnNextTask(const std::string& activityType, Task* task) {
  if (GameStatus::GetInstance().InSceneTransition()) return;
  PlayTaskInstruction(activityType, task);
}

void QuorinAnimationManager::OnStartTutorial(TutorialItem* item, Level*) {
  const float start = item ? item->speakingStartTime : 0.f;
  if (start <= TUT_AUDIO_START_TIME_MOD) {
    PlayExplanationAnim();
    return;
  }
  Invoke("PlayExplanationAnim", start - TUT_AUDIO_START_TIME_MOD,
         &QuorinAnimationManager::PlayExplanationAnim);
}

void QuorinAnimationManager::OnEndTutorial(const std::string&, Level*) { StopExplanationAnim(); }

void QuorinAnimationManager::PlayTaskInstruction(const std::string&, Task* task) {
  if (!task) return;
  PlayExplanation(task->GetInstructionAudio(), false);
}

void QuorinAnimationManager::PlayExplanation(const engine::AudioClipPtr& audio,
                                             bool doPlainExplain) {
  PlayExplanation(std::vector<engine::AudioClipPtr>{audio}, doPlainExplain);
}

void QuorinAnimationManager::PlayExplanation(
    const std::vector<engine::AudioClipPtr>& sequentialAudio, bool /*doPlainExplain*/) {
  engine::Log::Notice("PlayExplanation AudioClip[] called. Instruction Clips [" +
                      std::to_string(sequentialAudio.size()) + "]");
  if (sequentialAudio.empty()) return;
  StopCurrentAnimAndClearQueue(true);
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  float delay = 0.f;
  for (const engine::AudioClipPtr& clip : sequentialAudio) {
    if (!clip) continue;
    delay += audio->PlaySfx(clip, 1.f, delay, true, nullptr);
  }
  explanationEndTime = engine::Time::time() + delay;
}

void QuorinAnimationManager::PlayExplanationAnim() {
  CancelInvoke("StopExplanationAnim");
  QueueAnimation(EXPLANATION_TRIGGER, true);
}

void QuorinAnimationManager::StopExplanationAnim() {
  StopAnim(std::string(EXPLANATION_TRIGGER) + ":True");
  CancelInvoke("PlayExplanationAnim");
  if (AudioManager::Exists()) AudioManager::Instance()->StopAllVoiceAudio();
  QueueAnimation(EXPLANATION_TRIGGER, false);
}

bool QuorinAnimationManager::PlayTrivia(int hour, bool, AnimationCallback onComplete) {
  AudioManager* audio = AudioManager::Instance();
  const float d = audio ? audio->PlaySfx(TIME_AUDIO_KEY + std::to_string(hour), {}, {}, true) : 0.f;
  Invoke("TriviaComplete", d, [onComplete] { onComplete.Invoke(); });
  return true;
}

void QuorinAnimationManager::DoMotivationalPhrase(bool wasWrongAnswer,
                                                  AnimationCallback onComplete) {
  StopCurrentAnimAndClearQueue(true);
  PlayExplanationAnim();
  AudioManager* audio = AudioManager::Instance();
  const float d =
      audio ? audio->PlaySfx(wasWrongAnswer ? "WrongAnswerMotivational" : "Motivational") : 0.f;
  if (onComplete) Invoke("MotivationalPhraseComplete", d, [onComplete] { onComplete.Invoke(); });
  Invoke("StopExplanationAnim", d, &QuorinAnimationManager::StopExplanationAnim);
}

void QuorinAnimationManager::CancelMotivationalPhrase() {
  StopCurrentAnimAndClearQueue(true);
  StopExplanationAnim();
  CancelInvoke("StopExplanationAnim");
}
