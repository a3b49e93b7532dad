// The requisition's forms on a logged-in shell of the in-process server
// (both backends): the plug-in's registration, the entry form's header
// check and sourcing buttons, the demand picker (at most 200, earliest
// first, all selected) pulled into the lines, the quotation picker (valid
// quotations until "显示失效货源记录"), the sourcing browse's list and the
// confirmation dialog (missing fields in order, office → first buyer, a
// quotation's lead time, a read-only dialog, the stored line and the row
// shown without a reload). Pictures go to $TALLY_RENDER_DIR.

#include "controls/widgets/QXCtrls.h"
#include "documents/tests/EntryFormSteps.h"
#include "documents/tests/TestPurchase.h"
#include "framework/QXDllExport.h"
#include "modules/buyneeds/PurReqokMForm.h"
#include "modules/buyneeds/PurRequestCForm.h"
#include "modules/buyneeds/PurRequestDM.h"
#include "modules/buyneeds/PurRequestPickers.h"
#include "modules/buyneeds/PurRequestSForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridView.h"
#include "testing/ModalSteps.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QBrush>
#include <QCheckBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using platform::ClientDataSet;
using platform::Variant;

class ReqForms : public purtest::PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        auto& set = env->server.Set(QStringLiteral("demo"));
        set.Execute(QStringLiteral("DELETE FROM T0010021 WHERE UserGroup = ? AND ObjType IN (3308, 3371)"),
                    {Variant(tallytest::PluginFixture::UserGroup)});
        for (int type : {3308, 3371})
            set.Execute(QStringLiteral("INSERT INTO T0010021 (UserGroup, ObjType, ObjName, RightValue) VALUES (?, ?, 'r', 1)"),
                        {Variant(tallytest::PluginFixture::UserGroup), Variant(type)});
        Execute(QStringLiteral("INSERT INTO T0100015 (FTCode, FTName) VALUES ('01', '总厂')"));
        Execute(QStringLiteral("INSERT INTO T0100020 (DeptID, DeptCode, DeptName, FTCode) VALUES (3, 'D1', '采购部', '01')"));
        Execute(QStringLiteral("INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID, FTCode) VALUES "
                               "(8, 'E1', '王五', 3, '01'), (9, 'E2', '李四', 3, '01')"));
        Execute(QStringLiteral("INSERT INTO T0103020 (POCode, POName) VALUES ('P1', '一部')"));
        Execute(QStringLiteral("INSERT INTO T0103021 (BuyerID, POCode) VALUES (9, 'P1')"));
        // Quotations of item 1: S01 valid (lead 10 days), S02 expired.
        Execute(QStringLiteral("INSERT INTO T0360010 (SourceID, SupplierID, PartID, Price, Source, FixLead, VarLead, AskDate) "
                               "VALUES (1, 5, 1, 7.5, 1, 10, 0, '2026-01-01'), (2, 6, 1, 6, 0, 3, 0, '2026-01-02')"));
        Relogin();
        env->shell->ReopenListDataSet(QStringLiteral("CDS_Plant"));
        UseTwoDecimals();
    }
    void AddDemand(int id, int partID, const char* date, const char* status = "N")
    {
        Execute(QStringLiteral("INSERT INTO T0712020 (DemID, PartID, PartCode, ItDesc, UMCode, UMName, FTCode, ToCase, ItStatus, "
                               "DemQty, OpenQty, DemDate, PlanBegin) VALUES (%1, %2, 'M00%2', '需求%1', 'PC', '个', '01', 'P', "
                               "'%4', 5, 5, '%3', '%3')")
                    .arg(id)
                    .arg(partID)
                    .arg(QLatin1String(date), QLatin1String(status)));
    }
    // A stored requisition 20 of header state `doc` with one line per
    // (state, open quantity, supplier) entry.
    void AddRequisition(int entry, const char* doc, std::initializer_list<std::tuple<const char*, int, int>> lines)
    {
        Execute(QStringLiteral("INSERT INTO T0330800 (DocEntry, ObjType, DocNum, DocDate, DocStatus, FTCode, DeptID, ProposerID) "
                               "VALUES (%1, 3308, 'PR%1', '2026-03-01', '%2', '01', 3, 8)")
                    .arg(entry)
                    .arg(QLatin1String(doc)));
        int it = 0;
        for (const auto& [state, open, supplier] : lines) {
            ++it;
            Execute(QStringLiteral("INSERT INTO T0330820 (DocEntry, DocIt, ItNum, PartID, PartCode, ItDesc, UMCode, UMName, Qty, "
                                   "OpenQty, Price, ItStatus, FTCode, DemDate, SupplierID) VALUES (%1, %2, %2, 1, 'M001', '钢板', "
                                   "'PC', '个', 4, %3, 8, '%4', '01', '2026-03-20', %5)")
                        .arg(entry)
                        .arg(it)
                        .arg(open)
                        .arg(QLatin1String(state))
                        .arg(supplier == 0 ? QStringLiteral("NULL") : QString::number(supplier)));
        }
    }
    std::unique_ptr<TPurRequestCForm> NewForm()
    {
        std::unique_ptr<TPurRequestCForm> form(TQXCustomForm::Create<TPurRequestCForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        form->SetModuleParams(QStringLiteral("C"), QString(), Variant());
        return form;
    }
    std::unique_ptr<TPurRequestSForm> Browse()
    {
        std::unique_ptr<TPurRequestSForm> form(TQXCustomForm::Create<TPurRequestSForm>());
        bool canShow = true;
        form->PrepareModule(canShow);
        return form;
    }
    static QStringList Column(ClientDataSet& ds, const char* field)
    {
        QStringList values;
        for (ds.First(); !ds.Eof(); ds.Next())
            values << ds.FieldByName(QLatin1String(field)).AsString();
        return values;
    }
};

