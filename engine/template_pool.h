// Instances of a one-off template (a burst that plays and is gone) kept and handed out again,
// so that a room playing the same effect over and over builds it once. An instance is put back
// a fixed time after it is handed out, where the plain template would have destroyed it: it
// goes inactive under its last parent and waits there for the next request with that parent.
//
//   engine::TemplatePool pool("NumberBurst", build, restart, 1.5f);
//   pool.Prebuild(number->transform());              // while the room is built
//   control->numberExplosionPrefab = pool.Template();  // Instantiate reuses the kept one
//
// Nothing outside can tell a kept instance from a fresh one while it is out: it is reparented
// nowhere (only requests with its own parent reuse it), it moves to the end of its siblings, its
// local pose is reset, `restart` sets it playing again and it wakes as a fresh one does. A kept
// instance dies with its parent; once every copy of the template is gone, an instance still out
// is destroyed when its time is up, as the plain template's would be.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/world.h"

namespace engine {

class TemplatePool {
 public:
  using Build = std::function<void(GameObject& root)>;

  // `build` makes an instance as a template's build does (without destroying it); `restart`
  // readies a kept instance to play from the start again; `lifetime` is how long, in scaled
  // seconds, an instance stays out.
  TemplatePool(std::string name, Build build, Build restart, float lifetime);

  // The template to instantiate: a request under a parent with a kept instance reuses it.
  const engine::Template& Template() const { return template_; }

  // Builds an instance under `parent` and keeps it, so the first request there finds it.
  void Prebuild(Transform* parent);

  // Kept instances waiting to be handed out (for tests).
  int idleCount() const;

 private:
  friend class PooledInstance;
  struct State;
  std::shared_ptr<State> state_;
  engine::Template template_;
};

// The part of a pooled instance that puts it back when its time is up.
class PooledInstance : public Component {
 public:
  void PutBack();

 private:
  friend class TemplatePool;
  std::weak_ptr<TemplatePool::State> pool_;
};

}  // namespace engine
