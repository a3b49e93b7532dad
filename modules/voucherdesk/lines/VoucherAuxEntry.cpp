/*
 * Turns what a user types or picks for a voucher line's auxiliary items into values written to the
 * line's dataset. Two tables indexed by Member hold the providers, fields, sort orders and
 * messages, so one routine serves all six members, while the user-defined slots build their field
 * names from the slot number. A typed code runs a query in the private dataset m_public, and a row
 * found there or chosen in a pick list reaches the line through TakeRow, which first puts the line
 * into edit state. The free functions judge typed numbers or take over a standard explanation, and
 * need no look-up object.
 */
#include "modules/voucherdesk/lines/VoucherAuxEntry.h"

#include "client/QXListDataDM.h"
#include "controls/forms/QXFrame.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/common/masterdata/DefExplanationForm.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelDeptForm.h"
#include "framework/common/pickers/SelEmployeeForm.h"
#include "framework/common/pickers/SelPartForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelWHForm.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <optional>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace VoucherAuxEntry {
namespace {

// One row per member. The id, code and name strings serve twice: as columns of the provider's rows
// and as fields of the voucher line, so a name used here must exist on both sides. The order text
// carries no ORDER BY, since MemberCodeEntered adds it.
struct MemberSpec {
    const char* entry;   // the format's entry code
    const char* label;
    const char* provider;
    const char* id;
    const char* code;
    const char* name;
    const char* order;
    const char* message;   // nothing matches
    bool nameWritable;
};

// Indexed directly by Member, so the rows must stay in the enum's order: Supplier, Customer, Dept,
// Emp, Warehouse, Part. The null message of the last row makes MemberMessage build one from the
// account set's caption.
const MemberSpec kMembers[MemberCount] = {
    {"S", "供应商", "QX_BMListSupplier", "SupplierID", "SuppCode", "SuppName", "LastPurDate DESC, SuppCode",
     "输入供应商代码错误。", true},
    {"C", "客户", "QX_BMListCustomer", "CustomerID", "CustCode", "CustName", "LastSalDate DESC, CustCode",
     "输入客户代码错误。", true},
    {"D", "部门", "QX_BMListDept", "DeptID", "DeptCode", "DeptName", "DeptCode", "未找到指定部门编号记录！", false},
    {"E", "职员", "QX_BMListEmp", "EmpID", "EmpCode", "EmpName", "EmpCode", "未找到指定职员编号记录！", false},
    {"W", "仓库", "QX_BMListWH", "FTCode", "WHCode", "WHName", "WHCode", "未找到指定仓库号记录！", false},
    {"P", "存货", "QX_BMListMateriel", "PartID", "PartCode", "PartDesc", "PartCode", nullptr, false},
};

// The account set's word for items (CaptionPartName), "存货" by default.
QString ItemCaption()
{
    // ListData may be null, and the dataset may be closed, empty or without the field; each case
    // falls through to the default word, as does a platform error.
    if (QXDllExport::ListData) {
        try {
            ClientDataSet& init = QXDllExport::ListData->DataSetByName(QStringLiteral("CDS_SysInitInfo"));
            const Field* caption = init.Active() ? init.FindField(QStringLiteral("CaptionPartName")) : nullptr;
            if (caption && !init.IsEmpty() && !caption->AsString().isEmpty())
                return caption->AsString();
        } catch (const platform::Error&) {
            // No initial information in the session: the default word.
        }
    }
    return QStringLiteral("存货");
}

// The template's look-up of a member: provider, order among the codes that
// begin with the text, message.
struct FirstCodeSpec {
    // Unlike MemberSpec, the order here includes the words ORDER BY, because OpenFirstCode appends
    // it to the command unchanged.
    const char* provider;
    const char* order;
    const char* message;
};

// Also indexed by Member and bound to the enum's order. The id, code and name fields still come
// from kMembers, so these providers must return the same column names.
const FirstCodeSpec kFirstCode[MemberCount] = {
    {"QX_DMSupplier", "ORDER BY SuppCode", "未找到指定供应商编号记录！"},
    {"QX_DMCustomer", "ORDER BY CustCode", "未找到指定客户编号记录！"},
    {"QX_DMDept", "ORDER BY DeptCode", "未找到指定部门编号记录！"},
    {"QX_DMEmployee", "ORDER BY EmpCode", "未找到指定职员号记录！"},
    {"QX_BMListWH", "ORDER BY WHCode", "未找到指定仓库号记录！"},
    {"QX_BMListMateriel", "ORDER BY LastDate DESC, PartCode", nullptr},
};

// A null message is replaced by one around the item caption: with the default word it reads
// 未找到指定存货编码记录！
QString MemberMessage(Member member)
{
    return kMembers[member].message ? QString::fromUtf8(kMembers[member].message)
                                    : QStringLiteral("未找到指定") + ItemCaption() + QStringLiteral("编码记录！");
}

// The search over a member: code begins with the text, name contains it;
// items also by EANCode, SearchKey or SWWData equal to it.
QString MemberSearch(Member member, const QString& text)
{
    QList<TSelListForm::SearchField> fields{
        {QLatin1String(kMembers[member].code), TSelListForm::Match::Begins},
        {QLatin1String(kMembers[member].name), TSelListForm::Match::Contains},
    };
    // The three extra fields belong to items alone; the other members are searched by code and
    // name only.
    if (member == Part)
        for (const char* f : {"EANCode", "SearchKey", "SWWData"})
            fields.append({QLatin1String(f), TSelListForm::Match::Equals});
    return TSelListForm::BuildSearchCondition(fields, text);
}

QString SlotSearch(const QString& text)
{
    return TSelListForm::BuildSearchCondition(
        {{QStringLiteral("DacvCode"), TSelListForm::Match::Begins}, {QStringLiteral("DacvName"), TSelListForm::Match::Contains}},
        text);
}

// A typed number: empty for an empty value.
std::optional<Decimal> Typed(const Variant& value)
{
    // Text of blanks only counts as empty too, so clearing a number passes the refusal checks
    // instead of being read as a value.
    if (value.IsEmpty() || value.ToString().trimmed().isEmpty())
        return std::nullopt;
    return Decimal::FromVariant(value);
}

// A dataset without the field gives a default Decimal rather than an error.
Decimal Num(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f ? Decimal::FromVariant(f->Value()) : Decimal();
}

// Runs the picker modally. OK on a closed or empty list counts as no choice, so callers may read
// the current row of cdsData once this returns true.
bool Chosen(TSelListForm& picker)
{
    return picker.exec() == QDialog::Accepted && picker.cdsData->Active() && !picker.cdsData->IsEmpty();
}

// Slot 3 gives DefRef3 for the empty suffix, which is the id field, and DefRef3Code and
// DefRef3Name for the other two.
QByteArray SlotField(int slot, const char* suffix)
{
    return "DefRef" + QByteArray::number(slot) + suffix;
}

} // namespace

