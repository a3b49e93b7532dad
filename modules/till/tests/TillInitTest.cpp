// The cash account list, the cash account dialog and the running-ledger
// opening against an in-process server on SQLite and PostgreSQL: the save
// checks and edit modes as one table, local amounts following the system
// currency, an account kept in every currency, the opening of a running
// ledger copied from its cash account, the four commands at each access
// level and a read-only user's hand-made writes refused by the server.

#include "modules/till/TillInitBForm.h"
#include "modules/till/TillInitMForm.h"
#include "modules/till/tests/TillFixture.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "controls/widgets/QXCtrls.h"

#include <QApplication>
#include <QDir>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;
using namespace tilltest;

namespace {

// The helpers drive a dialog by setting its editors and then calling its public handlers, so the
// tests need no simulated key presses. The suite is parameterised by database backend, and each
// test runs once per backend.
class TillInit : public TillFixture {
protected:
    // Opens the dialog without showing it. EditID has to be set before ShowAccount, which loads
    // the row by it; 0 starts a new account. The caller owns the dialog.
    std::unique_ptr<TTillInitMForm> NewDialog(int editID = 0)
    {
        auto d = std::make_unique<TTillInitMForm>();
        d->EditID = editID;
        d->ShowAccount();
        return d;
    }
    // Setting an editor is followed by an explicit handler call: AccountChosen brings in what
    // depends on the account, such as its currency. Year and period are taken unchecked here, so a
    // period like 13 gets as far as Save and is refused there.
    static void Fill(TAccountInitMForm& d, int acctID, int year, int period)
    {
        d.edAcctID->SetEditValue(Variant(acctID));
        d.AccountChosen();
        d.edYear->SetEditValue(Variant(year));
        d.edPeriodNo->SetEditValue(Variant(period));
    }
    // AmountEntered names the field that changed and lets the dialog update the amounts that
    // depend on it. In local money 100 in BalanceFC also becomes 100 in Balance; in dollars
    // Balance stays at 0 until it is entered itself.
    static void Enter(TAccountInitMForm& d, platform::ui::CurrencyEdit* e, const char* field, double value)
    {
        e->SetEditValue(Variant(value));
        d.AmountEntered(QLatin1String(field));
    }
    // Reads the dataset and not the editor, so an expectation also proves that the entry reached
    // the row to be saved.
    static double Value(const ClientDataSet& ds, const char* f) { return ds.FieldByName(QLatin1String(f)).AsFloat(); }
    static QString Text(const ClientDataSet& ds, const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); }
};

