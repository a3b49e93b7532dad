// Bank reconciliation: the matching rules over their options and both
// direction cases, the indexed automatic matching against the list-order
// scan, the balance test; then on SQLite and PostgreSQL the form's
// automatic matching and collation, its refusals keeping the selections, two
// sessions collating one statement line, a line of a closed cashier period,
// and the history dialog with its limits, search and undo; the balance
// adjustment statement; the long-outstanding items.

#include "modules/cashbank/Reconcile.h"
#include "ledger/rules/CashBankRules.h"
#include "modules/treasury/TreasuryAdjustBForm.h"
#include "modules/treasury/TreasuryCollateBForm.h"
#include "modules/treasury/TreasuryOpeningBForm.h"

#include "modules/cashbank/tests/CashierFixture.h"

#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/DateTime.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridView.h"
#include "platform/ui/Editors.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <random>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;
namespace rec = cashbank::reconcile;
using cashiertest::Messages;

namespace {

// A picture of w at that size in the working directory.
void Render(QWidget& w, int width, int height, const char* file)
{
    w.resize(width, height);
    QApplication::processEvents();
    w.grab().save(QDir::current().filePath(QLatin1String(file)));
}

// The text a grid shows in row for a field's column.
QString Cell(platform::ui::GridView& view, int row, const char* field)
{
    platform::ui::DataSetModel* model = view.Model();
    for (int col = 0; col < model->columnCount(); ++col)
        if (model->ColumnAt(col) == view.ColumnByFieldName(QLatin1String(field)))
            return model->CellText(row, col);
    return QStringLiteral("<no column>");
}

Decimal D(const char* text)
{
    return *Decimal::FromString(QString::fromLatin1(text));
}

rec::MatchLine Line(const char* debit, const char* credit, int day = 1, int method = 1, const char* num = "A1",
                    const char* text = "x")
{
    rec::MatchLine l;
    l.debitFC = debit ? D(debit) : Decimal();
    l.creditFC = credit ? D(credit) : Decimal();
    l.date = QDate(2026, 3, day);
    l.payMethod = method;
    l.payNum = QLatin1String(num);
    l.explanation = QString::fromUtf8(text);
    return l;
}

TEST(TreasuryMatch, OptionsAndDirections)
{
    const rec::MatchOptions defaults;
    rec::MatchOptions none;
    none.date = none.payMethod = none.payNum = false;
    rec::MatchOptions text = none;
    text.explanation = true;
    rec::MatchOptions notNull = none;
    notNull.notNull = true;
    const struct {
        const char* name;
        rec::MatchLine j, s;
        bool same;
        rec::MatchOptions options;
        bool match;
    } cases[] = {
        {"equal debits, same directions", Line("100", nullptr), Line("100", nullptr), true, defaults, true},
        {"debit against credit, same directions", Line("100", nullptr), Line(nullptr, "100"), true, defaults, false},
        {"debit against credit, directions differ", Line("100", nullptr), Line(nullptr, "100"), false, defaults, true},
        {"debit against debit, directions differ", Line("100", nullptr), Line("100", nullptr), false, defaults, false},
        {"six places equal", Line("100.123456", nullptr), Line("100.123456", nullptr), true, defaults, true},
        {"differing by 0.000001", Line("100.000001", nullptr), Line("100", nullptr), true, defaults, false},
        {"date differs", Line("5", nullptr, 1), Line("5", nullptr, 2), true, defaults, false},
        {"date differs, not asked", Line("5", nullptr, 1), Line("5", nullptr, 2), true, none, true},
        {"explanation differs", Line("5", nullptr, 1, 1, "A1", "房租"), Line("5", nullptr, 1, 1, "A1", "水费"), true,
         text, false},
        {"explanation case", Line("5", nullptr, 1, 1, "A1", "Rent"), Line("5", nullptr, 1, 1, "A1", "rent"), true, text,
         false},
        {"explanation equal", Line("5", nullptr, 1, 1, "A1", "房租"), Line("5", nullptr, 1, 1, "A1", "房租"), true, text,
         true},
        {"pay method differs", Line("5", nullptr, 1, 1), Line("5", nullptr, 1, 2), true, defaults, false},
        {"pay number differs", Line("5", nullptr, 1, 1, "A1"), Line("5", nullptr, 1, 1, "A2"), true, defaults, false},
        {"both pay numbers empty refused", Line("5", nullptr, 1, 0, ""), Line("5", nullptr, 1, 0, ""), true, notNull,
         false},
        {"one pay number suffices", Line("5", nullptr, 1, 0, ""), Line("5", nullptr, 1, 0, "B"), true, notNull, true},
        {"both empty allowed without the option", Line("5", nullptr, 1, 0, ""), Line("5", nullptr, 1, 0, ""), true,
         defaults, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rec::LinesMatch(c.j, c.s, c.same, c.options), c.match) << c.name;
}

// The indexed matching gives exactly the pairs of the list-order scan
// (each journal line, in order, with the first untaken match).
TEST(TreasuryMatch, IndexedPairsEqualTheListOrderScan)
{
    std::mt19937 random(79);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    const char* amounts[] = {"10", "20", "20.000001", nullptr};
    const char* nums[] = {"", "A", "B"};
    const auto make = [&] {
        const char* a = amounts[pick(4)];
        const bool debit = pick(2) == 0;
        return Line(debit ? (a ? a : "0") : nullptr, debit ? nullptr : (a ? a : "0"), 1 + pick(3), pick(2),
                    nums[pick(3)], pick(2) ? "x" : "y");
    };
    for (int round = 0; round < 40; ++round) {
        QList<rec::MatchLine> journal, statement;
        for (int i = 0; i < 30; ++i) {
            journal.append(make());
            statement.append(make());
        }
        rec::MatchOptions o;
        o.date = pick(2);
        o.explanation = pick(2);
        o.payMethod = pick(2);
        o.payNum = pick(2);
        o.notNull = pick(2);
        const bool same = pick(2);
        QList<rec::Pair> scan;
        QList<bool> taken(statement.size(), false);
        for (int j = 0; j < journal.size(); ++j)
            if (const int s = rec::FindMatchingStatementLine(journal[j], statement, taken, same, o); s >= 0) {
                taken[s] = true;
                scan.append({j, s});
            }
        EXPECT_EQ(rec::MatchPairs(journal, statement, same, o), scan) << "round " << round;
    }
}

TEST(TreasuryMatch, BalanceTests)
{
    const QString nothing = QStringLiteral("没有选择待勾对记录，无法完成勾对。");
    const QString debit = QStringLiteral("勾对借方金额不平衡，无法完成勾对。");
    const QString credit = QStringLiteral("勾对贷方金额不平衡，无法完成勾对。");
    const QString both = QStringLiteral("勾对借贷方金额不平衡，无法完成勾对。");
    const auto sums = [](const char* jd, const char* jc, const char* sd, const char* sc) {
        return rec::Sums{D(jd), D(jc), D(sd), D(sc)};
    };
    const struct {
        const char* name;
        rec::Sums sums;
        bool same, journals;
        QString problem;
    } cases[] = {
        {"only statement lines", sums("0", "0", "100", "100"), true, true, nothing},
        {"equal, balanced", sums("100", "50", "100", "50"), true, false, QString()},
        {"equal, debits differ", sums("100", "50", "90", "50"), true, false, debit},
        {"equal, credits differ", sums("100", "50", "100", "40"), true, false, credit},
        {"equal, differ by 0.000001", sums("100.000001", "0", "100", "0"), true, false, debit},
        {"equal, journals offset", sums("100", "100", "0", "0"), true, true, QString()},
        {"equal, journals offset unbalanced", sums("100", "90", "0", "0"), true, true, both},
        {"differ, balanced", sums("100", "50", "50", "100"), false, false, QString()},
        {"differ, unbalanced", sums("100", "50", "100", "50"), false, false, both},
        {"differ, nets agree", sums("150", "50", "0", "100"), false, true, QString()},
        {"differ, nets disagree", sums("150", "50", "100", "0"), false, true, both},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rec::BalanceProblem(c.sums, c.same, c.journals), c.problem) << c.name;
}

class TreasuryCollate : public cashiertest::CashierFixture {
protected:
    void SetUp() override
    {
        CashierFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Twelve periods of the server's year, so the collation date has one.
        year = QDate::currentDate().year();
        Exec("DELETE FROM T0102000");
        for (int no = 1; no <= 12; ++no)
            Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                "PostingTo, CashierPost) VALUES (%1, %2, %1, '%2%1', '%2年%1期', '%3', '%4', 0)")
                     .arg(no)
                     .arg(year)
                     .arg(QDate(year, no, 1).toString(Qt::ISODate),
                          QDate(year, no, 1).addMonths(1).addDays(-1).toString(Qt::ISODate)));
        Exec("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, PLevelCode, IsNode, "
             "IsBank, IsCash, DC, CurrCode) VALUES "
             "(3, '100201', '工行', '银行存款-工行', 1, 2, '1.02.01.', '1.02.', 1, 1, 0, 'D', 'RMB')");
        // The journal in debit, the statement in credit: a journal debit
        // matches a statement credit.
        Exec("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, ExchRate, BeginPeriod, "
             "LastPeriod, BalanceFC, Balance, BankBalanceFC, BankBalance, IsStop, BankName, BankAccountCode, FormatStr) "
             "VALUES (1, 3, 'RMB', 'D', 'C', 2, 1, 1, 1, 0, 0, 0, 0, 0, 'O''Hare银行', '6222001', ',0.00')");
        env->GrantRight(2142);
        // The pay method the lines name, shown by its name from the
        // shell's list.
        Exec("INSERT INTO T0100044 (PayMethod, PayCase, PayMthDesc) VALUES (1, 2, '转账支票')");
        Relogin();
    }
    // A line: amount on side ("D"/"C"), dated month/day of the year.
    void Add(const char* table, int id, int month, int day, const char* side, const char* amount, int method = 1,
             const char* num = "Z1")
    {
        const bool debit = *side == 'D';
        const QString a = QLatin1String(amount), null = QStringLiteral("NULL");
        Exec(QStringLiteral("INSERT INTO %1 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, "
                            "ItDebitFC, ItCreditFC, ItTotalFC, ItDebit, ItCredit, ItExplanation, PayMethod, PayNum, "
                            "CollateTag, InitTag) VALUES (%2, 3, 'RMB', 1, '%3', 1, %4, '%5', %6, %7, %8, %6, %7, 'x', %9, "
                            "'%10', 'N', 0)")
                 .arg(QLatin1String(table))
                 .arg(id)
                 .arg(QDate(year, month, day).toString(Qt::ISODate))
                 .arg(month)
                 .arg(QLatin1String(side), debit ? a : null, debit ? null : a, a)
                 .arg(method)
                 .arg(QLatin1String(num)));
    }
    std::unique_ptr<TTreasuryCollateBForm> Open()
    {
        auto f = std::make_unique<TTreasuryCollateBForm>();
        bool canShow = true;
        f->PrepareModule(canShow);
        f->edDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(year, 12, 31))));
        f->LoadData(true);
        return f;
    }
    static QList<int> Ids(ClientDataSet& ds)
    {
        QList<int> ids;
        for (ds.First(); !ds.Eof(); ds.Next())
            ids << ds.FieldByName(QStringLiteral("JournalID")).AsInteger();
        return ids;
    }
    static void Select(ClientDataSet& ds, int id)
    {
        ASSERT_TRUE(ds.Locate(QStringLiteral("JournalID"), Variant(id))) << id;
    }
    int Tagged(const char* table, const QString& condition)
    {
        return Int(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(table), condition).toUtf8().constData());
    }

    int year = 2026;
};

