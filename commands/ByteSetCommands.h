#pragma once
// Byte-set commands: measuring and cutting byte sets, reading typed values out
// of raw bytes, and zeroing numeric arrays. An empty byte set is the null one.

#include <optional>

#include "runtime/core/Text.h"
#include "runtime/core/Value.h"

namespace tsx {

int BytesLength(BytesView bytes);

// `count` zero bytes; empty when count <= 0.
Bytes BlankBytes(int count);

// The first / last min(count, length) bytes; empty when count <= 0.
Bytes BytesLeft(BytesView bytes, int count);
Bytes BytesRight(BytesView bytes, int count);

// Where BytesGetValue reads: left out (the first byte), a 1-based position
// given by value, or an integer variable passed by reference, which is read
// and then moved on past the value.
struct PositionArgument {
  std::optional<int> position;
  int* variable = nullptr;

  PositionArgument() = default;
  PositionArgument(int value) : position(value) {}
  static PositionArgument Variable(int& variable) {
    PositionArgument argument;
    argument.variable = &variable;
    return argument;
  }
};

// Reads one value of type `type_number`: 1 byte, 2 short integer, 3 integer,
// 4 long integer, 5 float, 6 double, 7 boolean (4 bytes), 8 date-time (clamped
// into the valid range), 9 subroutine pointer, 10 text (up to the first zero
// byte). Numbers are little-endian; bytes missing at the end read as zero, and
// a position outside the byte set reads nothing (a zero value, an empty text).
// Any other type number raises the runtime error errors::kBadValueType.
//
// A position variable is set to the 1-based position after the value (after
// a text's terminator when it had one), or to -1 when that lies at or beyond
// the end or nothing could be read, so that a loop reading until -1 ends.
Value BytesGetValue(BytesView bytes, int type_number, PositionArgument position = {});

// A copy of `length` bytes at `address`; empty for a null address or a
// length of 0 or below.
Bytes BytesFromPointer(const void* address, int length);

// Sets every element of an array of bytes, short, long or plain integers,
// floats or doubles to 0. Arrays of other types, and values that are not
// arrays, are left as they are.
void ZeroArray(Value& array);

}  // namespace tsx
