// The processing-fee prices of a customer (SQLite and PostgreSQL): rows of
// one property shown, new rows numbered in their own property's sequence
// at the save (1 to 5 for the property with three rows, 1 upwards for the
// others), typed values checked against the property values or, for a
// property bound to a check class, the check items by code; two dates of
// one value kept; the fee column after the price flag; a refused save
// puts the rows and the filter back; a group without 1810 writes nothing.

#include "modules/salesmasters/DefCustPartPropMForm.h"
#include "modules/salesmasters/tests/SalesMastersFixture.h"

#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QComboBox>

using platform::ClientDataSet;
using platform::Variant;

static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using salesmasterstest::Messages;
using salesmasterstest::Values;

class FeePrices : public salesmasterstest::Fixture {
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Two input properties: 颜色 (values) and 规格 (check class 5); fees on the first.
        ClientDataSet& info = *QXDllExport::SysInitInfoData;
        info.Edit();
        info.FieldByName(QStringLiteral("PartPropCount")).SetAsInteger(2);
        info.FieldByName(QStringLiteral("TagInfo")).SetAsString(QStringLiteral("10"));
        info.Post();
        for (const char* f : {"DefProp0", "DefProp1"})
            custom.AddField(QLatin1String(f), platform::FieldType::WideString, 20);
        for (const char* f : {"CheckID0", "CheckID1"})
            custom.AddField(QLatin1String(f), platform::FieldType::Integer);
        custom.CreateDataSet();
        custom.AppendRecord({Variant(QStringLiteral("颜色")), Variant(QStringLiteral("规格")), Variant(0), Variant(5)});
        saved = QXDllExport::PartCustomData;
        QXDllExport::PartCustomData = &custom;
        Db().Execute(QStringLiteral("INSERT INTO T0101020 (PropIndex, PropType, PropID, PartID, PropCode, PropValue) VALUES "
                                    "(1, 0, 0, 0, 'R', '红'), (2, 0, 0, 0, 'B', '蓝')"));
        Db().Execute(QStringLiteral("INSERT INTO T0102055 (DacvID, ACheckID, DacvCode, DacvName) VALUES (51, 5, 'L', '大号')"));
        Db().Execute(QStringLiteral("INSERT INTO T0102056 (DacvID) VALUES (51)"));
        Db().Execute(QStringLiteral("INSERT INTO T0102057 (DacvID) VALUES (51)"));
        // Customer 7: three rows of property 0 after its row of property 1.
        Db().Execute(QStringLiteral("DELETE FROM T0108150"));
        Db().Execute(QStringLiteral("INSERT INTO T0108150 (FeeID, CustomerID, PropType, PropID, PropIndex, PropValue, FeeDate, "
                                    "FeePrice, PartID) VALUES (1, 7, 0, 0, 1, '红', '2026-01-01', 2, -1), "
                                    "(2, 7, 0, 0, 2, '红', '2026-02-01', 2.5, -1), (3, 7, 0, 0, 3, '蓝', '2026-01-01', 3, -1), "
                                    "(4, 7, 0, 1, 1, '大号', '2026-01-01', 1, -1)"));
    }
    void TearDown() override
    {
        dialog.reset();
        QXDllExport::PartCustomData = saved;
        Fixture::TearDown();
    }
    TDefCustPartPropMForm& Show()
    {
        dialog.reset(TQXCustomForm::Create<TDefCustPartPropMForm>());
        dialog->CustomerID = 7;
        dialog->show();
        return *dialog;
    }
    QStringList StoredRows()
    {
        QStringList out;
        for (const auto& row : Db().Rows(QStringLiteral("SELECT PropID, PropIndex, PropValue FROM T0108150 WHERE CustomerID = 7 "
                                                        "ORDER BY PropID, PropIndex")))
            out << QStringLiteral("%1:%2:%3").arg(row[0].ToString(), row[1].ToString(), row[2].ToString());
        return out;
    }

    ClientDataSet custom;
    ClientDataSet* saved = nullptr;
    std::unique_ptr<TDefCustPartPropMForm> dialog;
};

