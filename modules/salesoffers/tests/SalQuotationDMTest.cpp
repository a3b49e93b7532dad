// The quotation's data module on a logged-in shell of the in-process
// server, on both backends: the defaults of a new quotation; its line
// checks (a zero total, a requested date before DlvDate) and DlvExValue,
// set by the save to the largest days a line lies after DlvDate and only
// raised by the grid; the approval numbering the quotation and the server
// starting its lines; close and restore doing nothing.

#include "modules/salesoffers/SalQuotationDM.h"
#include "documents/tests/TestSales.h"
#include "framework/QXDllExportHelpers.h"

#include <gtest/gtest.h>

namespace {

using platform::DateTime;
using platform::Variant;

class SalQuotation : public salestest::SalesFixture {
protected:
    void SetUp() override
    {
        SalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (%1, 8105, '销售报价', 1)")
                    .arg(tallytest::PluginFixture::UserGroup));
        Relogin();
    }
    // A new quotation for customer 9 with a line of `qty` A002 at `price`
    // for each requested date offset (days after DlvDate).
    static void NewWithLines(TSalQuotationDM& dm, const std::vector<int>& offsets, const char* price = "5")
    {
        dm.NewDocument();
        dm.SelectCustomerByID(9);
        const DateTime dlvDate = dm.cdsEntry.FieldByName(QStringLiteral("DlvDate")).AsDateTime();
        int row = 0;
        for (const int offset : offsets) {
            dm.cdsItem.SetRecNo(++row);
            dm.AddItemLine(2);
            QString text;
            bool error = false;
            Variant qty{QStringLiteral("4")};
            dm.QtyChanged(qty, text, error);
            Variant p{QString::fromLatin1(price)};
            dm.PriceChanged(p, text, error);
            dm.cdsItem.SetRecNo(row);
            dm.cdsItem.Edit();
            dm.cdsItem.FieldByName(QStringLiteral("ItReqDate")).SetAsDateTime(dlvDate.AddDays(offset));
            dm.cdsItem.Post();
        }
    }
    static int ExValue(const TSalQuotationDM& dm) { return dm.cdsEntry.FieldByName(QStringLiteral("DlvExValue")).AsInteger(); }
    QString Stored(const QString& sql) { return BillEntry::Stored(sql).ToString(); }
};

// A new quotation: DlvDate, ValidFrom and ValidTo the session date, no
// advance, DlvExValue 0, UpdOpening "0"; its providers are the quotation's.
TEST_P(SalQuotation, NewQuotationDefaults)
{
    TSalQuotationDM dm;
    dm.NewDocument();
    const Variant today(QXDllExport::GetSysDate());
    for (const char* name : {"DlvDate", "ValidFrom", "ValidTo"})
        EXPECT_EQ(dm.cdsEntry.FieldByName(QLatin1String(name)).Value(), today) << name;
    for (const char* name : {"AdvanRat", "Advance", "AdvanceFC", "DlvExValue"})
        EXPECT_EQ(dm.cdsEntry.FieldByName(QLatin1String(name)).AsFloat(), 0) << name;
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("UpdOpening")).AsString(), QStringLiteral("0"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("ObjType")).AsInteger(), 8105);
    EXPECT_EQ(dm.cdsItem.ProviderName(), QStringLiteral("QX_SalDocQuotationIt"));
}

// The line checks, first failure wins: a zero total; a requested date
// before DlvDate, naming line, description and item word. Lines 2 and 7
// days after DlvDate give DlvExValue 7 on the save (the header was not
// being edited); moved onto DlvDate, the next save sets 0. The grid's
// entry only raises it.
TEST_P(SalQuotation, LineChecksAndTheLargestRequestedDay)
{
    const struct {
        const char* name;
        std::vector<int> offsets;
        const char* price;
        const char* failure;
    } refused[] = {
        {"zero total", {2, 0}, "0", "无效行总计"},
        {"requested before DlvDate", {0, -1}, "5", "第2行螺母存货的预交日期无效。"},
    };
    for (const auto& k : refused) {
        SCOPED_TRACE(k.name);
        TSalQuotationDM dm;
        NewWithLines(dm, k.offsets, k.price);
        EXPECT_FALSE(dm.ValidateForSave());
        EXPECT_EQ(dm.ValidationText.toStdString(), k.failure);
    }

    TSalQuotationDM dm;
    NewWithLines(dm, {2, 7});
    ASSERT_TRUE(dm.SaveDocument()) << dm.ValidationText.toStdString();
    EXPECT_EQ(ExValue(dm), 7);
    const int entry = dm.CurrentEntry();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DlvExValue FROM T0810500 WHERE DocEntry = %1").arg(entry)), QStringLiteral("7"));

    const DateTime dlvDate = dm.cdsEntry.FieldByName(QStringLiteral("DlvDate")).AsDateTime();
    for (const int row : {1, 2}) {
        dm.cdsItem.SetRecNo(row);
        dm.cdsItem.Edit();
        dm.cdsItem.FieldByName(QStringLiteral("ItReqDate")).SetAsDateTime(dlvDate);
        dm.cdsItem.Post();
    }
    ASSERT_TRUE(dm.SaveDocument()) << dm.ValidationText.toStdString();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DlvExValue FROM T0810500 WHERE DocEntry = %1").arg(entry)), QStringLiteral("0"));

    dm.ItReqDateChanged(Variant(dlvDate.AddDays(3)));
    EXPECT_EQ(ExValue(dm), 3);
    dm.ItReqDateChanged(Variant(dlvDate.AddDays(1)));
    EXPECT_EQ(ExValue(dm), 3);
}

// The approval takes an "SQ" number and the server starts the lines (open
// quantity the quantity, state "N"); close and restore leave the approved
// quotation as it is.
TEST_P(SalQuotation, ApprovalNumbersAndStartsTheLines)
{
    TSalQuotationDM dm;
    NewWithLines(dm, {1});
    billtest::Warnings w;
    w.Answer({1});
    dm.AuditDocument();
    const int entry = dm.CurrentEntry();
    ASSERT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810500 WHERE DocEntry = %1").arg(entry)), QStringLiteral("AC"))
        << w.texts.join(u'|').toStdString();
    EXPECT_TRUE(Stored(QStringLiteral("SELECT DocNum FROM T0810500 WHERE DocEntry = %1").arg(entry)).startsWith(u"SQ"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT ItStatus FROM T0810520 WHERE DocEntry = %1").arg(entry)), QStringLiteral("N"));
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT OpenQty FROM T0810520 WHERE DocEntry = %1").arg(entry)).ToDouble(), 4);

    dm.CloseDocument();
    dm.RestoreDocument();
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810500 WHERE DocEntry = %1").arg(entry)), QStringLiteral("AC"));
}

INSTANTIATE_TEST_SUITE_P(Backends, SalQuotation, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
