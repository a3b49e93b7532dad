/*
 * Builds the shared forms of the finance registers: the list with its toolbar and grid, the frame
 * of the editor that opens on one of its rows, and the dialog for code tables. In a list, loading
 * and scrolling both lead to UpdateState, which sets the arrows and buttons from the row count,
 * the focused row and the access level. OpenRecordEditor hands a key to the editor's Start, shows
 * the editor and reads Saved and LastKey afterwards to decide whether to reload and which row to
 * focus. Derived forms supply provider, columns, texts and checks.
 */
#include "modules/bookssetup/SetupListForm.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace SetupRows {

// FindField gives null for a column the provider lacks, so the pointer is tested before the value.
QString Text(const ClientDataSet& rows, const QString& name)
{
    const platform::Field* f = rows.FindField(name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Null and missing both read as 0, while the staff editor marks a new row with a key of -1. A test
// for a new row must therefore ask for a key below 0.
int Int(const ClientDataSet& rows, const QString& name)
{
    const platform::Field* f = rows.FindField(name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// Closes first so that Open reads with the new command. What a caller set on the open rows has to
// be set again: the staff editor lifts its fields' read-only flags after reopening its row.
void Reopen(ClientDataSet& rows, const QString& commandText)
{
    rows.Close();
    rows.SetCommandText(commandText);
    rows.Open();
}

// An inserted row stays an insert and a row already in edit keeps its changes, so this can be
// called before any group of field writes.
void EditRow(ClientDataSet& rows)
{
    if (rows.State() == platform::dsBrowse)
        rows.Edit();
}

// Active is tested first; a closed set or a row that is merely browsed has nothing to post and is
// left alone.
void PostIfEditing(ClientDataSet& rows)
{
    if (rows.Active() && (rows.State() == platform::dsEdit || rows.State() == platform::dsInsert))
        rows.Post();
}

} // namespace SetupRows

// The stretch keeps the two buttons at the right edge, with or without the box. Both connections
// have the dialog as context and end with it, which the close lambda needs because it holds the
// dialog by reference. Whatever save returns is dropped, so save has to show its own errors.
QCheckBox* AddSaveCloseBar(QDialog& dialog, QBoxLayout& layout, const char* option, const char* saveText,
                           const char* saveName, const char* closeText, const std::function<void()>& save)
{
    auto* bottom = new QHBoxLayout;
    QCheckBox* addNext = nullptr;
    if (option) {
        addNext = new QCheckBox(QString::fromUtf8(option), &dialog);
        addNext->setObjectName(QStringLiteral("cbAddNew"));
        bottom->addWidget(addNext);
    }
    bottom->addStretch(1);
    auto* ok = new QPushButton(QString::fromUtf8(saveText), &dialog);
    ok->setObjectName(QLatin1String(saveName));
    auto* close = new QPushButton(QString::fromUtf8(closeText), &dialog);
    close->setObjectName(QStringLiteral("btnClose"));
    bottom->addWidget(ok);
    bottom->addWidget(close);
    layout.addLayout(bottom);
    QObject::connect(ok, &QPushButton::clicked, &dialog, save);
    QObject::connect(close, &QPushButton::clicked, &dialog, [&dialog] { dialog.reject(); });
    return addNext;
}

// The parts are made in the order they need each other: toolbar, grid, data set, view, and last
// the timer that the scroll handler uses.
TSetupListBForm::TSetupListBForm(const QString& objectName, const QString& caption, int objType,
                                 const QString& provider, const QString& keyField,
                                 std::span<const platform::ui::ColumnSpec> columns, const std::vector<Command>& commands,
                                 const QString& emptyText)
    : m_objType(objType), m_keyField(keyField)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    SaveLayouts = false;
    const auto [layout, toolbar, tools] = ListFormBars::AddModuleToolbar(
        this, [this] { First(); }, [this] { Prior(); }, [this] { Next(); }, [this] { Last(); });
    for (const Command& c : commands)
        ListFormBars::AddCommandButton(this, toolbar, tools, QString::fromUtf8(c.text), QLatin1String(c.name),
                                       QString::fromUtf8(c.hint), c.action);
    tools->addStretch(1);
    layout->addWidget(toolbar);
    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("grdData"));

    m_emptyBar = new QLabel(emptyText, grid);
    m_emptyBar->setObjectName(QStringLiteral("plNoData"));
    m_emptyBar->setAlignment(Qt::AlignCenter);
    m_emptyBar->setStyleSheet(QStringLiteral("background: #fff8dc; border: 1px solid #c0c0c0; padding: 8px;"));
    m_emptyBar->hide();

    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(provider);
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("grdDataDBTableView1"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(keyField);
    platform::ui::AddColumns(*view, QStringLiteral("grdDataDBTableView1"), columns);
    // Clicks the real button, so a double click takes the same path as the command. A list without
    // btnEdit ignores it.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (QToolButton* edit = Button("btnEdit"); edit && edit->isEnabled())
            ListFormBars::Run(this, [this] { Button("btnEdit")->click(); });
    });
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(200);
    connect(Timer, &QTimer::timeout, this, [this] { UpdateState(); });
    // Scroll events during Reload are dropped, since Reload calls UpdateState itself once the
    // focus is settled.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (m_reloading)
            return;
        // The first move refreshes at once; further moves within 200 ms wait.
        if (!Timer->isActive())
            UpdateState();
        // Has to follow UpdateState, which stops the timer. Each move starts the 200 ms again:
        // moves at 0, 50 and 100 ms refresh at 0 and once more at 300 ms.
        Timer->start();
    };
}

