/*
 * Checks that the in-process text rules (CompareText, TextKey, TextCollator, MatchLike) and the
 * column types spelled by TextTypeSql agree with each other and with what the database does. The
 * plain tests feed literal cases and about 1.9 million ASCII texts to the comparison code, using
 * ICU sort keys as the reference. The CollationBackendTest fixture then creates a table with
 * collated columns and runs filters, ordering, grouping and unique keys against it, so a change to
 * the rule in one place shows up as a mismatch in the other.
 */
#include "platform/sql/tests/ConnectionTestSupport.h"

#include "platform/core/Errors.h"
#include "platform/sql/Collation.h"
#include "platform/sql/CollationInternal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace platform;
using namespace platform::sql;
using platform::sql::testing::BackendTest;

namespace {

// Reduces a comparison result to -1, 0 or 1, so that only its direction is checked and the swapped
// comparison can be expected as the plain negation.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(CollationTest, CompareTextIgnoresCaseWidthAndTrailingBlanks)
{
    // The expected value is the sign of a compared with b; the loop derives the swapped result and
    // the equality of the keys from it.
    struct Case {
        const char16_t* a;
        const char16_t* b;
        int expected;
    };
    // Only trailing blanks are dropped: " ab" sorts before "ab" because its leading blank counts.
    // The dotted codes pin the order of a code tree: "01." comes before its child "01.01.", and
    // "01.99." before "010." because at the third character '.' sorts below '0'.
    const Case cases[] = {
        {u"AB", u"ab", 0},          {u"ab", u"ab  ", 0},        {u"", u" ", 0},
        {u"ＡＢ", u"ab", 0},        {u"库存现金", u"库存现金 ", 0}, {u"é", u"e", 1},
        {u"a b", u"ab", -1},        {u" ab", u"ab", -1},        {u"01.", u"01.01.", -1},
        {u"01.99.", u"010.", -1},   {u"b", u"A", 1},            {u"-01.", u"01.", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CompareText(c.a, c.b)), c.expected) << QString::fromUtf16(c.a).toStdString() << " vs "
                                                           << QString::fromUtf16(c.b).toStdString();
        // Swapping the arguments must flip the sign; sorting and index lookups rely on that
        // symmetry.
        EXPECT_EQ(Sign(CompareText(c.b, c.a)), -c.expected);
        // The key is equal exactly when the texts compare equal.
        EXPECT_EQ(TextKey(c.a) == TextKey(c.b), c.expected == 0) << QString::fromUtf16(c.a).toStdString();
    }
    const QString ignorable = QStringLiteral("ab") + QChar(0x200B);   // a zero-width space the rule ignores
    EXPECT_EQ(CompareText(ignorable, u"AB"), 0);
    EXPECT_EQ(TextKey(ignorable), TextKey(u"AB"));
}

