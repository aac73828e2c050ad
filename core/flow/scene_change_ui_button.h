// An interface button that asks for a scene change after its short press animation.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui_widgets.h"

class SingleTriggerAnimator;

class SceneChangeUIButton : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  // No guards of its own: the sequencer's apply.
  void ChangeScene();

  std::string sceneToLoadName;
  float delay = 0.5f;
  engine::Ref<SingleTriggerAnimator> singleTriggerAnimator;

 protected:
  void Awake() override;
};
