// The bank journal list and its line entry against an in-process server on
// SQLite and PostgreSQL: the entry's twelve checks in order, default
// dates, debit then credit, the voucher link on and off the bank account,
// a sixth corresponding currency, a server refusal then one retry; the
// list's running balance with its made rows, the command states, a line
// reconciled meanwhile that deletes nothing, and the completeness texts of
// "制单". Pictures of both forms are left beside the test program.

#include "modules/cashbank/BooksSetupImportForm.h"
#include "modules/treasury/TreasuryInitRecordBForm.h"
#include "modules/treasury/TreasuryJournalBForm.h"
#include "modules/treasury/TreasuryJournalMForm.h"
#include "modules/treasury/TreasuryRecordBForm.h"
#include "modules/treasury/TreasuryRecordMForm.h"
#include "modules/cashbank/DetailMessages.h"
#include "modules/cashbank/FinACItemEnterForm.h"
#include "modules/cashbank/FinJournalImportForm.h"
#include "modules/cashbank/FinJournalToDocEForm.h"
#include "modules/cashbank/ListLookups.h"
#include "modules/cashbank/StatementImport.h"
#include "modules/cashbank/tests/CashierFixture.h"

#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"
#include "testing/MessageDialogScript.h"
#include "testing/PluginFixture.h"
#include "testing/SocketSession.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include <chrono>
#include <latch>
#include <string>
#include <thread>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

using Messages = tallytest::RecordedMessages;

using cashiertest::Last;

class TreasuryJournal : public cashiertest::CashierFixture {
protected:
    void SetUp() override
    {
        CashierFixture::SetUp();
        if (IsSkipped())
            return;
        PeriodsOf2026();
        Exec("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, LastPrcnt, AdjustTag, "
             "Active) VALUES ('USD', 'N', 2, 6.83, ',0.00', '美元', 6.83, 0, 1), "
             "('EUR', 'N', 2, 7.5, ',0.00', '欧元', 7.5, 0, 1)");
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, "
             "IsBank, DC, CurrCode, ACItemFormat) VALUES "
             "(3, '100201', '工行', '银行存款-工行', 1, 2, '1.02.01.', '1.02.', 1, 1, 'D', 'RMB', NULL), "
             "(5, '100203', '建行', '银行存款-建行', 1, 2, '1.02.03.', '1.02.', 1, 1, 'D', NULL, NULL), "
             "(7, '2202', '应付账款', '应付账款', 2, 1, '2.01.', '2.', 1, 0, 'C', NULL, 'S:Y')");
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, ExchRate, BeginPeriod, LastPeriod, "
             "BalanceFC, Balance, IsStop) VALUES (1, 3, 'RMB', 'D', 2, 1, 2, 2, 1000, 1000, 0), "
             "(2, 5, 'USD', 'D', 2, 6.83, 2, 2, 0, 0, 0)");
        Exec("UPDATE T0100000 SET GLNowPeriodID = 2");
        env->GrantRight(2141);
        env->GrantRight(2144);
        env->GrantRight(2101);
        Relogin();
    }
    // A new line of 100201 RMB through the dialog's steps.
    void NewLine(TTreasuryJournalMForm& d)
    {
        d.EditID = 0;
        d.DefAcctID = 3;
        d.DefCurrCode = QStringLiteral("RMB");
        d.ShowLine();
    }
    void AddStored(int id, const char* date, int index, int period, const char* side, const char* amount,
                   const char* table = "T0211400")
    {
        const bool debit = *side == 'D';
        Exec(QStringLiteral("INSERT INTO %9 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, "
                            "DocPeriodCode, ItDC, ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation, "
                            "CollateTag, InitTag, FormatStr) VALUES (%1, 3, 'RMB', 1, '%2', %3, %4, '20260%4', '%5', %6, "
                            "%7, %8, %6, %7, '行%1', 'N', 0, ',0.00')")
                 .arg(id)
                 .arg(QLatin1String(date))
                 .arg(index)
                 .arg(period)
                 .arg(QLatin1String(side), debit ? QLatin1String(amount) : QLatin1String("NULL"),
                      debit ? QLatin1String("NULL") : QLatin1String(amount), QLatin1String(amount))
                 .arg(QLatin1String(table)));
    }

};

// The twelve checks in their order, each refusing with its text and
// writing nothing.
TEST_P(TreasuryJournal, EntryChecksInOrder)
{
    Messages messages;
    TTreasuryJournalMForm d;
    struct Case {
        std::function<void(TTreasuryJournalMForm&)> arrange;
        int check;   // 1-based
    };
    const auto filled = [](TTreasuryJournalMForm& f) {
        Put(*f.cdsData, "ItExplanation", Variant(QStringLiteral("收款")));
        f.DebitEntered(Variant(100.0));
    };
    const std::vector<Case> cases{
        {[](TTreasuryJournalMForm& f) { Put(*f.cdsData, "ItAcctID", Variant::Null()); }, 1},
        {[](TTreasuryJournalMForm& f) { Put(*f.cdsData, "ItCur", Variant::Null()); }, 2},
        {[](TTreasuryJournalMForm& f) { Put(*f.cdsData, "DocDate", Variant::Null()); }, 3},
        {[](TTreasuryJournalMForm& f) { Put(*f.cdsData, "DateIndex", Variant::Null()); }, 4},
        {[](TTreasuryJournalMForm& f) { Put(*f.cdsData, "DocNum", Variant(QStringLiteral("0001"))); }, 5},
        {[](TTreasuryJournalMForm& f) {
             Put(*f.cdsData, "ItYear", Variant(2026));
             Put(*f.cdsData, "DocNum", Variant(QStringLiteral("0001")));
         },
         6},
        {[](TTreasuryJournalMForm& f) {
             Put(*f.cdsData, "ItYear", Variant(2026));
             Put(*f.cdsData, "PeriodNo", Variant(2));
         },
         7},
        {[](TTreasuryJournalMForm& f) {
             Put(*f.cdsData, "ItYear", Variant(2026));
             Put(*f.cdsData, "PeriodNo", Variant(2));
             Put(*f.cdsData, "NumCa", Variant(1));
         },
         8},
        {[](TTreasuryJournalMForm&) {}, 9},
        {[](TTreasuryJournalMForm& f) { Put(*f.cdsData, "ItExplanation", Variant(QStringLiteral("收款"))); }, 10},
        {[](TTreasuryJournalMForm& f) {
             Put(*f.cdsData, "ItExplanation", Variant(QStringLiteral("收款")));
             Put(*f.cdsData, "ItDebitFC", Variant(5.0));
         },
         11},
        {[filled](TTreasuryJournalMForm& f) {
             filled(f);
             Put(*f.cdsData, "CurrValueFC0", Variant(12.0));
         },
         12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.check);
        NewLine(d);
        c.arrange(d);
        messages.seen.clear();
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(Last(messages), TTreasuryJournalMForm::CheckTexts()[c.check - 1]);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400"), 0);
    }
}

