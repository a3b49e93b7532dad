// The voucher's cash-flow working sets, the cash-flow command with its two
// assignment dialogs, and the repairs after a line deletion (offsetting
// references, assignment rows, the first line's explanation).

#include "modules/voucherdesk/tests/VoucherTestForm.h"

#include "modules/voucherdesk/cashflow/FinVoucherFlowMForm.h"
#include "modules/voucherdesk/cashflow/FinVoucherFlowRows.h"
#include "modules/voucherdesk/cashflow/FinVoucherRowFlowMForm.h"
#include "modules/voucherdesk/lines/OffsettingLines.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Decimal.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using namespace vouchertest;

namespace {

// One line of a test voucher: an account (cash-flow or not) with a debit
// or a credit in its currency.
struct Line {
    // A line's place in the vector gives its line number, counted from 1, so the DocIt and
    // CollateDocIt values in the tests are positions in that list. The account number is what
    // assignment rows are matched with, while the code and name are there for the texts shown.
    int acctID;
    const char* code;
    const char* name;
    bool cash;
    // An amount of 0 in debit or credit stands for an empty field, not for a stored zero:
    // VoucherOf turns it into Null. A line with 0 on both sides therefore has neither amount.
    double debit;
    double credit;
    const char* cur = "RMB";
    // Base currency per unit of the line's currency. The amounts above are in base currency and
    // are divided by this rate for the foreign fields, so 650 at 6.5 is stored with a foreign
    // amount of 100. It must not be 0.
    double rate = 1.0;
};

// The error texts the grids and the dialogs report (the refused posts).
struct ErrorRecorder {
    // While a recorder lives it replaces the global error handler, so refused posts end up in
    // texts instead of with the handler set before. Declare it before the dialog steps whose texts
    // are to be compared, and clear texts between stages, because the messages accumulate in the
    // order they were reported.
    ErrorRecorder()
    {
        // The handler captures this, so the recorder has to stay where it was built until its
        // destructor puts the previous handler back. A copy would leave the handler writing to the
        // first object and would restore the old one twice.
        previous = platform::ui::SetErrorHandler([this](QWidget*, const QString& message) { texts << message; });
    }
    ~ErrorRecorder() { platform::ui::SetErrorHandler(previous); }
    QStringList texts;
    platform::ui::ErrorHandler previous;
};

// Amounts go through Decimal, so they are compared as plain text such as "300" and not as doubles.
// Null gets its own text, which lets a test tell "no total yet" from a total of "0", a difference
// the working sets rely on.
QString Shown(const ClientDataSet& ds, const char* field)
{
    const platform::Field& f = ds.FieldByName(QLatin1String(field));
    return f.IsNull() ? QStringLiteral("<null>") : platform::Decimal::FromVariant(f.Value()).ToString();
}

} // namespace

// Fixture of the parameterised tests: it adds a small set of cash-flow items to the voucher
// environment of its base class and offers helpers that play the user. The usual path is VoucherOf
// for the lines, AddAssignment for stored rows, a RunFlowDialog or RunRowFlowDialog hook that
// wraps its steps in RunShown, then EditCashFlow, and at the end a look at the module's own sets.
class CashFlow : public Voucher {
protected:
    void SetUp() override
    {
        // A skip or a fatal failure inside the base SetUp only returns from that function, so it
        // has to be asked for here. Without the check the statements below would use an
        // environment that may not have been set up.
        Voucher::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& set = env->server.Set(QStringLiteral("demo"));
        // Check class 0: operating items (level 20), the supplementary
        // schedule (level 15, code "0.09.") and the statement's own level 14.
        // The fixture's own categories in place of the new set's system ones.
        set.Execute(QStringLiteral("DELETE FROM T0102053 WHERE DacvLevel IN (14, 15)"));
        // The level codes build the tree: "0.09.01." begins with "0.09.", which places level 21
        // below level 15. The supplementary list thus holds the item of level 15 and the one of
        // level 21, although only the first names level 15 itself.
        set.Execute(QStringLiteral(
            "INSERT INTO T0102053 (DacvLevel, ACheckID, DacvClassCode, DacvClassName, DacvLevels, DacvLevelCode, PDacvLevelCode) "
            "VALUES (20, 0, '01', '经营活动', 2, '0.01.', '0.'), (15, 0, '09', '补充资料', 2, '0.09.', '0.'), "
            "(14, 0, '0', '现金流量表', 1, '0.', NULL), (21, 0, '0901', '净利润调节', 3, '0.09.01.', '0.09.')"));
        // The expected list sizes come from these five items. 30001 and 30002 are the two main
        // items, 30009 and 30010 the two supplementary ones, and 30000 at level 14 appears in
        // neither list. An item added here changes the counts 2, 2 and 4 that the dialog tests
        // compare.
        set.Execute(QStringLiteral(
            "INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName, DacvLevel, DacvDC) VALUES "
            "(30001, 0, '0101', '销售商品收到的现金', 20, 'D'), (30002, 0, '0102', '收到的税费返还', 20, 'D'), "
            "(30009, 0, '0901', '净利润', 15, 'D'), (30010, 0, '090101', '资产减值准备', 21, 'D'), "
            "(30000, 0, '00', '现金流量表', 14, 'D')"));
    }
    // Only the level goes; item 30009, which refers to it, stays in T0102055. That is why the
    // lists without level 15 hold four items: 30001, 30002, 30009 and 30010. Call it before the
    // dialog is opened, as the tests do, and not in a test that still needs the supplementary
    // items afterwards.
    void DropLevel15() { env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("DELETE FROM T0102053 WHERE DacvLevel = 15")); }

    TTestVoucherDM& VoucherOf(const std::vector<Line>& lines)
    {
        TTestVoucherDM& dm = NewVoucher();
        int n = 0;
        for (const Line& l : lines) {
            ++n;
            const bool foreign = QLatin1String(l.cur) != QLatin1String("RMB");
            // Zero becomes Null here, for the base and the foreign amounts alike, since 0 divided
            // by the rate is 0 again. The sides of a line are then told apart by which field is
            // filled.
            const auto amount = [](double v) { return v == 0 ? Variant::Null() : Variant(v); };
            PutLine(dm, n, {{"ItNum", Variant(n)}, {"ItAcctID", Variant(l.acctID)}, {"ItAcctCode", Variant(QString::fromUtf8(l.code))},
                            {"ItAcctName", Variant(QString::fromUtf8(l.name))}, {"ItDesc", Variant(QString::fromUtf8(l.name))},
                            {"AcctDC", Variant(QStringLiteral("D"))}, {"AcctIsCashFlow", Variant(l.cash)},
                            {"ItCur", Variant(QString::fromUtf8(l.cur))}, {"ExchRate", Variant(l.rate)}, {"DeciDigit", Variant(2)},
                            {"FormatStr", Variant(foreign ? QStringLiteral("$,0.00;-$,0.00") : QStringLiteral(",0.00"))},
                            {"ItDebit", amount(l.debit)}, {"ItCredit", amount(l.credit)},
                            {"ItDebitFC", amount(l.debit / l.rate)}, {"ItCreditFC", amount(l.credit / l.rate)}});
        }
        dm.cdsItem.SetRecNo(1);
        return dm;
    }
    // An assignment row in the module's set.
    static void AddAssignment(TTestVoucherDM& dm, int docIt, int acctID, int rowID, int collateDocIt, int collateAcctID,
                              int dacvID, double amount, const char* cur = "RMB")
    {
        // The row is posted straight into the module's set, past the checks a dialog would make,
        // so a test can store rows that are out of date or of the wrong kind. ItNum repeats RowID,
        // the supplementary item is 0, and the foreign amount equals the base amount whatever the
        // currency; a test that depends on a rate cannot use this helper as it is.
        ClientDataSet& rows = dm.cdsFlowItem;
        rows.Append();
        const std::pair<const char*, Variant> values[] = {
            {"DocEntry", dm.cdsEntry.FieldByName(QStringLiteral("DocEntry")).Value()}, {"DocIt", Variant(docIt)},
            {"AcctID", Variant(acctID)}, {"CurrCode", Variant(QString::fromUtf8(cur))}, {"RowID", Variant(rowID)},
            {"ItNum", Variant(rowID)}, {"CollateDocIt", Variant(collateDocIt)}, {"CollateAcctID", Variant(collateAcctID)},
            {"DacvID", Variant(dacvID)}, {"ExcursusDacvID", Variant(0)}, {"ItTotal", Variant(amount)},
            {"ItTotalFC", Variant(amount)}};
        for (const auto& [field, value] : values)
            rows.FieldByName(QLatin1String(field)).SetValue(value);
        rows.Post();
    }
    // The voucher dialog shown (not modally) while steps act on it; the
    // dialog's result.
    static int RunShown(QDialog& dialog, const std::function<void()>& steps)
    {
        // Clearing the result first keeps an earlier one from being read. The steps run directly
        // after show(), without an event loop of the dialog's own. If they close the dialog
        // through Confirm its result stands; if it is still visible it is rejected, so steps that
        // do not confirm end as Rejected, which is 0.
        dialog.setResult(0);
        dialog.show();
        steps();
        if (dialog.isVisible())
            dialog.reject();
        return dialog.result();
    }
    // The focused dialog row, appended when the grid has none being entered.
    template <class Form>
    static ClientDataSet& NewRow(Form& f)
    {
        // The reference returned is the form's one row set, not a single record. A test can
        // therefore keep the variable from its first call and call this again just to move on: the
        // same variable then stands on the new row. A row already being entered is reused, also
        // one whose post was refused.
        if (f.cdsFlowItem->State() != platform::dsInsert)
            f.AppendRow();
        return *f.cdsFlowItem;
    }
    // Sets a field as a choice in the grid would, opening the record for editing when it is only
    // being browsed. It does not post, so the effects of the change, such as a proposed amount,
    // can be read while the row is still pending. The order of calls matters, because a later
    // choice may fill fields set earlier.
    static void Choose(ClientDataSet& row, const char* field, const Variant& value)
    {
        if (row.State() == platform::dsBrowse)
            row.Edit();
        row.FieldByName(QLatin1String(field)).SetValue(value);
    }
};

