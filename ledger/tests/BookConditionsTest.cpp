// The condition builder (ledger/BookConditions.h): what each book's
// conditions take from the condition record, the texts and the session
// values, and the defaults of a record that lacks a field or holds null.

#include "ledger/BookConditions.h"
#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <gtest/gtest.h>

namespace {

using platform::Variant;

// A GL frame's record: every field the ledger conditions read, one row.
void MakeLedgerRecord(platform::ClientDataSet& where, const QList<Variant>& values)
{
    auto& defs = where.GetFieldDefs();
    for (const char* name : {"BeginPeriodID", "EndPeriodID"})
        defs.Add(QLatin1String(name), platform::FieldType::Integer);
    defs.Add(QStringLiteral("CurrCode"), platform::FieldType::WideString, 8);
    for (const char* name : {"DueTag", "BeingTag", "BeingBalanceTag", "Frozen", "OnlyIsNode"})
        defs.Add(QLatin1String(name), platform::FieldType::Boolean);
    for (const char* name : {"BeginLevels", "EndLevels"})
        defs.Add(QLatin1String(name), platform::FieldType::Integer);
    for (const char* name : {"BeginAcctType", "BeginLevelCode", "EndAcctType", "EndLevelCode"})
        defs.Add(QLatin1String(name), platform::FieldType::WideString, 40);
    where.CreateDataSet();
    where.AppendRecord(values);
}

TEST(BookConditions, LedgerReadsEveryFieldAndTheSession)
{
    platform::ClientDataSet where;
    MakeLedgerRecord(where, {Variant(13), Variant(15), Variant(QStringLiteral("USD")), Variant(false), Variant(true),
                             Variant(true), Variant(false), Variant(true), Variant(2), Variant(3),
                             Variant(QStringLiteral("1")), Variant(QStringLiteral("1001")), Variant(QStringLiteral("2")),
                             Variant(QStringLiteral("2202"))});
    const GLLedgerBatches::Conditions c =
        ledger::LedgerConditions({&where, QStringLiteral(" AND (TA.Frozen = 0)"), {}}, {QStringLiteral("RMB"), 12});
    EXPECT_EQ(c.beginPeriodID, 13);
    EXPECT_EQ(c.endPeriodID, 15);
    EXPECT_EQ(c.currCode, QStringLiteral("USD"));
    EXPECT_EQ(c.systemCurrency, QStringLiteral("RMB"));
    EXPECT_FALSE(c.dueTag);
    EXPECT_TRUE(c.beingTag);
    EXPECT_TRUE(c.beingBalanceTag);
    EXPECT_FALSE(c.frozen);
    EXPECT_TRUE(c.onlyIsNode);
    EXPECT_EQ(c.beginLevels, 2);
    EXPECT_EQ(c.endLevels, 3);
    EXPECT_EQ(c.beginAcctType, QStringLiteral("1"));
    EXPECT_EQ(c.beginLevelCode, QStringLiteral("1001"));
    EXPECT_EQ(c.endAcctType, QStringLiteral("2"));
    EXPECT_EQ(c.endLevelCode, QStringLiteral("2202"));
    EXPECT_EQ(c.acctWhere, QStringLiteral(" AND (TA.Frozen = 0)"));
    EXPECT_EQ(c.rollFrom, 12);   // the session's GL start period

    // The balance tables take the ledger's; the summary its periods,
    // currency and fragment.
    const BalanceBatches::Conditions b = ledger::BalanceConditions({&where, {}, {}}, {QStringLiteral("RMB"), 0});
    EXPECT_EQ(b.endLevels, 3);
    EXPECT_EQ(b.rollFrom, 1);   // no GL start: the roll may begin at period 1
    const CollectBatches::Conditions s =
        ledger::CollectConditions({&where, QStringLiteral(" AND x"), QStringLiteral(" AND y")}, {QStringLiteral("RMB"), 12});
    EXPECT_EQ(s.beginPeriodID, 13);
    EXPECT_EQ(s.endPeriodID, 15);
    EXPECT_EQ(s.currCode, QStringLiteral("USD"));
    EXPECT_EQ(s.systemCurrency, QStringLiteral("RMB"));
    EXPECT_EQ(s.acctWhere, QStringLiteral(" AND x"));
}

// Nulls, a record without the fields and no record at all give the
// defaults: unposted vouchers in, frozen accounts shown, levels 1 to 4.
TEST(BookConditions, MissingOrNullFieldsTakeTheDefaults)
{
    platform::ClientDataSet nulls;
    MakeLedgerRecord(nulls, QList<Variant>(14, Variant()));
    platform::ClientDataSet bare;
    bare.GetFieldDefs().Add(QStringLiteral("Other"), platform::FieldType::Integer);
    bare.CreateDataSet();
    bare.AppendRecord({Variant(1)});
    const platform::ClientDataSet* records[] = {&nulls, &bare, nullptr};
    for (const platform::ClientDataSet* record : records) {
        const DailyBatches::Conditions c = ledger::DailyConditions({record, {}, QStringLiteral(" AND d")}, {});
        EXPECT_EQ(c.beginPeriodID, 0);
        EXPECT_EQ(c.endPeriodID, 0);
        EXPECT_TRUE(c.currCode.isEmpty());
        EXPECT_TRUE(c.dueTag);
        EXPECT_FALSE(c.beingTag);
        EXPECT_FALSE(c.beingBalanceTag);
        EXPECT_TRUE(c.frozen);
        EXPECT_FALSE(c.onlyIsNode);
        EXPECT_EQ(c.beginLevels, 1);
        EXPECT_EQ(c.endLevels, 4);
        EXPECT_EQ(c.rollFrom, 1);
        EXPECT_FALSE(c.beginDate.isValid());
        EXPECT_FALSE(c.endDate.isValid());
        EXPECT_EQ(c.docWhere, QStringLiteral(" AND d"));
    }
}

} // namespace