// These accessors index kMembers without a check, so MemberCount must not be passed. The field
// names returned as plain pointers are string literals and stay valid for the whole run.
QString EntryCode(Member member) { return QLatin1String(kMembers[member].entry); }
const char* IdField(Member member) { return kMembers[member].id; }
const char* CodeField(Member member) { return kMembers[member].code; }
const char* NameField(Member member) { return kMembers[member].name; }
QString Caption(Member member) { return QString::fromUtf8(kMembers[member].label); }
bool NameWritable(Member member) { return kMembers[member].nameWritable; }

// The sign is compared with the debit, or with the credit when the debit is zero. With ItDebit 0
// and ItCredit 100, a typed -5 is refused and 5 passes; with ItDebit -100, 5 is refused. An empty
// or zero quantity passes, and so does any quantity while both amounts are zero.
QString QtyRefusal(const Variant& value, const ClientDataSet& line)
{
    const std::optional<Decimal> typed = Typed(value);
    Decimal amount = Num(line, "ItDebit");
    if (amount.IsZero())
        amount = Num(line, "ItCredit");
    if (typed && ((typed->Sign() < 0 && amount.Sign() > 0) || (typed->Sign() > 0 && amount.Sign() < 0)))
        return QStringLiteral("数量方向必须与金额方向一致。");
    return {};
}

// Zero and empty values pass; only a sign below zero is refused.
QString PriceRefusal(const Variant& value)
{
    const std::optional<Decimal> typed = Typed(value);
    return typed && typed->Sign() < 0 ? QStringLiteral("单价不可为负数。") : QString();
}

QString RateRefusal(const Variant& value)
{
    const std::optional<Decimal> typed = Typed(value);
    return typed && typed->Sign() < 0 ? QStringLiteral("汇率不可为负数。") : QString();
}

