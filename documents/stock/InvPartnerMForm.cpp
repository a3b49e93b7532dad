// TInvPartnerMForm: the partner stock issues' header, toolbar, header
// check and source buttons on the shared stock issue form.

#include "documents/stock/InvPartnerMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "documents/stock/InvPartnerDM.h"
#include "documents/entry/RuledEdit.h"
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
#include <QVBoxLayout>

using EntryData::IsOneOf;
using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;

namespace {

// The partner code editor: a typed code goes through the module's code
// rule (which writes the partner fields), not straight into the field.
using TPartnerCodeEdit = TRuledEdit<platform::ui::ButtonEdit>;

std::vector<TStockBillForm::LineColumn> LineColumns(const PartnerStockKind& kind)
{
    // The order matters: the item number column must stay at index 7, the eighth entry, because
    // the supplier kinds rename that entry by position below. A column inserted ahead of it would
    // make the rename hit a neighbour. The waiting caption is a pointer into the kind's own
    // string, so the kind must stay alive and unchanged while the table is used.
    std::vector<TStockBillForm::LineColumn> columns = {
        {"DocIt", u"", 40},          {"ItNum", u"＃", 36},         {"ItStatus", u"行状态", 60},
        {"PartCode", u"存货编码", 100}, {"MCName", u"分类", 80},     {"ItDesc", u"存货描述", 150},
        {"Marque", u"规格型号", 90},  {"VendeeNum", u"目录编号", 90},
        {"DefProp0", u"属性 0", 80}, {"DefProp1", u"属性 1", 80}, {"DefProp2", u"属性 2", 80},
        {"DefProp3", u"属性 3", 80}, {"DefProp4", u"属性 4", 80}, {"DefProp5", u"属性 5", 80},
        {"DefProp6", u"属性 6", 80}, {"DefProp7", u"属性 7", 80}, {"DefProp8", u"属性 8", 80},
        {"DefProp9", u"属性 9", 80},
        {"Factor0", u"因子 0", 70}, {"Factor1", u"因子 1", 70}, {"Factor2", u"因子 2", 70}, {"Factor3", u"因子 3", 70},
        {"Factor4", u"因子 4", 70}, {"Factor5", u"因子 5", 70}, {"Factor6", u"因子 6", 70}, {"Factor7", u"因子 7", 70},
        {"Factor8", u"因子 8", 70}, {"Factor9", u"因子 9", 70},
        {"WaitQty", reinterpret_cast<const char16_t*>(kind.waitingCaption.utf16()), 70},  {"PackQty", u"辅助数量", 70}, {"PackUMName", u"辅助单位", 64},
        {"PackUMRate", u"每辅助单位数量", 96}, {"Qty", u"数量", 80}, {"UMName", u"计量单位", 64},
        {"FreeQty", u"赠品数量", 70}, {"WastageQty", u"损耗数量", 70}, {"PackNo", u"辅助编号", 80},
        {"FreeTxt", u"自由文本", 100}, {"InvLocation", u"仓位", 70}, {"SerialNum", u"序列号串", 90},
        {"SerialBegin", u"开始防伪码", 90}, {"SerialEnd", u"结束防伪码", 90}, {"BatchNo", u"批号", 80},
        {"BatchEnd", u"失效日期", 84}, {"BatchBegin", u"生产日期", 84}, {"BatchDays", u"保质天数", 64},
        {"OpenQty", u"未清数量", 70}, {"InvCurr", u"当前仓存", 70}, {"InvUM", u"仓库单位", 64},
        {"TargetType", u"目标凭证类别", 84}, {"TargetRef", u"目标凭证参考", 100}, {"BaseType", u"基础凭证类别", 84},
        {"BaseRef", u"基础凭证参考", 100}, {"MftrName", u"制造商", 90},
    };
    // The partner's item number: the customer's or the supplier's.
    if (kind.itemNumberField == QLatin1String("VendorNum"))
        columns[7].field = "VendorNum";
    return columns;
}

} // namespace

