/*
 * Defines the field layouts of the condition records and makes, opens and searches the lists
 * behind the frames' editors. A list is first created with its provider and command text, and gets
 * its connection and rows only in the Open functions, which skip a list that is already open. The
 * editors are then bound to these lists by key and display field. Unlisted and LocateTypedAccount
 * search the opened chart and may move its cursor, which is how a typed account becomes the
 * current row.
 */
#include "modules/glqueryframes/GLFrameLists.h"

#include "framework/QXDllExport.h"
#include "framework/common/CurrencyChoices.h"
#include "modules/glqueryframes/GLAccountPopup.h"
#include "platform/core/Errors.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/Editors.h"

#include <utility>

using platform::ClientDataSet;
using platform::FieldType;
using platform::Variant;

namespace glqueryframes {

// CreateGLRecord leaves BeginYear out by cutting off the last entry, so a new field has to go in
// before it. The declared size must grow with the table, since an entry without an initialiser
// would have a null name.
const RecordField GLRecordFields[35] = {
    {"ShowStyle", FieldType::WideString, 8},       {"DataType", FieldType::Integer, 0},
    {"BeginLevels", FieldType::Integer, 0},        {"EndLevels", FieldType::Integer, 0},
    {"BeginAcctID", FieldType::Integer, 0},        {"EndAcctID", FieldType::Integer, 0},
    {"BeginAcctType", FieldType::Integer, 0},      {"BeginLevelCode", FieldType::WideString, 50},
    {"EndAcctType", FieldType::Integer, 0},        {"EndLevelCode", FieldType::WideString, 50},
    {"BeginAcctCode", FieldType::WideString, 60},  {"BeginAcctName", FieldType::WideString, 128},
    {"BeginCurrCode", FieldType::WideString, 8},   {"BeginAcctDC", FieldType::WideString, 1},
    {"EndAcctCode", FieldType::WideString, 60},    {"EndAcctName", FieldType::WideString, 128},
    {"BeginPeriodID", FieldType::Integer, 0},      {"EndPeriodID", FieldType::Integer, 0},
    {"BeginPeriodCode", FieldType::WideString, 32}, {"BeginDate", FieldType::DateTime, 0},
    {"EndPeriodCode", FieldType::WideString, 64},  {"EndDate", FieldType::DateTime, 0},
    {"CurrCode", FieldType::WideString, 8},        {"CurrName", FieldType::WideString, 32},
    {"OnlyIsNode", FieldType::Boolean, 0},         {"BeingTag", FieldType::Boolean, 0},
    {"BeingBalanceTag", FieldType::Boolean, 0},    {"DueTag", FieldType::Boolean, 0},
    {"Frozen", FieldType::Boolean, 0},             {"IsOffsetting", FieldType::Boolean, 0},
    {"ACItemFormat", FieldType::WideString, 256},  {"QtyEnter", FieldType::Boolean, 0},
    {"BeginFullName", FieldType::WideString, 128}, {"EndFullName", FieldType::WideString, 128},
    {"BeginYear", FieldType::Integer, 0},
};

void CreateGLRecord(ClientDataSet& record, bool beginYear)
{
    const int count = static_cast<int>(std::size(GLRecordFields));
    // Creates all 35 fields with beginYear, or the first 34 without it.
    CreateRecord(record, GLRecordFields, beginYear ? count : count - 1);
}

// Gives 27 fields, or 28 with CurrName, which stands between CurrCode and OnlyIsNode. The list is
// built anew on each call, so a frame can append its own fields without touching the shared
// tables.
QList<RecordField> RangeRecordFields(bool currName)
{
    static const RecordField head[] = {
        {"DataType", FieldType::Integer, 0},          {"BeginLevels", FieldType::Integer, 0},
        {"EndLevels", FieldType::Integer, 0},         {"BeginAcctID", FieldType::Integer, 0},
        {"EndAcctID", FieldType::Integer, 0},         {"BeginAcctType", FieldType::Integer, 0},
        {"BeginLevelCode", FieldType::WideString, 50}, {"EndAcctType", FieldType::Integer, 0},
        {"EndLevelCode", FieldType::WideString, 50},  {"BeginAcctCode", FieldType::WideString, 60},
        {"BeginCurrCode", FieldType::WideString, 8},  {"BeginAcctDC", FieldType::WideString, 1},
        {"EndAcctCode", FieldType::WideString, 60},   {"BeginPeriodID", FieldType::Integer, 0},
        {"EndPeriodID", FieldType::Integer, 0},       {"BeginPeriodCode", FieldType::WideString, 32},
        {"EndPeriodCode", FieldType::WideString, 32}, {"BeginDate", FieldType::DateTime, 0},
        {"EndDate", FieldType::DateTime, 0},          {"CurrCode", FieldType::WideString, 8},
    };
    static const RecordField tail[] = {
        {"OnlyIsNode", FieldType::Boolean, 0}, {"BeingTag", FieldType::Boolean, 0},
        {"BeingBalanceTag", FieldType::Boolean, 0}, {"DueTag", FieldType::Boolean, 0},
        {"Frozen", FieldType::Boolean, 0},     {"IsOffsetting", FieldType::Boolean, 0},
        {"ACItemFormat", FieldType::WideString, 256},
    };
    QList<RecordField> fields(std::begin(head), std::end(head));
    if (currName)
        fields.append({"CurrName", FieldType::WideString, 32});
    fields.append(QList<RecordField>(std::begin(tail), std::end(tail)));
    return fields;
}

namespace {

ClientDataSet* NewList(const QString& name, const QString& provider, const QString& commandText)
{
    // Created without an owner, so whoever receives the pointer has to delete it.
    auto* list = new ClientDataSet(name);
    list->SetProviderName(provider);
    // An empty command text is not set at all, which leaves the provider's own command in force
    // for the currencies.
    if (!commandText.isEmpty())
        list->SetCommandText(commandText);
    return list;
}

} // namespace

ClientDataSet* NewAccountList()
{
    // The order puts an account directly before its subaccounts within a type, because their level
    // codes continue its own.
    return NewList(QStringLiteral("cdsAccount"), QStringLiteral("QX_BMListAccounting"),
                   QStringLiteral("WHERE 1 = 1 ORDER BY AcctType,LevelCode"));
}

ClientDataSet* NewCurrencyList()
{
    return NewList(QStringLiteral("cdsCur"), QStringLiteral("QX_BMListCurrency"), QString());
}

ClientDataSet* NewPeriodList()
{
    // The condition is never true, so opening the list as it stands brings no rows. ReadPeriod
    // replaces the text before each of its reads.
    return NewList(QStringLiteral("cdsPeriods"), QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("WHERE -1=1"));
}

// Can be called again on the same dataset: closing it and dropping its fields first keeps the
// fields and the four rows from being added twice.
void FillShowStyles(ClientDataSet& styles)
{
    styles.Close();
    styles.ClearFields();
    styles.AddField(QStringLiteral("ShowStyleCode"), FieldType::WideString, 8);
    styles.AddField(QStringLiteral("ShowStyleName"), FieldType::WideString, 36);
    styles.CreateDataSet();
    for (const auto& [code, name] : {std::pair{u"1", u"金额式"}, {u"2", u"外币金额式"}, {u"3", u"数量金额式"}, {u"4", u"数量外币式"}})
        styles.AppendRecord({Variant(QString::fromUtf16(code)), Variant(QString::fromUtf16(name))});
    // Turns the appended rows into the dataset's base state, so they no longer count as pending
    // inserts.
    styles.MergeChangeLog();
}

void OpenCurrencies(ClientDataSet& currencies)
{
    // Guards the insert below as well: running it again on an open list would add the row for all
    // currencies a second time.
    if (currencies.Active())
        return;
    currencies.SetRemoteServer(QXDllExport::ShellConnection);
    currencies.Open();
    CurrencyChoices::InsertAllCurrencies(currencies);
}

void OpenAccountsAndCurrencies(ClientDataSet& accounts, AccountPopup& popup, ClientDataSet& currencies)
{
    // The two lists are tested separately, so an open chart does not keep the currencies from
    // being opened. The popup is given its list only when the chart is opened here.
    if (!accounts.Active()) {
        accounts.SetRemoteServer(QXDllExport::ShellConnection);
        accounts.Open();
        popup.ShowList();
    }
    OpenCurrencies(currencies);
}

// The editor belongs to parent through Qt's ownership, while the list stays with its creator and
// has to be kept as long as the editor uses it. The user picks by CurrName, but the editor's value
// is CurrCode.
platform::ui::LookupComboBox* CurrencyEdit(QWidget* parent, ClientDataSet* currencies, platform::ui::EditStyle* style)
{
    auto* edit = new platform::ui::LookupComboBox(parent);
    edit->setObjectName(QStringLiteral("edCur"));
    edit->setFixedWidth(120);
    edit->SetListDataSet(currencies);
    edit->SetKeyFieldNames(QStringLiteral("CurrCode"));
    edit->SetListFieldNames(QStringLiteral("CurrName"));
    edit->SetShowListHeader(false);
    edit->SetStyleController(style);
    return edit;
}

platform::ui::LookupComboBox* ShowStyleEdit(QWidget* parent, ClientDataSet* styles)
{
    auto* edit = new platform::ui::LookupComboBox(parent);
    edit->setObjectName(QStringLiteral("edShowStyle"));
    edit->SetListDataSet(styles);
    edit->SetKeyFieldNames(QStringLiteral("ShowStyleCode"));
    edit->SetListFieldNames(QStringLiteral("ShowStyleName"));
    // Starts hidden; a frame that offers the choice has to show it.
    edit->hide();
    return edit;
}

// A null id means that no account was chosen and gives false without a search, so the cursor stays
// where it is. Otherwise the search that answers the question also moves the cursor when it finds
// the account.
bool Unlisted(const ClientDataSet& where, ClientDataSet& accounts, const char* idField)
{
    const platform::Field& id = where.FieldByName(QLatin1String(idField));
    return !id.IsNull() && !accounts.Locate(QStringLiteral("AcctID"), id.Value());
}

void LocateTypedAccount(ClientDataSet& accounts, const QString& code)
{
    // The open test comes first, so a closed chart is not searched and ends in the same error as
    // an unknown code. After a normal return the current row is the typed account, ready to be
    // copied into the record.
    if (!accounts.Active() || !accounts.Locate(QStringLiteral("AcctCode"), Variant(code)))
        throw platform::Error(QStringLiteral("输入科目代码无效。"));
}

} // namespace glqueryframes
