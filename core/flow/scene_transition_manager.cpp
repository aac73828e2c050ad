#include "core/flow/scene_transition_manager.h"

void SceneTransitionManager::ChangeScene(const std::string& newSceneName) { (void)newSceneName; }
