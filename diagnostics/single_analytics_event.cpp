/*
 * Appends each repeat-instruction report to one shared list in call order and hands that list out
 * by reference; a world reset empties it.
 */
#include "diagnostics/single_analytics_event.h"

#include "engine/world.h"

namespace {
std::vector<SingleAnalyticsEvent::RepeatInstructions>& Sent() {
  static std::vector<SingleAnalyticsEvent::RepeatInstructions> sent;
  // A static initialiser runs once, so repeated calls register a single hook.
  static const bool reset = (engine::World::AddResetHook([] { sent.clear(); }), true);
  (void)reset;
  return sent;
}
}  // namespace

void SingleAnalyticsEvent::SendRepeatInstructions(const std::string& activityName, int level,
                                                  const std::string& taskDescription) {
  Sent().push_back({activityName, level, taskDescription});
}

const std::vector<SingleAnalyticsEvent::RepeatInstructions>&
SingleAnalyticsEvent::SentRepeatInstructions() {
  return Sent();
}