TSetupListBForm::~TSetupListBForm()
{
    // The scroll handler uses this object's members, so it is silenced and taken off before they
    // go; a scroll during the base class's destruction would otherwise reach a half-destroyed
    // form.
    m_reloading = true;
    cdsData->AfterScroll = nullptr;
}

QToolButton* TSetupListBForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

QWidget* TSetupListBForm::Arrow(const char* name) const
{
    return findChild<QWidget*>(QLatin1String(name));
}

bool TSetupListBForm::HasRows() const
{
    // A closed set counts as empty, so callers may ask before the first load.
    return cdsData->Active() && !cdsData->IsEmpty();
}

bool TSetupListBForm::CanChange() const
{
    return AccessLevel() == 1 || (DraftMayChange && AccessLevel() == 2);
}

Variant TSetupListBForm::FocusedKey() const
{
    return HasRows() ? cdsData->FieldByName(m_keyField).Value() : Variant::Null();
}

void TSetupListBForm::PrepareModule(bool& canShow)
{
    SetObjType(m_objType);
    if (QToolButton* add = Button("btnNew"))
        add->setEnabled(CanChange());
    Titles();
    // Cleared after Titles, so a filter set there would be lost. An order set in Titles stays,
    // because OrderText is not touched here.
    TopCount = 0;
    WhereText.clear();
    FixedWhereText.clear();
    FixedOrderText.clear();
    TChildBrowseForm::PrepareModule(canShow);
}

// Loads at the first showing. While the set stays open, later showings keep the rows and the focus
// and only bring the buttons up to date.
void TSetupListBForm::ShowModule(bool& canShow)
{
    if (!cdsData->Active())
        Reload();
    TChildBrowseForm::ShowModule(canShow);
    UpdateState();
}

// The old key is read before LoadData replaces the rows. The focus then goes to key, else to the
// old row, else it stays where the load put it: Reload(7) from row 3 lands on 7, or on 3 when the
// list has no 7.
void TSetupListBForm::Reload(const Variant& key)
{
    const Variant before = FocusedKey();
    m_reloading = true;
    try {
        LoadData(true);
    } catch (...) {
        // Without this a failed load would leave the scroll handler silent until a later reload
        // succeeded.
        m_reloading = false;
        throw;
    }
    m_reloading = false;
    if (HasRows() && !(!key.IsEmpty() && cdsData->Locate(m_keyField, key)) && !before.IsEmpty())
        cdsData->Locate(m_keyField, before);
    UpdateEmptyBar();
    UpdateState();
}

