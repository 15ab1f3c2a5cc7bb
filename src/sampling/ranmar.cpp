#include "sampling/ranmar.h"

const char* const kRmarinSeedError =
    "The first random number seed must have a value between 0 and 31328.\n"
    "The second seed must have a value between 0 and 30081.";
const char* const kRanmarInitError = "Call the init routine rmarin() before calling ranmar().";

bool rmarin(int32_t first_seed, int32_t second_seed, RanmarState& state, std::string& error) {
    if (first_seed < 0 || first_seed > kLargestFirstSeed || second_seed < 0 ||
        second_seed > 30081) {
        error = kRmarinSeedError;
        return false;
    }
    state.first_seed = first_seed;
    state.second_seed = second_seed;

    int32_t i = (first_seed / 177) % 177 + 2;
    int32_t j = first_seed % 177 + 2;
    int32_t k = (second_seed / 169) % 178 + 1;
    int32_t l = second_seed % 169;
    for (int t = 1; t <= 97; ++t) {
        // Bit b of the 24 is worth 2^-b, i.e. 2^(24-b) units.
        int32_t s = 0;
        int32_t bit = kRanmarUnit / 2;
        for (int b = 0; b < 24; ++b) {
            const int32_t m = (((i * j) % 179) * k) % 179;
            i = j;
            j = k;
            k = m;
            l = (53 * l + 1) % 169;
            if ((l * m) % 64 >= 32)
                s += bit;
            bit /= 2;
        }
        state.lag[t] = s;
    }
    state.lag[0] = 0;
    state.term = 362436;
    state.decrement = 7654321;
    state.modulus = 16777213;
    state.first_index = 97;
    state.second_index = 33;
    state.initialised = -1;
    return true;
}

namespace {

// Draws n numbers into dest[1..n] through `put`. The state is copied into
// locals first: the destination may be an int32_t array, and without the
// copy every store to it would force the state back to memory.
template <typename Put> inline void draw(RanmarState& s, int32_t n, Put put) {
    int32_t first = s.first_index, second = s.second_index, term = s.term;
    const int32_t decrement = s.decrement, modulus = s.modulus;
    int32_t* const lag = s.lag;
    for (int32_t p = 1; p <= n; ++p) {
        int32_t x = lag[first] - lag[second];
        if (x < 0)
            x += kRanmarUnit;
        lag[first] = x;
        if (--first == 0)
            first = 97;
        if (--second == 0)
            second = 97;
        term -= decrement;
        if (term < 0)
            term += modulus;
        x -= term;
        if (x < 0)
            x += kRanmarUnit;
        put(p, x);
    }
    s.first_index = first;
    s.second_index = second;
    s.term = term;
}

} // namespace

bool ranmar_units(int32_t* dest, int32_t n, RanmarState& state, std::string& error) {
    if (state.initialised == 0) {
        error = kRanmarInitError;
        return false;
    }
    draw(state, n, [dest](int32_t p, int32_t x) { dest[p] = x; });
    return true;
}

bool ranmar(float* dest, int32_t n, RanmarState& state, std::string& error) {
    if (state.initialised == 0) {
        error = kRanmarInitError;
        return false;
    }
    // Every draw is below 2^24 units, so the float holds it exactly.
    draw(state, n,
         [dest](int32_t p, int32_t x) { dest[p] = static_cast<float>(x) * (1.0f / kRanmarUnit); });
    return true;
}

void run_seed_pair(int32_t run_seed, int32_t& first_seed, int32_t& second_seed) {
    first_seed = run_seed;
    // 64-bit so that a seed near the bottom of the 32-bit range cannot wrap.
    const int64_t second = static_cast<int64_t>(run_seed) - 1328;
    second_seed = second < 1 ? 1234 : static_cast<int32_t>(second);
}
