/*
 * Runs a partner list, customers or suppliers, from one parameter set (TPartnerListSide) that
 * supplies the provider, columns, captions, usage checks and dependent tables. The constructor
 * builds toolbar, search row and grid without opening data. PrepareModule then reads the access
 * level, opens the groups and loads the list, and AfterLoadData formats the fields. The search box
 * and the district tree both write WhereText and reload, so the later one replaces the earlier.
 * Button states come from UpdateState, which must run after whatever moves the cursor or changes a
 * row. Status changes and deletes go through cdsData inside a server transaction, and a failed one
 * is undone with CancelUpdates.
 */
#include "framework/common/masterdata/PartnerListForm.h"

#include "framework/common/masterdata/PartnerImportForm.h"

#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/common/masterdata/PartnerRecordForm.h"

#include "client/IQXShell.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/DataTreeView.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridStyle.h"
#include "platform/ui/GridView.h"
#include "platform/ui/TreePopupEdit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Levels 1 to 3 open a module; 0, negative values and 4 upwards do not. Writing is narrower: the
// form's own buttons ask for level 1 or 2.
bool Opens(int objType)
{
    const int level = QXDllExport::CheckRight(objType);
    return level >= 1 && level <= 3;
}

// Prepares text to stand between single quotes in a condition: O'Neil becomes O''Neil. The
// enclosing quotes are not added here, so the format string around it must have them.
QString Body(const QString& text)
{
    return platform::sql::DoubledQuotes(text);
}

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

// Joins one LIKE per search field with OR. With a prefix field Code and a contains field Name, the
// text ab gives: Code LIKE 'ab%' OR Name LIKE '%ab%'. The result has no outer brackets, so whoever
// joins it to another condition with AND has to add them.
QString TPartnerListForm::FindCondition(const TPartnerListSide& side, const QString& text)
{
    // No text means no condition, which is how ApplyFind removes a filter.
    if (text.isEmpty())
        return {};
    const QString t = Body(text);
    QStringList parts;
    // The three values go in through one arg call, which replaces them in a single pass. With
    // chained calls, a %1 typed by the user would be taken for a placeholder.
    for (const auto& [field, contains] : side.findFields)
        parts << QStringLiteral("%1 LIKE '%2%3%'").arg(QLatin1String(field), contains ? QStringLiteral("%") : QString(), t);
    return parts.join(QStringLiteral(" OR "));
}

// Finds partners by address text or by district code. A leaf such as 0102 is compared exactly; a
// district with children, such as 01, matches by prefix and so takes in 0101 and 0102 too. The
// brackets keep the OR together when the condition is combined with others.
QString TPartnerListForm::DistrictCondition(const QString& fullName, const QString& levelCode, bool leaf)
{
    const QString code = Body(levelCode);
    return QStringLiteral("(Address LIKE '%1%' OR %2)")
        .arg(Body(fullName), leaf ? QStringLiteral("DistrictCode = '%1'").arg(code)
                                  : QStringLiteral("DistrictCode LIKE '%1%'").arg(code));
}

