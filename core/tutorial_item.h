// The record that binds a tutorial timeline to an activity and level number.
#pragma once

#include <string>

#include "engine/timeline.h"

class TutorialItem {
 public:
  std::string Description;   // a label only
  std::string ActvitiyName;  // spelled so: the activity the tutorial belongs to
  engine::TimelineAssetPtr TutorialTimeline;
  int LevelNumber = 0;
  // Seconds into the timeline at which the guide starts speaking; the largest float when
  // nobody speaks.
  float speakingStartTime = 0.f;
};
