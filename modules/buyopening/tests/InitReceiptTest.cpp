// The opening open receipt (3312) on a logged-in shell of the in-process
// server, both backends: a new document's defaults whatever the purchase
// option ImmStocks; the form's approval (OpenDlvBalance := NetTotal once,
// the lines open, the supplier's DlvBalance, no stock, no inventory,
// batch or serial record); the approved document offered to the invoice's
// and the return's receipt pickers; cancel, restore and close changing
// nothing.

#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/PostingStandIn.h"
#include "documents/tests/PurchaseTakeOver.h"
#include "documents/tests/TestPurchase.h"
#include "documents/entry/SourcePickers.h"
#include "documents/purchase/PurSources.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/buyopening/InitReceiptCForm.h"
#include "modules/buyopening/InitReceiptDM.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QCheckBox>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::ClientDataSet;
using platform::Variant;

// The invoice's and the return's document pickers.
class InvoicePicker : public TSelRefDocForm {
public:
    explicit InvoicePicker(QWidget* parent = nullptr) : TSelRefDocForm(PurSources::Invoice(), parent) {}
};
class ReturnPicker : public TSelRefDocForm {
public:
    explicit ReturnPicker(QWidget* parent = nullptr) : TSelRefDocForm(PurSources::Return(), parent) {}
};

class InitReceipt : public purtest::TakeOverFixture {
protected:
    void SetUp() override
    {
        if (!SetUpMember(TInitReceiptDM::ObjType, QStringLiteral("以往未清收货")))
            return;
        // M001 is kept in stock: 50 on hand in W1; batch-managed.
        Execute(QStringLiteral("UPDATE T0101010 SET StockMag = 1, IsBatch = 1 WHERE PartID = 1"));
        Execute(QStringLiteral("INSERT INTO T0101013 (InvPartID, InvFTCode, InvWHCode, InvUM, InvCurr) VALUES (1, '01', 'W1', 'PC', 50)"));
        SetImmStocksOption(true);
    }
    static void SetImmStocksOption(bool on)
    {
        ClientDataSet& options = *QXDllExport::InitPurValueData;
        options.Edit();
        options.FieldByName(QStringLiteral("ImmStocks")).SetAsBoolean(on);
        options.Post();
    }
    static void AddLine(TInitReceiptDM& dm, int partID, const char* qty, const char* price)
    {
        dm.cdsItem.SetRecNo(dm.LineCount() + 1);
        dm.ItemChosen(partID);
        QString text;
        bool error = false;
        Variant q{QString::fromUtf8(qty)};
        dm.QtyChanged(q, text, error);
        Variant p{QString::fromUtf8(price)};
        dm.PriceChanged(p, text, error);
        PartLineRules::EnsureEdit(dm.cdsItem);
        dm.cdsItem.FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W1"));
        dm.cdsItem.Post();
    }
    static void FillHeader(TInitReceiptDM& dm)
    {
        for (const auto& [field, value] : std::initializer_list<std::pair<const char*, Variant>>{
                 {"DocType", Variant(QStringLiteral("01"))},       {"POCode", Variant(QStringLiteral("P1"))},
                 {"BuyerID", Variant(1)},                          {"DueDate", Variant(QStringLiteral("2026-03-30"))},
                 {"TaxDate", Variant(QStringLiteral("2026-03-01"))}, {"PayTermText", Variant(QStringLiteral("30天"))},
                 {"TrnspCode", Variant(QStringLiteral("T1"))}})
            SetHeader(dm, field, value);
    }
    QString Number(const QString& sql) { return QString::number(BillEntry::Stored(sql).ToString().toDouble()); }
};

TEST_P(InitReceipt, NewDocumentMovesNoStockWhateverTheOption)
{
    for (const bool imm : {false, true}) {
        SetImmStocksOption(imm);
        TInitReceiptDM dm;
        dm.NewDocument();
        const ClientDataSet& e = dm.cdsEntry;
        QStringList got;
        for (const char* f : {"ObjType", "WHOpening", "OutOpening", "UpdOpening", "OpenDlvBalance"})
            got << billtest::FieldText(e, f);
        EXPECT_EQ(got.join(u' '), QStringLiteral("3312 0 0 0 0"));
        EXPECT_FALSE(e.FieldByName(QStringLiteral("ImmStocks")).AsBoolean());
    }
}

