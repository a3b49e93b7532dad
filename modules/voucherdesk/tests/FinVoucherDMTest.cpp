// The GL voucher data module owned by a test form: the amounts and
// currencies of a line, the balancing of a line against many lines, the
// line account and its description, the explanation, the entry aids, the
// defaults of a new voucher and the counter accounts.

#include "modules/voucherdesk/tests/VoucherTestForm.h"

#include "client/IQXShell.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "framework/common/doctools/PayInfoForm.h"
#include "modules/voucherdesk/lines/FinVCheckEnterForm.h"

#include <QDialog>
#include <QLabel>

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace vouchertest;
using platform::Decimal;

namespace {

// One expected field after a case has run. The comparison is on the exact string that Text gives,
// so 100 matches "100" and not "100.00". Both members are plain pointers and have to point at
// literals, read as UTF-8.
struct FieldExpect {
    const char* field;
    const char* text;   // "<null>" for an empty field
};

// Each case runs its steps on a new voucher and names the fields of the
// current line (or of line `line`) afterwards.
struct AmountCase {
    // The name goes into the trace of a failed check, the only way to tell which entry of the
    // table broke.
    const char* name;
    std::function<void(TTestVoucherDM&)> steps;
    int line;
    std::vector<FieldExpect> expect;
};

} // namespace

