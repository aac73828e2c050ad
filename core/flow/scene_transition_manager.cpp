/*
 * Moves one scene change forward as a state machine that has no loop of its own. Each step sets
 * currentState, starts some work and returns; the next step is called by a scene event, an Invoke
 * timer or the completion of an asynchronous load or unload. The scene names travel through
 * GameStatus: ChangeScene writes the new one, the unload step reads the previous one and the load
 * step the current one. A failed load or unload skips to the opening curtains with isRecovering_
 * set, and both ways end in FinishTransition, which makes the sequencer accept requests again.
 */
#include "core/flow/scene_transition_manager.h"

#include <algorithm>
#include <cstdio>

#include "activities/activity.h"
#include "activities/activity_manager.h"
#include "core/component_provider.h"
#include "core/curtains_controller.h"
#include "core/events/event_manager.h"
#include "core/game_status.h"
#include "core/globals.h"
#include "core/list_extensions.h"
#include "core/scene_utils.h"
#include "core/scenes.h"
#include "core/touch_input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_manager.h"
#include "presentation/character_movement_manager.h"
#include "presentation/outfit_manager.h"
#include "presentation/qa_manager.h"
#include "ui/main_hud.h"
#include "ui/menu_manager.h"
#include "ui/scene_title_card.h"

std::string SceneTransitionManager::TRANSITION_CAMERA_ID = "Main Camera";

namespace {

// The camera id belongs to one run.
[[maybe_unused]] const bool kResetCameraId =
    (engine::World::AddResetHook(
         [] { SceneTransitionManager::TRANSITION_CAMERA_ID = "Main Camera"; }),
     true);

// The HUD's back path asks for its changes here.
[[maybe_unused]] const bool kHudChangesScenes =
    (MainHud::SetSceneChanger([](const std::string& scene) {
       // The sequencer is looked up at each request, not when the hook is registered, because
       // registration runs during static initialisation. A request made while no sequencer exists
       // is dropped.
       if (SceneTransitionManager* sequencer = SceneTransitionManager::Instance())
         sequencer->ChangeScene(scene);
     }),
     true);

// One row per scene that has announcements: the scene's name and the two sound ids
// PlayTransitionAudio chooses between.
struct TransitionAudio {
  const char* scene;
  const char* first;
  const char* second;
};
// The names are compared exactly, case included, with the name given to ChangeScene. A scene
// missing here still changes normally, with only a notice in the log.
constexpr TransitionAudio kTransitionAudio[] = {
    {"Study", "SceneStudy", "TransitionStudy"},
    {"TellingTime", "SceneTellingTime", "TransitionTellingTime"},
    {"Clockwork", "SceneExperienceTime", "TransitionExperienceTime"},
    {"Relativity", "SceneRelativity", "TransitionRelativity"},
};

constexpr float kVoiceDelay = 0.75f;
// Taken off the announcement's length, so that the curtains may open while its last 1.5 seconds
// are still to come.
constexpr float kVoiceEndLead = 1.5f;
constexpr float kMemoryClearStep = 0.25f;

// Flies forward when the curtains close and in reverse when they open. The camera id is read at
// the moment of the call, so the latest value set by a room counts. The callback is empty because
// the chain doesn't wait for the flight: the curtains' own events move it on.
void TransitionCameraIfDirected(const std::string& transitionId, bool doReverse) {
  if (CameraManager::Exists())
    CameraManager::Instance()->TransitionCamera(transitionId, doReverse, CameraManager::Callback{},
                                                SceneTransitionManager::TRANSITION_CAMERA_ID);
}

}  // namespace

