#include "activities/clock_hand_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activities/drag_rotate.h"
#include "activities/grow_and_shrink.h"
#include "clock_test_support.h"
#include "core/game_object_extensions.h"
#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/world.h"

namespace {

// A bare hand: its drag input and the hand, nothing around it.
ClockHandControl* MakeHand(TimePeriod kind) {
  engine::GameObject* go = engine::CreateGameObject("Hand");
  go->AddComponent<engine::BoxCollider>();
  go->AddComponent<DragRotate>();
  auto* hand = go->AddComponent<ClockHandControl>();
  hand->HandType = kind;
  return hand;
}

}  // namespace

TEST(ClockHandControl, SecondsFollowTheAngleByKind) {
  engine::World world;
  ClockHandControl* hour = MakeHand(TimePeriod::Hours);
  ClockHandControl* minute = MakeHand(TimePeriod::Minutes);
  ClockHandControl* second = MakeHand(TimePeriod::Seconds);
  EXPECT_FLOAT_EQ(hour->SecondsInFullRotation(), 43200.f);
  EXPECT_FLOAT_EQ(minute->SecondsInFullRotation(), 3600.f);
  EXPECT_FLOAT_EQ(second->SecondsInFullRotation(), 60.f);

  hour->SetAngle(90.f);
  EXPECT_NEAR(hour->Seconds(), 10800.f, 0.05f);
  hour->SetSeconds(50400.f);  // 14:00 is two o'clock on the dial
  EXPECT_NEAR(hour->Angle(), 60.f, 1e-3f);
  minute->SetSeconds(-300.f);
  EXPECT_NEAR(minute->Angle(), 330.f, 1e-3f);
  second->SetSeconds(15.f);
  EXPECT_NEAR(second->Angle(), 90.f, 1e-3f);
  EXPECT_FLOAT_EQ(minute->AngleToSeconds(180.f), 1800.f);

  // A kind outside the three reads as nothing and cannot be set.
  ClockHandControl* odd = MakeHand(static_cast<TimePeriod>(7));
  odd->SetAngle(45.f);
  odd->SetSeconds(1000.f);
  EXPECT_NEAR(odd->Angle(), 45.f, 1e-3f);
  EXPECT_FLOAT_EQ(odd->Seconds(), 0.f);
  EXPECT_EQ(odd->NearestClockNumber(), 0);
}

TEST(ClockHandControl, WritingTheAngleRemembersTheOldOneAndTurnsTheGhost) {
  engine::World world;
  ClockHandControl* hand = MakeHand(TimePeriod::Minutes);
  engine::GameObject* ghost = engine::CreateGameObject("Ghost");
  hand->ghostHand = engine::Ref<engine::GameObject>(ghost);
  hand->SetAngle(30.f);
  hand->SetAngle(-0.2f);
  EXPECT_NEAR(hand->oldAngle(), 30.f, 1e-3f);
  EXPECT_NEAR(hand->Angle(), 359.8f, 1e-3f);
  EXPECT_NEAR(ghost->transform()->eulerAngles().z, 359.8f, 1e-3f);
}

// The clock sets its hands from its time every frame while it animates; a time set again puts
// the hand and its ghost back wherever anything turned them since, and reads as set.
TEST(ClockHandControl, SettingTheSameTimeAgainPutsBackWhateverTurnedTheHandSince) {
  engine::World world;
  engine::GameObject* face = engine::CreateGameObject("Face");
  ClockHandControl* hand = MakeHand(TimePeriod::Minutes);
  hand->transform()->SetParent(face->transform());
  engine::GameObject* ghost = engine::CreateGameObject("Ghost", face->transform());
  hand->ghostHand = engine::Ref<engine::GameObject>(ghost);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"nothing", [] {}},
      {"the hand dragged", [&] { GameObjectExtensions::TurnToZ(hand->gameObject(), 200.f); }},
      {"the ghost turned", [&] { GameObjectExtensions::TurnToZ(ghost, 10.f); }},
      {"the face turned",
       [&] {
         face->transform()->SetLocalEulerAngles({0.f, 0.f, 30.f});
       }},
      {"the hand's own turn written",
       [&] {
         hand->transform()->SetLocalEulerAngles({0.f, 0.f, -15.f});
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (int i = 0; i < 3; ++i) hand->SetSeconds(900.f);
    step.change();
    hand->SetSeconds(900.f);
    EXPECT_NEAR(hand->Angle(), 90.f, 1e-3f);
    EXPECT_NEAR(hand->Seconds(), 900.f, 0.05f);
    EXPECT_NEAR(engine::Mathf::DeltaAngle(ghost->transform()->eulerAngles().z, 90.f), 0.f, 1e-3f);
  }
}

