// The cash line entry (TTillJournalMForm) on both books against an
// in-process server on SQLite and PostgreSQL: the checks in order, the
// initial date held to the account's period both ways, the day sequence
// across accounts, one-side amounts and the local amount, the voucher link
// of the line's own account, the offsetting account typed and described,
// continuous entry, a closing committed before the save, and the running
// ledger's mode.

#include "modules/till/TillJournalMForm.h"
#include "modules/till/tests/TillFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "modules/cashbank/FinACItemEnterForm.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QDir>

using platform::ClientDataSet;
using platform::Variant;
using namespace tilltest;

namespace {

class TillJournal : public TillFixture {
protected:
    void SetUp() override
    {
        TillFixture::SetUp();
        if (IsSkipped())
            return;
        // March 2027 lies after the server date: an account whose period it
        // is starts its lines on the period's first day.
        Exec("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, CashierPost) "
             "VALUES (20, 2099, 3, '209903', '2099年3期', '2099-03-01', '2099-03-31', 0)");
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, FormatStr, BeginPeriod, LastPeriod, "
             "IsStop) VALUES (1, 6, 'RMB', 'D', 2, ',0.00', 2, 2, 0), (2, 7, 'USD', 'D', 2, ',0.00', 2, 2, 0), "
             "(3, 8, 'USD', 'D', 2, ',0.00', 20, 20, 0), (4, 3, 'RMB', 'D', 2, ',0.00', 2, 2, 0)");
        Exec("UPDATE T0100000 SET GLNowPeriodID = 2");
        Relogin();
        SetSessionPeriods(2, 0);
        // The session's current GL period is February.
        ClientDataSet* info = QXDllExport::SysInitInfoData;
        info->Edit();
        info->FieldByName(QStringLiteral("GLNowPostingFrom")).SetValue(Variant(platform::DateTime::FromDate(QDate(2026, 2, 1))));
        info->FieldByName(QStringLiteral("GLNowPostingTo")).SetValue(Variant(platform::DateTime::FromDate(QDate(2026, 2, 28))));
        info->Post();
    }
    void NewLine(TTillJournalMForm& d, int acct = 6, const char* cur = "RMB")
    {
        d.EditID = 0;
        d.DefAcctID = acct;
        d.DefCurrCode = QLatin1String(cur);
        d.ShowLine();
    }
    // A complete receipt of 100 on the current line.
    void Complete(TTillJournalMForm& d)
    {
        Put(*d.cdsData, "ItExplanation", Variant(QStringLiteral("收款")));
        d.DebitEntered(Variant(100.0));
    }
    static QDate Date(const ClientDataSet& ds) { return ds.FieldByName(QStringLiteral("DocDate")).AsDateTime().Date(); }
    static int Index(const ClientDataSet& ds) { return ds.FieldByName(QStringLiteral("DateIndex")).AsInteger(); }
};

