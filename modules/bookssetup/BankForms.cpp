/*
 * Builds the dialogs and lists that maintain bank groups, banks and bank accounts. The two lists
 * create their editors through a factory given to the constructor, and both editors share one
 * cycle: Start loads the row of a key or appends a new one, and Save posts, checks, takes new keys
 * and writes in one server transaction. The derived editors supply only the lookup lists, the
 * defaults, the checks and the keys. A key of zero or less marks a row the server does not know
 * yet, and both Save and the delete check of the groups rely on that.
 */
#include "modules/bookssetup/BankForms.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "framework/ListFormBars.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/masterdata/DefDistrictForm.h"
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

// Makes a named dataset on the form, tied to a provider and the shell's connection. It is left
// closed, so the caller sets any command text and opens it when the rows are needed.
ClientDataSet* MakeRows(TQXCustomForm& owner, const char* name, const char* provider)
{
    ClientDataSet* rows = owner.CreateClientDataSet(QLatin1String(name));
    rows->SetProviderName(QLatin1String(provider));
    rows->SetRemoteServer(QXDllExport::ShellConnection);
    return rows;
}

} // namespace

// ------------------------------------------------------------------ bank groups

namespace {

const platform::ui::ColumnSpec GroupColumns[] = {{"BankGroupID", "银行组ID", 60, false}, {"BankGroupName", "银行组", 220}};

} // namespace

// Sets up the code dialog and hangs two row hooks on its dataset: one numbers new rows, the other
// refuses to delete a group in use.
TDefBankGroupForm::TDefBankGroupForm(QWidget* parent)
    : TSetupCodeDialogForm(QStringLiteral("DefBankGroupForm"), QStringLiteral("定义银行组"), QStringLiteral(" 定义银行组"),
                           false, QStringLiteral("QX_DMBankGroups"), QStringLiteral("BankGroupID"), GroupColumns,
                           QStringLiteral("BankGroupID"), QSize(360, 320), parent)
{
    OrderText = QStringLiteral("BankGroupID");
    // A new row's temporary id: minus the rows before it, minus 1.
    DataSet->AfterInsert = [](ClientDataSet& rows) {
        // With two rows before it a new group gets -2 - 1 = -3. The negative value keeps it apart
        // from saved groups, whose ids are above zero.
        rows.FieldByName(QStringLiteral("BankGroupID")).SetAsInteger(-rows.RecordCount() - 1);
    };
    // A group a bank uses stays.
    DataSet->BeforeDelete = [](ClientDataSet& rows) {
        const int id = Int(rows, QStringLiteral("BankGroupID"));
        // A group that was never saved has a temporary id no bank can refer to, so the server is
        // not asked.
        if (id <= 0)
            return;
        ClientDataSet banks;
        banks.SetRemoteServer(QXDllExport::ShellConnection);
        banks.SetProviderName(QStringLiteral("QX_DMBank"));
        // One bank is enough to refuse the delete and to be named in the message, so only one row
        // is fetched.
        banks.SetCommandText(QStringLiteral("TOP 1 WHERE BankGroupID = %1").arg(id));
        banks.Open();
        // Throwing from the before-delete hook stops the delete, so the row stays in the dataset.
        if (!banks.IsEmpty())
            throw platform::Error(QStringLiteral("银行组“") + Text(rows, QStringLiteral("BankGroupName")) +
                                  QStringLiteral("”已经被银行“") + Text(banks, QStringLiteral("BankName")) +
                                  QStringLiteral("”使用，不能删除。"));
    };
}

// ------------------------------------------------------------------ editors

TBankRecordMForm::TBankRecordMForm(const QString& provider, const QString& keyField, const char* editTitle,
                                   const char* addTitle, const char* option, QWidget* parent)
    : TSetupRecordMForm(provider, option, parent), m_keyField(keyField), m_editTitle(QString::fromUtf8(editTitle)),
      m_addTitle(QString::fromUtf8(addTitle))
{
}

