// One icon of the pointer overlay: a teardrop over a marked scene object on screen, pointing along
// the object's up axis, with an upright symbol for how to play with it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/written_local_turn.h"
#include "engine/camera.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui.h"
#include "engine/ui_widgets.h"
#include "ui/object_to_point_to.h"

// The symbol image of one kind of interaction.
struct InteractionToIcon {
  EObjectInteractionType interaction = EObjectInteractionType::TAP;
  engine::Ref<engine::Image> iconImage;
};

class ObjectIcon : public engine::Component {
 public:
  // Follows `marker` from now on, shown and placed at once.
  void SetUp(ObjectToPointTo* marker);
  // Shows the symbol of `type` only (none when no entry has it).
  void SetIcon(EObjectInteractionType type);
  // Puts the icon over its object and turns the teardrop along the object's up axis. Without a
  // scene camera (or an interface camera) there is nowhere to put it: the icon hides until there
  // is one.
  void SetPositionAndRotation();

  // The camera registered as "Main Camera", by which scene objects are seen.
  static constexpr const char* SCENE_CAMERA_ID = "Main Camera";
  // The signed turn of the teardrop, in degrees, for an up axis that runs `d` on the screen: 0
  // points up, positive turns left.
  static float TeardropAngle(engine::Vector2 d);

  engine::Ref<ObjectToPointTo> objectToPointTo;
  engine::Ref<engine::UIElement> teardropImage;
  engine::Ref<engine::UIElement> interactionTypeIconsContainer;
  std::vector<InteractionToIcon> interactionIcons;
  engine::Ref<engine::UIElement> rectTrans;
  engine::Ref<engine::Camera> gameCam;

 protected:
  void Update() override;

 private:
  void SetShown(bool shown);
  // SetPosition, passed by when provably already there.
  void Place(engine::Vector3 position);
  bool lookedUpRect_ = false;
  bool shown_ = true;

  // What the last projection was worked out from (compared bit for bit), and its answers. The
  // poses of the object and of the camera are stood for by their transforms' chain stamps:
  // while a stamp reads the same, so does the pose.
  struct ProjectionInputs {
    const engine::Camera* scene = nullptr;
    const engine::Camera* ui = nullptr;
    const engine::Transform* target = nullptr;
    uint64_t targetChain = 0;
    uint64_t eyeChain = 0;
    float fieldOfView = 0.f;
    float orthographicSize = 0.f;
    int32_t orthographic = 0;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    int32_t unused = 0;  // fills the tail, which is compared too
  };
  static_assert(sizeof(ProjectionInputs) == 3 * sizeof(void*) + 2 * sizeof(uint64_t) + 24,
                "no padding: the inputs are compared byte for byte");
  ProjectionInputs projectedFrom_;
  bool projected_ = false;
  engine::Vector3 placed_;
  float angle_ = 0.f;
  // The last placing: the icon's chain stamp after it, and whether it moved nothing (then the
  // same place on the same chain moves nothing again).
  uint64_t placedAt_ = 0;
  bool placeSettled_ = false;
  engine::Vector3 placeWritten_;
  WrittenLocalTurn teardropTurn_;
  WrittenLocalTurn symbolsTurn_;
  // The last placing and turns, when together they moved nothing: the parts they ran on and the
  // stamps right after (the icon's chain; the teardrop's and the symbols' own values). While the
  // projection stands and these read the same, running them again would move nothing either.
  struct SettledTail {
    const engine::Transform* teardrop = nullptr;
    const engine::Transform* symbols = nullptr;
    uint64_t iconChain = 0;
    uint64_t teardropStamp = 0;
    uint64_t symbolsStamp = 0;
  };
  static_assert(sizeof(SettledTail) == 2 * sizeof(void*) + 3 * sizeof(uint64_t),
                "no padding: the stamps are compared byte for byte");
  SettledTail tail_;
  bool tailSettled_ = false;
};
