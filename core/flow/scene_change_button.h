// A tappable object in a room (a door, a sign) that asks for a scene change through the touch
// router, with a click sound.
#pragma once

#include <string>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

class SceneChangeButton : public engine::Component {
 public:
  void OnTap(engine::Vector2 position);

  std::string sceneToLoadName;
  engine::Ref<engine::AudioSource> audioSource;

 protected:
  void Start() override;
};
