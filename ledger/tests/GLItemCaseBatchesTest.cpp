// The check-item case batches: the case choice, the one-pass fill, and the
// three cases on the seed ledger (ItemLedgerSeed.h, current GL period 4
// after the real close of periods 2 and 3) in both column modes: the source
// rows the case and the key step leave, summed per item (and period), equal
// the C++ reference.

#include "ledger/GLItemCaseBatches.h"
#include "ledger/tests/ItemLedgerBookTest.h"
#include "ledger/tests/SessionRunner.h"

#include "ledger/GLItemFragments.h"
#include "ledger/tests/GLItemConditions.h"
#include "framework/QXDllExport.h"
#include "framework/tests/FrameworkTestUtil.h"
#include "platform/data/ClientDataSet.h"
#include "testing/PluginFixture.h"
#include "testing/ProviderReads.h"

#include <array>

using namespace ledgertest;
using GLItemCaseBatches::Case;
using GLItemCaseBatches::PeriodColumn;

namespace {

TEST(GLItemCase, ChoiceByTheBeginPeriod)
{
    struct Row {
        int begin, glNow, glNowYear, beginYear;
        Case want;
    };
    const Row rows[] = {
        {4, 4, 2026, 2026, Case::One},    // the current GL period
        {2, 4, 2026, 2026, Case::One},    // a closed one
        {5, 4, 2026, 2026, Case::Two},    // later in the same year
        {13, 4, 2026, 2027, Case::Three}, // a later year
        {13, 12, 2026, 2027, Case::Three},
    };
    for (const Row& r : rows) {
        GLItemCaseBatches::Periods p;
        p.begin = r.begin;
        p.glNow = r.glNow;
        p.glNowYear = r.glNowYear;
        p.beginYear = r.beginYear;
        EXPECT_EQ(GLItemCaseBatches::ChooseCase(p), r.want) << r.begin << " " << r.glNow;
    }
}

// Inserted values are never searched again, for any placeholder; the
// longest placeholder at a position wins; text around and inside longer
// tokens is filled as text.
TEST(GLItemCase, FillOnceNeverSearchesAValue)
{
    const BookBatch::Params params{{QStringLiteral("@Begin"), QStringLiteral("5")},
                                  {QStringLiteral("@BeginPeriodID"), QStringLiteral("7")},
                                  {QStringLiteral("@BalanceWhere"), QStringLiteral("(WHCode = 'W@DocWhere@Begin')")},
                                  {QStringLiteral("@DocWhere"), QStringLiteral("(ItCur = 'RMB')")},
                                  {QStringLiteral("@CollectItem"), QStringLiteral("ItemID")}};
    EXPECT_EQ(GLItemCaseBatches::FillOnce(QStringLiteral("@BeginPeriodID @Begin @BalanceWhere @DocWhere @@CollectItem <> "
                                                  "@C@CollectItem TS.@CollectItem @Unknown @"),
                                   params),
              QStringLiteral("7 5 (WHCode = 'W@DocWhere@Begin') (ItCur = 'RMB') @ItemID <> @CItemID TS.ItemID @Unknown @"));
}

// The conditions' values replace the placeholders in the order the books
// rely on: the fixed values first, the frame's conditions last.
TEST(GLItemCase, ParamsEndWithTheConditions)
{
    glitemtest::Conditions w;
    w.Types(QStringLiteral("S"), QStringLiteral("A"));
    const GLItemFragments frag(w.Record());
    GLItemCaseBatches::Periods p{3, 14, 4, 2, 2026, 2026, 2};
    const BookBatch::Params params = GLItemCaseBatches::CaseParams(p, frag, {}, QStringLiteral("R'B"), QStringLiteral("X"));
    QStringList names;
    for (const auto& [name, value] : params)
        names << name;
    EXPECT_EQ(names.join(u' '), QStringLiteral("@BeginPeriodID @EndPeriodID @GLNowPeriodID @YearBeginPeriod @DueTag "
                                               "@CollectTag @HideDetailTag @BeingTag @BeingBalanceTag @IsNotDebit "
                                               "@IsNotCredit @CurrCode @UpatePrice @SelectGroupItem @GroupItem "
                                               "@SelectCollectItem @CollectItem @BalanceWhere @DocWhere"));
    EXPECT_EQ(params[11].second, QStringLiteral("R''B"));
    EXPECT_EQ(params[4].second, QStringLiteral("1"));
    EXPECT_EQ(GLItemCaseBatches::ResolvedCurrency(QStringLiteral("ALLCUR"), QStringLiteral("RMB")), QStringLiteral("RMB"));
    EXPECT_EQ(GLItemCaseBatches::ResolvedCurrency(QStringLiteral("USD"), QStringLiteral("RMB")), QStringLiteral("USD"));
}

// Init, Debit, Credit, YearDebit, YearCredit, each as local, foreign,
// quantity.
using Figures = std::array<Decimal, 15>;
const char* const kGroups[] = {"InitBalance", "Debit", "Credit", "YearDebit", "YearCredit"};
const char* const kSides[] = {"", "FC", "Qty"};

QString Show(const QMap<QString, Figures>& rows)
{
    QStringList out;
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        bool any = false;
        QStringList v;
        for (const Decimal& d : it.value()) {
            any = any || !d.IsZero();
            v << d.Round(6).ToString();
        }
        if (any)
            out << it.key() + QStringLiteral(": ") + v.join(u' ');
    }
    return out.join(u'\n');
}

