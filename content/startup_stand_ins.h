// Small stand-ins for the start-up steps of the scene-change sequencer, the scene controllers
// and the start screen's Play, which are not built yet. Each does just its one step; remove it
// from the scenes when the real step exists.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"

// The landing milestones of the first content scene: global scene ready, then game started
// (the theatre swaps its outside view for its inside view).
class GameStartOnLanding : public engine::Component {
 protected:
  void Start() override;
};

// Requests its activity when the scene starts, as a scene controller does at scene-ready.
class ActivityRequestOnStart : public engine::Component {
 public:
  explicit ActivityRequestOnStart(std::string activity = "") : activityType(std::move(activity)) {}

  std::string activityType;  // editor data

 protected:
  void Start() override;
};

// Sets the guide's walkable areas when the scene starts, as a scene controller does when its
// scene becomes ready.
class WalkableAreasOnStart : public engine::Component {
 public:
  explicit WalkableAreasOnStart(std::vector<std::string> areas = {})
      : navMeshWalkableLayers(std::move(areas)) {}

  std::vector<std::string> navMeshWalkableLayers;  // editor data

 protected:
  void Start() override;
};

// Presses Play on the activity start screen on the first frame it is seen shown: the screen hides,
// the last activity's level begins (or the activity starts when no level runs) and the start
// sound plays.
class StartScreenAutoPlay : public engine::Component {
 protected:
  void Update() override;

 private:
  void PressPlay();
};
