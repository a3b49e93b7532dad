// TProdBillMForm: the production bill's header (department, person in
// charge, product, quantity produced, cost boxes, price basis, remark and
// ledger memo on the shared stock bill form), the header check, the cost
// boxes, the memo rule, the quota cell and the department list.

#include "documents/stock/ProdBillForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/RuledEdit.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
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
using platform::Decimal;
using platform::Field;
using platform::Variant;
using platform::ui::CheckBox;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

namespace {

using TRuledButtonEdit = TRuledEdit<platform::ui::ButtonEdit>;
using TRuledTextEdit = TRuledEdit<platform::ui::TextEdit>;

// Hands out a pointer into the string's own buffer without copying. It is valid while that string
// lives unchanged, so pass a lasting string such as a member of the kind, not a temporary.
const char16_t* Utf16(const QString& text)
{
    return reinterpret_cast<const char16_t*>(text.utf16());
}

// Joins three runs of columns in a fixed order: the item's own up to Marque, then the member's
// extra columns, then the rest from DefProp0 on. The kind supplies the captions of Qty and
// SerialNum, so one table serves all the bills.
std::vector<TStockBillForm::LineColumn> LineColumns(const ProductionKind& kind,
                                                    const std::vector<TStockBillForm::LineColumn>& extra)
{
    std::vector<TStockBillForm::LineColumn> c{
        {"DocIt", u"", 40},           {"ItNum", u"＃", 36},          {"ItStatus", u"行状态", 60},
        {"PartCode", u"存货编码", 100}, {"MCName", u"分类", 80},       {"ItDesc", u"存货描述", 150},
        {"Marque", u"规格型号", 90}};
    c.insert(c.end(), extra.begin(), extra.end());
    const std::vector<TStockBillForm::LineColumn> rest{
        {"DefProp0", u"自定义项 0", 80}, {"DefProp1", u"自定义项 1", 80}, {"DefProp2", u"自定义项 2", 80},
        {"DefProp3", u"自定义项 3", 80}, {"DefProp4", u"自定义项 4", 80}, {"DefProp5", u"自定义项 5", 80},
        {"DefProp6", u"自定义项 6", 80}, {"DefProp7", u"自定义项 7", 80}, {"DefProp8", u"自定义项 8", 80},
        {"DefProp9", u"自定义项 9", 80},
        {"Factor0", u"因子 0", 70}, {"Factor1", u"因子 1", 70}, {"Factor2", u"因子 2", 70}, {"Factor3", u"因子 3", 70},
        {"Factor4", u"因子 4", 70}, {"Factor5", u"因子 5", 70}, {"Factor6", u"因子 6", 70}, {"Factor7", u"因子 7", 70},
        {"Factor8", u"因子 8", 70}, {"Factor9", u"因子 9", 70},
        {"DEQty", u"定额", 70},        {"PackQty", u"辅助数量", 70},  {"PackUMName", u"辅助单位", 64},
        {"PackUMRate", u"每辅助单位数量", 96}, {"Qty", Utf16(kind.qtyCaption), 80}, {"UMName", u"计量单位", 64},
        {"Price", u"单价", 80},        {"ItTotal", u"金额", 90},      {"FreeTxt", u"自由文本", 100},
        {"SerialNum", Utf16(kind.serialCaption), 90}, {"BatchNo", u"批号", 80}, {"BatchBegin", u"生产日期", 84},
        {"BatchEnd", u"有效期至", 84}, {"BatchDays", u"保质天数", 64}, {"BaseType", u"基础凭证", 70},
        {"BaseRef", u"基础参考", 90},  {"InvLocation", u"仓位", 70},  {"InvUM", u"库存单位", 64},
        {"InvCurr", u"库存中", 70},    {"InvMinTotal", u"最小库存", 70}};
    c.insert(c.end(), rest.begin(), rest.end());
    return c;
}

} // namespace

