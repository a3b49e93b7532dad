/*
 * Builds what the item pickers share and turns a choice in the class tree into a list condition. A
 * chosen node goes through PickClass, which copies the class into the one-row set behind the class
 * box, sets WhereText, reloads and then calls the ClassPicked hook. Reloads go through the virtual
 * LoadData, so a derived picker can rebuild its option condition and order first. The column and
 * plant helpers read session-wide settings and lists, and do without them when they are absent.
 */
#include "framework/common/pickers/SelPartListForm.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>

TSelPartListForm::TSelPartListForm(const QString& title, const QString& provider, QWidget* parent)
    : TSelListForm(title, provider, QStringLiteral("PartID"), true, parent)
{
    // One matching pattern is enough to find a row. Codes and keys match from their start and the
    // description anywhere, while the EAN codes and the item class must be typed whole.
    m_searchFields = {{QStringLiteral("PartCode"), Match::Begins}, {QStringLiteral("SWWData"), Match::Begins},
                      {QStringLiteral("SearchKey"), Match::Begins}, {QStringLiteral("PartEDesc"), Match::Begins},
                      {QStringLiteral("PartDesc"), Match::Contains}, {QStringLiteral("EANCode"), Match::Equals},
                      {QStringLiteral("EANCode2"), Match::Equals},   {QStringLiteral("EANCode3"), Match::Equals},
                      {QStringLiteral("MCCode"), Match::Equals},     {QStringLiteral("MCName"), Match::Equals}};

    cdsTree = CreateClientDataSet(QStringLiteral("cdsTree"));
    cdsTree->SetProviderName(QStringLiteral("QX_BMListMaterielClass"));
    cdsTree->SetCommandText(QStringLiteral("WHERE GroupID = 10 ORDER BY LevelCode"));
    cdsTree->SetTag(1);   // opened with the dialog's looks, right after creation

    cdsMC = CreateClientDataSet(QStringLiteral("cdsMC"));
    cdsMC->AddField(QStringLiteral("MCCode"), platform::FieldType::String, 20);
    cdsMC->AddField(QStringLiteral("MCName"), platform::FieldType::String, 50);
    cdsMC->AddField(QStringLiteral("LevelCode"), platform::FieldType::String, 60);
    cdsMC->CreateDataSet();
    // The single row is made at once and stays: the class box needs a record to show, and
    // TakeClassRow edits this row and never appends one.
    cdsMC->Append();
    cdsMC->Post();

    // The class box stands in the search bar, after the find button.
    edMCName = new platform::ui::TreePopupEdit(plIf);
    edMCName->setObjectName(QStringLiteral("edMCName"));
    edMCName->SetDataBinding(cdsMC, QStringLiteral("MCName"));
    // The name cannot be typed; it changes when PickClass writes the bound row.
    edMCName->SetReadOnly(true);
    edMCName->setFixedWidth(150);
    platform::ui::DataTreeView* tree = edMCName->Tree();
    tree->SetKeyField(QStringLiteral("LevelCode"));
    tree->SetParentField(QStringLiteral("PLevelCode"));
    tree->SetListField(QStringLiteral("MCCodeName"));
    tree->SetDataSet(cdsTree);
    // The height is taken at each opening, so the pop-up follows a grid that was resized in the
    // meantime.
    connect(edMCName, &platform::ui::TreePopupEdit::InitPopup, this,
            [this] { edMCName->SetPopupHeight(tvData->height()); });
    connect(edMCName, &platform::ui::TreePopupEdit::NodeChosen, this, [this] {
        // PickClass reads the tree's current record, so it must not run on a closed or empty tree.
        if (cdsTree->Active() && !cdsTree->IsEmpty())
            PickClass();
    });
    plIf->layout()->addWidget(edMCName);

    ShowSelectButtons();

    ckStop = AddOption(QStringLiteral("显示禁用存货"), QStringLiteral("ckStop"));
    ckSortForCode = AddOption(QStringLiteral("依据代码排序"), QStringLiteral("ckSortForCode"));
    resize(760, 420);
}

