// The two cash books (the cash journal TTillJournalBForm and the running
// ledger TTillWasteBookBForm) against an in-process server on SQLite and
// PostgreSQL: the running balance with each book's made rows and labels,
// the selection rules, a delete refused after a closing another session
// committed, the completeness texts of "制单", the deletion of vouchers made
// from lines with their links in every journal, the drill-down rights, the
// return to the focused line after an import and the "S:W" opening.

#include "modules/till/TillJournalBForm.h"
#include "modules/till/tests/TillFixture.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/DateifFrame.h"
#include "modules/cashbank/FinJournalImportForm.h"
#include "modules/cashbank/JournalToDoc.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QItemSelectionModel>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>
#include <functional>
#include <memory>

using platform::ClientDataSet;
using platform::Variant;
using namespace tilltest;

namespace {

// What a test needs to know of each book.
struct Book {
    const char* name;
    std::function<TJournalListBForm*()> make;
    const char* table;          // its lines
    const char* openings;       // its account rows
    const char* closings;       // its cashier closings
    const char* broughtDay;     // movements before the first day
    const char* broughtPeriod;  // none
    const char* cumulative;     // at a change of period
    const char* deleteFailed;
};

const Book Journal{"journal",           [] { return new TTillJournalBForm; },
                   "T0211200",          "T0211001",
                   "T0211002",          "上日结转",
                   "上期结转",          "本年累计",
                   "删除日记账分录失败。"};
const Book WasteBook{"running ledger",   [] { return new TTillWasteBookBForm; },
                     "T0211300",         "T0211005",
                     "T0211004",         "本日结转",
                     "期初余额",         "累\u3000\u3000计",
                     "删除现金收付流水账失败。"};

class TillBooks : public TillFixture {
protected:
    void SetUp() override
    {
        TillFixture::SetUp();
        if (IsSkipped())
            return;
        // 1001 (RMB) and 100102 (USD) open in period 1 on both books.
        for (const char* table : {"T0211001", "T0211005"})
            Exec(QStringLiteral("INSERT INTO %1 (CAccountID, AcctID, CurrCode, AcctDC, DeciDigit, FormatStr, ExchRate, "
                                "BeginPeriod, LastPeriod, BalanceFC, Balance, IsStop) VALUES "
                                "(1, 6, 'RMB', 'D', 2, ',0.00', 1, 1, 1, 1000, 1000, 0), "
                                "(2, 7, 'USD', 'D', 2, ',0.00', 6.8321, 1, 1, 100, 683.21, 0)")
                     .arg(QLatin1String(table)));
    }
    // A stored line of account acct in currency cur; fc the currency
    // amount, local the local one ("NULL" for none).
    void AddLine(const Book& b, int id, const char* date, int index, int period, const char* side, const char* fc,
                 const char* local = nullptr, int acct = 6, const char* cur = "RMB")
    {
        const bool debit = *side == 'D';
        const QString l = QLatin1String(local ? local : fc);
        const QString none = QStringLiteral("NULL");
        Exec(QStringLiteral("INSERT INTO %1 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, "
                            "DocPeriodCode, ItDC, ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation, "
                            "FormatStr) VALUES (%2, %3, '%4', 1, '%5', %6, %7, '20260%7', '%8', %9, %10, %11, %12, %13, "
                            "'行%2', ',0.00')")
                 .arg(QLatin1String(b.table))
                 .arg(id)
                 .arg(acct)
                 .arg(QLatin1String(cur), QLatin1String(date))
                 .arg(index)
                 .arg(period)
                 .arg(QLatin1String(side), debit ? QLatin1String(fc) : none, debit ? none : QLatin1String(fc),
                      QLatin1String(fc), debit ? l : none, debit ? none : l));
    }
    // The session's current GL period is January (the date frame's "AC").
    static void SessionDates()
    {
        ClientDataSet* info = QXDllExport::SysInitInfoData;
        info->Edit();
        info->FieldByName(QStringLiteral("GLNowPostingFrom")).SetValue(Variant(platform::DateTime::FromDate(QDate(2026, 1, 1))));
        info->FieldByName(QStringLiteral("GLNowPostingTo")).SetValue(Variant(platform::DateTime::FromDate(QDate(2026, 1, 31))));
        info->Post();
    }
    std::unique_ptr<TJournalListBForm> Open(const Book& b, const QDate& from, const QDate& to, int acct = 6)
    {
        SessionDates();
        std::unique_ptr<TJournalListBForm> form(b.make());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->ShowModule(canShow);
        if (acct != 6) {
            form->edItAcct->SetEditValue(Variant(acct));
            form->AccountChanged();
        }
        form->DateFrame->SetDates(from, to);
        form->LoadData(true);
        return form;
    }
    static QString Num(const platform::Field& f)
    {
        return f.IsNull() ? QString() : QString::number(f.AsFloat(), 'f', 2);
    }
    // Every row: "label|MMdd|debit/credit|balance", the currency columns
    // too when fc.
    static QStringList Rows(ClientDataSet& ds, bool fc = false)
    {
        QStringList rows;
        const auto f = [&](const char* name) -> const platform::Field& { return ds.FieldByName(QLatin1String(name)); };
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << f("ItExplanation").AsString() + u'|' + f("DocDate").AsDateTime().Date().toString(QStringLiteral("MMdd")) +
                        u'|' + Num(f(fc ? "ItDebitFC" : "ItDebit")) + u'/' + Num(f(fc ? "ItCreditFC" : "ItCredit")) + u'|' +
                        Num(f(fc ? "ItBalanceFC" : "ItBalance"));
        ds.First();
        return rows;
    }
    // Selects the rows of the given keys (made rows by their negative keys).
    static void Select(TJournalListBForm& form, const QList<int>& keys)
    {
        QList<int> rows;
        for (int key : keys) {
            ASSERT_TRUE(form.cdsData->Locate(QStringLiteral("JournalID"), Variant(key))) << key;
            rows << form.cdsData->RecNo() - 1;
        }
        std::sort(rows.begin(), rows.end());
        form.grdData->ClearSelection();
        for (int row : rows)
            form.grdData->selectionModel()->select(form.grdData->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
        ASSERT_EQ(form.grdData->SelectedRows(), rows);
        form.UpdateState();
    }
    static bool Enabled(TJournalListBForm& form, const char* button) { return form.Button(button)->isEnabled(); }
};

// Both books: the brought-forward row from the opening, each day's total,
// the period and cumulative rows at a change of period (dated the old
// period's last day), the closing rows, movements before the first day, an
// account opened in a later period, a closing as the opening point, the
// balance direction and an empty range.
TEST_P(TillBooks, RunningBalanceAndMadeRows)
{
    for (const Book* b : {&Journal, &WasteBook}) {
        SCOPED_TRACE(b->name);
        const QString day = QString::fromUtf8(b->broughtDay), period = QString::fromUtf8(b->broughtPeriod),
                      cumulative = QString::fromUtf8(b->cumulative);
        AddLine(*b, 11, "2026-01-10", 1, 1, "D", "100");
        AddLine(*b, 12, "2026-01-31", 1, 1, "C", "30");
        AddLine(*b, 13, "2026-01-31", 2, 1, "D", "5");
        AddLine(*b, 14, "2026-02-01", 1, 2, "C", "20");
        auto form = Open(*b, QDate(2026, 1, 1), QDate(2026, 2, 28));
        EXPECT_EQ(Rows(*form->cdsData),
                  (QStringList{period + "|0101|/|1000.00", "行11|0110|100.00/|1100.00", "本日合计|0110|100.00/|1100.00",
                               "行12|0131|/30.00|1070.00", "行13|0131|5.00/|1075.00", "本日合计|0131|5.00/30.00|1075.00",
                               "本期合计|0131|105.00/30.00|1075.00", cumulative + "|0131|105.00/30.00|1075.00",
                               "行14|0201|/20.00|1055.00", "本日合计|0201|/20.00|1055.00", "当前合计|0228|/20.00|1055.00",
                               "当前累计|0228|105.00/50.00|1055.00"}));
        EXPECT_EQ(form->cdsData->ChangeCount(), 0);
        // Made rows carry distinct negative keys and are coloured.
        form->cdsData->Last();
        EXPECT_LT(form->cdsData->FieldByName(QStringLiteral("JournalID")).AsInteger(), 0);
        EXPECT_EQ(TJournalListBForm::RowColor(QStringLiteral("本日合计")), QColor(67, 78, 84));
        EXPECT_EQ(TJournalListBForm::RowColor(cumulative), QColor(Qt::darkGreen));

        // Movements between the opening and the first day.
        form = Open(*b, QDate(2026, 2, 1), QDate(2026, 2, 28));
        EXPECT_EQ(Rows(*form->cdsData).first(), day + "|0201|105.00/30.00|1075.00");
        // An empty range: three rows, the closing ones dated its end.
        form = Open(*b, QDate(2026, 3, 1), QDate(2026, 3, 31));
        EXPECT_EQ(Rows(*form->cdsData),
                  (QStringList{day + "|0301|105.00/50.00|1055.00", "当前合计|0331|/|1055.00", "当前累计|0331|/|1055.00"}));

        // An account opened in February: February's lines before the first
        // day count, January's do not.
        Exec(QStringLiteral("UPDATE %1 SET BeginPeriod = 2, LastPeriod = 2").arg(QLatin1String(b->openings)));
        form = Open(*b, QDate(2026, 2, 2), QDate(2026, 2, 28));
        EXPECT_EQ(Rows(*form->cdsData).first(), day + "|0202|/20.00|980.00");
        Exec(QStringLiteral("UPDATE %1 SET BeginPeriod = 1, LastPeriod = 1").arg(QLatin1String(b->openings)));

        // A closing of January: the balance starts from it on February 1st
        // and January's lines no longer count.
        Exec(QStringLiteral("INSERT INTO %1 (CBalanceID, PeriodID, AcctID, CurrCode, BalanceFC, Balance, CashierPost) "
                            "VALUES (1, 1, 6, 'RMB', 2000, 2000, 1)")
                 .arg(QLatin1String(b->closings)));
        form = Open(*b, QDate(2026, 2, 1), QDate(2026, 2, 28));
        EXPECT_EQ(Rows(*form->cdsData).mid(0, 2), (QStringList{period + "|0201|/|2000.00", "行14|0201|/20.00|1980.00"}));

        // A credit account: receipts lower the balance.
        Exec(QStringLiteral("UPDATE %1 SET AcctDC = 'C'").arg(QLatin1String(b->openings)));
        form = Open(*b, QDate(2026, 1, 1), QDate(2026, 1, 10));
        EXPECT_EQ(Rows(*form->cdsData).mid(0, 2), (QStringList{period + "|0101|/|1000.00", "行11|0110|100.00/|900.00"}));
        form.reset();
        Exec(QStringLiteral("UPDATE %1 SET AcctDC = 'D'").arg(QLatin1String(b->openings)));
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(b->closings)));
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(b->table)));
    }
}

