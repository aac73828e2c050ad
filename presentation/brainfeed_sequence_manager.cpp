/*
 * Runs the feeding sequence as named, timed steps around one animation on the guide's queue.
 * PlayBrainfeedSequence schedules StartBrainfeedAnim, which shows the ring, plays the sounds,
 * queues the animation and schedules the coin burst. The animation ends either through its
 * callback or when Update finds that the guide no longer holds it. Both ways lead to
 * OnBrainFeedAnimComplete, which schedules the caller's completion and the hiding of the ring;
 * pendingAnims_ links the two.
 */
#include "presentation/brainfeed_sequence_manager.h"

#include <string_view>

#include "core/coins_particle_manager.h"
#include "core/component_provider.h"
#include "core/events/event_manager.h"
#include "core/globals.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "presentation/audio_manager.h"
#include "presentation/character_anim_globals.h"
#include "presentation/character_object.h"
#include "presentation/plexus_ring_ref.h"
#include "presentation/quorin_animation_manager.h"
#include "presentation/sound_trigger_props.h"

namespace {

// Constant-initialised, so an install from another file's static initialiser always sticks.
BrainfeedSequenceManager::CoinDisplayShower coinDisplayShower = nullptr;

// The size is compared first because the subtraction would wrap for a shorter text and substr
// would then throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

void PlaySound(const char* id, float delay = 0.f) {
  if (AudioManager::Exists()) AudioManager::Instance()->PlaySfx(id, {}, delay);
}

}  // namespace

void BrainfeedSequenceManager::SetCoinDisplayShower(CoinDisplayShower shower) {
  coinDisplayShower = shower;
}

void BrainfeedSequenceManager::OnEnable() {
  EventManager::SoundEvents().PlayPropSoundEvent.Add(this,
                                                     &BrainfeedSequenceManager::OnSoundRequested);
}

void BrainfeedSequenceManager::OnDisable() {
  EventManager::SoundEvents().PlayPropSoundEvent.Remove(
      this, &BrainfeedSequenceManager::OnSoundRequested);
}

void BrainfeedSequenceManager::OnSoundRequested(const std::string& audio, float delay) {
  (void)delay;
  if (audio == ToString(SoundShared::Levitation)) PlaySound("Propulsion");
}

void BrainfeedSequenceManager::PlayBrainfeedSequence(int amount, Completion onComplete) {
  brainfeedAmount = amount;
  CancelInvoke("StartBrainfeedAnim");
  CancelInvoke("ShowParticleTrail");
  // Without this, the timer of an earlier sequence could hide the ring while the new one is
  // showing it.
  CancelInvoke("TurnOffPlexusParticles");
  onBrainfeedFinished = std::move(onComplete);
  Invoke("StartBrainfeedAnim", animStartDelay, &BrainfeedSequenceManager::StartBrainfeedAnim);
}

std::string BrainfeedSequenceManager::FanfareFor(int amount) {
  const auto& table = Globals::SYN_THRESHOLDS;
  if (table.empty()) return "";
  // The table must be in ascending order. A threshold has to be exceeded, not just reached: with
  // steps at 0, 10 and 50, an amount of 10 stays on the first step and 11 takes the second. An
  // amount below the first threshold still gets the first entry.
  size_t index = 0;
  while (index + 1 < table.size() && table[index + 1].first < amount) ++index;
  return table[index].second;
}

void BrainfeedSequenceManager::StartBrainfeedAnim() {
  using CharacterAnimationGlobals::CharacterAnimGlobals;
  if (PlexusRingRef::Exists()) {
    PlexusRingRef* ring = PlexusRingRef::Instance();
    ring->ShowAwardRing();
    PlaySound("LevitationFX", 1.f);
    // Without a character the ring is still shown, at the place where it already stands.
    if (CharacterObject* character = CharacterAnimGlobals::CharacterObject()) {
      ring->transform()->SetPosition(character->transform()->position());
      ring->transform()->SetRotation(character->transform()->rotation());
    }
  }
  const std::string fanfare = FanfareFor(brainfeedAmount);
  if (!fanfare.empty()) PlaySound(fanfare.c_str());

  if (QuorinAnimationManager::Exists()) {
    QuorinAnimationManager* guide = QuorinAnimationManager::Instance();
    guide->ForceToIdle();
    guide->QueueAnimation(BRAINFEED_ANIM, Completion(this, [this] {
                            // Update may have counted this animation off already, so the test
                            // keeps the count from going below zero.
                            if (pendingAnims_ > 0) SetPendingAnims(pendingAnims_ - 1);
                            OnBrainFeedAnimComplete();
                          }));
  }
  // Counted even when nothing could be queued: the next frame finds it gone and ends the
  // sequence, so the caller is never left waiting.
  SetPendingAnims(pendingAnims_ + 1);

  if (coinDisplayShower) coinDisplayShower();
  // Counted from this step and not from the request: with the default delays the coins burst 0.5 +
  // 0.9 = 1.4 seconds after PlayBrainfeedSequence.
  Invoke("ShowParticleTrail", particleTrailStartDelay,
         &BrainfeedSequenceManager::ShowParticleTrail);
}

