// The roll-up of the balance tables and the daily report on a chart of its
// own, against a table of expected rows computed here from the openings and
// the voucher lines alone: leaf accounts at two to four levels, leaves and
// a parent without any movement, parents with one child, debit and credit
// balances, closed periods (posted and closed by the real runs), open ones
// (unposted vouchers, the simulated posting) and ranges across both, every
// hide option; the trial balance's gross opening split; the daily report
// over whole periods gives the balance table's figures.

#include "ledger/BalanceBatches.h"
#include "ledger/DailyBatches.h"
#include "ledger/GLCloseRun.h"
#include "ledger/GLPostRun.h"
#include "ledger/tests/GLBalanceReference.h"
#include "ledger/tests/SessionRunner.h"

#include "platform/core/Decimal.h"
#include "platform/data/DataPacket.h"
#include "platform/remote/ServerConnection.h"
#include "testing/AdminSetTest.h"

#include <QDate>
#include <QMap>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using platform::Decimal;
using platform::Variant;
using tallytest::Backend;

struct Acct {
    int id;
    int type;
    int levels;
    const char* levelCode;
    const char* dc;
    bool leaf;
};

// Type 1 (debit): 10 with children 11 and 16; 11 has one child, 12, which
// has the leaves 13 (moves) and 14 (never moves); 20 a leaf of level 1
// that never moves. Type 2 (credit): 30 with one child, the leaf 31.
const QList<Acct>& Chart()
{
    static const QList<Acct> chart{
        {10, 1, 1, "1.01.", "D", false},          {11, 1, 2, "1.01.01.", "D", false},
        {12, 1, 3, "1.01.01.01.", "D", false},    {13, 1, 4, "1.01.01.01.01.", "D", true},
        {14, 1, 4, "1.01.01.01.02.", "D", true},  {16, 1, 2, "1.01.02.", "D", true},
        {20, 1, 1, "1.02.", "D", true},           {30, 2, 1, "2.01.", "C", false},
        {31, 2, 2, "2.01.01.", "C", true},
    };
    return chart;
}

// The openings at the GL start (period 1) and the voucher lines of periods
// 1–5 (one balanced voucher each; 6 has none): leaf, debit, credit. Periods 1–3 are
// closed, 4 and 5 open with their vouchers unposted. 16 turns to a credit
// balance on a debit account; 13 does not move in period 2.
const QMap<int, Decimal>& Openings()
{
    static const QMap<int, Decimal> o{{13, glref::D("1000.50")}, {31, glref::D("-1000.50")}};
    return o;
}

struct Move {
    int period, acct;
    const char* debit;
    const char* credit;
};

const QList<Move>& Moves()
{
    static const QList<Move> m{
        {1, 13, "200.10", ""}, {1, 13, "", "50"},   {1, 16, "", "300"},  {1, 31, "149.90", ""},
        {2, 16, "10", ""},     {2, 31, "", "10"},    {3, 13, "30.25", ""}, {3, 13, "", "500"},
        {3, 16, "100", ""},    {3, 31, "369.75", ""},
        {4, 13, "120", ""},    {4, 16, "", "20.07"}, {4, 31, "", "99.93"},
        {5, 13, "", "75.33"},  {5, 16, "0.01", ""},  {5, 31, "75.32", ""},
    };
    return m;
}

bool Under(const Acct& leaf, const Acct& x)
{
    return leaf.type == x.type && QLatin1String(leaf.levelCode).startsWith(QLatin1String(x.levelCode));
}

// Signed figures of a row: opening, debit, credit, year debit, year
// credit, closing.
using Figures = std::array<Decimal, 6>;

QString Show(const Figures& f)
{
    QStringList s;
    for (const Decimal& d : f)
        s << d.ToString();
    return s.join(u'/');
}

// An account's debit and credit in a period, summed over its leaves.
std::pair<Decimal, Decimal> Moved(const Acct& x, int period, const QList<Move>& moves = Moves())
{
    Decimal d, c;
    for (const Acct& leaf : Chart())
        if (leaf.leaf && Under(leaf, x))
            for (const Move& m : moves)
                if (m.acct == leaf.id && m.period == period) {
                    d = d + glref::D(m.debit);
                    c = c + glref::D(m.credit);
                }
    return {d, c};
}

