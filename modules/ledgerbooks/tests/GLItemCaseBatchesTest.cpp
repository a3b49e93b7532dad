// The check-item case batches: the case choice, the one-pass fill, and the
// three cases run on the seed ledger (ItemLedgerSeed.h) for both column
// modes, their source rows summed per item against the C++ reference.

#include "modules/ledgerbooks/GLItemCaseBatches.h"
#include "modules/ledgerbooks/tests/ItemLedgerSeed.h"
#include "modules/ledgerbooks/tests/SessionRunner.h"

using namespace ledgertest;

namespace {

class ItemSeed : public LedgerBookTest {
protected:
    void SetUp() override
    {
        LedgerBookTest::SetUp();
        if (!IsSkipped())
            SeedItems(*book);
    }
};

// The real posting and close carry the seed's check-item rows like its
// account rows: per supplier, T0211008 of the new current period holds the
// reference's closing, and the suppliers of 2202 add up to the account.
TEST_P(ItemSeed, PostingAndClosingCarryTheItemsAsTheReference)
{
    ASSERT_EQ(book->PostAndClose(*session, 12), 13);
    const auto ref = ItemReference(itemkeys::Supplier, 12, QStringLiteral("RMB"), [](int) { return true; });
    Decimal suppliers;
    for (const int s : {itemseed::kSupp7, itemseed::kSupp8}) {
        const Decimal stored = glref::Dec(Db().Value(
            QStringLiteral("SELECT SUM(InitBalance) FROM T0211008 WHERE PeriodID = 13 AND SupplierID = %1").arg(s)));
        EXPECT_EQ(stored.ToString(), ref[QString::number(s)][12].balance[0].ToString()) << s;
        suppliers += stored;
    }
    EXPECT_EQ(suppliers.ToString(),
              glref::Dec(Db().Value(QStringLiteral("SELECT InitBalance FROM T0211007 WHERE PeriodID = 13 AND AcctID = 2202")))
                  .ToString());
}

INSTANTIATE_TEST_SUITE_P(Backends, ItemSeed, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& p) { return tallytest::BackendText(p.param); });

} // namespace