// The build order is fixed by what each step needs. The data module comes first because
// BuildHeader binds its editors to the module's header set, and BuildHeader runs before
// FinishSetup because that takes edPartnerCode. HookStatusText is last so that it wraps the hook
// already on the lines. The kind is kept by reference and must outlive the form.
TInvPartnerMForm::TInvPartnerMForm(const PartnerStockKind& kind, QWidget* parent)
    : TStockBillForm(parent), m_kind(kind)
{
    setObjectName(kind.formName);
    SetTitle(kind.caption);
    resize(960, 600);
    CreateDataModule([&kind](TBillEntryForm* owner) -> TBillEntryDM* { return new TInvPartnerDM(kind, owner); });

    QVBoxLayout* layout = MainLayout();
    QHBoxLayout* bar = BuildToolbar(layout);
    sbListForWH = ToolButton(bar, "sbListForWH", QStringLiteral("仓库") + kind.verb);
    // Despite its name this button lists by partner: it shows the partner word and runs
    // ListForPartner.
    sbListForDept = ToolButton(bar, "sbListForDept", kind.partnerWord + kind.verb);
    btnSelDlvPart = ToolButton(bar, "btnSelDlvPart", QStringLiteral("选择") + kind.waitingCaption);
    btnCopy = ToolButton(bar, "btnCopy", QStringLiteral("复制源"));
    btnCopy->setToolTip(kind.copyHint);
    btPartnerDoc = ToolButton(bar, kind.fileButton.toLatin1().constData(), kind.partnerWord);
    btPartnerDoc->setVisible(false);
    bar->addStretch(1);
    connect(sbListForWH, &TQXSpeedButton::OnClick, this, [this] { ListForWarehouse(); });
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListForPartner(); });
    // Both source buttons share SelectSources; false takes open quantities with references, true
    // copies full quantities without them.
    connect(btnSelDlvPart, &TQXSpeedButton::OnClick, this, [this] { SelectSources(false); });
    connect(btnCopy, &TQXSpeedButton::OnClick, this, [this] { SelectSources(true); });
    connect(btPartnerDoc, &TQXSpeedButton::OnClick, this, [this] { DM().ShowPartnerFile(); });
    BuildHeader(layout);
    BuildLines(layout, LineColumns(kind));
    BindCommonLists();
    FinishSetup(false, edPartnerCode);
    HookStatusText();
}

TInvPartnerDM& TInvPartnerMForm::DM() const
{
    // The cast is unchecked and holds because the constructor creates a TInvPartnerDM as this
    // form's module. It needs that module to exist, so UpdateState tests HasModule before going
    // on.
    return static_cast<TInvPartnerDM&>(*DataModule());
}