// A foreign currency: both balances to the fen; a made row whose local
// amount is zero keeps its currency amount in the journal and empties it in
// the running ledger.
TEST_P(TillBooks, ForeignCurrencyBalancesToTheFen)
{
    for (const Book* b : {&Journal, &WasteBook}) {
        SCOPED_TRACE(b->name);
        AddLine(*b, 21, "2026-01-05", 1, 1, "D", "10.01", "68.39", 7, "USD");
        AddLine(*b, 22, "2026-01-05", 2, 1, "C", "0.01", "0.07", 7, "USD");
        AddLine(*b, 23, "2026-01-06", 1, 1, "C", "1", "NULL", 7, "USD");
        auto form = Open(*b, QDate(2026, 1, 1), QDate(2026, 1, 31), 7);
        ASSERT_EQ(form->edItCur->EditValue().ToString(), QStringLiteral("USD"));
        const QStringList local = Rows(*form->cdsData), fc = Rows(*form->cdsData, true);
        EXPECT_EQ(local.mid(0, 4), (QStringList{QString::fromUtf8(b->broughtPeriod) + "|0101|/|683.21",
                                                "行21|0105|68.39/|751.60", "行22|0105|/0.07|751.53",
                                                "本日合计|0105|68.39/0.07|751.53"}));
        EXPECT_EQ(local.last(), QStringLiteral("当前累计|0131|68.39/0.07|751.53"));
        EXPECT_EQ(fc.mid(0, 4), (QStringList{QString::fromUtf8(b->broughtPeriod) + "|0101|/|100.00",
                                             "行21|0105|10.01/|110.01", "行22|0105|/0.01|110.00",
                                             "本日合计|0105|10.01/0.01|110.00"}));
        // The day of line 23: no local credit, the currency credit shown.
        EXPECT_EQ(fc[5], QStringLiteral("本日合计|0106|/1.00|109.00"));
        form.reset();
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(b->table)));
    }
}