// The steps depend on each other: the data module must exist before the header and lines are
// built, and the editors must exist before their lists are bound. kind is held by reference and
// must outlive the form.
TProdBillMForm::TProdBillMForm(const ProductionKind& kind, QWidget* parent, const std::vector<LineColumn>& extraColumns)
    : TStockBillForm(parent), m_kind(kind)
{
    setObjectName(kind.formName);
    SetTitle(kind.title);
    resize(960, 600);
    // Read once, before BuildHeader uses it to show or hide the two cost boxes. A later change of
    // the settings does not reach a form that is already built.
    m_costTagsShown = TProdBillDM::CostTagDefault();
    // The header editors bind to the module's cdsEntry through DM(), so this has to come before
    // BuildHeader. The lambda passes the form to MakeModule as the module's owner.
    CreateDataModule([&kind](TBillEntryForm* owner) -> TBillEntryDM* { return kind.MakeModule(owner); });

    QVBoxLayout* layout = MainLayout();
    toolbarRow = BuildToolbar(layout);
    sbListForWH = ToolButton(toolbarRow, "sbListForWH", kind.listForWarehouse);
    sbListForDept = ToolButton(toolbarRow, "sbListForDept", kind.listForDepartment);
    connect(sbListForWH, &TQXSpeedButton::OnClick, this, [this] { ListForWarehouse(); });
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListForDepartment(); });
    // This stretch has to stay the last item of the row: AddToolButton inserts a member's buttons
    // just before the last item.
    toolbarRow->addStretch(1);
    BuildHeader(layout);
    BuildLines(layout, LineColumns(kind, extraColumns));
    BindCommonLists();
    BindList(edDept, &DM().cdsDept, "DeptID", "DeptName");
    BindList(edLinkMan, &DM().cdsEmp, "EmpID", "EmpDesc");
    BindList(edPriceList, &DM().cdsStockPrice, "PropValue", "Remark");
    FinishSetup(true, edFTCode);
    // HookQuota wraps the AfterOpen handler that is installed at this moment, so a handler
    // assigned to cdsItem later would replace the quota hook unless it chains to it in turn.
    HookQuota();
    UpdatePriceColumns();
}

// The cast is unchecked. It holds because the constructor makes the module through
// kind.MakeModule, whose return type is TProdBillDM.
TProdBillDM& TProdBillMForm::DM() const
{
    return static_cast<TProdBillDM&>(*DataModule());
}