// Table of amount entries, each on a voucher of its own, so no case depends on the order of the
// table. The rule behind most of them is that the base amount (ItDebit, ItCredit) and the foreign
// amount (ItTotalFC plus the field of the side) are kept in step through ExchRate, and the field
// just typed decides which one is derived.
TEST_P(Voucher, LineAmountsAndCurrencies)
{
    const std::vector<AmountCase> cases = {
        {"rate 6.5: a debit of 650 is 100 dollars",
         [](TTestVoucherDM& dm) {
             // The dollar line is in place before the amount is typed, because its rate is needed
             // for the division: 650 / 6.5 = 100.
             PutUsdLine(dm, 1);
             dm.DebitEntered(Variant(650));
         },
         1,
         {{"ItDebit", "650"}, {"ItTotalFC", "100"}, {"ItDebitFC", "100"}, {"ItDC", "D"}, {"ItCredit", "<null>"}}},
        {"then 120 dollars give a debit of 780",
         [](TTestVoucherDM& dm) {
             PutUsdLine(dm, 1);
             dm.DebitEntered(Variant(650));
             // The foreign amount now leads and the base amount typed before is replaced: 120 x
             // 6.5 = 780.
             dm.ForeignAmountEntered(Variant(120));
         },
         1,
         {{"ItDebit", "780"}, {"ItTotalFC", "120"}, {"ItDebitFC", "120"}}},
        {"currency change to a rate of 6.0: 130 x 6.0 keeps 780",
         [](TTestVoucherDM& dm) {
             PutUsdLine(dm, 1);
             dm.DebitEntered(Variant(650));
             dm.ForeignAmountEntered(Variant(120));
             dm.OpenCurrency(QStringLiteral("EUR"));
             // On a change of currency the base amount is the fixed side. 780 / 6 gives 130
             // foreign; keeping the 120 instead would have turned the debit into 720.
             dm.ChangeLineCurrency(QStringLiteral("EUR"));
         },
         1,
         {{"ItCur", "EUR"}, {"ExchRate", "6"}, {"ItTotalFC", "130"}, {"ItDebitFC", "130"}, {"ItDebit", "780"}}},
        {"a credit typed on a debit line stays empty",
         [](TTestVoucherDM& dm) {
             PutRmbLine(dm, 1);
             dm.DebitEntered(Variant(100));
             // The line already has a debit, so the credit is dropped as a whole: neither ItCredit
             // nor ItCreditFC is written, and the debit with its total stays at 100.
             dm.CreditEntered(Variant(50));
         },
         1,
         {{"ItDebit", "100"}, {"ItCredit", "<null>"}, {"ItCreditFC", "<null>"}, {"ItTotalFC", "100"}}},
        {"a quantity of -3 with a positive amount is 3",
         [](TTestVoucherDM& dm) {
             PutRmbLine(dm, 1);
             dm.DebitEntered(Variant(90));
             // The sign of the quantity follows the amount. The price is then derived from the
             // corrected quantity, 90 / 3 = 30, so it cannot turn negative either.
             dm.QtyEntered(Variant(-3));
         },
         1,
         {{"Qty", "3"}, {"Price", "30"}, {"ItDebit", "90"}}},
        {"a price of -2 is 2, and the quantity follows",
         [](TTestVoucherDM& dm) {
             PutRmbLine(dm, 1);
             dm.DebitEntered(Variant(90));
             // No quantity was entered before. It is derived from the amount and the corrected
             // price, 90 / 2 = 45, and the amount itself does not move.
             dm.PriceEntered(Variant(-2));
         },
         1,
         {{"Price", "2"}, {"Qty", "45"}, {"ItDebit", "90"}}},
        {"a price of 0 is empty",
         [](TTestVoucherDM& dm) {
             // The line starts with a price of 5, so an empty field afterwards proves that the 0
             // was taken and stored as null rather than ignored.
             PutRmbLine(dm, 1, {{"Price", Variant(5)}});
             dm.PriceEntered(Variant(0));
         },
         1,
         {{"Price", "<null>"}}},
        {"= against debits 100 and 50 and a credit of 30 gives a credit of 120",
         [](TTestVoucherDM& dm) {
             PutRmbLine(dm, 1, {{"ItDebit", Variant(100)}});
             PutRmbLine(dm, 2, {{"ItDebit", Variant(50)}});
             PutRmbLine(dm, 3, {{"ItCredit", Variant(30)}});
             PutRmbLine(dm, 4);
             // With an empty side the line gets the difference on the side opposite to the
             // surplus: 100 + 50 - 30 = 120 too much debit, hence a credit of 120.
             dm.BalanceLine(QString(), true);
         },
         4,
         {{"ItCredit", "120"}, {"ItDebit", "<null>"}, {"ItCreditFC", "120"}, {"ItDC", "C"}}},
        {"the debit side against the same lines gives a debit of -120",
         [](TTestVoucherDM& dm) {
             PutRmbLine(dm, 1, {{"ItDebit", Variant(100)}});
             PutRmbLine(dm, 2, {{"ItDebit", Variant(50)}});
             PutRmbLine(dm, 3, {{"ItCredit", Variant(30)}});
             PutRmbLine(dm, 4);
             // A given side is obeyed even if the amount has to turn negative. 100 + 50 - 120 = 30
             // on the debit side equals the credit of 30.
             dm.BalanceLine(QStringLiteral("D"), true);
         },
         4,
         {{"ItDebit", "-120"}, {"ItCredit", "<null>"}}},
        {"= against a debit of -50 alone gives a credit of -50",
         [](TTestVoucherDM& dm) {
             PutRmbLine(dm, 1, {{"ItDebit", Variant(-50)}});
             PutRmbLine(dm, 2);
             // Debits that sum to -50 are met by an equally negative credit. The line does not
             // become a debit of 50, although that would balance too.
             dm.BalanceLine(QString(), true);
         },
         2,
         {{"ItCredit", "-50"}, {"ItDebit", "<null>"}}},
        {"proportional template: 1,000 on the 40 % line gives the 60 % line 1,500",
         [](TTestVoucherDM& dm) {
             dm.cdsEntry.FieldByName(QStringLiteral("VDocType")).SetAsString(QStringLiteral("01"));
             PutRmbLine(dm, 1, {{"ItDebitPrcnt", Variant(40)}, {"ItGroupIndex", Variant(1)}});
             PutRmbLine(dm, 2, {{"ItDebitPrcnt", Variant(60)}, {"ItGroupIndex", Variant(1)}});
             PutRmbLine(dm, 3, {{"ItCreditPrcnt", Variant(100)}, {"ItGroupIndex", Variant(2)}});
             // Entries go to the current line, so the cursor has to return from the last line put
             // to the 40 % line before the amount is typed.
             dm.cdsItem.SetRecNo(1);
             dm.DebitEntered(Variant(1000));
         },
         2,
         {{"ItDebit", "1500"}, {"ItTotalFC", "1500"}}},
        {"clearing the foreign amount of a dollar line keeps the base amount",
         [](TTestVoucherDM& dm) {
             PutUsdLine(dm, 1);
             dm.DebitEntered(Variant(650));
             // A null Variant means the field was cleared. On a dollar line both foreign fields
             // become empty and the base amount is not recomputed, so the 650 survives.
             dm.ForeignAmountEntered(Variant());
         },
         1,
         {{"ItDebit", "650"}, {"ItTotalFC", "<null>"}, {"ItDebitFC", "<null>"}}},
        {"clearing it on a system-currency line brings it back from the base amount",
         [](TTestVoucherDM& dm) {
             PutRmbLine(dm, 1);
             dm.DebitEntered(Variant(80));
             // Here the foreign amount has to equal the base amount, so an empty one cannot stand:
             // it is filled again with 80.
             dm.ForeignAmountEntered(Variant());
         },
         1,
         {{"ItDebit", "80"}, {"ItTotalFC", "80"}, {"ItDebitFC", "80"}}},
        {"a rate of 0 shows the base amount as the foreign amount",
         [](TTestVoucherDM& dm) {
             PutUsdLine(dm, 1);
             // A rate of 0 leaves nothing to divide by. The base amount is taken over one to one
             // instead, so 40 shows as 40 in both foreign fields.
             dm.ChangeLineRate(Variant(0));
             dm.DebitEntered(Variant(40));
         },
         1,
         {{"ItDebit", "40"}, {"ItTotalFC", "40"}, {"ItDebitFC", "40"}}},
    };
    for (const AmountCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTestVoucherDM& dm = NewVoucher();
        c.steps(dm);
        // Some steps leave the line in edit state. It is posted here so that the move to another
        // record starts from the browse state and the checks read stored values.
        if (dm.cdsItem.State() != platform::dsBrowse)
            dm.cdsItem.Post();
        dm.cdsItem.SetRecNo(c.line);
        for (const FieldExpect& e : c.expect)
            EXPECT_EQ(Text(dm.cdsItem, e.field), QString::fromUtf8(e.text)) << e.field;
        EXPECT_FALSE(form->notes.value(QStringLiteral("ItDebitChanged")));
    }
}