// An account's opening at the start of a period.
Decimal OpeningAt(const Acct& x, int period, const QList<Move>& moves = Moves())
{
    Decimal o;
    for (const Acct& leaf : Chart())
        if (leaf.leaf && Under(leaf, x))
            o = o + Openings().value(leaf.id);
    for (int p = 1; p < period; ++p) {
        const auto [d, c] = Moved(x, p, moves);
        o = o + d - c;
    }
    return o;
}

enum class Hide { None, Movement, BalanceAndMovement };

// Periods 1–12 are 2026, 13 and on 2027.
int YearStart(int period) { return period > 12 ? 13 : 1; }

// The row the table shows for x over from..to: the periods the hide option
// keeps (none: no row), the opening of the first kept, the movements of the
// kept ones, the year values (from the first period of the end's year) and
// the closing at the end.
std::optional<Figures> Expected(const Acct& x, int from, int to, Hide hide, const QList<Move>& moves = Moves())
{
    Figures f{};
    bool any = false;
    for (int p = from; p <= to; ++p) {
        const auto [d, c] = Moved(x, p, moves);
        const bool moved = !d.IsZero() || !c.IsZero();
        if (hide == Hide::Movement && !moved)
            continue;
        if (hide == Hide::BalanceAndMovement && !moved && OpeningAt(x, p + 1, moves).IsZero())
            continue;
        if (!any)
            f[0] = OpeningAt(x, p, moves);
        any = true;
        f[1] = f[1] + d;
        f[2] = f[2] + c;
    }
    if (!any)
        return std::nullopt;
    for (int p = YearStart(to); p <= to; ++p) {
        const auto [d, c] = Moved(x, p, moves);
        f[3] = f[3] + d;
        f[4] = f[4] + c;
    }
    f[5] = OpeningAt(x, to + 1, moves);
    return f;
}

// Every row expected by RowID: the accounts, the type rows and the total
// (the sums of the top-level rows shown); with leavesOnly the chart without
// its parent accounts (no account is then another's ancestor).
QMap<QString, Figures> ExpectedRows(int from, int to, Hide hide, const QList<Move>& moves = Moves(), bool leavesOnly = false)
{
    QMap<QString, Figures> rows;
    const auto add = [&](const QString& id, const Figures& f) {
        Figures& t = rows[id];
        for (size_t i = 0; i < f.size(); ++i)
            t[i] = t[i] + f[i];
    };
    for (const Acct& x : Chart()) {
        if (leavesOnly && !x.leaf)
            continue;
        const std::optional<Figures> f = Expected(x, from, to, hide, moves);
        if (!f)
            continue;
        rows.insert(QStringLiteral("%1-RMB").arg(x.id), *f);
        if (x.levels == 1) {
            add(QStringLiteral("-%1-RMB").arg(x.type), *f);
            add(QStringLiteral("0-RMB"), *f);
        }
    }
    return rows;
}

using Fields = QMap<QString, QString>;

Decimal Dec(const QString& s) { return s.isEmpty() ? Decimal() : *Decimal::FromString(s); }

Decimal Signed(const Fields& r, const char* amount, const char* dc)
{
    const Decimal v = Dec(r.value(QLatin1String(amount)));
    return r.value(QLatin1String(dc)) == u"C" ? -v : v;
}

Figures Of(const Fields& r)
{
    return {Signed(r, "InitBalance", "InitDC"), Dec(r.value(QStringLiteral("Debit"))),
            Dec(r.value(QStringLiteral("Credit"))), Dec(r.value(QStringLiteral("YearDebit"))),
            Dec(r.value(QStringLiteral("YearCredit"))), Signed(r, "Balance", "DC")};
}

// The differences between the rows read and the expected ones ("" when
// equal): the same RowIDs, each with the same figures to the fen.
QString Compare(const QMap<QString, Fields>& got, const QMap<QString, Figures>& want)
{
    QString out;
    for (auto it = want.cbegin(); it != want.cend(); ++it) {
        if (!got.contains(it.key()))
            out += QStringLiteral("missing %1\n").arg(it.key());
        else if (Of(got[it.key()]) != it.value())
            out += QStringLiteral("%1: %2, want %3\n").arg(it.key(), Show(Of(got[it.key()])), Show(it.value()));
    }
    for (auto it = got.cbegin(); it != got.cend(); ++it)
        if (!want.contains(it.key()))
            out += QStringLiteral("extra %1: %2\n").arg(it.key(), Show(Of(it.value())));
    return out;
}

