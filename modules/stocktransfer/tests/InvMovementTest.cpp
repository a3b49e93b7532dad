// The stock transfer on a logged-in shell of the in-process server, on
// both backends: transfer demand taken into lines (replacing the lines; a
// demand of another plant makes the transfer cross-plant, MFtTag set by
// the save and posted; nothing selected keeps the lines), the type "01"
// bringing every line back to the source plant, the destination warehouse
// picker without the source warehouse's code, the line checks, and a
// same-plant approval that moves the stock and is not posted.

#include "documents/entry/EntryData.h"
#include "documents/tests/PostingStandIn.h"
#include "framework/common/pickers/SelWHForm.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "modules/stocktransfer/InvMovementCForm.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <gtest/gtest.h>

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class InvMovement : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3503}, "WHMC", 1);
        for (const char* sql : {
                 // Plant 02 has the warehouses W1 (the source's code) and X1.
                 "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (3, '02', 'W1', '分厂原料库'), "
                 "(4, '02', 'X1', '分厂库')",
                 // Transfer demand supplied by plant 01: 24 of A001 for plant
                 // 02, 10 of A003 inside plant 01; a purchase demand and a
                 // completed one are not offered.
                 "INSERT INTO T0712020 (DemID, PartID, PartCode, ItDesc, UMCode, UMName, FTCode, SFTCode, ToCase, "
                 "ItStatus, DemQty, OpenQty, DemDate) VALUES "
                 "(7, 1, 'A001', '螺丝', 'PC', '个', '02', '01', 'M', 'N', 24, 24, '2026-02-10'), "
                 "(8, 3, 'A003', '垫片', 'PC', '个', '01', '01', 'M', 'Y', 12, 10, '2026-02-12'), "
                 "(9, 3, 'A003', '垫片', 'PC', '个', '01', '01', 'P', 'N', 5, 5, '2026-02-12'), "
                 "(10, 3, 'A003', '垫片', 'PC', '个', '02', '01', 'M', 'C', 5, 0, '2026-02-12')"})
            db.Execute(QString::fromUtf8(sql));
    }
    void AfterLogin() override { UseTwoDecimals(); }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        StockFormTest::TearDown();
    }
    static QString L(TInvMovementDM& dm, const char* field)
    {
        const platform::Field& f = dm.cdsItem.FieldByName(QLatin1String(field));
        return f.IsNull() ? QStringLiteral("null") : f.AsString();
    }
    // A new transfer of the type from plant 01, W1, department 5, person 22.
    std::unique_ptr<TInvMovementCForm> NewTransfer(const char* docType)
    {
        auto form = NewBill<TInvMovementCForm>();
        ClientDataSet& e = form->DM().cdsEntry;
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("DocType")).SetAsString(QLatin1String(docType));
        e.FieldByName(QStringLiteral("DeptID")).SetAsInteger(5);
        e.FieldByName(QStringLiteral("EmpID")).SetAsInteger(22);
        return form;
    }
    // The demand the picker offers to plant 01 (their DemIDs), then the
    // chosen ones taken.
    static QList<int> Offered(TInvMovementDM& dm)
    {
        TSelMRPForm* picker = dm.DemandPicker();
        picker->SetFixedWhere(TInvMovementDM::DemandCondition(QStringLiteral("01")));
        picker->LoadData(false);
        QList<int> ids;
        for (picker->cdsData->First(); !picker->cdsData->Eof(); picker->cdsData->Next())
            ids << picker->cdsData->FieldByName(QStringLiteral("DemID")).AsInteger();
        return ids;
    }
    static void Take(TInvMovementDM& dm, const QList<int>& ids) { dm.TakeDemand(*dm.DemandPicker()->cdsData, ids); }
    static bool Approve(TInvMovementCForm& form, QStringList& texts)
    {
        Warnings w;
        w.Answer({1});
        form.AuditBill();
        texts = w.texts;
        return form.DM().StateCode() == 3;
    }
};