TEST_P(TreasuryCollate, AutomaticMatchingAndCollation)
{
    // Two equal pairs in list order, a journal line without a partner and a
    // statement line on the wrong side.
    Add("T0211400", 1, 3, 5, "D", "100");
    Add("T0211400", 2, 3, 5, "D", "100");
    Add("T0211400", 3, 3, 6, "D", "70");
    Add("T0211500", 11, 3, 5, "C", "100");
    Add("T0211500", 12, 3, 5, "C", "100");
    Add("T0211500", 13, 3, 6, "D", "70");
    // A line tagged "C" is never offered.
    Add("T0211500", 14, 3, 6, "C", "70");
    Exec("UPDATE T0211500 SET CollateTag = 'C' WHERE JournalID = 14");
    auto f = Open();
    EXPECT_EQ(Ids(*f->cdsData), (QList<int>{1, 2, 3}));
    EXPECT_EQ(Ids(*f->cdsSRecord), (QList<int>{11, 12, 13}));
    EXPECT_EQ(f->RowCountText(), QStringLiteral("查询到 3 行银行存款日记账， 3 行银行对账单记录。"));
    f->AutoMatch(rec::MatchOptions());
    EXPECT_EQ(Ids(*f->cdsJournal), (QList<int>{1, 2}));
    EXPECT_EQ(Ids(*f->cdsRecord), (QList<int>{11, 12}));
    EXPECT_EQ(Ids(*f->cdsData), (QList<int>{3}));
    for (platform::ui::GridView* grid : {f->grdData, f->grdSRecord, f->grdJournal, f->grdRecord})
        EXPECT_EQ(Cell(*grid, 0, "PayMethod"), QStringLiteral("转账支票")) << grid->objectName().toStdString();
    Render(*f, 1100, 560, "TreasuryCollateBForm.png");
    Render(f->AutoDialog(), 360, 300, "TreasuryAutoCollateHForm.png");
    ASSERT_TRUE(f->Collate());
    EXPECT_EQ(f->cdsJournal->RecordCount(), 0);
    EXPECT_EQ(f->cdsData->RecordCount(), 1);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211600"), 1);
    const int id = Int("SELECT CollateID FROM T0211600");
    EXPECT_EQ(StoredAmount("SELECT CollateDebitFC FROM T0211600"), 200.0);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211600 WHERE CollateCreditFC IS NULL AND TypeDesc = '手工录入' AND AcctID = 3"), 1);
    const QString tags = QStringLiteral("CollateTag = 'Y' AND CollateID = %1 AND CollatePeriod = %2")
                             .arg(id)
                             .arg(QDate::currentDate().month());
    EXPECT_EQ(Tagged("T0211400", tags), 2);
    EXPECT_EQ(Tagged("T0211500", tags), 2);
    EXPECT_EQ(Tagged("T0211400", QStringLiteral("JournalID = 3 AND CollateTag = 'N' AND CollateID IS NULL")), 1);
    // The next load offers only the open lines.
    f->LoadData(true);
    EXPECT_EQ(Ids(*f->cdsData), (QList<int>{3}));
    EXPECT_EQ(Ids(*f->cdsSRecord), (QList<int>{13}));
}