struct Range {
    const char* name;
    int from, to;
};

// Closed only, closed from after a movement, one closed period (ending
// just before the current period: nothing simulated), the current period
// alone, open only, one open period without vouchers, across the close.
const Range kRanges[] = {{"closed 1-3", 1, 3}, {"closed 2-3", 2, 3}, {"closed 3", 3, 3}, {"open 4", 4, 4},
                         {"open 4-6", 4, 6},   {"open 6", 6, 6},     {"mixed 2-5", 2, 5}};

class BalanceRollUpTest : public tallytest::AdminSetTest {
protected:
    void SetUp() override
    {
        AdminSetTest::SetUp();
        if (IsSkipped() || HasFailure()) // a refused log-in ends the set-up
            return;
        tallytest::AccountSetDb& db = Set();
        db.Execute(QStringLiteral("DELETE FROM T0102011 WHERE AcctType IN (1, 2)"));
        db.Execute(QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, SYAdjust) VALUES "
                                  "(1, '1', '资产', 0), (2, '2', '负债', 0)"));
        db.Execute(QStringLiteral("DELETE FROM T0000030 WHERE ObjType = 2101"));
        db.Execute(QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem) VALUES "
                                  "(2101, 1, '记', 1, 1)"));
        for (const Acct& a : Chart()) {
            const QString code = QString::number(a.id);
            db.Execute(QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, "
                                      "Levels, LevelCode, IsNode) VALUES (?, ?, ?, ?, 'RMB', ?, ?, ?, ?, ?)"),
                       {Variant(a.id), Variant(code), Variant(QStringLiteral("科目") + code),
                        Variant(QStringLiteral("科目") + code), Variant(QString::fromLatin1(a.dc)), Variant(a.type),
                        Variant(a.levels), Variant(QString::fromLatin1(a.levelCode)), Variant(a.leaf)});
        }
        db.Execute(QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 1, GLNowPeriodID = 1 WHERE DefID = 1"));
        QMap<QString, glref::Row> openings;
        for (auto it = Openings().cbegin(); it != Openings().cend(); ++it) {
            glref::Row r{};
            r[1] = r[2] = r[16] = r[17] = it.value();
            openings.insert(QStringLiteral("%1|RMB").arg(it.key()), r);
        }
        glref::StoreRows(db, 1, openings, false);
        for (int p = 1; p <= 5; ++p) {
            glref::TestVoucher v;
            v.doc = p;
            v.period = p;
            v.date = QDate(2026, p, 10);
            for (const Move& m : Moves())
                if (m.period == p)
                    v.lines.append({m.acct, "RMB", m.debit, m.credit, m.debit, m.credit, ""});
            glref::AddVoucher(db, v);
        }
        GLPostRun::Request r;
        r.userName = QStringLiteral("张三");
        r.periodChanged = QStringLiteral("会计当前期间已改变。");
        for (int p = 1; p <= ClosedPeriods(); ++p) {
            r.period = p;
            ASSERT_EQ(GLCloseRun::Close(*session, r), p + 1);
        }
    }

    // The periods SetUp closes (1 to this, their vouchers posted).
    virtual int ClosedPeriods() const { return 3; }

    QMap<QString, Fields> Read(const char* provider)
    {
        int recsOut = 0;
        Variant params, owner;
        const platform::DataPacket p = session->AS_GetRecords(QLatin1String(provider), -1, recsOut, platform::grMetaData,
                                                              QStringLiteral("WHERE 1 = 1"), params, owner);
        QMap<QString, Fields> out;
        for (const platform::PacketRow& row : p.rows) {
            Fields f;
            for (int i = 0; i < p.fields.size(); ++i) {
                const Variant& v = row.Value(i);
                f.insert(p.fields[i].name, v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed());
            }
            EXPECT_FALSE(out.contains(f.value(QStringLiteral("RowID"))));
            out.insert(f.value(QStringLiteral("RowID")), f);
        }
        return out;
    }

    static GLLedgerBatches::Conditions Where(const Range& r, const char* cur, Hide hide)
    {
        GLLedgerBatches::Conditions c = ledgertest::BatchWhere(r.from, r.to, cur, true, 1);
        c.beingTag = hide == Hide::Movement;
        c.beingBalanceTag = hide == Hide::BalanceAndMovement;
        return c;
    }

    QMap<QString, Fields> Balance(const GLLedgerBatches::Conditions& c, BalanceBatches::Table table)
    {
        BookBatch::BatchRunner runner = ledgertest::SessionRunner(session.get());
        runner.Run(BalanceBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        BalanceBatches::RunBatch(runner, c, table);
        return Read("QX_FINAcctBalance");
    }

    // The daily report over whole periods of r.
    static DailyBatches::Conditions DailyWhere(const Range& r)
    {
        DailyBatches::Conditions c;
        static_cast<GLLedgerBatches::Conditions&>(c) = Where(r, "RMB", Hide::None);
        c.beginDate = QDate(2026, r.from, 1);
        c.endDate = QDate(2026, r.to, 1).addMonths(1).addDays(-1);
        return c;
    }

    QMap<QString, Fields> Daily(const DailyBatches::Conditions& c)
    {
        BookBatch::BatchRunner runner = ledgertest::SessionRunner(session.get());
        runner.Run(DailyBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        DailyBatches::RunBatch(runner, c);
        return Read("QX_FINAcctDaily");
    }
};

// The daily report reads no year values.
QMap<QString, Figures> WithoutYear(QMap<QString, Figures> rows)
{
    for (Figures& f : rows)
        f[3] = f[4] = Decimal();
    return rows;
}

TEST_P(BalanceRollUpTest, BalanceTableRowsOfEveryRangeAndHideOption)
{
    for (const Range& r : kRanges)
        for (const char* cur : {"RMB", "ALLCUR"})
            for (const Hide hide : {Hide::None, Hide::Movement, Hide::BalanceAndMovement}) {
                SCOPED_TRACE(QStringLiteral("%1, %2, hide %3").arg(QLatin1String(r.name), QLatin1String(cur)).arg(int(hide)).toStdString());
                EXPECT_EQ(Compare(Balance(Where(r, cur, hide), BalanceBatches::Table::Balance), ExpectedRows(r.from, r.to, hide))
                              .toStdString(),
                          "");
            }
}

// The trial balance's accounts carry the opening split gross over their
// leaves: 10's opening in period 2 is 13's debit 1 150.60 and 16's credit
// 300, never the net 850.60.
TEST_P(BalanceRollUpTest, TrialBalanceSplitsTheLeavesOpeningsGross)
{
    for (const Range& r : kRanges)
        for (const Hide hide : {Hide::None, Hide::Movement}) {
            SCOPED_TRACE(QStringLiteral("%1, hide %2").arg(QLatin1String(r.name)).arg(int(hide)).toStdString());
            const QMap<QString, Fields> got = Balance(Where(r, "RMB", hide), BalanceBatches::Table::Trial);
            for (const Acct& x : Chart()) {
                const QString id = QStringLiteral("%1-RMB").arg(x.id);
                if (!got.contains(id))
                    continue;
                const std::optional<Figures> f = Expected(x, r.from, r.to, hide);
                ASSERT_TRUE(f.has_value()) << id.toStdString();
                int first = r.from;
                while (hide == Hide::Movement && Moved(x, first) == std::pair<Decimal, Decimal>{})
                    ++first;
                Decimal debit, credit;
                for (const Acct& leaf : Chart())
                    if (leaf.leaf && Under(leaf, x)) {
                        const Decimal o = OpeningAt(leaf, first);
                        if (o < Decimal())
                            credit = credit - o;
                        else
                            debit = debit + o;
                    }
                EXPECT_EQ(Dec(got[id].value(QStringLiteral("InitDebit"))), debit) << id.toStdString();
                EXPECT_EQ(Dec(got[id].value(QStringLiteral("InitCredit"))), credit) << id.toStdString();
            }
        }
}

// Over whole periods the daily report shows the balance table's opening,
// movements and closing.
TEST_P(BalanceRollUpTest, DailyReportOverWholePeriodsGivesTheSameRows)
{
    for (const Range& r : kRanges) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(Compare(Daily(DailyWhere(r)), WithoutYear(ExpectedRows(r.from, r.to, Hide::None))).toStdString(), "");
    }
}

