// The balance batches on a seeded ledger, on SQLite and PostgreSQL: every
// figure the batches leave in #TAcctCBalance (read through
// QX_FINAcctCBalance) equals the same figure computed by plain SQL straight
// from the tables, for a closed period, the current period, later periods in
// the same and in the next fiscal year, for the account alone and with a
// check-item condition.

#include "modules/voucherdesk/lines/VoucherBalanceSql.h"
#include "modules/voucherdesk/tests/VoucherLedgerSeed.h"
#include "platform/core/Decimal.h"
#include "testing/AdminSetTest.h"
#include "testing/ProviderReads.h"

#include <gtest/gtest.h>

using namespace tallytest;
using platform::Decimal;
using VoucherBalanceSql::BalanceKind;

namespace {

class VoucherBalanceSqlTest : public AdminSetTest {
protected:
    void SetUp() override
    {
        SetUpServer();
        if (IsSkipped())
            return;
        SeedLedger(Set());
        session = Session();
    }

    // The rows the batch leaves, by DataType: Value, ValueFC, Qty as decimals.
    QList<BalanceFigures> Run(BalanceKind kind, int period, const QString& itemWhere)
    {
        Result(*session, QStringLiteral("ExecuteBatch"),
               {Variant(VoucherBalanceSql::BalanceBatch(kind, kLedgerAcct, period, QStringLiteral("RMB"), kEditedDoc,
                                                        itemWhere))});
        EXPECT_EQ(Result(*session, QStringLiteral("GetLastErrorInfo")).ToString(), QString());
        const platform::DataPacket rows =
            Records(*session, QStringLiteral("QX_FINAcctCBalance"), QStringLiteral("WHERE 1=1 ORDER BY DataType"));
        QList<BalanceFigures> out;
        const int type = rows.FieldIndex(QStringLiteral("DataType"));
        const int dc = rows.FieldIndex(QStringLiteral("DC"));
        const int desc = rows.FieldIndex(QStringLiteral("ItemDesc"));
        for (const platform::PacketRow& row : rows.rows) {
            BalanceFigures f;
            f.type = row.Value(type).ToInt();
            f.dc = row.Value(dc).ToString();
            f.desc = row.Value(desc).ToString();
            for (int i = 0; i < 3; ++i)
                f.v[i] = Decimal::FromVariant(
                    row.Value(rows.FieldIndex(QLatin1String(i == 0 ? "Value" : i == 1 ? "ValueFC" : "Qty"))));
            out.append(f);
        }
        Result(*session, QStringLiteral("ExecuteBatch"), {Variant(VoucherBalanceSql::DropBalanceTable())});
        return out;
    }
};

struct Case {
    const char* name;
    int period;
    const char* itemWhere;
};

const Case kCases[] = {
    {"closed period", 2, ""},
    {"current period", 3, ""},
    {"later period", 5, ""},
    {"next fiscal year", 14, ""},
    {"closed period, supplier", 2, " AND (SupplierID = 7)"},
    {"current period, supplier", 3, " AND (SupplierID = 7)"},
    {"later period, supplier", 4, " AND (SupplierID = 7)"},
    {"next fiscal year, supplier and project", 13, " AND (Project = 'P''1') AND (SupplierID = 7)"},
};

TEST_P(VoucherBalanceSqlTest, PopupRowsEqualTheLedgerComputedDirectly)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString where = QString::fromUtf8(c.itemWhere);
        const QList<BalanceFigures> expected = DirectPopupRows(Set(), c.period, where);
        const QList<BalanceFigures> rows = Run(BalanceKind::Popup, c.period, where);
        ASSERT_EQ(rows.size(), expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].type, i);
            EXPECT_EQ(rows[i].desc, VoucherBalanceSql::BalanceRowCaption(i));
            EXPECT_EQ(rows[i].dc, i == 0 || i == 5 ? QStringLiteral("借") : QString());
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(rows[i].v[k].ToString().toStdString(), expected[i].v[k].ToString().toStdString()) << k;
        }
    }
}

