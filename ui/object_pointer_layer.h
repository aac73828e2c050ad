// The pointer overlay ("ObjectPointerLayer"): an icon over every marked scene object the child
// can play with. Markers register in a list that outlives the overlay, so icons appear for every
// enabled marker whenever an overlay exists; icons are pooled and reused.
#pragma once

#include <vector>

#include "engine/camera.h"
#include "engine/object.h"
#include "engine/world.h"
#include "ui/menu_base.h"

class ObjectIcon;
class ObjectToPointTo;

class ObjectPointerLayer : public MenuBase {
 public:
  // The overlay now alive, or none.
  static ObjectPointerLayer* Instance();
  // Every registered marker, in registration order, each once; it lives for the whole run.
  static const std::vector<engine::Ref<ObjectToPointTo>>& objectTotrack() { return Markers(); }

  static void RegisterObjectToPointTo(ObjectToPointTo* marker);
  static void DeRegisterObjectToPointTo(ObjectToPointTo* marker);

  void AddNewIcon(ObjectToPointTo* marker);
  void RemoveIcon(ObjectToPointTo* marker);
  // The first free (inactive) icon of the pool, else a new copy of the template under its parent;
  // none when no copy can be made.
  ObjectIcon* GetNextIcon();

  void OnShow() override;
  void OnHide() override;

  engine::Ref<engine::Camera> uiCamera;
  // The scene's first icon, and how a copy of it is built (the icon's content).
  engine::Ref<ObjectIcon> objectPointerTemplate;
  engine::Template objectPointerPrefab;
  bool isHiding = false;
  std::vector<engine::Ref<ObjectIcon>> objectIcons;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static std::vector<engine::Ref<ObjectToPointTo>>& Markers();
  static engine::Ref<ObjectPointerLayer>& LiveInstance();
};
