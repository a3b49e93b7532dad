// The cash-flow statement's batches on the test ledger (SQLite and
// PostgreSQL), through the plug-in's runner on an in-process session and
// the provider QX_FinGLCashFlow: item sums from main and supplementary
// split lines and openings, category rows, the closing block from the cash
// and bank balances, posted-only, a currency, a later range, the simulated
// posting against a real one, and the placeholder fill.

#include "ledger/CashFlowBatches.h"

#include "ledger/tests/CashFlowLedgerSeed.h"
#include "ledger/tests/LedgerBookFixture.h"
#include "ledger/tests/SessionRunner.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"

using namespace ledgertest;

namespace {

// The cash-flow ledger of CashFlowLedgerSeed.h.
class CashFlowBatchesTest : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (!IsSkipped())
            SeedCashFlow(*book);
    }

    CashFlowBatches::Conditions Where(const QDate& b, const QDate& e, const char* cur = "ALLCUR", bool unposted = true)
    {
        CashFlowBatches::Conditions c;
        c.begin = b;
        c.end = e;
        c.currCode = QLatin1String(cur);
        c.dueTag = unposted;
        c.ledgerStart = QDate(2026, 2, 1);
        c.rollFrom = kStart;
        const CashFlowBatches::PeriodLookup lookup = [this](const QString& command) {
            int recsOut = 0;
            Variant params, owner;
            const platform::DataPacket p =
                session->AS_GetRecords(QStringLiteral("QX_FINPostingPeriods"), -1, recsOut, platform::grMetaData, command,
                                       params, owner);
            return p.rows.empty() ? 0 : p.rows.front().Value(size_t(p.FieldIndex(QStringLiteral("PeriodID")))).ToInt();
        };
        c.year = CashFlowBatches::ResolvePeriods(lookup, CashFlowBatches::YearBegin(c), e, kStart);
        c.range = CashFlowBatches::ResolvePeriods(lookup, b, e, kStart);
        return c;
    }

    struct Amounts {
        QString total, totalFC, year, yearFC;
        int kind = 0, levels = 0;
    };

    // The statement's rows keyed by DacvID (items, fixed rows) or "L<level>
    // k<kind>" for category rows.
    QMap<QString, Amounts> Load(const CashFlowBatches::Conditions& c)
    {
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        runner.Run(CashFlowBatches::InitDataText());
        CashFlowBatches::RunStatement(runner, c);
        int recsOut = 0;
        Variant params, owner;
        const platform::DataPacket p = session->AS_GetRecords(QStringLiteral("QX_FinGLCashFlow"), -1, recsOut,
                                                              platform::grMetaData, QStringLiteral("WHERE 1=1 ORDER BY RowID"),
                                                              params, owner);
        QMap<QString, Amounts> out;
        const auto text = [&p](const platform::PacketRow& row, const char* f) {
            const Variant& v = row.Value(size_t(p.FieldIndex(QLatin1String(f))));
            return v.IsNull() || v.IsEmpty() ? QString() : Decimal::FromVariant(v).ToString();
        };
        const auto number = [&p](const platform::PacketRow& row, const char* f) {
            return row.Value(size_t(p.FieldIndex(QLatin1String(f)))).ToInt();
        };
        int lastRow = 0;
        for (const auto& row : p.rows) {
            EXPECT_EQ(number(row, "RowID"), ++lastRow);
            const int id = number(row, "DacvID");
            const QString key = id != 0 ? QString::number(id)
                                        : QStringLiteral("L%1k%2").arg(number(row, "DacvLevel")).arg(number(row, "DacvNum"));
            EXPECT_FALSE(out.contains(key)) << qPrintable(key);
            out.insert(key, {text(row, "DacvTotal"), text(row, "DacvTotalFC"), text(row, "LJTotal"), text(row, "LJTotalFC"),
                             number(row, "DacvNum"), number(row, "DacvLevels")});
        }
        return out;
    }
};

