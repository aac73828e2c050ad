/*
 * Registers the object with the touch router and puts each tap through a chain of guards before
 * asking the sequencer for the scene. A guard that stops the tap also stops the click sound,
 * because both come after the whole chain.
 */
#include "core/flow/scene_change_button.h"

#include "core/component_provider.h"
#include "core/flow/scene_transition_manager.h"
#include "core/game_status.h"
#include "core/touch_input.h"
#include "presentation/audio_manager.h"
#include "presentation/character_movement_manager.h"
#include "presentation/outfit_manager.h"
#include "presentation/qa_manager.h"

void SceneChangeButton::Start() {
  audioSource = GetComponent<engine::AudioSource>();
  if (TouchInput* router = ComponentProvider::TouchInput.get()) {
    // The router may keep the callback longer than this button lives, so it captures a Ref and
    // checks it on each tap.
    engine::Ref<SceneChangeButton> self(this);
    router->AddTapCallback(gameObject(), [self](engine::Vector2 position) {
      if (SceneChangeButton* button = self.get()) button->OnTap(position);
    });
  }
}

void SceneChangeButton::OnTap(engine::Vector2 position) {
  (void)position;
  if (!GameStatus::GetInstance().GameStarted()) return;
  // Managers that can be absent are tested for existence first; an absent one blocks nothing.
  if (CharacterMovementManager::Exists() &&
      CharacterMovementManager::Instance()->isMovingToNewLocation)
    return;
  if (OutfitManager::IsDoingOutfitUnlock || OutfitManager::IsOutfitMenuShowing) return;
  if (QAManager::Exists()) {
    QAManager* qa = QAManager::Instance();
    if (qa->IsShowingQAMenu() || qa->IsRunningSequence()) return;
  }
  if (SceneTransitionManager* sequencer = SceneTransitionManager::Instance())
    sequencer->ChangeScene(sceneToLoadName);
  // The click plays even when the sequencer refuses the request.
  engine::AudioSource* source = audioSource.get();
  AudioManager* audio = AudioManager::Instance();
  if (source && audio) audio->PlaySfx(source->clip(), 1.f, 0.f, false, nullptr);
}
