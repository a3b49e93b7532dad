/*
 * Parses filter texts and evaluates them against one fixed row held in memory, so no dataset is
 * involved. Resolve turns a field name into a position and a type taken from Columns, and the
 * parsed expression later asks the Row for the value at that position. Columns and SampleRow are
 * therefore two halves of one table and must keep the same order and length. The tests check
 * whether a text matches the row, then the typed value an expression gives, then the message and
 * position of each error.
 */
#include "platform/core/Errors.h"
#include "platform/data/FilterExpression.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

struct Column {
    const char* name;
    FieldType type;
};

// The position in this array is the index under which a value is fetched, so a new column needs a
// value at the same place in SampleRow. The names are UTF-8, as one of them is Chinese.
const Column Columns[] = {
    {"BasTag", FieldType::Boolean},     {"KeyTag", FieldType::Boolean},  {"SumTag", FieldType::Boolean},
    {"ParentID", FieldType::Integer},   {"ItemDesc", FieldType::String}, {"Levels", FieldType::Integer},
    {"Char_IsNode", FieldType::String}, {"CustCode", FieldType::String}, {"Name", FieldType::String},
    {"BillDate", FieldType::Date},      {"Amount", FieldType::BCD},      {"Code", FieldType::String},
    {"Qty", FieldType::Float},          {"Stamp", FieldType::DateTime},  {"Memo", FieldType::Memo},
    {"科目", FieldType::String},        {"Clock", FieldType::Time},
};

// Compares without regard to case, so "bastag" finds BasTag. An empty result tells the parser that
// there is no such field, which it reports as an error.
std::optional<FilterField> Resolve(QStringView name)
{
    for (int i = 0; i < int(std::size(Columns)); ++i) {
        if (name.compare(QString::fromUtf8(Columns[i].name), Qt::CaseInsensitive) == 0)
            return FilterField{i, Columns[i].type};
    }
    return std::nullopt;
}

// Holds its own copy of the values, so it does not depend on the list it was made from.
class Row : public FilterRow {
public:
    explicit Row(QList<Variant> values) : m_values(std::move(values)) {}
    // The index is one that Resolve handed out, and at() requires it to lie within the list.
    Variant Value(int index) const override { return m_values.at(index); }

private:
    QList<Variant> m_values;
};

// Values in the order of Columns. ParentID and Memo are null, Name ends in two blanks, Amount is
// 1234.5 (12345000 units of a ten-thousandth), Stamp is 10:30 on the day of BillDate, and Clock is
// 08:15. The expected results below rest on these details.
Row SampleRow()
{
    return Row({true,
                false,
                false,
                Variant::Null(),
                "Desk",
                2,
                "N",
                "A001",
                "O'Brien  ",
                Variant(DateTime::FromDate(QDate(2013, 1, 5))),
                Currency::FromUnits(12345000),
                "1001",
                2.5,
                Variant(DateTime::FromParts(QDate(2013, 1, 5), QTime(10, 30))),
                Variant::Null(),
                "现金",
                Variant(DateTime::FromMSecs((8 * 60 + 15) * 60 * 1000))});
}

// Parses afresh on each call, since the options are part of parsing. Without options, text
// comparison is case-sensitive and a trailing * in a compared text matches by its start.
bool Matches(const char* text, unsigned options = 0)
{
    return FilterExpression::Parse(QString::fromUtf8(text), Resolve, options).Matches(SampleRow());
}

} // namespace