// The checks in their order, each refusing with its text and writing
// nothing; three of the four voucher fields fail at the first empty one.
TEST_P(TillJournal, ChecksInOrder)
{
    Messages messages;
    TTillJournalMForm d;
    const auto voucher = [](TTillJournalMForm& f, bool year, bool period, bool word, bool number) {
        Put(*f.cdsData, "ItYear", year ? Variant(2026) : Variant::Null());
        Put(*f.cdsData, "PeriodNo", period ? Variant(2) : Variant::Null());
        Put(*f.cdsData, "NumCa", word ? Variant(1) : Variant::Null());
        Put(*f.cdsData, "DocNum", number ? Variant(QStringLiteral("0001")) : Variant::Null());
    };
    const struct {
        std::function<void(TTillJournalMForm&)> arrange;
        int check;
    } cases[] = {
        {[](TTillJournalMForm& f) { Put(*f.cdsData, "ItAcctID", Variant::Null()); }, 1},
        {[](TTillJournalMForm& f) { Put(*f.cdsData, "ItCur", Variant::Null()); }, 2},
        {[](TTillJournalMForm& f) { Put(*f.cdsData, "DocDate", Variant::Null()); }, 3},
        {[](TTillJournalMForm& f) { Put(*f.cdsData, "DateIndex", Variant::Null()); }, 4},
        {[&](TTillJournalMForm& f) { voucher(f, false, true, true, true); }, 5},
        {[&](TTillJournalMForm& f) { voucher(f, true, false, true, true); }, 6},
        {[&](TTillJournalMForm& f) { voucher(f, true, true, false, true); }, 7},
        {[&](TTillJournalMForm& f) { voucher(f, true, true, true, false); }, 8},
        {[](TTillJournalMForm& f) { Put(*f.cdsData, "ItExplanation", Variant(QStringLiteral("  "))); }, 9},
        {[](TTillJournalMForm& f) { Put(*f.cdsData, "ItDC", Variant::Null()); }, 10},
        {[](TTillJournalMForm& f) {
             f.DebitEntered(Variant());
         },
         11},
        {[](TTillJournalMForm& f) { Put(*f.cdsData, "ItTotalFC", Variant::Null()); }, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.check);
        NewLine(d);
        Complete(d);
        c.arrange(d);
        messages.seen.clear();
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(Last(messages), TTillJournalMForm::CashCheckTexts()[c.check - 1]);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211200"), 0);
        EXPECT_EQ(env->shell->WaitCount(), 0);
    }
    // The period of the date: none, and one before the account's period
    // (its end date shown).
    NewLine(d);
    Complete(d);
    d.DateEntered(QDate(2025, 6, 1));
    messages.seen.clear();
    EXPECT_FALSE(d.Save());
    EXPECT_EQ(Last(messages), QStringLiteral("输入日期未指定会计期间。"));
    d.DateEntered(QDate(2026, 1, 20));
    EXPECT_FALSE(d.Save());
    EXPECT_EQ(Last(messages), QStringLiteral("输入日期不可以小于结账日期[2026-01-31]。"));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211200"), 0);
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

// The initial date held into the account's period from either side; the
// day sequence counts every account of the book on that date and follows a
// date change; the title names the book.
TEST_P(TillJournal, InitialDateAndDaySequence)
{
    TTillJournalMForm d;
    NewLine(d);   // February 2026: the server date is later
    EXPECT_EQ(Date(*d.cdsData), QDate(2026, 2, 28));
    EXPECT_EQ(Index(*d.cdsData), 1);
    EXPECT_EQ(d.lbTitle->text(), QStringLiteral(" 现金日记账：新增"));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("SourceDesc")).AsString(), QStringLiteral("手工录入"));
    EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("HandWrtten")).AsBoolean());
    NewLine(d, 8, "USD");   // March 2099: the server date is earlier
    EXPECT_EQ(Date(*d.cdsData), QDate(2099, 3, 1));
    // A currency the account does not carry: the GL's current period
    // (February) as the window, no rate.
    NewLine(d, 6, "USD");
    EXPECT_EQ(Date(*d.cdsData), QDate(2026, 2, 28));
    EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("ExchRate")).IsNull());

    Exec("INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, DocDate, DateIndex, DocPeriodID) VALUES "
         "(70, 7, 'USD', '2026-02-28', 1, 2)");
    NewLine(d);
    EXPECT_EQ(Index(*d.cdsData), 2);   // another account's line on that date
    d.DateEntered(QDate(2026, 2, 27));
    EXPECT_EQ(Index(*d.cdsData), 1);
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("DocPeriodID")).AsInteger(), 2);
    // An edited line moved to a date with lines goes to its end.
    d.DateEntered(QDate(2026, 2, 28));
    EXPECT_EQ(Index(*d.cdsData), 2);
    // The running ledger counts its own lines only.
    Exec("INSERT INTO T0211005 (CAccountID, AcctID, CurrCode, DeciDigit, FormatStr, BeginPeriod, LastPeriod, IsStop, "
         "IsBalance, SelectTag) VALUES (1, 6, 'RMB', 2, ',0.00', 2, 2, 0, 0, 0)");
    TTillJournalMForm wb;
    wb.SetWasteBookMode();
    NewLine(wb);
    EXPECT_EQ(Index(*wb.cdsData), 1);
    EXPECT_EQ(wb.lbTitle->text(), QStringLiteral(" 现金收付流水账：新增"));
    EXPECT_EQ(wb.ckEnter->text(), QStringLiteral("保存后连续输入流水账条目"));
}

