#pragma once
// The comparison rule on UTF-8 bytes, for the SQLite collation and like().

#include <cstdint>
#include <cstring>
#include <unicode/umachine.h>

struct UCollator;

namespace platform::sql::detail {

// One ICU collator; use from one thread at a time.
class TextCollator {
public:
    TextCollator();
    ~TextCollator();
    TextCollator(const TextCollator&) = delete;
    TextCollator& operator=(const TextCollator&) = delete;

    // <0, 0 or >0 after cutting trailing blanks. Two texts of printable
    // ASCII (bytes 0x20-0x7E) compare by AsciiRanks without calling ICU; any
    // other byte in either goes to CompareUtf8ByIcu.
    int CompareUtf8(const char* a, int aLength, const char* b, int bLength) const;
    // The same rule, every pair through ICU: what CompareUtf8 equals.
    int CompareUtf8ByIcu(const char* a, int aLength, const char* b, int bLength) const;

private:
    UCollator* m_collator;
    const std::uint8_t* m_ranks;
};

// The rank of each byte under the rule for texts of printable ASCII, made
// once a process from the ICU collator: 0x20-0x7E get their place in the
// collation's order of those 95 characters (characters ICU finds equal,
// such as 'a' and 'A', share one); every other byte gets NotAscii. Two such
// texts compare as their rank sequences do, a proper prefix first: in the
// root collation each of these characters is one collation element with
// its own primary weight (none ignorable, no contraction or expansion among
// them) and the common secondary weight, so ICU's comparison at secondary
// strength is exactly that. Made, the table is checked against ICU on every
// text of up to two such characters; should the ICU in use ever disagree
// (a different root order), every byte is NotAscii and all texts go
// through ICU. CollationTest checks every text of up to three characters
// and a million longer ones.
inline constexpr std::uint8_t NotAscii = 0xFF;
const std::uint8_t* AsciiRanks();

// Compares two texts (trailing blanks already cut) by AsciiRanks into
// result; false, leaving result alone, when either holds a byte outside
// 0x20-0x7E.
inline bool CompareAsciiByRank(const std::uint8_t* ranks, const char* a, int aLength, const char* b, int bLength,
                               int& result)
{
    const auto* x = reinterpret_cast<const unsigned char*>(a);
    const auto* y = reinterpret_cast<const unsigned char*>(b);
    const int common = aLength < bLength ? aLength : bLength;
    int i = 0;
    int order = 0;
    for (; i < common; ++i) {
        const std::uint8_t rx = ranks[x[i]];
        const std::uint8_t ry = ranks[y[i]];
        if ((rx | ry) & 0x80)   // ranks are below 95; NotAscii has the high bit
            return false;
        if (rx != ry) {
            order = rx < ry ? -1 : 1;
            break;
        }
    }
    // The rest of both texts must be printable ASCII too (a byte of another
    // character could belong to what ICU weighs with the ones before it).
    for (int k = i; k < aLength; ++k)
        if (ranks[x[k]] == NotAscii)
            return false;
    for (int k = i; k < bLength; ++k)
        if (ranks[y[k]] == NotAscii)
            return false;
    result = order != 0 ? order : (aLength < bLength ? -1 : (aLength > bLength ? 1 : 0));
    return true;
}

// LIKE with '%' and '_', case folded, the value's trailing blanks ignored;
// escape < 0 for none.
bool LikeUtf8(const char* value, int valueLength, const char* pattern, int patternLength, UChar32 escape);

} // namespace platform::sql::detail
