/*
 * Runs the dialog that maintains the check items of one user-chosen type. Items and column
 * definitions of all types are loaded together, and one shared filter on m_filterType shows a
 * single type; ShowType moves that filter and lays out the grid from the definitions. Item edits,
 * deletions and column widths stay in the client datasets until SaveItems sends them in one server
 * transaction, whereas a category deletion goes to the server at once. A new item carries a
 * temporary DacvID and DacvNum -1 until the save gives it a real id. LoadItems has to run before
 * ShowType can do anything, and it creates the grid columns that ShowType later arranges.
 */
#include "documents/finance/FinAccountingCheckItemMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/finance/CategoryRows.h"
#include "documents/finance/FinAccountingCheckItemClassMForm.h"
#include "documents/finance/FinAccountingCheckItemDefMForm.h"
#include "documents/finance/FinDialogParts.h"
#include "documents/finance/FinanceQueries.h"
#include "documents/finance/SaveSteps.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using findialog::Int;
using findialog::Text;
using findialog::Button;

// Runs the probe's query in a dataset of its own, so the form's datasets keep their cursors. One
// returned row is enough to count as used; a failing query throws to the caller instead of
// answering false.
bool Used(const finance::UsageProbe& probe)
{
    ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::AppServer);
    ds.SetProviderName(probe.provider);
    ds.SetCommandText(probe.commandText);
    ds.Open();
    return !ds.IsEmpty();
}

} // namespace