// The printable-ASCII ranks give ICU's answer. Every text of up to three
// such characters and a million random ones of 4 to 12 (blanks inside and
// at both ends, digits, dots, punctuation, both cases) sorted by the ICU
// sort key: the collation's compare agrees with ICU on each neighbouring
// pair, and so, both orders being total, on every pair of the set; then on
// random pairs, equal ones (case flipped) and near ones (one character
// changed) among them.
TEST(CollationTest, AsciiRanksAgreeWithIcuOnEveryShortTextAndRandomLongOnes)
{
    const detail::TextCollator collator;
    const std::uint8_t* ranks = detail::AsciiRanks();
    // Stops the test when 'a' has no rank, because the comparisons below are meant to put the rank
    // table to the proof against ICU.
    ASSERT_NE(ranks['a'], detail::NotAscii) << "the fast path is off for this ICU";

    std::string chars;
    // These are the 95 characters from blank to tilde. The bound 0x7E leaves room for the last
    // increment even where char is signed.
    for (char c = 0x20; c <= 0x7E; ++c)
        chars += c;
    // The empty text, 95 single characters, 9,025 pairs and 857,375 triples make 866,496 short
    // texts before the random ones are added.
    std::vector<std::string> texts{std::string()};
    for (const char a : chars) {
        texts.push_back({a});
        for (const char b : chars) {
            texts.push_back({a, b});
            for (const char c : chars)
                texts.push_back({a, b, c});
        }
    }
    // A fixed seed repeats the same texts on the next run with the same standard library, so a
    // reported disagreement can be reproduced.
    std::mt19937 random(74);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Half the long texts are code-like (digits, dots, a few letters and blanks).
    const std::string codeChars = "0123456789.....aAbBzZ -_";
    for (int n = 0; n < 1000000; ++n) {
        std::string t(std::size_t(pick(4, 12)), ' ');
        const std::string& from = n % 2 ? codeChars : chars;
        for (char& c : t)
            c = from[std::size_t(pick(0, int(from.size()) - 1))];
        texts.push_back(std::move(t));
    }

    // The sort keys in one block (a QByteArray each would take gigabytes' worth of headers).
    std::string keys;
    // Holds one offset more than there are texts: key i spans keyAt[i] up to keyAt[i + 1], and the
    // leading 0 starts the first. The offsets are 32-bit, so the joined keys have to stay below 4
    // GiB if more texts are added.
    std::vector<std::uint32_t> keyAt{0};
    keyAt.reserve(texts.size() + 1);
    for (const std::string& t : texts) {
        keys += TextKey(QString::fromLatin1(t.data(), qsizetype(t.size()))).toStdString();
        keyAt.push_back(std::uint32_t(keys.size()));
    }
    // Returns a view into the joined block, so the block must not grow once these views are in
    // use. Views of char compare their bytes as unsigned values, which is the order sort keys are
    // made for.
    const auto key = [&](std::size_t i) {
        return std::string_view(keys).substr(keyAt[i], keyAt[i + 1] - keyAt[i]);
    };
    // Sorts indexes rather than the texts, so that keyAt still matches texts by position.
    std::vector<std::uint32_t> order(texts.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = std::uint32_t(i);
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return key(a) < key(b); });

    const auto compare = [&](const std::string& a, const std::string& b) {
        return Sign(collator.CompareUtf8(a.data(), int(a.size()), b.data(), int(b.size())));
    };
    const auto icu = [&](const std::string& a, const std::string& b) {
        return Sign(collator.CompareUtf8ByIcu(a.data(), int(a.size()), b.data(), int(b.size())));
    };
    int disagreements = 0;
    const auto check = [&](const std::string& a, const std::string& b, int expected) {
        const int got = compare(a, b);
        // Counts each disagreement but prints only the first ten, which keeps a broken rank table
        // from flooding the log with millions of lines.
        if (got != expected && ++disagreements <= 10)
            ADD_FAILURE() << "'" << a << "' vs '" << b << "': " << got << ", ICU " << expected;
    };
    for (std::size_t i = 1; i < order.size(); ++i) {
        const std::string& a = texts[order[i - 1]];
        const std::string& b = texts[order[i]];
        // After the sort the left key is never greater than the right one, so equal keys mean 0
        // and anything else means -1.
        const int expected = key(order[i - 1]) == key(order[i]) ? 0 : -1;
        check(a, b, expected);
        check(b, a, -expected);
    }
    // One round in three keeps two unrelated texts. An empty first text in the "changed" round
    // also keeps the random second one, as it has no character to replace.
    for (int n = 0; n < 1000000; ++n) {
        const std::string& a = texts[std::size_t(pick(0, int(texts.size()) - 1))];
        std::string b = texts[std::size_t(pick(0, int(texts.size()) - 1))];
        if (n % 3 == 1) {   // equal under the rule: the case of each letter flipped
            b = a;
            // Upper and lower case ASCII letters differ in the one bit 0x20, as in 'a' 0x61 and
            // 'A' 0x41. The cast matters because isalpha takes only unsigned char values or EOF.
            for (char& c : b)
                c = std::isalpha(static_cast<unsigned char>(c)) ? char(c ^ 0x20) : c;
        } else if (n % 3 == 2 && !a.empty()) {   // one character changed
            b = a;
            b[std::size_t(pick(0, int(b.size()) - 1))] = chars[std::size_t(pick(0, int(chars.size()) - 1))];
        }
        // These pairs have no place in the sorted order, so ICU is asked directly for the expected
        // sign.
        check(a, b, icu(a, b));
    }
    EXPECT_EQ(disagreements, 0);

    // Any other byte in either text goes to ICU: the ranks answer nothing.
    int result = 7;
    // Each text holds a control character or a byte above 0x7E, at the start, inside or at the
    // end. The refusal must come before the output is written, which the untouched 7 proves
    // afterwards.
    for (const char* other : {"a\x01", "\x7F", "caf\xC3\xA9", "\t1"})
        EXPECT_FALSE(detail::CompareAsciiByRank(ranks, other, int(std::strlen(other)), "abc", 3, result)) << other;
    EXPECT_EQ(result, 7);
    EXPECT_EQ(Sign(collator.CompareUtf8("caf\xC3\xA9", 5, "CAFE", 4)), 1);   // accents count
    EXPECT_EQ(Sign(collator.CompareUtf8("ab\xE2\x80\x8B", 5, "AB", 2)), 0);  // an ignorable after ASCII
}

