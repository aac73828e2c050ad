// Plays the two coin bursts of the game: coins flying from a point of the 3D scene, and coins
// flying into the screen corner. Both are drawn by the overlay camera ("AboveCamera"), which is
// switched on only around a scene-point burst.
#pragma once

#include "core/mono_singleton.h"
#include "engine/camera.h"
#include "engine/math.h"
#include "engine/object.h"

class CoinBurst;

class CoinsParticleManager : public MonoSingleton<CoinsParticleManager> {
 public:
  // Coins fly from the screen point at which `camera` sees `objectPos`.
  void BurstCoinsFromPosition(engine::Camera* camera, engine::Vector3 objectPos);
  void BurstCoinsOnCorner();
  // The delayed end of a scene-point burst.
  void DisableCamera();

  engine::Ref<CoinBurst> coinsFromTransform;
  engine::Ref<CoinBurst> coinsOnCorner;

 protected:
  void Init() override;
};
