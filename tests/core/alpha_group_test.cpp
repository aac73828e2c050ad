/*
 * Builds a small hierarchy with an image, a label, two meshes and a 3D text under one AlphaGroup,
 * then drives the group's alpha through values inside and outside 0 to 1. After each step it
 * checks what reached the children and whether the root object is still active.
 */
#include "core/alpha_group.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/text3d.h"
#include "engine/ui_widgets.h"

TEST(AlphaGroup, ClampsAppliesToEveryChildAndSwitchesTheObject) {
  engine::World world;
  engine::GameObject* root = engine::CreateGameObject("Popup");
  AlphaGroup* group = root->AddComponent<AlphaGroup>();
  auto* image = engine::CreateGameObject("Image", root->transform())->AddComponent<engine::Image>();
  image->color = engine::Color(0.2f, 0.4f, 0.6f, 1.f);
  auto* label = engine::CreateGameObject("Label", root->transform())->AddComponent<engine::Label>();
  // Kept in a local pointer so the test can later compare the asset itself with the copy the
  // renderer draws with.
  auto shared = std::make_shared<engine::Material>("Coin");
  shared->SetColor("_Color", engine::Color(1.f, 0.5f, 0.f, 1.f));
  auto* coloured =
      engine::CreateGameObject("Mesh", root->transform())->AddComponent<engine::MeshRenderer>();
  coloured->SetSharedMaterial(shared);
  // Has a float property but no _Color, to cover a material the fade has nothing to write to.
  auto plain = std::make_shared<engine::Material>("Plain");
  plain->SetFloat("_Glow", 1.f);
  auto* uncoloured =
      engine::CreateGameObject("Plain", root->transform())->AddComponent<engine::MeshRenderer>();
  uncoloured->SetSharedMaterial(plain);
  auto* dial = engine::CreateGameObject("Dial", root->transform())->AddComponent<engine::Text3D>();
  dial->SetColor(engine::Color(0.1f, 0.2f, 0.3f, 1.f));

  group->SetAlpha(1.4f);
  EXPECT_EQ(group->Alpha(), 1.f);
  // Only the alpha channel is replaced: the image's 0.2, 0.4, 0.6 stay as they were.
  group->SetAlpha(0.5f);
  EXPECT_EQ(image->color, engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
  EXPECT_EQ(label->alpha(), 0.5f);
  EXPECT_EQ(coloured->material()->GetColor("_Color"), engine::Color(1.f, 0.5f, 0.f, 0.5f));
  EXPECT_EQ(shared->GetColor("_Color").a, 1.f);  // the shared material is left alone
  // Fading must not add a _Color to a material that lacked one.
  EXPECT_FALSE(uncoloured->material()->HasColor("_Color"));
  EXPECT_EQ(dial->color(), engine::Color(0.1f, 0.2f, 0.3f, 0.5f));

  group->SetAlpha(0.f);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(label->alpha(), 0.f);
  // Any alpha above zero has to wake the object again, although the group sits on the very object
  // it switched off.
  group->SetAlpha(0.2f);
  EXPECT_TRUE(root->activeSelf());
  EXPECT_EQ(image->alpha(), 0.2f);
  group->SetAlpha(-3.f);
  EXPECT_EQ(group->Alpha(), 0.f);
}
