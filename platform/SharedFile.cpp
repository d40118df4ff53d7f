#include "platform/SharedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "platform/Descriptor.h"

namespace tsx {
namespace {

// The lock bytes: one per role, far beyond any file size a file system
// allows, so that they never touch a lock on real content.
constexpr off_t kLockBase = off_t{1} << 62;
enum Role : off_t { kHasRead = 0, kDeniesRead = 1, kHasWrite = 2, kDeniesWrite = 3 };

constexpr Role Opposite(Role role) {
  switch (role) {
    case kHasRead:
      return kDeniesRead;
    case kDeniesRead:
      return kHasRead;
    case kHasWrite:
      return kDeniesWrite;
    case kDeniesWrite:
      return kHasWrite;
  }
  return role;
}

struct flock LockOn(Role role, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockBase + role;
  lock.l_len = 1;
  return lock;
}

enum class Claim { kHeld, kConflict, kUnsupported };

Claim HoldShared(int fd, Role role) {
  struct flock lock = LockOn(role, F_RDLCK);
  if (::fcntl(fd, F_OFD_SETLK, &lock) == 0) return Claim::kHeld;
  return errno == EAGAIN || errno == EACCES ? Claim::kConflict : Claim::kUnsupported;
}

// Whether a description other than fd's holds any lock on the role's byte:
// an exclusive lock would conflict with every lock there. A file system that
// cannot tell is taken to hold none.
bool HeldByOthers(int fd, Role role) {
  struct flock lock = LockOn(role, F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return false;
  return lock.l_type != F_UNLCK;
}

void CloseQuietly(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

SharedFile::SharedFile(const std::string& native_path, FileAccess access, FileSharing sharing,
                       FileCreation creation) {
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;  // no waiting on a pipe without a writer
  flags |= access == FileAccess::kRead    ? O_RDONLY
           : access == FileAccess::kWrite ? O_WRONLY
                                          : O_RDWR;
  if (creation != FileCreation::kOpenExisting) flags |= O_CREAT;
  fd_ = ::open(native_path.c_str(), flags, 0666);
  if (fd_ < 0) {
    error_ = errno;
    return;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    error_ = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    Close();
    return;
  }
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  if (!ClaimSharing(access, sharing)) {
    error_ = kSharingViolation;
    Close();
    return;
  }
  if (creation == FileCreation::kCreateOrTruncate && ::ftruncate(fd_, 0) != 0) {
    error_ = errno;
    Close();
  }
}

bool SharedFile::ClaimSharing(FileAccess access, FileSharing sharing) {
  const bool reads = access != FileAccess::kWrite;
  const bool writes = access != FileAccess::kRead;
  const bool denies_read = sharing == FileSharing::kDenyRead || sharing == FileSharing::kExclusive;
  const bool denies_write =
      sharing == FileSharing::kDenyWrite || sharing == FileSharing::kExclusive;

  Role roles[4];
  int count = 0;
  if (reads) roles[count++] = kHasRead;
  if (denies_read) roles[count++] = kDeniesRead;
  if (writes) roles[count++] = kHasWrite;
  if (denies_write) roles[count++] = kDeniesWrite;
  if (count == 0) return true;

  // A write-only file takes its locks through a readable reopening of the
  // same file. When even that is not permitted it can only check the others.
  int holder = fd_;
  if (!reads) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    lock_fd_ = ::open(self.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    holder = lock_fd_;
  }
  if (holder >= 0) {
    for (int i = 0; i < count; ++i) {
      const Claim claim = HoldShared(holder, roles[i]);
      if (claim == Claim::kConflict) return false;
      // A file system without locks cannot share: every opener is let in.
      if (claim == Claim::kUnsupported) return true;
    }
  }
  // Checked after the claims are in place, so that of two openers racing for
  // a conflicting open at least one sees the other.
  const int checker = holder >= 0 ? holder : fd_;
  for (int i = 0; i < count; ++i) {
    if (HeldByOthers(checker, Opposite(roles[i]))) return false;
  }
  return true;
}

SharedFile::SharedFile(SharedFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      lock_fd_(std::exchange(other.lock_fd_, -1)),
      error_(other.error_) {}

SharedFile& SharedFile::operator=(SharedFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = std::exchange(other.fd_, -1);
    lock_fd_ = std::exchange(other.lock_fd_, -1);
    error_ = other.error_;
  }
  return *this;
}

std::optional<std::uint64_t> SharedFile::Size() const {
  struct stat info {};
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || info.st_size < 0) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

std::optional<std::size_t> SharedFile::Read(void* buffer, std::size_t size) {
  if (fd_ < 0) return std::nullopt;
  auto* out = static_cast<char*>(buffer);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd_, out + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

bool SharedFile::WriteAll(std::string_view data) {
  return fd_ >= 0 && WriteAllToDescriptor(fd_, data);
}

std::optional<std::uint64_t> SharedFile::Position() const {
  const off_t position = fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR);
  if (position < 0) return std::nullopt;
  return static_cast<std::uint64_t>(position);
}

bool SharedFile::SetPosition(std::uint64_t position) {
  if (fd_ < 0 || position > static_cast<std::uint64_t>(kLockBase)) return false;
  return ::lseek(fd_, static_cast<off_t>(position), SEEK_SET) >= 0;
}

void SharedFile::Close() {
  CloseQuietly(lock_fd_);
  CloseQuietly(fd_);
}

}  // namespace tsx
