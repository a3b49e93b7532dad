// The opening open delivery (8112) on a logged-in shell of the in-process
// server, on both backends: the form opened by its module code SPID (its
// defaults, toolbar, columns and progress box), the required fields, the
// module's own rows apart from the deliveries', the approval (the open
// amount set once by the server, no stock, inventory, batch or serial
// record, no voucher; the customer's open deliveries count it), cancel,
// restore and close changing nothing on the client and refused on the
// server, and the unit change of a line's waiting quantity.

#include "documents/tests/TestSales.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "modules/salesopening/InitDeliveryCForm.h"
#include "modules/salesopening/InitDeliveryDM.h"
#include "modules/salesopening/InitDeliveryFindForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <QDir>
#include <gtest/gtest.h>

namespace {
using salestest::ChooseCustomer;

using platform::ClientDataSet;
using platform::Variant;

class InitDelivery : public salestest::PostingSalesFixture {
protected:
    void SetUp() override
    {
        PostingSalesFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        env->GrantRight(TInitDeliveryDM::ObjType, 1);
        // Item 2 is kept in stock: 100 on hand in W1.
        Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1 WHERE PartID = 2"));
        Execute(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr) VALUES (2, '01', 'W1', 'PC', 100)"));
        env->modules << tallytest::ModuleRow{QStringLiteral("SPID"), QStringLiteral("salesopening.dll"),
                                             QStringLiteral("TInitDeliveryCForm")};
        Relogin();
        // Goods leave stock at approval by the sales option; an opening
        // delivery has ImmStocks on all the same and still moves nothing.
        SetSalOption("ImmStocks", Variant(false));
    }
    static std::unique_ptr<TInitDeliveryCForm> NewForm() { return NewEntryForm<TInitDeliveryCForm>(); }
    static QString Header(TInitDeliveryDM& dm, const char* field) { return billtest::FieldText(dm.cdsEntry, field); }
    // A line of `qty` of the item at `price`.
    static void AddLine(TInitDeliveryDM& dm, int partID, const char* qty, const char* price)
    {
        dm.cdsItem.SetRecNo(dm.LineCount() + 1);
        dm.AddItemLine(partID);
        QString text;
        bool error = false;
        Variant q{QString::fromUtf8(qty)};
        dm.QtyChanged(q, text, error);
        Variant p{QString::fromUtf8(price)};
        dm.PriceChanged(p, text, error);
    }
    void SaveAndApprove(TInitDeliveryCForm& form)
    {
        TInitDeliveryDM& dm = form.DM();
        FillRequiredHeader(dm);
        {
            billtest::Warnings w;
            form.Save();
            ASSERT_GT(dm.CurrentEntry(), 0) << w.texts.join(u'|').toStdString() << dm.ValidationText.toStdString();
        }
        billtest::Warnings w;
        w.Answer({1});
        form.Audit();
        ASSERT_EQ(dm.DocState(), 3) << w.texts.join(u'|').toStdString();
    }
    QString StoredText(const QString& sql) { return QString::number(Stored(sql).ToString().toDouble()); }
};

// SPID opens the plug-in's form on a new document: ImmStocks on (the sales
// option off), the progress flags "0", no instalments, no open amount; the
// invoicing box unchecked "完成开票" and following UpdOpening; no take-over
// buttons; the open amount read only; the line columns with the invoiced
// and returned quantities and without the waiting, issued and wasted ones.
TEST_P(InitDelivery, NewDocumentOpenedBySPID)
{
    const int handle = env->Open(QStringLiteral("SPID"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(handle, 0);
    auto* form = static_cast<TInitDeliveryCForm*>(env->Form(handle));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->metaObject()->className(), QByteArray("TInitDeliveryCForm"));
    EXPECT_EQ(form->GetTitle(), QStringLiteral("以往未清发货"));
    TInitDeliveryDM& dm = form->DM();
    ASSERT_EQ(dm.DocState(), 1);
    for (const auto& [field, value] : {std::pair{"ImmStocks", "1"}, std::pair{"UpdOpening", "0"}, std::pair{"WHOpening", "0"},
                                       std::pair{"IntoOpening", "0"}, std::pair{"Instalment", "0"},
                                       std::pair{"OpenDlvBalance", "0"}, std::pair{"DocStatus", "CG"}})
        EXPECT_EQ(Header(dm, field), QLatin1String(value)) << field;
    EXPECT_FALSE(form->ckInvoStatus->isChecked());
    EXPECT_EQ(form->ckInvoStatus->text(), QStringLiteral("完成开票"));
    for (const auto& [state, checked, caption] : {std::tuple{"Y", true, "部分开票"}, std::tuple{"C", true, "完成开票"},
                                                  std::tuple{"N", false, "完成开票"}}) {
        dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QStringLiteral("UpdOpening")).SetAsString(QLatin1String(state));
        form->UpdateState();
        EXPECT_EQ(form->ckInvoStatus->isChecked(), checked) << state;
        EXPECT_EQ(form->ckInvoStatus->text(), QString::fromUtf8(caption)) << state;
    }
    for (const char* absent : {"btnWaitDoc", "btnCopy", "btnProductionIntake", "btnMEnter", "ckImmStocks", "ckWHOpening"})
        EXPECT_FALSE(form->findChild<QWidget*>(QLatin1String(absent))) << absent;
    for (const char* present : {"sbListForDept", "sbListForSO", "btnMPrice", "btnInsertRow", "btnCustImport"})
        EXPECT_TRUE(form->findChild<QWidget*>(QLatin1String(present))) << present;
    EXPECT_TRUE(form->edOpenDlvBalance->ReadOnly());
    EXPECT_FALSE(form->edCDocBalance->isVisibleTo(form));
    for (const char* column : {"InvoiceQty", "ReturnQty", "OpenQty", "BatchNo", "SerialEnd"})
        EXPECT_TRUE(form->tvItem->ColumnByFieldName(QLatin1String(column))) << column;
    for (const char* column : {"WaitQty", "ToStocks", "WastageQty", "InfPrice", "FeePrice"})
        EXPECT_FALSE(form->tvItem->ColumnByFieldName(QLatin1String(column))) << column;
    billtest::Warnings w;
    w.Answer({7});
    EXPECT_EQ(env->Library(QStringLiteral("SPID")).Plugin().CloseForm(handle), 0);
}

// The frame's required fields in order without value or tax dates (the
// sales organisation hidden, so an empty one passes), then a line: "凭证没有
// 输入存货行。".
TEST_P(InitDelivery, RequiredFields)
{
    auto form = NewForm();
    salestest::RequiredFieldsCheck check(*form, salestest::CommonRequiredCases(*form));
    check.EachLeftEmptyInTurn();
    check.FillAll();
    form->DM().cdsEntry.FieldByName(QStringLiteral("OGCode")).Clear();
    EXPECT_EQ(check.Refusal(), QStringLiteral("information:凭证没有输入存货行。"));
}

// Approving a document of net total 1 000 (200 × 5, 13% tax): the server's
// mark sets OpenDlvBalance to the net total in the same save; no stock
// leaves, no inventory, batch or serial record is written, nothing is
// posted (StopAutoPost off); the lines start. A later save of the approved
// document leaves the open amount as it is (here lowered as an invoice
// would). The customer's open deliveries count it.
TEST_P(InitDelivery, ApprovalSetsTheOpenAmountOnceAndMovesNothing)
{
    // StopAutoPost is off in the account set (its default).
    const auto dlvBalance = [] {
        ClientDataSet list;
        list.SetRemoteServer(QXDllExport::AppServer);
        list.SetProviderName(QStringLiteral("QX_DMCustomer"));
        list.SetCommandText(QStringLiteral("WHERE CustomerID = 9"));
        list.Open();
        return PartLineRules::Value(list, "DlvBalance");
    };
    const platform::Decimal before = dlvBalance();
    auto form = NewForm();
    TInitDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    AddLine(dm, 2, "200", "5");
    ASSERT_EQ(Header(dm, "NetTotal"), QStringLiteral("1000"));
    ASSERT_NO_FATAL_FAILURE(SaveAndApprove(*form));
    const int entry = dm.CurrentEntry();
    const auto stored = [&](const char* sql) { return StoredText(QString::fromUtf8(sql).arg(entry)); };
    const struct {
        const char* sql;
        const char* expected;
    } checks[] = {
        {"SELECT OpenDlvBalance FROM T0810200 WHERE DocEntry = %1", "1000"},
        {"SELECT ObjType FROM T0810200 WHERE DocEntry = %1", "8112"},
        {"SELECT COALESCE(JrnlID, 0) FROM T0810200 WHERE DocEntry = %1", "0"},
        {"SELECT InvCurr FROM T0101013 WHERE InvPartID = 2", "100"},
        {"SELECT COUNT(*) FROM T0101058 WHERE DocEntry = %1", "0"},
        {"SELECT COUNT(*) FROM T0101070 WHERE EntryID = %1", "0"},
        {"SELECT COUNT(*) FROM T0101075 WHERE EntryID = %1", "0"},
        {"SELECT COUNT(*) FROM T0810220 WHERE DocEntry = %1 AND ItStatus = 'N'", "1"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(stored(c.sql), QLatin1String(c.expected)) << c.sql;
    EXPECT_EQ(Header(dm, "OpenDlvBalance"), QStringLiteral("1000"));
    EXPECT_TRUE(seen.isEmpty()) << seen.join(u'|').toStdString();
    EXPECT_EQ(dlvBalance(), before + platform::Decimal::FromInteger(1000));

    Execute(QStringLiteral("UPDATE T0810200 SET OpenDlvBalance = 400 WHERE DocEntry = %1").arg(entry));
    dm.OpenDocument(entry);
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("期初"));
    {
        billtest::Warnings w;
        form->Save();
        EXPECT_EQ(stored("SELECT COUNT(*) FROM T0810200 WHERE DocEntry = %1 AND Remark = '期初'"), QStringLiteral("1"))
            << w.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(stored("SELECT OpenDlvBalance FROM T0810200 WHERE DocEntry = %1"), QStringLiteral("400"));
    form->grab().save(QDir::current().filePath(QStringLiteral("InitDeliveryCForm.png")));
}

// Cancel, restore and close do nothing: the approved document stays as it
// is. A crafted header delta cancelling it is refused by the server.
TEST_P(InitDelivery, StateCommandsChangeNothing)
{
    auto form = NewForm();
    TInitDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    AddLine(dm, 3, "4", "2");
    ASSERT_NO_FATAL_FAILURE(SaveAndApprove(*form));
    const int entry = dm.CurrentEntry();
    {
        billtest::Warnings w;
        dm.CancelDocument();
        dm.RestoreDocument();
        dm.CloseDocument();
        EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'|').toStdString();
    }
    EXPECT_EQ(Header(dm, "DocStatus"), QStringLiteral("AC"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810200 WHERE DocEntry = %1").arg(entry)).ToString(), QStringLiteral("AC"));

    ClientDataSet header;
    header.SetRemoteServer(QXDllExport::AppServer);
    header.SetProviderName(QStringLiteral("QX_SALDocDelivery"));
    header.SetCommandText(QStringLiteral("WHERE DocEntry = %1").arg(entry));
    header.Open();
    header.Edit();
    header.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("CA"));
    header.FieldByName(QStringLiteral("StatusDesc")).SetAsString(QStringLiteral("作废"));
    header.Post();
    QString refusal;
    try {
        header.ApplyUpdates(0);
    } catch (const platform::Error& e) {
        refusal = e.Message();
    }
    EXPECT_EQ(refusal, QStringLiteral("此类凭证不可以作废。"));
    EXPECT_EQ(Stored(QStringLiteral("SELECT DocStatus FROM T0810200 WHERE DocEntry = %1").arg(entry)).ToString(), QStringLiteral("AC"));
}

// The module's rows are its own: with a delivery (8102) stored beside two
// opening deliveries, the navigation and the finder see the 8112 rows only.
TEST_P(InitDelivery, NavigationAndFinderKeepToTheType)
{
    Execute(QStringLiteral(
        "INSERT INTO T0810200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, CustomerID, CustCode, DocCustName, DocCur) "
        "VALUES (61, 8112, 'QD61', '2026-03-01', 'CG', '草稿', 9, 'C01', '华东贸易', 'RMB'), "
        "(62, 8102, 'SD62', '2026-03-02', 'CG', '草稿', 9, 'C01', '华东贸易', 'RMB'), "
        "(63, 8112, 'QD63', '2026-03-03', 'CG', '草稿', 9, 'C01', '华东贸易', 'RMB')"));
    auto form = NewForm();
    TInitDeliveryDM& dm = form->DM();
    dm.cdsEntry.Cancel();
    QStringList visited;
    dm.FirstDocument();
    visited << Header(dm, "DocNum");
    dm.NextDocument();
    visited << Header(dm, "DocNum");
    dm.NextDocument();
    visited << Header(dm, "DocNum");
    EXPECT_EQ(visited, (QStringList{"QD61", "QD63", "QD63"}));

    QStringList listed;
    {
        tallytest::ModalSteps steps{{QStringLiteral("InitDeliveryFindForm"), [&listed](QDialog& d) {
                                         auto& finder = static_cast<TKeyFindForm&>(d);
                                         ClientDataSet& rows = *finder.cdsData;
                                         for (rows.First(); !rows.Eof(); rows.Next())
                                             listed << rows.FieldByName(QStringLiteral("DocNum")).AsString();
                                         finder.reject();
                                     }}};
        dm.FindDocument();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(listed, (QStringList{"QD63", "QD61"}));
}

// A line's waiting quantity follows a unit change: 120 pieces become 12
// boxes of 10; picking the same unit again leaves it; a line waiting for
// nothing stays at 0.
TEST_P(InitDelivery, UnitChangeConvertsTheWaitingQuantity)
{
    auto form = NewForm();
    TInitDeliveryDM& dm = form->DM();
    ChooseCustomer(dm);
    AddLine(dm, 1, "120", "1");
    AddLine(dm, 1, "30", "1");
    ASSERT_EQ(dm.LineCount(), 2);
    ClientDataSet& line = dm.cdsItem;
    line.SetRecNo(1);
    PartLineRules::EnsureEdit(line);
    line.FieldByName(QStringLiteral("WaitQty")).SetAsFloat(120);
    line.Post();
    const auto pick = [&](int row, const char* unit) {
        line.SetRecNo(row);
        tallytest::ModalSteps steps{{QStringLiteral("SelPartUnitForm"), [unit](QDialog& d) {
                                         auto& picker = static_cast<TSelPartUnitForm&>(d);
                                         ASSERT_TRUE(picker.cdsData->Locate(QStringLiteral("UMCode"), Variant(QLatin1String(unit))));
                                         picker.Choose();
                                     }}};
        dm.ChangeLineUnit();
        EXPECT_TRUE(steps.Finished());
        if (line.State() != platform::dsBrowse)
            line.Post();
        line.SetRecNo(row);
        return billtest::FieldText(line, "UMCode") + u' ' + billtest::FieldText(line, "WaitQty");
    };
    EXPECT_EQ(pick(1, "BOX"), QStringLiteral("BOX 12"));
    EXPECT_EQ(pick(1, "BOX"), QStringLiteral("BOX 12"));
    EXPECT_EQ(pick(2, "BOX"), QStringLiteral("BOX "));
}

INSTANTIATE_TEST_SUITE_P(Backends, InitDelivery, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
