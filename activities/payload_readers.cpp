/*
 * Fills a table of small functions that read names, numbers and objects from this layer's payload
 * types, and installs it in core, which can then read them without their definitions.
 */
#include "activities/payload_readers.h"

#include "activities/activity.h"
#include "activities/clock_hand_control.h"
#include "activities/level.h"
#include "activities/time_period.h"
#include "core/events/payload_readers.h"

bool InstallActivityPayloadReaders() {
  PayloadReaderFunctions functions;
  functions.activityName = [](const Activity* a) { return a->name(); };
  functions.levelNumber = [](const Level* l) { return l->levelNumber; };
  functions.levelObject = [](Level* l) -> engine::Object* { return l; };
  functions.handName = [](const ClockHandControl* h) {
    return std::string(TimePeriodName(h->HandType));
  };
  PayloadReaders::Install(functions);
  return true;
}
