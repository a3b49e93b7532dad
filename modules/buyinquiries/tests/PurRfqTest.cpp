// The request for quotation (3305) on a logged-in shell of the in-process
// server, both backends: the defaults of a new request; the import of
// open requisition lines as one table (price from PurPrice or Price,
// delivery days, whole packs); the form's validity checks; the supplier
// sources written only by the approving save, for a user with no right on
// the source providers; the condition form shows its layout.

#include "documents/purchase/PurRequisitionPicker.h"
#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/PurchaseTakeOver.h"
#include "documents/tests/TestPurchase.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyinquiries/PurRfqCForm.h"
#include "modules/buyinquiries/PurRfqDM.h"
#include "modules/buyinquiries/PurRfqRForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::ClientDataSet;
using platform::Variant;

class PurRfq : public purtest::PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        GrantFullRight(3305, QStringLiteral("询价"));
        Relogin();
        // M001 is bought in packs of 4.
        Execute(QStringLiteral("UPDATE T0101011 SET PurPackUM = 'BOX', PurPackUMQty = 4 WHERE PurPartID = 1"));
        Execute(QStringLiteral("INSERT INTO T0100045 (UMCode, UMName, UMCase) VALUES ('BOX', '箱', 'Q')"));
        Execute(QStringLiteral("INSERT INTO T0100046 (ALTID, PartID, UMCode, UMName, UMCase, Mole, Denom, BaseUM, BaCase, Gene) "
                               "VALUES (1, 1, 'PC', '个', 'Q', 1, 1, 'PC', 'Q', 1), (2, 1, 'BOX', '箱', 'Q', 1, 4, 'PC', 'Q', 4)"));
        const QDate today = QXDllExport::GetSysDate().Date();
        Execute(QStringLiteral("INSERT INTO T0330800 (DocEntry, DocNum, DocDate, DocStatus, FTCode) VALUES "
                               "(80, 'PR80', '2026-02-01', 'AC', '01')"));
        Execute(QStringLiteral(
                    "INSERT INTO T0330820 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, OpenQty, "
                    "PurPrice, Price, DemDate, PurDate, SupplierID, SuppCode, FTCode, ItStatus) VALUES "
                    "(80, 1, 1, 1, 'M001', '钢板', 'PC', '个', 10, 10, 0, 8, '%1', '2026-02-01', 5, 'S01', '01', 'N'), "
                    "(80, 2, 2, 2, 'M002', '钢管', 'PC', '个', 4, 4, 10, 11, '%2', '2026-02-02', 5, 'S01', '01', 'Y'), "
                    "(80, 3, 3, 3, 'M003', '角钢', 'PC', '个', 2, 2, 0, 3, '%2', '2026-02-02', 5, 'S01', '01', 'C'), "
                    "(80, 4, 4, 3, 'M003', '角钢', 'PC', '个', 2, 2, 0, 3, '%2', '2026-02-02', 6, 'S02', '01', 'N')")
                    .arg(today.addDays(-3).toString(Qt::ISODate), today.addDays(5).toString(Qt::ISODate)));
    }
    // The import with the supplier's rows (all preselected), or none.
    static bool Import(TPurRfqDM& dm, bool selectRows = true)
    {
        tallytest::ModalSteps steps{{QStringLiteral("SelReqitForm"), [selectRows](QDialog& d) {
                                         auto& picker = static_cast<TSelReqitForm&>(d);
                                         if (!selectRows)
                                             picker.tvData->ClearSelection();
                                         picker.Choose();
                                     }}};
        billtest::Warnings w;
        const bool taken = dm.ImportDemand();
        EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'|').toStdString();
        return taken;
    }
};

TEST_P(PurRfq, NewRequestDefaults)
{
    TPurRfqDM dm;
    dm.NewDocument();
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "ToSource"), QStringLiteral("1"));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "TrnsTag"), QStringLiteral("N"));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "ValidFrom"), billtest::FieldText(dm.cdsEntry, "DocDate"));
}

// The supplier's open lines ("N"/"Y") of the plant: PurPrice 0 takes the
// row's Price (8.00), PurPrice 10 wins over Price 11; a past demand gives
// 1 delivery day, one in five days 5; 10 pieces in packs of 4 are 3 packs.
// The import replaces a typed line; nothing selected keeps the lines.
TEST_P(PurRfq, ImportTakesPricesDaysAndPacks)
{
    TPurRfqDM dm;
    dm.NewDocument();
    purtest::ChooseSupplier(dm);
    dm.ItemChosen(3);
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_FALSE(Import(dm, false));
    EXPECT_EQ(Lines(dm, {"PartCode"}), QStringLiteral("M003"));
    ASSERT_TRUE(Import(dm));
    EXPECT_EQ(Lines(dm, {"PartCode", "Qty", "OpenQty", "Price", "FixPrice", "DlvDays", "PackQty", "ItTotalFC", "BaseEntry"})
                  .toStdString(),
              "M001|10|10|8|8|1|3|80|;M002|4|4|10|10|5|4|40|");
}