void TInvPartnerMForm::BuildHeader(QVBoxLayout* layout)
{
    QGridLayout* left = nullptr;
    QGridLayout* right = nullptr;
    BuildHeaderPanels(layout, left, right);
    ClientDataSet& e = DM().cdsEntry;
    // The partner code gets its own editor type so that a typed code passes through Write; the
    // other left-hand editors are bound to their fields by HeaderText.
    auto* code = new TPartnerCodeEdit(plLeft);
    code->setObjectName(m_kind.codeEditor);
    code->setFixedHeight(EditorHeight);
    code->SetDataBinding(&e, m_kind.partnerCode);
    code->Write = [this](Field&, const Variant& value) {
        // The handler works on a copy because it takes the value by reference and may change it,
        // while the incoming one is const.
        Variant typed = value;
        QString errorText;
        bool error = false;
        if (m_kind.IsCustomer())
            DM().CustCodeEntered(typed, errorText, error);
        else
            DM().SuppCodeEntered(typed, errorText, error);
        // A refusal is turned into an exception carrying the module's message, since Write has no
        // return value to report it with.
        if (error)
            throw platform::Error(errorText);
    };
    connect(code, &platform::ui::CustomEdit::ButtonClick, this, [this](int) { PickPartner(); });
    edPartnerCode = code;
    edSourceName = HeaderText(plLeft, "edSourceName", "SourceName");
    edSourceName->SetReadOnly(true);
    edPONum = HeaderText(plLeft, "edPONum", "PONum");
    edRemark = HeaderText(plLeft, "edRemark", "Remark");
    // The height is two editors plus the gap between them, which matches the two grid rows, 3 and
    // 4, that the remark spans below. Changing one without the other would break the alignment.
    edRemark->setFixedHeight(2 * EditorHeight + left->verticalSpacing());
    MakeCommonEditors();

    left->addWidget(HeaderLabel(plLeft, m_kind.partnerWord, "lbPartnerCode"), 0, 0);
    left->addWidget(edPartnerCode, 0, 1);
    left->addWidget(HeaderLabel(plLeft, QStringLiteral("名称"), "lbSourceName"), 1, 0);
    left->addWidget(edSourceName, 1, 1);
    left->addWidget(HeaderLabel(plLeft, QStringLiteral("参考单号"), "lbPONum"), 2, 0);
    left->addWidget(edPONum, 2, 1);
    left->addWidget(HeaderLabel(plLeft, QStringLiteral("备注"), "lbRemark"), 3, 0, Qt::AlignRight | Qt::AlignTop);
    left->addWidget(edRemark, 3, 1, 2, 1);
    left->setRowStretch(5, 1);

    // The counter gives each label and its editor one row: the label uses the current value and
    // the editor's line advances it. The loop fills rows 0 to 3, the numbering, number and display
    // mode take 4 to 6, and row 7 is left to absorb spare height.
    int at = 0;
    for (auto [caption, name, editor] :
         {std::tuple<const char16_t*, const char*, QWidget*>{u"场所", "lbFTCode", edFTCode},
          std::tuple<const char16_t*, const char*, QWidget*>{u"仓库", "lbWH", edWH},
          std::tuple<const char16_t*, const char*, QWidget*>{u"保管员", "lbCustos", edCustos},
          std::tuple<const char16_t*, const char*, QWidget*>{reinterpret_cast<const char16_t*>(m_kind.dateCaption.utf16()), "lbDocDate", edDocDate}}) {
        right->addWidget(HeaderLabel(plRight, QString::fromUtf16(caption), name), at, 0);
        right->addWidget(editor, at++, 1);
    }
    right->addWidget(lbNumCa, at, 0);
    right->addWidget(edNumCa, at++, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("编号"), "lbDocNum"), at, 0);
    right->addLayout(NumberRow(), at++, 1);
    right->addWidget(HeaderLabel(plRight, QStringLiteral("内容列显示为"), "lbItShowOnly"), at, 0);
    right->addWidget(edItShowOnly, at++, 1);
    right->setRowStretch(at, 1);
}

bool TInvPartnerMForm::ReadOnlyColumn(const QString& field) const
{
    // The base class isn't asked here, so a column counts as read-only only if it is in this list.
    // A new column that the module fills by itself has to be added.
    return IsOneOf(field, {"DocIt", "ItNum", "ItStatus", "MCName", "UMName", "PackUMName", "WaitQty", "BatchDays",
                           "OpenQty", "InvCurr", "InvUM", "TargetType", "TargetRef", "BaseType", "BaseRef", "MftrName"});
}

bool TInvPartnerMForm::HiddenColumn(const QString& field) const
{
    // DocIt is hidden but still in use: the module numbers it as it takes source lines, so the
    // column is not to be dropped from the table.
    return IsOneOf(field, {"DocIt", "FreeQty", "WastageQty"});
}

bool TInvPartnerMForm::ButtonColumn(const QString& field) const
{
    // The item number column depends on the kind, so it is compared with the kind's field and not
    // with a fixed name. LineButtonClicked must handle the same field, or its button would fall
    // through to the base.
    return TStockBillForm::ButtonColumn(field) || field == m_kind.itemNumberField;
}

