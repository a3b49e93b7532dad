// The bank account list, its initialisation dialog and the bank look-ups
// against an in-process server on SQLite and PostgreSQL: the fourteen save
// checks in order (another account's lines not blocking), edit modes 3, 2
// and 1, local amounts following the local currency, an account kept in
// every currency, continuous entry, a save refused by the unique index then
// retried with a fresh key, the list's command states, rights, the toggle,
// the position kept and the cut-off date of "余额表".

#include "modules/cashbank/BankFindForms.h"
#include "ledger/rules/CashBankRules.h"
#include "modules/cashbank/tests/CashierFixture.h"
#include "modules/treasury/TreasuryInitBForm.h"
#include "modules/treasury/TreasuryInitMForm.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "testing/MessageDialogScript.h"
#include "testing/ModalSteps.h"
#include "testing/PluginFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using tallytest::PluginFixture;

namespace {

using Messages = tallytest::RecordedMessages;

class TreasuryInit : public cashiertest::CashierFixture {
protected:
    void SetUp() override
    {
        CashierFixture::SetUp();
        if (IsSkipped())
            return;
        Exec("DELETE FROM T0102000");
        const char* periods[] = {"(1, 2026, 1, '202601', '2026年1期', '2026-01-01', '2026-01-31', 0)",
                                 "(2, 2026, 2, '202602', '2026年2期', '2026-02-01', '2026-02-28', 0)",
                                 "(3, 2026, 3, '202603', '2026年3期', '2026-03-01', '2026-03-31', 0)",
                                 "(4, 2026, 4, '202604', '2026年4期', '2026-04-01', '2026-04-30', 0)"};
        for (const char* p : periods)
            Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                "PostingTo, CashierPost) VALUES ") +
                 QString::fromUtf8(p));
        Exec("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, LastPrcnt, AdjustTag, "
             "Active) VALUES ('USD', 'N', 2, 6.83, ',0.00', '美元', 6.83, 0, 1)");
        // Bank leaves: 100201 in the local currency, 100202 in dollars,
        // 100203 in every currency; a parent and a cash account not offered.
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, "
             "IsBank, IsCash, DC, CurrCode) VALUES "
             "(2, '1002', '银行存款', '银行存款', 1, 1, '1.02.', '1.', 0, 1, 0, 'D', NULL), "
             "(3, '100201', '工行', '银行存款-工行', 1, 2, '1.02.01.', '1.02.', 1, 1, 0, 'D', 'RMB'), "
             "(4, '100202', '中行美元', '银行存款-中行美元', 1, 2, '1.02.02.', '1.02.', 1, 1, 0, 'D', 'USD'), "
             "(5, '100203', '建行', '银行存款-建行', 1, 2, '1.02.03.', '1.02.', 1, 1, 0, 'D', NULL), "
             "(6, '1001', '现金', '现金', 1, 1, '1.01.', '1.', 1, 0, 1, 'D', 'RMB')");
        Exec("INSERT INTO T0100051 (BankID, BankName, BKRemark) VALUES (1, '工商银行', NULL), (2, 'O''Hare银行', '外资')");
        Exec("INSERT INTO T0100052 (BankAcctID, BankAccountCode, BankID, CurrCode, CreateDate, Remark) VALUES "
             "(11, '6222001', 1, 'RMB', '2025-05-01', NULL), (12, '1200622', 1, 'RMB', NULL, NULL), "
             "(13, '7788120', 2, 'USD', NULL, '美元户')");
        env->GrantRight(2140);
        env->GrantRight(2141);
        env->GrantRight(2144);
        Relogin();
        SetSessionPeriods(1, 0);
    }
    // A new account in the dialog, the way the user fills it.
    static void Fill(TTreasuryInitMForm& d, int acctID, int year, int period, const char* bankAccount = "6222001")
    {
        d.edAcctID->SetEditValue(Variant(acctID));
        d.AccountChosen();
        d.edYear->SetEditValue(Variant(year));
        d.edPeriodNo->SetEditValue(Variant(period));
        if (bankAccount) {
            d.cdsData->Edit();
            d.cdsData->FieldByName(QStringLiteral("BankID")).SetAsInteger(1);
            d.cdsData->FieldByName(QStringLiteral("BankName")).SetAsString(QStringLiteral("工商银行"));
            d.cdsData->FieldByName(QStringLiteral("BankAcctID")).SetAsInteger(11);
            d.cdsData->FieldByName(QStringLiteral("BankAccountCode")).SetAsString(QLatin1String(bankAccount));
            d.cdsData->Post();
        }
    }
    static void Amount(TTreasuryInitMForm& d, platform::ui::CurrencyEdit* editor, const char* field, double value)
    {
        editor->SetEditValue(Variant(value));
        d.AmountEntered(QLatin1String(field));
    }
    std::unique_ptr<TTreasuryInitMForm> NewDialog(int editID = 0)
    {
        auto d = std::make_unique<TTreasuryInitMForm>();
        d->EditID = editID;
        d->ShowAccount();
        return d;
    }
    static double Value(ClientDataSet& ds, const char* field) { return ds.FieldByName(QLatin1String(field)).AsFloat(); }

};