// The result tells whether setExplanation accepted the text. It is true even when the row names no
// account or the account is not found; in those cases only setExplanation has acted, and
// ItExplanation and JrnlMemo are not written here.
bool TakeStandardExplanation(TDefExplanationForm& list, bool accepted, ClientDataSet& scratch, ClientDataSet& line,
                             ClientDataSet& header,
                             const std::function<void(Variant&, QString&, bool&)>& setExplanation,
                             const std::function<void(ClientDataSet&)>& applyAccount)
{
    if (!accepted || list.ResultValue.IsEmpty())
        return false;
    const QString text = list.ResultValue.ToString();
    if (text.isEmpty())
        return false;
    Variant value(text);
    QString errorText;
    bool error = false;
    setExplanation(value, errorText, error);
    // A refusal without a message still stops here, only without a warning; no account is read and
    // neither dataset is edited.
    if (error) {
        if (!errorText.isEmpty())
            QXUtils::ShowWarningInfo(errorText);
        return false;
    }
    // The list may have no dataset, no row or no AcctID column; each gives 0, which skips the
    // account part below.
    ClientDataSet* row = list.cdsData;
    const int acctID = row && row->Active() && !row->IsEmpty() && row->FindField(QStringLiteral("AcctID"))
                           ? row->FieldByName(QStringLiteral("AcctID")).AsInteger()
                           : 0;
    if (acctID > 0) {
        // scratch is reused by the caller, so it is closed before its provider and command change.
        scratch.Close();
        scratch.SetProviderName(QStringLiteral("QX_BMListAccounting"));
        scratch.SetCommandText(QStringLiteral("WHERE AcctID = %1").arg(acctID));
        scratch.Open();
        if (!scratch.IsEmpty()) {
            // The account goes first and the text after it, so the chosen explanation stands even
            // if applyAccount writes one of its own.
            applyAccount(scratch);
            // The state is tested after applyAccount, which may already have put the line into
            // edit state; a line being edited or inserted is left in that state.
            if (line.State() == platform::dsBrowse)
                line.Edit();
            line.FieldByName(QStringLiteral("ItExplanation")).SetAsString(text);
            // The header is optional here: without a row or a JrnlMemo field only the line
            // receives the text.
            if (EntryData::HasRow(header) && header.FindField(QStringLiteral("JrnlMemo"))) {
                if (header.State() == platform::dsBrowse)
                    header.Edit();
                header.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(text);
            }
        }
        scratch.Close();
    }
    return true;
}

// ------------------------------------------------------------------ look-up

CheckItemLookup::CheckItemLookup(QWidget* owner, ClientDataSet* line, LookupKind kind)
    : m_owner(owner), m_line(line), m_kind(kind), m_public(std::make_unique<ClientDataSet>(QStringLiteral("cdsPublic")))
{
    m_public->SetRemoteServer(QXDllExport::AppServer);
}

// The pickers belong to the owner widget, which may have destroyed them earlier. The QPointers are
// null by then, and deleting null does nothing.
CheckItemLookup::~CheckItemLookup()
{
    for (auto& picker : m_pickers)
        delete picker.data();
    delete m_slotPicker.data();
}

// Only a browsing line is switched to edit; one already being edited or inserted keeps its state
// and its pending values. m_line must be set.
void CheckItemLookup::EnsureLineEdit()
{
    if (m_line->State() == platform::dsBrowse)
        m_line->Edit();
}

// Copies the current row of from, so the caller must have made sure that it has one. The values
// are copied as variants, without passing through text.
void CheckItemLookup::TakeRow(const char* idField, const char* codeField, const char* nameField, ClientDataSet& from,
                              const char* fromId, const char* fromCode, const char* fromName)
{
    EnsureLineEdit();
    m_line->FieldByName(QLatin1String(idField)).SetValue(from.FieldByName(QLatin1String(fromId)).Value());
    m_line->FieldByName(QLatin1String(codeField)).SetValue(from.FieldByName(QLatin1String(fromCode)).Value());
    m_line->FieldByName(QLatin1String(nameField)).SetValue(from.FieldByName(QLatin1String(fromName)).Value());
}