class ItemCases : public ItemLedgerBookTest {
protected:
    void SetUp() override
    {
        ItemLedgerBookTest::SetUp();
        if (SetUpStopped())
            return;
        QStringList sums;
        for (const char* g : kGroups)
            for (const char* s : kSides)
                sums << QStringLiteral("ROUND(SUM(ISNULL(%1%2, 0)), 6) AS %1%2").arg(QLatin1String(g), QLatin1String(s));
        const QString key = QStringLiteral("ISNULL(CAST(ItemID AS nvarchar(30)), ItemCode)");
        for (const bool kept : {true, false})
            server->SystemExecute(
                QStringLiteral("INSERT INTO T0000120 (SysTag, SqlTag, StoredProc, SqlSelect, InitTag) VALUES ('QX', ?, 0, ?, 0)"),
                {Variant(kept ? QStringLiteral("TestSourceKept") : QStringLiteral("TestSourceDropped")),
                 Variant(QStringLiteral("SELECT %1 %2 AS ItemKey, %3 FROM #TAcctItemSource GROUP BY %4 %2")
                             .arg(kept ? QStringLiteral("PeriodID,") : QStringLiteral("0 AS PeriodID,"), key,
                                  sums.join(QStringLiteral(", ")), kept ? QStringLiteral("PeriodID,") : QString()))});
        session = Session();   // one that knows the test's providers
    }

    // The case batch and the key step of the item type for the range, in
    // the currency; the source rows keyed "period|item" (period 0 without
    // the period column).
    QMap<QString, Figures> Source(const GLItemCaseBatches::Periods& p, PeriodColumn col, const QString& type, const QString& cur,
                                  bool dueTag)
    {
        glitemtest::Conditions w;
        w.Types(type, QStringLiteral("A")).Set({{"CurrCode", cur}});
        const GLItemFragments frag(w.Record());
        GLItemCaseBatches::Flags flags;
        flags.dueTag = dueTag;
        const QString text = GLItemCaseBatches::CaseText(GLItemCaseBatches::ChooseCase(p), col) + QStringLiteral("\r\n") + frag.GetItemKeySQL();
        BookBatch::BatchRunner runner = SessionRunner(session.get());
        runner.Run(GLItemCaseBatches::FillOnce(text, GLItemCaseBatches::CaseParams(p, frag, flags, cur, QString())));
        const platform::DataPacket packet = tallytest::Records(
            *session, col == PeriodColumn::Kept ? QStringLiteral("QX_TestSourceKept") : QStringLiteral("QX_TestSourceDropped"));
        QMap<QString, Figures> out;
        for (const platform::PacketRow& row : packet.rows) {
            Figures f;
            int i = 0;
            for (const char* g : kGroups)
                for (const char* s : kSides)
                    f[size_t(i++)] = glref::Dec(
                        row.Value(size_t(packet.FieldIndex(QLatin1String(g) + QLatin1String(s)))));
            out[row.Value(size_t(packet.FieldIndex(QStringLiteral("PeriodID")))).ToString() + u'|' +
                row.Value(size_t(packet.FieldIndex(QStringLiteral("ItemKey")))).ToString()] = f;
        }
        return out;
    }