// The fourteen checks in their order, each refusing with its text and
// writing nothing; checks 11 to 14 see only the row's own account and
// currency, so another account's earlier line does not block.
TEST_P(TreasuryInit, SaveChecksInOrder)
{
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop) VALUES (1, 4, 'USD', 2, 2, 0)");
    // Lines of the dollar account: they must not block the local one.
    Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, DocDate, InitTag, CollateTag) VALUES (1, 4, 'USD', '2026-01-05', 0, 'N')");
    Messages messages;
    struct Case {
        const char* name;
        std::function<void(TTreasuryInitMForm&)> arrange;
        const char* warning;   // nullptr: saved
    };
    const auto lines = [this](const char* table, const char* date, int init) {
        Exec(QStringLiteral("INSERT INTO %1 (JournalID, ItAcctID, ItCur, DocDate, InitTag, CollateTag) VALUES "
                            "(50, 3, 'RMB', '%2', %3, 'N')")
                 .arg(QLatin1String(table), QLatin1String(date))
                 .arg(init));
    };
    const Case cases[] = {
        {"1 no account", [](TTreasuryInitMForm&) {}, "必须输入银行科目。"},
        {"2 no currency",
         [](TTreasuryInitMForm& d) {
             d.cdsData->Edit();
             d.cdsData->FieldByName(QStringLiteral("AcctID")).SetAsInteger(3);
             d.cdsData->Post();
         },
         "必须选择币种。"},
        {"3 no year",
         [](TTreasuryInitMForm& d) {
             Fill(d, 3, 2026, 2);
             d.cdsData->Edit();
             d.cdsData->FieldByName(QStringLiteral("Year")).Clear();
             d.cdsData->Post();
         },
         "必须输入启用年份。"},
        {"4 no period",
         [](TTreasuryInitMForm& d) {
             Fill(d, 3, 2026, 2);
             d.cdsData->Edit();
             d.cdsData->FieldByName(QStringLiteral("PeriodNo")).Clear();
             d.cdsData->Post();
         },
         "必须输入启用期间。"},
        {"5 no bank account", [](TTreasuryInitMForm& d) { Fill(d, 3, 2026, 2, nullptr); }, "必须选择银行账号。"},
        // Trimmed as check 1 trims: a number of spaces is no number.
        {"5 a bank account of spaces", [](TTreasuryInitMForm& d) { Fill(d, 3, 2026, 2, "   "); }, "必须选择银行账号。"},
        {"6 the account and currency exist", [](TTreasuryInitMForm& d) { Fill(d, 4, 2026, 2); },
         "已经存在 100202 中行美元 - 美元 出纳账户，初始化失败。"},
        {"7 no such period", [](TTreasuryInitMForm& d) { Fill(d, 3, 2026, 9); }, "不存在2026年9期会计期间，初始化失败。"},
        {"8 closed by the cashier",
         [this](TTreasuryInitMForm& d) {
             Exec("UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = 3");
             Fill(d, 3, 2026, 3);
         },
         "2026年3期已经出纳结账，初始化失败。"},
        {"9 before the GL period",
         [](TTreasuryInitMForm& d) {
             SetSessionPeriods(2, 0);
             Fill(d, 3, 2026, 1);
         },
         "启用期间不能小于会计当前期间，初始化失败。"},
        {"10 before the cashier period",
         [](TTreasuryInitMForm& d) {
             SetSessionPeriods(1, 2);
             Fill(d, 3, 2026, 1);
         },
         "启用期间不能小于会计当前期间，初始化失败。"},
        {"11 a journal line before the start",
         [&](TTreasuryInitMForm& d) {
             lines("T0211400", "2026-01-31", 0);
             Fill(d, 3, 2026, 2);
         },
         "已经存在 2026 年第 2 期之前的银行存款日记账，初始化失败。"},
        {"12 a journal opening item on the first day",
         [&](TTreasuryInitMForm& d) {
             lines("T0211400", "2026-02-01", 1);
             Fill(d, 3, 2026, 2);
         },
         "已经存在 2026 年第 2 期之后的日记账期初未达，初始化失败。"},
        {"13 a statement line before the start",
         [&](TTreasuryInitMForm& d) {
             lines("T0211500", "2026-01-31", 0);
             Fill(d, 3, 2026, 2);
         },
         "已经存在 2026 年第 2 期之前的对账单记录，初始化失败。"},
        {"14 a statement opening item after the first day",
         [&](TTreasuryInitMForm& d) {
             lines("T0211500", "2026-02-02", 1);
             Fill(d, 3, 2026, 2);
         },
         "已经存在 2026 年第 2 期之后的对账单期初未达，初始化失败。"},
        {"a statement opening item on the first day passes",
         [&](TTreasuryInitMForm& d) {
             lines("T0211500", "2026-02-01", 1);
             Fill(d, 3, 2026, 2);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec("DELETE FROM T0211400 WHERE JournalID = 50");
        Exec("DELETE FROM T0211500 WHERE JournalID = 50");
        Exec("DELETE FROM T0211001 WHERE CAccountID <> 1");
        Exec("UPDATE T0102000 SET CashierPost = 0");
        SetSessionPeriods(1, 0);
        messages.seen.clear();
        auto d = NewDialog();
        c.arrange(*d);
        const bool saved = d->Save();
        EXPECT_EQ(saved, c.warning == nullptr);
        if (c.warning) {
            EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning ") + QString::fromUtf8(c.warning)});
            EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211001"), 1);
        } else {
            EXPECT_TRUE(messages.seen.isEmpty()) << messages.seen.join(u'\n').toStdString();
            EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211001 WHERE AcctID = 3 AND BeginPeriod = 2 AND LastPeriod = 2 "
                             "AND BeginYear = 2026 AND CAccountID > 0"),
                      1);
        }
        EXPECT_EQ(env->shell->WaitCount(), saved ? 1 : 0);
        QXDllExport::EndWait(true);
    }
}

