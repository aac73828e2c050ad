/*
 * Assembles the clock from nested game objects. Small helpers each make one part (a material, a
 * hand, a number, a controller) and the two public functions join these parts and give the
 * controlling components their references. BuildClockFace works from the leaves up: hands and
 * numbers come first, then ClockControl is added to the root and receives the numbers, their ring
 * and the celebration burst. Callers get plain pointers to parts that live in the object tree. The
 * dials are built by a separate call and share nothing with the face but the helpers.
 */
#include "content/clock_face.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "activities/ampm_behaviour.h"
#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/clock_number_control.h"
#include "activities/clock_position_behaviour.h"
#include "activities/digital_clock.h"
#include "activities/drag_rotate.h"
#include "activities/pie_indicator.h"
#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/math.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/template_pool.h"
#include "engine/text3d.h"
#include "engine/transform.h"
#include "engine/ui_widgets.h"
#include "engine/world.h"
#include "presentation/particle_controller.h"
#include "ui/object_to_point_to.h"

namespace {

// Sizes in world units; the face is about eight units across, seen from ten units away.
constexpr float kHourHandLength = 2.2f;
// The lengths and radii belong together: the hour hand ends at 2.2, inside both rings, while the
// minute hand ends at 3.4, between the hour numbers at 2.9 and the minute numbers at 3.8.
constexpr float kMinuteHandLength = 3.4f;
constexpr float kHourRingRadius = 2.9f;
constexpr float kMinuteRingRadius = 3.8f;

// Every call makes a new material, so changing the tint of one object leaves others alone even
// where they use the same material name.
std::shared_ptr<engine::Material> Coloured(const char* name, engine::Color c) {
  auto material = std::make_shared<engine::Material>(name);
  material->SetColor("_Color", c);
  return material;
}

// A one-off particle burst, gone half a second after it has played. Bursts play at every answer:
// each is kept and played again (one made up front under the object it bursts from).
engine::TemplatePool Burst(const char* name, float seconds, engine::Transform* at) {
  // The first callback builds a burst and the second restarts a kept one. The length is captured
  // by value because a callback may run after this function has returned.
  engine::TemplatePool pool(
      name,
      [seconds](engine::GameObject& root) {
        auto* particles = root.AddComponent<engine::ParticleSystem>();
        particles->duration = seconds;
        particles->Play();
      },
      [](engine::GameObject& root) {
        if (auto* particles = root.GetComponent<engine::ParticleSystem>()) {
          // Stop comes before Play so that a reused burst ends its former run before the next one
          // starts.
          particles->Stop();
          particles->Play();
        }
      },
      seconds + 0.5f);
  // Makes the first burst ahead of time, so the first answer does not have to wait for one to be
  // built.
  pool.Prebuild(at);
  return pool;
}

// Builds one hand that turns about the centre of the dial and reaches along its own y axis. The
// offsets of the parts are fractions of the length, so a new length moves them all along. The
// marker is written without a check, so it must point to a valid pointer.
ClockHandControl* AddHand(engine::GameObject& face, const char* name, TimePeriod kind, float length,
                          float z, ObjectToPointTo** marker) {
  engine::GameObject* go = engine::CreateGameObject(name, face.transform());
  go->transform()->SetLocalPosition({0.f, 0.f, z});
  auto* box = go->AddComponent<engine::BoxCollider>();
  // The box is centred half way along, so it reaches from the pivot to the tip: for the hour hand
  // the centre is at 1.1 and the box covers 0 to 2.2.
  box->center = {0.f, length / 2.f, 0.f};
  box->size = {0.6f, length, 0.05f};
  go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      Coloured("ClockHand", engine::Color(0.15f, 0.2f, 0.35f, 1.f)));
  go->AddComponent<DragRotate>();
  auto* hand = go->AddComponent<ClockHandControl>();
  hand->HandType = kind;

  // The sparks that invite the child to drag the hand.
  engine::GameObject* sparks = engine::CreateGameObject("Sparks", go->transform());
  sparks->transform()->SetLocalPosition({0.f, length * 0.8f, 0.f});
  sparks->AddComponent<engine::ParticleSystem>()->loop = true;
  sparks->AddComponent<ParticleController>();

