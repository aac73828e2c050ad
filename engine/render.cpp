#include "engine/render.h"

#include "engine/log.h"
#include "engine/same_bits.h"

namespace engine {

namespace {

uint64_t g_materialStamps = 0;

}  // namespace

Material::Material(std::string name) : name_(std::move(name)), stamp_(++g_materialStamps) {}

void Material::Changed() { stamp_ = ++g_materialStamps; }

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

bool Material::HasProperty(std::string_view name) const { return HasColor(name) || HasFloat(name); }
bool Material::HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }
bool Material::HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  if (it == colors_.end()) {
    Log::Warning("Material '" + name_ + "' has no colour property '" + std::string(name) + "'");
    return Color::clear();
  }
  return it->second;
}

void Material::SetColor(std::string_view name, Color value) {
  auto it = colors_.find(name);
  if (it == colors_.end()) {
    colors_.emplace(std::string(name), value);
  } else {
    if (SameBits(it->second, value)) return;
    it->second = value;
  }
  Changed();
}

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  if (it == floats_.end()) {
    Log::Warning("Material '" + name_ + "' has no float property '" + std::string(name) + "'");
    return 0.f;
  }
  return it->second;
}

void Material::SetFloat(std::string_view name, float value) {
  auto it = floats_.find(name);
  if (it == floats_.end()) {
    floats_.emplace(std::string(name), value);
  } else {
    if (SameBits(it->second, value)) return;
    it->second = value;
  }
  Changed();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  slots_ = std::move(materials);
  owned_.assign(slots_.size(), false);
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
}

std::shared_ptr<Material> Renderer::Own(size_t slot) {
  std::shared_ptr<Material>& m = slots_[slot];
  if (!m) return nullptr;
  if (!owned_[slot]) {
    auto copy = std::make_shared<Material>(*m);
    copy->SetName(m->name() + " (Instance)");
    m = std::move(copy);
    owned_[slot] = true;
  }
  return m;
}

std::shared_ptr<Material> Renderer::material() { return slots_.empty() ? nullptr : Own(0); }

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  std::vector<std::shared_ptr<Material>> out;
  out.reserve(slots_.size());
  for (size_t i = 0; i < slots_.size(); ++i) out.push_back(Own(i));
  return out;
}

}  // namespace engine