TEST_P(FeePrices, NumberingValuesAndDates)
{
    TDefCustPartPropMForm& d = Show();
    EXPECT_EQ(d.edProp->count(), 2);
    EXPECT_EQ(Values(*d.cdsData, "PropValue"), QStringList({"红", "蓝", "红"}));   // by date, then value; two dates of 红
    EXPECT_TRUE(d.FeeShown());
    // Two rows added to property 0; a value typed by its code.
    for (const char* code : {"R", "B"}) {
        d.AddRow();
        EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("FeeDate")).AsDateTime().Date(), QXDllExport::GetSysDate().Date());
        d.cdsData->Edit();
        d.cdsData->FieldByName(QStringLiteral("PropValue")).SetAsString(QLatin1String(code));
        d.cdsData->Post();
    }
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("PropValue")).AsString(), QStringLiteral("蓝"));
    d.cdsData->Edit();
    EXPECT_EQ(frameworktest::ErrorOf([&] { d.cdsData->FieldByName(QStringLiteral("PropValue")).SetAsString(QStringLiteral("X'")); }),
              QStringLiteral("输入属性值X'无效。"));
    d.cdsData->Cancel();
    // Property 1: its check items, a code stores the name; the fee column goes.
    d.edProp->setCurrentIndex(1);
    EXPECT_FALSE(d.FeeShown());
    EXPECT_EQ(Values(*d.cdsData, "PropValue"), QStringList({"大号"}));
    d.AddRow();
    d.cdsData->Edit();
    d.cdsData->FieldByName(QStringLiteral("PropValue")).SetAsString(QStringLiteral("L"));
    d.cdsData->Post();
    EXPECT_EQ(d.cdsData->FieldByName(QStringLiteral("PropValue")).AsString(), QStringLiteral("大号"));
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(StoredRows(), QStringList({"0:1:红", "0:2:蓝", "0:3:红", "0:4:红", "0:5:蓝", "1:1:大号", "1:2:大号"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(DISTINCT FeeID) FROM T0108150 WHERE CustomerID = 7")), 7);
    // A deleted row goes; the rest of its property are numbered again.
    d.edProp->setCurrentIndex(0);
    d.cdsData->First();
    d.cdsData->Delete();
    ASSERT_TRUE(d.Save());
    EXPECT_EQ(StoredRows(), QStringList({"0:1:蓝", "0:2:红", "0:3:红", "0:4:蓝", "1:1:大号", "1:2:大号"}));
}

// A row without a value stops the save with nothing sent; the filter and
// the grid are back.
TEST_P(FeePrices, RefusedSaveRestores)
{
    TDefCustPartPropMForm& d = Show();
    d.AddRow();
    {
        Messages m;
        EXPECT_FALSE(d.Save());
        EXPECT_EQ(m.seen, QStringList({QStringLiteral("warning 必须输入属性值。")}));
    }
    EXPECT_TRUE(d.cdsData->Filtered());
    EXPECT_TRUE(d.tvData->isEnabled());
    EXPECT_EQ(d.cdsData->RecordCount(), 4);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108150")), 4);
}

// Rights: a group without 1810 writes no customer, contact, address, fee
// price or code-table row by a crafted delta; reads stay open.
TEST_P(FeePrices, CraftedDeltasNeed1810)
{
    LogIn({{1810, -1}, {1310, -1}});
    const struct {
        const char* provider;
        const char* condition;
        const char* field;
    } writes[] = {{"QX_DMCustomer", "WHERE CustomerID = 7", "CustName"},
                  {"QX_DMCustLinkMan", "WHERE LinkManID = 71", "ShowName"},
                  {"QX_DMCustAddress", "WHERE AddressID = 701", "Relation"},
                  {"QX_DMCustomerFeePrice", "WHERE FeeID = 1", "PropValue"}};
    for (const auto& w : writes) {
        ClientDataSet ds;
        ds.SetRemoteServer(QXDllExport::ShellConnection);
        ds.SetProviderName(QLatin1String(w.provider));
        ds.SetCommandText(QLatin1String(w.condition));
        ds.Open();
        ASSERT_EQ(ds.RecordCount(), 1) << w.provider;
        ds.Edit();
        ds.FieldByName(QLatin1String(w.field)).SetAsString(QStringLiteral("改"));
        ds.Post();
        EXPECT_FALSE(frameworktest::ErrorOf([&] { QXDllExport::ApplyUpdatesChecked(ds); }).isEmpty()) << w.provider;
    }
    ClientDataSet group;
    group.SetRemoteServer(QXDllExport::ShellConnection);
    group.SetProviderName(QStringLiteral("QX_BMListCustGroup"));
    group.Open();
    group.Append();
    group.FieldByName(QStringLiteral("CustGroupID")).SetAsInteger(99);
    group.FieldByName(QStringLiteral("CustGroupName")).SetAsString(QStringLiteral("偷加"));
    group.Post();
    EXPECT_FALSE(frameworktest::ErrorOf([&] { QXDllExport::ApplyUpdatesChecked(group); }).isEmpty());
    EXPECT_EQ(Stored(QStringLiteral("SELECT CustName FROM T0108010 WHERE CustomerID = 7")), QStringLiteral("华东商贸"));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM T0108011 WHERE CustGroupID = 99")), 0);
}

SALESMASTERS_BACKENDS(FeePrices);

} // namespace