// The position is counted from the end of the row: with six items the first box goes in at index
// 3, and the next, with seven, at index 4. The boxes thus keep their order of creation, ahead of
// the last three items.
QCheckBox* TSelPartListForm::AddOption(const QString& caption, const QString& name)
{
    auto* box = new QCheckBox(caption, plBottom);
    box->setObjectName(name);
    // Options stand after the selection buttons, before the stretch.
    m_bottomRow->insertWidget(m_bottomRow->count() - 3, box);
    // The clicked signal comes from the user's action and not from setChecked, so code can preset
    // an option without causing a load.
    connect(box, &QCheckBox::clicked, this, [this] { OptionClicked(); });
    return box;
}

void TSelPartListForm::OptionClicked()
{
    LoadData(true);
    FocusAfterLoad();
}

// The tree must stand on the wanted node, and picked must already hold its row, because the row is
// overwritten in place.
void TSelPartListForm::TakeClassRow(platform::ClientDataSet& tree, platform::ClientDataSet& picked)
{
    picked.First();
    picked.Edit();
    for (const char* field : {"MCCode", "MCName", "LevelCode"})
        picked.FieldByName(QLatin1String(field)).SetAsString(tree.FieldByName(QLatin1String(field)).AsString());
    picked.Post();
}

void TSelPartListForm::PickClass()
{
    const QString code = cdsTree->FieldByName(QStringLiteral("MCCode")).AsString();
    const QString name = cdsTree->FieldByName(QStringLiteral("MCName")).AsString();
    const QString level = cdsTree->FieldByName(QStringLiteral("LevelCode")).AsString();
    TakeClassRow(*cdsTree, *cdsMC);
    if (!code.isEmpty()) {
        // Subclasses are found by prefix: level 0102 gives MCLevelCode LIKE '0102%', which matches
        // 0102 itself and 010205 below it. The assignment replaces any earlier user condition, so
        // a class and a quick search do not add up.
        WhereText = QStringLiteral("MCLevelCode LIKE ") + Quoted(level + u'%');
        edValue->setText(name);
    } else {
        WhereText.clear();
    }
    LoadData(true);
    // Called after the reload, so an override already sees the new rows.
    ClassPicked();
}

void TSelPartListForm::EmptyList()
{
    QXUtils::ShowWarningInfo(QStringLiteral("必须选择存货。"));
}

void TSelPartListForm::FormatQuantity(platform::ui::GridColumn* column)
{
    // An empty session format leaves the column's own format in place; FormatPrice does the same.
    if (!QXDllExport::SysDecimal.QuantitiesFormat.isEmpty())
        column->SetDisplayFormat(QXDllExport::SysDecimal.QuantitiesFormat);
}

void TSelPartListForm::FormatPrice(platform::ui::GridColumn* column)
{
    if (!QXDllExport::SysValues.CurFormat.isEmpty())
        column->SetDisplayFormat(QXDllExport::SysValues.CurFormat);
}

void TSelPartListForm::LookupUnit(platform::ui::GridColumn* column)
{
    // Without the shell's list data the column stays a plain one and shows the unit code.
    if (!QXDllExport::ListData)
        return;
    platform::ClientDataSet* units = nullptr;
    try {
        units = QXDllExport::ListData->DataSourceByName(QStringLiteral("UM")).DataSet();
    } catch (const platform::Error&) {
        return;   // no unit list in this session: the code is shown
    }
    if (!units)
        return;
    column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties p;
    // The cell keeps its UMCode value; the combo looks it up in the shared unit list and displays
    // the UMName found there.
    p.listDataSet = units;
    p.keyFieldNames = QStringLiteral("UMCode");
    p.listFieldNames = QStringLiteral("UMName");
    p.showListHeader = false;
    column->SetProperties(p);
}

// The session's own plant wins over the list. The parameter matters only for the fallback: with
// rows A and B and the cursor on B, First gives A and Current gives B.
QString TSelPartListForm::SessionPlant(PlantRow row)
{
    if (!QXDllExport::SysValues.FTCode.isEmpty())
        return QXDllExport::SysValues.FTCode;
    if (!QXDllExport::ListData)
        return QString();
    try {
        platform::ClientDataSet& plants = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_Plant"));
        if (!plants.Active() || plants.IsEmpty())
            return QString();
        platform::Field* code = plants.FindField(QStringLiteral("FTCode"));
        if (!code)
            return QString();
        // ValueAt reads row 0 without moving the cursor of the plant list, which belongs to the
        // shell and is shared.
        return row == PlantRow::First ? plants.ValueAt(0, code->Index()).ToString() : code->AsString();
    } catch (const platform::Error&) {
        return QString();   // the session has no plant list
    }
}
