/*
 * Pairs registered markers with pooled icons. The marker list and the reference to the live
 * overlay are static, so markers can register before an overlay exists; Awake then gives icons to
 * those already listed, while later registrations go straight to the live overlay. An icon's
 * active flag doubles as its pool state: inactive means free to hand out. World reset hooks empty
 * both statics.
 */
#include "ui/object_pointer_layer.h"

#include <algorithm>

#include "core/log_util.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "ui/object_icon.h"
#include "ui/object_to_point_to.h"

std::vector<engine::Ref<ObjectToPointTo>>& ObjectPointerLayer::Markers() {
  static std::vector<engine::Ref<ObjectToPointTo>> markers;
  // A static initialiser runs once, so however often the list is asked for, only one reset hook is
  // added.
  static const bool reset = (engine::World::AddResetHook([] { markers.clear(); }), true);
  (void)reset;
  return markers;
}

namespace {
// Constant-initialised: every icon asks for it every frame, without a guard.
engine::Ref<ObjectPointerLayer> liveInstance;
bool liveInstanceResets = false;
}  // namespace

engine::Ref<ObjectPointerLayer>& ObjectPointerLayer::LiveInstance() {
  if (!liveInstanceResets) {
    liveInstanceResets = true;
    engine::World::AddResetHook([] { liveInstance.Reset(); });
  }
  return liveInstance;
}

ObjectPointerLayer* ObjectPointerLayer::Instance() { return LiveInstance().get(); }

void ObjectPointerLayer::RegisterObjectToPointTo(ObjectToPointTo* marker) {
  if (!marker) return;
  auto& markers = Markers();
  // Registering twice is harmless: a second entry would cost a second icon, and deregistering
  // removes only one.
  if (std::find(markers.begin(), markers.end(), marker) != markers.end()) return;
  LogUtil::NoticeJoined("Adding [", marker->gameObject()->name(), "]");
  markers.emplace_back(marker);
  if (ObjectPointerLayer* overlay = Instance()) overlay->AddNewIcon(marker);
}

void ObjectPointerLayer::DeRegisterObjectToPointTo(ObjectToPointTo* marker) {
  auto& markers = Markers();
  auto it = std::find(markers.begin(), markers.end(), marker);
  if (!marker || it == markers.end()) return;
  markers.erase(it);
  if (ObjectPointerLayer* overlay = Instance()) overlay->RemoveIcon(marker);
}

void ObjectPointerLayer::Awake() {
  LiveInstance() = engine::Ref<ObjectPointerLayer>(this);
  objectIcons.clear();
  if (ObjectIcon* first = objectPointerTemplate.get()) {
    // Switched off before the markers are walked, so GetNextIcon finds it free and the first
    // marker gets the template itself, not a copy.
    first->gameObject()->SetActive(false);
    objectIcons.emplace_back(first);
  }
  // A copy: an icon's set-up may not change the list, but a marker's own hooks might.
  const std::vector<engine::Ref<ObjectToPointTo>> markers = Markers();
  for (const auto& ref : markers)
    if (ObjectToPointTo* marker = ref.get()) AddNewIcon(marker);
  MenuBase::Awake();
}

void ObjectPointerLayer::OnDestroy() {
  MenuBase::OnDestroy();
  // Clears the reference only if it is still this overlay; a newer one may have taken it in its
  // Awake.
  if (LiveInstance().get() == this) LiveInstance().Reset();
}

void ObjectPointerLayer::AddNewIcon(ObjectToPointTo* marker) {
  if (ObjectIcon* icon = GetNextIcon()) icon->SetUp(marker);
}

void ObjectPointerLayer::RemoveIcon(ObjectToPointTo* marker) {
  for (const auto& ref : objectIcons) {
    ObjectIcon* icon = ref.get();
    if (!icon || icon->objectToPointTo.get() != marker) continue;
    // Dropping the marker stops a later search matching this icon; switching it off returns it to
    // the pool.
    icon->objectToPointTo.Reset();
    icon->gameObject()->SetActive(false);
    return;
  }
}

ObjectIcon* ObjectPointerLayer::GetNextIcon() {
  for (const auto& ref : objectIcons)
    if (ObjectIcon* icon = ref.get(); icon && !icon->gameObject()->activeSelf()) return icon;
  ObjectIcon* first = objectPointerTemplate.get();
  if (!first || !objectPointerPrefab.build) {
    engine::Log::Error(
        "ObjectPointerLayer: No icon template to copy. Cannot point to more objects.");
    return nullptr;
  }
  engine::GameObject* copy =
      engine::World::Get().Instantiate(objectPointerPrefab, first->transform()->parent());
  ObjectIcon* icon = copy ? copy->GetComponentInChildren<ObjectIcon>(true) : nullptr;
  if (!icon) {
    engine::Log::Error("ObjectPointerLayer: The icon template makes no ObjectIcon.");
    return nullptr;
  }
  // The copy joins the pool, so it is reused once its marker goes.
  objectIcons.emplace_back(icon);
  return icon;
}

void ObjectPointerLayer::OnShow() {
  AnimatedShow();
  isHiding = false;
}

void ObjectPointerLayer::OnHide() {
  if (isHiding) return;
  isHiding = true;
  AnimatedHide();
}