// The save checks in order and the states a row opens in; every refused
// case writes nothing.
TEST_P(TillInit, SetUpCases)
{
    Messages messages;
    struct Case {
        const char* name;
        // Runs after the tables are reset and before the baseline is counted, so rows it inserts
        // belong to the expected state.
        std::function<void()> before;                    // stored state
        int editID;                                      // 0: a new account
        // Runs on the opened dialog before Save, so its expectations see the state the row opened
        // in as well as the effect of the entries.
        std::function<void(TTillInitMForm&)> arrange;    // the user's entries and the checks of the states
        const char* warning;                             // nullptr: saved
        bool shownOnly = false;                          // the save is disabled
    };
    const Case cases[] = {
        {"no account", [] {}, 0, [](TTillInitMForm&) {}, "必须输入现金科目。"},
        {"every currency, on the system currency",
         [] {},
         0,
         [](TTillInitMForm& d) {
             // Account 8 has a NULL CurrCode in the fixture, so both currencies are offered and
             // the system currency is preselected.
             Fill(d, 8, 2026, 1);
             EXPECT_EQ(d.cdsCur->RecordCount(), 2);
             EXPECT_EQ(Text(*d.cdsData, "CurrCode"), QStringLiteral("RMB"));
         },
         nullptr},
        {"100 in the system currency copied, local boxes read-only",
         [] {},
         0,
         [](TTillInitMForm& d) {
             Fill(d, 6, 2026, 1);
             EXPECT_TRUE(d.edBalance->ReadOnly());
             Enter(d, d.edBalanceFC, "BalanceFC", 100);
             EXPECT_DOUBLE_EQ(Value(*d.cdsData, "Balance"), 100);
             // Local money needs no rate on an opening, so the field stays null and is not set to
             // 1.
             EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("ExchRate")).IsNull());
         },
         nullptr},
        {"dollars: both columns entered",
         [] {},
         0,
         [](TTillInitMForm& d) {
             // Account 7 is bound to USD. Although the currency has a rate of 6.8321, entering 100
             // does not put 683.21 into Balance: the local column of an opening is the user's own
             // entry.
             Fill(d, 7, 2026, 1);
             EXPECT_EQ(Text(*d.cdsData, "CurrCode"), QStringLiteral("USD"));
             EXPECT_FALSE(d.edBalance->ReadOnly());
             Enter(d, d.edBalanceFC, "BalanceFC", 100);
             EXPECT_DOUBLE_EQ(Value(*d.cdsData, "Balance"), 0);
         },
         nullptr},
        {"duplicate",
         [this] { Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop) VALUES (90, 6, 'RMB', 1, 1, 0)"); },
         0,
         [](TTillInitMForm& d) { Fill(d, 6, 2026, 1); },
         "已经存在“1001 现金 - 人民币”账户，初始化失败。"},
        {"2026/13", [] {}, 0, [](TTillInitMForm& d) { Fill(d, 6, 2026, 13); }, "不存在2026年13期会计期间，初始化失败。"},
        {"closed", [this] { Exec("UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = 2"); }, 0,
         [](TTillInitMForm& d) { Fill(d, 6, 2026, 2); }, "2026年2期已经结账，初始化失败。"},
        {"before the GL period", [] { SetSessionPeriods(2, 0); }, 0, [](TTillInitMForm& d) { Fill(d, 6, 2026, 1); },
         "启用期间不能小于会计当前期间，初始化失败。"},
        {"before the cashier period", [] { SetSessionPeriods(1, 3); }, 0, [](TTillInitMForm& d) { Fill(d, 6, 2026, 2); },
         "启用期间不能小于出纳系统当前期间，初始化失败。"},
        {"a journal line: amounts only",
         [this] {
             // BeginPeriod equals LastPeriod, so nothing has been closed yet. What restricts this
             // row is the journal line inserted next, which matches it by account and currency.
             Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop, BalanceFC, Balance) "
                  "VALUES (90, 6, 'RMB', 1, 1, 0, 5, 5)");
             Exec("INSERT INTO T0211200 (JournalID, ItAcctID, ItCur, DocDate, DocPeriodID) VALUES (1, 6, 'RMB', '2026-01-05', 1)");
         },
         90,
         [](TTillInitMForm& d) {
             // Mode 2 fixes the account and the start period but keeps the original-currency
             // amounts open. The stored 5 can become 250, and the read-only local amount still
             // follows it.
             EXPECT_EQ(d.Mode(), 2);
             EXPECT_TRUE(d.edAcctID->ReadOnly());
             EXPECT_TRUE(d.edYear->ReadOnly());
             EXPECT_FALSE(d.edBalanceFC->ReadOnly());
             EXPECT_TRUE(d.edBalance->ReadOnly());
             Enter(d, d.edBalanceFC, "BalanceFC", 250);
             EXPECT_DOUBLE_EQ(Value(*d.cdsData, "Balance"), 250);
         },
         nullptr},
        {"a running-ledger line in dollars: local amounts stay read-only",
         [this] {
             Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop) VALUES (90, 7, 'USD', 1, 1, 0)");
             // The line sits in the running ledger and not in the cash journal; either one is
             // enough to put the cash account into mode 2.
             Exec("INSERT INTO T0211300 (JournalID, ItAcctID, ItCur, DocDate, DocPeriodID) VALUES (1, 7, 'USD', '2026-01-05', 1)");
         },
         90,
         [](TTillInitMForm& d) {
             EXPECT_EQ(d.Mode(), 2);
             // A new dollar account leaves this box editable. Once lines exist it is locked, while
             // the original-currency boxes stay open.
             EXPECT_TRUE(d.edBalance->ReadOnly());
             EXPECT_FALSE(d.edDebitFC->ReadOnly());
         },
         nullptr},
        {"read-only after a closing",
         [this] { Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop) VALUES (90, 6, 'RMB', 1, 2, 0)"); },
         90,
         [](TTillInitMForm& d) {
             // LastPeriod 2 lies past BeginPeriod 1, which marks the account as closed at least
             // once. That gives mode 1, where the amounts are locked too.
             EXPECT_EQ(d.Mode(), 1);
             EXPECT_FALSE(d.btnSave->isEnabled());
             EXPECT_TRUE(d.edBalanceFC->ReadOnly());
         },
         nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so accounts, lines of both books, closing flags and
        // session periods go back to the start before each case. Otherwise the closed period or
        // the raised session periods would decide the cases after them.
        Exec("DELETE FROM T0211001");
        Exec("DELETE FROM T0211200");
        Exec("DELETE FROM T0211300");
        Exec("UPDATE T0102000 SET CashierPost = 0");
        SetSessionPeriods(1, 0);
        c.before();
        const int before = Int("SELECT COUNT(*) FROM T0211001");
        // The sum goes with the row count because a refused save could alter an existing row
        // without changing the count. COALESCE gives 0 for an empty table.
        const double stored = StoredAmount("SELECT COALESCE(SUM(BalanceFC), 0) FROM T0211001");
        messages.seen.clear();
        auto d = NewDialog(c.editID);
        c.arrange(*d);
        if (c.shownOnly) {
            // The continue skips the call at the end of the loop, so the wait is ended here as
            // well.
            QXDllExport::EndWait(true);
            continue;
        }
        const bool saved = d->Save();
        EXPECT_EQ(saved, c.warning == nullptr) << messages.seen.join(u'\n').toStdString();
        if (c.warning) {
            // The whole list is compared, so a refusal must give exactly one message: the first
            // failing check ends the save.
            EXPECT_EQ(messages.seen, QStringList{QStringLiteral("warning ") + QString::fromUtf8(c.warning)});
            EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211001"), before);
            EXPECT_DOUBLE_EQ(StoredAmount("SELECT COALESCE(SUM(BalanceFC), 0) FROM T0211001"), stored);
        } else {
            // A new account adds one row and an edit adds none. A saved row must have a positive
            // key, and its current period must still be its start period.
            EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211001 WHERE CAccountID > 0 AND BeginPeriod = LastPeriod"),
                      c.editID ? before : before + 1);
        }
        QXDllExport::EndWait(true);
    }
}

