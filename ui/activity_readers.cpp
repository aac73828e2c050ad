/*
 * Forwards the menus' questions about activities to function pointers that the activity code
 * installs. Each call checks its pointer, and the activity where it takes one, and otherwise
 * answers with 0, null, false or an empty string, so menus can ask at any time.
 */
#include "ui/activity_readers.h"

namespace {
// Constant-initialised, so an install from another file's static initialiser always sticks.
ActivityReaderFunctions readers;
// Kept apart from the general table, so the two can be installed in either order without
// overwriting each other.
TellingTimeReaderFunctions tellingTime;
}  // namespace

// Replaces the whole table: a pointer left null in the new one turns that reader off.
void ActivityReaders::Install(const ActivityReaderFunctions& functions) { readers = functions; }

void ActivityReaders::InstallTellingTime(const TellingTimeReaderFunctions& functions) {
  tellingTime = functions;
}

int ActivityReaders::NumActivities() { return readers.numActivities ? readers.numActivities() : 0; }

engine::Component* ActivityReaders::LastActivity() {
  return readers.lastActivity ? readers.lastActivity() : nullptr;
}

int ActivityReaders::CurrentLevelNumber(engine::Component* activity) {
  return activity && readers.currentLevelNumber ? readers.currentLevelNumber(activity) : 0;
}

// True means only that the reader was called, as play itself returns nothing.
bool ActivityReaders::Play(engine::Component* activity) {
  if (!activity || !readers.play) return false;
  readers.play(activity);
  return true;
}

std::string ActivityReaders::GameTitle(engine::Component* activity) {
  return activity && readers.gameTitle ? readers.gameTitle(activity) : "";
}

engine::Component* ActivityReaders::TellingTimeActivity() {
  return tellingTime.activity ? tellingTime.activity() : nullptr;
}

bool ActivityReaders::IsTellingTime(engine::Component* activity) {
  return activity && tellingTime.isTellingTime && tellingTime.isTellingTime(activity);
}

bool ActivityReaders::LessonAwaitsAnswer(engine::Component* tellingTimeActivity) {
  return tellingTimeActivity && tellingTime.lessonAwaitsAnswer &&
         tellingTime.lessonAwaitsAnswer(tellingTimeActivity);
}
