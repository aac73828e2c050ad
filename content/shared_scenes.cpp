// The three scenes that stay loaded for the whole run, and the asset that names them.
#include <memory>
#include <string>
#include <vector>

#include "activities/activity_manager.h"
#include "content/audio_catalogue.h"
#include "content/game_mixer.h"
#include "content/level_complete_celebration.h"
#include "content/quorin_character.h"
#include "content/quorin_director.h"
#include "content/reward_content.h"
#include "content/scene_builders.h"
#include "content/scene_flow.h"
#include "content/screens.h"
#include "content/staging.h"
#include "content/telling_time_hud.h"
#include "core/alpha_group.h"
#include "core/back_button_manager.h"
#include "core/coin_manager.h"
#include "core/coins_particle_manager.h"
#include "core/component_provider.h"
#include "core/curtains_controller.h"
#include "core/globals.h"
#include "core/scene_group_scriptable_object.h"
#include "core/scene_utils.h"
#include "core/scenes.h"
#include "core/theatre_manager.h"
#include "core/touch_input.h"
#include "diagnostics/activity_analytics_agent.h"
#include "diagnostics/level_analytics_agent.h"
#include "diagnostics/vt_debug_menu_manager.h"
#include "engine/animator.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/gameobject.h"
#include "engine/particles.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "presentation/audio_group_scriptable_object.h"
#include "presentation/audio_listener_manager.h"
#include "presentation/audio_manager.h"
#include "presentation/background_music.h"
#include "presentation/camera_manager.h"
#include "presentation/character_movement_manager.h"
#include "presentation/general_sound_effects.h"
#include "presentation/outfit_manager.h"
#include "presentation/qa_manager.h"
#include "ui/coins_particle_to_corner.h"
#include "ui/main_hud.h"
#include "ui/menu_manager.h"
#include "ui/particles_to_target.h"
#include "ui/streak_multiplier.h"