// ------------------------------------------------------------------ working sets

// The rebuild from the lines: cash accounts net per account and currency
// (a credit net keeps positive amounts with side "C", a net of nothing
// goes with its main-item rows), the other lines are the offset lines,
// rows naming a line with its old account go, rows of the wrong kind go,
// the rows left are numbered without gaps and summed.
TEST_P(CashFlow, WorkingSetsFollowTheLines)
{
    TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 0, 300},
                                    {7, "6602", "管理费用", false, 700, 0},
                                    {3, "1002", "银行存款", true, 0, 400},
                                    {3, "1002", "银行存款", true, 100, 0},
                                    {2, "100101", "人民币", true, 500, 0},
                                    {2, "100101", "人民币", true, 0, 500},
                                    {6, "2202", "应付账款", false, 0, 0},
                                    {5, "1012", "其他货币资金", true, 100, 0},
                                    {5, "1012", "其他货币资金", true, 0, 100}});
    // Cash account 3 (bank): rows 2 and 5 named line 2; line 7's row was
    // made for another account; a row without main item; cash account 2
    // nets 300 credit and keeps its row 4 (renumbered to 1).
    AddAssignment(dm, 3, 3, 2, 2, 7, 30001, 100);
    AddAssignment(dm, 3, 3, 5, 2, 7, 30002, 150);
    AddAssignment(dm, 3, 3, 7, 7, 5, 30001, 50);
    AddAssignment(dm, 3, 3, 8, 2, 7, 0, 10);
    AddAssignment(dm, 1, 2, 4, 2, 7, 30001, 300);
    // A cash account that is no longer on the voucher (as loaded).
    dm.cdsFlow.Append();
    // No line of the voucher has account 4 or the currency USD, so the rebuild has to remove this
    // summary row and the assignment row that belongs to it. The amounts 130 and 20 must not turn
    // up in a total.
    dm.cdsFlow.FieldByName(QStringLiteral("AcctID")).SetAsInteger(4);
    dm.cdsFlow.FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("USD"));
    dm.cdsFlow.FieldByName(QStringLiteral("AcctTotal")).SetAsFloat(130);
    dm.cdsFlow.Post();
    AddAssignment(dm, 9, 4, 1, 2, 7, 30001, 20, "USD");
    // A cash account whose lines cancel out (debit 100, credit 100).
    AddAssignment(dm, 8, 5, 1, 2, 7, 30001, 30);
    dm.BuildCashFlowSummary();

    ClientDataSet& flow = dm.cdsFlow;
    ASSERT_EQ(flow.RecordCount(), 2);
    ASSERT_TRUE(flow.Locate(QStringLiteral("AcctID;CurrCode"), Variant(QList<Variant>{Variant(2), Variant(QStringLiteral("RMB"))})));
    EXPECT_EQ(Text(flow, "ItDC"), QStringLiteral("C"));
    EXPECT_EQ(Shown(flow, "AcctTotal"), QStringLiteral("300"));
    EXPECT_EQ(Shown(flow, "ItTotal"), QStringLiteral("300"));
    EXPECT_EQ(Text(flow, "DocIt"), QStringLiteral("1"));
    ASSERT_TRUE(flow.Locate(QStringLiteral("AcctID"), Variant(3)));
    EXPECT_EQ(Text(flow, "ItDC"), QStringLiteral("C"));
    EXPECT_EQ(Shown(flow, "AcctTotal"), QStringLiteral("300"));
    EXPECT_EQ(Shown(flow, "AcctTotalFC"), QStringLiteral("300"));
    EXPECT_EQ(Shown(flow, "ItTotal"), QStringLiteral("250"));

    ClientDataSet& rows = dm.cdsFlowItem;
    EXPECT_EQ(rows.Filter(), QString());
    EXPECT_FALSE(rows.Filtered());
    std::vector<QString> left;
    // The texts are sorted before the comparison, so the test does not depend on the order the
    // rebuild leaves the rows in. RowID and ItNum are both checked because both are renumbered:
    // rows 2 and 5 of account 3 become 1 and 2, and row 4 of account 2 becomes 1.
    for (rows.First(); !rows.Eof(); rows.Next())
        left.push_back(Text(rows, "AcctID") + u'/' + Text(rows, "RowID") + u'/' + Text(rows, "ItNum") + u'/' + Shown(rows, "ItTotal"));
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<QString>{"2/1/1/300", "3/1/1/100", "3/2/2/150"}));

    ClientDataSet& offsets = dm.cdsFlowToAcct;
    ASSERT_EQ(offsets.RecordCount(), 2);
    offsets.First();
    EXPECT_EQ(Text(offsets, "AcctDesc"), QStringLiteral("2  : 6602     - 管理费用"));
    EXPECT_EQ(Text(offsets, "ItDC"), QStringLiteral("D"));
    EXPECT_EQ(Shown(offsets, "AcctTotal"), QStringLiteral("700"));
    EXPECT_EQ(Shown(offsets, "ItTotal"), QStringLiteral("550")) << "rows of cash accounts that went do not count";
    offsets.Next();
    EXPECT_EQ(Text(offsets, "ItDC"), QStringLiteral("C")) << "a line without debit is a credit line";
    EXPECT_EQ(dm.cdsItem.RecNo(), 1) << "the lines are read in place";
}