// Each text is either matched by the sample row or not. A comparison with a null value is unknown,
// NOT leaves it unknown, and an unknown result counts as no match: both ParentID = 1 and its
// negation give false. Comparing with the word NULL is different and acts as a test for null. The
// GetDate() case relies on the machine's clock being past 5 January 2013.
TEST(FilterExpression, ExpressionsAgainstARow)
{
    // Some cases settle how operands are converted. Code > 999 holds only if "1001" is compared as
    // a number, because as text it sorts before "999". Substring counts from 1, and a start before
    // the text uses up length: from 0 with length 2 only the first character is left.
    struct Case {
        const char* text;
        bool match;
        unsigned options = 0;
    } cases[] = {
        {"(BasTag = True OR KeyTag = True) and (SumTag = False)", true},
        {"(BasTag = False OR KeyTag = True) and (SumTag = False)", false},
        {"ParentID = null ", true},
        {"ParentID <> NULL", false},
        {"ParentID IS NULL", true},
        {"ParentID is not null", false},
        {"ItemDesc <> NULL and ItemDesc <> ''", true},
        {"(Levels >= 1 AND Levels <= 3) OR (Char_IsNode = 'Y')", true},
        {"(Levels >= 3 AND Levels <= 5) OR (Char_IsNode = 'Y')", false},
        {"bastag = TRUE and LEVELS = 2", true},
        {"BasTag", true},
        {"NOT KeyTag", true},
        // LIKE: % and * any run, _ one character; case-sensitive unless asked.
        {"CustCode Like 'A%'", true},
        {"CustCode like 'a%'", false},
        {"CustCode like 'a%'", true, foCaseInsensitive},
        {"CustCode LIKE 'A*1'", true},
        {"CustCode LIKE 'A_01'", true},
        {"CustCode LIKE 'A_1'", false},
        {"CustCode LIKE '%0%0%'", true},
        {"CustCode NOT LIKE 'B%'", true},
        {"Levels LIKE '2'", true},
        // A trailing * in = and <> compares the start, unless partial compare is off.
        {"CustCode = 'A0*'", true},
        {"CustCode = 'A0*'", false, foNoPartialCompare},
        {"CustCode <> 'A0*'", false},
        {"CustCode = 'a0*'", true, foCaseInsensitive},
        // Texts: doubled quotes, exact blanks, case.
        {"Name = 'O''Brien  '", true},
        {"Name = 'O''Brien'", false},
        {"ItemDesc = 'DESK'", false},
        {"ItemDesc = 'DESK'", true, foCaseInsensitive},
        {"ItemDesc < 'E' and ItemDesc > 'C'", true},
        {"科目 = '现金'", true},
        // Dates in quotes compare with date fields.
        {"BillDate = '2013-01-05'", true},
        {"'2013-1-4' < BillDate", true},
        {"BillDate >= '2013/01/06'", false},
        {"Stamp > '2013-01-05'", true},
        {"Stamp = '2013-01-05 10:30'", true},
        {"BillDate IN ('2013-01-04', '2013-01-05')", true},
        {"Clock = '08:15'", true},
        {"BillDate + 1 = '2013-01-06'", true},
        {"Year(BillDate) = 2013 and Month(BillDate) = 1 and Day(BillDate) = 5", true},
        {"Hour(Stamp) = 10 and Minute(Stamp) = 30 and Second(Stamp) = 0", true},
        {"Date(Stamp) = BillDate", true},
        {"Time(Stamp) > Clock", true},
        {"GetDate() > BillDate", true},
        // Numbers, money and numbers against texts.
        {"Amount > 1000", true},
        {"Amount = 1234.5", true},
        {"Qty * 2 = 5 and Qty + 1 > 3 and Qty - 0.5 = Levels", true},
        {"-Levels = -2", true},
        {"Levels / 4 = 0.5", true},
        {"Levels / 0 = 1", false},
        {"Code = 1001", true},
        {"Code > 999", true},
        {"CustCode = 1", false},
        {"Levels IN (1, 2, 3)", true},
        {"Levels NOT IN (1, 3)", true},
        {"ItemDesc + 'X' = 'DeskX'", true},
        // Functions.
        {"Upper(ItemDesc) = 'DESK' and Lower(ItemDesc) = 'desk'", true},
        {"Trim(Name) = 'O''Brien' and TrimRight(Name) = 'O''Brien' and TrimLeft('  x') = 'x'", true},
        {"Substring(CustCode, 2, 2) = '00' and Substring(CustCode, 2) = '001'", true},
        {"Substring(CustCode, 0, 2) = 'A' and Substring(CustCode, 9) = ''", true},
        {"uPPer(custcode) = 'A001'", true},
        // Null: comparisons are unknown, and so is their negation.
        {"Memo = ''", false},
        {"NOT (Memo = '')", false},
        {"NOT (ParentID = 1)", false},
        {"ParentID = 1 OR BasTag", true},
        {"ParentID = 1 AND BasTag", false},
        {"Upper(Memo) IS NULL", true},
        {"-1=1", false},
        {"", true},
        {"   ", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Matches(c.text, c.options), c.match) << c.text << " options " << c.options;
}

// Looks at the value itself, where Matches shows only yes or no. ParentID = 1 gives Null here,
// which Matches would turn into false.
TEST(FilterExpression, EvaluatesToValues)
{
    // The result type follows the operands. 2 + 2147483647 no longer fits in 32 bits and becomes
    // an Int64, Amount + 1 stays Currency with 10000 units added, and the difference of two dates
    // is a number of days, so 10:30 is 10.5 / 24. Year of a text that is no date gives Null and
    // not an error.
    struct Case {
        const char* text;
        Variant value;
    } cases[] = {
        {"Levels * 3", 6},
        {"Levels + 2147483647", 2147483649LL},
        {"Qty / 2", 1.25},
        {"Amount + 1", Currency::FromUnits(12355000)},
        {"BillDate - 1", Variant(DateTime::FromDate(QDate(2013, 1, 4)))},
        {"Stamp - BillDate", 10.5 / 24},
        {"ParentID = 1", Variant::Null()},
        {"ParentID + 1", Variant::Null()},
        {"Levels = 2", true},
        {"Substring('abc', -1, 3)", "a"},
        {"Year(CustCode)", Variant::Null()},
    };
    for (const Case& c : cases) {
        const Variant v = FilterExpression::Parse(QString::fromUtf8(c.text), Resolve).Evaluate(SampleRow());
        // The type is checked on its own so that a failure tells a wrong type from a wrong value.
        EXPECT_EQ(v.Type(), c.value.Type()) << c.text << " gave " << v.TypeName().toStdString();
        EXPECT_TRUE(v == c.value) << c.text << " gave " << v.ToString().toStdString();
    }
}

// Every syntax error must be a FormatError that gives the place and the reason.
TEST(FilterExpression, SyntaxErrorsNameThePosition)
{
    // Positions count characters from 1. An expression that stops too early is reported one past
    // its end: "Levels >" has 8 characters and gives 9. An open quote is reported where it starts,
    // and a wrong number of arguments at the function's name. The second = in the Chinese case
    // stands at 6, which it would not if UTF-8 bytes were counted.
    struct Case {
        const char* text;
        int position;
        const char* what;
    } cases[] = {
        {"Levels >", 9, "expected a value"},
        {"(Levels = 1", 12, "expected \")\""},
        {"Levels = 'abc", 10, "no closing quote"},
        {"Levels = 1)", 11, "expected the end of the expression, found \")\""},
        {"Levels # 1", 8, "unexpected character \"#\""},
        {"Levels = 1 AND", 15, "expected a value"},
        {"Levels IS 1", 11, "expected NULL"},
        {"Levels NOT 1", 12, "expected LIKE or IN"},
        {"12abc = 1", 3, "after a number"},
        {"Foo(Levels) = 1", 1, "unknown function \"Foo\""},
        {"Upper(Name, 1) = 'X'", 1, "Upper takes 1 argument(s), not 2"},
        {"Substring(Name) = 'X'", 1, "Substring takes 2 or 3 argument(s), not 1"},
        {"BillDate = 'tomorrow'", 12, "'tomorrow' is not a valid date"},
        {"Levels IN (1, 2", 16, "expected \")\""},
        {"Levels = AND", 10, "expected a value"},
        {"科目 = = 1", 6, "expected a value"},
    };
    for (const Case& c : cases) {
        try {
            FilterExpression::Parse(QString::fromUtf8(c.text), Resolve);
            ADD_FAILURE() << c.text << ": no error";
        } catch (const FormatError& e) {
            // The colon and blank belong to the search text: without them, an expected position of
            // 1 would also be found in "at position 12".
            const QString expected = QStringLiteral("at position %1: ").arg(c.position);
            EXPECT_TRUE(e.Message().contains(expected)) << c.text << ": " << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.what))) << c.text << ": " << e.Message().toStdString();
        }
    }
    // The brackets are balanced, so the refusal can only come from the depth. The parser has to
    // limit nesting and report it as an ordinary format error.
    const QString deep = QString(500, u'(') + "1" + QString(500, u')');
    EXPECT_THROW(FilterExpression::Parse(deep, Resolve), FormatError);
}

// An unknown name is reported with its own message, compared as a whole, in the spelling used in
// the text. In the second case the name starts at character 16, after a valid first condition.
TEST(FilterExpression, UnknownFieldIsAnErrorNamingIt)
{
    for (auto [text, name, position] : {std::tuple{"Nope = 1", "Nope", 1}, std::tuple{"Levels = 1 and nope2 = 2", "nope2", 16}}) {
        try {
            FilterExpression::Parse(QString::fromUtf8(text), Resolve);
            ADD_FAILURE() << text;
        } catch (const FormatError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Unknown field \"%1\" in filter expression at position %2")
                                       .arg(QString::fromUtf8(name))
                                       .arg(position));
        }
    }
    // Without a resolver every name is unknown.
    EXPECT_THROW(FilterExpression::Parse(u"A = 1", {}), FormatError);
}
