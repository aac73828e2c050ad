/*
 * Checks how materials hold named colours, floats and a shader name, and how renderers share or
 * copy them. A renderer's material() puts a copy of its own in place of the shared material on
 * first use, so later changes stay with that renderer. Changes are tracked in two ways: each
 * material's stamp moves with its content, and the count from Material::Changes() moves also when
 * a renderer's slots change. The table-driven tests run their steps in order on the same objects,
 * so a step's expected result depends on those before it.
 */
#include "engine/render.h"

#include <gtest/gtest.h>

#include <functional>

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
  // Colours and floats are looked up apart: a name set as a colour does not count as a float,
  // while HasProperty also finds a float.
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
  // The copy has taken the slot, so sharedMaterial() now answers it rather than the original,
  // which b still uses.
  EXPECT_EQ(a->sharedMaterial(), own);
  own->SetColor(Color::black());
  EXPECT_EQ(shared->color(), Color::white());
  EXPECT_EQ(b->sharedMaterial()->color(), Color::white());

  a->SetSharedMaterial(shared);  // a new shared material is copied afresh
  EXPECT_NE(a->material(), own);
  auto* none = CreateGameObject("C")->AddComponent<MeshRenderer>();
  // With no material in the slots there is nothing to copy, so material() answers null instead of
  // creating one.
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

TEST(Render, AMaterialsStampChangesWithEveryChangeOfItsContentAndOnlyThen) {
  World world;
  auto m = std::make_shared<Material>("Chalk");
  auto other = std::make_shared<Material>("Chalk");
  EXPECT_NE(m->stamp(), other->stamp());  // unique from creation on
  struct Step {
    const char* label;
    void (*change)(Material&);
    bool changes;
  };
  // A step that repeats the value just set must leave the stamp alone. Minus zero counts as a
  // change although -0.f == 0.f, so the comparison behind the stamp cannot be a plain float ==.
  const Step steps[] = {
      {"a new colour", [](Material& x) { x.SetColor("_Tint", Color::red()); }, true},
      {"the same colour", [](Material& x) { x.SetColor("_Tint", Color::red()); }, false},
      {"another colour", [](Material& x) { x.SetColor("_Tint", Color::blue()); }, true},
      {"a new float", [](Material& x) { x.SetFloat("_Blend", 0.f); }, true},
      {"the same float", [](Material& x) { x.SetFloat("_Blend", 0.f); }, false},
      {"minus zero", [](Material& x) { x.SetFloat("_Blend", -0.f); }, true},
      {"a shader", [](Material& x) { x.SetShaderName("Water"); }, true},
      {"the same shader", [](Material& x) { x.SetShaderName("Water"); }, false},
      {"a name", [](Material& x) { x.SetName("Slate"); }, true},
  };
  for (const Step& s : steps) {
    const uint64_t before = m->stamp();
    s.change(*m);
    EXPECT_EQ(m->stamp() != before, s.changes) << s.label;
    EXPECT_NE(m->stamp(), other->stamp()) << s.label;
  }
  // A renderer's own copy starts with its original's content, then its own name.
  auto* r = CreateGameObject("Board")->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(m);
  const uint64_t shared = m->stamp();
  std::shared_ptr<Material> instance = r->material();
  EXPECT_EQ(m->stamp(), shared);
  EXPECT_NE(instance->stamp(), shared);
  EXPECT_EQ(instance->GetColor("_Tint"), Color::blue());
}

