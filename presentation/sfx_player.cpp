/*
 * Instantiates the pop template once per call, or logs an error when none is set.
 */
#include "presentation/sfx_player.h"

#include "engine/log.h"

void SfxPlayer::PlayPop() {
  if (!popSound || !popSound->build) {
    engine::Log::Error("SfxPlayer: popSound is not set");
    return;
  }
  engine::World::Get().Instantiate(*popSound);
}