// LIKE follows a narrower rule than comparison: case is folded, but full-width letters stay
// different from ASCII ones, and blanks at the end of the pattern count.
TEST(CollationTest, MatchLikeFoldsCaseAndIgnoresTheValuesTrailingBlanks)
{
    struct Case {
        const char16_t* value;
        const char16_t* pattern;
        bool expected;
    };
    // "abc  " matches "abc" while "abc" does not match "abc ". An underscore takes exactly one
    // character, so "ac" fails "a_c". Backslash and square brackets stand for themselves. For
    // "abcb" LIKE "%b" the matcher must go on past the first b, which would leave "cb" over.
    const Case cases[] = {
        {u"ABC", u"ab%", true},   {u"abc  ", u"abc", true},  {u"abc", u"abc ", false}, {u"abc", u"a_c", true},
        {u"ac", u"a_c", false},   {u"数据库", u"数%", true}, {u"数据库", u"_据_", true}, {u"ÄPFEL", u"äpfel", true},
        {u"a\\c", u"a\\c", true}, {u"x[y]", u"x[y]", true},  {u"xy", u"x[y]", false},  {u"", u"%", true},
        {u"abc", u"", false},     {u"", u"", true},          {u"aXbXc", u"%b%c", true}, {u"abcb", u"%b", true},
        {u"abcd", u"%b", false},  {u"ＡＢ", u"ab", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchLike(c.value, c.pattern), c.expected)
            << QString::fromUtf16(c.value).toStdString() << " LIKE " << QString::fromUtf16(c.pattern).toStdString();
}

TEST(CollationTest, TextTypeSpelling)
{
    struct Case {
        FieldType type;
        int size;
        const char* sqlite;
        const char* pg;
    };
    // A size of 0 or one as large as 9000 gives the unbounded type instead of a sized one. On
    // PostgreSQL the names are types of their own, with the size as part of the name, so
    // tally_vc20 has to exist there before a table uses it.
    const Case cases[] = {
        {FieldType::String, 20, "VARCHAR(20) COLLATE TALLY_CI", "tally_vc20"},
        {FieldType::WideString, 40, "NVARCHAR(40) COLLATE TALLY_CI", "tally_nvc40"},
        {FieldType::FixedChar, 2, "CHAR(2) COLLATE TALLY_CI", "tally_ch2"},
        {FieldType::String, 0, "TEXT COLLATE TALLY_CI", "tally_text"},
        {FieldType::WideString, 9000, "NTEXT COLLATE TALLY_CI", "tally_ntext"},
        {FieldType::Memo, 0, "TEXT COLLATE TALLY_CI", "tally_text"},
        {FieldType::Guid, 38, "VARCHAR(38) COLLATE TALLY_CI", "tally_guid"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextTypeSql(Backend::SQLite, c.type, c.size), QLatin1StringView(c.sqlite));
        EXPECT_EQ(TextTypeSql(Backend::PostgreSQL, c.type, c.size), QLatin1StringView(c.pg));
    }
    // A type that holds no text has no collated spelling and is refused instead of being given
    // some default.
    EXPECT_THROW(TextTypeSql(Backend::SQLite, FieldType::Integer, 0), RangeError);
}

// The same fixture and the same SQL give the same rows on both backends.
class CollationBackendTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // table would be created on a connection that may not be there.
        if (IsSkipped())
            return;
        conn->Execute(QStringLiteral("CREATE TABLE Codes (ID INTEGER, Code %1, Name %2)")
                          .arg(TextTypeSql(Kind(), FieldType::String, 20), TextTypeSql(Kind(), FieldType::WideString, 40)));
        // The ID of a row is its position in this list counted from 1, and the tests below name
        // rows by these numbers; inserting a row in the middle would shift their expected lists.
        const std::pair<const char16_t*, const char16_t*> rows[] = {
            {u"AB", u"甲"}, {u"ab ", u"乙"}, {u"Ab1", u"x"},  {u"", u"empty"},
            {u" ", u"blank"}, {u"ＡＢ", u"wide"}, {u"ac", u"Äpfel"}, {u"Äb", u"äPFEL"},
        };
        int id = 0;
        for (const auto& [code, name] : rows)
            conn->Execute(QStringLiteral("INSERT INTO Codes VALUES (?, ?, ?)"),
                          {++id, QString::fromUtf16(code), QString::fromUtf16(name)});
    }

    // The condition is pasted into the statement as SQL while the values are bound. Ordering by ID
    // makes the list comparable whatever plan the database picks.
    QList<int> Ids(const QString& where, const QList<Variant>& params = {})
    {
        QList<int> ids;
        Statement s = conn->Query(QStringLiteral("SELECT ID FROM Codes WHERE ") + where + QStringLiteral(" ORDER BY ID"),
                                  params);
        while (s.Next())
            ids.append(s.Value(0).ToInt());
        return ids;
    }
};

