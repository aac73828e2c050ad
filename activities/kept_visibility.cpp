#include "activities/kept_visibility.h"

#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui_widgets.h"

SubtreeShape::Kinds KeptVisibility::PartKinds(const engine::Component& c) {
  return dynamic_cast<const engine::Renderer*>(&c) || dynamic_cast<const engine::Collider*>(&c) ||
                 dynamic_cast<const engine::Image*>(&c) || dynamic_cast<const engine::Label*>(&c)
             ? 1
             : 0;
}

void KeptVisibility::Keep(engine::GameObject* go) {
  // While no subtree anywhere has changed since this one last matched, it still does. The
  // object is compared first: a switch may be handed another one (the field it reads was set
  // again), and a destroyed one moves the watch on, so its address cannot be taken for it.
  if ((go == keptFor_ && matched_.Unchanged()) || shape_.Matches(go)) {
    matched_.Seen();
    keptFor_ = go;
    return;
  }
  matched_.Forget();
  keptFor_ = go;
  shape_.Take(go);
  parts_.clear();
  for (engine::Renderer* r : go->GetComponentsInChildren<engine::Renderer>(true))
    parts_.emplace_back(r);
  groupEnds_[0] = parts_.size();
  for (engine::Collider* c : go->GetComponentsInChildren<engine::Collider>(true))
    parts_.emplace_back(c);
  groupEnds_[1] = parts_.size();
  for (engine::Image* i : go->GetComponentsInChildren<engine::Image>(true)) parts_.emplace_back(i);
  groupEnds_[2] = parts_.size();
  for (engine::Label* l : go->GetComponentsInChildren<engine::Label>(true)) parts_.emplace_back(l);
  groupEnds_[3] = parts_.size();
}

bool KeptVisibility::Already(engine::GameObject* go, bool visible) {
  if (!go) return false;
  Keep(go);
  for (const auto& ref : parts_) {
    const engine::Component* part = ref.get();
    if (!part || part->enabled() != visible) return false;
  }
  return true;
}

void KeptVisibility::Set(engine::GameObject* go, bool visible) {
  if (!go) return;
  Keep(go);
  for (size_t group = 0; group < kGroups; ++group) {
    // The switch searches for each kind as it comes to it: a part switched before may have
    // changed the subtree.
    if (!matched_.Unchanged()) Keep(go);
    for (size_t i = group == 0 ? 0 : groupEnds_[group - 1]; i < groupEnds_[group]; ++i)
      if (engine::Component* part = parts_[i].get()) part->SetEnabled(visible);
  }
}
