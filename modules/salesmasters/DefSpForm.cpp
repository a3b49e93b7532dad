/*
 * Lists and edits salespersons and maintains the sales groups of an office. The list opens the
 * record dialog with a two-part key, employee and office. In the dialog the office field drives
 * the group list: opening a record or changing its office runs OpenGroups, which filters cdsSG by
 * that office. EditGroups hands the same office to the group editor through SetOffice, which has
 * to come before each run because the editor is kept between runs.
 */
#include "modules/salesmasters/DefSpForm.h"

#include "controls/widgets/QXBmpBtn.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/ui/Editors.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QLabel>
#include <QVBoxLayout>

using platform::ClientDataSet;
using platform::Variant;

namespace {

const TCodeTableSpec SalesGroups{
    "DefSalSGForm", " 定义销售组", "QX_DefSalSG", "SGCode", "SGCode", "", "SGCode",
    {{"SGCode", "销售组代码"}, {"SGName", "销售组名称"}, {"Remark", "备注"}, {"SOCode", "SOCode", true}},
    "SGCode", 4, false, false, {{"Status", Variant(true)}}, "SGCode", false, true, true, true, 480, 300, true};

const TPostSpec Salesperson{"DefSpMForm", "销售员", 1820, "QX_DefSalSP", "SpID", "SpID;SOCode", "SpRemark", "SOCode",
                            "QX_DefSalSO", "在指定销售部门内已经存在此销售员！", false, true,
                            "保存后连续添加销售员"};

// The employee's name matches anywhere; employee, department and FTCode codes match from their
// start.
QString FindSalesperson(const QString& t)
{
    return QStringLiteral("EmpName Like '%") + t + QStringLiteral("%' OR EmpCode Like '") + t +
           QStringLiteral("%' OR DeptCode Like '") + t + QStringLiteral("%' OR FTCode Like '") + t + QStringLiteral("%'");
}

const TOrgListSpec SalespersonList{
    "DefSpForm", "销售员清单", "销售员", "查找销售员(&B) - ", 1820, "QX_DefSalSP", "RowID", "SOCode, EmpCode",
    &FindSalesperson,
    {{"SOCode", "销售部门", 120, true}, {"EmpCode", "职员号", 80, true}, {"EmpName", "职员名称", 100, true},
     {"EmpTitle", "职务", 80, true}, {"BeginDate", "进入日期", 90, true}, {"Prin", "负责人", 80, false},
     {"FTCode", "", 100, true}, {"SpRemark", "备注", 150, true}, {"BsEmail", "电子邮箱", 120, false},
     {"SexCa", "", 40, true}},
    {{"sbSO", "销售部门", "定义销售部门", "SDSO", 1804}}, "销售员", ""};

} // namespace

// ---- groups

TDefSalSGForm::TDefSalSGForm(QWidget* parent) : TCodeTableForm(SalesGroups, parent)
{
    AutoNumber = false;   // the codes are proposed per office, never ids
    lbOffice = new QLabel(this);
    lbOffice->setObjectName(QStringLiteral("lbOffice"));
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->insertWidget(1, lbOffice);
    // m_office is read when a row is inserted, not when the handler is set, so new groups go to
    // the office of the latest SetOffice.
    cdsData->AfterInsert = [this](ClientDataSet& rows) {
        rows.FieldByName(QStringLiteral("SOCode")).SetAsString(m_office);
    };
}

// Keeps the office for new rows and the filter on the same code; if they differed, a group just
// added would be missing when the list is read again. Quotes are doubled for the SQL literal.
void TDefSalSGForm::SetOffice(const QString& code, const QString& name)
{
    m_office = code;
    lbOffice->setText(QStringLiteral("所属销售部门:") + name);
    FixedWhereText = QStringLiteral("SOCode = '") + platform::sql::DoubledQuotes(code) + u'\'';
}

// ---- dialog

TDefSpMForm::TDefSpMForm(QWidget* parent) : TPostRecordForm(Salesperson, parent)
{
    cdsSG = CreateClientDataSet(QStringLiteral("cdsSG"));
    cdsSG->SetProviderName(QStringLiteral("QX_BMListSG"));
    cdsSG->SetRemoteServer(QXDllExport::ShellConnection);
    edSOCode = Add<platform::ui::LookupComboBox>(0, 0, "销售部门", "edSOCode", "SOCode", 0);
    edSOCode->SetKeyFieldNames(QStringLiteral("SOCode"));
    edSOCode->SetListFieldNames(QStringLiteral("SOName"));
    edSOCode->SetShowListHeader(false);
    edSGCode = Add<platform::ui::LookupComboBox>(0, 1, "销售组", "edSGCode", "SGCode", 1);
    edSGCode->SetListDataSet(cdsSG);
    edSGCode->SetKeyFieldNames(QStringLiteral("SGCode"));
    edSGCode->SetListFieldNames(QStringLiteral("SGName"));
    edSGCode->SetShowListHeader(false);
    sbSGCode = SmallButton("sbSGCode", "...", "销售组维护");
    m_grid->addWidget(sbSGCode, 0, 4);
    connect(sbSGCode, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { EditGroups(); }); });
    // The handler of the base class is kept and called first; assigning a new one alone would drop
    // its defaults. It must be set, as calling an empty std::function throws.
    const auto inserted = cdsData->AfterInsert;
    cdsData->AfterInsert = [inserted](ClientDataSet& ds) {
        inserted(ds);
        // The default office is the row the shell's office list stands on; without an open, filled
        // list the office is left to the user.
        ClientDataSet* offices = ShellList(QStringLiteral("SalSO"));
        if (offices && offices->Active() && !offices->IsEmpty())
            ds.FieldByName(QStringLiteral("SOCode")).SetValue(offices->FieldByName(QStringLiteral("SOCode")).Value());
    };
    // The change handler is attached at each open, to the field the opened set has. OpenGroups
    // then runs once by itself, so that a loaded record finds its group in the list without any
    // change of office.
    cdsData->AfterOpen = [this](ClientDataSet& ds) {
        if (platform::Field* office = ds.FindField(QStringLiteral("SOCode")))
            office->OnChange = [this](platform::Field&) { OfficeChanged(); };
        OpenGroups();
    };
}

