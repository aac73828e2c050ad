// Runs the game with the given options; answers the process exit code.
#pragma once

#include "app/options.h"

int RunGame(const GameOptions& options);