// The form: without ValidFrom the save stops on the logistics page, without
// ValidTo in the header; no value or tax date is asked. A draft save leaves
// the supplier sources; the approving save of a user with no right on the
// source providers writes them (the existing row of M001 updated, M002's
// added) and stores UpdOpening "N". The condition form shows its layout.
TEST_P(PurRfq, FormChecksValidityAndTheApprovalWritesTheSources)
{
    Execute(QStringLiteral("INSERT INTO T0360010 (SourceID, SupplierID, PartID, PartIndex, Price, Qty) VALUES (1, 5, 1, 0, 7, 1)"));
    auto form = purtest::NewForm<TPurRfqCForm>();
    TPurRfqDM& dm = form->DM();
    {
        // "导入需求" asks for the plant first, then for the supplier, and
        // opens no picker.
        billtest::Warnings w;
        SetHeader(dm, "FTCode", Variant());
        form->ImportDemand();
        dm.PlantChanged(QStringLiteral("01"));
        SetHeader(dm, "DocSuppName", Variant());
        form->ImportDemand();
        EXPECT_EQ(w.texts, (QStringList{QStringLiteral("information:请选择场所！"), QStringLiteral("information:请选择供应商！")}));
        EXPECT_EQ(dm.LineCount(), 0);
    }
    purtest::ChooseSupplier(dm);
    ASSERT_TRUE(Import(dm));
    // A withdrawn line reads "已撤销", the others by their state.
    dm.cdsItem.SetRecNo(1);
    platform::Field& status = dm.cdsItem.FieldByName(QStringLiteral("ItStatus"));
    const QString kept = status.AsString();
    for (const auto& [code, text] : {std::pair{"A", u"已撤销"}, std::pair{"Y", u"已执行"}}) {
        PartLineRules::EnsureEdit(dm.cdsItem);
        status.SetAsString(QLatin1String(code));
        EXPECT_EQ(status.DisplayText(), QString::fromUtf16(text));
    }
    status.SetAsString(kept);
    dm.cdsItem.Post();
    formtest::ShowAndRender(*form, QStringLiteral("pur_rfq_form.png"));
    for (const auto& [f, v] : {std::pair{"POCode", Variant(QStringLiteral("P1"))}, std::pair{"BuyerID", Variant(1)},
                               std::pair{"PayTermText", Variant(QStringLiteral("30天"))},
                               std::pair{"TrnspCode", Variant(QStringLiteral("T1"))},
                               std::pair{"DocType", Variant(QStringLiteral("01"))}, std::pair{"DueDate", Variant()},
                               std::pair{"TaxDate", Variant()}, std::pair{"ValidFrom", Variant()}})
        SetHeader(dm, f, v);
    const auto firstWarning = [&form] { return purtest::FirstSaveWarning(*form); };
    EXPECT_EQ(firstWarning(), QStringLiteral("warning:需要输入生效日期。"));
    EXPECT_EQ(form->pcPage->currentWidget(), form->tsLogistics);
    SetHeader(dm, "ValidFrom", Variant(QStringLiteral("2026-03-01")));
    EXPECT_EQ(firstWarning(), QStringLiteral("warning:需要输入有效日期。"));
    SetHeader(dm, "ValidTo", Variant(QStringLiteral("2026-06-30")));
    ASSERT_EQ(firstWarning(), QString());
    ASSERT_GT(dm.CurrentEntry(), 0);
    EXPECT_FALSE(dm.UseServerHooks);
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT COUNT(*) FROM T0360010")).ToInt(), 1);
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT Price FROM T0360010 WHERE SourceID = 1")).ToDouble(), 7.0);

    const int entry = dm.CurrentEntry();
    billtest::Warnings w;
    purtest::AuditAnsweringYes(*form, w);
    ASSERT_EQ(BillEntry::Stored(QStringLiteral("SELECT DocStatus FROM T0330500 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"))
        << w.texts.join(u'|').toStdString();
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT UpdOpening FROM T0330500 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("N"));
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT COUNT(*) FROM T0360010 WHERE SupplierID = 5")).ToInt(), 2);
    const auto source = [this](int part, const char* column) {
        return BillEntry::Stored(
            QStringLiteral("SELECT %1 FROM T0360010 WHERE SupplierID = 5 AND PartID = %2").arg(QLatin1String(column)).arg(part));
    };
    EXPECT_EQ(source(1, "Price").ToDouble(), 8.0);
    EXPECT_EQ(source(1, "Qty").ToDouble(), 10.0);
    EXPECT_EQ(source(1, "FixLead").ToInt(), 1);
    EXPECT_EQ(source(2, "Price").ToDouble(), 10.0);
    EXPECT_EQ(source(2, "FixLead").ToInt(), 5);
    EXPECT_TRUE(source(2, "ValidTo").ToString().startsWith(QStringLiteral("2026-06-30")));
    EXPECT_TRUE(source(2, "ValidFrom").ToString().startsWith(QStringLiteral("2026-03-01")));
    EXPECT_TRUE(source(2, "Source").ToBool());
    EXPECT_FALSE(form->btnInpourDemand->isEnabled());

    std::unique_ptr<TPurRfqRForm> conditions(TQXCustomForm::Create<TPurRfqRForm>());
    bool canShow = true;
    conditions->PrepareModule(canShow);
    formtest::ShowAndRender(*conditions, QStringLiteral("pur_rfq_conditions.png"));
    EXPECT_EQ(conditions->GetTitle(), QStringLiteral("依据需求量创建询价单"));
    EXPECT_EQ(conditions->findChildren<QRadioButton*>().size(), 3);
    EXPECT_EQ(conditions->findChildren<QCheckBox*>().size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Backends, PurRfq, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
