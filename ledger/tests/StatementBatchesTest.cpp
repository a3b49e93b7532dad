// The statements' value sets on the test ledger, posted and closed by the
// real runs, through a BatchRunner on an in-process session and the
// providers QX_FINReportPost and QX_FINAcctCollect: every account row, the
// type rows and the total against the fixture's reference to the fen; the
// movements without carry-forward vouchers and the year-to-date amounts
// before the GL start; the windows of the plan; the layout of the
// statement table.

#include "ledger/StatementBatches.h"

#include "ledger/tests/LedgerBookFixture.h"
#include "ledger/tests/SessionRunner.h"

#include "platform/data/DataPacket.h"

using namespace ledgertest;
using StatementBatches::Kind;
using StatementBatches::PlannedSet;
using StatementBatches::Set;

namespace {

class StatementBatchesTest : public LedgerVouchersTest {
protected:
    platform::DataPacket Packet(const QString& provider, const QString& command = QString())
    {
        int recsOut = 0;
        Variant params, owner;
        return session->AS_GetRecords(provider, -1, recsOut, platform::grMetaData, command, params, owner);
    }

    // Rows of a packet by RowID: field -> decimal (NULL as 0).
    QMap<QString, QMap<QString, Decimal>> Rows(const platform::DataPacket& p, const QStringList& fields)
    {
        QMap<QString, QMap<QString, Decimal>> out;
        const int key = p.FieldIndex(QStringLiteral("RowID"));
        for (const auto& row : p.rows) {
            QMap<QString, Decimal>& r = out[row.Value(size_t(key)).ToString()];
            for (const QString& f : fields) {
                const Variant& v = row.Value(size_t(p.FieldIndex(f)));
                r[f] = v.IsNull() || v.IsEmpty() ? Decimal() : Decimal::FromVariant(v);
            }
        }
        return out;
    }

    StatementBatches::Conditions Where(bool unposted)
    {
        StatementBatches::Conditions c;
        c.dueTag = unposted;
        c.systemCurrency = QStringLiteral("RMB");
        c.rollFrom = kStart;
        return c;
    }

    // Runs the planned sets; fetch reads each right after its batch.
    void Load(const StatementBatches::Conditions& c, const QList<PlannedSet>& sets,
              const std::function<void(const PlannedSet&)>& fetch)
    {
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        StatementBatches::LoadValueSets(runner, c, sets, fetch);
    }
};

const QStringList kValueFields{"InitBalance", "InitDebit", "InitCredit", "Debit", "Credit", "HappenBalance", "YearDebit",
                               "YearCredit", "YearBalance", "Balance", "BalanceDebit", "BalanceCredit"};

// One window's account values from the reference (all currencies), with
// the statements' signs: debit minus credit, negated for credit accounts.
QMap<QString, Decimal> Expected(const Table& all, int acct, int first, int last, int side)
{
    Row open{}, close{}, sum{};
    for (int p = first; p <= last; ++p) {
        const Row r = all.value(QStringLiteral("%1|%2|").arg(p).arg(acct));
        if (p == first)
            open = r;
        for (int i = 0; i < 18; ++i)
            sum[i] += r[i];
        if (p == last)
            close = r;
    }
    const Decimal s = Decimal::FromInteger(side);
    const Decimal opening = open[1], closing = close[16];
    QMap<QString, Decimal> e;
    e["InitBalance"] = s * opening;
    e["InitDebit"] = opening > Decimal() ? opening : Decimal();
    e["InitCredit"] = opening < Decimal() ? -opening : Decimal();
    e["Debit"] = sum[4];
    e["Credit"] = sum[7];
    e["HappenBalance"] = s * (sum[4] - sum[7]);
    e["YearDebit"] = close[10];
    e["YearCredit"] = close[13];
    e["YearBalance"] = s * (close[10] - close[13]);
    e["Balance"] = s * closing;
    e["BalanceDebit"] = closing > Decimal() ? closing : Decimal();
    e["BalanceCredit"] = closing < Decimal() ? -closing : Decimal();
    return e;
}

} // namespace