// Creates the widgets and datasets and connects them, but opens nothing. Buttons start disabled,
// because neither the access level nor the rows are known before PrepareModule.
TPartnerListForm::TPartnerListForm(const TPartnerListSide& side, std::function<TPartnerRecordForm*()> makeDialog)
    : m_side(side), m_makeDialog(std::move(makeDialog))
{
    using namespace platform::ui;
    const QString noun = U(side.noun);
    const TPartnerInfoSide& info = side.info;
    setObjectName(QLatin1String(side.formName));
    setWindowTitle(noun + QStringLiteral("档案"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QWidget(this);
    toolbar->setObjectName(QStringLiteral("plModuleToolbar"));
    m_tools = new QHBoxLayout(toolbar);
    m_tools->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(toolbar);

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(info.provider));
    cdsGroup = CreateClientDataSet(info.customer ? QStringLiteral("cdsCustGroup") : QStringLiteral("cdsSuppGroup"));
    cdsGroup->SetProviderName(QLatin1String(side.groupProvider));
    cdsDistrict = CreateClientDataSet(QStringLiteral("cdsDistrict"));
    cdsDistrict->SetProviderName(QStringLiteral("QX_DMLevel"));
    cdsDistrict->SetCommandText(QStringLiteral("WHERE GroupID = 10 ORDER BY LevelCode"));
    // A scratch dataset without a provider of its own: DeletePartner gives it a new provider and
    // command for each table it checks or empties.
    cdsPublic = CreateClientDataSet(QStringLiteral("cdsPublic"));
    for (ClientDataSet* ds : {cdsData, cdsGroup, cdsDistrict, cdsPublic})
        ds->SetRemoteServer(QXDllExport::ShellConnection);

    // Wraps a cursor step for an arrow button. UpdateState is called directly because AfterScroll
    // delays its own call when steps follow each other quickly, and the arrows have to be right at
    // once at either end of the list.
    const auto move = [this](void (ClientDataSet::*step)()) {
        return [this, step] {
            if (cdsData->Active())
                (cdsData->*step)();
            UpdateState();
        };
    };
    ListFormBars::AddArrowButtons(toolbar, m_tools, move(&ClientDataSet::First), move(&ClientDataSet::Prior),
                                  move(&ClientDataSet::Next), move(&ClientDataSet::Last));
    // These are the object names by which the buttons are found, here and in UpdateState, so the
    // spelling has to stay the same in both places. A name that is not found is skipped.
    for (const auto& [name, hint] : {std::pair{"sbFrist", "第一条记录"}, std::pair{"sbPrior", "上一条记录"},
                                     std::pair{"sbNext", "下一条记录"}, std::pair{"sbLast", "最后一条记录"}})
        if (QWidget* b = toolbar->findChild<QWidget*>(QLatin1String(name))) {
            b->setToolTip(QString::fromUtf8(hint));
            b->setEnabled(false);
        }
    // Returns a byte array by value. The constData pointers taken from it below last until the end
    // of the AddButton call, which is enough because AddButton converts the text to a QString
    // immediately.
    const auto hint = [&noun](const char* verb) { return (U(verb) + noun).toUtf8(); };
    AddButton("浏览主页", "sbOpenWeb", QStringLiteral("浏览%1主页").arg(noun).toUtf8().constData(), [this] { OpenWebPage(); });
    AddButton("新建", "sbNew", hint("新建").constData(), [this] { OpenRecord(true); });
    // The final true registers the button as a row button: UpdateState enables it only with write
    // access and at least one row.
    AddButton("修改", "sbEdit", side.editHint, [this] { OpenRecord(false); }, true);
    AddButton("禁用", "sbDelete", hint("禁用").constData(), [this] { ToggleStatus(); }, true);
    AddButton("删除", "btnDelete", hint("删除").constData(), [this] { DeletePartner(); }, true);
    AddButton(hint("导入").constData(), "btnInport", QStringLiteral("导入%1档案").arg(noun).toUtf8().constData(),
              [this] { OpenImport(); });
    for (const TPartnerListSide::Neighbour& n : side.neighbours) {
        // The code is copied into a QString that the lambda captures by value, so the click
        // handler does not depend on the loop variable.
        const QString module = QLatin1String(n.module);
        AddButton(n.caption, n.button, n.hint, [this, module] { OpenModuleOf(module); });
    }

    // The search row.
    auto* note = new QWidget(this);
    note->setObjectName(QStringLiteral("plNote"));
    auto* line = new QHBoxLayout(note);
    line->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(QStringLiteral("查找%1(&B) - ").arg(noun), note);
    caption->setObjectName(QStringLiteral("lbFind"));
    line->addWidget(caption);
    edTop = ListFormBars::AddTopBox(note, line);
    edValue = new QLineEdit(note);
    edValue->setObjectName(QStringLiteral("edValue"));
    edValue->setMinimumWidth(160);
    caption->setBuddy(edValue);
    line->addWidget(edValue, 1);
    edDistrict = new TreePopupEdit(note);
    edDistrict->setObjectName(QStringLiteral("edDistrict"));
    edDistrict->SetReadOnly(true);
    edDistrict->setFixedWidth(160);
    edDistrict->SetPopupWidth(280);
    edDistrict->SetPopupHeight(400);
    DataTreeView* tree = edDistrict->Tree();
    tree->setObjectName(QStringLiteral("tvTree"));
    tree->SetKeyField(QStringLiteral("LevelCode"));
    tree->SetParentField(QStringLiteral("PLevelCode"));
    tree->SetListField(QStringLiteral("Name"));
    tree->SetDataSet(cdsDistrict);
    line->addWidget(edDistrict);
    layout->addWidget(note);
    connect(edValue, &QLineEdit::returnPressed, this, [this] {
        ListFormBars::Run(this, [this] { ApplyFind(edValue->text()); });
    });
    // editingFinished comes on Enter and also when the box loses focus; ApplyTop reloads in both
    // cases.
    connect(edTop, &QSpinBox::editingFinished, this, [this] { ListFormBars::Run(this, [this] { ApplyTop(edTop->value()); }); });
    // The districts are loaded when the popup first opens, and later openings reuse the open
    // dataset. The inner catch ends the wait before passing the error on to ListFormBars::Run, so
    // BeginWait and EndWait stay paired.
    connect(edDistrict, &TreePopupEdit::InitPopup, this, [this] {
        ListFormBars::Run(this, [this] {
            edDistrict->Tree()->setFont(font());
            if (!cdsDistrict->Active()) {
                QXDllExport::BeginWait();
                try {
                    cdsDistrict->Open();
                } catch (...) {
                    QXDllExport::EndWait();
                    throw;
                }
                QXDllExport::EndWait();
            }
        });
    });
    connect(edDistrict, &TreePopupEdit::NodeChosen, this, [this] { ListFormBars::Run(this, [this] { PickDistrict(); }); });

    // The grid.
    Grid* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(QLatin1String(info.key));
    view->SetEditing(false);
    view->SetRowSelect(true);
    for (const TPartnerListSide::Column& c : side.columns) {
        GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
    // The group column holds a key; the lookup shows the matching name from cdsGroup instead.
    // PrepareModule opens cdsGroup before the list for this reason. A side without that column
    // skips the lookup.
    if (GridColumn* group = view->ColumnByFieldName(QLatin1String(info.groupField))) {
        group->SetEditorKind(EditorKind::LookupCombo);
        EditorProperties props;
        props.listDataSet = cdsGroup;
        props.keyFieldNames = QLatin1String(info.groupField);
        props.listFieldNames = QLatin1String(side.groupName);
        group->SetProperties(props);
    }
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);
    // One style object, owned by the form, serves all grey rows, so painting a cell allocates
    // nothing.
    m_greyRow = new GridStyle(this);
    m_greyRow->SetTextColor(QApplication::palette().color(QPalette::Disabled, QPalette::Text));
    const QString status = QLatin1String(info.statusField);
    // Greys the rows whose status is not AC. It reads the value by row number, leaving the
    // dataset's cursor where it is. A null result means no special style, as for the focused row.
    view->OnGetContentStyle = [this, view, status](int row, const GridColumn*) -> GridStyle* {
        if (!cdsData->Active() || row == view->FocusedRow())
            return nullptr;
        const platform::Field* f = cdsData->FindField(status);
        return f && cdsData->ValueAt(row, f->Index()).ToString() != u"AC" ? m_greyRow : nullptr;
    };
    // A double-click opens the partner as "修改" does, whatever its state.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        // A double-click can also land on an empty list, where there is no record to open.
        if (cdsData->Active() && !cdsData->IsEmpty())
            ListFormBars::Run(this, [this] { OpenRecord(false); });
    });

    // Limits button updates while the user scrolls. The first move updates at once and starts 200
    // ms; each further move within that time only restarts the timer. Moves at 0, 50 and 100 ms
    // therefore give two updates, at 0 and at about 300 ms, the last one for the row where
    // scrolling stopped.
    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(200);
    connect(m_scrollTimer, &QTimer::timeout, this, [this] { UpdateState(); });
    cdsData->AfterScroll = [this](ClientDataSet&) {
        // Cursor moves during a load are ignored; AfterLoadData updates the buttons once the rows
        // are there.
        if (TChildBrowseForm::Loading())
            return;
        if (!m_scrollTimer->isActive())
            UpdateState();
        m_scrollTimer->start();
    };
}