// A saved row keeps its amounts exactly; the amounts-only edit changes
// nothing else.
TEST_P(TillInit, SavedAmountsAndKey)
{
    Messages messages;
    auto d = NewDialog();
    Fill(*d, 7, 2026, 2);
    Enter(*d, d->edBalanceFC, "BalanceFC", 100.25);
    // 100.25 at 6.8321 would be 684.92. The entered 684.93 differs by a cent, so finding it in the
    // table proves that the local amount was not recalculated.
    d->edBalance->SetEditValue(Variant(684.93));
    // Entered after Balance, so the check below also shows that a later amount in another column
    // leaves the typed 684.93 alone.
    Enter(*d, d->edDebitFC, "DebitFC", 10);
    ASSERT_TRUE(d->Save()) << messages.seen.join(u'\n').toStdString();
    QXDllExport::EndWait(true);
    // DeciDigit is never entered by the test; it arrives with the currency. Both period columns
    // hold the start period, since nothing has been closed.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211001 WHERE AcctID = 7 AND CurrCode = 'USD' AND BeginYear = 2026 AND "
                  "BeginPeriod = 2 AND LastPeriod = 2 AND BalanceFC = 100.25 AND Balance = 684.93 AND DebitFC = 10 AND "
                  "DeciDigit = 2 AND IsStop = 0 AND CAccountID > 0 AND ExchRate IS NULL"),
              1);
}