TEST(ClockHandControl, CrossedTwelveComparesWithTheRememberedAngle) {
  engine::World world;
  ClockHandControl* hand = MakeHand(TimePeriod::Minutes);
  struct Case {
    float from, to;
    int crossed;
  };
  const Case cases[] = {{350, 10, 1}, {10, 350, -1}, {100, 200, 0}, {80, 280, -1},
                        {271, 89, 1}, {270, 10, 0},  {89, 271, -1}, {90, 300, 0}};
  for (const Case& c : cases) {
    hand->SetAngle(c.from);
    hand->SetAngle(c.to);
    EXPECT_EQ(hand->CrossedTwelve(), c.crossed) << c.from << " -> " << c.to;
  }
  hand->RefreshAngle();
  EXPECT_EQ(hand->CrossedTwelve(), 0);
}

TEST(ClockHandControl, NearestClockNumberRoundsHalfAwayAndWraps) {
  engine::World world;
  ClockHandControl* minute = MakeHand(TimePeriod::Minutes);
  ClockHandControl* hour = MakeHand(TimePeriod::Hours);
  ClockHandControl* second = MakeHand(TimePeriod::Seconds);
  struct Case {
    ClockHandControl* hand;
    float angle;
    int number;
    float numberAngle;
  };
  const Case cases[] = {
      {minute, 177.f, 30, 180.f}, {minute, 357.f, 0, 0.f}, {minute, 2.9f, 0, 0.f},
      {minute, 3.1f, 1, 6.f},     {hour, 345.f, 0, 0.f},   {hour, 44.f, 1, 30.f},
      {hour, 46.f, 2, 60.f},      {hour, 100.f, 3, 90.f},  {second, 357.5f, 0, 0.f},
      {second, 90.f, 15, 90.f},
  };
  for (const Case& c : cases) {
    c.hand->SetAngle(c.angle);
    EXPECT_EQ(c.hand->NearestClockNumber(), c.number) << c.angle;
    EXPECT_FLOAT_EQ(c.hand->NearestClockNumberToAngle(), c.numberAngle) << c.angle;
  }
}

TEST(ClockHandControl, ZeroLockPinsTheHandJustShortOfTwelve) {
  engine::World world;
  ClockHandControl* hand = MakeHand(TimePeriod::Minutes);
  hand->doZeroLock = true;
  std::vector<int> crossings;
  hand->AddMoveCallback([&](ClockHandControl* h) { crossings.push_back(h->CrossedTwelve()); });

  hand->SetAngle(355.f);
  hand->RefreshAngle();
  hand->SetAngle(5.f);  // as the finger turns it
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 359.8f, 1e-3f);
  EXPECT_NEAR(hand->Seconds(), 3598.f, 0.05f);
  // The finger stays just past twelve: the hand stays pinned.
  hand->SetAngle(8.f);
  hand->oldAngle();
  hand->SetOldAngle(359.8f);
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 359.8f, 1e-3f);

  hand->SetAngle(5.f);
  hand->RefreshAngle();
  hand->SetAngle(355.f);
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 0.2f, 1e-3f);
  EXPECT_EQ(crossings, (std::vector<int>{0, 0, 0}));

  // A long jump that lands outside those thirds is not pinned.
  hand->SetAngle(200.f);
  hand->RefreshAngle();
  hand->SetAngle(10.f);
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 10.f, 1e-3f);

  // Without the lock the crossing reaches the listeners.
  hand->doZeroLock = false;
  crossings.clear();
  hand->SetAngle(355.f);
  hand->RefreshAngle();
  hand->SetAngle(5.f);
  hand->OnMove({});
  EXPECT_NEAR(hand->Angle(), 5.f, 1e-3f);
  EXPECT_EQ(crossings, (std::vector<int>{1}));
  EXPECT_NEAR(hand->oldAngle(), 5.f, 1e-3f);
}

