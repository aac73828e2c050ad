// Sound as the game uses it, headless first: clips with a name and a length,
// sources that keep playback time on the scaled game clock (no sound is made),
// the listener switch, and a mixer with exposed decibel parameters, groups and
// snapshots.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {

// A named piece of sound of a known length. The content registers clips through
// Resources (Resources::Register<AudioClip>("Name",
// std::make_shared<AudioClip>("Name", 1.5f))).
class AudioClip {
 public:
  AudioClip(std::string name, float length) : name_(std::move(name)), length_(length) {}
  const std::string& name() const { return name_; }
  float length() const { return length_; }

 private:
  std::string name_;
  float length_;
};
using AudioClipPtr = std::shared_ptr<AudioClip>;

class AudioMixer;
struct AudioMixerState;  // the mixer's parameters, shared with its snapshots

// A group of the mixer that sources can send their output to.
class AudioMixerGroup {
 public:
  explicit AudioMixerGroup(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

// A stored set of parameter values the mixer can move to over time.
class AudioMixerSnapshot {
 public:
  const std::string& name() const { return name_; }
  // The value this snapshot gives a parameter (editor data).
  void SetValue(std::string parameter, float value) { values_[std::move(parameter)] = value; }
  const std::map<std::string, float, std::less<>>& values() const { return values_; }
  // Moves the owning mixer's parameters to this snapshot's values, linearly
  // over `seconds` of scaled game time (at once for 0 or less). Does nothing
  // once the mixer is gone.
  void TransitionTo(float seconds);

 private:
  friend class AudioMixer;
  AudioMixerSnapshot(std::string name, std::weak_ptr<AudioMixerState> mixerState)
      : name_(std::move(name)), mixer_(std::move(mixerState)) {}
  std::string name_;
  std::weak_ptr<AudioMixerState> mixer_;
  std::map<std::string, float, std::less<>> values_;
};

// The mixer asset. Exposed parameters are named values (group volumes in
// decibels). A value set through SetFloat holds until ClearFloat hands the
// parameter back to the snapshots.
class AudioMixer {
 public:
  explicit AudioMixer(std::string name = "Mixer");
  const std::string& name() const;

  // Editor data: an exposed parameter and the value the snapshots start it at.
  void ExposeParameter(std::string parameter, float value);
  bool HasParameter(std::string_view parameter) const;
  // False (and no change) when no parameter of that name is exposed.
  bool SetFloat(std::string_view parameter, float value);
  // False when no parameter of that name is exposed; `value` is then left
  // alone.
  bool GetFloat(std::string_view parameter, float& value) const;
  bool ClearFloat(std::string_view parameter);

  std::shared_ptr<AudioMixerGroup> AddGroup(std::string groupName);
  // Groups whose name contains `subPath` (all for an empty text), in the order
  // added.
  std::vector<std::shared_ptr<AudioMixerGroup>> FindMatchingGroups(std::string_view subPath) const;

  std::shared_ptr<AudioMixerSnapshot> AddSnapshot(std::string snapshotName);
  std::shared_ptr<AudioMixerSnapshot> FindSnapshot(std::string_view snapshotName) const;
  // The snapshot of the last transition, or none.
  std::shared_ptr<AudioMixerSnapshot> currentSnapshot() const;

 private:
  std::shared_ptr<AudioMixerState> state_;
};
using AudioMixerPtr = std::shared_ptr<AudioMixer>;

// Plays one clip at a time. Playback time follows the scaled game clock; a clip
// that reaches its end stops unless it loops; a negative pitch plays backwards
// from the end. A clip started (or a delay set) during a frame begins to
// advance on the next frame. Between its start and its end a playing source
// leaves its time to the world (Component::SleepWithClocks).
class AudioSource : public Component {
 public:
  AudioSource() { PassWhenStill(); }
  const AudioClipPtr& clip() const { return clip_; }
  // A new clip stops what plays.
  void SetClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void SetVolume(float v);  // kept within 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float p);  // kept within -3..3
  bool loop() const { return loop_; }
  void SetLoop(bool l) {
    WakeClocks();
    loop_ = l;
  }
  bool mute() const { return mute_; }
  void SetMute(bool m) { mute_ = m; }
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool p) { playOnAwake_ = p; }
  const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return output_; }
  void SetOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) { output_ = std::move(g); }

  // From the start (from the end with a negative pitch). Nothing without a
  // clip.
  void Play();
  // Counts as playing during the delay; the clip starts once `delay` scaled
  // seconds have passed.
  void PlayDelayed(float delay);
  void Stop();
  void Pause();
  void UnPause();
  // Playing or waiting out a PlayDelayed delay, on an enabled source.
  bool isPlaying() const { return playing_ && !paused_ && isActiveAndEnabled(); }
  float time() const { return ClockNow(time_); }
  void SetTime(float t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  friend class AudioListener;  // a pause wakes every source's clock
  void Begin(float delay);
  void PassWhenStill();
  static bool JoinsHeldClocks();
  AudioClipPtr clip_;
  std::shared_ptr<AudioMixerGroup> output_;
  float volume_ = 1.f;
  float pitch_ = 1.f;
  bool loop_ = false;
  bool mute_ = false;
  bool playOnAwake_ = false;
  bool playing_ = false;
  bool paused_ = false;
  float delay_ = 0.f;
  float time_ = 0.f;
  uint64_t startFrame_ = 0;
};

// The ears of the scene. The volume and pause switches are shared by every
// source; a paused listener holds every source's time.
class AudioListener : public Component {
 public:
  static float volume();
  static void SetVolume(float v);  // kept within 0..1
  static bool pause();
  static void SetPause(bool p);
};

}  // namespace engine
