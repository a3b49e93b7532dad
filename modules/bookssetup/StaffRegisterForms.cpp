/*
 * Keeps the registers of accountants and cashiers with one list and one editor, whose differences
 * in provider, key, fields and texts come from a StaffKind. A register row shares its key with a
 * row of the employee master, and -1 in that key marks a person who has no employee row yet.
 * Entering a number or picking an employee fills the register row from the master; Save checks it,
 * draws an id if needed and writes master and register in one transaction. The list opens the
 * editor, and its duty button flips Frozen together with the end date. A separate dialog maintains
 * the job titles.
 */
#include "modules/bookssetup/StaffRegisterForms.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;
using SetupRows::EditRow;
using SetupRows::Int;
using SetupRows::Reopen;
using SetupRows::Text;

namespace {

// The fields that register row and employee master have in common. TakeEmployee copies them from
// the master to the row, Save copies them back, and Reload makes them writable, so a field added
// here takes part in all three.
const char* const EmployeeFields[] = {"EmpTitle", "EmpCode", "EmpName", "BsPhone", "BsExt", "BsEmail"};

} // namespace

// Built at the first call and kept until the program ends, so the reference stays valid for the
// forms. The values go in by position and most are texts, so two swapped ones would still compile.
const StaffKind& StaffKind::Accountants()
{
    static const StaffKind kind{"QX_DMPurseBearer", "PurseBearerID", "AccountantCertificate", "会计证件号",
                                "PurseBearerRemark", 2004, "定义财务会计", "会计", "添加财务会计人员资料",
                                "修改财务会计人员资料", "财务会计人员已经离岗", "选择的财务会计人员吗？",
                                " 财务会计人员资料：修改", " 财务会计人员资料：添加", "保存后连续添加会计员记录", false};
    return kind;
}

// Differs from the accountants in values alone; list and editor hold no branch on the kind, so a
// difference between the registers belongs here.
const StaffKind& StaffKind::Cashiers()
{
    static const StaffKind kind{"QX_DMCashier", "CashierID", "CashierCertificate", "出纳证件号", "CashierRemark",
                                2005, "定义出纳", "出纳", "添加出纳人员资料", "修改出纳人员资料", "出纳已经离岗",
                                "选择的出纳人员吗？", " 出纳人员资料：修改", " 出纳人员资料：添加",
                                "保存后连续添加出纳记录", true};
    return kind;
}

// ------------------------------------------------------------------ job titles

namespace {

const platform::ui::ColumnSpec TitleColumns[] = {{"PropID", "ID", 50, false},
                                                 {"PropValue", "编码", 80, false},
                                                 {"SortNo", "序号", 60},
                                                 {"Remark", "职务名称", 160},
                                                 {"FreeTxt", "备注", 200}};

} // namespace

