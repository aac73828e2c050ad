// Materials and renderers, headless: nothing is drawn, but a renderer keeps its enabled flag and
// its materials, and a material keeps its named colour and float parameters, so that fades and
// visibility switches behave as on a device.
//
//   auto mat = std::make_shared<engine::Material>("Chalk");
//   mat->SetColor("_Color", engine::Color::white());
//   go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
//   renderer->material()->SetColor("_Color", faded);  // this renderer's own copy only
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

// Named parameters of a surface. A material has exactly the parameters it was given (set once,
// they exist from then on), the way a shader declares its properties.
class Material {
 public:
  explicit Material(std::string name = "Material");

  const std::string& name() const { return name_; }
  void SetName(std::string n);
  // The name of the shader it is drawn with (content); instances keep their original's.
  const std::string& shaderName() const { return shaderName_; }
  void SetShaderName(std::string s);

  // Drawn anew, unique across materials, on creation and by every change of the name, the
  // shader or a parameter (setting a value it already has changes nothing); a copy takes its
  // original's. Equal stamps mean equal content, so a writer may pass by a value it left there.
  uint64_t stamp() const { return stamp_; }
  // Counts every change of a material (an assignment too) and of what a renderer's slots hold:
  // while it reads the same, every slot holds the material it held, with the same stamp.
  static uint64_t Changes() { return changes_; }

  Material(const Material&) = default;
  // Takes the other's content and stamp; counted as a change.
  Material& operator=(const Material& other);

  // Whether a colour or float parameter of that name exists.
  bool HasProperty(std::string_view name) const;
  bool HasColor(std::string_view name) const;
  bool HasFloat(std::string_view name) const;

  // An absent parameter logs a warning and reads as a clear colour / 0.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);

  // The main colour, "_Color".
  static constexpr std::string_view kMainColor = "_Color";
  Color color() const;
  void SetColor(Color value);

 private:
  // A material has a handful of parameters, looked up many times a frame: a short list searched
  // in order is cheaper than a tree (a name of another length is passed by without comparing it).
  template <class V>
  struct Parameter {
    std::string name;
    V value;
  };
  template <class V>
  static const V* Find(const std::vector<Parameter<V>>& list, std::string_view name);
  // Where `name` is in the list, entered with `value` if it was not; answers whether it was.
  template <class V>
  static bool Enter(std::vector<Parameter<V>>& list, std::string_view name, V value, size_t& at);
  void Changed();
  friend class Renderer;
  static inline uint64_t changes_ = 0;
  Color MissingColor(std::string_view name) const;
  void WriteColor(size_t at, bool existed, Color value);

  std::string name_;
  std::string shaderName_;
  uint64_t stamp_ = 0;
  std::vector<Parameter<Color>> colors_;
  std::vector<Parameter<float>> floats_;
  // The main colour's place in colors_ once it exists, so that color() and SetColor(Color)
  // search nothing.
  int32_t mainColor_ = -1;
};

// Base of everything that draws an object. The enabled flag is the component's own.
class Renderer : public Component {
 public:
  Renderer() { MarkKind(ComponentKind::Renderer); }

  // The shared materials, one per slot; several renderers may hold the same one.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first slot (none when there is no slot).
  std::shared_ptr<Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);

  // This renderer's own copy of the first material, made on first use (named "<name> (Instance)")
  // and kept in the slot from then on, so changes reach this renderer only. None without one.
  // Asked for every frame by some, long after the copy was made.
  std::shared_ptr<Material> material() {
    if (ownsMaterial()) return slots_.front();
    return slots_.empty() ? nullptr : Own(0);
  }
  // Whether the first slot holds that copy already, so material() would make none.
  bool ownsMaterial() const { return !owned_.empty() && owned_.front(); }
  // The same for every slot.
  std::vector<std::shared_ptr<Material>> materials();

 private:
  std::shared_ptr<Material> Own(size_t slot);

  std::vector<std::shared_ptr<Material>> slots_;
  std::vector<bool> owned_;  // per slot: already this renderer's own copy
};

// Draws a static mesh; the mesh itself is content and not modelled.
class MeshRenderer : public Renderer {
 public:
  MeshRenderer() { MarkKind(ComponentKind::MeshRenderer); }
};

template <>
struct ComponentKindOf<Renderer> : KindIs<ComponentKind::Renderer> {};
template <>
struct ComponentKindOf<MeshRenderer> : KindIs<ComponentKind::MeshRenderer> {};

}  // namespace engine
