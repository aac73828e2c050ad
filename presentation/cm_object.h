// The scene objects the camera director moves cameras by: cameras, fixed poses and path
// transitions. Each registers with CameraManager under its object's name when it is created and
// leaves when it is destroyed.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

enum class ECMObjectType { CAMERA = 0, POSITION = 1, TRANSITION = 2 };

class CMObject : public engine::Component {
 public:
  // --- Editor data
  bool doSnapRotation = false;                     // turn at once instead of at the limited rate
  engine::Ref<engine::Transform> lookAtTargetIn;   // what to look at when used forwards
  engine::Ref<engine::Transform> lookAtTargetOut;  // what to look at when used in reverse

  const std::string& CameraManagerId() const { return name(); }
  virtual ECMObjectType CMType() const { return ECMObjectType::CAMERA; }

 protected:
  void Awake() override;
  void OnDestroy() override;
};

// A fixed pose: its object's position and rotation.
class CMPosition : public CMObject {
 public:
  ECMObjectType CMType() const override { return ECMObjectType::POSITION; }
};
