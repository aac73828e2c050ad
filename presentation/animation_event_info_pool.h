// Objects the guide makes at every answer, handed out under new shared handles and kept when
// the last handle goes, so that the next one reuses their storage (texts and lists keep their
// room). Each handle starts a new owner: weak handles to an earlier use read as gone, exactly as
// with make_shared; only the storage is reused.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "engine/small_pool.h"
#include "presentation/animation_event_info.h"

namespace CharacterAnimationGlobals {

// `Empty(T&)` puts a kept object back to its new state, keeping whatever storage it can.
template <class T, void (*Empty)(T&), std::size_t Kept = 16>
class RecycledObjects {
 public:
  // A new handle to an object in its new state.
  static std::shared_ptr<T> Take() {
    Store& s = Shelf();
    T* body = nullptr;
    if (!s.free.empty()) {
      body = s.free.back();
      s.free.pop_back();
    } else {
      body = new T();
    }
    return std::shared_ptr<T>(body, GiveBack{}, engine::SmallAllocator<T>());
  }
  // How many objects wait to be reused.
  static std::size_t KeptCount() { return Shelf().free.size(); }

 private:
  struct Store {
    std::vector<T*> free;
    Store() { free.reserve(Kept); }
    ~Store() {
      closed = true;
      for (T* body : free) delete body;
    }
  };
  // Set once the shelf is gone at exit: handles released after that delete their objects.
  static inline bool closed = false;
  static Store& Shelf() {
    static Store s;
    return s;
  }
  struct GiveBack {
    void operator()(T* body) const noexcept {
      if (closed) {
        delete body;
        return;
      }
      // Emptying releases what the object held, which may give back other objects first.
      Empty(*body);
      Store& s = Shelf();
      if (s.free.size() >= Kept) {
        delete body;
        return;
      }
      s.free.push_back(body);
    }
  };
};

// An event in its new state, its id and change list keeping their room.
inline void EmptyAnimationEvent(AnimationEventInfo& e) {
  std::string id = std::move(e.EventId);
  std::vector<std::shared_ptr<AnimationChange>> changes = std::move(e.Changes);
  std::string audioId = std::move(e.audioEventId);
  changes.clear();
  id.clear();
  audioId.clear();
  e = AnimationEventInfo{};
  e.EventId = std::move(id);
  e.Changes = std::move(changes);
  e.audioEventId = std::move(audioId);
}

// A list of spoken clips, emptied with its room kept.
inline void EmptyClipList(std::vector<engine::AudioClipPtr>& clips) { clips.clear(); }

// The audio of a speech in its new state, its id and clip list keeping their room.
inline void EmptySpeechAudio(AudioManager::AudioEventInfo& audio) {
  std::string id = std::move(audio.AudioEventId);
  std::vector<engine::AudioClipPtr> clips = std::move(audio.AudioClipsToPlay);
  clips.clear();
  id.clear();
  audio = AudioManager::AudioEventInfo{};
  audio.AudioEventId = std::move(id);
  audio.AudioClipsToPlay = std::move(clips);
}

using RecycledAnimationEvents = RecycledObjects<AnimationEventInfo, EmptyAnimationEvent>;
using RecycledClipLists = RecycledObjects<std::vector<engine::AudioClipPtr>, EmptyClipList>;
using RecycledSpeechAudio = RecycledObjects<AudioManager::AudioEventInfo, EmptySpeechAudio>;

}  // namespace CharacterAnimationGlobals
