// TInvPlantBillForm: the header, the line grid and the checks of the value
// bills' entry forms.

#include "documents/stock/InvPlantBillForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "documents/entry/EntryData.h"
#include "documents/stock/InvPlantEntryDM.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;
using platform::ui::GridColumn;
using platform::ui::LookupComboBox;

// Builds and drives an entry form whose differences come from one PlantBillKind record. The form
// keeps a reference to the record, which must therefore outlive it. The constructor only names and
// sizes the window; FinishKind creates the controls and binds their lists to the module. The
// editors and the module meet in cdsEntry: the checks and the department listing read the bill's
// values there rather than from the controls, apart from the department's shown text.
TInvPlantBillForm::TInvPlantBillForm(const PlantBillKind& kind, QWidget* parent) : TStockBillForm(parent), m_kind(kind)
{
    setObjectName(kind.formName);
    SetTitle(kind.title);
    resize(960, 600);
}

TInvPlantEntryDM& TInvPlantBillForm::PlantDM() const
{
    // The cast is unchecked: a module must be attached and must really be a TInvPlantEntryDM,
    // otherwise the behaviour is undefined.
    return static_cast<TInvPlantEntryDM&>(*DataModule());
}

bool TInvPlantBillForm::Listed(const std::vector<const char*>& names, const QString& field)
{
    // The comparison is exact and case-sensitive, so a record must spell a field just as the grid
    // column does. An empty list matches nothing.
    for (const char* name : names)
        if (field == QLatin1String(name))
            return true;
    return false;
}

void TInvPlantBillForm::FinishKind()
{
    QVBoxLayout* layout = MainLayout();
    QHBoxLayout* bar = BuildToolbar(layout);
    sbListForDept = ToolButton(bar, "sbListForDept", QStringLiteral("负责部门"));
    bar->addStretch(1);
    connect(sbListForDept, &TQXSpeedButton::OnClick, this, [this] { ListForDepartment(); });
    // Must precede the binding below: edDept, edEmp and edDocType are null until BuildHeader
    // creates them.
    BuildHeader(layout);
    BuildLines(layout, m_kind.columns);
    BindCommonLists();
    TInvPlantEntryDM& dm = PlantDM();
    BindList(edDept, &dm.cdsDept, "DeptID", "DeptName");
    BindList(edEmp, &dm.cdsEmp, "EmpID", "EmpDesc");
    // Null unless the kind's docType is set, so kinds without a document type skip the binding.
    if (edDocType)
        BindList(edDocType, &dm.cdsDocType, "DocType", "DocDesc");
    // The kind's cells (LineCells) follow the common ones.
    FinishSetup(true, edFTCode);
}

void TInvPlantBillForm::BuildHeader(QVBoxLayout* layout)
{
    QGridLayout* left = nullptr;
    QGridLayout* right = nullptr;
    BuildHeaderPanels(layout, left, right);
    MakeCommonEditors();
    // The header warehouse is set only by a plant change (the conversion's
    // default warehouse of new lines); it has no editor here.
    edWH->setVisible(false);
    // MakeCommonEditors creates this one too, but it gets no row in the grid, so it is hidden
    // rather than left unplaced.
    edCustos->setVisible(false);
    edDept = HeaderLookup(plLeft, "edDept", "DeptID");
    edEmp = HeaderLookup(plLeft, "edEmp", "EmpID");
    edRefDocNum = HeaderText(plLeft, "edRefDocNum", "RefDocNum");
    // The row advances after each editor, which lets the optional type fit in without fixed
    // numbers: without it the four editors take rows 0 to 3; with it the type takes row 1 and
    // department, person and reference move to 2, 3 and 4.
    int at = 0;
    const auto add = [&](const QString& caption, const char* name, QWidget* editor) {
        left->addWidget(HeaderLabel(plLeft, caption, name), at, 0);
        left->addWidget(editor, at++, 1);
    };
    add(QStringLiteral("场所"), "lbFTCode", edFTCode);
    if (m_kind.docType) {
        edDocType = HeaderLookup(plLeft, "edDocType", "DocType");
        add(QStringLiteral("凭证类型"), "lbDocType", edDocType);
    }
    add(m_kind.deptCaption, "lbDept", edDept);
    add(QStringLiteral("负责人"), "lbEmp", edEmp);
    add(QStringLiteral("参考单号"), "lbRefDocNum", edRefDocNum);
    // Here at is one past the last used row (4 or 5), so an empty row takes the spare height and
    // the editors stay together at the top.
    left->setRowStretch(at, 1);

    BuildRightColumn(right, reinterpret_cast<const char16_t*>(m_kind.dateCaption.utf16()), {}, edJrnlMemo, btnJrnlMemo,
                     edRemark);

    connect(edDept, &LookupComboBox::EditValueChanged, this, [this] {
        // An emptied box counts as no department even if DeptID still holds a value. With DeptID
        // 12 and a name shown the module gets 12; with the text cleared, or the field null, it
        // gets -1.
        const Field& dept = PlantDM().cdsEntry.FieldByName(QStringLiteral("DeptID"));
        PlantDM().DeptChanged(dept.IsNull() || edDept->DisplayText().isEmpty() ? -1 : dept.AsInteger());
    });
    // The module receives the shown text of the type, not its DocType key.
    if (edDocType)
        connect(edDocType, &LookupComboBox::EditValueChanged, this,
                [this] { PlantDM().EnterEditState(edDocType->DisplayText()); });
}

