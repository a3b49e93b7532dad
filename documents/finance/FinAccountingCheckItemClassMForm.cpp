/*
 * Edits one category of a check-item type and writes it back together with the type's category
 * tree. Showing the form runs LoadCategory, which reads the type's rows into MData, copies them
 * into the parent and place lists, and opens the edited row in cdsData, or appends one with
 * defaults. The bound editors change cdsData, whose field handlers refilter the two lists;
 * m_filling keeps those handlers quiet during a load. SaveCategory checks the input, recomputes
 * the tree codes over MData's rows and sends only MData to the server, so cdsData and the lists
 * are working copies.
 */
#include "documents/finance/FinAccountingCheckItemClassMForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/finance/AccountLevelCodes.h"
#include "documents/finance/CategoryRows.h"
#include "documents/finance/FinDialogParts.h"
#include "documents/finance/FinanceQueries.h"
#include "documents/finance/SaveSteps.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Editors.h"

#include <QHash>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

using findialog::Int;
using findialog::Text;
using findialog::Flag;
using findialog::Set;

// Index i ties a field here to rbKinds[i] and to kindCaptions[i] in the constructor, so the three
// lists must keep the same order and length.
constexpr std::array<const char*, 5> KindFields{"DacvCalTag", "DacvSumTag", "DacvTitleTag", "DacvGroupTag",
                                                "DacvSumGroupTag"};
// Both ids are negative so that the made-up list rows stay apart from stored categories;
// SaveCategory counts an id of 0 or less as not stored.
constexpr int FirstEntryID = -2;   // the "第一个" entry of the position choices
constexpr int RootID = -1;         // the "没有" entry of the parent choices

// Builds a drop-down that shows one field of the list and yields another as its value. Binding to
// cdsData is left to the caller, because the place box has no field to be bound to.
platform::ui::LookupComboBox* Lookup(QWidget* parent, const char* name, ClientDataSet* list, const char* key,
                                     const char* shown)
{
    auto* box = new platform::ui::LookupComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->SetListDataSet(list);
    box->SetKeyFieldNames(QLatin1String(key));
    box->SetListFieldNames(QLatin1String(shown));
    box->SetShowListHeader(false);
    box->SetDropDownRows(14);
    return box;
}

// The categories' columns and their code rule (the chart's: full names
// compared as text).
const LevelNodeColumns& Columns()
{
    static const LevelNodeColumns columns = LevelNodeColumns::Categories();
    return columns;
}

// One rule serves both LevelNodeLoaded::Read and ChildrenPrefixOf, so the loaded state and the
// chosen parent's prefix are worked out alike and can be compared.
const LevelCodeRule& CategoryCodes()
{
    static const LevelCodeRule rule = LevelCodeRule::Chart(0);
    return rule;
}

} // namespace

