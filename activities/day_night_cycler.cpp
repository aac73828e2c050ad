/*
 * Turns each clock time into the look and sound of the room. A time event is reduced to one day,
 * then drives the sky, the sun and the moon in turn; the sky step also picks the ambience list and
 * hands a clip to SetSound. Volume runs separately: the level and scene events only set the fade
 * flags, and Update moves the audio source's volume frame by frame. The background music is paused
 * when the first ambience clip starts and resumed on a scene change or when this is disabled.
 */
#include "activities/day_night_cycler.h"

#include <algorithm>
#include <cmath>

#include "activities/clock_util.h"
#include "activities/texture_crossfader.h"
#include "activities/unlit_tinter.h"
#include "core/events/event_manager.h"
#include "engine/gameobject.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/random.h"
#include "engine/time.h"
#include "presentation/background_music.h"

void DayNightCycler::Awake() {
  skyCrossfader = GetComponent<TextureCrossfader>();
  audioSource = GetComponent<engine::AudioSource>();
  if (!tinter) engine::Log::Error("DayNightCycler: The tinter is missing.");
  if (!floorMeshRenderer) engine::Log::Error("DayNightCycler: The floor mesh renderer is missing.");
  // The volume set on the source is the level every later fade-in climbs back to, so it is read
  // before any fade can change it.
  if (engine::AudioSource* source = audioSource.get()) initialVolume = source->volume();
}

void DayNightCycler::OnEnable() {
  EventManager::ClockEvents().UpdateTimeEvent.Add(this, &DayNightCycler::OnUpdateTime);
  EventManager::SceneEvents().ChangeSceneEvent.Add(this, &DayNightCycler::OnSceneChanged);
  ActivityEvents& activities = EventManager::ActivityEvents();
  activities.LevelCompletedEvent.Add(this, &DayNightCycler::OnLevelCompleted);
  activities.LevelSelectedEvent.Add(this, &DayNightCycler::OnLevelSelected);
  activities.LevelCompletedCelebrationCompleteEvent.Add(
      this, &DayNightCycler::OnLevelCompleteCelebrationsFinished);
}

void DayNightCycler::OnDisable() {
  EventManager::ClockEvents().UpdateTimeEvent.Remove(this, &DayNightCycler::OnUpdateTime);
  EventManager::SceneEvents().ChangeSceneEvent.Remove(this, &DayNightCycler::OnSceneChanged);
  ActivityEvents& activities = EventManager::ActivityEvents();
  activities.LevelCompletedEvent.Remove(this, &DayNightCycler::OnLevelCompleted);
  activities.LevelSelectedEvent.Remove(this, &DayNightCycler::OnLevelSelected);
  activities.LevelCompletedCelebrationCompleteEvent.Remove(
      this, &DayNightCycler::OnLevelCompleteCelebrationsFinished);
  if (BackgroundMusic::Exists()) BackgroundMusic::Instance()->ResumeBGMusic();
}

void DayNightCycler::SetSeconds(float value) {
  const float s = ClockUtil::SecondsToClockSeconds(value);
  UpdateSky(s);
  UpdateSun(s);
  UpdateMoon(s);
}

void DayNightCycler::UpdateSky(float s) {
  // Night is the starting point (blend 2, floor 0.7), and the branches below replace it for day,
  // dusk and dawn. The blend runs from 0 at full day to 2 at full night.
  float blend = 2.f, floor = 0.7f;
  const std::vector<engine::AudioClipPtr>* ambience = &nightAmbienceSounds;
  // A dawn of no length has no inside: the share is read as 0.
  const float length = dawnLength();
  auto share = [length](float from, float s) { return length > 0.f ? (s - from) / length : 0.f; };
  if (dawnEnd() < s && s < duskStart()) {
    blend = 0.f;
    floor = 1.f;
    ambience = &dayAmbienceSounds;
  } else if (duskStart() <= s && s <= duskEnd()) {
    // With sunset at 18 and a length of 2 hours, dusk runs from 17:00 to 19:00. At 18:00 g is 0.5,
    // so the blend is 1 and the floor 0.85. At g = 0 the values equal the day's and at g = 1 the
    // night's, so nothing jumps at the edges.
    const float g = share(duskStart(), s);
    blend = 2.f * g;
    floor = 1.f - 0.3f * g;
    ambience = &dayAmbienceSounds;
  } else if (dawnStart() <= s && s <= dawnEnd()) {
    const float g = share(dawnStart(), s);
    blend = 2.f - 2.f * g;
    floor = 0.7f + 0.3f * g;
    ambience = &dayAmbienceSounds;
  }
  if (UnlitTinter* t = tinter.get()) t->SetBlend(blend);
  if (TextureCrossfader* sky = skyCrossfader.get()) sky->SetBlend(blend);
  if (engine::MeshRenderer* r = floorMeshRenderer.get())
    if (engine::Material* m = OwnMaterialOf(*r); m && !floorWritten_.Holds(m, floor)) {
      m->SetColor("_Color", engine::Color::HSVToRGB(0.f, 0.f, floor));
      floorWritten_.Remember(m, floor);
    }
  // ListExtensions::Random's draw, picked without a copy of the clip (every frame).
  static const engine::AudioClipPtr kNoClip;
  // A clip is drawn on every call, but SetSound acts on it only when the source has no clip yet or
  // the phase has changed.
  SetSound(ambience->empty() ? kNoClip
                             : (*ambience)[static_cast<size_t>(
                                   engine::Random::Range(0, static_cast<int>(ambience->size())))]);
}

