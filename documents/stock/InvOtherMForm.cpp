// TInvOtherMForm: the other stock bill's header (document type, department,
// handler, cost boxes, price basis, remark and ledger memo on the shared
// stock bill form), the header check, the cost boxes, the memo rule and
// the department list.

#include "documents/stock/InvOtherMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using EntryData::IsOneOf;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::CheckBox;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

namespace {

// The line grid's columns in their order; the quantity is captioned by the
// kind.
std::vector<TStockBillForm::LineColumn> LineColumns(const OtherStockKind& kind)
{
    // Each entry is field, caption and width. The quantity caption is a pointer into the kind's
    // own string, so it is good only while that kind's qtyCaption exists unchanged; the other
    // captions are literals.
    return {
    {"DocIt", u"", 40},           {"ItNum", u"＃", 36},          {"PartCode", u"存货编码", 100},
    {"ItDesc", u"存货描述", 150}, {"Marque", u"规格型号", 90},
    {"DefProp0", u"自定义项 0", 80}, {"DefProp1", u"自定义项 1", 80}, {"DefProp2", u"自定义项 2", 80},
    {"DefProp3", u"自定义项 3", 80}, {"DefProp4", u"自定义项 4", 80}, {"DefProp5", u"自定义项 5", 80},
    {"DefProp6", u"自定义项 6", 80}, {"DefProp7", u"自定义项 7", 80}, {"DefProp8", u"自定义项 8", 80},
    {"DefProp9", u"自定义项 9", 80},
    {"Factor0", u"", 70}, {"Factor1", u"", 70}, {"Factor2", u"", 70}, {"Factor3", u"", 70}, {"Factor4", u"", 70},
    {"Factor5", u"", 70}, {"Factor6", u"", 70}, {"Factor7", u"", 70}, {"Factor8", u"", 70}, {"Factor9", u"", 70},
    {"PackQty", u"辅助数量", 70},  {"PackUMName", u"辅助单位", 64}, {"PackUMRate", u"每辅助单位数量", 96},
    {"Qty", reinterpret_cast<const char16_t*>(kind.qtyCaption.utf16()), 80},      {"UMName", u"计量单位", 64},   {"Price", u"单价", 80},
    {"ItTotal", u"金额", 90},      {"ItCur", u"币种", 50},        {"FreeTxt", u"自由文本", 100},
    {"InvLocation", u"仓位", 70},  {"MCName", u"分类", 80},       {"InvUM", u"库存单位", 64},
    {"InvCurr", u"库存中", 70},    {"InvMinTotal", u"最小库存", 70}, {"InvAvgPrice", u"库存均价", 80},
    {"BaseType", u"基础凭证", 70}, {"BaseRef", u"基础参考", 90},  {"SerialNum", u"序列号", 90},
    {"SerialBegin", u"开始防伪码", 90}, {"SerialEnd", u"结束防伪码", 90}, {"BatchNo", u"批号", 80},
    {"BatchEnd", u"失效日期", 84}, {"BatchBegin", u"生产日期", 84}, {"BatchDays", u"保质天数", 64},
    {"FormatStr", u"格式", 60},    {"DeciDigit", u"小数位", 50},
    };
}

} // namespace

// ------------------------------------------------------------------ life

