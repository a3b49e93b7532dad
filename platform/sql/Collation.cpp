/*
 * Compares text under one rule for both database backends and spells that rule in SQL. UTF-8 input
 * goes through TextCollator, which cuts trailing blanks, tries a rank table for printable ASCII
 * and calls ICU for the rest; QString input goes through a collator kept per thread. The rank
 * table is built once per process from ICU itself and checked against it before use. LIKE has its
 * own matcher, shared by the in-memory MatchLike and the UTF-8 interface. The SQL builders at the
 * end only produce text and touch no collator.
 */
#include "platform/sql/Collation.h"

#include "platform/core/Errors.h"
#include "platform/sql/CollationInternal.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace platform::sql {

namespace {

struct CollatorDeleter {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// Root collation at secondary strength: letters differing only in case or
// width compare equal, accents count.
UCollator* OpenCollator()
{
    // ICU functions return at once when handed a status that already holds an error, so it has to
    // start at zero.
    UErrorCode status = U_ZERO_ERROR;
    UCollator* collator = ucol_open("", &status);
    if (U_FAILURE(status))
        throw SqlError(QStringLiteral("cannot open the text collation: %1").arg(QString::fromLatin1(u_errorName(status))));
    ucol_setStrength(collator, UCOL_SECONDARY);
    return collator;
}

UCollator* ThreadCollator()
{
    // Opened on a thread's first call and closed when the thread ends, so no collator is shared
    // between threads and no lock is needed. If opening throws, the next call on that thread tries
    // again.
    thread_local std::unique_ptr<UCollator, CollatorDeleter> collator(OpenCollator());
    return collator.get();
}

// Cuts U+0020 only; tabs and the ideographic space stay. A text of blanks gives 0 and so equals
// the empty text.
int TrimmedLength(QStringView s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return int(n);
}

} // namespace

namespace detail {

namespace {

int IcuCompareUtf8(UCollator* collator, const char* a, int aLength, const char* b, int bLength)
{
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator, a, aLength, b, bLength, &status);
    if (U_FAILURE(status))   // invalid UTF-8: fall back to byte order
        return std::memcmp(a, b, size_t(std::min(aLength, bLength))) < 0 ? -1 : (aLength < bLength ? -1 : 1);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

struct Ranks {
    std::uint8_t byByte[256];
};

// See AsciiRanks in CollationInternal.h.
Ranks MakeRanks()
{
    Ranks made;
    // Starting from NotAscii leaves every byte outside 0x20-0x7E marked as such, since the loop
    // below fills in only the 95 printable characters.
    std::fill(std::begin(made.byByte), std::end(made.byByte), NotAscii);
    const std::unique_ptr<UCollator, CollatorDeleter> collator(OpenCollator());
    const auto icu = [&](const std::string& a, const std::string& b) {
        return IcuCompareUtf8(collator.get(), a.data(), int(a.size()), b.data(), int(b.size()));
    };
    std::string chars;
    for (char c = 0x20; c <= 0x7E; ++c)
        chars += c;
    std::stable_sort(chars.begin(), chars.end(), [&](char a, char b) { return icu({a}, {b}) < 0; });
    // The rank rises only where ICU tells a character from its predecessor: if 'a' and 'A' hold
    // rank n, 'b' gets n + 1. With 95 characters it stays at 94 or less, so the high bit remains
    // free to mark NotAscii.
    int rank = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (i > 0 && icu({chars[i - 1]}, {chars[i]}) != 0)
            ++rank;
        made.byByte[static_cast<unsigned char>(chars[i])] = std::uint8_t(rank);
    }
    // Every text of up to two of these characters that does not end in a
    // blank (the compare sees texts with their trailing blanks cut), in the
    // ranks' order: ICU must agree on each neighbouring pair (equal or
    // less), and then, both orders being total, on every pair of them.
    std::vector<std::string> texts{std::string()};
    for (const char c : chars) {
        if (c != ' ')
            texts.push_back({c});
        for (const char d : chars)
            if (d != ' ')
                texts.push_back({c, d});
    }
    // The return value can be ignored, because these texts hold ranked characters only and the
    // comparison therefore always sets r.
    const auto byRank = [&](const std::string& a, const std::string& b) {
        int r = 0;
        CompareAsciiByRank(made.byByte, a.data(), int(a.size()), b.data(), int(b.size()), r);
        return r;
    };
    std::sort(texts.begin(), texts.end(), [&](const std::string& a, const std::string& b) { return byRank(a, b) < 0; });
    for (std::size_t i = 1; i < texts.size(); ++i) {
        // Both sides give just -1, 0 or 1, so they can be compared directly. One disagreement
        // voids the whole table, which sends all texts to ICU: slower, with the same results.
        if (icu(texts[i - 1], texts[i]) != byRank(texts[i - 1], texts[i])) {
            std::fill(std::begin(made.byByte), std::end(made.byByte), NotAscii);
            break;
        }
    }
    return made;
}

} // namespace

const std::uint8_t* AsciiRanks()
{
    // Initialised once even when several threads arrive together, and never changed afterwards, so
    // collators on different threads can share the pointer.
    static const Ranks ranks = MakeRanks();
    return ranks.byByte;
}

TextCollator::TextCollator() : m_collator(OpenCollator()), m_ranks(AsciiRanks()) {}
TextCollator::~TextCollator() { ucol_close(m_collator); }

int TextCollator::CompareUtf8(const char* a, int aLength, const char* b, int bLength) const
{
    while (aLength > 0 && a[aLength - 1] == ' ')
        --aLength;
    while (bLength > 0 && b[bLength - 1] == ' ')
        --bLength;
    // Identical bytes are equal under the rule whatever they encode, which spares both the rank
    // walk and ICU.
    if (aLength == bLength && std::memcmp(a, b, size_t(aLength)) == 0)
        return 0;
    // Set only when the rank comparison returns true, so it must not be read after a false.
    int result;
    if (CompareAsciiByRank(m_ranks, a, aLength, b, bLength, result))
        return result;
    return IcuCompareUtf8(m_collator, a, aLength, b, bLength);
}

// Leaves out both shortcuts of CompareUtf8, which makes it the yardstick the fast path can be
// tested against.
int TextCollator::CompareUtf8ByIcu(const char* a, int aLength, const char* b, int bLength) const
{
    while (aLength > 0 && a[aLength - 1] == ' ')
        --aLength;
    while (bLength > 0 && b[bLength - 1] == ' ')
        --bLength;
    return IcuCompareUtf8(m_collator, a, aLength, b, bLength);
}

namespace {

// Needs i < length. It moves i forward by at least one byte even on malformed input, which it
// reports as U+FFFD, so the loops in LikeUtf8 always advance and never see a negative code point.
inline UChar32 NextCodePoint(const char* s, int& i, int length)
{
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    UChar32 cp;
    U8_NEXT(s, i, length, cp);
    return cp < 0 ? 0xFFFD : cp;
}

// Maps one code point to one, so folding never shifts the value against the pattern.
inline UChar32 Fold(UChar32 c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return u_tolower(c);
}

} // namespace

// Walks both texts once and returns to the latest '%' on a mismatch, without recursion. For
// 'abcbd' LIKE 'a%bd', '%' first takes nothing and 'b' fits, but 'd' meets 'c'; '%' then takes
// 'b', then 'bc', after which 'bd' fits to the end and the result is true.
bool LikeUtf8(const char* value, int valueLength, const char* pattern, int patternLength, UChar32 escape)
{
    // Only the value is trimmed; a blank at the end of the pattern still has to match a character.
    while (valueLength > 0 && value[valueLength - 1] == ' ')
        --valueLength;
    int v = 0, p = 0;
    int starP = -1, starV = -1;
    while (true) {
        if (p < patternLength) {
            int pNext = p;
            UChar32 pc = NextCodePoint(pattern, pNext, patternLength);
            bool literal = false;
            // An escape character at the very end of the pattern has nothing to protect and is
            // matched as itself.
            if (escape >= 0 && pc == escape && pNext < patternLength) {
                pc = NextCodePoint(pattern, pNext, patternLength);
                literal = true;
            }
            if (!literal && pc == '%') {
                // Collapse runs of '%'; remember where to resume.
                p = pNext;
                // '%' begins by matching nothing; starP and starV say where to resume if that
                // proves too short.
                starP = p;
                starV = v;
                continue;
            }
            if (v < valueLength) {
                int vNext = v;
                const UChar32 vc = NextCodePoint(value, vNext, valueLength);
                // '_' takes a whole code point, so it matches '现' with its three bytes as one
                // character.
                if ((!literal && pc == '_') || Fold(pc) == Fold(vc)) {
                    p = pNext;
                    v = vNext;
                    continue;
                }
            }
        } else if (v >= valueLength) {
            return true;
        }
        // Mismatch: let the last '%' take one more character.
        if (starP < 0 || starV >= valueLength)
            return false;
        NextCodePoint(value, starV, valueLength);
        v = starV;
        p = starP;
    }
}

} // namespace detail