  // The tab at the tip that grows in while the hand can be dragged.
  engine::GameObject* tab = engine::CreateGameObject("DragTab", go->transform());
  tab->transform()->SetLocalPosition({0.f, length, 0.f});
  // A scale of zero hides the tab without switching its object off.
  tab->transform()->SetLocalScale(engine::Vector3::zero());
  tab->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      Coloured("DragTab", engine::Color(1.f, 0.69f, 0.2f, 1.f)));
  hand->dragTab = engine::Ref<engine::GameObject>(tab);

  go->AddComponent<ClockPositionBehaviour>();

  // The pointer overlay points at the hand while its level lets the child drag it.
  engine::GameObject* pointer =
      engine::CreateGameObject(std::string(name) + "Marker", go->transform());
  pointer->transform()->SetLocalPosition({0.f, length * 0.7f, 0.f});
  // Starts switched off. The caller receives the component through the out parameter and can reach
  // the object from there to show it.
  pointer->SetActive(false);
  *marker = pointer->AddComponent<ObjectToPointTo>();
  (*marker)->interactionType = ObjectToPointTo::EObjectInteractionType::DRAG;
  return hand;
}

// Angles as the child sees the face: 0 at twelve, clockwise. The face is turned half round to
// look at the camera, so its own x axis runs the other way.
void PlaceOnDial(engine::GameObject* go, float angle, float radius) {
  // The sine and cosine take radians. For three o'clock the angle is 90, so on the hour ring the
  // local position is (-2.9, 0), which the half turn of the face shows on the right.
  const float a = angle * engine::Mathf::Deg2Rad;
  go->transform()->SetLocalPosition({-std::sin(a) * radius, std::cos(a) * radius, 0.f});
}

// One bool drives both directions, so a number stays faded for as long as the bool is set and
// nothing has to fire a second event to restore it. The caller builds this once and gives it to
// all 24 numbers.
engine::AnimatorControllerPtr NumberController() {
  auto c = std::make_shared<engine::AnimatorController>("ClockNumber");
  c->AddBool("faded");
  c->AddState("Plain", engine::MakeClip("number_plain", 1.f, true));
  c->AddState("Faded", engine::MakeClip("number_faded", 1.f, true));
  c->AddTransition("Plain", "Faded").When(engine::AnimatorConditionMode::If, "faded");
  c->AddTransition("Faded", "Plain").When(engine::AnimatorConditionMode::IfNot, "faded");
  return c;
}

// Indexes 0 to 11 are the hours and 12 to 23 the minutes, both starting at the top. Index 0
// becomes "Hour 12", index 3 "Hour 3" at 90 degrees, index 12 "Minute 0" and index 15 "Minute 15",
// also at 90 degrees.
ClockNumberControl* AddNumber(engine::GameObject& ring, int index,
                              const engine::AnimatorControllerPtr& controller) {
  const bool minutes = index >= 12;
  const int slot = index % 12;
  engine::GameObject* go =
      engine::CreateGameObject((minutes ? "Minute " : "Hour ") +
                                   std::to_string(minutes ? slot * 5 : (slot == 0 ? 12 : slot)),
                               ring.transform());
  PlaceOnDial(go, slot * 30.f, minutes ? kMinuteRingRadius : kHourRingRadius);
  auto* label = go->AddComponent<engine::Text3D>();
  label->SetFontSize(minutes ? 24.f : 40.f);
  go->AddComponent<engine::Animator>()->SetController(controller);

  engine::GameObject* glow = engine::CreateGameObject("Glow", go->transform());
  glow->transform()->SetLocalPosition({0.f, 0.f, 0.02f});
  glow->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      Coloured("NumberGlow", engine::Color(1.f, 0.69f, 0.2f, 1.f)));
  // The indicator sits on the glow, not on the number itself, so the number needs the reference
  // set below.
  auto* pie = glow->AddComponent<PieIndicator>();

  auto* number = go->AddComponent<ClockNumberControl>();
  number->isMinutes = minutes;
  number->pieIndicator = engine::Ref<PieIndicator>(pie);
  // Each number has a burst of its own, prebuilt under it, so the burst starts where that number
  // stands.
  number->numberExplosionPrefab = Burst("NumberBurst", 1.f, go->transform()).Template();
  return number;
}

// Success is entered by a trigger and left by exit time, so whoever starts it has nothing to reset
// afterwards.
engine::AnimatorControllerPtr FaceController() {
  auto c = std::make_shared<engine::AnimatorController>("ClockFace");
  c->AddTrigger("playSuccess");
  c->AddState("Idle", engine::MakeClip("clock_idle", 1.f, true));
  c->AddState("Success", engine::MakeClip("clock_success", 1.2f));
  c->AddTransition("Idle", "Success").When(engine::AnimatorConditionMode::If, "playSuccess");
  c->AddTransition("Success", "Idle").ExitTime(1.f);
  return c;
}