TInvOtherMForm::TInvOtherMForm(const OtherStockKind& kind, QWidget* parent) : TStockBillForm(parent), m_kind(kind)
{
    setObjectName(kind.formName);
    SetTitle(kind.title);
    resize(960, 600);
    // The cost boxes are offered only when the session's settings have a row, StopAutoPost is off
    // and CostCalCase is "A". A missing StopAutoPost field counts as off. This has to be settled
    // before BuildHeader, which sets the boxes' visibility from it, and before PlaceRemark, which
    // lays out the remark by it.
    if (const ClientDataSet* init = QXDllExport::SysInitInfoData; init && EntryData::HasRow(*init)) {
        const Field* stop = init->FindField(QStringLiteral("StopAutoPost"));
        m_costTagsShown = !(stop && stop->AsBoolean()) && Trimmed(*init, "CostCalCase") == QLatin1String("A");
    }
    // The module must exist before anything below is built: BuildHeader binds the check boxes to
    // its header data set, and the list bindings take the addresses of its data sets.
    CreateDataModule([&kind](TBillEntryForm* owner) -> TBillEntryDM* { return kind.MakeModule(owner); });

    QVBoxLayout* layout = MainLayout();
    QHBoxLayout* bar = BuildToolbar(layout);
    sbListForWH = ToolButton(bar, "sbListForWH", kind.listForWarehouse);
    sbListForDept = ToolButton(bar, "sbListForDept", kind.listForDepartment);
    btnPartPrice = ToolButton(bar, "btnPartPrice", QStringLiteral("价格..."));
    btnCopy = ToolButton(bar, "btnCopy", kind.copyCaption);
    btnPartPrice->setVisible(false);
    btnCopy->setVisible(false);
    bar->addStretch(1);
    connect(sbListForWH, &TQXSpeedButton::OnClick, this, [this] { ListForWarehouse(); });
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListForDepartment(); });
    BuildHeader(layout);
    BuildLines(layout, LineColumns(kind));
    BindCommonLists();
    // The last two names are the key the header stores and the text the user sees: the department
    // editor, for example, keeps DeptID and shows DeptName. The editors are made in BuildHeader,
    // so the binding has to follow it.
    BindList(edDocType, &DM().cdsDocType, "DocType", "DocDesc");
    BindList(edDept, &DM().cdsDept, "DeptID", "DeptName");
    BindList(edLinkMan, &DM().cdsEmp, "EmpID", "EmpDesc");
    BindList(edPriceList, &DM().cdsStockPrice, "PropValue", "Remark");
    FinishSetup(true, edFTCode);
    // BuildHeader makes the remark and its label but puts them in no grid cell; this call does. It
    // must come after BuildHeader also because that is where an opening stock bill has its cost
    // boxes switched off.
    PlaceRemark();
    UpdatePriceColumns();
    // The opening stock hides its date and its list commands.
    if (kind.opening)
        for (QWidget* w : std::initializer_list<QWidget*>{edDocDate, plRight->findChild<QWidget*>(QStringLiteral("lbDocDate")),
                                                          sbListForWH, sbListForDept})
            if (w)
                w->setVisible(false);
}

// The cast is unchecked. It holds because the constructor takes the module from the kind's
// MakeModule, which returns a TInvOtherDM. It must not be called before the module is created, as
// the pointer is dereferenced at once.
TInvOtherDM& TInvOtherMForm::DM() const
{
    return static_cast<TInvOtherDM&>(*DataModule());
}

// ------------------------------------------------------------------ building

