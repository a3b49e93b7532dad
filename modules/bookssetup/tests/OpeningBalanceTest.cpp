// The opening balance entry on the in-process server (SQLite and
// PostgreSQL): the entry rules (direction, year-start, home-currency
// copies), the save of a start period first and later in its year, a
// quoted currency code, a concurrent save refused, the clear keeping
// posted movement and refused by a cleared item opening, read-only after
// a period close.

#include "modules/bookssetup/FinAccountingBalanceMForm.h"
#include "modules/bookssetup/BooksSetupImportForm.h"
#include "modules/bookssetup/FinAccountingBalanceCheckForm.h"
#include "modules/bookssetup/FinAccountingBalanceItemMForm.h"
#include "modules/bookssetup/OpeningRows.h"

#include "documents/finance/tests/FinanceFormsTestUtil.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelListForm.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QComboBox>
#include <QDir>
#include <QSignalBlocker>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QToolButton>

#include <array>
#include <initializer_list>
#include <map>
#include <random>
#include <utility>

using financetest::OnServer;
using platform::Variant;

namespace {

// Shared set-up for the tests below, run once per database backend. A test seeds rows with plain
// SQL, sets the start period with StartAt, opens the entry form on one currency with Open, and
// types through Type. It then checks two sides: the focused grid row through Field, and the stored
// rows through Value, Num, Count and ExpectStored, which read the server without going through the
// form. The dialogs the form would open are answered by callbacks such as RunItemDialog, so no
// test waits for a person.
class OpeningBalance : public OnServer {
protected:
    // Seeds a small chart whose differences the tests rely on. Accounts 1 and 3 are debit accounts
    // and 2 and 5 credit ones, so sign rules show up in both directions. Accounts 3 and 5 carry an
    // item format and take their openings by item. Account 4 is bound to the currency US'D.
    // Changing an id, level code or direction here changes the expected orders and signs further
    // down.
    void SetUp() override
    {
        OnServer::SetUp();
        // A skip raised in the base set-up only returns from that function, so control comes back
        // here. Without this test the seeding would go on with an environment that may not be set
        // up.
        if (IsSkipped())
            return;
        // Right 2003 is the one the last step of the server roll test takes down to read access,
        // after which the same batch is refused. The forms here save under it.
        env->GrantRight(2003);
        Exec(QStringLiteral(
            "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, DC, "
            "CurrCode, ACItemFormat) VALUES "
            "(1, '1001', '现金', '现金', 1, 1, '1.01.', 1, 0, 'D', 'ALLCUR', NULL), "
            "(2, '2001', '短期借款', '短期借款', 2, 1, '2.01.', 1, 0, 'C', 'ALLCUR', NULL), "
            "(3, '1122', '应收账款', '应收账款', 1, 1, '1.22.', 1, 0, 'D', 'ALLCUR', 'C:Y;D:N;'), "
            "(5, '2202', '其他应付', '其他应付', 2, 1, '2.02.', 1, 0, 'C', 'ALLCUR', 'DR3:Y=17;'), "
            "(4, '1002', '银行美元', '银行美元', 1, 1, '1.02.', 1, 0, 'D', 'US''D', NULL)"));
        // The currency code and its name both hold a single quote, doubled here for SQL. A
        // statement in the form or on the server that pasted the code in without quoting it would
        // break on this currency.
        Exec(QStringLiteral("INSERT INTO T0100035 (CurrCode, CurrName, DeciDigit) VALUES ('US''D', '美''元', 2)"));
        Exec(QStringLiteral("INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (11, 'C01', '甲客户'), "
                            "(12, 'C02', '乙客户')"));
        // Two check items share the code X1 but belong to classes 17 and 18. Account 5 asks for
        // class 17, so a lookup by code must land on 71; one that ignored the class could just as
        // well find 72.
        Exec(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES (71, 17, 'X1', '项一'), "
                            "(72, 18, 'X1', '别类')"));
    }
    // The form goes first because fixture members are destroyed only after TearDown has returned.
    // Left to its destructor, the form would outlive the environment the base class takes down.
    void TearDown() override
    {
        form.reset();
        OnServer::TearDown();
    }
    // Sets the start period and the current period to the same number, which is the state in which
    // openings can be edited. The read-only test writes its own statement instead, because it
    // needs the current period past the start.
    void StartAt(int period)
    {
        Exec(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = %1, GLNowPeriodID = %1").arg(period));
    }
    // Brings up a fresh form the way the shell would: prepare, choose the currency, show. The
    // currency is set between the two calls so that showing already works on it. Calling Open
    // again drops unsaved edits with the old form, which is how the tests check that a value came
    // back from the database and not from the grid. Seed rows must be in place before it.
    TFinAccountingBalanceMForm& Open(const QString& cur = QString())
    {
        // The new form is created before reset deletes the previous one, so for a moment two forms
        // exist side by side.
        form.reset(TQXCustomForm::Create<TFinAccountingBalanceMForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        if (!cur.isEmpty())
            form->SetCurrency(cur);
        form->ShowModule(canShow);
        return *form;
    }
    // Types a value as a user would, through EnterValue, so rounding, copying and the derived
    // year-start balance run. The ASSERT leaves only this helper when the account has no row: the
    // failure is recorded, but the calling test carries on with its next line.
    void Type(int acct, const char* field, const char* text)
    {
        ASSERT_TRUE(form->LocateAccount(acct)) << acct;
        form->EnterValue(QLatin1String(field), QString::fromUtf8(text));
    }
    // Reads the focused row only, so a LocateAccount or Type has to come before it. The text is
    // the stored form of the field, for example C for a direction whose DisplayText is 贷.
    QString Field(const char* name) { return form->cdsData->FieldByName(QLatin1String(name)).AsString(); }
    // Runs a one-value query on the demo set. SQL NULL and an empty result both come back as an
    // empty string, which makes this the helper for telling NULL from 0.
    QString Value(const QString& sql)
    {
        const Variant v = env->server.Set(QStringLiteral("demo")).Value(sql);
        return v.IsEmpty() || v.IsNull() ? QString() : v.ToString();
    }
    // Counts rows of the account table T0211007 only. The condition is pasted behind WHERE and
    // can't be left empty, so tests wanting the whole table pass 1 = 1.
    int Count(const QString& where)
    {
        return Value(QStringLiteral("SELECT COUNT(*) FROM T0211007 WHERE ") + where).toInt();
    }
    // An empty text converts to 0, so NULL, a missing row and a stored zero look the same here.
    // Where the difference matters the tests use Value or a count of zeros next to it.
    double Num(const QString& sql) { return Value(sql).toDouble(); }
    // A stored figure: column of the row of period and account.
    struct Stored {
        const char* column;
        int period;
        int acct;
        double value;
    };
    // The figures of the account rows (T0211007) or of table's rows.
    void ExpectStored(std::initializer_list<Stored> figures, const QString& table = QStringLiteral("T0211007"))
    {
        for (const Stored& f : figures)
            EXPECT_EQ(Num(QStringLiteral("SELECT %1 FROM %2 WHERE PeriodID = %3 AND AcctID = %4")
                              .arg(QLatin1String(f.column), table)
                              .arg(f.period)
                              .arg(f.acct)),
                      f.value)
                << table.toStdString() << ' ' << f.column << ", period " << f.period << ", account " << f.acct;
    }
    // The focused row's texts, field by field.
    void ExpectFields(std::initializer_list<std::pair<const char*, const char*>> fields)
    {
        for (const auto& [name, text] : fields)
            EXPECT_EQ(Field(name), QString::fromUtf8(text)) << name;
    }

    // Owned by the fixture and replaced by Open. Callbacks set on it, such as RunItemDialog,
    // belong to this one instance and are gone after the next Open.
    std::unique_ptr<TFinAccountingBalanceMForm> form;
    // Collects the messages the forms show. The list grows through the whole test and is never
    // emptied here, so a contains check proves that a text appeared at some point, not that the
    // latest call raised it.
    financetest::Messages messages;
};

// The simplest start: the year has no earlier period, so the typed opening is also the year-start
// balance and only one row per account is written. The test also covers the entry rules that don't
// depend on the period: the credit sign, the copy between home and foreign amount, rounding, and
// the lock on accounts kept by item.
TEST_P(OpeningBalance, AStartPeriodFirstOfItsYearStoresDebitPositiveOpenings)
{
    StartAt(1);
    Open(QStringLiteral("RMB"));
    EXPECT_EQ(form->StartPeriodNo(), 1);
    EXPECT_TRUE(form->Button("btnSave")->isEnabled());
    // A credit account: 100 shows 贷 100 and is stored as -100.
    Type(2, "InitBalance", "100");
    EXPECT_EQ(Field("InitDC"), QStringLiteral("C"));
    EXPECT_EQ(form->cdsData->FieldByName(QStringLiteral("InitDC")).DisplayText(), QStringLiteral("贷"));
    // Home currency: the foreign amount copies the home amount and back.
    EXPECT_EQ(Field("InitBalanceFC"), QStringLiteral("100"));
    // Typed on the foreign side this time to show the copy in the other direction. 12.345 arrives
    // in the home amount as 12.35, and that rounded figure is the one found in the table after the
    // save.
    Type(1, "InitBalanceFC", "12.345");
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("12.35")) << "home amounts round to CURDIGIT";
    // An item-kept account is typed only by item; the grid's editing
    // follows the row 200 ms after the scroll.
    const platform::ui::GridView* view = form->findChild<platform::ui::Grid*>(QStringLiteral("grdData"))->View();
    // Account 1 still has the focus here, and it is typed directly, so the grid allows editing.
    // The check gives the later change to false something to differ from.
    ASSERT_TRUE(view->Editing());
    ASSERT_TRUE(form->LocateAccount(3));
    EXPECT_TRUE(view->Editing()) << "not before the timer";
    // Lets the event loop run in 10 ms steps until the form's timer has fired, and gives up after
    // five seconds. A fixed sleep would not do, since the timer needs its events processed. The
    // expectation after the loop tells which of the two ended it.
    for (QDeadlineTimer deadline(5000); view->Editing() && !deadline.hasExpired(); QThread::msleep(10))
        QCoreApplication::processEvents();
    EXPECT_FALSE(view->Editing());
    EXPECT_ANY_THROW(form->EnterValue(QStringLiteral("InitBalance"), QStringLiteral("5")));
    // Drops whatever the refused entry left open in the row, so the save that follows deals only
    // with accounts 1 and 2.
    form->cdsData->Cancel();
    ASSERT_TRUE(form->SaveBalances()) << messages.seen.join(u'\n').toStdString();
    ExpectStored({{"InitBalance", 1, 2, -100}, {"Balance", 1, 2, -100}, {"InitBalance", 1, 1, 12.35}});
    EXPECT_EQ(Count(QStringLiteral("PeriodID <> 1")), 0) << "no first-period row";
    // In SQL a NULL is not equal to 0, so this counts only literal zeros. None may be stored: an
    // amount that isn't there has to be NULL.
    EXPECT_EQ(Count(QStringLiteral("Debit = 0 OR YearDebit = 0 OR InitBalanceQty = 0")), 0) << "zero is NULL";
    // Typing 0 empties the cell, and the row goes on the next save.
    Open(QStringLiteral("RMB"));
    // Works on the row saved a moment ago, loaded again. The zero becomes NULL in the grid at
    // once, and as account 1 then has no amount left, the save deletes its row and does not keep
    // an empty one.
    Type(1, "InitBalance", "0");
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("InitBalance")).IsNull());
    ASSERT_TRUE(form->SaveBalances()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Count(QStringLiteral("AcctID = 1")), 0);
    form->resize(900, 360);
    // The picture lands in the working directory for looking at. Nothing compares it, so a changed
    // layout doesn't fail the test.
    form->grab().save(QDir::current().filePath(QStringLiteral("FinAccountingBalanceMForm.png")));
}

