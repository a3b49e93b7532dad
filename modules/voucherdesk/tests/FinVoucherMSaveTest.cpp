// The voucher entry form's check before saving, its steps in order as one
// table: header failures with their warning and focus, line failures left
// in CheckErrorText with the focus on the field to correct.

#include "modules/voucherdesk/entry/FinVoucherMRules.h"
#include "modules/voucherdesk/tests/VoucherSaveFixture.h"

#include <functional>
#include <gtest/gtest.h>

using namespace vouchertest;
using FinVoucherMRules::CheckFocus;
using FinVoucherMRules::SaveCheckInput;

namespace {

// One row of the table: steps prepares the voucher and the form input, the other fields state what
// RunSaveCheck must leave behind. A passing row has both texts empty and focus None. A failing row
// fills one of the two texts, and focus may still be None, as in row 9, where no single field is
// to blame.
struct CheckCase {
    const char* name;
    // Runs after the loop has filled the default input, so a row only states what differs from a
    // voucher that would pass.
    std::function<void(TTestVoucherDM&, SaveCheckInput&)> steps;
    bool passes;
    const char* warning;   // a header failure's warning
    const char* error;     // CheckErrorText afterwards
    CheckFocus::Kind focus;
    const char* focusName;
    // Extra look at the datasets after the check; nullptr when the outcome alone is enough.
    std::function<void(TTestVoucherDM&)> check;
};

class VoucherFormSave : public VoucherSave {
protected:
    // Account 1002 (bank) or 100101 (cash) with its flags.
    static void PutBankLine(TTestVoucherDM& dm, int n, LineFieldValues values)
    {
        // The account goes in first and the caller's values second, so a row can add amounts or
        // override a default. Used on a line that PutTwoLines already filled, it swaps that line's
        // account for the bank account.
        PutLine(dm, n, {{"ItAcctID", Variant(3)}, {"ItAcctCode", Variant(QStringLiteral("1002"))}, {"AcctDC", Variant(QStringLiteral("D"))},
                        {"ItCur", Variant(QStringLiteral("RMB"))}, {"ExchRate", Variant(1.0)}, {"DeciDigit", Variant(2)},
                        {"AcctIsBank", Variant(true)}});
        PutLine(dm, n, values);
    }
    static void PutFlaggedCashLine(TTestVoucherDM& dm, int n, LineFieldValues values)
    {
        PutCashLine(dm, n, {{"AcctIsCash", Variant(true)}});
        PutLine(dm, n, values);
    }
};

} // namespace