void TInvOtherMForm::BuildHeader(QVBoxLayout* layout)
{
    QGridLayout* left = nullptr;
    QGridLayout* right = nullptr;
    // Both grids are null until this call hands them back, and the common editors (plant,
    // warehouse, keeper, date, number) must be made before the loop below places them.
    BuildHeaderPanels(layout, left, right);
    MakeCommonEditors();
    edDocType = HeaderLookup(plLeft, "edDocType", "DocType");
    edDept = HeaderLookup(plLeft, "edDept", "DeptID");
    edLinkMan = HeaderLookup(plLeft, "edLinkMan", "LinkManID");
    // Counts the grid rows. Only the editor's line advances it, so a label and its editor share a
    // row; after the six pairs it is 6, and that empty row takes the spare height and keeps the
    // editors at the top.
    int at = 0;
    for (auto [caption, name, editor] :
         {std::tuple{u"场所", "lbFTCode", edFTCode}, std::tuple{u"仓库", "lbWH", edWH},
          std::tuple{u"凭证类型", "lbDocType", edDocType}, std::tuple{u"保管员", "lbCustos", edCustos},
          std::tuple{u"部门", "lbDept", edDept}, std::tuple{u"经办人", "lbLinkMan", edLinkMan}}) {
        left->addWidget(HeaderLabel(plLeft, QString::fromUtf16(caption), name), at, 0);
        left->addWidget(editor, at++, 1);
    }
    left->setRowStretch(at, 1);
    // The opening stock names no document type, department or handler.
    if (m_kind.opening)
        for (QWidget* w : std::initializer_list<QWidget*>{edDocType, edDept, edLinkMan,
                                                          plLeft->findChild<QWidget*>(QStringLiteral("lbDocType")),
                                                          plLeft->findChild<QWidget*>(QStringLiteral("lbDept")),
                                                          plLeft->findChild<QWidget*>(QStringLiteral("lbLinkMan"))})
            if (w)
                w->setVisible(false);
    // Tab runs down the left column and then on to the date. Seven editors give six links, each
    // joining an editor to the one before it.
    QWidget* order[] = {edFTCode, edWH, edDocType, edCustos, edDept, edLinkMan, edDocDate};
    for (std::size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Right column.
    ClientDataSet& e = DM().cdsEntry;
    // Both boxes are created for every kind and only hidden where they do not apply, so
    // UpdatePriceColumns and CostTagClicked can use the two pointers without a check.
    ckFreeTag = new CheckBox(m_kind.freeTagCaption, plRight);
    ckFreeTag->setObjectName(QStringLiteral("ckFreeTag"));
    ckFreeTag->SetDataBinding(&e, QStringLiteral("FreeTag"));
    ckFactCostTag = new CheckBox(m_kind.factCostCaption, plRight);
    ckFactCostTag->setObjectName(QStringLiteral("ckFactCostTag"));
    ckFactCostTag->SetDataBinding(&e, QStringLiteral("FactCostTag"));
    auto* tags = new QHBoxLayout;
    tags->setSpacing(12);
    tags->addWidget(ckFreeTag);
    tags->addWidget(ckFactCostTag);
    tags->addStretch(1);
    // Overrides what the constructor found in the session's settings. It must stand before the two
    // setVisible calls below, and PlaceRemark later reads the same flag.
    if (m_kind.opening)
        m_costTagsShown = false;
    ckFreeTag->setVisible(m_costTagsShown);
    // The second box also needs a caption: a kind with an empty factCostCaption shows only the
    // zero-cost box, even when cost boxes are on.
    ckFactCostTag->setVisible(m_costTagsShown && !m_kind.factCostCaption.isEmpty());
    edRemark = HeaderText(plRight, "edRemark", "Remark");
    QHBoxLayout* memoRow = MemoRow(plRight, edJrnlMemo, btnJrnlMemo);
    edPriceList = HeaderLookup(plRight, "edPriceList", "PriceList");
    // Hidden and placed in no grid, but still connected: when its value changes, the lines are
    // looked up again through RefillLines.
    edPriceList->setVisible(false);

    right->addWidget(HeaderLabel(plRight, m_kind.dateCaption, "lbDocDate"), 0, 0);
    right->addWidget(edDocDate, 0, 1);
    right->addWidget(lbNumCa, 1, 0);
    right->addWidget(edNumCa, 1, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("编号"), "lbDocNum"), 2, 0);
    right->addLayout(NumberRow(), 2, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("内容列显示为"), "lbItShowOnly"), 3, 0);
    right->addWidget(edItShowOnly, 3, 1);
    right->addLayout(tags, 4, 1);
    lbRemark = HeaderLabel(plRight, QStringLiteral("备注"), "lbRemark");
    right->addWidget(HeaderLabel(plRight, QStringLiteral("记帐摘要"), "lbJrnlMemo"), 6, 0);
    right->addLayout(memoRow, 6, 1);
    // Rows 4 and 5 keep an editor's height even when empty. Row 4 holds the cost boxes and row 5
    // the remark, or the remark covers both, so the memo in row 6 stays below them.
    right->setRowMinimumHeight(4, EditorHeight);
    right->setRowMinimumHeight(5, EditorHeight);

    // Reactions of the editors the other bills add.
    connect(edPriceList, &LookupComboBox::EditValueChanged, this, [this] { DM().RefillLines(edPriceList->DisplayText()); });
    // EnterEditState puts the header into edit state where editing is allowed; then the memo is
    // made again, since it begins with the document type's text.
    connect(edDocType, &LookupComboBox::EditValueChanged, this, [this] {
        DM().EnterEditState(edDocType->DisplayText());
        ApplyMemoRule();
    });
    // An empty department is passed on as -1, which DeptChanged takes as none. The displayed text
    // is tested as well as the field, so a cleared editor counts as empty even while the field
    // still has a number. The memo follows last because it includes the department.
    connect(edDept, &LookupComboBox::EditValueChanged, this, [this] {
        const Field& dept = DM().cdsEntry.FieldByName(QStringLiteral("DeptID"));
        DM().DeptChanged(dept.IsNull() || edDept->DisplayText().isEmpty() ? -1 : dept.AsInteger());
        ApplyMemoRule();
    });
    // The opening stock's memo names its warehouse.
    if (m_kind.opening)
        connect(edWH, &LookupComboBox::EditValueChanged, this, [this] { ApplyMemoRule(); });
    connect(ckFreeTag, &CheckBox::EditValueChanged, this, [this] { CostTagClicked(ckFreeTag); });
    connect(ckFactCostTag, &CheckBox::EditValueChanged, this, [this] { CostTagClicked(ckFactCostTag); });
}

