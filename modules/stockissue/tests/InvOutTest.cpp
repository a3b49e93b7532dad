// The other stock issue on a logged-in shell of the in-process server, on
// both backends: the entry form's cost boxes, memo rule, header check and
// toolbar lists, the find dialog's search, and, through the form's save and
// approval, the stock that leaves warehouse and plant, the archive record,
// the stock control refusal and the hand-over to posting; the shell opening
// the module WHOI from the module table.

#include "client/DocPosting.h"
#include "client/FormHandles.h"
#include "client/IQXChildForm.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/ModuleOpenSteps.h"
#include "documents/tests/PostingStandIn.h"
#include "framework/QXDllExport.h"
#include "platform/remote/ServerConnection.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/stockissue/InvOutDM.h"
#include "documents/stock/InvFindForm.h"
#include "modules/stockissue/InvOutMForm.h"
#include "modules/stockissue/tests/OtherStockFormTest.h"
#include "controls/widgets/QXCtrls.h"
#include "platform/core/Errors.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/GridView.h"

#include <QItemSelectionModel>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>
#include <QTest>
#include <QApplication>
#include <gtest/gtest.h>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

using namespace billtest;
using stockissuetest::TypeLine;
using platform::ClientDataSet;
using platform::Variant;

namespace {

class InvOut : public stockissuetest::OtherStockFormTest {
protected:
    void AddData(tallytest::AccountSetDb&) override {}
    // A form with a new bill, as the shell opens it.
    std::unique_ptr<TInvOutMForm> NewForm() { return NewBill<TInvOutMForm>(); }
    bool Flag(const TInvOutDM& dm, const char* field) const
    {
        return dm.cdsEntry.FieldByName(QLatin1String(field)).AsBoolean();
    }
    // Warehouse W1 and plant 01 figures of item 1: pieces and boxes.
    std::pair<QString, QString> Item1Stock()
    {
        return {Value("SELECT InvCurr FROM T0101013 WHERE InvPartID = 1 AND InvWHCode = 'W1'"),
                Value("SELECT FTCurr FROM T0101015 WHERE FTPartID = 1 AND FTFTCode = '01'")};
    }
};

// The new bill's defaults, and the cost boxes: shown only with automatic
// posting and CostCalCase "A"; checking one clears the other and hides
// price and amount, which come back when neither is checked.
TEST_P(InvOut, NewBillDefaultsAndTheCostBoxes)
{
    struct Case {
        bool stop;
        const char* costCase;
        bool shown;
    };
    for (const Case& c : {Case{false, "A", true}, Case{true, "A", false}, Case{false, "B", false}}) {
        SCOPED_TRACE(std::string(c.costCase) + (c.stop ? " stop" : " post"));
        SetPosting(c.stop, c.costCase);
        auto form = NewForm();
        TInvOutDM& dm = form->DM();
        EXPECT_EQ(form->CostTagsShown(), c.shown);
        EXPECT_EQ(!form->ckFreeTag->isHidden(), c.shown);
        EXPECT_EQ(!form->ckFactCostTag->isHidden(), c.shown);
        EXPECT_EQ(form->GetTitle(), QStringLiteral("内部出库单"));
        EXPECT_EQ(dm.Bearing, QStringLiteral("D"));
        EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("其他出库"));
        EXPECT_EQ(Header(dm, "PriceList"), QStringLiteral("A"));
        EXPECT_EQ(form->edPriceList->DisplayText(), QStringLiteral("库存均价"));
        EXPECT_EQ(Flag(dm, "FreeTag"), false);
        EXPECT_EQ(Header(dm, "WHCode"), QStringLiteral("W1"));
        EXPECT_EQ(form->edWH->DisplayText(), QStringLiteral("原料库"));
        EXPECT_EQ(form->edCustos->DisplayText(), QStringLiteral("李四"));
        const platform::ui::GridColumn* price = form->tvItem->ColumnByFieldName(QStringLiteral("Price"));
        const platform::ui::GridColumn* total = form->tvItem->ColumnByFieldName(QStringLiteral("ItTotal"));
        EXPECT_TRUE(price->Visible());
        EXPECT_TRUE(total->Visible());
        if (!c.shown)
            continue;
        form->ckFreeTag->click();
        EXPECT_EQ(Flag(dm, "FreeTag"), true);
        EXPECT_FALSE(price->Visible());
        EXPECT_FALSE(total->Visible());
        form->ckFactCostTag->click();
        EXPECT_EQ(Flag(dm, "FactCostTag"), true);
        EXPECT_EQ(Flag(dm, "FreeTag"), false);
        EXPECT_FALSE(price->Visible());
        form->ckFactCostTag->click();
        EXPECT_EQ(Flag(dm, "FactCostTag"), false);
        EXPECT_TRUE(price->Visible());
        EXPECT_TRUE(total->Visible());
    }
}

