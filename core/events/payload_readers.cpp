/*
 * Forwards each read to an installed function pointer, and falls back to an empty string, -1 or
 * null when the payload or its reader is null. Install() replaces the whole set, so a pointer left
 * null in its argument switches that reader off.
 */
#include "core/events/payload_readers.h"

namespace {
// Constant-initialised, so an install from another file's static initialiser always sticks.
PayloadReaderFunctions readers;
}  // namespace

void PayloadReaders::Install(const PayloadReaderFunctions& functions) { readers = functions; }

std::string PayloadReaders::ActivityName(const Activity* activity) {
  return activity && readers.activityName ? readers.activityName(activity) : "";
}

int PayloadReaders::LevelNumber(const Level* level) {
  return level && readers.levelNumber ? readers.levelNumber(level) : -1;
}

engine::Object* PayloadReaders::LevelObject(Level* level) {
  return level && readers.levelObject ? readers.levelObject(level) : nullptr;
}

std::string PayloadReaders::HandName(const ClockHandControl* hand) {
  return hand && readers.handName ? readers.handName(hand) : "";
}
