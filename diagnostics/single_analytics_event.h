// The one-off analytics events. For now the repeat-instruction report, kept as the record of
// what was sent (the dispatcher that writes and sends it comes later).
#pragma once

#include <string>
#include <vector>

class SingleAnalyticsEvent {
 public:
  struct RepeatInstructions {
    std::string activityName;
    int level = 0;
    std::string task;
  };

  static void SendRepeatInstructions(const std::string& activityName, int level,
                                     const std::string& taskDescription);
  // Every repeat reported since the world began.
  static const std::vector<RepeatInstructions>& SentRepeatInstructions();
};