// A local-currency account: the local amounts follow and cannot be typed;
// the statement items adjust the journal balance in the statement's
// direction and change sign at once with it. A dollar account: both typed,
// the rate taken from the currency.
TEST_P(TreasuryInit, AmountsAndTheBalanceRule)
{
    Exec("INSERT INTO T0211500 (JournalID, ItAcctID, ItCur, DocDate, ItDC, ItDebitFC, ItCreditFC, InitTag, CollateTag) "
         "VALUES (1, 3, 'RMB', '2026-01-20', 'C', NULL, 300, 1, 'N')");
    Messages messages;
    auto d = NewDialog();
    EXPECT_EQ(d->Mode(), 3);
    Fill(*d, 3, 2026, 2);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("RMB"));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("AcctDC")).AsString(), QStringLiteral("D"));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("BalanceDC")).AsString(), QStringLiteral("C"));
    EXPECT_TRUE(d->edBalance->ReadOnly());
    Amount(*d, d->edBalanceFC, "BalanceFC", 1000);
    Amount(*d, d->edBankBalanceFC, "BankBalanceFC", 1300);
    Amount(*d, d->edDebitFC, "DebitFC", 50);
    EXPECT_DOUBLE_EQ(Value(*d->cdsData, "Balance"), 1000);
    EXPECT_DOUBLE_EQ(Value(*d->cdsData, "BankBalance"), 1300);
    EXPECT_DOUBLE_EQ(Value(*d->cdsData, "Debit"), 50);
    // Statement credit 300 in the credit direction: 1000 + 300.
    EXPECT_DOUBLE_EQ(Value(*d->cdsData, "AdjustBalanceFC"), 1300);
    d->edItDC->SetEditValue(Variant(QStringLiteral("D")));
    d->StatementDirectionChanged();
    EXPECT_DOUBLE_EQ(Value(*d->cdsData, "AdjustBalanceFC"), 700);
    d->edItDC->SetEditValue(Variant(QStringLiteral("C")));
    d->StatementDirectionChanged();
    ASSERT_TRUE(d->Save()) << messages.seen.join(u'\n').toStdString();
    QXDllExport::EndWait(true);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211001 WHERE AcctID = 3 AND IsBalance = 1"), 1);
    EXPECT_DOUBLE_EQ(StoredAmount("SELECT AdjustBankBalanceFC FROM T0211001 WHERE AcctID = 3"), 1300);

    auto usd = NewDialog();
    Fill(*usd, 4, 2026, 2);
    EXPECT_EQ(usd->cdsData->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("USD"));
    EXPECT_DOUBLE_EQ(Value(*usd->cdsData, "ExchRate"), 6.83);
    EXPECT_FALSE(usd->edBalance->ReadOnly());
    Amount(*usd, usd->edBalanceFC, "BalanceFC", 100.005);
    usd->edBalance->SetEditValue(Variant(683.5));
    EXPECT_DOUBLE_EQ(Value(*usd->cdsData, "Balance"), 683.5);
    // 6.83 × 100.005 = 683.03415, to the local currency's two decimals.
    EXPECT_DOUBLE_EQ(Value(*usd->cdsData, "AdjustBalance"), 683.03);
    ASSERT_TRUE(usd->Save()) << messages.seen.join(u'\n').toStdString();
    QXDllExport::EndWait(true);
    EXPECT_DOUBLE_EQ(StoredAmount("SELECT Balance FROM T0211001 WHERE AcctID = 4"), 683.5);
    EXPECT_DOUBLE_EQ(StoredAmount("SELECT ExchRate FROM T0211001 WHERE AcctID = 4"), 6.83);

    // Kept in every currency: all offered, the local one first chosen.
    auto all = NewDialog();
    Fill(*all, 5, 2026, 2);
    EXPECT_EQ(all->cdsData->FieldByName(QStringLiteral("CurrCode")).AsString(), QStringLiteral("RMB"));
    EXPECT_EQ(all->cdsCur->RecordCount(), 2);
    EXPECT_FALSE(all->cdsAccount->Locate(QStringLiteral("AcctID"), Variant(2)));   // a parent
    EXPECT_FALSE(all->cdsAccount->Locate(QStringLiteral("AcctID"), Variant(6)));   // cash
}

