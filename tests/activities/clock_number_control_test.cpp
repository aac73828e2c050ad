/*
 * Checks a single clock number: what its label reads, how its glow, fade and scale react, and
 * which of its parts a visibility switch reaches. Each test puts an engine::World on the stack
 * before anything else, because MakeNumber instantiates into the current world and hands back a
 * plain pointer to a component living there. Only the explosion test lets frames pass; the others
 * read the outcome straight after the call. The last two tests repeat a visibility switch before
 * changing the parts, so that any shortcut for an unchanged state is already in force.
 */
#include "activities/clock_number_control.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "activities/pie_indicator.h"
#include "core/coins_particle_manager.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/text3d.h"
#include "engine/time.h"
#include "engine/world.h"
#include "ui/coins_particle_to_corner.h"

namespace {

// The parts are attached inside the template's build function, so label, animator and glow are in
// place before the number checks its references. Adding the glow after Instantiate would be too
// late: the number would already have logged it as missing and switched itself off.
ClockNumberControl* MakeNumber(bool isMinutes, bool withGlow = true) {
  engine::Template t{
      "Number", [isMinutes, withGlow](engine::GameObject& root) {
        engine::GameObject* label = engine::CreateGameObject("Label", root.transform());
        label->AddComponent<engine::Text3D>();
        auto controller = std::make_shared<engine::AnimatorController>("Number");
        controller->AddBool("faded");
        root.AddComponent<engine::Animator>()->SetController(controller);
        auto* number = root.AddComponent<ClockNumberControl>();
        number->isMinutes = isMinutes;
        // Leaves pieIndicator unset, the state that the missing-references test asks for.
        if (!withGlow) return;
        engine::GameObject* glow = engine::CreateGameObject("Glow", root.transform());
        auto mat = std::make_shared<engine::Material>("Slice");
        mat->SetColor("_Color", engine::Color::white());
        glow->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
        number->pieIndicator = engine::Ref<PieIndicator>(glow->AddComponent<PieIndicator>());
      }};
  return engine::World::Get().Instantiate(t, nullptr, true)->GetComponent<ClockNumberControl>();
}

}  // namespace

TEST(ClockNumberControl, LabelsPadZeroAndFiveByHalfOfTheRing) {
  engine::World world;
  ClockNumberControl* hour = MakeNumber(false);
  ClockNumberControl* minute = MakeNumber(true);
  struct Case {
    ClockNumberControl* number;
    int value;
    const char* label;
  };
  // An hour is written without padding, except that 0 becomes "00"; a minute is padded to two
  // digits and 60 wraps to "00". So 5 reads "5" on an hour number and "05" on a minute number.
  const Case cases[] = {{hour, 0, "00"},    {hour, 5, "5"},     {hour, 12, "12"},
                        {minute, 5, "05"},  {minute, 60, "00"}, {minute, 0, "00"},
                        {minute, 55, "55"}, {minute, 10, "10"}};
  for (const Case& c : cases) {
    c.number->SetNumber(c.value);
    EXPECT_EQ(c.number->text->text(), c.label) << c.value;
    // Number() reads the label back, so 60, written as "00", comes back as 0.
    EXPECT_EQ(c.number->Number(), c.value == 60 ? 0 : c.value);
  }
}

TEST(ClockNumberControl, ALabelThatIsNoNumberReadsAsMinusOne) {
  engine::World world;
  engine::ScopedLogCapture log;
  ClockNumberControl* number = MakeNumber(false);
  number->SetText("IV");
  EXPECT_EQ(number->Number(), -1);
  number->SetText("");
  EXPECT_EQ(number->Number(), -1);
  // A leading digit is not enough: the whole label has to be a number.
  number->SetText("7x");
  EXPECT_EQ(number->Number(), -1);
  EXPECT_TRUE(log->Contains("ClockNumberControl: Unable to read a number from [IV]"));
}

TEST(ClockNumberControl, ExplodeBurstsSwellsAndSettles) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockNumberControl* number = MakeNumber(false);
  // With no build function the clone is an empty object, which is enough to check its name, parent
  // and position.
  number->numberExplosionPrefab = engine::Template{"Sparkle", nullptr};
  number->SetScale(0.2f);
  number->Explode();
  // An assert, since the lines below go through this reference.
  ASSERT_TRUE(number->numberExplosion);
  EXPECT_EQ(number->numberExplosion->name(), "Sparkle (Clone)");
  EXPECT_EQ(number->numberExplosion->transform()->parent(), number->transform());
  EXPECT_EQ(number->numberExplosion->transform()->localPosition(),
            engine::Vector3(0.f, 0.f, -0.1f));
  float peak = 0.f;
  // The stop condition doubles as the sampler: whenever it is asked it keeps the largest x scale
  // seen so far, and it ends the run once 0.6 seconds of game time have passed.
  platform.RunUntil(
      [&] {
        peak = std::max(peak, number->transform()->localScale().x);
        return engine::Time::time() >= 0.6f;
      },
      100);
  // The peak is twice the 0.2 set above, and the number then has to be back at exactly its own
  // scale.
  EXPECT_FLOAT_EQ(peak, 0.4f);
  EXPECT_FLOAT_EQ(number->transform()->localScale().x, 0.2f);
}

