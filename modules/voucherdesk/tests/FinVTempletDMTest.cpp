// The voucher template data module owned by a test form, on a logged-in
// shell of the in-process server: the save validation, the accounts of a
// line (typed, applied, picked, from a tax group, with their currency and
// check items, the description), one table of amount entries, and the
// template's life through the server: save between the 2102 hooks with
// the period of its date, approval, the template change and a number that
// another session took first.

#include "modules/voucherdesk/tests/VoucherTestForm.h"

#include "documents/entry/BillEntryForm.h"
#include "documents/tests/BillTestFixture.h"
#include "framework/QXDllExport.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "server/core/hooks/DocumentHooks.h"
#include "framework/common/pickers/SelAccountingForm.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QDialog>

#include <functional>
#include <gtest/gtest.h>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using platform::ClientDataSet;
using platform::Variant;

using vouchertest::TTestVTempletDM;
using vouchertest::TVTempletTestForm;
using vouchertest::LineFieldValues;

// The voucher test accounts and currencies, a quantity account in dollars,
// an account whose code holds "_", currencies at the rates 8 and 4, two
// tax codes (one on a missing account) and a template category.
class VTemplet : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        // A skip or fatal failure in the base SetUp returns only from there, so it has to be
        // tested again before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        tallytest::AccountSetDb& db = Db();
        vouchertest::AddVoucherData(db);
        // Each row feeds a particular case. 6_02 can be confused with 6602 only if "_" acts as a
        // wildcard, tax code 3 points at account 999, which is not inserted here, and c1 and d1
        // share code and name but differ in GroupID, so a category search that ignores the group
        // could take the wrong one.
        for (const char* sql : {
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, "
                 "IsCashFlow, QtyEnter, ACItemFormat) VALUES "
                 "(11, '6_02', '下划线科目', '下划线科目', NULL, 'D', 'RMB', 1, 0, 0, 0, NULL), "
                 "(12, '1406', '外币存货', '外币存货', NULL, 'D', 'USD', 1, 0, 0, 1, NULL)",
                 "INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, "
                 "LastPrcnt, AdjustTag, Active) VALUES ('GBP', 'N', 2, 8, ',0.00', '英镑', 'L', '便士', 8, 0, 1), "
                 "('CAD', 'N', 2, 4, ',0.00', '加元', 'C', '分', 4, 0, 1)",
                 "INSERT INTO T0100110 (TaxID, Tax, TaxName, TaxRate, TaxAcctID) VALUES "
                 "(2, 'VAT13', '增值税', 13, 3), (3, 'LOST', '失效税码', 6, 999)",
                 "INSERT INTO T0110100 (ID, GroupID, Code, Name, FullName, LevelCode, PLevelCode) VALUES "
                 "('c1', 21, '01', '月末', '月末结转', '01.', ''), ('d1', 10, '01', '月末', '月末区域', '00.', '')",
             })
            db.Execute(QString::fromUtf8(sql));
        // The right is granted before the new login, so the session the tests use is opened with
        // it. The draft-right test keeps the same order when it changes the right.
        env->GrantRight(2102);
        Relogin();
        UseTwoDecimals();
    }
    void TearDown() override
    {
        // The form and its module work against the environment of the base class, so they are
        // released before that is taken down.
        form.reset();
        BillEntry::TearDown();
    }
    // Direct SQL on the server's account set, past the module. The tests use it to see what was
    // really stored and to play another session.
    tallytest::AccountSetDb& Db() { return env->server.Set(QStringLiteral("demo")); }

    // A form whose module holds a new template with the line events on and
    // the entry row after the lines.
    TTestVTempletDM& NewTemplet()
    {
        // Replaces the previous form together with its module. A module reference from an earlier
        // call is dangling afterwards, so a test that calls this several times must take the new
        // reference each time.
        form.reset(TQXCustomForm::Create<TVTempletTestForm>());
        TTestVTempletDM& dm = form->DM();
        dm.NewBill();
        // This blank row is the place where the next line is typed. LineCount leaves it out: it is
        // 0 after a refused code and 1 once an account was taken.
        dm.cdsItem.Append();
        dm.cdsItem.Post();
        // True means armed. Both flags are set once the blank row is in place, and many tests
        // check that a call leaves them on again.
        dm.FieldGuard = true;
        dm.LineEventGuard = true;
        return dm;
    }
    static void PutLine(TTestVTempletDM& dm, int n, LineFieldValues values) { vouchertest::PutTestLine(dm, n, values); }
    static void PutRmbLine(TTestVTempletDM& dm, int n, LineFieldValues values = {}) { vouchertest::PutTestRmbLine(dm, n, values); }
    static void PutUsdLine(TTestVTempletDM& dm, int n) { vouchertest::PutTestUsdLine(dm, n); }
    static QString Text(const ClientDataSet& ds, const char* field) { return vouchertest::FieldText(ds, field); }
    // The account row of an id, in the module's scratch dataset.
    ClientDataSet& Account(int id)
    {
        // One dataset is shared by all calls, so the returned row is valid only until the next
        // call. It is closed before the provider and the command change, and opened to fetch the
        // new row. An id that does not exist leaves it empty.
        ClientDataSet& list = form->DM().cdsPublic;
        list.Close();
        list.SetProviderName(QStringLiteral("QX_BMListAccounting"));
        list.SetCommandText(QStringLiteral("WHERE AcctID = %1").arg(id));
        list.Open();
        return list;
    }
    // A typed account code; the refusal text, empty when it was taken.
    static QString Typed(TTestVTempletDM& dm, const QString& text)
    {
        Variant value(text);
        // The error flag and the message must agree: a refusal always has a text, and a taken code
        // has none. Callers can therefore test the returned text alone.
        QString message;
        bool error = false;
        dm.SetLineAccountCode(value, message, error);
        EXPECT_EQ(error, !message.isEmpty());
        return message;
    }
    QString StoredText(const QString& sql) { return Db().Value(sql).ToString(); }

    // Owns the module too, so references from DM() end when this pointer is reset.
    std::unique_ptr<TVTempletTestForm> form;
};

} // namespace