// A foreign account's local amounts go to the local currency's decimals
// (RMB, 2) whether its currency keeps 0 (yen) or 2 (dollars), at rates that
// round at the half; the statement's local opening follows its currency
// opening at the rate, in the dialog and as the server stores it.
TEST_P(TreasuryInit, ForeignLocalAmountsToTheLocalDecimals)
{
    struct Case {
        const char* name;
        int digits;
        const char* rate;
        double balanceFC, bankBalanceFC;
        double adjust, bankBalance;   // AdjustBalance, BankBalance = AdjustBankBalance (no items)
    } const cases[] = {
        // 10.245 × 100 = 1024.5; 10.245 × 97 = 993.765.
        {"yen, 0 decimals", 0, "10.245", 100, 97, 1024.5, 993.77},
        // 3.415 × 0.5 = 1.7075; 3.415 × 1000.5 = 3416.7075.
        {"dollars, 2 decimals", 2, "3.415", 0.5, 1000.5, 1.71, 3416.71},
    };
    Messages messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exec(QStringLiteral("UPDATE T0100035 SET DeciDigit = %1, FixPrcnt = %2 WHERE CurrCode = 'USD'")
                 .arg(c.digits)
                 .arg(QLatin1String(c.rate)));
        Exec("DELETE FROM T0211001");
        auto d = NewDialog();
        Fill(*d, 4, 2026, 2);
        Amount(*d, d->edBalanceFC, "BalanceFC", c.balanceFC);
        Amount(*d, d->edBankBalanceFC, "BankBalanceFC", c.bankBalanceFC);
        EXPECT_DOUBLE_EQ(Value(*d->cdsData, "AdjustBalance"), c.adjust);
        EXPECT_DOUBLE_EQ(Value(*d->cdsData, "BankBalance"), c.bankBalance);
        EXPECT_DOUBLE_EQ(Value(*d->cdsData, "AdjustBankBalance"), c.bankBalance);
        ASSERT_TRUE(d->Save()) << messages.seen.join(u'\n').toStdString();
        QXDllExport::EndWait(true);
        EXPECT_DOUBLE_EQ(StoredAmount("SELECT AdjustBalance FROM T0211001 WHERE AcctID = 4"), c.adjust);
        EXPECT_DOUBLE_EQ(StoredAmount("SELECT BankBalance FROM T0211001 WHERE AcctID = 4"), c.bankBalance);
        EXPECT_DOUBLE_EQ(StoredAmount("SELECT AdjustBankBalance FROM T0211001 WHERE AcctID = 4"), c.bankBalance);
        // A hand-made write of a new currency opening with a stale local
        // one: the server's rule wins.
        ClientDataSet row;
        row.SetRemoteServer(QXDllExport::ShellConnection);
        row.SetProviderName(QStringLiteral("QX_TillAccount"));
        row.SetCommandText(QStringLiteral("WHERE AcctID = 4"));
        row.Open();
        ASSERT_EQ(row.RecordCount(), 1);
        row.Edit();
        row.FieldByName(QStringLiteral("BankBalanceFC")).SetAsFloat(2 * c.bankBalanceFC);
        row.FieldByName(QStringLiteral("BankBalance")).SetAsFloat(0);
        row.Post();
        EXPECT_EQ(row.ApplyUpdates(0), 0) << QXDllExport::GetServerErrorText().toStdString();
        const double doubled = CashBankRules::LocalAmount(*platform::Decimal::FromString(QString::fromLatin1(c.rate)),
                                                          platform::Decimal::FromDouble(2 * c.bankBalanceFC), 2)
                                   .ToDouble();
        EXPECT_DOUBLE_EQ(StoredAmount("SELECT BankBalance FROM T0211001 WHERE AcctID = 4"), doubled);
        EXPECT_DOUBLE_EQ(StoredAmount("SELECT AdjustBankBalance FROM T0211001 WHERE AcctID = 4"), doubled);
    }
}