// With a start later in the year the entry has two more inputs, the turnover before the start. The
// year-start balance is worked backwards as opening - year debit + year credit, and the save
// writes two rows per account: one for the start period and one for the first period of the year.
TEST_P(OpeningBalance, LaterInTheYearTheFirstPeriodClosesAtTheStartOpening)
{
    StartAt(4);
    Open(QStringLiteral("RMB"));
    EXPECT_EQ(form->StartPeriodNo(), 4);
    EXPECT_EQ(form->YearPeriodID(), 1);
    // 50 opening, 80 year debit: year-start 30 on the credit side.
    Type(1, "InitBalance", "50");
    Type(1, "YearDebit", "80");
    EXPECT_EQ(Field("DC"), QStringLiteral("C"));
    EXPECT_EQ(Field("Balance"), QStringLiteral("30"));
    // 50 - 50 leaves nothing, and a balance of nothing has no side: the direction turns to E and
    // the amount to NULL, not to a zero on either side.
    Type(1, "YearDebit", "50");
    EXPECT_EQ(Field("DC"), QStringLiteral("E"));
    EXPECT_TRUE(form->cdsData->FieldByName(QStringLiteral("Balance")).IsNull());
    // Back to 80, then 10 on the credit side: 50 - 80 + 10 = -20. This is the figure the first
    // period's row must open with, and the 20 on side C that the reloaded form shows.
    Type(1, "YearDebit", "80");
    Type(1, "YearCredit", "10");
    ASSERT_TRUE(form->SaveBalances()) << messages.seen.join(u'\n').toStdString();
    // Start period: opening 50, year sums the turnover before it. First
    // period: year-start -20 + 80 - 10 = 50, the start opening.
    ExpectStored({{"InitBalance", 4, 1, 50}, {"YearDebit", 4, 1, 80}, {"Balance", 4, 1, 50}, {"InitBalance", 1, 1, -20},
                  {"Debit", 1, 1, 80}, {"Credit", 1, 1, 10}, {"Balance", 1, 1, 50}});
    // Looks for a row whose closing differs from opening + debit - credit. The columns count as 0
    // when NULL, and the difference is rounded to six digits so that floating-point noise isn't
    // taken for a mismatch.
    EXPECT_EQ(Count(QStringLiteral("ROUND(ISNULL(Balance, 0) - ISNULL(InitBalance, 0) - ISNULL(Debit, 0) + ISNULL(Credit, 0), 6) <> 0")), 0);
    // Reloaded, the entry shows what was typed.
    Open(QStringLiteral("RMB"));
    ASSERT_TRUE(form->LocateAccount(1));
    ExpectFields({{"InitBalance", "50"}, {"YearDebit", "80"}, {"YearCredit", "10"}, {"Balance", "20"}, {"DC", "C"}});
}

// Turnover posted in the start period stays: the save adds it to the typed
// year sums and to the closing, and the first period closes at the opening.
TEST_P(OpeningBalance, TurnoverPostedInTheStartPeriodStaysThroughASave)
{
    StartAt(4);
    Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Debit, YearDebit, Credit, YearCredit, Balance) "
                        "VALUES (4, 1, 0, 'RMB', 7, 7, 2, 2, 5)"));
    Open(QStringLiteral("RMB"));
    Type(1, "InitBalance", "50");
    Type(1, "YearDebit", "80");
    ASSERT_TRUE(form->SaveBalances()) << messages.seen.join(u'\n').toStdString();
    // Worked through: the year debit is 80 typed + 7 posted = 87, the year credit only the 2
    // posted, and the closing 50 + 7 - 2 = 55. The first period opens at 50 - 80 = -30 and closes
    // at the opening of 50, with the posted 7 and 2 kept out of it.
    ExpectStored({{"InitBalance", 4, 1, 50}, {"Debit", 4, 1, 7}, {"YearDebit", 4, 1, 87}, {"YearCredit", 4, 1, 2},
                  {"Balance", 4, 1, 55}, {"InitBalance", 1, 1, -30}, {"Debit", 1, 1, 80}, {"Balance", 1, 1, 50}});
    Open(QStringLiteral("RMB"));
    ASSERT_TRUE(form->LocateAccount(1));
    // The load gives back 80 = 87 - 7. Had it shown the stored 87, the next save would have added
    // the 7 a second time.
    ExpectFields({{"Debit", "7"}, {"Credit", "2"}, {"YearDebit", "80"}, {"InitBalance", "50"}});
}

// The load of stored rows later in the year: the opening in the account's
// direction, the turnover before the period, the year-start balance on the
// side its home amount falls.
TEST_P(OpeningBalance, TheLoadShowsStoredRowsOnTheirSides)
{
    StartAt(4);
    Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, Debit, Credit, YearDebit, "
                        "YearCredit, Balance, InitBalanceQty, InitBalanceFC) VALUES (4, 1, 0, 'RMB', 10, 5, NULL, 25, NULL, 15, "
                        "4, 10), (4, 2, 0, 'RMB', -30, NULL, 3, NULL, 8, -33, NULL, NULL), "
                        "(4, 5, 0, 'RMB', 40, NULL, NULL, NULL, NULL, 40, NULL, NULL), "
                        "(4, 6, 0, 'RMB', NULL, NULL, NULL, NULL, NULL, NULL, 3, NULL)"));
    // Shown too: a stored row of an account of another currency (4), and one
    // of an account no longer in the chart (9, first: it has no type). Not
    // shown: account 3's row of another period (it keeps its empty row).
    Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, Balance) VALUES "
                        "(4, 4, 0, 'RMB', 7, 7), (4, 9, 0, 'RMB', 9, 9), (3, 3, 0, 'RMB', 11, 11)"));
    // A credit account whose year-start home amount is zero: its quantity
    // stands on the account's side.
    Exec(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, "
                        "DC, CurrCode) VALUES (6, '2203', '预收账款', '预收账款', 2, 1, '2.03.', 1, 0, 'C', 'ALLCUR')"));
    Open(QStringLiteral("RMB"));
    QList<int> order;
    // The order is by account type and then level code: 1.01, 1.02, 1.22 for type 1, and 2.01,
    // 2.02, 2.03 for type 2. Account 9 leads because it has no chart row to take a type from.
    for (form->cdsData->First(); !form->cdsData->Eof(); form->cdsData->Next())
        order << form->cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger();
    EXPECT_EQ(order, (QList<int>{9, 1, 4, 3, 2, 5, 6}));
    // Neither row comes from the chart's list for this currency, yet both must be shown, or the
    // user could not see or clear their openings. Positive amounts stand on the debit side in both
    // cases.
    for (const auto& [acct, init] : {std::pair{9, "9"}, {4, "7"}}) {
        ASSERT_TRUE(form->LocateAccount(acct));
        EXPECT_EQ(Field("InitBalance"), QLatin1String(init)) << acct;
        EXPECT_EQ(Field("InitDC"), QStringLiteral("D")) << acct;
    }
    ASSERT_TRUE(form->LocateAccount(6));
    // Account 6 has a stored quantity of 3 on the debit side and no amount, so as a credit account
    // it shows -3. Numbers are normalised before comparing, while an empty text and the direction
    // E are passed on as they are.
    for (const auto& [f, v] : {std::pair{"InitBalanceQty", "-3"}, {"BalanceQty", "-3"}, {"Balance", ""}, {"DC", "E"}})
        EXPECT_EQ(Field(f).isEmpty() ? QString() : Field(f) == u"E" ? Field(f) : QString::number(Field(f).toDouble()),
                  QLatin1String(v))
            << f;
    // Account 1's year-start balance is on the credit side: its quantity and
    // foreign amount change sign with it, the prices stay those of the amounts.
    ASSERT_TRUE(form->LocateAccount(1));
    // The opening is 10 for a quantity of 4, a price of 2.5. The year-start amount is 10 - 20 =
    // -10, on the credit side, so the quantity shows as -4 and the foreign amount as -10, and the
    // price keeps its 2.5.
    for (const auto& [f, v] : {std::pair{"InitBalanceQty", 4.0}, {"InitBalancePrice", 2.5}, {"BalanceQty", -4.0},
                               {"BalanceFC", -10.0}, {"BalancePrice", 2.5}})
        EXPECT_EQ(Field(f).toDouble(), v) << f;
    struct Case {
        int acct;
        const char *initDC, *init, *yearDebit, *yearCredit, *dc, *balance;
    };
    // Account 1: the year debit before the period is 25 - 5 = 20, and 10 - 20 gives 10 on side C.
    // Account 2: year credit 8 - 3 = 5, and -30 + 5 gives 25 on side C. Account 5 is a credit
    // account holding a debit of 40, so its opening reads -40 while the year-start balance stands
    // as 40 on side D. Account 3 has no row in this period and stays blank.
    for (const Case& c : {Case{1, "D", "10", "20", "", "C", "10"}, Case{2, "C", "30", "", "5", "C", "25"},
                          Case{5, "C", "-40", "", "", "D", "40"}, Case{3, "D", "", "", "", "E", ""}}) {
        ASSERT_TRUE(form->LocateAccount(c.acct)) << c.acct;
        // Brings a text such as 10.00 to 10, so that the table can list plain numbers whatever
        // digits the field carries. An empty text stays empty, since turning it into 0 would hide
        // a missing NULL.
        const auto number = [&](const char* f) {
            const QString v = Field(f);
            return v.isEmpty() ? v : QString::number(v.toDouble());
        };
        EXPECT_EQ(Field("InitDC"), QLatin1String(c.initDC)) << c.acct;
        EXPECT_EQ(number("InitBalance"), QLatin1String(c.init)) << c.acct;
        EXPECT_EQ(number("YearDebit"), QLatin1String(c.yearDebit)) << c.acct;
        EXPECT_EQ(number("YearCredit"), QLatin1String(c.yearCredit)) << c.acct;
        EXPECT_EQ(Field("DC"), QLatin1String(c.dc)) << c.acct;
        EXPECT_EQ(number("Balance"), QLatin1String(c.balance)) << c.acct;
    }
}

