// The small components of the character's rig: the forwarder of the body clips' prop events,
// the head follower that lends the voice its source, the skeleton sharer of outfit meshes and
// the mesh cycler.
#pragma once

#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/skinned_mesh.h"

// On the body state machine's object: hears the clip events "GrabInventoryItem" and
// "RetractInventoryItem" and raises the registry's attach and detach callbacks.
class CharacterAnimationEventForwarder : public engine::Component {
 public:
  void GrabInventoryItem(const std::string& attachEventId);
  void RetractInventoryItem(const std::string& attachEventId);

 protected:
  void Awake() override;
};

// Lends its own audio source to the rig's lip sync, so spoken clips sound from the head, and
// follows the rig's neck joint.
class QuorinHeadFollower : public engine::Component {
 public:
  // Run time: the lip sync's source before this one was lent.
  engine::Ref<engine::AudioSource> oldAudioSource;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Lend();
};

// Binds an outfit mesh to the bones of the rig it is worn on, matching bones by name.
class ShareRig : public engine::Component {
 public:
  engine::Ref<engine::SkinnedMeshRenderer> targetRig;  // editor data

 protected:
  void Start() override;
};

// Shows its meshes one after another, one every 20 frames.
class SwapTrousers : public engine::Component {
 public:
  std::vector<engine::MeshPtr> meshes;  // editor data
  int count = 0;
  int index = 0;
  engine::Ref<engine::SkinnedMeshRenderer> rend;  // taken when it starts

 protected:
  void Start() override;
  void Update() override;
};