TEST_P(VoucherBalanceSqlTest, ClosingRowEqualsTheLedgerComputedDirectly)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const QString where = QString::fromUtf8(c.itemWhere);
        const BalanceFigures expected = DirectClosing(Set(), c.period, where);
        const QList<BalanceFigures> rows = Run(BalanceKind::Closing, c.period, where);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].desc, QStringLiteral("期末余额"));
        EXPECT_EQ(rows[0].dc, QStringLiteral("借"));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(rows[0].v[k].ToString().toStdString(), expected.v[k].ToString().toStdString()) << k;
    }
}

TEST_P(VoucherBalanceSqlTest, HandCheckedFiguresOfTheCurrentAndALaterPeriod)
{
    // Current period 3: opening 100 of the stored row; period debit = stored
    // 30 + the unposted voucher 3's 80 (the cancelled one, the posted ones
    // and the edited voucher left out).
    const QList<BalanceFigures> now = Run(BalanceKind::Popup, 3, QString());
    ASSERT_EQ(now.size(), 6);
    EXPECT_EQ(now[0].v[0].ToString(), QStringLiteral("100"));
    EXPECT_EQ(now[1].v[0].ToString(), QStringLiteral("110"));
    EXPECT_EQ(now[2].v[0].ToString(), QStringLiteral("17.5"));
    EXPECT_EQ(now[5].v[0].ToString(), QStringLiteral("192.5"));
    // The deficit check's closing of period 3: opening 100 plus every
    // voucher of period 3 but the cancelled and the edited one.
    const QList<BalanceFigures> closing = Run(BalanceKind::Closing, 3, QString());
    ASSERT_EQ(closing.size(), 1);
    EXPECT_EQ(closing[0].v[0].ToString(), QStringLiteral("192.5"));
}

TEST_P(VoucherBalanceSqlTest, ClosedPeriodWithoutABalanceRowGivesNoRows)
{
    EXPECT_TRUE(Run(BalanceKind::Popup, 1, QString()).isEmpty());
}

TEST(VoucherBalanceTemplate, PlaceholdersAreFilledInOnePassAndTextsQuoted)
{
    // A currency or item value that spells a placeholder stays as it is.
    const QString batch = VoucherBalanceSql::FillBalanceTemplate(
        BalanceKind::Closing, QStringLiteral("a=@AcctID p=@PeriodID c=@CurrCode d=@DocEntry w=@ItemWhere"), 5, 3,
        QStringLiteral("R'@DocEntry"), 9, QStringLiteral(" AND (Project = '@AcctID')"));
    EXPECT_EQ(batch, QStringLiteral("a=5 p=3 c='R''@DocEntry' d=9 w= AND (Project = '@AcctID')"));
    const QString popup = VoucherBalanceSql::FillBalanceTemplate(
        BalanceKind::Popup,
        QStringLiteral("@ParametersAcctID @ParametersPeriodID @ParametersCurrCode @ParametersDocEntry@ItemWhere"), 5,
        3, QStringLiteral("USD"), 9, QString());
    EXPECT_EQ(popup, QStringLiteral("5 3 'USD' 9"));
    // The account batch has no item condition; the check-item batch puts it
    // after the line and the balance conditions.
    EXPECT_FALSE(VoucherBalanceSql::BalanceTemplate(BalanceKind::Popup, false).contains(QStringLiteral("@ItemWhere")));
    EXPECT_EQ(VoucherBalanceSql::BalanceTemplate(BalanceKind::Closing, true).count(QStringLiteral("@ItemWhere")), 2);
    EXPECT_TRUE(VoucherBalanceSql::BalanceTemplate(BalanceKind::Closing, true).contains(QStringLiteral("T0211008")));
}

INSTANTIATE_TEST_SUITE_P(Backends, VoucherBalanceSqlTest, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