namespace {

// Creates an object without a parent that carries one component, and returns the component so that
// the caller can go on to fill its fields.
template <class T>
T* AddManager(const char* name) {
  return engine::CreateGameObject(name)->AddComponent<T>();
}

// --- Shared_Code

void AddAudioService() {
  auto* audio = AddManager<AudioManager>("AudioManager");
  // Global sounds are loaded here as an asset, while the room groups below are listed only by name
  // against their scene. A new room with sounds of its own needs an entry in that list.
  audio->globalAudioGroups.push_back(
      engine::Resources::Load<AudioGroupScriptableObject>(AudioCatalogue::GLOBAL_GROUP));
  audio->audioToLoadByScene.push_back({Scenes::TellingTime, {AudioCatalogue::TELLING_TIME_GROUP}});
  audio->audioToLoadByScene.push_back({Scenes::Study, {AudioCatalogue::STUDY_GROUP}});
  // The first room's sounds load with the service; later rooms load theirs on a scene change.
  audio->initialSceneAudioGroupToLoad = Scenes::DefaultLandingScene;
  audio->mixer = GameMixer::Get();
  // The background group starts 6 below the effects and the character, both at 0, so that music
  // sits under speech. The ids are the same ones GameMixer::Group is asked for elsewhere.
  audio->mixerGroupDefaultVolumes = {{Globals::MIXER_ID_BACKGROUND, -6.f},
                                     {Globals::MIXER_ID_SOUND_EFFECT, 0.f},
                                     {Globals::MIXER_ID_CHARACTER, 0.f}};
}

void AddMusic() {
  engine::GameObject* go = engine::CreateGameObject("BackgroundMusic");
  auto* source = go->AddComponent<engine::AudioSource>();
  // Looping is set on the source itself, so a track repeats without being started again.
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(GameMixer::Group(Globals::MIXER_ID_BACKGROUND));
  auto* music = go->AddComponent<BackgroundMusic>();
  music->defaultMusicName = AudioCatalogue::MUSIC_DEFAULT;
  music->introMusicName = AudioCatalogue::MUSIC_INTRO;
}

// --- Shared_Theatre

engine::AnimatorControllerPtr CurtainController(const std::string& side) {
  // Each curtain has its own controller, and the side is part of the clip names: "left" plays
  // "Curtain_left_open" and "Curtain_left_close". Both controllers have the same states and
  // parameters, so the two sides can be driven alike.
  auto c = std::make_shared<engine::AnimatorController>("Curtain_" + side);
  c->AddBool("isOpen");
  // Starts at 1, the normal speed. It is declared under the constant CurtainsController owns, so
  // the name cannot drift from the one used there.
  c->AddFloat(CurtainsController::ANIM_SPEED_PARAM, 1.f);
  // Closed as authored: the first opening comes before the first closing.
  c->AddState("Closing", engine::MakeClip("Curtain_" + side + "_close", 2.4f));
  c->AddState("Opening", engine::MakeClip("Curtain_" + side + "_open", 2.8f));
  // The two transitions test the same bool in opposite senses, so whichever value it holds, one
  // state is the resting place. Neither waits for an exit time, which lets a change of mind take
  // effect before the clip has finished.
  c->AddTransition("Closing", "Opening").When(engine::AnimatorConditionMode::If, "isOpen");
  c->AddTransition("Opening", "Closing").When(engine::AnimatorConditionMode::IfNot, "isOpen");
  return c;
}

engine::GameObject* AddCurtains() {
  engine::GameObject* go = engine::CreateGameObject("Curtains");
  // At z -6 the curtains hang 4 units in front of the camera's resting place at z -10. The flights
  // of a scene change only pull the camera further back, to -13 or -14, so it never passes through
  // them.
  go->transform()->SetPosition({0.f, 0.f, -6.f});
  auto* curtains = go->AddComponent<CurtainsController>();
  // The captures are by reference, which is fine because the lambda is used only within this
  // function. The name it is given picks both the object's name and the clips, and x puts the pair
  // 3 units either side of the centre.
  auto side = [&](const std::string& name, float x) {
    engine::GameObject* c = engine::CreateGameObject("Curtain_" + name, go->transform());
    c->transform()->SetLocalPosition({x, 0.f, 0.f});
    auto* animator = c->AddComponent<engine::Animator>();
    animator->SetController(CurtainController(name));
    return engine::Ref<engine::Animator>(animator);
  };
  curtains->curtainLeft = side("left", -3.f);
  curtains->curtainRight = side("right", 3.f);
  return go;
}

// The outside of the theatre shows until the game has started; then the inside.
void AddTheatre() {
  engine::GameObject* go = engine::CreateGameObject("Theatre");
  auto* theatre = go->AddComponent<TheatreManager>();
  // The outside parts are left active and the inside ones are switched off below, so the theatre
  // starts in its outside view without waiting for the manager.
  for (const char* name : {"Facade", "Marquee", "Street"}) {
    engine::GameObject* part = engine::CreateGameObject(name, go->transform());
    theatre->exteriorObjects.emplace_back(part);
  }
  // This "Audience" is a child of the theatre and part of its inside view. AddAudience makes
  // another object of the same name at the top level, so a search by name alone could meet either.
  for (const char* name : {"Stage", "Proscenium", "Audience"}) {
    engine::GameObject* part = engine::CreateGameObject(name, go->transform());
    // Only the stage gets a walkable area, and it is added before the part is switched off.
    if (part->name() == "Stage") AddStageWalkableArea(part);
    part->SetActive(false);
    theatre->interiorObjects.emplace_back(part);
  }
}

void AddMainCamera() {
  engine::GameObject* go = engine::CreateGameObject("Main Camera");
  go->SetTag("MainCamera");
  // The same point as kCameraRest in the scene flow, where each flight begins. Move one and the
  // other has to follow.
  go->transform()->SetPosition({0.f, 0.f, -10.f});
  go->AddComponent<engine::Camera>();
  // Silent until the global scene is ready.
  go->AddComponent<engine::AudioListener>()->SetEnabled(false);
  go->AddComponent<AudioListenerManager>()->gamePlaying = GameMixer::GamePlayingSnapshot();
  // Comes last because it is handed the finished camera object.
  AddCameraDirection(go);
}

void AddLevelFinishedSound() {
  engine::GameObject* go = engine::CreateGameObject("GeneralSoundEffects");
  auto* source = go->AddComponent<engine::AudioSource>();
  // The finishing sound goes through the effects group, so it follows the effects volume and not
  // the music's.
  source->SetOutputAudioMixerGroup(GameMixer::Group(Globals::MIXER_ID_SOUND_EFFECT));
  auto* effects = go->AddComponent<GeneralSoundEffects>();
  SoundStandard finished;
  finished.AudioClip =
      engine::Resources::Load<engine::AudioClip>(AudioCatalogue::LEVEL_FINISHED_CLIP);
  // Held back by half a second after it is asked for.
  finished.Delay = 0.5f;
  effects->levelFinished = finished;
}

// --- Shared_UI

engine::Camera* AddTaggedCamera(const char* name, const char* tag) {
  // Name and tag are passed separately, but the tag is the part others depend on: the coin bursts
  // find their cameras by "UICamera" and "AboveCamera". Both cameras are orthographic, so depth
  // does not change the size of what they show.
  engine::GameObject* go = engine::CreateGameObject(name);
  go->SetTag(tag);
  go->transform()->SetPosition({0.f, 0.f, -10.f});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographic = true;
  return camera;
}

template <class M>
M* AddMenu(engine::Transform* canvas, const char* name) {
  return engine::CreateGameObject(name, canvas)->AddComponent<M>();
}

StreakMultiplier* AddStreakPopUp(engine::Transform* canvas) {
  engine::GameObject* go = engine::CreateGameObject("StreakMultiplier", canvas);
  go->AddComponent<AlphaGroup>();
  auto* popUp = go->AddComponent<StreakMultiplier>();
  // Makes a label under the pop-up with a starting text. The "Streak!" and "x2" given below are
  // what it reads until the component sets something else.
  auto label = [&](const char* name, const char* text) {
    auto* l = engine::CreateGameObject(name, go->transform())->AddComponent<engine::Label>();
    l->text = text;
    return engine::Ref<engine::Label>(l);
  };
  popUp->streakText = label("StreakText", "Streak!");
  popUp->multiplierText = label("MultiplierText", "x2");
  // One font for each multiplier above 1 that TellingTimeStreaks can pay. A new multiplier there
  // has no font until it is added to this list.
  for (int multiplier : {2, 3, 5}) {
    auto font = std::make_shared<engine::FontAsset>();
    font->name = "StreakFont_x" + std::to_string(multiplier);
    popUp->multiplierFonts.push_back({font->name, multiplier, font});
  }
  return popUp;
}

// Streaks of right answers in the telling-time room pay double, triple, then five times.
ActivityStreak TellingTimeStreaks() {
  ActivityStreak row;
  row.activityType = "TellingTime";
  // Each row is a name, the first and last streak length it covers, and the multiplier. Seven
  // right answers in a row fall in 6 to 9 and pay three times; the tenth moves on to five times.
  // The ranges touch without overlapping, so a length matches one row, and the huge last bound
  // keeps the top row open-ended.
  row.streaks = {{"Warming up", 0, 2, 1},
                 {"On a roll", 3, 5, 2},
                 {"Hot streak", 6, 9, 3},
                 {"Unstoppable", 10, 1000000, 5}};
  return row;
}

// Two bursts are prepared under one manager: one flies from an object in the scene to the HUD's
// coin display, the other heads for a corner of the interface.
void AddCoinBursts(engine::GameObject* coinDisplay) {
  engine::GameObject* go = engine::CreateGameObject("CoinsParticleManager");
  auto* manager = go->AddComponent<CoinsParticleManager>();

  engine::GameObject* fromObject = engine::CreateGameObject("CoinsFromObject", go->transform());
  fromObject->AddComponent<engine::ParticleSystem>()->duration = 3.f;
  auto* toTarget = fromObject->AddComponent<ParticlesToTarget>();
  // The burst starts in one camera's view and ends in another's, so it needs both tags. They have
  // to match the ones BuildSharedUIScene gives its cameras.
  toTarget->cameraTag = "AboveCamera";
  toTarget->targetCameraTag = "UICamera";
  toTarget->target = engine::Ref<engine::GameObject>(coinDisplay);
  toTarget->scale = 0.4f;
  manager->coinsFromTransform = engine::Ref<ParticlesToTarget>(toTarget);

  engine::GameObject* toCorner = engine::CreateGameObject("CoinsToCorner", go->transform());
  toCorner->AddComponent<engine::ParticleSystem>()->duration = 3.f;
  auto* corner = toCorner->AddComponent<CoinsParticleToCorner>();
  corner->cameraTag = "UICamera";
  // Offsets for the corner version, which has no target object to aim at and so does not follow
  // the coin display if that is moved.
  corner->xOffset = 90.f;
  corner->yOffset = 70.f;
  corner->scale = 0.4f;
  manager->coinsOnCorner = engine::Ref<CoinsParticleToCorner>(corner);
}

}  // namespace

