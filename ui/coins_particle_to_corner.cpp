/*
 * Finds the tagged camera and gives Launch a function that computes the flight's goal, a world
 * position for a point near the screen's top-right corner.
 */
#include "ui/coins_particle_to_corner.h"

#include "core/component_provider.h"
#include "core/game_object_extensions.h"
#include "engine/input.h"
#include "engine/log.h"

void CoinsParticleToCorner::MoveParticle() {
  engine::Camera* camera = ComponentProvider::GetCameraByTag(cameraTag);
  if (!camera) {
    engine::Log::Error("Camera with tag " + cameraTag + " not found");
    return;
  }
  Launch([this, camera] {
    // On a 1920 by 1080 screen, offsets of 100 and 50 give (1820, 1030).
    engine::Vector2 corner(static_cast<float>(engine::Screen::width()) - xOffset,
                           static_cast<float>(engine::Screen::height()) - yOffset);
    return GameObjectExtensions::GetScreenToWorldPosition(gameObject(), camera, corner);
  });
}
