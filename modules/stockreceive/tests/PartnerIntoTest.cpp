// The stock receipts from suppliers and customers on a logged-in shell of
// the in-process server, on both backends: picking the open quantities of
// the supplier's purchase receipts of the header's plant (references,
// remark), the approving save booking the lines in and lowering the
// sources, the copy mode, the line conditions and quantity columns of the
// source kinds, the header checks, and the module codes of the plug-in
// opening their forms.

#include "client/FormHandles.h"
#include "client/IQXChildForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/ModuleOpenSteps.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/stockissue/tests/StockFormTest.h"
#include "modules/stockreceive/InvPartnerIntoDM.h"
#include "modules/stockreceive/InvPartnerIntoMForm.h"
#include "modules/stockreceive/SelRefForms.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QCheckBox>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace billtest;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class PartnerInto : public stockissuetest::StockFormTest {
protected:
    void AddData(tallytest::AccountSetDb& db) override
    {
        Grant(db, {3511, 3512, 3513}, "bill", 1);
        // A read level on the purchase documents the supplier receipts pick from.
        Grant(db, {3302, 3303, 3301}, "source", 2);
        // Supplier 5's purchase receipts 1 and 2 of plant 01 (lines at W1
        // and W2, one wholly in stock), and receipt 3 of plant 02.
        for (const char* sql : {
                 "INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, StatusDesc, SupplierID, SuppCode, "
                 "DocSuppName, FTCode, WHOpening, UpdOpening, DocCur) VALUES "
                 "(1, 3302, 'PR01', '2026-03-01', 'AC', '正文', 5, 'S05', '华北钢材', '01', 'N', 'N', 'RMB'), "
                 "(2, 3302, 'PR02', '2026-03-02', 'AC', '正文', 5, 'S05', '华北钢材', '01', 'Y', 'N', 'RMB'), "
                 "(3, 3302, 'PR03', '2026-03-02', 'AC', '正文', 5, 'S05', '华北钢材', '02', 'N', 'N', 'RMB')",
                 "INSERT INTO T0330220 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, FTCode, WHCode, UMCode, UMName, "
                 "Qty, OpenQty, OpenWH, ItCur, ExchRate) VALUES "
                 "(1, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 10, 10, 7, 'RMB', 1), "
                 "(2, 1, 1, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 5, 5, 5, 'RMB', 1), "
                 "(2, 2, 2, 3, 'A003', '垫片', '01', 'W2', 'PC', '个', 4, 4, 4, 'RMB', 1), "
                 "(2, 3, 3, 3, 'A003', '垫片', '01', 'W1', 'PC', '个', 6, 6, 0, 'RMB', 1), "
                 "(3, 1, 1, 3, 'A003', '垫片', '02', 'W1', 'PC', '个', 8, 8, 8, 'RMB', 1)"})
            db.Execute(QString::fromUtf8(sql));
    }
    void AfterLogin() override { UseTwoDecimals(); }
    std::unique_ptr<TInvSuppIntoMForm> NewSupplierForm() { return NewPartnerBill<TInvSuppIntoMForm>(5, "S05", "华北钢材"); }
    // Runs the source picking: every listed document (or the first), then
    // every listed line; `listed` gets the documents' numbers and the lines'
    // numbers and quantities.
    bool Pick(TInvPartnerDM& dm, bool copyMode, QStringList* listed = nullptr, bool firstOnly = false)
    {
        return PickSources(dm, copyMode, listed, listed, firstOnly);
    }
};