// 1,000 lines of three-decimal amounts: the balancing line is their exact
// sum, rounded once to the fen.
TEST_P(Voucher, BalancingAThousandLinesMatchesTheDecimalSum)
{
    TTestVoucherDM& dm = NewVoucher();
    dm.BeginEndItemUpdate(true);
    Decimal sum;
    for (int i = 1; i <= 1000; ++i) {
        // The factor spreads the amounts without repeating one: i = 1 gives 7.924 and i = 2 gives
        // 15.843. The third decimal is what makes the moment of rounding visible.
        const Decimal amount = Decimal::FromUnits(qint64(i) * 7919 % 100000 + 5, 3);   // 0.005 to 99.999
        sum += amount;
        // The field receives a double while the expected sum is kept in Decimal, so errors that
        // pile up in a floating-point total would show in the comparison.
        PutRmbLine(dm, i, {{"ItDebit", Variant(amount.ToDouble())}});
    }
    PutRmbLine(dm, 1001);
    dm.BeginEndItemUpdate(false);
    dm.BalanceLine(QString(), false);
    const Decimal credit = Decimal::FromVariant(dm.cdsItem.FieldByName(QStringLiteral("ItCredit")).Value());
    // Rounding each line first would drift. The first two amounts add up to 23.767, which rounds
    // to 23.77, while 7.92 + 15.84 gives 23.76.
    EXPECT_EQ(credit.ToString(), sum.Round(2).ToString());
    EXPECT_EQ(Text(dm.cdsItem, "ItCreditFC"), sum.Round(2).ToString());
}

// A swap has to move the base and the foreign amount together and empty both fields of the old
// side; a line with amounts left on both sides would count twice in the balance.
TEST_P(Voucher, SwappingSidesAndTheDeficitFlag)
{
    TTestVoucherDM& dm = NewVoucher();
    PutUsdLine(dm, 1);
    dm.DebitEntered(Variant(650));
    dm.SwapLineSides();
    EXPECT_EQ(Text(dm.cdsItem, "ItCredit"), QStringLiteral("650"));
    EXPECT_EQ(Text(dm.cdsItem, "ItCreditFC"), QStringLiteral("100"));
    EXPECT_EQ(Text(dm.cdsItem, "ItDebit"), QStringLiteral("<null>"));
    EXPECT_EQ(Text(dm.cdsItem, "ItDebitFC"), QStringLiteral("<null>"));
    // The flag marks a swap in progress and has to be down again afterwards, or later entries
    // would still be treated as part of the swap.
    EXPECT_FALSE(dm.SwappingAmounts);
    // A line without an account is not swapped.
    PutLine(dm, 2, {{"ItCredit", Variant(5)}});
    dm.SwapLineSides();
    EXPECT_EQ(Text(dm.cdsItem, "ItCredit"), QStringLiteral("5"));
}