TDefJobTitleForm::TDefJobTitleForm(QWidget* parent)
    : TSetupCodeDialogForm(QStringLiteral("DefJobTitleForm"), QStringLiteral("定义职务"), QStringLiteral(" 定义职务"), true,
                           QStringLiteral("QX_BMListProperty"), QStringLiteral("PropID"), TitleColumns,
                           QStringLiteral("PropValue"), QSize(480, 360), parent)
{
    AutoNumber = false;   // a new row takes its id at once
    // The provider's table is also read by property type, so the dialog is held to the job titles.
    // AfterInsert writes the same PropType, without which a new row would drop out of the list at
    // the next load.
    FixedWhereText = QStringLiteral("PropType = 'JobTitle'");
    OrderText = QStringLiteral("SortNo, PropValue");
    DataSet->AfterInsert = [](ClientDataSet& rows) {
        // The id is taken at once (used up even when the row is dropped).
        const int before = rows.RecordCount();
        rows.FieldByName(QStringLiteral("PropID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("PropID"), true));
        rows.FieldByName(QStringLiteral("PropType")).SetAsString(QStringLiteral("JobTitle"));
        rows.FieldByName(QStringLiteral("FixTag")).SetAsBoolean(false);
        // Puts the new title at the end of the order: a RecordCount of 4 gives 5.
        rows.FieldByName(QStringLiteral("SortNo")).SetAsInteger(before + 1);
    };
    // The code follows the title's name at each post, so nobody has to type it. The staff rows
    // store PropValue while the lookup shows Remark; renaming a title thus changes its stored
    // value too.
    DataSet->BeforePost = [](ClientDataSet& rows) {
        rows.FieldByName(QStringLiteral("PropValue")).SetAsString(Text(rows, QStringLiteral("Remark")));
    };
    // Throwing here stops the delete. Titles added in this dialog get FixTag false above and can
    // be removed again.
    DataSet->BeforeDelete = [](ClientDataSet& rows) {
        if (rows.FieldByName(QStringLiteral("FixTag")).AsBoolean())
            throw platform::Error(QStringLiteral("系统职务“") + Text(rows, QStringLiteral("Remark")) +
                                  QStringLiteral("”不能删除。"));
    };
}

// ------------------------------------------------------------------ editor

TStaffRegisterMForm::TStaffRegisterMForm(const StaffKind& kind, QWidget* parent)
    : TSetupRecordMForm(QLatin1String(kind.provider), kind.option, parent), m_kind(kind)
{
    // Three sets work together: cdsData from the base class is the register row, cdsEmployee reads
    // and writes the employee master, and cdsTitles feeds the title lookup.
    cdsEmployee = CreateClientDataSet(QStringLiteral("cdsEmployee"));
    cdsEmployee->SetProviderName(QStringLiteral("QX_DMEmployee"));
    cdsTitles = CreateClientDataSet(QStringLiteral("cdsTitles"));
    cdsTitles->SetProviderName(QStringLiteral("QX_BMListProperty"));
    cdsTitles->SetCommandText(QStringLiteral("WHERE (PropType = 'JobTitle') ORDER BY PropType, SortNo"));
    for (ClientDataSet* rows : {cdsEmployee, cdsTitles})
        rows->SetRemoteServer(QXDllExport::ShellConnection);

    QLayout* layout = m_body->layout();
    auto* basic = new QGroupBox(QStringLiteral("基础资料"), m_body);
    auto* bf = new QFormLayout(basic);
    auto* code = new platform::ui::ButtonEdit(basic);
    code->setObjectName(QStringLiteral("edEmpCode"));
    m_boxes.insert(QStringLiteral("EmpCode"), code);
    m_newCode = new QPushButton(QStringLiteral("产生新职员编号"), basic);
    m_newCode->setObjectName(QStringLiteral("btnNewCode"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(code, 1);
    codeRow->addWidget(m_newCode);
    bf->addRow(QStringLiteral("职员号"), codeRow);
    auto* title = new platform::ui::LookupComboBox(basic);
    title->setObjectName(QStringLiteral("edEmpTitle"));
    title->SetListDataSet(cdsTitles);
    // The box stores PropValue and shows Remark, the same field that the title dialog returns as
    // its result.
    title->SetKeyFieldNames(QStringLiteral("PropValue"));
    title->SetListFieldNames(QStringLiteral("Remark"));
    m_boxes.insert(QStringLiteral("EmpTitle"), title);
    auto* titles = new QPushButton(QStringLiteral("维护职务信息"), basic);
    titles->setObjectName(QStringLiteral("btnTitles"));
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(title, 1);
    titleRow->addWidget(titles);
    bf->addRow(QStringLiteral("职务"), titleRow);
    // One plain text box for a field: the entry in m_boxes is what Bind and Fail look up, and the
    // object name is "ed" plus the field, as in edBsPhone.
    const auto text = [&](QFormLayout* form, QWidget* owner, const QString& field, const QString& caption) {
        auto* box = new platform::ui::TextEdit(owner);
        box->setObjectName(QStringLiteral("ed") + field);
        m_boxes.insert(field, box);
        form->addRow(caption, box);
    };
    text(bf, basic, QStringLiteral("EmpName"), QStringLiteral("职员名称"));
    // The certificate and remark fields are named differently in the two registers, so their names
    // come from the kind.
    text(bf, basic, QLatin1String(kind.certField), QString::fromUtf8(kind.certCaption));
    auto* begin = new platform::ui::DateEdit(basic);
    begin->setObjectName(QStringLiteral("edBeginDate"));
    m_boxes.insert(QStringLiteral("BeginDate"), begin);
    bf->addRow(QStringLiteral("上岗日期"), begin);
    text(bf, basic, QLatin1String(kind.remarkField), QStringLiteral("备注"));
    layout->addWidget(basic);
    auto* contact = new QGroupBox(QStringLiteral("联系资料"), m_body);
    auto* cf = new QFormLayout(contact);
    text(cf, contact, QStringLiteral("BsPhone"), QStringLiteral("办公电话"));
    text(cf, contact, QStringLiteral("BsExt"), QStringLiteral("分机"));
    text(cf, contact, QStringLiteral("BsEmail"), QStringLiteral("电子邮箱"));
    layout->addWidget(contact);
    connect(m_newCode, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { NewStaffCode(); }); });
    connect(titles, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { EditTitles(); }); });
    connect(code, &platform::ui::CustomEdit::ButtonClick, this,
            [this] { ListFormBars::Run(this, [this] { PickEmployee(); }); });
    // Works on the trimmed text, so a number of blanks alone counts as empty.
    connect(code, &platform::ui::CustomEdit::EditValueChanged, this,
            [this, code] { ListFormBars::Run(this, [this, code] { StaffCodeEntered(code->EditText().trimmed()); }); });
    resize(460, 460);
}