void TSetupListBForm::UpdateEmptyBar()
{
    m_emptyBar->setVisible(!HasRows());
    // isVisible is also false while the parent grid is not on screen, so the bar is placed only
    // when it can be seen. A grid 800 wide gives a bar of 760, one 150 wide the minimum of 200.
    if (m_emptyBar->isVisible())
        m_emptyBar->setGeometry(20, 30, std::max(200, m_emptyBar->parentWidget()->width() - 40), 40);
}

void TSetupListBForm::UpdateState()
{
    // This refresh covers the one that may still be waiting.
    Timer->stop();
    const bool has = HasRows();
    const int count = has ? cdsData->RecordCount() : 0;
    const int rec = has ? cdsData->RecNo() : 0;
    // With three rows and the focus on the first, only the first arrow is off; with one row or
    // none all four are off.
    Arrow("sbFrist")->setEnabled(count >= 2 && rec != 1);
    Arrow("sbLast")->setEnabled(count >= 2 && rec != count);
    Arrow("sbPrior")->setEnabled(count > 1);
    Arrow("sbNext")->setEnabled(count > 1);
    if (QToolButton* add = Button("btnNew"))
        add->setEnabled(CanChange());
    if (QToolButton* edit = Button("btnEdit"))
        edit->setEnabled(has && CanChange());
    // Runs last, so a list can override the common states.
    States();
}

bool TSetupListBForm::Toggle(const QString& field, const QString& question,
                             const std::function<void(ClientDataSet&, bool)>& extra)
{
    if (!HasRows() || !CanChange())
        return false;
    if (QXUtils::AskQuestion(question) != 1)
        return false;
    try {
        // The new value is worked out before Edit, and extra writes before Post, so the flag and
        // the extra fields travel as one change of the row.
        const bool now = !cdsData->FieldByName(field).AsBoolean();
        cdsData->Edit();
        cdsData->FieldByName(field).SetAsBoolean(now);
        if (extra)
            extra(*cdsData, now);
        cdsData->Post();
        QXDllExport::ServerTransaction transaction;
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        transaction.Commit();
    } catch (const platform::Error& e) {
        // A failure before Post leaves the row in edit, a later one leaves a posted change the
        // server did not take. Cancel undoes the first, CancelUpdates the second.
        if (cdsData->State() == platform::dsEdit)
            cdsData->Cancel();
        cdsData->CancelUpdates();
        UpdateState();
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    UpdateState();
    return true;
}

bool TSetupListBForm::ToggleStates(const char* button, const QString& flag, const QString& onText,
                                   const QString& offText)
{
    QToolButton* toggle = Button(button);
    toggle->setEnabled(HasRows() && CanChange());
    // Without rows this is false, so the disabled button shows offText.
    const bool off = HasRows() && !cdsData->FieldByName(flag).AsBoolean();
    toggle->setText(off ? onText : offText);
    UpdateEmptyBar();
    return off;
}

void TSetupListBForm::ListTitles(const QString& title)
{
    SetTitle(title);
    SetSubTitle(QStringLiteral("清单"));
    OrderText.clear();
}

// A list that calls this needs a btnEdit command. EditRow in the list template opens nothing on 0,
// so 0 cannot serve as the key of an editable row.
int TSetupListBForm::EditableKey() const
{
    if (!HasRows() || !Button("btnEdit")->isEnabled())
        return 0;
    return FocusedKey().ToInt();
}

void TSetupListBForm::OpenRecordEditor(TSetupRecordMForm& editor, int key, bool addNext,
                                       const std::function<void()>& show)
{
    // The editor is kept between openings, so the state of the last one is reset first, and before
    // Start, which may write LastKey itself. The editor must have been built with an option text,
    // or there is no box to check.
    editor.AddNext()->setChecked(addNext);
    editor.Saved = false;
    editor.LastKey = -1;
    editor.Start(key);
    show();
    // Saved counts here, not the dialog's result: after adding rows 41 and 42 and pressing close,
    // the dialog is rejected, yet the list reloads and focuses 42.
    if (editor.Saved)
        Reload(editor.LastKey > 0 ? Variant(editor.LastKey) : Variant::Null());
}

// ------------------------------------------------------------------ record editors

TSetupRecordMForm::TSetupRecordMForm(const QString& provider, const char* option, QWidget* parent)
    : TChildDialogForm(parent)
{
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(provider);
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    m_title->setFont(bold);
    layout->addWidget(m_title);
    m_body = new QWidget(this);
    // The layout installs itself on m_body; derived editors add their group boxes through
    // m_body->layout().
    new QVBoxLayout(m_body);
    m_body->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body, 1);
    m_addNext = AddSaveCloseBar(*this, *layout, option, "保存(&S)", "btnSave", "关闭(&C)", [this] { SaveRecord(); });
}