TEST(ClockNumberControl, GlowFadeAndVisibility) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  ClockNumberControl* number = MakeNumber(true);
  number->TurnOnGlow();
  EXPECT_TRUE(number->pieIndicator->visible);
  number->SetColored(false);
  EXPECT_FALSE(number->pieIndicator->isColored);
  number->TurnOffGlow();
  EXPECT_FALSE(number->pieIndicator->visible);
  number->SetFaded(true);
  EXPECT_TRUE(number->animator->GetBool("faded"));
  number->Visible(false);
  EXPECT_FALSE(number->text->enabled());
  number->Visible(true);
  EXPECT_TRUE(number->text->enabled());
  // The angle counts from twelve o'clock, so 90 degrees at distance 2 lands at x = 2, y = 0;
  // counted from the x axis it would land at (0, 2). The tolerance absorbs the rounding in the
  // sine and cosine.
  number->SetPosition(90.f, 2.f);
  EXPECT_NEAR(number->transform()->localPosition().x, 2.f, 1e-5f);
  EXPECT_NEAR(number->transform()->localPosition().y, 0.f, 1e-5f);
}

TEST(ClockNumberControl, MissingReferencesAreReportedAndSwitchTheNumberOff) {
  engine::World world;
  engine::ScopedLogCapture log;
  ClockNumberControl* number = MakeNumber(false, false);
  EXPECT_TRUE(log->Contains("ClockNumberControl: [Number] has no pieIndicator"));
  EXPECT_FALSE(number->enabled());
  // A complete number in the same world stays on, which ties the switch-off to the absent glow.
  EXPECT_TRUE(MakeNumber(false)->enabled());
  // Nothing is checked after these calls: the test passes if they return without a glow to act on.
  number->TurnOnGlow();
  number->SetColored(true);
  number->TurnOffGlow();
}

TEST(ClockNumberControl, BurstCoinsSendsCoinsToTheCorner) {
  engine::World world;
  engine::HeadlessPlatform platform(world);
  engine::GameObject* cam = engine::CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  engine::GameObject* coins = engine::CreateGameObject("CornerCoins");
  auto* particles = coins->AddComponent<engine::ParticleSystem>();
  auto* corner = coins->AddComponent<CoinsParticleToCorner>();
  corner->cameraTag = "MainCamera";
  // The number holds no reference to the corner; it gets there through the manager's shared
  // instance, so this has to be set before BurstCoins.
  CoinsParticleManager::Instance()->coinsOnCorner = engine::Ref<CoinsParticleToCorner>(corner);
  ClockNumberControl* number = MakeNumber(false);
  number->BurstCoins();
  EXPECT_TRUE(particles->isPlaying());
}

// A visibility switch to the state every part is in is passed by, so parts switched any other
// way, and parts new under the number, must still be switched.
TEST(ClockNumberControl, VisibilityReachesEveryPartWhateverChangedThemBefore) {
  struct Case {
    const char* what;
    std::function<engine::Component*(ClockNumberControl*)> change;  // answers the part to check
    bool visible;
  };
  const Case cases[] = {
      {"label switched off by another",
       [](ClockNumberControl* n) {
         n->text->SetEnabled(false);
         return static_cast<engine::Component*>(n->text.get());
       },
       true},
      {"glow's renderer switched on by another",
       [](ClockNumberControl* n) {
         auto* r = n->pieIndicator->GetComponent<engine::MeshRenderer>();
         r->SetEnabled(true);
         return static_cast<engine::Component*>(r);
       },
       false},
      {"a burst made under the number",
       [](ClockNumberControl* n) {
         engine::GameObject* burst = engine::CreateGameObject("Burst", n->transform());
         return static_cast<engine::Component*>(burst->AddComponent<engine::MeshRenderer>());
       },
       false},
      {"a collider added to the number",
       [](ClockNumberControl* n) {
         return static_cast<engine::Component*>(
             n->gameObject()->AddComponent<engine::BoxCollider>());
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case keeps one case's extra parts out of the next.
    engine::World world;
    engine::HeadlessPlatform platform(world);
    ClockNumberControl* number = MakeNumber(false);
    number->Visible(c.visible);
    // The second call finds every part already in the wanted state. Only after that does the
    // change below test whether a third, equal call still looks at the parts.
    number->Visible(c.visible);
    engine::Component* part = c.change(number);
    number->Visible(c.visible);
    EXPECT_EQ(part->enabled(), c.visible);
    // The label is checked too, so reaching only the changed part is not enough.
    EXPECT_EQ(number->text->enabled(), c.visible);
  }
}

// The parts found under a number are kept between switches; a part moved in from elsewhere is
// switched with the number, and one moved out is left as it is.
TEST(ClockNumberControl, VisibilityFollowsPartsMovedInOrOut) {
  struct Case {
    const char* what;
    bool movedIn;
  };
  const Case cases[] = {{"moved in", true}, {"moved out", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::World world;
    engine::HeadlessPlatform platform(world);
    ClockNumberControl* number = MakeNumber(false);
    engine::GameObject* part = engine::CreateGameObject("Part");
    auto* mesh = part->AddComponent<engine::MeshRenderer>();
    // The part that will leave starts under the number, so the two switches below get to know it
    // as one of the number's own.
    if (!c.movedIn) part->transform()->SetParent(number->transform());
    number->Visible(true);
    number->Visible(true);
    // A null parent takes the part out of the number's tree altogether.
    part->transform()->SetParent(c.movedIn ? number->transform() : nullptr);
    number->Visible(false);
    EXPECT_FALSE(number->text->enabled());
    // Moved in, the mesh follows the number to off; moved out, it keeps the on state from before.
    EXPECT_EQ(mesh->enabled(), !c.movedIn);
  }
}