// The running-ledger opening: the empty list's message; a new opening
// takes the cash account's fields and current period; a start before that
// period is refused; the saved opening is keyed by the cash account.
TEST_P(TillInit, RunningLedgerOpening)
{
    Messages messages;
    auto form = std::make_unique<TTillInitBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->LoadData(true);
    EXPECT_EQ(form->GetTitle(), QStringLiteral("现金账户"));
    // With no cash account in the list, the command ends with a message.
    form->OpenWasteBookInit();
    EXPECT_EQ(messages.seen, QStringList{QStringLiteral("information 进行现金流水账初始化前，必须首先进行现金账户的初始化。")});

    // The values are chosen to tell the sources apart: start period 2 against current period 3,
    // and amounts of 77 and 500 that must not turn up in the new opening.
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, DeciDigit, FormatStr, BeginPeriod, LastPeriod, IsStop, "
         "BalanceFC, Balance) VALUES (40, 7, 'USD', 2, ',0.00', 2, 3, 0, 77, 500)");
    // The insert went past the form, and the dialog below takes the account from the form's
    // dataset, so the list has to be reloaded first.
    form->ReloadKeepingPosition();
    ASSERT_EQ(form->cdsData->RecordCount(), 1);
    // Declared after its parent form, so it is destroyed first and the parent does not try to
    // delete an object on the stack.
    TTillWBInitMForm d(form.get());
    // CashAccount and EditID must both be set before ShowAccount. EditID is the cash account's
    // key; as no opening has key 40 yet, the dialog starts a new one from that account's row.
    d.CashAccount = form->cdsData;
    d.EditID = 40;
    d.ShowAccount();
    ClientDataSet& row = *d.cdsData;
    EXPECT_EQ(row.FieldByName(QStringLiteral("AcctID")).AsInteger(), 7);
    EXPECT_EQ(Text(row, "CurrCode"), QStringLiteral("USD"));
    EXPECT_EQ(Text(row, "FormatStr"), QStringLiteral(",0.00"));
    EXPECT_DOUBLE_EQ(Value(row, "BalanceFC"), 0);
    // The start is proposed from the cash account's LastPeriod 3, not from its BeginPeriod 2.
    EXPECT_EQ(row.FieldByName(QStringLiteral("PeriodNo")).AsInteger(), 3);
    EXPECT_EQ(row.FieldByName(QStringLiteral("LastPeriod")).AsInteger(), 3);
    EXPECT_TRUE(d.edAcctID->ReadOnly());
    EXPECT_TRUE(d.edCurrCode->ReadOnly());
    EXPECT_FALSE(d.edYear->ReadOnly());
    // The dialog is never shown, so isVisible would be false for every child. isVisibleTo tells
    // whether the box would appear along with the dialog.
    EXPECT_FALSE(d.ckEnter->isVisibleTo(&d));
    EXPECT_EQ(d.btnSave->text(), QStringLiteral("确认"));

    messages.seen.clear();
    // Period 2 is open and not before the session's period 1, so the refusal can come only from
    // the cash account's current period 3.
    d.edPeriodNo->SetEditValue(Variant(2));
    EXPECT_FALSE(d.Save());
    EXPECT_EQ(Last(messages), QStringLiteral("启用期间不能小于现金账户当前期间，初始化失败。"));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211005"), 0);
    d.edPeriodNo->SetEditValue(Variant(3));
    Enter(d, d.edBalanceFC, "BalanceFC", 12.5);
    ASSERT_TRUE(d.Save()) << messages.seen.join(u'\n').toStdString();
    QXDllExport::EndWait(true);
    // The opening takes over key 40 from the cash account, and this shared key is what ties the
    // two rows together.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211005 WHERE CAccountID = 40 AND AcctID = 7 AND CurrCode = 'USD' AND "
                  "BeginPeriod = 3 AND LastPeriod = 3 AND BalanceFC = 12.5"),
              1);
    // A second opening of the same account and currency is the duplicate.
    Exec("UPDATE T0211005 SET CAccountID = 41");
    // With the stored opening now under key 41, looking up 40 finds nothing and a new opening
    // starts. Save still meets the same account and currency, so the duplicate check works on
    // those two and not on the key.
    d.EditID = 40;
    d.ShowAccount();
    d.edPeriodNo->SetEditValue(Variant(3));
    messages.seen.clear();
    EXPECT_FALSE(d.Save());
    EXPECT_EQ(Last(messages), TAccountInitMForm::CashDuplicateText(TAccountInitMForm::AccountSide::CashWasteBook,
                                                                   d.edAcctID->DisplayText(), d.edCurrCode->DisplayText()));
    // The comparison above uses the dialog's own text function, so this literal ending pins the
    // wording independently.
    EXPECT_TRUE(Last(messages).endsWith(QStringLiteral("”现金收付流水账户，初始化失败。")));
    QXDllExport::EndWait(true);

    // A running-ledger line makes the start period read-only too.
    Exec("DELETE FROM T0211005");
    Exec("INSERT INTO T0211300 (JournalID, ItAcctID, ItCur, DocDate, DocPeriodID) VALUES (1, 7, 'USD', '2026-03-05', 3)");
    // No opening is stored at this point, so the running-ledger line alone puts a new opening into
    // mode 2.
    d.ShowAccount();
    EXPECT_EQ(d.Mode(), 2);
    EXPECT_TRUE(d.edYear->ReadOnly());
    EXPECT_TRUE(d.edBalance->ReadOnly());
    QXDllExport::EndWait(true);
}

