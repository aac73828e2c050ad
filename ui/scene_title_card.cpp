/*
 * Fills in the current scene's title and slides the card in and out.
 */
#include "ui/scene_title_card.h"

#include "core/game_status.h"
#include "core/globals.h"

std::string SceneTitleCard::GetSceneTitle(const std::string& sceneName) {
  auto found = Globals::SCENE_TO_LOC_KEY_LOOKUP.find(sceneName);
  return found == Globals::SCENE_TO_LOC_KEY_LOOKUP.end() ? "?" : found->second;
}

void SceneTitleCard::OnShow() {
  // Checked before the base show; a card already visible is not thrown back out.
  if (!IsVisible()) SetElementsPositionOut();
  MenuBase::OnShow();
  if (engine::Label* label = sceneTitle.get())
    label->text = GetSceneTitle(GameStatus::GetInstance().CurrentScene());
  MoveElementsIn();
}

void SceneTitleCard::OnHide() {
  MoveElementsOut();
  // The base hide waits for the longest move-out.
  Invoke("OnHideComplete", GetMaxMoveElementTransitionOutTime(), [this] { MenuBase::OnHide(); });
}