// Used for the messages of IsStateExpected. The switch has no default case, so a compiler can warn
// when a new state gets no name; a number outside the enum falls through to "?".
const char* SceneTransitionManager::StateName(ESceneTransistionState state) {
  switch (state) {
    case ESceneTransistionState::WAITING:
      return "WAITING";
    case ESceneTransistionState::SCENE_OUTRO:
      return "SCENE_OUTRO";
    case ESceneTransistionState::CLOSING_CURTAINS:
      return "CLOSING_CURTAINS";
    case ESceneTransistionState::FX_INTRO:
      return "FX_INTRO";
    case ESceneTransistionState::UNLOADING_OLD_SCENE:
      return "UNLOADING_OLD_SCENE";
    case ESceneTransistionState::CLEAR_MEMORY:
      return "CLEAR_MEMORY";
    case ESceneTransistionState::LOADING_NEW_SCENE:
      return "LOADING_NEW_SCENE";
    case ESceneTransistionState::FX_OUTRO:
      return "FX_OUTRO";
    case ESceneTransistionState::OPENING_CURTAINS:
      return "OPENING_CURTAINS";
    case ESceneTransistionState::SCENE_INTRO:
      return "SCENE_INTRO";
  }
  return "?";
}

// --- Life cycle

void SceneTransitionManager::Init() {
  // The four reports subscribed below are the chain's outside triggers. A handler added here needs
  // its matching Remove in OnDestroy.
  currentState = ESceneTransistionState::WAITING;
  SceneEvents& scene = EventManager::SceneEvents();
  scene.OutroFinishedEvent.Add(this, &SceneTransitionManager::OnOutroFinished);
  scene.IntroFinishedEvent.Add(this, &SceneTransitionManager::OnIntroFinished);
  scene.CurtainsClosedEvent.Add(this, &SceneTransitionManager::OnCurtainsClosed);
  scene.CurtainsOpenedEvent.Add(this, &SceneTransitionManager::OnCurtainsOpened);
}

// Unsubscribes before the base class tears the singleton down, so no event can reach a sequencer
// that is going away.
void SceneTransitionManager::OnDestroy() {
  SceneEvents& scene = EventManager::SceneEvents();
  scene.OutroFinishedEvent.Remove(this, &SceneTransitionManager::OnOutroFinished);
  scene.IntroFinishedEvent.Remove(this, &SceneTransitionManager::OnIntroFinished);
  scene.CurtainsClosedEvent.Remove(this, &SceneTransitionManager::OnCurtainsClosed);
  scene.CurtainsOpenedEvent.Remove(this, &SceneTransitionManager::OnCurtainsOpened);
  MonoSingleton<SceneTransitionManager>::OnDestroy();
}

// --- Helpers

void SceneTransitionManager::Notice(const std::string& text) const {
  if (DO_DEBUG) engine::Log::Notice(LOG_PREFIX + text);
}

// One timer serves all stages, so a step has to read the old stage's time with StopStageTimer
// before it calls this again.
void SceneTransitionManager::StartStageTimer() {
  stageTimer = engine::Time::realtimeSinceStartup();
}

// Only reads the timer and doesn't reset it. An elapsed 3.456 s gives "3.46".
std::string SceneTransitionManager::StopStageTimer() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f",
                static_cast<double>(engine::Time::realtimeSinceStartup() - stageTimer));
  return buffer;
}

// A step calls this first and returns on false, before it has touched anything. Despite its name,
// hasHadInitialLoad is set here by the first mismatch, not by a load; a check that succeeds leaves
// it alone.
bool SceneTransitionManager::IsStateExpected(ESceneTransistionState expectedState,
                                             const std::string& methodName) {
  if (currentState == expectedState) return true;
  if (hasHadInitialLoad)
    engine::Log::Error(std::string(LOG_PREFIX) + methodName +
                       " was triggered but the SceneTransitionManager was not expecting it! "
                       "Current state was [" +
                       StateName(currentState) + "]. Expected state [" + StateName(expectedState) +
                       "]");
  hasHadInitialLoad = true;
  return false;
}

float SceneTransitionManager::PlayTransitionAudio(const std::string& scene) {
  const TransitionAudio* entry = nullptr;
  for (const TransitionAudio& row : kTransitionAudio)
    if (scene == row.scene) entry = &row;
  if (!entry) engine::Log::Notice("Scene has not a transition audio: " + scene);
  const std::string first = entry ? entry->first : "";
  const std::string second = entry ? entry->second : "";
  // With Value spread evenly from 0 to 1, the second sound is chosen about three times in ten. The
  // comparison is made in double, where the float nearest to 0.7 is slightly below 0.7 and so
  // still picks the first.
  const bool useSecond = static_cast<double>(engine::Random::Value()) >= 0.7;
  const std::string& id = useSecond ? second : first;
  const float played =
      AudioManager::Exists() ? AudioManager::Instance()->PlaySfx(id, {}, kVoiceDelay, true) : 0.f;
  // If PlaySfx answers 4, the result is 2.5. Without an audio manager it is -1.5, a moment already
  // past, which LoadSceneCompleted turns into no wait at all.
  return played - kVoiceEndLead;
}