// The scroll handler captures this form, so it is removed before teardown can move the cursor and
// call into a half-destroyed object. The record dialog holds cdsData as its ListDataSet and so
// goes while that dataset still exists. If no record was ever opened the pointer is null, which
// delete accepts.
TPartnerListForm::~TPartnerListForm()
{
    cdsData->AfterScroll = nullptr;
    delete m_dialog;
}

// Adds a disabled button whose click runs the action through ListFormBars::Run. An empty action
// leaves the click unconnected. Row buttons are remembered by object name, so name must be unique
// within the form.
QToolButton* TPartnerListForm::AddButton(const char* text, const char* name, const char* hint,
                                         std::function<void()> action, bool rowButton)
{
    QToolButton* b = ListFormBars::AddToolButton(m_tools->parentWidget(), m_tools, QString::fromUtf8(text),
                                                 QLatin1String(name));
    b->setToolTip(QString::fromUtf8(hint));
    if (action)
        connect(b, &QToolButton::clicked, this, [this, action] { ListFormBars::Run(this, action); });
    b->setEnabled(false);
    if (rowButton)
        m_rowButtons << QLatin1String(name);
    return b;
}

// Null if no such button exists; UpdateState uses this to tell whether the toolbar has been built.
QToolButton* TPartnerListForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