TEST(ClockHandControl, DragEnableSwitchesDragInputColliderRouterAndTab) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockRig rig = BuildClockRig(false);
  ClockHandControl* hand = rig.minuteHand;
  engine::GameObject* tab = engine::CreateGameObject("Tab", hand->transform());
  hand->dragTab = engine::Ref<engine::GameObject>(tab);

  // A fresh clock switches dragging off.
  EXPECT_FALSE(hand->IsDraggable());
  EXPECT_FALSE(hand->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_FALSE(rig.router->CheckHasListeners(hand->gameObject()));

  hand->DragEnable(true);
  EXPECT_TRUE(hand->IsDraggable());
  EXPECT_TRUE(hand->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(rig.router->CheckHasListeners(hand->gameObject()));
  EXPECT_NEAR(tab->transform()->localScale().x, GrowAndShrink::MIN_RATIO, 1e-6f);
  platform.RunSeconds(0.6f);
  EXPECT_FLOAT_EQ(tab->transform()->localScale().x, 1.75f);
  EXPECT_EQ(tab->GetComponent<GrowAndShrink>(), nullptr);

  // The same state again changes nothing (no new tab animation).
  hand->DragEnable(true);
  EXPECT_EQ(tab->GetComponent<GrowAndShrink>(), nullptr);

  hand->DragEnable(false);
  EXPECT_FALSE(hand->IsDraggable());
  EXPECT_FALSE(rig.router->CheckHasListeners(hand->gameObject()));
  platform.RunSeconds(0.6f);
  EXPECT_NEAR(tab->transform()->localScale().x, 1.75f * GrowAndShrink::MIN_RATIO, 1e-6f);
}

TEST(ClockHandControl, ParticlesAndFade) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockRig rig = BuildClockRig(false);
  auto* sparks = rig.hourHand->GetComponentInChildren<engine::ParticleSystem>(true);
  ASSERT_NE(sparks, nullptr);
  rig.hourHand->ParticlesEnable(true);
  EXPECT_TRUE(sparks->isPlaying());
  rig.hourHand->ParticlesEnable(false);
  EXPECT_TRUE(sparks->isStopped());

  auto* mesh = rig.hourHand->GetComponent<engine::MeshRenderer>();
  rig.hourHand->Faded(true);
  EXPECT_NEAR(mesh->material()->color().a, 100.f / 255.f, 1e-6f);
  rig.hourHand->Faded(false);
  EXPECT_FLOAT_EQ(mesh->material()->color().a, 1.f);

  // A hand without particles simply skips them.
  ClockHandControl* bare = MakeHand(TimePeriod::Hours);
  bare->ParticlesEnable(true);
}

TEST(ClockHandControl, ScriptedTouchesTurnTheHandAndReachItsListeners) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockRig rig = BuildClockRig(false);
  platform.RunFrames(2);
  ClockHandControl* hand = rig.minuteHand;
  hand->DragEnable(true);
  std::vector<std::string> seen;
  hand->AddTouchCallback([&](ClockHandControl*) { seen.push_back("touch"); });
  hand->AddMoveCallback([&](ClockHandControl*) { seen.push_back("move"); });
  hand->AddReleaseCallback([&](ClockHandControl*) { seen.push_back("release"); });

  // The minute hand rests at twelve; drag it round to three o'clock.
  const uint64_t end = rig.DragHand(platform, hand, 90.f, 6);
  platform.RunUntil([&] { return engine::Time::frameCount() >= end; }, 20);
  EXPECT_NEAR(hand->Angle(), 90.f, 0.01f);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front(), "touch");
  EXPECT_EQ(seen.back(), "release");
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "move"), 6);
}

