/*
 * Lets a user look up, create, edit and delete rows of one test list through modal dialogs, and
 * lets the main window drive the same work through an interface. The lookup dialog yields a key,
 * the record dialog works on one row, and the definition dialog edits rows directly in its grid.
 * The card form holds a list dataset separate from the record dialog's, so it reads the list again
 * after that dialog closes or a deletion succeeds. It creates the record dialog once and reuses
 * it, which is why state left from the last use has to be reset first.
 */
#include "framework/tests/testplugin/TestDialogs.h"

#include "client/IQXActions.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXCtrls.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <string_view>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// Shared by the lookup, record, definition and card datasets, so that they all work on the same
// rows.
const QString TestListProvider = QStringLiteral("QX_TestList");

// Creates the button under parent, appends it to row and returns it, so that callers can connect
// its click in the same expression. The order of the calls is the order of the buttons in the row.
TQXBitBtn* AddButton(QWidget* parent, QBoxLayout* row, const QString& caption, const QString& name)
{
    auto* button = new TQXBitBtn(parent);
    button->SetCaption(caption);
    button->setObjectName(name);
    // Push buttons in a QDialog are auto-default, so Enter in an editor could click one of them.
    // Switching this off keeps Enter from triggering a button.
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

// A title label "lbTitle" and a grid "grdData" with its view "tvData" over
// list, showing the test list's four columns.
platform::ui::GridView* AddListGrid(TQXCustomForm& form, QVBoxLayout* layout, const QString& title,
                                    ClientDataSet* list)
{
    auto* label = new QLabel(title, &form);
    label->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(label);
    auto* grid = new platform::ui::Grid(&form);
    grid->setObjectName(QStringLiteral("grdData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(list);
    view->SetKeyFieldNames(QStringLiteral("DocEntry"));
    const std::pair<const char*, const char16_t*> columns[] = {
        {"DocEntry", u"编号"}, {"DocNum", u"单号"}, {"DocType", u"类型"}, {"Qty", u"数量"}};
    for (const auto& [field, caption] : columns) {
        platform::ui::GridColumn* c = view->CreateColumn(QString::fromLatin1(field));
        c->SetCaption(QString::fromUtf16(caption));
        // field is a const char*, so comparing it with a string_view compares characters, where a
        // plain == with the literal would compare addresses. DocNum gets 140 and the other three
        // 90 each, 410 in total.
        c->SetWidth(field == std::string_view("DocNum") ? 140 : 90);
    }
    layout->addWidget(grid, 1);
    form.AttachGrid(grid);
    form.SetGridView(view);
    form.SetMainDataSet(list);
    // Returned so that each dialog can add its own limits: the lookup turns editing off, the
    // definition dialog locks DocEntry alone.
    return view;
}

} // namespace

// ------------------------------------------------------------------ lookup dialog

TTestLookupForm::TTestLookupForm(QWidget* parent) : TDocFindForm(parent)
{
    setObjectName(QStringLiteral("TestLookupForm"));
    setWindowTitle(QStringLiteral("选择测试单"));
    m_list = CreateClientDataSet(QStringLiteral("cdsData"));
    m_list->SetProviderName(TestListProvider);
    auto* layout = new QVBoxLayout(this);
    platform::ui::GridView* view = AddListGrid(*this, layout, QStringLiteral("测试单列表"), m_list);
    // Rows are picked here, not changed, which leaves the double click free to mean "choose this
    // row".
    view->SetEditing(false);
    view->SetRowSelect(true);
    // Double click and the OK button both go through Choose, so the check for an empty list holds
    // for both.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] { Choose(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    connect(AddButton(this, buttons, QStringLiteral("查找"), QStringLiteral("btnFind")), &QPushButton::clicked, this,
            [this] { FindData(); });
    connect(AddButton(this, buttons, QStringLiteral("确定"), QStringLiteral("btnOK")), &QPushButton::clicked, this,
            [this] { Choose(); });
    connect(AddButton(this, buttons, QStringLiteral("取消"), QStringLiteral("btnCancel")), &QPushButton::clicked, this,
            [this] { reject(); });
    layout->addLayout(buttons);
    resize(520, 320);
}

// Loads the list each time the program shows the dialog. A platform error is shown and goes no
// further, so the base handler still runs and the dialog opens even without rows.
void TTestLookupForm::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; they must not load the list again under the user.
    if (!event->spontaneous()) {
        try {
            LoadData(true);
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    }
    TDocFindForm::showEvent(event);
}

// Ends the dialog with the current row's key. Without an open list and a row it does nothing, so
// the dialog stays open until a row can be chosen or the user cancels.
void TTestLookupForm::Choose()
{
    if (!m_list->Active() || m_list->IsEmpty())
        return;
    // The key has to be stored before accept(), since the caller reads it once the dialog has
    // ended.
    KeyValue = m_list->FieldByName(QStringLiteral("DocEntry")).Value();
    accept();
}

// ------------------------------------------------------------------ record dialog

TTestRecordForm::TTestRecordForm(QWidget* parent) : TRecordDialogForm(parent)
{
    setObjectName(QStringLiteral("TestRecordForm"));
    setWindowTitle(QStringLiteral("测试单"));
    m_record = CreateClientDataSet(QStringLiteral("cdsRecord"));
    m_record->SetProviderName(TestListProvider);
    // A new row takes its number inside the saving transaction.
    m_record->BeforeApplyUpdates = [](ClientDataSet& ds, Variant&) {
        if (!ds.Active() || ds.IsEmpty())
            return;
        platform::Field& key = ds.FieldByName(QStringLiteral("DocEntry"));
        // A number is drawn only for an inserted row whose key is null or not positive: 0 is
        // replaced, 57 is kept. Changed and deleted rows leave here with their key untouched.
        if (ds.GetUpdateStatus() != platform::usInserted || (!key.IsNull() && key.AsInteger() > 0))
            return;
        // The key is set between Edit and Post so that the number is part of the row before the
        // updates are applied.
        ds.Edit();
        key.SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("DocEntry"), true));
        ds.Post();
    };

    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("测试单"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(title);
    auto* fields = new QFormLayout;
    // DocEntry has no editor, because the hook above fills it in when a new row is saved.
    const std::pair<const char*, const char16_t*> editors[] = {
        {"DocNum", u"单号"}, {"DocType", u"类型"}, {"Qty", u"数量"}};
    for (const auto& [field, caption] : editors) {
        auto* edit = new platform::ui::TextEdit(this);
        // The object name is built from the field name, so DocNum gives "edDocNum"; renaming a
        // field here also renames its widget.
        edit->setObjectName(QStringLiteral("ed") + QString::fromLatin1(field));
        edit->SetDataBinding(m_record, QString::fromLatin1(field));
        QXFrame::SetTag(edit, 1);   // writable in edit mode too
        fields->addRow(QString::fromUtf16(caption), edit);
    }
    layout->addLayout(fields);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    // Steps that may fail run inside Run, so a platform error ends as a message and does not
    // escape from the click handler.
    connect(AddButton(this, buttons, QStringLiteral("查找"), QStringLiteral("btnFind")), &QPushButton::clicked, this,
            [this] { Run([this] { FindRecord(); }); });
    connect(AddButton(this, buttons, QStringLiteral("新建"), QStringLiteral("btnNew")), &QPushButton::clicked, this,
            [this] { Run([this] { NewRecord(); }); });
    buttons->addStretch(1);
    // DeleteRecord calls Run itself, so it is not wrapped a second time here.
    connect(AddButton(this, buttons, QStringLiteral("删除"), QStringLiteral("btnDelete")), &QPushButton::clicked, this,
            [this] { DeleteRecord(); });
    connect(AddButton(this, buttons, QStringLiteral("保存"), QStringLiteral("btnSave")), &QPushButton::clicked, this,
            [this] { Run([this] { SaveRecord(); }); });
    // Saved decides the dialog's result: closing after a save counts as accepted, otherwise as
    // rejected.
    connect(AddButton(this, buttons, QStringLiteral("关闭"), QStringLiteral("btnClose")), &QPushButton::clicked, this,
            [this] { Saved ? accept() : reject(); });
    layout->addLayout(buttons);
    resize(420, 200);
}