// The selection rules: made rows among lines do not block, made rows alone
// disable the three selection buttons, lines of a closed period are neither
// editable nor deletable, the voucher buttons follow the voucher right, and
// "引入" is the journal's alone.
TEST_P(TillBooks, SelectionRules)
{
    for (const Book* b : {&Journal, &WasteBook}) {
        SCOPED_TRACE(b->name);
        AddLine(*b, 11, "2026-01-10", 1, 1, "D", "100");
        AddLine(*b, 14, "2026-02-01", 1, 2, "C", "20");
        auto form = Open(*b, QDate(2026, 1, 1), QDate(2026, 2, 28));
        ClientDataSet& ds = *form->cdsData;
        Select(*form, {-(ds.RecordCount()), 11, 14});   // the last made row with both lines
        for (const char* button : {"btnDelete", "btnCreateDoc"})
            EXPECT_TRUE(Enabled(*form, button)) << button;
        EXPECT_FALSE(Enabled(*form, "btnDeleteDoc"));   // no voucher made here
        ds.First();
        Select(*form, {ds.FieldByName(QStringLiteral("JournalID")).AsInteger()});   // the brought-forward row
        for (const char* button : {"btnDelete", "btnCreateDoc", "btnDeleteDoc", "btnEdit"})
            EXPECT_FALSE(Enabled(*form, button)) << button;
        EXPECT_EQ(form->Button("edImport") != nullptr, b == &Journal);

        // The cashier period is February: January's line is closed.
        Exec(QStringLiteral("UPDATE %1 SET LastPeriod = 2").arg(QLatin1String(b->openings)));
        form = Open(*b, QDate(2026, 1, 1), QDate(2026, 2, 28));
        Select(*form, {14, 11});   // the focus on January's line
        EXPECT_FALSE(Enabled(*form, "btnDelete"));
        EXPECT_FALSE(Enabled(*form, "btnEdit"));
        Select(*form, {14});
        EXPECT_TRUE(Enabled(*form, "btnDelete"));
        EXPECT_TRUE(Enabled(*form, "btnEdit"));
        EXPECT_TRUE(Enabled(*form, "btnCreateDoc"));

        // Read-only on vouchers: no "制单".
        form.reset();
        SetRight(2101, 2);
        form = Open(*b, QDate(2026, 1, 1), QDate(2026, 2, 28));
        Select(*form, {14});
        EXPECT_TRUE(Enabled(*form, "btnDelete"));
        EXPECT_FALSE(Enabled(*form, "btnCreateDoc"));
        form.reset();
        SetRight(2101, 1);
        Exec(QStringLiteral("UPDATE %1 SET LastPeriod = 1").arg(QLatin1String(b->openings)));
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(b->table)));
    }
}