TEST_P(TreasuryCollate, RefusalsKeepTheSelections)
{
    Messages messages;
    Add("T0211400", 1, 3, 5, "D", "100");
    Add("T0211400", 2, 3, 6, "C", "100");
    Add("T0211500", 11, 3, 5, "C", "100");
    auto f = Open();
    // Only a statement line.
    Select(*f->cdsSRecord, 11);
    f->MoveRecord(true);
    EXPECT_FALSE(f->Collate());
    EXPECT_EQ(cashiertest::Last(messages), QStringLiteral("没有选择待勾对记录，无法完成勾对。"));
    // Unbalanced: a journal debit of 100 against nothing on the statement's credit side.
    Select(*f->cdsRecord, 11);
    f->MoveRecord(false);
    Select(*f->cdsData, 1);
    f->MoveJournal(true);
    EXPECT_FALSE(f->Collate());
    EXPECT_EQ(cashiertest::Last(messages), QStringLiteral("勾对借贷方金额不平衡，无法完成勾对。"));
    // Journal lines offsetting each other, but no period holds the server date.
    Select(*f->cdsData, 2);
    f->MoveJournal(true);
    f->ckJournal->setChecked(true);
    Exec(QStringLiteral("DELETE FROM T0102000 WHERE PeriodID = %1").arg(QDate::currentDate().month()));
    EXPECT_FALSE(f->Collate());
    EXPECT_EQ(cashiertest::Last(messages), QStringLiteral("当前勾兑日期无效，未查找到当前日期对应的会计期间。"));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211600"), 0);
    EXPECT_EQ(Ids(*f->cdsJournal), (QList<int>{1, 2}));
    // A server failure (the line changed meanwhile) keeps both lists too.
    Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, "
                        "CashierPost) VALUES (%1, %2, %1, 'x', 'x', '%3', '%4', 0)")
             .arg(QDate::currentDate().month())
             .arg(year)
             .arg(QDate(year, QDate::currentDate().month(), 1).toString(Qt::ISODate),
                  QDate(year, QDate::currentDate().month(), 1).addMonths(1).addDays(-1).toString(Qt::ISODate)));
    Exec("UPDATE T0211400 SET Remark = 'changed' WHERE JournalID = 2");
    EXPECT_FALSE(f->Collate());
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211600"), 0);
    EXPECT_EQ(Tagged("T0211400", QStringLiteral("CollateTag = 'Y'")), 0);
    EXPECT_EQ(Ids(*f->cdsJournal), (QList<int>{1, 2}));
    EXPECT_TRUE(f->ckJournal->isChecked());
    // Back as it was loaded: the retry writes one group of 100 and 100.
    Exec("UPDATE T0211400 SET Remark = NULL WHERE JournalID = 2");
    ASSERT_TRUE(f->Collate()) << cashiertest::Last(messages).toStdString();
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211600 WHERE CollateDebitFC = 100 AND CollateCreditFC = 100"), 1);
    EXPECT_EQ(Tagged("T0211400", QStringLiteral("CollateTag = 'Y'")), 2);
    EXPECT_EQ(Tagged("T0211500", QStringLiteral("CollateTag = 'Y'")), 0);
    EXPECT_FALSE(f->ckJournal->isChecked());
}

// Two users collate the same statement line: the second fails whole and
// keeps its selections; one group stands.
TEST_P(TreasuryCollate, TwoSessionsOneStatementLine)
{
    Messages messages;
    Add("T0211400", 1, 3, 5, "D", "100");
    Add("T0211400", 2, 3, 5, "D", "100");
    Add("T0211500", 11, 3, 5, "C", "100");
    auto first = Open();
    auto second = Open();
    Select(*first->cdsData, 1);
    first->MoveJournal(true);
    Select(*first->cdsSRecord, 11);
    first->MoveRecord(true);
    Select(*second->cdsData, 2);
    second->MoveJournal(true);
    Select(*second->cdsSRecord, 11);
    second->MoveRecord(true);
    ASSERT_TRUE(first->Collate());
    EXPECT_FALSE(second->Collate());
    EXPECT_EQ(cashiertest::Last(messages), QStringLiteral("选择的勾对记录已经被其他用户勾对或修改，请刷新数据后重新勾对。"));
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211600"), 1);
    EXPECT_EQ(Tagged("T0211400", QStringLiteral("JournalID = 2 AND CollateTag = 'N' AND CollateID IS NULL")), 1);
    EXPECT_EQ(Tagged("T0211500", QStringLiteral("JournalID = 11 AND CollateID = %1")
                                     .arg(Int("SELECT CollateID FROM T0211600"))),
              1);
    EXPECT_EQ(Ids(*second->cdsJournal), (QList<int>{2}));
    EXPECT_EQ(Ids(*second->cdsRecord), (QList<int>{11}));
}

