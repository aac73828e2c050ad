#include "engine/render.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

TEST(Render, MaterialKeepsNamedParametersAndWarnsOnMissingOnes) {
  ScopedLogCapture log;
  Material m("Chalk");
  EXPECT_FALSE(m.HasProperty("_Color"));
  EXPECT_EQ(m.color(), Color::clear());
  EXPECT_TRUE(log->Contains("Material 'Chalk' has no colour property '_Color'"));
  EXPECT_EQ(m.GetFloat("_Glow"), 0.f);
  EXPECT_TRUE(log->Contains("Material 'Chalk' has no float property '_Glow'"));
  m.SetColor(Color::red());
  m.SetFloat("_Glow", 0.5f);
  EXPECT_TRUE(m.HasColor("_Color"));
  EXPECT_FALSE(m.HasFloat("_Color"));
  EXPECT_TRUE(m.HasProperty("_Glow"));
  EXPECT_EQ(m.GetColor("_Color"), Color::red());
  EXPECT_EQ(m.GetFloat("_Glow"), 0.5f);
}

TEST(Render, RendererCopiesItsMaterialOnFirstUseOnly) {
  World world;
  auto shared = std::make_shared<Material>("Paint");
  shared->SetColor(Color::white());
  auto* a = CreateGameObject("A")->AddComponent<MeshRenderer>();
  auto* b = CreateGameObject("B")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);

  auto own = a->material();
  EXPECT_EQ(own->name(), "Paint (Instance)");
  EXPECT_EQ(a->material(), own);
  EXPECT_EQ(a->sharedMaterial(), own);
  own->SetColor(Color::black());
  EXPECT_EQ(shared->color(), Color::white());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::white());

  a->SetSharedMaterial(shared);  // a new shared material is copied afresh
  EXPECT_NE(a->material(), own);
  auto* none = CreateGameObject("C")->AddComponent<MeshRenderer>();
  EXPECT_EQ(none->material(), nullptr);
  EXPECT_TRUE(none->materials().empty());
}

TEST(Render, AMaterialsShaderNameIsKeptByItsInstances) {
  World world;
  auto shared = std::make_shared<Material>("Hills");
  EXPECT_EQ(shared->shaderName(), "");
  shared->SetShaderName("Unlit/Tinted");
  auto* r = CreateGameObject("Hill")->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(shared);
  EXPECT_EQ(r->material()->shaderName(), "Unlit/Tinted");
}