// Creates and binds the editors, lays them out in two grids, and connects the change handlers at
// the end. The product code and the quantity do not write their fields directly; their Write
// handlers go through the module's rules.
void TProdBillMForm::BuildHeader(QVBoxLayout* layout)
{
    QGridLayout* left = nullptr;
    QGridLayout* right = nullptr;
    BuildHeaderPanels(layout, left, right);
    MakeCommonEditors();
    ClientDataSet& e = DM().cdsEntry;
    edDept = HeaderLookup(plLeft, "edDept", "DeptID");
    edLinkMan = HeaderLookup(plLeft, "edLinkMan", "LinkManID");
    edPONum = HeaderText(plLeft, "edPONum", "PONum");
    // The grid row: the label uses it and the editor then advances it, so both share a row. The
    // six pairs take rows 0 to 5 and the stretch below them gets row 6.
    int at = 0;
    for (auto [caption, name, editor] :
         {std::tuple<const char16_t*, const char*, QWidget*>{u"场所", "lbFTCode", edFTCode},
          std::tuple<const char16_t*, const char*, QWidget*>{u"仓库", "lbWH", edWH},
          std::tuple<const char16_t*, const char*, QWidget*>{u"保管员", "lbCustos", edCustos},
          std::tuple<const char16_t*, const char*, QWidget*>{u"生产部门", "lbDept", edDept},
          std::tuple<const char16_t*, const char*, QWidget*>{u"负责人", "lbLinkMan", edLinkMan},
          std::tuple<const char16_t*, const char*, QWidget*>{u"参考单号", "lbPONum", edPONum}}) {
        left->addWidget(HeaderLabel(plLeft, QString::fromUtf16(caption), name), at, 0);
        left->addWidget(editor, at++, 1);
    }
    left->setRowStretch(at, 1);

    // The product: typed code through the module's rule, or the picker.
    auto* code = new TRuledButtonEdit(plRight);
    code->setObjectName(QStringLiteral("edPartCode"));
    code->setFixedHeight(EditorHeight);
    code->SetDataBinding(&e, QStringLiteral("PartCode"));
    // The rule may rewrite the value it is given, so it works on a copy. Its error flag is turned
    // into an exception here, which also skips the memo update; on success the memo follows the
    // new product description.
    code->Write = [this](Field&, const Variant& value) {
        Variant typed = value;
        QString errorText;
        bool error = false;
        DM().ProductCodeEntered(typed, errorText, error);
        if (error)
            throw platform::Error(errorText);
        UpdateJournalMemo();
    };
    connect(code, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { PickProduct(); });
    edPartCode = code;
    edDocPartDesc = HeaderText(plRight, "edDocPartDesc", "DocPartDesc");
    edDocPartDesc->SetReadOnly(true);
    auto* qty = new TRuledTextEdit(plRight);
    qty->setObjectName(QStringLiteral("edDocQty"));
    qty->setFixedHeight(EditorHeight);
    qty->SetDataBinding(&e, QStringLiteral("DocQty"));
    // An emptied editor passes a default Decimal, while typed text goes through Exact. The module
    // stores the quantity itself and then recomputes the lines that have a quota.
    qty->Write = [this](Field&, const Variant& value) {
        DM().ProductQtyChanged(value.IsEmpty() ? Decimal() : PartLineRules::Exact(value));
    };
    edDocQty = qty;
    edUMName = HeaderText(plRight, "edUMName", "UMName");
    edUMName->SetReadOnly(true);
    edUMName->setFixedWidth(60);
    auto* qtyRow = new QHBoxLayout;
    qtyRow->setSpacing(2);
    qtyRow->addWidget(edDocQty, 1);
    qtyRow->addWidget(edUMName);

    ckFreeTag = new CheckBox(m_kind.freeTagCaption, plRight);
    ckFreeTag->setObjectName(QStringLiteral("ckFreeTag"));
    ckFreeTag->SetDataBinding(&e, QStringLiteral("FreeTag"));
    ckCostTag = new CheckBox(m_kind.costTagCaption, plRight);
    ckCostTag->setObjectName(QStringLiteral("ckCostTag"));
    ckCostTag->SetDataBinding(&e, QLatin1String(m_kind.costTag));
    auto* tags = new QHBoxLayout;
    tags->setSpacing(12);
    tags->addWidget(ckCostTag);
    tags->addWidget(ckFreeTag);
    tags->addStretch(1);
    // Both boxes are created and bound even when they are not shown, so their fields and the price
    // column logic work the same way in either case.
    ckFreeTag->setVisible(m_costTagsShown);
    ckCostTag->setVisible(m_costTagsShown);
    edRemark = HeaderText(plRight, "edRemark", "Remark");
    edJrnlMemo = HeaderText(plRight, "edJrnlMemo", "JrnlMemo");
    btnJrnlMemo = new TQXSpeedButton(plRight);
    btnJrnlMemo->setObjectName(QStringLiteral("btnJrnlMemo"));
    btnJrnlMemo->SetCaption(QStringLiteral("凭证"));
    btnJrnlMemo->setFixedSize(40, EditorHeight);
    connect(btnJrnlMemo, &TQXSpeedButton::OnClick, this, [this] { DM().ShowVoucher(); });
    auto* memoRow = new QHBoxLayout;
    memoRow->setSpacing(2);
    memoRow->addWidget(edJrnlMemo, 1);
    memoRow->addWidget(btnJrnlMemo);
    edPriceList = HeaderLookup(plRight, "edPriceList", "PriceList");
    // The price basis list starts hidden and is not placed in the grid below, yet it is bound and
    // its change handler is connected.
    edPriceList->setVisible(false);

    int row = 0;
    right->addWidget(HeaderLabel(plRight, m_kind.dateCaption, "lbDocDate"), row, 0);
    right->addWidget(edDocDate, row++, 1);
    right->addWidget(lbNumCa, row, 0);
    right->addWidget(edNumCa, row++, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("编号"), "lbDocNum"), row, 0);
    right->addLayout(NumberRow(), row++, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("产品编号"), "lbPartCode"), row, 0);
    right->addWidget(edPartCode, row++, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("产品描述"), "lbDocPartDesc"), row, 0);
    right->addWidget(edDocPartDesc, row++, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("产量"), "lbDocQty"), row, 0);
    right->addLayout(qtyRow, row++, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("内容列显示为"), "lbItShowOnly"), row, 0);
    right->addWidget(edItShowOnly, row++, 1);
    // The cost boxes carry their own captions, so this row has no label in column 0.
    right->addLayout(tags, row++, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("备注"), "lbRemark"), row, 0);
    right->addWidget(edRemark, row++, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("记帐摘要"), "lbJrnlMemo"), row, 0);
    right->addLayout(memoRow, row++, 1);
    right->setRowStretch(row, 1);

    // RefillLines gets the text shown in the list, not the PropValue stored in the field.
    connect(edPriceList, &LookupComboBox::EditValueChanged, this, [this] { DM().RefillLines(edPriceList->DisplayText()); });
    connect(edDept, &LookupComboBox::EditValueChanged, this, [this] {
        const Field& dept = DM().cdsEntry.FieldByName(QStringLiteral("DeptID"));
        // -1 stands for no department. It is passed when the field is null and also when the
        // stored ID has no text to show, so an ID without a name is not handed on as a department.
        DM().DeptChanged(dept.IsNull() || edDept->DisplayText().isEmpty() ? -1 : dept.AsInteger());
        UpdateJournalMemo();
    });
    // Both boxes share one handler, which works out the other box from the one that changed.
    connect(ckFreeTag, &CheckBox::EditValueChanged, this, [this] { CostTagClicked(ckFreeTag); });
    connect(ckCostTag, &CheckBox::EditValueChanged, this, [this] { CostTagClicked(ckCostTag); });
}