// The simulated posting rolls many open periods at once: across a year
// (the year values restart in period 13), with a key new in a later period
// (20 first moves in 6, 14 in the current period), and with the current
// period's posted rows (period 4 posted, then another voucher in it left
// unposted, so its rows are stored rows plus the simulated movement). The
// ranges from the current period or before it to the year's end are rolled
// from each key's range totals, the others period by period.
TEST_P(BalanceRollUpTest, OpenPeriodsRollAcrossTheYearOntoThePostedRows)
{
    tallytest::AccountSetDb& db = Set();
    glref::Add2027Periods(db, 2);
    GLPostRun::Request post;
    post.userName = QStringLiteral("张三");
    post.periodChanged = QStringLiteral("会计当前期间已改变。");
    post.period = 4;
    ASSERT_EQ(GLPostRun::Run(*session, post, QStringLiteral("RMB")), 1);
    const QList<Move> extra{
        {4, 14, "3", ""},     {4, 13, "1", ""},     {4, 31, "", "4"},  {6, 20, "2.5", ""}, {6, 31, "", "2.5"},
        {12, 13, "40", ""},   {12, 31, "", "40"},
        {13, 20, "7.5", ""},  {13, 31, "", "7.5"},  {14, 13, "5", ""}, {14, 16, "", "5"},
    };
    for (const int p : {4, 6, 12, 13, 14}) {
        glref::TestVoucher v;
        v.doc = 100 + p;
        v.period = p;
        v.date = p > 12 ? QDate(2027, p - 12, 10) : QDate(2026, p, 20);
        for (const Move& m : extra)
            if (m.period == p)
                v.lines.append({m.acct, "RMB", m.debit, m.credit, m.debit, m.credit, ""});
        glref::AddVoucher(db, v);
    }
    const QList<Move> moves = Moves() + extra;
    for (const Range& r : {Range{"open 4-14", 4, 14}, Range{"2027", 13, 14}, Range{"14", 14, 14},
                           Range{"2026 open", 5, 12}, Range{"mixed 2-13", 2, 13}, Range{"open 4-12", 4, 12},
                           Range{"mixed 1-12", 1, 12}, Range{"open 4-7", 4, 7}})
        for (const char* cur : {"RMB", "ALLCUR"}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(r.name), QLatin1String(cur)).toStdString());
            EXPECT_EQ(Compare(Balance(Where(r, cur, Hide::None), BalanceBatches::Table::Balance),
                              ExpectedRows(r.from, r.to, Hide::None, moves))
                          .toStdString(),
                      "");
        }
}

