/*
 * Builds a grid of seats filled with spectators and effects, then shows and hides them by direct
 * calls, by game events and by the intro's running time. Spectators and effects come from small
 * templates, so a test can tell by name which one took a seat. The controller stays on only where
 * an intro is enabled, which is why all tests but the last call EnableIntro before MakeAudience.
 * Results are read from the lists of created instances, mostly without running a frame.
 */
#include "ui/audience_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/events/event_manager.h"
#include "engine/engine.h"
#include "engine/particles.h"
#include "tests/support/headless_game.h"
#include "ui/audience_effects.h"
#include "ui/cheering_behaviour.h"
#include "ui/intro_manager.h"

namespace {

// With `cheers` false the spectator has no CheeringBehaviour, a case that ShowAudience has to cope
// with when it hands out intensities.
std::shared_ptr<const engine::Template> Kid(const std::string& name, bool cheers = true) {
  return std::make_shared<const engine::Template>(
      engine::Template{name, [cheers](engine::GameObject& root) {
                         if (cheers) root.AddComponent<CheeringBehaviour>();
                       }});
}

std::shared_ptr<const engine::Template> Effect(const std::string& name) {
  return std::make_shared<const engine::Template>(
      engine::Template{name, [](engine::GameObject& root) {
                         // The particle system goes in first, so it is already on the object when
                         // AudienceEffects is added.
                         root.AddComponent<engine::ParticleSystem>();
                         root.AddComponent<AudienceEffects>();
                       }});
}

class AudienceControllerTest : public test_support::HeadlessGameTest {
 protected:
  // The fixed seed makes the random choice of templates the same in each run.
  AudienceControllerTest() : HeadlessGameTest({.step = 0.25f, .seed = 3}) {}

  // An intro screen whose cinematics are active: the intro is enabled.
  IntroManager* EnableIntro() {
    engine::GameObject* go = engine::CreateGameObject("IntroManager");
    auto* intro = go->AddComponent<IntroManager>();
    intro->introCinematicsContainer = engine::CreateGameObject("Cinematics", go->transform());
    intro->introDirector = go->AddComponent<engine::PlayableDirector>();
    return intro;
  }
  AudienceController* MakeAudience(int rows, int seats,
                                   std::vector<std::shared_ptr<const engine::Template>> kids,
                                   std::vector<std::shared_ptr<const engine::Template>> fx) {
    engine::GameObject* go = engine::CreateGameObject("Audience");
    // The object stays inactive until rows, spacing and templates are set. Activating it builds
    // the seats at once, so later changes to these fields would come too late.
    go->SetActive(false);
    auto* audience = go->AddComponent<AudienceController>();
    audience->rows = rows;
    audience->seatsPerRow = seats;
    audience->seatSpacing = 2.f;
    audience->rowSpacing = 3.f;
    audience->audience = std::move(kids);
    audience->audienceFX = std::move(fx);
    go->SetActive(true);
    return audience;
  }
  // Looks at the whole chain of parents, so an instance under an inactive object counts as
  // inactive. An empty list gives true for either value, so check the size as well where that
  // matters.
  static bool AllActive(const std::vector<engine::Ref<engine::GameObject>>& list, bool active) {
    for (const auto& ref : list)
      if (ref->activeInHierarchy() != active) return false;
    return true;
  }
};

}  // namespace

TEST_F(AudienceControllerTest, BuildsOneSeatPerRowAndSeatWithTemplatesThatDoNotRepeatWithinABag) {
  EnableIntro();
  AudienceController* audience =
      MakeAudience(2, 5, {Kid("KidA"), Kid("KidB"), Kid("KidC")}, {Effect("FxA"), Effect("FxB")});
  engine::Transform* instances = audience->transform()->Find("Instances");
  ASSERT_NE(instances, nullptr);
  ASSERT_EQ(instances->childCount(), 10);
  EXPECT_EQ(instances->GetChild(0)->gameObject()->name(), "Spectator0x0");
  EXPECT_EQ(instances->GetChild(9)->gameObject()->name(), "Spectator1x4");
  // Seats are created row by row, so child 8 is row 1, seat 3: x is 3 * 2 = 6 and z is 1 * 3 = 3.
  EXPECT_EQ(instances->GetChild(8)->localPosition(), engine::Vector3(6, 0, 3));
  EXPECT_EQ(audience->kidsInstances.size(), 10u);
  EXPECT_EQ(audience->fxInstances.size(), 10u);
  EXPECT_TRUE(audience->areKidsEnabled);
  EXPECT_TRUE(audience->areEffectsEnabled);
  // Each row has to start with a fresh bag. If row 0's second bag were carried over, its one
  // remaining template would go to row 1's first seat, and seats 1 and 2 could repeat it.
  for (int row = 0; row < 2; ++row) {
    std::set<std::string> firstBag, secondBag;
    for (int seat = 0; seat < 5; ++seat) {
      const std::string kid = audience->kidsInstances[static_cast<size_t>(row * 5 + seat)]->name();
      (seat < 3 ? firstBag : secondBag).insert(kid);
    }
    EXPECT_EQ(firstBag.size(), 3u) << "row " << row;   // seats 0 to 2 use each template once
    EXPECT_EQ(secondBag.size(), 2u) << "row " << row;  // seat 3 starts a new bag
  }
  // A spectator hangs below its seat, so its own local position is relative to that seat.
  EXPECT_EQ(audience->kidsInstances[0]->transform()->parent(), instances->GetChild(0));
}

