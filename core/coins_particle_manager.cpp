#include "core/coins_particle_manager.h"

#include "core/component_provider.h"
#include "core/game_object_extensions.h"
#include "core/reward_widgets.h"
#include "engine/log.h"

namespace {

void SwitchOverlayCamera(bool on) {
  if (engine::Camera* above = ComponentProvider::AboveCamera()) above->SetEnabled(on);
}

}  // namespace

void CoinsParticleManager::Init() { SwitchOverlayCamera(false); }

void CoinsParticleManager::BurstCoinsFromPosition(engine::Camera* camera,
                                                  engine::Vector3 objectPos) {
  engine::Camera* above = ComponentProvider::AboveCamera();
  // Checked before the overlay camera goes on: no burst means no delayed switch-off either.
  if (!camera || !above) {
    engine::Log::Error("CoinsParticleManager: No camera to burst coins from.");
    return;
  }
  SwitchOverlayCamera(true);
  engine::Vector3 screen = camera->WorldToScreenPoint(objectPos);
  engine::Vector3 world = GameObjectExtensions::GetScreenToWorldPosition(
      gameObject(), above, engine::Vector2(screen.x, screen.y));
  if (CoinBurst* burst = coinsFromTransform.get()) burst->Burst(world);
  // Earlier scheduled calls stay: the first of them switches the camera off.
  Invoke("DisableCamera", 5.f, &CoinsParticleManager::DisableCamera);
}

void CoinsParticleManager::BurstCoinsOnCorner() {
  if (CoinBurst* burst = coinsOnCorner.get()) burst->Burst();
}

void CoinsParticleManager::DisableCamera() { SwitchOverlayCamera(false); }