// Validate walks the lines in order and stops at the first bad one; the
// sums agree at the stored 6 decimals or the template is refused.
TEST_P(VTemplet, ValidationOfTheLinesAndTheBalance)
{
    // The type "01" is the percentage template and "02" the recurring one. An empty message does
    // not mean valid: several refusals leave the check text empty, so valid is checked on its own.
    struct Case {
        const char* name;
        const char* docType;
        std::function<void(TTestVTempletDM&)> lines;
        bool valid;
        const char* message;   // the module's check text
        const char* sums;      // DocDebit/DocCredit when valid
    };
    const auto explained = [](TTestVTempletDM& dm) { PutLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("计提"))}}); };
    const std::vector<Case> cases = {
        {"balanced", "02",
         [&](TTestVTempletDM& dm) {
             PutRmbLine(dm, 1, {{"ItDebit", Variant(150)}});
             explained(dm);
             PutRmbLine(dm, 2, {{"ItCredit", Variant(150)}});
         },
         true, "", "150/150"},
        {"0.1 + 0.2 against 0.3", "02",
         [&](TTestVTempletDM& dm) {
             // As binary doubles 0.1 + 0.2 is 0.30000000000000004 and differs from 0.3. At 6
             // decimals both sides are 0.300000, so the template is balanced.
             PutRmbLine(dm, 1, {{"ItDebit", Variant(0.1)}});
             explained(dm);
             PutRmbLine(dm, 2, {{"ItDebit", Variant(0.2)}});
             PutRmbLine(dm, 3, {{"ItCredit", Variant(0.3)}});
         },
         true, "", "0.3/0.3"},
        {"a difference of 0.01", "02",
         [&](TTestVTempletDM& dm) {
             // The gap of 0.01 is far above the sixth decimal. This is the one case of the table
             // whose refusal has a check text.
             PutRmbLine(dm, 1, {{"ItDebit", Variant(100)}});
             explained(dm);
             PutRmbLine(dm, 2, {{"ItCredit", Variant(99.99)}});
         },
         false, "模板借贷不平衡，不能保存。", ""},
        {"a zero line of a percentage template", "01",
         [&](TTestVTempletDM& dm) {
             PutRmbLine(dm, 1, {{"ItDebit", Variant(40)}});
             explained(dm);
             PutRmbLine(dm, 2);
             PutRmbLine(dm, 3, {{"ItCredit", Variant(40)}});
         },
         false, "", ""},
        {"the same zero line of a recurring template", "02",
         [&](TTestVTempletDM& dm) {
             // Same lines as before with only the type changed, which shows that the zero-amount
             // rule depends on DocType.
             PutRmbLine(dm, 1, {{"ItDebit", Variant(40)}});
             explained(dm);
             PutRmbLine(dm, 2);
             PutRmbLine(dm, 3, {{"ItCredit", Variant(40)}});
         },
         true, "", "40/40"},
        {"a bank line without a payment method", "02",
         [&](TTestVTempletDM& dm) {
             // The amounts balance at 10, leaving the bank flag without a payment method as the
             // only reason to refuse.
             PutRmbLine(dm, 1, {{"ItDebit", Variant(10)}});
             explained(dm);
             PutRmbLine(dm, 2, {{"ItCredit", Variant(10)}, {"AcctIsBank", Variant(true)}});
         },
         false, "", ""},
        {"line 1 without an explanation", "02",
         [&](TTestVTempletDM& dm) {
             PutRmbLine(dm, 1, {{"ItDebit", Variant(10)}});
             PutRmbLine(dm, 2, {{"ItCredit", Variant(10)}, {"ItExplanation", Variant(QStringLiteral("后"))}});
         },
         false, "", ""},
        {"a line without an account", "02",
         [&](TTestVTempletDM& dm) {
             // An account id of -1 counts as no account. The line is written with the plain filler
             // so that no other account gets in.
             PutRmbLine(dm, 1, {{"ItDebit", Variant(10)}});
             explained(dm);
             PutLine(dm, 2, {{"ItCredit", Variant(10)}, {"ItAcctID", Variant(-1)}});
         },
         false, "", ""},
        {"no lines", "02", [](TTestVTempletDM&) {}, true, "", "0/0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh template per case, so neither lines nor check texts carry over.
        TTestVTempletDM& dm = NewTemplet();
        dm.cdsEntry.FieldByName(QStringLiteral("DocType")).SetAsString(QLatin1String(c.docType));
        c.lines(dm);
        EXPECT_EQ(dm.Validate(), c.valid);
        EXPECT_EQ(dm.CheckErrorText(), QString::fromUtf8(c.message));
        if (c.valid) {
            // Going through Decimal compares numbers and not their stored form, so trailing zeros
            // of a field do not matter.
            const auto sum = [&dm](const char* f) {
                return platform::Decimal::FromVariant(dm.cdsEntry.FieldByName(QLatin1String(f)).Value()).ToString();
            };
            // Validate also writes the sums into the header: lines of 0.1 and 0.2 against 0.3
            // leave 0.3/0.3, and a template without lines leaves 0/0.
            EXPECT_EQ(sum("DocDebit") + u'/' + sum("DocCredit"), QString::fromUtf8(c.sums));
        }
    }
    // The refused line stays current.
    TTestVTempletDM& dm = NewTemplet();
    PutRmbLine(dm, 1, {{"ItDebit", Variant(10)}, {"ItExplanation", Variant(QStringLiteral("一"))}});
    PutRmbLine(dm, 2, {{"ItCredit", Variant(4)}, {"AcctIsBank", Variant(true)}});
    PutRmbLine(dm, 3, {{"ItCredit", Variant(6)}});
    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.cdsItem.RecNo(), 2);
}

