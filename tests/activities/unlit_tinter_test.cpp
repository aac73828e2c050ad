/*
 * Checks that a tinter blends three tints and three water colours over the range 0 to 2 and writes
 * them to the shared materials whose shader name matches. The fixture hangs three renderers under
 * the tinter's object, and the tests call SetBlend and read the colours back from the materials.
 * Disabling and quitting must put the materials back. Repeating a blend must still reach whatever
 * has changed since, be it a material, the renderer list or the tinter's own settings.
 */
#include "activities/unlit_tinter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

class UnlitTinterTest : public test_support::HeadlessGameTest {
 protected:
  UnlitTinterTest() {
    engine::GameObject* go = engine::CreateGameObject("Scenery");
    // Kept inactive until the colours, shader names and child renderers are in place. The tests
    // never fill the renderer list from scratch, so the tinter has to find the children itself,
    // and they must exist before the object is activated.
    go->SetActive(false);
    tinter = go->AddComponent<UnlitTinter>();
    tinter->shaderName = "Unlit/Tint";
    tinter->waterShaderName = "Water";
    tinter->color1 = {1, 1, 1, 1};
    tinter->color2 = {1, 0.5f, 0, 1};
    tinter->color3 = {0, 0, 0.5f, 0.5f};
    tinter->waterColor1 = {0, 0, 1, 1};
    tinter->waterColor2 = {0, 1, 1, 1};
    tinter->waterColor3 = {0, 0, 0, 1};
    unlit = Material("Hills", "Unlit/Tint");
    water = Material("Lake", "Water");
    // Matches neither shader name, so it stands for the materials that must stay untouched.
    other = Material("Sign", "Standard");
    // The order counts: tests take renderers[0] for Hills and replace renderers[2], the place of
    // Sign.
    for (const auto& m : {unlit, water, other})
      engine::CreateGameObject(m->name(), go->transform())
          ->AddComponent<engine::MeshRenderer>()
          ->SetSharedMaterial(m);
    go->SetActive(true);
  }
  static std::shared_ptr<engine::Material> Material(const char* name, const char* shader) {
    auto m = std::make_shared<engine::Material>(name);
    m->SetShaderName(shader);
    return m;
  }
  UnlitTinter* tinter = nullptr;
  std::shared_ptr<engine::Material> unlit, water, other;
};

}  // namespace

