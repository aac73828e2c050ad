/*
 * Tests the overlay that draws an icon over each marked object. Markers register in a static list
 * as they are enabled, with or without an overlay; the overlay gives each an icon, taking a free
 * one before making a copy. An icon is placed by projecting its marker through the scene camera
 * and mapping the result through the UI camera, and its teardrop and symbols turn by the marker's
 * up axis. The tests change an input, run a frame and compare against the same projection worked
 * out here.
 */
#include "ui/object_pointer_layer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/ui_widgets.h"
#include "presentation/cm_camera.h"
#include "tests/support/headless_game.h"
#include "ui/object_icon.h"
#include "ui/object_to_point_to.h"

namespace {

// One icon as the overlay's content builds it: the teardrop, and the symbols container with a
// symbol per interaction.
engine::Template IconTemplate() {
  // The function runs afresh for each instance, so every icon gets its own images and its own
  // references to them.
  return {
      "ObjectPointer", [](engine::GameObject& root) {
        root.AddComponent<engine::UIElement>()->size = {80, 100};
        auto* icon = root.AddComponent<ObjectIcon>();
        auto* teardrop =
            engine::CreateGameObject("Teardrop", root.transform())->AddComponent<engine::Image>();
        auto* symbols = engine::CreateGameObject("Symbols", root.transform())
                            ->AddComponent<engine::UIElement>();
        icon->teardropImage = teardrop;
        icon->interactionTypeIconsContainer = symbols;
        for (auto [type, name] : {std::pair{EObjectInteractionType::TAP, "Tap"},
                                  std::pair{EObjectInteractionType::DRAG, "Drag"},
                                  std::pair{EObjectInteractionType::PRESS_AND_HOLD, "Hold"},
                                  std::pair{EObjectInteractionType::PRESS_AND_CHARGE, "Charge"}}) {
          auto* image =
              engine::CreateGameObject(name, symbols->transform())->AddComponent<engine::Image>();
          icon->interactionIcons.push_back({type, engine::Ref<engine::Image>(image)});
        }
      }};
}

class ObjectPointerLayerTest : public test_support::HeadlessGameTest {
 protected:
  ObjectPointerLayerTest() {
    // A point straight ahead of the camera lands at half this size, (500, 250), which later checks
    // use as the centre.
    engine::Screen::SetSize(1000, 500);
    engine::GameObject* cam = engine::CreateGameObject("Main Camera");
    cam->transform()->SetPosition({0, 0, -10});
    sceneCamera = cam->AddComponent<engine::Camera>();
    cam->AddComponent<CMCamera>();  // the camera director knows it by its object's name
    engine::GameObject* ui = engine::CreateGameObject("UICamera");
    ui->transform()->SetPosition({0, 0, -10});
    uiCamera = ui->AddComponent<engine::Camera>();
    uiCamera->orthographic = true;
  }

  // Builds a canvas with the overlay under it. The overlay stays inactive until it has its prefab,
  // its first icon and its camera, because waking makes icons at once for markers already listed.
  // The first instance serves the first marker; later markers get copies.
  ObjectPointerLayer* MakeOverlay() {
    engine::GameObject* canvas = engine::CreateGameObject("Canvas");
    engine::GameObject* go = engine::CreateGameObject("ObjectPointerLayer", canvas->transform());
    go->SetActive(false);
    auto* overlay = go->AddComponent<ObjectPointerLayer>();
    overlay->objectPointerPrefab = IconTemplate();
    engine::GameObject* first =
        engine::World::Get().Instantiate(overlay->objectPointerPrefab, go->transform(), true);
    overlay->objectPointerTemplate = first->GetComponent<ObjectIcon>();
    overlay->uiCamera = uiCamera;
    go->SetActive(true);  // wakes, registers, and the registry hides it
    return overlay;
  }
  ObjectToPointTo* Marker(const std::string& name, EObjectInteractionType type,
                          engine::Vector3 at = {}) {
    engine::GameObject* go = engine::CreateGameObject(name);
    go->transform()->SetPosition(at);
    // Enabling registers the marker with the overlay, so the object stays inactive until the type
    // is set; the icon's symbol is chosen from it.
    go->SetActive(false);
    auto* marker = go->AddComponent<ObjectToPointTo>();
    marker->interactionType = type;
    go->SetActive(true);
    return marker;
  }
  // Skips empty references; a pooled icon has a null target, so it matches no live marker.
  ObjectIcon* IconOf(ObjectPointerLayer* overlay, ObjectToPointTo* marker) {
    for (const auto& ref : overlay->objectIcons)
      if (ref && ref->objectToPointTo.get() == marker) return ref.get();
    return nullptr;
  }
  static std::vector<std::string> Symbols(ObjectIcon* icon) {
    std::vector<std::string> shown;
    for (const auto& entry : icon->interactionIcons)
      if (entry.iconImage->gameObject()->activeSelf())
        shown.push_back(entry.iconImage->gameObject()->name());
    return shown;
  }
  // DeltaAngle folds the stored angle into the half turn either side of zero, so 270 reads as -90
  // and can be compared with a signed turn.
  static float TeardropTurn(ObjectIcon* icon) {
    return engine::Mathf::DeltaAngle(0.f, icon->teardropImage->transform()->localEulerAngles().z);
  }
  static float SymbolsTurn(ObjectIcon* icon) {
    return engine::Mathf::DeltaAngle(
        0.f, icon->interactionTypeIconsContainer->transform()->localEulerAngles().z);
  }