// The header lists name what the bill holds (the shell's plants, the line
// display mode 1 of a user without saved layouts); the line grid shows the
// set's custom properties and factors only as far as the set uses them.
TEST_P(InvOut, HeaderListsAndTheSetsColumns)
{
    ClientDataSet& init = *QXDllExport::SysInitInfoData;
    init.Edit();
    init.FieldByName(QStringLiteral("PartPropCount")).SetAsInteger(2);
    init.FieldByName(QStringLiteral("PartFactorCount")).SetAsInteger(1);
    init.Post();
    auto form = NewForm();
    EXPECT_EQ(form->edFTCode->DisplayText(), QStringLiteral("总厂"));
    EXPECT_EQ(form->edItShowOnly->DisplayText(), QStringLiteral("默认"));
    EXPECT_EQ(QXFrame::Tag(form->tvItem), 1);
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        const auto shown = [&](const QString& field) { return form->tvItem->ColumnByFieldName(field)->Visible(); };
        EXPECT_EQ(shown(QStringLiteral("DefProp%1").arg(n)), n < 2);
        EXPECT_EQ(shown(QStringLiteral("Factor%1").arg(n)), n < 1);
    }
    // The summary grid shows the same columns.
    EXPECT_TRUE(form->tvSum->ColumnByFieldName(QStringLiteral("DefProp1"))->Visible());
    EXPECT_FALSE(form->tvSum->ColumnByFieldName(QStringLiteral("DefProp2"))->Visible());
    // The set's captions of its properties.
    EXPECT_EQ(form->tvItem->ColumnByFieldName(QStringLiteral("DefProp1"))->Caption(), QStringLiteral("属性 1"));
    // An issue's quantity is what leaves the warehouse.
    EXPECT_EQ(form->tvItem->ColumnByFieldName(QStringLiteral("Qty"))->Caption(), QStringLiteral("出库数量"));
    EXPECT_TRUE(form->tvItem->ColumnByFieldName(QStringLiteral("ItNum"))->Visible());
}

// The line grid's focus: a row below the entry row is no line, and the
// line focused before keeps the focus; a numbered line without an item
// code focuses the item code column.
TEST_P(InvOut, LineFocusRules)
{
    auto form = NewForm();
    TInvOutDM& dm = form->DM();
    form->show();
    TypeLine(dm, "A003", "1");
    dm.SetVisibleRowCount(6);
    ClientDataSet& lines = dm.cdsItem;
    ASSERT_EQ(lines.RecordCount(), 6);
    const auto focusRow = [&](int row, const char* column) {
        platform::ui::GridView* view = form->tvItem;
        int col = 0;
        while (col < view->Model()->columnCount() &&
               view->Model()->ColumnAt(col) != view->ColumnByFieldName(QLatin1String(column)))
            ++col;
        view->selectionModel()->setCurrentIndex(view->Model()->index(row, col), QItemSelectionModel::ClearAndSelect);
    };
    focusRow(0, "Qty");
    EXPECT_EQ(lines.RecNo(), 1);
    EXPECT_EQ(form->tvItem->FocusedColumn()->FieldName(), QStringLiteral("Qty"));   // the line has its item
    focusRow(1, "Qty");   // the entry row: numbered, no item yet
    EXPECT_EQ(lines.RecNo(), 2);
    EXPECT_EQ(form->tvItem->FocusedColumn()->FieldName(), QStringLiteral("PartCode"));
    focusRow(4, "Qty");   // a blank row below: back to the entry row
    EXPECT_EQ(lines.RecNo(), 2);
    EXPECT_EQ(form->tvItem->FocusedRow(), 1);
    focusRow(0, "Qty");
    focusRow(5, "Qty");
    EXPECT_EQ(lines.RecNo(), 1);
}