// Default dates, debit then credit, the voucher link on and off the bank
// account, a refused save retried once, continuous entry.
TEST_P(TreasuryJournal, EntrySavesOneSideAndTheVoucherLink)
{
    Messages messages;
    TTreasuryJournalMForm d;
    NewLine(d);
    // The account's cashier period is February: the session date (later)
    // is held to its last day.
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("DocDate")).AsDateTime().Date(), QDate(2026, 2, 28));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("DateIndex")).AsInteger(), 1);
    EXPECT_EQ(d.lbTitle->text(), QStringLiteral(" 银行存款日记账：新增"));
    d.IsOpening = true;
    NewLine(d);
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("DocDate")).AsDateTime().Date(), QDate(2026, 1, 31));
    EXPECT_EQ(d.lbTitle->text(), QStringLiteral(" 银行期初未达账：新增"));
    d.IsOpening = false;

    NewLine(d);
    Put(*d.cdsData, "ItExplanation", Variant(QStringLiteral("付款")));
    d.DebitEntered(Variant(100.0));
    d.CreditEntered(Variant(30.0));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("ItDC")).AsString(), QStringLiteral("C"));
    EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("ItDebitFC")).IsNull());
    EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("ItDebit")).IsNull());
    // A voucher on another account: refused.
    Exec("INSERT INTO T0210100 (DocEntry, NumCa, DocNum, PeriodID, DocDate, DocStatus, DueTag, ApproveTag) VALUES "
         "(900, 1, '0007', 2, '2026-02-10', 'CG', 0, 0)");
    Exec("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ItDebit) VALUES (900, 1, 7, 'RMB', 30), "
         "(900, 2, 3, 'RMB', NULL)");
    Put(*d.cdsData, "ItYear", Variant(2026));
    Put(*d.cdsData, "PeriodNo", Variant(2));
    Put(*d.cdsData, "NumCa", Variant(1));
    Put(*d.cdsData, "DocNum", Variant(QStringLiteral("0007")));
    Exec("UPDATE T0210120 SET ItAcctID = 7 WHERE DocEntry = 900");
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(Last(messages).endsWith(QStringLiteral("对应记账凭证不存在，保存失败。"))) << Last(messages).toStdString();
    Exec("UPDATE T0210120 SET ItAcctID = 3 WHERE DocEntry = 900 AND DocIt = 2");
    // Another line holds that voucher line: the server refuses, the key
    // goes back, the retry after unlinking it stores the line once.
    AddStored(50, "2026-02-05", 1, 2, "D", "1");
    Exec("UPDATE T0211400 SET DocEntry = 900, DocIt = 2 WHERE JournalID = 50");
    messages.seen.clear();
    d.ckEnter->setChecked(false);
    EXPECT_FALSE(d.Save());
    EXPECT_TRUE(Last(messages).contains(QStringLiteral("不能重复引入"))) << Last(messages).toStdString();
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("JournalID")).AsInteger(), -1);
    Exec("UPDATE T0211400 SET DocEntry = NULL, DocIt = NULL WHERE JournalID = 50");
    EXPECT_TRUE(d.Save()) << Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE JournalID <> 50 AND ItDC = 'C' AND ItCredit = 30 AND "
                  "ItCreditFC = 30 AND ItDebit IS NULL AND DocEntry = 900 AND DocIt = 2 AND CollateTag = 'N' AND "
                  "PayID IS NOT NULL"),
              1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0000070 P JOIN T0211400 L ON L.PayID = P.PayID"), 1);
}

// A sixth corresponding currency stores its amount in CurrValueFC0 and
// adds no column; a first one adds CurrValueFC1.
// A bank line's local amount goes to the local decimals (RMB, 2) when its
// currency changes, whatever that currency's own decimals (yen, 0, at
// 10.245); an amount whose local amount rounds to 0 keeps its currency
// amount shown.
TEST_P(TreasuryJournal, LocalAmountsToTheLocalDecimals)
{
    Exec("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, LastPrcnt, AdjustTag, "
         "Active) VALUES ('JPY', 'N', 0, 10.245, ',0', '日元', 10.245, 0, 1)");
    Exec("UPDATE T0100035 SET FixPrcnt = 0.004 WHERE CurrCode = 'EUR'");
    TTreasuryJournalMForm d;
    d.EditID = 0;
    d.DefAcctID = 5;
    d.DefCurrCode = QStringLiteral("USD");
    d.ShowLine();
    d.DebitEntered(Variant(100.0));
    EXPECT_DOUBLE_EQ(d.cdsData->FieldByName(QStringLiteral("ItDebit")).AsFloat(), 683);
    Put(*d.cdsData, "ItCur", Variant(QStringLiteral("JPY")));
    d.CurrencyChanged();
    EXPECT_DOUBLE_EQ(d.cdsData->FieldByName(QStringLiteral("ItDebit")).AsFloat(), 1024.5);
    // 0.004 × 1 = 0.004: no local money, the currency debit stays.
    Put(*d.cdsData, "ItCur", Variant(QStringLiteral("EUR")));
    d.CurrencyChanged();
    d.DebitEntered(Variant(1.0));
    EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("ItDebit")).IsNull());
    EXPECT_DOUBLE_EQ(d.cdsData->FieldByName(QStringLiteral("ItDebitFC")).AsFloat(), 1);
}

// An imported statement row takes its currency amount to the currency's
// decimals before its local amount: 10.005 dollars are 10.01 and 68.37
// yuan (6.83 × 10.01), an expense of 0.004 makes no line.
TEST_P(TreasuryJournal, StatementImportRoundsToTheCurrencysDecimals)
{
    cashbank::StatementTarget target;
    target.acctID = 5;
    target.currCode = QStringLiteral("USD");
    target.rate = *platform::Decimal::FromString(u"6.83");
    target.deciDigit = Variant(2);
    target.formatStr = Variant(QStringLiteral(",0.00"));
    target.open = QDate(2026, 2, 1);
    target.localDigits = 2;
    cashbank::StatementRow row;
    row.row = 2;
    row.date = QDate(2026, 2, 3);
    row.text = QStringLiteral("利息");
    row.income = *platform::Decimal::FromString(u"10.005");
    row.expense = *platform::Decimal::FromString(u"0.004");
    EXPECT_EQ(cashbank::WriteStatementLines(target, {row}).lines, 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500 WHERE ItCur = 'USD'"), 1);
    EXPECT_DOUBLE_EQ(StoredAmount("SELECT ItDebitFC FROM T0211500 WHERE ItCur = 'USD'"), 10.01);
    EXPECT_DOUBLE_EQ(StoredAmount("SELECT ItDebit FROM T0211500 WHERE ItCur = 'USD'"), 68.37);
}

TEST_P(TreasuryJournal, CorrespondingCurrencyColumns)
{
    Messages messages;
    Exec("INSERT INTO T0211003 (FieldName, CurrCode) VALUES ('CurrValueFC1', 'A1'), ('CurrValueFC2', 'A2'), "
         "('CurrValueFC3', 'A3'), ('CurrValueFC4', 'A4'), ('CurrValueFC5', 'A5')");
    TTreasuryJournalMForm d;
    d.ckEnter->setChecked(false);
    NewLine(d);
    Put(*d.cdsData, "ItExplanation", Variant(QStringLiteral("外币")));
    d.DebitEntered(Variant(10.0));
    Put(*d.cdsData, "ItCurFC", Variant(QStringLiteral("EUR")));
    Put(*d.cdsData, "CurrValueFC0", Variant(1.5));
    ASSERT_TRUE(d.Save()) << Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211003"), 5);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE CurrValueFC0 = 1.5 AND ItCurFC = 'EUR'"), 1);
}