// Without assignment rows the working sets come out as the way through the
// rows' view gives them (forced here by a filter that keeps every row):
// the offset lines' assigned totals 0, the cash accounts' none, the rows'
// set unfiltered after; also over lines edited between two rebuilds.
TEST_P(CashFlow, WorkingSetsWithoutAssignmentRows)
{
    TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 0, 300},
                                    {7, "6602", "管理费用", false, 200, 0},
                                    {6, "2202", "应付账款", false, 100, 0}});
    // Writes each field of each record as text, with nulls spelled out, so that two rebuilds can
    // be compared as a whole. A difference between null and 0, or in the record order, makes the
    // comparison fail.
    const auto dump = [](ClientDataSet& ds) {
        QStringList out;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            QString row;
            for (int i = 0; i < ds.FieldCount(); ++i)
                row += (ds.Fields(i).IsNull() ? QStringLiteral("<null>") : ds.Fields(i).AsString()) + u'|';
            out << row;
        }
        return out;
    };
    // The filter text, the filter switch and the index fields of the rows' set are added to the
    // dump. When a filter was put on before the rebuild, equality with the plain result also
    // proves that the rebuild took it off and left the same order behind.
    const auto build = [&](bool throughView) {
        if (throughView) {
            dm.cdsFlowItem.SetFilter(QStringLiteral("DocIt > 0"));
            dm.cdsFlowItem.SetFiltered(true);
        }
        dm.BuildCashFlowSummary();
        return dump(dm.cdsFlow) + dump(dm.cdsFlowToAcct) +
               QStringList{dm.cdsFlowItem.Filter(), dm.cdsFlowItem.Filtered() ? QStringLiteral("filtered") : QString(),
                           dm.cdsFlowItem.IndexFieldNames()};
    };
    // The steps build on each other: the credit of 350 set in the third is still there in the
    // fourth, which is why the last expected cash total is 350 and not 300. Moving a step means
    // working out the later totals again.
    const struct {
        const char* name;
        int line;
        LineFieldValues change;
        const char* cashTotal;
    } steps[] = {
        {"as entered", 1, {}, "300"},
        {"an amount edited", 2, {{"ItDebit", Variant(250.0)}}, "300"},
        {"the cash line edited", 1, {{"ItCredit", Variant(350.0)}}, "350"},
        {"the amount edited back", 2, {{"ItDebit", Variant(200.0)}}, "350"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        PutLine(dm, step.line, step.change);
        // The plain rebuild comes first, and its sets are checked before the second one overwrites
        // them. With a single cash account cdsFlow has one record, so its totals can be read after
        // the dump without moving the cursor.
        const QStringList plain = build(false);
        ASSERT_TRUE(dm.cdsFlowItem.IsEmpty());
        EXPECT_EQ(Shown(dm.cdsFlow, "AcctTotal"), QString::fromUtf8(step.cashTotal));
        EXPECT_EQ(Shown(dm.cdsFlow, "ItTotal"), QStringLiteral("<null>"));
        ASSERT_EQ(dm.cdsFlowToAcct.RecordCount(), 2);
        for (dm.cdsFlowToAcct.First(); !dm.cdsFlowToAcct.Eof(); dm.cdsFlowToAcct.Next())
            EXPECT_EQ(Shown(dm.cdsFlowToAcct, "ItTotal"), QStringLiteral("0"));
        EXPECT_EQ(build(true), plain);
    }
}

// Without cash lines the main-item rows go and the line rows stay; the
// assignment filter's currency enters as a quoted literal.
TEST_P(CashFlow, VoucherWithoutCashKeepsTheLineRows)
{
    // The apostrophes in the code and the currency are deliberate. A currency put into a filter
    // expression unchanged would end the literal after the R, so the row in R'B would be lost or
    // the filter refused.
    TTestVoucherDM& dm = VoucherOf({{7, "6602", "管理费用", false, 500, 0}, {9, "9'01", "引号'科目", false, 0, 500, "R'B"}});
    AddAssignment(dm, 1, 7, 3, 1, 7, 0, 500);
    AddAssignment(dm, 1, 7, 1, 1, 7, 30001, 500);
    AddAssignment(dm, 2, 9, 1, 2, 9, 0, 200, "R'B");
    dm.BuildCashFlowSummary();
    EXPECT_TRUE(dm.cdsFlow.IsEmpty());
    ASSERT_EQ(dm.cdsFlowItem.RecordCount(), 2);
    ASSERT_TRUE(dm.cdsFlowToAcct.Locate(QStringLiteral("DocIt"), Variant(1)));
    EXPECT_EQ(Shown(dm.cdsFlowToAcct, "ItTotal"), QStringLiteral("500"));
    ASSERT_TRUE(dm.cdsFlowItem.Locate(QStringLiteral("DocIt"), Variant(1)));
    EXPECT_EQ(Text(dm.cdsFlowItem, "RowID"), QStringLiteral("1"));
}

// ------------------------------------------------------------------ the command