// The header check in order (department, requester, plant, lines), each
// focusing its editor; the sourcing buttons follow the edit mode.
TEST_P(ReqForms, HeaderCheckOrderAndSourcingButtons)
{
    auto form = NewForm();
    TPurRequestDM& dm = form->DM();
    formtest::ShowAndRender(*form, QStringLiteral("pur_request_form.png"));
    EXPECT_EQ(form->GetTitle(), QStringLiteral("采购申请"));
    EXPECT_TRUE(form->sbPullMrp->isEnabled());
    EXPECT_TRUE(form->sbSource->isEnabled());
    const auto set = [&dm](const char* field, const Variant& value) {
        if (dm.cdsEntry.State() == platform::dsBrowse)
            dm.cdsEntry.Edit();
        dm.cdsEntry.FieldByName(QLatin1String(field)).SetValue(value);
    };
    set("DeptID", Variant::Null());
    set("ProposerID", Variant::Null());
    set("FTCode", Variant::Null());
    const struct {
        const char* field;
        Variant value;
        QWidget* editor;
        QString text;
    } steps[] = {{"DeptID", Variant(3), form->edDept, QStringLiteral("warning:需要选择清购部门。")},
                 {"ProposerID", Variant(8), form->edProposer, QStringLiteral("warning:需要选择请购人。")},
                 {"FTCode", Variant(QStringLiteral("01")), form->edFTCode, QStringLiteral("warning:需要选择需求场所。")},
                 {nullptr, Variant(), form->tvItem, QStringLiteral("information:凭证没有输入存货行。")}};
    for (const auto& step : steps) {
        billtest::Warnings w;
        w.Answer({1});
        EXPECT_FALSE(form->ValidateInput());
        EXPECT_EQ(w.texts.value(0), step.text);
        QWidget* focused = form->focusWidget();
        EXPECT_TRUE(focused && (focused == step.editor || step.editor->isAncestorOf(focused))) << step.text.toStdString();
        if (step.field)
            set(step.field, step.value);
    }
    form->SetEditMode(TQXCustomForm::emBrowse);
    form->UpdateState();
    EXPECT_FALSE(form->sbPullMrp->isEnabled());
    EXPECT_FALSE(form->sbSource->isEnabled());
    EXPECT_FALSE(form->sbHisPrice->isEnabled());
}

// A new header takes the first plant and the user's department and
// employee (the session's DEPTID and EMPID) and opens the plant's
// department and warehouse lists and the department's employees with
// them: department and requester show by name with no plant or
// department chosen, and the requester list holds the department's staff.
TEST_P(ReqForms, NewHeaderOpensThePlantAndDepartmentLists)
{
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0010010 SET EmpID = 8 WHERE UserID = 't-1'"));
    Relogin();
    env->shell->ReopenListDataSet(QStringLiteral("CDS_Plant"));
    auto form = NewForm();
    TPurRequestDM& dm = form->DM();
    formtest::ShowAndRender(*form, QStringLiteral("pur_request_new_header.png"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("FTCode")).AsString(), QStringLiteral("01"));
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("DeptID")).AsInteger(), 3);
    EXPECT_EQ(dm.cdsEntry.FieldByName(QStringLiteral("ProposerID")).AsInteger(), 8);
    EXPECT_EQ(form->edDept->DisplayText(), QStringLiteral("采购部"));
    EXPECT_EQ(form->edProposer->DisplayText(), QStringLiteral("E1 王五"));
    EXPECT_EQ(Column(dm.cdsDept, "DeptID"), QStringList{"3"});
    EXPECT_EQ(Column(dm.cdsEmp, "EmpID"), (QStringList{"8", "9"}));
    EXPECT_EQ(Column(dm.cdsWH, "WHCode"), QStringList{"W1"});
}

