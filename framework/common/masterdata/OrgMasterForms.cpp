/*
 * Runs lists of posts and offices and the dialogs that edit them, with spec structures supplying
 * the providers, fields and texts. TOrgListForm keeps one dialog, hands it a new or current record
 * and rereads its rows once something was saved. A post dialog edits a post together with its
 * employee, an office dialog an office together with its department. Their BeforeSend hangs on
 * cdsData's BeforeApplyUpdates, draws a missing id and writes the employee or department row;
 * m_sent limits that to once per SaveRecord. When a save throws, SaveRecord restores a new
 * record's provisional key so that it can be tried again.
 */
#include "framework/common/masterdata/OrgMasterForms.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "controls/widgets/QXBmpBtn.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "platform/core/ErrorText.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/Editors.h"
#include "platform/ui/ErrorReport.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::Variant;

namespace {

// For text placed between single quotes in a WHERE clause: O'Neil becomes O''Neil. The caller adds
// the outer quotes.
QString Body(const QString& text)
{
    return platform::sql::DoubledQuotes(text);
}

// Sets such as cdsEmployee and cdsDept are shared by several methods and hold whatever the last
// Reopen asked for, so a method must reopen them before it relies on their row.
void Reopen(ClientDataSet& rows, const QString& command)
{
    rows.Close();
    rows.SetCommandText(command);
    rows.Open();
}

// The set comes back closed and without a command; the caller sets one through Reopen or
// SetCommandText.
ClientDataSet* RemoteRows(TQXCustomForm& form, const char* name, const char* provider)
{
    ClientDataSet* ds = form.CreateClientDataSet(QLatin1String(name));
    ds->SetProviderName(QLatin1String(provider));
    ds->SetRemoteServer(QXDllExport::ShellConnection);
    return ds;
}

// A source field that is missing or null clears the target, so no value of an earlier record stays
// behind. The target field is taken by FieldByName and has to exist.
void Copy(const ClientDataSet& from, const QString& fromField, ClientDataSet& to, const QString& toField)
{
    const platform::Field* f = from.FindField(fromField);
    platform::Field& t = to.FieldByName(toField);
    if (f && !f->IsNull())
        t.SetValue(f->Value());
    else
        t.Clear();
}

// These fields stand under the same names in the post row and the employee row, and are copied in
// both directions through EmployeeFields.
const QStringList ContactFields{QStringLiteral("BsPhone"), QStringLiteral("BsExt"), QStringLiteral("BsEmail")};
// Used only when the spec is personal. The same list is cleared when a typed code replaces a
// picked employee, so a field added here joins both the copying and the clearing.
const QStringList PersonalFields{QStringLiteral("SexCa"),  QStringLiteral("Birthday"), QStringLiteral("QQ1"),
                                 QStringLiteral("QQ2"),    QStringLiteral("MSN"),      QStringLiteral("EMail"),
                                 QStringLiteral("EMail2"), QStringLiteral("Location"), QStringLiteral("MainPage"),
                                 QStringLiteral("HmPhone")};

// The column the user sees as the title is Remark, while posts store PropValue; TPostTitleForm
// keeps the two equal. The PropType filter matches the command of cdsTitles in the post dialog, so
// titles edited here turn up in its look-up.
const TCodeTableSpec JobTitles{
    "DefJobTitleForm", " 定义职务", "QX_BMListProperty", "PropID", "SortNo, PropValue", "PropType = 'JobTitle'", "SortNo",
    {{"PropID", "PropID", true}, {"SortNo", "序号"}, {"Remark", "职务名称"}, {"FreeTxt", "备注"}},
    "", 0, false, true, {{"PropType", Variant(QStringLiteral("JobTitle"))}, {"FixTag", Variant(false)}},
    "PropValue", false, true, true, true, 480, 320};

} // namespace

// ------------------------------------------------------------------ record frame

TOrgRecordForm::TOrgRecordForm(const char* name, const char* caption, int objType, const char* enterCaption,
                               QWidget* parent)
    : TRecordDialogForm(parent)
{
    setObjectName(QLatin1String(name));
    setWindowTitle(QString::fromUtf8(caption));
    QXFrame::SetTag(this, objType);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    auto* layout = new QVBoxLayout(this);
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    layout->addWidget(lbTitle);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("plBody"));
    // The body has two label and editor pairs per row: labels in columns 0 and 2, editors in 1 and
    // 3. Only the editor columns stretch.
    m_grid = new QGridLayout(body);
    m_grid->setColumnStretch(1, 1);
    m_grid->setColumnStretch(3, 1);
    layout->addWidget(body, 1);
    auto* bottom = new QHBoxLayout;
    ckEnter = new QCheckBox(QString::fromUtf8(enterCaption), this);
    ckEnter->setObjectName(QStringLiteral("ckEnter"));
    bottom->addWidget(ckEnter);
    bottom->addStretch(1);
    // The loop stores through the addresses of btnSave and btnClose, so both members are set
    // before the connects below use them.
    for (auto [button, caption2, bname] : {std::tuple{&btnSave, "保存(&S)", "btnSave"}, std::tuple{&btnClose, "关闭(&C)", "btnClose"}}) {
        auto* b = new TQXBitBtn(this);
        b->SetCaption(QString::fromUtf8(caption2));
        b->setObjectName(QLatin1String(bname));
        // Without this, QDialog could treat the button as its default and Enter in an editor would
        // press it.
        b->setAutoDefault(false);
        b->setFixedWidth(80);
        bottom->addWidget(b);
        *button = b;
    }
    layout->addLayout(bottom);
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { reject(); });
    resize(560, 320);
}

// Returns a list that belongs to the shell, or null when there is no list data or the name is not
// found. Callers must allow for null and must not delete the set.
ClientDataSet* TOrgRecordForm::ShellList(const QString& name)
{
    if (!QXDllExport::ListData)
        return nullptr;
    try {
        return QXDllExport::ListData->DataSourceByName(name).DataSet();
    } catch (const std::exception&) {
        return nullptr;
    }
}

// A missing field and a null one both read as an empty string, so rows of different providers can
// be read without checking their columns first.
QString TOrgRecordForm::Text(const ClientDataSet& rows, const QString& field)
{
    const platform::Field* f = rows.FindField(field);
    return !f || f->IsNull() ? QString() : f->AsString();
}

// Missing and null read as 0. Together with the -1 that new rows carry, this is why the code tests
// ids with > 0 to see whether a real record is bound.
int TOrgRecordForm::Int(const ClientDataSet& rows, const QString& field)
{
    const platform::Field* f = rows.FindField(field);
    return !f || f->IsNull() ? 0 : f->AsInteger();
}

// Does nothing while an edit or insert is under way, so it can be called ahead of any field write
// without disturbing a row being inserted.
void TOrgRecordForm::EditRow()
{
    if (cdsData->State() != platform::dsEdit && cdsData->State() != platform::dsInsert)
        cdsData->Edit();
}

// Stops at the first empty editor in list order and focuses it; it shows no message itself. Blanks
// alone count as empty.
bool TOrgRecordForm::Complete(const QList<platform::ui::CustomEdit*>& editors)
{
    for (platform::ui::CustomEdit* e : editors) {
        // A look-up whose list row has no text still holds its value.
        const platform::Field* f = e->GetField();
        // An editor passes when either its shown text or its bound field has content. A title that
        // is stored in the row but absent from the look-up list shows nothing and still passes.
        if (e->DisplayText().trimmed().isEmpty() && (!f || f->IsNull() || f->AsString().trimmed().isEmpty())) {
            e->setFocus();
            return false;
        }
    }
    return true;
}

