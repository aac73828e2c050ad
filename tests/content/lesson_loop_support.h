// What a child does in the real telling-time room, as scripted touches: taps on the interface,
// the hand of the room's clock turned to each task's answer, a lesson played to its end. Only
// touches reach the game; the helpers read the game to know where to touch and when.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "activities/clock_answers.h"
#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/level_menu_item.h"
#include "activities/level_menu_list.h"
#include "activities/level_press_to_start_tt.h"
#include "activities/telling_time_activity.h"
#include "activities/telling_time_level.h"
#include "activities/telling_time_task.h"
#include "content/telling_time_hud.h"
#include "core/events/event_manager.h"
#include "core/player_status.h"
#include "engine/camera.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/physics.h"
#include "engine/preferences.h"
#include "engine/time.h"
#include "engine/world.h"
#include "tests/content/game_start_support.h"
#include "ui/transition_element.h"

namespace lesson_loop {

using State = TransitionElement::ETransitionState;

inline engine::Vector2 OnScreen(engine::Vector3 world) {
  const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// A finger down on the next frame and up on the one after, then two frames for the press to land.
inline void Tap(engine::HeadlessPlatform& platform, engine::Vector2 at) {
  platform.input().Press(platform.nextFrame(), at);
  platform.input().Release(platform.nextFrame() + 1);
  platform.RunFrames(3);
}

// The centre of a transition element's rectangle on screen (the element's own image).
inline engine::Vector2 CentreOf(const engine::Component* c) {
  const auto* element = c ? c->GetComponent<engine::UIElement>() : nullptr;
  return element ? element->screenRect().center() : engine::Vector2{-1.f, -1.f};
}

inline bool IsOnScreen(engine::Vector2 p) {
  return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(engine::Screen::width()) &&
         p.y <= static_cast<float>(engine::Screen::height());
}

inline bool RunUntilIn(engine::HeadlessPlatform& platform, const TransitionElement* element,
                       int frames) {
  return platform.RunUntil(
      [element] { return element && element->CurentTransitionState() == State::IN; }, frames);
}

// The tile of a level in the level list, or none.
inline LevelMenuItem* Tile(int levelNumber) {
  LevelMenuList* list = LevelMenuList::GetInstance();
  if (!list || !list->viewportContent) return nullptr;
  engine::Transform* content = list->viewportContent->transform();
  for (int i = 0; i < content->childCount(); ++i) {
    auto* tile = content->GetChild(i)->gameObject()->GetComponent<LevelMenuItem>();
    if (tile && !tile->IsDestroying() && tile->item.levelNumber == levelNumber) return tile;
  }
  return nullptr;
}

inline int FilledStars(const LevelMenuItem* tile) {
  int n = 0;
  for (const auto& fill :
       {tile->star_01_FillImage, tile->star_02_FillImage, tile->star_03_FillImage})
    if (fill && fill->fillAmount >= 1.f) ++n;
  return n;
}

// The centre of the tile in grid cell `index` (the free play's is 0).
inline engine::Vector2 TileCell(int index) {
  using namespace TellingTimeHudLayout;
  const int column = index % TILE_COLUMNS, row = index / TILE_COLUMNS;
  return {TILES_LEFT + column * TILE_SIZE + TILE_SIZE / 2,
          TILES_TOP - row * TILE_SIZE - TILE_SIZE / 2};
}

// --- Answering with the clock's hands

using clock_answers::HandToTurn;

// Degrees to turn the hand (clockwise positive) so that the clock shows the task's time.
inline double SweepToAnswer(TellingTimeLevel* level, const TellingTimeTask& task,
                            const ClockControl& clock, const ClockHandControl& hand) {
  return clock_answers::SweepToShow(level, task, clock, hand, task.Hours, task.Minutes);
}

// Presses on the hand where it points, turns it by `sweep` degrees a few degrees a frame and lets
// go. Answers the frame of the release.
inline uint64_t DragHand(engine::HeadlessPlatform& platform, ClockHandControl* hand, double sweep) {
  auto at = [&](double angle) { return OnScreen(clock_answers::GripPoint(*hand, angle)); };
  const double from = hand->Angle();
  const int steps = std::max(3, static_cast<int>(std::ceil(std::fabs(sweep) / 12.0)));
  const uint64_t first = platform.nextFrame();
  platform.input().Press(first, at(from));
  for (int i = 1; i <= steps; ++i) platform.input().MoveTo(first + i, at(from + sweep * i / steps));
  const uint64_t release = first + static_cast<uint64_t>(steps) + 1;
  platform.input().Release(release);
  return release;
}

// Whether the level waits for the child to turn a hand.
inline bool AwaitsAnswer(TellingTimeLevel* level) {
  if (!level || !level->HasDoneTutorial() || level->IsBeteweenTasks() || level->restarting)
    return false;
  const ClockControl* clock = level->clockControl.get();
  if (!level->CurrentTask() || !clock || clock->animating) return false;
  ClockHandControl* hand = clock->GetHand(HandToTurn(level));
  return hand && hand->IsDraggable();
}

// Plays a lesson to its completion by turning the clock's hands to each answer. Answers the
// number of drags made, or -1 when the lesson stalled or was left.
inline int PlayToCompletion(engine::HeadlessPlatform& platform, engine::Ref<TellingTimeLevel> level,
                            int maxSeconds = 240) {
  bool completed = false;
  const HubHandlerId id = EventManager::ActivityEvents().LevelCompletedEvent.Add(
      [&](const std::string&, Level*, int, int) { completed = true; });
  int drags = 0;
  const double until = engine::Time::timeAsDouble() + maxSeconds;
  while (!completed && level && engine::Time::timeAsDouble() < until) {
    if (!platform.RunUntil([&] { return completed || !level || AwaitsAnswer(level.get()); },
                           30 * 30))
      break;
    if (completed || !level) break;
    TellingTimeLevel* l = level.get();
    ClockControl* clock = l->clockControl.get();
    ClockHandControl* hand = clock->GetHand(HandToTurn(l));
    const TellingTimeTask* task = l->CurrentTask();
    const int done = l->GetNumTasksComplete();
    const uint64_t release = DragHand(platform, hand, SweepToAnswer(l, *task, *clock, *hand));
    ++drags;
    // Until the answer is judged: the next task, the end, or the hand let go and settled.
    platform.RunUntil(
        [&] {
          return completed || !level || level->GetNumTasksComplete() != done ||
                 (platform.nextFrame() > release + 30 && level->CurrentTask() != task);
        },
        30 * 10);
  }
  EventManager::ActivityEvents().LevelCompletedEvent.Remove(id);
  return completed ? drags : -1;
}

inline int RunningLevel() {
  TellingTimeLevel* level = TellingTimeActivity::currentLevel();
  return level ? level->levelNumber : -1;
}

// After the real start-up (test_support::StartTheGame), a tap on press-to-start once the free
// play's intro has brought it in. Answers the lesson it started (none when it did not start).
inline engine::Ref<TellingTimeLevel> StartTheFirstLessonByTouch(
    engine::HeadlessPlatform& platform) {
  if (!platform.RunUntil([] { return RunningLevel() == 0; }, test_support::START_UP_FRAMES))
    return {};
  if (!platform.RunUntil(
          [] {
            return LevelPressToStartTT::Exists() && LevelPressToStartTT::Instance()->IsFullyIn();
          },
          30 * 40))
    return {};
  Tap(platform, {TellingTimeHudLayout::PRESS_TO_START_X, TellingTimeHudLayout::PRESS_TO_START_Y});
  return engine::Ref<TellingTimeLevel>(TellingTimeActivity::currentLevel());
}

// --- The profile on a store file

// A device's store file, opened as the game's store.
inline bool UseStoreFile(const std::string& path) {
  auto store = engine::SqlitePreferences::Open(path);
  if (!store) return false;
  engine::Preferences::SetStore(std::move(store));
  return true;
}

// What a fresh store opened on the file reads, after the game's own store has let it go.
struct StoredProfile {
  int coins, unlocked, lessonOneStars, lastPlayed;
};
inline StoredProfile ReadBack(const std::string& path) {
  engine::Preferences::SetStore(std::make_unique<engine::MemoryPreferences>());
  auto store = engine::SqlitePreferences::Open(path);
  if (!store) return {-1, -1, -1, -1};
  return {store->GetInt(PlayerStatus::PLAYER_COINS_PARAM, -1),
          store->GetInt(PlayerStatus::TELLING_TIME_LEVEL_PARAM, -1),
          store->GetInt("TellingTime_Lvl1_Stars", -1),
          store->GetInt(PlayerStatus::TELLING_TIME_LAST_PLAYED_LEVEL_PARAM, -1)};
}

// Every error in the log but the one a start-up logs.
inline std::vector<std::string> Errors(engine::CaptureSink& log, const char* startUpError) {
  std::vector<std::string> out;
  for (const engine::LogRecord& r : log.Records())
    if (r.level == engine::LogLevel::Error && r.text != startUpError) out.push_back(r.text);
  return out;
}

}  // namespace lesson_loop