// The list: brought forward, day, period and cumulative rows with the
// running balance; a line reconciled meanwhile deletes nothing.
TEST_P(TreasuryJournal, TheListsRunningBalanceAndDeletes)
{
    Messages messages;
    AddStored(11, "2026-02-03", 1, 2, "D", "200");
    AddStored(12, "2026-02-03", 2, 2, "C", "50");
    AddStored(13, "2026-03-02", 1, 3, "D", "10");
    auto form = std::make_unique<TTreasuryJournalBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->DateFrame->SetDates(QDate(2026, 2, 1), QDate(2026, 3, 31));
    form->LoadData(true);
    ClientDataSet& ds = *form->cdsData;
    QStringList rows;
    for (ds.First(); !ds.Eof(); ds.Next())
        rows << ds.FieldByName(QStringLiteral("ItExplanation")).AsString() + u'|' +
                    (ds.FieldByName(QStringLiteral("ItBalance")).IsNull()
                         ? QString()
                         : QString::number(ds.FieldByName(QStringLiteral("ItBalance")).AsFloat()));
    EXPECT_EQ(rows, (QStringList{"上期结转|1000", "行11|1200", "行12|1150", "本日合计|1150", "本期合计|1150",
                                 "本年累计|1150", "行13|1160", "本日合计|1160", "当前合计|1160", "当前累计|1160"}));
    EXPECT_EQ(ds.ChangeCount(), 0);
    // Amounts show in the row's format (currency) and the money format
    // (local), whatever type the backend gives the column.
    ds.SetRecNo(2);
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItDebitFC")).DisplayText(), QStringLiteral("200.00"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItBalanceFC")).DisplayText(), QStringLiteral("1,200.00"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItBalance")).DisplayText(), QStringLiteral("1,200.00"));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("ItCreditFC")).DisplayText(), QString());

    // Only a made row selected ("本日合计"): the three selection buttons are
    // off.
    form->grdData->ClearSelection();
    ds.First();
    ds.SetRecNo(4);
    ASSERT_EQ(form->grdData->SelectedRowCount(), 1);
    ASSERT_EQ(ds.FieldByName(QStringLiteral("ItExplanation")).AsString(), QStringLiteral("本日合计"));
    form->UpdateState();
    EXPECT_FALSE(form->Button("btnDelete")->isEnabled());
    EXPECT_FALSE(form->Button("btnCreateDoc")->isEnabled());
    EXPECT_FALSE(form->Button("btnDeleteDoc")->isEnabled());

    // Selecting a made row with lines: the made row is left out.
    form->grdData->ClearSelection();
    ds.First();
    form->grdData->SelectAllRows();
    form->UpdateState();
    EXPECT_TRUE(form->Button("btnDelete")->isEnabled());
    EXPECT_TRUE(form->Button("btnCreateDoc")->isEnabled());
    EXPECT_FALSE(form->Button("btnDeleteDoc")->isEnabled());
    // "制单" completeness: no offsetting account, no settlement data.
    form->CopySelectedLines();
    const QString texts = form->IncompleteLines();
    EXPECT_TRUE(texts.startsWith(QStringLiteral("日期:2026-02-03顺序号:1条目必须输入结算票号,必须输入结算日期,必须输入结算方式,"
                                                "必须输入对方科目!")))
        << texts.toStdString();
    EXPECT_EQ(texts.count(QStringLiteral("\r\n")), 2);

    // Reconciled meanwhile: the delete of both lines fails whole.
    Exec("UPDATE T0211400 SET CollateTag = 'Y' WHERE JournalID = 12");
    form->DeleteLines();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400"), 3);
    EXPECT_EQ(Last(messages), QStringLiteral("删除日记账分录失败。"));
    form->resize(1000, 360);
    QApplication::processEvents();
    form->grab().save(QDir::current().filePath(QStringLiteral("TreasuryJournalBForm.png")));

    // With access level 0 the list stays empty and no rows are made.
    form.reset();
    Exec("DELETE FROM T0010021 WHERE ObjType = 2141");
    Relogin();
    auto none = std::make_unique<TTreasuryJournalBForm>();
    none->PrepareModule(canShow);
    none->DateFrame->SetDates(QDate(2026, 2, 1), QDate(2026, 3, 31));
    none->LoadData(true);
    EXPECT_EQ(none->cdsData->RecordCount(), 0);
    EXPECT_EQ(none->cdsData->ChangeCount(), 0);
}