// Only builds the datasets, editors and handlers; no category is read here, since TypeID and
// CategoryID are still at their defaults. The rows come with LoadCategory when the form is shown.
TFinAccountingCheckItemClassMForm::TFinAccountingCheckItemClassMForm(QWidget* parent) : TChildDialogForm(parent)
{
    setObjectName(QStringLiteral("FinAccountingCheckItemClassMForm"));
    setWindowTitle(QStringLiteral("编辑"));
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QStringLiteral("QX_FINBaseACheckLevels"));
    // A condition that is never true, so opening cdsData with it would give no rows. LoadCategory
    // replaces it before its Open.
    cdsData->SetCommandText(QStringLiteral("WHERE -1=1"));
    MData = CreateClientDataSet(QStringLiteral("MData"));
    MData->SetProviderName(QStringLiteral("QX_FINBaseACheckLevels"));
    cdsPItem = CreateClientDataSet(QStringLiteral("cdsPItem"));
    cdsPosition = CreateClientDataSet(QStringLiteral("cdsPosition"));
    cdsLevels = CreateClientDataSet(QStringLiteral("cdsLevels"));
    LevelNodeEdit::CreateLevelList(*cdsLevels, Columns());

    // Decides which rows can be chosen as parent. The answer depends on the current values in
    // cdsData, not only on the list row, so the filter has to be run again whenever those values
    // change; without an edited row nothing is accepted.
    cdsPItem->OnFilterRecord = [this](ClientDataSet& ds, bool& accept) {
        accept = cdsData->Active() && !cdsData->IsEmpty() &&
                 LevelNodeEdit::MayBeParent(ds, *cdsData, Columns(), finance::ClassRoot(TypeID));
    };
    // The last argument tells whether the parent box shows a parent at the moment. A parent that
    // the level change has filtered out therefore affects the places offered too.
    cdsPosition->OnFilterRecord = [this](ClientDataSet& ds, bool& accept) {
        accept = LevelNodeEdit::IsPlace(ds, *cdsData, Columns(), !edPDacvLevels->DisplayText().isEmpty());
    };

    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(QStringLiteral(" 科目辅助核算项分类：修改"), this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);

    auto* fields = new QGridLayout;
    edDacvClassCode = new platform::ui::TextEdit(this);
    edDacvClassCode->setObjectName(QStringLiteral("edDacvClassCode"));
    edDacvClassCode->SetDataBinding(cdsData, QStringLiteral("DacvClassCode"));
    edDacvClassName = new platform::ui::TextEdit(this);
    edDacvClassName->setObjectName(QStringLiteral("edDacvClassName"));
    edDacvClassName->SetDataBinding(cdsData, QStringLiteral("DacvClassName"));
    edDacvLevels = Lookup(this, "edDacvLevels", cdsLevels, "DacvLevels", "LevelsDesc");
    edDacvLevels->SetDataBinding(cdsData, QStringLiteral("DacvLevels"));
    edPDacvLevels = Lookup(this, "edPDacvLevels", cdsPItem, "DacvLevelCode", "DacvClassFullDesc");
    edPDacvLevels->SetDataBinding(cdsData, QStringLiteral("PDacvLevelCode"));
    // Not bound to a field: the place is only an input to the renumbering. SetPositionChoices sets
    // its value and ChosenPosition reads it at save time.
    edPosition = Lookup(this, "edPosition", cdsPosition, "DacvLevelCode", "DacvFullName");
    const std::pair<const char16_t*, QWidget*> rows[] = {{u"分类代码", edDacvClassCode},
                                                         {u"分类名称", edDacvClassName},
                                                         {u"级次", edDacvLevels},
                                                         {u"父项", edPDacvLevels},
                                                         {u"位置", edPosition}};
    int row = 0;
    for (const auto& [caption, editor] : rows) {
        auto* label = new QLabel(QString::fromUtf16(caption), this);
        label->setBuddy(editor);
        fields->addWidget(label, row, 0);
        fields->addWidget(editor, row++, 1);
    }
    fields->setColumnStretch(1, 1);
    layout->addLayout(fields);
    ckDacvInFull = new platform::ui::CheckBox(QStringLiteral("分类名称包含在下级分类全称"), this);
    ckDacvInFull->setObjectName(QStringLiteral("ckDacvInFull"));
    ckDacvInFull->SetDataBinding(cdsData, QStringLiteral("DacvInFull"));
    layout->addWidget(ckDacvInFull);

    auto* kinds = new QGroupBox(QStringLiteral("分类属性"), this);
    auto* kindLayout = new QVBoxLayout(kinds);
    const char16_t* kindCaptions[] = {u"产生分类汇总行", u"产生分类小计行", u"分类标题", u"分类汇总标题 (不显示明细)",
                                      u"分类小计标题 (不显示明细)"};
    // The buttons share the group box as parent, which makes Qt treat them as exclusive: checking
    // one clears the others. They aren't data-bound, so LoadCategory and SaveCategory copy their
    // state from and to the fields.
    for (std::size_t i = 0; i < rbKinds.size(); ++i) {
        rbKinds[i] = new QRadioButton(QString::fromUtf16(kindCaptions[i]), kinds);
        rbKinds[i]->setObjectName(QStringLiteral("rb") + QLatin1String(KindFields[i]));
        kindLayout->addWidget(rbKinds[i]);
    }
    layout->addWidget(kinds);

    auto* bottom = new QHBoxLayout;
    ckEnter = new platform::ui::CheckBox(QStringLiteral("保存后连续添加新分类项"), this);
    ckEnter->setObjectName(QStringLiteral("ckEnter"));
    // The box belongs to no dataset, so it gets a definite false here; SetContinuous can change it
    // before the form is shown.
    ckEnter->SetEditValue(Variant(false));
    bottom->addWidget(ckEnter);
    bottom->addStretch(1);
    btnSave = new TQXBitBtn(this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->SetCaption(QStringLiteral("保存(&S)"));
    // A QDialog presses an auto-default button on Enter. With this off for both buttons, Enter in
    // an editor neither saves nor closes the form.
    btnSave->setAutoDefault(false);
    btnClose = new TQXBitBtn(this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->SetCaption(QStringLiteral("关闭(&C)"));
    btnClose->setAutoDefault(false);
    bottom->addWidget(btnSave);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);

    for (platform::ui::CustomEdit* editor : std::initializer_list<platform::ui::CustomEdit*>{
             edDacvClassCode, edDacvClassName, edDacvLevels, edPDacvLevels, edPosition})
        editor->SetStyleController(GetWriteStyle());
    connect(btnSave, &QPushButton::clicked, this, [this] { SaveCategory(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    // Has to be in place before LoadCategory appends a row for a new category, because that Append
    // is what fills in the defaults.
    cdsData->AfterInsert = [this](ClientDataSet&) { NewCategoryDefaults(); };
    resize(460, 380);
}

TFinAccountingCheckItemClassMForm::~TFinAccountingCheckItemClassMForm() = default;

void TFinAccountingCheckItemClassMForm::SetTitle(const QString& text)
{
    lbTitle->setText(text);
}

void TFinAccountingCheckItemClassMForm::SetContinuous(bool on)
{
    ckEnter->SetEditValue(Variant(on));
}

// Loads only when the program shows the form. A spontaneous event comes from the window system,
// for example on restoring a minimized window, and a reload then would discard what the user has
// typed. A failed load is reported and the form still appears.
void TFinAccountingCheckItemClassMForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        try {
            LoadCategory();
        } catch (const platform::Error& e) {
            QXUtils::ShowWarningInfo(e.Message());
        }
    }
    TChildDialogForm::showEvent(event);
}

// Runs inside the Append of LoadCategory, while m_filling is set, so the assignments below don't
// trigger the refiltering handlers. It looks the parent up in MData, which must already be open.
void TFinAccountingCheckItemClassMForm::NewCategoryDefaults()
{
    ClientDataSet& d = *cdsData;
    Set(d, "ACheckID", Variant(TypeID));
    // Marks the row as not stored yet: SaveCategory takes any id of 0 or less as new and then
    // fetches a real one.
    Set(d, "DacvLevel", Variant(-1));
    Set(d, "DacvIsNode", Variant(true));
    Set(d, "DacvCalTag", Variant(true));
    for (const char* flag : {"DacvSumTag", "DacvGroupTag", "DacvTitleTag", "DacvSumGroupTag", "DacvInFull"})
        Set(d, flag, Variant(false));
    // The level follows from the parent: under a parent of level 2 the new category starts at
    // level 3. With no ParentCode, or one that isn't among the type's rows, it starts at level 1
    // under the type's root code.
    if (!ParentCode.isEmpty() && MData->Locate(QStringLiteral("DacvLevelCode"), Variant(ParentCode))) {
        Set(d, "DacvLevels", Variant(Int(*MData, "DacvLevels") + 1));
        Set(d, "PDacvLevelCode", Variant(ParentCode));
    } else {
        Set(d, "DacvLevels", Variant(1));
        Set(d, "PDacvLevelCode", Variant(finance::ClassRoot(TypeID)));
    }
}

// Rebuilds everything from the server, so it serves the first show as well as the next round of
// continuous adding. MData comes first, since both lists are copies of it and the defaults of a
// new row search it. Errors go on to the caller after m_filling has been reset.
void TFinAccountingCheckItemClassMForm::LoadCategory()
{
    QXDllExport::WaitScope wait;
    m_filling = true;
    try {
        MData->Close();
        MData->SetFiltered(false);
        MData->SetCommandText(QStringLiteral("WHERE ACheckID = ") + QString::number(TypeID) +
                              QStringLiteral(" ORDER BY DacvLevelCode, DacvLevel"));
        MData->Open();

        // The parent list is a private copy of the rows, so the extra root row below never gets
        // into MData and is never sent to the server.
        cdsPItem->SetFiltered(false);
        cdsPItem->SetData(MData->Data());
        cdsPItem->Append();
        Set(*cdsPItem, "DacvLevel", Variant(RootID));
        Set(*cdsPItem, "ACheckID", Variant(TypeID));
        // Level 0 puts the root one above the top categories at level 1. Its code is the same
        // ClassRoot value that NewCategoryDefaults stores as parent code, so the box finds this
        // row for a category without a parent.
        Set(*cdsPItem, "DacvLevels", Variant(0));
        Set(*cdsPItem, "DacvLevelCode", Variant(finance::ClassRoot(TypeID)));
        Set(*cdsPItem, "DacvClassFullDesc", Variant(QStringLiteral("没有")));
        cdsPItem->Post();
        cdsPItem->SetIndexFieldNames(QStringLiteral("DacvLevelCode"));

        cdsPosition->SetFiltered(false);
        cdsPosition->SetData(MData->Data());
        // Each row's text is turned into "after this one" wording with its code and name. Only
        // this copy is changed; the full names in MData stay as read.
        for (cdsPosition->First(); !cdsPosition->Eof(); cdsPosition->Next()) {
            cdsPosition->Edit();
            Set(*cdsPosition, "DacvFullName",
                Variant(QStringLiteral("之后　") + Text(*cdsPosition, "DacvClassCode") + QStringLiteral(" - ") +
                        Text(*cdsPosition, "DacvFullName")));
            cdsPosition->Post();
        }
        // Adds the place before all siblings, which no stored row can stand for.
        cdsPosition->Append();
        Set(*cdsPosition, "DacvLevel", Variant(FirstEntryID));
        Set(*cdsPosition, "DacvLevelCode", Variant(LevelNodeEdit::FirstPlaceCode));
        Set(*cdsPosition, "DacvFullName", Variant(QStringLiteral("第一个")));
        cdsPosition->Post();
        cdsPosition->SetIndexFieldNames(QStringLiteral("DacvLevelCode"));

        cdsData->Close();
        cdsData->SetCommandText(QStringLiteral("WHERE DacvLevel = ") + QString::number(CategoryID));
        cdsData->Open();
        // A change of level alters which parents fit. If the chosen parent is no longer in the
        // filtered list, its box shows nothing and the places must be rebuilt here, because the
        // parent field itself hasn't changed and its own handler doesn't run.
        cdsData->FieldByName(QStringLiteral("DacvLevels")).OnChange = [this](platform::Field&) {
            if (m_filling)
                return;
            SetParentFilter();
            if (edPDacvLevels->DisplayText().isEmpty())
                SetPositionChoices();
        };
        cdsData->FieldByName(QStringLiteral("PDacvLevelCode")).OnChange = [this](platform::Field&) {
            if (!m_filling)
                SetPositionChoices();
        };
        // Taken before the Append below, so a new category leaves an empty snapshot. SaveCategory
        // hands this state to the renumbering as the position the category is moving from.
        m_loaded = LevelNodeLoaded::Read(*cdsData, Columns(), CategoryCodes());
        if (cdsData->IsEmpty())
            cdsData->Append();
        for (std::size_t i = 0; i < rbKinds.size(); ++i)
            rbKinds[i]->setChecked(Flag(*cdsData, KindFields[i]));
        // For these two ids the level and parent boxes are locked. The style is set in both cases
        // because the same form may load another category afterwards.
        const bool system = CategoryID == 14 || CategoryID == 15;
        for (platform::ui::LookupComboBox* editor : {edDacvLevels, edPDacvLevels}) {
            editor->SetReadOnly(system);
            editor->SetStyleController(system ? GetReadStyle() : GetWriteStyle());
        }
    } catch (...) {
        // Without this reset a failed load would leave the handlers and both refilter methods
        // switched off for good.
        m_filling = false;
        throw;
    }
    edDacvClassCode->setFocus();
    // Must come before the calls below: SetParentFilter and SetPositionChoices return at once
    // while m_filling is set.
    m_filling = false;
    SetParentFilter();
    SetPositionChoices();
    m_loaded.FindParent(*cdsPItem, Columns());
}

// Turning the filter off and on makes cdsPItem test its rows again; the dataset can't notice by
// itself that values in cdsData, which its filter reads, have changed. A level of 0 or less leaves
// the list as it is.
void TFinAccountingCheckItemClassMForm::SetParentFilter()
{
    if (m_filling || !cdsData->Active() || Int(*cdsData, "DacvLevels") <= 0)
        return;
    cdsPItem->SetFiltered(false);
    cdsPItem->SetFiltered(true);
}

// Refilters the places for the current parent and picks the one to preselect. If there is none the
// box is set to null, and the required-field check in SaveCategory then asks the user to choose.
void TFinAccountingCheckItemClassMForm::SetPositionChoices()
{
    if (m_filling || !cdsPosition->Active() || !cdsData->Active())
        return;
    const std::optional<QString> place =
        LevelNodeEdit::Refilter(*cdsPosition, *cdsData, Columns(), m_loaded.parentCode);
    edPosition->SetEditValue(place ? Variant(*place) : Variant::Null());
}

// Turns the chosen entry's code into its number among the places; a null choice is passed as an
// empty code.
int TFinAccountingCheckItemClassMForm::ChosenPosition() const
{
    const Variant value = edPosition->EditValue();
    return LevelNodeEdit::PlaceNumber(*cdsPosition, Columns(), value.IsNull() ? QString() : value.ToString());
}

// Asks the server each time through a dataset of its own, so no list of the form is disturbed.
// Opening it can throw, which the try block in SaveCategory handles.
bool TFinAccountingCheckItemClassMForm::IsCategoryFree(int dacvLevel)
{
    if (dacvLevel == 0)
        return true;
    const finance::UsageProbe probe = finance::CategoryItemsProbe(TypeID, dacvLevel);
    ClientDataSet ds;
    ds.SetRemoteServer(QXDllExport::AppServer);
    ds.SetProviderName(probe.provider);
    ds.SetCommandText(probe.commandText);
    ds.Open();
    return ds.IsEmpty();
}

// The focus is moved first, so the user is in the offending editor once the message is closed. A
// null editor leaves the focus alone.
void TFinAccountingCheckItemClassMForm::Warn(QWidget* editor, const QString& text)
{
    if (editor)
        editor->setFocus();
    QXUtils::ShowWarningInfo(text);
}

// Goes from local checks to server queries and then to the transaction, so nothing is changed in
// MData until the input has passed.
bool TFinAccountingCheckItemClassMForm::SaveCategory()
{
    // Text still being typed is in the editor and not yet in cdsData. It is posted here because
    // the checks and the save read the fields; edPosition is left out as it is unbound.
    for (platform::ui::CustomEdit* editor : std::initializer_list<platform::ui::CustomEdit*>{
             edDacvClassCode, edDacvClassName, edDacvLevels, edPDacvLevels})
        if (editor->IsModified() && !editor->PostEditValue())
            return false;
    cdsData->CheckBrowseMode();
    const std::pair<platform::ui::CustomEdit*, const char16_t*> required[] = {
        {edDacvClassCode, u"必须输入分类代码。"},
        {edDacvClassName, u"必须输入分类名称。"},
        {edDacvLevels, u"必须选择分类项的级次。"},
        {edPDacvLevels, u"必须选择分类项的父项。"},
        {edPosition, u"必须选择分类项所在父项中的位置。"},
    };
    for (const auto& [editor, message] : required) {
        // Tests the text shown and not the field value. A parent code that has dropped out of the
        // filtered list still sits in the field but shows as empty, and so is refused.
        if (editor->DisplayText().trimmed().isEmpty()) {
            Warn(editor, QString::fromUtf16(message));
            return false;
        }
    }
    const QString parentCode = Text(*cdsData, "PDacvLevelCode");
    int parentID = 0;
    bool parentLeaf = false;
    QString parentPrefix;
    if (cdsPItem->Locate(QStringLiteral("DacvLevelCode"), Variant(parentCode))) {
        // The root row has id -1, which becomes 0, meaning no parent. Such a category gets no name
        // prefix, and the checks on a used parent don't apply to it.
        parentID = std::max(0, Int(*cdsPItem, "DacvLevel"));
        parentLeaf = parentID > 0 && Flag(*cdsPItem, "DacvIsNode");
        if (parentID > 0)
            parentPrefix = LevelNodeLoaded::ChildrenPrefixOf(*cdsPItem, Columns(), CategoryCodes());
    }
    if (parentID == 14) {
        Warn(edPDacvLevels, QStringLiteral("系统不允许为“") + edPDacvLevels->DisplayText() + QStringLiteral("”添加子项。"));
        return false;
    }
    const int ownID = Int(*cdsData, "DacvLevel");
    try {
        QXDllExport::WaitScope wait;
        ClientDataSet same;
        same.SetRemoteServer(QXDllExport::AppServer);
        same.SetProviderName(QStringLiteral("QX_FINBaseACheckLevels"));
        same.SetCommandText(finance::SameCategoryCodeCondition(Text(*cdsData, "DacvClassCode"), ownID));
        same.Open();
        if (!same.IsEmpty()) {
            Warn(edDacvClassCode, QStringLiteral("输入分类代码已经存在！"));
            return false;
        }
        // Matters only when a leaf is about to get its first child by a new or moved category. If
        // the parent is the one loaded, nothing new is put under it and the query is skipped.
        if (parentLeaf && parentID != m_loaded.parentID && !IsCategoryFree(parentID)) {
            Warn(edPDacvLevels, QStringLiteral("选择父项已经被使用，不可以添加子项！"));
            return false;
        }
    } catch (const platform::Error& e) {
        Warn(nullptr, e.Message());
        return false;
    }

    const bool isNew = ownID <= 0;
    // ApplyLevelCodes gets the place number less two: number 2 is passed as 0, number 3 as 1.
    const int afterEntry = ChosenPosition() - 2;
    QXDllExport::BeginWait();
    int savedID = ownID;
    try {
        QXDllExport::ServerTransaction transaction;
        cdsData->Edit();
        if (isNew) {
            Set(*cdsData, "ACheckID", Variant(TypeID));
            // Kept in savedID as well, because the rows of the tree are matched by this id further
            // down.
            savedID = QXDllExport::GetNewEntityID(QStringLiteral("T0102053"), true);
            Set(*cdsData, "DacvLevel", Variant(savedID));
        }
        for (std::size_t i = 0; i < rbKinds.size(); ++i)
            Set(*cdsData, KindFields[i], Variant(rbKinds[i]->isChecked()));
        const QString code = Text(*cdsData, "DacvClassCode");
        const QString name = Text(*cdsData, "DacvClassName");
        Set(*cdsData, "DacvClassDesc", Variant(code + QStringLiteral(" - ") + name));
        // A top category's full name is its own name; any other is built from the parent's prefix
        // and the name.
        Set(*cdsData, "DacvFullName", Variant(parentPrefix.isEmpty() ? name : finance::FullNameUnder(parentPrefix, name)));
        cdsData->Post();

        finance::AccountPlacement placement;
        placement.account = finance::CategoryRow(*cdsData);
        placement.isNew = isNew;
        placement.loadedLevelCode = m_loaded.levelCode;
        placement.loadedPLevelCode = m_loaded.parentCode;
        placement.loadedAcctCode = m_loaded.code;
        placement.loadedPrefix = m_loaded.childrenPrefix;
        placement.loadedLevels = m_loaded.levels;
        placement.loadedParentID = m_loaded.parentID;
        placement.afterEntry = afterEntry;
        MData->SetFiltered(false);
        QList<finance::ChartAccount> rows = finance::CategoryRows(*MData);
        // Keeps the codes as they were, since ApplyLevelCodes changes the rows in place and the
        // comparison below needs both versions.
        QHash<int, QString> codesBefore;
        for (const finance::ChartAccount& row : rows)
            codesBefore.insert(row.acctID, row.acctCode);
        const QString levelCode = finance::ApplyLevelCodes(rows, placement);
        // Codes are unique over all types: a descendant's code the change
        // rewrote may not be a category's of another type (the unique index
        // stands behind this check).
        QStringList rewritten;
        // The saved category is left out because its own code was checked before the transaction;
        // rows absent from the snapshot have no earlier code to compare with.
        for (const finance::ChartAccount& row : rows)
            if (row.acctID != savedID && codesBefore.contains(row.acctID) && codesBefore.value(row.acctID) != row.acctCode)
                rewritten << row.acctCode;
        if (!rewritten.isEmpty()) {
            ClientDataSet other;
            other.SetRemoteServer(QXDllExport::AppServer);
            other.SetProviderName(QStringLiteral("QX_FINBaseACheckLevels"));
            other.SetCommandText(finance::CategoryCodesElsewhereCondition(rewritten, TypeID));
            other.Open();
            if (!other.IsEmpty())
                throw platform::Error(QStringLiteral("下级分类代码“") + Text(other, "DacvClassCode") +
                                      QStringLiteral("”已经存在！"));
        }
        finance::WriteCategoryRows(*MData, rows);
        // The saved category itself with every field of the edited row.
        if (isNew)
            MData->Append();
        else {
            MData->Locate(QStringLiteral("DacvLevel"), Variant(savedID));
            MData->Edit();
        }
        // Copies by position, not by name. This relies on cdsData and MData coming from the same
        // provider and so having their fields in the same order.
        for (int i = 0; i < cdsData->FieldCount() && i < MData->FieldCount(); ++i) {
            platform::Field& target = MData->Fields(i);
            if (!target.ReadOnly() && target.FieldName() != u"DacvClassFullDesc")
                target.SetValue(cdsData->Fields(i).Value());
        }
        // Has to follow the copy: cdsData still holds the tree values from before the renumbering,
        // and copying them later would overwrite the computed ones.
        for (const finance::ChartAccount& row : rows)
            if (row.acctID == savedID)
                finance::SetCategoryTree(*MData, row);
        MData->Post();
        QXDllExport::ApplyUpdatesChecked(*MData, false);
        transaction.Commit();
        // Done only after the commit, so that until then the changes stay pending and the handler
        // below can drop them.
        MData->MergeChangeLog();
        // Brings the working copy up to the computed tree as well. Its changes are merged and not
        // applied, as the row has already been sent through MData.
        cdsData->Edit();
        for (const finance::ChartAccount& row : rows)
            if (row.acctID == savedID)
                finance::SetCategoryTree(*cdsData, row);
        Set(*cdsData, "DacvLevelCode", Variant(levelCode));
        cdsData->Post();
        cdsData->MergeChangeLog();
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        // Puts the form back to where the user can correct the input and save again: the tree
        // changes are dropped and an open edit is cancelled.
        finance::DropChanges(*MData);
        if (cdsData->State() != platform::dsBrowse)
            cdsData->Cancel();
        // The failed attempt may have stored a real id in the row. Set back to -1, the next
        // attempt is again treated as new and appends a row instead of looking for one that was
        // never saved.
        if (isNew) {
            cdsData->Edit();
            Set(*cdsData, "DacvLevel", Variant(-1));
            cdsData->FieldByName(QStringLiteral("DacvLevelCode")).Clear();
            cdsData->Post();
        }
        QXDllExport::EndWait(true);
        Warn(nullptr, message);
        return false;
    }
    QXDllExport::EndWait(true);
    // Set before the continuous branch, so the caller learns of the last saved category even if
    // the form is closed later without another save.
    LastSavedID = savedID;
    Saved = true;
    if (ckEnter->EditValue().ToBool()) {
        // The next new category goes under the saved one's parent.
        ParentCode = Text(*cdsData, "PDacvLevelCode");
        // Zero makes LoadCategory find no row and append a fresh one. If that load fails the
        // message is shown, but the result stays true because the save itself is committed.
        CategoryID = 0;
        try {
            LoadCategory();
        } catch (const platform::Error& e) {
            Warn(nullptr, e.Message());
        }
        return true;
    }
    done(mrOk);
    return true;
}