// Typed account codes: leaf accounts by code, help code or full name, the
// lowest code first; quotes, "%" and "_" are plain characters.
TEST_P(VTemplet, TypedAccountCodes)
{
    struct Case {
        const char* typed;
        const char* result;   // the line's account code, or the refusal
        bool refused;
    };
    // 1001 is a summary account, so the search goes on to its leaf 100101. As a pattern, 6_0 would
    // also fit 6602, and 1%1 would fit 100101; the results show that neither is read as one. The
    // text with a quote and OR must simply find nothing.
    const Case cases[] = {
        {"1001", "100101", false},          // 1001 itself is a summary account
        {"YHC", "1002", false},              // a help code
        {"人民币结算", "5001", false},      // inside a full name
        {"9'", "9'01", false},               // a quote
        {"6_0", "6_02", false},              // "_" is no wildcard: not 6602
        {"%", "未找到指定科目编号记录！", true},
        {"1%1", "未找到指定科目编号记录！", true},
        {"x' OR 1=1 --", "未找到指定科目编号记录！", true},
        {"", "科目编号不能为空！", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TTestVTempletDM& dm = NewTemplet();
        const QString message = Typed(dm, QString::fromUtf8(c.typed));
        if (c.refused) {
            EXPECT_EQ(message, QString::fromUtf8(c.result));
            // A refused code must leave the blank row as it was, so no half-filled line remains.
            EXPECT_EQ(dm.LineCount(), 0);
        } else {
            EXPECT_EQ(message, QString());
            EXPECT_EQ(Text(dm.cdsItem, "ItAcctCode"), QString::fromUtf8(c.result));
            EXPECT_EQ(dm.LineCount(), 1) << "the entry row became a line";
        }
        // Holds after a refusal as well as after success: the field handlers are armed again on
        // both ways out.
        EXPECT_TRUE(dm.FieldGuard);
    }
    // The line's own account again changes nothing.
    TTestVTempletDM& dm = NewTemplet();
    EXPECT_EQ(Typed(dm, QStringLiteral("6602")), QString());
    // A description and an amount are written by hand between the two entries, so applying the
    // account a second time would show: it would rebuild ItDesc from the account name.
    PutLine(dm, 1, {{"ItDesc", Variant(QStringLiteral("手写说明"))}, {"ItDebit", Variant(5)}});
    EXPECT_EQ(Typed(dm, QStringLiteral("6602")), QString());
    EXPECT_EQ(Text(dm.cdsItem, "ItDesc"), QStringLiteral("手写说明"));
    EXPECT_EQ(Text(dm.cdsItem, "ItDebit"), QStringLiteral("5"));
}

// What an account brings into a line and what it clears.
TEST_P(VTemplet, AccountAppliedToALine)
{
    {
        SCOPED_TRACE("check items: D kept, E cleared; the explanation and amount stay");
        TTestVTempletDM& dm = NewTemplet();
        // The line starts on account 6 with both a department and an employee, so one change of
        // account can show what is kept and what is dropped.
        PutRmbLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("办公费"))}, {"ItDebit", Variant(30)},
                           {"DeptID", Variant(5)}, {"DeptCode", Variant(QStringLiteral("D01"))},
                           {"DeptName", Variant(QStringLiteral("行政部"))}, {"EmpID", Variant(9)},
                           {"EmpCode", Variant(QStringLiteral("E09"))}, {"EmpName", Variant(QStringLiteral("张三"))},
                           {"OGCode", Variant(QStringLiteral("OG1"))}, {"ItAcctID", Variant(6)}});
        // The format of account 7 names D only. The department stays, and the employee loses id,
        // code and name together. OGCode is not named by the format and is kept all the same.
        dm.ApplyAccountToLine(Account(7));   // [D:Y]
        EXPECT_EQ(Text(dm.cdsItem, "ItAcctCode"), QStringLiteral("6602"));
        EXPECT_EQ(Text(dm.cdsItem, "DeptCode"), QStringLiteral("D01"));
        for (const char* f : {"EmpID", "EmpCode", "EmpName"})
            EXPECT_EQ(Text(dm.cdsItem, f), QStringLiteral("<null>")) << f;
        EXPECT_EQ(Text(dm.cdsItem, "OGCode"), QStringLiteral("OG1"));
        EXPECT_EQ(Text(dm.cdsItem, "ItExplanation"), QStringLiteral("办公费"));
        EXPECT_EQ(Text(dm.cdsItem, "ItDebit"), QStringLiteral("30"));
    }
    {
        SCOPED_TRACE("a bank account keeps no date of its own; a plain one drops the settlement");
        TTestVTempletDM& dm = NewTemplet();
        PutRmbLine(dm, 1, {{"PayMethod", Variant(QStringLiteral("转账"))}, {"PayNum", Variant(QStringLiteral("7"))}});
        // Moving to a bank account keeps the payment method but fills in no payment date. Moving
        // on to account 7, which is no bank account, clears the method.
        dm.ApplyAccountToLine(Account(3));
        EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("AcctIsBank")).AsBoolean());
        EXPECT_EQ(Text(dm.cdsItem, "PayMethod"), QStringLiteral("转账"));
        EXPECT_EQ(Text(dm.cdsItem, "PayDate"), QStringLiteral("<null>"));
        dm.ApplyAccountToLine(Account(7));
        EXPECT_EQ(Text(dm.cdsItem, "PayMethod"), QStringLiteral("<null>"));
    }
    {
        SCOPED_TRACE("dollars to an ALLCUR account, then to a SYSCUR account");
        TTestVTempletDM& dm = NewTemplet();
        PutUsdLine(dm, 1);
        // At the dollar rate of 6.5 a debit of 650 is 100 in the line currency. The ALLCUR account
        // accepts any currency, so all three values stay.
        dm.SetLineDebit(Variant(650));
        dm.ApplyAccountToLine(Account(5));
        EXPECT_EQ(Text(dm.cdsItem, "ItCur"), QStringLiteral("USD"));
        EXPECT_EQ(Text(dm.cdsItem, "ExchRate"), QStringLiteral("6.5"));
        EXPECT_EQ(Text(dm.cdsItem, "ItTotalFC"), QStringLiteral("100"));
        // SYSCUR forces the line back to RMB at rate 1. The local 650 is the fixed value and the
        // line-currency amount follows it, from 100 to 650.
        dm.ApplyAccountToLine(Account(2));
        EXPECT_EQ(Text(dm.cdsItem, "ItCur"), QStringLiteral("RMB"));
        EXPECT_EQ(Text(dm.cdsItem, "ExchRate"), QStringLiteral("1"));
        EXPECT_EQ(Text(dm.cdsItem, "ItDebitFC"), QStringLiteral("650"));
        EXPECT_EQ(Text(dm.cdsItem, "ItTotalFC"), QStringLiteral("650"));
        EXPECT_EQ(Text(dm.cdsItem, "ItDebit"), QStringLiteral("650"));
    }
    {
        SCOPED_TRACE("to a dollar account with a quantity: Price = ItTotalFC / Qty at the line's decimals");
        TTestVTempletDM& dm = NewTemplet();
        // The local 130 stays fixed: 130 / 6.5 is 20 dollars, and 20 / 3 is 6.666..., stored as
        // 6.67 at 2 decimals. The quantity 3 is kept and the old price 43.33 is replaced.
        PutRmbLine(dm, 1, {{"ItDebit", Variant(130)}, {"Qty", Variant(3)}, {"Price", Variant(43.33)}});
        dm.ApplyAccountToLine(Account(12));
        EXPECT_EQ(Text(dm.cdsItem, "ItCur"), QStringLiteral("USD"));
        EXPECT_EQ(Text(dm.cdsItem, "ItTotalFC"), QStringLiteral("20"));
        EXPECT_EQ(Text(dm.cdsItem, "Price"), QStringLiteral("6.67"));
        EXPECT_EQ(Text(dm.cdsItem, "Qty"), QStringLiteral("3"));
    }
    for (const bool withCode : {false, true}) {
        SCOPED_TRACE(withCode ? "IncludeAcctCode on" : "IncludeAcctCode off");
        // The setting lives in a dataset shared by the whole session, not in the template, so it
        // is written before the template of this round is made.
        ClientDataSet& init = *QXDllExport::SysInitInfoData;
        init.Edit();
        init.FieldByName(QStringLiteral("IncludeAcctCode")).SetAsBoolean(withCode);
        init.Post();
        TTestVTempletDM& dm = NewTemplet();
        PutLine(dm, 1, {{"DeptID", Variant(5)}, {"DeptCode", Variant(QStringLiteral("D01"))},
                        {"DeptName", Variant(QStringLiteral("行政部"))}});
        // The description joins the account name and the names of the check items with "/". With
        // the setting on, each part is preceded by its code, as in 6602 - 管理费用.
        dm.ApplyAccountToLine(Account(7));
        EXPECT_EQ(Text(dm.cdsItem, "ItDesc"),
                  withCode ? QStringLiteral("6602 - 管理费用/D01 - 行政部") : QStringLiteral("管理费用/行政部"));
        // Setting the OG code builds the description again, with the new part at the end.
        dm.SetLineOGCode(QStringLiteral("OG1"), QStringLiteral("华东事业部"));
        EXPECT_EQ(Text(dm.cdsItem, "ItDesc"), withCode ? QStringLiteral("6602 - 管理费用/D01 - 行政部/OG1 - 华东事业部")
                                                       : QStringLiteral("管理费用/行政部/华东事业部"));
        // An empty code clears the name too, even though a name is passed along with it.
        dm.SetLineOGCode(QString(), QStringLiteral("无"));
        EXPECT_EQ(Text(dm.cdsItem, "OGName"), QStringLiteral("<null>"));
    }
}