// The handlers sit on the field objects of cdsItem, so they are attached each time the set opens.
// The earlier AfterOpen handler is copied into the lambda and runs first, which keeps the base
// form's own work on opening.
void TProdBillMForm::HookQuota()
{
    ClientDataSet& lines = DM().cdsItem;
    auto previous = lines.AfterOpen;
    lines.AfterOpen = [this, previous](ClientDataSet& ds) {
        if (previous)
            previous(ds);
        // The condition tests both that the field exists and that the kind names its states; other
        // kinds keep the field's default text.
        if (Field* state = ds.FindField(QStringLiteral("ItStatus")); state && m_kind.namesLineStates)
            state->OnGetText = [](Field& field, QString& text, bool displayText) {
                // The label is for display alone. A state "Y" shows as 已执行, but when the text is
                // asked for other than for display it is still "Y", so the stored code is not
                // replaced by its label.
                text = displayText ? LineStateText(field.AsString()) : field.AsString();
            };
        Field* quota = ds.FindField(QStringLiteral("DEQty"));
        if (!quota)
            return;
        quota->OnValidate = [this](Field& field) {
            // QuotaEntered writes DEQty itself, which can raise this validation again; the flag
            // ends that second call at once. The rollback object resets the flag even when
            // QuotaEntered throws, so a refused quota does not block the next one.
            if (m_quotaWriting)
                return;
            const QScopedValueRollback<bool> writing(m_quotaWriting, true);
            DM().QuotaEntered(field.IsNull() ? Decimal() : PartLineRules::Exact(&field));
        };
    };
    // A set that is already open will not raise AfterOpen for this hook, so the handler is run by
    // hand. The earlier handler runs once more as part of it.
    if (lines.Active())
        lines.AfterOpen(lines);
}

// Codes are compared exactly and with case, so "y" or "Y " is not found in the table and comes
// back as it was stored.
QString TProdBillMForm::LineStateText(const QString& state)
{
    static const std::pair<const char*, const char16_t*> texts[] = {
        {"0", u"草稿"}, {"N", u"未执行"}, {"Y", u"已执行"}, {"C", u"已完成"}, {"A", u"已撤销"}};
    for (const auto& [code, text] : texts)
        if (state == QLatin1String(code))
            return QString::fromUtf16(text);
    return state;
}

TQXSpeedButton* TProdBillMForm::AddToolButton(const char* name, const QString& caption)
{
    // Before the stretch that closes the row.
    TQXSpeedButton* button = ToolButton(toolbarRow, name, caption);
    // The button is taken out and put back before the stretch. With five other items in the row
    // the stretch is at index 4; the button goes in at 4 and pushes the stretch to 5. Repeated
    // calls therefore keep the buttons in calling order.
    toolbarRow->removeWidget(button);
    toolbarRow->insertWidget(toolbarRow->count() - 1, button);
    return button;
}

// Line state, names, stock figures, shelf days and base document references are not typed by the
// user. The answer comes from this list alone, without asking the base class, so a new column is
// editable until it is named here.
bool TProdBillMForm::ReadOnlyColumn(const QString& field) const
{
    return IsOneOf(field, {"DocIt", "ItNum", "ItStatus", "MCName", "UMName", "InvUM", "InvCurr", "InvMinTotal", "BatchDays",
                           "BaseType", "BaseRef"});
}

bool TProdBillMForm::HiddenColumn(const QString& field) const
{
    return IsOneOf(field, {"DocIt"});
}

