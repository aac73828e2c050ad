/*
 * Drives an animator through three states, Idle, Open and Empty, and checks which clips are
 * reported for the state playing at each stage. A missing layer and a state without a clip both
 * give an empty list.
 */
#include "engine/animator_clip_info.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/headless.h"

using namespace engine;

TEST(AnimatorClipInfo, NamesTheClipsOfTheStatePlayingOnALayer) {
  World world;
  HeadlessPlatform platform(world);
  auto controller = std::make_shared<AnimatorController>("Lock");
  controller->AddTrigger("play");
  controller->AddState("Idle", MakeClip("lock_idle", 1.f, true));
  controller->AddState("Open", MakeClip("lock_open", 2.5f));
  controller->AddState("Empty");
  controller->AddTransition("Idle", "Open").When(AnimatorConditionMode::If, "play");
  // An exit time of 1 means one full run of the 2.5 s clip.
  controller->AddTransition("Open", "Empty").ExitTime(1.f);
  auto* animator = CreateGameObject("Lock")->AddComponent<Animator>();
  animator->SetController(controller);

  // The first state added is already playing, before any frame has run.
  auto clips = GetCurrentAnimatorClipInfo(*animator, 0);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].clip->name, "lock_idle");
  animator->SetTrigger("play");
  platform.Step();
  clips = GetCurrentAnimatorClipInfo(*animator, 0);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0].clip->name, "lock_open");
  EXPECT_FLOAT_EQ(clips[0].clip->length, 2.5f);
  EXPECT_TRUE(GetCurrentAnimatorClipInfo(*animator, 3).empty());  // no such layer
  // Three seconds outlast the 2.5 s clip, so the animator has moved on to Empty.
  platform.RunSeconds(3.f);
  EXPECT_TRUE(GetCurrentAnimatorClipInfo(*animator, 0).empty());  // a state without a clip
}