// The account value set of each window against the reference: closed
// periods only; open periods with and without unposted vouchers; January
// while December is open; a mixed window over the year end. Every account
// (leaf and parent) row, then the type rows and the total over the level-1
// accounts; cancelled vouchers never count (the reference leaves them out).
TEST_P(StatementBatchesTest, AccountValuesFollowTheLedgerToTheFen)
{
    struct Case {
        const char* name;
        int closeThrough, first, last;
        bool unposted;
    };
    const Case cases[] = {
        {"closed only", 12, 2, 12, true},
        {"open with unposted vouchers", 12, 13, 15, true},
        {"open without unposted vouchers", 12, 13, 15, false},
        {"over the year end", 12, 11, 14, true},
    };
    int closed = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.closeThrough > closed) {
            book->PostAndClose(*session, c.closeThrough);
            closed = c.closeThrough;
        }
        QMap<QString, QMap<QString, Decimal>> got;
        Load(Where(c.unposted), {{Set::Value, c.first, c.last}}, [&](const PlannedSet&) {
            got = Rows(Packet(QStringLiteral("QX_FINReportPost")), kValueFields);
        });
        const Table all = LedgerBook::AllCurrencies(book->Reference(c.last, c.unposted));
        QMap<QString, Decimal> total, types[3];
        for (const Account& a : Chart()) {
            SCOPED_TRACE(a.code);
            const QString key = QStringLiteral("%1-RMB").arg(a.id);
            ASSERT_TRUE(got.contains(key));
            const int side = QLatin1String(a.dc) == u"C" ? -1 : 1;
            const QMap<QString, Decimal> e = Expected(all, a.id, c.first, c.last, side);
            for (const QString& f : kValueFields)
                EXPECT_EQ(got[key][f], e[f]) << f.toStdString() << " " << got[key][f].ToString().toStdString();
            if (a.levels == 1)
                for (const QString& f : {QStringLiteral("InitBalance"), QStringLiteral("Balance"), QStringLiteral("Debit")}) {
                    // Type and total rows keep debit minus credit.
                    const Decimal v = f == u"Debit" ? e[f] : Decimal::FromInteger(side) * e[f];
                    total[f] += v;
                    types[a.type][f] += v;
                }
        }
        for (const QString& f : {QStringLiteral("InitBalance"), QStringLiteral("Balance"), QStringLiteral("Debit")}) {
            EXPECT_EQ(got[QStringLiteral("0-RMB")][f], total[f]) << f.toStdString();
            EXPECT_EQ(got[QStringLiteral("-1-RMB")][f], types[1][f]) << f.toStdString();
            EXPECT_EQ(got[QStringLiteral("-2-RMB")][f], types[2][f]) << f.toStdString();
        }
    }
}

// January while December is open: the opening of period 13 carries the
// simulated December (with its unposted voucher) and nothing of December
// enters the movements.
TEST_P(StatementBatchesTest, AWindowAfterAnOpenPeriodTakesItsRollOnlyAsOpening)
{
    book->PostAndClose(*session, 11);
    for (bool unposted : {true, false}) {
        SCOPED_TRACE(unposted);
        QMap<QString, QMap<QString, Decimal>> got;
        Load(Where(unposted), {{Set::Value, 13, 13}}, [&](const PlannedSet&) {
            got = Rows(Packet(QStringLiteral("QX_FINReportPost")), kValueFields);
        });
        const Table all = LedgerBook::AllCurrencies(book->Reference(13, unposted));
        const QMap<QString, Decimal> e = Expected(all, 2202, 13, 13, -1);
        for (const QString& f : kValueFields)
            EXPECT_EQ(got[QStringLiteral("2202-RMB")][f], e[f]) << f.toStdString();
        // December's 记1 1001/2202 1 000 is in the opening only with the option.
        EXPECT_EQ(got[QStringLiteral("2202-RMB")]["InitBalance"],
                  *Decimal::FromString(unposted ? u"18370" : u"17370"));
    }
}