TEST_P(CollationBackendTest, ComparisonsIgnoreCaseAndTrailingBlanks)
{
    // 'ab' finds "AB", "ab " and the full-width row 6, so case, trailing blanks and width are
    // ignored by the column's own collation.
    EXPECT_EQ(Ids(QStringLiteral("Code = 'ab'")), (QList<int>{1, 2, 6}));
    EXPECT_EQ(Ids(QStringLiteral("Code = ?"), {QStringLiteral("AB  ")}), (QList<int>{1, 2, 6}));
    EXPECT_EQ(Ids(QStringLiteral("Code = ''")), (QList<int>{4, 5}));
    EXPECT_EQ(Ids(QStringLiteral("Code <> 'ab'")), (QList<int>{3, 4, 5, 7, 8}));
    EXPECT_EQ(Ids(QStringLiteral("Code IN ('AB1', ' ')")), (QList<int>{3, 4, 5}));
    // Row 8, "Äb", lies in this range: the accent makes it greater than 'ab' but keeps it below
    // 'b'.
    EXPECT_EQ(Ids(QStringLiteral("Code > 'ab' AND Code < 'b'")), (QList<int>{3, 7, 8}));
    EXPECT_EQ(Ids(LikeSql(Kind(), QStringLiteral("Code"), QStringLiteral("'a%'"))), (QList<int>{1, 2, 3, 7}));
    EXPECT_EQ(Ids(LikeSql(Kind(), QStringLiteral("Name"), QStringLiteral("'ÄPFEL'"))), (QList<int>{7, 8}));
    // The last argument negates the match: rows 1, 2, 3 and 8 contain a b and drop out.
    EXPECT_EQ(Ids(LikeSql(Kind(), QStringLiteral("Code"), QStringLiteral("?"), true), {QStringLiteral("%b%")}),
              (QList<int>{4, 5, 6, 7}));   // LIKE folds case, not width
}

TEST_P(CollationBackendTest, OrderGroupAndDistinctFollowTheSameRule)
{
    QList<int> ordered;
    // ID breaks the ties; rows 1, 2 and 6 are equal under the collation and could otherwise come
    // back in any order.
    Statement s = conn->Query(QStringLiteral("SELECT ID FROM Codes ORDER BY Code, ID"));
    while (s.Next())
        ordered.append(s.Value(0).ToInt());
    QList<std::pair<QString, int>> rows;
    // Reads the rows unordered and sorts them with CompareText, so the database order is measured
    // against the in-process rule.
    Statement all = conn->Query(QStringLiteral("SELECT Code, ID FROM Codes"));
    while (all.Next())
        rows.append({all.Value(0).ToString(), all.Value(1).ToInt()});
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        const int c = CompareText(a.first, b.first);
        return c != 0 ? c < 0 : a.second < b.second;
    });
    QList<int> expected;
    for (const auto& r : rows)
        expected.append(r.second);
    EXPECT_EQ(ordered, expected);
    // By code this is: blanks (4, 5), ab (1, 2, 6), Äb (8), Ab1 (3), ac (7). The fixed list
    // catches a mistake that both sides share.
    EXPECT_EQ(ordered, (QList<int>{4, 5, 1, 2, 6, 8, 3, 7}));

    QList<int> groupSizes;
    Statement g = conn->Query(QStringLiteral("SELECT COUNT(*) FROM Codes GROUP BY Code ORDER BY COUNT(*), MIN(ID)"));
    while (g.Next())
        groupSizes.append(g.Value(0).ToInt());
    // Three codes stand alone, the two blank ones form a pair and the three spellings of ab form
    // one group.
    EXPECT_EQ(groupSizes, (QList<int>{1, 1, 1, 2, 3}));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(DISTINCT Code) FROM Codes")).ToInt(), 5);
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT MAX(Code) FROM Codes WHERE Code < 'b'")).ToString(), QStringLiteral("ac"));
}

TEST_P(CollationBackendTest, UniqueIndexesTreatEqualTextsAsDuplicates)
{
    conn->Execute(QStringLiteral("CREATE TABLE Keys (K %1 PRIMARY KEY)").arg(TextTypeSql(Kind(), FieldType::String, 10)));
    conn->Execute(QStringLiteral("INSERT INTO Keys VALUES ('Key')"));
    // The three texts differ from 'Key' by case, by trailing blanks and by width; each one must
    // collide in the primary key.
    for (const char* duplicate : {"KEY", "key  ", "ＫＥＹ"})
        EXPECT_THROW(conn->Execute(QStringLiteral("INSERT INTO Keys VALUES (?)"), {QString::fromUtf8(duplicate)}), SqlError)
            << duplicate;
    // An accent makes a different key, so this row is stored beside the first and the count is 2.
    conn->Execute(QStringLiteral("INSERT INTO Keys VALUES ('Kéy')"));
    EXPECT_EQ(conn->QueryValue(QStringLiteral("SELECT COUNT(*) FROM Keys")).ToInt(), 2);
}

TALLY_BACKEND_TEST_SUITE(CollationBackendTest);

} // namespace
