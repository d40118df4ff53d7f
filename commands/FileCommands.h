#pragma once
// Files and folders: whole-file reads and writes, existence tests, folder
// creation, the program's folder, and numbered open files written to piece by
// piece. File names are GBK; a relative name is resolved against the current
// directory. No command shows a message: failures come back as the neutral
// result (an empty byte set, false, 0).

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/core/OpenFiles.h"
#include "runtime/core/Text.h"
#include "runtime/core/Value.h"

namespace tsx {

// The whole content of the file, read with others allowed to read it but not
// to write it. Empty when the name is empty, or when the file is missing, a
// folder, empty, held open for writing by another opener, unreadable or too
// large to hold.
Bytes ReadFile(TextView file_name);

// Makes the file hold the byte sets one after another (empty ones add
// nothing). The old content is replaced all at once: a failed write leaves it
// as it was and gives false. Also false when another opener holds the file
// open, or it exists and may not be written.
bool WriteFile(TextView file_name, std::span<const BytesView> contents);
bool WriteFile(TextView file_name, std::initializer_list<BytesView> contents);

// Whether an entry of that name exists: a file or a folder. A name ending in
// "/" gives false. When the last part holds "*" or "?", whether any entry of
// that folder matches it ("*" any run of characters, "?" one character;
// "x.*" also matches "x").
bool FileExists(TextView file_name);

// Creates one folder; false when it already exists or its parent is missing.
bool CreateFolder(TextView folder_name);

// The folder holding the running program, without a trailing "/" ("/" itself
// for a program in the root folder).
Text ProgramFolder();

// Opens a file and gives its number, or 0. Mode (default 3): 1 read, 2 write,
// 3 read and write, all three of an existing file; 4 write, the file created
// or emptied; 5 write, 6 read and write, the file created when missing and
// kept otherwise. Sharing (default 1), what other openers may do: 1
// everything, 2 no reading, 3 no writing, 4 nothing. The position starts at
// the beginning of the file.
FileNumber OpenFile(TextView file_name, std::optional<int> mode = std::nullopt,
                    std::optional<int> sharing = std::nullopt);

// Writes the values as text at the file's position, without separators:
// numbers, texts, booleans and date-times by the value-to-text rules; other
// values are skipped. When a write fails the position returns to where it was
// and the result is false. False for a number that is not open.
bool WriteTextToFile(FileNumber file_number, std::span<const Value> values);
bool WriteTextToFile(FileNumber file_number, std::initializer_list<Value> values);

// Closes the file and forgets its number; an unknown number is ignored.
void CloseFile(FileNumber file_number);

namespace detail {
// The folder part of a program file's path: everything before the last "/",
// or "/" for a file in the root folder.
std::string FolderOfProgramFile(std::string_view program_path);
// The wildcard match of FileExists, on characters.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name);
}  // namespace detail

}  // namespace tsx