// Edit modes: 3 without lines, 2 once the account has a journal line (only
// the opening amounts), 1 after a cashier closing.
TEST_P(TreasuryInit, EditModesFollowTheAccount)
{
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, ExchRate, DeciDigit, BeginYear, "
         "BeginPeriod, LastPeriod, BankID, BankName, BankAcctID, BankAccountCode, BalanceFC, IsStop) VALUES "
         "(7, 3, 'RMB', 'D', 'C', 1, 2, 2026, 2, 2, 1, '工商银行', 11, '6222001', 10, 0)");
    auto d = NewDialog(7);
    EXPECT_EQ(d->Mode(), 3);
    EXPECT_FALSE(d->edAcctID->ReadOnly());
    EXPECT_EQ(d->SavedID, 7);
    Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, DocDate, InitTag, CollateTag) VALUES (1, 3, 'RMB', '2026-02-05', 0, 'N')");
    d->ShowAccount();
    EXPECT_EQ(d->Mode(), 2);
    EXPECT_TRUE(d->edAcctID->ReadOnly());
    EXPECT_TRUE(d->edYear->ReadOnly());
    EXPECT_TRUE(d->edBankName->ReadOnly());
    EXPECT_TRUE(d->edItDC->ReadOnly());
    EXPECT_FALSE(d->edBalanceFC->ReadOnly());
    EXPECT_TRUE(d->edBalance->ReadOnly());   // local currency
    Messages messages;
    Amount(*d, d->edBalanceFC, "BalanceFC", 20);
    ASSERT_TRUE(d->Save()) << messages.seen.join(u'\n').toStdString();
    QXDllExport::EndWait(true);
    EXPECT_DOUBLE_EQ(StoredAmount("SELECT Balance FROM T0211001 WHERE CAccountID = 7"), 20);
    Exec("UPDATE T0211001 SET LastPeriod = 3 WHERE CAccountID = 7");
    d->ShowAccount();
    EXPECT_EQ(d->Mode(), 1);
    EXPECT_TRUE(d->edBalanceFC->ReadOnly());
}

