// UnitConvert and PriceConvert: results, in/out values and the last error.
// What the procedures compute is tested with them (server/routines).

#include "NumberingFixture.h"

using namespace servertest;
using platform::remote::FailureChannel;

namespace {

// Runs each test on both backends against one item with two units, so the expected figures all
// follow from the rows that SetUp inserts.
class Convert : public NumberingFixture {
protected:
    void SetUp() override
    {
        NumberingFixture::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here
        // before the database is used.
        if (IsSkipped())
            return;
        // Item 1 counts in pieces; a box holds 12.
        Db().Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('PCS', '个', 'Q')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '盒', 'Q')"));
        Db().Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, "
                                    "Gene) VALUES (1, 1, 'PCS', 'Q', 1, 1, 'PCS', 'Q', 1)"));
        // One box is 12 pieces, given both as Mole 1 over Denom 12 and as Gene 12; the piece is
        // its own base with 1 throughout.
        Db().Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMCase, Mole, Denom, BaseUM, BaCase, "
                                    "Gene) VALUES (2, 1, 'BOX', 'Q', 1, 12, 'PCS', 'Q', 12)"));
    }
};

TEST_P(Convert, QuantitiesAndPrices)
{
    auto m = Module();
    Outcome o = Invoke(*m, "UnitConvert", {Variant(1), Variant("BOX"), Variant("PCS"), Variant(1.0)});
    EXPECT_EQ(o.channel, std::nullopt) << o.message.toStdString();
    EXPECT_EQ(o.result, Variant(12.0));
    // The opposite direction divides: 18 pieces / 12 = 1.5 boxes. The fraction is kept, not
    // rounded to whole boxes.
    EXPECT_EQ(m->UnitConvert(1, QStringLiteral("PCS"), QStringLiteral("BOX"), 18), 1.5);

    // Quantity and price move in opposite directions, so the amount stays: 2 boxes at 36 become 24
    // pieces at 3, both 72. The result 0 only reports success; the converted figures come back in
    // arguments 3 and 4.
    o = Invoke(*m, "PriceConvert", {Variant(1), Variant("BOX"), Variant("PCS"), Variant(2.0), Variant(36.0)});
    EXPECT_EQ(o.channel, std::nullopt) << o.message.toStdString();
    EXPECT_EQ(o.result, Variant(0));
    EXPECT_EQ(o.args[3], Variant(24.0));
    EXPECT_EQ(o.args[4], Variant(3.0));
}

TEST_P(Convert, FailuresKeepTheValuesAndSuccessClearsTheLastError)
{
    auto m = Module();
    const QString tooLong = QStringLiteral("计量单位代码“BOXOFTWELVE”超过 8 个字符。");
    // The code has 11 characters, over the limit of 8. The call returns 0.0, so only the LastError
    // channel tells this failure from a real zero.
    Outcome o = Invoke(*m, "UnitConvert", {Variant(1), Variant("BOXOFTWELVE"), Variant("PCS"), Variant(1.0)});
    EXPECT_EQ(o.channel, FailureChannel::LastError);
    EXPECT_EQ(o.result, Variant(0.0));
    EXPECT_EQ(o.message, tooLong);
    EXPECT_EQ(m->GetLastErrorInfo(), tooLong);
    EXPECT_EQ(m->UnitConvert(1, QStringLiteral("BOX"), QStringLiteral("PCS"), 2), 24);
    EXPECT_EQ(m->GetLastErrorInfo(), QString());

    const QString noUnit = QStringLiteral("存货［2］没有计量单位“BOX”的换算关系。");
    // SetUp gives item 2 no conversion rows, so the lookup fails with -1 and both in/out arguments
    // must come back as sent.
    o = Invoke(*m, "PriceConvert", {Variant(2), Variant("BOX"), Variant("PCS"), Variant(2.0), Variant(36.0)});
    EXPECT_EQ(o.channel, FailureChannel::LastError);
    EXPECT_EQ(o.result, Variant(-1));
    EXPECT_EQ(o.message, noUnit);
    EXPECT_EQ(o.args[3], Variant(2.0));
    EXPECT_EQ(o.args[4], Variant(36.0));
    double qty = 2;
    double price = 36;
    EXPECT_EQ(m->PriceConvert(2, QStringLiteral("BOX"), QStringLiteral("PCS"), qty, price), -1);
    EXPECT_EQ(qty, 2);
    EXPECT_EQ(price, 36);
    EXPECT_EQ(m->GetLastErrorInfo(), noUnit);
    // The same variables now go in with item 1, whose box is defined; this success has to empty
    // the text left by the failure before it.
    EXPECT_EQ(m->PriceConvert(1, QStringLiteral("BOX"), QStringLiteral("PCS"), qty, price), 0);
    EXPECT_EQ(m->GetLastErrorInfo(), QString());
}

INSTANTIATE_TEST_SUITE_P(Backends, Convert, ::testing::Values(Backend::SQLite, Backend::PostgreSQL), BackendName);

} // namespace
