#include "ui/object_icon.h"

#include <algorithm>
#include <cmath>

#include "core/game_object_extensions.h"
#include "engine/gameobject.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/same_bits.h"
#include "engine/transform.h"
#include "presentation/camera_manager.h"
#include "presentation/cm_camera.h"
#include "ui/object_pointer_layer.h"

namespace {

// The camera of the camera director's camera registered as `id`, or none.
engine::Camera* FindRegisteredCamera(const char* id) {
  CMCamera* registered = CameraManager::GetCamera(id);
  return registered ? registered->cam.get() : nullptr;
}

}  // namespace

void ObjectIcon::SetUp(ObjectToPointTo* marker) {
  objectToPointTo = engine::Ref<ObjectToPointTo>(marker);
  if (!lookedUpRect_) {
    lookedUpRect_ = true;
    rectTrans = GetComponent<engine::UIElement>();
  }
  if (!gameCam) gameCam = FindRegisteredCamera(SCENE_CAMERA_ID);
  SetIcon(marker ? marker->interactionType : EObjectInteractionType::TAP);
  gameObject()->SetActive(true);
  SetPositionAndRotation();
}

void ObjectIcon::SetIcon(EObjectInteractionType type) {
  for (const InteractionToIcon& entry : interactionIcons)
    if (engine::Image* image = entry.iconImage.get())
      image->gameObject()->SetActive(entry.interaction == type);
}

float ObjectIcon::TeardropAngle(engine::Vector2 d) {
  const double length = std::sqrt(static_cast<double>(d.x) * d.x + static_cast<double>(d.y) * d.y);
  double unsigned_ = 0.0;
  if (length >= 1e-15) {
    const double cosine = std::clamp(static_cast<double>(d.y) / length, -1.0, 1.0);
    unsigned_ = std::acos(cosine) * 180.0 / 3.14159265358979323846;
  }
  const float a = static_cast<float>(unsigned_);
  return d.x > 0.f ? -a : a;
}

void ObjectIcon::SetPositionAndRotation() {
  ObjectToPointTo* marker = objectToPointTo.get();
  if (!marker) return;
  // The scene camera may come with a later scene: look again until there is one.
  if (!gameCam) gameCam = FindRegisteredCamera(SCENE_CAMERA_ID);
  engine::Camera* scene = gameCam.get();
  ObjectPointerLayer* overlay = ObjectPointerLayer::Instance();
  engine::Camera* ui = overlay ? overlay->uiCamera.get() : nullptr;
  if (!scene || !ui) {
    SetShown(false);
    return;
  }
  SetShown(true);

  const engine::Transform* target = marker->transform();
  const engine::Transform* eye = scene->transform();
  // Everything the projection below reads; while it is the same, so are its answers.
  ProjectionInputs in;
  in.scene = scene;
  in.ui = ui;
  in.target = target;
  in.targetChain = target->chainChangeStamp();
  in.eyeChain = eye->chainChangeStamp();
  in.fieldOfView = scene->fieldOfView;
  in.orthographicSize = scene->orthographicSize;
  in.orthographic = scene->orthographic ? 1 : 0;
  in.screenWidth = engine::Screen::width();
  in.screenHeight = engine::Screen::height();
  bool reprojected = false;
  if (!projected_ || !engine::SameBits(in, projectedFrom_)) {
    reprojected = true;
    const engine::Vector3 at = target->position();
    const engine::Vector3 v = scene->WorldToViewportPoint(at);
    // The interface is laid out in screen pixels: the interface camera's point at that viewport
    // point is its screen point.
    placed_ = ui->ViewportToScreenPoint({v.x, v.y, 0.f});
    placed_.z = 0.f;
    const engine::Vector3 u = scene->WorldToViewportPoint(at + target->up());
    angle_ = TeardropAngle({u.x - v.x, u.y - v.y});
    projectedFrom_ = in;
    projected_ = true;
  }
  // Placed and turned every time, unless the last placing and turns moved nothing and nothing
  // they read has changed since: anything else that moved the icon is put right as before.
  engine::Transform* icon = transform();
  const engine::UIElement* teardropElement = teardropImage.get();
  const engine::UIElement* symbolsElement = interactionTypeIconsContainer.get();
  engine::Transform* teardrop = teardropElement ? teardropElement->transform() : nullptr;
  engine::Transform* symbols = symbolsElement ? symbolsElement->transform() : nullptr;
  const SettledTail before{teardrop, symbols, icon->chainChangeStamp(),
                           teardrop ? teardrop->changeStamp() : 0,
                           symbols ? symbols->changeStamp() : 0};
  if (!reprojected && tailSettled_ && engine::SameBits(before, tail_)) return;
  Place(placed_);
  const float angle = angle_;
  if (teardrop) teardropTurn_.Turn(*teardrop, angle);
  if (symbols) symbolsTurn_.Turn(*symbols, -angle);
  tail_ = {teardrop, symbols, icon->chainChangeStamp(), teardrop ? teardrop->changeStamp() : 0,
           symbols ? symbols->changeStamp() : 0};
  tailSettled_ = engine::SameBits(before, tail_);
}

void ObjectIcon::Place(engine::Vector3 position) {
  engine::Transform* t = transform();
  // Where a placing that moved nothing put it, on an unchanged chain: placing it again moves
  // nothing either.
  if (placeSettled_ && engine::SameBits(position, placeWritten_) &&
      t->chainChangeStamp() == placedAt_)
    return;
  const engine::Vector3 before = t->localPosition();
  t->SetPosition(position);
  placeSettled_ = engine::SameBits(before, t->localPosition());
  placeWritten_ = position;
  placedAt_ = t->chainChangeStamp();
}

void ObjectIcon::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  GameObjectExtensions::SetVisibility(gameObject(), shown);
}

void ObjectIcon::Update() { SetPositionAndRotation(); }
