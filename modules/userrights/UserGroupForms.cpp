/*
 * Lists the user groups and edits the rights of one group in a modal dialog. The list form hands
 * the dialog a group number and its own dataset; showing the dialog loads the group row, its
 * stored rights and the list of function objects, and lays the stored rights over that list. Edits
 * go to the object list first, and a save compares it with the stored rows and sends the
 * differences in a transaction. A loading flag quiets the field and scroll handlers while loops
 * write many rows. The tab filter hides objects of other tabs, so code that needs the whole list
 * turns it off and puts it back.
 */
#include "modules/userrights/UserGroupForms.h"

#include "modules/userrights/DialogButtons.h"
#include "platform/sql/SqlLiteral.h"
#include "platform/core/ErrorText.h"
#include "modules/userrights/UserDialogForm.h"
#include "modules/userrights/UserListForm.h"

#include "controls/forms/QXFrameSettings.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/ListFormBars.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QBoxLayout>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace {

using platform::sql::QuotedLiteral;
using platform::MessageOf;

// GroupList passes its own number first and the user list's second, so swapping the two would turn
// the group list into the other type.
constexpr int UserListType = 1001;
constexpr int GroupListType = 1002;

using ListFormBars::Run;

// Positions of RightPos: none, full, read only, draft.
bool Allows(const QString& rightPos, int value)
{
    // RightPos holds one '1' or '0' per right value, at the index this table gives. With "1010"
    // the values 0 and 2 are allowed, 1 and 3 are not. A string shorter than four characters
    // refuses the values past its end: "11" refuses 2.
    static const int position[] = {0, 1, 2, 3};
    if (value < 0 || value > 3)
        return false;
    // An empty RightPos restricts nothing, so it is read as four allowed positions.
    const QString pos = rightPos.isEmpty() ? QStringLiteral("1111") : rightPos;
    return position[value] < pos.size() && pos.at(position[value]) == u'1';
}

} // namespace

// ================================================================ TSMUGroupForm

namespace {

// The provider, key field and name field given here are the ones EditGroup, DeleteGroup and the
// dialog use by the same names; change them together.
const TRightsListForm::ListKind GroupList{"SMUGroupForm", "用户权限组", "用户权限组", "查找权限组 - ", "QX_SysUserGroup",
                                          "UserGroup", "UGDesc", "", GroupListType, UserListType, "SMSU", "用户维护",
                                          "btnUsers", "系统用户维护", false};

const TRightsListForm::Column GroupColumns[] = {{"UGDesc", "权限组", 140},
                                                {"Remark", "描述", 220},
                                                {"MaxDisc", "折扣限制", 90, true, false, ",0.00#### %"},
                                                {"MaxDocTotal", "总金额限制", 110},
                                                {"CtrQty", "数量控制", 70, true, true},
                                                {"CtrCredit", "信用控制", 70, true, true}};

} // namespace

TSMUGroupForm::TSMUGroupForm() : TRightsListForm(GroupList, GroupColumns)
{
    // The entry is "col" plus the field name MaxDocTotal from GroupColumns, so renaming that field
    // means changing this text too.
    AmountColumns = {QStringLiteral("colMaxDocTotal")};
}

TSMUGroupForm::~TSMUGroupForm()
{
    // The dialog is a child of this form and holds a plain pointer to m_list. Deleting it here
    // ends it before the base class is torn down. If no dialog was opened the pointer is null and
    // the delete does nothing.
    delete m_dialog;
}

void TSMUGroupForm::DoubleClicked()
{
    // The button's state stands for the whole test of rows and level, so a double click cannot
    // open the dialog where UpdateButtons has turned "btnEdit" off.
    if (Button("btnEdit")->isEnabled())
        Run(this, [this] { EditGroup(false); });
}

void TSMUGroupForm::UpdateButtons()
{
    // A closed dataset counts as no rows, which turns off every button set below without touching
    // the cursor.
    const int rows = m_list->Active() ? m_list->RecordCount() : 0;
    Button("btnFirst")->setEnabled(rows > 0 && !m_list->Bof());
    Button("btnLast")->setEnabled(rows > 0 && !m_list->Eof());
    // Prior and next look at the row count and not at the cursor, so with two or more rows they
    // stay enabled at both ends, unlike first and last.
    Button("btnPrior")->setEnabled(rows > 1);
    Button("btnNext")->setEnabled(rows > 1);
    Button("btnEdit")->setEnabled(rows > 0 && m_level == 1);
    // The last listed group is never offered for deletion.
    Button("btnDelete")->setEnabled(rows > 1 && m_level == 1);
}

