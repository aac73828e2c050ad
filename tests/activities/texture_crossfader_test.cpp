#include "activities/texture_crossfader.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "tests/support/headless_game.h"

namespace {
class TextureCrossfaderTest : public test_support::HeadlessGameTest {};
}  // namespace

TEST_F(TextureCrossfaderTest, TheBlendGoesToItsRenderersOwnMaterialOnly) {
  auto shared = std::make_shared<engine::Material>("Sky");
  shared->SetFloat("_Blend", 0.f);
  engine::GameObject* go = engine::CreateGameObject("Sky");
  go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(shared);
  auto* fader = go->AddComponent<TextureCrossfader>();
  fader->SetBlend(1.5f);
  EXPECT_EQ(fader->renderer->material()->GetFloat("_Blend"), 1.5f);
  EXPECT_EQ(shared->GetFloat("_Blend"), 0.f);
  engine::CreateGameObject("Bare")->AddComponent<TextureCrossfader>()->SetBlend(
      1.f);  // no renderer
}