// Gives the base class what it needs to find and save: the dataset, its key field and a factory
// for the lookup dialog. The factory creates that dialog only when called, under the owner it is
// given.
void TTestRecordForm::InitDialog()
{
    SetDataSets({m_record});
    KeyFields = QStringLiteral("DocEntry");
    FindDialogClass = [](QWidget* owner) -> TDocFindForm* { return TQXCustomForm::Create<TTestLookupForm>(owner); };
}

bool TTestRecordForm::Validate()
{
    // A deleted row has no DocNum left to check, so it must pass here; the test below would turn
    // the deletion down.
    if (MasterRowDeleted())
        return true;
    // The tests run in this order so that the field is read only from an open dataset with a row.
    // DocNum must hold more than blanks: "  " fails, " A1 " passes.
    return m_record->Active() && !m_record->IsEmpty() &&
           !m_record->FieldByName(QStringLiteral("DocNum")).AsString().trimmed().isEmpty();
}

bool TTestRecordForm::DeleteRecord()
{
    // A row that is still usInserted has not been stored yet, so there is nothing to delete for
    // it.
    if (!m_record->Active() || m_record->IsEmpty() || m_record->GetUpdateStatus() == platform::usInserted)
        return false;
    // Starts as false and is set only if both steps return. When Delete or SaveRecord throws, Run
    // shows the error, the assignment is skipped and the caller gets false.
    bool saved = false;
    Run([&] {
        m_record->Delete();
        saved = SaveRecord();
    });
    return saved;
}