// An account with rows in two currencies in one period (13: a USD line
// beside its RMB rows in period 4): for all currencies the period grid
// (a hide option) and the range rows give it one row with both currencies'
// home amounts, for RMB its RMB rows alone.
TEST_P(BalanceRollUpTest, AnAccountInTwoCurrenciesIsOneRowPerPeriod)
{
    glref::TestVoucher v;
    v.doc = 200;
    v.period = 4;
    v.date = QDate(2026, 4, 25);
    v.lines = {{13, "USD", "10", "", "1.5", "", ""}, {31, "RMB", "", "10", "", "10", ""}};
    glref::AddVoucher(Set(), v);
    const QList<Move> usd{{4, 13, "10", ""}, {4, 31, "", "10"}};
    const QList<Move> rmb{{4, 31, "", "10"}};
    for (const Range& r : {Range{"open 4", 4, 4}, Range{"mixed 2-5", 2, 5}})
        for (const char* cur : {"RMB", "ALLCUR"})
            for (const Hide hide : {Hide::None, Hide::Movement, Hide::BalanceAndMovement}) {
                SCOPED_TRACE(QStringLiteral("%1, %2, hide %3").arg(QLatin1String(r.name), QLatin1String(cur)).arg(int(hide)).toStdString());
                EXPECT_EQ(Compare(Balance(Where(r, cur, hide), BalanceBatches::Table::Balance),
                                  ExpectedRows(r.from, r.to, hide, Moves() + (qstrcmp(cur, "RMB") == 0 ? rmb : usd)))
                              .toStdString(),
                          "");
            }
}

