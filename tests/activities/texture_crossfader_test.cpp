/*
 * Checks that a crossfader writes its blend to the own material copy of the renderer it points at,
 * and that repeating a blend still lands there after something has changed. The tests build
 * objects with mesh renderers, call SetBlend and read _Blend back, through material() for the copy
 * and through the shared pointer for the original.
 */
#include "activities/texture_crossfader.h"

#include <gtest/gtest.h>

#include <functional>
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
  // The value lies above 1 and is read back as 1.5, so SetBlend must not clamp to the range 0 to
  // 1.
  fader->SetBlend(1.5f);
  EXPECT_EQ(fader->renderer->material()->GetFloat("_Blend"), 1.5f);
  EXPECT_EQ(shared->GetFloat("_Blend"), 0.f);
  engine::CreateGameObject("Bare")->AddComponent<TextureCrossfader>()->SetBlend(
      1.f);  // no renderer
}

// The same blend again is written whenever what it finds may have changed since.
TEST_F(TextureCrossfaderTest, TheSameBlendAgainReachesEveryChangeMadeSince) {
  auto first = std::make_shared<engine::Material>("Sky");
  engine::GameObject* go = engine::CreateGameObject("Sky");
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  renderer->SetSharedMaterial(first);
  auto* fader = go->AddComponent<TextureCrossfader>();
  auto* otherRenderer = engine::CreateGameObject("Sky2")->AddComponent<engine::MeshRenderer>();
  otherRenderer->SetSharedMaterial(std::make_shared<engine::Material>("Sky2"));
  struct Case {
    const char* change;
    std::function<void()> apply;
  };
  // The changes add up on one fader, so the renderer swap has to stay last: the other cases alter
  // the first renderer, which the fader no longer points at afterwards.
  const Case cases[] = {
      {"someone else writes the blend",
       [&] { fader->renderer->material()->SetFloat("_Blend", 0.f); }},
      {"a new shared material", [&] { renderer->SetSharedMaterial(first); }},
      {"a new list of materials",
       [&] { renderer->SetSharedMaterials({std::make_shared<engine::Material>("Sky3")}); }},
      {"another renderer", [&] { fader->renderer = otherRenderer; }},
  };
  // Written once up front so that 0.75 is already a repeat in the first case.
  fader->SetBlend(0.75f);
  for (const Case& c : cases) {
    c.apply();
    fader->SetBlend(0.75f);
    EXPECT_EQ(fader->renderer->material()->GetFloat("_Blend"), 0.75f) << c.change;
  }
  EXPECT_FALSE(first->HasProperty("_Blend"));  // only own copies are written
}
