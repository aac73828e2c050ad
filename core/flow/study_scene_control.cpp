/*
 * Ties the room's visuals, guide and chalkboard buttons to the first-start intro. Start places the
 * guide if the intro is done and otherwise hides the visuals; OnSceneStart then either finishes
 * straight away or sets isWaitingForIntroTimeline, which makes Update poll IntroManager until the
 * intro is done. Both routes end in OnIntroTimelineFinished, which shows the visuals, and the
 * game-started event shows them too. Update also starts and stops the button chains in every
 * frame.
 */
#include "core/flow/study_scene_control.h"

#include "core/events/event_manager.h"
#include "core/flow/scene_transition_manager.h"
#include "core/flow/shared_scene_control.h"
#include "core/game_status.h"
#include "core/globals.h"
#include "core/player_status.h"
#include "engine/input.h"
#include "engine/log.h"
#include "presentation/activation_twin_forwarder.h"
#include "presentation/audio_manager.h"
#include "presentation/background_music.h"
#include "presentation/chalkboard_button.h"
#include "presentation/character_movement_manager.h"
#include "presentation/outfit_manager.h"
#include "presentation/qa_manager.h"
#include "presentation/quorin_animation_manager.h"
#include "ui/intro_manager.h"
#include "ui/menu_manager.h"

void StudySceneControl::OnEnable() {
  SceneControl::OnEnable();
  EventManager::GameEvents().GameStartedEvent.Add(this, &StudySceneControl::OnGameStarted);
}

void StudySceneControl::OnDisable() {
  SceneControl::OnDisable();
  EventManager::GameEvents().GameStartedEvent.Remove(this, &StudySceneControl::OnGameStarted);
}

void StudySceneControl::Start() {
  PlayerStatus::GetInstance();
  if (OutfitManager::Exists())
    OutfitManager::Instance()->ChangeVisibilityOnOutfitContainer(false, true);
  // Another room's controller may have left its own camera here, so the study puts the main one
  // back.
  SceneTransitionManager::TRANSITION_CAMERA_ID = "Main Camera";
  if (IntroManager::HasDoneIntro()) {
    if (CharacterMovementManager::Exists())
      CharacterMovementManager::Instance()->TeleportCharacterToDefaultPosition();
  } else {
    TurnStudyOff();
  }
  // Runs last because the base may start the scene from here when it was loaded without the
  // sequencer; guide and visuals are settled by then.
  SceneControl::Start();
}

void StudySceneControl::OnSceneStart() {
  if (IntroManager::HasDoneIntro()) {
    OnIntroTimelineFinished();
  } else {
    isWaitingForIntroTimeline = true;
  }
}

void StudySceneControl::OnIntroTimelineFinished() {
  engine::Log::Notice("StudySceneControl:OnIntroTimelineFinished");
  if (BackgroundMusic* music = BackgroundMusic::Instance()) music->SetBackgroundMusicVolume(1.f);
  if (AudioManager::Exists())
    AudioManager::Instance()->ChangeMixerGroupVolumeDecimal(Globals::MIXER_ID_BACKGROUND, 1.f,
                                                            false);
  TurnStudyOn();
}

// Hands the visuals to the theatre's activation switch, then hides them. TurnStudyOn undoes both,
// so the two must work on the same list.
void StudySceneControl::TurnStudyOff() {
  engine::Log::Notice("StudySceneControl:TurnStudyOff");
  if (SharedSceneControl::Exists())
    if (ActivationTwinForwarder* twin = SharedSceneControl::Instance()->studyActivationSwitch.get())
      twin->AddAffectedObjects(studyVisualObjects);
  for (const auto& object : studyVisualObjects)
    if (engine::GameObject* go = object.get()) go->SetActive(false);
}

// Can run twice in one session, from the end of the intro and from the game-started event, so it
// has to stay harmless when repeated.
void StudySceneControl::TurnStudyOn() {
  engine::Log::Notice("StudySceneControl:TurnStudyOn");
  if (SharedSceneControl::Exists())
    if (ActivationTwinForwarder* twin = SharedSceneControl::Instance()->studyActivationSwitch.get())
      twin->RemoveAffectedObjects(studyVisualObjects);
  for (const auto& object : studyVisualObjects)
    if (engine::GameObject* go = object.get()) go->SetActive(true);
}

void StudySceneControl::OnGameStarted() { TurnStudyOn(); }

void StudySceneControl::Update() {
  UpdateSceneButtons();
  if (isWaitingForIntroTimeline) {
    if (IntroManager::HasDoneIntro()) {
      // Cleared first, so the end of the intro is handled once and not again in the next frame.
      isWaitingForIntroTimeline = false;
      OnIntroTimelineFinished();
    }
  } else if (engine::Input::anyKey() || engine::Input::touchCount() > 0) {
    // Reached only when no intro is awaited: a key or touch during the intro leaves the pointer
    // menu up.
    if (MenuManager::Exists()) MenuManager::Instance()->HideMenu(Globals::MENU_OBJECT_POINTER);
  }
}

bool StudySceneControl::AreSceneButtonsInteractive() const {
  if (!GameStatus::GetInstance().GameStarted()) return false;
  if (CharacterMovementManager::Exists() &&
      CharacterMovementManager::Instance()->isMovingToNewLocation)
    return false;
  if (OutfitManager::IsDoingOutfitUnlock || OutfitManager::IsOutfitMenuShowing) return false;
  return !(QAManager::Exists() && QAManager::Instance()->IsShowingQAMenu());
}

bool StudySceneControl::IsAnySceneButtonPlaying() const {
  for (const auto& button : chalkboardButtons)
    if (const ChalkboardButton* b = button.get(); b && b->IsPlaying()) return true;
  return false;
}

// Acts only when permission and playing disagree. Not allowed but playing stops every button;
// allowed but silent starts just those marked as first. Once a button plays, later frames change
// nothing, and a chain that has ended is started again.
void StudySceneControl::UpdateSceneButtons() {
  const bool interactive = AreSceneButtonsInteractive();
  const bool playing = IsAnySceneButtonPlaying();
  if (!interactive && playing) {
    for (const auto& button : chalkboardButtons)
      if (ChalkboardButton* b = button.get()) b->Stop();
  } else if (interactive && !playing) {
    for (const auto& button : chalkboardButtons)
      if (ChalkboardButton* b = button.get(); b && b->IsFirst()) b->Play();
  }
}

void StudySceneControl::OnStudyIntroFinished() {
  engine::Log::Notice("StudySceneControl:OnStudyIntroFinished");
  if (OutfitManager::Exists())
    OutfitManager::Instance()->ChangeVisibilityOnOutfitContainer(false, false);
  // Stored before EndTutorial is raised, so its listeners already find the flag set.
  PlayerStatus::GetInstance().SetBooleanFlag(HAS_WATCHED_STUDY_INTRO_KEY, true);
  if (QuorinAnimationManager::Exists()) QuorinAnimationManager::Instance()->StopExplanationAnim();
  EventManager::ActivityEvents().EndTutorial("Study", nullptr);
}