// The result is false in every case, so a check can end with return Refuse(...). The focus may be
// null, and is set before the message appears.
bool TOrgRecordForm::Refuse(QWidget* focus, const QString& text, bool beep)
{
    if (focus)
        focus->setFocus();
    if (beep)
        QApplication::beep();
    QXUtils::ShowWarningInfo(text);
    return false;
}

// Turns pair positions into grid columns. Column 0 with span 2 starts the widget at grid column 1
// and covers 2 * 2 - 1 = 3 columns, up to the right edge of the second pair. An empty label leaves
// its cell free; a null one is not allowed, since it is dereferenced.
void TOrgRecordForm::AddWidget(int row, int column, const char* label, QWidget* widget, int span)
{
    if (*label)
        m_grid->addWidget(new QLabel(QString::fromUtf8(label), m_grid->parentWidget()), row, column * 2);
    m_grid->addWidget(widget, row, column * 2 + 1, 1, span * 2 - 1);
}

// Makes the button without placing it; the caller puts it in the grid or hands it to PlaceBeside.
TQXBitBtn* TOrgRecordForm::SmallButton(const char* name, const char* caption, const char* hint)
{
    auto* b = new TQXBitBtn(m_grid->parentWidget());
    b->setObjectName(QLatin1String(name));
    b->SetCaption(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(hint));
    b->setAutoDefault(false);
    b->setFixedWidth(24);
    return b;
}

// The editor must already be in the grid, because its cell and span are read from there. They are
// read before removeWidget, after which the grid no longer knows them; the pair then takes over
// the same place.
void TOrgRecordForm::PlaceBeside(QWidget* editor, QWidget* button)
{
    int row = 0, column = 0, rows = 1, columns = 1;
    m_grid->getItemPosition(m_grid->indexOf(editor), &row, &column, &rows, &columns);
    m_grid->removeWidget(editor);
    auto* pair = new QWidget(m_grid->parentWidget());
    auto* line = new QHBoxLayout(pair);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    line->addWidget(editor, 1);
    line->addWidget(button);
    m_grid->addWidget(pair, row, column, rows, columns);
}

// A false result from SaveRecord leaves the dialog open with no message from here, as the checks
// have shown theirs. An exception becomes a warning, and the dialog stays open for another try.
void TOrgRecordForm::btnSaveClick()
{
    try {
        if (!SaveRecord())
            return;
    } catch (const std::exception& e) {
        QXUtils::ShowWarningInfo(platform::MessageOf(e));
        return;
    }
    // Taken before NewRecord, which replaces the row that ResultKey reads. SavedKey stays set
    // while further records are entered, so the list rereads its rows even when the dialog is
    // closed later without another save.
    SavedKey = ResultKey();
    // With the box ticked, the dialog stays open and starts the next record. A hidden box does not
    // count, even if it is ticked.
    if (ckEnter->isChecked() && !ckEnter->isHidden()) {
        NewRecord();
        AfterContinue();
        return;
    }
    accept();
}

// ------------------------------------------------------------------ job titles

TPostTitleForm::TPostTitleForm(QWidget* parent) : TCodeTableForm(JobTitles, parent)
{
    AutoNumber = false;
    // The user edits Remark, and the look-up and the posts work with PropValue; copying at each
    // post keeps a renamed title from showing one text and storing another.
    cdsData->BeforePost = [](ClientDataSet& rows) {
        rows.FieldByName(QStringLiteral("PropValue")).SetAsString(TOrgRecordForm::Text(rows, QStringLiteral("Remark")));
    };
}

// ------------------------------------------------------------------ post on an employee

TPostRecordForm::TPostRecordForm(const TPostSpec& spec, QWidget* parent)
    : TOrgRecordForm(spec.name, spec.caption, spec.objType, spec.enterCaption, parent), m_spec(spec)
{
    cdsData->SetProviderName(QLatin1String(spec.provider));
    cdsEmployee = RemoteRows(*this, "cdsEmployee", "QX_DMEmployee");
    cdsTitles = RemoteRows(*this, "cdsTitles", "QX_BMListProperty");
    // Only the command is set here; InitDialog opens the set.
    cdsTitles->SetCommandText(QStringLiteral("WHERE (PropType = 'JobTitle') ORDER BY PropType, SortNo"));
    // Without an office provider cdsOffice stays null, and BeforeSend then leaves out the
    // department and site.
    if (*spec.officeProvider)
        cdsOffice = RemoteRows(*this, "cdsOffice", spec.officeProvider);
    // Grid rows 0 and 1 are left free by this constructor; its own editors start at row 2.
    m_firstRow = 2;
    const int r = m_firstRow;
    edEmpCode = Add<platform::ui::ButtonEdit>(r, 0, "职员代码", "edEmpCode", "EmpCode", 0);
    sbCode = SmallButton("sbCode", "+", "产生新职员代码");
    PlaceBeside(edEmpCode, sbCode);
    edEmpName = Add<platform::ui::MaskEdit>(r + 1, 0, "职员名称", "edEmpName", "EmpName", 1);
    edEmpName->SetMaxLength(50);
    edEmpTitle = Add<platform::ui::LookupComboBox>(r + 1, 1, "职务", "edEmpTitle", "EmpTitle", 1);
    edEmpTitle->SetListDataSet(cdsTitles);
    edEmpTitle->SetKeyFieldNames(QStringLiteral("PropValue"));
    // The title editor keeps Remark equal to PropValue; the set's preset
    // titles carry no Remark, so the value itself is shown.
    edEmpTitle->SetListFieldNames(QStringLiteral("PropValue"));
    edEmpTitle->SetShowListHeader(false);
    cbEmpTitle = SmallButton("cbEmpTitle", "...", "职务维护");
    // Grid column 4 lies to the right of both label and editor pairs, so the button stands beside
    // the title without being wrapped with it.
    m_grid->addWidget(cbEmpTitle, r + 1, 4);
    // From here row is counted, since the personal editors move what follows. Without them the
    // date is in row 4, the remark in 6 and the stretch in 7; with them the date is in row 5, the
    // remark in 9 and the stretch in 10.
    int row = r + 2;
    if (spec.personal) {
        // A small set filled in memory, with no provider, that turns the stored codes M and W into
        // the texts shown. Without personal fields edSexCa stays null, which Required tests.
        cdsSex = CreateClientDataSet(QStringLiteral("cdsSex"));
        cdsSex->AddField(QStringLiteral("Code"), platform::FieldType::String, 1);
        cdsSex->AddField(QStringLiteral("Name"), platform::FieldType::String, 16);
        cdsSex->CreateDataSet();
        for (auto [code, text] : {std::pair{"M", "男"}, std::pair{"W", "女"}}) {
            cdsSex->Append();
            cdsSex->FieldByName(QStringLiteral("Code")).SetAsString(QLatin1String(code));
            cdsSex->FieldByName(QStringLiteral("Name")).SetAsString(QString::fromUtf8(text));
            cdsSex->Post();
        }
        edSexCa = Add<platform::ui::LookupComboBox>(row, 0, "性别", "edSexCa", "SexCa", 1);
        edSexCa->SetListDataSet(cdsSex);
        edSexCa->SetKeyFieldNames(QStringLiteral("Code"));
        edSexCa->SetListFieldNames(QStringLiteral("Name"));
        edSexCa->SetShowListHeader(false);
        auto* birthday = Add<platform::ui::DateEdit>(row++, 1, "生日", "edBirthday", "Birthday", 1);
        birthday->SetShowTime(false);
    }
    edBeginDate = Add<platform::ui::DateEdit>(row, 0, spec.personal ? "上岗日期" : "进入日期", "edBeginDate", "BeginDate", 1);
    edBeginDate->SetShowTime(false);
    Add<platform::ui::MaskEdit>(row++, 1, "办公电话", "edBsPhone", "BsPhone", 1);
    Add<platform::ui::MaskEdit>(row, 0, "分机", "edBsExt", "BsExt", 1);
    Add<platform::ui::MaskEdit>(row++, 1, "电子邮箱", "edBsEmail", "BsEmail", 1);
    if (spec.personal) {
        Add<platform::ui::MaskEdit>(row, 0, "QQ号码1", "edQQ1", "QQ1", 1);
        Add<platform::ui::MaskEdit>(row++, 1, "QQ号码2", "edQQ2", "QQ2", 1);
        Add<platform::ui::MaskEdit>(row++, 0, "MSN", "edMSN", "MSN", 1);
    }
    Add<platform::ui::MaskEdit>(row++, 0, "备注", "edRemark", spec.remarkField, 1, 2);
    m_grid->setRowStretch(row, 1);

    connect(sbCode, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { NewEmpCode(); }); });
    connect(cbEmpTitle, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { EditTitles(); }); });
    connect(edEmpCode, &platform::ui::CustomEdit::ButtonClick, this,
            [this] { ListFormBars::Run(this, [this] { PickEmployee(); }); });
    connect(edEmpCode, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        ListFormBars::Run(this, [this] { EmpCodeEntered(edEmpCode->EditText().trimmed()); });
    });
    // The key -1 means that no employee is bound yet: CanSave then skips the search for an
    // existing post, and BeforeSend draws a real id. Picking an employee replaces it with a
    // positive one.
    cdsData->AfterInsert = [this](ClientDataSet& ds) {
        ds.FieldByName(QLatin1String(m_spec.keyField)).SetAsInteger(-1);
        ds.FieldByName(QStringLiteral("EmpID")).SetAsInteger(-1);
        ds.FieldByName(QStringLiteral("BeginDate")).SetAsDateTime(QXDllExport::GetSysDate());
    };
    // Ties the employee's row to the sending of the post, so that a post with a provisional key
    // gets its real id before its changes go out.
    cdsData->BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { BeforeSend(); };
}

