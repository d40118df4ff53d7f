/*
 * Keeps the process-wide table from file numbers to shared open-file records, guarded by one
 * mutex. Register builds the record before taking the lock, then hands out the next number; Find
 * returns a copy of the shared pointer, so the caller keeps the record alive; Unregister and
 * CloseAll move records out so that they are destroyed only after the mutex is released.
 */
#include "runtime/core/OpenFiles.h"

#include <limits>
#include <utility>

namespace tsx {

OpenFiles& OpenFiles::Instance() {
  static OpenFiles registry;
  return registry;
}

FileNumber OpenFiles::Register(SharedFile file) {
  auto entry = std::make_shared<OpenFile>(std::move(file));
  std::lock_guard lock(mutex_);
  // Numbers only count upward and are never reused; once the largest has been given, 0 is returned
  // and the new entry is destroyed after the lock is released.
  if (last_number_ == std::numeric_limits<FileNumber>::max()) return 0;
  const FileNumber number = ++last_number_;
  files_.emplace(number, std::move(entry));
  return number;
}

std::shared_ptr<OpenFile> OpenFiles::Find(FileNumber number) const {
  std::lock_guard lock(mutex_);
  const auto it = files_.find(number);
  return it == files_.end() ? nullptr : it->second;
}

bool OpenFiles::Unregister(FileNumber number) {
  std::shared_ptr<OpenFile> closing;  // closed after the registry is unlocked
  std::lock_guard lock(mutex_);
  const auto it = files_.find(number);
  if (it == files_.end()) return false;
  closing = std::move(it->second);
  files_.erase(it);
  return true;
}

void OpenFiles::CloseAll() {
  // Declared before the lock guard, so the swapped-out records are destroyed after unlocking.
  std::unordered_map<FileNumber, std::shared_ptr<OpenFile>> closing;
  std::lock_guard lock(mutex_);
  closing.swap(files_);
}

}  // namespace tsx