TEST_P(CashFlow, CashFlowCommandPicksItsDialog)
{
    int flowShown = 0, rowShown = 0;
    bool readOnly = false;
    QString lineAccount;
    // Both hooks are replaced for each voucher, so a wrong choice of dialog shows as a count and
    // no window opens. What the forms hold is read inside the hook, and Rejected keeps
    // EditCashFlow from taking anything back. The counters run on through the blocks, which is why
    // the first two compare the sum with 0 and the later ones expect exactly 1.
    const auto watch = [&](TTestVoucherDM& dm) {
        dm.RunFlowDialog = [&](TFinVoucherFlowMForm& f) {
            ++flowShown;
            readOnly = f.ReadOnly;
            return int(QDialog::Rejected);
        };
        dm.RunRowFlowDialog = [&](TFinVoucherRowFlowMForm& f) {
            ++rowShown;
            lineAccount = Text(*f.cdsFlowToAcct, "AcctCode");
            return int(QDialog::Rejected);
        };
    };
    {
        SCOPED_TRACE("one line: nothing happens");
        TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 100, 0}});
        watch(dm);
        dm.EditCashFlow();
        EXPECT_EQ(flowShown + rowShown, 0);
    }
    {
        SCOPED_TRACE("only cash lines");
        billtest::Warnings messages;
        TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 100, 0}, {3, "1002", "银行存款", true, 0, 100}});
        watch(dm);
        dm.EditCashFlow();
        // The recorder puts the kind of message before its text, so the comparison also pins that
        // this is an information and not a warning. The list is compared whole: a second message
        // would fail as well.
        EXPECT_EQ(messages.texts, QStringList{QStringLiteral("information:无法指定现金流量项目的对方科目！")});
        EXPECT_EQ(flowShown + rowShown, 0);
    }
    {
        SCOPED_TRACE("cash lines: the voucher dialog, editable in a draft");
        TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 100, 0}, {7, "6602", "管理费用", false, 0, 100}});
        watch(dm);
        dm.EditCashFlow();
        EXPECT_EQ(flowShown, 1);
        EXPECT_FALSE(readOnly);
        dm.VoucherMode = QStringLiteral("Approve");
        dm.EditCashFlow();
        EXPECT_TRUE(readOnly) << "only the entry mode edits";
    }
    {
        SCOPED_TRACE("no cash: the line dialog on the current line");
        TTestVoucherDM& dm = VoucherOf({{7, "6602", "管理费用", false, 100, 0}, {6, "2202", "应付账款", false, 0, 100}});
        watch(dm);
        dm.cdsItem.SetRecNo(2);
        dm.EditCashFlow();
        EXPECT_EQ(rowShown, 1);
        EXPECT_EQ(lineAccount, QStringLiteral("2202"));
    }
}

// ------------------------------------------------------------------ the voucher dialog

// 1000 in cash against lines of 600 and 400: the offset line and the main
// item propose 600, the next row 400; OK copies both sets back.
TEST_P(CashFlow, VoucherDialogProposesWhatIsStillOpen)
{
    TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 1000, 0},
                                    {7, "6602", "管理费用", false, 0, 600},
                                    {6, "2202", "应付账款", false, 0, 400}});
    int result = -1;
    dm.RunFlowDialog = [&](TFinVoucherFlowMForm& f) {
        // The result is kept for the test and also handed back to EditCashFlow, which takes over
        // the dialog's sets only on Accepted. The starting value of -1 shows when the hook did not
        // run at all.
        return result = RunShown(f, [&] {
            EXPECT_EQ(f.cdsDacv->RecordCount(), 2) << "main items: level 20 only";
            EXPECT_EQ(f.cdsEDacv->RecordCount(), 2) << "supplementary: level 15 and below";
            ClientDataSet& row = NewRow(f);
            Choose(row, "CollateDocIt", Variant(2));
            EXPECT_EQ(Text(row, "CollateAcctID"), QStringLiteral("7"));
            EXPECT_EQ(Text(row, "ItTotal"), QStringLiteral("<null>")) << "no amounts before a main item";
            Choose(row, "DacvID", Variant(30001));
            EXPECT_EQ(Text(row, "DacvName"), QStringLiteral("销售商品收到的现金"));
            EXPECT_EQ(Shown(row, "ItTotal"), QStringLiteral("600"));
            EXPECT_EQ(Shown(row, "ItTotalFC"), QStringLiteral("600"));
            f.AppendRow();
            EXPECT_EQ(Shown(*f.cdsFlow, "ItTotal"), QStringLiteral("600"));
            Choose(row, "CollateDocIt", Variant(3));
            Choose(row, "DacvID", Variant(30002));
            EXPECT_EQ(Shown(row, "ItTotal"), QStringLiteral("400"));
            EXPECT_EQ(Text(row, "RowID"), QStringLiteral("2"));
            // The second row has not been posted at this point. Confirm has to store it before
            // comparing the totals; otherwise the account would stand at 600 against 1000 and only
            // one row would reach the module.
            EXPECT_TRUE(f.Confirm());
        });
    };
    dm.EditCashFlow();
    EXPECT_EQ(result, int(QDialog::Accepted));
    ASSERT_EQ(dm.cdsFlowItem.RecordCount(), 2);
    EXPECT_EQ(Shown(dm.cdsFlow, "ItTotal"), QStringLiteral("1000"));
    EXPECT_EQ(dm.cdsFlowItem.ChangeCount(), 2) << "two new rows to store";
}