// "删除" is a delta of the book's line provider: a cashier closing that
// another session commits after the list was loaded makes the server
// refuse it whole; before that it deletes the selected lines only.
TEST_P(TillBooks, DeleteAfterAConcurrentClosingIsRefused)
{
    for (const Book* b : {&Journal, &WasteBook}) {
        SCOPED_TRACE(b->name);
        Messages messages;
        AddLine(*b, 11, "2026-01-10", 1, 1, "D", "100");
        AddLine(*b, 12, "2026-01-11", 1, 1, "D", "50");
        AddLine(*b, 14, "2026-02-01", 1, 2, "C", "20");
        auto form = Open(*b, QDate(2026, 1, 1), QDate(2026, 2, 28));
        Select(*form, {-(form->cdsData->RecordCount()), 12});
        ASSERT_TRUE(Enabled(*form, "btnDelete"));
        form->DeleteLines();
        EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(b->table)).toUtf8().constData()), 2);
        EXPECT_FALSE(form->cdsData->Locate(QStringLiteral("JournalID"), Variant(12)));

        Select(*form, {11, 14});
        ASSERT_TRUE(Enabled(*form, "btnDelete"));
        // Another session closes January.
        Exec(QStringLiteral("UPDATE %1 SET LastPeriod = 2").arg(QLatin1String(b->openings)));
        messages.seen.clear();
        form->DeleteLines();
        EXPECT_EQ(Last(messages), QString::fromUtf8(b->deleteFailed));
        EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(b->table)).toUtf8().constData()), 2);
        EXPECT_EQ(env->shell->WaitCount(), 0);
        form.reset();
        Exec(QStringLiteral("UPDATE %1 SET LastPeriod = 1").arg(QLatin1String(b->openings)));
        Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(b->table)));
    }
}