// Catches platform::Error only; an exception of another type still leaves this method.
void TTestRecordForm::Run(const std::function<void()>& step)
{
    try {
        step();
    } catch (const platform::Error& e) {
        QXUtils::ShowErrorInfo(e.Message());
    }
}

// ------------------------------------------------------------------ definition dialog

TTestDefForm::TTestDefForm(QWidget* parent) : TDefDialogForm(parent)
{
    setObjectName(QStringLiteral("TestDefForm"));
    setWindowTitle(QStringLiteral("测试单定义"));
    DataSet = CreateClientDataSet(QStringLiteral("cdsData"));
    DataSet->SetProviderName(TestListProvider);
    KeyField = QStringLiteral("DocEntry");
    OrderText = QStringLiteral("DocEntry");
    auto* layout = new QVBoxLayout(this);
    platform::ui::GridView* view = AddListGrid(*this, layout, QStringLiteral("测试单定义"), DataSet);
    // DocEntry is the key the rows are known by, so it cannot be typed over; the other columns
    // stay editable.
    view->ColumnByFieldName(QStringLiteral("DocEntry"))->SetReadOnly(true);
    auto* buttons = new QHBoxLayout;
    // Append needs an open dataset, and it may be closed if the load on showing failed, so the
    // click is then ignored.
    connect(AddButton(this, buttons, QStringLiteral("添加"), QStringLiteral("btnAppend")), &QPushButton::clicked, this,
            [this] {
                if (DataSet->Active())
                    DataSet->Append();
            });
    buttons->addStretch(1);
    connect(AddButton(this, buttons, QStringLiteral("保存"), QStringLiteral("btnSave")), &QPushButton::clicked, this,
            [this] {
                try {
                    Save();
                } catch (const platform::Error& e) {
                    QXUtils::ShowErrorInfo(e.Message());
                }
            });
    connect(AddButton(this, buttons, QStringLiteral("关闭"), QStringLiteral("btnClose")), &QPushButton::clicked, this,
            [this] { accept(); });
    layout->addLayout(buttons);
    resize(480, 300);
}

// Loads on a show by the program only. Restoring a minimised window must not load again over rows
// the user is still editing.
void TTestDefForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        try {
            LoadData();
        } catch (const platform::Error& e) {
            QXUtils::ShowErrorInfo(e.Message());
        }
    }
    TDefDialogForm::showEvent(event);
}

// ------------------------------------------------------------------ card module

