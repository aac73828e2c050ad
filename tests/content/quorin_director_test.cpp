// The guide's director as the theatre holds it: every gesture, praise, idle and dance it asks
// for by name is a move of the guide's state machine, every line it speaks is recorded, and the
// guide takes taps.
#include "content/quorin_director.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "activities/telling_time_quorin_collider.h"
#include "content/content.h"
#include "core/scenes.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/scene.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"
#include "presentation/character_anim_globals.h"
#include "presentation/quorin_animation_manager.h"
#include "tests/support/headless_game.h"

namespace {

using CharacterAnimationGlobals::AnimationChange;
using CharacterAnimationGlobals::CharacterAnimGlobals;

// Each test gets the code and theatre scenes freshly loaded and two raw pointers into them: the
// director and the guide's animator. The helpers set the names the director holds as data against
// the parameters and states the animator really has, so a name that differs on either side fails
// here. They read both pointers unguarded, so a test that calls them must assert both non-null
// first.
struct ContentDirector : test_support::HeadlessGameTest {
  QuorinAnimationManager* director = nullptr;
  engine::Animator* body = nullptr;

  ContentDirector() : HeadlessGameTest({.seed = 11}) {
    // The loads below find scenes by name, so the content must be registered before them.
    RegisterContent();
    engine::SceneManager::LoadScene(Scenes::Shared_Code, engine::LoadSceneMode::Additive);
    engine::SceneManager::LoadScene(Scenes::Shared_Theatre, engine::LoadSceneMode::Additive);
    // A missing director becomes null here instead of a fatal assertion, which a constructor
    // cannot use; the tests then report it with ASSERT_NE.
    director = QuorinAnimationManager::Exists() ? QuorinAnimationManager::Instance() : nullptr;
    body = CharacterAnimGlobals::CharAnimator();
  }

  bool HasParameter(const std::string& name, engine::AnimatorControllerParameterType type) const {
    // Name and type must both match: a Bool that shares its name with a wanted Trigger does not
    // count.
    for (const auto& p : body->parameters())
      if (p.name == name && p.type == type) return true;
    return false;
  }
  bool HasState(const std::string& name) const {
    return body->HasState(0, engine::Animator::StringToHash(name));
  }
  // A configured event whose changes name moves the machine has, or a trigger of that name.
  void ExpectMove(const std::string& id) {
    SCOPED_TRACE(id);
    // An id with a configured event is judged by that event's changes and sound and returns early,
    // so the id itself need not be a trigger. Only an id without one reaches the last check.
    if (auto configured = director->GetGlobalAnimationEventInfo(id)) {
      for (const auto& change : configured->Changes) {
        using EType = AnimationChange::EAnimationEventType;
        if (change->ChangeType == EType::TRIGGER) {
          EXPECT_TRUE(
              HasParameter(change->AnimId, engine::AnimatorControllerParameterType::Trigger))
              << change->AnimId;
        }
        if (change->ChangeType == EType::SET_BOOL) {
          EXPECT_TRUE(HasParameter(change->AnimId, engine::AnimatorControllerParameterType::Bool))
              << change->AnimId;
        }
      }
      // An event may have no sound. Where it names one, the sound is really requested, which also
      // gives the log check at the end of the first test something to catch.
      if (!configured->audioEventId.empty()) {
        EXPECT_GT(AudioManager::Instance()->PlaySfx(configured->audioEventId), 0.f);
      }
      return;
    }
    EXPECT_TRUE(HasParameter(id, engine::AnimatorControllerParameterType::Trigger));
  }
};

}  // namespace

TEST_F(ContentDirector, EveryMoveItAsksForIsOnTheGuidesMachine) {
  ASSERT_NE(director, nullptr);
  ASSERT_NE(body, nullptr);
  // An empty list would let the loop below pass with nothing checked.
  ASSERT_FALSE(director->talkTriggerNames.empty());
  EXPECT_EQ(director->talkTriggerNames.size(), director->talkWeights.size());
  for (const std::string& gesture : director->talkTriggerNames) ExpectMove(gesture);
  ASSERT_GE(director->GenericPostiveAnimations.size(), 2u);
  for (const auto& praise : director->GenericPostiveAnimations) {
    ExpectMove(praise.Key);
    // Praise is spoken, so the guide's lips move to it.
    auto configured = director->GetGlobalAnimationEventInfo(praise.Key);
    // ExpectMove accepts a plain trigger with no configured event; praise may not be one, since
    // its audio id is read from the event next.
    ASSERT_NE(configured, nullptr) << praise.Key;
    auto audio = AudioManager::Instance()->GetAudioEventInfo(configured->audioEventId);
    ASSERT_NE(audio, nullptr) << praise.Key;
    EXPECT_TRUE(audio->IsSpokenAudio) << praise.Key;
  }
  ExpectMove(QuorinAnimationManager::EXPLANATION_TRIGGER);
  ASSERT_FALSE(director->specialIdleTriggerNames.empty());
  for (const std::string& idle : director->specialIdleTriggerNames) ExpectMove(idle);
  for (const auto& pair : director->specialIdleArmour) {
    ExpectMove(pair.specialIdleId);
    EXPECT_GT(pair.duration, 0.f) << pair.specialIdleId;
  }
  for (const char* busy : {"isPlayingViolin", "isNextToPump", "isPumping"})
    EXPECT_TRUE(HasParameter(busy, engine::AnimatorControllerParameterType::Bool)) << busy;
  // Stands last because it covers the log lines of every sound requested through ExpectMove above.
  EXPECT_FALSE(log->ContainsSubstring("Unable to find Audio Event with ID"));
}

TEST_F(ContentDirector, EveryDanceHasItsStateAndItsMusic) {
  ASSERT_NE(director, nullptr);
  ASSERT_NE(body, nullptr);
  char name[16];
  // States count from 1 and are padded to two digits: a count of 3 looks for "Success 01",
  // "Success 02" and "Success 03".
  for (int n = 1; n <= director->celebrationsCount; ++n) {
    std::snprintf(name, sizeof name, "Success %02d", n);
    EXPECT_TRUE(HasState(name)) << name;
  }
  AudioManager* audio = AudioManager::Instance();
  EXPECT_NE(audio->GetGlobalClip(director->defaultCelebrationAudio), nullptr);
  for (const std::string& track : director->specificCelebrationAudio)
    if (!track.empty()) {
      EXPECT_NE(audio->GetGlobalClip(track), nullptr) << track;
    }
  EXPECT_GT(audio->PlaySfx("CelebrationBoom"), 0.f);
}

TEST_F(ContentDirector, TheGuideTakesTaps) {
  engine::GameObject* target = world.Find("QuorinTapTarget");
  ASSERT_NE(target, nullptr);
  ASSERT_NE(target->transform()->parent(), nullptr);
  EXPECT_EQ(target->transform()->parent()->gameObject()->name(), "Quorin");
  EXPECT_NE(target->GetComponent<engine::CapsuleCollider>(), nullptr);
  EXPECT_NE(target->GetComponent<TellingTimeQuorinCollider>(), nullptr);
}
