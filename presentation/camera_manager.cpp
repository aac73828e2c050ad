/*
 * Keeps lists of the registered cameras, positions and transitions, and carries out camera
 * commands by looking up ids in them. The lists are shared by the whole program instead of
 * belonging to a manager instance, and a world reset empties them. A command drops the last
 * sequence before it touches a camera, and logs an error if an id leads to nothing. Spoken clips
 * reach the same commands through events: a clip's start plays a transition forward and its stop
 * plays it in reverse.
 */
#include "presentation/camera_manager.h"

#include <algorithm>
#include <utility>

#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/world.h"
#include "presentation/audio_manager.h"

namespace {

// The references do not keep list order or content in step with destruction: an entry may turn
// null before it is dropped, so each reader has to test it.
struct Registries {
  std::vector<engine::Ref<CMCamera>> cameras;
  std::vector<engine::Ref<CMTransition>> transitions;
  std::vector<engine::Ref<CMPosition>> positions;
};

// Counts every change of the registries (never reset: a new world's lists count on).
uint64_t registryChanges = 0;

// The first use creates the lists and installs the reset hook, once for the program. The hook also
// raises the change counter, since otherwise the main camera memo could outlive the lists it was
// taken from.
Registries& Registry() {
  static Registries r;
  static const bool reset = (engine::World::AddResetHook([] {
                               r = Registries{};
                               ++registryChanges;
                             }),
                             true);
  (void)reset;
  return r;
}

// Adding an item twice changes neither the list nor the counter, so the memo stays valid.
template <class T>
void Add(std::vector<engine::Ref<T>>& list, T* item) {
  for (const engine::Ref<T>& r : list)
    if (r.get() == item) return;
  list.push_back(engine::Ref<T>(item));
  ++registryChanges;
}

template <class T>
void Drop(std::vector<engine::Ref<T>>& list, const CMObject* item) {
  // Entries are compared as CMObject pointers because the caller knows the item only by that base.
  // Null entries go too, and the counter moves if anything at all was removed.
  if (std::erase_if(list, [item](const engine::Ref<T>& r) {
        return !r || static_cast<const CMObject*>(r.get()) == item;
      }))
    ++registryChanges;
}

// The main camera as last looked up. The answer depends on the list, on which of its cameras
// are gone and on their objects' names: while no registry change, destroy and rename happened
// since, it stands.
struct MainCameraMemo {
  bool valid = false;
  uint64_t registry = 0;
  uint64_t destroys = 0;
  uint64_t renames = 0;
  CMCamera* camera = nullptr;

  // The stored pointer may be used only while this is true. If the memo was taken at registry
  // count 5 and a camera is then added, the count is 6 and the next call searches again.
  bool Holds() const {
    return valid && registry == registryChanges && destroys == engine::Object::DestroyRequests() &&
           renames == engine::GameObject::Renames();
  }
};
MainCameraMemo mainCamera;

// When several live entries share an id, the one registered first wins.
template <class T>
T* Find(const std::vector<engine::Ref<T>>& list, std::string_view id) {
  for (const engine::Ref<T>& r : list)
    if (T* item = r.get(); item && item->CameraManagerId() == id) return item;
  return nullptr;
}

std::string NameOr(const engine::Component* c) { return c ? c->name() : std::string("NULL"); }

}  // namespace

void CameraManager::Init() {
  AudioManager::OnStartSpokenAudio().Add(this, &CameraManager::OnSpokenAudioStarted);
  AudioManager::OnStopSpokenAudio().Add(this, &CameraManager::OnSpokenAudioStopped);
}

// --- Registries

void CameraManager::RegisterCMObject(CMObject* cmObject) {
  // An object on its way out is refused, so that it cannot enter a list after it has been
  // unregistered.
  if (!cmObject || cmObject->IsDestroying()) return;
  Registries& r = Registry();
  switch (cmObject->CMType()) {
    case ECMObjectType::CAMERA:
      // The reported type and the real class must agree; an object for which they differ is left
      // out without a message.
      if (auto* c = dynamic_cast<CMCamera*>(cmObject)) Add(r.cameras, c);
      break;
    case ECMObjectType::POSITION:
      if (auto* p = dynamic_cast<CMPosition*>(cmObject)) Add(r.positions, p);
      break;
    case ECMObjectType::TRANSITION:
      if (auto* t = dynamic_cast<CMTransition*>(cmObject)) Add(r.transitions, t);
      break;
  }
}

void CameraManager::UnregisterCMObject(CMObject* cmObject) {
  if (!cmObject) return;
  Registries& r = Registry();
  // All three lists are searched, so removal does not depend on what type the object reports.
  Drop(r.cameras, cmObject);
  Drop(r.positions, cmObject);
  Drop(r.transitions, cmObject);
}

// This is the live list: registering or unregistering during a loop over it can invalidate the
// iterators.
const std::vector<engine::Ref<CMCamera>>& CameraManager::cameras() { return Registry().cameras; }
const std::vector<engine::Ref<CMTransition>>& CameraManager::transitions() {
  return Registry().transitions;
}
const std::vector<engine::Ref<CMPosition>>& CameraManager::positions() {
  return Registry().positions;
}

CMCamera* CameraManager::GetCamera(std::string_view camId) {
  return Find(Registry().cameras, camId);
}

