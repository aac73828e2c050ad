// Quorin's director: the game's one concrete animation queue, where game events become the
// guide's behaviour. He speaks each task's instruction with a talking gesture, praises right
// answers with weighted responses that rest after use, speaks hour trivia, encourages after
// wrong answers, explains with a gesture that changes variant every few seconds, dances a
// numbered celebration after a level, plays a special idle after a quiet spell, plays the violin
// and moves his lips to every spoken clip the audio service hands him.
//
// What he reads of activities, levels and tasks comes through QuorinActivityLookups (installed
// by the activity layer); everything he makes the character do goes through the queue.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/list_extensions.h"
#include "engine/audio.h"
#include "presentation/character_animation_manager.h"
#include "presentation/outfit_locations.h"

class Task;
class TutorialItem;
class Level;
class ClockHandControl;
class VTDebugMenu;

class QuorinAnimationManager : public CharacterAnimationManager<QuorinAnimationManager> {
 public:
  // A special idle that needs an armour piece.
  struct ArmourIdlePair {
    std::string specialIdleId;
    EOutfitLocations relatedLocation = EOutfitLocations::NONE;
    float duration = 0.f;  // how long the idle lasts, for callers of PlaySpecialIdleArmour
  };
  // Spoken clips as one shared array: speaking the very array that is being spoken does
  // nothing, whereas an equal array made anew starts again.
  using ClipArray = std::shared_ptr<const std::vector<engine::AudioClipPtr>>;

  static constexpr float TUT_AUDIO_START_TIME_MOD = 0.2f;
  static inline bool DO_ALLOW_ROOT_MOTION_IN_CELEBRATIONS = false;
  static constexpr const char* CELEBRATION_NUMBER_PARAM = "celebrationNumber";
  static constexpr const char* VIOLIN_ANIM_KEY = "isPlayingViolin";
  static constexpr const char* SUCCESS_ANIM_KEY = "Success {0}";
  static constexpr const char* TIME_AUDIO_KEY = "TimeHour_{0}";
  static constexpr const char* COOLDOWN_SAVE_KEY = "AnimCooldown_";
  static constexpr const char* GENERIC_RESPONSE_INDEXES_KEY = "GenericResponseIndexes";
  static constexpr const char* BRAINFEED_PARAM = "doBrainfeed";
  static constexpr const char* PULL_PUMP_LEVER_PARAM = "PullPumpLever";
  static constexpr int EXPLAIN_TO_AUDIENCE_INDEX = 3;
  // Room kept in an instruction's clip list (an opening word, the time and its closing word).
  static constexpr size_t kInstructionClipRoom = 8;
  // Room kept for the recent generic praise (half the responses, and one more while trimming).
  static constexpr size_t kRecentPraiseRoom = 16;

  // --- Editor data
  int celebrationsCount = 7;     // dances numbered from 1
  int celebrationOverride = -1;  // the next dance when above 0 (the debug page sets it)
  std::string defaultCelebrationAudio = "LevelCompleteCelebrations";
  std::vector<std::string> specificCelebrationAudio;  // by dance number; empty: the default
  std::vector<std::string> talkTriggerNames;
  std::vector<float> talkWeights;
  std::vector<std::string> successTriggerNames;  // kept as editor data; nothing reads them
  std::vector<float> successWeights;
  std::vector<std::string> specialIdleTriggerNames;
  std::vector<float> specialIdleWeights;  // kept as editor data; nothing reads them
  std::vector<ArmourIdlePair> specialIdleArmour;
  float specialIdleIRepeatnterval = 13.f;
  std::vector<KeyWeightAndCooldown> GenericPostiveAnimations;
  float chanceToUseSpecific = 0.f;
  int defaultSpecificCooldown = 0;

  // --- Run time
  std::vector<int> genericResponseIndexes;  // recent generic praise, oldest first
  std::string genericResponseCsv_;          // their stored text, kept between praises
  float specialIdleTimer = 0.f;
  bool doWantExplain = false;  // a gesture waits for external control to end
  bool doWantExplainAudience = false;
  bool isExplainAudience = false;

  // --- Speaking
  void PlayTaskInstruction(const std::string& activityType, Task* task);
  void PlayExplanation(const engine::AudioClipPtr& audio, bool doPlainExplain);
  void PlayExplanation(const std::vector<engine::AudioClipPtr>& sequentialAudio,
                       bool doPlainExplain);
  void PlayExplanation(const ClipArray& sequentialAudio, bool doPlainExplain);

  // --- The explaining gesture
  void PlayExplanationAnim();
  void ExplainToAudience();
  void StopExplanationAnim();
  void QueueStopExplanationTrigger();
  void SetRandomExplainNumnber() override;

  // --- Praise, trivia, encouragement
  // Nothing at all, not even the callback, without a task.
  void PlayWellDone(const std::string& activityName, Task* task, AnimationCallback onComplete);
  void PlayGenericWellDone(AnimationCallback onComplete);
  // Speaks the trivia of an hour unless it rests; answers whether it plays.
  bool PlayTrivia(int hour, bool doGenricWellDone, AnimationCallback onComplete);
  void DoMotivationalPhrase(bool wasWrongAnswer, AnimationCallback onComplete);
  void CancelMotivationalPhrase();

  // --- Celebrations, idles, the violin
  void PlayCelebrationAnim(float danceDuration);
  void StopCelebrating() { ForceToIdle(); }
  void StopRootMotion();
  void PlaySpecialIdle();
  // Queues an armour idle and gives its duration; false (duration unchanged) when no piece of
  // any pair is unlocked.
  bool PlaySpecialIdleArmour(float& duration);
  void PlayViolinAnim();
  void StopViolinAnim();
  void QueueStopAllTriggers();

  // --- Lip sync (the spoken-audio listeners of the audio service)
  void OnSpokenAudioStarted(engine::AudioClipPtr spokenClip, float volumeMultipler);
  void OnSpokenAudioStopped(engine::AudioClipPtr spokenClip, bool didFinish);

  // --- Game events
  void OnTutorialStart(TutorialItem* tutorial, Level* level);
  void OnTutorialEnd(const std::string& activityType, Level* level);
  void OnNextTask(const std::string& activityType, Task* task);
  void OnTaskComplete(const std::string& activityName, Task* task, int coins);
  void OnSceneChange(const std::string& sceneName);
  void OnCelebrate(const std::string& activityType);
  void OnHandTouched(ClockHandControl* hand);

  // --- The debug page
  void AddDebugMenu();
  void AddCelebrationButton(const std::shared_ptr<VTDebugMenu>& debugMenu, int celebNum);
  // The page's info text.
  std::string DebugInfoText() const;

 protected:
  void Init() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void SubscribeToGame(bool subscribe);
  // The gesture, clearing the queue; a tutorial's start keeps the clip it started speaking.
  void StartExplanationAnim(bool doStopSpokenAudio);
  // Steps 6 to 9 of speaking: the gesture event carrying the clips, then the bool off.
  void SpeakWithGesture(const std::string& gesture, const ClipArray& clips);
  std::string DrawTalkGesture() const;
  bool IsSpeaking(const ClipArray& clips) const;
  void QueueExplainOff(AnimationCallback onComplete);
  void UpdateSpecialIdle();
  bool IsSpecialIdleBlocked() const;

  ClipArray spokenClips_;  // the array of the gesture event below
  std::weak_ptr<AnimationEventInfo> spokenEvent_;
  std::shared_ptr<AnimationChange> explainOffChange_;  // shared by every explain-off event
};