// Demand replaces the typed line; A001 for plant 02 keeps that plant, so
// the transfer is cross-plant: the save sets MFtTag, the approval moves 24
// pieces to plant 02's X1, lowers the demand and posts the transfer.
TEST_P(InvMovement, DemandReplacesTheLinesAndACrossPlantTransferIsPosted)
{
    QString failure;
    QStringList posted;
    InstallPostingStandIn(failure, posted, "DocEntry");
    Relogin();
    auto form = NewTransfer("03");
    TInvMovementDM& dm = form->DM();
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("存货调拨"));
    EXPECT_TRUE(dm.cdsEntry.FieldByName(QStringLiteral("ImmStocks")).AsBoolean());
    stockissuetest::TypeLine(dm, "A003", "2");
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(L(dm, "ToFTCode"), QStringLiteral("01"));
    EXPECT_FALSE(dm.cdsItem.FieldByName(QStringLiteral("FromMRP")).AsBoolean());

    EXPECT_EQ(Offered(dm), (QList<int>{7, 8}));
    Take(dm, {});
    EXPECT_EQ(dm.LineCount(), 1) << "nothing selected: the lines stay";
    Take(dm, {7});
    ASSERT_EQ(dm.LineCount(), 1);
    dm.cdsItem.First();
    EXPECT_EQ(L(dm, "PartCode"), QStringLiteral("A001"));
    EXPECT_EQ(L(dm, "Qty"), QStringLiteral("24"));
    EXPECT_EQ(L(dm, "OpenQty"), QStringLiteral("24"));
    EXPECT_EQ(L(dm, "OpenStocks"), QStringLiteral("24"));
    EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("FromMRP")).AsBoolean());
    EXPECT_EQ(L(dm, "BaseIt"), QStringLiteral("7"));
    EXPECT_EQ(L(dm, "ToFTCode"), QStringLiteral("02"));
    // 120 a box in the plant: 10 a piece.
    EXPECT_EQ(L(dm, "Price"), QStringLiteral("10"));
    EXPECT_EQ(L(dm, "ItTotal"), QStringLiteral("240"));
    EXPECT_EQ(Header(dm, "DocTotal"), QStringLiteral("240"));

    EXPECT_FALSE(dm.Validate());
    EXPECT_EQ(dm.CheckErrorText(), QStringLiteral("需要选择调拨到仓库。"));
    dm.TakeTargetWarehouse(QStringLiteral("X1"), QStringLiteral("分厂库"));
    EXPECT_TRUE(dm.Validate()) << dm.CheckErrorText().toStdString();
    EXPECT_TRUE(dm.CrossPlant());

    QStringList texts;
    ASSERT_TRUE(Approve(*form, texts)) << dm.MessageText().toStdString() << texts.join(u'\n').toStdString();
    EXPECT_EQ(Value("SELECT CASE WHEN MFtTag = 1 THEN 'Y' ELSE 'N' END FROM T0350300"), QStringLiteral("Y"));
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvFTCode = '01' AND InvWHCode = 'W1'"),
              QStringLiteral("36"));
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvFTCode = '02' AND InvWHCode = 'X1'"),
              QStringLiteral("24"));
    EXPECT_EQ(Value("SELECT OpenQty FROM T0712020 WHERE DemID = 7"), QStringLiteral("0"));
    EXPECT_EQ(posted.size(), 1);
}

