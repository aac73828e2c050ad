#include "engine/component.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/navigation.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/skinned_mesh.h"
#include "engine/text3d.h"
#include "engine/ui.h"
#include "engine/ui_widgets.h"

using namespace engine;

namespace {

class Plain : public Component {};
class GameRenderer : public MeshRenderer {};
class GameLabel : public Label {};
class ClickableImage : public Image, public IPointerClickHandler {
  void OnPointerClick(const PointerEventData&) override {}
};
class PressableThing : public Component, public IPointerDownHandler {
  void OnPointerDown(const PointerEventData&) override {}
};

// One of every kind of component the tests ask about: engine classes with and without a kind
// bit of their own, game classes derived from them, and game classes with interfaces.
std::vector<Component*> OneOfEach(GameObject* go) {
  return {go->transform(),
          go->AddComponent<Plain>(),
          go->AddComponent<MeshRenderer>(),
          go->AddComponent<SkinnedMeshRenderer>(),
          go->AddComponent<Text3D>(),
          go->AddComponent<GameRenderer>(),
          go->AddComponent<BoxCollider>(),
          go->AddComponent<SphereCollider>(),
          go->AddComponent<CapsuleCollider>(),
          go->AddComponent<UIElement>(),
          go->AddComponent<Graphic>(),
          go->AddComponent<Image>(),
          go->AddComponent<Label>(),
          go->AddComponent<GameLabel>(),
          go->AddComponent<ClickableImage>(),
          go->AddComponent<Camera>(),
          go->AddComponent<AudioSource>(),
          go->AddComponent<NavMeshSurface>(),
          go->AddComponent<PressableThing>()};
}

// The type test must answer exactly as the checked cast, for every kind of component; where a
// class has a bit of its own, the bit is carried by every component of that class and by no
// other.
template <class T>
void ExpectCastsAgree(const std::vector<Component*>& all, const char* asked) {
  SCOPED_TRACE(asked);
  for (Component* c : all) {
    SCOPED_TRACE(c->TypeName());
    EXPECT_EQ(ComponentCast<T>(c), dynamic_cast<T*>(c));
    EXPECT_EQ(ComponentCast<T>(static_cast<const Component*>(c)),
              dynamic_cast<const T*>(static_cast<const Component*>(c)));
    if constexpr (ComponentKindOf<T>::bits != 0) {
      const bool marked = (c->kinds() & ComponentKindOf<T>::bits) != 0;
      if constexpr (ComponentKindOf<T>::exact) {
        EXPECT_EQ(marked, dynamic_cast<T*>(c) != nullptr);
      } else if (dynamic_cast<T*>(c)) {
        EXPECT_TRUE(marked);
      }
    }
  }
  EXPECT_EQ(ComponentCast<T>(static_cast<Component*>(nullptr)), nullptr);
}

// What a component saw of its destroyed neighbour from its own destruction hook.
struct SeenInOnDestroy {
  bool looked = false;
  Renderer* cast = nullptr;
  Collider* wrongCast = nullptr;
  Renderer* found = nullptr;
};

class WatchesItsNeighbour : public Component {
 public:
  Component* neighbour = nullptr;
  SeenInOnDestroy* seen = nullptr;

 protected:
  void OnDestroy() override {
    seen->looked = true;
    seen->cast = ComponentCast<Renderer>(neighbour);
    seen->wrongCast = ComponentCast<Collider>(neighbour);
    seen->found = GetComponent<Renderer>();
  }
};

}  // namespace

// Every question is asked twice and in both orders of the components: answers remembered for a
// concrete type must be the cast's too.
TEST(Component, KindTestAnswersAsTheCheckedCast) {
  World world;
  std::vector<Component*> all = OneOfEach(CreateGameObject("All"));
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    if (round == 2) std::reverse(all.begin(), all.end());
    ExpectCastsAgree<Component>(all, "Component");
    ExpectCastsAgree<Transform>(all, "Transform");
    ExpectCastsAgree<Renderer>(all, "Renderer");
    ExpectCastsAgree<MeshRenderer>(all, "MeshRenderer");
    ExpectCastsAgree<SkinnedMeshRenderer>(all, "SkinnedMeshRenderer");
    ExpectCastsAgree<Text3D>(all, "Text3D");
    ExpectCastsAgree<GameRenderer>(all, "GameRenderer");
    ExpectCastsAgree<Collider>(all, "Collider");
    ExpectCastsAgree<BoxCollider>(all, "BoxCollider");
    ExpectCastsAgree<SphereCollider>(all, "SphereCollider");
    ExpectCastsAgree<CapsuleCollider>(all, "CapsuleCollider");
    ExpectCastsAgree<UIElement>(all, "UIElement");
    ExpectCastsAgree<Graphic>(all, "Graphic");
    ExpectCastsAgree<Image>(all, "Image");
    ExpectCastsAgree<Label>(all, "Label");
    ExpectCastsAgree<GameLabel>(all, "GameLabel");
    ExpectCastsAgree<ClickableImage>(all, "ClickableImage");
    ExpectCastsAgree<Camera>(all, "Camera");
    ExpectCastsAgree<AudioSource>(all, "AudioSource");
    ExpectCastsAgree<NavMeshSurface>(all, "NavMeshSurface");
    ExpectCastsAgree<Plain>(all, "Plain");
    ExpectCastsAgree<IPointerClickHandler>(all, "IPointerClickHandler");
    ExpectCastsAgree<IPointerDownHandler>(all, "IPointerDownHandler");
  }
}

// A component whose object is being torn down is still of its type to the type test, while the
// lookups pass it by once its destruction hook has run, as they always have.
TEST(Component, ADestroyedComponentKeepsItsTypeAndIsPassedByLookups) {
  World world;
  GameObject* go = CreateGameObject("Going");
  auto* renderer = go->AddComponent<MeshRenderer>();
  auto* watcher = go->AddComponent<WatchesItsNeighbour>();
  SeenInOnDestroy seen;
  watcher->neighbour = renderer;
  watcher->seen = &seen;
  EXPECT_EQ(go->GetComponent<Renderer>(), renderer);
  DestroyImmediate(go);
  ASSERT_TRUE(seen.looked);
  EXPECT_EQ(seen.cast, renderer);
  EXPECT_EQ(seen.wrongCast, nullptr);
  EXPECT_EQ(seen.found, nullptr);
}