int BrainfeedSequenceManager::HeldBrainfeedAnims() {
  if (!QuorinAnimationManager::Exists()) return 0;
  const QuorinAnimationManager* guide = QuorinAnimationManager::Instance();
  int held = 0;
  // Ids are compared by their ending, so an id with something in front of the animation's name
  // counts as well.
  if (guide->animEventInProgress && EndsWith(guide->animEventInProgress->EventId, BRAINFEED_ANIM))
    ++held;
  for (const auto& queued : guide->animationQueue)
    if (queued && EndsWith(queued->EventId, BRAINFEED_ANIM)) ++held;
  return held;
}

BrainfeedSequenceManager::BrainfeedSequenceManager() {
  // Nothing to watch until a feeding animation is queued.
  SetUpdateQuiet(true);
}

// The count and the quiet flag change together here. Setting pendingAnims_ directly could leave
// Update asleep with an animation still to watch.
void BrainfeedSequenceManager::SetPendingAnims(int count) {
  pendingAnims_ = count;
  SetUpdateQuiet(count == 0);
}

void BrainfeedSequenceManager::Update() {
  // A feeding animation taken off the guide's queue (cleared, or never queued for want of a
  // character) completes nothing: end its sequence as if it had played.
  if (pendingAnims_ == 0) return;
  const int held = HeldBrainfeedAnims();
  // Each missing animation ends one sequence: with two pending and one held, the loop runs once.
  // The held count stays valid meanwhile, since the completion step only schedules calls.
  while (pendingAnims_ > held) {
    SetPendingAnims(pendingAnims_ - 1);
    engine::Log::Warning(std::string("BrainfeedSequenceManager: [") + BRAINFEED_ANIM +
                         "] left the guide's queue without completing. Ending the sequence.");
    OnBrainFeedAnimComplete();
  }
}

void BrainfeedSequenceManager::ShowParticleTrail() {
  using CharacterAnimationGlobals::CharacterAnimGlobals;
  using CharacterAnimationGlobals::ECharConnectionPoint;
  // Stays at zero, and the coins burst from there, when there is no character, no crown entry or
  // no joint left on it.
  engine::Vector3 crown = engine::Vector3::zero();
  if (CharacterObject* character = CharacterAnimGlobals::CharacterObject()) {
    for (const auto& location : character->ConnectionLocations) {
      if (location.ConnectionType != ECharConnectionPoint::CROWN) continue;
      if (engine::GameObject* joint = location.ConnectionJoint.get())
        crown = joint->transform()->position();
      // Only the first crown entry is considered, even if its joint is gone.
      break;
    }
  }
  if (CoinsParticleManager* coins = CoinsParticleManager::Instance())
    coins->BurstCoinsFromPosition(ComponentProvider::Camera(), crown);
  PlaySound("BrainFeed");
}

void BrainfeedSequenceManager::OnBrainFeedAnimComplete() {
  // The ring outlasts the completion by a second. If the completion starts a new sequence, that
  // request cancels this timer and the ring is left on.
  Invoke("TurnOffPlexusParticles", 2.f, &BrainfeedSequenceManager::TurnOffPlexusParticles);
  Invoke("OnFinish", 1.f, &BrainfeedSequenceManager::OnFinish);
}

void BrainfeedSequenceManager::OnFinish() {
  // Taken out first: the completion may start a new request with a completion of its own.
  Completion finished = std::move(onBrainfeedFinished);
  // A moved-from callback is not sure to be empty, so it is cleared explicitly to prevent a second
  // call.
  onBrainfeedFinished.Reset();
  finished.Invoke();
}

void BrainfeedSequenceManager::TurnOffPlexusParticles() {
  if (PlexusRingRef::Exists()) PlexusRingRef::Instance()->HideAwardRing();
}