// The form's draft keeps OpenDlvBalance 0; its approval sets it to
// NetTotal once on the server, opens the lines and raises the supplier's
// DlvBalance; no stock moves, no inventory, batch or serial record is
// written and no take-over command is there. The approved document is
// offered by the invoice's and the return's receipt pickers. Cancel,
// restore and close leave it as it is.
TEST_P(InitReceipt, ApprovalOpensTheValueOnceMovesNothingAndIsOfferedToInvoicesAndReturns)
{
    auto form = purtest::NewForm<TInitReceiptCForm>();
    TInitReceiptDM& dm = form->DM();
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("btnPending")), nullptr);
    EXPECT_EQ(form->findChild<QWidget*>(QStringLiteral("btnCopy")), nullptr);
    purtest::ChooseSupplier(dm);
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "JrnlMemo").left(9), QStringLiteral("以往未清收货 - "));
    AddLine(dm, 1, "10", "8");
    FillHeader(dm);
    formtest::ShowAndRender(*form, QStringLiteral("init_receipt_form.png"));
    const QString saved = purtest::FirstSaveWarning(*form);
    ASSERT_GT(dm.CurrentEntry(), 0) << saved.toStdString();
    const int entry = dm.CurrentEntry();
    const auto stored = [&](const char* sql) { return Number(QString::fromUtf8(sql).arg(entry)); };
    EXPECT_EQ(stored("SELECT OpenDlvBalance FROM T0330200 WHERE DocEntry = %1"), QStringLiteral("0"));
    const QString netTotal = stored("SELECT NetTotal FROM T0330200 WHERE DocEntry = %1");
    ASSERT_EQ(netTotal, QStringLiteral("80"));

    billtest::Warnings w;
    purtest::AuditAnsweringYes(*form, w);
    ASSERT_EQ(dm.DocState(), 3) << w.texts.join(u'|').toStdString();
    const struct {
        const char* sql;
        const char* expected;
    } checks[] = {
        {"SELECT OpenDlvBalance FROM T0330200 WHERE DocEntry = %1", "80"},
        {"SELECT ObjType FROM T0330200 WHERE DocEntry = %1", "3312"},
        {"SELECT OpenQty FROM T0330220 WHERE DocEntry = %1", "10"},
        {"SELECT DlvBalance FROM T0103010 WHERE SupplierID = 5 AND %1 > 0", "80"},
        {"SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND %1 > 0", "50"},
        {"SELECT COUNT(*) FROM T0101058 WHERE DocEntry = %1", "0"},
        {"SELECT COUNT(*) FROM T0101070 WHERE EntryID = %1", "0"},
        {"SELECT COUNT(*) FROM T0101075 WHERE EntryID = %1", "0"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(stored(c.sql), QLatin1String(c.expected)) << c.sql;
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "OpenDlvBalance"), QStringLiteral("80"));
    form->UpdateState();
    EXPECT_FALSE(form->ckInvoStatus->isChecked());

    // Offered where receipts are: the invoice's and the return's pickers.
    std::unique_ptr<TSelRefDocForm> pickers[] = {std::unique_ptr<TSelRefDocForm>(TQXCustomForm::Create<InvoicePicker>()),
                                                 std::unique_ptr<TSelRefDocForm>(TQXCustomForm::Create<ReturnPicker>())};
    for (auto& picker : pickers) {
        picker->SetFixedWhere(QStringLiteral("SupplierID = 5 AND FTCode = '01'"));
        EXPECT_EQ(Offered(*picker, 0, false), billtest::FieldText(dm.cdsEntry, "DocNum")) << picker->Kind().docPickerProvider.toStdString();
    }

    // Cancel, restore and close change nothing.
    dm.CancelDocument();
    dm.RestoreDocument();
    dm.CloseDocument();
    EXPECT_EQ(BillEntry::Stored(QStringLiteral("SELECT DocStatus FROM T0330200 WHERE DocEntry = %1").arg(entry)).ToString(),
              QStringLiteral("AC"));
    EXPECT_EQ(billtest::FieldText(dm.cdsEntry, "DocStatus"), QStringLiteral("AC"));
}

INSTANTIATE_TEST_SUITE_P(Backends, InitReceipt, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