// Shows the row with this key, or a fresh one when the query finds nothing. Callers ask for a new
// record with -1, but a key whose row has gone ends in the same add mode. The wait state is ended
// on both the normal and the throwing path, because BeginWait and EndWait must stay paired.
void TBankRecordMForm::Start(int key)
{
    QXDllExport::BeginWait();
    try {
        // The lookup lists are opened before Bind, so the combo boxes can show names for the ids
        // in the row.
        Prepare();
        Reopen(*cdsData, QStringLiteral("WHERE %1 = %2").arg(m_keyField).arg(key));
        if (!cdsData->IsEmpty()) {
            SetTitleText(m_editTitle);
        } else {
            SetTitleText(m_addTitle);
            cdsData->Append();
            // The -1 is what later makes Save treat the row as new; NewRow fills the other
            // defaults while the row is still in insert state.
            cdsData->FieldByName(m_keyField).SetAsInteger(-1);
            NewRow();
        }
        Bind();
    } catch (...) {
        QXDllExport::EndWait();
        throw;
    }
    QXDllExport::EndWait();
    // Reached only when loading succeeded. Starting a new record leaves LastKey at the earlier row
    // instead of replacing it with -1.
    if (key != -1)
        LastKey = key;
}

// Returns true only when the row is on the server. Pending edits are posted first so that Check
// sees what the user typed, and nothing is sent while a check fails. A platform error during
// writing is shown as a warning and gives false, so the dialog stays usable for another try; other
// exceptions pass through.
bool TBankRecordMForm::Save()
{
    if (!PostEdits())
        return false;
    if (!Check())
        return false;
    // Must be read before NewKeys, which replaces the -1 with a real id; afterwards a new row
    // could not be told from an old one.
    const bool wasNew = Int(*cdsData, m_keyField) <= 0;
    try {
        // The object lives only inside the try block. An exception before Commit destroys it
        // uncommitted, before the handler below runs.
        QXDllExport::ServerTransaction transaction;
        // The keys are taken inside the transaction and posted to the row before the updates are
        // applied, so the insert carries the final ids.
        if (wasNew) {
            cdsData->Edit();
            NewKeys();
            cdsData->Post();
        }
        QXDllExport::ApplyUpdatesChecked(*cdsData, true);
        transaction.Commit();
    } catch (const platform::Error& e) {
        // The ids went back with the transaction.
        if (wasNew && cdsData->Active() && !cdsData->IsEmpty()) {
            // Putting -1 back makes the next Save take fresh keys; with the lost id left in place
            // the row would pass for an existing one. A failure here is swallowed so that the user
            // sees the message of the first error.
            try {
                cdsData->Edit();
                cdsData->FieldByName(m_keyField).SetAsInteger(-1);
                cdsData->Post();
            } catch (const platform::Error&) {
            }
        }
        QXUtils::ShowWarningInfo(e.Message());
        return false;
    }
    // Saved and LastKey are set before Finish, so whatever Finish does can already rely on them.
    Saved = true;
    LastKey = Int(*cdsData, m_keyField);
    Finish();
    return true;
}

// ------------------------------------------------------------------ bank editor