// The counterpart to the home-currency copy in the first test. In another currency the two amounts
// are separate entries, and the quoted code has to survive the load, the save and the query.
TEST_P(OpeningBalance, AForeignQuotedCurrencyKeepsItsAmountsApart)
{
    StartAt(1);
    Open(QStringLiteral("US'D"));
    Type(4, "InitBalance", "700");
    // The foreign amount is typed second on purpose: if it were still copied, it would overwrite
    // the 700. It is rounded to the two digits the currency has, 100.005 to 100.01.
    Type(4, "InitBalanceFC", "100.005");
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("700"));
    EXPECT_EQ(Field("InitBalanceFC"), QStringLiteral("100.01"));
    ASSERT_TRUE(form->SaveBalances()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalanceFC FROM T0211007 WHERE AcctID = 4 AND CurrCode = 'US''D'")), 100.01);
}

// The form remembers what it loaded and compares before it writes. Here the other session adds a
// row for an account that was empty at load time, so the check must cover rows that were not there
// and not just the ones that were.
TEST_P(OpeningBalance, ASaveAfterAnotherSessionsSaveIsRefusedAndKeepsTheEdits)
{
    StartAt(1);
    Open(QStringLiteral("RMB"));
    Type(1, "InitBalance", "10");
    Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, Balance) "
                        "VALUES (1, 2, 0, 'RMB', -5, -5)"));
    EXPECT_FALSE(form->SaveBalances());
    EXPECT_TRUE(messages.seen.join(u'\n').contains(QStringLiteral("数据已被使用，或其他用户已修改数据。")));
    // The refusal comes before any write: account 1, which was typed but is not in conflict, has
    // no row either. Its 10 is still in the grid, so the user loses no typing.
    EXPECT_EQ(Count(QStringLiteral("AcctID = 1")), 0);
    ASSERT_TRUE(form->LocateAccount(1));
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("10"));
}

// Each change another session makes to the period's stored rows after the
// load refuses the save; a save of what was loaded goes through.
TEST_P(OpeningBalance, EveryChangeSinceTheLoadRefusesTheSave)
{
    StartAt(1);
    for (const char* change : {"UPDATE T0211007 SET Balance = 9 WHERE AcctID = 2",
                               "DELETE FROM T0211007 WHERE AcctID = 2",
                               "UPDATE T0211007 SET CurrCode = 'US''D' WHERE AcctID = 2", ""}) {
        // Puts the same single row back, so that a round does not start from what the one before
        // it left.
        Exec(QStringLiteral("DELETE FROM T0211007"));
        Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, Balance) "
                            "VALUES (1, 2, 0, 'RMB', -5, -5)"));
        Open(QStringLiteral("RMB"));
        Type(1, "InitBalance", "10");
        if (*change)
            Exec(QString::fromUtf8(change));
        // *change is 0 only for the empty string, so the save is expected to succeed in that round
        // alone. The row count below confirms that the result and the table agree.
        EXPECT_EQ(form->SaveBalances(), !*change) << change;
        EXPECT_EQ(Count(QStringLiteral("AcctID = 1")), *change ? 0 : 1) << change;
    }
}

// After a save the stored rows' version (T0211019, SQLite) lets the next
// save pass its check without comparing the rows; any change of a shown row
// behind the grid (plain SQL, another session) marks it, and the save
// compares the rows and refuses with nothing written. A change of a later
// period leaves the version as it was, and a change of no value (or of the
// start period and back) only makes the save compare. PostgreSQL keeps no
// version and compares every time, with the same outcomes.
TEST_P(OpeningBalance, TheRowsVersionSkipsTheComparisonOnlyWhileNoShownRowChanged)
{
    StartAt(1);
    const bool versioned = GetParam() == platform::sql::Backend::SQLite;
    // True when the version table holds exactly one row that no change has marked. On PostgreSQL
    // the tests expect false throughout, as no version is kept there.
    const auto unmarked = [&] { return Value(QStringLiteral("SELECT COUNT(*) FROM T0211019 WHERE Changed = 0")) == u"1"; };
    // saves says whether the second save goes through; keepsVersion whether the version is still
    // unmarked just before it. The two differ for an update that sets a value to itself: it marks
    // the version, but the comparison then finds the rows equal and lets the save pass.
    struct Case {
        const char* change;
        bool saves;
        bool keepsVersion;
    };
    const Case cases[] = {
        {"UPDATE T0211007 SET Balance = 9 WHERE AcctID = 2 AND PeriodID = 1", false, false},
        {"DELETE FROM T0211007 WHERE AcctID = 2 AND PeriodID = 1", false, false},
        {"INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, Balance) VALUES (1, 5, 0, 'RMB', 1, 1)",
         false, false},
        {"UPDATE T0211007 SET CurrCode = 'US''D' WHERE AcctID = 2 AND PeriodID = 1", false, false},
        {"INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Debit, Balance) VALUES (2, 2, 0, 'RMB', 7, 7)", true,
         true},
        {"UPDATE T0211007 SET Balance = Balance WHERE AcctID = 2 AND PeriodID = 1", true, false},
        {"UPDATE T0100000 SET GLStartPeriodID = 2", true, false},   // and back to 1 below
    };
    int round = 0;
    for (const Case& c : cases) {
        const QString change = QString::fromUtf8(c.change);
        Exec(QStringLiteral("DELETE FROM T0211007"));
        Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, Balance) "
                            "VALUES (1, 2, 0, 'RMB', -5, -5)"));
        Open(QStringLiteral("RMB"));
        // The first save writes the round's number and the second tries 100 + that number, for
        // example 3 and then 103. The amount stored at the end therefore shows which of the two
        // saves reached the table.
        Type(1, "InitBalance", QByteArray::number(++round).constData());
        ASSERT_TRUE(form->SaveBalances()) << c.change << messages.seen.join(u'\n').toStdString();
        EXPECT_EQ(unmarked(), versioned) << c.change << ": the save gave a version out";
        Open(QStringLiteral("RMB"));
        Type(1, "InitBalance", QByteArray::number(100 + round).constData());
        Exec(change);
        // The start period is put back before the save, so the save addresses the same period as
        // the load. What remains of the change is the mark on the version, and the comparison has
        // to clear the matter up.
        if (change.contains(QLatin1String("GLStartPeriodID")))
            StartAt(1);
        EXPECT_EQ(unmarked(), versioned && c.keepsVersion) << c.change;
        EXPECT_EQ(form->SaveBalances(), c.saves) << c.change;
        EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 1 AND PeriodID = 1")),
                  c.saves ? 100.0 + round : double(round))
            << c.change;
    }
}

// A by-item save checks only its own account: when another shown row
// changed before it, it gives no version out, and the entry's next save
// still finds the change and is refused.
TEST_P(OpeningBalance, AByItemSaveAfterAChangeBehindTheGridKeepsTheNextSaveComparing)
{
    StartAt(1);
    Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, Balance) "
                        "VALUES (1, 2, 0, 'RMB', -5, -5)"));
    Open(QStringLiteral("RMB"));
    Type(1, "InitBalance", "10");
    ASSERT_TRUE(form->SaveBalances());
    Open(QStringLiteral("RMB"));
    Exec(QStringLiteral("UPDATE T0211007 SET Balance = 9 WHERE AcctID = 2"));
    ASSERT_TRUE(form->LocateAccount(3));
    // Stands in for running the dialog: it gets the prepared form, types into it, and returns what
    // the dialog's result would have been. Accepted is returned only after Save reports success,
    // because EditByItem takes the result as its answer. The by-item tests below follow the same
    // pattern.
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        d.AppendRow();
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("100"));
        d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("C01"));
        return d.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(form->EditByItem()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 3")), 100.0);
    // The typed 20 must not arrive. The stored amount stays at the 10 from the first save,
    // although the by-item save in between went through.
    Type(1, "InitBalance", "20");
    EXPECT_FALSE(form->SaveBalances());
    EXPECT_TRUE(messages.seen.join(u'\n').contains(QStringLiteral("数据已被使用，或其他用户已修改数据。")));
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 1")), 10.0);
}

