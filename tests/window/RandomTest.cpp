/*
 * Checks the seeded random draws. A seed repeats a sequence, and draws spread evenly over an
 * inclusive range whose bounds may come in either order. Draws fixed with FixNextDraws come first,
 * are held within the range and belong to one thread, and they leave the generator's own sequence
 * untouched.
 */
#include "platform/window/Random.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

namespace window {
namespace {

// Draws count values in turn, so the result depends on the last seed and on any fixed draws still
// waiting.
std::vector<std::int32_t> Draws(int count, std::int32_t low, std::int32_t high) {
  std::vector<std::int32_t> draws;
  for (int i = 0; i < count; ++i) {
    draws.push_back(RandomInRange(low, high));
  }
  return draws;
}

TEST(RandomTest, ASeedMakesTheDrawsRepeatable) {
  SeedRandom(1234);
  const auto first = Draws(20, 1, 1000);
  SeedRandom(1234);
  EXPECT_EQ(Draws(20, 1, 1000), first);
  SeedRandom(4321);
  EXPECT_NE(Draws(20, 1, 1000), first);
}

TEST(RandomTest, DrawsCoverTheWholeRangeEvenlyAndNothingOutside) {
  SeedRandom(7);
  std::map<std::int32_t, int> counts;
  // 60000 rolls of 1 to 6 expect about 10000 for each face, and the tolerance of 500 is 5% of
  // that.
  for (const std::int32_t draw : Draws(60000, 1, 6)) {
    ++counts[draw];
  }
  ASSERT_EQ(counts.size(), 6U);
  EXPECT_EQ(counts.begin()->first, 1);
  EXPECT_EQ(counts.rbegin()->first, 6);
  for (const auto& [value, count] : counts) {
    EXPECT_NEAR(count, 10000, 500) << value;
  }
}

TEST(RandomTest, BoundsInEitherOrderAndASingleValue) {
  SeedRandom(3);
  // With the bounds given high first, every value must still lie between 1 and 1000.
  for (const std::int32_t draw : Draws(200, 1000, 1)) {
    EXPECT_GE(draw, 1);
    EXPECT_LE(draw, 1000);
  }
  EXPECT_EQ(Draws(5, 42, 42), std::vector<std::int32_t>(5, 42));
}

TEST(RandomTest, FixedDrawsComeNextInTheirOrderAndLeaveTheGeneratorWhereItStood) {
  SeedRandom(99);
  const auto unfixed = Draws(5, 1, 1000);

  SeedRandom(99);
  FixNextDraws({7, 8});
  FixNextDraws({1000, 1, 125});
  // Only the second list is served. After its three values, the next five draws match the unfixed
  // run from seed 99, so fixed draws use up nothing of the generator.
  EXPECT_EQ(Draws(3, 1, 1000), (std::vector<std::int32_t>{1000, 1, 125})) << "the later fix replaces the earlier";
  EXPECT_EQ(Draws(5, 1, 1000), unfixed);
}

TEST(RandomTest, AFixedDrawIsHeldWithinTheRangeThatDrawsIt) {
  // Out-of-range values are clamped: 0 becomes 1, 1001 with bounds 1000 and 1 becomes 1000, and
  // 500 becomes 10 within 1 to 10.
  FixNextDraws({0, 1001, 500});
  EXPECT_EQ(RandomInRange(1, 1000), 1);
  EXPECT_EQ(RandomInRange(1000, 1), 1000);
  EXPECT_EQ(RandomInRange(1, 10), 10);
}

TEST(RandomTest, FixedDrawsBelongToTheThreadThatFixedThem) {
  FixNextDraws({42});
  std::vector<std::int32_t> unfixed;
  std::vector<std::int32_t> otherThreadsDraws;
  // The other thread sees no fixed draw, since seeding twice there gives equal sequences, while
  // the 42 waits for the thread that fixed it.
  std::thread([&] {
    SeedRandom(11);
    unfixed = Draws(5, 1, 1000);
    SeedRandom(11);
    otherThreadsDraws = Draws(5, 1, 1000);
  }).join();
  EXPECT_EQ(otherThreadsDraws, unfixed);
  EXPECT_EQ(RandomInRange(1, 1000), 42);
}

} // namespace
} // namespace window