void TSMUGroupForm::EditGroup(bool add)
{
    // Editing needs a focused row to read the number from; adding works on an empty or closed
    // list.
    if (!add && (!m_list->Active() || m_list->IsEmpty()))
        return;
    // The dialog is built at the first use and reused afterwards. Its list pointer and browse mode
    // are set just here: levels 0 and 3 open it for reading unless the user is a manager.
    if (!m_dialog) {
        m_dialog = new TSmUserGroupMForm(this);
        m_dialog->ListDataSet = m_list;
        m_dialog->SetBrowseMode((m_level == 0 || m_level == 3) && !m_manager);
    }
    // The number has to be set before exec, because the dialog loads its group in showEvent.
    m_dialog->EditUserGroup = add ? -1 : m_list->FieldByName(QStringLiteral("UserGroup")).AsInteger();
    // A dialog left without saving drops whatever is still pending in the list. The list is then
    // refreshed after both outcomes.
    if (m_dialog->exec() != QDialog::Accepted)
        m_list->CancelUpdates();
    RefreshData();
}

void TSMUGroupForm::OpenUsers()
{
    OpenOther();
}

// The server checks the delete in its transaction: a group in use or the
// last group is refused, and the group's rights go with its row.
void TSMUGroupForm::DeleteGroup()
{
    if (!m_list->Active() || m_list->IsEmpty())
        return;
    const QString name = m_list->FieldByName(QStringLiteral("UGDesc")).AsString();
    const int group = m_list->FieldByName(QStringLiteral("UserGroup")).AsInteger();
    // An answer other than 1 leaves the group as it is.
    if (QXUtils::AskQuestion(QStringLiteral("确定删除“") + name + QStringLiteral("”用户权限组？")) != 1)
        return;
    {
        // Looks for users of this group before a delete is sent, so the usual refusal comes with
        // its own message. The server still has the last word, since a user may join the group
        // between this query and the delete.
        ClientDataSet users;
        users.SetRemoteServer(QXDllExport::ShellConnection);
        users.SetProviderName(QStringLiteral("QX_SysUser"));
        users.SetCommandText(QStringLiteral("WHERE UserGroup = %1").arg(group));
        users.Open();
        if (!users.IsEmpty()) {
            QXUtils::ShowWarningInfo(QStringLiteral("用户权限组已经被使用，不可以被删除。"));
            return;
        }
    }
    DeleteFocused(QStringLiteral("删除用户权限组失败，"));
}

// ================================================================ TSmUserGroupMForm

std::function<QString(QWidget*, const QString&)> TSmUserGroupMForm::ChooseImportFile =
    [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileName(parent, QStringLiteral("选择权限配置文件"), folder,
                                            QStringLiteral("权限配置文件(*.crp)"));
    };
std::function<QString(QWidget*, const QString&)> TSmUserGroupMForm::ChooseExportFile =
    [](QWidget* parent, const QString& proposed) {
        // The suffix test ignores case: "a.CRP" stays as it is and "a" becomes "a.crp". An empty
        // name is returned unchanged, because ExportRights reads it as cancelled.
        QString file = QFileDialog::getSaveFileName(parent, QStringLiteral("保存权限配置文件"), proposed,
                                                    QStringLiteral("权限配置文件(*.crp)"));
        if (!file.isEmpty() && !file.endsWith(QLatin1String(".crp"), Qt::CaseInsensitive))
            file += QStringLiteral(".crp");
        return file;
    };

const QList<TSmUserGroupMForm::Tab>& TSmUserGroupMForm::Tabs()
{
    // Built once and returned by reference, so the strip and SelectTab work with the same list.
    // The order of the entries is the tab index that SelectTab and LoadGroup use.
    static const QList<Tab> tabs{
        {QStringLiteral("  账务处理"), QStringLiteral("G")},
        {QStringLiteral("  出纳管理"), QStringLiteral("C")},
        {QStringLiteral("  财务报表"), QStringLiteral("XYEV")},
        {QStringLiteral("  采购／应付"), QStringLiteral("PD")},
        {QStringLiteral("  销售／应收"), QStringLiteral("SH")},
        {QStringLiteral("  库存／存货核算"), QStringLiteral("W")},
        {QStringLiteral("  简单制造（") + QStringLiteral("生产") + QStringLiteral("／物控") + QStringLiteral("）"),
         QStringLiteral("TK")},
        {QStringLiteral("  车间") + QStringLiteral("／高级排程"), QStringLiteral("JA")},
        {QStringLiteral("  质量"), QStringLiteral("Q")},
        {QStringLiteral("  市场") + QStringLiteral("／租赁") + QStringLiteral("／软件"), QStringLiteral("ZLR")},
        {QStringLiteral("  基础数据"), QStringLiteral("B")},
        {QStringLiteral("  初始化"), QStringLiteral("I")},
    };
    return tabs;
}