// The whole statement for February and March with the unposted vouchers:
// 101 = 300 (main) + 300 (supplementary of 2003) + 70 (USD) + 25 (opening);
// the cancelled 9 999 nowhere; the hidden items' amounts in their
// category's row and in the net increase (category 14).
TEST_P(CashFlowBatchesTest, TheStatementSumsSplitLinesOpeningsAndCashBalances)
{
    const auto rows = Load(Where(QDate(2026, 2, 1), QDate(2026, 3, 31)));
    const struct {
        const char* key;
        const char* total;
        int kind;
        int levels;
    } expected[] = {
        {"101", "695", 9, 3},      {"102", "300", 9, 3},    {"201", "120", 9, 3},   {"501", "300", 9, 3},
        {"L21k2", "995", 2, 2},    {"L22k2", "120", 2, 2},  {"L20k0", "", 0, 1},    {"L20k3", "875", 3, 2},
        {"L30k1", "50", 1, 1},     {"L40k2", "80", 2, 1},   {"L14k0", "845", 0, 1}, {"-100", "6710", 3, 2},
        {"-101", "7555", 0, 1},    {"-1", "7220", 9, 3},    {"-2", "6710", 9, 3},   {"-3", "", 9, 3},
        {"-4", "", 9, 3},          {"-5", "510", 3, 2},     {"L15k0", "", 0, 1},    {"L50k0", "", 0, 1},
        {"L0k0", "", 0, 1}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.key);
        ASSERT_TRUE(rows.contains(QLatin1String(e.key)));
        const Amounts& a = rows[QLatin1String(e.key)];
        EXPECT_EQ(a.total, QLatin1String(e.total));
        EXPECT_EQ(a.year, QLatin1String(e.total)) << "the year starts before the ledger: the same amounts";
        EXPECT_EQ(a.kind, e.kind);
        EXPECT_EQ(a.levels, e.levels);
    }
    // Below a one-line and a subtotal-only category no item is shown.
    EXPECT_FALSE(rows.contains(QStringLiteral("301")));
    EXPECT_FALSE(rows.contains(QStringLiteral("401")));
    EXPECT_EQ(rows.size(), int(std::size(expected)));
}

