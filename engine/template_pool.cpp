#include "engine/template_pool.h"

#include <utility>

#include "engine/gameobject.h"
#include "engine/transform.h"

namespace engine {

struct TemplatePool::State {
  Build build;
  Build restart;
  float lifetime = 0.f;
  std::vector<Ref<GameObject>> idle;  // put back, inactive, each under its last parent

  // Hands out the kept instance under `parent`, inactive and ready to wake, or none.
  GameObject* Take(Transform* parent) {
    if (!parent || parent->gameObject()->IsDestroying()) return nullptr;
    for (size_t i = idle.size(); i-- > 0;) {
      GameObject* go = idle[i].get();
      if (!go || go->IsDestroying()) {
        idle.erase(idle.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (go->transform()->parent() != parent) continue;
      idle.erase(idle.begin() + static_cast<std::ptrdiff_t>(i));
      // As a fresh instance starts: last among its parent's children, at the parent's origin.
      Transform* t = go->transform();
      if (parent->children().back() != t) t->SetAsLastSibling();
      t->SetLocalPosition(Vector3::zero());
      t->SetLocalRotation(Quaternion::identity());
      t->SetLocalScale(Vector3::one());
      restart(*go);
      if (auto* kept = go->GetComponent<PooledInstance>()) ScheduleReturn(*kept);
      return go;
    }
    return nullptr;
  }

  void ScheduleReturn(PooledInstance& instance) {
    instance.Invoke("PutBack", lifetime, &PooledInstance::PutBack);
  }
};

TemplatePool::TemplatePool(std::string name, Build build, Build restart, float lifetime)
    : state_(std::make_shared<State>()) {
  state_->build = std::move(build);
  state_->restart = std::move(restart);
  state_->lifetime = lifetime;
  // The template's copies keep the pool; its instances only point back at it.
  std::shared_ptr<State> state = state_;
  template_.name = std::move(name);
  template_.build = [state](GameObject& root) {
    state->build(root);
    auto* kept = root.AddComponent<PooledInstance>();
    kept->pool_ = state;
    state->ScheduleReturn(*kept);
  };
  template_.reuse = [state](Transform* parent) { return state->Take(parent); };
}

void TemplatePool::Prebuild(Transform* parent) {
  if (!parent) return;
  GameObject* go = World::Get().Instantiate(template_, parent);
  if (auto* kept = go->GetComponent<PooledInstance>()) kept->CancelInvoke("PutBack");
  go->SetActive(false);
  state_->idle.emplace_back(go);
}

int TemplatePool::idleCount() const {
  int n = 0;
  for (const auto& r : state_->idle)
    if (r.get()) ++n;
  return n;
}

void PooledInstance::PutBack() {
  std::shared_ptr<TemplatePool::State> state = pool_.lock();
  if (!state) {
    Destroy(gameObject());  // its pool is gone: end as the plain template would
    return;
  }
  gameObject()->SetActive(false);
  state->idle.emplace_back(gameObject());
}

}  // namespace engine