void TInvPartnerMForm::LineButtonClicked(const QString& field)
{
    if (field != m_kind.itemNumberField) {
        TStockBillForm::LineButtonClicked(field);
        return;
    }
    // The pick is made for the header's partner and the current line's item together, so both are
    // read at the moment of the click. IsCustomer decides between the two pickers, as it does for
    // a typed code.
    TInvPartnerDM& dm = DM();
    const int partner = dm.cdsEntry.FieldByName(m_kind.partnerID).AsInteger();
    const int part = dm.CurrentPartID();
    if (m_kind.IsCustomer())
        dm.PickCustomerPart(partner, part);
    else
        dm.PickSupplierPart(partner, part);
}

void TInvPartnerMForm::HookStatusText()
{
    // cdsItem's AfterOpen is the cells' hook; the status words come after it.
    ClientDataSet& lines = DM().cdsItem;
    // The earlier handler is copied and captured by value, so it lives on after AfterOpen is
    // overwritten. Each call of this method adds one more layer, so it is meant to run once, from
    // the constructor.
    auto cells = lines.AfterOpen;
    lines.AfterOpen = [cells](ClientDataSet& ds) {
        if (cells)
            cells(ds);
        if (Field* status = ds.FindField(QStringLiteral("ItStatus"))) {
            // Only the displayed text changes; the field keeps its status code, so code that reads
            // ItStatus still sees the raw value.
            status->OnGetText = [](Field& field, QString& text, bool) {
                text = EntryData::LineStatusText(field.AsString());
            };
        }
    };
    // If the lines are open already, their AfterOpen has passed, so it is run by hand. This runs
    // the earlier hook a second time as well.
    if (lines.Active())
        lines.AfterOpen(lines);
}

// ------------------------------------------------------------------ set-up and state

void TInvPartnerMForm::PrepareModule(bool& canShow)
{
    // The object type is set before the access level is read and before the base set-up runs.
    SetObjType(m_kind.objType);
    const bool entry = AccessLevel() == 1 || AccessLevel() == 2;
    btnSelDlvPart->setEnabled(entry);
    btnCopy->setEnabled(entry);
    TStockBillForm::PrepareModule(canShow);
    FormatQuantityColumns({"WaitQty", "Qty", "PackQty", "InvCurr"});
    // Makes a column show a name for the number it stores by binding it to a shell list. A grid
    // without the column, or a list that isn't available, is passed over and the column keeps its
    // plain display.
    const auto listOf = [](GridColumn* column, const QString& list, const char* key, const char* shown) {
        platform::ui::EditorProperties p;
        p.listDataSet = ShellList(list);
        p.keyFieldNames = QLatin1String(key);
        p.listFieldNames = QLatin1String(shown);
        if (column && p.listDataSet) {
            column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            column->SetProperties(p);
        }
    };
    // The line grid and the summary have separate columns, so the lists are bound in both.
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        listOf(view->ColumnByFieldName(QStringLiteral("TargetType")), QStringLiteral("ObjType"), "ObjType", "ObjName");
        listOf(view->ColumnByFieldName(QStringLiteral("BaseType")), QStringLiteral("ObjType"), "ObjType", "ObjName");
    }
}

void TInvPartnerMForm::UpdateState()
{
    TStockBillForm::UpdateState();
    // The base may run without a data module, and everything below needs one.
    if (!HasModule())
        return;
    UpdateNumbering();
    // Taking source lines clears the lines already on the bill, so both buttons are enabled only
    // while the bill is being inserted.
    btnSelDlvPart->setEnabled(EditMode() == emInsert);
    btnCopy->setEnabled(EditMode() == emInsert);
}