// Clearing takes out openings, not bookings. The seed has a row with both (account 1), a row with
// an opening only (account 2) and an item opening partly cleared. Three attempts follow: refused
// by the cleared item, failed half-way, and successful. The first two must leave the data as it
// was.
TEST_P(OpeningBalance, ClearKeepsPostedMovementAndRefusesClearedItemOpenings)
{
    StartAt(4);
    Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, InitBalance, Debit, YearDebit, Balance) "
                        "VALUES (1, 1, 0, 'RMB', 5, 10, 10, 15), (4, 1, 0, 'RMB', 15, 7, 17, 22), "
                        "(4, 2, 0, 'RMB', -3, NULL, NULL, -3)"));
    Exec(QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitBalance, Debit, YearDebit, "
                        "Balance) VALUES (4, 3, 0, 'RMB', 9, 40, 2, 2, 42)"));
    Exec(QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitDC, InitBalance, CheckValue) "
                        "VALUES (4, 3, 0, 'RMB', 9, 'D', 40, 5)"));
    Open(QStringLiteral("RMB"));
    // The 5 in CheckValue marks the item opening as partly settled. That one row stops the whole
    // clear, and the rows of accounts 1 and 2 stay as well.
    EXPECT_FALSE(form->ClearOpenings());
    EXPECT_TRUE(messages.seen.join(u'\n').contains(QStringLiteral("不可删除已核销期初。")));
    EXPECT_EQ(Count(QStringLiteral("1 = 1")), 3);
    Exec(QStringLiteral("UPDATE T0211018 SET CheckValue = NULL"));
    // A step failing after the clear's writes (the roll of a currency
    // without a code) leaves all three tables as they were.
    auto* currencies = form->findChild<QComboBox*>(QStringLiteral("edCur"));
    ASSERT_NE(currencies, nullptr);
    {
        // Keeps the combo box quiet while its list is changed, so no handler of the form reacts to
        // the extra entry. The block ends with the scope, before the clear runs.
        const QSignalBlocker quiet(currencies);
        currencies->addItem(QStringLiteral("?"), QStringLiteral(" "));
    }
    // 5 + 15 - 3 = 17 before the attempt. Together with the row count it shows that the writes
    // done before the failing step were rolled back.
    const QString before = Value(QStringLiteral("SELECT SUM(ISNULL(InitBalance, 0)) FROM T0211007"));
    EXPECT_FALSE(form->ClearOpenings());
    EXPECT_TRUE(messages.seen.join(u'\n').contains(QStringLiteral("没有指定币种")));
    EXPECT_EQ(Count(QStringLiteral("1 = 1")), 3);
    EXPECT_EQ(Value(QStringLiteral("SELECT SUM(ISNULL(InitBalance, 0)) FROM T0211007")), before);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211008 WHERE AcctID = 3")), 40.0);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211018")).toInt(), 1);
    {
        const QSignalBlocker quiet(currencies);
        // Takes out the entry added last, which is the blank one. With it still in the list the
        // clear would fail again in the same way.
        currencies->removeItem(currencies->count() - 1);
    }
    ASSERT_TRUE(form->ClearOpenings()) << messages.seen.join(u'\n').toStdString();
    // The rows before the start period only describe the entered turnover, so they go even where
    // they hold a debit. Account 2 had nothing but its opening, so its row goes too.
    EXPECT_EQ(Count(QStringLiteral("PeriodID < 4")), 0);
    EXPECT_EQ(Count(QStringLiteral("AcctID = 2")), 0);
    // Read as text, because Num would give 0 for a stored zero as well. An empty answer could also
    // mean a missing row, but the next check finds figures in that same row.
    EXPECT_TRUE(Value(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE PeriodID = 4 AND AcctID = 1")).isEmpty());
    // Only the start period's own debit of 7 is left. The year debit falls from 17 to 7, as the 10
    // came from the first period, and the closing from 22 to 7 without the opening of 15.
    ExpectStored({{"YearDebit", 4, 1, 7}, {"Balance", 4, 1, 7}});
    // The item row is treated the same way: 42 less the opening of 40 leaves the posted 2. The row
    // itself stays because it holds movement.
    ExpectStored({{"Balance", 4, 3, 2}}, QStringLiteral("T0211008"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211018")).toInt(), 0);
}

// Once the current period has moved past the start period, later figures rest on the openings. The
// form then disables saving and clearing and also refuses typing, so no edit can pile up that
// could not be saved.
TEST_P(OpeningBalance, AfterAPeriodCloseTheOpeningsAreReadOnly)
{
    Exec(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 2"));
    Open(QStringLiteral("RMB"));
    EXPECT_FALSE(form->Button("btnSave")->isEnabled());
    EXPECT_FALSE(form->Button("btnClear")->isEnabled());
    ASSERT_TRUE(form->LocateAccount(1));
    EXPECT_ANY_THROW(form->EnterValue(QStringLiteral("InitBalance"), QStringLiteral("5")));
}

// The by-item dialog of account 3 (customer required, department
// optional), scripted: rows typed, then saved.
TEST_P(OpeningBalance, ByItemSaveWritesItemsBalancesAndTheAccountRow)
{
    StartAt(1);
    Open(QStringLiteral("RMB"));
    Type(1, "InitBalance", "10");   // an unsaved edit of another row
    ASSERT_TRUE(form->LocateAccount(3));
    QString fault;
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        EXPECT_TRUE(d.Present(QStringLiteral("C:")));
        EXPECT_TRUE(d.Required(QStringLiteral("C:")));
        EXPECT_FALSE(d.Required(QStringLiteral("D:")));
        d.AppendRow();
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("100"));
        // CheckRow returns the text of the first fault and does not throw, so it is kept here and
        // checked after the dialog has closed. An unknown code, in the next line, does throw.
        fault = d.CheckRow();   // no customer yet
        EXPECT_THROW(d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("ZZ")), platform::Error);
        d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("C01"));
        // Appending also posts the row being typed, so the entries before it must be complete at
        // this point. A row with a fault would stop here and not at the save.
        d.AppendRow();
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("50"));
        d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("C01"));   // one combination twice: summed
        d.AppendRow();
        d.cdsData->Edit();
        // The direction is set before the amount is entered, on a row put into edit state by hand.
        // It makes the 30 a credit: on this debit account it is stored as -30.
        d.cdsData->FieldByName(QStringLiteral("InitDC")).SetAsString(QStringLiteral("C"));
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("30"));
        d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("C02"));
        d.AppendRow();   // blank: dropped
        return d.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(form->EditByItem()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(fault, QStringLiteral("必须选择客户。"));
    // 100 + 50 - 30 = 120, shown in the entry as soon as the dialog is accepted. T0211018 has
    // three rows for it, while T0211008 has two: 150 for customer 11 and -30 for customer 12.
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("120"));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211018 WHERE AcctID = 3")).toInt(), 3);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211008 WHERE AcctID = 3 AND CustomerID = 11")), 150.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211008 WHERE AcctID = 3 AND CustomerID = 12")), -30.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 3")), 120.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT SUM(Balance) FROM T0211008 WHERE AcctID = 3")),
              Num(QStringLiteral("SELECT Balance FROM T0211007 WHERE AcctID = 3")));
    EXPECT_EQ(Count(QStringLiteral("AcctID = 1")), 0) << "the dialog writes its own account only";
    // The form's own save after it is accepted (only other users' changes refuse it).
    ASSERT_TRUE(form->SaveBalances()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 1")), 10.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 3")), 120.0);
}

// A combination of the start period with posted movement and no opening
// left in the entry loses its old opening and keeps its movement; two
// openings of one combination are summed into its row.
TEST_P(OpeningBalance, ByItemSaveRebuildsEveryCombinationOfTheStartPeriod)
{
    StartAt(1);
    Exec(QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitBalance, Debit, "
                        "YearDebit, Balance) VALUES (1, 3, 0, 'RMB', 12, 40, 6, 6, 46), (1, 3, 0, 'RMB', 11, 1, NULL, NULL, 1)"));
    Open(QStringLiteral("RMB"));
    ASSERT_TRUE(form->LocateAccount(3));
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        for (const char* amount : {"100", "20.5"}) {
            d.AppendRow();
            d.EnterValue(QStringLiteral("InitBalance"), QLatin1String(amount));
            d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("C01"));
        }
        return d.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(form->EditByItem()) << messages.seen.join(u'\n').toStdString();
    const QString row = QStringLiteral("SELECT %1 FROM T0211008 WHERE PeriodID = 1 AND AcctID = 3 AND CustomerID = %2");
    // Customer 11 goes from 1 to 100 + 20.5 = 120.5. Customer 12 loses the 40 and keeps its debit
    // of 6, so its closing falls from 46 to 6. An empty string converts to 0 here just as Num
    // reads NULL, so this table can't tell the two apart.
    const struct {
        int customer;
        const char* column;
        const char* value;   // "" for NULL
    } expect[] = {{11, "InitBalance", "120.5"}, {11, "YearDebit", ""},  {11, "Balance", "120.5"},
                  {12, "InitBalance", ""},      {12, "YearDebit", "6"},  {12, "Balance", "6"},
                  {12, "Debit", "6"}};
    for (const auto& e : expect)
        EXPECT_EQ(Num(row.arg(QLatin1String(e.column)).arg(e.customer)), QString::fromUtf8(e.value).toDouble())
            << e.customer << " " << e.column;
    EXPECT_EQ(Value(row.arg(QStringLiteral("COUNT(*)")).arg(12)), QStringLiteral("1"));
    // The two NULLs the loop above could only see as 0 are read again as text, which would be "0"
    // for a stored zero.
    for (const auto& [customer, column] : {std::pair{12, "InitBalance"}, std::pair{11, "YearDebit"}})
        EXPECT_EQ(Value(row.arg(QLatin1String(column)).arg(customer)), QString()) << customer << " " << column << ": NULL";
}

// The code cells' buttons: the customer picker and the check-item picker
// of DR3's class; the picked row's id, code and name are taken, a
// cancelled picker changes nothing.
TEST_P(OpeningBalance, ByItemPickerButtonsTakeThePickedRow)
{
    StartAt(1);
    Open(QStringLiteral("RMB"));
    // Builds an answer for the picker: type a text, search, and close with the given result. The
    // search is run even when the answer is Rejected, so a row may be focused and must still not
    // be taken.
    const auto pick = [](const char* text, int answer) {
        return [text, answer](TSelListForm& picker) {
            picker.edValue->setText(QLatin1String(text));
            picker.ApplySearch();
            return answer;
        };
    };
    ASSERT_TRUE(form->LocateAccount(3));
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        d.AppendRow();
        d.RunPicker = pick("C02", QDialog::Rejected);
        EXPECT_FALSE(d.PickCode(QStringLiteral("CustCode")));
        EXPECT_TRUE(d.cdsData->FieldByName(QStringLiteral("CustomerID")).IsNull());
        d.RunPicker = pick("C02", QDialog::Accepted);
        EXPECT_TRUE(d.PickCode(QStringLiteral("CustCode")));
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("CustomerID")).AsInteger(), 12);
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("CustName")).AsString(), QStringLiteral("乙客户"));
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("12.5"));
        // The project picks from the shell's list.
        const auto* project = d.findChild<platform::ui::GridColumn*>(QStringLiteral("grdDataProject"));
        // An ASSERT can't be used in here, as it returns without a value and the callback must
        // return an int. An expectation followed by an if keeps a missing column from being
        // dereferenced.
        EXPECT_NE(project, nullptr);
        if (project) {
            EXPECT_EQ(project->EditorKind(), platform::ui::EditorKind::LookupCombo);
            EXPECT_EQ(project->Properties().keyFieldNames, QStringLiteral("ProjCode"));
        }
        d.AppendRow();
        d.resize(760, 300);
        d.grab().save(QDir::current().filePath(QStringLiteral("FinAccountingBalanceItemMForm.png")));
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(form->EditByItem());
    ASSERT_TRUE(form->LocateAccount(5));
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        d.AppendRow();
        d.RunPicker = pick("X1", QDialog::Accepted);
        // Searching X1 could match two check items. Getting 71 shows that the picker lists only
        // the class named in the account's item format.
        EXPECT_TRUE(d.PickCode(QStringLiteral("DefRef3Code")));
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("DefRef3")).AsInteger(), 71);
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("DefRef3Name")).AsString(), QStringLiteral("项一"));
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(form->EditByItem());
}

