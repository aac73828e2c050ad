// Shared set-up of the level-complete celebrations' tests: stand-in levels (the real ones live a
// layer above) read through the payload readers the way the activity layer installs them, and a
// purse stand-in that records every payment.
#pragma once

#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "engine/component.h"
#include "engine/gameobject.h"

namespace celebration_test {

// A level as the hubs carry it: only its number is read.
class FakeLevel : public engine::Component {
 public:
  int number = 0;
};

// The hubs carry levels as opaque pointers; the readers below turn them back.
inline Level* AsLevel(FakeLevel* level) { return reinterpret_cast<Level*>(level); }

inline FakeLevel* MakeLevel(int number) {
  auto* level = engine::CreateGameObject("L" + std::to_string(number))->AddComponent<FakeLevel>();
  level->number = number;
  return level;
}

// Installs readers over the fake levels; restores none when it goes.
struct FakeLevelReaders {
  FakeLevelReaders() {
    PayloadReaderFunctions f;
    f.levelNumber = [](const Level* l) { return reinterpret_cast<const FakeLevel*>(l)->number; };
    f.levelObject = [](Level* l) -> engine::Object* { return reinterpret_cast<FakeLevel*>(l); };
    PayloadReaders::Install(f);
  }
  ~FakeLevelReaders() { PayloadReaders::Install({}); }
};

// Records every add-coins request.
class Purse : public engine::Component {
 public:
  std::vector<int> payments;
  void OnAddCoins(int coins) { payments.push_back(coins); }

 protected:
  void Awake() override {
    EventManager::PlayerEvents().AddCoinsEvent.Add(this, &Purse::OnAddCoins);
  }
};

inline Purse* MakePurse() { return engine::CreateGameObject("Purse")->AddComponent<Purse>(); }

// Records what the celebrations hand back to the activity.
class ActivityListener : public engine::Component {
 public:
  struct Completed {
    std::string activity;
    Level* level;
    int coins;
    int stars;
  };
  std::vector<Completed> completed;
  std::vector<int> selected;

  void OnCelebrationCompleted(const std::string& activity, Level* level, int coins, int stars) {
    completed.push_back({activity, level, coins, stars});
  }
  void OnLevelSelected(const LevelItem& item) { selected.push_back(item.levelNumber); }

 protected:
  void Awake() override {
    ActivityEvents& ev = EventManager::ActivityEvents();
    ev.LevelCompletedCelebrationCompleteEvent.Add(this, &ActivityListener::OnCelebrationCompleted);
    ev.LevelSelectedEvent.Add(this, &ActivityListener::OnLevelSelected);
  }
};

inline ActivityListener* MakeActivityListener() {
  return engine::CreateGameObject("Listener")->AddComponent<ActivityListener>();
}

}  // namespace celebration_test
