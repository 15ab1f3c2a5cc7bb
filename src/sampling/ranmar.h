#pragma once

#include <cstdint>
#include <string>

// The RANMAR generator of Marsaglia and Zaman. Every value it holds or draws
// is an exact multiple of 2^-24 below 1, so the state keeps them as whole
// numbers of that unit: the arithmetic is exact and gives the published
// sequence bit for bit, without single-precision floats on the hot path.
constexpr int32_t kRanmarUnit = 16777216; // 2^24

struct RanmarState {
    int32_t lag[98];      // entries 1..97 hold the lagged values; 0 unused
    int32_t term;         // sequence term, starts at 362436
    int32_t decrement;    // 7654321
    int32_t modulus;      // 16777213
    int32_t first_index;  // 1..97, starts at 97
    int32_t second_index; // 1..97, starts at 33
    int32_t initialised;  // 0 = not initialised, -1 once rmarin succeeded
    int32_t first_seed;
    int32_t second_seed;
};

// The largest first seed the generator takes; a run seed S is its first
// seed, so no run seed is larger either.
constexpr int32_t kLargestFirstSeed = 31328;

// The number 1..scale that an entry shows for the draw `units` (in units of
// 2^-24): floor(scale * draw) + 1, exact in 64 bits for any 32-bit scale.
inline int32_t entry_number(int64_t scale, int32_t units) {
    return static_cast<int32_t>((scale * units) >> 24) + 1;
}

// Seeds out of range: the published two lines, both, in this order.
extern const char* const kRmarinSeedError;
// Draw before initialisation.
extern const char* const kRanmarInitError;

// Initialises from the seed pair (0..31328, 0..30081). On a seed out of range
// returns false with kRmarinSeedError and leaves the state as it was.
bool rmarin(int32_t first_seed, int32_t second_seed, RanmarState& state, std::string& error);

// Draws the next n numbers into dest[1..n] (dest[0] is not written). Returns
// false with kRanmarInitError, writing nothing, when the state was never
// initialised. n of 0 or less draws nothing.
bool ranmar(float* dest, int32_t n, RanmarState& state, std::string& error);

// The same draws as whole units of 2^-24 (value = dest[i] / 2^24).
bool ranmar_units(int32_t* dest, int32_t n, RanmarState& state, std::string& error);

// The generator's pair for a run seed S: (S, S - 1328), the second replaced
// by 1234 when below 1.
void run_seed_pair(int32_t run_seed, int32_t& first_seed, int32_t& second_seed);