// A typed account code: leaf accounts only, the lowest code among the
// matches of code, full name and help code; quotes stay inside the
// literals; the refusals.
TEST_P(Voucher, TypedAccountCodes)
{
    struct Case {
        const char* typed;
        // Which of the two meanings applies is decided by the next member.
        const char* code;    // the line's account afterwards, or the refusal
        bool refused;
    };
    // The input with OR in it is refused like the unknown code 8888, because it is matched as
    // plain text. Read as a condition it would be true for every account and some code would be
    // taken.
    const Case cases[] = {
        {"1001", "100101", false},           // 1001 itself is a summary account
        {"人民币结算", "5001", false},       // in the middle of a full name
        {"YHC", "1002", false},               // a help code
        {"9'", "9'01", false},                // a quote in the text
        {"x' OR 1=1 --", "未找到指定科目！", true},
        {"8888", "未找到指定科目！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TTestVoucherDM& dm = NewVoucher();
        Variant value(QString::fromUtf8(c.typed));
        QString message;
        bool error = false;
        // The outcome comes back through the arguments: error tells whether the entry was refused,
        // and message then holds the text for the user.
        dm.AccountCodeEntered(value, message, error);
        EXPECT_EQ(error, c.refused);
        if (c.refused) {
            EXPECT_EQ(message, QString::fromUtf8(c.code));
            EXPECT_EQ(dm.LineCount(), 0);
        } else {
            EXPECT_EQ(Text(dm.cdsItem, "ItAcctCode"), QString::fromUtf8(c.code));
            EXPECT_EQ(dm.LineCount(), 1) << "the row became a line";
        }
        // Checked after refused codes as well: the guard has to be back at true on every way out
        // that the table covers.
        EXPECT_TRUE(dm.FieldGuard);
    }
    // An empty code: the new row is reset, a real line refuses it.
    TTestVoucherDM& dm = NewVoucher();
    PutRmbLine(dm, 1, {{"ItDebit", Variant(10)}});
    QString message;
    bool error = false;
    Variant empty;
    dm.AccountCodeEntered(empty, message, error);
    EXPECT_TRUE(error);
    EXPECT_EQ(message, QStringLiteral("科目不能为空！"));
    PutLine(dm, 2, {{"ItCur", Variant(QStringLiteral("USD"))}, {"Qty", Variant(2)}});
    // The count is taken back to 1 while the cursor stays on row 2. That row is now the new row
    // below the last line, which is what makes the same empty code acceptable.
    dm.SetLineCount(1);
    message.clear();
    error = false;
    dm.AccountCodeEntered(empty, message, error);
    // No refusal this time; the currency and quantity already typed into the row are cleared with
    // the code.
    EXPECT_FALSE(error);
    EXPECT_EQ(Text(dm.cdsItem, "ItCur"), QStringLiteral("<null>"));
    EXPECT_EQ(Text(dm.cdsItem, "Qty"), QStringLiteral("<null>"));
}

// An account applied to a line: check items it lacks go, the purchase
// organisation stays; the currency follows the account; the description.
TEST_P(Voucher, AccountAppliedToALine)
{
    // Loads one account by its number into the form's shared public data set. Each call returns
    // the same object with other contents, so a reference from an earlier call shows the latest
    // account.
    const auto account = [this](int id) -> ClientDataSet& {
        ClientDataSet& list = form->DM().cdsPublic;
        list.Close();
        list.SetProviderName(QStringLiteral("QX_BMListAccounting"));
        list.SetCommandText(QStringLiteral("WHERE AcctID = %1").arg(id));
        list.Open();
        return list;
    };
    {
        SCOPED_TRACE("check items");
        TTestVoucherDM& dm = NewVoucher();
        PutLine(dm, 1, {{"ItAcctID", Variant(6)}, {"SupplierID", Variant(3)}, {"SuppCode", Variant(QStringLiteral("S03"))},
                        {"SuppName", Variant(QStringLiteral("华光"))}, {"POCode", Variant(QStringLiteral("P1"))},
                        {"POName", Variant(QStringLiteral("采购一部"))}});
        // Account 3 does not ask for a supplier, so number, code and name of the supplier all have
        // to go; a leftover number would tie the line to a supplier nobody sees.
        dm.ApplyLineAccount(account(3));
        EXPECT_EQ(Text(dm.cdsItem, "SuppCode"), QStringLiteral("<null>"));
        EXPECT_EQ(Text(dm.cdsItem, "SupplierID"), QStringLiteral("<null>"));
        EXPECT_EQ(Text(dm.cdsItem, "POCode"), QStringLiteral("P1"));
        EXPECT_EQ(Text(dm.cdsItem, "ItAcctName"), QStringLiteral("银行存款"));
        EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("AcctIsBank")).AsBoolean());
        EXPECT_FALSE(dm.cdsItem.FieldByName(QStringLiteral("PayDate")).IsNull()) << "a bank line takes the voucher date";
        // Applied to the same line, which still carries the date set for the bank account; this
        // shows that switching the account also removes data and does not just add them.
        dm.ApplyLineAccount(account(8));
        EXPECT_EQ(Text(dm.cdsItem, "UMName"), QStringLiteral("个"));
        EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("PayDate")).IsNull()) << "settlement data leave a non-bank line";
    }
    {
        SCOPED_TRACE("a dollar line");
        TTestVoucherDM& dm = NewVoucher();
        PutUsdLine(dm, 1);
        dm.DebitEntered(Variant(650));
        // This account accepts every currency, so the line has no reason to change: dollars, rate
        // and the 100 stay.
        dm.ApplyLineAccount(account(5));   // ALLCUR
        EXPECT_EQ(Text(dm.cdsItem, "ItCur"), QStringLiteral("USD"));
        EXPECT_EQ(Text(dm.cdsItem, "ExchRate"), QStringLiteral("6.5"));
        EXPECT_EQ(Text(dm.cdsItem, "ItTotalFC"), QStringLiteral("100"));
        // An account kept in RMB forces the currency. The rate becomes 1, and the foreign fields
        // take the base amount of 650 instead of the old 100.
        dm.ApplyLineAccount(account(7));   // RMB
        EXPECT_EQ(Text(dm.cdsItem, "ItCur"), QStringLiteral("RMB"));
        EXPECT_EQ(Text(dm.cdsItem, "ExchRate"), QStringLiteral("1"));
        EXPECT_EQ(Text(dm.cdsItem, "ItDebitFC"), QStringLiteral("650"));
        EXPECT_EQ(Text(dm.cdsItem, "ItTotalFC"), QStringLiteral("650"));
    }
    {
        SCOPED_TRACE("to a dollar account with a quantity: the price follows the new amount");
        TTestVoucherDM& dm = NewVoucher();
        PutRmbLine(dm, 1, {{"ItDebit", Variant(130)}, {"Qty", Variant(10)}, {"Price", Variant(13)},
                           {"AcctQtyEnter", Variant(true)}});
        // Quantity entry is switched on in the loaded row, so the account handed over asks for a
        // quantity and the line's 10 are kept.
        ClientDataSet& usd = account(4);
        usd.Edit();
        usd.FieldByName(QStringLiteral("QtyEnter")).SetAsBoolean(true);
        usd.Post();
        dm.ApplyLineAccount(usd);
        EXPECT_EQ(Text(dm.cdsItem, "ItTotalFC"), QStringLiteral("20"));
        // The price is per unit in the currency of the line. The debit of 130 is 130 / 6.5 = 20
        // dollars, and 20 / 10 gives 2 in place of the former 13.
        EXPECT_EQ(Text(dm.cdsItem, "Price"), QStringLiteral("2"));
        EXPECT_EQ(Text(dm.cdsItem, "ItDebit"), QStringLiteral("130"));
    }
    for (const bool withCode : {false, true}) {
        SCOPED_TRACE(withCode ? "IncludeAcctCode on" : "IncludeAcctCode off");
        ClientDataSet& init = *QXDllExport::SysInitInfoData;
        // The option sits in data shared by the whole session, so each pass sets its own value
        // before it makes the voucher.
        init.Edit();
        init.FieldByName(QStringLiteral("IncludeAcctCode")).SetAsBoolean(withCode);
        init.Post();
        TTestVoucherDM& dm = NewVoucher();
        PutLine(dm, 1, {{"DeptID", Variant(5)}, {"DeptCode", Variant(QStringLiteral("D01"))},
                        {"DeptName", Variant(QStringLiteral("行政部"))}});
        dm.ApplyLineAccount(account(7));
        // The option adds the code to every part of the description, the check item as well as the
        // account; the parts are joined by a slash.
        EXPECT_EQ(Text(dm.cdsItem, "ItDesc"), withCode ? QStringLiteral("6602 - 管理费用/D01 - 行政部")
                                                       : QStringLiteral("管理费用/行政部"));
    }
}