// Accounts picked several at once and the account of a tax group.
TEST_P(VTemplet, PickedAccountsAndTaxGroups)
{
    {
        SCOPED_TRACE("three entry accounts and one parent");
        TTestVTempletDM& dm = NewTemplet();
        ClientDataSet list;
        list.SetRemoteServer(QXDllExport::AppServer);
        list.SetProviderName(QStringLiteral("QX_BMListAccounting"));
        list.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY AcctCode"));
        list.Open();
        // The blank row is made current first, because the picked accounts are added from the
        // current line on.
        dm.cdsItem.SetRecNo(1);
        dm.TakePickedAccounts(list, {3, 1, 10, 7});
        ASSERT_EQ(dm.LineCount(), 3);
        EXPECT_EQ(dm.cdsItem.RecNo(), 1);
        QStringList codes;
        for (int row = 1; row <= 3; ++row) {
            dm.cdsItem.SetRecNo(row);
            codes << Text(dm.cdsItem, "ItAcctCode");
        }
        EXPECT_EQ(codes, (QStringList{"1002", "5001", "6602"}));
        // BatchPicking is on only while the lines are being added. If it stayed on, or the line
        // events stayed off, later typing would not be handled as usual.
        EXPECT_FALSE(dm.BatchPicking);
        EXPECT_TRUE(dm.LineEventGuard);
    }
    {
        SCOPED_TRACE("the picker: Cancel adds nothing; OK with every row adds the entry accounts");
        TTestVTempletDM& dm = NewTemplet();
        // The callback stands in for running the dialog and returns its result code, so the picker
        // can be tested without a user.
        dm.RunAccountPicker = [](TSelAccountingForm&) { return int(QDialog::Rejected); };
        dm.PickAccounts();
        EXPECT_EQ(dm.LineCount(), 0);
        dm.RunAccountPicker = [](TSelAccountingForm& picker) {
            EXPECT_TRUE(picker.tvData->MultiSelect());
            // The rows have to be loaded before they can be selected; SelectAllRows on an empty
            // grid would pick nothing.
            picker.LoadData(false);
            picker.tvData->SelectAllRows();
            return int(QDialog::Accepted);
        };
        dm.PickAccounts();
        // Every row is selected, parents included, yet only accounts with IsNode = 1 may become
        // lines, so the expected number is counted in the database. The check for more than 3
        // keeps a nearly empty account table from passing.
        const int leaves = Db().Value(QStringLiteral("SELECT COUNT(*) FROM T0102010 WHERE IsNode = 1")).ToInt();
        EXPECT_EQ(dm.LineCount(), leaves);
        EXPECT_GT(leaves, 3);
    }
    TTestVTempletDM& dm = NewTemplet();
    ASSERT_TRUE(dm.cdsTax.Locate(QStringLiteral("TaxID"), Variant(0))) << "the blank group";
    PutRmbLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("进项税"))}, {"ItDebit", Variant(13)}});
    // Tax code 2 names account 3, whose code is 1002. The account of the line is replaced through
    // the group, while the explanation typed before stays.
    dm.SetLineTax(Variant(2));
    EXPECT_EQ(Text(dm.cdsItem, "ItAcctCode"), QStringLiteral("1002"));
    EXPECT_EQ(Text(dm.cdsItem, "TaxID"), QStringLiteral("2"));
    EXPECT_EQ(Text(dm.cdsItem, "ItExplanation"), QStringLiteral("进项税"));
    // A group whose account is gone is recorded, the account stays.
    dm.SetLineTax(Variant(3));
    EXPECT_EQ(Text(dm.cdsItem, "ItAcctCode"), QStringLiteral("1002"));
    EXPECT_EQ(Text(dm.cdsItem, "TaxID"), QStringLiteral("3"));
    // An empty value removes the group but not the account that the group brought in.
    dm.SetLineTax(Variant());
    EXPECT_EQ(Text(dm.cdsItem, "TaxID"), QStringLiteral("<null>"));
    EXPECT_EQ(Text(dm.cdsItem, "ItAcctCode"), QStringLiteral("1002"));
    EXPECT_TRUE(dm.FieldGuard);
}