// The form's IQXDataActions: each operation calls the form's own.
class TTestCardForm::DataActionsImpl final : public IQXDataActions {
public:
    explicit DataActionsImpl(TTestCardForm& form) : m_form(form) {}
    int QueryInterface(const QUuid& iid, void** object) override
    {
        // Passes the query on to the form's own interface, so a caller holding this one can reach
        // the others the form offers.
        return m_form.ChildFormIntf()->QueryInterface(iid, object);
    }
    // Nothing is counted: the form owns this object through m_dataIntf, so a pointer to it is
    // valid only while the form lives, whatever the callers release.
    int AddRef() override { return -1; }
    int Release() override { return -1; }
    void Find() override { m_form.Find(); }
    void Append() override { m_form.Append(); }
    void Delete() override { m_form.Delete(); }
    void Cancel() override { m_form.Count(QStringLiteral("Cancel")); }
    void Resume() override { m_form.Count(QStringLiteral("Resume")); }
    void Close() override { m_form.Count(QStringLiteral("Close")); }
    void Copy() override { m_form.Count(QStringLiteral("Copy")); }
    void First() override { m_form.First(); }
    void Next() override { m_form.Next(); }
    void Prior() override { m_form.Prior(); }
    void Last() override { m_form.Last(); }

private:
    TTestCardForm& m_form;
};

// The form is still under construction when it is passed on; this works because DataActionsImpl
// only keeps the reference and calls nothing yet.
TTestCardForm::TTestCardForm() : m_dataIntf(std::make_unique<DataActionsImpl>(*this))
{
    auto* layout = new QVBoxLayout(this);
    m_current = new QLabel(this);
    m_current->setObjectName(QStringLiteral("lbCurrent"));
    layout->addWidget(m_current);
    layout->addStretch(1);
    m_list = CreateClientDataSet(QStringLiteral("cdsList"));
    m_list->SetProviderName(TestListProvider);
    SetTitle(QStringLiteral("测试单卡片"));
}

// Defined here and not in the header because unique_ptr needs the complete DataActionsImpl to
// destroy it.
TTestCardForm::~TTestCardForm() = default;

void TTestCardForm::PrepareModule(bool& canShow)
{
    TQXCustomChildForm::PrepareModule(canShow);
    SetObjType(9901);   // tallytest::TestListObjType
    // An empty key means no row is looked for, so the list stays where Open puts it.
    Reload(Variant());
}

void TTestCardForm::GetModuleValue(const QString& name, Variant& value)
{
    // Without a current row DocNum is an empty Variant. RecordCount tells a closed list, -1, from
    // an open one without rows, 0. Calls keeps the order, so Find followed by Next reads
    // "Find;Next". An unknown name leaves value as it was.
    if (name == QLatin1String("DocNum"))
        value = m_list->Active() && !m_list->IsEmpty() ? m_list->FieldByName(QStringLiteral("DocNum")).Value()
                                                        : Variant();
    else if (name == QLatin1String("RecordCount"))
        value = Variant(m_list->Active() ? m_list->RecordCount() : -1);
    else if (name == QLatin1String("Calls"))
        value = Variant(m_calls.join(u';'));
}

bool TTestCardForm::QueryFormInterface(const QUuid& iid, void** object)
{
    // The cast matters: object must receive the address of the IQXDataActions part, since the
    // caller sees only a void pointer. Other ids go to the base class.
    if (iid == QUuid::fromString(QLatin1String(IID_IQXDataActions))) {
        *object = static_cast<IQXDataActions*>(m_dataIntf.get());
        return true;
    }
    return TQXCustomChildForm::QueryFormInterface(iid, object);
}

// Creates the dialog on first use under this form and returns the same one afterwards. Find and
// Append therefore clear Saved before each use, or an earlier save would pass for a new one.
TTestRecordForm* TTestCardForm::RecordDialog()
{
    if (!m_record)
        m_record = TQXCustomForm::Create<TTestRecordForm>(this);
    return m_record;
}

