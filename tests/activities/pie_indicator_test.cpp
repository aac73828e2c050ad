/*
 * Checks how a slice's active state, colour, alpha and pulse change together when it is shown,
 * hidden, greyed or recoloured. The pulse follows engine time, so the tests step frames to chosen
 * seconds and sample the material's alpha there. The last two tests cover repeated hiding, which
 * must leave an already cleared slice alone yet still undo a change made from elsewhere.
 */
#include "activities/pie_indicator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/gameobject.h"
#include "engine/render.h"
#include "engine/time.h"
#include "engine/world.h"
#include "tests/support/headless_game.h"

namespace {

class PieIndicatorTest : public test_support::HeadlessGameTest {
 protected:
  // The coloured material is in place before the indicator is added, because the indicator takes
  // its remembered colour from the renderer when it initialises.
  void SetUp() override {
    engine::GameObject* go = engine::CreateGameObject("Slice");
    mesh = go->AddComponent<engine::MeshRenderer>();
    auto mat = std::make_shared<engine::Material>("Slice");
    mat->SetColor("_Color", engine::Color(1.f, 0.5f, 0.f, 1.f));
    mesh->SetSharedMaterial(mat);
    pie = go->AddComponent<PieIndicator>();
  }
  float Alpha() const { return mesh->material()->color().a; }
  // Runs to `seconds` after the start of the test's clock.
  void RunTo(float seconds) {
    // The target is a point on the clock, not a duration: RunTo(1.65f) after RunTo(1.45f) advances
    // only 0.2 seconds. The small tolerance keeps accumulated float error from costing an extra
    // frame.
    platform.RunUntil([&] { return engine::Time::time() >= seconds - 1e-4f; }, 1000);
  }

  engine::MeshRenderer* mesh = nullptr;
  PieIndicator* pie = nullptr;
};

}  // namespace

TEST_F(PieIndicatorTest, StartsHiddenWithItsOwnColourRemembered) {
  EXPECT_TRUE(pie->hasDoneInit);
  EXPECT_FALSE(pie->gameObject()->activeSelf());
  EXPECT_FALSE(pie->visible);
  // The colour is kept as hue, saturation and value, so it is converted back before the green of
  // 0.5 is compared.
  engine::Color back = engine::Color::HSVToRGB(pie->h, pie->s, pie->v);
  EXPECT_NEAR(back.g, 0.5f, 1e-4f);
}

TEST_F(PieIndicatorTest, AShownSlicePulsesInCyclesOfFourLegs) {
  pie->Show();
  EXPECT_TRUE(pie->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 0.9f);
  // The samples fit a wait of 1.5 seconds followed by four legs of 0.3: down to 0.5 at 1.8, up to
  // 0.9 at 2.1, down at 2.4 and up at 2.7. The counter is then back at 0, and the next fall starts
  // near 4.2.
  RunTo(1.45f);
  EXPECT_FLOAT_EQ(Alpha(), 0.9f);
  RunTo(1.65f);
  EXPECT_LT(Alpha(), 0.9f);
  EXPECT_GT(Alpha(), 0.5f);
  RunTo(1.8f);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  RunTo(2.1f);
  EXPECT_FLOAT_EQ(Alpha(), 0.9f);
  RunTo(2.4f);
  EXPECT_FLOAT_EQ(Alpha(), 0.5f);
  RunTo(2.7f);
  EXPECT_FLOAT_EQ(Alpha(), 0.9f);
  EXPECT_EQ(pie->pulseCounter, 0);
  RunTo(4.15f);  // the pause between cycles
  EXPECT_FLOAT_EQ(Alpha(), 0.9f);
  RunTo(4.35f);
  EXPECT_LT(Alpha(), 0.9f);

  // A second Show while shown changes nothing.
  const float a = Alpha();
  pie->Show();
  EXPECT_FLOAT_EQ(Alpha(), a);
}