CMCamera* CameraManager::MainCamera() {
  MainCameraMemo& m = mainCamera;
  if (m.Holds()) return m.camera;
  // A failed search is remembered as well; null is then returned until one of the three counters
  // moves.
  m.camera = Find(Registry().cameras, DEFAULT_CAMERA);
  m.registry = registryChanges;
  m.destroys = engine::Object::DestroyRequests();
  m.renames = engine::GameObject::Renames();
  m.valid = true;
  return m.camera;
}
CMPosition* CameraManager::GetPosition(std::string_view posId) {
  return Find(Registry().positions, posId);
}
CMTransition* CameraManager::GetTransition(std::string_view transId) {
  return Find(Registry().transitions, transId);
}

CMSequence* CameraManager::GetSequence(std::string_view sequenceId) const {
  for (const std::shared_ptr<CMSequence>& s : cameraSequences)
    if (s && s->sequenceId == sequenceId) return s.get();
  return nullptr;
}

// --- Commands

void CameraManager::MoveCameraTo(const std::string& positionId, const std::string& cameraId) {
  // An unknown position returns before ClearSequence is reached, so the last sequence is left as
  // it was.
  CMPosition* pos = GetPosition(positionId);
  if (!pos) {
    engine::Log::Error("Unable to move camera. PosId [" + positionId + "]. Pos Obj [NULL]");
    return;
  }
  MoveCameraTo(pos, cameraId);
}

void CameraManager::MoveCameraTo(CMPosition* pos, const std::string& cameraId) {
  ClearSequence();
  CMCamera* camera = GetCamera(cameraId);
  if (camera && pos) {
    camera->SetPosition(pos);
    return;
  }
  engine::Log::Error("Unable to move camera. CamId [" + cameraId + "]. Cam Obj [" + NameOr(camera) +
                     "]. PosId [" + (pos ? pos->CameraManagerId() : std::string("NULL")) +
                     "]. Pos Obj [" + NameOr(pos) + "]");
}

void CameraManager::TransitionCamera(const std::string& transitionId, bool doReverse,
                                     Callback onComplete, const std::string& cameraId) {
  ClearSequence();
  CMCamera* camera = GetCamera(cameraId);
  CMTransition* transition = GetTransition(transitionId);
  if (camera && transition) {
    camera->DoTransition(transition, doReverse, std::move(onComplete));
    return;
  }
  engine::Log::Error("Unable to transition camera. CamId [" + cameraId + "]. Cam Obj [" +
                     NameOr(camera) + "]. TransId [" + transitionId + "]. Trans Obj [" +
                     NameOr(transition) + "]");
}

void CameraManager::RunCameraSequence(const std::string& sequenceId, Callback onComplete,
                                      const std::string& cameraId) {
  ClearSequence();
  // Shared ownership keeps the sequence alive through the call below, even if a command made
  // during that call clears lastSequence.
  std::shared_ptr<CMSequence> sequence;
  for (const std::shared_ptr<CMSequence>& s : cameraSequences)
    if (s && s->sequenceId == sequenceId) {
      sequence = s;
      break;
    }
  if (!sequence) {
    engine::Log::Error("Sequence Id [" + sequenceId + "] could not be found!");
    // The callback runs although nothing was played, so a caller waiting for the end of the
    // sequence can go on.
    onComplete.Invoke();
    return;
  }
  // Stored before the start, so that a command issued while the sequence is starting already finds
  // it and resets it.
  lastSequence = sequence;
  sequence->TransitionCamera(cameraId, std::move(onComplete));
}

void CameraManager::ClearSequence() {
  if (!lastSequence) return;
  lastSequence->Reset();
  lastSequence.reset();
}

// --- Spoken clips

const CameraManager::CMCamVoiceAudioTransitions* CameraManager::SpokenTransitionFor(
    const engine::AudioClipPtr& clip) const {
  // The first entry that lists the clip's name wins. The clip must not be null, which both event
  // handlers check before calling.
  for (const CMCamVoiceAudioTransitions& entry : spokenAudioTransitions)
    if (std::find(entry.spokenAudioClipNames.begin(), entry.spokenAudioClipNames.end(),
                  clip->name()) != entry.spokenAudioClipNames.end())
      return &entry;
  return nullptr;
}

void CameraManager::OnSpokenAudioStarted(engine::AudioClipPtr clip, float) {
  if (!clip) {
    engine::Log::Notice("Clip was Null!");
    return;
  }
  // A clip that no entry lists issues no command, so the camera and any sequence are left alone.
  if (const CMCamVoiceAudioTransitions* entry = SpokenTransitionFor(clip))
    TransitionCamera(entry->transitionId, false, Callback{}, DEFAULT_CAMERA);
}

void CameraManager::OnSpokenAudioStopped(engine::AudioClipPtr clip, bool) {
  if (!clip) {
    engine::Log::Notice("Clip was Null!");
    return;
  }
  // The stop finds its entry by the same clip name as the start did, so the transition that was
  // played forward is the one now reversed.
  if (const CMCamVoiceAudioTransitions* entry = SpokenTransitionFor(clip))
    TransitionCamera(entry->transitionId, true, Callback{}, DEFAULT_CAMERA);
}
