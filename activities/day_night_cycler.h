// The telling-time room's sky follows the clock: the sky and scenery blend from day through dusk
// to night and back through dawn, the sun and the moon turn on their pivots, the floor darkens at
// night and the day or night ambience plays. The ambience fades out while a level is completed or
// the scene changes and back in when a level is chosen or the celebration ends.
#pragma once

#include <string>
#include <vector>

#include "activities/written_values.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/transform.h"

class Level;
class TextureCrossfader;
class UnlitTinter;
struct LevelItem;

class DayNightCycler : public engine::Component {
 public:
  static constexpr int SecondsInDay = 86400;
  static constexpr int SecondsInHour = 3600;
  static constexpr int SecondsInMinute = 60;

  // Applies a clock time: the sky, the sun and the moon for the time reduced into one day.
  void SetSeconds(float value);
  void UpdateSky(float seconds);
  void UpdateSun(float seconds);
  void UpdateMoon(float seconds);
  // Starts the ambience with the clip, or swaps it when the clip is of the other phase list.
  void SetSound(const engine::AudioClipPtr& audioClip);
  void UpdateLight(float seconds) { (void)seconds; }

  void OnUpdateTime(float seconds) { SetSeconds(seconds); }
  void OnLevelCompleted(const std::string& activity, Level* level, int coins, int stars);
  void OnSceneChanged(const std::string& newScene);
  void OnLevelSelected(const LevelItem& level);
  void OnLevelCompleteCelebrationsFinished(const std::string& activity, Level* level, int coins,
                                           int stars);

  // Derived values, in seconds of the day.
  float sunRise() const { return sunRiseHour * SecondsInHour; }
  float sunSet() const { return sunSetHour * SecondsInHour; }
  float dawnLength() const { return dawnLengthHours * SecondsInHour; }
  float dawnHalfLength() const { return dawnLength() * 0.5f; }
  float dawnStart() const { return sunRise() - dawnHalfLength(); }
  float dawnEnd() const { return sunRise() + dawnHalfLength(); }
  float duskStart() const { return sunSet() - dawnHalfLength(); }
  float duskEnd() const { return sunSet() + dawnHalfLength(); }
  float dayLength() const { return sunSet() - sunRise(); }
  // From dusk's end to the next dawn's start.
  float nightLength() const { return sunRise() - sunSet() + SecondsInDay - dawnLength(); }

  // Editor data.
  engine::Ref<engine::Transform> sunPivot;
  engine::Ref<engine::Transform> moonPivot;
  float sunRiseAngle = 0.f;
  float sunSetAngle = 0.f;                              // also where the body that is down rests
  engine::Ref<UnlitTinter> tinter;                      // required
  engine::Ref<engine::MeshRenderer> floorMeshRenderer;  // required
  float sunRiseHour = 6.f;
  float sunSetHour = 18.f;
  float dawnLengthHours = 2.f;
  std::vector<engine::AudioClipPtr> dayAmbienceSounds;
  std::vector<engine::AudioClipPtr> nightAmbienceSounds;

  // Taken on creation from its own object.
  engine::Ref<TextureCrossfader> skyCrossfader;
  engine::Ref<engine::AudioSource> audioSource;
  float initialVolume = 1.f;
  bool doFadeout = false;
  bool doFadeIn = false;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Each direction stops the other: together they would hold the volume where it is.
  void StartFadeOut();
  void StartFadeIn();
  bool IsDayClip(const engine::AudioClipPtr& clip) const;

  // The sky, the sun and the moon are set every frame; what they were left with is passed by.
  WrittenMaterialValue<float> floorWritten_;  // keyed by the floor's brightness
  WrittenLocalTurn sunTurn_;
  WrittenLocalTurn moonTurn_;
};