int CompareText(QStringView a, QStringView b)
{
    const int aLength = TrimmedLength(a);
    const int bLength = TrimmedLength(b);
    if (aLength == bLength && a.first(aLength) == b.first(bLength))
        return 0;
    UErrorCode status = U_ZERO_ERROR;
    (void)status;
    // Explicit lengths are passed, so the views need no terminating zero and the trailing blanks
    // stay out of the comparison.
    const UCollationResult r = ucol_strcoll(ThreadCollator(), reinterpret_cast<const UChar*>(a.utf16()), aLength,
                                            reinterpret_cast<const UChar*>(b.utf16()), bLength);
    return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
}

QByteArray TextKey(QStringView text)
{
    const int length = TrimmedLength(text);
    const auto* chars = reinterpret_cast<const UChar*>(text.utf16());
    // A first guess at the size: 10 characters get 64 bytes, 30 get 120. ICU returns the size it
    // needs even when the buffer is too small, so a second call with that size is sufficient.
    QByteArray key(qMax(64, length * 4), Qt::Uninitialized);
    int size = ucol_getSortKey(ThreadCollator(), chars, length, reinterpret_cast<uint8_t*>(key.data()), int(key.size()));
    if (size > key.size()) {
        key.resize(size);
        size = ucol_getSortKey(ThreadCollator(), chars, length, reinterpret_cast<uint8_t*>(key.data()), int(key.size()));
    }
    // ICU returns 0 when it cannot build a key; the lower bound turns that into an empty key.
    key.resize(qMax(0, size - 1));   // without the terminating zero
    return key;
}