// OK compares each cash account with its rows, both rounded to 6
// decimals, foreign amounts first; a cash account without rows passes.
TEST_P(CashFlow, VoucherDialogOkComparesRoundedTotals)
{
    struct Case {
        const char* name;
        std::vector<double> rows;
        double accountShift;   // added to the cash account's AcctTotal and AcctTotalFC
        const char* message;
    };
    // The limits follow from rounding to 6 decimals: 1000.0000004 becomes 1000 and matches, while
    // 1000.000001 keeps its last digit and does not. The case of 200.1 and 799.9 is there because
    // such fractions are not exact in binary. In the failing cases the base amounts differ too,
    // yet only the message for the foreign amounts appears, as that comparison comes first.
    const std::vector<Case> cases = {
        {"rows of 600 and 300 against 1000", {600, 300}, 0, "warning:确认失败，指定现金流量项目的原币金额与科目原币金额不相等！"},
        {"no rows at all", {}, 0, nullptr},
        {"rows of 200.1 and 799.9", {200.1, 799.9}, 0, nullptr},
        {"a difference below 0.0000005", {600, 400}, 0.0000004, nullptr},
        {"a difference of 0.000001", {600, 400}, 0.000001, "warning:确认失败，指定现金流量项目的原币金额与科目原币金额不相等！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 1000, 0}, {7, "6602", "管理费用", false, 0, 1000}});
        billtest::Warnings messages;
        bool closed = false;
        dm.RunFlowDialog = [&](TFinVoucherFlowMForm& f) {
            return RunShown(f, [&] {
                for (double amount : c.rows) {
                    ClientDataSet& row = NewRow(f);
                    Choose(row, "CollateDocIt", Variant(2));
                    Choose(row, "DacvID", Variant(30001));
                    // Choosing the main item has already proposed an amount, so the wanted one has
                    // to be set after it. In the other order the proposal could replace the typed
                    // value.
                    Choose(row, "ItTotal", Variant(amount));
                    EXPECT_TRUE(f.PostPendingRow());
                }
                // The account totals are changed only after the rows are in, right before Confirm,
                // so the shift touches the comparison and not the proposed amounts. Both totals
                // get the same value, otherwise a case could fail on one of them alone.
                f.cdsFlow->Edit();
                for (const char* field : {"AcctTotal", "AcctTotalFC"})
                    f.cdsFlow->FieldByName(QLatin1String(field)).SetValue(Variant(1000 + c.accountShift));
                f.cdsFlow->Post();
                closed = f.Confirm();
            });
        };
        dm.EditCashFlow();
        EXPECT_EQ(closed, c.message == nullptr);
        EXPECT_EQ(messages.texts, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        EXPECT_EQ(dm.cdsFlowItem.RecordCount(), closed ? int(c.rows.size()) : 0) << "a failed OK copies nothing";
    }
}

// The posting checks in their order, option 14, deleting rows (the
// totals follow, the rows are renumbered, the last row leaves an empty
// one), read only.
TEST_P(CashFlow, VoucherDialogRowsChecksAndDeletion)
{
    ErrorRecorder errors;
    TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 1000, 0},
                                    {7, "6602", "管理费用", false, 0, 500},
                                    {6, "2202", "应付账款", false, 0, 500}});
    dm.RequireFlowSchedule = true;
    dm.RunFlowDialog = [&](TFinVoucherFlowMForm& f) {
        return RunShown(f, [&] {
            ClientDataSet& row = NewRow(f);
            // Each refused post leaves the row pending with its values, and the next choice mends
            // just the fault reported last. The four messages therefore come in the order of the
            // checks: offset account, main item, supplementary item, amount. The amount is set at
            // the start so that a missing one cannot be the reason for the first refusal.
            Choose(row, "ItTotal", Variant(100));
            EXPECT_FALSE(f.PostPendingRow());
            Choose(row, "CollateDocIt", Variant(2));
            EXPECT_FALSE(f.PostPendingRow());
            Choose(row, "DacvID", Variant(30001));
            EXPECT_FALSE(f.PostPendingRow());
            Choose(row, "ExcursusDacvID", Variant(30009));
            EXPECT_EQ(Text(row, "EDacvCode"), QStringLiteral("0901"));
            // The amount has to be set to 0 on purpose, since by now the row holds one. With both
            // accounts and both items chosen, the amount is the only thing left to refuse.
            Choose(row, "ItTotal", Variant(0));
            EXPECT_FALSE(f.PostPendingRow());
            EXPECT_EQ(errors.texts, (QStringList{"必须选择对方科目！", "必须选择主表项目！", "必须选择附表项目！", "必须输入金额！"}));
            Choose(row, "ItTotal", Variant(100));
            ASSERT_TRUE(f.PostPendingRow());
            for (double amount : {200.0, 300.0}) {
                NewRow(f);
                Choose(row, "CollateDocIt", Variant(3));
                Choose(row, "DacvID", Variant(30002));
                Choose(row, "ExcursusDacvID", Variant(30009));
                Choose(row, "ItTotal", Variant(amount));
                ASSERT_TRUE(f.PostPendingRow());
            }
            EXPECT_EQ(Shown(*f.cdsFlow, "ItTotal"), QStringLiteral("600"));
            ASSERT_TRUE(f.cdsFlowToValue->Locate(QStringLiteral("DocIt"), Variant(3)));
            EXPECT_EQ(Shown(*f.cdsFlowToValue, "ItTotal"), QStringLiteral("500"));
            row.SetRecNo(2);
            f.DeleteRow();
            EXPECT_EQ(row.RecordCount(), 2);
            EXPECT_EQ(Text(row, "RowID"), QStringLiteral("2"));
            EXPECT_EQ(Shown(row, "ItTotal"), QStringLiteral("300")) << "the cursor stays at the same position";
            EXPECT_EQ(Shown(*f.cdsFlow, "ItTotal"), QStringLiteral("400"));
            ASSERT_TRUE(f.cdsFlowToValue->Locate(QStringLiteral("DocIt"), Variant(3)));
            EXPECT_EQ(Shown(*f.cdsFlowToValue, "ItTotal"), QStringLiteral("300"));
            // The first of these calls removes the 300, the second the 100. The set is then empty,
            // and the dialog opens a fresh row numbered 1 so that there is something to type into.
            // The assigned total has to fall to "0" and not stay at the last sum.
            f.DeleteRow();
            f.DeleteRow();
            EXPECT_EQ(row.State(), platform::dsInsert) << "an empty row follows the last one";
            EXPECT_EQ(Text(row, "ItNum"), QStringLiteral("1"));
            EXPECT_EQ(Shown(*f.cdsFlow, "ItTotal"), QStringLiteral("0"));
        });
    };
    dm.EditCashFlow();

    dm.RequireFlowSchedule = false;
    errors.texts.clear();
    dm.RunFlowDialog = [&](TFinVoucherFlowMForm& f) {
        return RunShown(f, [&] {
            ClientDataSet& row = NewRow(f);
            Choose(row, "CollateDocIt", Variant(2));
            Choose(row, "DacvID", Variant(30001));
            // No amount is typed here: the one proposed with the main item gets the row past the
            // amount check. Because the steps do not confirm, the row must not reach the module's
            // set.
            EXPECT_TRUE(f.PostPendingRow()) << "option 14 off: no supplementary item needed";
        });
    };
    dm.EditCashFlow();
    EXPECT_TRUE(errors.texts.isEmpty());
    EXPECT_EQ(dm.cdsFlowItem.RecordCount(), 0) << "closed without OK";

    dm.VoucherMode = QStringLiteral("B");
    int result = -1;
    dm.RunFlowDialog = [&](TFinVoucherFlowMForm& f) {
        return result = RunShown(f, [&] {
            EXPECT_FALSE(f.btnDelete->isEnabled());
            EXPECT_FALSE(f.tvData->Editing());
            // When read only, Confirm reports success, so the dialog closes, but with Rejected as
            // its result. EditCashFlow thereby has nothing to copy back, although the user pressed
            // OK.
            EXPECT_TRUE(f.Confirm());
        });
    };
    dm.EditCashFlow();
    EXPECT_EQ(result, int(QDialog::Rejected)) << "read only: OK closes with Cancel";
}

// Base-currency cash lines hide the foreign columns and the window is
// narrower by that column; without level 15 there are no supplementary
// items.
TEST_P(CashFlow, VoucherDialogLayoutAndItemLists)
{
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    // The base-currency round has to come first. DropLevel15 changes the test's database for the
    // rest of the test, and the first round still expects two supplementary items.
    for (const bool foreign : {false, true}) {
        SCOPED_TRACE(foreign ? "a USD cash line" : "base currency only");
        if (foreign)
            DropLevel15();
        TTestVoucherDM& dm = foreign ? VoucherOf({{4, "1003", "美元户", true, 650, 0, "USD", 6.5},
                                                   {7, "6602", "管理费用", false, 0, 650}})
                                      : VoucherOf({{2, "100101", "人民币", true, 650, 0}, {7, "6602", "管理费用", false, 0, 650}});
        dm.RunFlowDialog = [&](TFinVoucherFlowMForm& f) {
            return RunShown(f, [&] {
                EXPECT_EQ(f.colFlowCurrFC->Visible(), foreign);
                EXPECT_EQ(f.colItemFC->Visible(), foreign);
                const int wanted = foreign ? TFinVoucherFlowMForm::FullWidth
                                           : TFinVoucherFlowMForm::FullWidth - f.colFlowCurrFC->Width();
                // The dialog is limited to the available screen width, so the expected width is
                // limited in the same way. Without that the test would fail on a small or virtual
                // screen.
                EXPECT_EQ(f.width(), std::min(wanted, screen));
                EXPECT_EQ(f.cdsEDacv->RecordCount(), foreign ? 0 : 2);
                EXPECT_EQ(f.cdsDacv->RecordCount(), foreign ? 4 : 2) << "without level 15 every item outside level 14";
                if (foreign) {
                    ClientDataSet& row = NewRow(f);
                    // At the rate of 6.5, 10 in USD gives 65 in base currency, and 13 in base
                    // currency gives 13 / 6.5 = 2 in USD. The amount typed last leads and the
                    // other follows. The row is left pending without an offset line and is dropped
                    // when the dialog is rejected.
                    Choose(row, "ItTotalFC", Variant(10));
                    EXPECT_EQ(Shown(row, "ItTotal"), QStringLiteral("65")) << "the base amount follows the rate";
                    Choose(row, "ItTotal", Variant(13));
                    EXPECT_EQ(Shown(row, "ItTotalFC"), QStringLiteral("2"));
                }
            });
        };
        dm.EditCashFlow();
    }
}