TEST_P(Voucher, ExplanationsAndTheirShortcuts)
{
    TTestVoucherDM& dm = NewVoucher();
    // Types a text on a row and returns what the user would see: the refusal, or the value as the
    // call left it. The value goes in by reference, so a shortcut comes back replaced by its text.
    const auto type = [&dm](int row, const char* text) {
        dm.cdsItem.SetRecNo(row);
        Variant value(QString::fromUtf8(text));
        QString message;
        bool error = false;
        dm.ExplanationEntered(value, message, error);
        return error ? message : value.ToString();
    };
    // On an empty new row the explanation makes a line and the memo.
    EXPECT_EQ(type(1, "付房租"), QStringLiteral("付房租"));
    EXPECT_EQ(dm.LineCount(), 1);
    // The number -1 marks a line that has an explanation but no account yet.
    EXPECT_EQ(Text(dm.cdsItem, "ItAcctID"), QStringLiteral("-1"));
    EXPECT_EQ(Text(dm.cdsEntry, "JrnlMemo"), QStringLiteral("付房租"));
    // The first line may not lose its explanation, unlike the later ones, where clearing is
    // accepted.
    EXPECT_EQ(type(1, ""), QStringLiteral("必须输入记账凭证第一行的摘要信息。"));
    PutRmbLine(dm, 2, {{"ItExplanation", Variant()}});
    PutRmbLine(dm, 3);
    EXPECT_EQ(type(3, ".."), QStringLiteral(".."));   // line 2 has none
    PutLine(dm, 2, {{"ItExplanation", Variant(QStringLiteral("水电费"))}});
    // Two dots copy the explanation of the line above. Without one there, as just before, the dots
    // stay as typed.
    EXPECT_EQ(type(3, ".."), QStringLiteral("水电费"));
    EXPECT_EQ(Text(dm.cdsItem, "ItExplanation"), QStringLiteral("水电费"));
    EXPECT_EQ(type(3, "//"), QStringLiteral("付房租"));
    EXPECT_EQ(Text(dm.cdsItem, "ItExplanation"), QStringLiteral("付房租"));
    // An explanation-only line whose explanation is cleared is deleted.
    PutLine(dm, 4, {{"ItAcctID", Variant(0)}});
    // Row 4 is put outside the lines, so the typed text has to turn it into the fourth line, and
    // clearing the text takes the count back to 3.
    dm.SetLineCount(3);
    type(4, "备注");
    EXPECT_EQ(dm.LineCount(), 4);
    type(4, "");
    EXPECT_EQ(dm.LineCount(), 3);
}

namespace {

// Entry options with the given positions on (1-based), position 26 too.
QString Options(std::initializer_list<int> on)
{
    // Position p is index p - 1, so {1, 21} sets the indexes 0, 20 and 25. The positions have to
    // lie between 1 and 30, as the text is not extended.
    QString text(30, u'0');
    text[25] = u'1';
    for (int p : on)
        text[p - 1] = u'1';
    return text;
}

} // namespace