// Continuous entry shows an empty row after each save; a save the unique
// index refuses (another user saved the account meanwhile) shows the
// check-6 text, writes nothing and puts the key back to -1; the retry after
// the other row is gone takes a fresh key.
TEST_P(TreasuryInit, ContinuousEntryAndARefusedSaveRetried)
{
    Messages messages;
    auto d = NewDialog();
    d->ckEnter->SetEditValue(Variant(true));
    Fill(*d, 3, 2026, 2);
    ASSERT_TRUE(d->Save()) << messages.seen.join(u'\n').toStdString();
    EXPECT_TRUE(d->IsSaved);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("CAccountID")).AsInteger(), -1);
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger(), 0);
    EXPECT_EQ(env->shell->WaitCount(), 0);

    Fill(*d, 4, 2026, 2, "7788120");
    // The other user's row lands after the checks, before the write.
    bool landed = false;
    d->cdsPublic->AfterOpen = [this, &landed](ClientDataSet& ds) {
        if (ds.ProviderName() == u"QX_FINDocBankRecord" && !std::exchange(landed, true))
            Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop) "
                 "VALUES (900, 4, 'USD', 2, 2, 0)");
    };
    EXPECT_FALSE(d->Save());
    d->cdsPublic->AfterOpen = nullptr;
    ASSERT_FALSE(messages.seen.isEmpty());
    EXPECT_EQ(messages.seen.last(), QStringLiteral("warning ") + TTreasuryInitMForm::DuplicateText(
                                                                     QStringLiteral("100202 中行美元"), QStringLiteral("美元")));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("CAccountID")).AsInteger(), -1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211001 WHERE AcctID = 4"), 1);
    EXPECT_EQ(env->shell->WaitCount(), 0);

    Exec("DELETE FROM T0211001 WHERE CAccountID = 900");
    ASSERT_TRUE(d->Save()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211001 WHERE AcctID = 4 AND CAccountID > 0 AND CAccountID <> 900"), 1);
    EXPECT_EQ(Int("SELECT COUNT(DISTINCT CAccountID) FROM T0211001"), 2);
}

