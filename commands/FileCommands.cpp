/*
 * Carries out the file commands on top of the platform layer: reading a whole file, replacing a
 * file atomically, checking existence with wildcards, and creating folders. It also keeps numbered
 * open files in the OpenFiles registry. Paths arrive as GBK text and go through NativePath.
 * OpenFile registers a SharedFile and hands back its number. WriteTextToFile finds that file and
 * holds its in_use lock while writing, and CloseFile unregisters it.
 */
#include "commands/FileCommands.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <vector>

#include "commands/ValueText.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/Memory.h"
#include "platform/SharedFile.h"

namespace tsx {
namespace {

namespace fs = std::filesystem;

bool ContainsWildcard(TextView name) {
  return name.find_first_of("*?") != TextView::npos;
}

// Directory names come back as UTF-8 and go through GBK into UTF-16, so they compare in the same
// encoding as the pattern. A folder that cannot be read, or an error while iterating, gives false.
bool AnyEntryMatches(TextView folder, TextView pattern) {
  const std::u16string wanted = GbkToUtf16(pattern);
  std::error_code ec;
  fs::directory_iterator entries(NativePath(folder), ec);
  for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
    const std::string name = entries->path().filename().string();
    if (detail::MatchesWildcard(wanted, GbkToUtf16(Utf8ToGbk(name)))) return true;
  }
  return false;
}

// Values of other types, such as arrays and byte sets, are skipped by WriteTextToFile.
bool IsWrittenAsText(TypeCode type) {
  return IsNumericType(type) || type == TypeCode::kText || type == TypeCode::kBoolean ||
         type == TypeCode::kDateTime;
}

}  // namespace

namespace detail {

// "/usr/bin/app" gives "/usr/bin", "/app" gives "/", and a bare "app" gives the empty text.
std::string FolderOfProgramFile(std::string_view program_path) {
  const std::size_t slash = program_path.rfind('/');
  if (slash == std::string_view::npos) return {};
  if (slash == 0) return "/";
  return std::string(program_path.substr(0, slash));
}

// '?' matches any one character and '*' any run of characters, including none. For example, "a*c"
// against "abc": 'a' matches, then '*' records its place, then 'c' fails on 'b', so the star takes
// 'b' and 'c' matches.
bool MatchesWildcard(std::u16string_view pattern, std::u16string_view name) {
  // Greedy match that backs up to the last "*" on a mismatch: linear in
  // practice, never exponential.
  std::size_t p = 0, n = 0, star = std::u16string_view::npos, star_n = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == u'?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == u'*') {
      star = p++;
      star_n = n;
    } else if (star != std::u16string_view::npos) {
      // Backs up to just after the last '*' and lets it swallow one more character of the name.
      p = star + 1;
      n = ++star_n;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == u'*') ++p;
  if (p == pattern.size()) return true;
  // "x.*" also names "x" itself, so "*.*" names every entry.
  return pattern.ends_with(u".*") && MatchesWildcard(pattern.substr(0, pattern.size() - 2), name);
}

}  // namespace detail

Bytes ReadFile(TextView file_name) {
  if (file_name.empty()) return {};
  SharedFile file(NativePath(file_name), FileAccess::kRead, FileSharing::kDenyWrite,
                  FileCreation::kOpenExisting);
  const auto size = file.Size();
  // A missing size, an empty file or a size that cannot fit in memory all give the empty byte set,
  // the same as a failed read.
  if (!size || *size == 0 || *size > Bytes().max_size() || !CouldHoldInMemory(*size)) return {};
  Bytes bytes;
  try {
    bytes.resize(static_cast<std::size_t>(*size));
  } catch (const std::bad_alloc&) {
    return {};
  } catch (const std::length_error&) {
    return {};
  }
  // A short read trims the buffer to the bytes actually read.
  const auto got = file.Read(bytes.data(), bytes.size());
  if (!got) return {};
  bytes.resize(*got);
  return bytes;
}

bool WriteFile(TextView file_name, std::span<const BytesView> contents) {
  if (file_name.empty()) return false;
  const std::string path = NativePath(file_name);
  // Holding the old file exclusively while it is replaced keeps the sharing
  // promise made to its other openers, and refuses a file we may not write.
  SharedFile old_file(path, FileAccess::kWrite, FileSharing::kExclusive,
                      FileCreation::kOpenExisting);
  // Any failure other than the file not existing refuses the write; a missing file is simply
  // created.
  if (!old_file.is_open() && old_file.error() != ENOENT) return false;
  std::vector<std::string_view> pieces;
  pieces.reserve(contents.size());
  for (BytesView bytes : contents) {
    // Empty pieces are dropped before writing.
    if (!bytes.empty()) pieces.push_back(AsText(bytes));
  }
  return WriteFileAtomically(path, pieces);
}