bool TInvPartnerMForm::ValidateInput()
{
    const ClientDataSet& e = DM().cdsEntry;
    const Field* date = e.FindField(QStringLiteral("DocDate"));
    const QString noPartner = QStringLiteral("没有选择%1。").arg(m_kind.partnerWord);
    // All the conditions are worked out before RunHeaderChecks is called, so each must cope with a
    // missing value by itself. The date test therefore looks for a missing field first, then for
    // null, then for blank text. The last entry refuses a bill without lines and points to the
    // grid instead of an editor.
    return RunHeaderChecks({
        {Trimmed(e, "FTCode").isEmpty(), edFTCode, QStringLiteral("没有选择场所。")},
        {Trimmed(e, m_kind.partnerCode.toLatin1().constData()).isEmpty(), edPartnerCode, noPartner},
        {Trimmed(e, "WHCode").isEmpty(), edWH, QStringLiteral("没有选择仓库。")},
        {Trimmed(e, "DocNum").isEmpty(), edDocNum, QStringLiteral("没有输入凭证编号。")},
        {!date || date->IsNull() || date->AsString().trimmed().isEmpty(), edDocDate, QStringLiteral("没有输入凭证日期。")},
        {DM().LineCount() == 0, tvItem, QStringLiteral("没有输入凭证行。")},
    });
}

// ------------------------------------------------------------------ toolbar

void TInvPartnerMForm::SelectSources(bool copyMode)
{
    // CopyFromSources builds its conditions from the partner, plant and warehouse, so all three
    // must be filled before it starts.
    const ClientDataSet& e = DM().cdsEntry;
    const std::pair<QString, QWidget*> needs[] = {
        {QStringLiteral("请选择%1！").arg(m_kind.partnerWord), edPartnerCode},
        {QStringLiteral("请选择场所！"), edFTCode},
        {QStringLiteral("请选择仓库！"), edWH},
    };
    // The flags run parallel to the needs above, index by index, so an entry added to one must be
    // added to the other and to the loop's bound. With the partner set but plant and warehouse
    // empty the flags are false, true, true: the loop skips index 0, reports the plant and returns
    // without mentioning the warehouse.
    const bool missing[] = {Trimmed(e, m_kind.partnerCode.toLatin1().constData()).isEmpty(),
                            Trimmed(e, "FTCode").isEmpty(), Trimmed(e, "WHCode").isEmpty()};
    for (int i = 0; i < 3; ++i) {
        if (!missing[i])
            continue;
        QXUtils::ShowInformation(needs[i].first);
        needs[i].second->setFocus();
        return;
    }
    // A platform error raised while picking or taking lines ends as a warning, so the form stays
    // open; other exceptions pass through.
    try {
        DM().CopyFromSources(copyMode);
    } catch (const platform::Error& error) {
        QXUtils::ShowWarningInfo(error.Message());
    }
}

void TInvPartnerMForm::ListForPartner()
{
    // The code is taken from the editor's display text, not from the field, and is trimmed, so a
    // code of blanks counts as empty.
    const QString code = edPartnerCode->DisplayText().trimmed();
    if (code.isEmpty()) {
        QXUtils::ShowInformation(QStringLiteral("需要选择%1！").arg(m_kind.partnerWord));
        edPartnerCode->setFocus();
        return;
    }
    // Pending entries are posted before the search, which may move the module to another bill. The
    // code was read beforehand, so posting can't change what is searched for.
    DM().PostPendingEdits();
    DM().FindWithText(m_kind.partnerCode + QStringLiteral(" = ") + EntryData::Quoted(code));
}

void TInvPartnerMForm::PickPartner()
{
    // The form writes nothing to the header after the pick; putting the partner into the bill is
    // left to the module.
    QString code;
    if (m_kind.IsCustomer())
        DM().PickCustomer(QString(), QString(), code, true);
    else
        DM().PickSupplier(QString(), QString(), code, true);
}

bool TInvPartnerMForm::FocusEmptyHeader()
{
    // The partner comes first here, ahead of the plant, whereas ValidateInput tests the plant
    // first. The number of lines isn't looked at, because this runs as the user enters the grid to
    // add them.
    return FocusFirstEmpty({{m_kind.partnerCode, edPartnerCode},
                            {QStringLiteral("FTCode"), edFTCode},
                            {QStringLiteral("WHCode"), edWH},
                            {QStringLiteral("DocNum"), edDocNum},
                            {QStringLiteral("DocDate"), edDocDate}});
}