// Gives 0 when there is no current row. Callers that need a real partner test for an empty list
// first.
int TPartnerListForm::FocusedID() const
{
    return cdsData->Active() && !cdsData->IsEmpty() ? cdsData->FieldByName(QLatin1String(m_side.info.key)).AsInteger() : 0;
}

// Sets up access, sorting and the first load. The access level is stored before LoadData because
// UpdateState decides from m_level which buttons to enable.
void TPartnerListForm::PrepareModule(bool& canShow)
{
    SetObjType(m_side.info.objType);
    m_level = AccessLevel();
    // Adds the closing stretch only once: on a second call the last layout item is the stretch
    // itself, whose widget() is null.
    if (m_tools->itemAt(m_tools->count() - 1)->widget())
        m_tools->addStretch(1);
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(U(m_side.noun) + QStringLiteral("档案"));
    edTop->setValue(TopCount);
    WhereText.clear();
    FixedWhereText.clear();
    OrderText.clear();
    // The latest date comes first, and partners with the same date are sorted by code.
    FixedOrderText = QStringLiteral("%1 DESC, %2").arg(QLatin1String(m_side.lastDate), QLatin1String(m_side.info.code));
    cdsGroup->Open();
    LoadData(true);
    // New and import need no current row, so they are set here once; the buttons that act on a row
    // are left to UpdateState.
    const bool writes = m_level == 1 || m_level == 2;
    Button("sbNew")->setEnabled(writes);
    // Import also needs a registered form factory, without which OpenImport would just return
    // Rejected.
    Button("btnInport")->setEnabled(writes && ImportFormClass);
    for (const TPartnerListSide::Neighbour& n : m_side.neighbours)
        Button(n.button)->setEnabled(Opens(n.objType));
}

// The hint and button states are refreshed after the base class has shown the module.
void TPartnerListForm::ShowModule(bool& canShow)
{
    TChildBrowseForm::ShowModule(canShow);
    PlaceNoDataHint();
    UpdateState();
}

// Puts the display rules on the fields after a load. Fields are looked up with FindField, so one
// that this side's data lacks is passed over.
void TPartnerListForm::AfterLoadData()
{
    TChildBrowseForm::AfterLoadData();
    if (cdsData->Active()) {
        if (platform::Field* f = cdsData->FindField(QLatin1String(m_side.info.statusField)))
            f->OnGetText = [](platform::Field& field, QString& text, bool) {
                text = field.AsString() == u"AC" ? QStringLiteral("启用") : QStringLiteral("禁用");
            };
        // Amounts show thousands separators and two to six decimals, so 1234.5 appears as 1,234.50
        // RMB; the second section does the same for negative amounts with a leading minus.
        for (const QString& name : m_side.balanceFields)
            if (platform::Field* f = cdsData->FindField(name))
                f->SetDisplayFormat(QStringLiteral(",0.00####\" RMB\";-,0.00####\" RMB\""));
        for (const auto& [name, format] : {std::pair{"RegAsset", ",0.#\" 万\""}, std::pair{m_side.lastDate, "yyyy-mm-dd"}})
            if (platform::Field* f = cdsData->FindField(QLatin1String(name)))
                f->SetDisplayFormat(QString::fromUtf8(format));
    }
    UpdateState();
}

