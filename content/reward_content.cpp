/*
 * Builds the reward pieces as game objects and hands each controller the parts it drives:
 * animators for the ring, templates for the audience and its effects, and an icon template for the
 * pointer overlay. The ring, audience and overlay follow one pattern, in which the holder is
 * switched off, its components are added and their fields filled, and only then is it switched on.
 * Keep new wiring between those two SetActive calls, so that no holder is active while half
 * filled. The templates carry builder functions that add the components to the root they are
 * given.
 */
#include "content/reward_content.h"

#include <memory>
#include <string>
#include <utility>

#include "core/globals.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/transform.h"
#include "engine/ui_widgets.h"
#include "engine/world.h"
#include "presentation/brainfeed_sequence_manager.h"
#include "presentation/plexus_ring_ref.h"
#include "ui/audience_controller.h"
#include "ui/audience_effects.h"
#include "ui/cheering_behaviour.h"
#include "ui/fade_in.h"
#include "ui/object_icon.h"
#include "ui/object_pointer_layer.h"

namespace {

// A ring effect: one looping glow.
engine::Animator* AddRing(engine::Transform* holder, const char* name) {
  // Each ring gets a controller of its own, and the ring's name goes into the clip name, so
  // "AwardFX" plays "AwardFX_glow". With a single state and no parameters, there is nothing to
  // trigger: the glow simply loops.
  auto controller = std::make_shared<engine::AnimatorController>(name);
  controller->AddState("Glow", engine::MakeClip(std::string(name) + "_glow", 2.f, true));
  auto* animator = engine::CreateGameObject(name, holder)->AddComponent<engine::Animator>();
  animator->SetController(controller);
  return animator;
}

// A child of the audience: bigger ones jump higher and take longer about it.
std::shared_ptr<const engine::Template> Spectator(const char* name, float maxJump,
                                                  float speedFactor) {
  // The two numbers are captured by value because the builder is kept in the template and runs
  // after this function has returned; a reference would dangle by then.
  return std::make_shared<const engine::Template>(
      engine::Template{name, [maxJump, speedFactor](engine::GameObject& root) {
                         root.AddComponent<engine::MeshRenderer>();
                         auto* cheer = root.AddComponent<CheeringBehaviour>();
                         cheer->interpolator = Interpolator::Smooth;
                         cheer->minJump = 0.1f;
                         cheer->maxJump = maxJump;
                         cheer->speedFactor = speedFactor;
                       }});
}

std::shared_ptr<const engine::Template> Effect(const char* name, float staticDelay) {
  return std::make_shared<const engine::Template>(
      engine::Template{name, [staticDelay](engine::GameObject& root) {
                         root.AddComponent<engine::ParticleSystem>()->duration = 1.2f;
                         // The particles run for 1.2 seconds whatever the effect; only the delay
                         // differs between effects, 1 second for the confetti and 1.5 for the
                         // streamers.
                         root.AddComponent<AudienceEffects>()->staticDelay = staticDelay;
                       }});
}

// One pointer icon: the teardrop and, counter-turned inside it, one symbol per interaction.
engine::Template PointerIcon() {
  // The builder captures nothing and creates the child objects afresh from the root it is given,
  // so every icon made from the template owns its teardrop and symbols and can turn or swap them
  // without touching another icon.
  return engine::Template{
      "ObjectPointer", [](engine::GameObject& root) {
        // The icons point; they never take a touch from what they point at.
        auto* rect = root.AddComponent<engine::UIElement>();
        rect->size = {96.f, 128.f};
        rect->raycastTarget = false;
        auto* icon = root.AddComponent<ObjectIcon>();
        auto* teardrop =
            engine::CreateGameObject("Teardrop", root.transform())->AddComponent<engine::Image>();
        teardrop->size = {96.f, 128.f};
        teardrop->raycastTarget = false;
        icon->teardropImage = teardrop;
        auto* symbols = engine::CreateGameObject("Symbols", root.transform())
                            ->AddComponent<engine::UIElement>();
        // Touches have to be turned off on every element separately, the container included; one
        // left on would catch touches meant for the object underneath.
        symbols->raycastTarget = false;
        icon->interactionTypeIconsContainer = symbols;
        // One row for each interaction that has a symbol, and the row's name becomes the child
        // object's name. An interaction type left out of this table gets no entry in
        // interactionIcons.
        const std::pair<EObjectInteractionType, const char*> kinds[] = {
            {EObjectInteractionType::TAP, "Tap"},
            {EObjectInteractionType::DRAG, "Drag"},
            {EObjectInteractionType::PRESS_AND_HOLD, "PressAndHold"},
            {EObjectInteractionType::PRESS_AND_CHARGE, "PressAndCharge"}};
        for (const auto& [kind, name] : kinds) {
          auto* image =
              engine::CreateGameObject(name, symbols->transform())->AddComponent<engine::Image>();
          image->size = {56.f, 56.f};
          image->raycastTarget = false;
          // The image is stored beside its interaction type, so the symbol can be found by type
          // and the order of the rows carries no meaning.
          icon->interactionIcons.push_back({kind, engine::Ref<engine::Image>(image)});
        }
      }};
}

}  // namespace