// The statement list: the balance in the bank's direction BalanceDC from
// the statement opening, its captions, and "删除" only when every selected
// line's own period is open.
TEST_P(TreasuryJournal, TheStatementListsRunningBalanceAndDeleteRule)
{
    Messages messages;
    Exec("UPDATE T0211001 SET BalanceDC = 'C', BankBalanceFC = 500, BankBalance = 500 WHERE CAccountID = 1");
    AddStored(11, "2026-02-03", 1, 2, "D", "200", "T0211500");
    AddStored(12, "2026-02-03", 2, 2, "C", "50", "T0211500");
    AddStored(13, "2026-03-02", 1, 3, "D", "10", "T0211500");
    AddStored(14, "2026-02-03", 3, 2, "D", "999");   // a journal line: not on the statement
    auto form = std::make_unique<TTreasuryRecordBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    EXPECT_EQ(form->Button("btnShow"), nullptr);
    const auto rows = [&](const QDate& from) {
        form->DateFrame->SetDates(from, QDate(2026, 3, 31));
        form->LoadData(true);
        QStringList shown;
        ClientDataSet& ds = *form->cdsData;
        for (ds.First(); !ds.Eof(); ds.Next())
            shown << ds.FieldByName(QStringLiteral("ItExplanation")).AsString() + u'|' +
                         ds.FieldByName(QStringLiteral("ItBalanceFC")).DisplayText();
        return shown;
    };
    // Credits minus debits from the statement opening 500.
    EXPECT_EQ(rows(QDate(2026, 2, 1)),
              (QStringList{"期初余额|500.00", "行11|300.00", "行12|350.00", "本日合计|350.00", "本期合计|350.00",
                           QStringLiteral("累\u3000\u3000计|350.00"), "行13|340.00", "本日合计|340.00",
                           "当前合计|340.00", "当前累计|340.00"}));
    EXPECT_EQ(rows(QDate(2026, 2, 4)).mid(0, 2), (QStringList{"本日结转|350.00", "行13|340.00"}));
    EXPECT_EQ(form->cdsData->ChangeCount(), 0);
    // A statement-side closing of February (T0211004) opens March with its
    // balance; a journal-side closing is not the statement's.
    Exec("INSERT INTO T0211002 (CBalanceID, PeriodID, AcctID, CurrCode, BalanceFC, Balance, CashierPost) "
         "VALUES (1, 2, 3, 'RMB', 9, 9, 1)");
    Exec("INSERT INTO T0211004 (CBalanceID, PeriodID, AcctID, CurrCode, BalanceFC, Balance, CashierPost) "
         "VALUES (1, 2, 3, 'RMB', 700, 700, 1)");
    EXPECT_EQ(rows(QDate(2026, 3, 1)).mid(0, 2), (QStringList{"期初余额|700.00", "行13|690.00"}));
    Exec("DELETE FROM T0211002");
    Exec("DELETE FROM T0211004");

    // The cashier period is now March: a selection reaching into February
    // cannot be deleted, whichever row has the focus; March's line alone can.
    Exec("UPDATE T0211001 SET LastPeriod = 3 WHERE CAccountID = 1");
    form.reset();
    form = std::make_unique<TTreasuryRecordBForm>();
    form->PrepareModule(canShow);
    rows(QDate(2026, 2, 1));
    ClientDataSet& ds = *form->cdsData;
    form->grdData->ClearSelection();
    ds.Locate(QStringLiteral("JournalID"), Variant(13));
    form->grdData->SelectAllRows();
    form->UpdateState();
    EXPECT_FALSE(form->Button("btnDelete")->isEnabled());
    form->grdData->ClearSelection();
    ds.First();
    ds.Locate(QStringLiteral("JournalID"), Variant(13));
    ASSERT_EQ(form->grdData->SelectedRowCount(), 1);
    form->UpdateState();
    EXPECT_TRUE(form->Button("btnDelete")->isEnabled());
    EXPECT_FALSE(form->Button("btnEdit")->isEnabled() && ds.FieldByName(QStringLiteral("DocPeriodID")).AsInteger() < 3);
    form->DeleteLines();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500"), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500 WHERE JournalID = 13"), 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400"), 1);
    // The server's line rule refuses a line of a closed period whatever the
    // list offered: the delete fails whole with the statement's text.
    form->grdData->ClearSelection();
    ds.First();
    ds.Locate(QStringLiteral("JournalID"), Variant(11));
    form->DeleteLines();
    EXPECT_EQ(Last(messages), QStringLiteral("删除银行对账单记录失败。"));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500"), 2);
    form->resize(1000, 360);
    QApplication::processEvents();
    form->grab().save(QDir::current().filePath(QStringLiteral("TreasuryRecordBForm.png")));
}

QString Workbook(const char* name)
{
    return QStringLiteral(TALLY_WORKBOOK_FIXTURES "/") + QString::fromUtf8(name);
}