QString TSmUserGroupMForm::RightText(int value)
{
    // A value outside 1 to 3 gets the text of "none", so RightText(7) reads like RightText(0), and
    // RightOfText turns that text back into 0.
    switch (value) {
    case 1: return QStringLiteral("全部权限");
    case 3: return QStringLiteral("拟稿权限");
    case 2: return QStringLiteral("只读权限");
    default: return QStringLiteral("没有权限");
    }
}

int TSmUserGroupMForm::RightOfText(const QString& text)
{
    // Compares with the texts RightText gives, so the two directions cannot drift apart. The match
    // is exact: extra spaces or an empty text give -1.
    for (int value : {0, 1, 2, 3})
        if (RightText(value) == text)
            return value;
    return -1;
}

TSmUserGroupMForm::TSmUserGroupMForm(QWidget* parent) : TEditDialogForm(parent)
{
    setObjectName(QStringLiteral("SmUserGroupMForm"));
    setWindowTitle(QStringLiteral("定义"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral(" 用户权限组：维护"), this);
    title->setObjectName(QStringLiteral("lbTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("用户权限组名称"), this), 0, 0);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("edUGDesc"));
    m_name->setMaxLength(50);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("用户权限组描述"), this), 1, 0);
    m_remark = new QLineEdit(this);
    m_remark->setObjectName(QStringLiteral("edRemark"));
    fields->addWidget(m_remark, 1, 1);
    layout->addLayout(fields);

    m_tabs = new ObjectTabStrip(Tabs(), this);
    // The strip reports the choice and does not decide it: SelectTab ends a pending edit first,
    // then moves the strip and the filter together.
    m_tabs->OnSelect = [this](int index) { Run(this, [this, index] { SelectTab(index); }); };
    layout->addWidget(m_tabs);

    auto* grid = new platform::ui::Grid(this);
    grid->setObjectName(QStringLiteral("grdRight"));
    layout->addWidget(grid, 1);

    auto* buttons = new QHBoxLayout;
    const struct {
        const char* text;
        const char* name;
    } bs[] = {{"全部权限", "btnAll"}, {"拟稿权限", "btnDraft"}, {"只读权限", "btnRead"}, {"没有权限", "btnNone"},
              {"导入", "btnImport"},  {"导出", "btnExport"},   {"保存", "btnSave"},   {"关闭", "btnClose"}};
    for (const auto& b : bs) {
        // The rights row's buttons are as wide as their texts.
        DialogButtons::Add(this, buttons, QString::fromUtf8(b.text), b.name, 0);
        if (qstrcmp(b.name, "btnImport") == 0)
            buttons->addStretch(1);
    }
    layout->addLayout(buttons);

    m_group = CreateClientDataSet(QStringLiteral("cdsGroup"));
    m_group->SetProviderName(QStringLiteral("QX_SysUserGroup"));
    m_groupRight = CreateClientDataSet(QStringLiteral("cdsGroupRight"));
    m_groupRight->SetProviderName(QStringLiteral("QX_SysUserGroupRight"));
    m_right = CreateClientDataSet(QStringLiteral("cdsRight"));
    m_right->SetProviderName(QStringLiteral("QX_SysRight"));
    // A one-column dataset in memory that feeds the drop-down. It has no provider and is left out
    // of the server loop below. Choices reads its text as column 0, so the text must stay the
    // first field.
    m_choices = CreateClientDataSet(QStringLiteral("cdsChoices"));
    m_choices->GetFieldDefs().Add(QStringLiteral("RightVDesc"), FieldType::WideString, 20);
    m_choices->CreateDataSet();
    for (ClientDataSet* ds : {m_group, m_groupRight, m_right})
        ds->SetRemoteServer(QXDllExport::ShellConnection);

    m_view = grid->CreateView();
    m_view->setObjectName(QStringLiteral("tvRight"));
    m_view->SetDataSet(m_right);
    m_view->SetKeyFieldNames(QStringLiteral("ObjType"));
    const struct {
        const char* field;
        const char* caption;
        int width;
    } columns[] = {{"ObjName", "模块名称", 160}, {"ObjDesc", "模块描述", 260}, {"RightVDesc", "功能权限", 110}};
    for (const auto& c : columns) {
        platform::ui::GridColumn* column = m_view->CreateColumn(QLatin1String(c.field));
        column->setObjectName(QStringLiteral("col") + QLatin1String(c.field));
        column->SetCaption(QString::fromUtf8(c.caption));
        column->SetWidth(c.width);
        // The right's text is the one column open to editing; name and description identify the
        // object.
        column->SetReadOnly(qstrcmp(c.field, "RightVDesc") != 0);
        if (qstrcmp(c.field, "RightVDesc") == 0) {
            column->SetEditorKind(platform::ui::EditorKind::LookupCombo);
            platform::ui::EditorProperties p = column->Properties();
            p.listDataSet = m_choices;
            // Key and shown field are both the text, so the cell stores the text itself. The
            // number that is saved comes from the OnChange handler that LoadGroup puts on the
            // field.
            p.keyFieldNames = QStringLiteral("RightVDesc");
            p.listFieldNames = QStringLiteral("RightVDesc");
            p.listStyle = platform::ui::ListStyle::FixedList;
            p.showListHeader = false;
            p.dropDownRows = 4;
            p.immediatePost = true;
            column->SetProperties(p);
        }
    }

    // The filter asks the strip for its current tab at each test. Changing the tab therefore does
    // not refilter by itself; ApplyTabFilter has to follow.
    m_right->OnFilterRecord = [this](ClientDataSet& ds, bool& accept) {
        accept = m_tabs->Accepts(ds.FieldByName(QStringLiteral("SubTag")).AsString());
    };
    // The allowed rights differ from object to object, so the drop-down is rebuilt when the focus
    // moves. While m_loading is set the loops scroll through many rows and one rebuild at their
    // end is enough.
    m_right->AfterScroll = [this](ClientDataSet&) {
        if (!m_loading)
            FillChoices();
    };

    connect(Button("btnAll"), &QToolButton::clicked, this, [this] { Run(this, [this] { SetAll(1); }); });
    connect(Button("btnDraft"), &QToolButton::clicked, this, [this] { Run(this, [this] { SetAll(3); }); });
    connect(Button("btnRead"), &QToolButton::clicked, this, [this] { Run(this, [this] { SetAll(2); }); });
    connect(Button("btnNone"), &QToolButton::clicked, this, [this] { Run(this, [this] { SetAll(0); }); });
    connect(Button("btnImport"), &QToolButton::clicked, this, [this] { Run(this, [this] { ImportRights(); }); });
    connect(Button("btnExport"), &QToolButton::clicked, this, [this] { Run(this, [this] { ExportRights(); }); });
    connect(Button("btnSave"), &QToolButton::clicked, this, [this] {
        Run(this, [this] {
            // SaveGroup returns false after it has shown its own message; the dialog then stays
            // open with the edits.
            if (SaveGroup())
                accept();
        });
    });
    connect(Button("btnClose"), &QToolButton::clicked, this, &QDialog::reject);
}

TSmUserGroupMForm::~TSmUserGroupMForm()
{
    // Both handlers capture this form and reach m_tabs and m_choices. Clearing them first keeps
    // the dataset from calling into a form that is being destroyed.
    m_right->OnFilterRecord = nullptr;
    m_right->AfterScroll = nullptr;
}

QToolButton* TSmUserGroupMForm::Button(const char* name) const
{
    // Gives null for an unknown name, and the callers here use the result unchecked, so their
    // names must match the table in the constructor.
    return findChild<QToolButton*>(QLatin1String(name));
}

void TSmUserGroupMForm::SetBrowseMode(bool on)
{
    m_browse = on;
    SetEditMode(on ? emBrowse : emEdit);
    UpdateButtons();
}

void TSmUserGroupMForm::UpdateButtons()
{
    for (const char* name : {"btnAll", "btnDraft", "btnRead", "btnNone", "btnImport", "btnExport"})
        Button(name)->setEnabled(!m_browse);
    Button("btnSave")->setEnabled(!m_browse);
    m_name->setReadOnly(m_browse);
    m_remark->setReadOnly(m_browse);
    m_view->SetRowSelect(m_browse);
    m_view->SetEditing(!m_browse);
}

bool TSmUserGroupMForm::IsNewGroup() const
{
    // The sign of the number in the group row decides, not EditUserGroup: a group that was asked
    // for but not found is loaded as a new row with -1 and is saved as new.
    return m_group->Active() && m_group->FieldByName(QStringLiteral("UserGroup")).AsInteger() < 0;
}

void TSmUserGroupMForm::showEvent(QShowEvent* event)
{
    TEditDialogForm::showEvent(event);
    // Loading happens at each show, so a reused dialog starts from the server's rows and not from
    // the edits of its last use.
    Run(this, [this] { LoadGroup(); });
    m_name->setFocus();
}

void TSmUserGroupMForm::LoadGroup()
{
    QXDllExport::WaitScope wait;
    m_loading = true;
    // Clears the flag if a query below throws; otherwise the handlers would stay quiet for the
    // rest of the dialog's life.
    struct Done {
        bool& loading;
        ~Done() { loading = false; }
    } done{m_loading};
    UpdateButtons();

    m_group->Close();
    m_group->SetCommandText(QStringLiteral("WHERE UserGroup = %1").arg(EditUserGroup));
    m_group->Open();
    if (EditUserGroup == -1 || m_group->IsEmpty()) {
        // A new group: a temporary number until the save numbers it.
        m_group->Append();
        m_group->FieldByName(QStringLiteral("UserGroup")).SetAsInteger(-1);
        m_group->FieldByName(QStringLiteral("CtrQty")).SetAsBoolean(false);
        m_group->FieldByName(QStringLiteral("CtrDocTotal")).SetAsBoolean(false);
        m_group->Post();
    }
    m_name->setText(m_group->FieldByName(QStringLiteral("UGDesc")).AsString());
    m_remark->setText(m_group->FieldByName(QStringLiteral("Remark")).AsString());

    m_groupRight->Close();
    // Takes the number from the group row, so a group that was not found asks for the rights of -1
    // and not for those of the missing number.
    m_groupRight->SetCommandText(QStringLiteral("WHERE UserGroup = %1 ORDER BY IndexNo,ObjType")
                                     .arg(m_group->FieldByName(QStringLiteral("UserGroup")).AsInteger()));
    m_groupRight->Open();

    m_right->Close();
    // The filter of the last tab must be off, or the stored rights of objects on other tabs would
    // not be laid over the list.
    m_right->SetFiltered(false);
    m_right->SetCommandText(QStringLiteral("WHERE RightTag=1 and InTag = 0 ORDER BY IndexNo, ObjType"));
    m_right->Open();
    for (m_groupRight->First(); !m_groupRight->Eof(); m_groupRight->Next()) {
        // A stored right whose object is not in the list is passed over. SaveGroup walks the list,
        // so it leaves such a row as it is.
        if (!m_right->Locate(QStringLiteral("ObjType"), m_groupRight->FieldByName(QStringLiteral("ObjType")).Value()))
            continue;
        const int value = m_groupRight->FieldByName(QStringLiteral("RightValue")).AsInteger();
        m_right->Edit();
        m_right->FieldByName(QStringLiteral("RightValue")).SetAsInteger(value);
        m_right->FieldByName(QStringLiteral("RightVDesc")).SetAsString(RightText(value));
        m_right->Post();
    }
    // Makes the filled list the starting state, so the values just written do not count as the
    // user's changes. This dataset itself is not sent to the server; SaveGroup carries its values
    // over to m_groupRight.
    m_right->MergeChangeLog();
    // Keeps the number in step with the text the user picks, since SaveGroup compares and stores
    // the number. A text that is none of the four leaves the number alone. The bulk loops write
    // both fields themselves, so the handler stays out while m_loading is set.
    m_right->FieldByName(QStringLiteral("RightVDesc")).OnChange = [this](platform::Field& f) {
        if (m_loading)
            return;
        const int value = RightOfText(f.AsString());
        if (value >= 0)
            m_right->FieldByName(QStringLiteral("RightValue")).SetAsInteger(value);
    };
    m_right->FieldByName(QStringLiteral("RightVDesc")).OnValidate = [](platform::Field& f) {
        if (f.AsString().trimmed().isEmpty())
            throw platform::DataError(QStringLiteral("必须指定对象的权限。"));
    };
    m_tabs->SetCurrent(0);
    ApplyTabFilter();
    // Cleared after the filter has moved to the first row, so the scroll does not build the
    // choices and the call below builds them once.
    m_loading = false;
    FillChoices();
}

void TSmUserGroupMForm::SelectTab(int index)
{
    if (index < 0 || index >= Tabs().size() || index == m_tabs->Current())
        return;
    // Ends a pending edit while its row is still visible; the new filter may hide that row.
    if (m_right->Active())
        m_right->CheckBrowseMode();
    m_tabs->SetCurrent(index);
    ApplyTabFilter();
    FillChoices();
}

void TSmUserGroupMForm::ApplyTabFilter()
{
    if (!m_right->Active())
        return;
    // The filter condition is a callback whose answer depends on the tab, which the dataset cannot
    // notice. Switching the filter off and on makes it test the rows again.
    m_right->SetFiltered(false);
    m_right->SetFiltered(true);
    m_right->First();
}

void TSmUserGroupMForm::FillChoices()
{
    // Emptied before the test, so a tab without objects offers no choices instead of those of the
    // object focused before.
    m_choices->EmptyDataSet();
    if (!m_right->Active() || m_right->IsEmpty())
        return;
    const QString pos = m_right->FieldByName(QStringLiteral("RightPos")).AsString();
    // In the order none, full, read only, draft.
    for (int value : {0, 1, 2, 3}) {
        // For RightPos "1011" the list becomes none, read only and draft; full is left out.
        if (!Allows(pos, value))
            continue;
        m_choices->Append();
        m_choices->FieldByName(QStringLiteral("RightVDesc")).SetAsString(RightText(value));
        m_choices->Post();
    }
    m_choices->MergeChangeLog();
}

QStringList TSmUserGroupMForm::Choices() const
{
    QStringList texts;
    // Reads the rows by index and so leaves the cursor of the drop-down's dataset where it is.
    for (int i = 0; i < m_choices->RecordCount(); ++i)
        texts << m_choices->ValueAt(i, 0).ToString();
    return texts;
}

void TSmUserGroupMForm::ChooseRight(const QString& text)
{
    if (m_browse || !m_right->Active() || m_right->IsEmpty())
        return;
    // The choices were built from the focused object's RightPos, so this refuses both unknown
    // texts and rights the object does not allow. Setting the text below then brings RightValue
    // along through OnChange.
    if (!Choices().contains(text))
        throw platform::DataError(QStringLiteral("必须指定对象的权限。"));
    m_right->Edit();
    m_right->FieldByName(QStringLiteral("RightVDesc")).SetAsString(text);
    m_right->Post();
}

void TSmUserGroupMForm::SetAll(int value)
{
    if (m_browse || !m_right->Active())
        return;
    m_right->CheckBrowseMode();
    m_right->DisableControls();
    // With the flag set neither OnChange nor the scroll handler acts, so the loop has to write the
    // number and the text itself.
    m_loading = true;
    try {
        for (m_right->First(); !m_right->Eof(); m_right->Next()) {
            // An object that does not allow the value keeps the right it had. With RightPos
            // "1100", a call with 3 changes nothing on that row.
            if (!Allows(m_right->FieldByName(QStringLiteral("RightPos")).AsString(), value))
                continue;
            m_right->Edit();
            m_right->FieldByName(QStringLiteral("RightValue")).SetAsInteger(value);
            m_right->FieldByName(QStringLiteral("RightVDesc")).SetAsString(RightText(value));
            m_right->Post();
        }
    } catch (...) {
        // Both the flag and the disabled controls must be undone before the error goes on, or the
        // grid would stay frozen and the choices would no longer follow the focus.
        m_loading = false;
        m_right->EnableControls();
        throw;
    }
    m_loading = false;
    m_right->First();
    m_right->EnableControls();
    FillChoices();
}

bool TSmUserGroupMForm::SaveGroup()
{
    if (m_browse)
        return true;
    if (m_right->Active())
        m_right->CheckBrowseMode();
    if (m_name->text().trimmed().isEmpty()) {
        m_name->setFocus();
        throw platform::DataError(QStringLiteral("必须输入权限组。"));
    }
    m_group->Edit();
    m_group->FieldByName(QStringLiteral("UGDesc")).SetAsString(m_name->text().trimmed());
    m_group->FieldByName(QStringLiteral("Remark")).SetAsString(m_remark->text());
    m_group->Post();

    // The stored rights after the list: a row for every right but "none".
    const int group = m_group->FieldByName(QStringLiteral("UserGroup")).AsInteger();
    // The tab filter is lifted so that the comparison covers the objects of all tabs, not just the
    // one shown.
    m_right->SetFiltered(false);
    for (m_right->First(); !m_right->Eof(); m_right->Next()) {
        const Variant type = m_right->FieldByName(QStringLiteral("ObjType")).Value();
        const int value = m_right->FieldByName(QStringLiteral("RightValue")).AsInteger();
        const bool stored = m_groupRight->Locate(QStringLiteral("ObjType"), type);
        // Having no right is stored as having no row. For example, stored 2 and listed 0 deletes
        // the row, stored 2 and listed 1 edits it, and nothing stored and listed 3 appends one.
        if (value == 0) {
            if (stored)
                m_groupRight->Delete();
            continue;
        }
        if (stored) {
            // An equal value is left untouched, so it adds no change to be sent.
            if (m_groupRight->FieldByName(QStringLiteral("RightValue")).AsInteger() == value)
                continue;
            m_groupRight->Edit();
        } else {
            m_groupRight->Append();
            // For a new group this is still -1; the real number is written to the rows inside the
            // transaction.
            m_groupRight->FieldByName(QStringLiteral("UserGroup")).SetAsInteger(group);
            m_groupRight->FieldByName(QStringLiteral("ObjType")).SetValue(type);
            m_groupRight->FieldByName(QStringLiteral("ObjName")).SetValue(m_right->FieldByName(QStringLiteral("ObjName")).Value());
            m_groupRight->FieldByName(QStringLiteral("IndexNo")).SetValue(m_right->FieldByName(QStringLiteral("IndexNo")).Value());
        }
        m_groupRight->FieldByName(QStringLiteral("RightValue")).SetAsInteger(value);
        m_groupRight->FieldByName(QStringLiteral("RightVDesc")).SetAsString(RightText(value));
        m_groupRight->Post();
    }
    ApplyTabFilter();

    // Must be read before the number is assigned: once the group row has a positive number it no
    // longer looks new.
    const bool wasNew = IsNewGroup();
    QXDllExport::BeginWait();
    try {
        // Drawing the number, the group row and its rights share this transaction. An exception
        // leaves the block before Commit is reached.
        QXDllExport::ServerTransaction transaction;
        if (wasNew) {
            const int number = QXDllExport::GetNewEntityID(QStringLiteral("1020"), true);
            m_group->Edit();
            m_group->FieldByName(QStringLiteral("UserGroup")).SetAsInteger(number);
            m_group->Post();
            for (m_groupRight->First(); !m_groupRight->Eof(); m_groupRight->Next()) {
                m_groupRight->Edit();
                m_groupRight->FieldByName(QStringLiteral("UserGroup")).SetAsInteger(number);
                m_groupRight->Post();
            }
        }
        QXDllExport::ApplyUpdatesChecked(*m_group, false);
        QXDllExport::ApplyUpdatesChecked(*m_groupRight, false);
        transaction.Commit();
        // The change logs are merged after the commit and not before, so a failed save still has
        // its changes pending and a second try sends them again.
        m_group->MergeChangeLog();
        m_groupRight->MergeChangeLog();
    } catch (const std::exception& e) {
        const QString message = MessageOf(e);
        // The dialog keeps its edits; a new group is new again.
        if (wasNew && m_group->Active()) {
            m_group->Edit();
            m_group->FieldByName(QStringLiteral("UserGroup")).SetAsInteger(-1);
            m_group->Post();
        }
        // The wait is ended by hand here and on success, so that it is over before a message
        // appears.
        QXDllExport::EndWait(true);
        // "Duplicate" only when another group has the name.
        bool duplicate = false;
        try {
            ClientDataSet same;
            same.SetRemoteServer(QXDllExport::ShellConnection);
            same.SetProviderName(QStringLiteral("QX_SysUserGroup"));
            // The name is typed by the user and goes into the condition as a quoted literal. For a
            // new group EditUserGroup is -1, so the second part excludes no numbered group.
            same.SetCommandText(QStringLiteral("WHERE UGDesc = ") + QuotedLiteral(m_name->text().trimmed()) +
                                QStringLiteral(" AND UserGroup <> %1").arg(EditUserGroup));
            same.Open();
            duplicate = !same.IsEmpty();
        } catch (const std::exception&) {
        }
        // If the name query itself failed, duplicate is still false and the error of the save is
        // shown. In design mode that original error is shown in either case.
        QXUtils::ShowWarningInfo(duplicate && !QXDllExport::SysValues.DesignModule ? QStringLiteral("保存用户组重复！")
                                                                                   : message);
        return false;
    }

    if (ListDataSet && ListDataSet->Active()) {
        const Variant key = m_group->FieldByName(QStringLiteral("UserGroup")).Value();
        // A new group has no row in the list yet, and a group the list does not hold is not found;
        // both are appended. The key is the number after the save, not the temporary one.
        if (EditUserGroup != -1 && ListDataSet->Locate(QStringLiteral("UserGroup"), key))
            ListDataSet->Edit();
        else
            ListDataSet->Append();
        for (int i = 0; i < m_group->FieldCount(); ++i) {
            platform::Field& f = m_group->Fields(i);
            // The two datasets need not have the same fields: a field the list lacks is skipped.
            if (platform::Field* target = ListDataSet->FindField(f.FieldName()))
                target->SetValue(f.Value());
        }
        ListDataSet->Post();
        // The server already has these values, so the list must not keep them as changes of its
        // own.
        ListDataSet->MergeChangeLog();
    }
    QXDllExport::EndWait(true);
    // Hands the final number to the caller; for a new group it replaces -1. It has to be read
    // before the group dataset is closed.
    EditUserGroup = m_group->FieldByName(QStringLiteral("UserGroup")).AsInteger();
    m_group->Close();
    m_groupRight->Close();
    m_right->Close();
    return true;
}

void TSmUserGroupMForm::ExportRights()
{
    if (m_browse || !m_right->Active())
        return;
    // Ends a pending edit so that the file gets the right just chosen.
    m_right->CheckBrowseMode();
    const QString folder = QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("Doc"));
    QDir().mkpath(folder);
    const QString file =
        ChooseExportFile(this, QDir(folder).filePath(m_name->text().trimmed() + QStringLiteral(".crp")));
    if (file.isEmpty())
        return;
    QXDllExport::WaitScope wait;
    try {
        // Lifted for the writing so that the file is not limited to the current tab, and put back
        // on both the normal and the failing path.
        m_right->SetFiltered(false);
        m_right->SaveToFile(file, ClientDataSet::Format::Binary);
        ApplyTabFilter();
        FillChoices();
    } catch (const std::exception&) {
        ApplyTabFilter();
        QXUtils::ShowWarningInfo(QStringLiteral("保存到") + file + QStringLiteral("权限配置文件出错。"));
    }
}

