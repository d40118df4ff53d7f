/*
 * Parses a settings text once into line records that hold byte offsets into the kept content, and
 * section records that give each header's line index and the index just past its last line.
 * Lookups scan the sections and their lines, comparing names without regard to ASCII case. Edits
 * leave the document itself unchanged: they build a new text from slices of the old one, keeping
 * untouched lines byte for byte, and give nullopt when nothing would change. The CanStore checks
 * parse a name in the form it would be written and accept it only when it comes back unchanged.
 */
#include "commands/ProfileFile.h"

#include <cassert>

#include "runtime/core/Text.h"

namespace tsx {
namespace {

// The blanks trimmed around names and values (the C locale's white space; a
// line feed never occurs inside a line).
constexpr bool IsBlank(char c) {
  // '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

constexpr char AsciiLower(char c) {
  // 'A' + 32 is 'a'; bytes outside 'A'..'Z' are kept as they are.
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

// Equal names apart from the case of ASCII letters. The second byte of a GBK
// character may fall in the ASCII letter range and is compared as it is.
bool NamesMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // A lead byte and the byte after it are compared exactly, and i skips over the pair. The equal
    // sizes keep b[i] in range.
    if (IsLeadByte(a[i])) {
      if (a[i] != b[i]) return false;
      ++i;
      if (i < a.size() && a[i] != b[i]) return false;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

bool HasLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string_view WithoutQuotes(std::string_view value) {
  // "\"abc\"" and "'abc'" give abc. "\"abc'" is kept, and so is a lone quote, because it is
  // shorter than two bytes.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

}  // namespace

ProfileDocument::ProfileDocument(std::string content) : content_(std::move(content)) {
  // The size bound keeps every offset within the uint32 fields of Line and Section.
  assert(content_.size() <= kMaxContentSize);
  const std::string_view text = content_;
  const auto size = static_cast<std::uint32_t>(text.size());
  const std::size_t first_feed = text.find('\n');
  // The first line feed sets the style of added breaks: a bare "\n" switches line_break_ to "\n",
  // while no feed at all, or a first feed after "\r", leaves its initial value.
  if (first_feed != std::string_view::npos && (first_feed == 0 || text[first_feed - 1] != '\r')) {
    line_break_ = "\n";
  }
  std::uint32_t begin = 0;
  // For "a\r\nb", the first line has begin 0, end 1 and next 3; the second has begin 3, end 4 and
  // next 4.
  while (begin < size) {
    const std::size_t feed = text.find('\n', begin);
    const std::uint32_t next =
        feed == std::string_view::npos ? size : static_cast<std::uint32_t>(feed + 1);
    std::uint32_t end = feed == std::string_view::npos ? size : static_cast<std::uint32_t>(feed);
    if (end > begin && text[end - 1] == '\r') --end;
    const Line line = ParseLine(text, begin, end, next);
    if (line.kind == LineKind::kSection) {
      // A header closes the previous section at its own index. Lines before the first header
      // belong to no section.
      if (!sections_.empty()) sections_.back().end = static_cast<std::uint32_t>(lines_.size());
      sections_.push_back({static_cast<std::uint32_t>(lines_.size()), 0});
    }
    lines_.push_back(line);
    begin = next;
  }
  if (!sections_.empty()) sections_.back().end = static_cast<std::uint32_t>(lines_.size());
}

ProfileDocument::Line ProfileDocument::ParseLine(std::string_view content, std::uint32_t begin,
                                                 std::uint32_t end, std::uint32_t next) {
  Line line{begin, end, next};
  const std::string_view text = Trim(content.substr(begin, end - begin));
  // Trim and substr return views into content, so subtracting the data pointers gives the byte
  // position in the whole text.
  const auto offset = [&](std::string_view part) {
    return static_cast<std::uint32_t>(part.data() - content.data());
  };
  const auto set_name = [&](std::string_view name) {
    name = Trim(name);
    line.name_begin = offset(name);
    line.name_end = line.name_begin + static_cast<std::uint32_t>(name.size());
  };
  // For "[a]b]", the last "]" closes the name, which is "a]b". A line that starts with "[" but has
  // no closing "]" is tried as an entry instead.
  if (!text.empty() && text.front() == '[') {
    // The last "]" closes the name, so a name may hold "]"; a "]" that is the
    // second byte of a GBK character does not count.
    std::size_t close = std::string_view::npos;
    for (std::size_t i = 1; i < text.size(); ++i) {
      if (IsLeadByte(text[i])) {
        ++i;
      } else if (text[i] == ']') {
        close = i;
      }
    }
    if (close != std::string_view::npos) {
      line.kind = LineKind::kSection;
      set_name(text.substr(1, close - 1));
      return line;
    }
  }
  // "=" lies below the range of GBK second bytes, so the first one is it.
  const std::size_t equals = text.find('=');
  // For " key = value ", the name is "key" and the value "value". A line without "=" is neither a
  // header nor an entry and is only kept as text.
  if (equals != std::string_view::npos) {
    line.kind = LineKind::kEntry;
    set_name(text.substr(0, equals));
    const std::string_view value = Trim(text.substr(equals + 1));
    line.value_begin = offset(value);
    line.value_end = line.value_begin + static_cast<std::uint32_t>(value.size());
  }
  return line;
}

std::string_view ProfileDocument::NameOf(const Line& line) const {
  return std::string_view(content_).substr(line.name_begin, line.name_end - line.name_begin);
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view name) const {
  // The first section with a matching name wins; a later section with the same name is never
  // searched by Find or WithEntry.
  name = Trim(name);
  for (const Section& section : sections_) {
    if (NamesMatch(NameOf(lines_[section.header]), name)) return &section;
  }
  return nullptr;
}

std::int64_t ProfileDocument::FindEntry(const Section& section, std::string_view key) const {
  key = Trim(key);
  // Gives the index of the first matching entry line, or -1. The int64 result holds both -1 and
  // every uint32 index.
  for (std::uint32_t i = section.header + 1; i < section.end; ++i) {
    if (lines_[i].kind == LineKind::kEntry && NamesMatch(NameOf(lines_[i]), key)) return i;
  }
  return -1;
}

std::optional<std::string_view> ProfileDocument::Find(std::string_view section,
                                                      std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  const std::int64_t entry = FindEntry(*found, key);
  if (entry < 0) return std::nullopt;
  const Line& line = lines_[entry];
  return WithoutQuotes(
      std::string_view(content_).substr(line.value_begin, line.value_end - line.value_begin));
}

void ProfileDocument::AppendLineBreak(std::string& out) const {
  // After a lone "\r", only "\n" is added to complete a "\r\n" pair; otherwise the document's own
  // break is added.
  if (!out.empty() && out.back() == '\r') {
    out += '\n';
  } else {
    out += line_break_;
  }
}

std::optional<std::string> ProfileDocument::WithEntry(std::string_view section,
                                                      std::string_view key,
                                                      std::string_view value) const {
  const std::string_view text = content_;
  std::string out;
  const auto append_entry = [&] {
    out.append(key);
    out += '=';
    out.append(value);
  };
  const Section* found = FindSection(section);
  if (found == nullptr) {
    // A new section at the end. A file that ends without a line break keeps
    // ending without one.
    const bool ends_with_break = text.empty() || text.back() == '\n';
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    out.append(text);
    // For "[a]\nx=1", which has no final break, the output is "[a]\nx=1\n[s]\nk=v", which again
    // ends without a break.
    if (!ends_with_break) AppendLineBreak(out);
    out += '[';
    out.append(section);
    out += ']';
    out += line_break_;
    append_entry();
    if (ends_with_break) out += line_break_;
    return out;
  }

  out.reserve(text.size() + key.size() + value.size() + 4);
  const std::int64_t entry = FindEntry(*found, key);
  if (entry >= 0) {
    const Line& line = lines_[entry];
    out.append(text.substr(0, line.begin));
    append_entry();
    // The rebuilt line is compared with the old one. "k=v" written over "k=v" gives nullopt, while
    // " k = v " is rewritten as "k=v".
    if (text.substr(line.begin, line.end - line.begin) ==
        std::string_view(out).substr(line.begin)) {
      return std::nullopt;
    }
    // The rest of the text is copied from line.end, so the old line's own break is kept.
    out.append(text.substr(line.end));
    return out;
  }

  // A new entry after the last entry of the section, or after its header.
  std::uint32_t after = found->header;
  // The anchor is the last entry of the section, or its header when it has none, so comments and
  // blank lines after the last entry stay after the new entry.
  for (std::uint32_t i = found->header + 1; i < found->end; ++i) {
    if (lines_[i].kind == LineKind::kEntry) after = i;
  }
  const Line& anchor = lines_[after];
  out.append(text.substr(0, anchor.next));
  // An anchor that ends in "\n" takes the new entry right after it, with a break of its own.
  if (anchor.next > 0 && text[anchor.next - 1] == '\n') {
    append_entry();
    out += line_break_;
    out.append(text.substr(anchor.next));
  } else {
    // The anchor is the last line and has no line break.
    AppendLineBreak(out);
    append_entry();
  }
  return out;
}

std::optional<std::string> ProfileDocument::WithoutEntry(std::string_view section,
                                                         std::string_view key) const {
  const Section* found = FindSection(section);
  // A missing section or entry means nothing to delete, so the result is nullopt.
  if (found == nullptr || FindEntry(*found, key) < 0) return std::nullopt;
  key = Trim(key);
  const std::string_view text = content_;
  std::string out;
  out.reserve(text.size());
  std::uint32_t kept_from = 0;
  // Every matching entry of the section is removed, not only the first, each from its begin up to
  // next, so its break goes too.
  for (std::uint32_t i = found->header + 1; i < found->end; ++i) {
    const Line& line = lines_[i];
    if (line.kind != LineKind::kEntry || !NamesMatch(NameOf(line), key)) continue;
    out.append(text.substr(kept_from, line.begin - kept_from));
    kept_from = line.next;
  }
  out.append(text.substr(kept_from));
  return out;
}

std::optional<std::string> ProfileDocument::WithoutSection(std::string_view section) const {
  section = Trim(section);
  const std::string_view text = content_;
  std::string out;
  std::uint32_t kept_from = 0;
  bool changed = false;
  // Every section with the name is removed, from its header through its last line, comment lines
  // included.
  for (const Section& each : sections_) {
    if (!NamesMatch(NameOf(lines_[each.header]), section)) continue;
    if (!changed) out.reserve(text.size());
    changed = true;
    const std::uint32_t begin = lines_[each.header].begin;
    out.append(text.substr(kept_from, begin - kept_from));
    // end is always at least header + 1, so end - 1 is the section's last line.
    kept_from = lines_[each.end - 1].next;
  }
  if (!changed) return std::nullopt;
  out.append(text.substr(kept_from));
  return out;
}

bool CanStoreSectionName(std::string_view section) {
  // Names with a line break, and names that are empty after trimming, are refused.
  if (HasLineBreak(section) || Trim(section).empty()) return false;
  std::string line = "[";
  line.append(section);
  line += ']';
  // The name must come back from a real header line unchanged. A name whose last byte is a lead
  // byte fails, because the closing "]" is taken as that character's second byte.
  const auto parsed =
      ProfileDocument::ParseLine(line, 0, static_cast<std::uint32_t>(line.size()), 0);
  return parsed.kind == ProfileDocument::LineKind::kSection &&
         std::string_view(line).substr(parsed.name_begin, parsed.name_end - parsed.name_begin) ==
             Trim(section);
}

bool CanStoreKey(std::string_view key) {
  if (HasLineBreak(key) || Trim(key).empty()) return false;
  std::string line(key);
  line += '=';
  // "a=b" as a key fails here: the line "a=b=" parses to the name "a", not "a=b".
  const auto parsed =
      ProfileDocument::ParseLine(line, 0, static_cast<std::uint32_t>(line.size()), 0);
  return parsed.kind == ProfileDocument::LineKind::kEntry &&
         std::string_view(line).substr(parsed.name_begin, parsed.name_end - parsed.name_begin) ==
             Trim(key);
}

bool CanStoreValue(std::string_view value) {
  // A value may hold "=", brackets or quotes; only a line break would split it across lines.
  return !HasLineBreak(value);
}

}  // namespace tsx
