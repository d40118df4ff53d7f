#pragma once
// Settings files on disk, read through a cache of parsed documents.
//
// Each call checks the cached document of a file against the file's identity
// (device, inode, size, modification and change times) with one stat, so a
// repeated read of an unchanged file parses nothing. A file changed within
// the last moments may share its timestamps with a change still to come, so
// its cached copy is confirmed by reading the bytes again until it has aged.
// Writes go through the cache and replace the file atomically. All calls may
// come from any thread.

#include <cstddef>
#include <optional>
#include <string>

#include "runtime/core/Text.h"

namespace tsx {

// The value stored under `key` in `section` of the file at `native_path`,
// cut before any zero byte and to at most `max_size` bytes; nullopt when the
// file is missing or unreadable or holds no such entry.
std::optional<Text> ReadProfileString(const std::string& native_path, TextView section,
                                      TextView key, std::size_t max_size);

// Sets the entry (key and value given), deletes it (value left out) or
// deletes the whole section (key left out), creating the file and the section
// as needed. False, with the file untouched, when a name or the value cannot
// be stored in the layout, the file cannot be read, or it cannot be written.
bool WriteProfileString(const std::string& native_path, TextView section,
                        std::optional<TextView> key, std::optional<TextView> value);

}  // namespace tsx
