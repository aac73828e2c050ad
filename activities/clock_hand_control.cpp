#include "activities/clock_hand_control.h"

#include <cmath>
#include <utility>

#include "activities/drag_rotate.h"
#include "activities/grow_and_shrink.h"
#include "activities/payload_readers.h"
#include "core/game_object_extensions.h"
#include "engine/gameobject.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/same_bits.h"
#include "presentation/particle_controller.h"

// Wherever this type can exist, the hubs can read it.
[[maybe_unused]] static const bool kPayloadReadersInstalled = InstallActivityPayloadReaders();

namespace {

constexpr unsigned char kFadedAlpha = 100;
constexpr unsigned char kFullAlpha = 255;

// Rounded half away from zero.
int RoundHalfAway(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

void ClockHandControl::Awake() { Init(); }

void ClockHandControl::Init() {
  if (hasDoneInit) return;
  DragRotate* drag = GetComponent<DragRotate>();
  // Without its drag input the hand cannot be set up; a later call may still find one.
  if (!drag) return;
  dragRotate_ = engine::Ref<DragRotate>(drag);
  // The drag input may outlive this component on the object: hold it by handle.
  engine::Ref<ClockHandControl> self(this);
  drag->TouchCallback([self](engine::Vector2 p) {
    if (ClockHandControl* hand = self.get()) hand->OnTouch(p);
  });
  drag->MoveCallback([self](engine::Vector2 p) {
    if (ClockHandControl* hand = self.get()) hand->OnMove(p);
  });
  drag->ReleaseCallback([self](engine::Vector2 p) {
    if (ClockHandControl* hand = self.get()) hand->OnRelease(p);
  });
  oldAngle_ = Angle();
  if (disableParticlesOnStart) ParticlesEnable(false);
  hasDoneInit = true;
}

float ClockHandControl::Angle() const {
  // Read to a thousandth of a degree: the rotation round trip must not move a hand that was
  // set to a dial position off it (177 degrees is 29.5 minutes, not 29.4999). The reading is
  // asked for several times a frame, mostly of the same turn.
  const float z = transform()->eulerAngles().z;
  if (angleRead_.known && engine::SameBits(z, angleRead_.z)) return angleRead_.angle;
  float angle = std::round(z * 1000.f) / 1000.f;
  angle = angle >= 360.f ? 0.f : angle;
  angleRead_ = {true, z, angle};
  return angle;
}

// The clock sets every hand from its time each frame while it animates, mostly to the turn the
// hand has already.
void ClockHandControl::SetAngle(float value) {
  oldAngle_ = Angle();
  handTurn_.Turn(gameObject(), value);
  if (engine::GameObject* ghost = ghostHand.get()) ghostTurn_.Turn(ghost, value);
}

float ClockHandControl::SecondsInFullRotation() const {
  switch (HandType) {
    case TimePeriod::Seconds:
      return 60.f;
    case TimePeriod::Minutes:
      return 3600.f;
    case TimePeriod::Hours:
      return 43200.f;
  }
  return 0.f;
}

float ClockHandControl::SecondsPerDegree() const { return SecondsInFullRotation() / 360.f; }

float ClockHandControl::DegreesPerNumber() const {
  switch (HandType) {
    case TimePeriod::Seconds:
    case TimePeriod::Minutes:
      return 6.f;
    case TimePeriod::Hours:
      return 30.f;
  }
  return 0.f;
}

float ClockHandControl::Seconds() const { return Angle() * SecondsPerDegree(); }

void ClockHandControl::SetSeconds(float value) {
  const float full = SecondsInFullRotation();
  if (full <= 0.f) return;
  double v = value - full * std::floor(static_cast<double>(value) / full);
  v = v < 0.0 ? 0.0 : (v > full ? full : v);
  SetAngle(static_cast<float>(v / SecondsPerDegree()));
}

float ClockHandControl::AngleToSeconds(float angle) const { return angle * SecondsPerDegree(); }

int ClockHandControl::CrossedTwelve() const {
  const float angle = Angle();
  if (oldAngle_ > 270.f && angle < 90.f) return 1;
  if (oldAngle_ < 90.f && angle > 270.f) return -1;
  return 0;
}

int ClockHandControl::NearestClockNumber() const {
  switch (HandType) {
    case TimePeriod::Hours: {
      const int n = RoundHalfAway(Seconds() / 3600.f);
      return n == 12 ? 0 : n;
    }
    case TimePeriod::Minutes: {
      const int n = RoundHalfAway(Seconds() / 60.f);
      return n == 60 ? 0 : n;
    }
    case TimePeriod::Seconds: {
      const int n = RoundHalfAway(Seconds());
      return n == 60 ? 0 : n;
    }
  }
  return 0;
}

float ClockHandControl::NearestClockNumberToAngle() const {
  const float angle = static_cast<float>(NearestClockNumber()) * DegreesPerNumber();
  return angle == 360.f ? 0.f : angle;
}

void ClockHandControl::DragEnable(bool enabled) {
  Init();
  DragRotate* drag = dragRotate_.get();
  if (!drag || drag->enabled() == enabled) return;
  drag->SetEnabled(enabled);
  if (engine::GameObject* tab = dragTab.get()) {
    const engine::Vector3 size = engine::Vector3::one() * dragTabSize;
    if (enabled)
      GrowAndShrink::Grow(tab, 0.5f, size, nullptr);
    else
      GrowAndShrink::Shrink(tab, 0.5f, size, nullptr);
  }
}

bool ClockHandControl::IsDraggable() {
  Init();
  DragRotate* drag = dragRotate_.get();
  return drag && drag->enabled();
}

SubtreeShape::Kinds ClockHandControl::PartKinds(const engine::Component& c) {
  return (dynamic_cast<const ParticleController*>(&c) ? 1 : 0) |
         (dynamic_cast<const engine::ParticleSystem*>(&c) ? 2 : 0) |
         (dynamic_cast<const engine::MeshRenderer*>(&c) ? 4 : 0);
}

const ClockHandControl::Parts& ClockHandControl::FoundParts() {
  engine::GameObject* go = gameObject();
  // While no subtree anywhere has changed since this one last matched, it still does.
  if (parts_.matched.Unchanged() || parts_.shape.Matches(go)) {
    parts_.matched.Seen();
    return parts_;
  }
  parts_.matched.Forget();
  parts_.shape.Take(go);
  parts_.systems.clear();
  parts_.meshes.clear();
  ParticleController* particles = go->GetComponentInChildren<ParticleController>(true);
  parts_.particles = engine::Ref<ParticleController>(particles);
  if (particles)
    for (engine::ParticleSystem* ps :
         particles->gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
      parts_.systems.emplace_back(ps);
  for (engine::MeshRenderer* r : go->GetComponentsInChildren<engine::MeshRenderer>(true))
    parts_.meshes.emplace_back(r);
  fade_.known = false;  // other meshes: the next fade is written in full
  return parts_;
}

// Play on a playing system and Stop on a stopped one write what is there already (a system's
// frame-walk flag follows its state, set by the system alone).
bool ClockHandControl::EmittingAlready(const Parts& parts, bool isOn) const {
  for (const auto& ref : parts.systems) {
    const engine::ParticleSystem* ps = ref.get();
    if (!ps) return false;
    const bool done = isOn ? ps->isPlaying() && !ps->isPaused()
                           : ps->isStopped() && engine::SameBits(ps->time(), 0.f);
    if (!done) return false;
  }
  return true;
}

// The sparks are switched on and off several times as a task starts; a switch to the state they
// are in is passed by.
void ClockHandControl::ParticlesEnable(bool isOn) {
  const Parts& parts = FoundParts();
  ParticleController* particles = parts.particles.get();
  if (!particles || EmittingAlready(parts, isOn)) return;
  particles->SetEmitting(isOn);
}

// Whether each mesh is as the last full fade of this alpha left it: the same first material
// with the same stamp, so writing the fade again would write the colours it holds (the fade's
// 8-bit rounding gives back what it rounded). A faded mesh's material is asked for as the fade
// asks for it, so a material handed back unowned is copied as the fade would copy it.
bool ClockHandControl::FadeKept(const Parts& parts, uint8_t alpha) const {
  if (!fade_.known || fade_.alpha != alpha || fade_.materials.size() != parts.meshes.size())
    return false;
  for (size_t i = 0; i < parts.meshes.size(); ++i) {
    engine::MeshRenderer* r = parts.meshes[i].get();
    if (!r) return false;
    const auto& slots = r->sharedMaterials();
    engine::Material* shared = slots.empty() ? nullptr : slots.front().get();
    if (shared != fade_.materials[i].get()) return false;
    if (!shared) continue;
    if (shared->stamp() != fade_.stamps[i]) return false;
    if (fade_.coloured[i] && r->material().get() != shared) return false;
  }
  return true;
}

void ClockHandControl::RememberFade(const Parts& parts, uint8_t alpha) {
  fade_.materials.clear();
  fade_.stamps.clear();
  fade_.coloured.clear();
  for (const auto& ref : parts.meshes) {
    engine::MeshRenderer* r = ref.get();
    std::shared_ptr<engine::Material> m = r ? r->sharedMaterial() : nullptr;
    fade_.stamps.push_back(m ? m->stamp() : 0);
    fade_.coloured.push_back(m && m->HasColor("_Color"));
    fade_.materials.push_back(std::move(m));
  }
  fade_.alpha = alpha;
  fade_.known = true;
}

// The hands are faded and unfaded on every task change, mostly to the fade they have.
void ClockHandControl::Faded(bool isFaded) {
  const uint8_t alpha = isFaded ? kFadedAlpha : kFullAlpha;
  const Parts& parts = FoundParts();
  if (FadeKept(parts, alpha)) return;
  GameObjectExtensions::SetFade(gameObject(), alpha);
  RememberFade(parts, alpha);
}

engine::HandlerId ClockHandControl::AddTouchCallback(HandCallback callback,
                                                     const engine::Object* owner) {
  return touchEvent.Add(owner, std::move(callback));
}
engine::HandlerId ClockHandControl::AddMoveCallback(HandCallback callback,
                                                    const engine::Object* owner) {
  return moveEvent.Add(owner, std::move(callback));
}
engine::HandlerId ClockHandControl::AddReleaseCallback(HandCallback callback,
                                                       const engine::Object* owner) {
  return releaseEvent.Add(owner, std::move(callback));
}

void ClockHandControl::OnTouch(engine::Vector2 /*screenPos*/) { touchEvent.Raise(this); }

void ClockHandControl::OnMove(engine::Vector2 /*screenPos*/) {
  if (doZeroLock) {
    const float a = oldAngle_;
    const float b = Angle();
    if (a > 240.f && a < 360.f && b >= 0.f && b < 120.f)
      SetAngle(-0.2f);  // passed twelve clockwise: rest just before it
    else if (a >= 0.f && a < 120.f && b > 240.f && b < 360.f)
      SetAngle(0.2f);  // passed backwards: rest just after it
    oldAngle_ = Angle();
  }
  moveEvent.Raise(this);
  oldAngle_ = Angle();
}

void ClockHandControl::OnRelease(engine::Vector2 /*screenPos*/) {
  releaseEvent.Raise(this);
  oldAngle_ = Angle();
}