// One table of entries and the line they leave (amounts at 2 decimals).
TEST_P(VTemplet, LineAmountsCurrencyAndBalancing)
{
    struct FieldExpect {
        const char* field;
        const char* text;   // "<null>" for an empty field
    };
    // The steps run on a fresh template, and the expected texts are read from the line that is
    // current when they end.
    struct Case {
        const char* name;
        std::function<void(TTestVTempletDM&)> steps;
        std::vector<FieldExpect> expect;
    };
    // A line of 12 with the rate 8 written directly, so the currency cases begin from known
    // numbers.
    const auto gbpLine = [](TTestVTempletDM& dm) {
        PutLine(dm, 1, {{"ItAcctID", Variant(12)}, {"AcctDC", Variant(QStringLiteral("D"))},
                        {"ItCur", Variant(QStringLiteral("GBP"))}, {"ExchRate", Variant(8)}, {"DeciDigit", Variant(2)}});
    };
    const std::vector<Case> cases = {
        {"a debit on a credit line is ignored",
         [](TTestVTempletDM& dm) {
             // A line has one side only. Once the credit holds 50, a debit of 80 is dropped and
             // does not replace it.
             PutRmbLine(dm, 1);
             dm.SetLineCredit(Variant(50));
             dm.SetLineDebit(Variant(80));
         },
         {{"ItDebit", "<null>"}, {"ItCredit", "50"}, {"ItCreditFC", "50"}, {"ItTotalFC", "50"}, {"ItDebitFC", "<null>"}}},
        {"rate 1 and 100 in the line currency on a debit-side account",
         [](TTestVTempletDM& dm) {
             // Only the line-currency amount is given. CalcLineAmounts multiplies by the rate, 100
             // x 1, and takes the side from the account, so the debit is filled.
             PutRmbLine(dm, 1, {{"ItTotalFC", Variant(100)}});
             dm.CalcLineAmounts();
         },
         {{"ItDebit", "100"}, {"ItDebitFC", "100"}, {"ItCredit", "<null>"}, {"ItDC", "<null>"}}},
        {"Qty -2 with 50 in the line currency",
         [](TTestVTempletDM& dm) {
             // The quantity takes the sign of the amount: -2 against 50 becomes 2, and 50 / 2
             // gives the price 25. The entry is corrected here, whereas the line popup refuses a
             // quantity against the amount's side.
             PutRmbLine(dm, 1);
             dm.SetLineTotalFC(Variant(50));
             dm.SetLineQty(Variant(-2));
         },
         {{"Qty", "2"}, {"Price", "25"}, {"ItDebit", "50"}}},
        {"then a price of -5: 5, and the quantity follows",
         [](TTestVTempletDM& dm) {
             // The price loses its sign and the amount stays fixed, so the quantity moves from 2
             // to 50 / 5 = 10.
             PutRmbLine(dm, 1);
             dm.SetLineTotalFC(Variant(50));
             dm.SetLineQty(Variant(-2));
             dm.SetLinePrice(Variant(-5));
         },
         {{"Price", "5"}, {"Qty", "10"}, {"ItTotalFC", "50"}}},
        {"the price takes the line currency's decimals",
         [](TTestVTempletDM& dm) {
             // 100 / 3 is rounded to 33.33, but the amount is not worked out again from it, which
             // would give 99.99.
             PutRmbLine(dm, 1, {{"Qty", Variant(3)}});
             dm.SetLineDebit(Variant(100));
         },
         {{"Price", "33.33"}, {"ItTotalFC", "100"}}},
        {"quantity x price is kept exact, the local amount rounded",
         [](TTestVTempletDM& dm) {
             // 3 x 1.005 is 3.015 and stays unrounded in the line currency. Only the local amount
             // goes to 2 decimals, and the half is rounded up to 3.02.
             PutRmbLine(dm, 1, {{"Price", Variant(1.005)}});
             dm.SetLineQty(Variant(3));
         },
         {{"ItTotalFC", "3.015"}, {"ItDebit", "3.02"}}},
        {"clearing the line-currency amount of a dollar line keeps its local amount",
         [](TTestVTempletDM& dm) {
             // In a foreign currency the local amount stands on its own, so only the line-currency
             // fields are emptied and the debit of 650 remains.
             PutUsdLine(dm, 1);
             dm.SetLineDebit(Variant(650));
             dm.SetLineTotalFC(Variant());
         },
         {{"ItDebit", "650"}, {"ItTotalFC", "<null>"}, {"ItDebitFC", "<null>"}}},
        {"clearing it on a local line brings it back from the local amount",
         [](TTestVTempletDM& dm) {
             // Zero counts as clearing. On a local line both amounts must be equal, so the 80 is
             // copied back from the debit.
             PutRmbLine(dm, 1);
             dm.SetLineDebit(Variant(80));
             dm.SetLineTotalFC(Variant(0));
         },
         {{"ItDebit", "80"}, {"ItTotalFC", "80"}, {"ItDebitFC", "80"}}},
        {"balance against debit 300 and credit 100: credit 200",
         [](TTestVTempletDM& dm) {
             // The other lines hold 300 debit and 100 credit, so 200 is missing on the credit
             // side.
             PutRmbLine(dm, 1, {{"ItDebit", Variant(300)}});
             PutRmbLine(dm, 2, {{"ItCredit", Variant(100)}});
             PutRmbLine(dm, 3);
             dm.BalanceLine(QString(), true);
         },
         {{"ItCredit", "200"}, {"ItDebit", "<null>"}, {"ItCreditFC", "200"}, {"ItTotalFC", "200"}}},
        {"the same on the debit side: debit -200",
         [](TTestVTempletDM& dm) {
             // The forced side gives 100 - 300 = -200. The line's own credit of 7 is left out of
             // the sums, otherwise the result would be -193, and it is cleared since a line has
             // one side only.
             PutRmbLine(dm, 1, {{"ItDebit", Variant(300)}});
             PutRmbLine(dm, 2, {{"ItCredit", Variant(100)}});
             PutRmbLine(dm, 3, {{"ItCredit", Variant(7)}});
             dm.BalanceLine(QStringLiteral("D"), true);
         },
         {{"ItDebit", "-200"}, {"ItCredit", "<null>"}, {"ItDebitFC", "-200"}}},
        {"a debit of -50 alone: credit -50",
         [](TTestVTempletDM& dm) {
             // The sign is kept: a debit of -50 is met by a credit of -50 and not by a debit of
             // 50.
             PutRmbLine(dm, 1, {{"ItDebit", Variant(-50)}});
             PutRmbLine(dm, 2);
             dm.BalanceLine(QString(), true);
         },
         {{"ItCredit", "-50"}, {"ItDebit", "<null>"}}},
        {"a balanced line with a quantity gets its price",
         [](TTestVTempletDM& dm) {
             // The missing 120 goes to the debit side. With a quantity of 8 on the line, the price
             // follows as 120 / 8 = 15.
             PutRmbLine(dm, 1, {{"ItCredit", Variant(120)}});
             PutRmbLine(dm, 2, {{"Qty", Variant(8)}});
             dm.BalanceLine(QString(), false);
         },
         {{"ItDebit", "120"}, {"ItTotalFC", "120"}, {"Price", "15"}, {"Qty", "8"}}},
        {"rate 8 to rate 4 doubles the line amount and the price, the local amount stays",
         [&](TTestVTempletDM& dm) {
             // 10 at the rate 8 is 80 in local money, and the price is 10 / 2 = 5. At the rate 4
             // the same 80 is 20 in the line currency, so the price becomes 20 / 2 = 10.
             gbpLine(dm);
             dm.SetLineTotalFC(Variant(10));
             dm.SetLineQty(Variant(2));
             dm.OpenCurrency(QStringLiteral("CAD"));
             dm.SetLineCurrency(QStringLiteral("CAD"));
         },
         {{"ItCur", "CAD"}, {"ExchRate", "4"}, {"ItTotalFC", "20"}, {"Price", "10"}, {"ItDebit", "80"}, {"Qty", "2"}}},
        {"a new rate recomputes the local amount; an empty rate is 1",
         [&](TTestVTempletDM& dm) {
             // Here the line-currency amount is the fixed one: 10 x 7.5 = 75. A change of currency
             // works the other way round and keeps the local amount.
             gbpLine(dm);
             dm.SetLineTotalFC(Variant(10));
             dm.SetLineExchRate(Variant(7.5));
         },
         {{"ItDebit", "75"}, {"ItTotalFC", "10"}}},
        {"an empty rate counts as 1",
         [&](TTestVTempletDM& dm) {
             // 10 x 1 = 10, down from 80 at the rate 8. An empty rate is stored as 1, so the
             // amount is never multiplied by nothing.
             gbpLine(dm);
             dm.SetLineTotalFC(Variant(10));
             dm.SetLineExchRate(Variant());
         },
         {{"ExchRate", "1"}, {"ItDebit", "10"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTestVTempletDM& dm = NewTemplet();
        c.steps(dm);
        for (const FieldExpect& e : c.expect)
            EXPECT_EQ(Text(dm.cdsItem, e.field), QString::fromUtf8(e.text)) << e.field;
        // The line's invariants: one side, the line-currency amount on the
        // local amount's side, a positive or empty price, the quantity with
        // the sign of the line-currency amount.
        const auto value = [&dm](const char* f) {
            return platform::Decimal::FromVariant(dm.cdsItem.FieldByName(QLatin1String(f)).Value());
        };
        const auto empty = [&dm](const char* f) { return dm.cdsItem.FieldByName(QLatin1String(f)).IsNull(); };
        EXPECT_TRUE(empty("ItDebit") || empty("ItCredit"));
        if (!empty("ItTotalFC")) {
            // With the debit empty the credit side is taken, so the line-currency amount has to
            // sit in the field that matches the filled local one.
            const char* side = !empty("ItDebit") ? "ItDebitFC" : "ItCreditFC";
            EXPECT_EQ(value(side).ToString(), value("ItTotalFC").ToString()) << side;
            if (!empty("Qty")) {
                // Holds for negative amounts as well, since it compares signs and does not ask for
                // a positive quantity.
                EXPECT_EQ(value("Qty").Sign(), value("ItTotalFC").Sign());
            }
        }
        EXPECT_TRUE(empty("Price") || value("Price").Sign() > 0);
        EXPECT_TRUE(dm.FieldGuard) << "the handlers are armed again";
        EXPECT_TRUE(dm.LineEventGuard) << "line-change handling is restored";
    }
    // No balance on a line without an account unless forced.
    TTestVTempletDM& dm = NewTemplet();
    PutRmbLine(dm, 1, {{"ItDebit", Variant(10)}});
    // This line has an explanation but no account, so the first BalanceLine must leave it alone.
    // With ForceBalance set the same call fills in the missing credit of 10.
    PutLine(dm, 2, {{"ItExplanation", Variant(QStringLiteral("差额"))}});
    dm.BalanceLine(QString(), true);
    EXPECT_EQ(Text(dm.cdsItem, "ItCredit"), QStringLiteral("<null>"));
    dm.ForceBalance = true;
    dm.BalanceLine(QString(), true);
    EXPECT_EQ(Text(dm.cdsItem, "ItCredit"), QStringLiteral("10"));
}

// A new template's defaults, its category and its source document.
TEST_P(VTemplet, NewTemplateAndItsCategory)
{
    TTestVTempletDM& dm = NewTemplet();
    const ClientDataSet& e = dm.cdsEntry;
    EXPECT_EQ(Text(e, "DocCur"), QXDllExport::SysValues.SysCur);
    EXPECT_EQ(Text(e, "DocRate"), QStringLiteral("1"));
    EXPECT_EQ(Text(e, "AutoTag"), QStringLiteral("N"));
    EXPECT_TRUE(e.FieldByName(QStringLiteral("SelectTag")).AsBoolean());
    for (const char* tag : {"ApproveTag", "CheckTag", "DueTag", "Reverse", "AdjustmentTran", "FixedExRate"})
        EXPECT_FALSE(e.FieldByName(QLatin1String(tag)).AsBoolean()) << tag;
    EXPECT_EQ(e.FieldByName(QStringLiteral("TaxDate")).AsDateTime().Date(), QDate(2026, 3, 5));
    EXPECT_EQ(Text(e, "AccesCount"), QStringLiteral("0"));
    EXPECT_EQ(Text(e, "DocStatus"), QStringLiteral("CG"));
    // State 1 goes with the status CG of a new template; approval later moves it to 3 and AC.
    EXPECT_EQ(dm.StateCode(), 1);

    QString message;
    bool error = false;
    // The category tree only (a district of the same name is not one).
    dm.SetTempletCategory(Variant(QStringLiteral("月末")), message, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(Text(e, "VTempletID"), QStringLiteral("c1"));
    EXPECT_EQ(Text(e, "VTempletFullName"), QStringLiteral("月末结转"));
    EXPECT_EQ(Text(e, "VLevelCode"), QStringLiteral("01."));
    // 区域 occurs only in the full name of the district row, "月%" would match as a pattern, and the
    // last text would match every row if its quotes took effect. All three must be refused, and
    // the category chosen before must survive.
    for (const char* typed : {"区域", "月%", "x' OR '1'='1"}) {
        message.clear();
        error = false;
        dm.SetTempletCategory(Variant(QString::fromUtf8(typed)), message, error);
        EXPECT_TRUE(error) << typed;
        EXPECT_EQ(message, QStringLiteral("输入模板分类无效！")) << typed;
        EXPECT_EQ(Text(e, "VTempletID"), QStringLiteral("c1")) << "the category stays";
    }
    // An empty text is allowed and clears all five category fields together, so no name is left
    // without its id.
    dm.SetTempletCategory(Variant(QString()), message, error);
    for (const char* f : {"VTempletID", "VTempletCode", "VTempletName", "VTempletFullName", "VLevelCode"})
        EXPECT_EQ(Text(e, f), QStringLiteral("<null>")) << f;

    // The source document named by the header.
    env->frame.calls.clear();
    Variant opened;
    // The callback writes to a local variable by reference. It is therefore taken off again at the
    // end of the test, before that variable goes away.
    env->frame.openModule = [&opened](const QString&, int, const QString&, const QString&, const Variant& value) {
        opened = value;
        return 1;
    };
    // The header names no source document yet, so this call must open nothing. The check below
    // expects exactly one OpenModule call, the one made after BaseType and BaseEntry are set.
    dm.OpenBaseDocument();
    dm.cdsEntry.FieldByName(QStringLiteral("BaseType")).SetAsInteger(2101);
    dm.cdsEntry.FieldByName(QStringLiteral("BaseEntry")).SetAsInteger(5);
    dm.OpenBaseDocument();
    EXPECT_EQ(env->frame.calls.filter(QStringLiteral("OpenModule")),
              QStringList{QStringLiteral("OpenModule FAVC %1 O DocEntry").arg(form->Handle())});
    EXPECT_EQ(opened.ToInt(), 5);
    env->frame.openModule = nullptr;
}

// A template's life through the server: saved between the 2102 hooks with
// the period that holds its date, approved, changed by a full-right user
// and saved under the change; a reload ends a change; a draft-right user
// cannot start one.
TEST_P(VTemplet, SaveApproveAndTemplateChange)
{
    billtest::Warnings warnings;
    // The 2102 hooks around each save, as the server calls them.
    QStringList hooks;
    QString refusal;
    // The handlers stay registered for the life of this object and write to hooks and refusal by
    // reference, so both are declared before it and outlive it.
    const DocumentHooks::ScopedHandlers handlers(
        TFinVTempletDM::ObjectType,
        [&](platform::sql::Connection&, const DocumentHooks::DocumentArgs&, QString& errorText) {
            hooks << QStringLiteral("before");
            if (!refusal.isEmpty())
                errorText = refusal;
        },
        [&](platform::sql::Connection&, const DocumentHooks::DocumentArgs&, QString&) { hooks << QStringLiteral("after"); });
    TTestVTempletDM& dm = NewTemplet();
    // A date in May, so the stored PeriodID must come out as 5.
    dm.cdsEntry.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 5, 20)));
    dm.cdsEntry.FieldByName(QStringLiteral("TempletDesc")).SetAsString(QStringLiteral("月末计提"));
    dm.cdsItem.SetRecNo(1);
    ASSERT_EQ(Typed(dm, QStringLiteral("6602")), QString());
    PutLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("计提费用"))}});
    dm.SetLineDebit(Variant(0.1));
    // Taking the account on row 1 turned the blank row into a line and left a new blank row behind
    // it, so row 2 exists and can be typed into.
    dm.cdsItem.SetRecNo(2);
    ASSERT_EQ(Typed(dm, QStringLiteral("6602")), QString());
    dm.SetLineDebit(Variant(0.2));
    dm.cdsItem.SetRecNo(3);
    ASSERT_EQ(Typed(dm, QStringLiteral("2202")), QString());
    // Balances the debits 0.1 + 0.2, the sum that is not exact in binary floating point.
    dm.SetLineCredit(Variant(0.3));
    ASSERT_EQ(dm.LineCount(), 3);
    ASSERT_TRUE(dm.CanSave()) << dm.CheckErrorText().toStdString();
    // A refusing hook fails the save with its text and stores nothing.
    refusal = QStringLiteral("模板被拒绝");
    // The before hook runs inside the save and its text ends it. The count of stored headers must
    // then be 0, so nothing written earlier in that save may remain.
    EXPECT_FALSE(dm.SaveBill());
    EXPECT_TRUE(dm.MessageText().contains(refusal)) << dm.MessageText().toStdString();
    EXPECT_EQ(StoredText(QStringLiteral("SELECT COUNT(*) FROM T0210200")), QStringLiteral("0"));
    refusal.clear();
    hooks.clear();
    // The failed save must leave the template usable: the same data is checked and saved again
    // without being typed in anew.
    ASSERT_TRUE(dm.CanSave()) << dm.CheckErrorText().toStdString();
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    // A plain draft save runs the before hook only. The approving save further down runs both.
    EXPECT_EQ(hooks, QStringList{QStringLiteral("before")});
    const int entry = dm.LoadedEntry();
    const QString where = QStringLiteral(" FROM T0210200 WHERE DocEntry = %1").arg(entry);
    EXPECT_EQ(StoredText(QStringLiteral("SELECT PeriodID") + where), QStringLiteral("5"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus") + where), QStringLiteral("CG"));
    // Read through Decimal, so both backends give the same text even if they return the number in
    // different forms.
    EXPECT_EQ(platform::Decimal::FromVariant(Db().Value(QStringLiteral("SELECT DocDebit") + where)).ToString(),
              QStringLiteral("0.3"));
    EXPECT_EQ(platform::Decimal::FromVariant(Db().Value(QStringLiteral("SELECT DocCredit") + where)).ToString(),
              QStringLiteral("0.3"));
    // Three rows and not four: the blank entry row is not sent to the database.
    EXPECT_EQ(StoredText(QStringLiteral("SELECT COUNT(*) FROM T0210220 WHERE DocEntry = %1").arg(entry)), QStringLiteral("3"));

    hooks.clear();
    dm.AuditBill();
    EXPECT_EQ(dm.MessageText(), QString());
    EXPECT_EQ(hooks, (QStringList{QStringLiteral("before"), QStringLiteral("after")})) << "an approving save";
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus") + where), QStringLiteral("AC"));
    EXPECT_EQ(dm.StateCode(), 3);
    EXPECT_FALSE(dm.CanEditLines());

    // Only the module goes back to state 1, so that the lines can be edited.
    dm.BeginTempletChange();
    EXPECT_TRUE(dm.TempletChanging());
    EXPECT_EQ(dm.StateCode(), 1);
    EXPECT_EQ(form->EditMode(), 3);
    EXPECT_FALSE(dm.Loading);
    // Armed by hand, as for a new template, so the amounts entered next are handled like typed
    // ones.
    dm.FieldGuard = true;
    dm.LineEventGuard = true;
    dm.cdsItem.SetRecNo(1);
    dm.SetLineDebit(Variant(0.4));
    dm.cdsItem.SetRecNo(3);
    dm.SetLineCredit(Variant(0.6));
    ASSERT_TRUE(dm.CanSave()) << dm.CheckErrorText().toStdString();
    // Saving ends the change by itself: the state is 3 again and the status is still AC, so no
    // second approval is needed.
    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    EXPECT_FALSE(dm.TempletChanging());
    EXPECT_EQ(dm.StateCode(), 3);
    EXPECT_EQ(form->EditMode(), 2) << "back to read-only entry";
    EXPECT_EQ(StoredText(QStringLiteral("SELECT DocStatus") + where), QStringLiteral("AC"));
    EXPECT_EQ(platform::Decimal::FromVariant(Db().Value(QStringLiteral("SELECT DocDebit") + where)).ToString(),
              QStringLiteral("0.6"));

    // A reload ends a change that was not saved; it offers the voucher
    // words added meanwhile.
    Db().Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, "
                                "LastNum, NumFormat, NextNum) VALUES (2102, 2, '收', 1, 0, 'N', 1, 0, '[N:XXXX]', 1)"));
    // The row was added after the module had loaded its list, so it must be missing here;
    // otherwise finding it after the reload would prove nothing.
    ASSERT_FALSE(dm.cdsNumCa.Locate(QStringLiteral("NumCa"), Variant(2)));
    dm.BeginTempletChange();
    ASSERT_TRUE(dm.TempletChanging());
    // Opening the entry drops the unsaved change without asking and reads the list of voucher
    // words again.
    dm.OpenBill(entry);
    EXPECT_FALSE(dm.TempletChanging());
    EXPECT_EQ(dm.StateCode(), 3);
    EXPECT_TRUE(dm.cdsNumCa.Locate(QStringLiteral("NumCa"), Variant(2)));

    // Draft right: no change.
    form.reset();
    Db().Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 3 WHERE ObjType = 2102"));
    Relogin();
    form.reset(TQXCustomForm::Create<TVTempletTestForm>());
    TTestVTempletDM& draft = form->DM();
    draft.OpenBill(entry);
    ASSERT_EQ(draft.StateCode(), 3);
    // The user with the draft right can open the approved template, but the call does nothing: no
    // change begins and the state stays 3.
    draft.BeginTempletChange();
    EXPECT_FALSE(draft.TempletChanging());
    EXPECT_EQ(draft.StateCode(), 3);
}

