// Services of the trade document module on the sales module over the test
// document's tables, on both backends: renumbering for a new date, a hand
// number kept, the tax date that follows a later document date, and the
// batch dates of a line.

#include "documents/tests/TestSales.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/Field.h"

#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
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

// Length 1.234, width 2 and height 3 give the volume 7.40 and spread the
// fees each time; a typed volume clears the dimensions, 0 the volume.
TEST_P(DocServices, LineVolumeFromItsDimensions)
{
    class TVolumeDM : public TTestSalDM {
    public:
        using TTestSalDM::TTestSalDM;
        int spreads = 0;
        void DistributeExpenses() override { ++spreads; }
    };
    TVolumeDM dm(8102);
    dm.NewDocument();
    // Lines with dimensions (the test tables have none), without the
    // module's line events.
    ClientDataSet& line = dm.cdsItem;
    line.Close();
    line.AfterInsert = {};
    line.AfterScroll = {};
    line.GetFieldDefs().Clear();
    for (const char* name : {"Length1", "Width1", "Height1", "Volume"})
        line.AddField(QLatin1String(name), platform::FieldType::FMTBcd, 4);
    for (const char* name : {"DocEntry", "DocIt"})
        line.AddField(QLatin1String(name), platform::FieldType::Integer);
    line.CreateDataSet();
    line.Append();
    dm.LengthEntered(Variant(QStringLiteral("1.234")));
    dm.WidthEntered(Variant(QStringLiteral("2")));
    dm.HeightEntered(Variant(QStringLiteral("3")));
    EXPECT_EQ(PartLineRules::Exact(line.FindField(QStringLiteral("Volume"))).ToString(), QStringLiteral("7.4"));
    EXPECT_EQ(dm.spreads, 3);
    dm.VolumeEntered(Variant(QStringLiteral("5")));
    EXPECT_EQ(PartLineRules::Exact(line.FindField(QStringLiteral("Volume"))).ToString(), QStringLiteral("5"));
    EXPECT_TRUE(line.FieldByName(QStringLiteral("Length1")).IsNull());
    dm.VolumeEntered(Variant(QString()));
    EXPECT_TRUE(line.FieldByName(QStringLiteral("Volume")).IsNull());
    line.Cancel();
    line.Close();
}

// The voucher command without a voucher informs; a supplier text with a
// quote finds the supplier whose name holds it; clearing a line's source
// keeps a set source type; the amendment mode counts the approved lines.
TEST_P(DocServices, VoucherSupplierReferenceAndAmendment)
{
    TTestSalDM dm(8102);
    dm.NewDocument();
    {
        billtest::Warnings w;
        dm.OpenLinkedVoucher();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:没有与此凭证相关联的日记账条目！")});
    }
    Execute(QStringLiteral("INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (5, 'V01', 'O''Neil 五金')"));
    dm.FindSuppliers(QStringLiteral("O'Neil"), QString());
    ASSERT_EQ(dm.cdsPublic.RecordCount(), 1);
    EXPECT_EQ(dm.cdsPublic.FieldByName(QStringLiteral("SuppCode")).AsString(), QStringLiteral("V01"));
    dm.FindSuppliers(QStringLiteral("O'Neil"), QStringLiteral("SupplierID = 6"));
    EXPECT_EQ(dm.cdsPublic.RecordCount(), 0);

    dm.cdsItem.SetRecNo(1);
    dm.AddItemLine(3);
    dm.cdsItem.SetRecNo(1);
    for (auto [type, kept] : {std::pair{8103, "8103"}, {0, ""}}) {
        dm.SetLine(1, "BaseType", Variant(type));
        dm.SetLine(1, "BaseEntry", Variant(7));
        dm.SetLine(1, "BaseRef", Variant(QStringLiteral("IV7")));
        dm.ClearBaseReference();
        EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("BaseType")).AsString(), QLatin1String(kept));
        EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("BaseEntry")).IsNull());
        EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("BaseRef")).IsNull());
    }
    dm.SetAmendment(true);
    EXPECT_EQ(dm.ApprovedLines, dm.LineCount());
    EXPECT_TRUE(dm.Amendment);
    dm.SetAmendment(false);
    EXPECT_EQ(dm.ApprovedLines, 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, DocServices, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
