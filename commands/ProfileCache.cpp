/*
 * Keeps parsed settings documents for at most eight paths in one process-wide cache guarded by a
 * mutex; when a ninth path arrives, the least recently used one is dropped. Load stats the file
 * and returns the cached document only when it was marked settled and its identity still matches.
 * Otherwise it reads the file again, keeps the old parse when the bytes are identical, and parses
 * only new content. Both public calls hold the mutex for their whole run, because Load returns a
 * pointer into the cache. A write builds the edited text from the loaded document, replaces the
 * file with WriteFileAtomically and stores that text as the path's new document.
 */
#include "commands/ProfileCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <mutex>
#include <new>
#include <string_view>
#include <vector>

#include "commands/ProfileFile.h"
#include "platform/FileSystem.h"

namespace tsx {
namespace {

// Timestamps advance in clock ticks of a few milliseconds, so two changes
// within one tick may leave a file with equal size and times. Only a file
// whose last change is older than this is trusted by its identity alone.
constexpr std::int64_t kSettleNanoseconds = 50'000'000;
constexpr std::size_t kMaxCachedFiles = 8;

// Two stats describe the same unchanged file only when all five fields are equal; the defaulted ==
// compares every field.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::int64_t modified_ns = 0;
  std::int64_t changed_ns = 0;
  bool operator==(const FileIdentity&) const = default;
};

std::int64_t Nanoseconds(const timespec& t) {
  // For example, 2 s and 5 ns give 2000000005.
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

FileIdentity IdentityOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

// The later of the modification and change times counts. A change 30 ms ago gives 30'000'000 <
// 50'000'000, so the copy is not settled and the next Load reads the bytes again.
bool HasSettled(const FileIdentity& identity) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const std::int64_t last_change = std::max(identity.modified_ns, identity.changed_ns);
  return Nanoseconds(now) - last_change >= kSettleNanoseconds;
}

struct CachedFile {
  std::string path;
  FileIdentity identity;
  bool settled = false;
  // The value of `uses` at this entry's latest Find or Store; the smallest value marks the least
  // recently used entry.
  std::uint64_t last_use = 0;
  ProfileDocument document;
};

struct Cache {
  std::mutex mutex;
  std::vector<CachedFile> files;
  std::uint64_t uses = 0;

  CachedFile* Find(const std::string& path) {
    for (CachedFile& file : files) {
      if (file.path == path) {
        file.last_use = ++uses;
        return &file;
      }
    }
    return nullptr;
  }

  void Forget(const std::string& path) {
    std::erase_if(files, [&](const CachedFile& file) { return file.path == path; });
  }

  // An existing entry is updated in place. Otherwise, when the cache is full, the entry with the
  // smallest last_use is erased before a new one is appended. Either the erase or the append may
  // move other entries, so CachedFile pointers taken before the call must not be used afterwards.
  CachedFile& Store(const std::string& path, ProfileDocument document, const FileIdentity& identity,
                    bool settled) {
    CachedFile* file = Find(path);
    if (file == nullptr) {
      if (files.size() >= kMaxCachedFiles) {
        auto oldest = files.begin();
        for (auto it = files.begin(); it != files.end(); ++it) {
          if (it->last_use < oldest->last_use) oldest = it;
        }
        files.erase(oldest);
      }
      file = &files.emplace_back();
      file->path = path;
      file->last_use = ++uses;
    }
    file->document = std::move(document);
    file->identity = identity;
    file->settled = settled;
    return *file;
  }
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// kMissing lets a write start from an empty document, while kUnreadable makes the write fail.
enum class FileState { kMissing, kUnreadable, kRead };

// Reads a regular file whole. `stable` tells whether the file stayed the same
// while it was read.
FileState ReadWholeFile(const std::string& path, std::string& content, FileIdentity& identity,
                        bool& stable) {
  // Non-blocking, so that a FIFO in place of the file cannot hang the call.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  // Only ENOENT and ENOTDIR count as missing; any other failure, such as a denied permission, is
  // unreadable.
  if (fd < 0)
    return errno == ENOENT || errno == ENOTDIR ? FileState::kMissing : FileState::kUnreadable;
  struct FdCloser {
    int fd;
    ~FdCloser() { ::close(fd); }
  } closer{fd};

  struct stat before {};
  // Anything other than a regular file, or a file above kMaxContentSize, is refused here, which
  // keeps ProfileDocument's size assertion true.
  if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) || before.st_size < 0 ||
      static_cast<std::uint64_t>(before.st_size) > ProfileDocument::kMaxContentSize) {
    return FileState::kUnreadable;
  }
  // One byte more than the size, to notice a file that grew meanwhile.
  content.resize(static_cast<std::size_t>(before.st_size) + 1);
  std::size_t filled = 0;
  // EINTR is retried and end of file stops the loop early, so a file that shrank leaves filled
  // below the old size.
  while (filled < content.size()) {
    const ssize_t n = ::read(fd, content.data() + filled, content.size() - filled);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return FileState::kUnreadable;
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  content.resize(filled);
  struct stat after {};
  if (::fstat(fd, &after) != 0) return FileState::kUnreadable;
  identity = IdentityOf(after);
  // For example, a 100-byte file that yields 101 bytes has grown, so it is not stable even when
  // its identity happens to match.
  stable = IdentityOf(before) == identity && filled == static_cast<std::size_t>(before.st_size);
  return FileState::kRead;
}

struct Loaded {
  FileState state = FileState::kUnreadable;
  const ProfileDocument* document = nullptr;  // valid while the cache is locked
};

// The file's document, from the cache when the file is unchanged.
Loaded Load(Cache& cache, const std::string& path) {
  struct stat st {};
  // A failed stat that does not mean "missing" returns kUnreadable and a null document, and leaves
  // any cached entry in place.
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return {};
    cache.Forget(path);
    return {FileState::kMissing};
  }
  if (!S_ISREG(st.st_mode)) return {};
  CachedFile* cached = cache.Find(path);
  // Identity alone is trusted only for a settled copy; a recent change forces the bytes to be
  // read.
  if (cached != nullptr && cached->settled && cached->identity == IdentityOf(st)) {
    return {FileState::kRead, &cached->document};
  }