TTreasuryMForm::TTreasuryMForm(QWidget* parent)
    : TBankRecordMForm(QStringLiteral("QX_DMBank"), QStringLiteral("BankID"), " 开户银行：修改", " 开户银行：添加",
                       "保存后连续添加开户银行记录", parent)
{
    // The form is built in three titled groups. Each data box is entered in m_boxes under its
    // field name, and the other methods find their boxes through that map, so a key there must
    // match the field exactly.
    setObjectName(QStringLiteral("TreasuryMForm"));
    setWindowTitle(QStringLiteral("开户银行"));
    cdsGroups = MakeRows(*this, "cdsGroups", "QX_DMBankGroups");
    cdsGroups->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY BankGroupID"));
    // No command text is set here: RegionEntered gives this dataset a new query for each typed
    // text.
    cdsLevel = MakeRows(*this, "cdsLevel", "QX_DMLevel");
    // Adds a titled group to the body and returns its form layout; the layout's parent widget is
    // the group box, which the boxes made later use as their parent.
    const auto section = [this](const QString& caption) {
        auto* box = new QGroupBox(caption, m_body);
        m_body->layout()->addWidget(box);
        return new QFormLayout(box);
    };
    // Makes a plain text box for a field, names it "ed" plus the field and registers it. For
    // BankName the object name is edBankName.
    const auto text = [this](QFormLayout* form, const char* field, const QString& caption) {
        auto* box = new platform::ui::TextEdit(form->parentWidget());
        box->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        m_boxes.insert(QLatin1String(field), box);
        form->addRow(caption, box);
        return box;
    };
    QFormLayout* basic = section(QStringLiteral("基础资料"));
    text(basic, "BankName", QStringLiteral("银行名称"));
    auto* group = new platform::ui::LookupComboBox(basic->parentWidget());
    group->setObjectName(QStringLiteral("edBankGroupID"));
    group->SetListDataSet(cdsGroups);
    group->SetKeyFieldNames(QStringLiteral("BankGroupID"));
    group->SetListFieldNames(QStringLiteral("BankGroupName"));
    m_boxes.insert(QStringLiteral("BankGroupID"), group);
    auto* groups = new QPushButton(QStringLiteral("..."), basic->parentWidget());
    groups->setObjectName(QStringLiteral("btnGroups"));
    groups->setToolTip(QStringLiteral("银行组维护"));
    auto* groupRow = new QHBoxLayout;
    groupRow->addWidget(group, 1);
    groupRow->addWidget(groups);
    basic->addRow(QStringLiteral("银行组"), groupRow);
    text(basic, "BKRemark", QStringLiteral("备注"));
    QFormLayout* address = section(QStringLiteral("地址信息"));
    auto* region = new platform::ui::ButtonEdit(address->parentWidget());
    region->setObjectName(QStringLiteral("edDistrictDesc"));
    m_boxes.insert(QStringLiteral("DistrictDesc"), region);
    // The typed text is only a search term. The region's fields are written together by TakeRegion
    // or cleared by RegionEntered, not by the box on its own.
    region->SetAutoPost(false);
    address->addRow(QStringLiteral("城市/区域"), region);
    text(address, "AddrDesc", QStringLiteral("详细地址"));
    text(address, "Postcode", QStringLiteral("邮政编码"));
    QFormLayout* contact = section(QStringLiteral("联系信息"));
    // One box serves three phone fields. It is registered under AddPhone only, and SelectPhone
    // points it at another field.
    auto* phone = new platform::ui::TextEdit(contact->parentWidget());
    phone->setObjectName(QStringLiteral("edAddPhone"));
    m_boxes.insert(QStringLiteral("AddPhone"), phone);
    auto* phoneRow = new QHBoxLayout;
    phoneRow->addWidget(phone, 1);
    // The captions, object names and SelectPhone count from 1, the array from 0. n is captured by
    // value, so each button keeps its own number.
    for (int n = 0; n < 3; ++n) {
        m_phones[n] = new QPushButton(QString::number(n + 1), contact->parentWidget());
        m_phones[n]->setObjectName(QStringLiteral("btnPhone%1").arg(n + 1));
        m_phones[n]->setFixedWidth(28);
        phoneRow->addWidget(m_phones[n]);
        connect(m_phones[n], &QPushButton::clicked, this, [this, n] { SelectPhone(n + 1); });
    }
    contact->addRow(QStringLiteral("电话"), phoneRow);
    text(contact, "Fax", QStringLiteral("传真"));
    text(contact, "EMail", QStringLiteral("电子邮件"));
    text(contact, "BKLinkMan", QStringLiteral("联系人"));
    connect(groups, &QPushButton::clicked, this, [this] { ListFormBars::Run(this, [this] { EditGroups(); }); });
    connect(region, &platform::ui::CustomEdit::ButtonClick, this,
            [this] { ListFormBars::Run(this, [this] { PickRegion(); }); });
    // The text is trimmed before the search, so a box holding only blanks clears the region.
    connect(region, &platform::ui::CustomEdit::EditValueChanged, this, [this, region] {
        ListFormBars::Run(this, [this, region] { RegionEntered(region->EditText().trimmed()); });
    });
    resize(480, 560);
}