// The bank and bank account look-ups: a quote in the quick find, account
// numbers matched at their end, the fixed condition of the chosen bank,
// and the choice taken into the row.
TEST_P(TreasuryInit, BankLookups)
{
    TTreasuryFindForm banks;
    banks.LoadData(true);
    EXPECT_EQ(banks.cdsData->RecordCount(), 2);
    banks.edValue->setText(QStringLiteral("O'Hare"));
    banks.ApplySearch();
    ASSERT_EQ(banks.cdsData->RecordCount(), 1);
    EXPECT_EQ(banks.cdsData->FieldByName(QStringLiteral("BankID")).AsInteger(), 2);

    TTreasuryAccountFindForm accounts;
    accounts.LoadData(true);
    EXPECT_EQ(accounts.cdsData->RecordCount(), 3);
    const struct {
        const char* text;
        int rows;
    } finds[] = {{"120", 1}, {"200", 0}, {"USD", 1}, {"人民币", 2}, {"美元户", 1}};
    for (const auto& f : finds) {
        accounts.edValue->setText(QString::fromUtf8(f.text));
        accounts.ApplySearch();
        EXPECT_EQ(accounts.cdsData->RecordCount(), f.rows) << f.text;
    }
    // "120" ends 1200622? No: only 7788120.
    accounts.edValue->setText(QStringLiteral("120"));
    accounts.ApplySearch();
    EXPECT_EQ(accounts.cdsData->FieldByName(QStringLiteral("BankAcctID")).AsInteger(), 13);

    // Through the dialog: the bank, then one of its accounts.
    auto d = NewDialog();
    Fill(*d, 3, 2026, 2, nullptr);
    {
        tallytest::ModalSteps steps{{QStringLiteral("TreasuryFindForm"), [](QDialog& dialog) {
                                         auto& find = static_cast<TTreasuryFindForm&>(dialog);
                                         find.cdsData->Locate(QStringLiteral("BankID"), Variant(1));
                                         find.Choose();
                                     }}};
        d->ChooseBank();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("BankName")).AsString(), QStringLiteral("工商银行"));
    {
        int listed = 0;
        tallytest::ModalSteps steps{{QStringLiteral("TreasuryAccountFindForm"), [&listed](QDialog& dialog) {
                                         auto& find = static_cast<TTreasuryAccountFindForm&>(dialog);
                                         listed = find.cdsData->RecordCount();
                                         find.cdsData->Locate(QStringLiteral("BankAcctID"), Variant(12));
                                         find.Choose();
                                     }}};
        d->ChooseBankAccount();
        EXPECT_TRUE(steps.Finished());
        EXPECT_EQ(listed, 2);   // the bank's own accounts
    }
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("BankAccountCode")).AsString(), QStringLiteral("1200622"));
    EXPECT_EQ(d->cdsData->FieldByName(QStringLiteral("BankAcctID")).AsInteger(), 12);
}

// The account list: an empty list's states; the toggle both ways; an
// account with a cashier closing not editable; the position kept after an
// add; "余额表" on a 1 January start passes 31 December.
TEST_P(TreasuryInit, AccountList)
{
    Messages messages;
    auto form = std::make_unique<TTreasuryInitBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->LoadData(true);
    EXPECT_EQ(form->GetTitle(), QStringLiteral("银行账户"));
    EXPECT_TRUE(form->cdsData->IsEmpty());
    EXPECT_EQ(form->Button("sbStop")->text(), QStringLiteral("启用"));
    EXPECT_FALSE(form->Button("sbEdit")->isEnabled());
    EXPECT_FALSE(form->Button("sbStop")->isEnabled());
    EXPECT_FALSE(form->Button("sbAdjust")->isEnabled());
    EXPECT_TRUE(form->Button("sbNew")->isEnabled());

    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BeginPeriod, LastPeriod, IsStop, BankName, "
         "BankAccountCode, BalanceFC, FormatStr) VALUES (1, 3, 'RMB', 'D', 1, 1, 0, '工商银行', '6222001', 1234.5, ',0.00'), "
         "(2, 4, 'USD', 'C', 2, 3, 0, '中国银行', '7788120', 10, ',0.00'), (3, 6, 'RMB', 'D', 1, 1, 0, NULL, NULL, 0, NULL)");
    form->ReloadKeepingPosition();
    ASSERT_EQ(form->cdsData->RecordCount(), 2);   // the cash row is not listed
    form->cdsData->First();
    form->UpdateState();
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("AcctDC")).DisplayText(), QStringLiteral("借"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("BalanceFC")).DisplayText(), QStringLiteral("1,234.50"));
    EXPECT_TRUE(form->Button("sbEdit")->isEnabled());
    EXPECT_EQ(form->Button("sbStop")->text(), QStringLiteral("禁用"));
    form->cdsData->Last();
    form->UpdateState();
    EXPECT_FALSE(form->Button("sbEdit")->isEnabled());   // closed once
    EXPECT_TRUE(form->Button("sbAdjust")->isEnabled());

    form->ToggleStop();
    EXPECT_EQ(messages.seen.last(), QStringLiteral("question 确定禁用选择的出纳银行账户吗？"));
    EXPECT_EQ(Int("SELECT IsStop FROM T0211001 WHERE CAccountID = 2"), 1);
    EXPECT_EQ(form->Button("sbStop")->text(), QStringLiteral("启用"));
    form->ToggleStop();
    EXPECT_EQ(Int("SELECT IsStop FROM T0211001 WHERE CAccountID = 2"), 0) << messages.seen.join(u'\n').toStdString();
    messages.answer = 2;
    form->ToggleStop();
    EXPECT_EQ(Int("SELECT IsStop FROM T0211001 WHERE CAccountID = 2"), 0);
    messages.answer = 1;

    // A new account listed; the list stays on the current one.
    form->cdsData->First();
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop) VALUES (4, 5, 'RMB', 1, 1, 0)");
    form->ReloadKeepingPosition();
    EXPECT_EQ(form->cdsData->RecordCount(), 3);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("CAccountID")).AsInteger(), 1);

    QList<QStringList> opened;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString&, const Variant& value) {
        opened << QStringList{code, kind, value.IsNull() ? QStringLiteral("null") : value.ToString()};
        return 0;
    };
    form->OpenAdjustment();
    ASSERT_EQ(opened.size(), 5);
    EXPECT_EQ(opened[1], (QStringList{"FBJA", "S:C", "RMB"}));
    EXPECT_EQ(opened[2], (QStringList{"FBJA", "S:A", "100201"}));
    EXPECT_EQ(opened[3][1], QStringLiteral("D"));
    EXPECT_TRUE(opened[3][2].startsWith(QStringLiteral("2025-12-31"))) << opened[3][2].toStdString();
    opened.clear();
    form->OpenInitRecords();
    EXPECT_EQ(opened, (QList<QStringList>{{"FBJY", "S:C", "RMB"}, {"FBJY", "S:A", "100201"}}));
    EXPECT_EQ(env->shell->WaitCount(), 0);
    form->resize(900, 300);
    form->grab().save(QDir::current().filePath(QStringLiteral("TreasuryInitBForm.png")));
}