TFinAccountingCheckItemMForm::TFinAccountingCheckItemMForm(QWidget* parent) : TFindDialogForm(parent)
{
    setObjectName(QStringLiteral("FinAccountingCheckItemMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsClass = CreateClientDataSet(QStringLiteral("cdsClass"));
    cdsClass->SetProviderName(QStringLiteral("QX_FINBaseACheckClass"));
    cdsClass->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ACheckCode"));
    cdsDefFields = CreateClientDataSet(QStringLiteral("cdsDefFields"));
    cdsDefFields->SetProviderName(QStringLiteral("QX_FINBaseACheckClassDef"));
    cdsDefFields->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ACheckID, FieldIndex"));
    cdsCheckItem = CreateClientDataSet(QStringLiteral("cdsCheckItem"));
    cdsCheckItem->SetProviderName(QStringLiteral("QX_FINBaseACheckItem"));
    cdsCheckLevels = CreateClientDataSet(QStringLiteral("cdsCheckLevels"));
    cdsCheckLevels->SetProviderName(QStringLiteral("QX_FINBaseACheckLevels"));
    // One filter serves items and definitions, so both show the same type. It reads m_filterType
    // and not m_typeID, because ShowType must first go back to the type laid out before while
    // m_typeID already holds the new one.
    const auto onType = [this](ClientDataSet& ds, bool& accept) { accept = Int(ds, "ACheckID") == m_filterType; };
    cdsCheckItem->OnFilterRecord = onType;
    cdsDefFields->OnFilterRecord = onType;
    // A two-row list held only in memory, never loaded from the server: it gives the DacvDC column
    // its choices, storing D or C and displaying the description.
    cdsDC = CreateClientDataSet(QStringLiteral("cdsDC"));
    cdsDC->AddField(QStringLiteral("DC"), platform::FieldType::WideString, 1);
    cdsDC->AddField(QStringLiteral("DCDesc"), platform::FieldType::WideString, 8);
    cdsDC->CreateDataSet();
    cdsDC->AppendRecord({Variant(QStringLiteral("D")), Variant(QStringLiteral("流入"))});
    cdsDC->AppendRecord({Variant(QStringLiteral("C")), Variant(QStringLiteral("流出"))});

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 会计科目辅助核算项：记录维护"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* bar = new QHBoxLayout;
    auto* classLabel = new QLabel(QStringLiteral("自定义核算项(&F)"), this);
    bar->addWidget(classLabel);
    edClass = new platform::ui::LookupComboBox(this);
    edClass->setObjectName(QStringLiteral("edClass"));
    edClass->SetListDataSet(cdsClass);
    edClass->SetKeyFieldNames(QStringLiteral("ACheckID"));
    edClass->SetListFieldNames(QStringLiteral("ACheckName"));
    edClass->SetShowListHeader(false);
    classLabel->setBuddy(edClass);
    bar->addWidget(edClass, 1);
    btnAppendClass = Button(this, QStringLiteral("新建"), "btnAppendClass", QStringLiteral("添加新核算项"));
    btnEditClass = Button(this, QStringLiteral("修改"), "btnEditClass", QStringLiteral("修改核算项"));
    bar->addWidget(btnAppendClass);
    bar->addWidget(btnEditClass);
    bar->addStretch(1);
    btnAppend = Button(this, QStringLiteral("添加行(&A)"), "btnAppend");
    btnDelete = Button(this, QStringLiteral("删除行(&D)"), "btnDelete");
    bar->addWidget(btnAppend);
    bar->addWidget(btnDelete);
    layout->addLayout(bar);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    tvData = grid->CreateView();
    tvData->setObjectName(QStringLiteral("tvData"));
    tvData->SetDataSet(cdsCheckItem);
    tvData->SetEditing(true);
    layout->addWidget(grid, 1);
    AttachGrid(grid);
    SetGridView(tvData);
    // Both stay null until LoadItems finds their columns, which is why ShowType and
    // ShowCategoryPopup test them before use.
    colClass = nullptr;
    colNullStr = nullptr;

    // The category popup: the type's categories (for choosing only) and
    // their three commands.
    plClassPopop = new QFrame(this, Qt::Popup);
    plClassPopop->setObjectName(QStringLiteral("plClassPopop"));
    plClassPopop->setFrameShape(QFrame::StyledPanel);
    auto* popupLayout = new QVBoxLayout(plClassPopop);
    popupLayout->setContentsMargins(1, 1, 1, 1);
    auto* classGrid = new platform::ui::Grid(plClassPopop);
    classGrid->setObjectName(QStringLiteral("grdClass"));
    tvClass = classGrid->CreateView();
    tvClass->setObjectName(QStringLiteral("tvClass"));
    tvClass->SetDataSet(cdsCheckLevels);
    tvClass->SetEditing(false);
    tvClass->SetRowSelect(true);
    tvClass->SetShowHeader(false);
    platform::ui::GridColumn* desc = tvClass->CreateColumn(QStringLiteral("DacvClassDesc"));
    desc->SetWidth(300);
    auto* navy = new platform::ui::GridStyle(this);
    // Leaf categories and the current row return null, which means no style from here; the other
    // rows are coloured by their depth. Grid rows count from 0 and RecNo from 1, so with RecNo 5
    // the current row is row 4. The single style object gets its colour again on each call before
    // it is returned.
    tvClass->OnGetContentStyle = [this, navy](int row, const platform::ui::GridColumn*) {
        const int nodeIndex = cdsCheckLevels->FieldByName(QStringLiteral("DacvIsNode")).Index();
        const int levelsIndex = cdsCheckLevels->FieldByName(QStringLiteral("DacvLevels")).Index();
        if (cdsCheckLevels->ValueAt(row, nodeIndex).ToBool() || row == cdsCheckLevels->RecNo() - 1)
            return static_cast<platform::ui::GridStyle*>(nullptr);
        navy->SetTextColor(finance::ParentNodeColour(cdsCheckLevels->ValueAt(row, levelsIndex).ToInt()));
        return navy;
    };
    popupLayout->addWidget(classGrid, 1);
    auto* popupBar = new QHBoxLayout;
    btnAppendCheckClass = Button(plClassPopop, QStringLiteral("添加"), "btnAppendCheckClass",
                                 QStringLiteral("添加新核算项分类"));
    btnEditCheckClass = Button(plClassPopop, QStringLiteral("修改"), "btnEditCheckClass", QStringLiteral("修改核算项分类"));
    btnDeleteCheckClass = Button(plClassPopop, QStringLiteral("删除"), "btnDeleteCheckClass",
                                 QStringLiteral("删除核算项分类"));
    popupBar->addWidget(btnAppendCheckClass);
    popupBar->addWidget(btnEditCheckClass);
    popupBar->addWidget(btnDeleteCheckClass);
    popupBar->addStretch(1);
    popupLayout->addLayout(popupBar);
    plClassPopop->resize(360, 300);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btnSave = Button(this, QStringLiteral("保存(&S)"), "btnSave");
    btnClose = Button(this, QStringLiteral("关闭(&C)"), "btnClose");
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    // Wraps a button's action so that a platform::Error ends in a message box and does not leave
    // the Qt slot. The action is captured by value because the returned handler outlives this
    // constructor's locals.
    const auto guarded = [this](auto action) {
        return [this, action] {
            try {
                action();
            } catch (const platform::Error& e) {
                QXUtils::ShowErrorInfo(e.Message());
            }
        };
    };
    connect(btnAppendClass, &QPushButton::clicked, this, guarded([this] { EditCheckClass(true); }));
    connect(btnEditClass, &QPushButton::clicked, this, guarded([this] { EditCheckClass(false); }));
    connect(btnAppend, &QPushButton::clicked, this, guarded([this] { AppendItem(); }));
    connect(btnDelete, &QPushButton::clicked, this, guarded([this] { DeleteItem(); }));
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveItems(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    connect(btnAppendCheckClass, &QPushButton::clicked, this, guarded([this] { AppendCategory(); }));
    connect(btnEditCheckClass, &QPushButton::clicked, this, guarded([this] { EditCategory(); }));
    connect(btnDeleteCheckClass, &QPushButton::clicked, this, guarded([this] { DeleteCategory(); }));
    // The popup closes only when a category was taken; after a refusal it stays open for another
    // choice.
    connect(tvClass, &QAbstractItemView::doubleClicked, this, [this] {
        if (ChooseCategory())
            plClassPopop->hide();
    });
    // An empty choice becomes -1, the value for "no type". While the type editor is open only
    // m_typeID is set here; EditCheckClass does the layout once the editor has closed.
    connect(edClass, &platform::ui::CustomEdit::EditValueChanged, this, guarded([this] {
        const Variant value = edClass->EditValue();
        m_typeID = value.IsNull() || value.ToString().isEmpty() ? -1 : value.ToInt();
        if (!m_defining)
            ShowType();
    }));
    // Whether a category may be deleted depends on the current row, so the buttons are worked out
    // again at each cursor move.
    cdsCheckLevels->AfterScroll = [this](ClientDataSet&) { UpdateCategoryButtons(); };
    resize(982, 520);
}

TFinAccountingCheckItemMForm::~TFinAccountingCheckItemMForm() = default;

// Chooses the type from outside, before or after the dialog is shown. Passing -1 also asks for the
// new-type editor at the next show. Before the items are loaded the value is only remembered, and
// LoadItems lays the type out at its end.
void TFinAccountingCheckItemMForm::SetTypeID(int aCheckID)
{
    m_typeID = aCheckID;
    m_defineAtShow = aCheckID == -1;
    edClass->SetEditValue(aCheckID < 0 ? Variant::Null() : Variant(aCheckID));
    if (cdsCheckItem->Active() && !m_defining)
        ShowType();
}

void TFinAccountingCheckItemMForm::showEvent(QShowEvent* event)
{
    TFindDialogForm::showEvent(event);
    // A spontaneous show comes from the window system, for example on restoring a minimised
    // window. Loading again then would reopen the items and lose the unsaved edits.
    if (event->spontaneous())
        return;
    resize(982, height());
    try {
        LoadItems();
        if (m_defineAtShow) {
            // Cleared before the editor opens, so that neither an exception from it nor a later
            // show brings the editor up a second time.
            m_defineAtShow = false;
            EditCheckClass(true);
        }
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
    }
}

// Reads types and items afresh at each show, then hands over to ShowType. The definitions are
// opened only the first time, so column widths noted in them but not yet saved survive a second
// show.
void TFinAccountingCheckItemMForm::LoadItems()
{
    QXDllExport::WaitScope wait;
    cdsClass->Close();
    cdsClass->Open();
    if (!cdsDefFields->Active()) {
        cdsDefFields->Open();
        cdsDefFields->SetFiltered(true);
    }
    // Taken before the Close below, after which the dataset would look unopened every time and the
    // columns would be created again.
    const bool first = !cdsCheckItem->Active();
    m_filterType = m_typeID;
    tvData->BeginUpdate();
    cdsCheckItem->Close();
    cdsCheckItem->Open();
    // Keeps each type's rows together, then sorts by SortCode, code and id. A row can therefore
    // move when it is posted, which is why AppendItem has to look its new row up again.
    cdsCheckItem->SetIndexFieldNames(QStringLiteral("ACheckID;SortCode;DacvCode;DacvID"));
    cdsCheckItem->SetFiltered(true);
    // Start value for the ids of unsaved rows: with 12 records counted, the next new item gets 13.
    // Such a number may equal a saved DacvID, so it identifies a row only together with DacvNum
    // -1.
    m_nextTemporaryID = cdsCheckItem->RecordCount() + 1;
    cdsCheckItem->FieldByName(QStringLiteral("DacvNum")).SetReadOnly(false);
    cdsCheckItem->FieldByName(QStringLiteral("SortCode")).SetReadOnly(false);
    // AppendItem, ChooseCategory and SaveItems write item fields from code, so none may stay
    // read-only. Typing by the user is blocked at the grid columns instead, as done below for the
    // category and the filler.
    for (int i = 0; i < cdsCheckItem->FieldCount(); ++i)
        cdsCheckItem->Fields(i).SetReadOnly(false);
    // Columns are created and their signals connected once and then kept across shows; connecting
    // again would open the category popup several times for one click.
    if (first) {
        tvData->CreateAllColumns();
        for (int i = 0; i < tvData->ColumnCount(); ++i) {
            platform::ui::GridColumn* column = tvData->Columns(i);
            column->setObjectName(QStringLiteral("grdData") + column->FieldName());
            const QString field = column->FieldName();
            // The editor follows from the field's name: a field called DacvBField1 would get a
            // check box and DacvDField1 a date editor, while DacvDC must match exactly and takes
            // its choices from cdsDC.
            if (field.startsWith(QLatin1String("DacvBField")))
                column->SetEditorKind(platform::ui::EditorKind::CheckBox);
            else if (field == u"DacvDC") {
                column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
                platform::ui::EditorProperties p;
                p.listDataSet = cdsDC;
                p.keyFieldNames = QStringLiteral("DC");
                p.listFieldNames = QStringLiteral("DCDesc");
                p.showListHeader = false;
                column->SetProperties(p);
            } else if (field.startsWith(QLatin1String("DacvDField")))
                column->SetEditorKind(platform::ui::EditorKind::Date);
            if (field == u"DacvClassDesc") {
                colClass = column;
                column->SetCaption(QStringLiteral("分类"));
                column->SetEditorKind(platform::ui::EditorKind::Button);
                // The text cannot be typed. It comes from ChooseCategory, which sets it together
                // with the three other category fields, so the four stay consistent.
                column->SetReadOnly(true);
                connect(column, &platform::ui::GridColumn::ButtonClick, this, [this](int) { ShowCategoryPopup(); });
            }
            if (field == u"NullStr") {
                colNullStr = column;
                column->SetCaption(QStringLiteral(" "));
                column->SetReadOnly(true);
            }
        }
    }
    tvData->EndUpdate();
    ShowType();
}

// Switches the grid to m_typeID in a fixed order: save the old type's widths, hide every column,
// move the filter, then place the new type's columns. It may be called repeatedly for the same
// type and does nothing before the items are loaded.
void TFinAccountingCheckItemMForm::ShowType()
{
    if (!cdsCheckItem->Active())
        return;
    QXDllExport::WaitScope wait;
    tvData->BeginUpdate();
    // The widths the user gave the columns of the type laid out before go
    // into its definitions (sent with the next save).
    if (m_laidOutType != NoType && cdsDefFields->Active()) {
        // The definitions must show the previous type while its widths are collected. Switching
        // the filter off and on makes the dataset apply it again, since it cannot notice that the
        // member the filter reads has changed.
        m_filterType = m_laidOutType;
        cdsDefFields->SetFiltered(false);
        cdsDefFields->SetFiltered(true);
        for (cdsDefFields->First(); !cdsDefFields->Eof(); cdsDefFields->Next()) {
            const QString name = Text(*cdsDefFields, "FieldName");
            // The definition names the stored field DacvLevel, but the grid shows the category
            // through its description column, so that name is mapped to colClass here and again in
            // the layout below.
            platform::ui::GridColumn* column = name == u"DacvLevel" ? colClass : tvData->ColumnByFieldName(name);
            // Hidden columns have no width chosen by the user, and equal widths are skipped so
            // that an untouched definition does not become a change to be saved.
            if (!column || !column->Visible() || column->Width() == Int(*cdsDefFields, "FieldWidth"))
                continue;
            cdsDefFields->Edit();
            cdsDefFields->FieldByName(QStringLiteral("FieldWidth")).SetAsInteger(column->Width());
            cdsDefFields->Post();
        }
    }
    // Starting from all hidden means that a column without a definition in this type, or left over
    // from the previous type, does not show.
    for (int i = 0; i < tvData->ColumnCount(); ++i)
        tvData->Columns(i)->SetVisible(false);
    m_filterType = m_typeID;
    // Remembered so that the next call knows whose widths the grid is showing; m_typeID will
    // already have moved on by then.
    m_laidOutType = m_typeID;
    cdsCheckItem->SetFiltered(false);
    cdsCheckItem->SetFiltered(true);
    cdsDefFields->SetFiltered(false);
    cdsDefFields->SetFiltered(true);

    struct Placed {
        platform::ui::GridColumn* column;
        int index;
    };
    QList<Placed> placed;
    for (cdsDefFields->First(); !cdsDefFields->Eof(); cdsDefFields->Next()) {
        const QString name = Text(*cdsDefFields, "FieldName");
        platform::ui::GridColumn* column = name == u"DacvLevel" ? colClass : tvData->ColumnByFieldName(name);
        if (!column)
            continue;
        const int index = Int(*cdsDefFields, "FieldIndex");
        column->SetVisible(cdsDefFields->FieldByName(QStringLiteral("IsShow")).AsBoolean());
        column->SetCaption(Text(*cdsDefFields, "FieldDesc"));
        // A width of 0 or less means that none is set, and the column keeps the one it has.
        if (Int(*cdsDefFields, "FieldWidth") > 0)
            column->SetWidth(Int(*cdsDefFields, "FieldWidth"));
        placed.append({column, index});
    }
    // Columns are first collected and then placed from left to right, so that moving one does not
    // disturb those already set. FieldIndex values 5, 2 and 9 become positions 1, 0 and 2; equal
    // values keep the order of the definitions.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.index < b.index; });
    int position = 0;
    int width = 0;
    for (const Placed& p : placed) {
        p.column->SetIndex(position++);
        if (p.column->Visible())
            width += p.column->Width();
    }
    if (colNullStr) {
        colNullStr->SetIndex(position);
        const int gridWidth = tvData->viewport()->width();
        // The filler takes the space to the right if more than 100 pixels are left. In a grid 960
        // wide, columns totalling 700 give a filler of 260, while columns totalling 900 leave 60
        // and hide it. A type without placed columns shows the filler in any case.
        const bool filler = placed.isEmpty() || width + 100 < gridWidth;
        colNullStr->SetVisible(filler);
        if (filler)
            colNullStr->SetWidth(std::max(100, gridWidth - width));
    }
    tvData->EndUpdate();
    ReloadCategories(0);
    UpdateItemButtons();
}

// Queries the categories of m_typeID again and puts the cursor on the category focusID, where 0
// means none is wanted. Without a type the query asks for type -1. Reopening discards what the
// list held, so callers must have applied their changes before.
void TFinAccountingCheckItemMForm::ReloadCategories(int focusID)
{
    cdsCheckLevels->Close();
    cdsCheckLevels->SetCommandText(m_typeID < 0 ? QStringLiteral("WHERE ACheckID = -1")
                                                : QStringLiteral("WHERE ACheckID = ") + QString::number(m_typeID) +
                                                      QStringLiteral(" ORDER BY DacvLevelCode, DacvClassCode"));
    cdsCheckLevels->Open();
    // Categories are indented by one ideographic space per level below the top.
    cdsCheckLevels->FieldByName(QStringLiteral("DacvClassDesc")).OnGetText = [](platform::Field& field, QString& text,
                                                                                bool) {
        const int levels = field.DataSet()->FieldByName(QStringLiteral("DacvLevels")).AsInteger();
        // Only the displayed text is changed. Level 3 gets two spaces, and level 1 none; the max
        // keeps a level of 0 from giving a negative count.
        text = QString(std::max(0, levels - 1), QChar(0x3000)) + field.AsString();
    };
    if (focusID != 0)
        cdsCheckLevels->Locate(QStringLiteral("DacvLevel"), Variant(focusID));
    UpdateCategoryButtons();
}

void TFinAccountingCheckItemMForm::SetReadOnly(bool on)
{
    // Set first, because the two update methods at the end read it. The methods that change data
    // test it as well, so they do not depend on the buttons being disabled.
    m_readOnly = on;
    tvData->SetEditing(!on);
    btnSave->setEnabled(!on);
    btnAppendClass->setEnabled(!on);
    btnEditClass->setEnabled(!on);
    UpdateItemButtons();
    UpdateCategoryButtons();
}

void TFinAccountingCheckItemMForm::UpdateItemButtons()
{
    // A type number alone is not enough: the combo must also show a name for it, so an id that is
    // missing from the type list leaves the buttons disabled.
    const bool chosen = !m_readOnly && m_typeID >= 0 && !edClass->DisplayText().isEmpty();
    btnAppend->setEnabled(chosen);
    btnDelete->setEnabled(chosen && cdsCheckItem->Active() && !cdsCheckItem->IsEmpty());
    btnEditClass->setVisible(m_typeID >= 0 && !edClass->DisplayText().isEmpty());
}

void TFinAccountingCheckItemMForm::UpdateCategoryButtons()
{
    const bool chosen = !m_readOnly && m_typeID >= 0;
    const bool any = cdsCheckLevels->Active() && !cdsCheckLevels->IsEmpty();
    btnAppendCheckClass->setEnabled(chosen);
    btnEditCheckClass->setEnabled(chosen && any);
    const int id = any ? Int(*cdsCheckLevels, "DacvLevel") : 0;
    // The categories with ids 14 and 15 can be edited but not deleted; DeleteCategory makes the
    // same test, and the two must stay in step.
    btnDeleteCheckClass->setEnabled(chosen && any && id != 14 && id != 15);
}

void TFinAccountingCheckItemMForm::Warn(const QString& text)
{
    QXUtils::ShowWarningInfo(text);
}

// Opens the type editor, for a new type when asked or when none is chosen, and otherwise for the
// current one. The editor is created once and reused. It works on copies and refreshes cdsClass
// and cdsDefFields itself after saving, so here only the choice and the layout have to follow.
bool TFinAccountingCheckItemMForm::EditCheckClass(bool newType)
{
    if (m_readOnly)
        return false;
    QXDllExport::BeginWait();
    if (!m_defEditor) {
        m_defEditor.reset(TQXCustomForm::Create<TFinAccountingCheckItemDefMForm>(this));
        m_defEditor->SetOwnerLists(cdsClass, cdsDefFields);
    }
    if (newType || m_typeID < 0)
        m_defEditor->PrepareNew();
    else
        m_defEditor->PrepareEdit(m_typeID);
    // Keeps the combo's change handler and SetTypeID from laying out the grid while the editor is
    // open and may be replacing the rows of both lists.
    m_defining = true;
    const bool ok = m_defEditor->exec() == mrOk;
    m_defining = false;
    QXDllExport::EndWait(true);
    if (!ok) {
        UpdateItemButtons();
        return false;
    }
    const int typeID = m_defEditor->TypeID();
    m_typeID = typeID;
    edClass->SetEditValue(Variant(typeID));
    // Needed even when the combo's value did not change: after an edit of the type already shown,
    // its columns may have new captions, order or visibility.
    ShowType();
    return true;
}

void TFinAccountingCheckItemMForm::AppendItem()
{
    if (m_readOnly)
        return;
    if (m_typeID < 0)
        return;
    // Counts up and is not reused after a deletion, so two unsaved rows cannot share a temporary
    // id.
    const int temporaryID = m_nextTemporaryID++;
    cdsCheckItem->Append();
    cdsCheckItem->FieldByName(QStringLiteral("ACheckID")).SetAsInteger(m_typeID);
    cdsCheckItem->FieldByName(QStringLiteral("DacvID")).SetAsInteger(temporaryID);
    cdsCheckItem->FieldByName(QStringLiteral("SortCode")).SetAsString(QStringLiteral("A"));
    // Marks the row as not yet stored: DeleteItem skips the usage check for it and SaveItems gives
    // it a real id.
    cdsCheckItem->FieldByName(QStringLiteral("DacvNum")).SetAsInteger(-1);
    cdsCheckItem->Post();
    // The index places the row among the type's items; the cursor follows
    // it (a temporary number can equal a saved item's id, DacvNum tells).
    cdsCheckItem->Locate(QStringLiteral("DacvID;DacvNum"), Variant(platform::VariantArray{Variant(temporaryID), Variant(-1)}));
    UpdateItemButtons();
}

// Removes the current item from the client dataset; the server learns of it only through
// SaveItems. An item in use is refused.
bool TFinAccountingCheckItemMForm::DeleteItem()
{
    if (m_readOnly)
        return false;
    if (!cdsCheckItem->Active() || cdsCheckItem->IsEmpty())
        return false;
    if (QXUtils::AskQuestion(QStringLiteral("是否删除选择项记录？")) != mrOk)
        return false;
    // Settles an edit still open in the grid, so that the number read next belongs to a finished
    // row.
    cdsCheckItem->CheckBrowseMode();
    const int num = Int(*cdsCheckItem, "DacvNum");
    // An unsaved item cannot be referred to by anything on the server, and its temporary id could
    // match a stored item's, so only saved items are probed.
    if (num >= 0) {
        bool used = false;
        {
            QXDllExport::WaitScope wait;
            // Stops at the first probe that finds a use, which spares the remaining server
            // queries.
            for (const finance::UsageProbe& probe :
                 finance::CheckItemUsageProbes(Int(*cdsCheckItem, "ACheckID"), Int(*cdsCheckItem, "DacvID")))
                if ((used = Used(probe)))
                    break;
        }
        if (used) {
            QXUtils::ShowErrorInfo(QStringLiteral("删除失败：此核算项记录已经被使用，不可以删除！"));
            return false;
        }
    }
    cdsCheckItem->Delete();
    UpdateItemButtons();
    return true;
}

// Returns the message for the first item that may not be saved, or an empty string. Unchanged rows
// enter their codes in a first pass, and changed rows are then checked one by one. A stored item
// changed from 01 to 02 therefore frees 01 for another row, while two new rows with code 03 are
// caught at the second.
QString TFinAccountingCheckItemMForm::RefusedItem()
{
    // The items of every type as they will be stored: a new or changed item
    // needs a code and a name, and its code may not be another item's of its
    // type. Rows stored before and left unchanged are not refused for their
    // own entries; their codes count against the changed rows.
    const bool filtered = cdsCheckItem->Filtered();
    cdsCheckItem->SetFiltered(false);
    QHash<int, QHash<QString, QString>> codes;   // type -> code -> that item's name
    // Entries are compared without surrounding blanks, so a code of blanks counts as missing and "
    // 01" equals "01".
    const auto text = [this](const char* field) { return cdsCheckItem->FieldByName(QLatin1String(field)).AsString().trimmed(); };
    for (cdsCheckItem->First(); !cdsCheckItem->Eof(); cdsCheckItem->Next())
        if (cdsCheckItem->GetUpdateStatus() == platform::usUnmodified && !text("DacvCode").isEmpty())
            codes[Int(*cdsCheckItem, "ACheckID")].insert(text("DacvCode"), text("DacvName"));
    QString refusal;
    for (cdsCheckItem->First(); !cdsCheckItem->Eof(); cdsCheckItem->Next()) {
        if (cdsCheckItem->GetUpdateStatus() == platform::usUnmodified)
            continue;
        const QString code = text("DacvCode");
        const QString name = text("DacvName");
        const QString row = QStringLiteral("核算项记录“") + code + QStringLiteral(" - ") + name + QStringLiteral("”");
        QHash<QString, QString>& ofType = codes[Int(*cdsCheckItem, "ACheckID")];
        if (code.isEmpty())
            refusal = row + QStringLiteral("必须输入代码。");
        else if (name.isEmpty())
            refusal = row + QStringLiteral("必须输入名称。");
        else if (ofType.contains(code))
            refusal = row + QStringLiteral("的代码已经被“") + code + QStringLiteral(" - ") + ofType.value(code) +
                      QStringLiteral("”使用，不可以重复。");
        else
            ofType.insert(code, name);
        if (!refusal.isEmpty())
            break;   // the refused row stays the current one
    }
    cdsCheckItem->SetFiltered(filtered);
    return refusal;
}

// Sends column widths and items together and closes the dialog with mrOk on success. On a refusal
// or an error the dialog stays open with the changes still pending, so the user can correct them
// and save again.
bool TFinAccountingCheckItemMForm::SaveItems()
{
    if (m_readOnly)
        return false;
    // Brings a cell still being edited into the dataset before the check; otherwise its entry
    // would escape both the check and the save.
    cdsCheckItem->CheckBrowseMode();
    if (const QString refusal = RefusedItem(); !refusal.isEmpty()) {
        Warn(refusal);
        return false;
    }
    QXDllExport::BeginWait();
    try {
        QXDllExport::ServerTransaction transaction;
        QXDllExport::ApplyUpdatesChecked(*cdsDefFields, false);
        // New items of every type get their ids, not only the shown type's.
        cdsCheckItem->SetFiltered(false);
        for (cdsCheckItem->First(); !cdsCheckItem->Eof(); cdsCheckItem->Next()) {
            if (Int(*cdsCheckItem, "DacvNum") >= 0)
                continue;
            cdsCheckItem->Edit();
            // The real id must replace the temporary one before the updates are applied. DacvNum
            // takes the same value, so the row no longer counts as new, and a retry after a failed
            // save keeps the id it was given.
            const int id = QXDllExport::GetNewEntityID(QStringLiteral("T0102055"), true);
            cdsCheckItem->FieldByName(QStringLiteral("DacvID")).SetAsInteger(id);
            cdsCheckItem->FieldByName(QStringLiteral("DacvNum")).SetAsInteger(id);
            cdsCheckItem->Post();
        }
        cdsCheckItem->SetFiltered(true);
        QXDllExport::ApplyUpdatesChecked(*cdsCheckItem, false);
        // Reached only if both applies succeeded, so widths and items are stored together or not
        // at all.
        transaction.Commit();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        cdsCheckItem->SetFiltered(true);
        // The wait state ends before the message appears, so the user is not asked to answer a box
        // under a wait cursor.
        QXDllExport::EndWait(true);
        Warn(message);
        return false;
    }
    // The change logs are cleared only after the commit; doing it earlier would make a failed save
    // forget what still has to be sent.
    cdsDefFields->MergeChangeLog();
    cdsCheckItem->MergeChangeLog();
    QXDllExport::EndWait(true);
    done(mrOk);
    return true;
}

void TFinAccountingCheckItemMForm::ShowCategoryPopup()
{
    UpdateCategoryButtons();
    // The popup grows with the list at 22 pixels a row: 10 categories take 220 and 40 are capped
    // at 18 rows, or 396, plus the button bar. An empty list gets the height of 6 rows.
    const int rows = !cdsCheckLevels->Active() || cdsCheckLevels->IsEmpty()
                         ? 6
                         : std::clamp(cdsCheckLevels->RecordCount(), 1, 18);
    plClassPopop->setFont(font());
    plClassPopop->resize(std::max(300, colClass ? colClass->Width() : 300), rows * 22 + btnAppendCheckClass->sizeHint().height() + 10);
    // Opens at the grid's left edge a third of the way down, so at 150 pixels in a grid 450 high,
    // whichever row was clicked.
    plClassPopop->move(tvData->mapToGlobal(QPoint(0, tvData->height() / 3)));
    plClassPopop->show();
}

// Copies the current category into the current item. True tells the double-click handler to hide
// the popup.
bool TFinAccountingCheckItemMForm::ChooseCategory()
{
    if (!cdsCheckLevels->Active() || cdsCheckLevels->IsEmpty() || !cdsCheckItem->Active() || cdsCheckItem->IsEmpty())
        return false;
    // Items hang on leaf categories only; a category with children is refused with a message and
    // the item is left untouched.
    if (!cdsCheckLevels->FieldByName(QStringLiteral("DacvIsNode")).AsBoolean()) {
        Warn(QStringLiteral("必须选择最底层的分类项！"));
        return false;
    }
    cdsCheckItem->Edit();
    cdsCheckItem->FieldByName(QStringLiteral("DacvLevel")).SetAsInteger(Int(*cdsCheckLevels, "DacvLevel"));
    cdsCheckItem->FieldByName(QStringLiteral("DacvLevels")).SetAsInteger(Int(*cdsCheckLevels, "DacvLevels"));
    // The item keeps its own copy of the level code, by which DeleteCategory later finds the
    // loaded items of a removed subtree.
    cdsCheckItem->FieldByName(QStringLiteral("DacvLevelCode")).SetAsString(Text(*cdsCheckLevels, "DacvLevelCode"));
    cdsCheckItem->FieldByName(QStringLiteral("DacvClassDesc")).SetAsString(Text(*cdsCheckLevels, "DacvClassDesc"));
    cdsCheckItem->Post();
    return true;
}

bool TFinAccountingCheckItemMForm::AppendCategory()
{
    if (m_readOnly)
        return false;
    if (m_typeID < 0)
        return false;
    if (!m_classEditor)
        m_classEditor.reset(TQXCustomForm::Create<TFinAccountingCheckItemClassMForm>(this));
    // The editor object is shared with EditCategory and keeps its members between runs, so every
    // input and result is set again before exec. CategoryID 0 stands for a new category.
    TFinAccountingCheckItemClassMForm& editor = *m_classEditor;
    const bool any = cdsCheckLevels->Active() && !cdsCheckLevels->IsEmpty();
    editor.ParentCode = any ? Text(*cdsCheckLevels, "PDacvLevelCode") : QString();
    editor.CategoryID = 0;
    editor.TypeID = m_typeID;
    editor.SetTitle(QStringLiteral(" 科目辅助核算项分类：添加"));
    editor.SetContinuous(true);
    editor.Saved = false;
    editor.LastSavedID = 0;
    editor.exec();
    // Saved decides, not the result of exec, so a category stored before the editor was closed
    // still leads to a reload.
    if (!editor.Saved)
        return false;
    const int recNo = cdsCheckLevels->RecNo();
    ReloadCategories(editor.LastSavedID);
    // ReloadCategories has already tried to focus the saved category; this second search tells
    // whether it is in the list. If not, the cursor returns to its former row, provided the list
    // still has that many.
    if (!cdsCheckLevels->Locate(QStringLiteral("DacvLevel"), Variant(editor.LastSavedID)) &&
        cdsCheckLevels->RecordCount() >= recNo)
        cdsCheckLevels->SetRecNo(recNo);
    return true;
}

bool TFinAccountingCheckItemMForm::EditCategory()
{
    if (m_readOnly)
        return false;
    if (m_typeID < 0 || !cdsCheckLevels->Active() || cdsCheckLevels->IsEmpty())
        return false;
    if (!m_classEditor)
        m_classEditor.reset(TQXCustomForm::Create<TFinAccountingCheckItemClassMForm>(this));
    TFinAccountingCheckItemClassMForm& editor = *m_classEditor;
    editor.TypeID = m_typeID;
    // The id tells the editor which category to load, and no ParentCode is set here, unlike in
    // AppendCategory.
    editor.CategoryID = Int(*cdsCheckLevels, "DacvLevel");
    editor.SetTitle(QStringLiteral(" 科目辅助核算项分类：修改"));
    editor.SetContinuous(false);
    editor.Saved = false;
    editor.LastSavedID = 0;
    editor.exec();
    if (!editor.Saved)
        return false;
    ReloadCategories(editor.LastSavedID);
    return true;
}

// Deletes the current category with everything below it, on the server at once and not with the
// dialog's save. After that the items already loaded are brought into line.
bool TFinAccountingCheckItemMForm::DeleteCategory()
{
    if (m_readOnly)
        return false;
    if (!cdsCheckLevels->Active() || cdsCheckLevels->IsEmpty())
        return false;
    const int id = Int(*cdsCheckLevels, "DacvLevel");
    if (id == 14 || id == 15)
        return false;
    cdsCheckItem->CheckBrowseMode();
    const QString desc = Text(*cdsCheckLevels, "DacvClassDesc");
    // Decides only the wording of the question: for a category with children the user is told that
    // all of them go too.
    const bool leaf = cdsCheckLevels->FieldByName(QStringLiteral("DacvIsNode")).AsBoolean();
    const QString question = leaf ? QStringLiteral("是否删除“") + desc + QStringLiteral("”分类项？")
                                  : QStringLiteral("“") + desc + QStringLiteral("”存在子项，是否删除全部子项？");
    if (QXUtils::AskQuestion(question) != mrOk)
        return false;
    // Kept in a variable because the category's row is gone by the time the items are compared
    // with it.
    const QString levelCode = Text(*cdsCheckLevels, "DacvLevelCode");
    bool used = false;
    {
        QXDllExport::WaitScope wait;
        used = Used(finance::CategoryUsageProbe(levelCode));
    }
    if (used) {
        Warn(QStringLiteral("分类“") + Text(*cdsCheckLevels, "DacvFullName") + QStringLiteral("”已经被使用，不能删除。"));
        return false;
    }
    QXDllExport::BeginWait();
    try {
        QXDllExport::ServerTransaction transaction;
        // The subtree is removed in a list outside the dataset; the changed list and the removed
        // ids are then written back, and only the result is applied to the server.
        QList<finance::ChartAccount> rows = finance::CategoryRows(*cdsCheckLevels);
        const QList<int> removed = finance::RemoveSubtree(rows, id);
        finance::WriteCategoryRows(*cdsCheckLevels, rows, removed);
        QXDllExport::ApplyUpdatesChecked(*cdsCheckLevels, false);
        cdsCheckLevels->MergeChangeLog();
        transaction.Commit();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        // Takes back the deletions made in the client list, so that it shows the categories again
        // after a failure.
        finance::DropChanges(*cdsCheckLevels);
        QXDllExport::EndWait(true);
        Warn(message);
        return false;
    }
    // Loaded items of the removed subtree lose their category.
    const int recNo = cdsCheckItem->RecNo();
    // Items hidden by the type filter are visited as well. The fields cleared below are not part
    // of the index, so posting does not move rows during the walk.
    cdsCheckItem->SetFiltered(false);
    for (cdsCheckItem->First(); !cdsCheckItem->Eof(); cdsCheckItem->Next()) {
        // The subtree is recognised by its prefix: for level code 0102, items with 0102 and 010203
        // lose their category and one with 0103 keeps it.
        if (!Text(*cdsCheckItem, "DacvLevelCode").startsWith(levelCode) || Text(*cdsCheckItem, "DacvLevelCode").isEmpty())
            continue;
        cdsCheckItem->Edit();
        for (const char* field : {"DacvLevel", "DacvLevels", "DacvClassDesc", "DacvLevelCode"})
            cdsCheckItem->FieldByName(QLatin1String(field)).Clear();
        // The cleared items are pending changes like any other edit: they reach the server with
        // SaveItems, and RefusedItem checks them too.
        cdsCheckItem->Post();
    }
    cdsCheckItem->SetFiltered(true);
    // The row number was taken with the filter on, so it is only meaningful once the filter is
    // back.
    if (recNo > 0 && recNo <= cdsCheckItem->RecordCount())
        cdsCheckItem->SetRecNo(recNo);
    QXDllExport::EndWait(true);
    UpdateCategoryButtons();
    return true;
}
