#pragma once
// An open file that says what it does with the file (its access) and what it
// lets other openers do meanwhile (its sharing), in the manner of the Windows
// share modes the program's commands are written for.
//
// The sharing rules hold among every opener that goes through this class, in
// this process or another: an open is refused when its access is one that an
// earlier opener denies, or when it denies an access that an earlier opener
// has. Programs that take no advisory locks are not held back. On a file
// system without advisory locks nothing is enforced.
//
// How: every opener marks each of its roles (has read, denies read, has write,
// denies write) with a shared open-file-description lock on one byte of four
// lying far beyond any real file size, then checks that nobody holds the byte
// of the opposite role. Shared locks never conflict with each other, so two
// openers conflict exactly when one has an access the other denies. Two
// openers racing for a conflicting open may both be refused; never both let in.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tsx {

enum class FileAccess { kRead, kWrite, kReadWrite };

// What other openers may do while this one holds the file.
enum class FileSharing { kShareAll, kDenyRead, kDenyWrite, kExclusive };

enum class FileCreation {
  kOpenExisting,      // the file must exist
  kCreateOrTruncate,  // created, or emptied when it exists
  kCreateOrKeep,      // created when missing, kept as it is otherwise
};

// The error of an open refused because of another opener's sharing.
inline constexpr int kSharingViolation = 0x5A5A;

class SharedFile {
 public:
  SharedFile() = default;
  // Opens a regular file (a symbolic link is followed) with the position at
  // its start. A folder, a device or a pipe is refused. A file to be emptied
  // is emptied only once the sharing check has let the open in.
  SharedFile(const std::string& native_path, FileAccess access, FileSharing sharing,
             FileCreation creation);
  SharedFile(SharedFile&& other) noexcept;
  SharedFile& operator=(SharedFile&& other) noexcept;
  SharedFile(const SharedFile&) = delete;
  SharedFile& operator=(const SharedFile&) = delete;
  ~SharedFile() { Close(); }

  bool is_open() const { return fd_ >= 0; }
  // Why the open failed: an errno value, or kSharingViolation.
  int error() const { return error_; }

  std::optional<std::uint64_t> Size() const;
  // Reads until `size` bytes have arrived or the file ends; the count read,
  // or nothing on a read error.
  std::optional<std::size_t> Read(void* buffer, std::size_t size);
  bool WriteAll(std::string_view data);
  std::optional<std::uint64_t> Position() const;
  bool SetPosition(std::uint64_t position);

  // Closes the file and gives up its sharing claims; errors are ignored.
  void Close();

 private:
  bool ClaimSharing(FileAccess access, FileSharing sharing);

  int fd_ = -1;
  // A second description of the same file holding the sharing locks, when
  // fd_ is not open for reading (a shared lock needs a readable description).
  int lock_fd_ = -1;
  int error_ = 0;
};

}  // namespace tsx