// TakeEmployee copies these fields from the employee into the post row, and BeforeSend copies them
// back. A field listed here therefore has to exist in both sets.
QStringList TPostRecordForm::EmployeeFields() const
{
    QStringList fields{QStringLiteral("EmpTitle"), QStringLiteral("EmpCode"), QStringLiteral("EmpName")};
    fields << ContactFields;
    if (m_spec.personal)
        fields << PersonalFields;
    return fields;
}

void TPostRecordForm::InitDialog()
{
    KeyFields = QLatin1String(m_spec.keyFields);
    SetDataSets({cdsData});
    SetFormKind(1);
    cdsTitles->Open();
}

// The button is set after the base call, because ShowCodeButton looks at the state and code of the
// new row.
void TPostRecordForm::NewRecord()
{
    TOrgRecordForm::NewRecord();
    ShowCodeButton();
}

void TPostRecordForm::LoadRecord(const Variant& key)
{
    TOrgRecordForm::LoadRecord(key);
    // The join's columns are the employee's: the dialog writes them there.
    for (int i = 0; i < cdsData->FieldCount(); ++i)
        cdsData->Fields(i).SetReadOnly(false);
    ShowCodeButton();
}

// A new row counts as fresh while it is being inserted and also once it is posted locally but not
// yet applied, when only the update status still tells. The button that proposes a code shows for
// such a row in insert mode, as long as the code is empty.
void TPostRecordForm::ShowCodeButton()
{
    const bool fresh = cdsData->Active() &&
                       (cdsData->State() == platform::dsInsert || cdsData->GetUpdateStatus() == platform::usInserted);
    sbCode->setVisible(fresh && EditMode() == emInsert && Text(*cdsData, QStringLiteral("EmpCode")).isEmpty());
}

void TPostRecordForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        edEmpCode->setFocus();
        ShowCodeButton();
        // Ends the wait that the list's OpenRecord began before it loaded the record; on the way
        // without errors, OpenRecord leaves this to the dialog.
        QXDllExport::EndWait(true);
    }
    TOrgRecordForm::showEvent(event);
}

void TPostRecordForm::AfterContinue()
{
    edEmpCode->setFocus();
    ShowCodeButton();
}

// After a save this is the positive employee id, which lets the list's SavedKey > 0 test tell a
// save from a cancelled dialog.
int TPostRecordForm::ResultKey()
{
    return Int(*cdsData, QLatin1String(m_spec.keyField));
}

// Binds the post to an existing employee: the key field and EmpID take the same id, and the shared
// fields are overwritten, being cleared where the employee has no value. The positive id makes
// CanSave look for a post this employee already has.
void TPostRecordForm::TakeEmployee(const ClientDataSet& employee)
{
    EditRow();
    const int id = Int(employee, QStringLiteral("EmpID"));
    cdsData->FieldByName(QLatin1String(m_spec.keyField)).SetAsInteger(id);
    cdsData->FieldByName(QStringLiteral("EmpID")).SetAsInteger(id);
    for (const QString& f : EmployeeFields())
        Copy(employee, f, *cdsData, f);
    sbCode->setVisible(false);
}

// The picker is made once and kept. RunPicker, when set, takes the place of exec(). A cancelled or
// empty pick leaves the post row untouched.
void TPostRecordForm::PickEmployee()
{
    if (edEmpCode->EffectiveReadOnly())
        return;
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelEmployeeForm>(this);
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    if (result != QDialog::Accepted || !m_picker->cdsData->Active() || m_picker->cdsData->IsEmpty())
        return;
    // The pick list holds a few columns: the employee is read whole.
    Reopen(*cdsEmployee, QStringLiteral("WHERE EmpID = %1").arg(Int(*m_picker->cdsData, QStringLiteral("EmpID"))));
    if (!cdsEmployee->IsEmpty())
        TakeEmployee(*cdsEmployee);
}

// An empty text only brings the code button back. Otherwise the first employee whose code begins
// with the text is taken: with 1001 and 1002 stored, typing 10 binds 1001. When nothing matches,
// the text becomes the code of a new employee.
void TPostRecordForm::EmpCodeEntered(const QString& text)
{
    if (edEmpCode->EffectiveReadOnly() || !cdsData->Active())
        return;
    if (text.isEmpty()) {
        sbCode->setVisible(true);
        return;
    }
    // Skips the search once the text is the code of the employee already bound; searching again
    // would overwrite fields the user has changed since the pick.
    if (text == Text(*cdsData, QStringLiteral("EmpCode")) && Int(*cdsData, QLatin1String(m_spec.keyField)) > 0)
        return;   // the bound employee's own code
    Reopen(*cdsEmployee,
           QStringLiteral("TOP 1 WHERE EmpCode Like '") + Body(text) + QStringLiteral("%' ORDER BY EmpCode"));
    if (!cdsEmployee->IsEmpty()) {
        TakeEmployee(*cdsEmployee);
        return;
    }
    // No employee matches from here on. The typed code is written last, after the fields of an
    // employee picked earlier have been dropped.
    EditRow();
    sbCode->setVisible(false);
    if (Int(*cdsData, QLatin1String(m_spec.keyField)) > 0) {
        // A new employee will be made with the typed code: the picked one's
        // personal fields go, its title and office phone stay.
        cdsData->FieldByName(QLatin1String(m_spec.keyField)).SetAsInteger(-1);
        cdsData->FieldByName(QStringLiteral("EmpID")).SetAsInteger(-1);
        for (const QString& f : QStringList{QStringLiteral("EmpName"), QStringLiteral("BsEmail")} +
                                    (m_spec.personal ? PersonalFields : QStringList()))
            cdsData->FieldByName(f).Clear();
    }
    cdsData->FieldByName(QStringLiteral("EmpCode")).SetAsString(text);
}

