/*
 * Keeps the numbers behind sound without touching samples: mixer parameters, one listener volume
 * and pause shared by the whole program, and the play time of each source. Mixer blends need no
 * update, because a snapshot transition stores its start and target and a read works out the value
 * for that moment. A source is driven by its Update, which moves the play time or leaves it to the
 * world as a held clock. While the world holds it, code that changes the time, pitch or play flags
 * must call WakeClocks first.
 */
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/world.h"

namespace engine {

// ---------------------------------------------------------------------------------------------
// Mixer

namespace {
// The override and the snapshot value live side by side. An override only hides the blend, which
// runs on beneath it, so ClearFloat shows the value the blend has reached by then.
struct Parameter {
  float value = 0.f;  // the snapshots' value once a transition is over
  bool overridden = false;
  float overrideValue = 0.f;
  bool moving = false;
  float from = 0.f;
  double start = 0;
  float duration = 0.f;
  // `start` is a time on this world's clock; under another world the blend counts as over.
  uint64_t world = 0;
};

double Now() { return World::Current() ? World::Current()->time().time : 0.0; }
uint64_t WorldId() { return World::Current() ? World::Current()->Id() : 0; }

// The snapshot-driven value of a parameter at this moment.
float SnapshotValue(const Parameter& p) {
  if (!p.moving) return p.value;
  if (p.world != WorldId() || p.duration <= 0.f) return p.value;
  // From -80 to 0 over 2 seconds, 0.5 seconds in: t is 0.25 and the value -60. Nothing clears
  // `moving` at the end; the clamp holds t at 1, which gives the target.
  double t = (Now() - p.start) / static_cast<double>(p.duration);
  t = std::clamp(t, 0.0, 1.0);
  return p.from + static_cast<float>((p.value - p.from) * t);
}
}  // namespace

// The mixer's state owns its snapshots while they reach back to it weakly, so there is no
// ownership cycle and a snapshot that outlives its mixer does nothing.
struct AudioMixerState {
  std::string name;
  std::map<std::string, Parameter, std::less<>> parameters;
  std::vector<std::shared_ptr<AudioMixerGroup>> groups;
  std::vector<std::shared_ptr<AudioMixerSnapshot>> snapshots;
  std::weak_ptr<AudioMixerSnapshot> current;
};

AudioMixer::AudioMixer(std::string name) : state_(std::make_shared<AudioMixerState>()) {
  state_->name = std::move(name);
}

const std::string& AudioMixer::name() const { return state_->name; }

void AudioMixer::ExposeParameter(std::string parameter, float value) {
  Parameter p;
  p.value = value;
  // Exposing a name again starts it afresh, dropping its override and any running blend.
  state_->parameters[std::move(parameter)] = p;
}

bool AudioMixer::HasParameter(std::string_view parameter) const {
  return state_->parameters.find(parameter) != state_->parameters.end();
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
  auto it = state_->parameters.find(parameter);
  if (it == state_->parameters.end()) return false;
  it->second.overridden = true;
  it->second.overrideValue = value;
  return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
  auto it = state_->parameters.find(parameter);
  if (it == state_->parameters.end()) return false;
  // An unknown name returns before this, leaving the caller's `value` untouched.
  value = it->second.overridden ? it->second.overrideValue : SnapshotValue(it->second);
  return true;
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
  auto it = state_->parameters.find(parameter);
  if (it == state_->parameters.end()) return false;
  it->second.overridden = false;
  return true;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string groupName) {
  auto g = std::make_shared<AudioMixerGroup>(std::move(groupName));
  state_->groups.push_back(g);
  return g;
}

std::vector<std::shared_ptr<AudioMixerGroup>> AudioMixer::FindMatchingGroups(
    std::string_view subPath) const {
  std::vector<std::shared_ptr<AudioMixerGroup>> out;
  for (auto& g : state_->groups)
    if (g->name().find(subPath) != std::string::npos) out.push_back(g);
  return out;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::AddSnapshot(std::string snapshotName) {
  std::shared_ptr<AudioMixerSnapshot> s(new AudioMixerSnapshot(std::move(snapshotName), state_));
  state_->snapshots.push_back(s);
  return s;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::FindSnapshot(std::string_view snapshotName) const {
  for (auto& s : state_->snapshots)
    if (s->name() == snapshotName) return s;
  return nullptr;
}

std::shared_ptr<AudioMixerSnapshot> AudioMixer::currentSnapshot() const {
  return state_->current.lock();
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
  auto mixer = mixer_.lock();
  if (!mixer) return;
  for (auto& [name, target] : values_) {
    auto it = mixer->parameters.find(name);
    if (it == mixer->parameters.end()) continue;
    Parameter& p = it->second;
    // Must be read before the target is replaced: a blend from 0 to -20 over 4 seconds,
    // interrupted after 1, goes on from -5 without a jump.
    p.from = SnapshotValue(p);
    p.value = target;
    p.moving = seconds > 0.f;
    p.start = Now();
    p.duration = seconds;
    p.world = WorldId();
  }
  // The list is searched for the shared pointer that `current` needs. The snapshot becomes current
  // at once, even while its values are still blending.
  for (auto& s : mixer->snapshots)
    if (s.get() == this) mixer->current = s;
}

// ---------------------------------------------------------------------------------------------
// Listener

namespace {
struct ListenerState {
  float volume = 1.f;
  bool pause = false;
};
ListenerState& Listener() {
  static ListenerState state;
  static const bool reg = (World::AddResetHook([] { state = ListenerState{}; }), true);
  (void)reg;
  return state;
}
}  // namespace

float AudioListener::volume() { return Listener().volume; }
void AudioListener::SetVolume(float v) { Listener().volume = std::clamp(v, 0.f, 1.f); }
bool AudioListener::pause() { return Listener().pause; }
void AudioListener::SetPause(bool p) {
  // Only the step into pause needs the walk: while paused, Update returns before it can hand a
  // clock over.
  const bool pausing = p && !Listener().pause;
  Listener().pause = p;
  // A paused listener holds every source's time: none may leave its clock to the world.
  if (pausing && World::Current())
    for (AudioSource* source : World::Current()->FindObjectsOfType<AudioSource>(true))
      source->WakeClocks();
}

// ---------------------------------------------------------------------------------------------
// Source

void AudioSource::SetClip(AudioClipPtr clip) {
  // Setting the same clip again lets it play on; another one stops the source and rewinds it.
  if (clip == clip_) return;
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float v) { volume_ = std::clamp(v, 0.f, 1.f); }
void AudioSource::SetPitch(float p) {
  WakeClocks();  // the held step is the pitch's
  pitch_ = std::clamp(p, -3.f, 3.f);
}

void AudioSource::Begin(float delay) {
  WakeClocks();
  if (!clip_) {
    Stop();
    return;
  }
  playing_ = true;
  paused_ = false;
  delay_ = std::max(delay, 0.f);
  // Backward play starts at the clip's end.
  time_ = pitch_ < 0.f ? clip_->length() : 0.f;
  // Update skips this frame, so a sound does not lose time that passed before it was started.
  startFrame_ = World::Current() ? World::Current()->time().frameCount : 0;
  PassWhenStill();
}

void AudioSource::Play() { Begin(0.f); }
void AudioSource::PlayDelayed(float delay) { Begin(delay); }

void AudioSource::Stop() {
  // The world holds a pointer to `time_` while the source sleeps, so it has to let go before the
  // reset.
  WakeClocks();
  playing_ = false;
  paused_ = false;
  delay_ = 0.f;
  time_ = 0.f;
  PassWhenStill();
}

void AudioSource::Pause() {
  WakeClocks();
  // A stopped source cannot be paused, so a later UnPause never starts one.
  if (playing_) paused_ = true;
  PassWhenStill();
}
void AudioSource::UnPause() {
  WakeClocks();
  paused_ = false;
  PassWhenStill();
}

// The world makes its table of held clocks for the first owner that leaves it one. A play must
// not make heap storage, so a source joins the table only once others hold clocks in it.
bool AudioSource::JoinsHeldClocks() {
  const World* world = World::Current();
  return world && world->heldClockCount() > 0;
}

// A stopped or paused source's Update does nothing: the frame walk may pass it by.
void AudioSource::PassWhenStill() { SetUpdateQuiet(!playing_ || paused_); }

void AudioSource::SetTime(float t) {
  WakeClocks();
  float len = clip_ ? clip_->length() : 0.f;
  // The inner max keeps the upper bound from falling below 0, which clamp requires.
  time_ = std::clamp(t, 0.f, std::max(len, 0.f));
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

// The position is lost here, so enabling again plays from the start or not at all.
void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (!playing_ || paused_ || AudioListener::pause()) return;
  if (Time::frameCount() == startFrame_) return;
  float dt = Time::deltaTime();
  if (delay_ > 0.f) {
    delay_ -= dt;
    if (delay_ > 0.f) return;
    // The frame's time beyond the delay goes to the clip: with 0.01 left and a frame of 0.016, the
    // clip moves 0.006.
    dt = -delay_;
    delay_ = 0.f;
  }
  float len = clip_ ? clip_->length() : 0.f;
  if (len <= 0.f) {
    // A looping source with nothing to play stays in the playing state without moving.
    if (!loop_) Stop();
    return;
  }
  time_ += dt * pitch_;
  if (pitch_ > 0.f && time_ >= len) {
    // A loop keeps its overshoot: 2.1 in a clip of 2 seconds becomes 0.1.
    if (loop_)
      time_ = std::fmod(time_, len);
    else
      Stop();
  } else if (pitch_ > 0.f && dt == Time::deltaTime() && JoinsHeldClocks()) {
    // Until the clip's end, every frame of the same time only adds this step: the world adds it
    // and wakes the source for the frame that reaches the end. Whatever changes what the step
    // does wakes it first.
    const SleepClock clock{&time_, dt * pitch_, len};
    SleepWithClocks(&clock, 1);
  } else if (pitch_ < 0.f && time_ <= 0.f) {
    if (loop_) {
      // The remainder is zero or negative here, so -0.1 in a clip of 2 seconds becomes 1.9.
      time_ = std::min(len + std::fmod(time_, len), len);
    } else {
      Stop();
    }
  }
}

}  // namespace engine