// The statement import: the dialog's column matching (trimmed headers, the
// later of two "收入金额" columns), eight-digit dates as texts and numbers,
// a seven-digit date left empty, its row checks and an empty sheet; the
// list's lines (two for a two-sided row, income first, DateIndex 0, "N",
// the period), local amounts at the currency's rate on a foreign account,
// rows outside the open periods and a refused apply writing nothing.
TEST_P(TreasuryJournal, StatementImport)
{
    Messages messages;
    auto form = std::make_unique<TTreasuryRecordBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->DateFrame->SetDates(QDate(2026, 2, 1), QDate(2026, 2, 28));
    EXPECT_TRUE(form->Button("btnImport")->isEnabled());
    const char* file = nullptr;
    bool press = true;
    form->RunDialog = [&](QDialog& d) {
        auto& dialog = static_cast<TBooksSetupImportForm&>(d);
        dialog.setResult(QDialog::Rejected);
        dialog.show();
        dialog.edFileName->SetEditText(Workbook(file));
        dialog.LoadSheet();
        if (press)
            dialog.OkClicked();
        dialog.hide();
        return dialog.result();
    };
    const auto shown = [&] {
        QStringList rows;
        ClientDataSet& r = *form->StatementImportDialog()->cdsData;
        for (r.First(); !r.Eof(); r.Next())
            rows << QStringList{r.FieldByName(QStringLiteral("JournalID")).AsString(),
                                r.FieldByName(QStringLiteral("DocDate")).IsNull()
                                    ? QString()
                                    : r.FieldByName(QStringLiteral("DocDate")).AsDateTime().Date().toString(Qt::ISODate),
                                r.FieldByName(QStringLiteral("ItExplanation")).AsString(),
                                r.FieldByName(QStringLiteral("ItDebit")).AsString(),
                                r.FieldByName(QStringLiteral("ItCredit")).AsString()}
                        .join(u'|');
        return rows;
    };
    const auto stored = [&](const char* cur) {
        QStringList rows;
        const auto n = [](const Variant& v) { return v.IsEmpty() ? QString() : QString::number(v.ToDouble()); };
        for (const QList<Variant>& r : env->server.Set(QStringLiteral("demo")).Rows(
                 QStringLiteral("SELECT DocDate, ItDC, ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ExchRate, "
                                "DateIndex, CollateTag, DocPeriodID, ItYear, ItExplanation FROM T0211500 WHERE ItCur = '%1' "
                                "ORDER BY JournalID")
                     .arg(QLatin1String(cur))))
            rows << QStringList{r[0].ToDateTime().Date().toString(Qt::ISODate), r[1].ToString(), n(r[2]), n(r[3]),
                                n(r[4]), n(r[5]), n(r[6]), n(r[7]), r[8].ToString(), r[9].ToString(), r[10].ToString(),
                                r[11].ToString(), r[12].ToString()}
                        .join(u'|');
        return rows;
    };

    file = "statement.xlsx";
    form->ImportStatement();
    EXPECT_EQ(shown(), (QStringList{"1|2026-02-03|收款|100|", "2|2026-02-04|付款||30.5", "3|2026-02-05|两边|10|20",
                                    "4|2026-02-06|文本日期||5"}));
    EXPECT_EQ(stored("RMB"), (QStringList{"2026-02-03|D|100||100|100||1|0|N|2|2026|收款",
                                          "2026-02-04|C||30.5|30.5||30.5|1|0|N|2|2026|付款",
                                          "2026-02-05|D|10||10|10||1|0|N|2|2026|两边",
                                          "2026-02-05|C||20|20||20|1|0|N|2|2026|两边",
                                          "2026-02-06|C||5|5||5|1|0|N|2|2026|文本日期"}));
    EXPECT_EQ(form->cdsData->RecordCount(), 5 + 7);   // the lines and their made rows
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.seen.join(u'\n').toStdString();

    // A foreign account: the currency's rate, local amounts rounded to the
    // money's digits.
    form->edItAcct->SetEditValue(Variant(5));
    form->AccountChanged();
    ASSERT_EQ(form->edItCur->EditValue().ToString(), QStringLiteral("USD"));
    form->ImportStatement();
    const QStringList usd = stored("USD");
    ASSERT_EQ(usd.size(), 5);
    EXPECT_EQ(usd[1], QStringLiteral("2026-02-04|C||30.5|30.5||208.32|6.83|0|N|2|2026|付款"));

    // Rows outside the open periods: nothing written, each named.
    const int before = Int("SELECT COUNT(*) FROM T0211500");
    file = "statement-dates.xlsx";
    form->ImportStatement();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500"), before);
    EXPECT_TRUE(Last(messages).endsWith(QStringLiteral("第1行：日期为空\r\n第2行：2026-01-15"))) << Last(messages).toStdString();

    // The checks: the first failing row stops the dialog with its text.
    file = "statement-checks.xlsx";
    form->ImportStatement();
    EXPECT_EQ(Last(messages), QStringLiteral("必须输入交易摘要"));
    EXPECT_EQ(form->StatementImportDialog()->cdsData->RecNo(), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500"), before);
    messages.seen.clear();
    file = "statement-empty.xlsx";
    form->ImportStatement();
    EXPECT_TRUE(form->StatementImportDialog()->lbEmpty->isVisibleTo(form->StatementImportDialog()));
    EXPECT_TRUE(messages.seen.isEmpty());

    // The cashier closed February meanwhile: the server refuses the lines,
    // nothing is written.
    Exec("UPDATE T0211001 SET LastPeriod = 3 WHERE CAccountID = 2");
    file = "statement.xlsx";
    form->ImportStatement();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500"), before);
    EXPECT_FALSE(messages.seen.isEmpty());
    file = "no-such-file.xlsx";
    form->ImportStatement();
    EXPECT_EQ(Last(messages), QStringLiteral("打开导入文件失败，无法读取科目期初余额文件！"));
}

// The opening-item lists: opened without parameters they show nothing,
// then the account and currency of "S:C"/"S:A"; the enterprise list edits
// only hand-written items and shows the statement's direction; a
// reconciled item keeps "删除" off; an item reconciled meanwhile makes the
// whole delete fail with its detail and changes neither lines nor
// balances; deleting the last items resets the adjusted balance; after a
// closing the list is read-only.
TEST_P(TreasuryJournal, OpeningItemLists)
{
    Messages messages;
    env->GrantRight(2140);
    Relogin();
    Exec("UPDATE T0211001 SET BalanceDC = 'D', BankBalanceFC = 1000, BankBalance = 1000, AdjustBalanceFC = 1067, "
         "AdjustBalance = 1067 WHERE CAccountID = 1");
    AddStored(31, "2026-01-20", 1, 1, "D", "100", "T0211500");
    AddStored(32, "2026-01-25", 1, 1, "C", "40", "T0211500");
    AddStored(33, "2026-01-26", 1, 1, "D", "7", "T0211500");
    AddStored(34, "2026-01-26", 1, 1, "C", "5");   // a journal item of the bank side
    Exec("UPDATE T0211500 SET InitTag = 1, HandWrtten = 1");
    Exec("UPDATE T0211500 SET HandWrtten = 0 WHERE JournalID = 32");
    Exec("UPDATE T0211500 SET CollateTag = 'Y' WHERE JournalID = 33");
    Exec("UPDATE T0211400 SET InitTag = 1");
    auto form = std::make_unique<TTreasuryInitRecordBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    EXPECT_EQ(form->edItCur->EditValue().ToString(), QStringLiteral("RMB"));
    EXPECT_TRUE(!form->cdsData->Active() || form->cdsData->IsEmpty());
    form->SetModuleParams(QStringLiteral("S:C"), QString(), Variant(QStringLiteral("RMB")));
    form->SetModuleParams(QStringLiteral("S:A"), QString(), Variant(QStringLiteral("100201")));
    ClientDataSet& ds = *form->cdsData;
    ASSERT_EQ(ds.RecordCount(), 3);
    ds.Locate(QStringLiteral("JournalID"), Variant(32));
    EXPECT_EQ(ds.FieldByName(QStringLiteral("AcctDC")).DisplayText(), QStringLiteral("借"));
    form->UpdateState();
    EXPECT_TRUE(form->Button("btnNew")->isEnabled());
    EXPECT_FALSE(form->Button("btnEdit")->isEnabled());   // not hand-written
    ds.Locate(QStringLiteral("JournalID"), Variant(31));
    form->UpdateState();
    EXPECT_TRUE(form->Button("btnEdit")->isEnabled());
    form->grdData->SelectAllRows();
    form->UpdateState();
    EXPECT_FALSE(form->Button("btnDelete")->isEnabled());   // 33 is reconciled

    // 31 and 32 selected; 32 reconciled meanwhile: nothing changes.
    Exec("DELETE FROM T0211500 WHERE JournalID = 33");
    form->ReloadKeepingPosition();
    form->grdData->SelectAllRows();
    ASSERT_EQ(form->grdData->SelectedRowCount(), 2);
    form->UpdateState();
    ASSERT_TRUE(form->Button("btnDelete")->isEnabled());
    Exec("UPDATE T0211500 SET CollateTag = 'Y' WHERE JournalID = 32");
    QString shown, detail;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TDetailMessageDialog*>(w); d && d->isVisible()) {
                shown = d->lbInfo->text();
                detail = d->edMemo->toPlainText();
                closer.stop();
                d->btnYes->click();
                return;
            }
    });
    closer.start();
    form->DeleteItems();
    closer.stop();
    EXPECT_EQ(shown, QStringLiteral("删除企业期初未达记录失败。"));
    EXPECT_TRUE(detail.contains(QStringLiteral("已经勾对"))) << detail.toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500"), 2);
    EXPECT_EQ(Int("SELECT CAST(AdjustBalanceFC AS int) FROM T0211001 WHERE CAccountID = 1"), 1067);

    // Every item deleted: the adjusted balance is the opening balance again.
    Exec("UPDATE T0211500 SET CollateTag = 'N'");
    form->ReloadKeepingPosition();
    form->grdData->SelectAllRows();
    form->UpdateState();
    ASSERT_TRUE(form->Button("btnDelete")->isEnabled());
    form->DeleteItems();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500"), 0);
    EXPECT_EQ(ds.RecordCount(), 0);
    EXPECT_EQ(Int("SELECT CAST(AdjustBalanceFC AS int) FROM T0211001 WHERE CAccountID = 1"), 1000);
    // The bank side holds its journal item: 1000 − 5, so no balance yet.
    EXPECT_EQ(Int("SELECT CAST(AdjustBankBalanceFC AS int) FROM T0211001 WHERE CAccountID = 1"), 995);
    EXPECT_EQ(Int("SELECT CAST(IsBalance AS int) FROM T0211001 WHERE CAccountID = 1"), 0);

    // The bank list on the journal's items; after a closing it is read-only.
    Exec("UPDATE T0211001 SET LastPeriod = 3 WHERE CAccountID = 1");
    auto bank = std::make_unique<TTreasuryInitJournalBForm>();
    bank->PrepareModule(canShow);
    bank->SetModuleParams(QStringLiteral("S:A"), QString(), Variant(QStringLiteral("100201")));
    ASSERT_EQ(bank->cdsData->RecordCount(), 1);
    bank->grdData->SelectAllRows();
    bank->UpdateState();
    EXPECT_FALSE(bank->Button("btnNew")->isEnabled());
    EXPECT_FALSE(bank->Button("btnEdit")->isEnabled());
    EXPECT_FALSE(bank->Button("btnDelete")->isEnabled());
    form->resize(1000, 300);
    QApplication::processEvents();
}