void TPostRecordForm::NewEmpCode()
{
    if (edEmpCode->EffectiveReadOnly())
        return;
    // A preview: the save that uses the code counts it on the server.
    const QString code = QXDllExport::GetNextDocNum(1025, 1, false, QXDllExport::GetSysDate());
    EditRow();
    cdsData->FieldByName(QStringLiteral("EmpCode")).SetAsString(code);
    sbCode->setVisible(false);
}

void TPostRecordForm::EditTitles()
{
    if (edEmpTitle->EffectiveReadOnly())
        return;
    if (!m_titleEditor)
        m_titleEditor = TQXCustomForm::Create<TPostTitleForm>(this);
    const int result = RunTitles ? RunTitles(*m_titleEditor) : m_titleEditor->exec();
    if (result != QDialog::Accepted)
        return;
    // The titles are reread before the chosen one is written, so that the look-up already knows a
    // title just added.
    cdsTitles->Close();
    cdsTitles->Open();
    EditRow();
    cdsData->FieldByName(QStringLiteral("EmpTitle")).SetValue(m_titleEditor->ResultValue);
}

// The order is the order in which Complete checks and focuses the editors. The sex editor exists
// only for a personal spec.
QList<platform::ui::CustomEdit*> TPostRecordForm::Required() const
{
    QList<platform::ui::CustomEdit*> editors{edEmpCode, edEmpTitle, edEmpName};
    if (edSexCa)
        editors << edSexCa;
    editors << edBeginDate;
    return editors;
}

// Describes a post of the same employee in the same office, which CanSave looks for. Employee 12
// and office A1 give WHERE keyField = 12 AND officeField = 'A1', with the field names from the
// spec.
QString TPostRecordForm::SameEmployeeCondition() const
{
    const QString office = QLatin1String(m_spec.officeField);
    // The last arg call takes two strings and fills %3 and %4 in one pass, so a percent sign
    // followed by a digit in the office code is not taken for a placeholder.
    return QStringLiteral("WHERE %1 = %2 AND %3 = '%4'")
        .arg(QLatin1String(m_spec.keyField))
        .arg(Int(*cdsData, QLatin1String(m_spec.keyField)))
        .arg(office, Body(Text(*cdsData, office)));
}

bool TPostRecordForm::CanSave()
{
    const int key = Int(*cdsData, QLatin1String(m_spec.keyField));
    const QString code = Text(*cdsData, QStringLiteral("EmpCode")).trimmed();
    // Looks for the code on any other employee; with the key -1 of a new employee nobody is left
    // out. The code is appended after arg has run, so percent signs in it stay as they are.
    Reopen(*cdsEmployee, QStringLiteral("WHERE EmpID <> %1 AND EmpCode = '").arg(key) + Body(code) + u'\'');
    if (!cdsEmployee->IsEmpty())
        return Refuse(edEmpCode, QStringLiteral("保存失败，职员代码重复！"), true);
    // Only a new post for an existing employee can repeat a stored one. A key of -1 stands for an
    // employee who is yet to be created and so has no post.
    if (cdsData->GetUpdateStatus() == platform::usInserted && key > 0) {
        // A separate set is used, so the query does not disturb the edited row in cdsData.
        ClientDataSet check;
        check.SetProviderName(QLatin1String(m_spec.provider));
        check.SetRemoteServer(QXDllExport::ShellConnection);
        Reopen(check, SameEmployeeCondition());
        if (!check.IsEmpty())
            return Refuse(SameEmployeeFocus(), QString::fromUtf8(m_spec.duplicateText), m_spec.duplicateBeeps);
    }
    return true;
}

bool TPostRecordForm::Validate()
{
    return Complete(Required());
}

// Completes the post row, posts it, then writes the matching employee row and applies it. It may
// be called again during the same save; m_sent makes later calls return at once, so no second id
// is drawn.
void TPostRecordForm::BeforeSend()
{
    if (m_sent)
        return;
    m_sent = true;
    const QString keyField = QLatin1String(m_spec.keyField);
    EditRow();
    int key = Int(*cdsData, keyField);
    // A new post with a negative key is for a new employee, who gets an id now and not when the
    // dialog opens. A picked employee keeps the id set by TakeEmployee.
    if (cdsData->GetUpdateStatus() == platform::usInserted && key < 0) {
        key = QXDllExport::GetNewEntityID(QStringLiteral("EmpID"), true);
        cdsData->FieldByName(keyField).SetAsInteger(key);
    }
    cdsData->FieldByName(QStringLiteral("EmpID")).SetAsInteger(key);
    cdsData->FieldByName(QStringLiteral("EmpCode")).SetAsString(Text(*cdsData, QStringLiteral("EmpCode")).trimmed());
    QString site;
    int dept = 0;
    // The office supplies the department and site for a new employee. The post's own FTCode is
    // filled only where that column exists and is still null, so a site already set is kept.
    if (cdsOffice) {
        const QString office = QLatin1String(m_spec.officeField);
        Reopen(*cdsOffice, QStringLiteral("WHERE %1 = '%2'").arg(office, Body(Text(*cdsData, office))));
        if (!cdsOffice->IsEmpty()) {
            dept = Int(*cdsOffice, QStringLiteral("DeptID"));
            site = Text(*cdsOffice, QStringLiteral("FTCode"));
        }
        if (platform::Field* ft = cdsData->FindField(QStringLiteral("FTCode")); ft && ft->IsNull() && !site.isEmpty())
            ft->SetAsString(site);
    }
    // Posted before the employee's fields are copied from it, so the copies below come from the
    // completed row.
    cdsData->Post();
    Reopen(*cdsEmployee, QStringLiteral("WHERE EmpID = %1").arg(key));
    // No row under this id means that the employee is new: the post's begin date becomes EmpDate,
    // and the department and site come from the office when it names a department. An existing
    // employee keeps those values and takes only the shared fields below.
    if (cdsEmployee->IsEmpty()) {
        cdsEmployee->Append();
        cdsEmployee->FieldByName(QStringLiteral("EmpID")).SetAsInteger(key);
        Copy(*cdsData, QStringLiteral("BeginDate"), *cdsEmployee, QStringLiteral("EmpDate"));
        cdsEmployee->FieldByName(QStringLiteral("EmpStatus")).SetAsString(QStringLiteral("AC"));
        if (dept > 0) {
            cdsEmployee->FieldByName(QStringLiteral("DeptID")).SetAsInteger(dept);
            cdsEmployee->FieldByName(QStringLiteral("FTCode")).SetAsString(site);
        }
    } else {
        cdsEmployee->Edit();
    }
    for (const QString& f : EmployeeFields())
        Copy(*cdsData, f, *cdsEmployee, f);
    cdsEmployee->Post();
    QXDllExport::ApplyUpdatesChecked(*cdsEmployee, true);
}

