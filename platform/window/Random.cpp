/*
 * Gives whole numbers in a range. Draws come first from a per-thread queue of fixed draws while
 * one remains, then from a per-thread Mersenne Twister.
 */
#include "platform/window/Random.h"

#include <algorithm>
#include <deque>
#include <random>

namespace window {

namespace {

std::mt19937& Generator() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return generator;
}

std::deque<std::int32_t>& FixedDraws() {
  thread_local std::deque<std::int32_t> draws;
  return draws;
}

} // namespace

std::int32_t RandomInRange(std::int32_t low, std::int32_t high) {
  // Ordering the bounds makes RandomInRange(6, 1) draw exactly as RandomInRange(1, 6).
  const std::int32_t lowest = std::min(low, high);
  const std::int32_t highest = std::max(low, high);
  // A fixed draw is clamped, not rejected, and does not advance the generator: after
  // FixNextDraws({99}), RandomInRange(1, 6) gives 6.
  if (std::deque<std::int32_t>& fixed = FixedDraws(); !fixed.empty()) {
    const std::int32_t draw = fixed.front();
    fixed.pop_front();
    return std::clamp(draw, lowest, highest);
  }
  std::uniform_int_distribution<std::int32_t> distribution(lowest, highest);
  return distribution(Generator());
}

void SeedRandom(std::uint32_t seed) { Generator().seed(seed); }

void FixNextDraws(std::initializer_list<std::int32_t> draws) { FixedDraws().assign(draws); }

} // namespace window