// The list reads QX_FINDocBankJournalList and fills the small look-ups on
// the client: its rows carry the columns of the line provider, with the
// same types and values, for lines whose keys name a row, name none, or
// are empty.
TEST_P(TreasuryJournal, TheListsLookUpsEqualTheLineProvidersJoins)
{
    AddStored(21, "2026-02-03", 1, 2, "D", "200");
    AddStored(22, "2026-02-04", 1, 2, "C", "50");
    AddStored(23, "2026-03-02", 1, 3, "D", "10");
    Exec("UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = 2");
    // Voucher period, corresponding currency, collation, offsetting account.
    Exec("UPDATE T0211400 SET PeriodID = 2, ItCurFC = 'EUR', CurrValueFC0 = 3, CollateTag = 'Y', CollatePeriod = 3, "
         "OffsettingAcctID = 7 WHERE JournalID = 21");
    // Keys that name no row.
    Exec("UPDATE T0211400 SET PeriodID = 99, DocPeriodID = 98, ItCurFC = 'XXX', CollatePeriod = 97, "
         "OffsettingAcctID = 999 WHERE JournalID = 22");
    const auto open = [](ClientDataSet& ds, const char* provider) {
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QLatin1String(provider));
        ds.SetCommandText(QStringLiteral("WHERE AcctCode = '100201' ORDER BY JournalID"));
        ds.Open();
    };
    ClientDataSet joined, list;
    open(joined, "QX_FINDocBankJournal");
    open(list, "QX_FINDocBankJournalList");
    cashbank::FillJournalLookups(list);
    EXPECT_EQ(list.ChangeCount(), 0);
    ASSERT_EQ(list.FieldCount(), joined.FieldCount());
    ASSERT_EQ(list.RecordCount(), 3);
    ASSERT_EQ(joined.RecordCount(), 3);
    for (int i = 0; i < joined.FieldCount(); ++i) {
        const platform::Field& j = joined.Fields(i);
        const platform::Field& l = list.Fields(i);
        EXPECT_EQ(l.FieldName(), j.FieldName());
        EXPECT_EQ(int(l.DataType()), int(j.DataType())) << j.FieldName().toStdString();
        EXPECT_EQ(l.Size(), j.Size()) << j.FieldName().toStdString();
        for (int row = 0; row < 3; ++row) {
            const Variant a = joined.ValueAt(row, i), b = list.ValueAt(row, i);
            EXPECT_EQ(b.IsEmpty(), a.IsEmpty()) << j.FieldName().toStdString() << " row " << row;
            EXPECT_EQ(b.ToString(), a.ToString()) << j.FieldName().toStdString() << " row " << row;
        }
    }
    // The fixture gives the look-ups something to show.
    list.First();
    EXPECT_EQ(list.FieldByName(QStringLiteral("CurrNameFC")).AsString(), QStringLiteral("欧元"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("CollatePeriodName")).AsString(), QStringLiteral("2026年3期"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("DocPeriodYear")).AsInteger(), 2026);
    EXPECT_TRUE(list.FieldByName(QStringLiteral("CashierPost")).AsBoolean());
    // The list's own way, the look-ups written in the running balance's
    // pass, gives every line the same values.
    ClientDataSet passed;
    open(passed, "QX_FINDocBankJournalList");
    const cashbank::LineFill fill = cashbank::JournalLookupFill(passed);
    ASSERT_EQ(fill.fields.size(), 9);
    cashbank::BuildRunningBalance(passed, cashbank::BankJournalBalance(), cashbank::OpeningPoint{}, QStringLiteral("D"),
                                  QString(), QDate(2026, 2, 1), QDate(2026, 3, 31), &fill);
    EXPECT_EQ(passed.ChangeCount(), 0);
    const int key = passed.FieldByName(QStringLiteral("JournalID")).Index();
    int lines = 0;
    for (int row = 0; row < passed.RecordCount(); ++row) {
        const int id = passed.ValueAt(row, key).ToInt();
        if (id <= 0)
            continue;
        ++lines;
        for (const platform::Field* f : fill.fields)
            EXPECT_EQ(passed.ValueAt(row, f->Index()).ToString(), list.ValueAt(id - 21, f->Index()).ToString())
                << f->FieldName().toStdString() << " line " << id;
    }
    EXPECT_EQ(lines, 3);
    // A delta through the list provider is refused: it only reads.
    list.Edit();
    list.FieldByName(QStringLiteral("ItExplanation")).SetAsString(QStringLiteral("改"));
    list.Post();
    EXPECT_ANY_THROW(QXDllExport::ApplyUpdatesChecked(list));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE ItExplanation = '改'"), 0);
}