// The groups are opened once and kept for later records; EditGroups reopens them after a change.
void TTreasuryMForm::Prepare()
{
    if (!cdsGroups->Active())
        cdsGroups->Open();
}

// A new bank starts enabled, and the phone box goes back to the first number.
void TTreasuryMForm::NewRow()
{
    cdsData->FieldByName(QStringLiteral("BKIsStop")).SetAsBoolean(false);
    SelectPhone(1);
}

// Rebinds the one phone box and marks the active button in bold. For n = 2 the index is 1, so the
// box edits AddPhone2 and the second button is bold.
void TTreasuryMForm::SelectPhone(int n)
{
    static const char* const fields[] = {"AddPhone", "AddPhone2", "AddPhone3"};
    platform::ui::CustomEdit* phone = m_boxes.value(QStringLiteral("AddPhone"));
    phone->SetDataBinding(cdsData, QLatin1String(fields[std::clamp(n, 1, 3) - 1]));
    for (int k = 0; k < 3; ++k) {
        QFont f = m_phones[k]->font();
        f.setBold(k == n - 1);
        m_phones[k]->setFont(f);
    }
}

// Copies a district node into the bank row; both the typed search and the region tree end here.
// The row is put into edit state first, since the field writes need it.
void TTreasuryMForm::TakeRegion(const ClientDataSet& node)
{
    EditRow(*cdsData);
    cdsData->FieldByName(QStringLiteral("DistrictID")).SetAsString(Text(node, QStringLiteral("ID")));
    cdsData->FieldByName(QStringLiteral("DistrictDesc")).SetAsString(Text(node, QStringLiteral("FullName")));
    cdsData->FieldByName(QStringLiteral("DistrictCode")).SetAsString(Text(node, QStringLiteral("LevelCode")));
    // The detailed address is filled with the region's full name only when it is empty, so an
    // address already entered is kept. The postcode below has no such test and is replaced by the
    // node's value each time.
    if (Text(*cdsData, QStringLiteral("AddrDesc")).isEmpty())
        cdsData->FieldByName(QStringLiteral("AddrDesc")).SetAsString(Text(node, QStringLiteral("FullName")));
    cdsData->FieldByName(QStringLiteral("Postcode")).SetAsString(Text(node, QStringLiteral("InfoA")));
}

void TTreasuryMForm::RegionEntered(const QString& text)
{
    // Clearing removes the id, name, code and postcode together, so no part of the old region
    // remains. The detailed address is left as it is.
    if (text.isEmpty()) {
        EditRow(*cdsData);
        for (const char* f : {"DistrictID", "DistrictDesc", "DistrictCode", "Postcode"})
            cdsData->FieldByName(QLatin1String(f)).Clear();
        return;
    }
    // The percent sign stands only after the text, so this is a match on the beginning of the
    // name. If several districts begin with it, the lowest LevelCode wins. Quotes in the text are
    // doubled because it goes into an SQL literal.
    Reopen(*cdsLevel, QStringLiteral("TOP 1 WHERE GroupID = 10 AND TypeID <> 13 AND FullName like '") +
                          platform::sql::DoubledQuotes(text) + QStringLiteral("%' ORDER BY LevelCode"));
    if (cdsLevel->IsEmpty()) {
        // The box is reset before the throw, and the row has not been touched, so a refused text
        // changes no field.
        m_boxes.value(QStringLiteral("DistrictDesc"))->Reset();
        throw platform::Error(QStringLiteral("输入行政区域无效。"));
    }
    TakeRegion(*cdsLevel);
}

