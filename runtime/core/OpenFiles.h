#pragma once
// The files the program holds open between commands, known to the commands by
// number. A number is nonzero and never given out twice in one run, so a
// number kept after its file was closed is refused rather than reaching a
// file opened later. Safe to use from any thread.

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/SharedFile.h"

namespace tsx {

using FileNumber = std::int32_t;

struct OpenFile {
  explicit OpenFile(SharedFile f) : file(std::move(f)) {}
  // Held for the length of one command's use, so that commands on the same
  // number from two threads do not interleave their steps.
  std::mutex in_use;
  SharedFile file;
};

class OpenFiles {
 public:
  // The program's registry. Files still registered when the program ends are
  // closed with it.
  static OpenFiles& Instance();

  OpenFiles() = default;
  OpenFiles(const OpenFiles&) = delete;
  OpenFiles& operator=(const OpenFiles&) = delete;

  // The file's new number, or 0 (the file then closes) when this run's
  // numbers are used up.
  FileNumber Register(SharedFile file);
  // The file with that number, or null. The file stays usable while the caller
  // holds it, even when another thread unregisters the number meanwhile.
  std::shared_ptr<OpenFile> Find(FileNumber number) const;
  // Forgets the number; the file closes once no caller still uses it. False
  // when the number was not registered.
  bool Unregister(FileNumber number);
  // Forgets and closes every file, as at the end of the program.
  void CloseAll();

 private:
  mutable std::mutex mutex_;
  std::unordered_map<FileNumber, std::shared_ptr<OpenFile>> files_;
  FileNumber last_number_ = 0;
};

}  // namespace tsx