// The three dialogs the cash journal shares: the voucher options' OK state
// and interlocks, the import's account rows, the check items' project.
TEST_P(TreasuryJournal, SharedDialogs)
{
    TFinJournalToDocEForm options;
    EXPECT_FALSE(options.btnOk->isEnabled());   // no category yet
    options.edNumCa->SetEditValue(Variant(1));
    options.UpdateOkState();
    EXPECT_TRUE(options.btnOk->isEnabled());
    options.rkSum->setChecked(true);
    EXPECT_TRUE(options.btnOk->isEnabled());    // nothing ticked
    options.ckOption1->setChecked(true);
    EXPECT_FALSE(options.btnOk->isEnabled());   // merging needs a kind
    options.ckOption6->setChecked(true);
    EXPECT_TRUE(options.btnOk->isEnabled());
    options.ckOption3->setChecked(true);        // netting clears debit and credit merging
    EXPECT_FALSE(options.ckOption6->isChecked());
    options.ckOption4->setChecked(true);
    options.ckOption1->setChecked(false);       // settlement equality goes with own-account merging
    EXPECT_FALSE(options.ckOption4->isChecked());
    EXPECT_EQ(options.Options().numCaText, QStringLiteral("记"));

    ClientDataSet rows;
    rows.SetRemoteServer(QXDllExport::ShellConnection);
    rows.SetProviderName(QStringLiteral("QX_TillAccount"));
    rows.SetCommandText(QStringLiteral("WHERE IsBank = 1 ORDER BY AcctCode"));
    rows.Open();
    TFinJournalImportForm import(cashbank::BankJournalImport());
    import.FillAccounts(rows, QStringLiteral("100203"), QStringLiteral("USD"));
    ClientDataSet& a = *import.cdsAccount;
    ASSERT_EQ(a.RecordCount(), 2);
    a.First();
    EXPECT_EQ(a.FieldByName(QStringLiteral("AcctDesc")).AsString(), QStringLiteral("100201 工行 - 人民币"));
    EXPECT_FALSE(a.FieldByName(QStringLiteral("SelectTag")).AsBoolean());
    a.Next();
    EXPECT_TRUE(a.FieldByName(QStringLiteral("SelectTag")).AsBoolean());
    import.FillAccounts(rows, QStringLiteral("100201"), QStringLiteral("RMB"));
    a.First();
    EXPECT_TRUE(a.FieldByName(QStringLiteral("SelectTag")).AsBoolean());
    EXPECT_EQ(a.RecordCount(), 2);

    ClientDataSet line;
    line.SetRemoteServer(QXDllExport::ShellConnection);
    line.SetProviderName(QStringLiteral("QX_FINDocBankJournal"));
    line.SetCommandText(QStringLiteral("WHERE -1=1"));
    line.Open();
    line.Append();
    line.FieldByName(QStringLiteral("ProjCode")).SetAsString(QStringLiteral("P01"));
    line.FieldByName(QStringLiteral("SuppCode")).SetAsString(QStringLiteral("S7"));
    TFinACItemEnterForm items;
    items.CopyFromLine(line);
    EXPECT_EQ(items.Record()->FieldByName(QStringLiteral("Project")).AsString(), QStringLiteral("P01"));
    items.Record()->Edit();
    items.Record()->FieldByName(QStringLiteral("Project")).SetAsString(QStringLiteral("P02"));
    items.Record()->FieldByName(QStringLiteral("SuppCode")).Clear();
    items.Record()->Post();
    items.CopyToLine(line);
    EXPECT_EQ(line.FieldByName(QStringLiteral("ProjCode")).AsString(), QStringLiteral("P02"));
    EXPECT_TRUE(line.FieldByName(QStringLiteral("SuppCode")).IsNull());
}

// Two users adding opening items of one account at once: another session
// writes an item and holds its transaction a moment; this user's dialog
// (its account row read before) saves an item meanwhile and waits on the
// account's lock. The adjusted balances afterwards are those the rule
// computes from both stored items (USD at 6.83, two decimals).
TEST_P(TreasuryJournal, TwoUsersAddingOpeningItemsKeepTheAdjustedBalance)
{
    Messages messages;
    Exec("UPDATE T0211001 SET BalanceDC = 'C', BalanceFC = 1000, BankBalanceFC = 1200 WHERE CAccountID = 2");
    env->GrantRight(2140);   // the account initialisation: its row is written again
    Relogin();
    TTreasuryJournalMForm d;
    d.IsOpening = true;
    d.EditID = 0;
    d.DefAcctID = 5;
    d.DefCurrCode = QStringLiteral("USD");
    d.ShowLine();
    Put(*d.cdsData, "ItExplanation", Variant(QStringLiteral("未达收款")));
    d.DebitEntered(Variant(100.25));
    d.ckEnter->setChecked(false);

    if (!env->server.ServerStarted())
        env->server.StartServer();
    std::latch written(1);
    std::string failure;
    std::thread other([&] {
        bool arrived = false;
        try {
            auto c = tallytest::AdminSocketSession(env->server);
            ClientDataSet ds;
            ds.SetRemoteServer(c.get());
            ds.SetProviderName(QStringLiteral("QX_FINDocBankJournal"));
            ds.SetCommandText(QStringLiteral("WHERE -1=1"));
            ds.Open();
            ds.Append();
            ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(9001);
            ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(5);
            ds.FieldByName(QStringLiteral("ItCur")).SetAsString(QStringLiteral("USD"));
            ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 1, 20)));
            ds.FieldByName(QStringLiteral("DateIndex")).SetAsInteger(1);
            ds.FieldByName(QStringLiteral("ItDC")).SetAsString(QStringLiteral("D"));
            ds.FieldByName(QStringLiteral("ItDebitFC")).SetAsFloat(200.5);
            ds.FieldByName(QStringLiteral("ItTotalFC")).SetAsFloat(200.5);
            ds.FieldByName(QStringLiteral("InitTag")).SetAsBoolean(true);
            ds.FieldByName(QStringLiteral("CollateTag")).SetAsString(QStringLiteral("N"));
            ds.Post();
            tallytest::Result(*c, QStringLiteral("BeginTrans"));
            if (ds.ApplyUpdates(0) != 0)
                throw platform::Error(QStringLiteral("the other session's item was refused"));
            arrived = true;
            written.count_down();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tallytest::Result(*c, QStringLiteral("CommitTrans"));
        } catch (const std::exception& e) {
            failure = e.what();
            if (!arrived)
                written.count_down();
        }
    });
    written.wait();
    const bool saved = d.Save();
    other.join();
    ASSERT_TRUE(failure.empty()) << failure;
    ASSERT_TRUE(saved) << Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211400 WHERE ItAcctID = 5 AND InitTag = 1"), 2);
    const auto stored = [&](const char* field) {
        return env->server.Set(QStringLiteral("demo"))
            .Value(QStringLiteral("SELECT %1 FROM T0211001 WHERE CAccountID = 2").arg(QLatin1String(field)))
            .ToDouble();
    };
    // 1200 + 100.25 + 200.5; local 1500.75 × 6.83 = 10250.1225 → 10250.12.
    EXPECT_DOUBLE_EQ(stored("AdjustBankBalanceFC"), 1500.75);
    EXPECT_DOUBLE_EQ(stored("AdjustBankBalance"), 10250.12);
    QXDllExport::EndWait(true);
}

// The statement side's seven checks in their order, each writing nothing.
TEST_P(TreasuryJournal, StatementEntryChecksInOrder)
{
    Messages messages;
    TTreasuryRecordMForm d;
    using F = TTreasuryJournalMForm;
    const auto explained = [](F& f) { Put(*f.cdsData, "ItExplanation", Variant(QStringLiteral("收款"))); };
    const std::vector<std::pair<std::function<void(F&)>, int>> cases{
        {[](F& f) { Put(*f.cdsData, "ItAcctID", Variant::Null()); }, 1},
        {[](F& f) { Put(*f.cdsData, "ItCur", Variant::Null()); }, 2},
        {[](F& f) { Put(*f.cdsData, "DocDate", Variant::Null()); }, 3},
        {[](F&) {}, 4},
        {[explained](F& f) {
             explained(f);
             Put(*f.cdsData, "ItDC", Variant::Null());
         },
         5},
        {explained, 6},
        {[explained](F& f) {
             explained(f);
             Put(*f.cdsData, "ItDebitFC", Variant(5.0));
         },
         7},
    };
    for (const auto& [arrange, check] : cases) {
        SCOPED_TRACE(check);
        NewLine(d);
        arrange(d);
        messages.seen.clear();
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(Last(messages), TTreasuryJournalMForm::StatementCheckTexts()[check - 1]);
        EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500"), 0);
    }
}

