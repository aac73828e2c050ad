// Stand-in activities for the interface's tests: the activities themselves live a layer above,
// so the tests install readers over these fakes the way the activity layer installs its own.
#pragma once

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/gameobject.h"
#include "engine/object.h"
#include "engine/world.h"
#include "ui/activity_readers.h"

namespace test_support {

// Plain data that the readers below hand back; a test sets the fields directly and needs no real
// activity.
class FakeActivity : public engine::Component {
 public:
  int levelNumber = 0;
  bool tellingTime = true;
  bool awaitsAnswer = false;
  std::string gameTitle;
  // Raised by one on each call of the play reader, so a test can tell how often play was
  // requested.
  int plays = 0;
};

// Installs readers over the fake activities registered here, newest last; uninstalls them when
// it goes.
class FakeActivities {
 public:
  FakeActivities() {
    // The list is static and outlives each instance, so entries left over from before are dropped
    // first.
    Registry().clear();
    ActivityReaderFunctions functions;
    functions.numActivities = [] {
      int n = 0;
      // A reference to a destroyed activity reads as empty and is not counted.
      for (const auto& a : Registry()) n += a ? 1 : 0;
      return n;
    };
    functions.lastActivity = []() -> engine::Component* {
      // Walks from the newest entry down. The test comes before the decrement, so an empty list
      // ends at once instead of wrapping the unsigned index; with two entries, i is 1 and then 0.
      for (size_t i = Registry().size(); i-- > 0;)
        if (FakeActivity* a = Registry()[i].get()) return a;
      return nullptr;
    };
    functions.currentLevelNumber = [](engine::Component* c) {
      // The cast is unchecked: the readers must only be given components that are FakeActivity
      // objects.
      return static_cast<FakeActivity*>(c)->levelNumber;
    };
    functions.play = [](engine::Component* c) { ++static_cast<FakeActivity*>(c)->plays; };
    functions.gameTitle = [](engine::Component* c) {
      return static_cast<FakeActivity*>(c)->gameTitle;
    };
    ActivityReaders::Install(functions);
    TellingTimeReaderFunctions tt;
    tt.activity = []() -> engine::Component* {
      for (size_t i = Registry().size(); i-- > 0;)
        if (FakeActivity* a = Registry()[i].get(); a && a->tellingTime) return a;
      return nullptr;
    };
    tt.isTellingTime = [](engine::Component* c) {
      return static_cast<FakeActivity*>(c)->tellingTime;
    };
    tt.lessonAwaitsAnswer = [](engine::Component* c) {
      return static_cast<FakeActivity*>(c)->awaitsAnswer;
    };
    ActivityReaders::InstallTellingTime(tt);
  }
  ~FakeActivities() {
    // Empty function sets replace the fakes, so later tests do not read through them.
    ActivityReaders::Install({});
    ActivityReaders::InstallTellingTime({});
    Registry().clear();
  }

  FakeActivity* Add(const std::string& name, int levelNumber, bool tellingTime = true) {
    auto* a = engine::CreateGameObject(name)->AddComponent<FakeActivity>();
    a->levelNumber = levelNumber;
    a->tellingTime = tellingTime;
    Registry().emplace_back(a);
    return a;
  }

 private:
  // Being static, the list can be reached from the readers without capturing this object.
  static std::vector<engine::Ref<FakeActivity>>& Registry() {
    static std::vector<engine::Ref<FakeActivity>> list;
    return list;
  }
};

}  // namespace test_support
