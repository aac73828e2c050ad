// Questions and answers with the guide. For now only what the scene buttons, the sequencer and
// the main HUD ask: whether the question screens show, whether a sequence runs, and (with no
// sequence table yet) that nothing is unlocked or waits unviewed.
#pragma once

#include <memory>

#include "core/mono_singleton.h"
#include "core/qa_sequence.h"

class QAManager : public MonoSingleton<QAManager> {
 public:
  using QASequence = ::QASequence;

  // Opens the question screens.
  void ShowQAMenu() { isShowingQAMenu_ = true; }
  // The list has hidden.
  void OnQAMenuClosed() { isShowingQAMenu_ = false; }
  bool IsShowingQAMenu() const { return isShowingQAMenu_; }
  bool IsRunningSequence() const { return runningSequence != nullptr; }
  // Some unlocked sequence is not viewed yet.
  bool HasAnyUnviewed() const { return false; }
  int NumUnlocked() const { return 0; }

  // The sequence that plays; none between sequences.
  std::shared_ptr<QASequence> runningSequence;

 private:
  bool isShowingQAMenu_ = false;
};
