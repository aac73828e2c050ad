#include "activities/unlit_tinter.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {

class UnlitTinterTest : public test_support::HeadlessGameTest {
 protected:
  UnlitTinterTest() {
    engine::GameObject* go = engine::CreateGameObject("Scenery");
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
    other = Material("Sign", "Standard");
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
    EXPECT_EQ(unlit->GetColor("_Tint"), c.tint) << c.blend;
    EXPECT_EQ(water->GetColor("_WaterColor"), c.water) << c.blend;
  }
  EXPECT_FALSE(other->HasProperty("_Tint"));
  EXPECT_FALSE(water->HasProperty("_Tint"));
}

TEST_F(UnlitTinterTest, DisablingOrQuittingPutsTheMaterialsBack) {
  tinter->SetBlend(2.f);
  tinter->SetEnabled(false);
  EXPECT_EQ(unlit->GetColor("_Tint"), engine::Color::white());
  EXPECT_EQ(water->GetColor("_WaterColor"), engine::Color(0, 0, 1, 1));
  tinter->SetEnabled(true);
  tinter->SetBlend(1.f);
  platform.Quit();
  EXPECT_EQ(unlit->GetColor("_Tint"), engine::Color::white());
}