// The four commands at access levels 0 to 3; the toggle and its question;
// a started period cashier-closed disables "修改".
TEST_P(TillInit, CommandsByLevel)
{
    // Account 3 is a bank account and is there to be filtered out: the list may show one row at
    // most.
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop) VALUES (1, 6, 'RMB', 1, 1, 0), "
         "(2, 3, 'RMB', 1, 1, 0)");
    const struct {
        int stored;   // 1 full, 3 draft, 2 read-only, 0 none
        int rows;
        bool add, edit, stop, wb;
    } levels[] = {{1, 1, true, true, true, true}, {3, 1, true, false, false, true}, {2, 1, false, false, false, false},
                  {0, 0, false, false, false, false}};
    // The right is stored before the form is built, and each level gets a new form, so no state is
    // carried over from the level before.
    for (const auto& l : levels) {
        SCOPED_TRACE(l.stored);
        SetRight(2150, l.stored);
        auto form = std::make_unique<TTillInitBForm>();
        bool canShow = true;
        form->PrepareModule(canShow);
        form->LoadData(true);
        // The dataset may not be open at a level without access, so the row count is read only
        // when it is active.
        EXPECT_EQ(form->cdsData->Active() ? form->cdsData->RecordCount() : 0, l.rows);   // the bank row is not listed
        form->UpdateState();
        EXPECT_EQ(form->Button("sbNew")->isEnabled(), l.add);
        EXPECT_EQ(form->Button("sbEdit")->isEnabled(), l.edit);
        EXPECT_EQ(form->Button("sbStop")->isEnabled(), l.stop);
        EXPECT_EQ(form->Button("sbWB")->isEnabled(), l.wb);
    }

    // The loop ends without any access, so full access has to be restored before the toggle can be
    // tried.
    SetRight(2150, 1);
    Messages messages;
    auto form = std::make_unique<TTillInitBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->LoadData(true);
    // The question is answered with yes by the message hook, as the stored IsStop of 1 below
    // shows.
    form->ToggleStop();
    EXPECT_EQ(messages.seen.last(), QStringLiteral("question 确定禁用选择的出纳现金账户吗？"));
    EXPECT_EQ(Int("SELECT IsStop FROM T0211001 WHERE CAccountID = 1"), 1);
    EXPECT_EQ(form->Button("sbStop")->text(), QStringLiteral("启用"));
    // Account 1 starts in period 1. Closing that period disables editing even at full access, once
    // the list has been reloaded.
    Exec("UPDATE T0102000 SET CashierPost = 1 WHERE PeriodID = 1");
    form->ReloadKeepingPosition();
    EXPECT_FALSE(form->Button("sbEdit")->isEnabled());
}