// "选择待购建议": the picker lists the plant's open purchase demand (not
// "0"/"A"/"C", not for making), at most 200, earliest first, all selected;
// OK replaces the lines by them. OK on an empty list cancels.
TEST_P(ReqForms, DemandPickerReplacesTheLines)
{
    for (int id = 1; id <= 203; ++id)
        AddDemand(id, 1 + id % 3, id <= 3 ? "2026-03-01" : "2026-04-01");
    AddDemand(300, 1, "2026-01-01", "C");
    Execute(QStringLiteral("UPDATE T0712020 SET ToCase = 'M' WHERE DemID = 2"));
    auto form = NewForm();
    TPurRequestDM& dm = form->DM();
    QStringList listed;
    int selected = 0;
    tallytest::ModalSteps steps{{QStringLiteral("SelMRPForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelMRPForm&>(d);
                                     listed = Column(*picker.cdsData, "DemID");
                                     selected = picker.SelectedDemands().size();
                                     picker.tvData->clearSelection();
                                     picker.tvData->selectRow(0);
                                     picker.Choose();
                                 }}};
    form->PullDemand();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(listed.size(), 200);
    // The two earliest (the same date) by item code: M001, M002.
    EXPECT_EQ(listed.mid(0, 2), (QStringList{"3", "1"}));
    EXPECT_FALSE(listed.contains(QStringLiteral("300")));
    EXPECT_EQ(selected, 200);
    ASSERT_EQ(dm.LineCount(), 1);
    dm.cdsItem.First();
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("BaseIt")).AsInteger(), 3);
    EXPECT_TRUE(dm.cdsItem.FieldByName(QStringLiteral("FromMRP")).AsBoolean());

    Execute(QStringLiteral("DELETE FROM T0712020"));
    tallytest::ModalSteps empty{{QStringLiteral("SelMRPForm"), [](QDialog& d) { static_cast<TSelMRPForm&>(d).Choose(); }}};
    form->PullDemand();
    EXPECT_TRUE(empty.Finished());
    EXPECT_EQ(dm.LineCount(), 1);
}

// "选择货源": valid quotations only until "显示失效货源记录"; the choice
// prices the line (7.5 x 4 = 30) with its supplier.
TEST_P(ReqForms, QuotationPickerShowsValidSourcesFirst)
{
    AddDemand(1, 1, "2026-03-20");
    auto form = NewForm();
    TPurRequestDM& dm = form->DM();
    tallytest::ModalSteps pull{{QStringLiteral("SelMRPForm"), [](QDialog& d) { static_cast<TSelMRPForm&>(d).Choose(); }}};
    form->PullDemand();
    ASSERT_EQ(dm.LineCount(), 1);
    QStringList valid, all;
    tallytest::ModalSteps steps{{QStringLiteral("SelPartSorceForm"), [&](QDialog& d) {
                                     auto& picker = static_cast<TSelPartSorceForm&>(d);
                                     valid = Column(*picker.cdsData, "SuppCode");
                                     picker.ckStop->click();
                                     all = Column(*picker.cdsData, "SuppCode");
                                     picker.cdsData->First();
                                     picker.Choose();
                                 }}};
    dm.cdsItem.First();
    dm.PickItemSource();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(valid, QStringList{"S01"});
    EXPECT_EQ(all, (QStringList{"S01", "S02"}));
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("SuppCode")).AsString(), QStringLiteral("S01"));
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("ItTotal")).AsString(), QStringLiteral("37.5"));
}

// The browse lists the open lines of approved requisitions without a
// supplier; "显示全部待购申请" adds those with one. Drafts, "C", "A" and
// lines without an open quantity never show.
TEST_P(ReqForms, BrowseListsOpenLinesOfApprovedRequisitions)
{
    AddRequisition(20, "AC", {{"N", 4, 0}, {"Y", 2, 5}, {"C", 0, 0}, {"A", 4, 0}, {"N", 0, 0}});
    AddRequisition(21, "0", {{"0", 4, 0}});
    auto form = Browse();
    formtest::ShowAndRender(*form, QStringLiteral("pur_request_browse.png"));
    EXPECT_EQ(Column(*form->cdsData, "DocIt"), QStringList{"1"});
    form->cbAll->click();
    EXPECT_EQ(Column(*form->cdsData, "DocIt"), (QStringList{"1", "2"}));
    EXPECT_TRUE(form->Button("sbEdit")->isEnabled());
}