// A key that no row has, such as 0 from the add command or -1 after a save, ends in a new row: key
// -1, start date today, not frozen.
void TStaffRegisterMForm::Reload(int key)
{
    Reopen(*cdsData, QStringLiteral("WHERE %1 = %2").arg(QLatin1String(m_kind.keyField)).arg(key));
    // TakeEmployee and Save write to these fields and to EmpID, so the read-only flags are lifted
    // each time the row is opened.
    for (const char* f : EmployeeFields)
        cdsData->FieldByName(QLatin1String(f)).SetReadOnly(false);
    cdsData->FieldByName(QStringLiteral("EmpID")).SetReadOnly(false);
    if (!cdsData->IsEmpty()) {
        SetTitleText(QString::fromUtf8(m_kind.editTitle));
    } else {
        SetTitleText(QString::fromUtf8(m_kind.addTitle));
        cdsData->Append();
        cdsData->FieldByName(QLatin1String(m_kind.keyField)).SetAsInteger(-1);
        cdsData->FieldByName(QStringLiteral("BeginDate")).SetAsDateTime(QXDllExport::GetSysDate());
        cdsData->FieldByName(QStringLiteral("Frozen")).SetAsBoolean(false);
    }
    // Bound only now, when there is a loaded or appended row for the boxes to show.
    Bind();
    // A new number is offered just for a person without an employee row; a loaded row with a key
    // of its own hides the button.
    m_newCode->setVisible(cdsData->State() == platform::dsInsert || Int(*cdsData, QLatin1String(m_kind.keyField)) < 0);
    // Finish passes -1 to go on adding. LastKey then keeps the person just saved, whom the list
    // focuses when the editor closes.
    if (key != -1)
        LastKey = key;
    m_boxes.value(QStringLiteral("EmpCode"))->setFocus();
}

void TStaffRegisterMForm::Start(int key)
{
    // The wait state is ended on both ways out; a failed open would otherwise leave it on.
    QXDllExport::BeginWait();
    try {
        // The titles are read once and kept; EditTitles reopens them after a change.
        if (!cdsTitles->Active())
            cdsTitles->Open();
        Reload(key);
    } catch (...) {
        QXDllExport::EndWait();
        throw;
    }
    QXDllExport::EndWait();
}

