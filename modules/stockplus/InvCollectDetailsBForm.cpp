/*
 * Lists stock receipt and issue lines, with two check boxes that narrow the list to lines whose
 * amount is zero. The base form runs the query and the grid; this class supplies the column and
 * search tables, the extra condition, the hint text and the sort order. A click on either box
 * reloads the list, and the reload picks up the boxes' state through LineCondition.
 */
#include "modules/stockplus/InvCollectDetailsBForm.h"

#include "framework/ListFormBars.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/querykit/QueryTexts.h"
#include "modules/stockkit/StockBrowse.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QSpinBox>

using platform::ui::ColumnSpec;
using querykit::Match;
using querykit::ValueTerm;

namespace {

const ColumnSpec Columns[] = {
    {"DocDate", "日期", 80},        {"ObjName", "单据类别", 80},      {"DocNum", "单据编号", 90},
    {"WHName", "仓库", 70},         {"DeptName", "部门", 70},         {"EmpName", "业务员", 60},
    {"SuppName", "供应商", 90},     {"CustName", "客户", 90},         {"Maker", "制单人", 60},
    {"MakeDate", "制单日期", 80},   {"Ratifier", "审核人", 60},       {"ApproveDate", "审核日期", 80},
    {"DocSNum", "凭证字号", 70},    {"PartCode", "存货编码", 80},     {"PartDesc", "存货描述", 120},
    {"ItDesc", "存货描述", 120, false}, {"DefProp0", "", 70, false},  {"DefProp1", "", 70, false},
    {"DefProp2", "", 70, false},    {"DefProp3", "", 70, false},      {"DefProp4", "", 70, false},
    {"DefProp5", "", 70, false},    {"DefProp6", "", 70, false},      {"DefProp7", "", 70, false},
    {"DefProp8", "", 70, false},    {"DefProp9", "", 70, false},      {"PackUMName", "包装单位", 60},
    {"UMName", "计量单位", 60},     {"InPackQty", "入库包装数量", 80}, {"InQty", "入库数量", 80},
    {"InPrice", "入库单价", 80},    {"InTotal", "入库金额", 90},      {"OutPackQty", "出库包装数量", 80},
    {"OutQty", "出库数量", 80},     {"OutPrice", "出库单价", 80},     {"OutTotal", "出库金额", 90},
    {"NullStr", "", 20},
};

// Codes, names and numbers have to match in full; PartDesc and SourceName also match on a part of
// the text.
const ValueTerm ValueTerms[] = {{"PartCode", Match::Equal},  {"WHCode", Match::Equal},       {"WHName", Match::Equal},
                                {"MCCode", Match::Equal},    {"MCName", Match::Equal},       {"DocNum", Match::Equal},
                                {"PartDesc", Match::Contains}, {"SourceName", Match::Contains}, {"ObjName", Match::Equal}};

} // namespace

TInvCollectDetailsBForm::TInvCollectDetailsBForm()
    : TInvLineListForm({"InvCollectDetailsBForm", "存货收发明细表", FormObjType, "QX_InvCollectDetails", "联查单据", "查找存货(&B) - ", "DocDate", true, true, Columns, ValueTerms})
{
    ck1 = new QCheckBox(QStringLiteral("仅显示入库金额为零的记录"), QXPanel1);
    ck1->setObjectName(QStringLiteral("ck1"));
    ck2 = new QCheckBox(QStringLiteral("仅显示出库金额为零的记录"), QXPanel1);
    ck2->setObjectName(QStringLiteral("ck2"));
    bottomLine->addWidget(ck1);
    bottomLine->addSpacing(10);
    bottomLine->addWidget(ck2);
    // The clicked signal comes from the user's click and not from setChecked, so code may set a
    // box without causing a reload.
    for (QCheckBox* box : {ck1, ck2})
        connect(box, &QCheckBox::clicked, this, [this] { ListFormBars::Run(this, [this] { LoadData(true); }); });
}

// Gives a fragment to append to an existing WHERE clause, hence the leading AND; with neither box
// it is empty. A NULL counts as zero: InQty 5 with InTotal NULL is kept for the receipt box, while
// InQty 0 with InTotal 0 is not.
QString TInvCollectDetailsBForm::ZeroCondition(bool in, bool out)
{
    // The outer parentheses hold the OR together; without them the AND of the conditions before it
    // would bind to the receipt half only, and issue lines would escape the other filters.
    if (in && out)
        return QStringLiteral(" AND ((ISNULL(InQty,0)<>0 AND ISNULL(InTotal,0)=0)"
                              " OR (ISNULL(OutQty,0)<>0 AND ISNULL(OutTotal,0)=0))");
    if (in)
        return QStringLiteral(" AND (ISNULL(InQty,0)<>0 AND ISNULL(InTotal,0)=0)");
    if (out)
        return QStringLiteral(" AND (ISNULL(OutQty,0)<>0 AND ISNULL(OutTotal,0)=0)");
    return {};
}

QString TInvCollectDetailsBForm::LineCondition() const
{
    return ZeroCondition(ck1->isChecked(), ck2->isChecked());
}

QString TInvCollectDetailsBForm::NoDataText() const
{
    return QStringLiteral("请指定") + stockkit::StockBrowse::ItemCaption() +
           QStringLiteral("收发明细表查询条件后，单击刷新数据按钮！");
}

void TInvCollectDetailsBForm::PrepareModule(bool& canShow)
{
    // The row limit and the sort order are set before the base's PrepareModule, so that they are
    // in place when it runs.
    TopCount = 0;
    ShowTop(edTop, TopCount);
    DefaultOrder = QStringLiteral("ORDER BY CalID, DocDate, RowID");
    SetTitle(stockkit::StockBrowse::ItemCaption() + QStringLiteral("收发明细表"));
    TInvLineListForm::PrepareModule(canShow);
    // Set once more after the base step, so this caption is the one that stands.
    SetTitle(stockkit::StockBrowse::ItemCaption() + QStringLiteral("收发明细表"));
}

void TInvCollectDetailsBForm::LoadData(bool reload)
{
    // Until the form is prepared, a load request, such as one from a check box, does nothing.
    if (!m_prepared)
        return;
    // Clears a temporary table left by an earlier load; the object_id test keeps the DROP from
    // failing when there is none.
    QXDllExport::ExecuteBatch(
        QStringLiteral("IF object_id('tempdb..#TInvCollectDetails') is not null DROP TABLE #TInvCollectDetails"));
    TInvLineListForm::LoadData(reload);
    // PartDesc takes over the caption that ItDesc carries after the load, so this has to follow
    // the base call.
    if (auto* c = grdData->ColumnByFieldName(QStringLiteral("PartDesc")))
        if (auto* d = grdData->ColumnByFieldName(QStringLiteral("ItDesc")))
            c->SetCaption(d->Caption());
}