// Opens the region tree at the district now stored. A read-only region box makes the button do
// nothing.
void TTreasuryMForm::PickRegion()
{
    if (m_boxes.value(QStringLiteral("DistrictDesc"))->EffectiveReadOnly())
        return;
    // The tree form is made at first use and kept with this form as parent; only its starting code
    // is set again on each call.
    if (!m_regions)
        m_regions = TQXCustomForm::Create<TDefDistrictForm>(this);
    m_regions->InitialLevelCode = Text(*cdsData, QStringLiteral("DistrictCode"));
    const int result = RunRegions ? RunRegions(*m_regions) : m_regions->exec();
    // Accepting is not enough: the tree's dataset must be open and have a row, since TakeRegion
    // reads the current node.
    if (result == QDialog::Accepted && m_regions->cdsData->Active() && !m_regions->cdsData->IsEmpty())
        TakeRegion(*m_regions->cdsData);
}

// Lets the user maintain the groups and takes the one chosen there into the bank. The bank name's
// box serves as the test for whether the record may be changed at all.
void TTreasuryMForm::EditGroups()
{
    if (m_boxes.value(QStringLiteral("BankName"))->EffectiveReadOnly())
        return;
    if (!m_groups)
        m_groups = TQXCustomForm::Create<TDefBankGroupForm>(this);
    // The dialog is reused, so its rows are loaded again before each showing.
    m_groups->LoadData();
    const int result = RunGroups ? RunGroups(*m_groups) : m_groups->exec();
    if (result != QDialog::Accepted)
        return;
    // The lookup list is read again before the id is written, so that a group just added in the
    // dialog is already in the list when the box has to show its name.
    cdsGroups->Close();
    cdsGroups->Open();
    EditRow(*cdsData);
    cdsData->FieldByName(QStringLiteral("BankGroupID")).SetValue(m_groups->ResultValue);
}

// Stops at the first missing value, name before group, so the user gets one message at a time. A
// name of blanks counts as missing.
bool TTreasuryMForm::Check()
{
    if (Text(*cdsData, QStringLiteral("BankName")).trimmed().isEmpty()) {
        Fail("BankName", QStringLiteral("必须输入银行名称。"));
        return false;
    }
    if (cdsData->FieldByName(QStringLiteral("BankGroupID")).IsNull()) {
        Fail("BankGroupID", QStringLiteral("必须选择银行组。"));
        return false;
    }
    return true;
}

void TTreasuryMForm::NewKeys()
{
    cdsData->FieldByName(QStringLiteral("BankID")).SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("BankID"), true));
    // One new address id goes into both fields, so the bank row and the address row saved with it
    // refer to the same address.
    const int address = QXDllExport::GetNewEntityID(QStringLiteral("1095"), true);
    cdsData->FieldByName(QStringLiteral("AddressID")).SetAsInteger(address);
    cdsData->FieldByName(QStringLiteral("BKAddressID")).SetAsInteger(address);
}

// ------------------------------------------------------------------ bank account editor