// A hand-typed number that another session stored first: the save fails
// with the duplicate-number message and stores nothing.
TEST_P(VTemplet, ANumberAnotherSessionTookFirst)
{
    TTestVTempletDM& dm = NewTemplet();
    ClientDataSet& e = dm.cdsEntry;
    e.FieldByName(QStringLiteral("HandWrtten")).SetAsBoolean(true);
    e.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("0007"));
    const int numCa = e.FieldByName(QStringLiteral("NumCa")).AsInteger();
    PutRmbLine(dm, 1, {{"ItExplanation", Variant(QStringLiteral("房租"))}, {"ItDebit", Variant(5)}});
    PutRmbLine(dm, 2, {{"ItCredit", Variant(5)}});
    // Both checks pass because the number is still free at this moment. The other session's row is
    // inserted only afterwards, so the save itself has to notice it.
    ASSERT_TRUE(dm.CanSave());
    EXPECT_FALSE(dm.DocNumTaken());
    Db().Execute(QStringLiteral("INSERT INTO T0210200 (DocEntry, NumCa, DocNum, DocStatus) VALUES (19000, %1, '0007', 'CG')")
                     .arg(numCa));
    EXPECT_FALSE(dm.SaveBill());
    EXPECT_EQ(dm.MessageText(), QStringLiteral("输入凭证字编号无效，已经存在此凭证字编号的凭证模板。"));
    // The one row is the one inserted directly. With no line rows stored either, the failed save
    // left neither a header nor lines behind.
    EXPECT_EQ(StoredText(QStringLiteral("SELECT COUNT(*) FROM T0210200 WHERE DocNum = '0007'")), QStringLiteral("1"));
    EXPECT_EQ(StoredText(QStringLiteral("SELECT COUNT(*) FROM T0210220")), QStringLiteral("0"));
    // Another number still goes in.
    e.Edit();
    e.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("0008"));
    ASSERT_TRUE(dm.CanSave());
    EXPECT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
}

// Runs the suite once for each backend that tallytest lists, with the backend's name in the test
// name.
INSTANTIATE_TEST_SUITE_P(Backends, VTemplet, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });
