/*
 * Keeps one run-wide list of particle systems and plays all of them on request. Each component
 * adds its object's system when it starts and takes it out when destroyed, while a play also drops
 * entries whose system is gone.
 */
#include "ui/level_complete_particle.h"

#include <algorithm>

#include "engine/random.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"

std::vector<engine::Ref<engine::ParticleSystem>>& LevelCompleteParticle::levelCompleteParticles() {
  static std::vector<engine::Ref<engine::ParticleSystem>> list;
  // The list lives for the whole run; a new world is a new run.
  static const bool reset = (engine::World::AddResetHook([] { list.clear(); }), true);
  (void)reset;
  return list;
}

void LevelCompleteParticle::Start() {
  levelCompleteparticleSystem = GetComponent<engine::ParticleSystem>();
  if (!levelCompleteparticleSystem) return;
  auto& list = levelCompleteParticles();
  // The search keeps a system from being listed, and so played, twice.
  if (std::find(list.begin(), list.end(), levelCompleteparticleSystem) == list.end())
    list.push_back(levelCompleteparticleSystem);
}

void LevelCompleteParticle::OnDestroy() {
  if (!levelCompleteparticleSystem) return;
  std::erase(levelCompleteParticles(), levelCompleteparticleSystem);
}

void LevelCompleteParticle::PlayLevelCompleteParticles() {
  auto& list = levelCompleteParticles();
  // Walking from the back keeps the indices still to come valid when an entry is erased, and the
  // test before the decrement ends an empty list at once.
  for (size_t i = list.size(); i-- > 0;) {
    engine::ParticleSystem* particles = list[i].get();
    if (!particles) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (AudioManager::Exists())
      AudioManager::Instance()->PlaySfx("Pop", {}, engine::Random::Value() * 0.2f);
    particles->Play();
  }
}