// ------------------------------------------------------------------ the line dialog

TEST_P(CashFlow, LineDialogAssignsTheWholeLine)
{
    struct Case {
        const char* name;
        std::vector<double> stored;   // rows already assigned to the line
        std::vector<double> entered;  // rows entered in the dialog (0: pick the item, take the proposal)
        const char* message;
    };
    // In contrast to a cash account in the voucher dialog, a line without any rows does not pass
    // here: this dialog wants the whole 500 assigned. The 200 and 200 of the third case leave 100
    // open, so its OK is refused too.
    const std::vector<Case> cases = {
        {"a line of 500 without rows: the item proposes 500", {}, {0}, nullptr},
        {"rows of 200.1 and 299.9 against 500", {}, {200.1, 299.9}, nullptr},
        {"rows of 200 and 200: the third row left empty", {200, 200}, {}, "warning:确认失败，指定现金流量项目的原币金额与科目原币金额不相等！"},
        {"no row at all", {}, {}, "warning:确认失败，指定现金流量项目的原币金额与科目原币金额不相等！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestVoucherDM& dm = VoucherOf({{7, "6602", "管理费用", false, 500, 0}, {6, "2202", "应付账款", false, 0, 500}});
        int row = 0;
        for (double amount : c.stored)
            AddAssignment(dm, 1, 7, ++row, 1, 7, 0, amount);
        billtest::Warnings messages;
        bool closed = false;
        dm.RunRowFlowDialog = [&](TFinVoucherRowFlowMForm& f) {
            return RunShown(f, [&] {
                ClientDataSet& rows = *f.cdsFlowItem;
                EXPECT_EQ(rows.State(), platform::dsInsert) << "an open line gets an empty row";
                // The empty row is numbered after the stored ones: 1 for an untouched line, 3 when
                // two rows of 200 are already there.
                EXPECT_EQ(Text(rows, "ItNum"), QString::number(c.stored.size() + 1));
                EXPECT_EQ(Text(rows, "CollateDocIt"), QStringLiteral("1"));
                EXPECT_EQ(f.cdsEDacv->RecordCount(), 2);
                // Cancelling the empty row leaves the set with no record at all, which is the case
                // to be tested. In the case with stored rows the empty one stays pending, to show
                // that OK then still comes down to comparing 400 with 500.
                if (c.stored.empty() && c.entered.empty())
                    rows.Cancel();
                for (double amount : c.entered) {
                    NewRow(f);
                    Choose(rows, "ExcursusDacvID", Variant(30009));
                    if (amount == 0) {
                        EXPECT_EQ(Shown(rows, "ItTotal"), QStringLiteral("500"));
                        EXPECT_EQ(Shown(rows, "ItTotalFC"), QStringLiteral("500"));
                    } else {
                        Choose(rows, "ItTotal", Variant(amount));
                    }
                    ASSERT_TRUE(f.PostPendingRow());
                }
                closed = f.Confirm();
            });
        };
        dm.EditCashFlow();
        EXPECT_EQ(closed, c.message == nullptr);
        EXPECT_EQ(messages.texts, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList());
        if (closed) {
            // The cases that close have no stored rows, so the rows typed in are the only ones
            // expected. The last one must carry the line's number, main item 0 and the
            // supplementary item chosen.
            ASSERT_EQ(dm.cdsFlowItem.RecordCount(), int(c.entered.size()));
            dm.cdsFlowItem.Last();
            EXPECT_EQ(Text(dm.cdsFlowItem, "DocIt"), QStringLiteral("1"));
            EXPECT_EQ(Text(dm.cdsFlowItem, "DacvID"), QStringLiteral("0"));
            EXPECT_EQ(Text(dm.cdsFlowItem, "ExcursusDacvID"), QStringLiteral("30009"));
        }
    }
}

// The header, the hidden foreign amounts of a base-currency line, the
// item lists without level 15, the checks and the deletion of rows.
TEST_P(CashFlow, LineDialogLayoutChecksAndDeletion)
{
    DropLevel15();
    ErrorRecorder errors;
    TTestVoucherDM& dm = VoucherOf({{7, "6602", "管理费用", false, 500, 0}, {6, "2202", "应付账款", false, 0, 500}});
    dm.RunRowFlowDialog = [&](TFinVoucherRowFlowMForm& f) {
        return RunShown(f, [&] {
            EXPECT_EQ(f.edAcctCode->text(), QStringLiteral("6602"));
            EXPECT_EQ(f.edAcctName->text(), QStringLiteral("管理费用"));
            EXPECT_FALSE(f.edAcctTotalFC->isVisible());
            EXPECT_FALSE(f.colItemFC->Visible());
            EXPECT_FALSE(f.colDacv->Visible());
            EXPECT_EQ(f.width(), std::min(int(TFinVoucherRowFlowMForm::DialogWidth),
                                          QGuiApplication::primaryScreen()->availableGeometry().width()));
            // Without level 15 the supplementary list falls back to the items outside level 14,
            // which are the four besides 30000. The main items are not offered for a line, so that
            // list stays empty and its column hidden.
            EXPECT_EQ(f.cdsEDacv->RecordCount(), 4) << "without level 15 every item outside level 14";
            EXPECT_EQ(f.cdsDacv->RecordCount(), 0);
            ClientDataSet& rows = *f.cdsFlowItem;
            Choose(rows, "ItTotal", Variant(100));
            EXPECT_FALSE(f.PostPendingRow());
            Choose(rows, "ExcursusDacvID", Variant(30009));
            // As in the voucher dialog, the amount is set back to 0 after the item is chosen, so
            // that only the amount check can refuse the row. The two texts show that the item is
            // checked before the amount.
            Choose(rows, "ItTotal", Variant(0));
            EXPECT_FALSE(f.PostPendingRow());
            EXPECT_EQ(errors.texts, (QStringList{"必须选择附表项目！", "必须输入金额！"}));
            // The row refused above is still pending, so the first pass through NewRow reuses it
            // and turns it into the row of 100. Three rows result, not four, and their sum of 500
            // fills the line.
            for (double amount : {100.0, 150.0, 250.0}) {
                NewRow(f);
                Choose(rows, "ExcursusDacvID", Variant(30010));
                Choose(rows, "ItTotal", Variant(amount));
                ASSERT_TRUE(f.PostPendingRow());
            }
            EXPECT_EQ(Shown(*f.cdsFlowToAcct, "ItTotal"), QStringLiteral("500"));
            rows.SetRecNo(1);
            f.DeleteRow();
            EXPECT_EQ(Shown(*f.cdsFlowToAcct, "ItTotal"), QStringLiteral("400"));
            rows.First();
            // RowID and ItNum are read as one text, "11" meaning that each is 1. The row is the
            // former second one of 150, moved up after the 100 went; the total falls from 500 to
            // 400 with it.
            EXPECT_EQ(Text(rows, "RowID") + Text(rows, "ItNum"), QStringLiteral("11"));
            EXPECT_EQ(Shown(rows, "ItTotal"), QStringLiteral("150"));
        });
    };
    dm.EditCashFlow();
}

// ------------------------------------------------------------------ line deletion

// Deleting line 2 of 4: references to line 2 are cleared, those to 3 and
// 4 become 2 and 3 with their accounts and descriptions; assignment rows
// of line 2 go, those of line 3 follow to line 2; the pick list is rebuilt.
TEST_P(CashFlow, DeletingALineRepairsTheReferences)
{
    TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 1000, 0},
                                    {7, "6602", "管理费用", false, 0, 300},
                                    {6, "2202", "应付账款", false, 0, 300},
                                    {10, "5001", "生产成本", false, 0, 400}});
    // Account 99 and the old text match no line of the voucher. If a repair changed only the line
    // number, these values would show up in the comparison, so it has to fetch the account and the
    // text from the line now referred to.
    const auto refer = [&dm](int line, int target) {
        PutLine(dm, line, {{"OffsettingDocIt", Variant(target)}, {"OffsettingAcctID", Variant(99)},
                           {"OffsettingItDesc", Variant(QStringLiteral("旧"))}});
    };
    refer(1, 2);
    refer(2, 4);
    refer(3, 4);
    refer(4, 3);
    AddAssignment(dm, 1, 2, 1, 2, 7, 30001, 300);
    AddAssignment(dm, 1, 2, 2, 3, 6, 30001, 300);
    AddAssignment(dm, 1, 2, 3, 4, 10, 30002, 400);
    dm.cdsItem.SetRecNo(2);
    dm.DeleteLine();

    ASSERT_EQ(dm.LineCount(), 3);
    const auto line = [&dm](int n) {
        dm.cdsItem.SetRecNo(n);
        return Text(dm.cdsItem, "ItAcctCode") + u'>' + Text(dm.cdsItem, "OffsettingDocIt") + u'/' +
               Text(dm.cdsItem, "OffsettingAcctID") + u'/' + Text(dm.cdsItem, "OffsettingItDesc");
    };
    EXPECT_EQ(line(1), QStringLiteral("100101><null>/<null>/<null>"));
    EXPECT_EQ(line(2), QStringLiteral("2202>3/10/生产成本"));
    EXPECT_EQ(line(3), QStringLiteral("5001>2/6/应付账款"));

    std::vector<QString> rows;
    for (dm.cdsFlowItem.First(); !dm.cdsFlowItem.Eof(); dm.cdsFlowItem.Next())
        rows.push_back(Text(dm.cdsFlowItem, "CollateDocIt") + u'/' + Text(dm.cdsFlowItem, "CollateAcctID"));
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<QString>{"2/6", "3/10"}));

    ClientDataSet& list = dm.cdsOffsettingAcct;
    ASSERT_TRUE(list.Locate(QStringLiteral("DocIt"), Variant(2)));
    EXPECT_EQ(Text(list, "AcctDesc"), QStringLiteral("2   - 2202     - 应付账款"));
    // Three lines are left, so an entry with number 4 would be a leftover that still offers a line
    // the voucher no longer has.
    EXPECT_FALSE(list.Locate(QStringLiteral("DocIt"), Variant(4)));
}

