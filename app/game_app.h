// Runs the game with the given options; answers the process exit code.
#pragma once

#include <string>

#include "app/options.h"

// Exit codes besides 0 (and 2 for a bad command line).
inline constexpr int kExitProfileInUse = 3;  // another running game holds the player's store

int RunGame(const GameOptions& options);

// The player's store when --prefs names none: quorin-time/preferences.sqlite in the user's data
// folder.
std::string DefaultProfilePath();