bool TPostRecordForm::SaveRecord()
{
    const QString keyField = QLatin1String(m_spec.keyField);
    // The state and key are noted before the save, because BeforeSend overwrites the key and the
    // post ends the insert state.
    const bool fresh = cdsData->Active() && (cdsData->State() == platform::dsInsert ||
                                             cdsData->GetUpdateStatus() == platform::usInserted);
    const Variant key = cdsData->Active() ? cdsData->FieldByName(keyField).Value() : Variant();
    m_sent = false;
    try {
        return TOrgRecordForm::SaveRecord();
    } catch (...) {
        // The id went back with the transaction: a new post takes another.
        cdsEmployee->CancelUpdates();
        // Puts the earlier key back into a new row. A -1 makes the next try draw a new id; the key
        // of a picked employee, say 12, simply stays 12. A row that was already stored is left
        // alone.
        if (fresh && cdsData->Active() && !cdsData->IsEmpty()) {
            EditRow();
            cdsData->FieldByName(keyField).SetValue(key);
            cdsData->FieldByName(QStringLiteral("EmpID")).SetValue(key);
            cdsData->Post();
        }
        // Passed on so that btnSaveClick can show the message and keep the dialog open.
        throw;
    }
}

// ------------------------------------------------------------------ office on a department

TOfficeRecordForm::TOfficeRecordForm(const TOfficeSpec& spec, QWidget* parent)
    : TOrgRecordForm(spec.name, spec.caption, spec.objType, spec.enterCaption, parent), m_spec(spec)
{
    cdsData->SetProviderName(QLatin1String(spec.provider));
    cdsDept = RemoteRows(*this, "cdsDept", "QX_DMDept");
    cdsSite = RemoteRows(*this, "cdsSite", "QX_BMListPlant");
    edDeptCode = Add<platform::ui::ButtonEdit>(0, 0, "部门代码", "edDeptCode", "DeptCode", 0);
    edDeptCode->SetMaxLength(20);
    sbCode = SmallButton("sbCode", "+", "获取新职员代码");
    PlaceBeside(edDeptCode, sbCode);
    edFTCode = Add<platform::ui::LookupComboBox>(0, 1, "所属场所", "edFTCode", "FTCode", 0);
    edFTCode->SetKeyFieldNames(QStringLiteral("FTCode"));
    edFTCode->SetListFieldNames(QStringLiteral("FTName"));
    edFTCode->SetShowListHeader(false);
    edDeptName = Add<platform::ui::MaskEdit>(1, 0, "部门名称", "edDeptName", "DeptName", 1);
    edDeptName->SetMaxLength(50);
    edName = Add<platform::ui::MaskEdit>(2, 0, "部门全称", "edName", spec.nameField, 1, 2);
    edName->SetMaxLength(50);
    Add<platform::ui::MaskEdit>(3, 0, "负责人", "edPrin", "Prin", 1);
    Add<platform::ui::MaskEdit>(3, 1, "联系电话", "edBsPhone", "BsPhone", 1);
    auto* ext = Add<platform::ui::MaskEdit>(4, 1, "", "edBsExt", "BsExt", 1);
    // The extension is not shown here, yet its value still travels with the department through
    // TakeDept and BeforeSend.
    ext->setVisible(false);
    Add<platform::ui::MaskEdit>(4, 0, "传真", "edBsFax", "BsFax", 1);
    Add<platform::ui::MaskEdit>(5, 0, "备注", "edRemark", spec.remarkField, 1, 2);
    m_grid->setRowStretch(6, 1);
    connect(sbCode, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { ProposeCode(); }); });
    connect(edDeptCode, &platform::ui::CustomEdit::ButtonClick, this,
            [this] { ListFormBars::Run(this, [this] { PickDept(); }); });
    // CodeExitRule runs after DeptCodeEntered, since whether the site can be changed depends on
    // the DeptID that the entered code has just bound or dropped.
    connect(edDeptCode, &platform::ui::CustomEdit::EditValueChanged, this, [this] {
        ListFormBars::Run(this, [this] {
            DeptCodeEntered(edDeptCode->EditText().trimmed());
            CodeExitRule();
        });
    });
    // Starts an office without a department: both ids are -1 until one is picked or BeforeSend
    // draws one. The site is preset from the row on which the shell's Plant list currently stands;
    // with no such row it stays empty and Validate asks for it.
    cdsData->AfterInsert = [this](ClientDataSet& ds) {
        if (isVisible())
            edFTCode->setFocus();
        ds.FieldByName(QStringLiteral("DeptID")).SetAsInteger(-1);
        ds.FieldByName(QLatin1String(m_spec.deptField)).SetAsInteger(-1);
        ClientDataSet* plants = ShellList(QStringLiteral("Plant"));
        if (plants && plants->Active() && !plants->IsEmpty())
            ds.FieldByName(QStringLiteral("FTCode")).SetValue(plants->FieldByName(QStringLiteral("FTCode")).Value());
    };
    cdsData->BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { BeforeSend(); };
}

void TOfficeRecordForm::InitDialog()
{
    KeyFields = QStringLiteral("DeptID");
    SetDataSets({cdsData});
    SetFormKind(1);
    edFTCode->SetListDataSet(ShellList(QStringLiteral("Plant")));
}

// Falls back to the code when the site is not found, so the office name built in TakeDept still
// has its first part.
QString TOfficeRecordForm::SiteName(const QString& site) const
{
    Reopen(*cdsSite, QStringLiteral("WHERE FTCode = '") + Body(site) + u'\'');
    return cdsSite->IsEmpty() ? site : Text(*cdsSite, QStringLiteral("FTName"));
}

// The site can be chosen only while no stored department is bound, because a bound department
// brings its own site. Call this after any change to DeptID or DeptCode, as both the button and
// the site editor follow them.
void TOfficeRecordForm::CodeExitRule()
{
    if (!cdsData->Active())
        return;
    sbCode->setVisible(EditMode() == emInsert && Text(*cdsData, QStringLiteral("DeptCode")).isEmpty());
    const bool readOnly = Int(*cdsData, QStringLiteral("DeptID")) > 0 || edDeptCode->EffectiveReadOnly();
    edFTCode->SetReadOnly(readOnly);
    edFTCode->SetStyleController(readOnly ? GetReadStyle() : GetWriteStyle());
}

// Starts at the number of codes plus one and rises above each numeric code. For 0001, 0007 and A3
// the start is 4, 0007 lifts it to 8 and the result is 0008. Codes that are not numbers only count
// as rows. The first code sets the width; a longer number is not cut, so 99 is followed by 100.
QString TOfficeRecordForm::NextDeptCode(const QStringList& siteCodes)
{
    if (siteCodes.isEmpty())
        return QStringLiteral("0001");
    int next = siteCodes.size() + 1;
    for (const QString& code : siteCodes) {
        bool number = false;
        const int n = code.trimmed().toInt(&number);
        if (number && n + 1 > next)
            next = n + 1;
    }
    return QString::number(next).rightJustified(siteCodes.front().trimmed().size(), u'0');
}

// Codes are counted within the chosen site. The order by DeptCode also decides which code comes
// first and so sets the width of the proposal.
void TOfficeRecordForm::ProposeCode()
{
    if (edDeptCode->EffectiveReadOnly())
        return;
    Reopen(*cdsDept, QStringLiteral("WHERE FTCode = '") + Body(Text(*cdsData, QStringLiteral("FTCode"))) +
                         QStringLiteral("' ORDER BY DeptCode"));
    QStringList codes;
    for (cdsDept->First(); !cdsDept->Eof(); cdsDept->Next())
        codes << Text(*cdsDept, QStringLiteral("DeptCode"));
    EditRow();
    cdsData->FieldByName(QStringLiteral("DeptCode")).SetAsString(NextDeptCode(codes));
    sbCode->setVisible(false);
}