// The scene argument is left unnamed because the objects are made through CreateGameObject, which
// is not told the scene; the same holds for the other two builders.
void BuildSharedCodeScene(engine::Scene&) {
  AddManager<ActivityManager>("ActivityManager");
  AddAudioService();
  AddMusic();
  // Touch input and the component provider share one object, unlike the managers around them.
  engine::GameObject* router = engine::CreateGameObject("TouchInput");
  router->AddComponent<TouchInput>();
  router->AddComponent<ComponentProvider>();
  AddManager<BackButtonManager>("BackButtonManager");
  AddManager<ActivityAnalyticsAgent>("ActivityAnalyticsAgent");
  AddManager<LevelAnalyticsAgent>("LevelAnalyticsAgent");
  AddManager<VTDebugMenuManager>("VTDebugMenuManager");
  AddManager<OutfitManager>("OutfitManager");
  AddManager<QAManager>("QAManager");
  AddBrainfeedSequence();
  AddSceneSequencer();
}

void BuildSharedTheatreScene(engine::Scene&) {
  AddMainCamera();
  // AddManager returns the component, so the celebration sequence is added before anything else in
  // the scene is built.
  AddManager<CameraManager>("CameraManager")
      ->cameraSequences.push_back(CelebrationCameraSequence());
  AddTheatre();
  // Curtains first, then the flow: AddTheatreFlow stores a reference to the object returned here.
  engine::GameObject* curtains = AddCurtains();
  AddTheatreFlow(curtains);
  // Given no parent, so Quorin stands at the top level of the scene and is not hidden with the
  // theatre's inside parts.
  BuildQuorinCharacter(nullptr);
  AddQuorinDirector();
  AddManager<CharacterMovementManager>("CharacterMovementManager");
  AddLevelFinishedSound();
  AddRewardRing();
  AddAudience();
}