TEST_P(VoucherFormSave, CheckSteps)
{
    // Voucher 900: word 1, number "0900", March (period 3).
    Db().Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocIndex, DocStatus) VALUES "
                                "(900, 1, '0900', 3, 1, 'CG')"));
    // Sets the number in the header while in.docNumText stays "0001". The row that expects a clash
    // with "0900" therefore shows that the duplicate search goes by the header field. The lambda
    // keeps the bare pointer, which is fine for string literals.
    const auto number = [](const char* docNum) {
        return [docNum](TTestVoucherDM& dm, SaveCheckInput&) {
            PutTwoLines(dm, 10, 10);
            SetHeader(dm, "DocNum", Variant(QString::fromUtf8(docNum)));
        };
    };
    const auto period = [](TTestVoucherDM& dm) { EXPECT_EQ(Text(dm.cdsEntry, "PeriodID"), QStringLiteral("3")); };
    const auto lines = [](int count) {
        return [count](TTestVoucherDM& dm) {
            EXPECT_EQ(dm.LineCount(), count);
            EXPECT_EQ(dm.cdsItem.RecordCount(), count);
        };
    };
    const auto carried = [](bool drop) {
        return [drop](TTestVoucherDM& dm, SaveCheckInput& in) {
            PutTwoLines(dm, 10, 10);
            PutRmbLine(dm, 3, {{"ItDebit", Variant(5)}});
            PutCashLine(dm, 2, {{"ItCredit", Variant(15)}});
            PutLine(dm, 4, {{"ItExplanation", Variant(QStringLiteral("报销差旅费"))}});
            in.dropCarriedLine = drop;
        };
    };
    const auto required = [](const char* format, const char* suppCode = nullptr) {
        return [format, suppCode](TTestVoucherDM& dm, SaveCheckInput&) {
            PutTwoLines(dm, 10, 10);
            PutLine(dm, 2, {{"ACItemFormat", Variant(QString::fromUtf8(format))}});
            if (suppCode)
                PutLine(dm, 2, {{"SuppCode", Variant(QString::fromUtf8(suppCode))}});
        };
    };
    const auto posted = [](TTestVoucherDM& dm) { SetHeader(dm, "DueTag", Variant(true)); };
    // The rows follow the order of the check, and the leading number is the step. Since the first
    // failing step decides the outcome, a row for a later step must satisfy the earlier ones.
    const std::vector<CheckCase> cases = {
        {"1 no number", [](TTestVoucherDM& dm, SaveCheckInput& in) { PutTwoLines(dm, 10, 10); in.docNumText = QStringLiteral("  "); },
         false, "必须输入凭证编号！", "", CheckFocus::Editor, "edDocNum", nullptr},
        {"2 no date", [](TTestVoucherDM& dm, SaveCheckInput& in) { PutTwoLines(dm, 10, 10); in.docDateText.clear(); }, false,
         "必须输入凭证日期！", "", CheckFocus::Editor, "edDocDate", nullptr},
        {"3 no lines", [](TTestVoucherDM&, SaveCheckInput&) {}, false, "必须输入凭证分录！", "", CheckFocus::Grid, "", nullptr},
        {"4 read-only lines pass unchecked",
         [](TTestVoucherDM& dm, SaveCheckInput& in) {
             // Debit 10 against credit 0 and no explanation: with projectReadOnly unset this would
             // fail in the line checks.
             PutTwoLines(dm, 10, 0, QString());
             in.projectReadOnly = true;
         },
         true, "", "", CheckFocus::None, "", nullptr},
        {"5 a date outside every period",
         [](TTestVoucherDM& dm, SaveCheckInput&) {
             PutTwoLines(dm, 10, 10);
             SetDate(dm, QDate(2031, 1, 5));
         },
         false, "输入凭证日期无效，未指定凭证日期所在期间。", "", CheckFocus::Editor, "edDocDate", nullptr},
        {"5 the period goes into the header",
         [](TTestVoucherDM& dm, SaveCheckInput&) {
             // The period is nulled first, so the 3 read afterwards must have been filled in
             // during the run.
             PutTwoLines(dm, 10, 10);
             SetHeader(dm, "PeriodID", Variant::Null());
         },
         true, "", "", CheckFocus::None, "", period},
        {"6 the same word and number in the same period", number("0900"), false,
         "输入凭证字号无效，凭证日期所在期间已经存在此凭证字号。", "", CheckFocus::Editor, "edDocNum", nullptr},
        {"6 the same number in another period",
         [&](TTestVoucherDM& dm, SaveCheckInput& in) {
             // Same number as the clashing row, then the date moves to April. Voucher 900 sits in
             // period 3, so "0900" is free again. in.docDateText still says March, so the header
             // date decides.
             number("0900")(dm, in);
             SetDate(dm, QDate(2026, 4, 5));
         },
         true, "", "", CheckFocus::None, "", nullptr},
        {"6 a quote in the number is a literal", number("09'00"), true, "", "", CheckFocus::None, "", nullptr},
        {"7 option 1 drops the carried fourth line", carried(true), true, "", "", CheckFocus::None, "", lines(3)},
        {"7 without option 1 the fourth line has no account", carried(false), false, "",
         "必须选择凭证第 4 行分录的会计科目。", CheckFocus::Column, "ItAcctCode", lines(4)},
        {"8a line 1 without explanation", [](TTestVoucherDM& dm, SaveCheckInput&) { PutTwoLines(dm, 10, 10, QString()); }, false,
         "", "必须输入凭证第一行分录的摘要信息。", CheckFocus::Column, "ItExplanation", nullptr},
        {"8c a line without amount",
         [](TTestVoucherDM& dm, SaveCheckInput&) {
             PutTwoLines(dm, 10, 10);
             PutLine(dm, 2, {{"ItCredit", Variant::Null()}});
         },
         false, "", "必须输入凭证第 2 行分录的发生金额。", CheckFocus::Column, "ItDebit", nullptr},
        {"8d bank 500 against cash 500 without cash flow",
         [](TTestVoucherDM& dm, SaveCheckInput& in) {
             // Both sides are flagged, one bank and one cash, so the 500 only moves between them
             // and no cash flow item is asked for, even with cashFlowRequired set.
             PutBankLine(dm, 1, {{"ItDebit", Variant(500)}, {"ItExplanation", Variant(QStringLiteral("提现"))}});
             PutFlaggedCashLine(dm, 2, {{"ItCredit", Variant(500)}});
             in.cashFlowRequired = true;
         },
         true, "", "", CheckFocus::None, "", nullptr},
        {"9 a single cash line of 500",
         [](TTestVoucherDM& dm, SaveCheckInput& in) {
             // Here the other side is a plain line, so the same 500 does need a cash flow item.
             PutFlaggedCashLine(dm, 1, {{"ItDebit", Variant(500)}, {"ItExplanation", Variant(QStringLiteral("收款"))}});
             PutRmbLine(dm, 2, {{"ItCredit", Variant(500)}});
             in.cashFlowRequired = true;
         },
         false, "", "必须为此凭证指定现金流量表项目。", CheckFocus::None, "", nullptr},
        {"8e a bank line without settlement method",
         [](TTestVoucherDM& dm, SaveCheckInput& in) {
             PutTwoLines(dm, 10, 10);
             PutBankLine(dm, 2, {{"ItCredit", Variant(10)}});
             in.settlementRequired = true;
         },
         false, "", "必须选择凭证第 2 行分录的结算方式。", CheckFocus::Editor, "edPayMethod", nullptr},
        {"8e a bank line without settlement date",
         [](TTestVoucherDM& dm, SaveCheckInput& in) {
             PutTwoLines(dm, 10, 10);
             // With the method filled the check gets as far as the date, which fixes the order:
             // method first, then date.
             PutBankLine(dm, 2, {{"ItCredit", Variant(10)}, {"PayMethod", Variant(QStringLiteral("01"))}});
             in.settlementRequired = true;
         },
         false, "", "必须选择凭证第 2 行分录的结算日期。", CheckFocus::Editor, "edPayDate", nullptr},
        {"8f a required supplier", required("[S:Y]"), false, "", "必须选择凭证第 2 行分录的供应商。", CheckFocus::Editor,
         "edSuppCode", nullptr},
        {"8f the sales division before the employee", required("[E:Y][OG:Y]"), false, "",
         "必须选择凭证第 2 行分录的销售事业部。", CheckFocus::Editor, "edOGCode", nullptr},
        {"8f the item by the set's item word", required("[P:Y]"), false, "", "必须选择凭证第 2 行分录的存货。",
         CheckFocus::Editor, "edPartCode", nullptr},
        {"8f slot 3 by its label", required("[DR3:Y]"), false, "", "必须选择凭证第 2 行分录的合同。", CheckFocus::Editor,
         "edDefRef3Code", nullptr},
        {"8f a filled supplier passes", required("[S:Y]", "S01"), true, "", "",
         CheckFocus::None, "", nullptr},
        {"posted: check items not required",
         [&](TTestVoucherDM& dm, SaveCheckInput& in) {
             required("[S:Y]")(dm, in);
             posted(dm);
         },
         true, "", "", CheckFocus::None, "", nullptr},
        {"posted: the account still is",
         [&](TTestVoucherDM& dm, SaveCheckInput&) {
             PutTwoLines(dm, 10, 10);
             // Only the ID is set to 0, and that alone counts as no account.
             PutLine(dm, 2, {{"ItAcctID", Variant(0)}});
             posted(dm);
         },
         false, "", "必须选择凭证第 2 行分录的会计科目。", CheckFocus::Column, "ItAcctCode", nullptr},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 3 adds no lines and expects the voucher to have none, so rows must not share a
        // voucher.
        TTestVoucherDM& dm = NewVoucher();
        SaveCheckInput in;
        // These defaults must come before steps, since rows 1 and 2 blank them.
        in.docNumText = QStringLiteral("0001");
        in.docDateText = QStringLiteral("2026-03-05");
        in.itemCaption = QStringLiteral("存货");
        // Slot 3 has a label of its own, so the message with 合同 proves that the right slot number
        // was passed.
        in.slotLabel = [](int slot) { return slot == 3 ? QStringLiteral("合同") : QStringLiteral("项目"); };
        c.steps(dm, in);
        dm.TrimItemRows();
        // Every row starts the check from the first line, wherever its steps left the cursor.
        dm.cdsItem.First();
        platform::ClientDataSet scratch;
        scratch.SetRemoteServer(QXDllExport::AppServer);
        const FinVoucherMRules::SaveCheckOutcome out = FinVoucherMRules::RunSaveCheck(dm, scratch, in);
        EXPECT_EQ(out.ok, c.passes);
        // Both texts are compared in every row, so a header failure must also leave CheckErrorText
        // empty and a line failure must give no warning.
        EXPECT_EQ(out.warning, QString::fromUtf8(c.warning));
        EXPECT_EQ(dm.CheckErrorText(), QString::fromUtf8(c.error));
        EXPECT_EQ(out.focus.kind, c.focus);
        EXPECT_EQ(out.focus.name, QString::fromUtf8(c.focusName));
        if (c.check)
            c.check(dm);
    }
}