QString TSetupRecordMForm::Title() const
{
    return m_title->text();
}

void TSetupRecordMForm::SetTitleText(const QString& text)
{
    m_title->setText(text);
}

// The hash key doubles as the field name. The staff editor calls this after each reopening, once a
// row is there.
void TSetupRecordMForm::Bind()
{
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->SetDataBinding(cdsData, it.key());
}

// Typed text may still sit in a box, so the boxes go first; Post would otherwise store the old
// value. They come from a hash in no fixed order, so one box must not rely on another being posted
// before it.
bool TSetupRecordMForm::PostEdits()
{
    try {
        for (platform::ui::CustomEdit* box : m_boxes)
            if (box->IsModified() && !box->PostEditValue())
                return false;
        if (cdsData->State() != platform::dsBrowse)
            cdsData->Post();
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    return true;
}

// A field without a box gives the message alone.
void TSetupRecordMForm::Fail(const char* field, const QString& text)
{
    if (platform::ui::CustomEdit* box = m_boxes.value(QLatin1String(field)))
        box->setFocus();
    QXUtils::ShowWarningInfo(text);
}

void TSetupRecordMForm::Finish()
{
    if (m_addNext->isChecked()) {
        // -1 opens a new row without losing the key just saved: the staff editor leaves LastKey
        // alone for -1.
        Start(-1);
        return;
    }
    accept();
}

// ------------------------------------------------------------------ code dialogs

TSetupCodeDialogForm::TSetupCodeDialogForm(const QString& objectName, const QString& caption, const QString& heading,
                                           bool boldHeading, const QString& provider, const QString& keyField,
                                           std::span<const platform::ui::ColumnSpec> columns,
                                           const QString& resultField, QSize size, QWidget* parent)
    : TDefDialogForm(parent), m_resultField(resultField)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    DataSet = CreateClientDataSet(QStringLiteral("cdsData"));
    DataSet->SetProviderName(provider);
    DataSet->SetRemoteServer(QXDllExport::ShellConnection);
    KeyField = keyField;
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(heading, this);
    if (boldHeading) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    layout->addWidget(title);
    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdData"));
    m_view = grid->CreateView();
    m_view->SetDataSet(DataSet);
    m_view->SetKeyFieldNames(keyField);
    m_view->SetEditing(true);
    platform::ui::AddColumns(*m_view, QStringLiteral("tv"), columns);
    layout->addWidget(grid, 1);
    AddSaveCloseBar(*this, *layout, nullptr, "保存", "btnOk", "关闭", [this] { SaveRows(); });
    resize(size);
}

void TSetupCodeDialogForm::LoadData()
{
    // A dialog that is kept and opened again must not hand out the choice of the time before.
    ResultValue = Variant::Null();
    TDefDialogForm::LoadData();
}

// A failed save keeps the dialog open. An empty table has no row to take a result from, so the
// dialog closes as cancelled and still returns true: the return value speaks of the save, not of a
// choice.
bool TSetupCodeDialogForm::SaveRows()
{
    try {
        Save();
    } catch (const platform::Error& e) {
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    if (DataSet->IsEmpty()) {
        reject();
        return true;
    }
    ResultValue = DataSet->FieldByName(m_resultField).Value();
    accept();
    return true;
}
