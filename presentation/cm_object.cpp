/*
 * Keeps CameraManager's register in step with object lifetime; overrides must call these.
 */
#include "presentation/cm_object.h"

#include "presentation/camera_manager.h"

void CMObject::Awake() { CameraManager::RegisterCMObject(this); }

void CMObject::OnDestroy() { CameraManager::UnregisterCMObject(this); }