// Rights: levels 2 and 3 list the accounts with every command but the
// row moves disabled; level 0 lists nothing.
TEST_P(TreasuryInit, RightsOnTheList)
{
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop) VALUES (1, 3, 'RMB', 1, 1, 0)");
    const struct {
        int stored;
        int rows;
    } levels[] = {{3, 1}, {2, 1}, {-1, 0}};
    for (const auto& l : levels) {
        SCOPED_TRACE(l.stored);
        env->server.Set(QStringLiteral("demo")).Execute(
            QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType = 2140"), {Variant(PluginFixture::UserGroup)});
        if (l.stored > 0)
            env->GrantRight(2140, l.stored);
        Relogin();
        auto form = std::make_unique<TTreasuryInitBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->LoadData(true);
        EXPECT_EQ(form->cdsData->Active() ? form->cdsData->RecordCount() : 0, l.rows);
        for (const char* b : {"sbNew", "sbEdit", "sbStop", "sbInitRecord", "sbInitJournal", "sbAdjust"})
            EXPECT_FALSE(form->Button(b)->isEnabled()) << b;
    }
}

// The dialog as the user sees it: a new dollar account with its opening
// amounts (the picture is left beside the test program).
TEST_P(TreasuryInit, DialogPicture)
{
    Exec("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, DocDate, ItDC, ItDebitFC, InitTag, CollateTag) "
         "VALUES (1, 4, 'USD', '2026-01-25', 'D', 120.5, 1, 'N')");
    auto d = std::make_unique<TTreasuryInitMForm>();
    d->EditID = 0;
    d->show();   // the show steps: a new row
    QApplication::processEvents();
    Fill(*d, 4, 2026, 2, "7788120");
    Amount(*d, d->edBalanceFC, "BalanceFC", 1000);
    Amount(*d, d->edDebitFC, "DebitFC", 250);
    Amount(*d, d->edBankBalanceFC, "BankBalanceFC", 879.5);
    d->edBalance->SetEditValue(Variant(6830));
    EXPECT_DOUBLE_EQ(Value(*d->cdsData, "AdjustBankBalanceFC"), 1000);
    QApplication::processEvents();
    d->grab().save(QDir::current().filePath(QStringLiteral("TreasuryInitMForm.png")));
    d->hide();
    QXDllExport::EndWait(true);
}

INSTANTIATE_TEST_SUITE_P(Backends, TreasuryInit,
                         ::testing::Values(platform::sql::Backend::SQLite, platform::sql::Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
