/*
 * Runs the landing hand-over once per world and otherwise behaves as an ordinary room: scene ready
 * requests the telling-time activity, a scene change finishes it. A static flag, cleared on world
 * reset, decides which path Start() takes.
 */
#include "core/flow/day_night_scene_control.h"

#include "activities/activity_type.h"
#include "core/events/event_manager.h"
#include "core/flow/scene_transition_manager.h"
#include "core/globals.h"
#include "core/monobehaviours_extensions.h"
#include "core/scene_utils.h"
#include "core/scenes.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/background_music.h"
#include "ui/loading_image.h"
#include "ui/menu_manager.h"

namespace {

// Returns a reference so that Start() can set the flag through it.
bool& Landed() {
  static bool landed = false;
  static const bool reset = (engine::World::AddResetHook([] { landed = false; }), true);
  (void)reset;
  return landed;
}

}  // namespace

bool DayNightSceneControl::HasLanded() { return Landed(); }

void DayNightSceneControl::Start() {
  // Later arrivals come through the sequencer, which goes on by itself.
  if (Landed()) {
    SceneControl::Start();
    return;
  }
  // Set before the steps run, so HasLanded() is already true for any handler they trigger.
  Landed() = true;
  RunLandingSteps();
}

void DayNightSceneControl::RunLandingSteps() {
  // The base's Start() raises this only when the splash scene is not loaded, so the landing raises
  // it itself.
  EventManager::GameEvents().SetGlobalSceneReady();
  // The start-up scene goes once the loading image has moved out; without one, at once.
  float imageOutTime = 0.f;
  if (MenuManager* menus = MenuManager::Instance()) {
    if (LoadingImage* image = menus->GetMenu<LoadingImage>())
      imageOutTime = image->GetMaxMoveElementTransitionOutTime();
    menus->HideMenu<LoadingImage>();
  }
  MonobehavioursExtensions::PlayDelayed(
      this,
      [] {
        // Looked up when the delay ends, not now: a run that never loaded the splash scene, or has
        // already dropped it, skips the unload.
        if (SceneUtils::IsSceneLoadedByName(Scenes::SplashScreen))
          engine::SceneManager::UnloadSceneAsync(Scenes::SplashScreen);
      },
      imageOutTime);
  EventManager::GameEvents().GameStarted();
  if (SceneTransitionManager* sequencer = SceneTransitionManager::Instance())
    sequencer->DoDemoLoad();
  // Left to the end because it may raise scene ready directly, which starts the activity, menus
  // and music; the game already counts as started by then.
  SceneControl::Start();
}

void DayNightSceneControl::OnSceneStart() {
  EventManager::ActivityEvents().RequestActivity(ActivityType::TellingTime);
}

// Reached from the base's OnSceneChange(), so the activity ends as soon as the change is
// requested, before the outro has played.
void DayNightSceneControl::OnSceneFinish() {
  EventManager::ActivityEvents().ActivityFinished(ActivityType::TellingTime);
}

void DayNightSceneControl::OnLevelCelebrationsComplete(const std::string& name, Level* level,
                                                       int coins, int starsEarned) {
  SceneControl::OnLevelCelebrationsComplete(name, level, coins, starsEarned);
  // The base does nothing for a room without music of its own; the mute and the pause here do not
  // depend on that.
  if (AudioManager::Exists())
    AudioManager::Instance()->ChangeMuteForMixerGroup(Globals::MIXER_ID_BACKGROUND, true, true);
  if (BackgroundMusic* music = BackgroundMusic::Instance()) music->PauseBGMusic();
}