// The type "01" brings the lines bound for plant 02 back to plant 01 and
// clears their warehouses, and hides the destination plant column; the
// warehouse picker offers plant 02's warehouses but W1.
TEST_P(InvMovement, TypeOneResetsTheDestinationsAndThePickerSkipsTheSourceCode)
{
    auto form = NewTransfer("03");
    TInvMovementDM& dm = form->DM();
    Offered(dm);
    Take(dm, {7, 8});
    ASSERT_EQ(dm.LineCount(), 2);
    dm.cdsItem.First();
    dm.TakeTargetWarehouse(QStringLiteral("X1"), QStringLiteral("分厂库"));
    dm.cdsItem.SetRecNo(2);
    dm.TakeTargetWarehouse(QStringLiteral("W2"), QStringLiteral("成品库"));

    std::unique_ptr<TSelWHForm> picker(TQXCustomForm::Create<TSelWHForm>());
    picker->SetFixedWhere(TInvMovementDM::TargetWarehouseCondition(QStringLiteral("02"), QStringLiteral("W1")));
    picker->LoadData(false);
    QStringList codes;
    for (picker->cdsData->First(); !picker->cdsData->Eof(); picker->cdsData->Next())
        codes << picker->cdsData->FieldByName(QStringLiteral("FTCode")).AsString() + u'/' +
                     picker->cdsData->FieldByName(QStringLiteral("WHCode")).AsString();
    EXPECT_EQ(codes, QStringList{QStringLiteral("02/X1")});
    EXPECT_EQ(TInvMovementDM::TargetWarehouseCondition(QStringLiteral("0'2"), QStringLiteral("W")),
              QStringLiteral("FTCode = '0''2' AND WHCode <> 'W'"));

    dm.cdsEntry.FieldByName(QStringLiteral("DocType")).SetAsString(QStringLiteral("01"));
    form->DocTypeChanged();
    dm.cdsItem.First();
    EXPECT_EQ(L(dm, "ToFTCode"), QStringLiteral("01"));
    EXPECT_EQ(L(dm, "ToWHCode"), QStringLiteral("null"));
    dm.cdsItem.SetRecNo(2);
    EXPECT_EQ(L(dm, "ToFTCode"), QStringLiteral("01"));
    EXPECT_EQ(L(dm, "ToWHCode"), QStringLiteral("W2")) << "a line of the source plant keeps its warehouse";
    EXPECT_FALSE(form->tvItem->ColumnByFieldName(QStringLiteral("ToFTCode"))->Visible());
    // The type list never offers "02".
    EXPECT_FALSE(dm.cdsDocType.Locate(QStringLiteral("DocType"), Variant(QStringLiteral("02"))));

    // The approving save's flags: hooks on; batch and serial records out of
    // the source only when the stock moves; MFtTag from the lines.
    dm.cdsEntry.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
    dm.cdsEntry.FieldByName(QStringLiteral("MFtTag")).SetAsBoolean(true);
    for (const bool immediate : {false, true}) {
        SCOPED_TRACE(immediate);
        EntryData::EnsureEdit(dm.cdsEntry);
        dm.cdsEntry.FieldByName(QStringLiteral("ImmStocks")).SetAsBoolean(immediate);
        dm.cdsEntryBeforeApplyUpdates();
        EXPECT_TRUE(dm.UseDocHooks);
        EXPECT_EQ(dm.WriteBatchSerial, immediate);
        EXPECT_EQ(dm.Bearing, immediate ? QStringLiteral("D") : QStringLiteral("-"));
        EXPECT_FALSE(dm.cdsEntry.FieldByName(QStringLiteral("MFtTag")).AsBoolean());
    }
}

// A transfer inside plant 01 (W1 to W2) moves quantity and value and is not
// posted; the form's checks come first.
TEST_P(InvMovement, ASamePlantTransferIsNotPosted)
{
    QString failure;
    QStringList posted;
    InstallPostingStandIn(failure, posted, "DocEntry");
    Relogin();
    auto form = NewTransfer("01");
    TInvMovementDM& dm = form->DM();
    {
        Warnings w;
        EXPECT_FALSE(form->ValidateInput());
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:没有输入凭证行。")});
    }
    stockissuetest::TypeLine(dm, "A001", "6");
    dm.cdsItem.First();
    dm.TakeTargetWarehouse(QStringLiteral("W2"), QStringLiteral("成品库"));
    QStringList texts;
    ASSERT_TRUE(Approve(*form, texts)) << dm.MessageText().toStdString() << texts.join(u'\n').toStdString();
    EXPECT_EQ(Value("SELECT CASE WHEN MFtTag = 1 THEN 'Y' ELSE 'N' END FROM T0350300"), QStringLiteral("N"));
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"), QStringLiteral("54"));
    // W2's new row keeps the plant's unit (boxes of 12).
    EXPECT_EQ(Value("SELECT InvUM FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'"), QStringLiteral("BOX"));
    EXPECT_EQ(Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'"), QStringLiteral("0.5"));
    EXPECT_EQ(Value("SELECT InvAvgValue FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W2'"), QStringLiteral("60"));
    EXPECT_TRUE(posted.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Backends, InvMovement, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
