// Shared set-up of the director's tests: a quarter-second world, the audio service with a few
// spoken clips and events, the test rig with the director's gestures, dances and bools, stand-in
// activity lookups, and the director built as a scene holds it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/task.h"
#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/lip_sync.h"
#include "engine/preferences.h"
#include "presentation/quorin_activity_lookups.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/presentation/audio_test_support.h"
#include "tests/presentation/character_rig_test_support.h"

namespace director_test {

using CharacterAnimationGlobals::AnimationCallback;
using CharacterAnimationGlobals::AnimationEventPtr;

// What the activity layer would answer; each test sets what it needs.
struct FakeActivities {
  static inline QuorinTaskContext context;
  static inline std::optional<int> tellingTimeLevel;
  static inline bool clockShowsMorning = true;

  static void Install() {
    context = {};
    tellingTimeLevel.reset();
    clockShowsMorning = true;
    QuorinActivityLookupFunctions f;
    f.taskContext = [](const std::string&, const Task*) { return context; };
    f.tellingTimeLevelNumber = [](int* n) {
      if (!tellingTimeLevel) return false;
      *n = *tellingTimeLevel;
      return true;
    };
    f.isClockShowingAM = [] { return clockShowsMorning; };
    QuorinActivityLookups::Install(f);
  }
  static void Uninstall() { QuorinActivityLookups::Install({}); }
};

// A task whose instruction is a fixed list of clips.
class SpokenTask : public Task {
 public:
  explicit SpokenTask(std::vector<engine::AudioClipPtr> clips) : clips_(std::move(clips)) {}
  std::vector<engine::AudioClipPtr> GetInstructionAudio() const override { return clips_; }

 private:
  std::vector<engine::AudioClipPtr> clips_;
};

// The test rig's machine (see rig_test::Controller) with the director's own parameters: the
// talking gesture "talk", the special idle "scratchHead", the dances "Success 01" to
// "Success 07", and the bools of the violin and the pump.
inline engine::AnimatorControllerPtr DirectorController() {
  using engine::AnimatorConditionMode;
  using engine::MakeClip;
  auto c = std::make_shared<engine::AnimatorController>("Quorin");
  c->AddTrigger("forceIdle");
  c->AddTrigger("wave");
  c->AddTrigger("talk");
  c->AddTrigger("scratchHead");
  c->AddBool("explain");
  c->AddBool("celebrate");
  c->AddBool("isPlayingViolin");
  c->AddBool("isNextToPump");
  c->AddBool("isPumping");
  c->AddInt("explainNumber");
  c->AddFloat("speed");
  c->AddState("Idle", MakeClip("idle", 1.f, true));
  c->AddState("Wave", MakeClip("wave", 2.f));
  c->AddState("Talk", MakeClip("talk", 1.f));
  c->AddState("Explain", MakeClip("explain", 1.f, true));
  for (int n = 1; n <= 7; ++n)
    c->AddState("Success 0" + std::to_string(n), MakeClip("dance", 1.f, true));
  c->AddTransition("Wave", "Idle").ExitTime(1.f);
  c->AddTransition("Talk", "Idle").ExitTime(1.f);
  c->AddTransition("Idle", "Wave").When(AnimatorConditionMode::If, "wave");
  c->AddTransition("Idle", "Talk").When(AnimatorConditionMode::If, "talk");
  c->AddTransition("Idle", "Explain").When(AnimatorConditionMode::If, "explain");
  c->AddTransition("Explain", "Idle").When(AnimatorConditionMode::IfNot, "explain");
  c->AddAnyStateTransition("Idle").When(AnimatorConditionMode::If, "forceIdle");
  return c;
}

struct DirectorWorld {
  audio_test::AudioWorld w;  // quarter-second frames
  rig_test::Rig r;
  engine::AudioClipPtr go = audio_test::Clip("GoTo", 1.f);
  engine::AudioClipPtr three = audio_test::Clip("Three", 0.5f);
  engine::AudioClipPtr hello = audio_test::Clip("Hello", 2.f);
  std::vector<AnimationEventPtr> started;  // events the queue started, in order

  DirectorWorld() {
    FakeActivities::Install();
    w.MakeService([this](AudioManager& a) {
      a.globalAudioClips = {go, three, hello};
      auto spoken = [&](const std::string& id, float length) {
        auto e = audio_test::Event(id, {audio_test::Clip(id, length)});
        e->IsSpokenAudio = true;
        a.globalAudioEvents.push_back(e);
      };
      spoken("Motivational", 1.5f);
      spoken("WrongAnswerMotivational", 1.f);
      spoken("Praise", 1.f);
      spoken("TimeHour_23", 3.f);
      spoken("TimeHour_11", 3.f);
      spoken("TimeHour_17", 3.f);
      a.globalAudioEvents.push_back(
          audio_test::Event("CelebrationBoom", {audio_test::Clip("Boom", 0.5f)}));
    });
    r = rig_test::MakeRig("Quorin", true, DirectorController());
    QuorinAnimationManager::OnAnimationStarted().Add(
        [this](AnimationEventPtr e) { started.push_back(e); });
  }
  ~DirectorWorld() { FakeActivities::Uninstall(); }

  // The director as its scene holds it: editor data in place before its creation hook.
  QuorinAnimationManager* MakeDirector(
      const std::function<void(QuorinAnimationManager&)>& configure = {}) {
    engine::GameObject* go = engine::CreateGameObject("QuorinAnimationManager");
    go->SetActive(false);
    auto* d = go->AddComponent<QuorinAnimationManager>();
    d->talkTriggerNames = {"talk"};
    d->talkWeights = {1.f};
    if (configure) configure(*d);
    go->SetActive(true);
    return d;
  }

  engine::LipSync* lips() const { return r.rig->gameObject()->GetComponent<engine::LipSync>(); }
  // The clip the guide's lips move to right now; "" when silent.
  std::string Speaking() const {
    engine::LipSync* l = lips();
    return l && l->IsPlaying() && l->clip() ? l->clip()->name() : "";
  }
  bool Explaining() const { return r.body->GetBool("explain"); }
  std::vector<std::string> StartedIds() const {
    std::vector<std::string> ids;
    for (const auto& e : started) ids.push_back(e ? e->EventId : "NULL");
    return ids;
  }
  engine::CaptureSink& log() { return *w.log; }
};

}  // namespace director_test