// The history: limits, a search with a quote, undo on both sides, the
// undone flag over a search change, and a group undone twice.
TEST_P(TreasuryCollate, HistoryListsAndUndoes)
{
    Messages messages;
    // The cashier closed March: the line of February is still collated and undone.
    Exec("UPDATE T0211001 SET LastPeriod = 3");
    Add("T0211400", 1, 2, 5, "D", "100");
    Add("T0211500", 11, 2, 5, "C", "100");
    Add("T0211400", 2, 4, 5, "D", "50");
    Add("T0211500", 12, 4, 5, "C", "50");
    auto f = Open();
    f->AutoMatch(rec::MatchOptions());
    ASSERT_EQ(Ids(*f->cdsJournal), (QList<int>{1, 2}));
    // One group per pair.
    Select(*f->cdsJournal, 2);
    f->MoveJournal(false);
    Select(*f->cdsRecord, 12);
    f->MoveRecord(false);
    ASSERT_TRUE(f->Collate()) << cashiertest::Last(messages).toStdString();
    f->AutoMatch(rec::MatchOptions());
    ASSERT_TRUE(f->Collate()) << cashiertest::Last(messages).toStdString();
    ASSERT_EQ(Int("SELECT COUNT(*) FROM T0211600"), 2);

    TTreasuryCollateHForm& d = f->HistoryDialog();
    d.LoadGroups(true);
    EXPECT_EQ(d.cdsData->RecordCount(), 2);
    d.SetTop(1);
    EXPECT_EQ(d.cdsData->RecordCount(), 1);
    d.SetTop(0);
    EXPECT_EQ(d.cdsData->RecordCount(), 2);
    EXPECT_EQ(TTreasuryCollateHForm::GroupCommandText(0, QString()),
              QStringLiteral("WHERE (1 = 1)  ORDER BY CollateDate DESC, AcctCode, CurrCode"));
    EXPECT_EQ(TTreasuryCollateHForm::GroupCommandText(100, QString()),
              QStringLiteral("TOP 100 WHERE (1 = 1) ORDER BY CollateDate DESC, AcctCode, CurrCode"));
    // A quote is a character of the text: the bank's name matches.
    d.SetSearch(QStringLiteral("O'Hare"));
    EXPECT_EQ(d.cdsData->RecordCount(), 2);
    d.SetSearch(QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(d.cdsData->RecordCount(), 0);
    d.SetSearch(QString());
    ASSERT_EQ(d.cdsData->RecordCount(), 2);
    ASSERT_TRUE(d.cdsData->Locate(QStringLiteral("CollateDebitFC"), Variant(100.0)));
    const int group = d.cdsData->FieldByName(QStringLiteral("CollateID")).AsInteger();
    EXPECT_EQ(Ids(*d.cdsJournal), (QList<int>{1}));
    EXPECT_EQ(Ids(*d.cdsRecord), (QList<int>{11}));
    EXPECT_EQ(Cell(*d.grdJournal, 0, "PayMethod"), QStringLiteral("转账支票"));
    EXPECT_EQ(Cell(*d.grdRecord, 0, "PayMethod"), QStringLiteral("转账支票"));
    Render(d, 900, 520, "TreasuryCollateHForm.png");

    // A second dialog loaded the same group before the undo.
    TTreasuryCollateHForm other(f.get());
    other.LoadGroups(true);
    ASSERT_TRUE(other.cdsData->Locate(QStringLiteral("CollateID"), Variant(group)));
    other.LoadGroupLines();

    ASSERT_TRUE(d.UndoCurrent()) << cashiertest::Last(messages).toStdString();
    EXPECT_TRUE(d.Undone());
    EXPECT_EQ(d.cdsData->RecordCount(), 1);
    const QString open = QStringLiteral("JournalID IN (1, 11) AND CollateTag = 'N' AND CollateID IS NULL AND "
                                        "CollateDate IS NULL AND CollatePeriod IS NULL");
    EXPECT_EQ(Tagged("T0211400", open), 1);
    EXPECT_EQ(Tagged("T0211500", open), 1);
    EXPECT_EQ(Int(QStringLiteral("SELECT COUNT(*) FROM T0211600 WHERE CollateID = %1").arg(group).toUtf8().constData()), 0);
    d.SetSearch(QStringLiteral("工"));
    EXPECT_TRUE(d.Undone());

    // The same group undone again from the stale dialog: refused, nothing changes.
    EXPECT_FALSE(other.UndoCurrent());
    EXPECT_EQ(cashiertest::Last(messages), QStringLiteral("该勾对记录已经被其他用户撤销或修改，请刷新数据后重新操作。"));
    EXPECT_EQ(other.cdsData->RecordCount(), 2);
    EXPECT_EQ(Int("SELECT COUNT(*) FROM T0211600"), 1);
    EXPECT_EQ(Tagged("T0211400", QStringLiteral("JournalID = 2 AND CollateTag = 'Y'")), 1);

    // The form reads the undone lines again.
    f->LoadData(true);
    EXPECT_EQ(Ids(*f->cdsData), (QList<int>{1}));
    EXPECT_EQ(Ids(*f->cdsSRecord), (QList<int>{11}));
}

INSTANTIATE_TEST_SUITE_P(Backends, TreasuryCollate, cashiertest::Backends(),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

// ---- the balance adjustment statement

class TreasuryAdjust : public TreasuryCollate {
protected:
    std::unique_ptr<TTreasuryAdjustBForm> Statement(const QDate& cutOff)
    {
        auto f = std::make_unique<TTreasuryAdjustBForm>();
        bool canShow = true;
        f->PrepareModule(canShow);
        f->SetModuleParams(QStringLiteral("D"), QString(), Variant(platform::DateTime::FromDate(cutOff)));
        f->SetModuleParams(QStringLiteral("S:S"), QString(), Variant());
        return f;
    }
    // The rows as "id|left item|left amount|right item|right amount".
    static QStringList Rows(ClientDataSet& ds)
    {
        QStringList rows;
        const auto t = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); };
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << QStringList{t("BankAdjustID"), t("R_ItemDesc"), t("R_ItTotalFC"), t("J_ItemDesc"), t("J_ItTotalFC")}
                        .join(u'|');
        return rows;
    }
    void SetUp() override
    {
        TreasuryCollate::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(2146);
        Relogin();
    }
    // A line written through its provider (the server's line rule keeps the
    // account record): fc on side dc, its local amount rate × fc to the
    // local decimals.
    static void WriteLine(const char* provider, int id, int acctID, const QString& cur, const Decimal& rate,
                          const char* dc, const Decimal& fc, const QDate& date, bool opening)
    {
        ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QLatin1String(provider));
        ds.SetCommandText(QStringLiteral("WHERE 1=-1"));
        ds.Open();
        ds.Append();
        ds.FieldByName(QStringLiteral("JournalID")).SetAsInteger(id);
        ds.FieldByName(QStringLiteral("ItAcctID")).SetAsInteger(acctID);
        ds.FieldByName(QStringLiteral("ItCur")).SetAsString(cur);
        ds.FieldByName(QStringLiteral("ExchRate")).SetValue(rate.ToVariant());
        ds.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(date));
        ds.FieldByName(QStringLiteral("DocPeriodID")).SetAsInteger(date.month());
        ds.FieldByName(QStringLiteral("ItDC")).SetAsString(QLatin1String(dc));
        ds.FieldByName(QLatin1String(*dc == 'D' ? "ItDebitFC" : "ItCreditFC")).SetValue(fc.ToVariant());
        ds.FieldByName(QLatin1String(*dc == 'D' ? "ItDebit" : "ItCredit"))
            .SetValue(CashBankRules::LocalAmount(rate, fc, 2).ToVariant());
        ds.FieldByName(QStringLiteral("ItTotalFC")).SetValue(fc.ToVariant());
        ds.FieldByName(QStringLiteral("InitTag")).SetAsBoolean(opening);
        ds.FieldByName(QStringLiteral("CollateTag")).SetAsString(QStringLiteral("N"));
        ds.Post();
        EXPECT_EQ(ds.ApplyUpdates(0), 0) << QXDllExport::GetServerErrorText().toStdString();
    }
};

