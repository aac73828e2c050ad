// What the menus read of the activities and ask of them. The activities are a layer above the
// interface, so they install these readers as soon as their code is in the program
// (activities/activity.cpp, activities/telling_time_activity.cpp); until then the menus see no
// activity. Activities are passed as the components they are.
#pragma once

#include <string>

namespace engine {
class Component;
}

struct ActivityReaderFunctions {
  int (*numActivities)() = nullptr;
  // The newest registered activity; none when its entry is gone.
  engine::Component* (*lastActivity)() = nullptr;
  int (*currentLevelNumber)(engine::Component* activity) = nullptr;
  // Play on the start screen: the current level gets ready for its tutorial, or, with no level,
  // the activity starts.
  void (*play)(engine::Component* activity) = nullptr;
  // The title a game names itself by on the start screen ("Balloon\n\rTime!"); empty for the
  // rest.
  std::string (*gameTitle)(engine::Component* activity) = nullptr;
};

struct TellingTimeReaderFunctions {
  // The newest registered telling-time activity.
  engine::Component* (*activity)() = nullptr;
  bool (*isTellingTime)(engine::Component* activity) = nullptr;
  // Its running level is a lesson (not free play) whose tutorial is done and which is not
  // between two tasks: the moment the child may ask for the instruction again.
  bool (*lessonAwaitsAnswer)(engine::Component* activity) = nullptr;
};

namespace ActivityReaders {

void Install(const ActivityReaderFunctions& functions);
void InstallTellingTime(const TellingTimeReaderFunctions& functions);

int NumActivities();
engine::Component* LastActivity();
// 0 for none.
int CurrentLevelNumber(engine::Component* activity);
// Answers whether there was an activity to play.
bool Play(engine::Component* activity);
std::string GameTitle(engine::Component* activity);
engine::Component* TellingTimeActivity();
bool IsTellingTime(engine::Component* activity);
bool LessonAwaitsAnswer(engine::Component* tellingTimeActivity);

}  // namespace ActivityReaders
