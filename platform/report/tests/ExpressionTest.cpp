// The expression language over a bound dataset: the reference set is what
// the print callers hand over (the multi-column ledger's ColumnValue texts,
// quoted variable values, IIF/FormatFloat/Copy/Pos).

#include "platform/core/Errors.h"
#include "platform/report/Expression.h"
#include "platform/report/tests/ReportTestUtil.h"

#include <gtest/gtest.h>

using namespace platform::report;
using platform::FieldType;
using platform::Variant;

namespace {

// Stands in for a report: the two data set pointers are not owned and may stay null, in which case
// their fields resolve to nullptr.
class Context : public EvalContext {
public:
    platform::ClientDataSet* data = nullptr;
    platform::ClientDataSet* columns = nullptr;
    platform::Field* ResolveField(const QString& ds, const QString& field) override
    {
        platform::ClientDataSet* set = ds == u"frxDBData" ? data : ds == u"frxDBColumnsName" ? columns : nullptr;
        return set ? set->FindField(field) : nullptr;
    }
    Variant Name(const QString& name, bool& found) override
    {
        found = name.compare(u"IncName", Qt::CaseInsensitive) == 0;
        // The value is returned even when found is false, so a caller has to look at found first.
        return Variant(QStringLiteral("东方公司"));
    }
    Variant CallUser(const QString& name, const QList<Variant>& args, bool& known) override
    {
        // The comparison is exact, yet the test text calls twice('ab'): the evaluator hands
        // function names over in upper case.
        known = name == u"TWICE";
        return known ? Variant(args.value(0).ToString() + args.value(0).ToString()) : Variant();
    }
    Variant Aggregate(const ExprNode&) override { return Variant(0); }
};

QString Expand(const QString& text, Context& cx, QStringList* warnings = nullptr)
{
    QString out;
    const TextTemplate t = TextTemplate::Parse(text, warnings);
    // A part is either literal text or an expression. Evaluation errors are not caught here, so
    // they fail the calling test.
    for (const TextTemplate::Part& p : t.Parts())
        out += p.expression.IsEmpty() ? p.literal : ValueText(p.expression.Evaluate(cx));
    return out;
}

// What modules/ledgerbooks hands over for a debit column of field f.
QString LedgerAmount(const QString& f)
{
    const QString field = QStringLiteral("<frxDBData.\"%1\">").arg(f);
    const QString formatted = QStringLiteral("FormatFloat('#.00;-#.00',%1)").arg(field);
    // Cuts the decimal point out of the amount, as for paper with one box per digit. 1234.5
    // formats to 1234.50, the point is character 5, and Copy takes 1234 before it and 50 after it,
    // giving 123450.
    return QStringLiteral("[IIF(%1=0,'',Copy(%2,1,Pos('.',%2)-1) + Copy(%2,Pos('.',%2)+1,2))]").arg(field, formatted);
}

} // namespace