// Directions differ (journal "D", statement "C"): balances from the
// account's opening plus the movements, the open items placed into the
// halves of their groups, the adjusted balances of row −4 and its red.
TEST_P(TreasuryAdjust, ItemsBalancesAndHalves)
{
    Exec("UPDATE T0211001 SET BalanceFC = 1000, Balance = 1000, BankBalanceFC = 800, BankBalance = 800");
    Add("T0211400", 1, 3, 1, "D", "100");
    Add("T0211500", 11, 3, 1, "C", "100");
    Exec("UPDATE T0211400 SET CollateTag = 'Y' WHERE JournalID = 1");
    Exec("UPDATE T0211500 SET CollateTag = 'Y' WHERE JournalID = 11");
    Add("T0211500", 12, 3, 2, "C", "50");
    Add("T0211500", 13, 3, 3, "D", "20");
    Add("T0211400", 2, 3, 4, "D", "30");
    Add("T0211400", 3, 3, 5, "C", "40");
    Add("T0211400", 4, 3, 6, "C", "5");
    // A line after the cut-off date counts nowhere.
    Add("T0211400", 5, 4, 2, "D", "999");
    Exec("UPDATE T0211400 SET ItExplanation = 'j' + CAST(JournalID AS nvarchar(5))");
    Exec("UPDATE T0211500 SET ItExplanation = 's' + CAST(JournalID AS nvarchar(5))");
    auto f = Statement(QDate(year, 3, 31));
    const QString sp = QString(QChar(0x3000));
    // Book 1000 + 100 + 30 − 40 − 5 = 1085; bank 800 + 100 + 50 − 20 = 930.
    EXPECT_EQ(Rows(*f->cdsData),
              (QStringList{QStringLiteral("-1|银行存款日记账余额|1085|银行对账单余额|930"),
                           QStringLiteral("-2|加：银行已收，企业未收|50|加：企业已收，银行未收|30"),
                           QStringLiteral("5|") + sp + QStringLiteral("s12|50|") + sp + QStringLiteral("j2|30"),
                           QStringLiteral("-3|减：银行已付，企业未付|20|减：企业已付，银行未付|45"),
                           QStringLiteral("6|") + sp + QStringLiteral("s13|20|") + sp + QStringLiteral("j3|40"),
                           QStringLiteral("7|||") + sp + QStringLiteral("j4|5"),
                           QStringLiteral("-4|调整后（银行存款日记账）余额|1115|调整后（银行对账单）余额|915")}));
    EXPECT_TRUE(f->Imbalanced());
    EXPECT_EQ(Cell(*f->grdData, 2, "R_PayMethod"), QStringLiteral("转账支票"));
    EXPECT_EQ(Cell(*f->grdData, 2, "J_PayMethod"), QStringLiteral("转账支票"));
    f->cdsData->First();
    Render(*f, 1100, 360, "TreasuryAdjustBForm.png");
    // A closing of February: its balance and the movements after its period.
    Exec("INSERT INTO T0211002 (CBalanceID, PeriodID, AcctID, CurrCode, BalanceFC, Balance, CashierPost) "
         "VALUES (1, 2, 3, 'RMB', 2000, 2000, 1)");
    f->LoadData(true);
    ASSERT_TRUE(f->cdsData->Locate(QStringLiteral("BankAdjustID"), Variant(-1)));
    EXPECT_EQ(f->cdsData->FieldByName(QStringLiteral("R_ItTotalFC")).AsString(), QStringLiteral("2085"));
}

// No open line: the four fixed rows, −2 and −3 empty, −4 the balances of
// −1; equal directions add the open statement debits on the left; a
// statement that balances stays green.
TEST_P(TreasuryAdjust, NoOpenLinesAndEqualDirections)
{
    Exec("UPDATE T0211001 SET BalanceDC = 'D', BalanceFC = 500, Balance = 500, BankBalanceFC = 500, BankBalance = 500");
    auto f = Statement(QDate(year, 3, 31));
    EXPECT_EQ(Rows(*f->cdsData), (QStringList{QStringLiteral("-1|银行存款日记账余额|500|银行对账单余额|500"),
                                              QStringLiteral("-2|加：银行已收，企业未收||加：企业已收，银行未收|"),
                                              QStringLiteral("-3|减：银行已付，企业未付||减：企业已付，银行未付|"),
                                              QStringLiteral("-4|调整后（银行存款日记账）余额|500|调整后（银行对账单）余额|500")}));
    EXPECT_FALSE(f->Imbalanced());
    Add("T0211500", 11, 3, 2, "D", "60");
    Add("T0211500", 12, 3, 3, "C", "10");
    f->LoadData(true);
    ASSERT_TRUE(f->cdsData->Locate(QStringLiteral("BankAdjustID"), Variant(-2)));
    EXPECT_EQ(f->cdsData->FieldByName(QStringLiteral("R_ItTotalFC")).AsString(), QStringLiteral("60"));
    ASSERT_TRUE(f->cdsData->Locate(QStringLiteral("BankAdjustID"), Variant(-4)));
    // Book 500 + 60 − 10; bank 500 + 60 − 10.
    EXPECT_EQ(f->cdsData->FieldByName(QStringLiteral("R_ItTotalFC")).AsString(), QStringLiteral("550"));
    EXPECT_EQ(f->cdsData->FieldByName(QStringLiteral("J_ItTotalFC")).AsString(), QStringLiteral("550"));
    EXPECT_FALSE(f->Imbalanced());
}

