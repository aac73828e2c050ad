// The scene-name catalogue and the related constants.
#pragma once

#include <string_view>

class Scenes {
 public:
  static constexpr const char* Study = "Study";
  static constexpr const char* Shop = "Shop";
  static constexpr const char* Global = "Global";
  static constexpr const char* Shared_Theatre = "Shared_Theatre";
  static constexpr const char* Shared_UI = "Shared_UI";
  static constexpr const char* Shared_Code = "Shared_Code";
  static constexpr const char* TellingTime = "TellingTime";
  static constexpr const char* Clockwork = "Clockwork";
  static constexpr const char* Relativity = "Relativity";
  static constexpr const char* SplashScreen = "SplashScreen";
  static constexpr const char* DefaultLandingScene = "TellingTime";
  static constexpr const char* ScenesPath = "Assets/_Scenes/App/";
  // Keys of the editor's scene loader; the game does not read them at run time.
  static constexpr const char* DoFullLoadKey = "SceneAutoLoader.FullLoad";
  static constexpr const char* LastSceneEditorKey = "SceneAutoLoader.PreviousScene";
  static constexpr const char* LastScenesEditorKey = "SceneAutoLoader.PreviousScenes";
  static constexpr const char* LastScenesHierachyEditorKey =
      "SceneAutoLoader.PreviousScenesHierachy";

  // True for the study room only.
  static bool IsMainActivity(std::string_view scene) { return scene == Study; }
};