// Takes over the employee's id as key and as EmpID. With a key above 0, Save then changes that
// employee instead of making a new one.
void TStaffRegisterMForm::TakeEmployee(const ClientDataSet& employee)
{
    EditRow(*cdsData);
    const int id = Int(employee, QStringLiteral("EmpID"));
    cdsData->FieldByName(QLatin1String(m_kind.keyField)).SetAsInteger(id);
    cdsData->FieldByName(QStringLiteral("EmpID")).SetAsInteger(id);
    for (const char* f : EmployeeFields) {
        const platform::Field* from = employee.FindField(QLatin1String(f));
        platform::Field& to = cdsData->FieldByName(QLatin1String(f));
        // A null or missing value clears the target, so that nothing of a person entered before,
        // such as the phone, stays behind.
        if (from && !from->IsNull())
            to.SetValue(from->Value());
        else
            to.Clear();
    }
}

// Looks for the first employee whose number begins with the text: "10" takes 1001 when 1001 and
// 1002 exist. If there is none, the text becomes the number of a new person. An empty text leaves
// the row as it is and offers a new number.
void TStaffRegisterMForm::StaffCodeEntered(const QString& text)
{
    if (text.isEmpty()) {
        m_newCode->setVisible(true);
        return;
    }
    // Doubled quotes keep a quote in the typed text inside the literal; O'1 is sent as O''1.
    Reopen(*cdsEmployee, QStringLiteral("TOP 1 WHERE EmpCode Like '") + platform::sql::DoubledQuotes(text) +
                             QStringLiteral("%' ORDER BY EmpCode"));
    if (!cdsEmployee->IsEmpty()) {
        TakeEmployee(*cdsEmployee);
    } else {
        // A new employee will be made with the typed number.
        EditRow(*cdsData);
        // Drops the id of an employee found earlier. Without this, Save would write the new name
        // and number over that employee.
        cdsData->FieldByName(QLatin1String(m_kind.keyField)).SetAsInteger(-1);
        cdsData->FieldByName(QStringLiteral("EmpID")).SetAsInteger(-1);
        cdsData->FieldByName(QStringLiteral("EmpCode")).SetAsString(text);
        cdsData->FieldByName(QStringLiteral("EmpName")).Clear();
        cdsData->FieldByName(QStringLiteral("BsEmail")).Clear();
    }
    m_newCode->setVisible(false);
}

void TStaffRegisterMForm::PickEmployee()
{
    // The box's button can be pressed even when the row may not be changed, so the state is tested
    // here.
    if (m_boxes.value(QStringLiteral("EmpCode"))->EffectiveReadOnly())
        return;
    // Made at the first use and kept, with this form as its parent. RunPicker, when set, takes the
    // place of the modal showing.
    if (!m_picker)
        m_picker = TQXCustomForm::Create<TSelEmployeeForm>(this);
    const int result = RunPicker ? RunPicker(*m_picker) : m_picker->exec();
    if (result != QDialog::Accepted || !m_picker->cdsData->Active() || m_picker->cdsData->IsEmpty())
        return;
    // The pick list holds no office phone: the employee is read whole.
    Reopen(*cdsEmployee, QStringLiteral("WHERE EmpID = %1").arg(Int(*m_picker->cdsData, QStringLiteral("EmpID"))));
    // The employee may be gone since the pick list was read; the row then stays as it was.
    if (cdsEmployee->IsEmpty())
        return;
    TakeEmployee(*cdsEmployee);
    m_newCode->setVisible(true);
}

