// Hands the hubs (in core) the readers of this layer's payloads. Called from the static
// initialisers of the files that define the payload types, so that wherever an activity, a
// level or a clock hand can exist, its readers are installed.
#pragma once

bool InstallActivityPayloadReaders();