// Binds the office to an existing department. DeptID, the spec's department field and its code
// field must stay the same number, the last as text, so they are set together; BeforeSend does
// likewise for a new department.
void TOfficeRecordForm::TakeDept(const ClientDataSet& dept)
{
    EditRow();
    const int id = Int(dept, QStringLiteral("DeptID"));
    cdsData->FieldByName(QStringLiteral("DeptID")).SetAsInteger(id);
    cdsData->FieldByName(QLatin1String(m_spec.deptField)).SetAsInteger(id);
    cdsData->FieldByName(QLatin1String(m_spec.codeField)).SetAsString(QString::number(id));
    // An office stands on its department's site.
    const QString site = Text(dept, QStringLiteral("FTCode"));
    cdsData->FieldByName(QStringLiteral("FTCode")).SetAsString(site);
    for (const char* f : {"DeptCode", "DeptName", "BsPhone", "BsExt", "BsFax", "Prin"})
        Copy(dept, QLatin1String(f), *cdsData, QLatin1String(f));
    // The full name is proposed as site name, dash, department name: site East and department
    // Sales give East-Sales. A name typed earlier is replaced.
    cdsData->FieldByName(QLatin1String(m_spec.nameField))
        .SetAsString(SiteName(site) + u'-' + Text(dept, QStringLiteral("DeptName")));
    sbCode->setVisible(false);
}

void TOfficeRecordForm::PickDept()
{
    if (edDeptCode->EffectiveReadOnly())
        return;
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelDeptForm>(this);
    // Limits the pick to departments of the site now in the row. It is set at each call, because
    // the picker is kept while the site may change.
    m_picker->FixedWhereText = QStringLiteral("FTCode = '") + Body(Text(*cdsData, QStringLiteral("FTCode"))) + u'\'';
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    if (result == QDialog::Accepted && m_picker->cdsData->Active() && !m_picker->cdsData->IsEmpty()) {
        // Only the id is used from the pick list; the department itself is read again in full for
        // TakeDept.
        Reopen(*cdsDept, QStringLiteral("WHERE DeptID = %1").arg(Int(*m_picker->cdsData, QStringLiteral("DeptID"))));
        if (!cdsDept->IsEmpty())
            TakeDept(*cdsDept);
    }
    CodeExitRule();
}

// Works like the employee code: empty brings the button back, a matching beginning binds the first
// department, and anything else names a new one. The search covers all sites, and TakeDept then
// sets the office's site to that of the department found.
void TOfficeRecordForm::DeptCodeEntered(const QString& text)
{
    if (edDeptCode->EffectiveReadOnly() || !cdsData->Active())
        return;
    if (text.isEmpty()) {
        sbCode->setVisible(true);
        return;
    }
    if (text == Text(*cdsData, QStringLiteral("DeptCode")) && Int(*cdsData, QStringLiteral("DeptID")) > 0)
        return;
    Reopen(*cdsDept, QStringLiteral("TOP 1 WHERE DeptCode Like '") + Body(text) +
                         QStringLiteral("%' ORDER BY DeptCode, FTCode"));
    if (!cdsDept->IsEmpty()) {
        TakeDept(*cdsDept);
        return;
    }
    EditRow();
    // A department was bound before, so its ids and copied fields are dropped, and the save will
    // create a new department. The site is kept, and the typed code is written afterwards.
    if (Int(*cdsData, QLatin1String(m_spec.deptField)) > 0) {
        sbCode->setVisible(false);
        cdsData->FieldByName(QStringLiteral("DeptID")).SetAsInteger(-1);
        cdsData->FieldByName(QLatin1String(m_spec.deptField)).SetAsInteger(-1);
        cdsData->FieldByName(QLatin1String(m_spec.codeField)).Clear();
        for (const char* f : {"DeptName", "BsPhone", "BsExt", "BsFax", "Prin"})
            cdsData->FieldByName(QLatin1String(f)).Clear();
        cdsData->FieldByName(QLatin1String(m_spec.nameField)).Clear();
    }
    cdsData->FieldByName(QStringLiteral("DeptCode")).SetAsString(text);
}

// A department code has to be unique within its site only, so the same code may exist at another
// site. With the id -1 of a new department no row is left out of the search.
bool TOfficeRecordForm::CanSave()
{
    const int id = Int(*cdsData, QStringLiteral("DeptID"));
    Reopen(*cdsDept, QStringLiteral("WHERE DeptID <> %1 AND DeptCode = '").arg(id) +
                         Body(Text(*cdsData, QStringLiteral("DeptCode")).trimmed()) + QStringLiteral("' AND FTCode = '") +
                         Body(Text(*cdsData, QStringLiteral("FTCode"))) + u'\'');
    if (!cdsDept->IsEmpty())
        return Refuse(edDeptCode, QStringLiteral("保存失败，部门代码重复！"), true);
    // A new office on an existing department is refused when that department already has an
    // office. For a department still to be created there is nothing to look for.
    if (cdsData->GetUpdateStatus() == platform::usInserted && id > 0) {
        ClientDataSet check;
        check.SetProviderName(QLatin1String(m_spec.provider));
        check.SetRemoteServer(QXDllExport::ShellConnection);
        Reopen(check, QStringLiteral("WHERE DeptID = %1").arg(id));
        if (!check.IsEmpty())
            return Refuse(edDeptCode, QString::fromUtf8(m_spec.existsText), false);
    }
    return true;
}

bool TOfficeRecordForm::Validate()
{
    return Complete({edFTCode, edDeptCode, edDeptName, edName});
}

// Gives the office its final id, posts it, then writes and applies the department it stands on.
// m_sent keeps a repeated call within one save from doing this twice.
void TOfficeRecordForm::BeforeSend()
{
    if (m_sent)
        return;
    m_sent = true;
    EditRow();
    int id = Int(*cdsData, QStringLiteral("DeptID"));
    // Only an office without a stored department draws an id. All three fields that carry it are
    // set here, matching what TakeDept does for a picked one.
    if (cdsData->GetUpdateStatus() == platform::usInserted && id <= 0) {
        id = QXDllExport::GetNewEntityID(QStringLiteral("DeptID"), true);
        cdsData->FieldByName(QStringLiteral("DeptID")).SetAsInteger(id);
        cdsData->FieldByName(QLatin1String(m_spec.deptField)).SetAsInteger(id);
        cdsData->FieldByName(QLatin1String(m_spec.codeField)).SetAsString(QString::number(id));
    }
    cdsData->Post();
    Reopen(*cdsDept, QStringLiteral("WHERE DeptID = %1").arg(id));
    // The site is written only for a new department; an existing one keeps its own and takes just
    // the shared fields below.
    if (cdsDept->IsEmpty()) {
        cdsDept->Append();
        cdsDept->FieldByName(QStringLiteral("DeptID")).SetAsInteger(id);
        Copy(*cdsData, QStringLiteral("FTCode"), *cdsDept, QStringLiteral("FTCode"));
    } else {
        cdsDept->Edit();
    }
    for (const char* f : {"DeptCode", "DeptName", "BsPhone", "BsExt", "BsFax", "Prin"})
        Copy(*cdsData, QLatin1String(f), *cdsDept, QLatin1String(f));
    cdsDept->Post();
    QXDllExport::ApplyUpdatesChecked(*cdsDept, true);
}