// The number is drawn before the row is touched, so a failure leaves the row unchanged. Hiding the
// button afterwards keeps a second click from drawing another number.
void TStaffRegisterMForm::NewStaffCode()
{
    const QString code = QXDllExport::GetNextDocNum(1025, 1, true, QXDllExport::GetSysDate());
    EditRow(*cdsData);
    cdsData->FieldByName(QStringLiteral("EmpCode")).SetAsString(code);
    m_newCode->setVisible(false);
}

void TStaffRegisterMForm::EditTitles()
{
    platform::ui::CustomEdit* box = m_boxes.value(QStringLiteral("EmpTitle"));
    if (box->EffectiveReadOnly())
        return;
    if (!m_titleEditor)
        m_titleEditor = TQXCustomForm::Create<TDefJobTitleForm>(this);
    // Loads on every opening, which also clears the result of the last one.
    m_titleEditor->LoadData();
    const int result = RunTitles ? RunTitles(*m_titleEditor) : m_titleEditor->exec();
    if (result != QDialog::Accepted)
        return;
    // The lookup is reopened before the value is set, so that a title just added is already among
    // its rows.
    cdsTitles->Close();
    cdsTitles->Open();
    EditRow(*cdsData);
    cdsData->FieldByName(QStringLiteral("EmpTitle")).SetValue(m_titleEditor->ResultValue);
}