TEST_F(PieIndicatorTest, HideStopsThePulseAndClearsTheSlice) {
  pie->Show();
  // This moment lies inside the first falling leg, so Hide has to stop a fade under way as well as
  // the scheduled pulse.
  RunTo(1.7f);
  pie->Hide();
  EXPECT_FALSE(pie->visible);
  EXPECT_FALSE(pie->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(Alpha(), 0.f);
  EXPECT_FALSE(pie->IsInvoking("Pulse"));
  // Runs past the times of the later legs, where a pulse left running would have raised the alpha
  // again.
  RunTo(3.f);
  EXPECT_FLOAT_EQ(Alpha(), 0.f);
  EXPECT_EQ(pie->pulseCounter, 1);  // kept
}

TEST_F(PieIndicatorTest, GreyingStopsThePulseAndColouringRestoresTheColour) {
  pie->SetColored(true, true);  // already coloured: nothing
  EXPECT_FALSE(pie->IsInvoking("Pulse"));
  pie->Show();
  RunTo(1.7f);
  pie->SetColored(false, true);
  EXPECT_EQ(mesh->material()->color(), engine::Color(0.f, 0.f, 0.f, 0.4f));
  RunTo(3.f);
  EXPECT_EQ(mesh->material()->color(), engine::Color(0.f, 0.f, 0.f, 0.4f));
  // Grey and hidden are separate states: a greyed slice still counts as shown.
  EXPECT_TRUE(pie->visible);

  // The second argument asks for the pulse. With false the colour returns at a steady 0.9.
  pie->SetColored(true, false);
  engine::Color c = mesh->material()->color();
  EXPECT_NEAR(c.r, 1.f, 1e-4f);
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(c.a, 0.9f);
  RunTo(6.f);
  EXPECT_FLOAT_EQ(mesh->material()->color().a, 0.9f);  // no pulse asked for

  // The slice is greyed first because colouring an already coloured one does nothing. The pulse is
  // asked for at 6.0, so 7.65 falls 0.15 seconds into its first fall.
  pie->SetColored(false, false);
  pie->SetColored(true, true);
  RunTo(7.65f);
  EXPECT_LT(mesh->material()->color().a, 0.9f);
}

TEST_F(PieIndicatorTest, SetAlphaKeepsTheColourAndClamps) {
  pie->SetAlpha(1.5f);
  EXPECT_FLOAT_EQ(Alpha(), 1.f);
  pie->SetAlpha(-1.f);
  EXPECT_FLOAT_EQ(Alpha(), 0.f);
  EXPECT_FLOAT_EQ(mesh->material()->color().r, 1.f);
}

// A hidden slice hidden again writes nothing, so whatever else touched the slice in between
// must still be undone by the next Hide.
TEST_F(PieIndicatorTest, HideClearsTheSliceAgainAfterAnyOtherChange) {
  // Each case is one way for a hidden slice to stop being cleared, including writes that bypass
  // the indicator entirely.
  struct Case {
    const char* what;
    std::function<void(PieIndicator*, engine::MeshRenderer*)> change;
  };
  const Case cases[] = {
      {"shown", [](PieIndicator* pie, engine::MeshRenderer* mesh) { pie->Show(); }},
      {"alpha set", [](PieIndicator* pie, engine::MeshRenderer* mesh) { pie->SetAlpha(0.7f); }},
      {"greyed",
       [](PieIndicator* pie, engine::MeshRenderer* mesh) { pie->SetColored(false, false); }},
      {"colour written on the material",
       [](PieIndicator* pie, engine::MeshRenderer* mesh) {
         mesh->material()->SetColor("_Color", engine::Color(0.2f, 0.3f, 0.4f, 0.6f));
       }},
      {"object switched on",
       [](PieIndicator* pie, engine::MeshRenderer* mesh) { pie->gameObject()->SetActive(true); }},
      {"new material",
       [](PieIndicator* pie, engine::MeshRenderer* mesh) {
         auto fresh = std::make_shared<engine::Material>("Fresh");
         fresh->SetColor("_Color", engine::Color(0.f, 1.f, 0.f, 1.f));
         mesh->SetSharedMaterial(fresh);
       }},
      {"own copy given back as shared",
       [](PieIndicator* pie, engine::MeshRenderer* mesh) {
         // Giving the renderer its own copy as the shared material ends its ownership, so the next
         // Hide must make a new copy.
         mesh->SetSharedMaterial(mesh->material());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The first call clears what the previous case left, and the second is the one that finds
    // nothing to do.
    pie->Hide();
    pie->Hide();
    c.change(pie, mesh);
    const std::string before = mesh->sharedMaterial()->name();
    pie->Hide();
    EXPECT_FALSE(pie->gameObject()->activeSelf());
    EXPECT_FALSE(pie->visible);
    EXPECT_FALSE(pie->IsInvoking());
    // Hide itself leaves the renderer with its own material, cleared.
    EXPECT_TRUE(mesh->ownsMaterial());
    EXPECT_FLOAT_EQ(mesh->sharedMaterial()->color().a, 0.f);
    // Only these two cases make Hide take a fresh copy, which adds a suffix to the name: "Fresh"
    // becomes "Fresh (Instance)", and the case after it adds a second one.
    if (std::string(c.what) == "new material" ||
        std::string(c.what) == "own copy given back as shared")
      EXPECT_EQ(mesh->sharedMaterial()->name(), before + " (Instance)");
  }
}

TEST_F(PieIndicatorTest, HidingAHiddenSliceLeavesItsMaterialAsItWas) {
  pie->Show();
  pie->Hide();
  const auto mat = mesh->sharedMaterial();
  // An unchanged stamp on the same material object shows that it was neither replaced nor written
  // to.
  const uint64_t stamp = mat->stamp();
  pie->Hide();
  pie->Hide();
  EXPECT_EQ(mesh->sharedMaterial(), mat);
  EXPECT_EQ(mat->stamp(), stamp);
  EXPECT_FLOAT_EQ(mat->color().a, 0.f);
}