// A statement line: its day sequence counts statement lines only, PayDate
// follows the date, the fixed rate gives the local amount, and a line
// moved from 31 December into January lands in the new year's period.
TEST_P(TreasuryJournal, StatementEntrySavesAndFollowsTheDate)
{
    Messages messages;
    Exec("DELETE FROM T0102000");
    Exec("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, CashierPost) "
         "VALUES (1, 2025, 12, '202512', '2025年12期', '2025-12-01', '2025-12-31', 0), "
         "(2, 2026, 1, '202601', '2026年1期', '2026-01-01', '2026-01-31', 0)");
    Exec("UPDATE T0211001 SET BeginPeriod = 1, LastPeriod = 1");
    AddStored(50, "2025-12-31", 7, 1, "D", "1");   // a journal line of that day
    TTreasuryRecordMForm d;
    d.ckEnter->setChecked(false);
    const auto enter = [&](int acct, const char* cur, double debit) {
        d.EditID = 0;
        d.DefAcctID = acct;
        d.DefCurrCode = QLatin1String(cur);
        d.ShowLine();
        EXPECT_EQ(d.lbTitle->text(), QStringLiteral(" 银行对账单记录：新增"));
        d.DateEntered(QDate(2025, 12, 31));
        Put(*d.cdsData, "ItExplanation", Variant(QStringLiteral("对账单")));
        Put(*d.cdsData, "PayDate", Variant(platform::DateTime::FromDate(QDate(2020, 1, 1))));
        d.DebitEntered(Variant(debit));
        EXPECT_TRUE(d.Save()) << Last(messages).toStdString();
    };
    enter(3, "RMB", 100);
    enter(5, "USD", 100.01);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500 WHERE DocDate = '2025-12-31' AND PayDate = DocDate AND ItYear = 2025 "
                  "AND PeriodID = 1 AND PeriodNo = 12 AND DocPeriodID = 1 AND CollateTag = 'N' AND DocEntry IS NULL"),
              2);
    EXPECT_EQ(Int("SELECT DateIndex FROM T0211500 WHERE ItCur = 'RMB'"), 1);
    EXPECT_EQ(Int("SELECT DateIndex FROM T0211500 WHERE ItCur = 'USD'"), 2);
    // 100.01 × 6.83 = 683.0683 → 683.07 at CURDIGIT.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500 WHERE ItCur = 'USD' AND ExchRate = 6.83 AND ItDebit = 683.07 AND "
                  "ItDebitFC = 100.01 AND ItCredit IS NULL"),
              1);

    d.EditID = Int("SELECT JournalID FROM T0211500 WHERE ItCur = 'RMB'");
    d.ShowLine();
    EXPECT_EQ(d.lbTitle->text(), QStringLiteral(" 银行对账单记录：修改"));
    d.DateEntered(QDate(2026, 1, 5));
    EXPECT_EQ(d.edDocPeriodName->EditValue().ToString(), QStringLiteral("2026年1期"));
    EXPECT_TRUE(d.Save()) << Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500 WHERE ItCur = 'RMB' AND ItYear = 2026 AND PeriodID = 2 AND "
                  "PeriodNo = 1 AND DocPeriodID = 2 AND PayDate = '2026-01-05'"),
              1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500"), 2);
}

// Opening mode writes an enterprise-side opening item: the book side's
// adjusted balance follows, the bank side's stays.
TEST_P(TreasuryJournal, StatementOpeningItemAdjustsTheBookSide)
{
    Messages messages;
    Exec("UPDATE T0211001 SET BalanceDC = 'D', BankBalanceFC = 1200, BankBalance = 1200 WHERE CAccountID = 1");
    env->GrantRight(2140);
    Relogin();
    TTreasuryRecordMForm d;
    d.IsOpening = true;
    d.ckEnter->setChecked(false);
    NewLine(d);
    EXPECT_EQ(d.lbTitle->text(), QStringLiteral(" 企业期初未达账：新增"));
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("DocDate")).AsDateTime().Date(), QDate(2026, 1, 31));
    Put(*d.cdsData, "ItExplanation", Variant(QStringLiteral("未达付款")));
    d.CreditEntered(Variant(250.5));
    ASSERT_TRUE(d.Save()) << Last(messages).toStdString();
    const auto stored = [&](const char* field) {
        return env->server.Set(QStringLiteral("demo"))
            .Value(QStringLiteral("SELECT %1 FROM T0211001 WHERE CAccountID = 1").arg(QLatin1String(field)))
            .ToDouble();
    };
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211500 WHERE InitTag = 1 AND ItCredit = 250.5"), 1);
    // 1000 − 250.5 in the statement's direction "D"; the bank side has no
    // journal items.
    EXPECT_DOUBLE_EQ(stored("AdjustBalanceFC"), 749.5);
    EXPECT_DOUBLE_EQ(stored("AdjustBalance"), 749.5);
    EXPECT_DOUBLE_EQ(stored("AdjustBankBalanceFC"), 1200);
    QXDllExport::EndWait(true);
}

// The entry dialog as the user sees it (the picture is left beside the
// test program).
TEST_P(TreasuryJournal, EntryPicture)
{
    auto d = std::make_unique<TTreasuryJournalMForm>();
    d->DefAcctID = 3;
    d->DefCurrCode = QStringLiteral("RMB");
    d->show();
    QApplication::processEvents();
    Put(*d->cdsData, "ItExplanation", Variant(QStringLiteral("收到货款")));
    d->DebitEntered(Variant(1250.5));
    QApplication::processEvents();
    d->grab().save(QDir::current().filePath(QStringLiteral("TreasuryJournalMForm.png")));
    d->hide();
    auto r = std::make_unique<TTreasuryRecordMForm>();
    r->DefAcctID = 5;
    r->DefCurrCode = QStringLiteral("USD");
    r->show();
    QApplication::processEvents();
    Put(*r->cdsData, "ItExplanation", Variant(QStringLiteral("银行收款")));
    r->DebitEntered(Variant(300.0));
    QApplication::processEvents();
    r->grab().save(QDir::current().filePath(QStringLiteral("TreasuryRecordMForm.png")));
    r->hide();
    QXDllExport::EndWait(true);
}

INSTANTIATE_TEST_SUITE_P(Backends, TreasuryJournal,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