TTreasuryAccountMForm::TTreasuryAccountMForm(QWidget* parent)
    : TBankRecordMForm(QStringLiteral("QX_DMBankAccount"), QStringLiteral("BankAcctID"), " 银行账户：修改",
                       " 银行账户：添加", "保存后连续添加银行账户记录", parent)
{
    setObjectName(QStringLiteral("TreasuryAccountMForm"));
    setWindowTitle(QStringLiteral("银行账户"));
    cdsBanks = MakeRows(*this, "cdsBanks", "QX_DMBank");
    // The condition holds for each row, so the list is limited only by what the provider returns;
    // the order makes the combo box alphabetical by the server's collation.
    cdsBanks->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY BankName"));
    cdsEmployees = MakeRows(*this, "cdsEmployees", "QX_BMListEmp");
    cdsEmployees->SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY EmpCode"));
    cdsCurrencies = MakeRows(*this, "cdsCurrencies", "QX_BMListDocCur");
    auto* box = new QGroupBox(QStringLiteral("基础资料"), m_body);
    m_body->layout()->addWidget(box);
    auto* form = new QFormLayout(box);
    // Names, registers and places one box. The field name doubles as the key in m_boxes, and Check
    // passes the same names to Fail.
    const auto add = [&](const char* field, const QString& caption, platform::ui::CustomEdit* edit) {
        edit->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        m_boxes.insert(QLatin1String(field), edit);
        form->addRow(caption, edit);
    };
    // The combo stores the key field and shows the other one: for the bank, BankID goes into the
    // row while BankName is displayed.
    const auto combo = [&](ClientDataSet* list, const char* key, const char* shown) {
        auto* c = new platform::ui::LookupComboBox(box);
        c->SetListDataSet(list);
        c->SetKeyFieldNames(QLatin1String(key));
        c->SetListFieldNames(QLatin1String(shown));
        return c;
    };
    add("BankAccountCode", QStringLiteral("账号"), new platform::ui::TextEdit(box));
    add("BankID", QStringLiteral("银行"), combo(cdsBanks, "BankID", "BankName"));
    add("CurrCode", QStringLiteral("货币"), combo(cdsCurrencies, "CurrCode", "CurrName"));
    add("BankAcctCashierID", QStringLiteral("出纳员"), combo(cdsEmployees, "EmpID", "EmpName"));
    add("CreateDate", QStringLiteral("开户日期"), new platform::ui::DateEdit(box));
    add("Remark", QStringLiteral("备注"), new platform::ui::TextEdit(box));
    resize(440, 340);
}

void TTreasuryAccountMForm::Prepare()
{
    // Every bank, disabled ones too, and every employee.
    for (ClientDataSet* rows : {cdsBanks, cdsEmployees, cdsCurrencies}) {
        rows->Close();
        rows->Open();
    }
}

// A new account starts in the system currency, not frozen, with both balances at zero instead of
// null.
void TTreasuryAccountMForm::NewRow()
{
    cdsData->FieldByName(QStringLiteral("CurrCode")).SetAsString(QXDllExport::SysValues.SysCur);
    cdsData->FieldByName(QStringLiteral("BankAcctFrozen")).SetAsBoolean(false);
    cdsData->FieldByName(QStringLiteral("BKBalance")).SetAsInteger(0);
    cdsData->FieldByName(QStringLiteral("BKBalanceFC")).SetAsInteger(0);
}

// The table sets both the required fields and the order in which they are reported; the first
// empty one ends the check. The cashier and the remark are not in it and may stay empty. A new
// required field needs only another line here.
bool TTreasuryAccountMForm::Check()
{
    const std::tuple<const char*, const char*> checks[] = {{"BankAccountCode", "必须输入账号。"},
                                                           {"BankID", "必须选择银行。"},
                                                           {"CurrCode", "必须选择货币。"},
                                                           {"CreateDate", "必须选择开户日期。"}};
    for (const auto& [field, text] : checks)
        if (Text(*cdsData, QLatin1String(field)).trimmed().isEmpty()) {
            Fail(field, QString::fromUtf8(text));
            return false;
        }
    return true;
}

// Runs inside Save's transaction and replaces the -1 that Start put in the key.
void TTreasuryAccountMForm::NewKeys()
{
    cdsData->FieldByName(QStringLiteral("BankAcctID"))
        .SetAsInteger(QXDllExport::GetNewEntityID(QStringLiteral("BankAcctID"), true));
}

// ------------------------------------------------------------------ lists

