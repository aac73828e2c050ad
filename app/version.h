// The game's version, as the CMake project declares it.
#pragma once

const char* GameVersion();