// Derives the button states from the row count, the cursor position and the access level. It
// changes no data, so it can be called as often as needed.
void TPartnerListForm::UpdateState()
{
    TChildBrowseForm::UpdateState();
    // Does nothing until the toolbar has its row buttons. The lookups of sbDelete and sbOpenWeb
    // further down are not tested for null and rely on this check.
    if (!Button("sbEdit"))
        return;
    const int rows = cdsData->Active() ? cdsData->RecordCount() : 0;
    const int at = cdsData->Active() ? cdsData->RecNo() : 0;
    const bool writes = rows > 0 && (m_level == 1 || m_level == 2);
    for (const QString& name : m_rowButtons)
        if (QToolButton* b = findChild<QToolButton*>(name))
            b->setEnabled(writes);
    if (writes) {
        const bool active = cdsData->FieldByName(QLatin1String(m_side.info.statusField)).AsString() == u"AC";
        // The button names the action it offers, not the current state: an AC partner gets the
        // text for disabling.
        Button("sbDelete")->setText(active ? QStringLiteral("禁用") : QStringLiteral("启用"));
        Button("sbDelete")->setToolTip((active ? QStringLiteral("禁用") : QStringLiteral("启用")) + U(m_side.noun));
    }
    // The third letter of the name tells the direction: F and P are off on row 1, N and L on the
    // last row. With 5 rows and the cursor on row 5, the first two are on and the last two off;
    // with a single row all four are off.
    for (const char* name : {"sbFrist", "sbPrior", "sbNext", "sbLast"})
        if (QWidget* arrow = findChild<QWidget*>(QLatin1String(name)))
            arrow->setEnabled(rows > 0 && at != (name[2] == 'F' || name[2] == 'P' ? 1 : rows));
    // The row test comes first, so WebPage is not read from a closed or empty dataset.
    Button("sbOpenWeb")->setEnabled(rows > 0 &&
                                    !cdsData->FieldByName(QStringLiteral("WebPage")).AsString().trimmed().isEmpty());
}

// Keeps the shell's attachments action in step with the list: it is enabled only when there is a
// current partner.
void TPartnerListForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("BillAccessories"), cdsData->Active() && !cdsData->IsEmpty(), true);
}

// Shows the partner's attachments and, for a side that keeps a count, stores the returned number
// in the row and sends it.
void TPartnerListForm::Accessories()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const int count = ShowAccessories(m_side.info.objType, FocusedID(), QString(), 0);
    if (!m_side.countsAttachments)
        return;   // the attachments dialog writes the rows itself; the row keeps no count
    try {
        cdsData->Edit();
        cdsData->FieldByName(QStringLiteral("AccesCount")).SetAsInteger(count);
        cdsData->Post();
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
    } catch (const std::exception& e) {
        // A failure in Post can leave the row in edit state, which Cancel ends. A failure in
        // sending leaves a posted but unsent change, which CancelUpdates drops so that a later
        // send does not carry it.
        if (cdsData->State() != platform::dsBrowse)
            cdsData->Cancel();
        cdsData->CancelUpdates();
        QXDllExport::ShellWarning(platform::MessageOf(e));
    }
}

// Empty text reloads only if a filter was set, and then clears it. Any other text reloads even
// when unchanged, so pressing Enter again refreshes the result.
void TPartnerListForm::ApplyFind(const QString& text)
{
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = FindCondition(m_side, text);
    LoadData(true);
    edValue->setFocus();
}

void TPartnerListForm::ApplyTop(int count)
{
    // A negative count becomes 0, and the box is set to the value actually used.
    TopCount = qMax(0, count);
    edTop->setValue(TopCount);
    LoadData(true);
}

// Reads the current row of cdsDistrict, so the tree must have moved the dataset to the chosen node
// before NodeChosen arrives.
void TPartnerListForm::PickDistrict()
{
    if (!cdsDistrict->Active() || cdsDistrict->IsEmpty())
        return;
    const QString fullName = cdsDistrict->FieldByName(QStringLiteral("FullName")).AsString();
    WhereText = DistrictCondition(fullName, cdsDistrict->FieldByName(QStringLiteral("LevelCode")).AsString(),
                                  cdsDistrict->FieldByName(QStringLiteral("IsLeaf")).AsBoolean());
    // The box only displays the district's name here. Pressing Enter in it afterwards runs an
    // ordinary text search, which replaces the district condition.
    edValue->setText(fullName);
    LoadData(true);
    if (GridView())
        GridView()->setFocus();
}

int TPartnerListForm::OpenImport()
{
    if (!ImportFormClass)
        return QDialog::Rejected;
    // The import form is created for each run and destroyed on return; m_import points to it only
    // while it is open.
    std::unique_ptr<TPartnerImportForm> form(ImportFormClass(this));
    form->SetReferenceGridView(GridView());
    m_import = form.get();
    const int result = form->exec();
    m_import = nullptr;
    // Only an accepted import can have added partners, so a cancelled one skips the reload.
    if (result == QDialog::Accepted)
        LoadData(true);
    return result;
}