// A click into the line grid of a bill whose header is complete puts the
// focus there; with the plant empty the click sends it to the plant's
// editor and the status bar says why.
TEST_P(InvOut, AClickIntoTheLineGridFocusesIt)
{
    auto form = NewForm();
    form->resize(1000, 700);
    form->show();
    form->activateWindow();
    QApplication::processEvents();
    form->edRemark->setFocus();
    QApplication::processEvents();
    platform::ui::GridView* view = form->tvItem;
    const auto clickRow = [&](int row) {
        int col = 0;
        while (col < view->Model()->columnCount() && view->Model()->ColumnAt(col) != view->ColumnByFieldName(QStringLiteral("Qty")))
            ++col;
        const QRect cell = view->visualRect(view->Model()->index(row, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
        QWidget* focused = QApplication::focusWidget();
        return focused && (focused == view || view->isAncestorOf(focused));
    };
    EXPECT_TRUE(clickRow(0)) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");

    form->edRemark->setFocus();
    ClientDataSet& e = form->DM().cdsEntry;
    e.Edit();
    e.FieldByName(QStringLiteral("FTCode")).Clear();
    e.Post();
    env->frame.calls.clear();
    EXPECT_FALSE(clickRow(0));
    QWidget* focused = QApplication::focusWidget();
    EXPECT_TRUE(focused && (focused == form->edFTCode || form->edFTCode->isAncestorOf(focused)));
    EXPECT_TRUE(env->frame.calls.join(u'\n').contains(TStockBillForm::HeaderFirstText())) << env->frame.calls.join(u'\n').toStdString();
}

// Activation puts the header at the form's left edge; the spacer between
// the header columns takes half of the width beyond the columns.
TEST_P(InvOut, HeaderPlacement)
{
    auto form = NewForm();
    form->resize(1047, 600);
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->plSpacer->width(), 100);
    EXPECT_EQ(form->plSpacer->x(), form->plLeft->x() + form->plLeft->width());
    form->plHeader->move(30, form->plHeader->y());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(form.get(), &activate);
    EXPECT_EQ(form->plHeader->x(), form->layout()->contentsMargins().left());
}

// The memo follows document type and department on a draft being edited;
// an approved bill keeps its memo.
TEST_P(InvOut, MemoRule)
{
    SetPosting(true, "A");
    auto form = NewForm();
    TInvOutDM& dm = form->DM();
    const auto chooseDept = [&](const Variant& dept) {
        form->edDept->SetEditValue(dept);
        emit form->edDept->EditValueChanged();
    };
    chooseDept(Variant(5));
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("领用 - 生产部"));
    EXPECT_EQ(Header(dm, "LinkManID"), QStringLiteral("21"));   // the department's first employee
    chooseDept(Variant::Null());
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("领用"));

    chooseDept(Variant(5));
    TypeLine(dm, "A003", "2");
    Warnings w;
    w.Answer({1});
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("question:单据审核后就不可再修改，是否继续？")});
    emit form->edDept->EditValueChanged();
    emit form->edDocType->EditValueChanged();
    EXPECT_EQ(Header(dm, "JrnlMemo"), QStringLiteral("领用 - 生产部"));
}