// --- 1. The request

void SceneTransitionManager::ChangeScene(const std::string& newSceneName) {
  GameStatus& status = GameStatus::GetInstance();
  // Holds from the request until FinishTransition, so a second tap during a change is ignored, not
  // queued.
  if (currentState != ESceneTransistionState::WAITING) return;
  if (newSceneName == status.CurrentScene()) return;
  if (QAManager::Exists() && QAManager::Instance()->IsShowingQAMenu()) return;
  if (OutfitManager::IsOutfitMenuShowing || OutfitManager::IsDoingOutfitUnlock) return;
  // Tested before anything is altered: a refused name leaves the state, the game status and the
  // sounds as they were.
  if (!engine::SceneManager::HasScene(newSceneName)) {
    engine::Log::Error(std::string(LOG_PREFIX) + "Unable to find scene [" + newSceneName +
                       "] in the catalogue. Cannot change scene.");
    return;
  }
  StartStageTimer();
  Notice("1. ChangeScene started.Playing scene outro.");
  // Set before the event at the end of this method. A scene that reports its outro finished from
  // inside that event would otherwise meet WAITING and be turned away by OnOutroFinished.
  currentState = ESceneTransistionState::SCENE_OUTRO;
  if (AudioManager::Exists()) AudioManager::Instance()->StopAllVoiceAudio();
  status.SetInSceneTransition(true);
  // The later steps take no scene name as an argument and read it back from GameStatus, so it must
  // be stored before the chain starts.
  status.SetCurrentScene(newSceneName);
  status.SetCurrentState(GameStatus::State::LOADING);
  EventManager::SceneEvents().ChangeScene(newSceneName);
}

// --- 2. Outro finished: the curtains close

void SceneTransitionManager::OnOutroFinished() {
  if (!IsStateExpected(ESceneTransistionState::SCENE_OUTRO, "OnOutroFinished")) return;
  Notice("2. Outro finished [" + StopStageTimer() + "]. Closing curtains.");
  StartStageTimer();
  currentState = ESceneTransistionState::CLOSING_CURTAINS;
  // Remembered so that OpenCurtains can fly the same transition backwards.
  lastCameraTransitionUsed = ListExtensions::Random(cameraTransitionNames);
  TransitionCameraIfDirected(lastCameraTransitionUsed, false);
  if (MenuManager* menus = MenuManager::Instance()) {
    // The HUD stays hidden for the rest of the change; FinishTransition shows it again.
    menus->HideMenu(Globals::MENU_HUD);
    menus->ShowMenu(Globals::MENU_SCENE_TITLE_CARD);
  }
  if (CharacterMovementManager::Exists())
    CharacterMovementManager::Instance()->MoveCharacterToDefaultPosition();
  if (CurtainsController* curtains = CurtainsController::Instance()) curtains->CloseCurtain();
  // Stored as a point in time, not a length, so that the time spent unloading and loading counts
  // towards the announcement. LoadSceneCompleted waits only for what is left.
  audioFinsihTime =
      engine::Time::time() + PlayTransitionAudio(GameStatus::GetInstance().CurrentScene());
}

// --- 3. Curtains closed: the old scene goes

void SceneTransitionManager::OnCurtainsClosed() { OnCurtainClosedTwo(); }

