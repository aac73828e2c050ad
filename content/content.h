// The rooms as data: every scene builder and asset of the game, registered in one call.
#pragma once

#include <string>
#include <vector>

// Registers the scene builders of the current world and the assets (audio clips and groups,
// the "SharedScenes" scene group). Call it after the world is made; calling it again replaces
// the earlier registrations.
void RegisterContent();

// The names of the scenes RegisterContent registers, in the order the game first loads them.
const std::vector<std::string>& ContentSceneNames();

// Starts the game: loads its first scene, "SplashScreen", whose screens lead on to the rest.
void LoadFirstScene();
