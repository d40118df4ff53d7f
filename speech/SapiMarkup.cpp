/*
 * Turns SAPI-tagged text into one SSML document. ParseTag reads the inside of each <...> into a
 * Tag, and SsmlOpening maps the known tags to an SSML opening element. SapiMarkupToSsml walks the
 * text byte by byte and escapes a stray '<' or '&'. It keeps a stack of the open tags with their
 * SSML element names, so that closings are written innermost first and the output stays nested.
 */
#include "speech/SapiMarkup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <vector>

#include "platform/CNumber.h"

namespace tsx {
namespace {

// Attribute names are lower-cased, so "Speed" and "speed" are one key, and a repeated attribute
// keeps the last value read.
struct Tag {
  std::string name;  // lower case
  bool closing = false;
  bool empty = false;  // <x/>
  std::map<std::string, std::string> attributes;
};

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool IsNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == ':';
}

// Parses the inside of <...>; false when it is not a tag.
bool ParseTag(std::string_view body, Tag& tag) {
  std::size_t i = 0;
  // The name must follow the '/' at once: "/ rate" has no name and is not a tag.
  if (i < body.size() && body[i] == '/') {
    tag.closing = true;
    ++i;
  }
  const std::size_t name_begin = i;
  while (i < body.size() && IsNameChar(body[i])) ++i;
  if (i == name_begin) return false;
  tag.name = Lower(body.substr(name_begin, i - name_begin));
  // A '/' anywhere after the name marks the tag as empty, not only at the end.
  while (i < body.size()) {
    if (std::isspace(static_cast<unsigned char>(body[i]))) {
      ++i;
    } else if (body[i] == '/') {
      tag.empty = true;
      ++i;
    } else {
      const std::size_t key_begin = i;
      while (i < body.size() && IsNameChar(body[i])) ++i;
      if (i == key_begin) return false;
      std::string key = Lower(body.substr(key_begin, i - key_begin));
      while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
      std::string value;
      // An attribute without '=' gets an empty value. An unquoted value runs to the next
      // whitespace, so a trailing '/' becomes part of it.
      if (i < body.size() && body[i] == '=') {
        ++i;
        while (i < body.size() && std::isspace(static_cast<unsigned char>(body[i]))) ++i;
        if (i < body.size() && (body[i] == '"' || body[i] == '\'')) {
          const char quote = body[i++];
          const std::size_t end = body.find(quote, i);
          // A quote that is never closed makes the whole body not a tag, so the '<' is written as
          // text.
          if (end == std::string_view::npos) return false;
          value = std::string(body.substr(i, end - i));
          i = end + 1;
        } else {
          const std::size_t begin = i;
          while (i < body.size() && !std::isspace(static_cast<unsigned char>(body[i]))) ++i;
          value = std::string(body.substr(begin, i - begin));
        }
      }
      tag.attributes[key] = value;
    }
  }
  return true;
}

int IntAttribute(const Tag& tag, const std::string& key, int fallback) {
  const auto it = tag.attributes.find(key);
  // A missing attribute gives the fallback, and a present one is converted with CAtoi.
  return it == tag.attributes.end() ? fallback : CAtoi(it->second);
}

bool Has(const Tag& tag, const std::string& key) {
  return tag.attributes.contains(key);
}

// Values end up inside double quotes, so '>' and single quotes pass through unchanged.
std::string EscapeAttribute(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '"')
      out += "&quot;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '&')
      out += "&amp;";
    else
      out += c;
  }
  return out;
}