// The header check runs in its order, each failure with its text and the
// focus on its editor; a refused check saves nothing.
TEST_P(InvOut, HeaderCheckOrderAndTexts)
{
    auto form = NewForm();
    TInvOutDM& dm = form->DM();
    TypeLine(dm, "A003", "1");
    const std::pair<const char*, const char*> fields[] = {
        {"FTCode", "没有选择场所。"}, {"WHCode", "没有选择仓库。"}, {"DocType", "没有选择凭证类型。"},
        {"DocNum", "没有输入凭证编号。"}, {"DocDate", "没有输入凭证日期。"}};
    QMap<QString, Variant> values;
    for (const auto& [field, text] : fields) {
        values[QLatin1String(field)] = dm.cdsEntry.FieldByName(QLatin1String(field)).Value();
        // Blanks count as empty, except for the plant.
        dm.cdsEntry.FieldByName(QLatin1String(field)).SetValue(QLatin1String(field) == QLatin1String("DocDate") ? Variant::Null() : Variant(QStringLiteral(" ")));
    }
    Warnings w;
    w.Answer({1, 1, 1, 1, 1, 1, 1});
    // A blank plant code is a code: the warehouse is the first refused.
    EXPECT_FALSE(form->ValidateInput());
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:没有选择仓库。")});
    dm.cdsEntry.FieldByName(QStringLiteral("FTCode")).SetAsString(QString());
    for (const auto& [field, text] : fields) {
        w.texts.clear();
        form->ChildFormIntf()->Save();
        EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:") + QString::fromUtf8(text)});
        dm.cdsEntry.FieldByName(QLatin1String(field)).SetValue(values[QLatin1String(field)]);
    }
    EXPECT_EQ(Count("T0352100"), 0);
    w.texts.clear();
    form->ChildFormIntf()->Save();
    EXPECT_TRUE(w.texts.isEmpty()) << w.texts.join(u'\n').toStdString();
    EXPECT_EQ(Count("T0352100"), 1);
}

// The toolbar's lists: the empty editor's message, else the find dialog
// with the warehouse's or department's condition; the find dialog's search
// takes a quote in the text as part of the text.
TEST_P(InvOut, ToolbarListsAndTheFindDialogSearch)
{
    auto form = NewForm();
    TInvOutDM& dm = form->DM();
    TypeLine(dm, "A003", "1500");
    dm.cdsItem.Edit();
    dm.cdsItem.FieldByName(QStringLiteral("Price")).SetText(QStringLiteral("7.5"));
    dm.cdsItem.Post();
    dm.cdsEntry.FieldByName(QStringLiteral("Remark")).SetAsString(QStringLiteral("O'Brien 领料"));
    form->ChildFormIntf()->Save();
    ASSERT_EQ(Count("T0352100"), 1);

    Warnings w;
    w.Answer({1, 1});
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("DeptID")).Clear();
    form->ListForDepartment();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:需要选择部门！")});
    dm.cdsEntry.FieldByName(QStringLiteral("WHCode")).Clear();
    w.texts.clear();
    form->ListForWarehouse();
    EXPECT_EQ(w.texts, QStringList{QStringLiteral("information:需要选择仓库！")});
    EXPECT_FALSE(dm.FindForm());   // nothing was looked for
    dm.cdsEntry.Cancel();

    // The dialog closes with Cancel as soon as it shows; its condition stays.
    const auto cancelSoon = [] {
        QTimer::singleShot(0, [] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* find = qobject_cast<TInvOutFindForm*>(top); find && find->isVisible())
                    find->reject();
            }
        });
    };
    cancelSoon();
    form->ListForWarehouse();
    ASSERT_TRUE(dm.FindForm());
    auto* find = static_cast<TInvOutFindForm*>(dm.FindForm());
    EXPECT_EQ(find->WhereText, QStringLiteral("FTCode = '01' AND WHName = '原料库'"));
    EXPECT_EQ(find->cdsData->RecordCount(), 1);
    // The value in the list's money format.
    const auto cell = [find](const char* field) {
        platform::ui::DataSetModel* model = find->tvData->Model();
        for (int col = 0; col < model->columnCount(); ++col) {
            if (model->ColumnAt(col) == find->tvData->ColumnByFieldName(QLatin1String(field)))
                return model->CellText(0, col);
        }
        return QString();
    };
    EXPECT_EQ(Value("SELECT DocTotal FROM T0352100"), QStringLiteral("11250"));
    EXPECT_EQ(cell("DocTotal"), QStringLiteral("11,250.00 RMB"));
    EXPECT_EQ(cell("StatusDesc"), Value("SELECT StatusDesc FROM T0352100"));
    dm.cdsEntry.Edit();
    dm.cdsEntry.FieldByName(QStringLiteral("DeptID")).SetAsInteger(6);
    dm.cdsEntry.Post();
    cancelSoon();
    form->ListForDepartment();
    EXPECT_EQ(find->WhereText, QStringLiteral("DeptID = 6"));
    EXPECT_EQ(find->cdsData->RecordCount(), 0);

    EXPECT_EQ(TInvOutFindForm::SearchCondition(QStringLiteral("O'B")),
              QStringLiteral("SourceName LIKE '%O''B%' OR WHName LIKE '%O''B%' OR DocNum LIKE '%O''B%' OR "
                             "StatusDesc LIKE '%O''B%' OR Remark LIKE '%O''B%'"));
    find->edValue->setText(QStringLiteral("O'Brien"));
    find->Search();
    EXPECT_EQ(find->cdsData->RecordCount(), 1);
    EXPECT_EQ(find->cdsData->FieldByName(QStringLiteral("WHName")).AsString(), QStringLiteral("原料库"));
    find->edValue->setText(QStringLiteral("x' OR '1'='1"));
    find->Search();
    EXPECT_EQ(find->cdsData->RecordCount(), 0);
    find->edValue->clear();
    find->Search();
    EXPECT_TRUE(find->WhereText.isEmpty());
    EXPECT_EQ(find->cdsData->RecordCount(), 1);
    find->Choose();
    EXPECT_EQ(find->KeyValue.ToInt(), dm.LoadedEntry());
}