TEST(ReportExpression, EvaluatesTheCallersForms)
{
    auto data = reporttest::MakeDataSet({{"ItemDebit3", FieldType::Currency}, {"ItemDC1", FieldType::String, 1},
                                         {"ItemBalance1", FieldType::Currency}, {"Name", FieldType::String}},
                                        {{"1234.5", "D", "88.2", "现金"}});
    auto cols = reporttest::MakeDataSet({{"ColumnDC0", FieldType::String, 8}}, {{"C"}});
    Context cx;
    cx.data = data.get();
    cx.columns = cols.get();
    // The balance changes sign when its side differs from the column's: the column says C and the
    // row D, so 0 - 88.2 is printed.
    const QString balance =
        QStringLiteral("[IIF(<frxDBColumnsName.\"ColumnDC0\">=<frxDBData.\"ItemDC1\">,<frxDBData.\"ItemBalance1\">,0-<frxDBData.\"ItemBalance1\">)]");
    const struct {
        QString text, expected;
    } cases[] = {
        {LedgerAmount(QStringLiteral("ItemDebit3")), QStringLiteral("123450")},
        {balance, QStringLiteral("-88.2")},
        {QStringLiteral("科目：[<frxDBData.\"Name\">]！"), QStringLiteral("科目：现金！")},
        {QStringLiteral("['It''s' + ' ' + 'ok']"), QStringLiteral("It's ok")},
        {QStringLiteral("[<IncName>][IncName]"), QStringLiteral("东方公司东方公司")},
        {QStringLiteral("[Pos('b','abc')]|[Copy('abcdef',2,3)]|[Copy('abc',5,1)]"), QStringLiteral("2|bcd|")},
        {QStringLiteral("[FormatFloat('#,##0.00',1234567.891)]"), QStringLiteral("1,234,567.89")},
        {QStringLiteral("[FormatFloat('#.00;-#.00',0.5)]"), QStringLiteral(".50")},
        {QStringLiteral("[IIF(1+2*3=7,'yes','no')] [IIF((1<2) and not (2<1),'a','b')]"), QStringLiteral("yes a")},
        {QStringLiteral("[7 div 2] [7 mod 2] [7/2] [0.1+0.2]"), QStringLiteral("3 1 3.5 0.3")},
        {QStringLiteral("[twice('ab')][Unknown(1)]"), QStringLiteral("abab")},
        {QStringLiteral("[ '[x]' ] and [ 'a]b' ]"), QStringLiteral("[x] and a]b")},
        {QStringLiteral("no brackets [ unmatched"), QStringLiteral("no brackets [ unmatched")},
    };
    // Besides the ledger forms, the cases pin the language's edges: positions count from 1, Copy
    // past the end gives an empty text, * binds tighter than + and + tighter than =, a bracket
    // inside quotes does not end the expression, and an unmatched [ stays literal.
    for (const auto& c : cases)
        EXPECT_EQ(Expand(c.text, cx), c.expected) << c.text.toStdString();
}

TEST(ReportExpression, ZeroAndNullAmountsPrintEmpty)
{
    auto data = reporttest::MakeDataSet({{"ItemDebit3", FieldType::Currency}}, {{"0"}, {""}, {"-7.25"}});
    Context cx;
    cx.data = data.get();
    QStringList out;
    // The context shares this data set, so moving its cursor is all it takes to change what the
    // same expression yields. The sign survives the cut: -7.25 becomes -7 and 25.
    for (data->First(); !data->Eof(); data->Next())
        out << Expand(LedgerAmount(QStringLiteral("ItemDebit3")), cx);
    EXPECT_EQ(out, (QStringList{"", "", "-725"}));
}

// Positions count from 1. For "1 +" the error is at 4, just past the end where an operand is
// missing; for an unclosed quote it is at 1, where the quote opens.
TEST(ReportExpression, RefusesWhatDoesNotParseWithThePosition)
{
    const struct {
        QString text, where;
    } cases[] = {
        {"1 +", "第 4 个字符"},        {"IIF(1,2", "缺少“)”"},          {"'open", "第 1 个字符"},
        {"<frxDBData.\"X\"", "缺少“>”"}, {"1 2", "多余的内容"},          {"@", "无法识别"},
        {"SUM()", "参数有误"},          {"", "为空"},
    };
    for (const auto& c : cases) {
        try {
            Expression::Parse(c.text);
            ADD_FAILURE() << "parsed: " << c.text.toStdString();
        } catch (const platform::FormatError& e) {
            EXPECT_TRUE(e.Message().contains(c.where)) << e.Message().toStdString();
        }
    }
    Context cx;
    QStringList warnings;
    // The same broken text that makes Expression::Parse throw only adds a warning in a template,
    // and the literals on both sides are kept.
    EXPECT_EQ(Expand(QStringLiteral("a[1 +]b"), cx, &warnings), QStringLiteral("ab"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(u"1 +"));
}

TEST(ReportExpression, MoneyStaysExact)
{
    Context cx;
    // In binary floating point this would leave about 5.6e-17 instead of 0. Decimal literals
    // therefore have to be computed as Currency, which the type check on the next line pins down.
    EXPECT_EQ(Expand(QStringLiteral("[0.1+0.2-0.3]"), cx), QStringLiteral("0"));
    EXPECT_EQ(Expression::Parse(u"19.99*3").Evaluate(cx).Type(), platform::VariantType::Currency);
    EXPECT_EQ(Expand(QStringLiteral("[19.99*3]"), cx), QStringLiteral("59.97"));
}
