/*
 * Runs the splash as a chain of delayed calls, each step scheduling the next: a short wait, move
 * in, stay, move out, then load the global scene.
 */
#include "ui/sound_splash.h"

#include "core/scene_utils.h"
#include "core/scenes.h"
#include "engine/gameobject.h"
#include "engine/scene.h"
#include "ui/loading_image.h"
#include "ui/menu_manager.h"

void LoadGlobalSceneOnce() {
  // A scene still loading does not count as loaded, so both are asked; otherwise a second call
  // could load it twice.
  if (SceneUtils::IsSceneLoadedByName(Scenes::Global) ||
      engine::SceneManager::IsSceneLoading(Scenes::Global))
    return;
  engine::SceneManager::LoadSceneAsync(Scenes::Global, engine::LoadSceneMode::Additive);
}

void SoundSplash::OnShow() {
  // Drops steps left from an earlier show, whose pending hide could cut this one short.
  CancelInvoke();
  MenuBase::OnShow();
  SetElementsPositionOut();
  Invoke("DoMoveIn", 0.05f, &SoundSplash::DoMoveIn);
}

void SoundSplash::DoMoveIn() {
  MoveElementsIn();
  Invoke("OnMoveInComplete", GetMaxMoveElementTransitionInTime(), &SoundSplash::OnMoveInComplete);
}

void SoundSplash::OnMoveInComplete() {
  Invoke("OnHide", showTime, [this] { OnHide(); });
}

void SoundSplash::OnHide() {
  MoveElementsOut();
  Invoke("OnMoveOutComplete", GetMaxMoveElementTransitionOutTime(),
         &SoundSplash::OnMoveOutComplete);
  if (MenuManager* menus = MenuManager::Instance()) menus->ShowMenu<LoadingImage>();
}

void SoundSplash::OnMoveOutComplete() {
  // The registry hides every menu as it registers: that hide finds the splash inactive here and
  // loads nothing.
  if (!gameObject()->activeInHierarchy()) return;
  LoadGlobalSceneOnce();
  MenuBase::OnHide();
}
