// The scene service through which components reach the shared touch router and the cameras.
// It sits on the router's object; everything it offers is static.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/touch_input.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/small_pool.h"

class ComponentProvider : public engine::Component {
 public:
  // The shared router, taken from the provider's own object on creation. A handle: it reads as
  // none once that router is destroyed, so callers test it first.
  static inline engine::Ref<::TouchInput> TouchInput;
  // Cameras found by tag, kept while they exist. Entries live in recycled storage, so the first
  // lookup of a tag in a new world reuses an earlier world's.
  using CameraCacheEntry = std::pair<const std::string, engine::Ref<engine::Camera>>;
  static inline std::map<std::string, engine::Ref<engine::Camera>, std::less<>,
                         engine::SmallAllocator<CameraCacheEntry>>
      CameraCache;

  // The engine's main camera, asked for anew at each use.
  static engine::Camera* Camera();
  // The cameras tagged "UICamera" and "AboveCamera".
  static engine::Camera* UICamera();
  static engine::Camera* AboveCamera();

  // The cached camera of that tag while it exists, else the first enabled camera carrying the
  // tag (then cached), or none.
  static engine::Camera* GetCameraByTag(std::string_view tag);

 protected:
  void Awake() override;
};