// The fields carried onto a new line from the line above.
TEST_P(Voucher, CarryingTheLineAbove)
{
    struct Case {
        const char* name;
        // The list does not own its numbers. They live as long as the table below, which is
        // initialised directly with braces; a copy of a case must not be kept beyond it.
        std::initializer_list<int> options;
        std::vector<FieldExpect> expect;
        // Only a carried account turns the row into a line; the other values are filled in while
        // the count stays at 1.
        int lineCount;
    };
    // All cases start from the same line above: a dollar line with a base debit of 100 and a
    // foreign amount of 0. Balancing it gives a credit of 100. Carrying the 100 alone switches to
    // RMB at rate 1, because 100 against 0 dollars would not fit a rate of 6.5.
    const Case cases[] = {
        {"explanation and automatic balance",
         {1, 21},
         {{"ItExplanation", "付货款"}, {"ItCredit", "100"}, {"ItCreditFC", "100"}, {"ItDebit", "<null>"}, {"ItCur", "RMB"}},
         1},
        {"check items only, none above: nothing written", {3}, {{"ItExplanation", "<null>"}, {"ItCur", "<null>"}}, 1},
        {"base amounts without foreign ones: the base currency",
         {9},
         {{"ItDebit", "100"}, {"ItDebitFC", "100"}, {"ItTotalFC", "100"}, {"ItCur", "RMB"}, {"ExchRate", "1"}},
         1},
        {"the account: the row becomes a line",
         {2},
         {{"ItAcctCode", "1003"}, {"ItAcctID", "4"}, {"ItDesc", "银行存款 - 美元户"}},
         2},
        {"currency and rate without base amounts",
         {10},
         {{"ItCur", "USD"}, {"ExchRate", "6.5"}, {"ItDebit", "<null>"}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QXFrame::CAcctEnterOption = Options(c.options);
        TTestVoucherDM& dm = NewVoucher();
        PutLine(dm, 1, {{"ItAcctID", Variant(4)}, {"ItAcctCode", Variant(QStringLiteral("1003"))},
                        {"ItAcctName", Variant(QStringLiteral("银行存款 - 美元户"))}, {"AcctDC", Variant(QStringLiteral("D"))},
                        {"ItCur", Variant(QStringLiteral("USD"))}, {"ExchRate", Variant(6.5)}, {"DeciDigit", Variant(2)},
                        {"ItExplanation", Variant(QStringLiteral("付货款"))}});
        dm.cdsItem.SetRecNo(1);
        dm.cdsItem.Edit();
        // The foreign amount is set to 0 by hand next to a base amount of 100, the mismatch that
        // the case for position 9 needs.
        dm.cdsItem.FieldByName(QStringLiteral("ItTotalFC")).SetAsFloat(0);
        dm.cdsItem.FieldByName(QStringLiteral("ItDebit")).SetAsFloat(100);
        dm.cdsItem.Post();
        PutLine(dm, 2, {});
        dm.SetLineCount(1);
        dm.CarryPreviousLine();
        EXPECT_EQ(dm.LineCount(), c.lineCount);
        dm.cdsItem.SetRecNo(2);
        for (const FieldExpect& e : c.expect)
            EXPECT_EQ(Text(dm.cdsItem, e.field), QString::fromUtf8(e.text)) << e.field;
    }
}

// Three picked accounts, one a summary account: two lines, the first on
// the row where the picking started.
TEST_P(Voucher, PickedAccountsBecomeLines)
{
    TTestVoucherDM& dm = NewVoucher();
    ClientDataSet list;
    list.SetRemoteServer(QXDllExport::AppServer);
    list.SetProviderName(QStringLiteral("QX_BMListAccounting"));
    list.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctCode"));
    list.Open();
    dm.cdsItem.SetRecNo(1);
    // The summary account in the middle is skipped without leaving an empty row, so the two others
    // land on rows 1 and 2 in the order they were picked.
    dm.TakePickedAccounts(list, {3, 1, 10});
    // Stops the test here if the count is wrong, since the loop below reads exactly two rows.
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(dm.cdsItem.RecNo(), 1);
    QStringList codes;
    for (int row = 1; row <= 2; ++row) {
        dm.cdsItem.SetRecNo(row);
        codes << Text(dm.cdsItem, "ItAcctCode");
    }
    EXPECT_EQ(codes, (QStringList{"1002", "5001"}));
    EXPECT_FALSE(dm.PickingAccounts);
}

// The four check-item fields of the form write into the line and its
// description; an unknown project empties the project.
TEST_P(Voucher, CheckItemFieldsOfTheForm)
{
    // The project is written straight into the database, because setting a project on a line
    // passes only its number; code and title have to be looked up.
    env->server.Set(QStringLiteral("demo")).Execute(
        QStringLiteral("INSERT INTO T0100048 (Project, ProjCode, ProjTitle) VALUES (12, 'X01', '新厂房')"));
    TTestVoucherDM& dm = NewVoucher();
    PutLine(dm, 1, {{"ItAcctID", Variant(7)}, {"ItAcctCode", Variant(QStringLiteral("6602"))},
                    {"ItAcctName", Variant(QStringLiteral("管理费用"))}});
    dm.SetLineProject(QStringLiteral("12"));
    dm.SetLineSalesDivision(QStringLiteral("G1"), QStringLiteral("华东区"));
    EXPECT_EQ(Text(dm.cdsItem, "ProjCode"), QStringLiteral("X01"));
    EXPECT_EQ(Text(dm.cdsItem, "Project"), QStringLiteral("12"));
    EXPECT_EQ(Text(dm.cdsItem, "OGName"), QStringLiteral("华东区"));
    // The check items follow the account name, the project before the sales division.
    EXPECT_EQ(Text(dm.cdsItem, "ItDesc"), QStringLiteral("管理费用/新厂房/华东区"));
    dm.SetLineProject(QStringLiteral("nope"));
    // The code decides: with an empty code the name is emptied too, even though one was passed.
    dm.SetLineSalesDivision(QString(), QStringLiteral("ignored"));
    for (const char* f : {"Project", "ProjCode", "ProjTitle", "OGCode", "OGName"})
        EXPECT_EQ(Text(dm.cdsItem, f), QStringLiteral("<null>")) << f;
    // Nothing on a posted voucher.
    dm.cdsEntry.FieldByName(QStringLiteral("DueTag")).SetAsBoolean(true);
    dm.SetLinePurchaseDept(QStringLiteral("P1"), QStringLiteral("采购一部"));
    EXPECT_EQ(Text(dm.cdsItem, "POCode"), QStringLiteral("<null>"));
}

// A new voucher's defaults: with option 26 "0" a date outside the current
// posting period moves to its last day and is numbered for it; "1" keeps
// the session's date; the period is found or left empty.
TEST_P(Voucher, NewVoucherDateAndPeriod)
{
    auto& db = env->server.Set(QStringLiteral("demo"));
    struct Case {
        const char* name;
        // Written to the company record as the current posting period. A value of 0 also selects
        // the session date of 2027, which lies in no period.
        int glPeriod;
        char option26;
        const char* date;
        const char* periodID;
    };
    const Case cases[] = {
        {"outside, option 0: moved to the period's end", 2, '0', "2026-02-28", "2"},
        {"inside, option 0: kept", 3, '0', "2026-03-05", "3"},
        {"outside, option 1: kept", 2, '1', "2026-03-05", "3"},
        {"no period of the date: empty", 0, '1', "2027-07-01", "<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order matters: the period is stored first, the login follows so that the session
        // works with it, and date and option are set before the voucher is made.
        db.Execute(QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = %1").arg(c.glPeriod));
        Relogin();
        env->shell->SetDocDate(platform::DateTime::FromDate(QDate::fromString(
            QLatin1String(c.glPeriod == 0 ? "2027-07-01" : "2026-03-05"), Qt::ISODate)));
        // Position 26 counted from 1, changed in place, so the option text must already be long
        // enough.
        QXFrame::CAcctEnterOption[25] = QLatin1Char(c.option26);
        TTestVoucherDM& dm = NewVoucher();
        const ClientDataSet& e = dm.cdsEntry;
        EXPECT_EQ(e.FieldByName(QStringLiteral("DocDate")).AsDateTime().Date().toString(Qt::ISODate), QLatin1String(c.date));
        EXPECT_EQ(e.FieldByName(QStringLiteral("TaxDate")).AsDateTime().Date().toString(Qt::ISODate), QLatin1String(c.date));
        EXPECT_EQ(Text(e, "PeriodID"), QLatin1String(c.periodID));
        // The expected number is asked for the date the voucher ended up with. In the first case
        // this is 28 February and not the session's 5 March.
        const QString expectedNum = QXDllExport::GetNextDocNum(2101, 1, false, e.FieldByName(QStringLiteral("DocDate")).AsDateTime());
        EXPECT_EQ(Text(e, "DocNum"), expectedNum);
        EXPECT_EQ(Text(e, "NumCa"), QStringLiteral("1"));
        EXPECT_EQ(Text(e, "DocCur"), QStringLiteral("RMB"));
        EXPECT_EQ(Text(e, "AutoTag"), QStringLiteral("N"));
        EXPECT_FALSE(e.FieldByName(QStringLiteral("DueTag")).AsBoolean());
    }
}

TEST_P(Voucher, CounterAccountsOfTheCashFlowDialogs)
{
    // The line number is padded to 2 characters and the code to 8, so the columns line up in the
    // list: "3" gets one blank and "1002" four.
    EXPECT_EQ(TFinVoucherDM::CounterAccountText(3, QStringLiteral("1002"), QStringLiteral("银行存款")),
              QStringLiteral("3  : 1002     - 银行存款"));
    EXPECT_EQ(TFinVoucherDM::CounterAccountText(12, QStringLiteral("10020101"), QStringLiteral("工行")),
              QStringLiteral("12 : 10020101 - 工行"));
    // Longer texts stay whole; a pair of surrogates pads as one character.
    EXPECT_EQ(TFinVoucherDM::CounterAccountText(123, QStringLiteral("100201012"), QStringLiteral("x")),
              QStringLiteral("123 : 100201012 - x"));
    // The code is two characters but three UTF-16 units, and gets 6 blanks; padding by units would
    // give 5. The literal is split before the 1 because a hex escape would otherwise swallow that
    // digit.
    EXPECT_EQ(TFinVoucherDM::CounterAccountText(1, QString::fromUtf8("\xF0\xA0\x80\x80" "1"), QString()),
              QString::fromUtf8("1  : \xF0\xA0\x80\x80" "1" "      " " - "));

    for (const bool posted : {false, true}) {
        SCOPED_TRACE(posted ? "posted, entry mode" : "unposted, entry mode");
        TTestVoucherDM& dm = NewVoucher();
        dm.cdsEntry.FieldByName(QStringLiteral("DueTag")).SetAsBoolean(posted);
        // The first line is the cash-flow account itself, the second its counter account. Only the
        // second may be listed for the flow row added below.
        PutLine(dm, 1, {{"ItNum", Variant(1)}, {"ItAcctID", Variant(3)}, {"ItAcctCode", Variant(QStringLiteral("1002"))},
                        {"ItAcctName", Variant(QStringLiteral("银行存款"))}, {"AcctIsCashFlow", Variant(true)},
                        {"ItDebit", Variant(100)}});
        PutLine(dm, 2, {{"ItNum", Variant(2)}, {"ItAcctID", Variant(7)}, {"ItAcctCode", Variant(QStringLiteral("6602"))},
                        {"ItAcctName", Variant(QStringLiteral("管理费用"))}, {"AcctIsCashFlow", Variant(false)},
                        {"ItDebit", Variant(0)}, {"ItCredit", Variant(100)}, {"ItCreditFC", Variant(100)}});
        dm.cdsFlow.Close();
        // A condition that is never true opens the flow list empty but with its fields, ready for
        // the row added by hand.
        dm.cdsFlow.SetCommandText(QStringLiteral("WHERE 1=-1"));
        dm.cdsFlow.Open();
        dm.cdsFlow.Append();
        dm.cdsFlow.FieldByName(QStringLiteral("AcctID")).SetAsInteger(3);
        dm.cdsFlow.Post();
        // Refreshes the state of the voucher and with it the list of counter accounts, so the
        // lines and the flow row have to be in place before.
        dm.UpdateStateCode();
        ClientDataSet& rows = dm.cdsFlowToAcct;
        if (!posted) {
            EXPECT_EQ(rows.RecordCount(), 0);
            continue;
        }
        ASSERT_EQ(rows.RecordCount(), 1) << "the cash-flow account is not listed";
        rows.First();
        EXPECT_EQ(Text(rows, "AcctDesc"), QStringLiteral("2  : 6602     - 管理费用"));
        // The side comes from the amounts: the debit of 0 does not count, so the line is listed as
        // a credit of 100.
        EXPECT_EQ(Text(rows, "ItDC"), QStringLiteral("C"));
        EXPECT_EQ(Text(rows, "ItTotal"), QStringLiteral("100"));
        EXPECT_EQ(Text(rows, "ItTotalFC"), QStringLiteral("100"));
        EXPECT_EQ(dm.cdsItem.RecNo(), 1);
    }
}

// The auxiliary entry after a typed account that asks for check items:
// OK rebuilds the description, Cancel drops what the popup wrote; an
// account without check items, quantity or foreign currency opens nothing.
TEST_P(Voucher, AuxiliaryEntryAfterATypedAccount)
{
    TTestVoucherDM& dm = NewVoucher();
    QStringList titles;
    int answer = QDialog::Accepted;
    const char* deptName = "行政部";
    // Stands in for showing the dialog. Answer and department name are captured by reference, so
    // changing the variables below changes what the next popup does.
    dm.RunCheckEnterDialog = [&](TFinVCheckEnterForm& popup) {
        titles << popup.lbTitle->text();
        // The popup writes into the line itself and does not post. The open edit is what allows
        // Cancel to drop the values again.
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("DeptCode")).SetAsString(QStringLiteral("D01"));
        dm.cdsItem.FieldByName(QStringLiteral("DeptName")).SetAsString(QString::fromUtf8(deptName));
        return answer;
    };
    const auto typeCode = [&dm](const char* code) {
        Variant value(QString::fromUtf8(code));
        QString message;
        bool error = false;
        dm.AccountCodeEntered(value, message, error);
        EXPECT_FALSE(error) << message.toStdString();
    };
    typeCode("6602");
    EXPECT_EQ(titles, QStringList{QStringLiteral("记账凭证分录：6602 - 管理费用")});
    EXPECT_EQ(Text(dm.cdsItem, "ItDesc"), QStringLiteral("管理费用/行政部"));
    // The second popup writes another department and is cancelled; the name from the first one has
    // to come back.
    answer = QDialog::Rejected;
    deptName = "别的部门";
    dm.EditLineCheckItems();
    EXPECT_EQ(Text(dm.cdsItem, "DeptName"), QStringLiteral("行政部"));
    // The guard has to be restored after a cancelled popup too, or the line's events would stay in
    // the wrong state for the next entry.
    EXPECT_TRUE(dm.LineEventGuard);
    dm.cdsItem.SetRecNo(2);
    typeCode("5001");
    // The two titles are from the typed 6602 and the direct call; 5001 must not add a third.
    EXPECT_EQ(titles.size(), 2) << "no popup for a plain account";
}

// The settlement details of a line: on a system-made voucher in entry mode
// the dialog's result goes into the list and the line; in the browse mode
// the dialog shows the record and any change is dropped.
TEST_P(Voucher, SettlementDetailsOfALine)
{
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "system-made, entry mode" : "browse mode");
        TTestVoucherDM& dm = NewVoucher();
        dm.cdsEntry.FieldByName(QStringLiteral("AutoTag")).SetAsString(kept ? QStringLiteral("Y") : QStringLiteral("N"));
        dm.VoucherMode = kept ? QStringLiteral("E") : QStringLiteral("B");
        PutLine(dm, 1, {{"ItAcctID", Variant(3)}, {"PayMethod", Variant(QStringLiteral("01"))},
                        {"PayNum", Variant(QStringLiteral("NO-1"))}});
        QString shownNumber;
        // Takes the place of the dialog: it notes the number shown, changes it in the dialog's
        // data and answers OK in both passes. Whether the change is kept is therefore decided by
        // the caller alone.
        dm.RunPayInfoDialog = [&shownNumber](TShowPayInfoForm& dialog) {
            ClientDataSet& pay = *dialog.cdsPayInfo;
            shownNumber = pay.FieldByName(QStringLiteral("ChequeNo")).AsString();
            pay.Edit();
            pay.FieldByName(QStringLiteral("ChequeNo")).SetAsString(QStringLiteral("NO-2"));
            pay.Post();
            return int(QDialog::Accepted);
        };
        dm.EditLinePayInfo();
        EXPECT_EQ(shownNumber, QStringLiteral("NO-1"));
        EXPECT_EQ(Text(dm.cdsItem, "PayNum"), kept ? QStringLiteral("NO-2") : QStringLiteral("NO-1"));
        EXPECT_EQ(dm.cdsItemPayInfo.RecordCount(), kept ? 1 : 0);
        // PayID is the line's link to its settlement record. It is set exactly when a record was
        // added, so browsing leaves neither a record nor a link.
        EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("PayID")).IsNull(), !kept);
        if (kept) {
            // The record points back to its voucher through the voucher's DocEntry.
            EXPECT_EQ(Text(dm.cdsItemPayInfo, "KeepAccounts"), Text(dm.cdsEntry, "DocEntry"));
        }
    }
}