// Entered and blank rows: a page of rows at least, the first blank row with
// the defaults, the cursor kept at the first blank row, its post through
// the row check making it an entered row with a blank row after it (also
// when the page is full), a delete keeping the page, and a save writing no
// row for the blank ones.
TEST_P(OpeningBalance, ByItemBlankRowsFollowTheEnteredRows)
{
    StartAt(1);
    Exec(QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitDC, InitBalance, "
                        "InitBalanceFC) VALUES (1, 3, 0, 'RMB', 11, 'D', 40, 40)"));
    Open(QStringLiteral("RMB"));
    ASSERT_TRUE(form->LocateAccount(3));
    const auto dc = [](TFinAccountingBalanceItemMForm& d) { return d.cdsData->FieldByName(QStringLiteral("InitDC")).AsString(); };
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        d.resize(1002, 360);
        // Works out how many rows fit the new height and fills up with blank ones. The exact
        // number depends on fonts and style, so the checks below refer to PageRowCount and not to
        // a fixed count.
        d.AdjustGridRows();
        EXPECT_GE(d.PageRowCount, 3);
        EXPECT_EQ(d.RealRowCount, 1);
        EXPECT_EQ(d.cdsData->RecordCount(), d.PageRowCount);
        // Row 2 is the first blank one, as there is one stored opening. Moving there fills in the
        // direction and puts the focus on the amount column, ready for typing.
        d.cdsData->SetRecNo(2);
        EXPECT_EQ(dc(d), QStringLiteral("D")) << "the first blank row takes the default direction";
        const auto* focused = d.findChild<platform::ui::Grid*>(QStringLiteral("grdData"))->View()->FocusedColumn();
        EXPECT_TRUE(focused && focused->FieldName() == QStringLiteral("InitBalance"));
        d.cdsData->SetRecNo(3);
        EXPECT_EQ(d.cdsData->RecNo(), 2) << "no move past the first blank row";
        // Posting the first blank row: the row check, then an entered row.
        d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("C02"));
        // Caught by hand because the message matters too: the customer is filled in, so the fault
        // must name the missing amount. The row has to stay unposted and open, since the test goes
        // on typing into it.
        try {
            d.cdsData->Post();
            ADD_FAILURE() << "a row without an amount was posted";
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("必须输入期初余额。"));
        }
        EXPECT_EQ(d.RealRowCount, 1);
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("60"));
        d.AppendRow();
        EXPECT_EQ(d.RealRowCount, 2);
        EXPECT_EQ(d.cdsData->RecNo(), 3);
        EXPECT_EQ(dc(d), QStringLiteral("D"));
        // Filling the page: one blank row always follows.
        while (d.RealRowCount < d.PageRowCount) {
            d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("C01"));
            d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("1"));
            d.AppendRow();
        }
        EXPECT_EQ(d.cdsData->RecordCount(), d.RealRowCount + 1);
        EXPECT_EQ(d.cdsData->RecNo(), d.RealRowCount + 1);
        // Deleting an entered row keeps a page and the blank row's defaults.
        const int entered = d.RealRowCount;
        // Row 3 is one of the rows of 1 added by the loop, so the 40 and the 60 are untouched and
        // the total at the end still works out. The cursor stays at position 3 after the delete.
        d.cdsData->SetRecNo(3);
        EXPECT_TRUE(d.DeleteRow());
        EXPECT_EQ(d.RealRowCount, entered - 1);
        EXPECT_GE(d.cdsData->RecordCount(), d.PageRowCount);
        EXPECT_EQ(d.cdsData->RecNo(), 3);
        d.cdsData->SetRecNo(d.RealRowCount + 1);
        EXPECT_EQ(dc(d), QStringLiteral("D"));
        d.cdsData->SetRecNo(1);
        d.grab().save(QDir::current().filePath(QStringLiteral("FinAccountingBalanceItemMForm-rows.png")));
        // Shown, the dialog takes its height and keeps a page of rows.
        d.show();
        QCoreApplication::processEvents();
        EXPECT_GT(d.height(), 360);
        EXPECT_GE(d.cdsData->RecordCount(), d.PageRowCount);
        // The shown dialog is taller, so the page may have grown and needs more blank rows. The
        // count is the larger of a full page and the entered rows plus one blank row.
        EXPECT_EQ(d.cdsData->RecordCount(), std::max(d.PageRowCount, d.RealRowCount + 1));
        d.grab().save(QDir::current().filePath(QStringLiteral("FinAccountingBalanceItemMForm-shown.png")));
        d.hide();
        return d.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(form->EditByItem()) << messages.seen.join(u'\n').toStdString();
    const int stored = Value(QStringLiteral("SELECT COUNT(*) FROM T0211018 WHERE AcctID = 3")).toInt();
    EXPECT_GE(stored, 3);
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211018 WHERE AcctID = 3 AND ISNULL(InitBalance, 0) = 0")).toInt(), 0)
        << "blank rows write nothing";
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211008 WHERE AcctID = 3 AND CustomerID = 12")), 60.0);
    // Two of the stored rows are the 40 and the 60, and the others are 1 apiece. With five rows,
    // for example, the account's opening is 100 + 3 = 103.
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 3")), 100.0 + (stored - 2));
}

// The outstanding opening receivables of the account and currency: one
// row per customer (100 + 50 -> 150), a row left without an imported
// amount gone, blank rows after the imported ones.
TEST_P(OpeningBalance, ByItemImportsTheOutstandingReceivables)
{
    StartAt(1);
    // The receivables documents fall under a right of their own, granted here in addition to the
    // one for the openings.
    env->GrantRight(8113);
    Exec(QStringLiteral("INSERT INTO T0811300 (DocEntry, ObjType, DocNum, DocStatus, CustomerID, CustCode, DocCustName, DocCur, "
                        "DocBalance, DocBalanceFC, DocAcctID) VALUES "
                        "(1, 8113, 'R1', 'A', 11, 'C01', '甲客户', 'RMB', 100, 100, 3), "
                        "(2, 8113, 'R2', 'A', 11, 'C01', '甲客户', 'RMB', 50, 50, 3), "
                        "(3, 8113, 'R3', 'A', 12, 'C02', '乙客户', 'RMB', 70, 70, 1), "
                        "(4, 8113, 'R4', 'A', 12, 'C02', '乙客户', 'US''D', 80, 80, 3)"));
    Exec(QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitDC, InitBalance, "
                        "InitBalanceFC) VALUES (1, 3, 0, 'RMB', 12, 'D', 9, 9)"));
    Open(QStringLiteral("RMB"));
    ASSERT_TRUE(form->LocateAccount(3));
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        EXPECT_TRUE(d.ImportOutstanding());
        // One entered row is left: customer 11 with 100 + 50 = 150. The 9 of customer 12 has gone
        // from the dialog, and after the save it has gone from the tables as well.
        EXPECT_EQ(d.RealRowCount, 1);
        EXPECT_GT(d.cdsData->RecordCount(), d.RealRowCount);
        d.cdsData->First();
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("CustomerID")).AsInteger(), 11);
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("InitBalance")).AsString(), QStringLiteral("150"));
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("CustName")).AsString(), QStringLiteral("甲客户"));
        return d.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(form->EditByItem()) << messages.seen.join(u'\n').toStdString();
    EXPECT_TRUE(messages.seen.join(u'\n').contains(QStringLiteral("导入销售系统客户期初应收款")));
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211018 WHERE AcctID = 3")).toInt(), 1);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211018 WHERE AcctID = 3 AND CustomerID = 11")), 150.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 3")), 150.0);
}

// Four runs of the dialog on one form: limits on a partly cleared row, a save failing half-way,
// the same save repeated with success, and the column captions once the class has a name. The
// order matters, because the repeated save needs the rollback before it to have left nothing
// behind.
TEST_P(OpeningBalance, ByItemClearedRowsAndUserClassesAndAFailedSave)
{
    StartAt(1);
    Exec(QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, CustomerID, InitDC, InitBalance, "
                        "InitBalanceFC, CheckValue, CheckValueFC) VALUES (1, 3, 0, 'RMB', 11, 'D', 40, 40, 25, 25)"));
    Open(QStringLiteral("RMB"));
    ASSERT_TRUE(form->LocateAccount(3));
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        EXPECT_FALSE(d.DeleteRow());
        // 25 of the 40 are already cleared. An opening of 20 would fall below that and is refused,
        // while exactly 25 is allowed: the limit itself is a valid value.
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("20"));
        EXPECT_EQ(d.CheckRow(), QStringLiteral("输入期初余额，不可以小于已核销金额。"));
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("25"));
        EXPECT_EQ(d.CheckRow(), QString());
        d.cdsData->Post();
        // The row was posted in the dialog's own data only. Since the dialog is left without a
        // save, the database still has the 40.
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(form->EditByItem());
    EXPECT_TRUE(messages.seen.join(u'\n').contains(QStringLiteral("不可删除已核销期初。")));
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211018 WHERE AcctID = 3")), 40.0);
    // DR3 of class 17: a code is searched within the class; without a class
    // row the captions stay "自定义3". A failing step (the session's
    // snapshot of the load gone) rolls the whole save back.
    ASSERT_TRUE(form->LocateAccount(5));
    bool drop = true;
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        EXPECT_EQ(d.ClassID(3), 17);
        const auto* code = d.findChild<platform::ui::GridColumn*>(QStringLiteral("grdDataDefRef3Code"));
        EXPECT_TRUE(code && code->Caption() == QStringLiteral("自定义3 代码"));
        d.AppendRow();
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("100"));
        d.EnterCode(QStringLiteral("DefRef3Code"), QStringLiteral("X1"));
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("DefRef3")).AsInteger(), 71);
        // Removes the table the save compares against, so that it fails for a reason unrelated to
        // the typed data. The callback reads drop by reference, and the same callback runs without
        // this step later on.
        if (drop)
            QXDllExport::ExecuteBatch(QStringLiteral("DROP TABLE #TInitStored"));
        return d.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    EXPECT_FALSE(form->EditByItem());
    EXPECT_TRUE(messages.seen.join(u'\n').contains(QStringLiteral("保存错误，")));
    // None of the three tables may have a row of account 5. One left in a single table would mean
    // that part of the save was written outside the transaction.
    for (const char* table : {"T0211007", "T0211008", "T0211018"})
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE AcctID = 5").arg(QLatin1String(table))).toInt(), 0)
            << table;
    drop = false;
    // Loads again first, since the load is what creates the snapshot dropped above. Without it the
    // second save would fail like the first.
    ASSERT_TRUE(form->LoadBalances());
    ASSERT_TRUE(form->LocateAccount(5));
    ASSERT_TRUE(form->EditByItem()) << messages.seen.join(u'\n').toStdString();
    // A credit account's row of direction C: stored negated.
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211008 WHERE AcctID = 5 AND DefRef3 = 71")), -100.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 5")), -100.0);
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("100"));
    EXPECT_EQ(Field("InitDC"), QStringLiteral("C"));
    // With its class row, DR3's columns take the class's name.
    Exec(QStringLiteral("INSERT INTO T0102051 (ACheckID, ACheckCode, ACheckName, SysTag) VALUES (17, '017', '工程', 0)"));
    ASSERT_TRUE(form->LocateAccount(5));
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        const auto* code = d.findChild<platform::ui::GridColumn*>(QStringLiteral("grdDataDefRef3Code"));
        EXPECT_TRUE(code && code->Caption() == QStringLiteral("工程代码"));
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(form->EditByItem());
}

