// A thin layer in front of SQLite's default file system for the preference store's own connection:
// SQLite writes each frame of the write-ahead log as its 24-byte header and then its page, two
// system calls; through this layer the header waits for the page and both reach the file in one.
// The file's bytes and the order in which any call sees them are the same: a held header is
// written first by every other call on its file, and a kill that finds one held loses only a
// frame whose commit had not returned. Everything else passes through unchanged.
#pragma once

namespace engine::preferences_vfs {

// The name to open a connection with, registered at the first call and never made the default;
// nullptr (the default file system) when it could not be registered.
const char* Name();

}  // namespace engine::preferences_vfs
