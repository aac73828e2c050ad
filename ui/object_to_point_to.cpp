/*
 * Ties a marker's place in the overlay's list to its enabled state.
 */
#include "ui/object_to_point_to.h"

#include "ui/object_pointer_layer.h"

void ObjectToPointTo::OnEnable() { ObjectPointerLayer::RegisterObjectToPointTo(this); }

void ObjectToPointTo::OnDisable() { ObjectPointerLayer::DeRegisterObjectToPointTo(this); }