bool MatchLike(QStringView value, QStringView pattern)
{
    const QByteArray v = value.toUtf8();
    const QByteArray p = pattern.toUtf8();
    // -1 switches escaping off, as no decoded code point is negative.
    return detail::LikeUtf8(v.constData(), int(v.size()), p.constData(), int(p.size()), -1);
}

QString TextTypeSql(Backend backend, FieldType type, int size)
{
    const bool sqlite = backend == Backend::SQLite;
    const QString collate = QStringLiteral(" COLLATE ") + QLatin1StringView(SqliteCollationName);
    // A size outside 1 to 8000 selects the long form, for FixedChar too: size 0 gives TEXT on
    // SQLite and tally_text on PostgreSQL.
    const bool sized = size > 0 && size <= 8000;
    switch (type) {
    case FieldType::String:
    case FieldType::WideString:
    case FieldType::FixedChar: {
        const bool wide = type == FieldType::WideString;
        if (!sized)
            return sqlite ? (wide ? QStringLiteral("NTEXT") : QStringLiteral("TEXT")) + collate
                          : (wide ? QStringLiteral("tally_ntext") : QStringLiteral("tally_text"));
        if (sqlite) {
            const QString name = type == FieldType::FixedChar ? QStringLiteral("CHAR")
                                 : wide                       ? QStringLiteral("NVARCHAR")
                                                              : QStringLiteral("VARCHAR");
            return QStringLiteral("%1(%2)").arg(name).arg(size) + collate;
        }
        const QString name = type == FieldType::FixedChar ? QStringLiteral("tally_ch")
                             : wide                       ? QStringLiteral("tally_nvc")
                                                          : QStringLiteral("tally_vc");
        // The size becomes part of the domain name, 20 turning tally_vc into tally_vc20. No
        // COLLATE is added, since the domain carries the collation.
        return name + QString::number(size);
    }
    case FieldType::Memo:
        return sqlite ? QStringLiteral("TEXT") + collate : QStringLiteral("tally_text");
    case FieldType::WideMemo:
        return sqlite ? QStringLiteral("NTEXT") + collate : QStringLiteral("tally_ntext");
    case FieldType::Guid:
        return sqlite ? QStringLiteral("VARCHAR(38)") + collate : QStringLiteral("tally_guid");
    default:
        throw RangeError(QStringLiteral("%1 is not a text type").arg(FieldTypeName(type)));
    }
}

QString CollateSql(Backend backend)
{
    return QStringLiteral(" COLLATE ")
           + QLatin1StringView(backend == Backend::SQLite ? SqliteCollationName : PgCollationName);
}

QString BinaryTextSql(Backend backend, const QString& value)
{
    if (backend == Backend::SQLite)
        return value;
    return QStringLiteral("CAST(") + value + QStringLiteral(" AS bpchar) COLLATE \"C\"");
}

// value and pattern go in unparenthesised on SQLite, so operator precedence there is up to the
// caller. For PostgreSQL the three parts are filled in by a single arg call, which replaces the
// markers in one pass: a pattern such as '%1%' is not mistaken for a marker.
QString LikeSql(Backend backend, const QString& value, const QString& pattern, bool negated)
{
    if (backend == Backend::SQLite)
        return value + (negated ? QStringLiteral(" NOT LIKE ") : QStringLiteral(" LIKE ")) + pattern;
    // ILIKE under the deterministic ICU root collation folds case as the
    // SQLite matcher does; ESCAPE '' makes "\" a plain character.
    return QStringLiteral("rtrim(CAST(%1 AS text), ' ') COLLATE \"und-x-icu\" %2 %3 ESCAPE ''")
        .arg(value, negated ? QStringLiteral("NOT ILIKE") : QStringLiteral("ILIKE"), pattern);
}

} // namespace platform::sql