// Amounts: one side at a time, 123.45 dollars at 6.8321 are 843.42, the
// save nulls the other side after its direction; in local money the rate
// is the currency's and read-only.
TEST_P(TillJournal, AmountsAndTheLocalAmount)
{
    Messages messages;
    TTillJournalMForm d;
    d.ckEnter->setChecked(false);
    NewLine(d);
    EXPECT_TRUE(d.edExchRate->ReadOnly());
    EXPECT_DOUBLE_EQ(d.cdsData->FieldByName(QStringLiteral("ExchRate")).AsFloat(), 1);

    NewLine(d, 7, "USD");
    EXPECT_FALSE(d.edExchRate->ReadOnly());
    EXPECT_DOUBLE_EQ(d.cdsData->FieldByName(QStringLiteral("ExchRate")).AsFloat(), 6.8321);
    Put(*d.cdsData, "ItExplanation", Variant(QStringLiteral("付款")));
    d.DebitEntered(Variant(50.0));
    d.CreditEntered(Variant(123.45));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("ItDC")).AsString(), QStringLiteral("C"));
    EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("ItDebitFC")).IsNull());
    EXPECT_DOUBLE_EQ(d.cdsData->FieldByName(QStringLiteral("ItCredit")).AsFloat(), 843.42);
    QString refusal;
    EXPECT_FALSE(d.RateEntered(Variant(0.0), &refusal));
    EXPECT_EQ(refusal, QStringLiteral("汇率不可以为零。"));
    // A stale credit left on a receipt is dropped by the save.
    Put(*d.cdsData, "ItDC", Variant(QStringLiteral("D")));
    Put(*d.cdsData, "ItCreditFC", Variant(5.0));
    ASSERT_TRUE(d.Save()) << Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211200 WHERE ItAcctID = 7 AND ItDC = 'D' AND ItDebitFC = 123.45 AND "
                  "ItDebit = 843.42 AND ItCredit IS NULL AND ItCreditFC IS NULL AND ItTotalFC = 123.45 AND "
                  "DocPeriodID = 2 AND HandWrtten = 1 AND JournalID > 0"),
              1);
    QXDllExport::EndWait(true);
}

// The voucher link: a voucher line of another cash account is not found;
// the line of the own account links.
TEST_P(TillJournal, VoucherLinkOfTheOwnAccount)
{
    Messages messages;
    Exec("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocDate, DocStatus, DueTag, ApproveTag) VALUES "
         "(900, 1, '0007', 2, '2026-02-10', 'CG', 0, 0)");
    Exec("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit) VALUES (900, 1, 7, 'USD', 30)");
    TTillJournalMForm d;
    d.ckEnter->setChecked(false);
    NewLine(d);
    Complete(d);
    Put(*d.cdsData, "ItYear", Variant(2026));
    Put(*d.cdsData, "PeriodNo", Variant(2));
    Put(*d.cdsData, "NumCa", Variant(1));
    Put(*d.cdsData, "DocNum", Variant(QStringLiteral("0007")));
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(Last(messages).startsWith(QStringLiteral("不存在凭证字号为 "))) << Last(messages).toStdString();
    EXPECT_TRUE(Last(messages).endsWith(QStringLiteral("-0007 的记账凭证，保存失败。"))) << Last(messages).toStdString();
    EXPECT_EQ(env->shell->WaitCount(), 0);
    Exec("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItCredit) VALUES (900, 2, 6, 'RMB', 30)");
    ASSERT_TRUE(d.Save()) << Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211200 WHERE DocEntry = 900 AND DocIt = 2 AND PeriodID = 2"), 1);
    QXDllExport::EndWait(true);
}

// The offsetting account: a typed prefix takes the first account, a code
// that begins none is refused; its description with and without the
// account code.
TEST_P(TillJournal, OffsettingAccountAndItsDescription)
{
    TTillJournalMForm d;
    NewLine(d);
    EXPECT_FALSE(d.OffsettingCodeEntered(QStringLiteral("9999")));
    ASSERT_TRUE(d.OffsettingCodeEntered(QStringLiteral("2202")));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("OffsettingAcctCode")).AsString(), QStringLiteral("220201"));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("ACItemFormat")).AsString(), QStringLiteral("S:Y"));
    Put(*d.cdsData, "SuppCode", Variant(QStringLiteral("S01")));
    Put(*d.cdsData, "SuppName", Variant(QStringLiteral("甲公司")));
    const auto describe = [&](bool includeCode) {
        ClientDataSet* info = QXDllExport::SysInitInfoData;
        info->Edit();
        info->FieldByName(QStringLiteral("IncludeAcctCode")).SetAsBoolean(includeCode);
        info->Post();
        d.RunItemDialog = [](TFinACItemEnterForm&) { return int(QDialog::Accepted); };
        d.EnterCheckItems();
        return d.cdsData->FieldByName(QStringLiteral("OffsettingDesc")).AsString();
    };
    EXPECT_EQ(describe(true), QStringLiteral("220201 - 应付账款-应付甲/S01 - 甲公司"));
    EXPECT_EQ(describe(false), QStringLiteral("应付账款-应付甲/甲公司"));
    // Clearing the code clears the account and its check items.
    ASSERT_TRUE(d.OffsettingCodeEntered(QString()));
    EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("OffsettingAcctID")).IsNull());
    EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("SuppCode")).IsNull());
}

