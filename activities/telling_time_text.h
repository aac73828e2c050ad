// The written prompt of the telling-time room: the target time of each new task on a panel, in
// the reading the task's level teaches ("20 past 3", "Quarter to 4", "3:20 in the afternoon"),
// hours and minutes in two colours. The panel shows only while there is text.
#pragma once

#include <string>

#include "core/level_item.h"
#include "core/mono_singleton.h"
#include "engine/object.h"
#include "engine/text3d.h"
#include "engine/ui_widgets.h"

class Level;
class Task;
class TellingTimeTask;

class TellingTimeText : public MonoSingleton<TellingTimeText> {
 public:
  static constexpr const char* TIME_NUM_WRAP_TEMPLATE = "<color={0}>{1}</color>";
  static constexpr const char* HOUR_COLOUR = "#FFB033";
  static constexpr const char* MINUTE_COLOUR = "#57C6ED";

  // --- Editor data
  engine::Ref<engine::Text3D> prefixText;  // the prefix line, in the room
  engine::Ref<engine::Label> mainText;     // the time line, on the interface
  engine::Ref<engine::Image> backingPanel;
  std::string GOTO = "GO TO";

  // Both texts empty, panel hidden.
  void ClearTexts();
  // Writes the prompt of a telling-time task.
  void OnNextTask(const std::string& activityType, Task* task);
  // The time line for a task, in its level's reading (the mastery level's: its child's).
  static std::string TimeLine(const TellingTimeTask& task);
  // The same line written over `out`, keeping its storage.
  static void WriteTimeLine(const TellingTimeTask& task, std::string& out);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTaskCompleted(const std::string&, Task*, int) { ClearTexts(); }
  void OnActivityFinished(const std::string&) { ClearTexts(); }
  void OnLevelSelected(const LevelItem&) { ClearTexts(); }
  void OnLevelCompleted(const std::string&, Level*, int, int) { ClearTexts(); }
  void OnActivityRequested(const std::string&) { ClearTexts(); }
  void SetPanelShown(bool shown);
};
