// Base record of one question of a level: its number and spoken instruction. Log lines name a
// task by its concrete class.
#pragma once

#include <string>
#include <vector>

#include "core/list_extensions.h"
#include "engine/audio.h"

class Task {
 public:
  virtual ~Task() = default;

  // Praise for this very task, added to the guide's choice; none unless set.
  std::vector<KeyWeightAndCooldown> taskSpecificResponses;

  int TaskNumber() const { return taskNumber_; }
  void SetTaskNumber(int value) { taskNumber_ = value; }

  virtual std::string GetTaskDescription() const { return ""; }
  virtual void GenerateTask(int taskNumber) { taskNumber_ = taskNumber; }
  // The instruction's clips in playing order; an entry may be missing.
  virtual std::vector<engine::AudioClipPtr> GetInstructionAudio() const { return {}; }
  // The same clips appended to `out`, for a caller that keeps its list between instructions.
  virtual void AppendInstructionAudio(std::vector<engine::AudioClipPtr>& out) const {
    const std::vector<engine::AudioClipPtr> clips = GetInstructionAudio();
    out.insert(out.end(), clips.begin(), clips.end());
  }

 private:
  int taskNumber_ = 0;
};