void CheckItemLookup::TakeSlotRow(int slot, ClientDataSet& from)
{
    // The byte arrays are temporaries that live until the end of this whole call, which keeps the
    // constData pointers valid inside TakeRow.
    TakeRow(SlotField(slot, "").constData(), SlotField(slot, "Code").constData(), SlotField(slot, "Name").constData(),
            from, "DacvID", "DacvCode", "DacvName");
}

// Made on first use and then kept, so a later call gets the same form with whatever was set on it.
// If the form has been destroyed, the QPointer is null and a new one is made.
TSelListForm* CheckItemLookup::MemberPicker(Member member)
{
    if (!m_pickers[member]) {
        switch (member) {
        case Supplier: m_pickers[member] = TQXCustomForm::Create<TSelSupplierForm>(m_owner); break;
        case Customer: m_pickers[member] = TQXCustomForm::Create<TSelCustomerForm>(m_owner); break;
        case Dept: m_pickers[member] = TQXCustomForm::Create<TSelDeptForm>(m_owner); break;
        case Emp: m_pickers[member] = TQXCustomForm::Create<TSelEmployeeForm>(m_owner); break;
        case Warehouse: m_pickers[member] = TQXCustomForm::Create<TSelWHForm>(m_owner); break;
        case Part: m_pickers[member] = TQXCustomForm::Create<TSelPartForm>(m_owner); break;
        case MemberCount: break;
        }
    }
    return m_pickers[member];
}

TSelAccountingCheckItemForm* CheckItemLookup::SlotPicker()
{
    if (!m_slotPicker)
        m_slotPicker = TQXCustomForm::Create<TSelAccountingCheckItemForm>(m_owner);
    return m_slotPicker;
}

// Returns false with the line untouched when no line is set or nothing is chosen; edit state
// begins only in TakeRow.
bool CheckItemLookup::PickMember(Member member)
{
    if (!m_line)
        return false;
    TSelListForm* picker = MemberPicker(member);
    if (!Chosen(*picker))
        return false;
    const MemberSpec& s = kMembers[member];
    TakeRow(s.id, s.code, s.name, *picker->cdsData, s.id, s.code, s.name);
    return true;
}

// On true, m_public stands on the row to take. The equal code is tried first because the order
// could put another row ahead: items sort by latest LastDate, so typing A1 could otherwise yield a
// more recent A10. fixedCondition, such as ACheckID = 3, limits both attempts.
bool CheckItemLookup::OpenFirstCode(const QString& provider, const QString& fixedCondition, const char* codeField,
                                    const QString& text, const QString& order)
{
    const QString fixed = fixedCondition.isEmpty() ? QString() : fixedCondition + QStringLiteral(" AND ");
    m_public->Close();
    m_public->SetProviderName(provider);
    m_public->SetCommandText(QStringLiteral("TOP 1 WHERE ") + fixed + QLatin1String(codeField) + QStringLiteral(" = ") +
                             EntryData::Quoted(text) + u' ' + order);
    m_public->Open();
    if (!m_public->IsEmpty())
        return true;
    return VoucherLineRules::OpenTypedLookup(*m_public, provider, fixedCondition, {{codeField, false}}, text, order);
}

// errorText is set only for Refused. Apart from empty text, the line is changed only through
// TakeRow, so after Refused or NotTaken it keeps its former id, code and name together.
CheckItemLookup::Outcome CheckItemLookup::MemberCodeEntered(Member member, const QString& text, QString& errorText)
{
    const MemberSpec& s = kMembers[member];
    if (text.isEmpty()) {
        EnsureLineEdit();
        for (const char* f : {s.id, s.code, s.name})
            m_line->FieldByName(QLatin1String(f)).Clear();
        return Outcome::Cleared;
    }
    // In this mode no pick list opens: several codes beginning with the text resolve to the first
    // in the table's order.
    if (m_kind == LookupKind::FirstCode) {
        const FirstCodeSpec& f = kFirstCode[member];
        if (!OpenFirstCode(QLatin1String(f.provider), QString(), s.code, text, QLatin1String(f.order))) {
            errorText = f.message ? QString::fromUtf8(f.message) : MemberMessage(member);
            return Outcome::Refused;
        }
        TakeRow(s.id, s.code, s.name, *m_public, s.id, s.code, s.name);
        return Outcome::Taken;
    }
    const QString search = MemberSearch(member, text);
    m_public->Close();
    m_public->SetProviderName(QLatin1String(s.provider));
    // Two rows are enough to tell none, one and several apart. A row is taken from here only when
    // it is the sole match, so the order does not affect which one is written.
    m_public->SetCommandText(QStringLiteral("TOP 2 WHERE ") + search + QStringLiteral(" ORDER BY ") +
                             QLatin1String(s.order));
    m_public->Open();
    if (m_public->IsEmpty()) {
        errorText = MemberMessage(member);
        return Outcome::Refused;
    }
    if (m_public->RecordCount() == 1) {
        TakeRow(s.id, s.code, s.name, *m_public, s.id, s.code, s.name);
        return Outcome::Taken;
    }
    // Two or more: the pick list with the text and the same rows.
    TSelListForm* picker = MemberPicker(member);
    // The cast gives null for pickers that are not partner forms, and those are left as they are.
    if (auto* partner = qobject_cast<TSelPartnerForm*>(picker); partner && partner->ckOpen)
        partner->ckOpen->setChecked(false);
    picker->edValue->setText(text);
    picker->ExtraWhereText = search;
    if (!Chosen(*picker))
        return Outcome::NotTaken;
    TakeRow(s.id, s.code, s.name, *picker->cdsData, s.id, s.code, s.name);
    return Outcome::Taken;
}

