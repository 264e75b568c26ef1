#pragma once

#include <cstdint>
#include <initializer_list>

namespace window {

// A whole number from low to high, both included, every one equally
// likely; the bounds may come in either order. Each thread draws from its
// own generator, seeded unpredictably.
std::int32_t RandomInRange(std::int32_t low, std::int32_t high);
// Makes the calling thread's draws repeatable (for tests).
void SeedRandom(std::uint32_t seed);
// Makes the calling thread's next draws give these numbers, in this order,
// each held within the range that draws it, in place of any fixed earlier
// and not yet drawn; the generator then carries on where it stood. Lets a
// test choose the draws that reach the ends of a range instead of hunting
// for seeds that happen to give them.
void FixNextDraws(std::initializer_list<std::int32_t> draws);

} // namespace window
