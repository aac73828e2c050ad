// One draggable clock hand. It reads its angle as seconds within its own turn (60, 3,600 or
// 43,200 s), can be set from a time, can pin itself at twelve (zero lock), tells whether its
// last move passed twelve and passes touch, move and release on to its listeners.
//
// Angles are degrees about the view axis, 0 at twelve, growing clockwise as the child sees the
// face; `Angle` lies in [0, 360).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "activities/subtree_shape.h"
#include "activities/time_period.h"
#include "core/written_local_turn.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/gameobject.h"
#include "engine/math.h"
#include "engine/object.h"

namespace engine {
class GameObject;
class Material;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine
class DragRotate;
class ParticleController;

class ClockHandControl : public engine::Component {
 public:
  using HandCallback = std::function<void(ClockHandControl*)>;

  // Editor data.
  engine::Ref<engine::GameObject> ghostHand;  // turned with the hand whenever Angle is written
  engine::Ref<engine::GameObject> dragTab;    // grows in when dragging is on, shrinks when off
  float dragTabSize = 1.75f;
  bool disableParticlesOnStart = true;
  TimePeriod HandType = TimePeriod::Seconds;  // the hand's kind
  bool doZeroLock = false;                    // pin at twelve instead of passing it

  // Listeners of the hand's gestures, called in the order they were added.
  engine::Event<ClockHandControl*> touchEvent;
  engine::Event<ClockHandControl*> moveEvent;
  engine::Event<ClockHandControl*> releaseEvent;

  // Set-up, once: wires the DragRotate of the same object to this hand.
  void Init();

  float Angle() const;
  void SetAngle(float value);
  float Seconds() const;
  void SetSeconds(float value);
  float AngleToSeconds(float angle) const;
  float SecondsInFullRotation() const;
  // +1 after passing twelve clockwise, -1 after passing it backwards, else 0.
  int CrossedTwelve() const;
  float oldAngle() const { return oldAngle_; }
  void SetOldAngle(float value) { oldAngle_ = value; }

  int NearestClockNumber() const;
  float NearestClockNumberToAngle() const;
  void RefreshAngle() { oldAngle_ = Angle(); }

  void DragEnable(bool enabled);
  bool IsDraggable();
  void ParticlesEnable(bool isOn);
  void Faded(bool isFaded);

  engine::HandlerId AddTouchCallback(HandCallback callback, const engine::Object* owner = nullptr);
  engine::HandlerId AddMoveCallback(HandCallback callback, const engine::Object* owner = nullptr);
  engine::HandlerId AddReleaseCallback(HandCallback callback,
                                       const engine::Object* owner = nullptr);
  template <class C>
  void AddTouchCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    touchEvent.Add(owner, method);
  }
  template <class C>
  void AddMoveCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    moveEvent.Add(owner, method);
  }
  template <class C>
  void AddReleaseCallback(C* owner, void (C::*method)(ClockHandControl*)) {
    releaseEvent.Add(owner, method);
  }

  // Receivers of the hand's DragRotate.
  void OnTouch(engine::Vector2 screenPos);
  void OnMove(engine::Vector2 screenPos);
  void OnRelease(engine::Vector2 screenPos);

  DragRotate* dragRotate() const { return dragRotate_.get(); }

 protected:
  void Awake() override;

 private:
  float SecondsPerDegree() const;
  float DegreesPerNumber() const;

  // What the searches of the hand's subtree found, kept while the subtree keeps its shape.
  struct Parts {
    SubtreeShape shape{&ClockHandControl::PartKinds};
    engine::ShapeWatch matched;                                // when the shape last matched
    engine::Ref<ParticleController> particles;                 // the first under the hand
    std::vector<engine::Ref<engine::ParticleSystem>> systems;  // under that controller
    std::vector<engine::Ref<engine::MeshRenderer>> meshes;  // under the hand, as a fade finds them
  };
  // The last fade written in full, and each mesh's first material (and its stamp) right after.
  struct FadeWritten {
    bool known = false;
    uint8_t alpha = 0;
    std::vector<std::shared_ptr<engine::Material>> materials;  // held: no other takes the address
    std::vector<uint64_t> stamps;
    std::vector<bool> coloured;  // the fade wrote this one's colour
  };
  // The parts searched for: a particle controller, a particle system, a mesh renderer.
  static SubtreeShape::Kinds PartKinds(const engine::Component& c);
  const Parts& FoundParts();
  bool EmittingAlready(const Parts& parts, bool isOn) const;
  bool FadeKept(const Parts& parts, uint8_t alpha) const;
  void RememberFade(const Parts& parts, uint8_t alpha);

  // The last reading of the turn about the view axis and the angle it gave.
  struct AngleRead {
    bool known = false;
    float z = 0.f;
    float angle = 0.f;
  };

  float oldAngle_ = 0.f;
  mutable AngleRead angleRead_;
  WrittenTurn handTurn_;
  WrittenTurn ghostTurn_;
  engine::Ref<DragRotate> dragRotate_;
  bool hasDoneInit = false;
  Parts parts_;
  FadeWritten fade_;
};