  // The icon sits where its target is seen, and its teardrop and symbols turn by the target's up.
  void ExpectIconOver(ObjectIcon* icon, engine::Transform* target) const {
    // Works out the answer from the cameras alone. The marker and a point one unit along its up
    // axis become viewport fractions, the first is mapped to UI pixels, and the difference of the
    // two gives the direction on screen. The symbols take the opposite turn.
    const engine::Vector3 v = sceneCamera->WorldToViewportPoint(target->position());
    const engine::Vector3 u = sceneCamera->WorldToViewportPoint(target->position() + target->up());
    const engine::Vector3 screen = uiCamera->ViewportToScreenPoint({v.x, v.y, 0.f});
    const float angle = ObjectIcon::TeardropAngle({u.x - v.x, u.y - v.y});
    EXPECT_NEAR(icon->transform()->position().x, screen.x, 1e-3f);
    EXPECT_NEAR(icon->transform()->position().y, screen.y, 1e-3f);
    EXPECT_NEAR(TeardropTurn(icon), engine::Mathf::DeltaAngle(0.f, angle), 1e-2f);
    EXPECT_NEAR(SymbolsTurn(icon), engine::Mathf::DeltaAngle(0.f, -angle), 1e-2f);
  }

  engine::Camera* sceneCamera = nullptr;
  engine::Camera* uiCamera = nullptr;
};

}  // namespace

TEST_F(ObjectPointerLayerTest, MarkersEnabledBeforeTheOverlayUseTheTemplateThenCopies) {
  ObjectToPointTo* a = Marker("Lever", EObjectInteractionType::TAP);
  ObjectToPointTo* b = Marker("Hand", EObjectInteractionType::DRAG);
  ObjectToPointTo* c = Marker("Pump", EObjectInteractionType::PRESS_AND_CHARGE);
  EXPECT_TRUE(log->Contains("Adding [Lever]"));
  EXPECT_EQ(ObjectPointerLayer::objectTotrack().size(), 3u);
  // Waking serves the waiting list: Lever takes the icon already there, Hand and Pump get clones
  // under the overlay.
  ObjectPointerLayer* overlay = MakeOverlay();
  ASSERT_EQ(overlay->objectIcons.size(), 3u);
  EXPECT_EQ(IconOf(overlay, a), overlay->objectPointerTemplate.get());
  EXPECT_EQ(IconOf(overlay, b)->gameObject()->name(), "ObjectPointer (Clone)");
  EXPECT_EQ(IconOf(overlay, b)->transform()->parent(), overlay->transform());
  EXPECT_NE(IconOf(overlay, c), nullptr);
  EXPECT_EQ(Symbols(IconOf(overlay, c)), std::vector<std::string>{"Charge"});
  EXPECT_EQ(Symbols(IconOf(overlay, a)), std::vector<std::string>{"Tap"});
  EXPECT_FALSE(overlay->IsVisible());  // the registry starts it hidden
}

TEST_F(ObjectPointerLayerTest, AMarkerEnabledAgainGetsAPooledIconBack) {
  ObjectPointerLayer* overlay = MakeOverlay();
  ObjectToPointTo* a = Marker("Lever", EObjectInteractionType::TAP);
  ObjectToPointTo* b = Marker("Hand", EObjectInteractionType::DRAG);
  ASSERT_EQ(overlay->objectIcons.size(), 2u);
  ObjectIcon* first = IconOf(overlay, a);
  // Disabling the marker frees its icon but keeps it in objectIcons, switched off and without a
  // target, ready for reuse.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(first->objectToPointTo.get(), nullptr);
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(ObjectPointerLayer::objectTotrack().size(), 1u);
  // An unchanged object count shows that the icon was reused and no copy made.
  const int objects = engine::World::Get().objectCount();
  a->gameObject()->SetActive(true);
  EXPECT_EQ(IconOf(overlay, a), first);
  EXPECT_EQ(engine::World::Get().objectCount(), objects);
  EXPECT_EQ(overlay->objectIcons.size(), 2u);
  EXPECT_NE(IconOf(overlay, b), first);
}