    // What the source must hold: per item the opening and year sums of the
    // begin period with its movement, then the movement of each later
    // period (also as year sums); without the period column all of it in
    // one row.
    static QMap<QString, Figures> Expected(const ItemKeyOf& key, const GLItemCaseBatches::Periods& p, PeriodColumn col,
                                           const QString& cur, bool dueTag)
    {
        const auto ref = ItemReference(key, p.end, cur, [dueTag](int doc) { return dueTag || doc / 1000 <= 3; });
        QMap<QString, Figures> out;
        for (auto it = ref.cbegin(); it != ref.cend(); ++it)
            for (int period = p.begin; period <= p.end; ++period) {
                const ItemFigures f = it.value().value(period);
                Figures& row = out[QStringLiteral("%1|%2").arg(col == PeriodColumn::Kept ? period : 0).arg(it.key())];
                for (int s = 0; s < 3; ++s) {
                    const bool first = period == p.begin;
                    if (first) {
                        row[size_t(s)] += f.init[s];
                        row[size_t(9 + s)] += f.yearDebit[s];
                        row[size_t(12 + s)] += f.yearCredit[s];
                    } else {
                        row[size_t(9 + s)] += f.debit[s];
                        row[size_t(12 + s)] += f.credit[s];
                    }
                    row[size_t(3 + s)] += f.debit[s];
                    row[size_t(6 + s)] += f.credit[s];
                }
            }
        return out;
    }
};

// Every case (begin at a closed period, at the current one, later in its
// year, at the first period and later in the next year), with and without
// unposted vouchers, for items keyed by id (suppliers, local) and by code
// (warehouses of two plants under one code, foreign currency with
// quantities), in both column modes. Cancelled vouchers never count.
TEST_P(ItemCases, SourceRowsHoldOpeningMovementAndYearSums)
{
    struct Range {
        int begin, end, beginYear, yearBegin;
        Case want;
    };
    const Range ranges[] = {{3, 14, 2026, 2, Case::One},
                            {4, 13, 2026, 2, Case::One},
                            {12, 14, 2026, 2, Case::Two},
                            {13, 14, 2027, 13, Case::Three},
                            {14, 14, 2027, 13, Case::Three}};
    struct Type {
        const char* type;
        const char* cur;
        ItemKeyOf key;
    };
    const Type types[] = {{"S", "RMB", itemkeys::Supplier}, {"W", "USD", itemkeys::Warehouse}};
    for (const Range& r : ranges)
        for (const Type& t : types)
            for (const bool dueTag : {true, false})
                for (const PeriodColumn col : {PeriodColumn::Kept, PeriodColumn::Dropped}) {
                    SCOPED_TRACE(QStringLiteral("%1..%2 %3 unposted %4 %5")
                                     .arg(r.begin)
                                     .arg(r.end)
                                     .arg(QLatin1String(t.type))
                                     .arg(dueTag)
                                     .arg(col == PeriodColumn::Kept ? QStringLiteral("kept") : QStringLiteral("dropped"))
                                     .toStdString());
                    const GLItemCaseBatches::Periods p{r.begin, r.end, 4, kStart, 2026, r.beginYear, r.yearBegin};
                    ASSERT_EQ(GLItemCaseBatches::ChooseCase(p), r.want);
                    const QString cur = QLatin1String(t.cur);
                    const QString want = Show(Expected(t.key, p, col, cur, dueTag));
                    EXPECT_FALSE(want.isEmpty());
                    EXPECT_EQ(Show(Source(p, col, QLatin1String(t.type), cur, dueTag)).toStdString(), want.toStdString());
                }
}