void DayNightCycler::UpdateSun(float s) {
  float angle = sunSetAngle;
  if (sunRise() <= s && s <= sunSet()) {
    // From 6:00 to 18:00, noon gives 21600 / 43200 = 0.5, halfway between the two angles.
    const float span = sunSet() - sunRise();
    const float progress = span > 0.f ? (s - sunRise()) / span : 0.f;
    angle = sunRiseAngle + progress * (sunSetAngle - sunRiseAngle);
  }
  if (engine::Transform* pivot = sunPivot.get()) sunTurn_.Turn(*pivot, angle);
}

void DayNightCycler::UpdateMoon(float s) {
  float angle = sunSetAngle;
  const float night = nightLength();
  // Night crosses midnight, so the time since dusk's end is counted in two ways. With dusk ending
  // at 19:00 and dawn starting at 5:00 the night lasts 36000 s; midnight gives (86400 - 68400 + 0)
  // / 36000 = 0.5.
  if (night > 0.f && (s >= duskEnd() || s <= dawnStart())) {
    const float progress =
        s >= duskEnd() ? (s - duskEnd()) / night : (SecondsInDay - duskEnd() + s) / night;
    angle = sunRiseAngle + (sunSetAngle - sunRiseAngle) * progress;
  }
  if (engine::Transform* pivot = moonPivot.get()) moonTurn_.Turn(*pivot, angle);
}

// A clip found in both lists counts as day, and one found in neither counts as night.
bool DayNightCycler::IsDayClip(const engine::AudioClipPtr& clip) const {
  return std::find(dayAmbienceSounds.begin(), dayAmbienceSounds.end(), clip) !=
         dayAmbienceSounds.end();
}

void DayNightCycler::SetSound(const engine::AudioClipPtr& audioClip) {
  engine::AudioSource* source = audioSource.get();
  if (!audioClip || !source) return;
  if (!source->clip()) {
    if (BackgroundMusic::Exists()) BackgroundMusic::Instance()->PauseBGMusic();
    source->SetClip(audioClip);
    source->Play();
    return;
  }
  // The clip that plays again (most frames) is of its own phase list.
  if (source->clip() == audioClip || IsDayClip(source->clip()) == IsDayClip(audioClip)) return;
  // Day to night or back: the new ambience goes on from where the old one was.
  const float at = source->time();
  // The play position was read before the clip is replaced. It is wrapped to the new clip's
  // length: 50 s into the old clip becomes 20 s in one of 30 s.
  source->SetClip(audioClip);
  source->Play();
  const float length = audioClip->length();
  source->SetTime(length > 0.f ? std::fmod(at, length) : 0.f);
}

void DayNightCycler::StartFadeOut() {
  doFadeout = true;
  doFadeIn = false;
}

void DayNightCycler::StartFadeIn() {
  doFadeIn = true;
  doFadeout = false;
}

void DayNightCycler::OnLevelCompleted(const std::string&, Level*, int, int) { StartFadeOut(); }

void DayNightCycler::OnSceneChanged(const std::string& newScene) {
  (void)newScene;
  if (BackgroundMusic::Exists()) BackgroundMusic::Instance()->ResumeBGMusic();
  StartFadeOut();
}

void DayNightCycler::OnLevelSelected(const LevelItem&) { StartFadeIn(); }

void DayNightCycler::OnLevelCompleteCelebrationsFinished(const std::string&, Level*, int, int) {
  StartFadeIn();
}

void DayNightCycler::Update() {
  engine::AudioSource* source = audioSource.get();
  if (!source) return;
  // Two units of volume per second: a fade between 0 and 1 takes half a second.
  const float step = 2.f * engine::Time::deltaTime();
  if (doFadeout) {
    source->SetVolume(engine::Mathf::MoveTowards(source->volume(), 0.f, step));
    // Clearing the flag on arrival ends the fade, so Update no longer writes the volume until
    // another event starts one.
    if (engine::Mathf::Approximately(source->volume(), 0.f)) doFadeout = false;
  }
  if (doFadeIn) {
    source->SetVolume(engine::Mathf::MoveTowards(source->volume(), initialVolume, step));
    if (engine::Mathf::Approximately(source->volume(), initialVolume)) doFadeIn = false;
  }
}
