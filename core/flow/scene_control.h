// Base of the per-scene controllers: the scene's half of a scene change. When a change is
// requested it hides the scene's menus and, after the outro time, reports outro finished; when the
// scene is ready it shows its menus, sets where the guide may walk, runs the room's start step,
// starts the room's music and, after the intro time, reports intro finished. Rooms add what they
// need in the overridable steps.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"

class Level;

class SceneControl : public engine::Component {
 public:
  // --- Editor data
  float SceneIntroTime = 0.f;  // seconds from scene-ready to intro-finished
  float SceneOutroTime = 0.f;  // seconds from the change request to outro-finished
  std::string musicBG;         // empty: none
  float musicDelay = 0.f;
  float bgMusicVolume = 0.6f;
  std::vector<std::string> sceneMenus;  // empty entries are skipped
  std::vector<std::string> navMeshWalkableLayers;

  // Not overridable: the protocol's two ends.
  void OnSceneReady();
  void OnSceneChange(const std::string& newSceneName);

  // Overridable steps, in this order after the enable, disable and start hooks.
  virtual void OnIntroPlayed();
  virtual void OnOutroPlayed();
  virtual void OnSceneStart() {}
  virtual void OnSceneFinish() {}
  virtual void OnLevelCelebrationsComplete(const std::string& name, Level* level, int coins,
                                           int starsEarned);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  // A scene loaded without the sequencer still starts, with a warning.
  void Start() override;

 private:
  void SetWalkableLayers() const;
};