TBankListBForm::TBankListBForm(const QString& objectName, const QString& caption, int objType, const QString& provider,
                               const QString& keyField, std::span<const platform::ui::ColumnSpec> columns,
                               const char* addHint, const char* editHint, const char* stopHint, const char* stopField,
                               const char* stopText, const char* question, const char* title,
                               std::function<TBankRecordMForm*(QWidget*)> makeEditor)
    : TSetupRecordListBForm(std::move(makeEditor), objectName, caption, objType, provider, keyField, columns,
                            {{"添加", "btnNew", addHint, [this] { Add(); }},
                             {"修改", "btnEdit", editHint, [this] { EditRow(); }},
                             {stopText, "btnStop", stopHint, [this] { ToggleStop(); }}},
                            QStringLiteral("没有记录")),
      m_stopField(QLatin1String(stopField)), m_stopText(QString::fromUtf8(stopText)),
      m_question(QString::fromUtf8(question)), m_title(QString::fromUtf8(title))
{
}

void TBankListBForm::Titles()
{
    ListTitles(m_title);
}

// Brings the stop button in line with the current row. The tooltip is changed only when the
// derived list asked for it: an enabled row offers disabling, a disabled one enabling.
void TBankListBForm::States()
{
    const bool enabled = ToggleStates("btnStop", m_stopField, m_stopText, QStringLiteral("启用"));
    if (m_stopHintFollows)
        Button("btnStop")->setToolTip(enabled ? QStringLiteral("禁用银行") : QStringLiteral("启用银行"));
}

bool TBankListBForm::ToggleStop()
{
    // The question is put together from the button's current text, so it matches the action. For a
    // button reading 禁用 the bank list asks 确定禁用选择的银行吗？
    return Toggle(m_stopField, QStringLiteral("确定") + Button("btnStop")->text() + m_question);
}

namespace {

const platform::ui::ColumnSpec BankColumns[] = {
    {"BankID", "ID", 50, false},     {"BankName", "银行名称", 160},    {"BankGroupName", "银行组", 100},
    {"DistrictDesc", "城市/区域", 120}, {"AddrDesc", "详细地址", 180}, {"Postcode", "邮政编码", 70},
    {"AddPhone", "电话", 100},        {"Fax", "传真", 100},            {"EMail", "电子邮件", 130},
    {"BKLinkMan", "联系人", 80},      {"BKRemark", "备注", 140}};

const platform::ui::ColumnSpec AccountColumns[] = {
    {"BankAcctID", "ID", 50, false}, {"BankAccountCode", "账号", 170}, {"BankName", "银行", 160},
    {"CurrName", "货币", 80},         {"CreateDate", "开户日期", 100},  {"Remark", "备注", 180}};

} // namespace

TTreasuryBForm::TTreasuryBForm()
    : TBankListBForm(QStringLiteral("TreasuryBForm"), QStringLiteral("定义银行"), 2006, QStringLiteral("QX_DMBank"),
                     QStringLiteral("BankID"), BankColumns, "添加银行", "修改银行", "禁用银行", "BKIsStop", "禁用",
                     "选择的银行吗？", "开户银行",
                     [](QWidget* owner) -> TBankRecordMForm* { return TQXCustomForm::Create<TTreasuryMForm>(owner); })
{
    // Makes States swap the button's hint with the row's state. The account list leaves this off,
    // because the swapped hints speak of banks, and keeps the hint given to its constructor.
    m_stopHintFollows = true;
}

TTreasuryAccountBForm::TTreasuryAccountBForm()
    : TBankListBForm(QStringLiteral("TreasuryAccountBForm"), QStringLiteral("定义银行账户"), 2007,
                     QStringLiteral("QX_DMBankAccount"), QStringLiteral("BankAcctID"), AccountColumns, "添加银行账户",
                     "修改银行账户", "禁用银行账户", "BankAcctFrozen", "停用", "选择的银行账户吗？", "银行账户",
                     [](QWidget* owner) -> TBankRecordMForm* { return TQXCustomForm::Create<TTreasuryAccountMForm>(owner); })
{
}