// Checks the row, then stores employee and register row together. The fields are read from the
// row, so PostEdits has to come first. Each refused check names its box and leaves the editor
// open; nothing has been written by then.
bool TStaffRegisterMForm::Save()
{
    const QString keyField = QLatin1String(m_kind.keyField);
    if (!PostEdits())
        return false;
    // This trimmed number is used for the duplicate check and for the master.
    const QString code = Text(*cdsData, QStringLiteral("EmpCode")).trimmed();
    if (code.isEmpty()) {
        Fail("EmpCode", QStringLiteral("必须输入职员号。"));
        return false;
    }
    if (Text(*cdsData, QStringLiteral("EmpTitle")).isEmpty()) {
        Fail("EmpTitle", QStringLiteral("必须选择职员职务。"));
        return false;
    }
    if (Text(*cdsData, QStringLiteral("EmpName")).trimmed().isEmpty()) {
        Fail("EmpName", QStringLiteral("必须输入职员名称。"));
        return false;
    }
    if (cdsData->FieldByName(QStringLiteral("BeginDate")).IsNull()) {
        Fail("BeginDate", QStringLiteral("必须选择入岗日期。"));
        return false;
    }
    // Noted before an id is drawn, because the error path has to know whether the key must go back
    // to -1.
    const bool wasNew = Int(*cdsData, keyField) < 0;
    try {
        // Every save: the number must not be another employee's (it is
        // written into the employee master).
        Reopen(*cdsEmployee, QStringLiteral("WHERE EmpID <> %1 AND EmpCode = ").arg(Int(*cdsData, keyField)) +
                                 platform::sql::QuotedLiteral(code));
        if (!cdsEmployee->IsEmpty()) {
            Fail("EmpCode", QStringLiteral("新建职员号已经存在！"));
            return false;
        }
        QXDllExport::ServerTransaction transaction;
        int key = Int(*cdsData, keyField);
        // The id is drawn inside the transaction and written to both fields, since the register
        // row and the employee share it. A picked or loaded employee keeps the id it has.
        if (key < 0) {
            key = QXDllExport::GetNewEntityID(QStringLiteral("EmpID"), true);
            cdsData->Edit();
            cdsData->FieldByName(keyField).SetAsInteger(key);
            cdsData->FieldByName(QStringLiteral("EmpID")).SetAsInteger(key);
            cdsData->Post();
        }
        // Asks by id whether the master has the person: a newly drawn id finds nothing and
        // appends, a picked employee is edited. Only an appended row gets EmpDate and EmpStatus,
        // so those of a known employee stay.
        Reopen(*cdsEmployee, QStringLiteral("WHERE EmpID = %1").arg(key));
        if (cdsEmployee->IsEmpty()) {
            cdsEmployee->Append();
            cdsEmployee->FieldByName(QStringLiteral("EmpID")).SetAsInteger(key);
            cdsEmployee->FieldByName(QStringLiteral("EmpDate")).SetValue(cdsData->FieldByName(QStringLiteral("BeginDate")).Value());
            cdsEmployee->FieldByName(QStringLiteral("EmpStatus")).SetAsString(QStringLiteral("AC"));
        } else {
            cdsEmployee->Edit();
        }
        for (const char* f : EmployeeFields) {
            const platform::Field& from = cdsData->FieldByName(QLatin1String(f));
            platform::Field& to = cdsEmployee->FieldByName(QLatin1String(f));
            // Empty fields are copied too, so clearing a phone in the editor clears it in the
            // master.
            if (from.IsNull())
                to.Clear();
            else
                to.SetValue(from.Value());
        }
        // Replaces the number the loop just copied, which may still have blanks around it.
        cdsEmployee->FieldByName(QStringLiteral("EmpCode")).SetAsString(code);
        cdsEmployee->Post();
        // Both sets are applied before the one commit, so a failure in the second does not leave
        // an employee without the register row.
        QXDllExport::ApplyUpdatesChecked(*cdsEmployee, true);
        QXDllExport::ApplyUpdatesChecked(*cdsData, false);
        transaction.Commit();
        // Done after the commit, so the row's change is not taken as settled while the server
        // could still refuse it.
        cdsData->MergeChangeLog();
        Saved = true;
        LastKey = key;
    } catch (const platform::Error& e) {
        // The id went back with the transaction: a new person has none.
        if (wasNew && cdsData->Active() && !cdsData->IsEmpty()) {
            // With -1 back in the key the next save draws a new id instead of using one that was
            // never stored. An error here is swallowed so that the message below still shows the
            // first failure.
            try {
                cdsData->Edit();
                cdsData->FieldByName(keyField).SetAsInteger(-1);
                cdsData->Post();
            } catch (const platform::Error&) {
            }
        }
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    // Outside the try block: an error while opening the next new row is not handled as a failed
    // save.
    Finish();
    return true;
}

// Adds only name and caption; the kind passed up decides provider, fields and texts.
TFinPurseBearerMForm::TFinPurseBearerMForm(QWidget* parent) : TStaffRegisterMForm(StaffKind::Accountants(), parent)
{
    setObjectName(QStringLiteral("FinPurseBearerMForm"));
    setWindowTitle(QStringLiteral("财务会计人员资料"));
}

TTillCashierMForm::TTillCashierMForm(QWidget* parent) : TStaffRegisterMForm(StaffKind::Cashiers(), parent)
{
    setObjectName(QStringLiteral("TillCashierMForm"));
    setWindowTitle(QStringLiteral("出纳人员资料"));
}

// ------------------------------------------------------------------ lists

namespace {

// The list hands this vector to its base as a span. The vector is a temporary that lives just
// while the base constructor runs, so the span must not be kept.
std::vector<platform::ui::ColumnSpec> StaffColumns(const StaffKind& kind)
{
    return {{kind.keyField, "ID", 50, false},  {"EmpCode", "职员号", 90},     {"EmpName", "职员名称", 110},
            {"EmpTitle", "职务", 90},           {kind.certField, kind.certCaption, 120},
            {"BsPhone", "办公电话", 120},       {"BsEmail", "电子邮箱", 150}, {"BeginDate", "上岗日期", 100},
            {"EndDate", "离岗日期", 100},        {kind.remarkField, "备注", 160}};
}

} // namespace

// The command lambdas capture this before the object is complete, which works because they run on
// a click and not during construction. The object name is set by the derived lists.
TStaffRegisterBForm::TStaffRegisterBForm(const StaffKind& kind, std::function<TStaffRegisterMForm*(QWidget*)> makeEditor)
    : TSetupRecordListBForm(std::move(makeEditor), QString(), QString::fromUtf8(kind.listCaption), kind.objType,
                            QLatin1String(kind.provider), QLatin1String(kind.keyField), StaffColumns(kind),
                            {{"添加", "btnNew", kind.addHint, [this] { Add(); }},
                             {"修改", "btnEdit", kind.editHint, [this] { EditRow(); }},
                             {"离岗", "btnDuty", kind.dutyHint, [this] { ToggleDuty(); }}},
                            QStringLiteral("没有登记人员")),
      m_kind(kind)
{
    // The phone column: phone "-" extension.
    cdsData->AfterOpen = [this](ClientDataSet& rows) {
        // Set on each open, when the fields are there. It changes only the text given out, not the
        // value: phone 4321 with extension 12 reads 4321-12, without an extension just 4321.
        rows.FieldByName(QStringLiteral("BsPhone")).OnGetText = [this](platform::Field& f, QString& text, bool) {
            text = f.IsNull() ? QString() : f.AsString();
            const QString ext = Text(*cdsData, QStringLiteral("BsExt"));
            if (!ext.isEmpty())
                text += u'-' + ext;
        };
    };
}

void TStaffRegisterBForm::Titles()
{
    ListTitles(QString::fromUtf8(m_kind.listTitle));
}

void TStaffRegisterBForm::States()
{
    // The button names what a click will do: "离岗" while the person is on duty, "在岗" once Frozen is
    // set. ToggleDuty puts this text into its question.
    ToggleStates("btnDuty", QStringLiteral("Frozen"), QStringLiteral("离岗"), QStringLiteral("在岗"));
}

void TStaffRegisterBForm::Accessories()
{
    // Without a focused row there is no key to show accessories for.
    if (!HasRows())
        return;
    ShowAccessories(m_kind.objType, cdsData->FieldByName(QLatin1String(m_kind.keyField)).AsInteger(), QString(), 0);
}

void TStaffRegisterBForm::UpdateShellActions()
{
    TSetupListBForm::UpdateShellActions();
    // The shell pointer can be null, so it is tested; the action follows whether the list has
    // rows.
    if (IQXShell* shell = QXDllExport::ShellIntf)
        shell->SetActionState(QStringLiteral("BillAccessories"), HasRows(), true);
}

// The question is put together from the button's text, for an accountant on duty
// "确定离岗选择的财务会计人员吗？". The lambda gets the new flag: leaving sets the end date to today, coming back
// clears it, in the same change of the row as Frozen.
bool TStaffRegisterBForm::ToggleDuty()
{
    return Toggle(QStringLiteral("Frozen"),
                  QStringLiteral("确定") + Button("btnDuty")->text() + QString::fromUtf8(m_kind.question),
                  [](ClientDataSet& rows, bool left) {
                      platform::Field& end = rows.FieldByName(QStringLiteral("EndDate"));
                      if (left)
                          end.SetAsDateTime(QXDllExport::GetSysDate());
                      else
                          end.Clear();
                  });
}

// The lambda is called at the first add or change, not here; the list template then keeps the
// editor it made.
TFinPurseBearerBForm::TFinPurseBearerBForm()
    : TStaffRegisterBForm(StaffKind::Accountants(),
                          [](QWidget* parent) -> TStaffRegisterMForm* { return TQXCustomForm::Create<TFinPurseBearerMForm>(parent); })
{
    setObjectName(QStringLiteral("FinPurseBearerBForm"));
}

// The same list over the cashiers' kind. The kind given here and the one in TTillCashierMForm must
// agree, since the list passes its keys to that editor.
TTillCashierBForm::TTillCashierBForm()
    : TStaffRegisterBForm(StaffKind::Cashiers(),
                          [](QWidget* parent) -> TStaffRegisterMForm* { return TQXCustomForm::Create<TTillCashierMForm>(parent); })
{
    setObjectName(QStringLiteral("TillCashierBForm"));
}