// A switch of the sparks to the state they are in is passed by, so a state reached any other
// way must still be switched.
TEST(ClockHandControl, ParticlesFollowEverySwitchWhateverChangedThemBefore) {
  struct Case {
    const char* what;
    bool before;  // the switch made first
    std::function<void(engine::ParticleSystem*, engine::HeadlessPlatform&)> change;
    bool after;  // the switch made after the change
  };
  const Case cases[] = {
      {"stopped by another", true,
       [](engine::ParticleSystem* ps, engine::HeadlessPlatform&) { ps->Stop(); }, true},
      {"played by another", false,
       [](engine::ParticleSystem* ps, engine::HeadlessPlatform&) { ps->Play(); }, false},
      {"paused by another", true,
       [](engine::ParticleSystem* ps, engine::HeadlessPlatform&) { ps->Pause(); }, true},
      {"paused, then stopped", true,
       [](engine::ParticleSystem* ps, engine::HeadlessPlatform&) { ps->Pause(); }, false},
      {"a one-shot that ran out", true,
       [](engine::ParticleSystem* ps, engine::HeadlessPlatform& platform) {
         ps->loop = false;
         ps->duration = 0.05f;
         platform.RunSeconds(0.2f);
         ASSERT_TRUE(ps->isStopped());
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    engine::HeadlessPlatform platform(world);
    ClockRig rig = BuildClockRig(false);
    auto* sparks = rig.hourHand->GetComponentInChildren<engine::ParticleSystem>(true);
    ASSERT_NE(sparks, nullptr);
    rig.hourHand->ParticlesEnable(c.before);
    rig.hourHand->ParticlesEnable(c.before);
    c.change(sparks, platform);
    rig.hourHand->ParticlesEnable(c.after);
    EXPECT_EQ(sparks->isPlaying(), c.after);
    EXPECT_EQ(sparks->isStopped(), !c.after);
    if (!c.after) {
      EXPECT_FLOAT_EQ(sparks->time(), 0.f);
    }
  }
}

TEST(ClockHandControl, ParticlesAddedOrRemovedUnderTheHandAreFoundAgain) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockRig rig = BuildClockRig(false);
  auto* controller = rig.hourHand->GetComponentInChildren<ParticleController>(true);
  ASSERT_NE(controller, nullptr);
  rig.hourHand->ParticlesEnable(false);

  // A second system under the sparks is switched with the first.
  engine::GameObject* more = engine::CreateGameObject("More", controller->transform());
  auto* extra = more->AddComponent<engine::ParticleSystem>();
  rig.hourHand->ParticlesEnable(true);
  EXPECT_TRUE(extra->isPlaying());

  // A controller earlier in the hand's tree takes over, as a search finds it first.
  auto* own = rig.hourHand->gameObject()->AddComponent<engine::ParticleSystem>();
  rig.hourHand->gameObject()->AddComponent<ParticleController>();
  rig.hourHand->ParticlesEnable(true);
  EXPECT_TRUE(own->isPlaying());

  // The sparks gone, the switch goes on with what is left.
  engine::DestroyImmediate(controller->gameObject());
  rig.hourHand->ParticlesEnable(false);
  EXPECT_TRUE(own->isStopped());
}

// A fade to the fade the hand has is passed by, so a colour changed any other way, a new
// material or a new mesh must still be faded.
TEST(ClockHandControl, FadeIsWrittenAgainAfterAnyOtherChange) {
  struct Case {
    const char* what;
    std::function<void(ClockHandControl*, engine::MeshRenderer*)> change;
    const char* nameAfter;  // the hand mesh's first material after the fade
  };
  const Case cases[] = {
      {"nothing", [](ClockHandControl*, engine::MeshRenderer*) {}, "ClockHand (Instance)"},
      {"colour written by another",
       [](ClockHandControl*, engine::MeshRenderer* m) {
         m->material()->SetColor("_Color", engine::Color(0.5f, 0.5f, 0.5f, 0.3f));
       },
       "ClockHand (Instance)"},
      {"another parameter written",
       [](ClockHandControl*, engine::MeshRenderer* m) { m->material()->SetFloat("_Glow", 1.f); },
       "ClockHand (Instance)"},
      {"new material",
       [](ClockHandControl*, engine::MeshRenderer* m) {
         auto fresh = std::make_shared<engine::Material>("Fresh");
         fresh->SetColor("_Color", engine::Color(0.2f, 0.4f, 0.6f, 1.f));
         m->SetSharedMaterial(fresh);
       },
       "Fresh (Instance)"},
      {"own copy handed back as shared",
       [](ClockHandControl*, engine::MeshRenderer* m) { m->SetSharedMaterial(m->material()); },
       "ClockHand (Instance) (Instance)"},
      {"faded the other way between",
       [](ClockHandControl* hand, engine::MeshRenderer*) { hand->Faded(false); },
       "ClockHand (Instance)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    engine::HeadlessPlatform platform(world);
    ClockRig rig = BuildClockRig(false);
    ClockHandControl* hand = rig.hourHand;
    auto* mesh = hand->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mesh, nullptr);
    mesh->SetSharedMaterial(std::make_shared<engine::Material>("ClockHand"));
    mesh->sharedMaterial()->SetColor("_Color", engine::Color(0.15f, 0.2f, 0.35f, 1.f));
    hand->Faded(true);
    hand->Faded(true);
    c.change(hand, mesh);
    hand->Faded(true);
    EXPECT_EQ(mesh->sharedMaterial()->name(), c.nameAfter);
    EXPECT_NEAR(mesh->sharedMaterial()->GetColor("_Color").a, 100.f / 255.f, 1e-6f);
  }
}

TEST(ClockHandControl, AMeshAddedUnderTheHandIsFadedToo) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockRig rig = BuildClockRig(false);
  rig.hourHand->Faded(true);
  engine::GameObject* tip = engine::CreateGameObject("Tip", rig.hourHand->transform());
  auto* mesh = tip->AddComponent<engine::MeshRenderer>();
  mesh->SetSharedMaterial(std::make_shared<engine::Material>("Tip"));
  mesh->sharedMaterial()->SetColor("_Color", engine::Color::white());
  rig.hourHand->Faded(true);
  EXPECT_NEAR(mesh->sharedMaterial()->GetColor("_Color").a, 100.f / 255.f, 1e-6f);
}

