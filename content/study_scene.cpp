// "Study": the hub room, in its smallest form: the room's controller with its visuals, the
// guide's spot, and a door that changes the scene to the telling-time room (it stays on while the
// study's visuals wait for the first-start intro).
#include "content/audio_catalogue.h"
#include "content/scene_builders.h"
#include "content/staging.h"
#include "core/flow/scene_change_button.h"
#include "core/flow/study_scene_control.h"
#include "core/scenes.h"
#include "engine/audio.h"
#include "engine/gameobject.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "engine/transform.h"
#include "engine/world.h"
#include "presentation/character_default_position.h"

namespace {

// The guide's spot: left of the door, facing the audience.
constexpr engine::Vector3 kGuideSpot{2.f, -3.f, -1.f};
// The door to the telling-time room, stage right.
constexpr engine::Vector3 kDoor{6.f, 0.f, 0.f};

void AddDoorToTellingTime(engine::Transform* room) {
  engine::GameObject* door = engine::CreateGameObject("TellingTimeDoor", room);
  door->transform()->SetPosition(kDoor);
  door->AddComponent<engine::BoxCollider>()->size = {2.f, 4.f, 0.5f};
  door->AddComponent<engine::AudioSource>()->SetClip(
      engine::Resources::Load<engine::AudioClip>(AudioCatalogue::STUDY_DOOR_CLIP));
  door->AddComponent<SceneChangeButton>()->sceneToLoadName = Scenes::TellingTime;
}

}  // namespace

void BuildStudyScene(engine::Scene&) {
  engine::GameObject* room = engine::CreateGameObject("StudyRoom");
  engine::GameObject* go = engine::CreateGameObject("StudySceneControl");
  auto* control = go->AddComponent<StudySceneControl>();
  control->SceneIntroTime = 0.5f;
  control->SceneOutroTime = 0.5f;
  control->musicBG = AudioCatalogue::MUSIC_DEFAULT;
  control->navMeshWalkableLayers = {STAGE_WALKABLE_AREA};
  for (const char* name : {"StudyDesk", "Bookshelf", "Telescope"})
    control->studyVisualObjects.emplace_back(engine::CreateGameObject(name, room->transform()));

  engine::GameObject* spot =
      engine::CreateGameObject("CharacterDefaultPosition", room->transform());
  spot->transform()->SetPosition(kGuideSpot);
  spot->AddComponent<CharacterDefaultPosition>()->dontDestroyOnLoad = false;

  AddDoorToTellingTime(room->transform());
}