// A draft leaves the stock alone; the approval takes the converted
// quantities out of warehouse (pieces) and plant (boxes) once, writes the
// archive record once and hands the bill to posting, which writes JrnlID.
TEST_P(InvOut, ApprovalMovesConvertedStockOnceAndPosts)
{
    QString failure;
    QStringList seen;
    InstallPostingStandIn(failure, seen, "DocNum");
    Relogin();
    auto form = NewForm();
    TInvOutDM& dm = form->DM();
    TypeLine(dm, "A001", "24");
    ASSERT_EQ(dm.LineCount(), 1);
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("UMCode")).AsString(), QStringLiteral("PC"));
    EXPECT_EQ(dm.cdsItem.FieldByName(QStringLiteral("InvCurr")).AsFloat(), 60);
    form->ChildFormIntf()->Save();
    ASSERT_EQ(Count("T0352100"), 1) << dm.MessageText().toStdString();
    EXPECT_EQ(Item1Stock(), (std::pair<QString, QString>{"60", "5"}));
    EXPECT_EQ(Count("T0101058"), 0);
    EXPECT_TRUE(seen.isEmpty());

    Warnings w;
    w.Answer({1});
    form->AuditBill();
    ASSERT_EQ(dm.StateCode(), 3) << dm.MessageText().toStdString();
    EXPECT_TRUE(w.texts.size() == 1) << w.texts.join(u'\n').toStdString();
    EXPECT_EQ(Item1Stock(), (std::pair<QString, QString>{"36", "3"}));
    EXPECT_EQ(Count("T0101058"), 1);
    EXPECT_EQ(seen, QStringList{Header(dm, "DocNum") + QStringLiteral(" 1 0")});
    EXPECT_EQ(Value("SELECT JrnlID FROM T0352100"), QStringLiteral("77"));
    EXPECT_TRUE(Stored(QStringLiteral("SELECT StockTag FROM T0352100")).ToBool());
    EXPECT_FALSE(form->btnJrnlMemo->isHidden());

    // An approved bill saved again moves nothing more.
    form->ChildFormIntf()->Save();
    EXPECT_EQ(Item1Stock(), (std::pair<QString, QString>{"36", "3"}));
    EXPECT_EQ(Count("T0101058"), 1);
}