// Opens the record dialog for a new partner or for the current row. Double-clicks arrive here too,
// so users whose edit button is disabled also get the dialog; its edit mode is then set by their
// level.
int TPartnerListForm::OpenRecord(bool isNew)
{
    if (!isNew && (!cdsData->Active() || cdsData->IsEmpty()))
        return QDialog::Rejected;
    // The dialog is created at first use and then kept, so the list dataset, access level and edit
    // mode are handed over just once. PrepareModule must have set m_level by then.
    if (!m_dialog) {
        m_dialog = m_makeDialog();
        m_dialog->ListDataSet = cdsData;
        m_dialog->AccessLevel = m_level;
        if (m_level != 1 && m_level != 2)
            m_dialog->SetEditMode(1);
    }
    m_dialog->PartnerToShow = isNew ? -1 : FocusedID();
    if (m_side.ticksSaveToNew)
        m_dialog->ckSaveToNew->setChecked(isNew);
    const int result = m_dialog->exec();
    // The dialog works with the list's dataset. After a cancel, changes still pending there are
    // dropped, or the next status change or delete would send them as well.
    if (result != QDialog::Accepted && cdsData->Active())
        cdsData->CancelUpdates();
    if (cdsData->Active()) {
        ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("<没有可显示的数据>") : QString());
        ShowRowCount();
    }
    UpdateState();
    return result;
}

// Shows the real error text in design mode and the plain sentence otherwise.
void TPartnerListForm::Failed(const std::exception& e, const QString& plain)
{
    QXUtils::ShowWarningInfo(QXDllExport::SysValues.DesignModule ? platform::MessageOf(e) : plain);
}

// Switches the current partner between enabled and disabled and sends the change at once. Only a
// side with asksToggle asks first; an answer of 1 means yes.
void TPartnerListForm::ToggleStatus()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    platform::Field& status = cdsData->FieldByName(QLatin1String(m_side.info.statusField));
    const bool active = status.AsString() == u"AC";
    if (m_side.asksToggle &&
        QXUtils::AskQuestion(QStringLiteral("确定%1%2%3？")
                                 .arg(active ? QStringLiteral("禁用") : QStringLiteral("启用"), U(m_side.noun),
                                      cdsData->FieldByName(QLatin1String(m_side.info.fullName)).AsString())) != 1)
        return;
    QXDllExport::BeginWait();
    try {
        // Declared inside the try block, so on an exception the transaction object is destroyed
        // before the catch block runs and is gone by the time the message is shown.
        QXDllExport::ServerTransaction transaction;
        cdsData->Edit();
        // The supplier's rule: "AC" becomes "CL", anything else "AC"; the
        // customer's: "CL" becomes "AC", anything else "CL".
        const QString next = m_side.asksToggle ? (active ? QStringLiteral("CL") : QStringLiteral("AC"))
                                               : (status.AsString() == u"CL" ? QStringLiteral("AC") : QStringLiteral("CL"));
        status.SetAsString(next);
        cdsData->Post();
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        transaction.Commit();
        QXDllExport::EndWait();
    } catch (const std::exception& e) {
        // The row shows the stored status again; no later send carries it.
        cdsData->CancelUpdates();
        // The wait ends before the message box, which needs the user's answer.
        QXDllExport::EndWait();
        Failed(e, QStringLiteral("数据已被使用，或其他用户已修改数据。"));
    }
    UpdateState();
}