// Pick mode: the supplier's receipts still to go into stock of the
// header's plant (not PR03 of plant 02), their lines at the header's
// warehouse with something still to put in; each line takes OpenWH and
// the reference to its source line, the remark names the documents. The
// draft saves without the hooks (the sources stay); the approval books
// the 12 pieces into W1 and lowers the receipts' OpenWH and flags.
TEST_P(PartnerInto, PickingTakesOpenWHAndApprovalBooksItIn)
{
    auto form = NewSupplierForm();
    TInvPartnerDM& dm = form->DM();
    QStringList listed;
    ASSERT_TRUE(Pick(dm, false, &listed));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("PR01"), QStringLiteral("PR02"), QStringLiteral("PR01/7"),
                                   QStringLiteral("PR02/5")}));
    ASSERT_EQ(dm.LineCount(), 2);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("7"));
    EXPECT_EQ(Line(dm, 1, "WaitQty"), QStringLiteral("7"));
    EXPECT_EQ(Line(dm, 1, "BaseType"), QStringLiteral("3302"));
    EXPECT_EQ(Line(dm, 1, "BaseRef"), QStringLiteral("PR01-1"));
    dm.cdsItem.SetRecNo(1);
    EXPECT_FALSE(dm.cdsItem.FieldByName(QStringLiteral("PreInvoice")).AsBoolean());
    EXPECT_EQ(Line(dm, 2, "Qty"), QStringLiteral("5"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QStringLiteral("基于 采购收货 PR01, PR02, "));
    EXPECT_EQ(dm.Bearing, QStringLiteral("A"));

    ASSERT_TRUE(dm.SaveBill()) << dm.MessageText().toStdString();
    EXPECT_FALSE(dm.UseDocHooks);
    EXPECT_EQ(Stored(QStringLiteral("SELECT OpenWH FROM T0330220 WHERE DocEntry = 1 AND DocIt = 1")).ToString(),
              QStringLiteral("7"));
    Warnings answers;
    answers.Answer({1});
    dm.AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_FALSE(dm.WriteBatchSerial);
    const struct {
        const char* sql;
        const char* expected;
    } checks[] = {
        {"SELECT OpenWH FROM T0330220 WHERE DocEntry = 1 AND DocIt = 1", "0"},
        {"SELECT OpenWH FROM T0330220 WHERE DocEntry = 2 AND DocIt = 1", "0"},
        {"SELECT OpenWH FROM T0330220 WHERE DocEntry = 2 AND DocIt = 2", "4"},
        {"SELECT WHOpening FROM T0330200 WHERE DocEntry = 1", "C"},
        {"SELECT WHOpening FROM T0330200 WHERE DocEntry = 2", "Y"},
        {"SELECT InvCurr FROM T0101013 WHERE InvPartID = 3 AND InvWHCode = 'W1'", "42"},
        {"SELECT COUNT(*) FROM T0351200 WHERE StockTag = 1", "1"},
    };
    for (const auto& c : checks)
        EXPECT_EQ(Stored(QString::fromUtf8(c.sql)).ToString(), QLatin1String(c.expected)) << c.sql;
}

// Copy mode: any non-draft receipt of the plant, the full quantity, no
// references and the remark cleared.
TEST_P(PartnerInto, CopyModeTakesFullQuantitiesWithoutReferences)
{
    auto form = NewSupplierForm();
    TInvPartnerDM& dm = form->DM();
    dm.cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("旧备注"));
    QStringList listed;
    ASSERT_TRUE(Pick(dm, true, &listed, true));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("PR01"), QStringLiteral("PR02"), QStringLiteral("PR01/10")}));
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(Line(dm, 1, "Qty"), QStringLiteral("10"));
    EXPECT_EQ(Line(dm, 1, "OpenQty"), QStringLiteral("10"));
    for (const char* field : {"WaitQty", "BaseEntry", "BaseRef", "BaseIt", "BaseType", "OrdEntry"})
        EXPECT_EQ(Line(dm, 1, field), QStringLiteral("null")) << field;
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("Remark")).AsString(), QString());
}