// The source document needs a level on its type; the approval tags.
TEST_P(Voucher, SourceDocumentRightAndApprovalTags)
{
    TTestVoucherDM& dm = NewVoucher();
    dm.cdsEntry.FieldByName(QStringLiteral("BaseType")).SetAsInteger(3303);
    dm.cdsEntry.FieldByName(QStringLiteral("BaseEntry")).SetAsInteger(5);
    try {
        // A refusal is an exception, so reaching the next statement is itself the failure.
        dm.OpenBaseDocument();
        ADD_FAILURE() << "opened without a right";
    } catch (const platform::Error& refusal) {
        EXPECT_EQ(refusal.Message(), QStringLiteral("没有访问参照凭证的权限！"));
    }
    dm.ApprovalHook();
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("ApproveTag")).AsBoolean());
    dm.AfterApprovalHook();   // still a draft
    EXPECT_FALSE(dm.cdsEntry.FieldByName(QStringLiteral("ApproveTag")).AsBoolean());
    // The tag has to be set once more, since the call before cleared it. With the status AC the
    // same follow-up now leaves it standing.
    dm.ApprovalHook();
    dm.cdsEntry.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
    dm.AfterApprovalHook();
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("ApproveTag")).AsBoolean());
}

// Runs every test above once for each database backend.
INSTANTIATE_TEST_SUITE_P(Backends, Voucher, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             // The text becomes part of the test name, so it has to be unique per
                             // backend and made of letters, digits and underscores only.
                             return tallytest::BackendText(backendInfo.param);
                         });
