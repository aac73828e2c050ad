// The cheering audience: a grid of child spectators built at start-up from template objects,
// shown through the first-start intro, during questions-and-answers sequences and in the
// level-complete celebration, each spectator with an effect beside it.
#pragma once

#include <memory>
#include <vector>

#include "core/mono_singleton.h"
#include "engine/gameobject.h"
#include "engine/object.h"
#include "engine/world.h"

class AudienceController : public MonoSingleton<AudienceController> {
 public:
  // Every spectator at `intensity` (kept within 0..1), shown, with the effects on or off.
  void ShowAudience(float intensity, bool playFx);
  void HideAudience();
  void SetKidsEnabled(bool enabled);
  void SetEffectsEnabled(bool enabled);
  void SetKidsIntensity(float intensity);
  // The template for a seat: the templates come from a shuffled bag that is refilled in a new
  // order at seat 0 and every multiple of the template count. None for an empty list.
  const engine::Template* GetAudienceKid(int position);
  const engine::Template* GetAudienceFX(int position);
  // Builds "Instances" with one "Spectator<row>x<seat>" per seat, each holding a spectator and
  // an effect. Without templates for a grid that has seats it logs an error and builds nothing.
  void CreateAudience();
  // Each bag holds 0 .. count - 1 of its template list.
  void FillSequentialBlock();
  void OnIntroStart();
  void OnIntroFinish();

  // Editor data.
  std::vector<std::shared_ptr<const engine::Template>> audience;
  std::vector<std::shared_ptr<const engine::Template>> audienceFX;
  int rows = 0;
  int seatsPerRow = 0;
  float rowSpacing = 0.f;   // local z between rows
  float seatSpacing = 0.f;  // local x between seats
  float disableFXInIntroAtTime = 0.f;

  // Run time.
  std::vector<int> randomKidsBlock;
  std::vector<int> randomFxBlock;
  std::vector<engine::Ref<engine::GameObject>> kidsInstances;
  std::vector<engine::Ref<engine::GameObject>> fxInstances;
  bool areKidsEnabled = false;
  bool areEffectsEnabled = false;

 protected:
  // The audience belongs to its scene.
  bool ShouldPersistOnLoad() const override { return false; }
  void Init() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

 private:
  const engine::Template* FromBag(const std::vector<std::shared_ptr<const engine::Template>>& list,
                                  std::vector<int>& bag, int position);
};
