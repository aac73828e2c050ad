// A headless clock face for the clock tests: a main camera looking at the face, the shared
// touch router, and a clock with an hour hand, a minute hand (each with its drag input, collider
// and dwell selector) and the ring of 24 numbers with their glows.
//
//   ClockRig rig = BuildClockRig();
//   rig.TouchHand(platform, rig.minuteHand, 90.f);  // press at 3 o'clock on the minute hand
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "activities/clock_control.h"
#include "activities/clock_hand_control.h"
#include "activities/clock_number_control.h"
#include "activities/clock_position_behaviour.h"
#include "activities/drag_rotate.h"
#include "activities/pie_indicator.h"
#include "core/component_provider.h"
#include "core/touch_input.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/headless.h"
#include "engine/math.h"
#include "engine/particles.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/text3d.h"
#include "engine/world.h"
#include "presentation/particle_controller.h"

struct ClockRig {
  engine::Camera* camera = nullptr;
  TouchInput* router = nullptr;
  ClockControl* clock = nullptr;
  ClockHandControl* hourHand = nullptr;
  ClockHandControl* minuteHand = nullptr;
  ClockPositionBehaviour* hourSelector = nullptr;
  ClockPositionBehaviour* minuteSelector = nullptr;

  // Distances from the pivot, in world units, at which each hand is grabbed.
  static constexpr float kHourGrab = 1.5f;
  static constexpr float kMinuteGrab = 3.f;

  // The screen point over the face at a dial angle (0 at twelve, clockwise) and distance.
  engine::Vector2 ScreenAt(float angle, float radius) const {
    const float a = angle * engine::Mathf::Deg2Rad;
    const engine::Vector3 world(std::sin(a) * radius, std::cos(a) * radius, 0.f);
    const engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  float GrabRadius(const ClockHandControl* hand) const {
    return hand == hourHand ? kHourGrab : kMinuteGrab;
  }

  // Press on the hand at its present angle on the next frame, move the finger around the dial
  // to `toAngle` over `frames` frames (the shorter way unless `viaDegrees` says how far), then
  // release. Answers the release frame.
  uint64_t DragHand(engine::HeadlessPlatform& platform, ClockHandControl* hand, float toAngle,
                    int frames, float viaDegrees = 0.f, bool release = true) const {
    const float radius = GrabRadius(hand);
    const float from = hand->Angle();
    float sweep = viaDegrees;
    if (sweep == 0.f) sweep = engine::Mathf::DeltaAngle(from, toAngle);
    uint64_t f = platform.nextFrame();
    platform.input().Press(f, ScreenAt(from, radius));
    for (int i = 1; i <= frames; ++i)
      platform.input().MoveTo(f + i, ScreenAt(from + sweep * i / frames, radius));
    const uint64_t end = f + frames + 1;
    if (release) platform.input().Release(end);
    return end;
  }
};

namespace clock_test {

inline std::shared_ptr<engine::Material> ColoredMaterial(engine::Color c) {
  auto mat = std::make_shared<engine::Material>("Slice");
  mat->SetColor("_Color", c);
  return mat;
}

inline void AddHand(engine::GameObject& root, const char* name, TimePeriod kind, float length,
                    float z, ClockHandControl** out, ClockPositionBehaviour** selector) {
  engine::GameObject* go = engine::CreateGameObject(name, root.transform());
  go->transform()->SetLocalPosition({0.f, 0.f, z});
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->center = {0.f, length / 2.f, 0.f};
  box->size = {0.6f, length, 0.05f};
  auto* mesh = go->AddComponent<engine::MeshRenderer>();
  mesh->SetSharedMaterial(ColoredMaterial(engine::Color::white()));
  go->AddComponent<DragRotate>();
  auto* hand = go->AddComponent<ClockHandControl>();
  hand->HandType = kind;
  engine::GameObject* sparks = engine::CreateGameObject("Sparks", go->transform());
  sparks->AddComponent<engine::ParticleSystem>()->loop = true;
  sparks->AddComponent<ParticleController>();
  *selector = go->AddComponent<ClockPositionBehaviour>();
  *out = hand;
}

inline void AddNumber(engine::GameObject& ring, int index,
                      std::vector<engine::Ref<ClockNumberControl>>& numbers) {
  engine::GameObject* go =
      engine::CreateGameObject("Number " + std::to_string(index), ring.transform());
  go->AddComponent<engine::Text3D>();
  auto controller = std::make_shared<engine::AnimatorController>("Number");
  controller->AddBool("faded");
  go->AddComponent<engine::Animator>()->SetController(controller);
  engine::GameObject* glow = engine::CreateGameObject("Glow", go->transform());
  glow->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
      ColoredMaterial(engine::Color(1.f, 0.5f, 0.f, 1.f)));
  auto* pie = glow->AddComponent<PieIndicator>();
  auto* number = go->AddComponent<ClockNumberControl>();
  number->isMinutes = index >= 12;
  number->pieIndicator = engine::Ref<PieIndicator>(pie);
  numbers.emplace_back(number);
}

}  // namespace clock_test

// Builds the rig in the active scene (the clock under `parent` when given). The clock's hooks run
// after the whole tree exists, as in a scene load.
inline ClockRig BuildClockRig(bool withNumbers = true, engine::Transform* parent = nullptr) {
  ClockRig rig;
  engine::GameObject* cam = engine::CreateGameObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform()->SetPosition({0.f, 0.f, -10.f});
  rig.camera = cam->AddComponent<engine::Camera>();

  engine::GameObject* routerGo = engine::CreateGameObject("TouchRouter");
  rig.router = routerGo->AddComponent<TouchInput>();
  routerGo->AddComponent<ComponentProvider>();

  engine::Template clockTemplate{
      "Clock", [&rig, withNumbers](engine::GameObject& root) {
        // The face looks at the camera: turned half round, so that
        // a hand's angle grows clockwise as the child sees it.
        root.transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
        // The hour hand lies in front, so it wins where both overlap.
        clock_test::AddHand(root, "HourHand", TimePeriod::Hours, 2.f, 0.2f, &rig.hourHand,
                            &rig.hourSelector);
        clock_test::AddHand(root, "MinuteHand", TimePeriod::Minutes, 3.5f, 0.1f, &rig.minuteHand,
                            &rig.minuteSelector);
        std::vector<engine::Ref<ClockNumberControl>> numbers;
        engine::GameObject* ring = engine::CreateGameObject("Numbers", root.transform());
        if (withNumbers)
          for (int i = 0; i < 24; ++i) clock_test::AddNumber(*ring, i, numbers);
        auto controller = std::make_shared<engine::AnimatorController>("Clock");
        controller->AddTrigger("playSuccess");
        root.AddComponent<engine::Animator>()->SetController(controller);
        auto* clock = root.AddComponent<ClockControl>();
        clock->numbers = numbers;
        clock->indicatorsParent = engine::Ref<engine::GameObject>(ring);
        rig.clock = clock;
      }};
  engine::World::Get().Instantiate(clockTemplate, parent, true);
  return rig;
}
