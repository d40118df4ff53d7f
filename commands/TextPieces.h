#pragma once
// The pieces of a split text, in order, owned by the result.
//
// The pieces sit in one buffer, each a span of it, so splitting a whole book
// into its tens of thousands of lines allocates once, not once per line:
// with a separate text per piece, allocating and freeing the pieces cost
// several times more than finding them. An empty piece is an empty view.

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "runtime/core/Text.h"

namespace tsx {

class TextPieces {
 public:
  struct Span {
    std::size_t begin = 0;
    std::size_t length = 0;
  };

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = TextView;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = TextView;

    Iterator() = default;
    Iterator(const TextPieces* pieces, std::size_t index) : pieces_(pieces), index_(index) {}
    TextView operator*() const { return (*pieces_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

   private:
    const TextPieces* pieces_ = nullptr;
    std::size_t index_ = 0;
  };

  TextPieces() = default;
  // `bytes` holds every piece at its span.
  TextPieces(Text bytes, std::vector<Span> spans)
      : bytes_(std::move(bytes)), spans_(std::move(spans)) {}

  std::size_t size() const { return spans_.size(); }
  bool empty() const { return spans_.empty(); }
  TextView operator[](std::size_t i) const {
    return TextView(bytes_).substr(spans_[i].begin, spans_[i].length);
  }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, spans_.size()}; }

  // Each piece as a text of its own.
  std::vector<Text> ToTexts() const { return std::vector<Text>(begin(), end()); }

 private:
  Text bytes_;
  std::vector<Span> spans_;
};

}  // namespace tsx