// "制单"'s completeness texts: one line per incomplete line, the first comma
// dropped, further items after a comma.
TEST_P(TillBooks, IncompleteLinesAreNamed)
{
    AddLine(Journal, 11, "2026-01-10", 1, 1, "D", "100");
    AddLine(Journal, 12, "2026-01-10", 2, 1, "D", "50");
    AddLine(Journal, 13, "2026-01-11", 1, 1, "D", "50");
    Exec("UPDATE T0211200 SET OffsettingAcctID = 20, ACItemFormat = 'S:Y;C:Y;D:N' WHERE JournalID = 12");
    Exec("UPDATE T0211200 SET OffsettingAcctID = 21, ACItemFormat = 'C:Y', CustCode = 'C1' WHERE JournalID = 13");
    auto form = Open(Journal, QDate(2026, 1, 1), QDate(2026, 1, 31));
    Select(*form, {11, 12, 13});
    form->CopySelectedLines();
    EXPECT_EQ(form->IncompleteLines(), QStringLiteral("日期:2026-01-10顺序号:1条目必须输入对方科目!\r\n"
                                                      "日期:2026-01-10顺序号:2条目必须指定对方科目中的供应商,客户!"));
}

// "删单": the vouchers made from the selected lines, each once, through the
// voucher deletion, which unlinks the lines of every journal; an approved
// voucher stays; the drill-down answers missing rights.
TEST_P(TillBooks, DeletingMadeVouchersAndDrillDown)
{
    Messages messages;
    for (int id : {31, 32, 33}) {
        AddLine(Journal, id, "2026-01-10", id - 30, 1, "D", "10");
        Exec(QStringLiteral("UPDATE T0211200 SET OffsettingAcctID = 21, OffsettingAcctCode = '220202' WHERE JournalID = %1")
                 .arg(id));
    }
    auto form = Open(Journal, QDate(2026, 1, 1), QDate(2026, 1, 31));
    const auto make = [&](const QList<int>& ids) {
        Select(*form, ids);
        form->CopySelectedLines();
        cashbank::ToDocOptions o;
        o.numCa = 1;
        o.numCaText = QStringLiteral("记");
        o.perLine = false;
        const cashbank::ToDocResult r = cashbank::MakeVouchers(o, *form->cdsCopy, QStringLiteral("T0211200"));
        ASSERT_TRUE(r.ok) << r.log.toStdString();
        form->ReloadKeepingPosition();
    };
    make({31, 32});
    make({33});
    const int shared = Int("SELECT DocEntry FROM T0211200 WHERE JournalID = 31");
    const int other = Int("SELECT DocEntry FROM T0211200 WHERE JournalID = 33");
    ASSERT_GT(shared, 0);
    ASSERT_EQ(Int("SELECT DocEntry FROM T0211200 WHERE JournalID = 32"), shared);
    // A running-ledger line and a bank line link the same voucher.
    AddLine(WasteBook, 41, "2026-01-10", 1, 1, "D", "10");
    Exec(QStringLiteral("UPDATE T0211300 SET DocEntry = %1, DocIt = 1 WHERE JournalID = 41").arg(shared));
    Exec(QStringLiteral("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, DocDate, DocPeriodID, DocEntry, DocIt, "
                        "CollateTag, InitTag) VALUES (51, 3, 'RMB', '2026-01-10', 1, %1, 2, 'N', 0)")
             .arg(shared));
    Select(*form, {31, 32});
    ASSERT_TRUE(Enabled(*form, "btnDeleteDoc"));
    form->DeleteVouchers();
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DocEntry = %1").arg(shared).toUtf8().constData()), 0);
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210120 WHERE DocEntry = %1").arg(shared).toUtf8().constData()), 0);
    for (const char* sql : {"SELECT COUNT(*) FROM T0211200 WHERE DocEntry IS NOT NULL AND JournalID <> 33",
                            "SELECT COUNT(*) FROM T0211300 WHERE DocEntry IS NOT NULL",
                            "SELECT COUNT(*) FROM T0211400 WHERE DocEntry IS NOT NULL"})
        EXPECT_EQ(Int(sql), 0) << sql;
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("DocSNum")).IsNull() ||
                form->cdsData->FieldByName(QStringLiteral("DocSNum")).AsString().isEmpty());

    // Approved after the list was loaded: left.
    Select(*form, {33});
    ASSERT_TRUE(Enabled(*form, "btnDeleteDoc"));
    Exec(QStringLiteral("UPDATE T0210100 SET ApproveTag = 1 WHERE DocEntry = %1").arg(other));
    form->DeleteVouchers();
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0210100 WHERE DocEntry = %1").arg(other).toUtf8().constData()), 1);
    EXPECT_EQ(Int("SELECT DocEntry FROM T0211200 WHERE JournalID = 33"), other);

    // Drill-down: the voucher's module opened by its key; without rights
    // the information texts.
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("JournalID"), Variant(33)));
    form->UpdateState();
    ASSERT_TRUE(Enabled(*form, "btnShow"));
    env->frame.calls.clear();
    QString opened;
    env->frame.openModule = [&](const QString& code, int, const QString& kind, const QString& name, const Variant& value) {
        opened = code + u' ' + kind + u' ' + name + u' ' + value.ToString();
        return 0;
    };
    form->ShowVoucherOfLine();
    EXPECT_EQ(opened, QStringLiteral("FAVC O DocEntry %1").arg(other));
    Exec(QStringLiteral("UPDATE T0210100 SET BaseType = 9901, BaseEntry = 1 WHERE DocEntry = %1").arg(other));
    form.reset();
    SetRight(2101, 0);
    Exec("DELETE FROM T0010021 WHERE ObjType = 9901");
    form = Open(Journal, QDate(2026, 1, 1), QDate(2026, 1, 31));
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("JournalID"), Variant(33)));
    messages.seen.clear();
    form->ShowVoucherOfLine();
    EXPECT_EQ(Last(messages), QStringLiteral("查阅凭证权限被管理员限制。"));
    form->ShowSourceOfLine();
    EXPECT_EQ(Last(messages), QStringLiteral("查阅原始凭证权限被管理员限制。"));
}