// Step 10: the word's account rules for a hand-made, unapproved voucher; a
// broken rule restores the line and marks the grid.
TEST_P(VoucherFormSave, WordRulesLast)
{
    // Word 1 now demands account 1001 on the debit side, which the two lines from PutTwoLines do
    // not offer.
    Db().Execute(QStringLiteral("UPDATE T0210010 SET InDebit = '1001' WHERE NumCa = 1"));
    // The two runs differ only in AutoTag: the hand-made voucher must fail on the rule, the
    // system-made one must skip it.
    for (const bool systemMade : {false, true}) {
        SCOPED_TRACE(systemMade ? "system-made" : "hand-made");
        TTestVoucherDM& dm = NewVoucher();
        PutTwoLines(dm, 10, 10);
        if (systemMade)
            SetHeader(dm, "AutoTag", Variant(QStringLiteral("Y")));
        dm.TrimItemRows();
        dm.cdsItem.SetRecNo(2);
        SaveCheckInput in;
        in.docNumText = QStringLiteral("0001");
        in.docDateText = QStringLiteral("2026-03-05");
        platform::ClientDataSet scratch;
        scratch.SetRemoteServer(QXDllExport::AppServer);
        const FinVoucherMRules::SaveCheckOutcome out = FinVoucherMRules::RunSaveCheck(dm, scratch, in);
        EXPECT_EQ(out.ok, systemMade);
        EXPECT_EQ(dm.CheckErrorText(), systemMade ? QString() : QStringLiteral("保存失败，凭证字必须包含借方科目检查错误。"));
        EXPECT_EQ(out.focus.kind, systemMade ? CheckFocus::None : CheckFocus::Grid);
        EXPECT_EQ(dm.cdsItem.RecNo(), 2);
    }
}

// Runs both tests once per database backend and puts the backend's text in the test name.
INSTANTIATE_TEST_SUITE_P(Backends, VoucherFormSave, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