// A range after the ledger's first day takes no openings in either column;
// its cash opening is cut at its first day inside the period; posted-only
// leaves the unposted vouchers out of the items and of the balances; a
// currency keeps its own split lines and accounts.
TEST_P(CashFlowBatchesTest, RangesPostedOnlyAndACurrency)
{
    // 2001 to 2003 posted (up to the 12th).
    ASSERT_EQ(LedgerBook::Post(*session, kStart, QDate(2026, 2, 12)), 3);
    struct Case {
        const char* name;
        CashFlowBatches::Conditions where;
        QMap<QString, QStringList> expected;   // key -> total, FC, year, year FC
    };
    const QList<Case> cases{
        {"later range", Where(QDate(2026, 2, 11), QDate(2026, 2, 28)),
         {{"101", {"370", "310", "670", "610"}},
          {"-2", {"6880", "6280", "6700", "6100"}},
          {"-1", {"7300", "6640", "7300", "6640"}},
          {"-5", {"420", "360", "600", "540"}}}},
        {"posted only", Where(QDate(2026, 2, 1), QDate(2026, 3, 31), "ALLCUR", false),
         {{"101", {"625", "625", "625", "625"}},
          {"-1", {"7180", "6580", "7180", "6580"}},
          {"-2", {"6710", "6110", "6710", "6110"}}}},
        {"USD", Where(QDate(2026, 2, 1), QDate(2026, 2, 28), "USD"),
         {{"101", {"70", "10", "70", "10"}},
          {"102", {"", "", "", ""}},
          {"-1", {"770", "110", "770", "110"}},
          {"-2", {"700", "100", "700", "100"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = Load(c.where);
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it) {
            SCOPED_TRACE(qPrintable(it.key()));
            ASSERT_TRUE(rows.contains(it.key()));
            const Amounts& a = rows[it.key()];
            EXPECT_EQ(QStringList({a.total, a.totalFC, a.year, a.yearFC}), it.value());
        }
    }
}

// Batch A's simulated posting gives the balances a real posting of the
// same vouchers writes.
TEST_P(CashFlowBatchesTest, TheSimulatedPostingEqualsARealOne)
{
    const auto where = Where(QDate(2026, 2, 1), QDate(2026, 2, 28));
    const auto simulated = Load(where);
    ASSERT_EQ(LedgerBook::Post(*session, kStart), 5);
    const auto posted = Load(where);
    for (const char* key : {"-1", "-2", "-5", "-100", "-101", "101"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(simulated[QLatin1String(key)].total, posted[QLatin1String(key)].total);
        EXPECT_EQ(simulated[QLatin1String(key)].totalFC, posted[QLatin1String(key)].totalFC);
    }
    EXPECT_EQ(posted[QStringLiteral("-1")].total, QStringLiteral("7300"));
}

// A currency code that holds the placeholders of the batch stays as it is
// (one pass; inserted text is never searched again).
TEST_P(CashFlowBatchesTest, AValueHoldingPlaceholdersIsNotReplacedAgain)
{
    auto where = Where(QDate(2026, 2, 1), QDate(2026, 2, 28), "@CurrCode@SQLWHERE'");
    const QString text = CashFlowBatches::RowsText(where, false);
    EXPECT_TRUE(text.contains(QStringLiteral("T0210111.CurrCode = '@CurrCode@SQLWHERE'''")));
    EXPECT_TRUE(text.contains(QStringLiteral("TB.CurrCode = '@CurrCode@SQLWHERE'''")));
    // And it runs: no rows of that currency.
    const auto rows = Load(where);
    EXPECT_EQ(rows[QStringLiteral("101")].total, QString());
}

// The batches are declared under 2083: a reader of the statement runs
// them and reads its rows; a user without the right reads nothing.
TEST_P(CashFlowBatchesTest, AReaderOfTheStatementRunsItsBatches)
{
    AddReaders(CashFlowBatches::kStatementType, "现金流量表");
    AsEachReader([&](bool reader) {
        if (reader) {
            const auto rows = Load(Where(QDate(2026, 2, 1), QDate(2026, 3, 31)));
            EXPECT_EQ(rows[QStringLiteral("101")].total, QStringLiteral("695"));
            EXPECT_EQ(rows[QStringLiteral("-1")].total, QStringLiteral("7220"));
        } else {
            QMap<QString, Amounts> rows;
            try {
                rows = Load(Where(QDate(2026, 2, 1), QDate(2026, 3, 31)));
            } catch (const platform::Error&) {
            }
            EXPECT_TRUE(rows.isEmpty());
        }
    });
}

// The opening values change through QX_FinGLCashFlowInit while no period
// was closed; after the close of the start period the server refuses any
// delta, also one made by hand, and the stored rows stay.
TEST_P(CashFlowBatchesTest, OpeningsAreRefusedOnceAPeriodIsClosed)
{
    const auto edit = [this](int value) {
        platform::ClientDataSet cds;
        cds.SetRemoteServer(session.get());
        cds.SetProviderName(QStringLiteral("QX_FinGLCashFlowInit"));
        cds.SetCommandText(QStringLiteral("WHERE CurrCode = 'RMB'"));
        cds.Open();
        EXPECT_TRUE(cds.Locate(QStringLiteral("DacvID"), Variant(101)));
        cds.Edit();
        cds.FieldByName(QStringLiteral("InitValue")).SetValue(Variant(value));
        cds.Post();
        return cds.ApplyUpdates(0);
    };
    const auto stored = [this] {
        return Decimal::FromVariant(Db().Value(QStringLiteral("SELECT InitValue FROM T0211006 WHERE DacvID = 101"))).ToString();
    };
    EXPECT_EQ(edit(30), 0);
    EXPECT_EQ(stored(), QStringLiteral("30"));
    ASSERT_EQ(book->PostAndClose(*session, kStart), kStart + 1);
    EXPECT_GT(edit(40), 0);
    EXPECT_EQ(stored(), QStringLiteral("30"));
    EXPECT_TRUE(session->Call(QStringLiteral("GetLastErrorInfo")).ToString().contains(QStringLiteral("现金流量初始数据不能再修改")));
}

INSTANTIATE_TEST_SUITE_P(Backends, CashFlowBatchesTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return tallytest::BackendText(param.param); });

} // namespace
