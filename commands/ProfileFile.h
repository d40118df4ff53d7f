#pragma once
// The Windows private-profile (INI) layout, read and edited in place.
//
// A line "[name]" opens a section; each following line "key=value" is one
// entry of it, until the next section line. Blanks around names and values
// are not part of them, a value wrapped in a matching pair of quotes reads
// without them, and names match without regard to ASCII letter case (never
// folding the second byte of a GBK character). The first matching section,
// and the first matching key in it, win. Any other line (comments, blank
// lines, garbage, entries before the first section) belongs to no entry and
// is kept as it is.
//
// A document keeps the file's bytes untouched and records where each line,
// section and entry sits, so that an edit rewrites only the lines it
// concerns: every other line keeps its bytes and its line break.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tsx {

class ProfileDocument {
 public:
  // The largest content a document takes. A settings file is small; a larger
  // file reads as unreadable rather than exhausting memory on line records.
  static constexpr std::size_t kMaxContentSize = std::size_t{32} << 20;

  // An empty document, as a missing file reads.
  ProfileDocument() = default;
  // Parses `content`, which must not be larger than kMaxContentSize. Throws
  // std::bad_alloc when memory runs out.
  explicit ProfileDocument(std::string content);

  const std::string& content() const { return content_; }

  // The value of `key` in `section`, without its surrounding blanks and
  // quotes; nullopt when the section or the entry is missing.
  std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

  // The content after an edit, or nullopt when the edit changes nothing.
  // The names and the value are written as given; new lines take the line
  // break the file already uses (CRLF for a file without one).
  //
  // Sets the entry: replaces the first matching entry line, or adds one after
  // the section's last entry, or adds the section at the end of the file.
  std::optional<std::string> WithEntry(std::string_view section, std::string_view key,
                                       std::string_view value) const;
  // Removes every entry `key` of the first matching section.
  std::optional<std::string> WithoutEntry(std::string_view section, std::string_view key) const;
  // Removes every section `section` with all its lines.
  std::optional<std::string> WithoutSection(std::string_view section) const;

 private:
  enum class LineKind : std::uint8_t { kOther, kSection, kEntry };
  struct Line {
    std::uint32_t begin = 0;                       // first byte of the line
    std::uint32_t end = 0;                         // end of its text, before the line break
    std::uint32_t next = 0;                        // first byte of the next line
    std::uint32_t name_begin = 0, name_end = 0;    // section name or key, trimmed
    std::uint32_t value_begin = 0, value_end = 0;  // value, trimmed
    LineKind kind = LineKind::kOther;
  };
  struct Section {
    std::uint32_t header = 0;  // index of its "[name]" line
    std::uint32_t end = 0;     // index one past its last line
  };

  static Line ParseLine(std::string_view content, std::uint32_t begin, std::uint32_t end,
                        std::uint32_t next);
  std::string_view NameOf(const Line& line) const;
  const Section* FindSection(std::string_view name) const;
  // The index of the first entry `key` of `section`, or -1.
  std::int64_t FindEntry(const Section& section, std::string_view key) const;
  // Appends a line break to `out`, completing a lone CR when `out` ends in one.
  void AppendLineBreak(std::string& out) const;

  friend bool CanStoreSectionName(std::string_view);
  friend bool CanStoreKey(std::string_view);

  std::string content_;
  std::vector<Line> lines_;
  std::vector<Section> sections_;
  std::string_view line_break_ = "\r\n";
};

// Whether a name or value can be written so that it reads back under the same
// name: no line break, a name not blank, a key without "=" and not looking
// like a section line. Anything else would add or change other lines.
bool CanStoreSectionName(std::string_view section);
bool CanStoreKey(std::string_view key);
bool CanStoreValue(std::string_view value);

}  // namespace tsx