// "引入" takes the voucher lines of the cash account into the journal and
// the list returns to the line that had the focus; a second run takes
// nothing.
TEST_P(TillBooks, ImportReturnsToTheFocusedLine)
{
    Messages messages;
    Exec("UPDATE T0100000 SET GLStartPeriodID = 1");
    AddLine(Journal, 11, "2026-01-10", 1, 1, "D", "100");
    AddLine(Journal, 12, "2026-01-20", 1, 1, "D", "5");
    Exec("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocDate, DocStatus, DueTag, ApproveTag, "
         "AutoTag, Maker, DocIndex) VALUES (900, 1, '记', '0001', 1, '2026-01-15', 'CG', 0, 0, 'N', '张三', 1)");
    Exec("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, OffsettingAcctID, OffsettingDocIt, ItCur, ExchRate, ItDebit, "
         "ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItExplanation) VALUES "
         "(900, 1, 6, 21, 2, 'RMB', 1, 40, NULL, 40, NULL, 40, '收款'), "
         "(900, 2, 21, 6, 1, 'RMB', 1, NULL, 40, NULL, 40, 40, '收款')");
    auto form = Open(Journal, QDate(2026, 1, 1), QDate(2026, 1, 31));
    ASSERT_TRUE(form->cdsData->Locate(QStringLiteral("JournalID"), Variant(12)));
    int taken = -1;
    form->RunDialog = [&](QDialog& dialog) {
        auto* d = qobject_cast<TFinJournalImportForm*>(&dialog);
        if (!d)
            return int(QDialog::Rejected);
        d->edYear->setValue(2026);
        d->edPeriodNo->setValue(1);
        d->rgImportMode->button(1)->setChecked(true);   // the whole period
        taken = d->btnSaveClick().lines;
        return int(QDialog::Accepted);
    };
    form->ImportLines();
    EXPECT_EQ(taken, 1) << Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211200 WHERE DocEntry = 900 AND DocIt = 1 AND ItDebit = 40 AND ItAcctID = 6"), 1);
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("JournalID")).AsInteger(), 12);
    EXPECT_TRUE(form->cdsData->Locate(QStringLiteral("ItExplanation"), Variant(QStringLiteral("收款"))));
    form->ImportLines();
    EXPECT_EQ(taken, 0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211200"), 3);
}