// Answers by field name. PartCode, Qty, Price and ItTotal are not in the list, so they are not
// reported as read-only here.
bool TInvOtherMForm::ReadOnlyColumn(const QString& field) const
{
    return IsOneOf(field, {"DocIt", "ItNum", "UMName", "InvUM", "InvCurr", "InvMinTotal", "InvAvgPrice", "BatchDays",
                           "ItCur", "FormatStr", "DeciDigit", "MCName", "BaseType", "BaseRef"});
}

// All four fields are also in ReadOnlyColumn's list, so a hidden column would still refuse typing
// if it were shown; keep the two lists in step.
bool TInvOtherMForm::HiddenColumn(const QString& field) const
{
    return IsOneOf(field, {"DocIt", "ItCur", "FormatStr", "DeciDigit"});
}

// ------------------------------------------------------------------ set-up and state

void TInvOtherMForm::PrepareModule(bool& canShow)
{
    // The kind's number is set first so that it is in place when the base prepares the module; the
    // column formats follow that preparation.
    SetObjType(m_kind.objType);
    TStockBillForm::PrepareModule(canShow);
    FormatQuantityColumns({"Qty", "InvCurr", "InvMinTotal"});
    FormatCurrencyColumns({"ItTotal", "InvAvgPrice"});
}

void TInvOtherMForm::UpdateState()
{
    TStockBillForm::UpdateState();
    // The calls below work with the module's data, and DM() would dereference a null pointer
    // without one, so a state update before the module exists ends here.
    if (!HasModule())
        return;
    UpdatePriceColumns();
    UpdateNumbering();
    ShowVoucherButton(btnJrnlMemo);
}

// Runs at the end of the constructor and again on every state update, so the price columns follow
// the two cost boxes of the bill now shown.
void TInvOtherMForm::UpdatePriceColumns()
{
    ShowPricesUnlessCosted(ckFreeTag, ckFactCostTag);
}

// Passes the changed box together with its counterpart: for ckFreeTag that is ckFactCostTag, and
// the reverse. Both boxes share the one m_tagClicking flag.
void TInvOtherMForm::CostTagClicked(CheckBox* box)
{
    CostBoxClicked(box, box == ckFreeTag ? ckFactCostTag : ckFreeTag, m_tagClicking, false);
}

// Writes the ledger memo from the header's displayed texts and replaces whatever the memo held,
// including text typed by the user. It runs after a change of document type or department and, for
// opening stock, of warehouse.
void TInvOtherMForm::ApplyMemoRule()
{
    TInvOtherDM& dm = DM();
    // The memo is touched only on a bill with state code 1 whose warehouse can be edited, with the
    // field events on and no load running. Without this, a change event raised while a bill loads
    // would overwrite the memo stored with it.
    if (edWH->EffectiveReadOnly() || !dm.FieldGuard || dm.Loading || dm.StateCode() != 1)
        return;
    ClientDataSet& e = dm.cdsEntry;
    if (!EntryData::HasRow(e))
        return;
    if (m_kind.opening) {
        // Edit is called only from browse state; a header already being inserted or edited can
        // take the value as it is.
        if (e.State() == platform::dsBrowse)
            e.Edit();
        // With the memo "期初" and a warehouse shown as "主仓", the result is "期初 - 主仓".
        e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(m_kind.memo + QStringLiteral(" - ") + edWH->DisplayText());
        return;
    }
    const QString docType = edDocType->DisplayText();
    const QString dept = edDept->DisplayText();
    if (e.State() == platform::dsBrowse)
        e.Edit();
    // Type "领用" with department "车间" gives "领用 - 车间"; without a department it is just "领用", with
    // no dangling separator.
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(dept.isEmpty() ? docType : docType + QStringLiteral(" - ") + dept);
}