TEST_F(ObjectPointerLayerTest, RegisteringTwiceOrDeregisteringAnUnlistedMarkerChangesNothing) {
  ObjectToPointTo* a = Marker("Lever", EObjectInteractionType::TAP);
  log->Clear();
  // The marker is already listed since it was enabled; a second call adds neither an entry nor a
  // log line.
  ObjectPointerLayer::RegisterObjectToPointTo(a);
  EXPECT_EQ(ObjectPointerLayer::objectTotrack().size(), 1u);
  EXPECT_FALSE(log->Contains("Adding [Lever]"));
  a->gameObject()->SetActive(false);
  ObjectPointerLayer::DeRegisterObjectToPointTo(a);
  EXPECT_TRUE(ObjectPointerLayer::objectTotrack().empty());
}

TEST_F(ObjectPointerLayerTest, TheIconSitsOverItsObjectAndTheTeardropPointsAlongItsUpAxis) {
  ObjectPointerLayer* overlay = MakeOverlay();
  ObjectToPointTo* up = Marker("Up", EObjectInteractionType::TAP, {0, 0, 0});
  ObjectToPointTo* right = Marker("Right", EObjectInteractionType::TAP, {2, 1, 0});
  right->transform()->SetEulerAngles({0, 0, -90});  // its up axis runs to the screen's right
  ObjectToPointTo* facing = Marker("Facing", EObjectInteractionType::TAP, {0, 0, 0});
  facing->transform()->SetEulerAngles({-90, 0, 0});  // its up axis points at the camera
  overlay->OnShow();
  platform.RunFrames(1);

  ObjectIcon* icon = IconOf(overlay, up);
  EXPECT_NEAR(icon->transform()->position().x, 500.f, 1e-3f);  // the screen's centre
  EXPECT_NEAR(icon->transform()->position().y, 250.f, 1e-3f);
  EXPECT_EQ(icon->transform()->position().z, 0.f);
  EXPECT_NEAR(TeardropTurn(icon), 0.f, 1e-3f);
  engine::Vector3 seen = sceneCamera->WorldToScreenPoint({2, 1, 0});
  EXPECT_NEAR(IconOf(overlay, right)->transform()->position().x, seen.x, 1e-2f);
  EXPECT_NEAR(IconOf(overlay, right)->transform()->position().y, seen.y, 1e-2f);
  // The up axis runs right on screen, so the direction is along (1, 0) and the teardrop turns by
  // -90; the symbols turn by +90.
  EXPECT_NEAR(TeardropTurn(IconOf(overlay, right)), -90.f, 0.5f);
  EXPECT_NEAR(SymbolsTurn(IconOf(overlay, right)), 90.f, 0.5f);
  // Up points straight at the camera from the middle of the view, so both projected points
  // coincide, the direction is (0, 0) and the turn is zero.
  EXPECT_NEAR(TeardropTurn(IconOf(overlay, facing)), 0.f, 1e-3f);
}