// A failing posting and a stock control refusal roll the approval back:
// nothing of it is stored, the stock stays, and the bill stays on the form
// as it was for another try.
TEST_P(InvOut, RefusedApprovalsStoreNothing)
{
    QString failure = QStringLiteral("过账失败：存货科目未设置。");
    QStringList seen;
    InstallPostingStandIn(failure, seen, "DocNum");
    env->server.Set(QStringLiteral("demo")).Execute(QStringLiteral("UPDATE T0010010 SET CTRQTY = 1"));
    Relogin();
    {
        auto form = NewForm();
        TInvOutDM& dm = form->DM();
        TypeLine(dm, "A001", "24");
        form->ChildFormIntf()->Save();
        ASSERT_EQ(Count("T0352100"), 1);
        Warnings w;
        w.Answer({1, 1});
        form->AuditBill();
        EXPECT_EQ(w.texts.value(1), QStringLiteral("warning:") + failure);
        EXPECT_EQ(dm.StateCode(), 1);
        EXPECT_EQ(dm.LineCount(), 1);
        EXPECT_EQ(Header(dm, "DocStatus"), QStringLiteral("CG"));
        EXPECT_EQ(Value("SELECT DocStatus FROM T0352100"), QStringLiteral("CG"));
        EXPECT_EQ(Item1Stock(), (std::pair<QString, QString>{"60", "5"}));
        EXPECT_EQ(Count("T0101058"), 0);
        EXPECT_EQ(seen.size(), 1);
    }
    failure.clear();
    {
        // More than the warehouse holds, on a bill never saved.
        auto form = NewForm();
        TInvOutDM& dm = form->DM();
        TypeLine(dm, "A001", "61");
        Warnings w;
        w.Answer({1, 1});
        form->AuditBill();
        ASSERT_EQ(w.texts.size(), 2);
        EXPECT_TRUE(w.texts[1].contains(QStringLiteral("库存不足"))) << w.texts[1].toStdString();
        EXPECT_EQ(dm.StateCode(), 1);
        EXPECT_EQ(dm.LineCount(), 1);
        EXPECT_EQ(Count("T0352100"), 1);   // the first bill only
        EXPECT_EQ(Count("T0352120"), 1);
        EXPECT_EQ(Item1Stock(), (std::pair<QString, QString>{"60", "5"}));
        EXPECT_EQ(Count("T0101058"), 0);
        EXPECT_EQ(seen.size(), 1);   // never handed to posting
    }
}

// A typed item code that matches nothing is refused with its text; the
// line stays empty.
TEST_P(InvOut, UnknownItemCodeIsRefused)
{
    auto form = NewForm();
    TInvOutDM& dm = form->DM();
    ClientDataSet& lines = dm.cdsItem;
    if (lines.RecordCount() == 0) {
        lines.Append();
        lines.Post();
    }
    lines.First();
    lines.Edit();
    try {
        lines.FieldByName(QStringLiteral("PartCode")).SetText(QStringLiteral("ZZZ"));
        ADD_FAILURE() << "an unknown code was taken";
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("输入存货编码无效。"));
    }
    EXPECT_EQ(dm.LineCount(), 0);
    EXPECT_TRUE(lines.FieldByName(QStringLiteral("PartID")).IsNull());
}

// The shell opens WHOI from the module table: the plug-in's form over a
// stored bill.
TEST_P(InvOut, OpenedByModuleCodeInARunningShell)
{
    {
        auto form = NewForm();
        TypeLine(form->DM(), "A003", "3");
        form->ChildFormIntf()->Save();
    }
    ASSERT_EQ(Count("T0352100"), 1);
    const int entry = Stored(QStringLiteral("SELECT DocEntry FROM T0352100")).ToInt();
    // The module table's row, as the shell reads it, names the library and class.
    ASSERT_EQ(billtest::RegisterModules(*env, QStringLiteral("WHERE MCode = 'WHOI'"),
                                        [](const ClientDataSet& row) {
                                            EXPECT_EQ(row.FieldByName(QStringLiteral("ObjType")).AsInteger(), 3521);
                                            EXPECT_EQ(row.FieldByName(QStringLiteral("MDesc")).AsString(),
                                                      QStringLiteral("内部出库单"));
                                        }),
              1);
    EXPECT_EQ(QXDllExport::ObjTypeToModuleCode(3521), QStringLiteral("WHOI"));
    env->frame.calls.clear();
    const int handle = env->Open(QStringLiteral("WHOI"), 0, QStringLiteral("O"), QStringLiteral("DocEntry"), Variant(entry));
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(env->frame.calls.join(u'\n').contains(QStringLiteral("当前显示其他出库单")))
        << env->frame.calls.join(u'\n').toStdString();
    QWidget* widget = env->Form(handle);
    ASSERT_TRUE(widget);
    EXPECT_EQ(widget->metaObject()->className(), QByteArray("TInvOutMForm"));
    EXPECT_EQ(env->Library(QStringLiteral("WHOI")).Plugin().CloseForm(handle), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, InvOut, ::testing::ValuesIn(tallytest::Backends()),
                         [](const ::testing::TestParamInfo<platform::sql::Backend>& backendInfo) {
                             return tallytest::BackendText(backendInfo.param);
                         });

} // namespace
