/*
 * Checks the number commands against fixed results: flooring with snapping and clamping, integer
 * division and remainder over a chain of divisors, the bit and shift commands, colour packing and
 * the seeded random generator. Each random test seeds first so its draws repeat. The last test
 * installs a fixed clock through SetClock and puts the previous clock back before it compares
 * automatic seeds with explicit ones.
 */
#include "commands/NumberCommands.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <vector>

#include "platform/Clock.h"
#include "tests/support/RuntimeErrorCatcher.h"

namespace tsx {
namespace {

// These are the expected results for values outside the 32-bit range: FloorToInteger clamps ±1e20
// to them, and shifting 1 left by 31 lands on kMin.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(FloorToInteger, SnapsNearlyWholeNumbersThenFloors) {
  const struct {
    double x;
    std::int32_t expected;
  } cases[] = {
      {2.9999999999995, 3},
      {-0.9999999999995, -1},
      {-2.5, -3},
      {-2.0000000000005, -3},
      {7.2, 7},
      {2.999999999, 2},       // not close enough to snap
      {(0.7 + 0.1) * 10, 8},  // 7.999999999999999
      {0.0, 0},
      {-0.0, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
      {1e20, kMax},
      {-1e20, kMin},
  };
  // Streaming x makes a failing case name its input.
  for (const auto& c : cases) EXPECT_EQ(FloorToInteger(c.x), c.expected) << c.x;
}

TEST(IntegerDivide, DropsTheFractionTowardZeroAfterEachDivisor) {
  EXPECT_EQ(IntegerDivide(7, 2), 3);
  EXPECT_EQ(IntegerDivide(-7, 2), -3);
  // 7.5 / -0.5 gives -15, so fractional operands are divided as doubles; truncating 7.5 and -0.5
  // to integers first would have divided by zero.
  EXPECT_EQ(IntegerDivide(7.5, -0.5), -15);
  const double more[] = {2, 4};
  EXPECT_EQ(IntegerDivide(100, 3, more), 4);  // 33, then 16, then 4
}

TEST(Remainder, KeepsTheSignOfTheDividend) {
  EXPECT_EQ(Remainder(-7, 2), -1);
  EXPECT_EQ(Remainder(7, -2), 1);
  // The fractional remainder is kept: 7.5 = 3 × 2 + 1.5.
  EXPECT_EQ(Remainder(7.5, 2), 1.5);
  const double more[] = {7};
  EXPECT_EQ(Remainder(100, 30, more), 3);  // 10, then 3
}

TEST(DivisionCommands, ZeroDivisorRaisesRuntimeError) {
  // The zero in zero_later is reached only after 7 / 2, so every divisor in the chain is checked,
  // not just the first; -0.0 also counts as zero.
  const double zero_later[] = {2, 0};
  EXPECT_RUNTIME_ERROR(IntegerDivide(7, 0), errors::kDivideByZero);
  EXPECT_RUNTIME_ERROR(IntegerDivide(7, 2, zero_later), errors::kDivideByZero);
  EXPECT_RUNTIME_ERROR(IntegerDivide(0, -0.0), errors::kDivideByZero);
  EXPECT_RUNTIME_ERROR(Remainder(7, 0), errors::kRemainderByZero);
  EXPECT_RUNTIME_ERROR(Remainder(7, 2, zero_later), errors::kRemainderByZero);
}

TEST(BitCommands, CombineAllArguments) {
  const std::int32_t more[] = {0x0F0F, 0x00FF};
  EXPECT_EQ(BitAnd(0x1234, 0x0FF0), 0x0230);
  // 0xFFFF & 0x0F0F is 0x0F0F, and with 0x00FF that leaves 0x000F.
  EXPECT_EQ(BitAnd(-1, 0xFFFF, more), 0x000F);
  EXPECT_EQ(BitOr(0x1200, 0x0034), 0x1234);
  // kMin | 0x0F0F | 0x00FF keeps the sign bit and sets the low twelve bits.
  EXPECT_EQ(BitOr(0, kMin, more), kMin | 0x0FFF);
}

// The shift count is taken modulo 32: 33 acts as 1 (1 << 1 = 2), 40 acts as 8 (-1 << 8 = -256),
// and 32 acts as 0, which leaves the value unchanged.
TEST(ShiftCommands, TakeBitsModuloThirtyTwo) {
  const struct {
    std::int32_t value, bits, left, right;
  } cases[] = {
      {1, 3, 8, 0},       {-8, 1, -16, -4},  // right shift copies the sign bit
      {1, 31, kMin, 0},   {1, 33, 2, 0},
      {-1, 40, -256, -1}, {0x40000000, 32, 0x40000000, 0x40000000},
      {kMin, -1, 0, -1},  // -1 mod 32 is 31
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShiftLeft(c.value, c.bits), c.left) << c.value << " << " << c.bits;
    EXPECT_EQ(ShiftRight(c.value, c.bits), c.right) << c.value << " >> " << c.bits;
  }
}

TEST(MakeColor, TakesTheLowByteOfEachComponent) {
  // The first component lands in the lowest byte, so (0x12, 0x34, 0x56) packs to 0x563412.
  EXPECT_EQ(MakeColor(0x12, 0x34, 0x56), 0x563412);
  // 0x1FF and -1 both keep 0xFF, and 256 keeps 0x00.
  EXPECT_EQ(MakeColor(0x1FF, -1, 256), 0x00FFFF);
}

// Draws count values in a row and passes the optional bounds through unchanged; with no bounds it
// yields the generator's raw output.
std::vector<std::int32_t> Draw(int count, std::optional<std::int32_t> low = std::nullopt,
                               std::optional<std::int32_t> high = std::nullopt) {
  std::vector<std::int32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(RandomInteger(low, high));
  return values;
}

TEST(RandomInteger, FollowsTheClassicSequenceAfterASeed) {
  SeedRandom(1);
  EXPECT_EQ(Draw(5), (std::vector<std::int32_t>{41, 18467, 6334, 26500, 19169}));
  SeedRandom(1);
  EXPECT_EQ(RandomInteger(), 41);  // reseeding replays the sequence
}

TEST(RandomInteger, StaysWithinTheBoundsInEitherOrder) {
  SeedRandom(7);
  // The bounds are given high first, yet all six values from 5 to 10 appear in 500 draws from seed
  // 7, so the order does not matter and both ends are inclusive.
  const auto values = Draw(500, 10, 5);
  EXPECT_EQ(std::set<std::int32_t>(values.begin(), values.end()),
            (std::set<std::int32_t>{5, 6, 7, 8, 9, 10}));
}

TEST(RandomInteger, NegativeAndEqualBoundsAndWideRanges) {
  SeedRandom(3);
  // When both bounds are negative every draw is 0, and with -5 and 2 the draws stay between 0 and
  // 2.
  for (const std::int32_t v : Draw(50, -3, -1)) EXPECT_EQ(v, 0);
  for (const std::int32_t v : Draw(10, 7, 7)) EXPECT_EQ(v, 7);
  for (const std::int32_t v : Draw(10, -5, 2)) EXPECT_TRUE(v >= 0 && v <= 2) << v;
  // The generator gives at most 15 bits, so a wide range is only partly reached.
  for (const std::int32_t v : Draw(500, 1000000, kMax)) {
    // The top of the range is 1000000 plus 32767, the largest 15-bit value.
    EXPECT_TRUE(v >= 1000000 && v <= 1000000 + 32767) << v;
  }
}

// Gives a tick count of 1000 and an unchanging local time, so the automatic seed can be predicted.
class FixedClock final : public Clock {
 public:
  std::uint32_t TickCount() override { return 1000; }
  LocalClockTime LocalNow() override { return {2020, 1, 5, 0, 0, 0}; }
};

TEST(SeedRandom, AutomaticSeedsUseTheTickCountAndAGrowingCounter) {
  FixedClock clock;
  Clock* const previous = SetClock(&clock);
  SeedRandom();  // 1000 + 0; the counter grows by 100 + (1000 & 0xFF) = 332
  const auto first = Draw(3);
  SeedRandom();  // 1000 + 332
  const auto second = Draw(3);
  // The previous clock goes back before the explicit seeds, so later tests see the clock they had.
  SetClock(previous);

  SeedRandom(1000);
  // Seeding explicitly with 1000 and then 1332 replays the two automatic runs, which confirms the
  // seeds the automatic calls chose.
  EXPECT_EQ(first, Draw(3));
  SeedRandom(1332);
  EXPECT_EQ(second, Draw(3));
}

}  // namespace
}  // namespace tsx