// A read-only user's hand-made deltas on the cash accounts and on the
// running-ledger openings are refused by the server; nothing is stored.
TEST_P(TillInit, ReadOnlyDeltaRefused)
{
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, BeginPeriod, LastPeriod, IsStop) VALUES (1, 6, 'RMB', 1, 1, 0)");
    SetRight(2150, 2);
    for (const char* provider : {"QX_TillAccount", "QX_TillWBAccount"}) {
        SCOPED_TRACE(provider);
        ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QLatin1String(provider));
        // The condition matches no row, so the dataset brings just the field structure and the
        // delta holds the one appended row.
        ds.SetCommandText(QStringLiteral("WHERE 1 = 0"));
        ds.Open();
        // Lifting the field locks on the client leaves the refusal to the server, which is the
        // part under test.
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).SetReadOnly(false);
        ds.Append();
        ds.FieldByName(QStringLiteral("CAccountID")).SetAsInteger(1);
        ds.FieldByName(QStringLiteral("AcctID")).SetAsInteger(7);
        ds.FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("USD"));
        for (const char* f : {"IsStop", "IsBalance", "SelectTag"})
            ds.FieldByName(QLatin1String(f)).SetAsBoolean(false);
        ds.Post();
        // The refusal arrives as an exception when the delta is applied; its type is left open.
        EXPECT_ANY_THROW(QXDllExport::ApplyUpdatesChecked(ds, false));
    }
    // The one remaining account is the row inserted at the start.
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211001"), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211005"), 0);
}

// The list and the two dialogs as the user sees them (pictures beside the
// test program).
TEST_P(TillInit, Pictures)
{
    Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, FormatStr, BeginPeriod, LastPeriod, IsStop, "
         "BalanceFC, Balance, DebitFC, Debit) VALUES (1, 6, 'RMB', 'D', 2, ',0.00', 1, 1, 0, 1234.5, 1234.5, 10, 10), "
         "(2, 7, 'USD', 'D', 2, ',0.00', 1, 2, 0, 100, 683.21, 0, 0)");
    auto form = std::make_unique<TTillInitBForm>();
    bool canShow = true;
    form->PrepareModule(canShow);
    form->LoadData(true);
    form->cdsData->First();
    // DisplayText gives what the grid shows: the stored D appears as 借, and 1234.5 is formatted by
    // the row's own FormatStr.
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("AcctDC")).DisplayText(), QStringLiteral("借"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("BalanceFC")).DisplayText(), QStringLiteral("1,234.50"));
    form->resize(900, 300);
    form->grab().save(QDir::current().filePath(QStringLiteral("TillInitBForm.png")));

    auto d = std::make_unique<TTillInitMForm>();
    d->EditID = 0;
    // Here show loads the row itself, without a call to ShowAccount, so EditID must be set
    // beforehand.
    d->show();
    QApplication::processEvents();
    Fill(*d, 7, 2026, 2);
    Enter(*d, d->edBalanceFC, "BalanceFC", 1000);
    // 1000 dollars at 6.8321, typed in because the dialog does not calculate the local balance.
    d->edBalance->SetEditValue(Variant(6832.1));
    QApplication::processEvents();
    d->grab().save(QDir::current().filePath(QStringLiteral("TillInitMForm.png")));
    d->hide();
    QXDllExport::EndWait(true);

    // The running-ledger opening of the dollar account.
    form->cdsData->Last();
    auto wb = std::make_unique<TTillWBInitMForm>();
    wb->CashAccount = form->cdsData;
    // The list stands on its last row, the dollar account, so the dialog receives key 2 along with
    // the dataset that holds it.
    wb->EditID = form->cdsData->FieldByName(QStringLiteral("CAccountID")).AsInteger();
    wb->show();
    QApplication::processEvents();
    EXPECT_EQ(wb->lbTitle->text(), QStringLiteral(" 现金收付流水账：初始化"));
    // The account started in period 1 and has reached period 2, and the opening proposes the
    // latter.
    EXPECT_EQ(wb->edPeriodNo->EditValue().ToInt(), 2);
    wb->grab().save(QDir::current().filePath(QStringLiteral("TillWBInitMForm.png")));
    wb->hide();
    QXDllExport::EndWait(true);
}

// The name generator puts the backend's name into the test name, so a failure shows which database
// it happened on.
INSTANTIATE_TEST_SUITE_P(Backends, TillInit, Backends(),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