void TProdBillMForm::PrepareModule(bool& canShow)
{
    // The document type is set before the base prepares the module. The number formats follow
    // afterwards.
    SetObjType(m_kind.objType);
    TStockBillForm::PrepareModule(canShow);
    FormatQuantityColumns({"Qty", "InvCurr", "InvMinTotal"});
    FormatCurrencyColumns({"ItTotal"});
}

void TProdBillMForm::UpdateState()
{
    // The base runs even without a module; the steps after the check go through DM() and need one.
    TStockBillForm::UpdateState();
    if (!HasModule())
        return;
    UpdatePriceColumns();
    UpdateNumbering();
    ShowVoucherButton(btnJrnlMemo);
}

void TProdBillMForm::UpdatePriceColumns()
{
    ShowPricesUnlessCosted(ckFreeTag, ckCostTag);
}

void TProdBillMForm::CostTagClicked(CheckBox* box)
{
    // Clearing the other box changes its value and so raises this handler again. m_tagClicking is
    // shared by both boxes so that the nested call can be told from a real click.
    CostBoxClicked(box, box == ckFreeTag ? ckCostTag : ckFreeTag, m_tagClicking, true);
}

void TProdBillMForm::UpdateJournalMemo()
{
    TProdBillDM& dm = DM();
    // The memo is left as it is when the department editor is read-only, while field events are
    // held off or data is loading, and in any state but 1. Filling the form from a stored bill
    // thus does not rewrite its memo.
    if (edDept->EffectiveReadOnly() || !dm.FieldGuard || dm.Loading || dm.StateCode() != 1)
        return;
    const QString dept = edDept->DisplayText();
    ClientDataSet& e = dm.cdsEntry;
    // Without a shown department there is nothing to build from, so the present memo stays rather
    // than being emptied.
    if (dept.isEmpty() || !EntryData::HasRow(e))
        return;
    const QString product = EntryData::TextOf(e, "DocPartDesc");
    EntryData::EnsureEdit(e);
    // With department 一车间, piece 领料 and product 轴承 this gives "一车间领料 - 轴承"; without a product,
    // "一车间领料". The whole text is replaced, including one typed by hand.
    e.FieldByName(QStringLiteral("JrnlMemo"))
        .SetAsString(product.isEmpty() ? dept + m_kind.memoPiece : dept + m_kind.memoPiece + QStringLiteral(" - ") + product);
}

void TProdBillMForm::PickProduct()
{
    QString code;
    // The empty plant makes the module use the header's FTCode, and the empty search text sets no
    // search. The code answered is not needed here, because the module has already written the
    // product to the header.
    DM().PickProduct(QString(), QString(), code);
    UpdateJournalMemo();
}

bool TProdBillMForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    const Field* date = e.FindField(QStringLiteral("DocDate"));
    // The list is built in full before the checks run, so every condition must be able to stand
    // alone: the date pointer is tested before use, and DeptID is read only for kinds that need a
    // department. The order of the entries is the order of the checks.
    return RunHeaderChecks({
        {Trimmed(e, "FTCode").isEmpty(), edFTCode, QStringLiteral("没有选择场所。")},
        {Trimmed(e, "WHCode").isEmpty(), edWH, QStringLiteral("没有选择仓库。")},
        {m_kind.needsDepartment && (e.FieldByName(QStringLiteral("DeptID")).IsNull() || edDept->DisplayText().isEmpty()),
         edDept, QStringLiteral("没有选择部门。")},
        {Trimmed(e, "DocNum").isEmpty(), edDocNum, QStringLiteral("没有输入凭证编号。")},
        {!date || date->IsNull() || date->AsString().trimmed().isEmpty(), edDocDate, QStringLiteral("没有输入凭证日期。")},
    });
}

void TProdBillMForm::ListForDepartment()
{
    ListForDepartmentOf(edDept);
}

bool TProdBillMForm::FocusEmptyHeader()
{
    // Pairs each field with its editor in the order they are to be filled. The department is in
    // the list for all kinds, also for those where ValidateInput does not ask for one.
    std::vector<std::pair<QString, QWidget*>> editors{{QStringLiteral("FTCode"), edFTCode}, {QStringLiteral("WHCode"), edWH}};
    editors.push_back({QStringLiteral("DeptID"), edDept});
    editors.push_back({QStringLiteral("DocNum"), edDocNum});
    editors.push_back({QStringLiteral("DocDate"), edDocDate});
    return FocusFirstEmpty(editors);
}