// The chart without its parent accounts: every account is its own and only
// roll-up row (13 and 14 keep their four-level codes, and 20 alone is of
// level 1, so it alone makes the type and total rows). Every range in
// both currency modes and every hide option.
TEST_P(BalanceRollUpTest, AChartWithoutParentsListsEachAccountOnce)
{
    Set().Execute(QStringLiteral("DELETE FROM T0102010 WHERE IsNode = 0"));
    for (const Range& r : kRanges)
        for (const char* cur : {"RMB", "ALLCUR"})
            for (const Hide hide : {Hide::None, Hide::Movement, Hide::BalanceAndMovement}) {
                SCOPED_TRACE(QStringLiteral("%1, %2, hide %3").arg(QLatin1String(r.name), QLatin1String(cur)).arg(int(hide)).toStdString());
                EXPECT_EQ(Compare(Balance(Where(r, cur, hide), BalanceBatches::Table::Balance),
                                  ExpectedRows(r.from, r.to, hide, Moves(), true))
                              .toStdString(),
                          "");
            }
    // The trial balance's split columns and the daily report's counts go
    // through the same sums.
    for (const Range& r : kRanges) {
        SCOPED_TRACE(r.name);
        const QMap<QString, Fields> trial = Balance(Where(r, "RMB", Hide::None), BalanceBatches::Table::Trial);
        for (const Acct& x : Chart()) {
            if (!x.leaf)
                continue;
            const QString id = QStringLiteral("%1-RMB").arg(x.id);
            const Decimal o = OpeningAt(x, r.from);
            ASSERT_TRUE(trial.contains(id)) << id.toStdString();
            EXPECT_EQ(Dec(trial[id].value(QStringLiteral("InitDebit"))), o < Decimal() ? Decimal() : o) << id.toStdString();
            EXPECT_EQ(Dec(trial[id].value(QStringLiteral("InitCredit"))), o < Decimal() ? Decimal() - o : Decimal()) << id.toStdString();
        }
        EXPECT_EQ(Compare(Daily(DailyWhere(r)), WithoutYear(ExpectedRows(r.from, r.to, Hide::None, Moves(), true))).toStdString(),
                  "");
    }
}

// Codes of two segment widths in one chart: type 2 numbered "2.1." and
// "2.1.01.", so the chart has code lengths (4 and 7) that end inside a
// segment of every type-1 code. The roll-up map cuts a code only where a
// chart code of that length ends in the same character: every row stays
// as with one width (no ancestor lost, none made of a cut inside a
// segment), in both currency modes, one range each of closed, open and
// mixed periods, with and without a hide option.
TEST_P(BalanceRollUpTest, CodesOfTwoSegmentWidthsRollUpAsOne)
{
    Set().Execute(QStringLiteral(
        "UPDATE T0102010 SET LevelCode = CASE AcctID WHEN 30 THEN '2.1.' ELSE '2.1.01.' END, "
        "PLevelCode = CASE AcctID WHEN 30 THEN NULL ELSE '2.1.' END WHERE AcctID IN (30, 31)"));
    for (const Range& r : {kRanges[0], kRanges[4], kRanges[6]})
        for (const char* cur : {"RMB", "ALLCUR"})
            for (const Hide hide : {Hide::None, Hide::Movement}) {
                SCOPED_TRACE(QStringLiteral("%1, %2, hide %3").arg(QLatin1String(r.name), QLatin1String(cur)).arg(int(hide)).toStdString());
                EXPECT_EQ(Compare(Balance(Where(r, cur, hide), BalanceBatches::Table::Balance), ExpectedRows(r.from, r.to, hide))
                              .toStdString(),
                          "");
            }
}

// The same ledger before any close: period 1, the GL start, is the
// current period, with the openings stored and every voucher unposted.
class OpenStartPeriodTest : public BalanceRollUpTest {
protected:
    int ClosedPeriods() const override { return 0; }