// Balance sets of several windows (a balance sheet's column and its "D"
// window) share one simulation of every period up to the last, kept for
// each set; one window alone runs the balance table's own. Both give each
// window's reference rows: open with unposted vouchers, and across the
// year end from a closed period.
TEST_P(StatementBatchesTest, SeveralWindowsReadTheKeptSimulation)
{
    book->PostAndClose(*session, 12);
    const QList<QList<PlannedSet>> loads{{{Set::Value, 13, 15}, {Set::PValue, 13, 14}},
                                         {{Set::Value, 11, 14}, {Set::PValue, 11, 13}},
                                         {{Set::PValue, 11, 13}}};
    for (const QList<PlannedSet>& sets : loads) {
        QList<QMap<QString, QMap<QString, Decimal>>> got;
        Load(Where(true), sets, [&](const PlannedSet&) { got.append(Rows(Packet(QStringLiteral("QX_FINReportPost")), kValueFields)); });
        ASSERT_EQ(got.size(), sets.size());
        for (int i = 0; i < sets.size(); ++i) {
            SCOPED_TRACE(QStringLiteral("%1-%2 of %3 sets").arg(sets[i].first).arg(sets[i].last).arg(sets.size()).toStdString());
            const Table all = LedgerBook::AllCurrencies(book->Reference(sets[i].last, true));
            for (const Account& a : Chart()) {
                const QMap<QString, Decimal> e =
                    Expected(all, a.id, sets[i].first, sets[i].last, QLatin1String(a.dc) == u"C" ? -1 : 1);
                const QMap<QString, Decimal>& r = got[i][QStringLiteral("%1-RMB").arg(a.id)];
                for (const QString& f : kValueFields)
                    EXPECT_EQ(r[f], e[f]) << a.code << " " << f.toStdString();
            }
        }
    }
}

