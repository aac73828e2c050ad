/*
 * Exercises the registry that holds the current character rig and announces changes to it. A rig
 * enters the registry while MakeRig builds it, and leaves when another rig takes its place or when
 * it is destroyed as the current one. A watcher component writes the announcements into one list,
 * so a test can compare both their content and their order. Attach and detach requests from body
 * clips travel through a forwarder on the body to the same announcements.
 */
#include "presentation/character_anim_globals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "presentation/character_object.h"
#include "presentation/character_object_rig.h"
#include "tests/presentation/character_rig_test_support.h"
#include "tests/support/headless_game.h"

using CharacterAnimationGlobals::CharacterAnimGlobals;

namespace {

// Writes what the registry announces into a list.
struct RegistryWatcher : engine::Component {
  std::vector<std::string> heard;
  void Awake() override {
    CharacterAnimGlobals::OnCharacterRegistered().Add(this, [this] { heard.push_back("reg"); });
    CharacterAnimGlobals::OnCharacterDeregistered().Add(this, [this] { heard.push_back("dereg"); });
    CharacterAnimGlobals::OnAttachItem().Add(
        this, [this](std::string id) { heard.push_back("attach " + id); });
    CharacterAnimGlobals::OnDetachItem().Add(
        this, [this](std::string id) { heard.push_back("detach " + id); });
  }
};

struct CharacterRegistry : test_support::HeadlessGameTest {
  CharacterRegistry() : HeadlessGameTest({.step = 0.125f}) {}
  // Created with the fixture, before a test body makes its rig; a watcher added after MakeRig
  // would miss the first "reg".
  RegistryWatcher* watcher = engine::CreateGameObject("Watcher")->AddComponent<RegistryWatcher>();
};

}  // namespace

TEST_F(CharacterRegistry, ASecondRigReplacesTheFirstAndTheSameRigRegistersAgain) {
  rig_test::Rig first = rig_test::MakeRig("First");
  EXPECT_EQ(CharacterAnimGlobals::CharacterObject(), first.rig);
  EXPECT_TRUE(log->Contains("CharAnimManager: Registered character object [First]"));

  CharacterAnimGlobals::RegisterCharacterObject(first.rig);  // again: no deregistration
  EXPECT_EQ(log->Count("CharAnimManager: Registered character object [First]"), 2);
  EXPECT_EQ(watcher->heard, (std::vector<std::string>{"reg", "reg"}));

  rig_test::Rig second = rig_test::MakeRig("Second");
  // The old rig is announced as gone before the new one is announced, so a listener that lets go
  // on the first call and fetches again on the second ends up with the new rig.
  EXPECT_EQ(watcher->heard, (std::vector<std::string>{"reg", "reg", "dereg", "reg"}));
  EXPECT_TRUE(log->Contains("CharAnimManager: Deregistered character object [First]"));
  EXPECT_EQ(CharacterAnimGlobals::CharAnimator(), second.body);
  EXPECT_EQ(CharacterAnimGlobals::HeadAnimator(), second.head);

  // The first one is no longer current: its end changes nothing.
  engine::Destroy(first.rig->gameObject());
  platform.RunFrames(1);
  EXPECT_EQ(CharacterAnimGlobals::CharacterObject(), second.rig);
  EXPECT_EQ(watcher->heard.size(), 4u);

  engine::Destroy(second.rig->gameObject());
  platform.RunFrames(1);
  EXPECT_EQ(CharacterAnimGlobals::CharacterObject(), nullptr);
  EXPECT_EQ(CharacterAnimGlobals::CharAnimator(), nullptr);
  EXPECT_EQ(watcher->heard.back(), "dereg");
}

TEST_F(CharacterRegistry, AnInactiveRigIsStillRegisteredAndGetsItsForwarder) {
  rig_test::Rig r = rig_test::MakeRig("Quorin", /*activeOnAwake=*/false);
  EXPECT_FALSE(r.rig->gameObject()->activeSelf());
  EXPECT_EQ(CharacterAnimGlobals::CharacterObject(), r.rig);
  auto* forwarder = r.body->GetComponent<CharacterAnimationEventForwarder>();
  ASSERT_NE(forwarder, nullptr);

  forwarder->GrabInventoryItem("Chalk");
  forwarder->RetractInventoryItem("Chalk");
  EXPECT_EQ(watcher->heard, (std::vector<std::string>{"reg", "attach Chalk", "detach Chalk"}));
}

TEST_F(CharacterRegistry, BodyClipsReachTheForwarderByName) {
  auto c = rig_test::Controller(engine::MakeClip(
      "idle", 1.f, true,
      {{0.25f, "GrabInventoryItem", "Chalk"}, {0.5f, "RetractInventoryItem", "Chalk"}}));
  // Frames last 0.125 s, so four of them reach 0.5 s exactly: the second clip event has to fire in
  // the frame that lands on its time.
  rig_test::MakeRig("Quorin", true, c);
  platform.RunFrames(4);
  EXPECT_EQ(watcher->heard, (std::vector<std::string>{"reg", "attach Chalk", "detach Chalk"}));
}

TEST_F(CharacterRegistry, TurnOffHidesTheModelButKeepsTheRoot) {
  rig_test::Rig r = rig_test::MakeRig();
  r.rig->TurnOff();
  EXPECT_TRUE(r.rig->gameObject()->activeSelf());
  // The hierarchy is asked here because an object under a switched-off parent still counts as
  // active by itself.
  EXPECT_FALSE(r.body->gameObject()->activeInHierarchy());
  r.rig->TurnOn();
  EXPECT_TRUE(r.body->gameObject()->activeInHierarchy());
}