    GLPostRun::Request Run(int period) const
    {
        GLPostRun::Request r;
        r.userName = QStringLiteral("张三");
        r.periodChanged = QStringLiteral("会计当前期间已改变。");
        r.period = period;
        return r;
    }
};

QList<Move> MovesOf(int from, int to)
{
    QList<Move> out;
    for (const Move& m : Moves())
        if (m.period >= from && m.period <= to)
            out.append(m);
    return out;
}

// A range of the current period alone with nothing unposted in it reads
// the period's stored rows without the roll; these cases check the rows of
// the balance table (every currency mode, with and without a hide option)
// and the daily report where that read applies (nothing unposted counted,
// the period's vouchers posted) and where the roll must run (unposted
// vouchers counted, several periods, a period after a close, a key with a
// closing in the period before and no row in the current one).
TEST_P(OpenStartPeriodTest, TheCurrentPeriodReadAsStoredOrRolled)
{
    struct Case {
        const char* name;
        int from, to;
        bool unposted;
        QList<Move> counted;
    };
    const auto check = [this](const Case& k) {
        SCOPED_TRACE(k.name);
        for (const char* cur : {"RMB", "ALLCUR"})
            for (const Hide hide : {Hide::None, Hide::Movement}) {
                SCOPED_TRACE(QStringLiteral("%1, hide %2").arg(QLatin1String(cur)).arg(int(hide)).toStdString());
                GLLedgerBatches::Conditions c = ledgertest::BatchWhere(k.from, k.to, cur, k.unposted, 1);
                c.beingTag = hide == Hide::Movement;
                EXPECT_EQ(Compare(Balance(c, BalanceBatches::Table::Balance), ExpectedRows(k.from, k.to, hide, k.counted))
                              .toStdString(),
                          "");
            }
        DailyBatches::Conditions d;
        static_cast<GLLedgerBatches::Conditions&>(d) = ledgertest::BatchWhere(k.from, k.to, "RMB", k.unposted, 1);
        d.beginDate = QDate(2026, k.from, 1);
        d.endDate = QDate(2026, k.to, 1).addMonths(1).addDays(-1);
        BookBatch::BatchRunner runner = ledgertest::SessionRunner(session.get());
        runner.Run(DailyBatches::ClearTableText(), {}, BookBatch::BatchRunner::Check::Ignore);
        DailyBatches::RunBatch(runner, d);
        QMap<QString, Figures> want = ExpectedRows(k.from, k.to, Hide::None, k.counted);
        for (Figures& f : want)
            f[3] = f[4] = Decimal();
        EXPECT_EQ(Compare(Read("QX_FINAcctDaily"), want).toStdString(), "");
    };
    check({"1, unposted left out", 1, 1, false, {}});
    check({"1, unposted counted", 1, 1, true, MovesOf(1, 1)});
    check({"1-2, unposted left out", 1, 2, false, {}});
    check({"1-2, unposted counted", 1, 2, true, MovesOf(1, 2)});
    ASSERT_EQ(GLPostRun::Run(*session, Run(1), QStringLiteral("RMB")), 1);
    check({"1 posted, unposted left out", 1, 1, false, MovesOf(1, 1)});
    check({"1 posted, unposted counted", 1, 1, true, MovesOf(1, 1)});
    check({"1-3 posted, unposted counted", 1, 3, true, MovesOf(1, 3)});
    ASSERT_EQ(GLCloseRun::Close(*session, Run(1)), 2);
    check({"1 closed", 1, 1, false, MovesOf(1, 1)});
    check({"2 after the close", 2, 2, false, MovesOf(1, 1)});
    check({"2 after the close, unposted counted", 2, 2, true, MovesOf(1, 2)});
    // 13's closing of period 1 without a row in period 2: the roll carries it.
    Set().Execute(QStringLiteral("DELETE FROM T0211007 WHERE PeriodID = 2 AND AcctID = 13"));
    check({"2, a key carried from the period before", 2, 2, false, MovesOf(1, 1)});
}

INSTANTIATE_TEST_SUITE_P(Backends, OpenStartPeriodTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

INSTANTIATE_TEST_SUITE_P(Backends, BalanceRollUpTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
