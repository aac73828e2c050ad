// The shared interface's screens as the rooms see them: the main HUD with its parts, the activity
// start screen with its title and Play button, and the scene title card. Placed on a
// 1920 x 1080 overlay canvas, one unit per pixel.
#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// Answers the HUD's coin display, which the coin bursts fly to.
engine::GameObject* AddMainHud(engine::Transform* canvas);
void AddActivityStartScreen(engine::Transform* canvas);
void AddSceneTitleCard(engine::Transform* canvas);