bool TInvPlantBillForm::ReadOnlyColumn(const QString& field) const
{
    return Listed(m_kind.readOnly, field);
}

bool TInvPlantBillForm::HiddenColumn(const QString& field) const
{
    // This list is the same for every kind; a record cannot add to it.
    return Listed({"DocIt", "FormatStr", "DeciDigit", "ItCur"}, field);
}

bool TInvPlantBillForm::ButtonColumn(const QString& field) const
{
    // Either source is enough, so a record can add button columns but cannot remove one that the
    // base form reports.
    return TStockBillForm::ButtonColumn(field) || Listed(m_kind.buttons, field);
}

void TInvPlantBillForm::PrepareModule(bool& canShow)
{
    // Set before the base preparation, so that it runs with the kind's object type already in
    // place.
    SetObjType(m_kind.objType);
    TStockBillForm::PrepareModule(canShow);
    const QString quantityFormat = QXDllExport::SysDecimal.QuantitiesFormat;
    const QString currencyFormat = QXDllExport::SysValues.CurFormat;
    // Both grids are formatted alike. A listed name without a column in a view is passed over, and
    // an empty system format leaves the column's own format as it is.
    for (platform::ui::GridView* view : {tvItem, tvSum}) {
        for (const char* name : m_kind.quantities)
            if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)); c && !quantityFormat.isEmpty())
                c->SetDisplayFormat(quantityFormat);
        for (const char* name : m_kind.amounts)
            if (GridColumn* c = view->ColumnByFieldName(QLatin1String(name)); c && !currencyFormat.isEmpty())
                c->SetDisplayFormat(currencyFormat);
    }
}

void TInvPlantBillForm::UpdateState()
{
    TStockBillForm::UpdateState();
    if (!HasModule())
        return;
    UpdateNumbering();
    ShowVoucherButton(btnJrnlMemo);
}

bool TInvPlantBillForm::ValidateInput()
{
    TInvPlantEntryDM& dm = PlantDM();
    const ClientDataSet& e = dm.cdsEntry;
    const Field* date = e.FindField(QStringLiteral("DocDate"));
    // All four conditions are evaluated while the list is being built, before RunHeaderChecks sees
    // any of them. None may rely on an earlier one having passed, so the date test itself covers a
    // missing field, a null and a blank text.
    return RunHeaderChecks({
        {Trimmed(e, "FTCode").isEmpty(), edFTCode, QStringLiteral("没有选择场所。")},
        {Trimmed(e, "DocNum").isEmpty(), edDocNum, QStringLiteral("没有输入凭证编号。")},
        {!date || date->IsNull() || date->AsString().trimmed().isEmpty(), edDocDate, m_kind.dateMissing},
        {dm.LineCount() <= 0, grdItem, QStringLiteral("没有输入凭证行。")},
    });
}

void TInvPlantBillForm::ListForDepartment()
{
    if (edDept->DisplayText().trimmed().isEmpty()) {
        edDept->setFocus();
        QXUtils::ShowInformation(QStringLiteral("需要选择部门！"));
        return;
    }
    const Field& dept = PlantDM().cdsEntry.FieldByName(QStringLiteral("DeptID"));
    // The shown text decided whether to go on, but the filter uses the stored key: DeptID 12 gives
    // "DeptID = 12", and a null field under a shown text gives "DeptID = 0".
    PlantDM().FindWithText(QStringLiteral("DeptID = %1").arg(dept.IsNull() ? 0 : dept.AsInteger()));
}

bool TInvPlantBillForm::FocusEmptyHeader()
{
    // Keep this order in step with ValidateInput, so that the first empty editor focused is also
    // the first one its checks would name.
    return FocusFirstEmpty({{QStringLiteral("FTCode"), edFTCode},
                            {QStringLiteral("DocNum"), edDocNum},
                            {QStringLiteral("DocDate"), edDocDate}});
}