// The bounds match the fields DefRef1 to DefRef8; another number would name a field outside the
// slots.
bool CheckItemLookup::PickSlot(int slot, int classId)
{
    if (slot < 1 || slot > 8 || !m_line)
        return false;
    TSelAccountingCheckItemForm* picker = SlotPicker();
    picker->SetCheckClass(classId);
    if (!Chosen(*picker))
        return false;
    TakeSlotRow(slot, *picker->cdsData);
    return true;
}

// slot goes straight into the field names, so it must be 1 to 8. The line enters edit state before
// the search, and therefore is in it after Refused or NotTaken as well, though its slot fields are
// unchanged.
CheckItemLookup::Outcome CheckItemLookup::SlotCodeEntered(int slot, int classId, const QString& text,
                                                          QString& errorText, bool pickAllowed)
{
    EnsureLineEdit();
    if (text.isEmpty()) {
        for (const char* suffix : {"", "Code", "Name"})
            m_line->FieldByName(QLatin1String(SlotField(slot, suffix))).Clear();
        return Outcome::Cleared;
    }
    if (m_kind == LookupKind::FirstCode) {
        // The class condition is passed as the fixed part, so neither the equal code nor the
        // prefix attempt can return an item of another class.
        if (!OpenFirstCode(QStringLiteral("QX_FINBaseACheckItem"), QStringLiteral("ACheckID = %1").arg(classId),
                           "DacvCode", text, QStringLiteral("ORDER BY ACheckID, SortCode, DacvCode"))) {
            errorText = QStringLiteral("未找到指定核销项编号记录！");
            return Outcome::Refused;
        }
        TakeSlotRow(slot, *m_public);
        return Outcome::Taken;
    }
    const QString search = SlotSearch(text);
    m_public->Close();
    m_public->SetProviderName(QStringLiteral("QX_FINBaseACheckItem"));
    // Same count of none, one or several as for the members, but within one class: class 3 starts
    // the command with TOP 2 WHERE ACheckID = 3 AND, followed by the code and name search.
    m_public->SetCommandText(QStringLiteral("TOP 2 WHERE ACheckID = %1 AND ").arg(classId) + search +
                             QStringLiteral(" ORDER BY ACheckID, SortCode, DacvCode"));
    m_public->Open();
    if (m_public->IsEmpty()) {
        errorText = QStringLiteral("未找到指定核销项编码记录！");
        return Outcome::Refused;
    }
    if (m_public->RecordCount() == 1) {
        TakeSlotRow(slot, *m_public);
        return Outcome::Taken;
    }
    // For callers that must not open a dialog at this point: several matches then write nothing,
    // and the caller has to handle NotTaken.
    if (!pickAllowed)
        return Outcome::NotTaken;
    TSelAccountingCheckItemForm* picker = SlotPicker();
    // One picker form serves all slots, so the class is set before each showing; otherwise it
    // would still be on the class of the slot used last.
    picker->SetCheckClass(classId);
    picker->edValue->setText(text);
    picker->ExtraWhereText = search;
    if (!Chosen(*picker))
        return Outcome::NotTaken;
    TakeSlotRow(slot, *picker->cdsData);
    return Outcome::Taken;
}

} // namespace VoucherAuxEntry