// The movement sets: lines of vouchers not cancelled (posted only without
// the option), without any voucher that has a line on a carry-forward
// target; rolled up to every ancestor; the profit statement's year-to-date
// set of the GL start's year adds the amounts entered before the start.
TEST_P(StatementBatchesTest, MovementsLeaveOutCarryForwardVouchers)
{
    book->PostAndClose(*session, 12);
    // 2202 is a carry-forward target: every voucher with a 2202 line goes.
    Db().Execute(QStringLiteral("INSERT INTO T0211009 (AcctID, DugAcctID) VALUES (1601, 2202)"));
    const auto lines = Db().Rows(QStringLiteral(
        "SELECT H.DocEntry, H.PeriodID, H.DueTag, L.ItAcctID, L.ItDebit, L.ItCredit FROM T0210120 L INNER JOIN T0210100 H "
        "ON H.DocEntry = L.DocEntry WHERE ISNULL(H.DocStatus, '') <> 'CA'"));
    QSet<int> dug;
    for (const auto& l : lines)
        if (l[3].ToInt() == 2202)
            dug.insert(l[0].ToInt());
    struct Case {
        const char* name;
        StatementBatches::Set set;
        int first, last;
        bool unposted, yearOpening;
    };
    const Case cases[] = {
        {"SY, open with unposted", Set::SY, 13, 15, true, false},
        {"SY, open posted only", Set::SY, 13, 15, false, false},
        {"SL, the first ledger year with the amounts before the start", Set::LSY, 1, 5, true, true},
        {"SL of the next year: nothing before the start", Set::LSY, 13, 14, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QMap<QString, QMap<QString, Decimal>> got;
        Load(Where(c.unposted), {{c.set, c.first, c.last, c.yearOpening}}, [&](const PlannedSet&) {
            got = Rows(Packet(QStringLiteral("QX_FINAcctCollect")), {QStringLiteral("Debit"), QStringLiteral("Credit")});
        });
        QMap<int, QPair<Decimal, Decimal>> leaf;
        for (const auto& l : lines) {
            const int period = l[1].ToInt();
            if (period < c.first || period > c.last || dug.contains(l[0].ToInt()) || (!c.unposted && l[2].ToInt() != 1))
                continue;
            leaf[l[3].ToInt()].first += l[4].IsNull() ? Decimal() : Decimal::FromVariant(l[4]);
            leaf[l[3].ToInt()].second += l[5].IsNull() ? Decimal() : Decimal::FromVariant(l[5]);
        }
        // The year debit of 1001 entered before the start (800).
        if (c.yearOpening && c.first <= 12)
            leaf[1001].first += Decimal::FromInteger(800);
        for (const Account& a : Chart()) {
            Decimal d, cr;
            for (auto it = leaf.cbegin(); it != leaf.cend(); ++it) {
                const Account* l = LedgerBook::Find(it.key());
                if (l->type == a.type && QLatin1String(l->levelCode).startsWith(QLatin1String(a.levelCode))) {
                    d += it.value().first;
                    cr += it.value().second;
                }
            }
            const QString key = QStringLiteral("%1-RMB").arg(a.id);
            EXPECT_EQ(got.value(key).value("Debit"), d) << a.code;
            EXPECT_EQ(got.value(key).value("Credit"), cr) << a.code;
        }
        EXPECT_FALSE(got.contains(QStringLiteral("2202-RMB")) && !got[QStringLiteral("2202-RMB")]["Debit"].IsZero());
    }
    // SY and SL of one window: one batch, both fetched from its table.
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    QList<int> fetched;
    StatementBatches::LoadValueSets(runner, Where(true), {{Set::SY, 13, 15}, {Set::LSY, 13, 15}},
                                    [&](const PlannedSet& s) {
                                        fetched << int(s.set);
                                        EXPECT_FALSE(Packet(QStringLiteral("QX_FINAcctCollect")).rows.empty());
                                    });
    EXPECT_EQ(fetched, (QList<int>{int(Set::SY), int(Set::LSY)}));
    EXPECT_EQ(runner.Memo().count(QStringLiteral("INTO #TAcctCollect_Temp")), 1);
}

// The statement table: one line per position, each group's items in item
// level code order (the insertion order differs), lines without an item
// have item id 0; the foreign names on request; the empty table of a form.
TEST_P(StatementBatchesTest, TheLayoutNumbersEachGroupByItemLevelCode)
{
    Db().Execute(QStringLiteral("INSERT INTO T0200096 (TempID, TempType, TempDesc, TempValueCount) VALUES (7, 1, '资产负债表', 3)"));
    const char* items[][5] = {{"71", "7.02.", "2", "负债合计", "Total liabilities"},
                              {"72", "7.01.", "1", "货币资金", "Cash"},
                              {"73", "7.01.01.", "1", "库存现金", "Cash on hand"},
                              {"74", "7.01.", "2", "流动负债", "Current"}};
    for (const auto& i : items)
        Db().Execute(QStringLiteral("INSERT INTO T0200097 (TempID, ItemID, ItemLevelCode, CoteNum, ItemDesc, ItemDescFC, LineNum) "
                                    "VALUES (7, %1, '%2', %3, '%4', '%5', %1)")
                         .arg(QLatin1String(i[0]), QLatin1String(i[1]), QLatin1String(i[2]), QString::fromUtf8(i[3]),
                              QLatin1String(i[4])));
    BookBatch::BatchRunner runner = SessionRunner(session.get());
    for (bool fc : {false, true}) {
        StatementBatches::Layout l;
        l.templateID = 7;
        l.groups = 2;
        l.values = 3;
        l.lines = 2;
        l.foreignNames = fc;
        runner.Run(StatementBatches::LayoutText(Kind::BalanceSheet, l));
        const platform::DataPacket p = Packet(QStringLiteral("QX_FINBalanceSheet"), QStringLiteral("WHERE 1=1 ORDER BY RowID"));
        ASSERT_EQ(p.rows.size(), 2u);
        const auto v = [&](size_t r, const char* f) { return p.rows[r].Value(size_t(p.FieldIndex(QLatin1String(f)))); };
        EXPECT_EQ(v(0, "ItemID1").ToInt(), 72);
        EXPECT_EQ(v(1, "ItemID1").ToInt(), 73);
        EXPECT_EQ(v(0, "ItemID2").ToInt(), 74);
        EXPECT_EQ(v(1, "ItemID2").ToInt(), 71);
        EXPECT_EQ(v(0, "ItemDesc1").ToString(), fc ? QStringLiteral("Cash") : QStringLiteral("货币资金"));
        EXPECT_TRUE(v(0, "ItemValue23").IsNull());
        EXPECT_GE(p.FieldIndex(QStringLiteral("ItemValue23")), 0);
        EXPECT_LT(p.FieldIndex(QStringLiteral("ItemValue24")), 0);
    }
    runner.Run(StatementBatches::WriteBackText(Kind::BalanceSheet, {{2, 2, {QStringLiteral("12.5"), QString(), QStringLiteral("0")}}}));
    const platform::DataPacket p = Packet(QStringLiteral("QX_FINBalanceSheet"), QStringLiteral("WHERE RowID = 2"));
    ASSERT_EQ(p.rows.size(), 1u);
    EXPECT_EQ(Decimal::FromVariant(p.rows[0].Value(size_t(p.FieldIndex(QStringLiteral("ItemValue21"))))),
              *Decimal::FromString(u"12.5"));
    runner.Run(StatementBatches::InitDataText(Kind::ProfitLoss));
    const platform::DataPacket empty = Packet(QStringLiteral("QX_FINProfitLoss"));
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_GE(empty.FieldIndex(QStringLiteral("ItemValue12")), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementBatchesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

// The plan: only the sets the template needs, the windows "D" and "Q" by
// the statement's rule, nothing for a window starting at 0 or below.
TEST(StatementPlan, WindowsAndConditions)
{
    using StatementBatches::Periods;
    using StatementBatches::Usage;
    const auto windows = [](Kind kind, Periods p, Usage u) {
        QStringList out;
        for (const PlannedSet& s : StatementBatches::Plan(kind, p, u))
            out << QStringLiteral("%1 %2-%3%4").arg(StatementBatches::SetName(s.set)).arg(s.first).arg(s.last)
                       .arg(s.yearOpening ? QStringLiteral("+") : QString());
        return out.join(QStringLiteral(", "));
    };
    // A plain balance sheet costs one balance set.
    EXPECT_EQ(windows(Kind::BalanceSheet, {1, 6, 1}, {}), QStringLiteral("cdsValue 1-6"));
    // Balance sheet "D": begin to the period before the end; end 1: the last
    // period of the year before.
    EXPECT_EQ(windows(Kind::BalanceSheet, {13, 18, 13}, {true}), QStringLiteral("cdsValue 13-18, cdsPValue 13-17"));
    EXPECT_EQ(windows(Kind::BalanceSheet, {13, 13, 13}, {true}), QStringLiteral("cdsValue 13-13, cdsPValue 12-12"));
    // Profit statement "D" for 4–6 reads 1–3; for 1–3 of the first year nothing.
    EXPECT_EQ(windows(Kind::ProfitLoss, {4, 6, 1}, {true}), QStringLiteral("cdsValue 4-6, cdsPValue 1-3"));
    EXPECT_EQ(windows(Kind::ProfitLoss, {1, 3, 1}, {true}), QStringLiteral("cdsValue 1-3"));
    // Start cut to 1 when the end is above 0.
    EXPECT_EQ(windows(Kind::Other, {2, 4, 1}, {true}), QStringLiteral("cdsValue 2-4, cdsPValue 1-1"));
    // A year opening whose year begins the window reads the window's set
    // (one batch; the balance sheet's always), also the year before's.
    EXPECT_EQ(windows(Kind::BalanceSheet, {13, 24, 13}, {false, false, false, false, false, true}),
              QStringLiteral("cdsYInit 13-24, cdsValue 13-24"));
    EXPECT_EQ(windows(Kind::ProfitLoss, {13, 15, 13, 1, 1, 3}, {false, true, false, true, false, true}),
              QStringLiteral("cdsYInit 13-15, cdsValue 13-15, cdsYInitPrior 1-3, cdsValuePrior 1-3, cdsSY 13-15, "
                             "cdsYSY 1-3"));
    // "Q" without prior ids builds nothing of the year before.
    EXPECT_EQ(windows(Kind::ProfitLoss, {16, 18, 13, 0, 0, 0, true}, {false, false, true, true, true, true}),
              QStringLiteral("cdsYInit 13-13, cdsValue 16-18, cdsSY 16-18, cdsLSY 13-18+"));
    // Every set with prior ids, in the building order.
    EXPECT_EQ(windows(Kind::ProfitLoss, {16, 18, 13, 1, 4, 6, true, true}, {true, true, true, true, true, true}),
              QStringLiteral("cdsYInit 13-13, cdsYInitPrior 1-1, cdsValue 16-18, cdsPValue 13-15, cdsValuePrior 4-6, "
                             "cdsPValuePrior 1-3, cdsSY 16-18, cdsPSY 13-15, cdsLSY 13-18+, cdsYSY 4-6, cdsYPSY 1-3, "
                             "cdsYLSY 1-6+"));
    // Only SY and SL: no account value set of a window.
    EXPECT_EQ(windows(Kind::ProfitLoss, {16, 18, 13, 0, 0, 0, true}, {false, false, false, true, true, false, false}),
              QStringLiteral("cdsSY 16-18, cdsLSY 13-18+"));
    // A year after the GL start's: no amounts before the start.
    EXPECT_EQ(windows(Kind::ProfitLoss, {13, 18, 13}, {false, false, false, true, true, false, false}),
              QStringLiteral("cdsSY 13-18, cdsLSY 13-18"));
    // Only the profit statement's year-to-date sets take the amounts before the start.
    EXPECT_EQ(windows(Kind::ProfitDistribute, {2, 3, 1}, {false, false, false, false, true, false}),
              QStringLiteral("cdsValue 2-3, cdsLSY 1-3"));
}
