/*
 * Ties the rig's clip events, voice and outfit meshes together. Two animation events are
 * registered by name and passed on, id unchanged, as attach and detach callbacks. The head
 * follower swaps the lip sync's audio source, keeps the earlier one and gives it back when
 * destroyed; it looks the rig up anew on each call and does nothing while none is registered. The
 * mesh components rewrite a bone list once at Start, or count frames in Update.
 */
#include "presentation/character_object_rig.h"

#include <map>

#include "engine/animator.h"
#include "engine/gameobject.h"
#include "engine/lip_sync.h"
#include "engine/log.h"
#include "engine/transform.h"
#include "presentation/character_anim_globals.h"
#include "presentation/character_object.h"

using CharacterAnimationGlobals::CharacterAnimGlobals;
using CharacterAnimationGlobals::ECharConnectionPoint;

// --- CharacterAnimationEventForwarder

void CharacterAnimationEventForwarder::Awake() {
  engine::AnimationEventRegistry::Register(
      this, "GrabInventoryItem", [this](const std::string& id) { GrabInventoryItem(id); });
  engine::AnimationEventRegistry::Register(
      this, "RetractInventoryItem", [this](const std::string& id) { RetractInventoryItem(id); });
}

void CharacterAnimationEventForwarder::GrabInventoryItem(const std::string& attachEventId) {
  CharacterAnimGlobals::OnAttachItem().Raise(attachEventId);
}

void CharacterAnimationEventForwarder::RetractInventoryItem(const std::string& attachEventId) {
  CharacterAnimGlobals::OnDetachItem().Raise(attachEventId);
}

// --- QuorinHeadFollower

void QuorinHeadFollower::Awake() {
  // Without a rig yet, this is skipped and Update tries again, so the follower and the rig may
  // wake in either order.
  if (CharacterAnimGlobals::CharacterObject() && !oldAudioSource) Lend();
}

void QuorinHeadFollower::Lend() {
  CharacterObject* rig = CharacterAnimGlobals::CharacterObject();
  if (!rig) return;
  auto* lipSync = rig->GetComponent<engine::LipSync>();
  if (!lipSync) return;
  // Must be read before the swap below; afterwards it would yield the follower's own source, and
  // OnDestroy would have nothing earlier to restore.
  oldAudioSource = engine::Ref<engine::AudioSource>(lipSync->audioSource());
  lipSync->SetAudioSource(GetComponent<engine::AudioSource>());
}

void QuorinHeadFollower::Update() {
  CharacterObject* rig = CharacterAnimGlobals::CharacterObject();
  if (!rig) return;
  if (!oldAudioSource) Lend();
  for (auto& location : rig->ConnectionLocations) {
    if (location.ConnectionType != ECharConnectionPoint::NECK) continue;
    if (engine::GameObject* neck = location.ConnectionJoint.get())
      transform()->SetPosition(neck->transform()->position());
    break;
  }
}

void QuorinHeadFollower::OnDestroy() {
  CharacterObject* rig = CharacterAnimGlobals::CharacterObject();
  if (!rig) return;
  if (auto* lipSync = rig->GetComponent<engine::LipSync>())
    lipSync->SetAudioSource(oldAudioSource.get());
}

// --- ShareRig

void ShareRig::Start() {
  auto* own = GetComponent<engine::SkinnedMeshRenderer>();
  engine::SkinnedMeshRenderer* target = targetRig.get();
  if (!own || !target) {
    engine::Log::Error("ShareRig: Missing skinned mesh renderer on [" + name() +
                       "]. Cannot share the rig.");
    return;
  }
  std::map<std::string, engine::Transform*, std::less<>> byName;
  // emplace keeps the first bone of a repeated name; later duplicates are ignored.
  for (engine::Transform* bone : target->bones())
    if (bone) byName.emplace(bone->gameObject()->name(), bone);
  // Skin weights refer to bones by slot, so entries are replaced in place, keeping order and
  // length.
  std::vector<engine::Transform*> bones = own->bones();
  for (auto& bone : bones) {
    if (!bone) continue;  // an empty slot stays empty
    auto it = byName.find(bone->gameObject()->name());
    if (it == byName.end()) {
      // Outside the editor there is nothing to pause; the slot is left empty.
      engine::Log::Error("failed to get bone: " + bone->gameObject()->name());
      bone = nullptr;
      continue;
    }
    bone = it->second;
  }
  own->SetBones(bones);
}

// --- SwapTrousers

void SwapTrousers::Start() {
  rend = engine::Ref<engine::SkinnedMeshRenderer>(GetComponent<engine::SkinnedMeshRenderer>());
}

void SwapTrousers::Update() {
  if (meshes.empty()) return;  // nothing to cycle through
  // From 0, count reaches 19 after 19 updates; the 20th swaps the mesh.
  if (count == 19) {
    const int n = static_cast<int>(meshes.size());
    // Stays within 0 to n - 1 even from a negative index: with 3 meshes, 2 wraps to 0, while -5
    // gives -1, then 2.
    index = ((index + 1) % n + n) % n;
    if (rend) rend->SetSharedMesh(meshes[index]);
    count = 0;
    return;
  }
  ++count;
}
