// The audio service's per-scene audio groups and mixer-group volumes.
#include <algorithm>

#include "core/vantrel_zidu_utils.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/resources.h"
#include "engine/text_format.h"
#include "engine/time.h"
#include "presentation/audio_group_scriptable_object.h"
#include "presentation/audio_manager.h"

namespace {
std::string Prefix() { return AudioManager::LOG_PREFIX; }
// Name of the exposed mixer parameter that holds a group's level, so group "X" is driven through
// "XVolume". UpdateMixerTransitions builds the same name in its own buffer; the two must stay
// alike.
std::string VolumeParameter(std::string_view mixerGroup) {
  return std::string(mixerGroup) + "Volume";
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// Scene audio groups

void AudioManager::OnChangeScene(const std::string& newScene) {
  // The old next scene has to move over before it is overwritten. Loading and unloading both read
  // this pair, so call this before either of them.
  previousScene = nextScene;
  nextScene = newScene;
}

// Joins the lists of every entry with this scene id, so a scene may be spread over several
// entries. A scene with no entry gives an empty list.
std::vector<std::string> AudioManager::GroupNamesFor(const std::string& sceneId) const {
  std::vector<std::string> names;
  for (const auto& entry : audioToLoadByScene)
    if (entry.sceneId == sceneId)
      names.insert(names.end(), entry.audioGroupStreamingAssetLocations.begin(),
                   entry.audioGroupStreamingAssetLocations.end());
  return names;
}

void AudioManager::LoadNewSceneAudioGroups() {
  isLoadingAudio_ = true;
  std::vector<std::string> wanted = GroupNamesFor(nextScene);
  // Crosses out what is already loaded, so a group shared by two scenes is not loaded twice. The
  // asset's own name is compared with the id in the scene list.
  for (auto it = loadedAudioGroups.rbegin(); it != loadedAudioGroups.rend(); ++it) {
    if (!*it) continue;
    auto found = std::find(wanted.begin(), wanted.end(), (*it)->name);
    if (found != wanted.end()) wanted.erase(found);
  }
  engine::Log::Notice(Prefix() + "Loading Audio Groups [" + VantrelZiduUtils::ArrayToCsv(wanted) +
                      "]");
  for (const auto& name : wanted) {
    auto group = engine::Resources::Load<AudioGroupScriptableObject>(name);
    // A group that can't be found is logged and skipped while the rest still load. It never enters
    // the loaded list, so a later call tries it again.
    if (!group) {
      engine::Log::Error(Prefix() + "Unable to find Audio Group in Resources with ID [" + name +
                         "]");
      continue;
    }
    loadedAudioGroups.push_back(group);
    // Room is taken here, at load time, so that random plays need no heap work later.
    for (const auto& e : group->audioEvents)
      if (e) e->KeepRoomForHistory();
    engine::Log::Notice(Prefix() + "Loaded Audio Group from Resources with ID [" + name +
                        "]. It's name is [" + group->name + "]");
  }
  isLoadingAudio_ = false;
}

void AudioManager::UnloadPreviousSceneAudioGroups() {
  isLoadingAudio_ = true;
  std::vector<std::string> kept = GroupNamesFor(nextScene);
  std::vector<std::string> dropped = GroupNamesFor(previousScene);
  engine::Log::Notice(Prefix() + "Unloading Audio Groups [" +
                      VantrelZiduUtils::ArrayToCsv(dropped) + "]. Curr Scene[" + previousScene +
                      "]. Next [" + nextScene + "]");
  // Groups the next scene also lists stay loaded: with previous {a, b} and next {b, c}, only a is
  // dropped.
  dropped.erase(std::remove_if(dropped.begin(), dropped.end(),
                               [&](const std::string& n) {
                                 return std::find(kept.begin(), kept.end(), n) != kept.end();
                               }),
                dropped.end());
  // Walks backwards because an erase shifts only the entries behind it, which were already
  // visited.
  for (size_t i = loadedAudioGroups.size(); i-- > 0;) {
    const auto& group = loadedAudioGroups[i];
    if (!group) continue;
    if (std::find(dropped.begin(), dropped.end(), group->name) == dropped.end()) continue;
    // Logged before the erase, since group refers to the vector slot that the erase destroys.
    engine::Log::Notice(Prefix() + "Clearing loaded Audio Group with ID [" + group->name + "]");
    loadedAudioGroups.erase(loadedAudioGroups.begin() + static_cast<std::ptrdiff_t>(i));
  }
  isLoadingAudio_ = false;
}

bool AudioManager::HasLoadedGroup(std::string_view groupName) const {
  return std::any_of(loadedAudioGroups.begin(), loadedAudioGroups.end(),
                     [&](const auto& g) { return g && g->name == groupName; });
}

// ---------------------------------------------------------------------------------------------
// Mixer-group volumes

float AudioManager::DefaultMixerLevel(std::string_view mixerGroup) const {
  // Searched from the back, so the last of several entries with the same key wins. A group without
  // an entry counts as 0 decibels.
  for (auto it = mixerGroupDefaultVolumes.rbegin(); it != mixerGroupDefaultVolumes.rend(); ++it)
    if (it->Key == mixerGroup) return it->Value;
  return 0.f;
}

// Scales the distance from the floor of -80 up to the default level. With a default of -10, a
// volume of 0.5 gives 70 * 0.5 - 80 = -45, 1 gives -10 and 0 gives -80. Nothing is clamped, so
// values above 1 go past the default.
void AudioManager::ChangeMixerGroupVolumeDecimal(std::string_view mixerGroup, float volumeDecimal,
                                                 bool doInstant) {
  // In double so that round relative volumes give round levels (1.222 gives 17.76).
  double level = (static_cast<double>(DefaultMixerLevel(mixerGroup)) + MAX_DECIBELS) *
                     static_cast<double>(volumeDecimal) -
                 MAX_DECIBELS;
  float decibels = static_cast<float>(level);
  engine::Log::Notice(Prefix() + "ChangeMixerGroupVolumeDecimal [" + std::string(mixerGroup) +
                      "] to [" + engine::FormatFloat(volumeDecimal) + "]. New decibels [" +
                      engine::FormatFloat(decibels) + "]");
  // Remembered so that unmuting can return to this level; muting itself never writes here.
  mixerGroupVolumes[std::string(mixerGroup)] = decibels;
  DoMixerGroupTransition(mixerGroup, decibels, doInstant);
}

void AudioManager::ChangeMuteForMixerGroup(std::string_view mixerGroup, bool isMute,
                                           bool doInstant) {
  float target = -MAX_DECIBELS;
  if (!isMute) {
    auto it = mixerGroupVolumes.find(mixerGroup);
    target = it != mixerGroupVolumes.end() ? it->second : DefaultMixerLevel(mixerGroup);
  }
  engine::Log::Notice(Prefix() + "ChangeMuteForMixerGroup [" + std::string(mixerGroup) + "] to [" +
                      engine::FormatBool(isMute) + "]. New vol [" + engine::FormatFloat(target) +
                      "]");
  DoMixerGroupTransition(mixerGroup, target, doInstant);
}

void AudioManager::DoMixerGroupTransition(std::string_view mixerGroup, float newDecibels,
                                          bool doInstant) {
  if (doInstant) {
    if (mixer) mixer->SetFloat(VolumeParameter(mixerGroup), newDecibels);
    return;
  }
  // Keeps at most one entry per group. A new target replaces the old one, and the fade goes on
  // from wherever the mixer stands.
  for (auto& entry : mixerGroupTransitions) {
    if (entry.first == mixerGroup) {
      entry.second = newDecibels;
      return;
    }
  }
  mixerGroupTransitions.emplace_back(std::string(mixerGroup), newDecibels);
}

// Answers the last level set by ChangeMixerGroupVolumeDecimal, not the mixer's live value, so
// neither muting nor a running fade shows here.
float AudioManager::GetMixerGroupCurrentVolume(std::string_view mixerGroup) const {
  auto it = mixerGroupVolumes.find(mixerGroup);
  return it != mixerGroupVolumes.end() ? it->second : 0.f;
}

void AudioManager::UpdateMixerTransitions() {
  if (mixerGroupTransitions.empty()) return;
  // Fades run at 80 decibels per second: a frame of 0.02 s moves 1.6, so going from 0 to -80 takes
  // 50 frames.
  float step = MAX_DECIBELS * engine::Time::deltaTime();
  for (size_t i = mixerGroupTransitions.size(); i-- > 0;) {
    const auto& [group, target] = mixerGroupTransitions[i];
    thread_local std::string parameter;  // storage kept between frames
    parameter.assign(group).append("Volume");
    float current = 0.f;
    // Without a mixer or a readable parameter the fade can't advance, so its entry is dropped
    // instead of being retried every frame.
    if (!mixer || !mixer->GetFloat(parameter, current)) {
      mixerGroupTransitions.erase(mixerGroupTransitions.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    float next = engine::Mathf::MoveTowards(current, target, step);
    mixer->SetFloat(parameter, next);
    // The erase comes last because group and target are references into the entry being removed.
    if (engine::Mathf::Approximately(next, target))
      mixerGroupTransitions.erase(mixerGroupTransitions.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