// At the day before the account's start, with its opening items written
// through the line providers (the server keeps the account's adjusted
// balances), the statement's adjusted balances equal the account record's.
TEST_P(TreasuryAdjust, DayBeforeTheStartEqualsTheAccountRecord)
{
    Exec("UPDATE T0211001 SET BeginPeriod = 3, LastPeriod = 3, BalanceFC = 1000, Balance = 1000, "
         "BankBalanceFC = 1200, BankBalance = 1200");
    const auto item = [this](const char* provider, int id, const char* dc, const char* amount) {
        WriteLine(provider, id, 3, QStringLiteral("RMB"), Decimal::FromInteger(1), dc, D(amount), QDate(year, 2, 10), true);
    };
    env->GrantRight(2140);
    Relogin();
    item("QX_FINDocBankRecord", 11, "C", "70");
    item("QX_FINDocBankRecord", 12, "D", "15.5");
    item("QX_FINDocBankJournal", 1, "D", "25");
    item("QX_FINDocBankJournal", 2, "C", "300.25");
    auto f = Statement(QDate(year, 2, 28));
    ASSERT_TRUE(f->cdsData->Locate(QStringLiteral("BankAdjustID"), Variant(-4)));
    const double book = f->cdsData->FieldByName(QStringLiteral("R_ItTotalFC")).AsFloat();
    const double bank = f->cdsData->FieldByName(QStringLiteral("J_ItTotalFC")).AsFloat();
    EXPECT_DOUBLE_EQ(book, StoredAmount("SELECT AdjustBalanceFC FROM T0211001 WHERE CAccountID = 1"));
    EXPECT_DOUBLE_EQ(bank, StoredAmount("SELECT AdjustBankBalanceFC FROM T0211001 WHERE CAccountID = 1"));
    EXPECT_DOUBLE_EQ(book, 1000 + 70 - 15.5);
    EXPECT_DOUBLE_EQ(bank, 1200 + 25 - 300.25);
}

// Figures of a fixed row's halves: "local/currency" on each side.
QString Halves(ClientDataSet& ds, int id)
{
    if (!ds.Locate(QStringLiteral("BankAdjustID"), Variant(id)))
        return QStringLiteral("<no row>");
    const auto t = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); };
    return t("R_ItTotal") + u'/' + t("R_ItTotalFC") + u'|' + t("J_ItTotal") + u'/' + t("J_ItTotalFC");
}

// A fixed row's figure: a zero currency amount leaves a non-zero local
// amount shown (an exchange line of local money only), and a currency
// amount whose local amount rounds to 0 is shown with an empty local one.
TEST_P(TreasuryAdjust, AFigureIsBlankOnlyWhenItIsZero)
{
    Exec("UPDATE T0211001 SET BalanceFC = 1000, Balance = 1000, BankBalanceFC = 1000, BankBalance = 1000");
    Exec(QStringLiteral("INSERT INTO T0211500 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, "
                        "ItCreditFC, ItCredit, ItTotalFC, CollateTag, InitTag) VALUES (11, 3, 'RMB', 1, '%1', 1, 3, 'C', "
                        "0, 5, 0, 'N', 0)")
             .arg(QDate(year, 3, 2).toString(Qt::ISODate)));
    Exec(QStringLiteral("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, "
                        "ItCreditFC, ItCredit, ItTotalFC, CollateTag, InitTag) VALUES (1, 3, 'RMB', 1, '%1', 1, 3, 'C', "
                        "0.001, 0, 0.001, 'N', 0)")
             .arg(QDate(year, 3, 3).toString(Qt::ISODate)));
    auto f = Statement(QDate(year, 3, 31));
    // Left: the open statement credit of local 5 and currency 0 adds on
    // the book side; right: the open journal credit of 0.001 with local 0.
    // Each line also moves its own side's balance (row −1).
    EXPECT_EQ(Halves(*f->cdsData, -1), QStringLiteral("1000/999.999|1005/1000"));
    EXPECT_EQ(Halves(*f->cdsData, -2), QStringLiteral("5/|/"));
    EXPECT_EQ(Halves(*f->cdsData, -3), QStringLiteral("/|/0.001"));
    EXPECT_EQ(Halves(*f->cdsData, -4), QStringLiteral("1005/999.999|1005/999.999"));
}