// The dials beside the face slide in while their bool "enabled" is set.
engine::AnimatorControllerPtr DialController(const char* name) {
  // The name also prefixes the clips, as in "AMPMDial_out" and "AMPMDial_in", so the two dials
  // share this logic but slide with clips of their own.
  auto c = std::make_shared<engine::AnimatorController>(name);
  c->AddBool("enabled");
  c->AddState("Out", engine::MakeClip(std::string(name) + "_out", 0.5f));
  c->AddState("In", engine::MakeClip(std::string(name) + "_in", 0.5f));
  c->AddTransition("Out", "In").When(engine::AnimatorConditionMode::If, "enabled");
  c->AddTransition("In", "Out").When(engine::AnimatorConditionMode::IfNot, "enabled");
  return c;
}

engine::Label* AddLabel(engine::GameObject& parent, const char* name, const char* text) {
  auto* label = engine::CreateGameObject(name, parent.transform())->AddComponent<engine::Label>();
  label->text = text;
  return label;
}

}  // namespace

// Fills all three fields of the result: the markers through AddHand and the clock at the end.
ClockFace BuildClockFace(engine::Transform* parent) {
  ClockFace face;
  engine::GameObject* root = engine::CreateGameObject("Clock", parent);
  root->transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
  root->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      Coloured("ClockFace", engine::Color(0.98f, 0.96f, 0.9f, 1.f)));

  // The hour hand lies in front of the minute hand, so it wins where both overlap.
  AddHand(*root, "HourHand", TimePeriod::Hours, kHourHandLength, 0.2f, &face.hourHandMarker);
  // The half turn of the root makes a larger local z nearer to the camera, so 0.1 puts this hand
  // behind the hour hand at 0.2.
  AddHand(*root, "MinuteHand", TimePeriod::Minutes, kMinuteHandLength, 0.1f,
          &face.minuteHandMarker);

  engine::GameObject* ring = engine::CreateGameObject("Numbers", root->transform());
  const engine::AnimatorControllerPtr numberController = NumberController();
  std::vector<engine::Ref<ClockNumberControl>> numbers;
  // The order of this list carries meaning: element 3 is hour 3 and element 15 is minute 15.
  // Changing the loop changes which number an index stands for.
  for (int i = 0; i < 24; ++i) numbers.emplace_back(AddNumber(*ring, i, numberController));

  root->AddComponent<engine::Animator>()->SetController(FaceController());
  auto* clock = root->AddComponent<ClockControl>();
  // The list is moved, not copied, so the local one must not be read after this.
  clock->numbers = std::move(numbers);
  clock->indicatorsParent = engine::Ref<engine::GameObject>(ring);
  clock->ExplosionPrefab = Burst("ClockCelebration", 2.f, root->transform()).Template();
  face.clock = clock;
  return face;
}

// Both dials are built by the same steps: object, behaviour, animator, then the references. At x
// 5.5 they stand clear of the face, whose outer ring ends at 3.8, one above the other and three
// units apart.
void BuildClockDials(engine::Transform* parent) {
  engine::GameObject* ampm = engine::CreateGameObject("AMPMDial", parent);
  ampm->transform()->SetLocalPosition({5.5f, 1.5f, 0.f});
  auto* ampmDial = ampm->AddComponent<AMPMBehaviour>();
  ampm->AddComponent<engine::Animator>()->SetController(DialController("AMPMDial"));
  // Looks up the animator added just above, so that line has to stay first.
  ampmDial->animator = engine::Ref<engine::Animator>(ampm->GetComponent<engine::Animator>());
  ampmDial->amImage = engine::Ref<engine::Image>(
      engine::CreateGameObject("AMFill", ampm->transform())->AddComponent<engine::Image>());
  ampmDial->pmImage = engine::Ref<engine::Image>(
      engine::CreateGameObject("PMFill", ampm->transform())->AddComponent<engine::Image>());
  ampmDial->amText = engine::Ref<engine::Label>(AddLabel(*ampm, "AMLabel", "AM"));
  ampmDial->pmText = engine::Ref<engine::Label>(AddLabel(*ampm, "PMLabel", "PM"));

  engine::GameObject* digital = engine::CreateGameObject("DigitalClock", parent);
  digital->transform()->SetLocalPosition({5.5f, -1.5f, 0.f});
  auto* display = digital->AddComponent<DigitalClock>();
  digital->AddComponent<engine::Animator>()->SetController(DialController("DigitalClock"));
  display->animator = engine::Ref<engine::Animator>(digital->GetComponent<engine::Animator>());
  // There is one label for each digit, and together they start out as 12:00.
  display->textMeshProHour1 = engine::Ref<engine::Label>(AddLabel(*digital, "Hour1", "1"));
  display->textMeshProHour2 = engine::Ref<engine::Label>(AddLabel(*digital, "Hour2", "2"));
  display->textMeshProMin1 = engine::Ref<engine::Label>(AddLabel(*digital, "Minute1", "0"));
  display->textMeshProMin2 = engine::Ref<engine::Label>(AddLabel(*digital, "Minute2", "0"));
}
