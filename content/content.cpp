/*
 * Links each scene name to the function that builds it and sets up the shared assets.
 * RegisterContent has to run before LoadFirstScene, because a scene is loaded by its registered
 * name.
 */
#include "content/content.h"

#include "content/audio_catalogue.h"
#include "content/game_mixer.h"
#include "content/scene_builders.h"
#include "core/scenes.h"
#include "engine/scene.h"

// Built on the first call and shared from then on. Nothing ties it to the registrations below, so
// a new scene has to be added in both places.
const std::vector<std::string>& ContentSceneNames() {
  static const std::vector<std::string> names = {
      Scenes::SplashScreen, Scenes::Global,      Scenes::Shared_Code, Scenes::Shared_Theatre,
      Scenes::Shared_UI,    Scenes::TellingTime, Scenes::Study};
  return names;
}

void RegisterContent() {
  // Assets first: the builders read them.
  AudioCatalogue::Register();
  GameMixer::Register();
  RegisterSharedScenesAsset();

  engine::SceneManager::RegisterScene(Scenes::SplashScreen, BuildSplashScreenScene);
  engine::SceneManager::RegisterScene(Scenes::Global, BuildGlobalScene);
  engine::SceneManager::RegisterScene(Scenes::Shared_Code, BuildSharedCodeScene);
  engine::SceneManager::RegisterScene(Scenes::Shared_Theatre, BuildSharedTheatreScene);
  engine::SceneManager::RegisterScene(Scenes::Shared_UI, BuildSharedUIScene);
  engine::SceneManager::RegisterScene(Scenes::TellingTime, BuildTellingTimeScene);
  engine::SceneManager::RegisterScene(Scenes::Study, BuildStudyScene);
}

// Additive loading leaves scenes that are already loaded in place.
void LoadFirstScene() {
  engine::SceneManager::LoadScene(Scenes::SplashScreen, engine::LoadSceneMode::Additive);
}
