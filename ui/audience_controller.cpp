/*
 * Builds a grid of spectators, each with an effect at its seat, and afterwards switches those
 * instances on and off. Init fills the index bags before it creates the grid, because each seat
 * draws its templates through them. The intro-started event shows everything at full intensity and
 * the game-started event hides it again. In between, Update switches the effects alone off once
 * the intro clock reaches disableFXInIntroAtTime.
 */
#include "ui/audience_controller.h"

#include <string>

#include "core/events/event_manager.h"
#include "core/list_extensions.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/transform.h"
#include "ui/cheering_behaviour.h"
#include "ui/intro_manager.h"

void AudienceController::Init() {
  MonoSingleton::Init();
  FillSequentialBlock();
  CreateAudience();
}

void AudienceController::FillSequentialBlock() {
  randomKidsBlock.clear();
  for (int i = 0; i < static_cast<int>(audience.size()); ++i) randomKidsBlock.push_back(i);
  randomFxBlock.clear();
  for (int i = 0; i < static_cast<int>(audienceFX.size()); ++i) randomFxBlock.push_back(i);
}

void AudienceController::CreateAudience() {
  // A grid without seats passes even with no templates: the loops below then create nothing under
  // the holder.
  if (rows > 0 && seatsPerRow > 0 && (audience.empty() || audienceFX.empty())) {
    // Seats are filled by taking the seat number modulo the template count.
    engine::Log::Error(
        "AudienceController: Unable to create the audience. It needs spectator and effect "
        "templates, but has " +
        std::to_string(audience.size()) + " and " + std::to_string(audienceFX.size()) + ".");
    return;
  }
  engine::GameObject* instances = engine::CreateGameObject("Instances", transform());
  for (int r = 0; r < rows; ++r) {
    for (int s = 0; s < seatsPerRow; ++s) {
      engine::GameObject* seat = engine::CreateGameObject(
          "Spectator" + std::to_string(r) + "x" + std::to_string(s), instances->transform());
      engine::Transform* t = seat->transform();
      t->SetLocalPosition(engine::Vector3::zero());
      t->SetLocalRotation(engine::Quaternion::identity());
      // With seatSpacing 2 and rowSpacing 3, seat 1 of row 2 has the offset (2, 0, 6) before it is
      // turned by the seat's orientation.
      t->Translate(t->TransformDirection({seatSpacing * s, 0.f, rowSpacing * r}));
      // The seat number within the row is passed, not a running number, so each row starts at
      // position 0 and with a new shuffle.
      if (const engine::Template* kid = GetAudienceKid(s))
        kidsInstances.emplace_back(engine::World::Get().Instantiate(*kid, t));
      if (const engine::Template* fx = GetAudienceFX(s))
        fxInstances.emplace_back(engine::World::Get().Instantiate(*fx, t));
    }
  }
  areKidsEnabled = true;
  areEffectsEnabled = true;
}

// With 3 templates, positions 0, 3 and 6 shuffle the bag, so positions 0 to 2 use each template
// once. Positions 2 and 3 may still get the same one, as they belong to different shuffles.
// `position` must not be negative, since it becomes an index.
const engine::Template* AudienceController::FromBag(
    const std::vector<std::shared_ptr<const engine::Template>>& list, std::vector<int>& bag,
    int position) {
  // A bag whose size differs from its list, as when templates are added after FillSequentialBlock,
  // gives no template instead of a wrong index.
  if (list.empty() || bag.size() != list.size()) return nullptr;
  const int i = position % static_cast<int>(list.size());
  if (i == 0) ListExtensions::Shuffle(bag);
  return list[static_cast<size_t>(bag[static_cast<size_t>(i)])].get();
}

const engine::Template* AudienceController::GetAudienceKid(int position) {
  return FromBag(audience, randomKidsBlock, position);
}

const engine::Template* AudienceController::GetAudienceFX(int position) {
  return FromBag(audienceFX, randomFxBlock, position);
}

void AudienceController::OnEnable() {
  EventManager::GameEvents().IntroStartedEvent.Add(this, &AudienceController::OnIntroStart);
  EventManager::GameEvents().GameStartedEvent.Add(this, &AudienceController::OnIntroFinish);
}

void AudienceController::OnDisable() {
  EventManager::GameEvents().IntroStartedEvent.Remove(this, &AudienceController::OnIntroStart);
  EventManager::GameEvents().GameStartedEvent.Remove(this, &AudienceController::OnIntroFinish);
}

void AudienceController::Start() {
  // The instances are descendants of this object, so they vanish with it when the intro is
  // disabled.
  if (!IntroManager::IsIntroEnabled()) gameObject()->SetActive(false);
}

void AudienceController::Update() {
  // areEffectsEnabled keeps the switch-off from repeating each frame. Effects switched on again
  // later in the same intro go off at the next update.
  if (IntroManager::HasDoneIntro() || !IntroManager::Exists() || !areEffectsEnabled) return;
  const IntroManager* intro = IntroManager::Instance();
  if (intro->IsIntroRunning() && intro->CurrIntroTime() >= disableFXInIntroAtTime)
    SetEffectsEnabled(false);
}

void AudienceController::ShowAudience(float intensity, bool playFx) {
  // Intensity goes first: a spectator starts a cheer as soon as it is enabled, and that cheer
  // fixes its height from the intensity it finds.
  SetKidsIntensity(engine::Mathf::Clamp01(intensity));
  SetKidsEnabled(true);
  SetEffectsEnabled(playFx);
}

void AudienceController::HideAudience() {
  SetKidsEnabled(false);
  SetEffectsEnabled(false);
}

void AudienceController::SetKidsEnabled(bool enabled) {
  areKidsEnabled = enabled;
  for (const auto& ref : kidsInstances)
    if (engine::GameObject* kid = ref.get()) kid->SetActive(enabled);
}

void AudienceController::SetEffectsEnabled(bool enabled) {
  areEffectsEnabled = enabled;
  for (const auto& ref : fxInstances)
    if (engine::GameObject* fx = ref.get()) fx->SetActive(enabled);
}

// A cheer already under way keeps its height; the new intensity counts from the next one.
void AudienceController::SetKidsIntensity(float intensity) {
  for (const auto& ref : kidsInstances)
    if (engine::GameObject* kid = ref.get())
      if (auto* cheer = kid->GetComponent<CheeringBehaviour>()) cheer->SetIntensity(intensity);
}

void AudienceController::OnIntroStart() { ShowAudience(1.f, true); }

void AudienceController::OnIntroFinish() {
  SetKidsEnabled(false);
  SetEffectsEnabled(false);
}
