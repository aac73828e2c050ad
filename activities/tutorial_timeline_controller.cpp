/*
 * Plays the timeline that matches a requested activity and level, and announces its start and end
 * through the activity events. A request picks the item and starts it; the start schedules
 * EndTutorial after the timeline's duration, while a scene change or an end event from elsewhere
 * cuts it short. Whether a tutorial is playing is held in one flag shared by the whole program,
 * which the request, end and scene handlers check before they stop anything.
 */
#include "activities/tutorial_timeline_controller.h"

#include "activities/activity_type.h"
#include "activities/level.h"
#include "core/events/event_manager.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/camera_manager.h"

namespace {

// The flag is static and outlives the component, so the reset hook clears it; otherwise a new
// world could begin with a tutorial marked as playing.
bool& PlayingFlag() {
  static bool playing = false;
  static const bool reset = (engine::World::AddResetHook([] { playing = false; }), true);
  (void)reset;
  return playing;
}

}  // namespace

bool TutorialTimelineController::IsPlayingTutorial() { return PlayingFlag(); }
void TutorialTimelineController::SetIsPlayingTutorial(bool value) { PlayingFlag() = value; }

void TutorialTimelineController::Awake() {
  director = engine::Ref<engine::PlayableDirector>(GetComponent<engine::PlayableDirector>());
}

void TutorialTimelineController::OnEnable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.RequestTutorialEvent.Add(this, &TutorialTimelineController::OnTutorialRequest);
  ev.RequestTutorialPauseEvent.Add(this, &TutorialTimelineController::OnTutorialPauseRequest);
  ev.RequestTutorialRestartEvent.Add(this, &TutorialTimelineController::OnTutorialRestartRequest);
  ev.EndTutorialEvent.Add(this, &TutorialTimelineController::OnTutorialEnd);
  EventManager::SceneEvents().ChangeSceneEvent.Add(this,
                                                   &TutorialTimelineController::OnSceneChange);
}

void TutorialTimelineController::OnDisable() {
  ActivityEvents& ev = EventManager::ActivityEvents();
  ev.RequestTutorialEvent.Remove(this, &TutorialTimelineController::OnTutorialRequest);
  ev.RequestTutorialPauseEvent.Remove(this, &TutorialTimelineController::OnTutorialPauseRequest);
  ev.RequestTutorialRestartEvent.Remove(this,
                                        &TutorialTimelineController::OnTutorialRestartRequest);
  ev.EndTutorialEvent.Remove(this, &TutorialTimelineController::OnTutorialEnd);
  EventManager::SceneEvents().ChangeSceneEvent.Remove(this,
                                                      &TutorialTimelineController::OnSceneChange);
}

void TutorialTimelineController::OnTutorialRequest(const std::string& activity, Level* level) {
  engine::Log::Notice("TutorialTimelineController OnTutorialRequest");
  // The running tutorial is folded without an end event of its own, before its item is overwritten
  // below.
  if (IsPlayingTutorial()) FoldTutorial();
  // A null level searches for -1, so it matches only an item with that number.
  const int number = level ? level->levelNumber : -1;
  for (const TutorialItem& item : tutorials) {
    if (item.ActvitiyName == activity && item.LevelNumber == number) {
      tutorialItem = item;
      StartTutorial(activity, level);
      return;
    }
  }
  engine::Log::Notice("Tutorial not found to " + activity + " level " + std::to_string(number));
  // The end event is raised with no start before it, so a listener waiting for the tutorial to
  // finish can still go on.
  EventManager::ActivityEvents().EndTutorial(activity, level);
}

// The scheduled end is cancelled too, or it would fire while the timeline stands still. The
// playing flag stays set, so a scene change still ends a paused tutorial.
void TutorialTimelineController::OnTutorialPauseRequest(const std::string&, Level*) {
  CancelInvoke("EndTutorial");
  if (engine::PlayableDirector* d = director.get()) d->Pause();
  if (AudioManager::Exists()) AudioManager::Instance()->StopAllVoiceAudio();
}

// Replays the stored tutorialItem from its beginning; the arguments are passed on but do not
// choose another item.
void TutorialTimelineController::OnTutorialRestartRequest(const std::string& activity,
                                                          Level* level) {
  StartTutorial(activity, level);
}

void TutorialTimelineController::OnTutorialEnd(const std::string&, Level*) {
  if (IsPlayingTutorial()) FoldTutorial();
}

void TutorialTimelineController::OnSceneChange(const std::string&) {
  if (IsPlayingTutorial()) EndTutorial();
}

void TutorialTimelineController::StartTutorial(const std::string& activity, Level* level) {
  SetIsPlayingTutorial(true);
  receivedactivity = activity;
  receivedLevel = engine::Ref<Level>(level);
  // A restart replaces any scheduled end with a fresh one.
  CancelInvoke("EndTutorial");
  // Without a director the timeline's own duration is used; with neither, this stays 0 and the end
  // is scheduled with no delay.
  double duration = 0;
  if (engine::PlayableDirector* d = director.get()) {
    d->playableAsset = tutorialItem.TutorialTimeline;
    d->time = 0;
    d->Play();
    duration = d->duration();
  } else if (tutorialItem.TutorialTimeline) {
    duration = tutorialItem.TutorialTimeline->duration();
  }
  // Listeners get a pointer to this component's own copy of the item, which the next matching
  // request overwrites.
  EventManager::ActivityEvents().StartTutorial(&tutorialItem, level);
  engine::Log::Notice("Tutorial Duration " + engine::FormatFloat(static_cast<float>(duration)));
  Invoke("EndTutorial", static_cast<float>(duration), &TutorialTimelineController::EndTutorial);
  if (activity == ActivityType::TellingTime) TransitionTutorialCamera(false);
}

void TutorialTimelineController::EndTutorial() {
  // Folding comes first because the event below also reaches OnTutorialEnd, which then finds the
  // flag cleared and does not fold a second time.
  FoldTutorial();
  EventManager::ActivityEvents().EndTutorial(receivedactivity, receivedLevel.get());
}

void TutorialTimelineController::FoldTutorial() {
  TransitionTutorialCamera(true);
  // With no name given, this drops every pending call, a waiting DebugPlay as well as the
  // scheduled end.
  CancelInvoke();
  SetIsPlayingTutorial(false);
  // Halted on its last frame.
  if (engine::PlayableDirector* d = director.get()) {
    d->Pause();
    d->time = d->duration();
    // A paused director does not advance by itself, so the new time has to be applied explicitly.
    d->Evaluate();
  }
}

// Folding must precede Invoke, since it would cancel the DebugPlay scheduled here. Playback starts
// one second later and bypasses StartTutorial: no start event, no playing flag and no scheduled
// end.
void TutorialTimelineController::DebugTutorial(const TutorialItem& item) {
  FoldTutorial();
  tutorialItem = item;
  Invoke("DebugPlay", 1.f, &TutorialTimelineController::DebugPlay);
}

void TutorialTimelineController::DebugPlay() {
  if (engine::PlayableDirector* d = director.get()) {
    d->playableAsset = tutorialItem.TutorialTimeline;
    d->time = 0;
    d->Play();
  }
}

// False is used when a tutorial starts and true when it is folded; without a camera manager
// nothing happens.
void TutorialTimelineController::TransitionTutorialCamera(bool doReverse) {
  if (CameraManager* cameras = CameraManager::Instance())
    cameras->TransitionCamera(TUTORIAL_CAMERA_TRANSITION, doReverse, nullptr, TUTORIAL_CAMERA);
}