// The confirmation: the line's plant shown by name; each missing field
// refused in order with nothing sent; the office proposes its first buyer and a cleared office clears
// it; a quotation double-click sets the price and PurDate ten days before
// the demand date; "确认" stores the sourcing and the browse row shows it.
TEST_P(ReqForms, ConfirmationChecksProposesAndStores)
{
    AddRequisition(20, "AC", {{"N", 4, 0}});
    auto browse = Browse();
    ASSERT_EQ(browse->cdsData->RecordCount(), 1);
    QStringList texts;
    QString plant, purDate, buyerAfterOffice, buyerCleared;
    tallytest::ModalSteps steps{{QStringLiteral("PurReqokMForm"), [&](QDialog& d) {
                                     auto& dialog = static_cast<TPurReqokMForm&>(d);
                                     formtest::ShowAndRender(dialog, QStringLiteral("pur_reqok_dialog.png"));
                                     plant = dialog.edFTCode->DisplayText();
                                     ClientDataSet& line = *dialog.cdsData;
                                     const auto put = [&line](const char* field, const Variant& value) {
                                         if (line.State() == platform::dsBrowse)
                                             line.Edit();
                                         line.FieldByName(QLatin1String(field)).SetValue(value);
                                     };
                                     const auto confirm = [&] {
                                         try {
                                             dialog.Confirm();
                                         } catch (const std::exception& e) {
                                             texts << QString::fromUtf8(e.what());
                                         }
                                     };
                                     try {
                                         confirm();
                                         dialog.cdsSource->First();
                                         dialog.SourceChosen();
                                         purDate = line.FieldByName(QStringLiteral("PurDate")).AsDateTime().Date().toString(Qt::ISODate);
                                         put("PurDate", Variant::Null());
                                         confirm();
                                         dialog.SourceChosen();
                                         put("PurPrice", Variant::Null());
                                         confirm();
                                         dialog.PurPriceEntered(QStringLiteral("7"));
                                         confirm();
                                         put("POCode", Variant(QStringLiteral("P1")));
                                         dialog.OfficeChanged();
                                         buyerAfterOffice = line.FieldByName(QStringLiteral("BuyerID")).AsString();
                                         put("POCode", Variant::Null());
                                         dialog.OfficeChanged();
                                         buyerCleared = line.FieldByName(QStringLiteral("BuyerID")).AsString();
                                         put("POCode", Variant(QStringLiteral("P1")));
                                         put("BuyerID", Variant::Null());
                                         confirm();
                                         dialog.OfficeChanged();
                                     } catch (const std::exception& e) {
                                         ADD_FAILURE() << e.what();
                                     }
                                     billtest::Warnings w;
                                     w.Answer({1});
                                     dialog.Confirm();
                                     texts << w.texts;
                                 }}};
    browse->EditRow();
    ASSERT_TRUE(steps.Finished());
    EXPECT_EQ(texts, (QStringList{"必须选择存货供应商。", "必须输入建购日期。", "必须输入确认单价。", "必须选择采购部门。",
                                  "必须选择采购员。"}));
    EXPECT_EQ(plant, QStringLiteral("总厂"));
    EXPECT_EQ(purDate, QStringLiteral("2026-03-10"));
    EXPECT_EQ(buyerAfterOffice, QStringLiteral("9"));
    EXPECT_EQ(buyerCleared, QString());
    EXPECT_EQ(Stored(QStringLiteral("SELECT SupplierID FROM T0330820 WHERE DocEntry = 20")).ToInt(), 5);
    EXPECT_EQ(Stored(QStringLiteral("SELECT BuyerID FROM T0330820 WHERE DocEntry = 20")).ToInt(), 9);
    EXPECT_EQ(Stored(QStringLiteral("SELECT PurItTotal FROM T0330820 WHERE DocEntry = 20")).ToDouble(), 28);
    ClientDataSet& row = *browse->cdsData;
    EXPECT_EQ(row.FieldByName(QStringLiteral("SuppCode")).AsString(), QStringLiteral("S01"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("Buyer")).AsString(), QStringLiteral("李四"));
    EXPECT_EQ(row.FieldByName(QStringLiteral("PurPrice")).AsFloat(), 7);
}