// Passing by a repeated fade relies on the fade giving back what it wrote: its 8-bit rounding
// of each channel is stable, so a second fade of the same alpha writes nothing.
TEST(ClockHandControl, AFadeWrittenTwiceChangesNothingTheSecondTime) {
  engine::World world;
  engine::GameObject* go = engine::CreateGameObject("Faded");
  auto* mesh = go->AddComponent<engine::MeshRenderer>();
  for (int k = 0; k < 256; ++k) {
    SCOPED_TRACE(k);
    const float v = static_cast<float>(k) / 255.f;
    auto mat = std::make_shared<engine::Material>("Chalk");
    mat->SetColor("_Color", engine::Color(v, v * 0.37f + 0.001f, 1.f - v, 1.f));
    mesh->SetSharedMaterial(mat);
    for (uint8_t alpha : {uint8_t{100}, uint8_t{255}, static_cast<uint8_t>(k)}) {
      GameObjectExtensions::SetFade(go, alpha);
      const uint64_t stamp = mesh->sharedMaterial()->stamp();
      GameObjectExtensions::SetFade(go, alpha);
      EXPECT_EQ(mesh->sharedMaterial()->stamp(), stamp);
    }
  }
}

// The sparks found under the hand are kept between switches; a part moved in or out from under
// the hand, or a controller moved ahead of the one a search met first, is seen by the next one.
// Everything is made before the switches, so the move alone is what changes.
TEST(ClockHandControl, SparksMovedInOrOutOfTheHandAreFoundAgain) {
  struct Parts {
    engine::Transform* sparks;  // the hand's own sparks
    engine::Transform* loose;   // a system of its own, not under the hand
    engine::Transform* other;   // another controller with its system, last under the hand
  };
  struct Case {
    const char* what;
    std::function<void(const Parts&)> move;
    engine::Transform* Parts::*reached;  // the system the switch must start
    engine::Transform* Parts::*left;     // the system it must leave alone
  };
  const Case cases[] = {
      {"a system moved under the sparks", [](const Parts& p) { p.loose->SetParent(p.sparks); },
       &Parts::loose, nullptr},
      {"the sparks moved away from the hand", [](const Parts& p) { p.sparks->SetParent(nullptr); },
       &Parts::other, &Parts::sparks},
      {"another controller moved ahead of the sparks",
       [](const Parts& p) { p.other->SetAsFirstSibling(); }, &Parts::other, &Parts::sparks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    engine::HeadlessPlatform platform(world);
    ClockRig rig = BuildClockRig(false);
    auto* sparks = rig.hourHand->GetComponentInChildren<ParticleController>(true);
    ASSERT_NE(sparks, nullptr);
    engine::GameObject* loose = engine::CreateGameObject("Loose");
    loose->AddComponent<engine::ParticleSystem>()->loop = true;
    engine::GameObject* other = engine::CreateGameObject("Other", rig.hourHand->transform());
    other->AddComponent<engine::ParticleSystem>()->loop = true;
    other->AddComponent<ParticleController>();
    const Parts parts{sparks->transform(), loose->transform(), other->transform()};
    auto system = [&parts](engine::Transform* Parts::*which) {
      return (parts.*which)->GetComponent<engine::ParticleSystem>();
    };
    rig.hourHand->ParticlesEnable(false);
    rig.hourHand->ParticlesEnable(false);
    c.move(parts);
    rig.hourHand->ParticlesEnable(true);
    EXPECT_TRUE(system(c.reached)->isPlaying());
    if (c.left) {
      EXPECT_FALSE(system(c.left)->isPlaying());
    }
  }
}