// Accounts in yen (0 decimals, 10.245) and dollars (2 decimals, 3.415)
// against the local RMB (2 decimals): the account's opening items written
// through the line providers, the server keeping the record. At the day
// before the start the statement's local and currency columns equal the
// record (the statement's local opening BankBalance its currency opening at
// the rate); the lines' own rounding stands in row −5. After a month of
// lines row −1 is the journal's and the statement's balance as recorded,
// and row −4's local amounts stay the rate × the currency balances.
TEST_P(TreasuryAdjust, ForeignAccountsAgreeWithTheRecord)
{
    struct Case {
        const char* name;
        const char* cur;
        int digits;
        const char* rate;
        int acctID;
        const char* balanceFC;
        const char* balance;        // the journal's local opening, as typed
        const char* bankBalanceFC;
        const char* item;           // each opening item's currency amount
        const char* bankBalance;    // rate × bankBalanceFC, to 2 places
        const char* difference;     // row −5 at the day before the start
    } const cases[] = {
        // Statement items 2 × 10.25, journal item 10.25; 10.245 × 102 =
        // 1044.99 against 1045.00, 10.245 × 98 = 1004.01 against 1004.02.
        {"yen", "JPY", 0, "10.245", 7, "100", "1024.5", "97", "1", "993.77", "-0.01/|-0.01/"},
        // Statement items 2 × 1.71, journal item 1.71; 3.415 × 1001 =
        // 3418.415 → 3418.42 against 3418.42, 3.415 × 1001 on the bank side too.
        {"dollars", "USD", 2, "3.415", 8, "1000", "3415", "1000.5", "0.5", "3416.71", ""},
    };
    env->GrantRight(2140);
    Relogin();
    int key = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString cur = QLatin1String(c.cur);
        const QString code = QStringLiteral("1002%1").arg(c.acctID, 2, 10, QLatin1Char('0'));
        Exec(QStringLiteral("INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, LastPrcnt, "
                            "AdjustTag, Active) VALUES ('%1', 'N', %2, %3, ',0.######', '%1', %3, 0, 1)")
                 .arg(cur)
                 .arg(c.digits)
                 .arg(QLatin1String(c.rate)));
        Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, "
                            "PLevelCode, IsNode, IsBank, IsCash, DC, CurrCode) VALUES (%1, '%2', '%3', '银行存款-%3', 1, 2, "
                            "'1.02.%1.', '1.02.', 1, 1, 0, 'D', '%3')")
                 .arg(c.acctID)
                 .arg(code, cur));
        // The local statement opening left at 0, as a stored row without it.
        Exec(QStringLiteral("INSERT INTO T0211001 (CAccountID, AcctID, CurrCode, AcctDC, BalanceDC, DeciDigit, ExchRate, "
                            "BeginPeriod, LastPeriod, BalanceFC, Balance, BankBalanceFC, BankBalance, IsStop, BankName, "
                            "BankAccountCode, FormatStr) VALUES (%1, %1, '%2', 'D', 'C', %3, %4, 3, 3, %5, %6, %7, 0, 0, "
                            "'中行', '7788%1', ',0.######')")
                 .arg(c.acctID)
                 .arg(cur)
                 .arg(c.digits)
                 .arg(QLatin1String(c.rate), QLatin1String(c.balanceFC), QLatin1String(c.balance),
                      QLatin1String(c.bankBalanceFC)));
        const Decimal rate = D(c.rate);
        const auto line = [&](const char* provider, const char* dc, const QDate& date, bool opening) {
            WriteLine(provider, ++key, c.acctID, cur, rate, dc, D(c.item), date, opening);
        };
        const QDate before(year, 2, 10);
        line("QX_FINDocBankRecord", "C", before, true);
        line("QX_FINDocBankRecord", "C", before, true);
        line("QX_FINDocBankJournal", "D", before, true);
        const QString where = QStringLiteral(" FROM T0211001 WHERE CAccountID = %1").arg(c.acctID);
        const auto stored = [&](const char* field) {
            return env->server.Set(QStringLiteral("demo"))
                .Value(QStringLiteral("SELECT ") + QLatin1String(field) + where)
                .ToString();
        };
        const auto amount = [&](const char* field) { return Decimal::FromVariant(Variant(stored(field))); };
        EXPECT_EQ(amount("BankBalance"), D(c.bankBalance));

        const auto statement = [&](const QDate& cutOff) {
            auto f = std::make_unique<TTreasuryAdjustBForm>();
            bool canShow = true;
            f->PrepareModule(canShow);
            f->SetModuleParams(QStringLiteral("S:A"), QString(), Variant(code));
            f->SetModuleParams(QStringLiteral("S:C"), QString(), Variant(cur));
            f->SetModuleParams(QStringLiteral("D"), QString(), Variant(platform::DateTime::FromDate(cutOff)));
            f->SetModuleParams(QStringLiteral("S:S"), QString(), Variant());
            return f;
        };
        const auto figure = [](ClientDataSet& ds, int id, const char* field) {
            EXPECT_TRUE(ds.Locate(QStringLiteral("BankAdjustID"), Variant(id))) << id;
            const platform::Field& f = ds.FieldByName(QLatin1String(field));
            return f.IsNull() ? Decimal() : Decimal::FromVariant(f.Value()).Round(6);
        };
        // Row −4's local amounts are the record's rule, and the rows above
        // with row −5 sum to them on each half.
        const auto adds_up = [&](ClientDataSet& ds) {
            for (const char* p : {"R_", "J_"}) {
                const QByteArray local = QByteArray(p) + "ItTotal", fc = local + "FC";
                const bool hasDifference = ds.Locate(QStringLiteral("BankAdjustID"), Variant(-5));
                const Decimal sum = figure(ds, -1, local) + figure(ds, -2, local) - figure(ds, -3, local) +
                                    (hasDifference ? figure(ds, -5, local) : Decimal());
                EXPECT_EQ(figure(ds, -4, local), sum) << p;
                EXPECT_EQ(figure(ds, -4, local), CashBankRules::LocalAmount(rate, figure(ds, -4, fc), 2)) << p;
            }
        };

        auto f = statement(QDate(year, 2, 28));
        ClientDataSet& rows = *f->cdsData;
        EXPECT_EQ(figure(rows, -1, "R_ItTotal"), D(c.balance));
        EXPECT_EQ(figure(rows, -1, "J_ItTotal"), D(c.bankBalance));
        EXPECT_EQ(figure(rows, -1, "J_ItTotalFC"), D(c.bankBalanceFC));
        EXPECT_EQ(figure(rows, -4, "R_ItTotalFC"), amount("AdjustBalanceFC"));
        EXPECT_EQ(figure(rows, -4, "R_ItTotal"), amount("AdjustBalance"));
        EXPECT_EQ(figure(rows, -4, "J_ItTotalFC"), amount("AdjustBankBalanceFC"));
        EXPECT_EQ(figure(rows, -4, "J_ItTotal"), amount("AdjustBankBalance"));
        EXPECT_EQ(QString::fromLatin1(c.difference),
                  rows.Locate(QStringLiteral("BankAdjustID"), Variant(-5)) ? Halves(rows, -5) : QString());
        adds_up(rows);
        if (c.digits == 0) {
            rows.First();
            Render(*f, 1900, 300, "TreasuryAdjustBFormYen.png");
        }

        // A month of lines: three journal debits and three statement
        // credits, the first of each reconciled.
        for (int day = 2; day <= 4; ++day) {
            line("QX_FINDocBankJournal", "D", QDate(year, 3, day), false);
            line("QX_FINDocBankRecord", "C", QDate(year, 3, day), false);
        }
        Exec(QStringLiteral("UPDATE T0211400 SET CollateTag = 'Y' WHERE JournalID = %1").arg(key - 5));
        Exec(QStringLiteral("UPDATE T0211500 SET CollateTag = 'Y' WHERE JournalID = %1").arg(key - 4));
        f = statement(QDate(year, 3, 31));
        ClientDataSet& month = *f->cdsData;
        const auto recorded = [&](const char* table, const char* side) {
            const auto sum = [&](const char* suffix) {
                const QString text = QStringLiteral("SELECT SUM(") + QLatin1String(side) + QLatin1String(suffix) +
                                     QStringLiteral(") FROM ") + QLatin1String(table) +
                                     QStringLiteral(" WHERE ItAcctID = %1 AND InitTag = 0").arg(c.acctID);
                return Decimal::FromVariant(env->server.Set(QStringLiteral("demo")).Value(text)).Round(6);
            };
            return std::pair{sum(""), sum("FC")};
        };
        // Row −1: the openings and every line of the month as recorded.
        const auto [journal, journalFC] = recorded("T0211400", "ItDebit");
        const auto [record, recordFC] = recorded("T0211500", "ItCredit");
        EXPECT_EQ(figure(month, -1, "R_ItTotal"), D(c.balance) + journal);
        EXPECT_EQ(figure(month, -1, "R_ItTotalFC"), D(c.balanceFC) + journalFC);
        EXPECT_EQ(figure(month, -1, "J_ItTotal"), D(c.bankBalance) + record);
        EXPECT_EQ(figure(month, -1, "J_ItTotalFC"), D(c.bankBalanceFC) + recordFC);
        // Row −4 in the currency: the openings, the month and the lines
        // still open (two opening statement items and two month credits on
        // the book side; one opening journal item and two month debits on
        // the bank side).
        const Decimal item = D(c.item);
        const Decimal n3 = Decimal::FromInteger(3), n4 = Decimal::FromInteger(4);
        EXPECT_EQ(figure(month, -4, "R_ItTotalFC"), D(c.balanceFC) + n3 * item + n4 * item);
        EXPECT_EQ(figure(month, -4, "J_ItTotalFC"), D(c.bankBalanceFC) + n3 * item + n3 * item);
        adds_up(month);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, TreasuryAdjust, cashiertest::Backends(),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

// ---- the long-outstanding items

