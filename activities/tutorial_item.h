// The record that binds a tutorial to an activity.
#pragma once

#include <string>

class TutorialItem {
 public:
  std::string ActvitiyName;  // spelled so: the activity the tutorial belongs to
};
