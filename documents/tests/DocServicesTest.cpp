// Services of the trade document module on the sales module over the test
// document's tables, on both backends: renumbering for a new date, a hand
// number kept, the tax date that follows a later document date, and the
// batch dates of a line.

#include "documents/tests/TestSales.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;
using platform::Variant;
using salestest::TTestSalDM;

class DocServices : public salestest::SalesFixture {};

Variant Day(int month, int day)
{
    return Variant(DateTime::FromDate(QDate(2026, month, day)));
}

// A new document takes a fresh number of its class for the new month; a
// number typed by hand stays while the date is still written. TaxDate
// moves up to a new date that passes it; an earlier date leaves it.
TEST_P(DocServices, DateChangeRenumbersAndMovesTheTaxDateUp)
{
    TTestSalDM dm(8102);
    dm.NewDocument();
    dm.SetDocDate(Day(3, 1));
    EXPECT_TRUE(dm.Header("DocNum").startsWith(QStringLiteral("SD2603"))) << dm.Header("DocNum").toStdString();
    dm.SetDocDate(Day(4, 2));
    EXPECT_TRUE(dm.Header("DocNum").startsWith(QStringLiteral("SD2604"))) << dm.Header("DocNum").toStdString();

    dm.SetHeader("TaxDate", Day(4, 10));
    const struct {
        int month, day;
        const char* taxDate;
    } steps[] = {{4, 5, "2026-04-10"}, {4, 20, "2026-04-20"}, {4, 15, "2026-04-20"}};
    for (const auto& s : steps) {
        dm.SetDocDate(Day(s.month, s.day));
        EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("TaxDate")).AsDateTime().Date(),
                  QDate::fromString(QLatin1String(s.taxDate), Qt::ISODate))
            << s.day;
    }

    dm.SetHeader("HandWrtten", Variant(true));
    dm.SetHeader("DocNum", Variant(QStringLiteral("H-1")));
    dm.SetDocDate(Day(5, 3));
    dm.RenumberForDate(Day(6, 3));
    EXPECT_EQ(dm.Header("DocNum"), QStringLiteral("H-1"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("DocDate")).AsDateTime().Date(), QDate(2026, 5, 3));
}

// Production date 1 March with 30 shelf days gives the expiry 30 March and
// back; an empty date clears both.
TEST_P(DocServices, BatchDatesFollowTheShelfDays)
{
    TTestSalDM dm(8102);
    dm.NewDocument();
    dm.cdsItem.SetRecNo(1);
    dm.AddItemLine(3);
    dm.SetLine(1, "BatchDays", Variant(30));
    QString text;
    bool error = false;
    const auto date = [&](const char* field) {
        return dm.cdsItem.FieldByName(QLatin1String(field)).AsDateTime().Date();
    };
    Variant begin = Day(3, 1);
    dm.BatchBeginEntered(begin, text, error);
    EXPECT_EQ(date("BatchEnd"), QDate(2026, 3, 30));
    Variant end = Day(3, 30);
    dm.cdsItem.FieldByName(QStringLiteral("BatchBegin")).Clear();
    dm.BatchEndEntered(end, text, error);
    EXPECT_EQ(date("BatchBegin"), QDate(2026, 3, 1));
    Variant empty{QString()};
    dm.BatchEndEntered(empty, text, error);
    EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("BatchBegin")).IsNull());
    EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("BatchEnd")).IsNull());
    EXPECT_FALSE(error);
}

INSTANTIATE_TEST_SUITE_P(Backends, DocServices, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