// The SSML element opened for a SAPI tag (without '<' '>'), or "" when the
// tag is dropped.
std::string SsmlOpening(const Tag& tag) {
  if (tag.name == "rate") {
    // absspeed wins over speed, and the result is clamped to -10..10.
    const int steps = std::clamp(
        Has(tag, "absspeed") ? IntAttribute(tag, "absspeed", 0) : IntAttribute(tag, "speed", 0),
        -10, 10);
    // The rate is 100 * 3^(steps/10): 10 gives 300%, -10 gives 33%, and 5 gives 173%.
    const int percent = static_cast<int>(std::lround(100.0 * std::pow(3.0, steps / 10.0)));
    return "prosody rate=\"" + std::to_string(percent) + "%\"";
  }
  if (tag.name == "volume") {
    // A volume tag without a level means full volume.
    const int level = std::clamp(IntAttribute(tag, "level", 100), 0, 100);
    return "prosody volume=\"" + std::to_string(level) + "\"";
  }
  if (tag.name == "pitch") {
    const int steps = std::clamp(
        Has(tag, "absmiddle") ? IntAttribute(tag, "absmiddle", 0) : IntAttribute(tag, "middle", 0),
        -10, 10);
    // Each step is 5%, so middle=4 gives "+20%", -10 gives "-50%", and 0 gives "+0%".
    return "prosody pitch=\"" + std::string(steps >= 0 ? "+" : "") + std::to_string(steps * 5) +
           "%\"";
  }
  if (tag.name == "emph") return "emphasis";
  if (tag.name == "spell") return "say-as interpret-as=\"characters\"";
  // Voice attributes are not carried over; only a bare <voice> is opened.
  if (tag.name == "voice") return "voice";
  return "";
}

}  // namespace

std::string SapiMarkupToSsml(std::string_view text) {
  struct Open {
    std::string sapi;  // the SAPI tag
    std::string ssml;  // the SSML element it opened; empty for a dropped tag
  };
  std::vector<Open> open;  // innermost last
  std::string out = "<speak>";
  // Pops entries until `keep` remain and writes a closing element only for entries that opened
  // one.
  const auto close_down_to = [&](std::size_t keep) {
    for (; open.size() > keep; open.pop_back())
      if (!open.back().ssml.empty()) out += "</" + open.back().ssml + ">";
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '&') {
      // Entities pass; a bare '&' is text.
      const std::size_t semi = text.find(';', i);
      // An entity needs a ';' within 10 bytes, at least one character before it, and only name
      // characters or '#'. "&amp;" and "&#20013;" pass, while "& b;" becomes "&amp; b;". Only the
      // '&' is written here, and the rest follows as plain text.
      const bool entity = semi != std::string_view::npos && semi - i <= 10 && semi > i + 1 &&
                          std::all_of(text.begin() + i + 1, text.begin() + semi,
                                      [](char e) { return IsNameChar(e) || e == '#'; });
      out += entity ? "&" : "&amp;";
      ++i;
      continue;
    }
    if (c != '<') {
      out += c;
      ++i;
      continue;
    }
    const std::size_t close = text.find('>', i);
    Tag tag;
    if (close == std::string_view::npos || !ParseTag(text.substr(i + 1, close - i - 1), tag)) {
      // Declarations and comments are skipped; a stray '<' is text.
      const bool declaration = close != std::string_view::npos && i + 1 < text.size() &&
                               (text[i + 1] == '?' || text[i + 1] == '!');
      if (declaration) {
        i = close + 1;
      } else {
        out += "&lt;";
        ++i;
      }
      continue;
    }
    i = close + 1;
    // A silence tag never enters the stack, its closing form is ignored, and a negative msec
    // becomes 0.
    if (tag.name == "silence") {
      if (!tag.closing)
        out +=
            "<break time=\"" + std::to_string(std::max(0, IntAttribute(tag, "msec", 0))) + "ms\"/>";
      continue;
    }
    if (tag.name == "bookmark") {
      // Without a mark attribute the bookmark gets an empty name.
      if (!tag.closing) out += "<mark name=\"" + EscapeAttribute(tag.attributes["mark"]) + "\"/>";
      continue;
    }
    if (tag.closing) {
      // Closes everything opened inside the matching tag; an unmatched
      // closing tag is dropped.
      for (std::size_t k = open.size(); k-- > 0;) {
        if (open[k].sapi == tag.name) {
          close_down_to(k);
          break;
        }
      }
      continue;
    }
    const std::string opening = SsmlOpening(tag);
    if (tag.empty) {
      // An empty tag pushes nothing, so there is nothing to close later; an empty voice tag is
      // dropped.
      if (!opening.empty() && tag.name != "voice") out += "<" + opening + "/>";
      continue;
    }
    if (!opening.empty()) out += "<" + opening + ">";
    // Only the element name is kept, so "prosody rate=..." closes as </prosody>. Dropped tags are
    // pushed with an empty name, so their closing still closes the tags opened inside them.
    open.push_back({tag.name, opening.substr(0, opening.find(' '))});
  }
  // Tags left open are closed at the end so the document is complete.
  close_down_to(0);
  out += "</speak>";
  return out;
}

}  // namespace tsx