// Deleting line 1: the new line 1 takes its explanation when it has none,
// and the voucher memo follows line 1.
TEST_P(CashFlow, DeletingLineOneCarriesItsExplanation)
{
    struct Case {
        const char* second;   // the explanation of line 2
        const char* expected;
    };
    for (const Case& c : {Case{"", "收回货款"}, Case{"支付费用", "支付费用"}}) {
        SCOPED_TRACE(c.second);
        TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 100, 0},
                                        {7, "6602", "管理费用", false, 0, 100},
                                        {6, "2202", "应付账款", false, 0, 0}});
        PutLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("收回货款"))}});
        PutLine(dm, 2, {{"ItExplanation", *c.second ? Variant(QString::fromUtf8(c.second)) : Variant::Null()}});
        dm.cdsItem.SetRecNo(1);
        dm.DeleteLine();
        dm.cdsItem.SetRecNo(1);
        EXPECT_EQ(Text(dm.cdsItem, "ItAcctCode"), QStringLiteral("6602"));
        EXPECT_EQ(Text(dm.cdsItem, "ItExplanation"), QString::fromUtf8(c.expected));
        EXPECT_EQ(Text(dm.cdsEntry, "JrnlMemo"), QString::fromUtf8(c.expected));
        dm.cdsItem.SetRecNo(2);
        EXPECT_EQ(Text(dm.cdsItem, "ItExplanation"), QStringLiteral("<null>")) << "the last line keeps its own";
    }
}

// A posted line keeps the pick list in step: its number, account and text.
TEST_P(CashFlow, PostedLineUpdatesThePickList)
{
    TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 100, 0}, {7, "6602", "管理费用", false, 0, 100}});
    dm.cdsOffsettingAcct.SetFilter(QStringLiteral("DocIt <> 1"));
    dm.cdsOffsettingAcct.SetFiltered(true);
    PutLine(dm, 2, {{"ItAcctID", Variant(10)}, {"ItAcctCode", Variant(QStringLiteral("5001"))},
                    {"ItAcctName", Variant(QStringLiteral("生产成本"))}});
    EXPECT_TRUE(dm.cdsOffsettingAcct.Filtered()) << "the filter is back on";
    ASSERT_TRUE(dm.cdsOffsettingAcct.Locate(QStringLiteral("DocIt"), Variant(2)));
    EXPECT_EQ(Text(dm.cdsOffsettingAcct, "AcctDesc"), QStringLiteral("2   - 5001     - 生产成本"));
    EXPECT_EQ(Text(dm.cdsOffsettingAcct, "AcctID"), QStringLiteral("10"));
}