// The seed as the real posting and close carry it: per supplier, T0211008
// of the new current period holds the reference's closing, and the
// suppliers of 2202 add up to the account.
TEST_P(ItemCases, TheCloseCarriesTheSeedAsTheReference)
{
    const auto ref = ItemReference(itemkeys::Supplier, 3, QStringLiteral("RMB"), [](int) { return true; });
    Decimal suppliers;
    for (const int s : {itemseed::kSupp7, itemseed::kSupp8}) {
        const Decimal stored = glref::Dec(Db().Value(
            QStringLiteral("SELECT SUM(InitBalance) FROM T0211008 WHERE PeriodID = 4 AND SupplierID = %1").arg(s)));
        EXPECT_EQ(stored.ToString(), ref[QString::number(s)][3].balance[0].ToString()) << s;
        suppliers += stored;
    }
    EXPECT_EQ(suppliers.ToString(),
              glref::Dec(Db().Value(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE PeriodID = 4 AND AcctID = 2202")))
                  .ToString());
}

// The first period of a year found through the posting periods' provider,
// else the fallback.
TEST_P(ItemCases, YearBeginPeriod)
{
    platform::ClientDataSet cds;
    cds.SetRemoteServer(session.get());
    EXPECT_EQ(GLItemCaseBatches::YearBeginPeriod(cds, 2027, kStart), 13);
    EXPECT_EQ(GLItemCaseBatches::YearBeginPeriod(cds, 2026, kStart), 1);
    EXPECT_EQ(GLItemCaseBatches::YearBeginPeriod(cds, 2031, kStart), kStart);
}

// The forms' periods from the shell's values (SessionPeriods with the
// shell's system record and connection): the shell's list holds the
// current period (4 after the close of 2 and 3) and the GL start, not the
// current period's year, which comes from the periods; a later begin period
// of 2026 is then the second case, one of 2027 the third.
TEST(GLItemCase, SessionPeriodsOfTheLoggedInShell)
{
    tallytest::PluginFixture env;
    LedgerBook ledger(env.server.Set(QStringLiteral("demo")));
    ledger.SeedLedger();
    SeedItems(ledger);
    {
        auto admin = env.server.Connect(tallytest::ConnectionKind::Local);
        ASSERT_EQ(env.server.Login(*admin, QStringLiteral("Administrator"), QString(), QStringLiteral("demo")), 0);
        ASSERT_EQ(ledger.PostAndClose(*admin, 3), 4);
    }
    env.shell->Logout();
    ASSERT_EQ(env.Login(tallytest::PluginFixture::User, tallytest::PluginFixture::Password), 0);
    frameworktest::InProcessPlugin in(*env.shell);
    QXDllExport::SysInitInfoData->Close();
    QXDllExport::SysInitInfoData->Open();
    const auto periods = [](int begin, int end, int beginYear) {
        return GLItemCaseBatches::SessionPeriods(QXDllExport::SysInitInfoData, QXDllExport::ShellConnection, begin, end,
                                          beginYear);
    };
    const GLItemCaseBatches::Periods p = periods(12, 14, 2026);
    EXPECT_EQ(QList<int>({p.begin, p.end, p.glNow, p.glNowYear, p.glStart, p.beginYear, p.yearBegin}),
              QList<int>({12, 14, 4, 2026, kStart, 2026, kStart}));
    EXPECT_EQ(GLItemCaseBatches::ChooseCase(p), Case::Two);
    EXPECT_EQ(GLItemCaseBatches::ChooseCase(periods(13, 14, 2027)), Case::Three);
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemCases, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