// Continuous entry: each save leaves the dialog on a new line with a fresh
// id; the saved flag stays set.
TEST_P(TillJournal, ContinuousEntryTakesFreshIds)
{
    Messages messages;
    TTillJournalMForm d;
    d.ckEnter->setChecked(true);
    NewLine(d);
    for (int i = 0; i < 3; ++i) {
        Complete(d);
        ASSERT_TRUE(d.Save()) << Last(messages).toStdString();
        EXPECT_TRUE(d.IsSaved);
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("JournalID")).AsInteger(), -1);
        EXPECT_EQ(Index(*d.cdsData), i + 2);
    }
    EXPECT_EQ(Int("SELECT COUNT(DISTINCT JournalID) FROM T0211200 WHERE JournalID > 0"), 3);
    EXPECT_EQ(Int("SELECT COUNT(DISTINCT DateIndex) FROM T0211200"), 3);
    EXPECT_EQ(env->shell->WaitCount(), 0);
}

// A cashier closing committed after the dialog read the account: the
// server's line rule refuses the line, nothing is stored and the key goes
// back to -1; once the closing is undone the retry takes a new id.
TEST_P(TillJournal, ClosingBeforeTheSaveRefusesTheLine)
{
    Messages messages;
    TTillJournalMForm d;
    d.ckEnter->setChecked(false);
    NewLine(d);
    Complete(d);
    Exec("UPDATE T0211001 SET LastPeriod = 3 WHERE CAccountID = 1");
    EXPECT_FALSE(d.Save());
    EXPECT_FALSE(Last(messages).isEmpty());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211200"), 0);
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("JournalID")).AsInteger(), -1);
    EXPECT_EQ(env->shell->WaitCount(), 0);
    Exec("UPDATE T0211001 SET LastPeriod = 2 WHERE CAccountID = 1");
    ASSERT_TRUE(d.Save()) << Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211200"), 1);
    EXPECT_GT(Int("SELECT MAX(JournalID) FROM T0211200"), 0);
    QXDllExport::EndWait(true);
}

// The running ledger's mode: its openings as accounts, its table and
// counter, its own closing period.
TEST_P(TillJournal, RunningLedgerLines)
{
    Messages messages;
    Exec("INSERT INTO T0211005 (CAccountID, AcctID, CurrCode, DeciDigit, FormatStr, BeginPeriod, LastPeriod, IsStop, "
         "IsBalance, SelectTag) VALUES (1, 6, 'RMB', 2, ',0.00', 3, 3, 0, 0, 0)");
    TTillJournalMForm d;
    d.SetWasteBookMode();
    EXPECT_TRUE(d.IsWasteBook());
    EXPECT_EQ(d.cdsData->ProviderName(), QStringLiteral("QX_FINDocCashWasteBook"));
    EXPECT_EQ(d.cdsAccount->RecordCount(), 1);
    d.ckEnter->setChecked(false);
    NewLine(d);
    EXPECT_EQ(Date(*d.cdsData), QDate(2026, 3, 31));   // the opening's period
    Complete(d);
    d.DateEntered(QDate(2026, 2, 10));
    EXPECT_FALSE(d.Save());
    EXPECT_EQ(Last(messages), QStringLiteral("输入日期不可以小于结账日期[2026-02-28]。"));
    d.DateEntered(QDate(2026, 3, 10));
    ASSERT_TRUE(d.Save()) << Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211300 WHERE ItAcctID = 6 AND DocPeriodID = 3 AND ItDebit = 100"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211200"), 0);
    QXDllExport::EndWait(true);
}

// The dialog as the user sees it (picture beside the test program).
TEST_P(TillJournal, EntryPicture)
{
    auto d = std::make_unique<TTillJournalMForm>();
    d->EditID = 0;
    d->DefAcctID = 7;
    d->DefCurrCode = QStringLiteral("USD");
    d->show();
    QApplication::processEvents();
    Put(*d->cdsData, "ItExplanation", Variant(QStringLiteral("备用金")));
    Put(*d->cdsData, "Handler", Variant(QStringLiteral("张三")));
    d->DebitEntered(Variant(123.45));
    d->OffsettingCodeEntered(QStringLiteral("220202"));
    QApplication::processEvents();
    d->grab().save(QDir::current().filePath(QStringLiteral("TillJournalMForm.png")));
    d->hide();
    QXDllExport::EndWait(true);
}

INSTANTIATE_TEST_SUITE_P(Backends, TillJournal, Backends(),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