bool TOfficeRecordForm::SaveRecord()
{
    const bool fresh = cdsData->Active() && (cdsData->State() == platform::dsInsert ||
                                             cdsData->GetUpdateStatus() == platform::usInserted);
    const Variant id = cdsData->Active() ? cdsData->FieldByName(QStringLiteral("DeptID")).Value() : Variant();
    m_sent = false;
    try {
        return TOrgRecordForm::SaveRecord();
    } catch (...) {
        cdsDept->CancelUpdates();
        // Only an id of 0 or below was replaced during the save, so only then is there something
        // to undo. The code field is cleared because it holds the abandoned id as text. A picked
        // department stays bound.
        if (fresh && cdsData->Active() && !cdsData->IsEmpty() && id.ToInt() <= 0) {
            EditRow();
            cdsData->FieldByName(QStringLiteral("DeptID")).SetValue(id);
            cdsData->FieldByName(QLatin1String(m_spec.deptField)).SetValue(id);
            cdsData->FieldByName(QLatin1String(m_spec.codeField)).Clear();
            cdsData->Post();
        }
        throw;
    }
}

int TOfficeRecordForm::ResultKey()
{
    return Int(*cdsData, QStringLiteral("DeptID"));
}

void TOfficeRecordForm::AfterContinue()
{
    edDeptCode->setFocus();
    CodeExitRule();
}

void TOfficeRecordForm::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        edDeptCode->setFocus();
        CodeExitRule();
        // Ends the wait begun by the list's OpenRecord, as in the post dialog.
        QXDllExport::EndWait(true);
    }
    TOrgRecordForm::showEvent(event);
}

// ------------------------------------------------------------------ list

TOrgListForm::TOrgListForm(const TOrgListSpec& spec) : m_spec(spec)
{
    setObjectName(QLatin1String(spec.name));
    setWindowTitle(QString::fromUtf8(spec.caption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("plModuleToolbar"));
    auto* bar = new QHBoxLayout(tools);
    bar->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(tools);
    cdsData = CreateClientDataSet(QStringLiteral("cdsData"));
    cdsData->SetProviderName(QLatin1String(spec.provider));
    cdsData->SetRemoteServer(QXDllExport::ShellConnection);
    // Buttons start disabled; PrepareModule and UpdateState enable them once the access level and
    // the rows are known.
    const auto add = [&](const char* text, const char* name, const char* hint, std::function<void()> action) {
        QToolButton* b = ListFormBars::AddToolButton(tools, bar, QString::fromUtf8(text), QLatin1String(name));
        b->setToolTip(QString::fromUtf8(hint));
        b->setEnabled(false);
        connect(b, &QToolButton::clicked, this, [this, action] { ListFormBars::Run(this, action); });
    };
    add("第一条记录", "sbFrist", "第一条记录", [this] { if (cdsData->Active()) cdsData->First(); UpdateState(); });
    add("上一条记录", "sbPrior", "上一条记录", [this] { if (cdsData->Active()) cdsData->Prior(); UpdateState(); });
    add("下一条记录", "sbNext", "下一条记录", [this] { if (cdsData->Active()) cdsData->Next(); UpdateState(); });
    add("最后一条记录", "sbLast", "最后一条记录", [this] { if (cdsData->Active()) cdsData->Last(); UpdateState(); });
    add("添加", "sbNew", "添加记录", [this] { OpenRecord(true); });
    add("修改", "sbEdit", "修改记录", [this] { OpenRecord(false); });
    // Only lists with a post noun get this button, so Button("sbIsStop") can return null and has
    // to be tested.
    if (*spec.postNoun)
        add("离岗", "sbIsStop", "出纳已经离岗", [this] { TogglePost(); });
    for (const TOrgListSpec::Neighbour& n : spec.neighbours) {
        const QString module = QLatin1String(n.module);
        add(n.caption, n.button, n.hint, [this, module] { OpenNeighbour(module); });
    }
    bar->addStretch(1);

    auto* note = new QWidget(this);
    note->setObjectName(QStringLiteral("plNote"));
    auto* line = new QHBoxLayout(note);
    line->setContentsMargins(4, 2, 4, 2);
    auto* caption = new QLabel(QString::fromUtf8(spec.findLabel), note);
    caption->setObjectName(QStringLiteral("lbFind"));
    line->addWidget(caption);
    edTop = ListFormBars::AddTopBox(note, line);
    edValue = new QLineEdit(note);
    edValue->setObjectName(QStringLiteral("edValue"));
    caption->setBuddy(edValue);
    line->addWidget(edValue, 1);
    layout->addWidget(note);
    // Qt emits editingFinished when the box loses the focus as well as on Enter, so ApplyFind is
    // also called when nothing was typed.
    connect(edValue, &QLineEdit::editingFinished, this,
            [this] { ListFormBars::Run(this, [this] { ApplyFind(edValue->text().trimmed()); }); });
    connect(edTop, &QSpinBox::editingFinished, this, [this] {
        ListFormBars::Run(this, [this] {
            ApplyTop(edTop->value());
            edValue->setFocus();
        });
    });

    auto* grid = ListFormBars::AddSplitGrid(this, layout, QStringLiteral("gdbData"));
    platform::ui::GridView* view = grid->CreateView();
    view->setObjectName(QStringLiteral("tvData"));
    view->SetDataSet(cdsData);
    view->SetKeyFieldNames(QLatin1String(spec.keyField));
    // Rows are not edited in the grid; changes go through the dialog or TogglePost.
    view->SetEditing(false);
    view->SetRowSelect(true);
    for (const TOrgListSpec::Column& c : spec.columns) {
        platform::ui::GridColumn* column = view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        // A column without a caption shows a blank header, not its field name.
        column->SetCaption(*c.caption ? QString::fromUtf8(c.caption) : QStringLiteral(" "));
        column->SetWidth(c.width);
        column->SetVisible(c.visible);
    }
    AttachGrid(grid);
    SetGridView(view);
    SetMainDataSet(cdsData);
    // The double click follows the state of the edit button, so it obeys the same access level and
    // row test.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (Button("sbEdit")->isEnabled())
            ListFormBars::Run(this, [this] { OpenRecord(false); });
    });

    m_scrollTimer = new QTimer(this);
    m_scrollTimer->setSingleShot(true);
    m_scrollTimer->setInterval(200);
    connect(m_scrollTimer, &QTimer::timeout, this, [this] { UpdateState(); });
    // The first move updates the buttons at once and starts the timer; each further move within
    // 200 ms only restarts it. Running quickly through many rows thus costs one update at the
    // start and one 200 ms after the last move.
    cdsData->AfterScroll = [this](ClientDataSet&) {
        if (!m_scrollTimer->isActive())
            UpdateState();
        m_scrollTimer->start();
    };
}

TOrgListForm::~TOrgListForm()
{
    // The set is made through the base form and can outlive this part of the object. A scroll
    // during the rest of the teardown would otherwise call into a list that is already gone.
    cdsData->AfterScroll = nullptr;
}

// Finds a button by its object name, so the names given in the constructor must match those used
// here. The result is null for a name that was not added.
QToolButton* TOrgListForm::Button(const char* name) const
{
    return findChild<QToolButton*>(QLatin1String(name));
}

// Makes the column show the text that belongs to its key. Without the column or the list it is
// left as it was, so a null from ShellList can be passed in.
void TOrgListForm::Lookup(platform::ui::GridView* view, const char* field, ClientDataSet* list, const QString& key,
                          const QString& text)
{
    platform::ui::GridColumn* column = view->ColumnByFieldName(QLatin1String(field));
    if (!column || !list)
        return;
    column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
    platform::ui::EditorProperties props;
    props.listDataSet = list;
    props.keyFieldNames = key;
    props.listFieldNames = text;
    props.showListHeader = false;
    column->SetProperties(props);
}