// Works in three stages: look for documents that use the partner, ask the user, then delete
// dependents and partner in one transaction. Returns true only after the commit.
bool TPartnerListForm::DeletePartner()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return false;
    const QString noun = U(m_side.noun);
    const QString key = QLatin1String(m_side.info.key);
    // Id and name are read now because the messages and conditions below still need them when the
    // cursor has moved or the row is gone.
    const QString id = QString::number(FocusedID());
    const QString name = cdsData->FieldByName(QLatin1String(m_side.info.fullName)).AsString();
    // This one wait covers the whole method, including the question; each way out below ends it
    // exactly once.
    QXDllExport::BeginWait();
    try {
        for (const QString& provider : m_side.usageProviders) {
            cdsPublic->Close();
            cdsPublic->SetProviderName(provider);
            // One row is enough to prove use. For customer 42 the command reads TOP 1 WHERE
            // CustomerID=42.
            cdsPublic->SetCommandText(QStringLiteral("TOP 1 WHERE %1=%2").arg(key, id));
            // The skipped case is recognised by the exact message text. If that wording changes at
            // its source it must change here too, or a provider the server does not have would
            // stop the delete.
            try {
                cdsPublic->Open();
            } catch (const std::exception& e) {
                // A document kind this server does not serve yet names no
                // partner (the server's own check inside the delete covers
                // its tables); any other failure stops the delete.
                if (platform::MessageOf(e) != QStringLiteral("服务器上没有名为“%1”的数据提供者。").arg(provider))
                    throw;
                cdsPublic->Close();
                continue;
            }
            const bool used = !cdsPublic->IsEmpty();
            cdsPublic->Close();
            // Thrown after closing the dataset and caught just below, so a used partner and a
            // failed check share the same exit.
            if (used)
                throw platform::Error(QStringLiteral("%1\"%2\"已经被使用，不可以被删除。").arg(noun, name));
        }
    } catch (const std::exception& e) {
        QXDllExport::EndWait(true);
        QXUtils::ShowWarningInfo(platform::MessageOf(e));
        return false;
    }
    if (QXUtils::AskQuestion(QStringLiteral("确定删除%1\"%2\"？").arg(noun, name)) != 1) {
        QXDllExport::EndWait(true);
        return false;
    }
    try {
        QXDllExport::ServerTransaction transaction;
        // Dependents go before the partner itself. Each condition has to end where the id belongs,
        // since the number is simply appended: a text ending in CustomerID= becomes CustomerID=42.
        for (const auto& [provider, condition] : m_side.dependents) {
            cdsPublic->Close();
            cdsPublic->SetProviderName(QLatin1String(provider));
            cdsPublic->SetCommandText(QLatin1String(condition) + id);
            cdsPublic->Open();
            // Delete moves on to a remaining row, so the loop needs no Next and ends when the
            // dataset is empty.
            while (!cdsPublic->IsEmpty())
                cdsPublic->Delete();
            QXDllExport::ApplyUpdatesChecked(*cdsPublic, false);
            cdsPublic->Close();
        }
        // The server checks the usage again inside this transaction.
        cdsData->Delete();
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        transaction.Commit();
    } catch (const std::exception& e) {
        // Closing drops the dependents' unsent deletions, and CancelUpdates brings the partner's
        // row back into the list.
        cdsPublic->Close();
        cdsData->CancelUpdates();
        QXDllExport::EndWait(true);
        // The server's own usage check (documents the user cannot read, or
        // saved since the list's check) answers as the list's check does.
        if (!QXDllExport::SysValues.DesignModule && platform::MessageOf(e).contains(noun + QStringLiteral("已被使用")))
            QXUtils::ShowWarningInfo(QStringLiteral("%1\"%2\"已经被使用，不可以被删除。").arg(noun, name));
        else
            Failed(e, QStringLiteral("删除%1失败。").arg(noun));
        UpdateState();
        return false;
    }
    QXDllExport::EndWait();
    // Deleting the last partner leaves an empty grid, which then shows the no-data hint.
    if (cdsData->IsEmpty())
        ShowNoDataHint(QStringLiteral("<没有可显示的数据>"));
    ShowRowCount();
    UpdateState();
    return true;
}

void TPartnerListForm::OpenWebPage()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    const QString text = cdsData->FieldByName(QStringLiteral("WebPage")).AsString().trimmed();
    if (text.isEmpty())
        return;
    // Uses the partner dialog's own check, so list and dialog accept the same addresses. An empty
    // URL means the text was refused, and the user is told so.
    const QUrl url = TPartnerInfoForm::WebPageUrl(text);
    if (url.isEmpty()) {
        QXDllExport::ShellWarning(QStringLiteral("公司主页“%1”不是 http 或 https 网址，不能打开。").arg(text));
        return;
    }
    TPartnerInfoForm::UrlOpener()(url);
}

// Opens a neighbouring module by its code. PrepareModule enables the button only if Opens accepts
// the user's right for that module.
void TPartnerListForm::OpenModuleOf(const QString& code)
{
    AutoRefresh = false;
    QXDllExport::OpenModule(code, Handle(), QStringLiteral("O"), QStringLiteral("0"), Variant(0));
}
