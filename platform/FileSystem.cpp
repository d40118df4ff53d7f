/*
 * Maps the program's GBK paths to UTF-8 and replaces files atomically. ResolveTarget finds the
 * real file behind symbolic links. WriteFileAtomically writes the pieces into a uniquely named
 * temporary file beside that file, sets its mode and flushes it. It then renames the temporary
 * file over the target and flushes the folder.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "platform/CodePage.h"
#include "platform/Descriptor.h"

namespace tsx {
namespace {

// The file a path finally names, following symbolic links even when the
// last one points to a file that does not exist yet.
std::string ResolveTarget(const std::string& path) {
  std::error_code ec;
  std::filesystem::path p(path);
  // At most 40 hops, so a link loop ends; relative link text is joined to the link's own folder,
  // e.g. /a/b pointing to ../c gives /a/../c.
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(p, ec); ++hops) {
    const std::filesystem::path link = std::filesystem::read_symlink(p, ec);
    if (ec) break;
    p = link.is_absolute() ? link : p.parent_path() / link;
  }
  return p.string();
}

}  // namespace

std::string NativePath(std::string_view gbk_path) {
  return GbkToUtf8(gbk_path);
}

bool WriteFileAtomically(const std::string& native_path, std::span<const std::string_view> pieces) {
  if (native_path.empty()) return false;
  const std::string target = ResolveTarget(native_path);
  const std::filesystem::path target_path(target);
  std::filesystem::path folder = target_path.parent_path();
  if (folder.empty()) folder = ".";

  // The umask can only be read by setting it, so it is set to 0 and restored at once; with a mask
  // of 022 a new file gets 0644.
  mode_t mode = 0666 & ~[] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
  }();
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0) {
    // A folder or device is never replaced; an existing file's permission bits, including setuid
    // and sticky, carry over.
    if (!S_ISREG(existing.st_mode)) return false;
    mode = existing.st_mode & 07777;
  }

  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = (folder / ("." + target_path.filename().string() + ".tmp" +
                      std::to_string(random() % 1000000000)))
               .string();
    // O_EXCL makes the name ours alone; a clash (EEXIST) retries with another random suffix up to
    // 16 times, and any other error gives up.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;

  bool ok = true;
  for (std::string_view piece : pieces) ok = ok && WriteAllToDescriptor(fd, piece);
  ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  // The descriptor is closed even after a failed write, and an error from close also counts as
  // failure.
  ok = (::close(fd) == 0) && ok;
  // Renaming within one folder swaps the target in a single step, so readers see old or new
  // content only.
  ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace tsx