TEST_F(AudienceControllerTest, EmptyTemplateListsCreateNoAudienceAndLogAnError) {
  EnableIntro();
  // One empty list is enough to refuse the whole audience. The message gives the spectator count
  // first and the effect count second.
  AudienceController* audience = MakeAudience(2, 5, {}, {Effect("FxA")});
  EXPECT_TRUE(log->Contains(
      "AudienceController: Unable to create the audience. It needs spectator and effect "
      "templates, but has 0 and 1."));
  // Not even the Instances container is made, unlike in the case without seats below.
  EXPECT_EQ(audience->transform()->childCount(), 0);
  EXPECT_TRUE(audience->kidsInstances.empty());
  audience->ShowAudience(1.f, true);  // nothing to show; nothing breaks
  platform.RunFrames(2);

  AudienceController::Instance();  // the registered one; a second controller removes itself
  log->Clear();
  // The old controller must be gone before the next one is made, and running a frame lets the
  // destruction take effect.
  engine::Destroy(audience->gameObject());
  platform.RunFrames(1);
  AudienceController* empty = MakeAudience(0, 0, {}, {});  // no seats: nothing to complain about
  EXPECT_FALSE(log->Contains("AudienceController: Unable to create the audience."));
  EXPECT_NE(empty->transform()->Find("Instances"), nullptr);
}

TEST_F(AudienceControllerTest, ShowingSetsEveryCheeringSpectatorsIntensityWithinRange) {
  EnableIntro();
  AudienceController* audience =
      MakeAudience(1, 3, {Kid("KidA"), Kid("Still", false), Kid("KidC")}, {Effect("Fx")});
  audience->ShowAudience(0.1f, false);
  // Three seats and three templates make exactly one bag, so each template is used once and two of
  // the three spectators can cheer. The count also keeps the loop from passing without having
  // checked one.
  int cheering = 0;
  for (const auto& kid : audience->kidsInstances) {
    if (auto* cheer = kid->GetComponent<CheeringBehaviour>()) {
      EXPECT_FLOAT_EQ(cheer->Intensity(), 0.1f);
      ++cheering;
    }
  }
  EXPECT_EQ(cheering, 2);
  EXPECT_TRUE(AllActive(audience->kidsInstances, true));
  EXPECT_TRUE(AllActive(audience->fxInstances, false));
  // An intensity above 1 is cut to 1, and the second argument now brings the effects in as well.
  audience->ShowAudience(1.5f, true);
  for (const auto& kid : audience->kidsInstances)
    if (auto* cheer = kid->GetComponent<CheeringBehaviour>()) {
      EXPECT_EQ(cheer->Intensity(), 1.f);
    }
  EXPECT_TRUE(AllActive(audience->fxInstances, true));
  audience->HideAudience();
  EXPECT_TRUE(AllActive(audience->kidsInstances, false));
  EXPECT_TRUE(AllActive(audience->fxInstances, false));
  EXPECT_FALSE(audience->areKidsEnabled);
}

TEST_F(AudienceControllerTest, TheIntroShowsTheAudienceUntilTheGameStartsAndStopsItsEffectsInTime) {
  IntroManager* intro = EnableIntro();
  AudienceController* audience = MakeAudience(1, 2, {Kid("Kid")}, {Effect("Fx")});
  audience->disableFXInIntroAtTime = 4.f;
  // Hidden first, so that the visible audience further down can only come from the IntroStarted
  // event.
  audience->HideAudience();
  platform.RunFrames(1);
  EXPECT_TRUE(audience->gameObject()->activeSelf());
  EventManager::GameEvents().IntroStarted();
  EXPECT_TRUE(AllActive(audience->kidsInstances, true));
  EXPECT_TRUE(AllActive(audience->fxInstances, true));
  intro->isIntroRunning = true;
  // The director's time is set by hand and decides when the effects end. At 3.9 they go on, and at
  // exactly 4.0 they stop, so the limit itself counts as reached.
  intro->introDirector->time = 3.9;
  platform.RunFrames(1);
  EXPECT_TRUE(audience->areEffectsEnabled);
  intro->introDirector->time = 4.0;
  platform.RunFrames(1);
  EXPECT_FALSE(audience->areEffectsEnabled);
  // Only the effects end at the time limit. The spectators stay until GameStarted.
  EXPECT_TRUE(AllActive(audience->kidsInstances, true));
  EventManager::GameEvents().GameStarted();
  EXPECT_TRUE(AllActive(audience->kidsInstances, false));
}

TEST_F(AudienceControllerTest, WithTheIntroDisabledTheControllerSwitchesItselfOff) {
  // There is no EnableIntro here, so the controller deactivates its own object by the end of the
  // first frame.
  AudienceController* audience = MakeAudience(1, 2, {Kid("Kid")}, {Effect("Fx")});
  platform.RunFrames(1);
  EXPECT_FALSE(audience->gameObject()->activeSelf());
  audience->ShowAudience(1.f, true);
  // Whatever ShowAudience does to the single instances, their inactive ancestor keeps them hidden.
  EXPECT_TRUE(AllActive(audience->kidsInstances, false));  // nothing visible
}
