// One questions-and-answers sequence with the guide. The questions-and-answers manager exposes
// it as QAManager::QASequence; it lives on its own so that the event hubs can name it without
// pulling in the manager.
#pragma once

#include <string>

class QASequence {
 public:
  std::string questionID;
};