void BuildSharedUIScene(engine::Scene&) {
  // The interface camera is made first because the menu manager and, later, the pointer overlay
  // both take a reference to it.
  engine::Camera* uiCamera = AddTaggedCamera("UICamera", "UICamera");
  AddTaggedCamera("AboveCamera", "AboveCamera");
  auto* menus = AddManager<MenuManager>("MenuManager");
  menus->UICamera = engine::Ref<engine::Camera>(uiCamera);

  // Clicks on the interface.
  engine::CreateGameObject("EventSystem")->AddComponent<engine::PointerInputModule>();

  engine::Transform* canvas = engine::CreateGameObject("Canvas")->transform();
  // Kept for two later steps: finding the HUD that owns the display, and giving the coin bursts
  // their target.
  engine::GameObject* coinDisplay = AddMainHud(canvas);
  AddActivityStartScreen(canvas);
  AddSceneTitleCard(canvas);
  AddTellingTimeHud(canvas);
  // Climbs from the coin display to its HUD. If no MainHud is found above it, the repeat button is
  // left out and the rest of the interface is still built.
  if (MainHud* hud = coinDisplay->GetComponentInParent<MainHud>()) AddRepeatButton(hud);
  StreakMultiplier* popUp = AddStreakPopUp(canvas);
  AddPointerOverlay(canvas, uiCamera);

  // Built after the pop-up so that the reference can be set straight away; the streak table goes
  // in with it, which keeps payment and display on the same multipliers.
  auto* coins = AddManager<CoinManager>("CoinManager");
  coins->streakMultiplier = engine::Ref<StreakMultiplier>(popUp);
  coins->activityStreaks.push_back(TellingTimeStreaks());
  AddCoinBursts(coinDisplay);
}

// Puts the group into the resources under a fixed name, so it can be loaded like an asset although
// it is made in code. It has to run before anyone loads that name.
void RegisterSharedScenesAsset() {
  auto group = std::make_shared<SceneGroupScriptableObject>();
  // The list takes scene paths, not bare names, so each one goes through GetScenePath. The order
  // is kept: code, theatre, then interface.
  for (const char* name : {Scenes::Shared_Code, Scenes::Shared_Theatre, Scenes::Shared_UI})
    group->SceneGroupNames.push_back(SceneUtils::GetScenePath(name));
  engine::Resources::Register<SceneGroupScriptableObject>(SceneUtils::SHARED_SCENES_SO_NAME, group);
}