// Only ObjType, RightValue and RightVDesc of a file are read. A file that
// does not read changes nothing; rows whose value the object's RightPos
// does not allow are skipped and counted (the server would refuse them).
void TSmUserGroupMForm::ImportRights()
{
    if (m_browse || !m_right->Active())
        return;
    m_right->CheckBrowseMode();
    const QString file = ChooseImportFile(this, QDir(QXFrame::GetInstallPath()).filePath(QStringLiteral("Doc")));
    if (file.isEmpty())
        return;
    QXDllExport::WaitScope wait;
    // Object type to right value. The file is read completely into this map before the list is
    // touched. If an object occurs twice in the file, the last row counts.
    QHash<int, int> values;
    try {
        ClientDataSet data;
        data.LoadFromFile(file);
        platform::Field& type = data.FieldByName(QStringLiteral("ObjType"));
        platform::Field& value = data.FieldByName(QStringLiteral("RightValue"));
        (void)data.FieldByName(QStringLiteral("RightVDesc"));
        // The two field references follow the cursor, so they are fetched once before the loop. A
        // null right counts as 0, none.
        for (data.First(); !data.Eof(); data.Next())
            values.insert(type.AsInteger(), value.IsNull() ? 0 : value.AsInteger());
    } catch (const std::exception&) {
        FillChoices();
        QXUtils::ShowWarningInfo(QStringLiteral("导入") + file + QStringLiteral("权限配置文件出错。"));
        return;
    }
    int skipped = 0;
    m_right->DisableControls();
    m_loading = true;
    // The import reaches the objects of all tabs, whichever is shown.
    m_right->SetFiltered(false);
    for (m_right->First(); !m_right->Eof(); m_right->Next()) {
        const auto it = values.constFind(m_right->FieldByName(QStringLiteral("ObjType")).AsInteger());
        // Objects the file does not name keep their present right; they are not set to none.
        if (it == values.constEnd())
            continue;
        // This also turns away values outside 0 to 3. For example, a file value of 3 on an object
        // with RightPos "1110" is skipped and counted, and the object keeps its right.
        if (!Allows(m_right->FieldByName(QStringLiteral("RightPos")).AsString(), it.value())) {
            ++skipped;
            continue;
        }
        m_right->Edit();
        m_right->FieldByName(QStringLiteral("RightValue")).SetAsInteger(it.value());
        m_right->FieldByName(QStringLiteral("RightVDesc")).SetAsString(RightText(it.value()));
        m_right->Post();
    }
    // The imported rights are in the list alone at this point; they reach the server when
    // SaveGroup runs, and closing the dialog without saving drops them.
    m_loading = false;
    ApplyTabFilter();
    m_right->EnableControls();
    FillChoices();
    if (skipped > 0)
        QXUtils::ShowInformation(
            QStringLiteral("有 %1 个功能对象的权限不是该对象允许的权限，没有导入。").arg(skipped));
}

// The group dialog is not registered, because TSMUGroupForm creates it itself.
static void RegisterForms()
{
    // The user list first, then the group list.
    QXDllExport::PluginObject->RegisterFormClass<TSMUserForm>();
    QXDllExport::PluginObject->RegisterFormClass<TSMUGroupForm>();
}
TALLY_PLUGIN_FORMS(RegisterForms)