// An opening saved late can meet periods that already have bookings. The roll has to carry it
// through them, and the change of year is the delicate spot: balances go on, while year-to-date
// sums start again.
TEST_P(OpeningBalance, ByItemRollsIntoLaterPeriodsAndAcrossAYear)
{
    StartAt(11);
    // Period 13 has to be added as the first period of the next year, or there would be no year
    // change to roll over.
    Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, "
                        "Active, Locked) VALUES (13, 2027, 1, '2027-01', '2027年第1期', '2027-01-01', '2027-01-31', 'Y', 'N')"));
    // Posted movement in the two later periods, one in the next year.
    Exec(QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, Debit, YearDebit, Balance) "
                        "VALUES (12, 3, 0, 'RMB', 11, 5, 5, 5), (13, 3, 0, 'RMB', 11, 7, 7, 7)"));
    Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Debit, YearDebit, Balance) "
                        "VALUES (12, 3, 0, 'RMB', 5, 5, 5), (13, 3, 0, 'RMB', 7, 7, 7)"));
    Open(QStringLiteral("RMB"));
    ASSERT_TRUE(form->LocateAccount(3));
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        d.AppendRow();
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("100"));
        d.EnterValue(QStringLiteral("YearDebit"), QStringLiteral("30"));
        d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("C01"));
        d.resize(1002, 260);
        d.grab().save(QDir::current().filePath(QStringLiteral("FinAccountingBalanceItemMForm-year.png")));
        return d.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(form->EditByItem()) << messages.seen.join(u'\n').toStdString();
    // Period 12: opens at 100, year debit 30 + 5 = 35, closes at 105. Period 13 opens at that 105,
    // but its year debit is only its own 7, and it closes at 112. With a single customer the
    // account table and the item table must show the same figures.
    for (const char* table : {"T0211007", "T0211008"})
        ExpectStored({{"InitBalance", 12, 3, 100}, {"YearDebit", 12, 3, 35}, {"Balance", 12, 3, 105},
                      {"InitBalance", 13, 3, 105}, {"YearDebit", 13, 3, 7}, {"Balance", 13, 3, 112}},
                     QLatin1String(table));
}

// The server's roll (P0211007) over a later period and a new year: every
// row closes at opening + debit - credit, the item rows sum to the account
// row in each period, a combination without a start opening opens at NULL,
// the new year's year-to-date is its own movement; a Clear rolls the item
// table too; a user with read access only is refused.
TEST_P(OpeningBalance, TheServerRollKeepsTheBalanceRulesAndChecksTheRight)
{
    StartAt(11);
    Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, "
                        "Active, Locked) VALUES (13, 2027, 1, '2027-01', '2027年第1期', '2027-01-01', '2027-01-31', 'Y', 'N')"));
    Exec(QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, CustomerID, Debit, Credit, YearDebit, "
                        "YearCredit, Balance) VALUES (12, 3, 0, 'RMB', 11, 5, NULL, 5, NULL, 5), "
                        "(12, 3, 0, 'RMB', 12, 4, 1, 4, 1, 3), (13, 3, 0, 'RMB', 12, NULL, 2, NULL, 2, -2), "
                        "(12, 3, 0, 'RMB', 14, 0, NULL, 0, NULL, 0)"));
    Exec(QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, Debit, Credit, YearDebit, YearCredit, "
                        "Balance) VALUES (12, 3, 0, 'RMB', 9, 1, 9, 1, 8), (13, 3, 0, 'RMB', NULL, 2, NULL, 2, -2)"));
    Open(QStringLiteral("RMB"));
    ASSERT_TRUE(form->LocateAccount(3));
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        d.AppendRow();
        d.EnterValue(QStringLiteral("InitBalance"), QStringLiteral("100.25"));
        d.EnterCode(QStringLiteral("CustCode"), QStringLiteral("C01"));
        return d.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(form->EditByItem()) << messages.seen.join(u'\n').toStdString();
    // Two checks, used after the save and again after the clear. The first looks for rows that
    // don't add up or hold a literal zero in opening or closing. The second compares the account
    // row with the sum of its item rows, period by period from the start on. The small tolerance
    // absorbs floating-point noise.
    const auto rules = [&](const char* when) {
        for (const char* table : {"T0211007", "T0211008"})
            EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ABS(ISNULL(Balance, 0) - (ISNULL(InitBalance, 0) + "
                                           "ISNULL(Debit, 0) - ISNULL(Credit, 0))) > 0.000001 OR Balance = 0 OR InitBalance = 0")
                                .arg(QLatin1String(table))),
                      QStringLiteral("0"))
                << table << " " << when;
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211007 A WHERE A.AcctID = 3 AND A.PeriodID >= 11 AND ABS(ISNULL(A.Balance, 0) - "
                                       "(SELECT ISNULL(SUM(I.Balance), 0) FROM T0211008 I WHERE I.PeriodID = A.PeriodID AND "
                                       "I.AcctID = 3 AND I.CurrCode = A.CurrCode)) > 0.000001")),
                  QStringLiteral("0"))
            << when;
    };
    rules("after the save");
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211008 WHERE CustomerID = 14")), QStringLiteral("0"))
        << "a row left without amounts goes";
    const QString item = QStringLiteral("SELECT %1 FROM T0211008 WHERE PeriodID = %2 AND AcctID = 3 AND CustomerID = %3");
    EXPECT_EQ(Value(item.arg(QStringLiteral("InitBalance")).arg(12).arg(12)), QString());
    EXPECT_EQ(Num(item.arg(QStringLiteral("InitBalance")).arg(12).arg(11)), 100.25);
    // 100.25 + 5 = 105.25, which period 13 must open with although nothing was posted for this
    // customer there. The roll has to create that row.
    EXPECT_EQ(Num(item.arg(QStringLiteral("Balance")).arg(12).arg(11)), 105.25);
    // Customer 11 has no row of its own in 13: carried at its closing.
    EXPECT_EQ(Num(item.arg(QStringLiteral("InitBalance")).arg(13).arg(11)), 105.25);
    EXPECT_EQ(Value(item.arg(QStringLiteral("YearDebit")).arg(13).arg(11)), QString());
    EXPECT_EQ(Num(item.arg(QStringLiteral("YearCredit")).arg(13).arg(12)), 2.0);
    // 100.25 + 9 - 1 = 108.25 at the end of period 12, less the credit of 2 gives 106.25. The
    // items agree: 105.25 for customer 11 and 3 - 2 = 1 for customer 12.
    EXPECT_EQ(Num(QStringLiteral("SELECT Balance FROM T0211007 WHERE PeriodID = 13 AND AcctID = 3")), 106.25);

    ASSERT_TRUE(form->ClearOpenings()) << messages.seen.join(u'\n').toStdString();
    rules("after the clear");
    // Without the opening, period 12 starts at NULL and closes at its own debit of 5, and period
    // 13 opens at that 5. Had the clear not rolled the item table, the old 105.25 would still
    // stand there.
    EXPECT_EQ(Value(item.arg(QStringLiteral("InitBalance")).arg(12).arg(11)), QString());
    EXPECT_EQ(Num(item.arg(QStringLiteral("Balance")).arg(12).arg(11)), 5.0);
    EXPECT_EQ(Num(item.arg(QStringLiteral("InitBalance")).arg(13).arg(11)), 5.0);

    Exec(QStringLiteral("UPDATE T0010021 SET RightValue = 3 WHERE ObjType = 2003"));
    // Calls the batch directly, past the form and its buttons, to show that the server checks the
    // right itself. The first line of the batch names the right it needs.
    EXPECT_THROW(OpeningRows::Runner().Run(QStringLiteral("-- rights: 2003\nEXEC P0211007 11, 'RMB', 0, 1\n")),
                 platform::Error);
}