void TOrgListForm::PrepareModule(bool& canShow)
{
    SetObjType(m_spec.objType);
    // Read after SetObjType has told the form which object it stands for. Levels 1 and 2 may add
    // records, while UpdateState lets only level 1 change them.
    m_level = AccessLevel();
    Button("sbNew")->setEnabled(m_level == 1 || m_level == 2);
    TChildBrowseForm::PrepareModule(canShow);
    SetTitle(QString::fromUtf8(m_spec.title));
    SetSubTitle(QStringLiteral("清单"));
    PrepareColumns(GridView());
    edTop->setValue(TopCount);
    // The filters are emptied and the order set before LoadData, so the module opens with its
    // unfiltered list.
    WhereText.clear();
    FixedWhereText.clear();
    FixedOrderText = QLatin1String(m_spec.order);
    if (!cdsData->Active())
        LoadData(true);
    for (const TOrgListSpec::Neighbour& n : m_spec.neighbours) {
        // A neighbouring module has its own access right, which is checked apart from the one for
        // this list.
        const int level = QXDllExport::CheckRight(n.objType);
        Button(n.button)->setEnabled(level >= 1 && level <= 3);
    }
    UpdateState();
}

void TOrgListForm::UpdateState()
{
    TChildBrowseForm::UpdateState();
    const int rows = cdsData->Active() ? cdsData->RecordCount() : 0;
    // RecNo counts from 1, so position 1 turns off first and previous, and a position equal to the
    // row count turns off next and last. With a single row all four are off.
    const int at = cdsData->Active() ? cdsData->RecNo() : 0;
    Button("sbFrist")->setEnabled(rows > 0 && at != 1);
    Button("sbPrior")->setEnabled(rows > 0 && at != 1);
    Button("sbNext")->setEnabled(rows > 0 && at != rows);
    Button("sbLast")->setEnabled(rows > 0 && at != rows);
    const bool edit = rows > 0 && m_level == 1;
    Button("sbEdit")->setEnabled(edit);
    if (QToolButton* stop = Button("sbIsStop")) {
        stop->setEnabled(edit);
        // An end date means that the employee has left the post. The button names the opposite
        // step, and TogglePost puts that text into its question, so it has to match the current
        // row.
        const bool left = rows > 0 && !cdsData->FieldByName(QStringLiteral("EndDate")).IsNull();
        stop->setText(left ? QStringLiteral("上岗") : QStringLiteral("离岗"));
    }
}

void TOrgListForm::UpdateShellActions()
{
    TChildBrowseForm::UpdateShellActions();
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("BillAccessories"), cdsData->Active() && !cdsData->IsEmpty(), true);
}

void TOrgListForm::Accessories()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    int entry = 0;
    QString key;
    AttachmentKey(entry, key);
    ShowAccessories(m_spec.objType, entry, key, 0);
}

// An empty text without a filter returns at once, which spares a reload each time the box is
// merely left; with a filter set, it removes it. The text handed to find already has its quotes
// doubled, so find must not double them again.
void TOrgListForm::ApplyFind(const QString& text)
{
    if (text.isEmpty() && WhereText.isEmpty())
        return;
    WhereText = text.isEmpty() ? QString() : m_spec.find(Body(text));
    LoadData(true);
    edValue->setFocus();
}

// A negative count becomes 0, and the box is set to the value really used.
void TOrgListForm::ApplyTop(int count)
{
    TopCount = qMax(0, count);
    edTop->setValue(TopCount);
    LoadData(true);
}

void TOrgListForm::OpenNeighbour(const QString& module)
{
    AutoRefresh = false;
    QXDllExport::OpenModule(module, Handle(), QStringLiteral("O"), QStringLiteral("0"), Variant(0));
}

void TOrgListForm::OpenRecord(bool isNew)
{
    if (!isNew && (!cdsData->Active() || cdsData->IsEmpty()))
        return;
    // On success the dialog ends this wait in its showEvent, so here it is ended only when
    // preparing the record throws. A dialog returned by MakeDialog must therefore end the wait
    // when it is shown.
    QXDllExport::BeginWait();
    try {
        // The dialog is made on first use and then reused; the access level is applied to it only
        // at that time.
        if (!m_dialog) {
            m_dialog = MakeDialog();
            if (m_level == 1 || m_level == 2) {
                m_dialog->ckEnter->setVisible(true);
            } else {
                m_dialog->SetEditMode(TQXCustomForm::emBrowse);
                m_dialog->ckEnter->setVisible(false);
            }
        }
        // Reset because the dialog is reused: a key left from an earlier save would make a
        // cancelled dialog reload the list.
        m_dialog->SavedKey = 0;
        m_dialog->Saved = false;
        if (isNew) {
            // isHidden is asked because the dialog is not on screen yet and isVisible would still
            // be false. New records thus start with continued entry ticked wherever the box is
            // offered.
            m_dialog->ckEnter->setChecked(!m_dialog->ckEnter->isHidden());
            m_dialog->lbTitle->setText(AddTitle());
            m_dialog->NewRecord();
        } else {
            m_dialog->ckEnter->setChecked(false);
            m_dialog->lbTitle->setText(EditTitle());
            m_dialog->LoadRecord(RowKey());
        }
    } catch (...) {
        QXDllExport::EndWait(true);
        throw;
    }
    m_dialog->exec();
    // SavedKey counts even when the last record was cancelled, since earlier ones may have been
    // saved in the same showing.
    if (m_dialog->SavedKey <= 0 && !m_dialog->Saved)
        return;
    QXDllExport::BeginWait();
    BeginGridUpdate();
    try {
        cdsData->Close();
        cdsData->Open();
        // Other forms look the rows up in the shell's list.
        if (*m_spec.shellList)
            if (ClientDataSet* list = TOrgRecordForm::ShellList(QLatin1String(m_spec.shellList))) {
                list->DisableControls();
                list->Close();
                list->Open();
                list->EnableControls();
            }
    } catch (...) {
        // The grid update and the wait were begun before the try, so both have to be ended before
        // the error goes on.
        EndGridUpdate();
        QXDllExport::EndWait(true);
        throw;
    }
    EndGridUpdate();
    ShowNoDataHint(cdsData->IsEmpty() ? QStringLiteral("[:D]") : QString());
    ShowRowCount();   // the status line counts the new row too
    UpdateState();
    QXDllExport::EndWait(true);
}

void TOrgListForm::TogglePost()
{
    if (!cdsData->Active() || cdsData->IsEmpty())
        return;
    QToolButton* stop = Button("sbIsStop");
    const QString question = QStringLiteral("确认%1 \"").arg(QString::fromUtf8(m_spec.postNoun)) +
                             TOrgRecordForm::Text(*cdsData, QStringLiteral("EmpName")) + QStringLiteral("\" 已") +
                             stop->text() + QStringLiteral("？");
    // Any answer other than 1 leaves the row as it is.
    if (QXUtils::AskQuestion(question) != 1)
        return;
    QXDllExport::BeginWait();
    try {
        cdsData->Edit();
        platform::Field& end = cdsData->FieldByName(QStringLiteral("EndDate"));
        // The same button works both ways: an empty end date takes the system date, and a set one
        // is cleared, which puts the employee back on the post.
        if (end.IsNull())
            end.SetAsDateTime(QXDllExport::GetSysDate());
        else
            end.Clear();
        cdsData->Post();
        // Commit is reached only when the update was applied without an exception.
        QXDllExport::ServerTransaction transaction;
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        transaction.Commit();
        UpdateState();
        QXDllExport::EndWait();
    } catch (const std::exception& e) {
        // Takes back the end date already posted locally, so the row and the button show the
        // stored state again before the message appears.
        cdsData->CancelUpdates();
        UpdateState();
        QXDllExport::EndWait();
        QXUtils::ShowWarningInfo(platform::MessageOf(e));
    }
}