// The office list belongs to the shell and is only looked up here; this dialog does not open it.
void TDefSpMForm::InitDialog()
{
    TPostRecordForm::InitDialog();
    edSOCode->SetListDataSet(ShellList(QStringLiteral("SalSO")));
}

void TDefSpMForm::OpenGroups()
{
    cdsSG->Close();
    cdsSG->SetCommandText(QStringLiteral("WHERE SOCode = '") +
                          platform::sql::DoubledQuotes(Text(*cdsData, QStringLiteral("SOCode"))) + u'\'');
    cdsSG->Open();
}

// Group codes are unique only within an office: group 0001 of the old office may also exist in the
// new one, where keeping the code would silently put the salesperson into a different group. So
// the group is cleared. During a load the stored group must survive, hence the Loading test, while
// the group list is reopened in both cases.
void TDefSpMForm::OfficeChanged()
{
    if (!cdsData->Active())
        return;
    OpenGroups();
    if (!Loading) {
        EditRow();
        cdsData->FieldByName(QStringLiteral("SGCode")).Clear();
    }
}

// Does nothing when the group cannot be changed. The office is passed at every call, since it may
// have changed since the editor was created.
void TDefSpMForm::EditGroups()
{
    if (edSGCode->EffectiveReadOnly())
        return;
    if (!m_groups)
        m_groups = TQXCustomForm::Create<TDefSalSGForm>(this);
    m_groups->SetOffice(Text(*cdsData, QStringLiteral("SOCode")), edSOCode->DisplayText());
    const int result = RunGroups ? RunGroups(*m_groups) : m_groups->exec();
    if (result != QDialog::Accepted)
        return;
    // The command text still holds the current office, so closing and opening is enough to reread
    // its groups.
    cdsSG->Close();
    cdsSG->Open();
}

// The office comes before the editors the base class requires.
QList<platform::ui::CustomEdit*> TDefSpMForm::Required() const
{
    return QList<platform::ui::CustomEdit*>{edSOCode} + TPostRecordForm::Required();
}

// A salesperson is unique by employee and office together, so choosing another office can resolve
// a duplicate.
QWidget* TDefSpMForm::SameEmployeeFocus() const
{
    return edSOCode;
}

// ---- list

TDefSpForm::TDefSpForm() : TOrgListForm(SalespersonList) {}

// Shows office and plant codes by their names, taken from the shell's lists.
void TDefSpForm::PrepareColumns(platform::ui::GridView* view)
{
    Lookup(view, "SOCode", TOrgRecordForm::ShellList(QStringLiteral("SalSO")), QStringLiteral("SOCode"),
           QStringLiteral("SOName"));
    Lookup(view, "FTCode", TOrgRecordForm::ShellList(QStringLiteral("Plant")), QStringLiteral("FTCode"),
           QStringLiteral("FTName"));
    cdsData->AfterOpen = [](ClientDataSet& rows) {
        if (platform::Field* sex = rows.FindField(QStringLiteral("SexCa")))
            sex->OnGetText = [](platform::Field& f, QString& text, bool) {
                // Changes the displayed text only, not the stored value: "W" shows as 女, anything
                // else, empty included, as 男.
                text = f.AsString() == u"W" ? QStringLiteral("女") : QStringLiteral("男");
            };
    };
}

TOrgRecordForm* TDefSpForm::MakeDialog()
{
    return TQXCustomForm::Create<TDefSpMForm>(this);
}

// Employee first, then office, in the order of the dialog's key "SpID;SOCode": employee 7 in
// office "12" gives 7 and "12". The employee alone would not tell apart the rows of one person in
// two offices.
Variant TDefSpForm::RowKey() const
{
    return Variant(platform::VariantArray{Variant(cdsData->FieldByName(QStringLiteral("SpID")).AsInteger()),
                                          Variant(cdsData->FieldByName(QStringLiteral("SOCode")).AsString())});
}

// The entry is the employee's id without the office, so rows of one employee in several offices
// give the same entry.
void TDefSpForm::AttachmentKey(int& entry, QString&) const
{
    entry = cdsData->FieldByName(QStringLiteral("SpID")).AsInteger();
}
