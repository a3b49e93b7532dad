#pragma once

#include <bit>
#include <cstdint>

namespace platform {

// The number of bits set in a word: the mark counts of packed rows and
// deltas (a kept value's place among a row's values).
//
// The build targets x86-64 processors with the POPCNT instruction
// (-mpopcnt, CMake option TALLY_POPCNT; BitCount.cpp refuses to start on a
// processor without it), so std::popcount is that one instruction. A build
// for the generic x86-64 target would make it a call into the compiler's
// runtime library; there the word is counted inline.
inline int BitCount(std::uint64_t x) noexcept
{
#if defined(__x86_64__) && !defined(__POPCNT__)
    x = x - ((x >> 1) & 0x5555555555555555ull);
    x = (x & 0x3333333333333333ull) + ((x >> 2) & 0x3333333333333333ull);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0full;
    return int((x * 0x0101010101010101ull) >> 56);
#else
    return std::popcount(x);
#endif
}

} // namespace platform