// The roll against the rules it keeps, worked out row by row in C++ over a
// seeded random set of two years: start rows with closings and
// year-to-date, later rows with movement (and stale openings, closings and
// year-to-date for the roll to replace), gaps, rows left all zero, keys
// first seen in a later period, check items stored NULL in some periods
// and blank in others. Every row of both tables matches to the fen, and
// another currency is left as it was.
TEST_P(OpeningBalance, TheRollMatchesAPeriodByPeriodReferenceOverTwoYears)
{
    constexpr int start = 3;
    for (int p = 13; p <= 24; ++p)
        Exec(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, "
                            "Active, Locked) VALUES (%1, 2027, %2, '2027-%3', '2027年第%2期', '2027-%3-01', '2027-%3-28', "
                            "'Y', 'N')")
                 .arg(p)
                 .arg(p - 12)
                 .arg(p - 12, 2, 10, QLatin1Char('0')));
    const QStringList amounts{"InitBalanceQty", "InitBalance", "InitBalanceFC", "DebitQty", "Debit", "DebitFC",
                              "CreditQty", "Credit", "CreditFC", "YearDebitQty", "YearDebit", "YearDebitFC",
                              "YearCreditQty", "YearCredit", "YearCreditFC", "BalanceQty", "Balance", "BalanceFC"};
    using Row = std::array<qint64, 18>;   // the amounts in millionths, NULL as 0
    // Offsets into a Row. The columns come in six groups of three, quantity, home amount and
    // foreign amount, so Debit + 1 is the home debit. The order must match the amounts list,
    // because the columns are read and written by position.
    enum { Init = 0, Debit = 3, Credit = 6, YearDebit = 9, YearCredit = 12, Bal = 15 };
    // A fixed seed gives the same data in each run, so a failure can be repeated. The plain
    // remainder in pick is deliberate in effect: unlike the library's distributions, it gives the
    // same numbers with any standard library.
    std::mt19937 random(20270101);
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Zero about one time in three, otherwise from -500.00 to 1500.00 for amounts and from -50 to
    // 150 for quantities. Zeros matter, as they leave some sides of a row empty, and negative
    // values make closings that cancel out possible.
    const auto amount = [&](int side) {   // fen, or thousandths of a unit for quantities
        const qint64 v = pick(3) == 0 ? 0 : qint64(pick(200001)) - 50000;
        return side == 0 ? v * 1000 : v * 10000;
    };
    const auto sqlOf = [](qint64 v) { return QString::number(double(v) / 1e6, 'f', 6); };
    for (const char* table : {"T0211007", "T0211008"}) {
        const bool items = QLatin1String(table) == QLatin1String("T0211008");
        for (int acct : {1, 2, 3})
            for (int cust = 0; cust < (items ? 4 : 1); ++cust)
                for (int p = start; p <= 22; ++p) {
                    const int kind = pick(10);   // 0-3 no row, 4 all zero, else movement
                    // The start period has a row nine times in ten, later periods six times in
                    // ten. The skipped ones are the gaps the roll must fill. In the start period
                    // the kinds 1 to 4 give a row of zeros, in later periods only 4 does.
                    if (p == start ? kind < 1 : kind < 4)
                        continue;
                    Row r{};
                    for (int side = 0; side < 3; ++side)
                        if (kind > 4) {
                            for (int col : {Debit, Credit, YearDebit, YearCredit, Bal})
                                r[col + side] = amount(side);
                            // Start rows get no opening, as the roll only builds on their closing
                            // and year sums. In later rows the opening is random and so is wrong,
                            // like the closing and the year sums: the roll must replace them and
                            // keep only the movement.
                            if (p != start)
                                r[Init + side] = amount(side);
                        }
                    QStringList values{QString::number(p), QString::number(acct), QStringLiteral("'RMB'")};
                    for (qint64 v : r)
                        values << (v == 0 && pick(2) ? QStringLiteral("NULL") : sqlOf(v));
                    const QString custCol = items ? QStringLiteral(", CustomerID, DeptID, Project") : QString();
                    // Customers 0 and 3 stand for the blank, stored NULL or
                    // 0; key 3 has department 7 (a second item of the key),
                    // the others a blank one; the project is blank
                    // everywhere, stored NULL or ''.
                    const auto blank = [&](const char* zero) {
                        return pick(2) ? QStringLiteral("NULL") : QLatin1String(zero);
                    };
                    if (items)
                        values << (cust == 0 || cust == 3 ? blank("0") : QString::number(10 + cust))
                               << (cust == 3 ? QStringLiteral("7") : blank("0")) << blank("''");
                    Exec(QStringLiteral("INSERT INTO %1 (PeriodID, AcctID, CurrCode, %2%3) VALUES (%4)")
                             .arg(QLatin1String(table), amounts.join(QStringLiteral(", ")), custCol, values.join(u',')));
                }
        // Another currency, which the roll leaves alone.
        Exec(QStringLiteral("INSERT INTO %1 (PeriodID, AcctID, CurrCode, Debit, Balance) VALUES (7, 4, 'US''D', 3, 99)")
                 .arg(QLatin1String(table)));
    }
    using Key = std::pair<int, int>;   // account, customer (0 blank) + 1000 x department (0 blank)
    using Table = std::map<int, std::map<Key, Row>>;   // period -> rows
    // ISNULL folds a NULL and a 0 into the same key, as the roll has to. The failing emplace is
    // itself a check: two rows with one key would mean that the roll treated a customer stored
    // NULL and one stored 0 as different items.
    const auto read = [&](const char* table, const char* cur) {
        const bool items = QLatin1String(table) == QLatin1String("T0211008");
        Table t;
        const auto rows = env->server.Set(QStringLiteral("demo")).Rows(
            QStringLiteral("SELECT PeriodID, AcctID, %1, %2 FROM %3 WHERE CurrCode = '%4'")
                .arg(items ? QStringLiteral("ISNULL(CustomerID, 0) + 1000 * ISNULL(DeptID, 0)") : QStringLiteral("0"), amounts.join(QStringLiteral(", ")),
                     QLatin1String(table), QString::fromUtf8(cur).replace(u'\'', QStringLiteral("''"))));
        for (const auto& v : rows) {
            Row r{};
            for (int c = 0; c < 18; ++c)
                r[c] = v[3 + c].IsEmpty() || v[3 + c].IsNull() ? 0 : qRound64(v[3 + c].ToString().toDouble() * 1e6);
            EXPECT_TRUE(t[v[0].ToInt()].emplace(Key{v[1].ToInt(), v[2].ToInt()}, r).second) << table << " one row per key";
        }
        return t;
    };
    // The reference: period by period, as the rules read.
    const auto roll = [&](Table t, int last) {
        for (int p = start + 1; p <= last; ++p) {
            // Period 13 is the first of the second year, the only place in the range where the
            // year changes.
            const bool sameYear = p != 13;
            for (const auto& [key, prior] : t[p - 1]) {
                bool carry = false;
                // A key is carried on when it has a closing or, within the year, a year sum. An
                // account that closed at zero therefore still gets a row in the next period while
                // its year-to-date is needed, but not across the year's end. try_emplace leaves a
                // row that already exists alone.
                for (int s = 0; s < 3; ++s)
                    carry = carry || prior[Bal + s] != 0 ||
                            (sameYear && (prior[YearDebit + s] != 0 || prior[YearCredit + s] != 0));
                if (carry)
                    t[p].try_emplace(key, Row{});
            }
            // A key without a row in the period before starts from zeros. Opening, closing and
            // year sums are overwritten here, and the stored ones are never read. The debit and
            // credit are the only figures taken from the row itself.
            for (auto& [key, r] : t[p]) {
                const auto b = t[p - 1].find(key);
                const Row prior = b == t[p - 1].end() ? Row{} : b->second;
                for (int s = 0; s < 3; ++s) {
                    r[Init + s] = prior[Bal + s];
                    r[Bal + s] = prior[Bal + s] + r[Debit + s] - r[Credit + s];
                    r[YearDebit + s] = (sameYear ? prior[YearDebit + s] : 0) + r[Debit + s];
                    r[YearCredit + s] = (sameYear ? prior[YearCredit + s] : 0) + r[Credit + s];
                }
            }
        }
        // Rows left without any figure go, except those of the start period, which the roll
        // doesn't rewrite. Periods without rows go too, as the lookups above create empty ones and
        // the number of periods is compared later.
        for (auto& [p, rows] : t)
            if (p > start)
                std::erase_if(rows, [](const auto& kv) { return kv.second == Row{}; });
        std::erase_if(t, [](const auto& kv) { return kv.second.empty(); });
        return t;
    };
    const Table before[] = {read("T0211007", "RMB"), read("T0211008", "RMB")};
    // The two tables may end in different periods, but both are rolled to the later end. Computing
    // the end for each table alone would leave expected rows out.
    const int last = std::max(before[0].rbegin()->first, before[1].rbegin()->first);   // both tables roll to it
    const Table expect[] = {roll(before[0], last), roll(before[1], last)};
    const Table others[] = {read("T0211007", "US'D"), read("T0211008", "US'D")};
    // The batch runs inside one transaction, for the start period and the currency RMB. Both
    // reference tables were worked out from data read before this point.
    OpeningRows::InTransaction([&](BookBatch::BatchRunner& runner) {
        runner.Run(QStringLiteral("-- rights: 2003\nEXEC P0211007 %1, 'RMB', 0, 1\n").arg(start));
    });
    int k = 0;
    for (const char* table : {"T0211007", "T0211008"}) {
        const Table got = read(table, "RMB");
        EXPECT_EQ(got.size(), expect[k].size()) << table;
        for (const auto& [p, rows] : expect[k])
            for (const auto& [key, r] : rows) {
                const auto g = got.find(p);
                const bool found = g != got.end() && g->second.count(key);
                ASSERT_TRUE(found) << table << " period " << p << " acct " << key.first << " cust " << key.second;
                const Row& have = g->second.at(key);
                for (int c = 0; c < 18; ++c)
                    EXPECT_LE(std::abs(have[c] - r[c]), 5000)
                        << table << " period " << p << " acct " << key.first << " cust " << key.second << " "
                        << amounts[c].toStdString() << ": " << have[c] << " expected " << r[c];
            }
        // The loop above only proves that the expected rows are there. Comparing the counts per
        // period finds rows the roll should have dropped or not have created.
        for (const auto& [p, rows] : got)
            EXPECT_EQ(rows.size(), expect[k].count(p) ? expect[k].at(p).size() : 0) << table << " period " << p;
        EXPECT_EQ(read(table, "US'D"), others[k]) << table;
        QStringList zero;
        for (const QString& c : amounts)
            zero << c + QStringLiteral(" = 0");
        // Limited to the periods after the start, since the start rows keep the literal zeros they
        // were seeded with.
        EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE PeriodID > %2 AND (%3)")
                            .arg(QLatin1String(table))
                            .arg(start)
                            .arg(zero.join(QStringLiteral(" OR ")))),
                  QStringLiteral("0"))
            << table << ": zeros are stored as NULL";
        ++k;
    }
}

