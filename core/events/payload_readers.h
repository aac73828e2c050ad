// The hubs carry objects of the layers above core: activities, levels and clock hands. What the
// layers below read of them (for log lines, keys and analytics) goes through these few readers.
// The activity layer installs them as soon as its code is in the program (see
// activities/payload_readers.cpp), so a non-null payload always has its readers.
#pragma once

#include <string>

namespace engine {
class Object;
}
class Activity;
class ClockHandControl;
class Level;

struct PayloadReaderFunctions {
  std::string (*activityName)(const Activity*) = nullptr;
  int (*levelNumber)(const Level*) = nullptr;
  engine::Object* (*levelObject)(Level*) = nullptr;
  std::string (*handName)(const ClockHandControl*) = nullptr;
};

namespace PayloadReaders {

void Install(const PayloadReaderFunctions& readers);

// The activity's object name; "" for none.
std::string ActivityName(const Activity* activity);
// The level's number within its activity; -1 for none.
int LevelNumber(const Level* level);
// The level as a scene object, for handles that read none once it is gone; null for none.
engine::Object* LevelObject(Level* level);
// The hand's kind ("Hours", "Minutes", ...); "" for none.
std::string HandName(const ClockHandControl* hand);

}  // namespace PayloadReaders