void AddBrainfeedSequence() {
  engine::CreateGameObject("BrainfeedSequenceManager")->AddComponent<BrainfeedSequenceManager>();
}

void AddRewardRing() {
  engine::GameObject* go = engine::CreateGameObject("PlexusRing");
  // Off until both animators are set, since the holder would otherwise be active with empty
  // references.
  go->SetActive(false);
  auto* rings = go->AddComponent<PlexusRingRef>();
  rings->awardFXAnimator = AddRing(go->transform(), "AwardFX");
  rings->armourUnlockFXAnimator = AddRing(go->transform(), "ArmourUnlockFX");
  go->SetActive(true);
}

void AddAudience() {
  engine::GameObject* go = engine::CreateGameObject("Audience");
  go->transform()->SetPosition({-5.f, -4.f, -6.f});
  go->SetActive(false);
  auto* audience = go->AddComponent<AudienceController>();
  // These are templates, not children standing in the scene: three sizes for the controller to
  // fill seats with. Two rows of five seats make ten places, so sizes have to repeat.
  audience->audience = {Spectator("Spectator_Small", 2.f, 1.f),
                        Spectator("Spectator_Medium", 2.5f, 1.1f),
                        Spectator("Spectator_Tall", 3.f, 1.2f)};
  audience->audienceFX = {Effect("Confetti_Burst", 1.f), Effect("Streamer_Burst", 1.5f)};
  audience->rows = 2;
  audience->seatsPerRow = 5;
  audience->seatSpacing = 2.f;
  audience->rowSpacing = -1.5f;
  audience->disableFXInIntroAtTime = 20.f;
  go->SetActive(true);
}

void AddPointerOverlay(engine::Transform* canvas, engine::Camera* uiCamera) {
  engine::GameObject* go = engine::CreateGameObject(Globals::MENU_OBJECT_POINTER, canvas);
  go->SetActive(false);
  go->AddComponent<engine::CanvasGroup>();
  auto* fade = go->AddComponent<FadeIn>();
  // The overlay fades with its parent menu and not by itself, 0.3 seconds each way.
  fade->DoTransitionWithParentMenu = true;
  fade->transitionTimeIn = 0.3f;
  fade->transitionTimeOut = 0.3f;
  auto* overlay = go->AddComponent<ObjectPointerLayer>();
  overlay->uiCamera = engine::Ref<engine::Camera>(uiCamera);
  overlay->objectPointerPrefab = PointerIcon();
  // The template is instantiated once under the overlay, and that live icon is kept beside the
  // prefab. The lookup that follows relies on PointerIcon putting an ObjectIcon on the root itself
  // and not on a child. This happens while the overlay is still off, so the icon does not show
  // during the wiring.
  engine::GameObject* first =
      engine::World::Get().Instantiate(overlay->objectPointerPrefab, go->transform(), true);
  overlay->objectPointerTemplate = engine::Ref<ObjectIcon>(first->GetComponent<ObjectIcon>());
  go->SetActive(true);
}