bool WriteFile(TextView file_name, std::initializer_list<BytesView> contents) {
  return WriteFile(file_name, std::span<const BytesView>(contents.begin(), contents.size()));
}

bool FileExists(TextView file_name) {
  if (file_name.empty() || file_name.back() == '/') return false;
  // '/', '*' and '?' never occur inside a GBK character, so byte searches are safe.
  const std::size_t slash = file_name.rfind('/');
  const TextView last = slash == TextView::npos ? file_name : file_name.substr(slash + 1);
  if (ContainsWildcard(last)) {
    // "*.txt" searches ".", "/x*" searches "/", and "a/b*" searches "a".
    const TextView folder = slash == TextView::npos ? TextView(".")
                            : slash == 0            ? TextView("/")
                                                    : file_name.substr(0, slash);
    return AnyEntryMatches(folder, last);
  }
  std::error_code ec;
  // symlink_status makes a dangling symbolic link count as existing; an error gives false.
  return fs::exists(fs::symlink_status(NativePath(file_name), ec));
}

bool CreateFolder(TextView folder_name) {
  if (folder_name.empty()) return false;
  std::error_code ec;
  // Also false when the folder already exists, since create_directory then creates nothing.
  return fs::create_directory(NativePath(folder_name), ec) && !ec;
}

Text ProgramFolder() {
  // Worked out once per process; if the link cannot be read, the empty text is kept for every
  // later call.
  static const Text folder = [] {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    return ec ? Text() : Utf8ToGbk(detail::FolderOfProgramFile(program.string()));
  }();
  return folder;
}

FileNumber OpenFile(TextView file_name, std::optional<int> mode, std::optional<int> sharing) {
  struct ModeRule {
    FileAccess access;
    FileCreation creation;
  };
  static constexpr ModeRule kModes[] = {
      {FileAccess::kRead, FileCreation::kOpenExisting},
      {FileAccess::kWrite, FileCreation::kOpenExisting},
      {FileAccess::kReadWrite, FileCreation::kOpenExisting},
      {FileAccess::kWrite, FileCreation::kCreateOrTruncate},
      {FileAccess::kWrite, FileCreation::kCreateOrKeep},
      {FileAccess::kReadWrite, FileCreation::kCreateOrKeep},
  };
  static constexpr FileSharing kSharings[] = {FileSharing::kShareAll, FileSharing::kDenyRead,
                                              FileSharing::kDenyWrite, FileSharing::kExclusive};
  // Defaults are mode 3 (write, create or truncate) and sharing 1 (share all). An out-of-range
  // value or a failed open gives file number 0.
  const int m = mode.value_or(3);
  const int s = sharing.value_or(1);
  if (file_name.empty() || m < 1 || m > 6 || s < 1 || s > 4) return 0;
  SharedFile file(NativePath(file_name), kModes[m - 1].access, kSharings[s - 1],
                  kModes[m - 1].creation);
  if (!file.is_open()) return 0;
  return OpenFiles::Instance().Register(std::move(file));
}

bool WriteTextToFile(FileNumber file_number, std::span<const Value> values) {
  const auto open_file = OpenFiles::Instance().Find(file_number);
  if (!open_file) return false;
  std::lock_guard lock(open_file->in_use);
  SharedFile& file = open_file->file;
  // On a failed write the position goes back here, so the next write covers what this call already
  // wrote.
  const auto start = file.Position();
  if (!start) return false;
  for (const Value& value : values) {
    if (!IsWrittenAsText(value.type())) continue;
    const Text* text = value.As<Text>();
    // Text is written as it is, and other types as ValueToText prints them, with no separators or
    // line ends between values.
    const bool written = text ? file.WriteAll(*text) : file.WriteAll(ValueToText(value));
    if (!written) {
      file.SetPosition(*start);
      return false;
    }
  }
  return true;
}

bool WriteTextToFile(FileNumber file_number, std::initializer_list<Value> values) {
  return WriteTextToFile(file_number, std::span<const Value>(values.begin(), values.size()));
}

void CloseFile(FileNumber file_number) {
  OpenFiles::Instance().Unregister(file_number);
}

}  // namespace tsx