// Material::Changes moves with every change a writer that passes by its own earlier writes must
// see: a material's content (an assignment too) and what any renderer's slots hold.
TEST(Render, TheChangeCountMovesWithEveryMaterialOrSlotChangeAndOnlyThen) {
  World world;
  auto m = std::make_shared<Material>("Chalk");
  auto other = std::make_shared<Material>("Slate");
  other->SetColor("_Tint", Color::green());
  auto* r = CreateGameObject("Board")->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(m);
  struct Step {
    const char* label;
    std::function<void()> change;
    bool moves;
  };
  // The first material() call puts a copy in the slot and moves the count; the second finds that
  // copy and does not. Making a material does not move the count either, since no existing
  // material or slot changed.
  const Step steps[] = {
      {"a new colour", [&] { m->SetColor("_Tint", Color::red()); }, true},
      {"the same colour", [&] { m->SetColor("_Tint", Color::red()); }, false},
      {"a new float", [&] { m->SetFloat("_Blend", 1.f); }, true},
      {"the same float", [&] { m->SetFloat("_Blend", 1.f); }, false},
      {"a shader", [&] { m->SetShaderName("Water"); }, true},
      {"a name", [&] { m->SetName("Board"); }, true},
      {"an assignment", [&] { *m = *other; }, true},
      {"reading the slots", [&] { (void)r->sharedMaterials(); }, false},
      {"the renderer's own copy made", [&] { (void)r->material(); }, true},
      {"the own copy asked for again", [&] { (void)r->material(); }, false},
      {"another shared material", [&] { r->SetSharedMaterial(other); }, true},
      {"a new list of slots",
       [&] {
         r->SetSharedMaterials({m, other});
       },
       true},
      {"a material made", [] { Material made("Fresh"); }, false},
  };
  for (const Step& s : steps) {
    const uint64_t before = Material::Changes();
    s.change();
    EXPECT_EQ(Material::Changes() != before, s.moves) << s.label;
  }
}

// The main colour is reached by name and without one; both must read and write the same
// parameter however the colours came (before or after it, names alike in length or prefix), in
// copies too, and every name must keep its own value.
TEST(Render, MaterialParametersAnswerTheSameByNameAndAsTheMainColour) {
  ScopedLogCapture log;
  struct Step {
    const char* name;  // none: SetColor(Color)
    Color value;
  };
  // The names are chosen to collide under a careless lookup: _Colo is a prefix of _Color, _Colour
  // differs from it after five characters, and _WaterColor ends alike. The unnamed steps set the
  // same parameter as _Color, first before that name is used and again after it was set to black.
  const Step steps[] = {
      {"_Tint", Color::red()},
      {"_Colo", Color::green()},
      {nullptr, Color::blue()},
      {"_Colour", Color::white()},
      {"_Color", Color::black()},
      {"_WaterColor", Color::yellow()},
      {nullptr, {0.1f, 0.2f, 0.3f, 0.4f}},
      {"_Tint", Color::cyan()},
  };
  Material m("Chalk");
  std::vector<std::pair<std::string, Color>> expected;  // in the order they were first set
  for (const Step& s : steps) {
    const std::string name = s.name ? s.name : "_Color";
    SCOPED_TRACE(name);
    const uint64_t before = m.stamp();
    if (s.name)
      m.SetColor(s.name, s.value);
    else
      m.SetColor(s.value);
    EXPECT_NE(m.stamp(), before);
    // The list is a plain model of the material: a known name is overwritten, a new one appended.
    // After the eight steps it holds five names, since _Tint is set twice and the main colour
    // three times.
    bool found = false;
    for (auto& [n, v] : expected)
      if (n == name) v = s.value, found = true;
    if (!found) expected.emplace_back(name, s.value);
    // Rechecks every name set so far, so a write that lands on a neighbour's value shows at once.
    for (const auto& [n, v] : expected) EXPECT_EQ(m.GetColor(n), v) << n;
    EXPECT_EQ(m.color(), m.GetColor("_Color"));
    EXPECT_FALSE(m.HasColor("_Col"));
    EXPECT_FALSE(m.HasFloat(name));
  }
  const uint64_t settled = m.stamp();
  m.SetColor({0.1f, 0.2f, 0.3f, 0.4f});  // the value it has: no change
  EXPECT_EQ(m.stamp(), settled);

  Material copy(m);
  copy.SetColor(Color::grey());
  EXPECT_EQ(copy.GetColor("_Color"), Color::grey());
  EXPECT_EQ(m.color(), (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(copy.GetColor("_Tint"), Color::cyan());
  // Only the main colour was read before it existed.
  EXPECT_FALSE(log->ContainsSubstring("property '_T"));
  // The closing quote matters: without it the text would also match the warnings about _Color,
  // which the first two steps read before it is set.
  EXPECT_FALSE(log->ContainsSubstring("property '_Colo'"));
}