class TreasuryOpening : public TreasuryCollate {
protected:
    void SetUp() override
    {
        TreasuryCollate::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(2147);
        Relogin();
    }
    std::unique_ptr<TTreasuryOpeningBForm> Items(const char* side, const QDate& cutOff, int days = 0)
    {
        auto f = std::make_unique<TTreasuryOpeningBForm>();
        bool canShow = true;
        f->PrepareModule(canShow);
        f->edCase->SetEditValue(Variant(QLatin1String(side)));
        f->edDate->SetEditValue(Variant(platform::DateTime::FromDate(cutOff)));
        f->edDays->setValue(days);
        f->LoadData(true);
        return f;
    }
    // The rows as "id|explanation|debit|credit".
    static QStringList Rows(ClientDataSet& ds)
    {
        QStringList rows;
        const auto t = [&](const char* f) { return ds.FieldByName(QLatin1String(f)).AsString(); };
        for (ds.First(); !ds.Eof(); ds.Next())
            rows << QStringList{t("JournalID"), t("ItExplanation"), t("ItDebitFC"), t("ItCreditFC")}.join(u'|');
        return rows;
    }
};

TEST(TreasuryOpeningDates, TheAgeIsComputedHere)
{
    const QDate cut(2013, 6, 30);
    EXPECT_EQ(TTreasuryOpeningBForm::DateCondition(cut, 30, QDate(2013, 6, 30)),
              QStringLiteral(" AND DocDate <= '2013-06-30' AND DocDate <= '2013-05-31'"));
    for (int days : {0, -5})
        EXPECT_EQ(TTreasuryOpeningBForm::DateCondition(cut, days, QDate(2013, 6, 30)),
                  QStringLiteral(" AND DocDate <= '2013-06-30'"));
}

// The journal of a debit account: its "D" lines first under the debit
// total, the "C" lines under the second header; the statement side of the
// same account (bank direction "C") puts its "C" lines first; sides with
// lines of one direction only, or none.
TEST_P(TreasuryOpening, SectionsOfBothSides)
{
    const QString sp = QString(QChar(0x3000));
    Add("T0211400", 1, 3, 5, "D", "100");
    Add("T0211400", 2, 3, 6, "C", "40");
    Add("T0211400", 3, 3, 7, "D", "20");
    Add("T0211400", 4, 3, 8, "D", "999");
    Exec("UPDATE T0211400 SET CollateTag = 'Y' WHERE JournalID = 4");
    Add("T0211500", 11, 3, 5, "D", "7");
    auto f = Items("J", QDate(year, 3, 31));
    // Header keys: minus the row count then, minus one.
    EXPECT_EQ(Rows(*f->cdsData), (QStringList{QStringLiteral("-4|企业已收，银行未收|120|"),
                                              QStringLiteral("1|") + sp + QStringLiteral("x|100|"),
                                              QStringLiteral("3|") + sp + QStringLiteral("x|20|"),
                                              QStringLiteral("-5|企业已付，银行未付||40"),
                                              QStringLiteral("2|") + sp + QStringLiteral("x||40")}));
    EXPECT_EQ(f->lbDC->text(), QStringLiteral("借"));
    Render(*f, 1000, 360, "TreasuryOpeningBForm.png");
    // The statement side: only a debit line, the bank's direction credit:
    // the first header alone on top, the second right above the line.
    f->edCase->SetEditValue(Variant(QStringLiteral("R")));
    f->SideChanged();
    EXPECT_EQ(f->cdsData->ProviderName(), QStringLiteral("QX_FINDocBankRecord"));
    EXPECT_EQ(Rows(*f->cdsData), (QStringList{QStringLiteral("-2|银行已收，企业未收||"),
                                              QStringLiteral("-3|银行已付，企业未付|7|"),
                                              QStringLiteral("11|") + sp + QStringLiteral("x|7|")}));
    // No open line: the two headers without amounts.
    f->edDate->SetEditValue(Variant(platform::DateTime::FromDate(QDate(year, 3, 1))));
    f->LoadData(true);
    EXPECT_EQ(Rows(*f->cdsData),
              (QStringList{QStringLiteral("-1|银行已收，企业未收||"), QStringLiteral("-2|银行已付，企业未付||")}));
}

// The section headers blank a total only when it is zero itself: a debit
// of 0.001 whose local amount rounds to 0 keeps its currency total, a
// credit of local money only (currency 0) keeps its local total.
TEST_P(TreasuryOpening, AHeaderTotalIsBlankOnlyWhenItIsZero)
{
    Exec(QStringLiteral("INSERT INTO T0211400 (JournalID, ItAcctID, ItCur, ExchRate, DocDate, DateIndex, DocPeriodID, ItDC, "
                        "ItDebitFC, ItDebit, ItCreditFC, ItCredit, ItTotalFC, CollateTag, InitTag) VALUES "
                        "(1, 3, 'RMB', 1, '%1', 1, 3, 'D', 0.001, 0, NULL, NULL, 0.001, 'N', 0), "
                        "(2, 3, 'RMB', 1, '%1', 2, 3, 'C', NULL, NULL, 0, 5, 0, 'N', 0)")
             .arg(QDate(year, 3, 5).toString(Qt::ISODate)));
    auto f = Items("J", QDate(year, 3, 31));
    QStringList headers;
    ClientDataSet& ds = *f->cdsData;
    const auto t = [&](const char* name) { return ds.FieldByName(QLatin1String(name)).AsString(); };
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName(QStringLiteral("JournalID")).AsInteger() < 0)
            headers << QStringList{t("ItDebit"), t("ItDebitFC"), t("ItCredit"), t("ItCreditFC")}.join(u'|');
    EXPECT_EQ(headers, (QStringList{QStringLiteral("|0.001||"), QStringLiteral("||5|")}));
}

// Overdue days: only lines at least that many days old by the server date.
TEST_P(TreasuryOpening, OverdueDays)
{
    const QDate today = QDate::currentDate();
    const QDate old = today.addDays(-40), recent = today.addDays(-10);
    if (old.year() != year || recent.year() != year)
        GTEST_SKIP() << "the lines must lie in the set's year";
    Add("T0211400", 1, old.month(), old.day(), "D", "100");
    Add("T0211400", 2, recent.month(), recent.day(), "D", "50");
    auto f = Items("J", today, 30);
    EXPECT_EQ(f->cdsData->RecordCount(), 3);
    EXPECT_TRUE(f->cdsData->Locate(QStringLiteral("JournalID"), Variant(1)));
    EXPECT_FALSE(f->cdsData->Locate(QStringLiteral("JournalID"), Variant(2)));
    f->edDays->setValue(0);
    f->LoadData(true);
    EXPECT_EQ(f->cdsData->RecordCount(), 4);
}

INSTANTIATE_TEST_SUITE_P(Backends, TreasuryOpening, cashiertest::Backends(),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
