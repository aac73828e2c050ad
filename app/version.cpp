/*
 * Hands out the build's GAME_VERSION macro as a C string.
 */
#include "app/version.h"

#ifndef GAME_VERSION
#error "GAME_VERSION comes from the CMake project (app/CMakeLists.txt)"
#endif

const char* GameVersion() { return GAME_VERSION; }
