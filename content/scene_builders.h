// The builders of the game's scenes, one per scene, registered by RegisterContent.
#pragma once

namespace engine {
class Scene;
}

// "SplashScreen": the first scene, with the start-up screens that end by loading "Global".
void BuildSplashScreenScene(engine::Scene& scene);
// "Global": the start-up behaviour, which loads the shared scenes and the first room.
void BuildGlobalScene(engine::Scene& scene);
// "Shared_Code": the services that live for the whole run (activities, audio, music, touch,
// back key, analytics, debug menu, outfits, questions and answers, the guide's coin feed, the
// scene-change sequencer).
void BuildSharedCodeScene(engine::Scene& scene);
// "Shared_Theatre": the stage every room plays on: main camera, camera director and the scene
// changes' flights, curtains and the theatre's controller, the theatre's outside and inside
// views, Quorin with his reward ring, and the audience.
void BuildSharedTheatreScene(engine::Scene& scene);
// "Shared_UI": the menu registry, the HUDs and screens, coin bursts, the streak pop-up and the
// pointer overlay.
void BuildSharedUIScene(engine::Scene& scene);
// "TellingTime": the telling-time room with its clock face and activity, and the room outside
// the window that follows the clock.
void BuildTellingTimeScene(engine::Scene& scene);
// "Study": the hub room, with a door to the telling-time room.
void BuildStudyScene(engine::Scene& scene);

// The scene-group asset "SharedScenes": the scenes kept loaded for the whole run.
void RegisterSharedScenesAsset();
