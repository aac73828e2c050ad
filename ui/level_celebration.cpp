/*
 * Keeps the reward bookkeeping and scene claims for the celebrations and gives them access to the
 * music, the mixer, the guide's animators and the hooked rooms. Hooks and claims sit in
 * function-local statics shared by all callers. Absent managers, animators or hook entries turn a
 * call into a no-op or a default answer, so callers need no checks of their own.
 */
#include "ui/level_celebration.h"

#include <vector>

#include "core/events/event_manager.h"
#include "core/events/payload_readers.h"
#include "core/level_stars.h"
#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "presentation/audio_manager.h"
#include "presentation/background_music.h"
#include "presentation/character_anim_globals.h"
#include "presentation/quorin_animation_manager.h"

CelebratedLevel::CelebratedLevel(Level* level) {
  // A null level leaves the defaults: number 0, hadLevel false.
  if (!level) return;
  hadLevel_ = true;
  level_ = level;
  life_ = engine::Ref<engine::Object>(PayloadReaders::LevelObject(level));
  number_ = PayloadReaders::LevelNumber(level);
}

// Replaces the amounts, it does not add to them: 50 unpaid coins followed by a call with 30 leave
// 30 owed. Settle the earlier completion first.
void OwedReward::Owe(const std::string& activity, int level, int coinsEarned, int starsEarned) {
  coinsOwed = true;
  starsOwed = true;
  coins = coinsEarned;
  stars = starsEarned;
  activityType = activity;
  levelNumber = level;
}

void OwedReward::PayCoins() {
  if (!coinsOwed) return;
  // Cleared before the event, so a listener that leads back here finds nothing owed and cannot pay
  // twice.
  coinsOwed = false;
  EventManager::PlayerEvents().AddCoins(coins);
}

void OwedReward::StoreStars() {
  if (!starsOwed) return;
  starsOwed = false;
  LevelStars::StoreIfBetter(activityType, levelNumber, stars);
}

namespace {

LevelCelebrationHooks& Hooks() {
  // constinit makes the empty table ready before any dynamic initialiser runs, so other files may
  // install hooks during start-up in any order.
  static constinit LevelCelebrationHooks hooks;
  return hooks;
}

std::vector<engine::Ref<engine::Component>>& Claims() {
  static std::vector<engine::Ref<engine::Component>> claims;
  return claims;
}

}  // namespace

void LevelCelebration::SetHooks(const LevelCelebrationHooks& hooks) { Hooks() = hooks; }

bool LevelCelebration::RelativityPose(engine::Vector3& position, engine::Quaternion& facing) {
  // Without the hook both outputs stay as the caller left them; use them only on true.
  return Hooks().relativityPose && Hooks().relativityPose(position, facing);
}

bool LevelCelebration::RestartBalloon() {
  return Hooks().restartBalloon && Hooks().restartBalloon();
}

bool LevelCelebration::RestartPendulum() {
  return Hooks().restartPendulum && Hooks().restartPendulum();
}

void LevelCelebration::ShowRatePrompt(bool withoutDelays) {
  if (Hooks().showRatePrompt) Hooks().showRatePrompt(withoutDelays);
}

bool LevelCelebration::Claim(engine::Component* celebration, const std::string& typeName) {
  auto& claims = Claims();
  // Claims are not released by hand: a destroyed celebration drops out here and frees its scene.
  // The loop below also relies on this, as it dereferences each claim.
  std::erase_if(claims, [](const engine::Ref<engine::Component>& c) { return !c.IsAlive(); });
  engine::Scene* scene = celebration->gameObject()->scene();
  for (const auto& claim : claims) {
    if (claim->gameObject()->scene() != scene) continue;
    engine::Log::Error(typeName + ": a level-complete celebration is already in scene [" +
                       (scene ? scene->name() : std::string()) + "] (" +
                       claim->gameObject()->name() + "). This one stays passive.");
    return false;
  }
  claims.emplace_back(celebration);
  return true;
}

bool LevelCelebration::IsQuorinIdle() {
  // No manager counts as idle, so a wait on this answer cannot hang without a guide.
  return !QuorinAnimationManager::Exists() || QuorinAnimationManager::Instance()->IsIdle();
}

void LevelCelebration::SetRootMotion(bool on) {
  if (engine::Animator* body = CharacterAnimationGlobals::CharacterAnimGlobals::CharAnimator())
    body->SetApplyRootMotion(on);
  if (engine::Animator* head = CharacterAnimationGlobals::CharacterAnimGlobals::HeadAnimator())
    head->SetApplyRootMotion(on);
}

float LevelCelebration::RaiseMusicForCelebration() {
  float previous = 1.f;
  if (BackgroundMusic::Exists()) {
    BackgroundMusic* music = BackgroundMusic::Instance();
    music->ResumeBGMusic();
    // Read before the volume is raised, so the caller can restore it later; without music the
    // answer stays 1.
    previous = music->targetVolume;
    music->SetBackgroundMusicVolume(1.f);
  }
  FadeBackgroundGroup(CELEBRATION_BACKGROUND_LEVEL);
  return previous;
}

void LevelCelebration::SetMusicVolume(float volume) {
  if (BackgroundMusic::Exists()) BackgroundMusic::Instance()->SetBackgroundMusicVolume(volume);
}

void LevelCelebration::FadeBackgroundGroup(float level) {
  if (AudioManager::Exists())
    AudioManager::Instance()->ChangeMixerGroupVolumeDecimal(BACKGROUND_GROUP, level, false);
}

void LevelCelebration::PlayDefaultMusic() {
  if (BackgroundMusic::Exists()) BackgroundMusic::Instance()->PlayDefaultBackgroundMusic();
}