TEST_F(ObjectPointerLayerTest, TheIconFollowsEveryChangeOfWhatItIsProjectedFrom) {
  ObjectPointerLayer* overlay = MakeOverlay();
  ObjectToPointTo* marker = Marker("Lever", EObjectInteractionType::TAP, {1, 1, 0});
  overlay->OnShow();
  platform.RunFrames(2);
  ObjectIcon* icon = IconOf(overlay, marker);
  engine::Transform* target = marker->transform();
  engine::GameObject* holder = engine::CreateGameObject("Holder");
  engine::GameObject* rig = engine::CreateGameObject("Rig");
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  // The changes add up: each runs in the state the earlier ones left, so the order of the rows is
  // part of the test. The first changes nothing, which shows that an icon left alone stays right.
  const std::vector<Case> cases = {
      {"nothing", [] {}},
      {"the marker moved",
       [&] {
         target->SetPosition({-2, 1.5f, 3});
       }},
      {"the marker turned",
       [&] {
         target->SetEulerAngles({0, 0, 40});
       }},
      {"the marker put under a holder", [&] { target->SetParent(holder->transform()); }},
      {"the holder moved", [&] { holder->transform()->SetPosition(engine::Vector3(0.5f, -1, 2)); }},
      {"the holder turned",
       [&] { holder->transform()->SetEulerAngles(engine::Vector3(0, 30, 15)); }},
      {"the camera moved",
       [&] {
         sceneCamera->transform()->SetPosition({1, -1, -12});
       }},
      {"the camera's rig moved",
       [&] {
         sceneCamera->transform()->SetParent(rig->transform());
         rig->transform()->SetPosition(engine::Vector3(0, 0.5f, -1));
       }},
      {"the field of view changed", [&] { sceneCamera->fieldOfView = 35.f; }},
      {"the camera became orthographic", [&] { sceneCamera->orthographic = true; }},
      {"the orthographic size changed", [&] { sceneCamera->orthographicSize = 2.f; }},
      {"the screen changed", [] { engine::Screen::SetSize(800, 600); }},
      {"the icon was moved",
       [&] {
         // From here on the change is made to the icon or to what it hangs from, not to the
         // projection; the icon must be put back even though its target on screen is the same.
         icon->transform()->SetPosition({7, 7, 0});
       }},
      {"the teardrop was turned",
       [&] {
         icon->teardropImage->transform()->SetLocalEulerAngles({0, 0, 123});
       }},
      {"the symbols were turned",
       [&] {
         icon->interactionTypeIconsContainer->transform()->SetLocalEulerAngles({0, 0, 45});
       }},
      {"the overlay moved",
       [&] {
         overlay->transform()->SetPosition({30, -20, 0});
       }},
      {"the canvas turned",
       [&] {
         overlay->transform()->parent()->SetEulerAngles({0, 0, 10});
       }},
      {"the icon was moved and the overlay moved back",
       [&] {
         icon->transform()->SetPosition({7, 7, 0});
         // Moving the overlay carries the icon along, so both its own place and its parent's have
         // changed within one frame.
         overlay->transform()->SetPosition({0, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    platform.RunFrames(1);
    ExpectIconOver(icon, target);
  }
}

// An icon at rest passes its placing and turns by; whatever then moves one of its parts, or what
// they hang from, is put right on the next frame, and so is a part swapped for another.
TEST_F(ObjectPointerLayerTest, AnIconAtRestIsPutRightAfterAnyChangeToItsParts) {
  struct Case {
    const char* what;
    // Takes the overlay and icon as arguments because the table is filled before either exists.
    std::function<void(ObjectPointerLayer&, ObjectIcon&)> change;
  };
  const Case cases[] = {
      {"nothing", [](ObjectPointerLayer&, ObjectIcon&) {}},
      {"the icon was moved",
       [](ObjectPointerLayer&, ObjectIcon& icon) {
         icon.transform()->SetPosition({7, 7, 0});
       }},
      {"the overlay moved",
       [](ObjectPointerLayer& overlay, ObjectIcon&) {
         overlay.transform()->SetPosition({30, -20, 0});
       }},
      {"the teardrop was turned",
       [](ObjectPointerLayer&, ObjectIcon& icon) {
         icon.teardropImage->transform()->SetLocalEulerAngles({0, 0, 123});
       }},
      {"the symbols were turned",
       [](ObjectPointerLayer&, ObjectIcon& icon) {
         icon.interactionTypeIconsContainer->transform()->SetLocalEulerAngles({0, 0, 45});
       }},
      {"the teardrop was moved out and back",
       [](ObjectPointerLayer&, ObjectIcon& icon) {
         engine::Transform* teardrop = icon.teardropImage->transform();
         teardrop->SetParent(nullptr);
         teardrop->SetLocalEulerAngles({0, 0, 90});
         // False keeps the local turn, so the teardrop is back under the same parent with its
         // angle changed to 90; looking at the parent alone would miss it.
         teardrop->SetParent(icon.transform(), false);
       }},
      {"the teardrop swapped for a new one",
       [](ObjectPointerLayer&, ObjectIcon& icon) {
         // The new teardrop begins at 60 and has never been turned by the icon, so a turn
         // remembered from the old one must not count for it.
         engine::GameObject* other = engine::CreateGameObject("Other", icon.transform());
         other->transform()->SetLocalEulerAngles({0, 0, 60});
         icon.teardropImage = other->AddComponent<engine::Image>();
       }},
  };
  ObjectPointerLayer* overlay = MakeOverlay();
  ObjectToPointTo* marker = Marker("Lever", EObjectInteractionType::TAP, {1, 1, 0});
  overlay->OnShow();
  ObjectIcon* icon = IconOf(overlay, marker);
  ASSERT_NE(icon, nullptr);
  for (const Case& c : cases) {  // the swap last: it keeps the new teardrop
    SCOPED_TRACE(c.what);
    platform.RunFrames(3);  // placed, then at rest
    c.change(*overlay, *icon);
    platform.RunFrames(1);
    engine::Transform* target = marker->transform();
    ExpectIconOver(icon, target);
  }
}

TEST(ObjectIconAngle, IsSignedFromUpAndZeroForNoDirection) {
  // No direction gives zero instead of an arbitrary angle. Right is -90, left +90 and down 180,
  // whatever the length: (0, -2) counts like (0, -1). A vector as tiny as 1e-20 is taken as no
  // direction, though by its ratio it would give -45.
  EXPECT_EQ(ObjectIcon::TeardropAngle({0, 0}), 0.f);
  EXPECT_EQ(ObjectIcon::TeardropAngle({0, 1}), 0.f);
  EXPECT_FLOAT_EQ(ObjectIcon::TeardropAngle({1, 0}), -90.f);
  EXPECT_FLOAT_EQ(ObjectIcon::TeardropAngle({-1, 0}), 90.f);
  EXPECT_FLOAT_EQ(ObjectIcon::TeardropAngle({0, -2}), 180.f);
  EXPECT_FLOAT_EQ(ObjectIcon::TeardropAngle({1e-20f, 1e-20f}), 0.f);
}

TEST_F(ObjectPointerLayerTest, WithoutAMainCameraIconsHideUntilOneComes) {
  // Takes away the CMCamera that makes this the main camera; the camera component itself stays.
  engine::DestroyImmediate(sceneCamera->gameObject()->GetComponent<CMCamera>());
  ObjectPointerLayer* overlay = MakeOverlay();
  ObjectToPointTo* a = Marker("Lever", EObjectInteractionType::TAP, {3, 0, 0});
  overlay->OnShow();
  platform.RunFrames(1);
  ObjectIcon* icon = IconOf(overlay, a);
  EXPECT_TRUE(icon->gameObject()->activeSelf());  // it still follows its marker
  // The images are switched off rather than the object, and the icon stays where it was made, as
  // nothing can be projected.
  EXPECT_FALSE(icon->teardropImage->enabled());
  EXPECT_FALSE(icon->interactionIcons[0].iconImage->enabled());
  EXPECT_EQ(icon->transform()->position(), engine::Vector3(0, 0, 0));

  sceneCamera->gameObject()->AddComponent<CMCamera>();  // the director registers one
  platform.RunFrames(1);
  EXPECT_TRUE(icon->teardropImage->enabled());
  // The marker is at x = 3, right of the camera's axis, so the icon belongs right of the centre at
  // 500.
  EXPECT_GT(icon->transform()->position().x, 500.f);
}

TEST_F(ObjectPointerLayerTest, HidingKeepsTheMarkersAndTheNextOverlayMakesTheirIcons) {
  ObjectPointerLayer* overlay = MakeOverlay();
  ObjectToPointTo* a = Marker("Lever", EObjectInteractionType::TAP);
  overlay->OnShow();
  EXPECT_TRUE(overlay->IsVisible());
  overlay->OnHide();
  EXPECT_TRUE(overlay->isHiding);
  platform.RunFrames(2);
  EXPECT_FALSE(overlay->IsVisible());
  // The icon is off with its overlay while its link to the marker remains, so the next show needs
  // no new registration.
  EXPECT_FALSE(IconOf(overlay, a)->gameObject()->activeInHierarchy());
  overlay->OnShow();
  EXPECT_FALSE(overlay->isHiding);
  EXPECT_TRUE(IconOf(overlay, a)->gameObject()->activeInHierarchy());

  // Destroying the canvas takes the overlay and its icons along, but the list of markers is static
  // and survives, so the next overlay makes an icon for Lever without the marker being enabled
  // again.
  engine::Destroy(overlay->transform()->parent()->gameObject());
  platform.RunFrames(1);
  EXPECT_EQ(ObjectPointerLayer::Instance(), nullptr);
  EXPECT_EQ(ObjectPointerLayer::objectTotrack().size(), 1u);
  ObjectPointerLayer* next = MakeOverlay();
  EXPECT_EQ(ObjectPointerLayer::Instance(), next);
  EXPECT_NE(IconOf(next, a), nullptr);
}
