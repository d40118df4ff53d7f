#pragma once
// File-system access at the edge: the program names files in GBK, the
// operating system in UTF-8.

#include <span>
#include <string>
#include <string_view>

namespace tsx {

// The operating system's name for a GBK path.
std::string NativePath(std::string_view gbk_path);

// Replaces the content of the file at `native_path` with the pieces, one
// after another, so that the file holds either its old content or the new
// content, never a part: the pieces go into a temporary file in the same
// folder, which is flushed to disk and renamed over the target. A symbolic
// link is followed to the file it names, and an existing file keeps its
// permissions. False when anything fails; the target is then untouched.
bool WriteFileAtomically(const std::string& native_path, std::span<const std::string_view> pieces);

}  // namespace tsx