// ------------------------------------------------------------------ checks and toolbar

bool TInvOtherMForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    const Field* plant = e.FindField(QStringLiteral("FTCode"));
    const Field* date = e.FindField(QStringLiteral("DocDate"));
    // Each entry is a failure condition, the control concerned and the message. All conditions are
    // worked out before RunHeaderChecks starts, so each must cope by itself with a missing field,
    // as the null tests do. Opening stock skips document type and date, whose editors it hides,
    // and must have at least one line instead.
    return RunHeaderChecks({
        {!plant || plant->AsString().isEmpty(), edFTCode, QStringLiteral("没有选择场所。")},
        {Trimmed(e, "WHCode").isEmpty(), edWH, QStringLiteral("没有选择仓库。")},
        {!m_kind.opening && Trimmed(e, "DocType").isEmpty(), edDocType, QStringLiteral("没有选择凭证类型。")},
        {Trimmed(e, "DocNum").isEmpty(), edDocNum, QStringLiteral("没有输入凭证编号。")},
        {!m_kind.opening && (!date || date->IsNull() || date->AsString().trimmed().isEmpty()), edDocDate,
         QStringLiteral("没有输入凭证日期。")},
        {m_kind.opening && DM().LineCount() == 0, tvItem, QStringLiteral("没有输入凭证行。")},
    });
}

void TInvOtherMForm::ListForDepartment()
{
    ListForDepartmentOf(edDept);
}

// ------------------------------------------------------------------ layout

void TInvOtherMForm::PlaceRemark()
{
    // The cast relies on the right panel's layout being the grid that BuildHeader filled; the row
    // numbers below are the ones used there.
    auto* right = static_cast<QGridLayout*>(plRight->layout());
    // Taking both widgets out first lets the method run again without leaving them in two cells.
    // On the first call they are in none, and the removal does nothing.
    right->removeWidget(edRemark);
    right->removeWidget(lbRemark);
    if (m_costTagsShown) {
        // Just above the memo, at its height; the label at the memo's top + 2.
        edRemark->setFixedHeight(edJrnlMemo->height() > 0 ? edJrnlMemo->height() : EditorHeight);
        // Row 4 belongs to the cost boxes here, so the remark gets row 5 alone.
        right->addWidget(lbRemark, 5, 0, Qt::AlignRight | Qt::AlignTop);
        lbRemark->setContentsMargins(0, 2, 0, 0);
        right->addWidget(edRemark, 5, 1);
    } else {
        // The boxes' row is free: the remark takes both rows.
        edRemark->setFixedHeight(2 * EditorHeight + right->verticalSpacing());
        // The remark's fixed height is two editors plus the gap between their rows: with 24 and a
        // spacing of 6 that would be 54, exactly what rows 4 and 5 cover together.
        right->addWidget(lbRemark, 4, 0, Qt::AlignRight | Qt::AlignTop);
        lbRemark->setContentsMargins(0, 2, 0, 0);
        // Starts in row 4 and spans two rows, ending just above the memo in row 6.
        right->addWidget(edRemark, 4, 1, 2, 1);
    }
}

// Names the fields to be tried, in order, with the editor for each. DocType is not among them, so
// an empty document type gets no focus here, although ValidateInput asks for one outside opening
// stock.
bool TInvOtherMForm::FocusEmptyHeader()
{
    return FocusFirstEmpty({{QStringLiteral("FTCode"), edFTCode},
                            {QStringLiteral("WHCode"), edWH},
                            {QStringLiteral("DocNum"), edDocNum},
                            {QStringLiteral("DocDate"), edDocDate}});
}