void TTestCardForm::Find()
{
    Count(QStringLiteral("Find"));
    TTestRecordForm* dialog = RecordDialog();
    dialog->Saved = false;
    dialog->FindRecord();
    // A cancelled lookup picks no row, so the record dialog is not shown and the list is not read
    // again.
    if (dialog->FindDialog && dialog->FindDialog->result() == QDialog::Accepted)
        ShowRecordDialog();
}

void TTestCardForm::Append()
{
    Count(QStringLiteral("Append"));
    TTestRecordForm* dialog = RecordDialog();
    dialog->Saved = false;
    // Runs before the dialog is shown, so an error here reaches the caller without the dialog
    // having opened.
    dialog->NewRecord();
    ShowRecordDialog();
}

void TTestCardForm::Delete()
{
    Count(QStringLiteral("Delete"));
    if (!m_list->Active() || m_list->IsEmpty())
        return;
    TTestRecordForm* dialog = RecordDialog();
    // The row is loaded into the record dialog's dataset and deleted there without showing the
    // dialog; the list itself is not edited.
    dialog->LoadRecord(m_list->FieldByName(QStringLiteral("DocEntry")).Value());
    // The deleted row can no longer be located, hence the empty key. After a failed deletion the
    // list stays as it is.
    if (dialog->DeleteRecord())
        Reload(Variant());
}

void TTestCardForm::ShowRecordDialog()
{
    // Taken now because Reload closes the list and its position is lost.
    const Variant before = m_list->Active() && !m_list->IsEmpty()
                               ? m_list->FieldByName(QStringLiteral("DocEntry")).Value()
                               : Variant();
    TTestRecordForm* dialog = RecordDialog();
    dialog->exec();
    ClientDataSet* record = dialog->Record();
    // Saved alone is not enough, since saving a deletion leaves no row to read the key from. With
    // the list on 5, saving row 8 leads to 8, and closing without saving leads back to 5.
    const bool saved = dialog->Saved && record->Active() && !record->IsEmpty();
    Reload(saved ? record->FieldByName(QStringLiteral("DocEntry")).Value() : before);
}

void TTestCardForm::Reload(const Variant& docEntry)
{
    // The list is closed before its command changes and opened again to fetch the rows. The
    // condition 1=1 filters nothing, and the order by DocEntry is the one First, Next, Prior and
    // Last follow.
    m_list->Close();
    m_list->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY DocEntry"));
    m_list->Open();
    if (!docEntry.IsEmpty())
        m_list->Locate(QStringLiteral("DocEntry"), docEntry);
    ShowCurrent();
}

// Shows DocNum and Qty with a space between them, such as "A1 5", or nothing without a row. The
// label is not bound to the dataset, so each move and reload has to call this.
void TTestCardForm::ShowCurrent()
{
    m_current->setText(!m_list->Active() || m_list->IsEmpty() ? QString()
                                          : m_list->FieldByName(QStringLiteral("DocNum")).AsString() + u' ' +
                                                m_list->FieldByName(QStringLiteral("Qty")).AsString());
}

void TTestCardForm::First()
{
    // Counted before the move, as in the other operations, so the name is in Calls even if the
    // move throws.
    Count(QStringLiteral("First"));
    m_list->First();
    ShowCurrent();
}

void TTestCardForm::Next()
{
    Count(QStringLiteral("Next"));
    m_list->Next();
    ShowCurrent();
}

void TTestCardForm::Prior()
{
    Count(QStringLiteral("Prior"));
    m_list->Prior();
    ShowCurrent();
}

void TTestCardForm::Last()
{
    Count(QStringLiteral("Last"));
    m_list->Last();
    ShowCurrent();
}

// ------------------------------------------------------------------ definition module

void TTestDefineForm::SetModuleParams(const QString&, const QString&, const Variant&)
{
    // Cleared before exec(), which does not return until the dialog closes, so the setting already
    // holds while the dialog is open.
    SetShowAsForm(false);
    // The dialog gets no parent, so the unique_ptr alone owns it and deletes it after exec(). The
    // parameters are ignored: whatever is passed, each call opens a new dialog.
    std::unique_ptr<TTestDefForm> dialog(TQXCustomForm::Create<TTestDefForm>());
    dialog->exec();
}
