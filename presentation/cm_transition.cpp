/*
 * Tells a camera where it is along a route by evaluating the spline path; without a path, each
 * query gives the object's own position.
 */
#include "presentation/cm_transition.h"

#include "engine/gameobject.h"
#include "engine/transform.h"

void CMTransition::Awake() {
  // A path on the same object replaces one assigned beforehand; if there is none, the assigned
  // reference stays.
  if (engine::SplinePath* own = GetComponent<engine::SplinePath>()) path = own;
  CMObject::Awake();
}

engine::Vector3 CMTransition::GetStartPos() const {
  const engine::SplinePath* p = path.get();
  // The ends are asked for in path units, whereas PointAt takes a normalised position.
  return p ? p->EvaluatePositionAtUnit(p->MinUnit(engine::PathUnits::PathUnits),
                                       engine::PathUnits::PathUnits)
           : transform()->position();
}

engine::Vector3 CMTransition::GetEndPos() const {
  const engine::SplinePath* p = path.get();
  return p ? p->EvaluatePositionAtUnit(p->MaxUnit(engine::PathUnits::PathUnits),
                                       engine::PathUnits::PathUnits)
           : transform()->position();
}

engine::Vector3 CMTransition::PointAt(float normalised) const {
  const engine::SplinePath* p = path.get();
  return p ? p->EvaluatePosition(normalised) : transform()->position();
}