// Uses openings in two currencies to reach figures that can only come from adding them up: 500 +
// 300 in RMB and 200 in US'D make 1000 on the asset side, against 900 for the liabilities. The
// same openings then feed the trial balance.
TEST_P(OpeningBalance, TheConsolidatedViewAndTheTrialBalance)
{
    StartAt(1);
    Exec(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC) VALUES "
                        "(1, '1', '资产', 'D'), (2, '2', '负债', 'C'), (3, '3', '权益', 'C')"));
    // Account 20 is a parent, marked by IsNode 0, and takes no opening of its own. Account 21
    // below it gets the 300 that the parent must show in the consolidated view.
    Exec(QStringLiteral(
        "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, AcctType, Levels, LevelCode, IsNode, Frozen, DC, "
        "CurrCode) VALUES (20, '1400', '存货', '存货', 1, 1, '1.40.', 0, 0, 'D', 'ALLCUR'), "
        "(21, '140001', '原料', '存货－原料', 1, 2, '1.40.01.', 1, 0, 'D', 'ALLCUR')"));
    Open(QStringLiteral("RMB"));
    Type(1, "InitBalance", "500");
    Type(21, "InitBalance", "300");
    Type(2, "InitBalance", "900");
    ASSERT_TRUE(form->SaveBalances()) << messages.seen.join(u'\n').toStdString();
    Open(QStringLiteral("US'D"));
    Type(4, "InitBalance", "200");
    Type(4, "InitBalanceFC", "30");
    ASSERT_TRUE(form->SaveBalances()) << messages.seen.join(u'\n').toStdString();

    // Consolidated: every level, home amounts over both currencies, read-only.
    Open(QStringLiteral("ALLCUR"));
    EXPECT_FALSE(form->Button("btnSave")->isEnabled());
    EXPECT_FALSE(form->Button("btnClear")->isEnabled());
    // Entry and import are closed in this view because its rows are sums over currencies and have
    // no single stored row to write to. The trial balance stays open.
    EXPECT_FALSE(form->Button("btnExInit")->isEnabled());
    EXPECT_TRUE(form->Button("btnCheck")->isEnabled());
    // In the list's order: each type row, its accounts by level code (a
    // child after its parent, "1.22." before "1.40."), the total last.
    QList<int> order;
    // The type rows carry the negated type number as their account id, and the total carries 0, so
    // LocateAccount can find them like accounts. Type 3 has no account and no row.
    for (form->cdsData->First(); !form->cdsData->Eof(); form->cdsData->Next())
        order << form->cdsData->FieldByName(QStringLiteral("AcctID")).AsInteger();
    EXPECT_EQ(order, (QList<int>{-1, 1, 4, 3, 20, 21, -2, 2, 5, 0}));
    ASSERT_TRUE(form->LocateAccount(20));
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("300")) << "the parent sums its child";
    ASSERT_TRUE(form->LocateAccount(-1));
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("1000"));
    EXPECT_EQ(Field("AcctName"), QStringLiteral("资产"));
    ASSERT_TRUE(form->LocateAccount(-2));
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("900"));
    EXPECT_EQ(Field("InitDC"), QStringLiteral("C"));
    ASSERT_TRUE(form->LocateAccount(0));
    EXPECT_EQ(Field("AcctCode"), QStringLiteral("合计"));
    EXPECT_ANY_THROW(form->EnterValue(QStringLiteral("InitBalance"), QStringLiteral("1")));
    form->cdsData->Cancel();
    form->resize(900, 360);
    form->grab().save(QDir::current().filePath(QStringLiteral("FinAccountingBalanceMForm-ALLCUR.png")));

    // Trial balance: 1000 on the debit side, 900 on the credit side.
    bool shown = false;
    form->RunCheckDialog = [&](TFinAccountingBalanceCheckForm& d) {
        shown = true;
        EXPECT_FALSE(d.Balanced());
        EXPECT_EQ(d.Label("lbD1")->text(), QStringLiteral("资产"));
        EXPECT_EQ(d.Label("lbC1")->text(), QStringLiteral("负债"));
        EXPECT_FALSE(d.Label("lbC2")->isVisibleTo(&d)) << "a type without a subtotal row is skipped";
        EXPECT_EQ(d.Label("lbResule")->text(), QStringLiteral("试算结果不平衡！"));
        // The difference of 1000 - 900 = 100 is shown beside the credit side, the one that falls
        // short. The label on the debit side stays hidden.
        EXPECT_TRUE(d.Label("lbCCValue")->isVisibleTo(&d));
        EXPECT_FALSE(d.Label("lbDCValue")->isVisibleTo(&d));
        EXPECT_EQ(d.Label("lbCCValue")->text(), QStringLiteral("100.00"));
        d.grab().save(QDir::current().filePath(QStringLiteral("FinAccountingBalanceCheckForm.png")));
    };
    ASSERT_TRUE(form->CheckBalance()) << messages.seen.join(u'\n').toStdString();
    EXPECT_TRUE(shown);

    // The rows' currency finds its name and format under the case-blind
    // rule, whatever case the currency table writes it in.
    Exec(QStringLiteral("UPDATE T0100035 SET CurrCode = 'Rmb', CurrName = '人民币', DeciDigit = 3 WHERE CurrCode = 'RMB'"));
    Open(QStringLiteral("ALLCUR"));
    for (int acct : {-1, 20, 0}) {
        ASSERT_TRUE(form->LocateAccount(acct));
        EXPECT_EQ(Field("CurrName"), QStringLiteral("人民币")) << acct;
        EXPECT_EQ(Field("DeciDigit"), QStringLiteral("3")) << acct;
    }
}

// The folder of the sample workbooks, given by the build as a string literal, which QStringLiteral
// requires. The tests below add the file name with a leading slash.
const QString Fixtures = QStringLiteral(BOOKSSETUP_FIXTURES);

// The workbook import: headers in other case and blanks, the account text
// split, directions, cross-filled amounts; merged into the entry (an
// explicit opposite direction negates), saved.
TEST_P(OpeningBalance, AnImportedWorkbookMergesIntoTheEntry)
{
    StartAt(1);
    Open(QStringLiteral("RMB"));
    form->RunImportDialog = [&](bookssetup::TBooksSetupImportForm& d) {
        EXPECT_TRUE(d.ReadSheet(Fixtures + QStringLiteral("/openings.xls")));
        EXPECT_EQ(d.cdsData->RecordCount(), 3);
        d.cdsData->First();
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("AcctCode")).AsString(), QStringLiteral("2001"));
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("InitDC")).AsString(), QStringLiteral("C"));
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("InitBalanceFC")).AsFloat(), 100.0) << "cross-filled";
        d.cdsData->Next();
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("AcctCode")).AsString(), QStringLiteral("1001"));
        // Account 1001 is a debit account and the sheet gives its 40 on side C. Merged alone it
        // would become -40; the row after it has the direction E and replaces it.
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("InitDC")).AsString(), QStringLiteral("C"));
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("InitBalance")).AsFloat(), 40.0);
        d.cdsData->Next();
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("InitDC")).AsString(), QStringLiteral("E"));
        // Choose ends the dialog and sets its result, which the callback hands back. When rows
        // have faults it does not accept, as the fault test below shows.
        d.Choose();
        return d.result();
    };
    ASSERT_TRUE(form->ImportOpenings()) << messages.seen.join(u'\n').toStdString();
    ASSERT_TRUE(form->LocateAccount(2));
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("100"));
    EXPECT_EQ(Field("InitDC"), QStringLiteral("C"));
    ASSERT_TRUE(form->LocateAccount(1));
    EXPECT_EQ(Field("InitBalance"), QStringLiteral("5")) << "the last row of an account wins; 'E' keeps the sign";
    ASSERT_TRUE(form->SaveBalances()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 2")), -100.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 1")), 5.0);
}

// Two dialogs are nested here: the item dialog opens the import dialog, and both are answered by
// callbacks. The imported rows become the item rows of account 3 and then take the usual way
// through the item save.
TEST_P(OpeningBalance, AWorkbookReplacesTheItemRowsOfAnAccount)
{
    StartAt(1);
    Open(QStringLiteral("RMB"));
    ASSERT_TRUE(form->LocateAccount(3));
    form->RunItemDialog = [&](TFinAccountingBalanceItemMForm& d) {
        d.RunImportDialog = [&](bookssetup::TBooksSetupImportForm& i) {
            EXPECT_TRUE(i.ReadSheet(Fixtures + QStringLiteral("/item-openings.xls")));
            i.Choose();
            return i.result();
        };
        EXPECT_TRUE(d.ImportWorkbook());
        EXPECT_EQ(d.RealRowCount, 2);
        return d.Save() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
    ASSERT_TRUE(form->EditByItem()) << messages.seen.join(u'\n').toStdString();
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211008 WHERE AcctID = 3 AND CustomerID = 11")), 100.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211008 WHERE AcctID = 3 AND CustomerID = 12")), -30.0);
    EXPECT_EQ(Num(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE AcctID = 3")), 70.0);
    // Both rows are stored with direction D, also the one of -30. The sign stays in the amount,
    // unlike the row typed with direction C in the item save test, though both end up as -30 in
    // the balance table.
    EXPECT_EQ(Value(QStringLiteral("SELECT COUNT(*) FROM T0211018 WHERE AcctID = 3 AND InitDC = 'D'")).toInt(), 2);
}

// Runs the import form alone, without the entry form around it. RowFault gives the text of a row's
// fault, so one workbook with a different problem per row covers the checks, and the order of the
// list follows the order of the sheet.
TEST_P(OpeningBalance, TheImportChecksEachRowAndAnEmptySheetImportsNothing)
{
    StartAt(1);
    std::unique_ptr<bookssetup::TBooksSetupImportForm> form1(TQXCustomForm::Create<bookssetup::TBooksSetupImportForm>());
    bookssetup::TBooksSetupImportForm& d = *form1;
    d.LoadData(false);
    ASSERT_TRUE(d.ReadSheet(Fixtures + QStringLiteral("/opening-faults.xls")));
    const QStringList expected{QStringLiteral("输入分录科目无效。"), QStringLiteral("输入分录科目无效。"),
                               QStringLiteral("输入客户无效。"), QStringLiteral("输入自定义核算项3无效。")};
    QStringList faults;
    for (d.cdsData->First(); !d.cdsData->Eof(); d.cdsData->Next()) {
        faults << d.RowFault();
        // Drops what the check may have left open in the row before the loop moves on, so that the
        // next row starts clean and the sheet's data stays as read.
        d.cdsData->Cancel();
    }
    EXPECT_EQ(faults, expected);
    // Rows with faults keep the dialog from being accepted. The empty sheet below is read without
    // error, yet choosing it is not accepted either, so the caller never merges an empty set.
    d.Choose();
    EXPECT_NE(d.result(), int(QDialog::Accepted));
    std::unique_ptr<bookssetup::TBooksSetupImportForm> form2(TQXCustomForm::Create<bookssetup::TBooksSetupImportForm>());
    bookssetup::TBooksSetupImportForm& empty = *form2;
    empty.LoadData(false);
    ASSERT_TRUE(empty.ReadSheet(Fixtures + QStringLiteral("/openings-empty.xls")));
    EXPECT_TRUE(empty.cdsData->IsEmpty());
    empty.Choose();
    EXPECT_NE(empty.result(), int(QDialog::Accepted));
    EXPECT_TRUE(messages.seen.join(u'\n').contains(QStringLiteral("完成科目期初余额的读取！")));
}

} // namespace

// Registers the tests once per backend, with the backend's name in the test name. GetParam tells a
// test which one it is running on; the version test uses it, as only SQLite keeps a version.
INSTANTIATE_TEST_SUITE_P(Backends, OpeningBalance, ::testing::ValuesIn(tallytest::Backends()), financetest::BackendName);
