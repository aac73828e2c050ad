// The sliding panel behind the level list: in while the list is open, out while it is closed.
// Very wide screens take their own in-position.
#pragma once

#include "engine/component.h"
#include "engine/object.h"

class MoveElementIn;

class LevelMenuSlideIn : public engine::Component {
 public:
  static constexpr float IPHONEX_ASPECT_RATIO_THRESHOLD = 2.1566668f;

  // --- Editor data
  engine::Ref<MoveElementIn> menuInTransition;
  float defaultInXPos = 0.f;
  float iPhoneXInPos = 0.f;

  void OnLevelMenuExpanded(bool expanded);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