// A read-only dialog (read-only right on 3371: level 3) ignores the
// double-clicks, its "确认" only closes, and nothing is stored.
TEST_P(ReqForms, ReadOnlyDialogIgnoresDoubleClicks)
{
    AddRequisition(20, "AC", {{"N", 4, 0}});
    env->server.Set(QStringLiteral("demo"))
        .Execute(QStringLiteral("UPDATE T0010021 SET RightValue = 2 WHERE UserGroup = ? AND ObjType = 3371"),
                 {Variant(tallytest::PluginFixture::UserGroup)});
    Relogin();
    auto browse = Browse();
    EXPECT_EQ(browse->Level(), 3);
    EXPECT_FALSE(browse->Button("sbEdit")->isEnabled());
    QString price, supplier;
    tallytest::ModalSteps steps{{QStringLiteral("PurReqokMForm"), [&](QDialog& d) {
                                     auto& dialog = static_cast<TPurReqokMForm&>(d);
                                     dialog.cdsSource->First();
                                     dialog.SourceChosen();
                                     dialog.cdsHPrice->First();
                                     dialog.HistoryChosen();
                                     dialog.PickSupplier();
                                     price = dialog.cdsData->FieldByName(QStringLiteral("PurPrice")).AsString();
                                     supplier = dialog.cdsData->FieldByName(QStringLiteral("SuppCode")).AsString();
                                     dialog.Confirm();
                                 }}};
    browse->EditRow();
    ASSERT_TRUE(steps.Finished());
    EXPECT_TRUE(browse->Dialog()->IsReadOnly());
    EXPECT_EQ(price, QString());
    EXPECT_EQ(supplier, QString());
    EXPECT_TRUE(Stored(QStringLiteral("SELECT SupplierID FROM T0330820 WHERE DocEntry = 20")).IsNull());
}

// A stored requisition opened by the browse's "查阅" parameters shows its
// department and requester by name, each line state as text and the
// requested quantity's look by what is still open.
TEST_P(ReqForms, OpenedRequisitionShowsStatesAndQuantityLooks)
{
    AddRequisition(20, "AC", {{"N", 4, 0}, {"Y", 2, 0}, {"C", 0, 0}});
    std::unique_ptr<TPurRequestCForm> form(TQXCustomForm::Create<TPurRequestCForm>());
    bool canShow = true;
    form->PrepareModule(canShow);
    form->SetModuleParams(QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(20));
    TPurRequestDM& dm = form->DM();
    ASSERT_EQ(dm.LineCount(), 3);
    EXPECT_EQ(form->edDept->DisplayText(), QStringLiteral("采购部"));
    EXPECT_EQ(form->edProposer->DisplayText(), QStringLiteral("E1 王五"));
    QStringList states;
    QList<int> looks;
    for (int row = 0; row < 3; ++row) {
        dm.cdsItem.SetRecNo(row + 1);
        states << dm.cdsItem.FieldByName(QStringLiteral("ItStatus")).DisplayText();
        looks << TPurRequestCForm::QtyState(dm.cdsItem, row);
    }
    EXPECT_EQ(states, (QStringList{"未执行", "已执行", "已完成"}));
    EXPECT_EQ(looks, (QList<int>{0, 1, 2}));
    // The grid draws the requested quantity in those looks: the normal
    // text colour, blue while part is open, grey when none is; the open
    // quantity beside it keeps the normal colour.
    QAbstractItemModel* model = form->tvItem->model();
    const auto columnOf = [model](const QString& caption) {
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == caption)
                return c;
        return -1;
    };
    const int qtyColumn = columnOf(QStringLiteral("请购数量"));
    const int openColumn = columnOf(QStringLiteral("未清数量"));
    ASSERT_GE(qtyColumn, 0);
    ASSERT_GE(openColumn, 0);
    const auto colour = [model](int row, int column) {
        return model->data(model->index(row, column), Qt::ForegroundRole).value<QBrush>().color();
    };
    const QColor blue(0, 0, 192), grey(128, 128, 128);
    EXPECT_NE(colour(0, qtyColumn), blue);
    EXPECT_NE(colour(0, qtyColumn), grey);
    EXPECT_EQ(colour(1, qtyColumn), blue);
    EXPECT_EQ(colour(2, qtyColumn), grey);
    EXPECT_NE(colour(1, openColumn), blue);
    EXPECT_NE(colour(2, openColumn), grey);
    formtest::ShowAndRender(*form, QStringLiteral("pur_request_quantity_looks.png"));
    EXPECT_EQ(TPurRequestCForm::LineStateText(QStringLiteral("Q")), QStringLiteral("Q"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ReqForms, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