  std::string content;
  FileIdentity identity;
  bool stable = false;
  const FileState state = ReadWholeFile(path, content, identity, stable);
  if (state != FileState::kRead) {
    cache.Forget(path);
    return {state};
  }
  const bool settled = stable && HasSettled(identity);
  // Identical bytes keep the existing parse and only refresh its identity and settled flag, so a
  // recently touched file is read again but not parsed again.
  if (cached != nullptr && cached->document.content() == content) {
    cached->identity = identity;
    cached->settled = settled;
    return {FileState::kRead, &cached->document};
  }
  ProfileDocument document(std::move(content));
  return {FileState::kRead, &cache.Store(path, std::move(document), identity, settled).document};
}

// Puts what was just written into the cache, so the next read parses nothing.
void RememberWritten(Cache& cache, const std::string& path, std::string content) {
  // The stat after the write captures the new file's identity. When it fails, finds no regular
  // file, or memory runs out, the entry is forgotten so the next Load goes to disk.
  try {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      const FileIdentity identity = IdentityOf(st);
      cache.Store(path, ProfileDocument(std::move(content)), identity, HasSettled(identity));
      return;
    }
  } catch (const std::bad_alloc&) {
  }
  cache.Forget(path);
}

}  // namespace

std::optional<Text> ReadProfileString(const std::string& native_path, TextView section,
                                      TextView key, std::size_t max_size) {
  Cache& cache = TheCache();
  // The lock is held across Load and the use of loaded.document, because that pointer lives inside
  // the cache.
  std::lock_guard lock(cache.mutex);
  try {
    const Loaded loaded = Load(cache, native_path);
    if (loaded.state != FileState::kRead) return std::nullopt;
    std::optional<std::string_view> value = loaded.document->Find(section, key);
    if (!value) return std::nullopt;
    // The value is cut at the first zero byte or at max_size, whichever comes first: "ab\0cd" with
    // max_size 10 gives "ab"; with no zero byte, npos loses to max_size.
    value = value->substr(0, std::min(value->find('\0'), max_size));
    return Text(*value);
  } catch (const std::bad_alloc&) {
    // Dropping the entry makes the next call start again from the file on disk.
    cache.Forget(native_path);
    return std::nullopt;
  }
}

bool WriteProfileString(const std::string& native_path, TextView section,
                        std::optional<TextView> key, std::optional<TextView> value) {
  // Names and values are checked before the lock is taken; any that would not parse back unchanged
  // are refused.
  if (native_path.empty() || !CanStoreSectionName(section)) return false;
  if (key && (!CanStoreKey(*key) || (value && !CanStoreValue(*value)))) return false;

  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  try {
    static const ProfileDocument kEmpty;
    const Loaded loaded = Load(cache, native_path);
    // A missing file has no document and is edited as the empty kEmpty, so the write creates the
    // file.
    if (loaded.state == FileState::kUnreadable) return false;
    const ProfileDocument& document = loaded.document ? *loaded.document : kEmpty;

    // No key deletes the section, a key with a value sets the entry, and a key alone deletes the
    // entry.
    std::optional<std::string> edited = !key    ? document.WithoutSection(section)
                                        : value ? document.WithEntry(section, *key, *value)
                                                : document.WithoutEntry(section, *key);
    // nullopt means the edit would change nothing, so nothing is written and the call still
    // succeeds.
    if (!edited) return true;
    // This keeps every written and cached text within kMaxContentSize.
    if (edited->size() > ProfileDocument::kMaxContentSize) return false;
    const std::string_view pieces[] = {*edited};
    if (!WriteFileAtomically(native_path, pieces)) return false;
    RememberWritten(cache, native_path, std::move(*edited));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace tsx