// The pick list's row of a posted line follows what it shows (the number,
// account and texts); a post that changes none of them (an amount) leaves
// the row as it is. A rebuild gives the lines' rows back, also over a list
// changed by hand.
TEST_P(CashFlow, PickListRowsFollowWhatTheyShow)
{
    TTestVoucherDM& dm = VoucherOf({{2, "100101", "人民币", true, 100, 0}, {7, "6602", "管理费用", false, 0, 100}});
    ClientDataSet& list = dm.cdsOffsettingAcct;
    struct Case {
        const char* name;
        LineFieldValues change;
        const char* desc;
        const char* itDesc;
        bool written;
    } cases[] = {
        {"an amount", {{"ItCredit", Variant(90.0)}}, "2   - 6602     - 管理费用", "管理费用", false},
        {"the account name", {{"ItAcctName", Variant(QStringLiteral("办公费"))}}, "2   - 6602     - 办公费", "管理费用", true},
        {"the line's text", {{"ItDesc", Variant(QStringLiteral("差旅"))}}, "2   - 6602     - 办公费", "差旅", true},
        {"the account",
         {{"ItAcctID", Variant(10)}, {"ItAcctCode", Variant(QStringLiteral("5001"))},
          {"ItAcctName", Variant(QStringLiteral("生产成本"))}},
         "2   - 5001     - 生产成本", "差旅", true},
        {"nothing", {}, "2   - 5001     - 生产成本", "差旅", false},
        {"the line's text cleared", {{"ItDesc", Variant::Null()}}, "2   - 5001     - 生产成本", "<null>", true},
        {"nothing after the clear", {{"ItCredit", Variant(80.0)}}, "2   - 5001     - 生产成本", "<null>", false},
        {"an empty name", {{"ItAcctName", Variant(QString())}}, "2   - 5001     - ", "<null>", true},
        {"nothing after the empty name", {}, "2   - 5001     - ", "<null>", false},
        {"the name back", {{"ItAcctName", Variant(QStringLiteral("生产成本"))}}, "2   - 5001     - 生产成本", "<null>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The change count tells a written entry from an untouched one even when the texts come
        // out the same. It is taken before the post and only compared for being different, because
        // how far it moves is not the point here.
        const int before = list.ChangeCount();
        PutLine(dm, 2, c.change);
        ASSERT_TRUE(list.Locate(QStringLiteral("DocIt"), Variant(2)));
        EXPECT_EQ(Text(list, "AcctDesc"), QString::fromUtf8(c.desc));
        EXPECT_EQ(Text(list, "ItDesc"), QString::fromUtf8(c.itDesc));
        EXPECT_EQ(list.ChangeCount() != before, c.written);
    }
    const auto rows = [&list] {
        QStringList out;
        for (list.First(); !list.Eof(); list.Next())
            out << Text(list, "DocIt") + u'|' + Text(list, "AcctID") + u'|' + Text(list, "AcctDesc");
        return out;
    };
    PutLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("摘要"))}});
    const QStringList shown = rows();
    // The save's checks post a line for its foreign amounts only: its row
    // stays as it is, the cursor on it.
    list.First();
    const int checked = list.ChangeCount();
    // The outcome of the checks is not looked at: the lines stand at 100 against 80. What counts
    // is that the post they make leaves the list unwritten and only moves its cursor.
    dm.Validate();
    EXPECT_EQ(list.ChangeCount(), checked);
    // The cursor has to be read before rows() runs again, since that walks through the whole list
    // and leaves it at the end.
    EXPECT_EQ(Text(list, "DocIt"), QStringLiteral("2")) << "the cursor on the checked line's row";
    EXPECT_EQ(rows(), shown);
    const int posted = list.ChangeCount();
    dm.RebuildOffsettingList();
    EXPECT_EQ(rows(), shown);
    EXPECT_EQ(list.ChangeCount(), posted) << "a rebuild finds the rows as the posts wrote them";
    ASSERT_TRUE(list.Locate(QStringLiteral("DocIt"), Variant(1)));
    list.Edit();
    list.FieldByName(QStringLiteral("AcctDesc")).SetAsString(QStringLiteral("改过"));
    list.Post();
    // The changed text stands in the list only, the line itself was not touched. The rebuild must
    // notice the difference and write the entry again from the line, whereas the rebuild before it
    // had nothing to write.
    dm.RebuildOffsettingList();
    EXPECT_EQ(rows(), shown);
}

// The name a C string gives is its text, found in a dataset by it; a
// buffer that spells another name later gives that name, not the old one.
TEST(CashFlowRowNames, ANameSpellsItsTextAlsoWhenItsBufferChanges)
{
    ClientDataSet rows;
    rows.AddField(QStringLiteral("DocIt"), platform::FieldType::Integer);
    rows.AddField(QStringLiteral("AcctID"), platform::FieldType::Integer);
    rows.CreateDataSet();
    char buffer[16] = "DocIt";
    // The same address holds two names in turn. A name remembered by its pointer alone would come
    // back as DocIt for the text AcctID, and the second round shows that returning to the first
    // text works as well. The fields are compared by address, so the lookup must find the very
    // same field object.
    for (int round = 0; round < 2; ++round) {
        std::strcpy(buffer, "DocIt");
        EXPECT_EQ(FinVoucherFlowRows::FieldName(buffer), QStringLiteral("DocIt"));
        EXPECT_EQ(rows.FindField(FinVoucherFlowRows::FieldName(buffer)), &rows.FieldByName(QStringLiteral("DocIt")));
        std::strcpy(buffer, "AcctID");
        EXPECT_EQ(FinVoucherFlowRows::FieldName(buffer), QStringLiteral("AcctID"));
        EXPECT_EQ(rows.FindField(FinVoucherFlowRows::FieldName(buffer)), &rows.FieldByName(QStringLiteral("AcctID")));
    }
    EXPECT_EQ(FinVoucherFlowRows::FieldName("ItDC"), QStringLiteral("ItDC"));
    // The dataset has no field ItDC, so the name is still spelled correctly but FindField gives a
    // null pointer. Code that looks up an optional field this way has to test for it.
    EXPECT_EQ(rows.FindField(FinVoucherFlowRows::FieldName("ItDC")), nullptr);
}

// A line's list text: the number padded to three characters, the code to
// eight, longer ones kept whole, a surrogate pair counted as one character.
TEST(CashFlowRowNames, ALinesTextPadsItsNumberAndCode)
{
    // Padding goes on the right and the separators are added after it, so even an empty number and
    // code keep their width: 3 and 8 blanks. In the last case the code is two characters but three
    // UTF-16 units, and it gets 6 blanks and not 5. Its literal is split before the digit because
    // a hex escape would otherwise take the 1 as a further digit.
    const struct {
        const char* number;
        const char* code;
        const char* text;
    } cases[] = {
        {"2", "6602", "2   - 6602     - 名称"},
        {"", "", "    -          - 名称"},
        {"123", "10010101", "123 - 10010101 - 名称"},
        {"1234", "100101011", "1234 - 100101011 - 名称"},
        {"7", "\xF0\xA0\x80\x80" "1", "7   - \xF0\xA0\x80\x80" "1       - 名称"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OffsettingLines::LineText(QString::fromUtf8(c.number), QString::fromUtf8(c.code), QStringLiteral("名称")),
                  QString::fromUtf8(c.text))
            << c.number << ' ' << c.code;
}

// Each test written with TEST_P runs once for every backend the list gives, so a statement in this
// fixture has to be valid for each of them. The CashFlowRowNames tests use plain TEST and no
// database, and run once.
INSTANTIATE_TEST_SUITE_P(Backends, CashFlow, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // This text becomes part of the test's name. GoogleTest accepts only
                             // letters, digits and underscores there and needs a different text
                             // for each backend.
                             return tallytest::BackendText(backendInfo.param);
                         });