// "S:W" (the daily report, the collation): the account by its code, the
// currency and the range of the packet; other kinds change nothing.
TEST_P(TillBooks, OpensWithAnAccountCurrencyAndRange)
{
    AddLine(Journal, 21, "2026-01-05", 1, 1, "D", "10.01", "68.39", 7, "USD");
    auto form = Open(Journal, QDate(2026, 1, 1), QDate(2026, 1, 31));
    ClientDataSet packet;
    auto& defs = packet.GetFieldDefs();
    defs.Add(QStringLiteral("AcctCode"), platform::FieldType::WideString, 64);
    defs.Add(QStringLiteral("CurrCode"), platform::FieldType::WideString, 8);
    defs.Add(QStringLiteral("BeginDate"), platform::FieldType::Date);
    defs.Add(QStringLiteral("EndDate"), platform::FieldType::Date);
    packet.CreateDataSet();
    packet.Append();
    packet.FieldByName(QStringLiteral("AcctCode")).SetAsString(QStringLiteral("100102"));
    packet.FieldByName(QStringLiteral("CurrCode")).SetAsString(QStringLiteral("USD"));
    packet.FieldByName(QStringLiteral("BeginDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 1, 5)));
    packet.FieldByName(QStringLiteral("EndDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 1, 6)));
    packet.Post();
    form->SetModuleParams(QStringLiteral("X:Y"), QString(), Variant(packet.XMLData()));
    EXPECT_EQ(form->edItAcct->EditValue().ToInt(), 6);
    form->SetModuleParams(QStringLiteral("S:W"), QString(), Variant(packet.XMLData()));
    EXPECT_EQ(form->edItAcct->EditValue().ToInt(), 7);
    EXPECT_EQ(form->edItCur->EditValue().ToString(), QStringLiteral("USD"));
    EXPECT_EQ(form->DateFrame->BeginDate(), QDate(2026, 1, 5));
    EXPECT_EQ(form->DateFrame->EndDate(), QDate(2026, 1, 6));
    form->LoadData(true);
    EXPECT_EQ(Rows(*form->cdsData, true).mid(0, 2), (QStringList{"上期结转|0101|/|100.00", "行21|0105|10.01/|110.01"}));
    form->resize(1100, 360);
    QApplication::processEvents();
    form->grab().save(QDir::current().filePath(QStringLiteral("TillJournalBForm.png")));
}

// Both classes are the plug-in's modules FCJL and FCJW.
TEST_P(TillBooks, OpenByModuleCode)
{
    env->AddModules({{QStringLiteral("FCJL"), QStringLiteral("till.dll"), QStringLiteral("TTillJournalBForm")},
                     {QStringLiteral("FCJW"), QStringLiteral("till.dll"), QStringLiteral("TTillWasteBookBForm")}});
    SessionDates();
    for (const char* code : {"FCJL", "FCJW"}) {
        const int handle = env->Open(QLatin1String(code));
        ASSERT_GT(handle, 0) << code;
        EXPECT_STREQ(env->Form(handle)->metaObject()->className(),
                     qstrcmp(code, "FCJL") == 0 ? "TTillJournalBForm" : "TTillWasteBookBForm");
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TillBooks, Backends(),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