// The line conditions and quantities of the source kinds: the supplier's
// lines carry no plant (it limits the documents), orders take the
// warehouse as a filter and only lines not shipped to a customer; the
// customer's lines carry the plant except those of its stock issues,
// refund bills by OpenQty-OpenOut. The quantity each source gives in pick
// mode: OpenWH of receipts, invoices, returns and credit notes, OpenQty of
// pre-invoices, orders, refund bills and stock issues, OReturnQty of sales
// invoices.
TEST_P(PartnerInto, LineConditionsAndQuantitiesOfTheSourceKinds)
{
    auto form = NewSupplierForm();
    TInvPartnerDM& dm = form->DM();
    dm.cdsEntry.FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W'1"));
    const PartnerStockKind& supplier = PartnerIntoKinds::Supplier();
    const PartnerStockKind& customer = PartnerIntoKinds::Customer();
    const QString chosen = QStringLiteral(" DocEntry IN (1) ");
    const struct {
        const SourceKind& kind;
        bool copy;
        const char* expected;
    } cases[] = {
        {supplier.kinds[0], false, " DocEntry IN (1)  AND WHCode = 'W''1' AND OpenWH <> 0"},
        {supplier.kinds[2], false, " DocEntry IN (1)  AND WHCode = 'W''1' AND OpenQty <> 0"},
        {supplier.kinds[3], false, " DocEntry IN (1)  AND OpenQty <> 0 AND ToCustomer = 0"},
        {supplier.kinds[0], true, " DocEntry IN (1) "},
        {customer.kinds[1], false, " DocEntry IN (1)  AND FTCode = '01'  AND WHCode = 'W''1' AND OpenWH <> 0"},
        {customer.kinds[2], false, " DocEntry IN (1)  AND FTCode = '01'  AND WHCode = 'W''1' AND (OpenQty-OpenOut) <> 0"},
        {customer.kinds[3], false, " DocEntry IN (1)  AND FTCode = '01'  AND OReturnQty <> 0"},
        {customer.kinds[4], false, " DocEntry IN (1)  AND WHCode = 'W''1' AND OpenQty <> 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dm.LineCondition(chosen, c.kind, c.copy), QString::fromUtf8(c.expected)) << c.kind.radio.toStdString();
    EXPECT_TRUE(supplier.plantInDocCondition);
    EXPECT_FALSE(customer.plantInDocCondition);

    const struct {
        const PartnerStockKind& record;
        int kind;
        int sourceType;
        const char* column;
    } columns[] = {
        {supplier, 0, 3302, "OpenWH"},     {supplier, 1, 3303, "OpenWH"},  {supplier, 2, 3303, "OpenQty"},
        {supplier, 3, 3301, "OpenQty"},    {supplier, 4, 3523, "OpenQty"}, {customer, 0, 8104, "OpenWH"},
        {customer, 1, 8107, "OpenWH"},     {customer, 2, 8107, "OpenQty"}, {customer, 3, 8103, "OReturnQty"},
        {customer, 4, 3522, "OpenQty"},
    };
    for (const auto& c : columns)
        EXPECT_EQ(c.record.OpenColumnOf(c.sourceType, c.record.kinds[c.kind]), QLatin1String(c.column))
            << c.record.objType << " " << c.sourceType;
    EXPECT_TRUE(supplier.kinds[2].preInvoice);
    EXPECT_TRUE(customer.kinds[2].preInvoice);
}

// The header checks in their order (plant, partner, warehouse, number,
// date, lines) and the pick command's own checks.
TEST_P(PartnerInto, MissingHeaderFieldsStopPickingAndSaving)
{
    auto form = NewSupplierForm();
    ClientDataSet& e = form->DM().cdsEntry;
    Warnings warnings;
    e.FieldByName(QStringLiteral("WHCode")).Clear();
    form->SelectSources(false);
    e.FieldByName(QStringLiteral("SuppCode")).Clear();
    form->SelectSources(true);
    EXPECT_FALSE(form->ValidateInput());
    e.FieldByName(QStringLiteral("SuppCode")).SetAsString(QStringLiteral("S05"));
    EXPECT_FALSE(form->ValidateInput());
    e.FieldByName(QStringLiteral("WHCode")).SetAsString(QStringLiteral("W1"));
    EXPECT_FALSE(form->ValidateInput());
    EXPECT_EQ(warnings.texts, (QStringList{QStringLiteral("information:请选择仓库！"), QStringLiteral("information:请选择供应商！"),
                                           QStringLiteral("information:没有选择供应商。"),
                                           QStringLiteral("information:没有选择仓库。"),
                                           QStringLiteral("information:没有输入凭证行。")}));
}

// The plug-in registers its forms in the order WHII, WHIS, WHIC, and the
// module codes of the module table open them.
TEST_P(PartnerInto, ModuleCodesOpenTheirForms)
{
    ASSERT_TRUE(QXDllExport::PluginObject);
    EXPECT_EQ(QXDllExport::PluginObject->FormClassNames(),
              (QStringList{QStringLiteral("TINVINTOMFORM"), QStringLiteral("TINVSUPPINTOMFORM"),
                           QStringLiteral("TINVCUSTINTOMFORM")}));
    billtest::RegisterModules(*env, QStringLiteral("WHERE DllFile = 'stockreceive.dll'"));
    const struct {
        const char* code;
        const char* className;
        const char* title;
    } forms[] = {{"WHIS", "TInvSuppIntoMForm", "采购入仓"}, {"WHIC", "TInvCustIntoMForm", "销售入仓单"}};
    const int other = env->Open(QStringLiteral("WHII"), 0, QStringLiteral("C"), QString(), Variant());
    ASSERT_GT(other, 0);
    EXPECT_EQ(env->Form(other)->metaObject()->className(), QByteArray("TInvIntoMForm"));
    EXPECT_EQ(env->Library(QStringLiteral("WHII")).Plugin().CloseForm(other), 0);
    for (const auto& f : forms) {
        const int handle = env->Open(QLatin1String(f.code), 0, QStringLiteral("C"), QString(), Variant());
        ASSERT_GT(handle, 0) << f.code;
        QWidget* widget = env->Form(handle);
        ASSERT_TRUE(widget);
        EXPECT_EQ(widget->metaObject()->className(), QByteArray(f.className));
        auto* form = static_cast<TInvPartnerMForm*>(widget);
        EXPECT_EQ(form->btnSelDlvPart->Caption(), QStringLiteral("选择待入仓"));
        EXPECT_EQ(form->DM().Bearing, QStringLiteral("A"));
        EXPECT_EQ(env->Library(QLatin1String(f.code)).Plugin().CloseForm(handle), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PartnerInto, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