TEST_F(UnlitTinterTest, TheBlendRunsDayToDuskToNightOnTheSharedMaterialsOfEachShader) {
  struct Case {
    float blend;
    engine::Color tint, water;
  };
  // 0 to 1 runs from the first colour to the second, 1 to 2 from the second to the third, and
  // values outside are clamped. At 1.5 the tint lies halfway between {1, 0.5, 0, 1} and {0, 0,
  // 0.5, 0.5}, which is {0.5, 0.25, 0.25, 0.75}, so alpha is blended as well.
  const Case cases[] = {
      {-1.f, {1, 1, 1, 1}, {0, 0, 1, 1}},
      {0.f, {1, 1, 1, 1}, {0, 0, 1, 1}},
      {0.5f, {1, 0.75f, 0.5f, 1}, {0, 0.5f, 1, 1}},
      {1.f, {1, 0.5f, 0, 1}, {0, 1, 1, 1}},
      {1.5f, {0.5f, 0.25f, 0.25f, 0.75f}, {0, 0.5f, 0.5f, 1}},
      {2.f, {0, 0, 0.5f, 0.5f}, {0, 0, 0, 1}},
      {3.f, {0, 0, 0.5f, 0.5f}, {0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    tinter->SetBlend(c.blend);
    // Read from the shared material itself, so a tint written to a renderer's own copy would not
    // pass.
    EXPECT_EQ(unlit->GetColor("_Tint"), c.tint) << c.blend;
    EXPECT_EQ(water->GetColor("_WaterColor"), c.water) << c.blend;
  }
  EXPECT_FALSE(other->HasProperty("_Tint"));
  EXPECT_FALSE(water->HasProperty("_Tint"));
}

TEST_F(UnlitTinterTest, DisablingOrQuittingPutsTheMaterialsBack) {
  tinter->SetBlend(2.f);
  tinter->SetEnabled(false);
  // White equals color1 and the water value below equals waterColor1, so putting back means the
  // colours of blend 0, not taking the property away.
  EXPECT_EQ(unlit->GetColor("_Tint"), engine::Color::white());
  EXPECT_EQ(water->GetColor("_WaterColor"), engine::Color(0, 0, 1, 1));
  tinter->SetEnabled(true);
  // At blend 1 the tint is {1, 0.5, 0, 1}, so white after the quit can come only from the reset.
  tinter->SetBlend(1.f);
  platform.Quit();
  EXPECT_EQ(unlit->GetColor("_Tint"), engine::Color::white());
}

TEST_F(UnlitTinterTest, TheSameBlendAgainReachesEveryChangeMadeSince) {
  const engine::Color night{0, 0, 0.5f, 0.5f}, nightWater{0, 0, 0, 1};
  tinter->SetBlend(2.f);
  unlit->SetColor("_Tint", engine::Color::white());  // written over by someone else
  tinter->SetBlend(2.f);
  EXPECT_EQ(unlit->GetColor("_Tint"), night);
  EXPECT_EQ(water->GetColor("_WaterColor"), nightWater);

  // Put back on disable, tinted again by the same blend.
  tinter->SetEnabled(false);
  // The disable has put the day colours back, so a blend of 2 remembered across it would leave the
  // materials untinted.
  tinter->SetEnabled(true);
  tinter->SetBlend(2.f);
  EXPECT_EQ(unlit->GetColor("_Tint"), night);
  EXPECT_EQ(water->GetColor("_WaterColor"), nightWater);

  // A renderer given a new material, and a material given another shader.
  auto fresh = Material("Hills2", "Unlit/Tint");
  tinter->renderers[0]->SetSharedMaterial(fresh);
  tinter->SetBlend(2.f);
  EXPECT_EQ(fresh->GetColor("_Tint"), night);
  // Same renderer and same material object as before; the shader name alone decides that it now
  // counts as water.
  other->SetShaderName("Water");
  tinter->SetBlend(2.f);
  EXPECT_EQ(other->GetColor("_WaterColor"), nightWater);

  // New colours or shader names on the tinter itself.
  tinter->color3 = engine::Color::red();
  // The blend is still 2 but its colour is now red, so the blend number alone cannot decide
  // whether to skip.
  tinter->SetBlend(2.f);
  EXPECT_EQ(fresh->GetColor("_Tint"), engine::Color::red());
  tinter->shaderName = "Water";  // now the water materials take the tint
  tinter->SetBlend(2.f);
  EXPECT_EQ(water->GetColor("_Tint"), engine::Color::red());
}

// The renderers are anyone's list: a renderer put in another's place, or added, is tinted by the
// same blend again.
TEST_F(UnlitTinterTest, TheSameBlendAgainReachesEveryRendererListedSince) {
  const engine::Color night{0, 0, 0.5f, 0.5f};
  tinter->SetBlend(2.f);
  auto spare = Material("Spare", "Unlit/Tint");
  auto* renderer = engine::CreateGameObject("Spare")->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(spare);
  tinter->SetBlend(2.f);
  EXPECT_FALSE(spare->HasProperty("_Tint"));  // not listed
  // Replaces an entry without changing the length of the list, so comparing sizes would miss it.
  tinter->renderers[2] = engine::Ref<engine::Renderer>(renderer);
  tinter->SetBlend(2.f);
  EXPECT_EQ(spare->GetColor("_Tint"), night);

  auto added = Material("Added", "Unlit/Tint");
  auto* more = engine::CreateGameObject("More")->AddComponent<engine::MeshRenderer>();
  more->SetSharedMaterial(added);
  tinter->renderers.emplace_back(more);
  tinter->SetBlend(2.f);
  EXPECT_EQ(added->GetColor("_Tint"), night);

  // A renderer gone from the list, and one gone altogether, take nothing; the rest still do.
  tinter->renderers.pop_back();
  engine::Destroy(renderer->gameObject());
  // The frame lets the destruction finish, while the entry for that renderer stays in the list;
  // the next pass has to step over it.
  platform.RunFrames(1);
  // Hills already had the night colour, so it is set to white first to make the last expectation
  // prove a new write.
  unlit->SetColor("_Tint", engine::Color::white());
  tinter->SetBlend(2.f);
  EXPECT_EQ(unlit->GetColor("_Tint"), night);
}

// Once a pass has left every renderer tinted, the same blend passes by until something drawn
// changes: every change to a listed renderer's material is tinted again by the same blend.
TEST_F(UnlitTinterTest, TheSameBlendAgainReachesEveryMaterialChangeAfterASettledPass) {
  const engine::Color night{0, 0, 0.5f, 0.5f};
  engine::Renderer* hills = tinter->renderers[0].get();
  auto plain = [](const char* name) {
    auto m = Material(name, "Unlit/Tint");
    m->SetColor("_Tint", engine::Color::white());
    return m;
  };
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  // The changes add up on one renderer. The first two write to the Hills material, so they must
  // come before the case in which the renderer gets its own copy and no longer draws with it.
  const Case cases[] = {
      {"its material written over", [&] { unlit->SetColor("_Tint", engine::Color::white()); }},
      {"its material given another's content", [&] { *unlit = *plain("Plain"); }},
      {"its own copy made and written over",
       [&] { hills->material()->SetColor("_Tint", engine::Color::white()); }},
      {"another material in its slot", [&] { hills->SetSharedMaterial(plain("Fresh")); }},
      {"a new list of slots", [&] { hills->SetSharedMaterials({plain("Listed")}); }},
  };
  for (const Case& c : cases) {
    tinter->SetBlend(2.f);
    tinter->SetBlend(2.f);  // settled
    c.apply();
    tinter->SetBlend(2.f);
    // Looks up whichever material is in the slot now, since several cases replace it.
    EXPECT_EQ(hills->sharedMaterials().front()->GetColor("_Tint"), night) << c.change;
  }
}
