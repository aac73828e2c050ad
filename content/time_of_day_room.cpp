/*
 * Puts together the outdoor view and wires up the components that run it later; nothing here reads
 * the clock itself. BuildTimeOfDayRoom calls one helper per part, and the scenery comes before the
 * sky because the sky's DayNightCycler is given the UnlitTinter that AddScenery returns. Scenery,
 * sky, house lights and scenery animations follow one pattern: create the object, switch it off,
 * add and fill its components, then switch it on.
 */
#include "content/time_of_day_room.h"

#include <memory>
#include <string>
#include <vector>

#include "activities/cloud_clock_sync.h"
#include "activities/day_night_cycler.h"
#include "activities/guide_time_of_day_acting.h"
#include "activities/house_lights.h"
#include "activities/scenery_time_animations.h"
#include "activities/texture_crossfader.h"
#include "activities/unlit_tinter.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/gameobject.h"
#include "engine/particles.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "presentation/sound_trigger_props.h"
#include "ui/level_complete_particle.h"

namespace {

// Both names go to the materials and to the tinter's shader fields, so a changed shader name stays
// the same on both sides.
constexpr const char* kUnlitShader = "Unlit/Tinted";
constexpr const char* kWaterShader = "Water/Lake";

// Makes a new material on each call; pieces that should share a look must be given the same
// returned pointer.
std::shared_ptr<engine::Material> Surface(const std::string& name, const char* shader) {
  auto m = std::make_shared<engine::Material>(name);
  m->SetShaderName(shader);
  return m;
}

// Hands the material over as the shared one and makes no copy, so a later change to it shows on
// every piece it was given to.
engine::MeshRenderer* Piece(const char* name, engine::Transform* parent,
                            const std::shared_ptr<engine::Material>& material) {
  auto* r = engine::CreateGameObject(name, parent)->AddComponent<engine::MeshRenderer>();
  r->SetSharedMaterial(material);
  return r;
}

// N is deduced from the array, so lists of different lengths work. A clip that fails to load is
// left out: the result can be shorter than the list, or empty, but holds no null.
template <size_t N>
std::vector<engine::AudioClipPtr> Clips(const char* const (&names)[N]) {
  std::vector<engine::AudioClipPtr> clips;
  for (const char* name : names)
    if (auto clip = engine::Resources::Load<engine::AudioClip>(name)) clips.push_back(clip);
  return clips;
}

// Hills, trees and houses share the tinted unlit look; the lake its water.
UnlitTinter* AddScenery(engine::Transform* room) {
  engine::GameObject* go = engine::CreateGameObject("Scenery", room);
  // Off while it is being put together, so the tinter is first enabled at the end, when its
  // colours are set and the pieces exist.
  go->SetActive(false);
  auto* tinter = go->AddComponent<UnlitTinter>();
  tinter->shaderName = kUnlitShader;
  tinter->color1 = engine::Color::white();
  tinter->color2 = {1.f, 0.72f, 0.55f, 1.f};
  tinter->color3 = {0.32f, 0.36f, 0.62f, 1.f};
  tinter->waterShaderName = kWaterShader;
  tinter->waterColor1 = {0.35f, 0.7f, 0.95f, 1.f};
  tinter->waterColor2 = {0.85f, 0.55f, 0.5f, 1.f};
  tinter->waterColor3 = {0.08f, 0.12f, 0.3f, 1.f};
  auto land = Surface("Scenery_Land", kUnlitShader);
  // Land and lake start on the tinter's first colours, white here and waterColor1 below; change
  // them together, or the first look will differ from the tinter's.
  land->SetColor("_Tint", engine::Color::white());
  // One material for the three pieces, so a single tint change reaches them together.
  for (const char* name : {"Hills", "Trees", "Houses"}) Piece(name, go->transform(), land);
  auto lake = Surface("Scenery_Lake", kWaterShader);
  lake->SetColor("_WaterColor", tinter->waterColor1);
  Piece("Lake", go->transform(), lake);
  go->SetActive(true);
  return tinter;
}

void AddSky(engine::Transform* room, UnlitTinter* tinter) {
  auto floorLook = std::make_shared<engine::Material>("Floor");
  floorLook->SetColor("_Color", engine::Color::white());
  engine::MeshRenderer* floor = Piece("Floor", room, floorLook);

  // Sun and moon sit off-centre on empty pivots, about 12 units away (9 up, 8 forward). Turning a
  // pivot therefore swings its body along an arc, which turning the body itself would not do.
  engine::GameObject* sunPivot = engine::CreateGameObject("SunPivot", room);
  engine::CreateGameObject("Sun", sunPivot->transform())->transform()->SetLocalPosition({0, 9, 8});
  engine::GameObject* moonPivot = engine::CreateGameObject("MoonPivot", room);
  engine::CreateGameObject("Moon", moonPivot->transform())
      ->transform()
      ->SetLocalPosition({0, 9, 8});

  engine::GameObject* go = engine::CreateGameObject("Sky", room);
  go->SetActive(false);
  auto skyLook = Surface("Sky", "Sky/Crossfade");
  skyLook->SetFloat("_Blend", 0.f);
  go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(skyLook);
  // The cycler gets no reference to this crossfader or to the audio source below; they are tied to
  // it only by sharing its object, so keep them together.
  go->AddComponent<TextureCrossfader>();
  auto* ambience = go->AddComponent<engine::AudioSource>();
  ambience->SetLoop(true);
  ambience->SetVolume(0.6f);
  auto* cycler = go->AddComponent<DayNightCycler>();
  cycler->sunPivot = engine::Ref<engine::Transform>(sunPivot->transform());
  cycler->moonPivot = engine::Ref<engine::Transform>(moonPivot->transform());
  cycler->sunRiseAngle = 75.f;
  cycler->sunSetAngle = -75.f;
  cycler->tinter = engine::Ref<UnlitTinter>(tinter);
  cycler->floorMeshRenderer = engine::Ref<engine::MeshRenderer>(floor);
  // Hours are decimal here, unlike the hour and minute pairs of the house lights: 6.5 is 06:30 and
  // 1.5 is 90 minutes. From 6.5 to 19 is 12.5 hours, so the 150 degrees between the two sun angles
  // average 12 degrees an hour.
  cycler->sunRiseHour = 6.5f;
  cycler->sunSetHour = 19.f;
  cycler->dawnLengthHours = 1.5f;
  cycler->dayAmbienceSounds = Clips(TimeOfDaySounds::DAY_AMBIENCE);
  cycler->nightAmbienceSounds = Clips(TimeOfDaySounds::NIGHT_AMBIENCE);
  go->SetActive(true);
}

// The windows of the houses light up from half past seven in the evening to six in the morning.
void AddHouseLights(engine::Transform* room) {
  engine::GameObject* go = engine::CreateGameObject("HouseLights", room);
  go->SetActive(false);
  auto* click = go->AddComponent<engine::AudioSource>();
  click->SetClip(engine::Resources::Load<engine::AudioClip>(TimeOfDaySounds::LIGHT_SWITCH));
  // The windows hang under a child of their own, which becomes lightsParent. Switching that child
  // off leaves HouseLights and its click sound active on the parent.
  engine::GameObject* lights = engine::CreateGameObject("Lights", go->transform());
  auto glow = std::make_shared<engine::Material>("WindowGlow");
  for (const char* name : {"Window_01", "Window_02", "Window_03"})
    Piece(name, lights->transform(), glow);
  auto* house = go->AddComponent<HouseLights>();
  house->lightsParent = engine::Ref<engine::GameObject>(lights);
  // The start is later in the day than the end, so the span runs across midnight: 19:30 to 06:00
  // is ten and a half hours.
  house->lightsFromHour = 19;
  house->lightsFromMinutes = 30;
  house->lightsToHour = 6;
  house->lightsToMinutes = 0;
  go->SetActive(true);
}

void AddClouds(engine::Transform* room) {
  const struct {
    const char* name;
    float x, y, speed;
  } clouds[] = {{"Cloud_01", -60.f, 40.f, 1.f}, {"Cloud_02", 90.f, 55.f, 0.5f}};
  for (const auto& c : clouds) {
    engine::GameObject* go = engine::CreateGameObject(c.name, room);
    // A world position, unlike the local ones of the sun and moon, so the cloud starts there
    // wherever the room stands.
    go->transform()->SetPosition({c.x, c.y, 60.f});
    go->AddComponent<engine::MeshRenderer>();
    go->AddComponent<CloudClockSync>()->speed = c.speed;
  }
}

// Each scenery item: an animated object with the bool "play" and the sound its animation asks for.
SpecialAnimationItem Item(engine::Transform* parent, const char* name, SoundTT sound, int fromHour,
                          int fromMinutes, int toHour, int toMinutes) {
  // Each item has a controller of its own with two states, and the one bool drives both
  // directions: true leads to "Play", false back to "Hidden". The parameter and both conditions
  // use PARAM_PLAY, so they cannot disagree on its name.
  auto controller = std::make_shared<engine::AnimatorController>(name);
  controller->AddBool(SpecialAnimationItem::PARAM_PLAY);
  controller->AddState("Hidden", engine::MakeClip(std::string(name) + "_hidden", 1.f, true));
  controller->AddState("Play", engine::MakeClip(std::string(name) + "_play", 6.f, true));
  controller->AddTransition("Hidden", "Play")
      .When(engine::AnimatorConditionMode::If, SpecialAnimationItem::PARAM_PLAY);
  controller->AddTransition("Play", "Hidden")
      .When(engine::AnimatorConditionMode::IfNot, SpecialAnimationItem::PARAM_PLAY);
  engine::GameObject* go = engine::CreateGameObject(name, parent);
  go->AddComponent<engine::MeshRenderer>();
  auto* animator = go->AddComponent<engine::Animator>();
  animator->SetController(controller);
  auto* source = go->AddComponent<engine::AudioSource>();
  // The clip name is built from the sound, not from the item's name. Nothing is played here; the
  // source just holds the clip ready.
  source->SetClip(engine::Resources::Load<engine::AudioClip>(std::string("TT_") + ToString(sound)));
  SpecialAnimationItem item;
  item.name = name;
  item.animators = {engine::Ref<engine::Animator>(animator)};
  item.fromHour = fromHour;
  item.fromMinutes = fromMinutes;
  item.toHour = toHour;
  item.toMinutes = toMinutes;
  item.soundTT = sound;
  item.audioSource = engine::Ref<engine::AudioSource>(source);
  return item;
}

void AddSceneryAnimations(engine::Transform* room) {
  engine::GameObject* go = engine::CreateGameObject("SpecialAnimationsBG", room);
  // Off until the list is filled, so SpecialAnimationsBG is not enabled with an empty one. The
  // items' objects are its children and stay inactive with it.
  go->SetActive(false);
  auto* scenery = go->AddComponent<SpecialAnimationsBG>();
  engine::Transform* t = go->transform();
  // The numbers are from-hour, from-minute, to-hour, to-minute. Windows may overlap: 22:00 lies in
  // both Owl's and Hedgehog's. Owl's crosses midnight, from 21:00 to 04:30. LightSwitcher's opens
  // at 19:30, the same minute as the house lights in AddHouseLights, so move the two together.
  scenery->specialAnimationItems = {
      Item(t, "Owl", SoundTT::Owl, 21, 0, 4, 30),
      Item(t, "Birds", SoundTT::Birds, 6, 30, 9, 30),
      Item(t, "Biplane", SoundTT::Biplane, 10, 0, 15, 0),
      Item(t, "Hedgehog", SoundTT::Hedgehog, 19, 0, 23, 0),
      Item(t, "TrainLeft", SoundTT::TrainLeft, 7, 0, 8, 30),
      Item(t, "TrainRight", SoundTT::TrainRight, 16, 30, 18, 0),
      Item(t, "DreamBubble", SoundTT::DreamBubble, 0, 0, 5, 0),
      Item(t, "LightSwitcher", SoundTT::LightSwitcher, 19, 30, 19, 45),
  };
  go->SetActive(true);
}

// Confetti over the stage for the celebration.
void AddConfetti(engine::Transform* room) {
  // Both emitters hang on the room itself and not under "TimeOfDay", so hiding the outdoor view
  // would not hide them.
  for (const char* name : {"Confetti_Left", "Confetti_Right"}) {
    engine::GameObject* go = engine::CreateGameObject(name, room);
    go->AddComponent<engine::ParticleSystem>()->duration = 3.f;
    go->AddComponent<LevelCompleteParticle>();
  }
}

}  // namespace

void BuildTimeOfDayRoom(engine::Transform* room) {
  engine::GameObject* outside = engine::CreateGameObject("TimeOfDay", room);
  UnlitTinter* tinter = AddScenery(outside->transform());
  AddSky(outside->transform(), tinter);
  AddHouseLights(outside->transform());
  AddClouds(outside->transform());
  AddSceneryAnimations(outside->transform());
  // The guide's time-of-day acting; its animations come with his animation set.
  engine::GameObject* acting = engine::CreateGameObject("SpecialAnimationsCharacter", room);
  // Since C++17 the right side of an assignment is evaluated first, so the AudioSource is added
  // before the SpecialAnimationsCharacter that refers to it.
  acting->AddComponent<SpecialAnimationsCharacter>()->audioSource =
      engine::Ref<engine::AudioSource>(acting->AddComponent<engine::AudioSource>());
  AddConfetti(room);
}
