// The scene flow's parts in the shared scenes: the scene-change sequencer with its camera flights,
// the theatre's controller with its sounding prop and the study's switch, and the guide's walk to
// the front of the stage between rooms.
#pragma once

namespace engine {
class GameObject;
}

// The camera flights a scene change picks from.
inline constexpr const char* SCENE_CHANGE_FLIGHT_RISE = "SceneChange_Rise";
inline constexpr const char* SCENE_CHANGE_FLIGHT_SWEEP = "SceneChange_Sweep";

// In "Shared_Code".
void AddSceneSequencer();
// In "Shared_Theatre", once its curtains exist.
void AddTheatreFlow(engine::GameObject* curtains);