// Holds the work of OnCurtainsClosed and reports a mismatch under that name.
void SceneTransitionManager::OnCurtainClosedTwo() {
  if (!IsStateExpected(ESceneTransistionState::CLOSING_CURTAINS, "OnCurtainsClosed")) return;
  Notice("3. Curtains closed [" + StopStageTimer() + "]. Unloading old scene.");
  StartStageTimer();
  currentState = ESceneTransistionState::UNLOADING_OLD_SCENE;
  if (AudioManager::Exists()) AudioManager::Instance()->UnloadPreviousSceneAudioGroups();
  const std::string previous = GameStatus::GetInstance().PreviousScene();
  if (!SceneUtils::IsSceneLoadedByName(previous)) {
    // Nothing to unload (a room opened on its own, or one already gone): go straight on.
    engine::AsyncOperation skipped;
    // Calls the completion step directly with a finished operation. The state is already
    // UNLOADING_OLD_SCENE, so its check passes as it would after a real unload.
    skipped.isDone = true;
    UnloadSceneCompleted(skipped);
    return;
  }
  // The completion can arrive after this component is destroyed. The Ref then yields null and the
  // lambda does nothing, where a captured raw pointer would dangle.
  engine::Ref<SceneTransitionManager> self(this);
  auto operation =
      engine::SceneManager::UnloadSceneAsync(previous, [self](engine::AsyncOperation& op) {
        if (SceneTransitionManager* sequencer = self.get()) sequencer->UnloadSceneCompleted(op);
      });
  // No operation means no completion callback will continue the chain, so the recovery has to
  // start here or the curtains would stay closed.
  if (!operation)
    ReopenAfterFailure("Unable to unload scene [" + previous + "]. Reopening the curtains.");
}

// --- 4. Unloaded: memory is cleared

void SceneTransitionManager::UnloadSceneCompleted(engine::AsyncOperation& operation) {
  (void)operation;
  if (!IsStateExpected(ESceneTransistionState::UNLOADING_OLD_SCENE, "UnloadSceneCompleted")) return;
  Notice("4. Unload old scene conpleted [" + StopStageTimer() + "]. Clearing Memory.");
  if (TouchInput* router = ComponentProvider::TouchInput.get()) router->RemoveNullCallbacks();
  StartStageTimer();
  currentState = ESceneTransistionState::CLEAR_MEMORY;
  // The state stays CLEAR_MEMORY through this wait and the next one, so curtain or scene reports
  // arriving meanwhile are rejected.
  Invoke("OnWaitComplete", kMemoryClearStep, &SceneTransitionManager::OnWaitComplete);
}

void SceneTransitionManager::OnWaitComplete() {
  engine::Resources::UnloadUnusedAssets();
  engine::Resources::CollectGarbage();
  Invoke("OnClearMemoryComplete", kMemoryClearStep, &SceneTransitionManager::OnClearMemoryComplete);
}

// --- 5. Memory cleared: the new scene loads

void SceneTransitionManager::OnClearMemoryComplete() {
  Notice("5. Clearing Memory conpleted [" + StopStageTimer() + "]. Loading new scene.");
  StartStageTimer();
  currentState = ESceneTransistionState::LOADING_NEW_SCENE;
  if (AudioManager::Exists()) AudioManager::Instance()->LoadNewSceneAudioGroups();
  const std::string scene = GameStatus::GetInstance().CurrentScene();
  engine::Ref<SceneTransitionManager> self(this);
  // Additive loading keeps the scenes already present, among them the theatre that
  // LoadSceneCompleted makes active.
  auto operation = engine::SceneManager::LoadSceneAsync(
      scene, engine::LoadSceneMode::Additive, [self](engine::AsyncOperation& op) {
        if (SceneTransitionManager* sequencer = self.get()) sequencer->LoadSceneCompleted(op);
      });
  if (!operation)
    ReopenAfterFailure("Unable to load scene [" + scene + "]. Reopening the curtains.");
}

// --- 6. Loaded: the card goes, then the curtains open

void SceneTransitionManager::LoadSceneCompleted(engine::AsyncOperation& operation) {
  (void)operation;
  if (!IsStateExpected(ESceneTransistionState::LOADING_NEW_SCENE, "LoadSceneCompleted")) return;
  Notice("6. Load scene conpleted  [" + StopStageTimer() + "]. Opening curtains.");
  engine::SceneManager::SetActiveScene(
      engine::SceneManager::GetSceneByName(Scenes::Shared_Theatre));
  StartStageTimer();
  currentState = ESceneTransistionState::OPENING_CURTAINS;
  // Leaves time for the card to move out before the curtains open. With a stored end of 12.0 and
  // the clock at 10.0, the wait is 1.35: the card leaves at 11.35 and the curtains open at 12.0.
  // If the end has passed, or at start-up where it is still 0, the card leaves at once and the
  // curtains open 0.65 s later.
  const float wait = std::max(0.f, audioFinsihTime - engine::Time::time() - FX_MOVE_OUT_TIME);
  Invoke("RemovedScenTitleCard", wait, &SceneTransitionManager::RemovedScenTitleCard);
  Invoke("OpenCurtains", wait + FX_MOVE_OUT_TIME, &SceneTransitionManager::OpenCurtains);
}

