/*
 * Keeps named parameters and lets readers tell cheaply whether something changed. A Material
 * setter that finds a new value ends in Changed, which draws a new stamp and raises the shared
 * counter. Renderer raises the same counter when its slots are set, so one number covers both. Own
 * replaces a shared material by a private copy on first use, and material() and materials() rely
 * on it.
 */
#include "engine/render.h"

#include "engine/log.h"
#include "engine/same_bits.h"

namespace engine {

namespace {

uint64_t g_materialStamps = 0;

}  // namespace

Material::Material(std::string name) : name_(std::move(name)), stamp_(++g_materialStamps) {}

Material& Material::operator=(const Material& other) {
  if (this == &other) return *this;
  name_ = other.name_;
  shaderName_ = other.shaderName_;
  // The content is now the same, so the stamp is too; the counter still has to move, since slots
  // holding this material now show another stamp.
  stamp_ = other.stamp_;
  colors_ = other.colors_;
  floats_ = other.floats_;
  mainColor_ = other.mainColor_;
  ++changes_;
  return *this;
}

void Material::Changed() {
  stamp_ = ++g_materialStamps;
  ++changes_;
}

void Material::SetName(std::string n) {
  if (n == name_) return;
  name_ = std::move(n);
  Changed();
}

void Material::SetShaderName(std::string s) {
  if (s == shaderName_) return;
  shaderName_ = std::move(s);
  Changed();
}

template <class V>
const V* Material::Find(const std::vector<Parameter<V>>& list, std::string_view name) {
  for (const Parameter<V>& p : list)
    if (p.name == name) return &p.value;
  return nullptr;
}

template <class V>
bool Material::Enter(std::vector<Parameter<V>>& list, std::string_view name, V value, size_t& at) {
  // On a miss the loop leaves `at` at the old size, which is the new entry's index: with two
  // entries, 2. The value is in place already, so callers only store on a hit.
  for (at = 0; at < list.size(); ++at)
    if (list[at].name == name) return true;
  list.push_back({std::string(name), value});
  return false;
}

bool Material::HasProperty(std::string_view name) const { return HasColor(name) || HasFloat(name); }
bool Material::HasColor(std::string_view name) const { return Find(colors_, name) != nullptr; }
bool Material::HasFloat(std::string_view name) const { return Find(floats_, name) != nullptr; }

Color Material::MissingColor(std::string_view name) const {
  Log::Warning("Material '" + name_ + "' has no colour property '" + std::string(name) + "'");
  return Color::clear();
}

Color Material::GetColor(std::string_view name) const {
  const Color* c = Find(colors_, name);
  return c ? *c : MissingColor(name);
}

Color Material::color() const {
  return mainColor_ >= 0 ? colors_[static_cast<size_t>(mainColor_)].value
                         : MissingColor(kMainColor);
}

void Material::WriteColor(size_t at, bool existed, Color value) {
  if (existed) {
    Color& c = colors_[at].value;
    if (SameBits(c, value)) return;
    c = value;
  } else if (colors_[at].name == kMainColor) {
    // Parameters are only ever appended, so this index stays right; assignment copies it along
    // with the list.
    mainColor_ = static_cast<int32_t>(at);
  }
  Changed();
}

void Material::SetColor(std::string_view name, Color value) {
  size_t at = 0;
  const bool existed = Enter(colors_, name, value, at);
  WriteColor(at, existed, value);
}

void Material::SetColor(Color value) {
  if (mainColor_ >= 0) return WriteColor(static_cast<size_t>(mainColor_), true, value);
  SetColor(kMainColor, value);
}

float Material::GetFloat(std::string_view name) const {
  if (const float* f = Find(floats_, name)) return *f;
  Log::Warning("Material '" + name_ + "' has no float property '" + std::string(name) + "'");
  return 0.f;
}

void Material::SetFloat(std::string_view name, float value) {
  size_t at = 0;
  if (Enter(floats_, name, value, at)) {
    float& f = floats_[at].value;
    if (SameBits(f, value)) return;
    f = value;
  }
  Changed();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  slots_ = std::move(materials);
  // Whatever is handed in counts as shared, even a copy this renderer made itself: its next
  // material() copies again.
  owned_.assign(slots_.size(), false);
  ++Material::changes_;
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
  return slots_.empty() ? nullptr : slots_.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (slots_.empty()) {
    slots_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    slots_.front() = std::move(material);
    owned_.front() = false;
  }
  ++Material::changes_;
}

// `slot` must be below the number of slots; an empty slot stays empty.
std::shared_ptr<Material> Renderer::Own(size_t slot) {
  std::shared_ptr<Material>& m = slots_[slot];
  if (!m) return nullptr;
  if (!owned_[slot]) {
    auto copy = std::make_shared<Material>(*m);
    // The copy starts with the original's stamp; renaming draws it a new one, so the two can't
    // pass for equal.
    copy->SetName(m->name() + " (Instance)");
    m = std::move(copy);
    owned_[slot] = true;
    ++Material::changes_;
  }
  return m;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) out.push_back(Own(i));
  return out;
}

}  // namespace engine