void SceneTransitionManager::RemovedScenTitleCard() {
  if (!MenuManager::Exists()) return;
  MenuManager* menus = MenuManager::Instance();
  // The card of this change; at start-up none was shown.
  if (SceneTitleCard* card = menus->GetMenu<SceneTitleCard>(); card && card->IsVisible())
    menus->HideMenu<SceneTitleCard>();
}

void SceneTransitionManager::OpenCurtains() {
  TransitionCameraIfDirected(lastCameraTransitionUsed, true);
  if (CurtainsController* curtains = CurtainsController::Instance()) curtains->OpenCurtain();
}

// --- 7. Curtains open: the new scene is ready

void SceneTransitionManager::OnCurtainsOpened() {
  if (!IsStateExpected(ESceneTransistionState::OPENING_CURTAINS, "OnCurtainsOpened")) return;
  Notice("7. Curtains opened [" + StopStageTimer() + "]. Starting scene intro.");
  StartStageTimer();
  currentState = ESceneTransistionState::SCENE_INTRO;
  if (isRecovering_) {
    // No new scene to start: the chain ends here.
    isRecovering_ = false;
    FinishTransition();
    return;
  }
  // The state is already SCENE_INTRO, so an intro reported finished from inside this call is
  // accepted.
  EventManager::SceneEvents().SceneReady();
}

// --- 8. Intro finished: the activity starts

void SceneTransitionManager::OnIntroFinished() {
  if (!IsStateExpected(ESceneTransistionState::SCENE_INTRO, "OnIntroFinished")) return;
  Notice("8. Transition complete [" + StopStageTimer() + "]. Showing activity start screen.");
  FinishTransition();
}

// Shared by the normal end and the recovery, so both clear the transition flag and bring the HUD
// back.
void SceneTransitionManager::FinishTransition() {
  GameStatus& status = GameStatus::GetInstance();
  status.SetInSceneTransition(false);
  status.SetCurrentState(GameStatus::State::RESUMED);
  if (ActivityManager::Exists())
    if (Activity* activity = ActivityManager::Instance()->GetLastActivity())
      activity->StartActivity();
  if (MenuManager* menus = MenuManager::Instance()) menus->ShowMenu(Globals::MENU_HUD);
  // Comes last: a scene change requested while the activity starts or the HUD appears is still
  // refused.
  currentState = ESceneTransistionState::WAITING;
}

void SceneTransitionManager::ReopenAfterFailure(const std::string& error) {
  engine::Log::Error(LOG_PREFIX + error);
  isRecovering_ = true;
  // Set without a check, because the failing step may be the unload or the load. OnCurtainsOpened
  // expects this state and, seeing isRecovering_, ends the chain without announcing a ready scene.
  // There is no announcement to wait for, so the card leaves at once.
  currentState = ESceneTransistionState::OPENING_CURTAINS;
  Invoke("RemovedScenTitleCard", 0.f, &SceneTransitionManager::RemovedScenTitleCard);
  Invoke("OpenCurtains", FX_MOVE_OUT_TIME, &SceneTransitionManager::OpenCurtains);
}

// --- Start-up

void SceneTransitionManager::DoDemoLoad() {
  if (!IsStateExpected(ESceneTransistionState::WAITING, "DoDemoLoad")) return;
  // Stands in for the skipped steps, so that the check in LoadSceneCompleted passes. The
  // transition flag is raised here because ChangeScene didn't run; FinishTransition lowers it.
  currentState = ESceneTransistionState::LOADING_NEW_SCENE;
  GameStatus::GetInstance().SetInSceneTransition(true);
  engine::AsyncOperation loaded;
  loaded.isDone = true;
  LoadSceneCompleted(loaded);
}
