// The settlement document module of the customer side: construction and
// the kinds, the new header, the customer, contact, sales office and
// salesperson, currency and rate, received amount and fees, the line case,
// the open-bill picker and the settle-all, the line and header arithmetic,
// the amount and discount cells, the save checks, the before-apply step,
// the retry of a failed first save and the posting hand-off.

#include "documents/finance/FinGatheringDM.h"
#include "documents/finance/SettleRows.h"

#include "client/DocPosting.h"
#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/dialogs/EntryFeeForm.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/common/pickers/SelAccountingCheckItemForm.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "framework/common/pickers/SelSupplierForm.h"
#include "framework/common/pickers/SelForSettleItForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QCheckBox>
#include <QScopedValueRollback>

using namespace DocArithmetic;
using EntryData::Quoted;
using EntryData::SetIf;
using namespace SettleRows;

// The customer side's field names, providers, texts and dialog factories, which let one module
// serve both sides. The values are positional and most are plain strings, so one inserted or
// swapped would still compile and shift the meaning of those after it. Change this list and the
// supplier's together with the declaration.
const TFinGatheringDM::PartnerSide& TFinGatheringDM::PartnerSide::Customer()
{
    static const PartnerSide side{
        "CustomerID", "CustCode", "CustName", "CustSName", "DocCustName", "CDocBalance", "ItCustBalance", "GetCustBalance",
        "QX_BMListCustomer", " ORDER BY LastSalDate DESC, CustCode", "QX_BMListCLinkMan", &EntryData::CustomerSearchWhere,
        "输入客户代码错误。",
        "SOCode", "SOName", "SpID", "SPCode", "SPName", "QX_BMListSP", "SpID", "SPCode", "SPName", "SpID", "SPCode", "SPName",
        "SalBank", "SalBankCode", "SalBankName", "SalBankCurr", "SalAdvance",
        "CDS_InitSalValue", "RevenueAcctID", "RevenueAcctCode", "RevenueAcctName",
        "RevenueAcctID", "RevenueAcctCode", "RevenueAcctName", "RevenueAcctCurr",
        "C:Y", "客户", "目前没有此客户的应收销售记录。",
        // The account set keeps no parent customer (the list's PCustomerID
        // is empty), so "or of a customer whose parent it is" is left out:
        // on SQLite that OR keeps the list from the customer's index.
        false,
        [](QWidget* parent) -> TSelPartnerForm* { return TQXCustomForm::Create<TSelCustomerForm>(parent); },
        [](QWidget* parent) -> TSelForSettleItForm* { return TQXCustomForm::Create<TSelForGatheringItForm>(parent); }};
    return side;
}

// The supplier's counterpart, value for value. Some names differ between header and list: the
// header keeps the buyer's name in Buyer, while the staff list and the open bills call it
// BuyerName. That is why the staff names are given three times, for the header, the list and the
// bill.
const TFinGatheringDM::PartnerSide& TFinGatheringDM::PartnerSide::Supplier()
{
    static const PartnerSide side{
        "SupplierID", "SuppCode", "SuppName", "SuppSName", "DocSuppName", "SDocBalance", "ItSuppBalance", "GetSuppBalance",
        "QX_BMListSupplier", " ORDER BY LastPurDate DESC, SuppCode", "QX_BMListSLinkMan", &EntryData::SupplierSearchWhere,
        "输入供应商代码错误。",
        "POCode", "POName", "BuyerID", "BuyerCode", "Buyer", "QX_BMListBuyer", "BuyerID", "BuyerCode", "BuyerName",
        "BuyerID", "BuyerCode", "BuyerName",
        "PurBankTransfer", "PurBankTransferCode", "PurBankTransferAcctName", "PurBankTransferCurr", "PurAdvance",
        "CDS_InitPurValue", "PayAcctID", "PayAcctCode", "PayAcctName",
        "PayAcctID", "PayAcctCode", "PayAcctName", "PayAcctCurr",
        "S:Y", "供应商", "目前没有此供应商的应付采购记录。",
        true,
        [](QWidget* parent) -> TSelPartnerForm* { return TQXCustomForm::Create<TSelSupplierForm>(parent); },
        [](QWidget* parent) -> TSelForSettleItForm* { return TQXCustomForm::Create<TSelForPaymentItForm>(parent); }};
    return side;
}

// The customer receipt. The kind is filled once by the lambda and shared from then on; members not
// assigned here, such as partner and memoSuffix, keep the defaults of the type. The case prefixes
// and suffixes surround the partner's name in DefaultItExplanation: case 11 gives 收…货款, case 12
// 预收…货款.
const TFinGatheringDM::SettleDocKind& TFinGatheringDM::SettleDocKind::Receipt()
{
    static const SettleDocKind kind = [] {
        SettleDocKind k;
        k.objType = 2302;
        k.headerProvider = QStringLiteral("QX_FINDocSalReceipt");
        k.lineProvider = QStringLiteral("QX_FINDocSalReceiptIt");
        k.feeProvider = QStringLiteral("QX_FINDocSalReceiptExpns");
        k.defaultMemo = QStringLiteral("销售收款");
        k.memoPrefix = QStringLiteral("收");
        k.case11Prefix = QStringLiteral("收");
        k.case11Suffix = QStringLiteral("货款");
        k.case12Prefix = QStringLiteral("预收");
        k.case12Suffix = QStringLiteral("货款");
        k.pickerProvider = QStringLiteral("QX_FINListReceivable");
        k.pickerTitle = QStringLiteral(" 待收款销售账单行");
        // Approved bills with a balance still open. Type 8113 counts here with Direction 'D'
        // alone, while 8103 and 8101 count in either direction. The inner parentheses matter,
        // since AND binds tighter than OR.
        k.pickerWhere = QStringLiteral(
            " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND ((BaseType = 8113 AND Direction = 'D') OR BaseType = 8103 OR "
            "BaseType = 8101) ");
        k.overSettledText = QStringLiteral("行本次收款金额不能大于基础凭证结欠金额！");
        k.lineWord = QStringLiteral("收款");
        k.finder = FinFinderKind::Gathering;
        return k;
    }();
    return kind;
}

// The customer refund, built like the receipt but with its own providers, wording and picker
// condition.
const TFinGatheringDM::SettleDocKind& TFinGatheringDM::SettleDocKind::Refund()
{
    static const SettleDocKind kind = [] {
        SettleDocKind k;
        k.objType = 2303;
        k.headerProvider = QStringLiteral("QX_FINDocSalRefund");
        k.lineProvider = QStringLiteral("QX_FINDocSalRefundIt");
        k.feeProvider = QStringLiteral("QX_FINDocSalRefundExpns");
        k.defaultMemo = QStringLiteral("销售退款");
        k.memoPrefix = QStringLiteral("退");
        k.case11Prefix = QStringLiteral("退");
        k.case11Suffix = QStringLiteral("货款");
        k.case12Prefix = QStringLiteral("退");
        k.case12Suffix = QStringLiteral("预收款");
        k.pickerProvider = QStringLiteral("QX_FINRecrefSource");
        k.pickerTitle = QStringLiteral(" 待退款销售账单行");
        k.pickerWhere = QStringLiteral(" DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 8113 OR BaseType = 8107) ");
        // Lines settling a bill of these types may not exceed its open amount, and a picked bill
        // of these types becomes case 11. See LimitedType, AmountEntered, Validate and
        // AppendPickedBill.
        k.limitedTypes[0] = 8107;
        k.limitedTypes[1] = 8113;
        k.overSettledText = QStringLiteral("行本次退款金额不能大于基础凭证结欠金额！");
        k.lineWord = QStringLiteral("退款");
        k.finder = FinFinderKind::Recref;
        return k;
    }();
    return kind;
}

TFinGatheringDM::TFinGatheringDM(QObject* owner) : TFinGatheringDM(owner, SettleDocKind::Receipt()) {}

// Sets the module up for one kind: the providers come from the kind, and the contact and staff
// lists from its partner side. The data set events and the finder are hooked here too, so the rest
// of the class works on field names taken from m_side and texts taken from m_kind.
TFinGatheringDM::TFinGatheringDM(QObject* owner, const SettleDocKind& kind)
    : TFinMoneyDM(owner, kind.objType), m_kind(kind), m_side(*kind.partner)
{
    for (ClientDataSet* ds : {&cdsExpns, &cdsLinkMan, &cdsCur, &cdsSp})
        ds->SetRemoteServer(QXDllExport::AppServer);
    cdsEntry.SetProviderName(kind.headerProvider);
    cdsItem.SetProviderName(kind.lineProvider);
    cdsExpns.SetProviderName(kind.feeProvider);
    // Navigation walks the same provider as the header, so it steps through documents of this
    // kind.
    cdsNavigation.SetProviderName(kind.headerProvider);
    cdsLinkMan.SetProviderName(QLatin1String(m_side.linkManProvider));
    cdsCur.SetProviderName(QStringLiteral("QX_BMListCurrency"));
    cdsSp.SetProviderName(QLatin1String(m_side.staffProvider));
    // A kind without fee rows (the write-offs) never opens cdsExpns.
    if (kind.feeProvider.isEmpty())
        RegisterDataSets({&cdsEntry, &cdsItem});
    else
        RegisterDataSets({&cdsEntry, &cdsItem, &cdsExpns});
    AccountKeyField = QStringLiteral("ItCase");
    FocusField = QStringLiteral("ItCase");
    Bearing.clear();
    WriteBatchSerial = false;
    // The settlement runs in the server's hooks: the approving save applies
    // the lines, the save leaving the approved state gives them back.
    UseDocHooks = true;
    AfterHookOnEverySave = true;
    cdsEntry.AfterOpen = [this](ClientDataSet&) { EntryAfterOpen(); };
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { EntryBeforeApply(); };
    // Ties a fee row added in the fee dialog to its document. The id may still change when a new
    // document is saved; EntryBeforeApply then writes the final one into the fee rows.
    cdsExpns.AfterInsert = [this](ClientDataSet&) { SetIf(cdsExpns, "DocEntry", ValueOf(cdsEntry, "DocEntry")); };
    // The finder kind is captured by value, so the function stays usable after the constructor's
    // kind parameter is gone.
    FindFormClass = [finder = kind.finder](QWidget* parent) -> TDocFindForm* { return CreateFinFinder(finder, parent); };
}

TFinGatheringDM::~TFinGatheringDM()
{
    // The dialogs are created on first use. Deleting a null pointer does nothing, so one that was
    // not opened needs no check.
    delete m_billPicker;
    delete m_customerPicker;
    delete m_feeForm;
    for (TSelListForm* picker : m_cellPickers)
        delete picker;
    delete m_checkItemPicker;
}

// Tells whether a settled bill's type is capped by its open amount. A zero in limitedTypes is an
// unused slot and is skipped; otherwise a line without a bill, whose BaseType is 0, would match it
// and be capped at a balance it does not have.
bool TFinGatheringDM::LimitedType(int baseType) const
{
    for (int type : m_kind.limitedTypes)
        if (type != 0 && type == baseType)
            return true;
    return false;
}

// ------------------------------------------------------------------ the new header

void TFinGatheringDM::EntryAfterInsert()
{
    TAccEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    // The base class may leave the row in browse state, and the defaults below need it in edit or
    // insert state.
    if (e.State() == platform::dsBrowse)
        e.Edit();
    const QString sysCur = QXDllExport::SysValues.SysCur;
    SetIf(e, "NotBill", Variant(false));
    SetIf(e, "JrnlMemo", Variant(m_kind.defaultMemo));
    SetIf(e, "DocCur", Variant(sysCur));
    Set(e, "PayMargin", Decimal());
    Set(e, "PayMarginFC", Decimal());
    // A system rate of zero or less is replaced by 1, so the conversions of a new document start
    // from a usable rate.
    Set(e, "DocRate", Decimal::FromDouble(QXDllExport::SysValues.CurRates > 0 ? QXDllExport::SysValues.CurRates : 1.0));
    SetIf(e, "TempAcct", Variant(false));
    // The receiving (paying) account: the bank account of the posting
    // accounts, else the cash account of the trade options (or none).
    const PartnerSide& p = m_side;
    // Three outcomes: no bank account and no fallback leaves the header without an account; no
    // bank account but a fallback takes the one of the trade options in the system currency; a
    // bank account is taken along with its currency.
    if (ListInt("CDS_GLAcct", p.bankAcct) <= 0 && !m_kind.cashAccountFallback) {
        ClearHeaderAccount();
    } else if (ListInt("CDS_GLAcct", p.bankAcct) <= 0) {
        SetHeaderAccount(ListInt(p.initList, p.initAcct), ListText(p.initList, p.initAcctCode),
                         ListText(p.initList, p.initAcctName), sysCur);
    } else {
        TakeListAccount(p.bankAcct, p.bankAcctCode, p.bankAcctName, p.bankAcctCurr);
        FollowAccountCurrency();
    }
    // Last, because taking the bank account may have changed the document's currency from the
    // system one set above.
    TakeCurrencyData();
}

// Refreshes the partner's balance when a document is opened, since it may have moved since the
// last save. This happens for status CG alone, and needs a partner, a balance field and a server
// connection; in any other case the row stays as it was loaded.
void TFinGatheringDM::EntryAfterOpen()
{
    ClientDataSet& e = cdsEntry;
    const PartnerSide& p = m_side;
    if (!HasRow(e) || Text(e, "DocStatus") != QLatin1String("CG") || !e.FindField(QLatin1String(p.docBalance)) ||
        IntOf(e, p.id) <= 0 || !QXDllExport::AppServer)
        return;
    e.Edit();
    e.FieldByName(QLatin1String(p.docBalance))
        .SetValue(QXDllExport::AppServer->Call(QLatin1String(p.balanceCall), {Variant(IntOf(e, p.id)), Variant(1)}));
    e.Post();
}

// Reloads what hangs on the current header after the base class has worked out the state: the
// partner's contacts and the fee rows. Without a header row the fees are opened with the key -1 in
// place of a document id. A kind without a fee provider leaves cdsExpns closed.
void TFinGatheringDM::UpdateStateCode()
{
    TAccEntryDM::UpdateStateCode();
    OpenLinkMen();
    if (!cdsExpns.ProviderName().isEmpty()) {
        cdsExpns.Close();
        EntryData::SetKeyCommand(cdsExpns, KeyField, HasRow(cdsEntry) ? IntOf(cdsEntry, "DocEntry") : -1);
        cdsExpns.Open();
    }
}

// ------------------------------------------------------------------ customer

void TFinGatheringDM::FillCustomer()
{
    ClientDataSet& e = cdsEntry;
    const ClientDataSet& c = cdsPublic;
    const PartnerSide& p = m_side;
    EnsureEdit(e);
    Copy(e, p.id, c, p.id);
    Copy(e, p.code, c, p.code);
    Copy(e, p.docName, c, p.name);
    Copy(e, p.shortName, c, p.shortName);
    Copy(e, "PayMethod", c, "PayMethod");
    Copy(e, "DocBank", c, "AccBank");
    Copy(e, "DocBankNo", c, "AccNo");
    SetIf(e, "JrnlMemo", Variant(m_kind.memoPrefix + Text(c, p.shortName) + m_kind.memoSuffix));
    // The customer's own accounts and currency, read before the contacts
    // replace cdsPublic's row.
    const int revenue = IntOf(c, p.ownAcct);
    const QString revenueCode = Text(c, p.ownAcctCode), revenueName = Text(c, p.ownAcctName),
                  revenueCurr = Text(c, p.ownAcctCurr), custCur = Text(c, "DocCur");
    OpenLinkMen();
    ChooseFirstContact();
    // The account set's bank account for a partner without an account of
    // its own; the currency follows an account with its own (both set
    // DocAcctID above 0).
    if (!Flag(e, "TempAcct")) {
        if (revenue < 1 && TakeListAccount(p.bankAcct, p.bankAcctCode, p.bankAcctName, p.bankAcctCurr)) {
            FollowAccountCurrency();
        } else if (revenue >= 1) {
            SetHeaderAccount(revenue, revenueCode, revenueName, revenueCurr);
            FollowAccountCurrency();
        }
    }
    PartnerCurrencyWhenFree(custCur);
    // Asked for after the partner's id has been copied into the header, because the call reads it
    // from there.
    if (e.FindField(QLatin1String(p.docBalance)) && QXDllExport::AppServer)
        e.FieldByName(QLatin1String(p.docBalance))
            .SetValue(QXDllExport::AppServer->Call(QLatin1String(p.balanceCall), {Variant(IntOf(e, p.id)), Variant(1)}));
}

// Reads one partner's balance for the lines. An empty answer is passed on as empty and not as
// zero. It uses the server connection without a check, so the caller has to test it first, as
// AppendPickedBill does.
Variant TFinGatheringDM::PartnerBalance(int partnerID) const
{
    // An exact decimal, so that the amount columns format it.
    const Variant balance = QXDllExport::AppServer->Call(QLatin1String(m_side.balanceCall), {Variant(partnerID), Variant(1)});
    return balance.IsEmpty() ? balance : Decimal::FromVariant(balance).ToVariant();
}

// Puts the partner's list row into cdsPublic, or leaves it without a row when the id is unknown;
// callers test HasRow afterwards. cdsPublic is shared by several look-ups, LineAccountFrom among
// them, so values needed later must be read before the next one.
void TFinGatheringDM::OpenPartner(int partnerID)
{
    EntryData::OpenLookup(cdsPublic, QLatin1String(m_side.lookupProvider),
                          QStringLiteral("WHERE %1=%2").arg(QLatin1String(m_side.id)).arg(partnerID));
}

// Empties the partner fields and gives the memo its default text back. The header's account and
// currency are left as they are.
void TFinGatheringDM::ClearCustomer()
{
    ClientDataSet& e = cdsEntry;
    for (const char* name : {m_side.id, m_side.code, m_side.docName, "LinkManID", "DocBank", "DocBankNo"})
        SetNull(e, name);
    SetIf(e, "JrnlMemo", Variant(m_kind.defaultMemo));
    // The partner's id is null by now, so this closes the old partner's contacts and opens no
    // others.
    OpenLinkMen();
}

// Reopens the contact list for the header's partner. Closing first means that a header without a
// partner ends with the list closed, not with the previous partner's contacts.
void TFinGatheringDM::OpenLinkMen()
{
    cdsLinkMan.Close();
    const int customer = HasRow(cdsEntry) ? IntOf(cdsEntry, m_side.id) : 0;
    if (customer != 0) {
        EntryData::SetKeyCommand(cdsLinkMan, QLatin1String(m_side.id), customer);
        cdsLinkMan.Open();
    }
    // A document that cannot be edited still gets its list, but its stored contact is not replaced
    // by the first one.
    if (!CanEditLines() || !cdsLinkMan.Active())
        return;
    TakeFirstContact();
}

// Shows the partner list and leaves the chosen partner in cdsPublic. The dialog is created once
// and kept, so its ckOpen box stays as it was last set unless allCustomers clears it. The result
// is true when the choice could also be read back, so FillCustomer can rely on a row.
bool TFinGatheringDM::PickCustomerRow(bool allCustomers)
{
    if (!m_customerPicker)
        m_customerPicker = m_side.makePicker(m_form);
    TSelPartnerForm& picker = *m_customerPicker;
    if (allCustomers && picker.ckOpen)
        picker.ckOpen->setChecked(false);
    if (picker.exec() != QDialog::Accepted || picker.KeyValue.IsEmpty())
        return false;
    OpenPartner(picker.KeyValue.ToInt());
    return HasRow(cdsPublic);
}

void TFinGatheringDM::PickCustomer()
{
    if (PickCustomerRow(false))
        FillCustomer();
}

// Resolves a typed text to one partner. True means that cdsPublic stands on it; false comes either
// with an error, when nothing matches, or without one, when the user left the list that several
// matches open.
bool TFinGatheringDM::FindTypedCustomer(const QString& text, Variant& value, QString& errorText, bool& error)
{
    const QString where = m_side.searchWhere(text);
    // Two rows are enough to tell one match from several without loading the rest. With 300
    // matches the count is 2, and the list opens with the same condition and the typed text.
    EntryData::OpenLookup(cdsPublic, QLatin1String(m_side.lookupProvider),
                          QStringLiteral("TOP 2 WHERE ") + where + QLatin1String(m_side.lookupOrder));
    if (cdsPublic.RecordCount() == 1)
        return true;
    if (cdsPublic.IsEmpty()) {
        errorText = QString::fromUtf8(m_side.codeError);
        error = true;
        return false;
    }
    if (!m_customerPicker)
        m_customerPicker = m_side.makePicker(m_form);
    TSelPartnerForm& picker = *m_customerPicker;
    if (picker.ckOpen)
        picker.ckOpen->setChecked(false);
    // The box and the condition are set together, so the list starts with the partners the typed
    // text already matched.
    picker.edValue->setText(text);
    picker.WhereText = where;
    if (picker.exec() == QDialog::Accepted && !picker.KeyValue.IsEmpty()) {
        OpenPartner(picker.KeyValue.ToInt());
        if (HasRow(cdsPublic))
            return true;
    }
    // Nothing was chosen: the typed text is dropped and the header's partner stays untouched.
    value = Variant::Null();
    return false;
}

// Handles the code typed in the header. An empty text clears the partner; any other is resolved by
// FindTypedCustomer before FillCustomer changes a field, so a failed search alters nothing in the
// header.
void TFinGatheringDM::CustCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    const QString text = Blank(value) ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        ClearCustomer();
        return;
    }
    if (!FindTypedCustomer(text, value, errorText, error))
        return;
    FillCustomer();
    // The search also accepts other texts than the exact code, so the editor gets the stored code
    // of the partner found.
    value = ValueOf(cdsEntry, m_side.code);
}

void TFinGatheringDM::LinkManChanged(int linkManID)
{
    // The list closed or -1 means there is no contact to take, for instance while the list is
    // being refilled.
    if (!cdsLinkMan.Active() || linkManID == -1)
        return;
    EnsureEdit(cdsEntry);
    TakeContact(linkManID);
}

// ------------------------------------------------------------------ sales office and salesperson

void TFinGatheringDM::SOCodeChanged(const QString& soCode, const QString& soName)
{
    const PartnerSide& p = m_side;
    // The staff list follows the office even when the document cannot be edited; the header
    // changes below are for editable documents. The office code itself is not written here, only
    // its name.
    EntryData::OpenLookup(cdsSp, QLatin1String(p.staffProvider),
                          QStringLiteral("WHERE ") + QLatin1String(p.office) + QStringLiteral(" = ") + Quoted(soCode));
    if (!CanEditLines())
        return;
    ClientDataSet& e = cdsEntry;
    SetNull(e, "DirectorID");
    SetNull(e, p.staffID);
    SetIf(e, p.officeName, Variant(soName));
    if (HasRow(cdsSp)) {
        cdsSp.First();
        Copy(e, p.staffID, cdsSp, p.listStaffID);
        Copy(e, p.staffCode, cdsSp, p.listStaffCode);
        Copy(e, p.staffName, cdsSp, p.listStaffName);
        CopySalesToLines();
    } else {
        for (const char* name : {p.staffID, p.staffCode, p.staffName})
            SetNull(e, name);
    }
}

void TFinGatheringDM::SalespersonChanged(int spID)
{
    if (!CanEditLines())
        return;
    ClientDataSet& e = cdsEntry;
    const PartnerSide& p = m_side;
    SetIf(e, p.staffID, Variant(spID));
    // Code and name come from the staff list that SOCodeChanged opened for the office.
    if (cdsSp.Active() && cdsSp.Locate(QLatin1String(p.listStaffID), Variant(spID))) {
        Copy(e, p.staffCode, cdsSp, p.listStaffCode);
        Copy(e, p.staffName, cdsSp, p.listStaffName);
    }
    CopySalesToLines();
}

// The line keeps its staff in EmpID, EmpCode and EmpName on both sides, while the header's names
// depend on the side: SpID goes to EmpID for a customer, BuyerID for a supplier. The office fields
// carry the same names in header and line.
void TFinGatheringDM::CopyStaff(ClientDataSet& line, const ClientDataSet& header) const
{
    const PartnerSide& p = m_side;
    Copy(line, p.office, header, p.office);
    Copy(line, p.officeName, header, p.officeName);
    Copy(line, "EmpID", header, p.staffID);
    Copy(line, "EmpCode", header, p.staffCode);
    Copy(line, "EmpName", header, p.staffName);
}

// Repeats the header's office and staff in each line, replacing what a line took over from its
// picked bill. The loop is bounded by m_lineCount as well as by the record count, because the data
// set can hold rows that are not counted as lines.
void TFinGatheringDM::CopySalesToLines()
{
    ClientDataSet& e = cdsEntry;
    ClientDataSet& l = cdsItem;
    const int row = l.RecNo();
    {
        const LineLoop loop(*this);
        for (int i = 1; i <= m_lineCount && i <= l.RecordCount(); ++i) {
            l.SetRecNo(i);
            l.Edit();
            CopyStaff(l, e);
            l.Post();
        }
    }
    // The cursor goes back after the inner block has ended the LineLoop guard, and only if the
    // remembered row number exists.
    if (row >= 1 && row <= l.RecordCount())
        l.SetRecNo(row);
}

// ------------------------------------------------------------------ currency, rate, received amount, fees

bool TFinGatheringDM::DocCurChanged(const QString& currCode)
{
    m_messageText.clear();
    if (!CanEditLines())
        return false;
    const double fixed = QXDllExport::GetCurrencyFixRate(currCode);
    if (fixed < 0 || (fixed == 0 && m_kind.refuseZeroFixedRate)) {
        // The shell warned already; the document keeps its currency and rate.
        m_messageText = QStringLiteral("币种") + currCode + QStringLiteral("没有定义汇率。");
        return false;
    }
    ClientDataSet& e = cdsEntry;
    const Decimal rate = fixed > 0 ? Decimal::FromDouble(fixed) : One();
    SetIf(e, "DocCur", Variant(currCode));
    Set(e, "DocRate", rate);
    // The currency's decimals and format must be in the header before DocRateChanged runs, since
    // that copies them to each line.
    TakeCurrencyRow(currCode);
    e.Post();
    e.Edit();
    const bool ok = DocRateChanged(Variant(rate.ToDouble()));
    RecalcHeaderTotals();
    return ok;
}

// Converts the document to a new rate with the document currency amounts held fixed: a received
// amount of 100.00 at 6.85 becomes 685.00 in local currency. Header amounts go first, then the
// lines with their sums, then the fee rows. A text that TypedRate does not accept changes nothing.
bool TFinGatheringDM::DocRateChanged(const Variant& rateValue)
{
    m_messageText.clear();
    if (!CanEditLines())
        return false;
    Decimal rate;
    if (!TypedRate(rateValue, rate))
        return false;
    ClientDataSet& e = cdsEntry;
    const int local = LocalDigits();
    Set(e, "DocRate", rate);
    // The amounts of the header alone at the new rate. The line sums are
    // built again from the re-rated lines: moving each line out and back
    // in over sums already re-rated would count its change twice.
    for (const auto& [to, from] :
         {std::pair{"DocTotal", "DocTotalFC"}, std::pair{"FeeSum", "FeeSumFC"}, std::pair{"TaxSum", "TaxSumFC"}})
        SetOrNull(e, to, (Value(e, from) * rate).Round(local));
    for (const char* name : {"NetTotal", "NetTotalFC", "DiscSum", "DiscSumFC"})
        SetNull(e, name);
    ClientDataSet& l = cdsItem;
    const int row = l.RecNo();
    {
        const LineLoop loop(*this);
        for (int i = 1; i <= m_lineCount && i <= l.RecordCount(); ++i) {
            l.SetRecNo(i);
            EnsureEdit(l);
            Copy(l, "ItCur", e, "DocCur");
            Set(l, "ExchRate", rate);
            Copy(l, "DeciDigit", e, "DeciDigit");
            Copy(l, "FormatStr", e, "FormatStr");
            // A bill in the document's currency is settled at the
            // document's rate: its rate follows, and its settlement in
            // local currency and its exchange gain with it. A bill in
            // another currency keeps its own rate.
            if (!Text(l, "BaseCur").isEmpty() && !ForeignLine(l))
                Set(l, "ItDocExchRate", rate);
            // Recalculated with the new rate in place, then added to the emptied sums. The false
            // leaves the margin to the single RecalcHeaderTotals after the loop.
            CalcLineAmounts();
            AddLineToTotals(false);
            l.Post();
        }
        RecalcHeaderTotals();
    }
    l.SetRecNo(row >= 1 && row <= m_lineCount ? row : 1);
    // The fee rows are converted on their own; the header's FeeSum and TaxSum were already
    // converted above and are not summed again from them.
    if (cdsExpns.Active()) {
        EntryData::ForEachRow(cdsExpns, [&] {
            cdsExpns.Edit();
            SetOrNull(cdsExpns, "LineTotal", (Value(cdsExpns, "LineTotalFC") * rate).Round(local));
            SetOrNull(cdsExpns, "TaxSum", (Value(cdsExpns, "TaxSumFC") * rate).Round(local));
            cdsExpns.Post();
        });
    }
    return true;
}

void TFinGatheringDM::FeeSumEntered(const Variant& amount)
{
    if (!CanEditLines())
        return;
    SetTypedAmount("FeeSumFC", "FeeSum", amount);
    RecalcHeaderTotals();
}

// Proposes the received amount that leaves no margin, if none has been entered yet. With lines of
// 1000 and fees of 10 it becomes 990, and 1000 - 10 - 990 = 0. The local amount comes from the
// local sums and not from the rate, so the local margin is zero as well.
void TFinGatheringDM::FillDocTotalFromNet()
{
    ClientDataSet& e = cdsEntry;
    if (!Value(e, "DocTotalFC").IsZero())
        return;
    EnsureEdit(e);
    Set(e, "DocTotalFC", Value(e, "NetTotalFC") - Value(e, "FeeSumFC"));
    Set(e, "DocTotal", Value(e, "NetTotal") - Value(e, "FeeSum"));
    RecalcHeaderTotals();
}

// Opens the fee dialog on the document's fee rows. It can be opened in any state, but outside
// state 1 it is read-only and its results are ignored.
void TFinGatheringDM::EditFees()
{
    if (!m_feeForm) {
        m_feeForm = TQXCustomForm::Create<TEntryFeeForm>(m_form);
        // The receipt spreads no fee over lines: no distribution method.
        if (m_feeForm->tvExpns) {
            for (int i = 0; i < m_feeForm->tvExpns->ColumnCount(); ++i) {
                if (m_feeForm->tvExpns->Columns(i)->FieldName() == QLatin1String("DistrbMthd"))
                    m_feeForm->tvExpns->Columns(i)->SetVisible(false);
            }
        }
    }
    TEntryFeeForm& form = *m_feeForm;
    ClientDataSet& e = cdsEntry;
    form.SetDocument(cdsExpns, e, QStringLiteral("P"));
    const bool draft = m_stateCode == 1;
    form.SetReadOnly(!draft);
    if (form.exec() != QDialog::Accepted || !draft)
        return;
    EnsureEdit(e);
    Set(e, "FeeSumFC", form.FeeSumFC);
    Set(e, "FeeSum", form.FeeSum);
    // The dialog returns the whole fee sum but only the change of the tax, so the fee replaces the
    // header's value while the tax is added to it.
    Set(e, "TaxSumFC", Value(e, "TaxSumFC") + form.TaxChangeFC);
    Set(e, "TaxSum", Value(e, "TaxSum") + form.TaxChange);
    RecalcHeaderTotals();
}

// ------------------------------------------------------------------ the case of a line

int TFinGatheringDM::CaseOf(const QString& caseText)
{
    static const std::pair<const char*, int> cases[] = {
        {"应收款", 11}, {"预收款", 12}, {"应付款", 11}, {"预付款", 12}, {"其他费用", 21}, {"手续费", 22}, {"利息", 23}};
    for (const auto& [text, code] : cases) {
        if (caseText == QString::fromUtf8(text))
            return code;
    }
    return 11;
}

// Writes the line's default explanation from the partner's name, the short name first. On a
// refund, case 12 gives 退, the name and 预收款. The cases 21 to 23 keep the text they have. The
// partner and ItCase must be in the line before this is called.
void TFinGatheringDM::DefaultItExplanation()
{
    ClientDataSet& l = cdsItem;
    QString name = Text(l, m_side.shortName);
    if (name.isEmpty())
        name = Text(l, m_side.name);
    switch (IntOf(l, "ItCase")) {
    case 11: SetIf(l, "ItExplanation", Variant(m_kind.case11Prefix + name + m_kind.case11Suffix)); break;
    case 12: SetIf(l, "ItExplanation", Variant(m_kind.case12Prefix + name + m_kind.case12Suffix)); break;
    default: break;
    }
}

// Puts an account into the line by its id. An id of 0 or less, or one that is not found, keeps the
// line's account. ACItemFormat comes along because Validate looks in it for the partner's check
// item. The look-up replaces cdsPublic's row.
void TFinGatheringDM::LineAccountFrom(int acctID)
{
    if (acctID <= 0)
        return;
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListAccounting"), QStringLiteral("WHERE AcctID = %1").arg(acctID));
    if (!HasRow(cdsPublic))
        return;
    ClientDataSet& l = cdsItem;
    Copy(l, "ItAcctID", cdsPublic, "AcctID");
    Copy(l, "ItAcctCode", cdsPublic, "AcctCode");
    Copy(l, "ItAcctDesc", cdsPublic, "FullName");
    Copy(l, "ACItemFormat", cdsPublic, "ACItemFormat");
}

void TFinGatheringDM::AdvanceAccountToLine()
{
    LineAccountFrom(ListInt("CDS_GLAcct", m_side.advanceAcct));
}

// Starts a line afresh for the chosen case: the old amounts leave the header, the row is cleared
// and then filled with the header's currency, partner and staff and the case's account. The line
// proposes the amount the header still lacks.
void TFinGatheringDM::ItCaseEntered(const QString& caseText)
{
    if (!CanEditLines())
        return;
    const QXDllExport::WaitScope wait;
    const int code = CaseCode(caseText);
    ClientDataSet& l = cdsItem;
    ClientDataSet& e = cdsEntry;
    // The first case given to a line turns the blank row into a counted one; a line that already
    // has a case is just refilled.
    if (!caseText.isEmpty() && IntOf(l, "ItCase") <= 0)
        TAccEntryDM::CommitNewLine();
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    // Before ClearLine, which would lose the amounts to subtract. It also refreshes the margin, so
    // the value read below no longer contains this line.
    RemoveLineFromTotals(true);
    ClearLine();
    EnsureEdit(l);
    SetIf(l, "ItCase", Variant(code));
    SetIf(l, "ItStatus", Variant(QStringLiteral("0")));
    HeaderCurrencyToLine();
    if (MarginTaken(Value(e, "PayMargin"))) {
        // The margin is negative while the lines cover less than was received. With 1000 received,
        // no fee and no other line it is 0 - 0 - 1000 = -1000, so the line gets 1000 and the
        // margin becomes 0 once the line is added.
        Set(l, "ItTotal", -Value(e, "PayMargin"));
        Set(l, "ItTotalFC", -Value(e, "PayMarginFC"));
    }
    CopyStaff(l, e);
    const PartnerSide& p = m_side;
    // Without a partner in the header the line starts without one, and Validate asks for it later.
    if (IntOf(e, p.id) > 0) {
        Copy(l, p.id, e, p.id);
        Copy(l, p.code, e, p.code);
        Copy(l, p.shortName, e, p.shortName);
        Copy(l, p.name, e, p.docName);
        Copy(l, p.lineBalance, e, p.docBalance);
        if (LineTakesBank()) {
            Copy(l, "ItBank", e, "DocBank");
            Copy(l, "ItBankNo", e, "DocBankNo");
        }
    }
    AccountOfCase(code);
    DefaultItExplanation();
    CalcLineAmounts();
    AddLineToTotals(true);
    // Adding to the totals ends with the line ready for further typing, so the user can go on in
    // the same row.
    EnsureEdit(l);
}

// Chooses the default account for a case. Case 11 takes the partner's DealAcct fields, or the one
// of the trade options when the header has no partner; case 12 takes the advance account. The
// other cases get no account here. With a partner, cdsPublic is moved to that partner's row.
void TFinGatheringDM::AccountOfCase(int lineCase)
{
    ClientDataSet& l = cdsItem;
    const int partner = IntOf(cdsEntry, m_side.id);
    if (lineCase == 11 && partner > 0) {
        // The header partner's own account, else the trade options'.
        OpenPartner(partner);
        if (HasRow(cdsPublic)) {
            Copy(l, "ItAcctID", cdsPublic, "DealAcctID");
            Copy(l, "ItAcctCode", cdsPublic, "DealAcctCode");
            Copy(l, "ItAcctDesc", cdsPublic, "DealAcctName");
            Copy(l, "ACItemFormat", cdsPublic, "DealAcctFormat");
        }
    } else if (lineCase == 11) {
        LineAccountFrom(ListInt(m_side.initList, "DealAcctID"));
    } else if (lineCase == 12) {
        AdvanceAccountToLine();
    }
}

// ------------------------------------------------------------------ open bills

void TFinGatheringDM::PickOpenBills()
{
    if (!m_billPicker) {
        m_billPicker = m_side.makeBillPicker(m_form);
        m_billPicker->cdsData->SetProviderName(m_kind.pickerProvider);
        m_billPicker->lbTitle->setText(m_kind.pickerTitle);
    }
    TSelForSettleItForm& picker = *m_billPicker;
    picker.SetFixedWhere(m_kind.pickerWhere);
    const PartnerSide& p = m_side;
    const int customer = HasRow(cdsEntry) ? IntOf(cdsEntry, p.id) : 0;
    if (customer >= 1) {
        // The bills of the partner (and, where partners have parents, of
        // the partners whose parent it is: "P<id> = n", which for an id of
        // 1 or more is "ISNULL(P<id>,0) = n" in a form both backends take
        // the parent's index for).
        const QString id = QLatin1String(p.id);
        // For partner 7 the supplier side gives (SupplierID = 7 OR PSupplierID = 7) and the
        // customer side (CustomerID = 7). The parentheses keep the OR together when this is joined
        // to the fixed condition.
        picker.ExtraWhereText = p.parentCondition
                                    ? QStringLiteral("(%1 = %2 OR P%1 = %2)").arg(id).arg(customer)
                                    : QStringLiteral("(%1 = %2)").arg(id).arg(customer);
        picker.edValue->setText(Text(cdsEntry, p.docName));
    } else {
        picker.ExtraWhereText.clear();
        picker.edValue->clear();
    }
    if (picker.exec() != QDialog::Accepted)
        return;
    // Lives for one pick, so that several bills of one partner cost a single server call, while
    // the next pick reads fresh balances.
    std::map<int, Variant> balances;
    TakePicked(picker, [this, &balances](ClientDataSet& bill) { AppendPickedBill(bill, balances); },
               QString::fromUtf8(m_side.noBillsText));
}

// The shared frame around a pick: it trims the blank rows, calls append for each selected bill and
// then brings totals, view and cursor up to date once. The way a bill becomes a line is left to
// append, which finds the bill as the current row of the picker's list.
void TFinGatheringDM::TakePicked(TSelForSettleItForm& picker, const std::function<void(ClientDataSet&)>& append,
                                 const QString& noLinesText)
{
    ClientDataSet& l = cdsItem;
    const int row = l.RecNo();
    {
        const LineLoop loop(*this);
        // Must come before the first append, so that new lines follow the last real one instead of
        // blank rows.
        TrimItemRows();
        ClientDataSet& bills = *picker.cdsData;
        for (const Variant& id : picker.tvData->SelectedValues(QStringLiteral("RowID"))) {
            if (bills.Locate(QStringLiteral("RowID"), id))
                append(bills);
        }
        if (l.State() != platform::dsBrowse)
            l.Post();
        if (m_lineCount > 0)
            l.First();
        // The appended lines entered the sums without touching the margin, so it is worked out
        // here once for the whole pick.
        RecalcHeaderTotals();
        RefreshItemView();
        if (row >= 1 && row <= m_lineCount)
            l.SetRecNo(row);
    }
    // The two shell buttons follow the current line: each is enabled when that line has a target
    // or a base document.
    if (QXDllExport::ShellIntf && m_lineCount > 0) {
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbTarget"), IntOf(l, "TargetEntry") > 0, true);
        QXDllExport::ShellIntf->SetActionState(QStringLiteral("sbBase"), IntOf(l, "BaseEntry") > 0, true);
    }
    // This tests the document's lines after the pick, so the message appears when the document has
    // none at all.
    if (m_lineCount == 0) {
        QApplication::beep();
        QXUtils::ShowInformation(noLinesText);
    }
}

// Builds one line from a picked bill, in an order later steps depend on: the bill's fields and the
// header currency, then partner and rates, then the account, the amount and the totals. The line
// proposes to settle the bill's whole open balance.
void TFinGatheringDM::AppendPickedBill(ClientDataSet& bill, std::map<int, Variant>& balances)
{
    ClientDataSet& l = cdsItem;
    ClientDataSet& e = cdsEntry;
    AppendPickedLine();
    const int baseType = IntOf(bill, "BaseType");
    SetIf(l, "ItCase", Variant(LimitedType(baseType) ? 11 : 12));
    PickedBillToLine(bill);
    Copy(l, "BaseTotal", bill, "DocTotal");
    Copy(l, "BaseTotalFC", bill, "DocTotalFC");
    Copy(l, "BaseBalance", bill, "DocBalance");
    Copy(l, "BaseBalanceFC", bill, "DocBalanceFC");
    // For a type that is not limited, which became case 12 above, the bill is also recorded as the
    // line's order.
    if (!LimitedType(baseType)) {
        Copy(l, "ItOrdDate", bill, "DocDate");
        Copy(l, "ItOrdNum", bill, "RefNum");
    }
    const PartnerSide& p = m_side;
    PickedPartnerToLine(bill, p);
    // The line partner's balance: the header's for the header's partner,
    // else read once per partner of the pick.
    if (const int partner = IntOf(l, p.id); partner > 0 && l.FindField(QLatin1String(p.lineBalance))) {
        if (partner == IntOf(e, p.id) && e.FindField(QLatin1String(p.docBalance)))
            Copy(l, p.lineBalance, e, p.docBalance);
        else if (QXDllExport::AppServer) {
            auto known = balances.find(partner);
            if (known == balances.end())
                known = balances.emplace(partner, PartnerBalance(partner)).first;
            l.FieldByName(QLatin1String(p.lineBalance)).SetValue(known->second);
        }
    }
    PickedDetailsToLine(bill);
    // A limited bill is settled against the account it was booked on, the others against the
    // advance account.
    const int acct = LimitedType(baseType) ? IntOf(bill, "DocAcctID") : ListInt("CDS_GLAcct", p.advanceAcct);
    // The account look-up moves cdsPublic, not the picker's list.
    LineAccountFrom(acct);
    const Decimal balance = Value(l, "BaseBalanceFC");
    // The balance in the document's currency. An open balance of 100 at a bill rate of 7 in a
    // document at 3.5 gives 100 * 7 / 3.5 = 200; in the same currency it stays 100.
    // CalcLineAmounts does the rounding.
    Set(l, "ItTotalFC", ForeignLine(l) ? Div(balance * Value(l, "ItDocExchRate"), RateOf(l, "ExchRate")) : balance);
    DefaultItExplanation();
    CalcLineAmounts();
    AddLineToTotals(false);
    l.Post();
    // Raised last, because AppendPickedLine numbers the new line from the count before it.
    ++m_lineCount;
}

// Adds an empty line with its keys. DocIt continues from the highest in use and not from the
// count, since removed lines can leave gaps: with DocIt 1, 2 and 5 the new line gets DocIt 6 but
// ItNum 4. This avoids giving two lines the same DocIt.
void TFinGatheringDM::AppendPickedLine()
{
    ClientDataSet& l = cdsItem;
    int docIt = 0;
    for (int i = 1; i <= l.RecordCount(); ++i) {
        l.SetRecNo(i);
        docIt = std::max(docIt, IntOf(l, "DocIt"));
    }
    l.Last();
    l.Append();
    Copy(l, "DocEntry", cdsEntry, "DocEntry");
    SetIf(l, "DocIt", Variant(docIt + 1));
    SetIf(l, "ItNum", Variant(m_lineCount + 1));
}

void TFinGatheringDM::PickedBillToLine(const ClientDataSet& bill)
{
    ClientDataSet& l = cdsItem;
    SetIf(l, "ItStatus", Variant(QStringLiteral("0")));
    Copy(l, "ItDocDate", bill, "DocDate");
    Copy(l, "ItTaxDate", bill, "TaxDate");
    Copy(l, "ItFixDate", bill, "FixDate");
    Copy(l, "BaseEntry", bill, "BaseEntry");
    Copy(l, "BaseType", bill, "BaseType");
    Copy(l, "BaseIt", bill, "BaseIt");
    // The voucher line's reference and the release of an order read the
    // Trns pair; it names the same bill.
    Copy(l, "TrnsObjType", bill, "BaseType");
    Copy(l, "TrnsEntry", bill, "BaseEntry");
    Copy(l, "BaseRef", bill, "RefNum");
    Copy(l, "BaseCur", bill, "DocCur");
    // The rate the bill was booked at. It is the reference for BaseGain and for the local amount
    // of a discount, and stays apart from ItDocExchRate, the rate the bill is settled at.
    Copy(l, "BaseExchRate", bill, "DocRate");
    // Needed before PickedDetailsToLine, which takes the line's ExchRate as the settlement rate of
    // a bill in the document's currency.
    HeaderCurrencyToLine();
}

// Takes partner, office and staff from the bill and not from the header, since a pick may cover
// several partners. The side is a parameter, so it need not be the module's own. No short name is
// copied, which makes DefaultItExplanation fall back to the full name.
void TFinGatheringDM::PickedPartnerToLine(const ClientDataSet& bill, const PartnerSide& p)
{
    ClientDataSet& l = cdsItem;
    Copy(l, p.office, bill, p.office);
    Copy(l, p.officeName, bill, p.officeName);
    Copy(l, "EmpID", bill, p.billStaffID);
    Copy(l, "EmpCode", bill, p.billStaffCode);
    Copy(l, "EmpName", bill, p.billStaffName);
    Copy(l, p.id, bill, p.id);
    Copy(l, p.code, bill, p.code);
    Copy(l, p.name, bill, p.name);
}

void TFinGatheringDM::PickedDetailsToLine(const ClientDataSet& bill)
{
    ClientDataSet& l = cdsItem;
    Copy(l, "ItBank", bill, "AccBank");
    Copy(l, "ItBankNo", bill, "AccNo");
    // The bill's own format and decimals, kept next to the document's FormatStr and DeciDigit,
    // because one line shows amounts in both currencies.
    Copy(l, "BFormatStr", bill, "FormatStr");
    Copy(l, "BDeciDigit", bill, "DeciDigit");
    Copy(l, "Project", bill, "Project");
    Set(l, "ItDocExchRate", ForeignLine(l) ? Value(bill, "DocRate") : Value(l, "ExchRate"));
}

// Sets each line with a bill to its full open balance and rebuilds the header's sums from nothing.
// Advances (case 12) take part if includeAdvances is set; otherwise their amounts are emptied. A
// line without a bill currency keeps its amount and is still counted.
void TFinGatheringDM::SettleOpenBalances(bool includeAdvances)
{
    ClientDataSet& e = cdsEntry;
    ClientDataSet& l = cdsItem;
    EnsureEdit(e);
    const int row = l.RecNo();
    {
        const LineLoop loop(*this);
        for (const char* name : {"NetTotal", "NetTotalFC", "DiscSum", "DiscSumFC"})
            SetNull(e, name);
        const Decimal docRate = RateOf(e, "DocRate");
        const int local = LocalDigits();
        for (int i = 1; i <= m_lineCount && i <= l.RecordCount(); ++i) {
            l.SetRecNo(i);
            EnsureEdit(l);
            const bool advance = IntOf(l, "ItCase") == 12;
            if (includeAdvances || !advance) {
                const QString baseCur = Text(l, "BaseCur");
                if (!baseCur.isEmpty()) {
                    // The open balance less the discount taken on the line.
                    const Decimal open = Value(l, "BaseBalanceFC") - Value(l, "DiscSumFC");
                    const Decimal docRateOfBill = Value(l, "ItDocExchRate");
                    if (ForeignLine(l)) {
                        SetOrNull(l, "ItTotalFC", Div(open * docRateOfBill, docRate).Round(LineDigits(l)));
                        SetOrNull(l, "ItTotal", (open * docRateOfBill).Round(local));
                    } else {
                        SetOrNull(l, "ItTotalFC", open.Round(LineDigits(l)));
                        SetOrNull(l, "ItTotal", (docRate * open).Round(local));
                    }
                    SetOrNull(l, "ItDocTotalFC", open);
                    const Decimal docTotal = (docRateOfBill * open).Round(local);
                    SetOrNull(l, "ItDocTotal", docTotal);
                    SetOrNull(l, "BaseGain", (docTotal - Value(l, "BaseExchRate") * open).Round(local));
                }
            } else {
                for (const char* name : {"ItTotal", "ItTotalFC", "ItDocTotalFC", "ItDocTotal", "BaseGain"})
                    SetNull(l, name);
            }
            // Runs for each line, changed or not, because the sums were emptied before the loop.
            AddLineToTotals(false);
            l.Post();
        }
        l.SetRecNo(row >= 1 && row <= m_lineCount ? row : 1);
        RecalcHeaderTotals();
    }
}

// ------------------------------------------------------------------ line and header arithmetic

void TFinGatheringDM::CalcLineAmounts()
{
    ClientDataSet& l = cdsItem;
    if (!l.Active() || l.IsEmpty())
        return;
    EnsureEdit(l);
    // No bill: the bill's fields are emptied, and with BaseCur empty the settlement block at the
    // end is skipped.
    if (IntOf(l, "BaseType") == 0) {
        for (const char* name : {"BaseTotal", "BaseTotalFC", "BaseBalance", "BaseBalanceFC", "BaseExchRate", "BaseGain", "BaseCur"})
            SetNull(l, name);
    }
    if (Value(l, "DiscPrcnt").IsZero()) {
        for (const char* name : {"DiscPrcnt", "DiscSum", "DiscSumFC", "DiscDocSumFC"})
            SetNull(l, name);
    }
    // A line without an amount keeps no derived figures either, so nothing stale can enter the
    // totals.
    if (Value(l, "ItTotalFC").IsZero()) {
        for (const char* name : {"ItTotal", "ItTotalFC", "DiscPrcnt", "DiscSum", "DiscSumFC", "DiscDocSumFC", "BaseGain",
                                 "ItDocTotalFC", "ItDocTotal"})
            SetNull(l, name);
        return;
    }
    const int local = LocalDigits();
    const Decimal r = Value(l, "ExchRate");
    const Decimal totalFC = Value(l, "ItTotalFC").Round(LineDigits(l));
    SetOrNull(l, "ItTotalFC", totalFC);
    SetOrNull(l, "ItTotal", (totalFC * r).Round(local));
    const QString baseCur = Text(l, "BaseCur");
    if (!baseCur.isEmpty()) {
        const Decimal billRate = Value(l, "ItDocExchRate");
        // The same value in the bill's currency. 200 at a document rate of 3.5 with a bill rate of
        // 7 gives 100, or 700 in local currency. Had the bill been booked at 6.8, the exchange
        // gain would be 700 - 680 = 20.
        const Decimal docTotalFC =
            (ForeignLine(l) ? Div(r * totalFC, billRate) : totalFC).Round(BillDigits(l));
        const Decimal docTotal = (billRate * docTotalFC).Round(local);
        SetOrNull(l, "ItDocTotalFC", docTotalFC);
        SetOrNull(l, "ItDocTotal", docTotal);
        SetOrNull(l, "BaseGain", (docTotal - Value(l, "BaseExchRate") * docTotalFC).Round(local));
    }
}

// Adds the current line to the header's sums. An edit must call RemoveLineFromTotals while the old
// values are still in the line, change it, and then call this. Loops pass margin as false and
// recalculate once at the end.
void TFinGatheringDM::AddLineToTotals(bool margin)
{
    ClientDataSet& e = cdsEntry;
    const ClientDataSet& l = cdsItem;
    if (!HasRow(e) || !l.Active() || l.IsEmpty())
        return;
    EnsureEdit(e);
    const int local = LocalDigits();
    SetOrNull(e, "DiscSum", (Value(e, "DiscSum") + Value(l, "DiscSum")).Round(local));
    // The header's discount is held in the document's currency, so it is converted from the local
    // amount: 70 at a rate of 3.5 adds 20. The line's own DiscSumFC is in the bill's currency and
    // could not be summed across bills.
    SetOrNull(e, "DiscSumFC", (Value(e, "DiscSumFC") + Div(Value(l, "DiscSum"), RateOf(e, "DocRate"))).Round(DocDigits(e)));
    SetOrNull(e, "NetTotal", (Value(e, "NetTotal") + Value(l, "ItTotal")).Round(local));
    SetOrNull(e, "NetTotalFC", Value(e, "NetTotalFC") + Value(l, "ItTotalFC"));
    if (margin)
        RecalcHeaderTotals();
}

// The mirror of AddLineToTotals. It subtracts what was added as long as neither the line nor
// DocRate changed in between; DocRateChanged therefore empties the sums and builds them again
// instead of using this.
void TFinGatheringDM::RemoveLineFromTotals(bool margin)
{
    ClientDataSet& e = cdsEntry;
    const ClientDataSet& l = cdsItem;
    if (!HasRow(e) || !l.Active() || l.IsEmpty())
        return;
    EnsureEdit(e);
    const int local = LocalDigits();
    SetOrNull(e, "DiscSum", (Value(e, "DiscSum") - Value(l, "DiscSum")).Round(local));
    SetOrNull(e, "DiscSumFC", (Value(e, "DiscSumFC") - Div(Value(l, "DiscSum"), RateOf(e, "DocRate"))).Round(DocDigits(e)));
    SetOrNull(e, "NetTotal", (Value(e, "NetTotal") - Value(l, "ItTotal")).Round(local));
    SetOrNull(e, "NetTotalFC", Value(e, "NetTotalFC") - Value(l, "ItTotalFC"));
    if (margin)
        RecalcHeaderTotals();
}

// Brings the header into a consistent state after a change of its sums. When an amount is zero in
// the document's currency its local partner is emptied too, so no rounding remainder stays behind.
void TFinGatheringDM::RecalcHeaderTotals()
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e))
        return;
    EnsureEdit(e);
    for (const auto& [fc, localName] : {std::pair{"NetTotalFC", "NetTotal"}, std::pair{"DocTotalFC", "DocTotal"},
                                        std::pair{"FeeSumFC", "FeeSum"}, std::pair{"TaxSumFC", "TaxSum"}}) {
        if (Value(e, fc).IsZero()) {
            SetNull(e, fc);
            SetNull(e, localName);
        }
    }
    // What the lines settle, less the fees and the amount received: 1000 - 10 - 990 gives 0. Both
    // currencies are worked out from their own sums, not converted from each other.
    Set(e, "PayMargin", (Value(e, "NetTotal") - Value(e, "FeeSum") - Value(e, "DocTotal")).Round(LocalDigits()));
    Set(e, "PayMarginFC", (Value(e, "NetTotalFC") - Value(e, "FeeSumFC") - Value(e, "DocTotalFC")).Round(DocDigits(e)));
}

void TFinGatheringDM::LinesCleared()
{
    RecalcHeaderTotals();
}

// ------------------------------------------------------------------ amount cells

Decimal TFinGatheringDM::OpenAmount() const
{
    const ClientDataSet& l = cdsItem;
    const Decimal open = Value(l, "BaseBalanceFC") - Value(l, "DiscDocSumFC");
    if (!ForeignLine(l))
        return open;
    return Div(Value(l, "ItDocExchRate") * open, RateOf(l, "ExchRate")).Round(LineDigits(l));
}

// The common path of the four amount cells: check, convert the typed value to ItTotalFC, test the
// limit, then recalculate line and totals. Refusals return before the line or the header is
// changed.
void TFinGatheringDM::AmountEntered(AmountCell cell, Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& l = cdsItem;
    const bool blank = Blank(value);
    const Decimal v = Typed(value);
    const bool zeroBalance = Value(l, "BaseBalanceFC").IsZero();
    if (cell == AmountCell::ItDocTotalFC && zeroBalance && !blank) {
        errorText = QStringLiteral("基础凭证余额大于零时才可以输入基础凭证结算金额。");
        error = true;
        return;
    }
    if (cell == AmountCell::ItDocTotal && zeroBalance && !blank) {
        errorText = QStringLiteral("基础凭证余额大于零时才可以输入基础凭证结算金额(本币)。");
        error = true;
        return;
    }
    const Decimal rate = RateOf(l, "ExchRate");
    Decimal c = v;
    // Local amounts are divided by the document's rate: 685 at 6.85 gives 100. A bill currency
    // amount of 100 at 7 in a document at 3.5 gives 200; in the document's own currency it is
    // taken as it is.
    switch (cell) {
    case AmountCell::ItTotalFC: break;
    case AmountCell::ItTotal:
    case AmountCell::ItDocTotal: c = Div(v, rate); break;
    case AmountCell::ItDocTotalFC:
        if (ForeignLine(l))
            c = Div(Value(l, "ItDocExchRate") * v, rate);
        break;
    }
    // A converted amount is rounded before the comparison, as the limit is for a foreign bill, so
    // the tail of a division does not refuse a line that settles its bill exactly.
    const Decimal tested = cell == AmountCell::ItTotalFC ? c : c.Round(LineDigits(l));
    if (LimitedType(IntOf(l, "BaseType")) && tested > OpenAmount()) {
        errorText = QStringLiteral("本次付款金额不能大于基础凭证结欠金额！");
        error = true;
        return;
    }
    RemoveLineFromTotals(true);
    EnsureEdit(l);
    Set(l, "ItTotalFC", c);
    CalcLineAmounts();
    AddLineToTotals(true);
    if (!blank) {
        // Indexed by the cell, so the order must match the AmountCell values. The cell gets back
        // the recalculated field, which can differ from the typed text by rounding.
        static const char* const returned[] = {"ItTotalFC", "ItTotal", "ItDocTotalFC", "ItDocTotal"};
        value = ValueOf(l, returned[static_cast<int>(cell)]);
    }
}

void TFinGatheringDM::ItTotalFCEntered(Variant& value, QString& errorText, bool& error)
{
    AmountEntered(AmountCell::ItTotalFC, value, errorText, error);
}

void TFinGatheringDM::ItTotalChanged(Variant& value, QString& errorText, bool& error)
{
    AmountEntered(AmountCell::ItTotal, value, errorText, error);
}

void TFinGatheringDM::ItDocTotalFCEntered(Variant& value, QString& errorText, bool& error)
{
    AmountEntered(AmountCell::ItDocTotalFC, value, errorText, error);
}

void TFinGatheringDM::ItDocTotalEntered(Variant& value, QString& errorText, bool& error)
{
    AmountEntered(AmountCell::ItDocTotal, value, errorText, error);
}

// Changes the rate the bill is settled at. ItTotalFC stays and the bill's side moves: 200 at a
// document rate of 3.5 settles 100 at a bill rate of 7, but 140 at a rate of 5.
void TFinGatheringDM::ItDocExchRateEntered(Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& l = cdsItem;
    if (Value(l, "BaseBalanceFC").IsZero() && !Blank(value)) {
        errorText = QStringLiteral("基础凭证余额大于零时才可以输入基础凭证当前汇率。");
        error = true;
        return;
    }
    Decimal v = Typed(value);
    // A bill in the system currency has the rate 1 whatever is typed, and a rate of zero or less
    // also becomes 1, as CalcLineAmounts divides by it for a foreign bill.
    if (v <= Decimal() || Text(l, "BaseCur") == QXDllExport::SysValues.SysCur)
        v = One();
    RemoveLineFromTotals(true);
    EnsureEdit(l);
    Set(l, "ItDocExchRate", v);
    CalcLineAmounts();
    AddLineToTotals(true);
    value = Variant(v.ToDouble());
}

// The common path of the three discount cells. Each turns its value into f, the share of the open
// balance, and the rest works from f. On a balance of 1000 booked at 6.9, typing 5 percent, 50 in
// the bill's currency or 345 in local currency gives f = 0.05 each time.
void TFinGatheringDM::DiscountEntered(DiscountCell cell, Variant& value, QString& errorText, bool& error)
{
    ClientDataSet& l = cdsItem;
    const bool blank = Blank(value);
    const Decimal balanceFC = Value(l, "BaseBalanceFC");
    if (balanceFC.IsZero() && !blank) {
        static const char* const texts[] = {"基础凭证余额大于零时才可以输入折扣率。", "基础凭证余额大于零时才可以输入折扣金额。",
                                            "基础凭证余额大于零时才可以输入折扣金额(本币)。"};
        errorText = QString::fromUtf8(texts[static_cast<int>(cell)]);
        error = true;
        return;
    }
    if (!CanEditLines())
        return;
    const Decimal v = Typed(value);
    const Decimal billRate = Value(l, "BaseExchRate");
    Decimal f;
    switch (cell) {
    case DiscountCell::Percent:
        if (v > Hundred()) {
            errorText = QStringLiteral("行最大折扣率不可大于100%！");
            error = true;
            return;
        }
        if (IntOf(l, "BaseType") == 0 && Value(l, "BaseBalance").IsZero() && !blank) {
            errorText = QStringLiteral("行折扣率处理要求基础凭证余额不等于零！");
            error = true;
            return;
        }
        f = Div(v, Hundred());
        break;
    case DiscountCell::AmountFC:
        if (v > balanceFC) {
            errorText = QStringLiteral("行最大折扣额不可大于基础凭证余额。");
            error = true;
            return;
        }
        f = Div(v, balanceFC);
        break;
    case DiscountCell::Amount:
        // The local discount against the open balance at the bill's rate,
        // rounded to the local currency.
        if (v > (billRate * balanceFC).Round(LocalDigits())) {
            errorText = QStringLiteral("行最大折扣额不可大于基础凭证余额。");
            error = true;
            return;
        }
        f = Div(v, billRate * balanceFC);
        break;
    }
    RemoveLineFromTotals(true);
    EnsureEdit(l);
    const int percent = QXDllExport::SysDecimal.Percent;
    // A typed percentage is kept as typed; one derived from an amount is rounded for display. The
    // amounts below use the unrounded f, so 100 off 300 stays 100 although the stored percentage
    // is a rounded 33.33….
    Set(l, "DiscPrcnt", cell == DiscountCell::Percent ? v : (Hundred() * f).Round(percent));
    if (!f.IsZero()) {
        // Every cell rounds the bill amount to the bill's decimals and the
        // local one to the local currency's: the sums stay exact to the fen.
        const Decimal discFC = (f * balanceFC).Round(BillDigits(l));
        // At the rate the bill was booked at, and from the rounded discount, so the two stored
        // amounts agree with each other: 50 * 6.9 = 345.
        const Decimal disc = (billRate * discFC).Round(LocalDigits());
        Set(l, "DiscSumFC", discFC);
        Set(l, "DiscSum", disc);
        // What remains is proposed as the line's settlement: 1000 - 50 = 950, converted when the
        // bill is in another currency.
        const Decimal rest = balanceFC - discFC;
        Set(l, "ItTotalFC", ForeignLine(l) ? Div(rest * Value(l, "ItDocExchRate"), RateOf(l, "ExchRate")) : rest);
    } else {
        for (const char* name : {"DiscSum", "DiscSumFC", "ItTotal", "ItTotalFC"})
            SetNull(l, name);
    }
    CalcLineAmounts();
    AddLineToTotals(true);
    if (!blank) {
        // Indexed by the cell, so the order must match the DiscountCell values.
        static const char* const returned[] = {"DiscPrcnt", "DiscSumFC", "DiscSum"};
        value = ValueOf(l, returned[static_cast<int>(cell)]);
    }
}

void TFinGatheringDM::DiscPrcntEntered(Variant& value, QString& errorText, bool& error)
{
    DiscountEntered(DiscountCell::Percent, value, errorText, error);
}

void TFinGatheringDM::DiscSumFCEntered(Variant& value, QString& errorText, bool& error)
{
    DiscountEntered(DiscountCell::AmountFC, value, errorText, error);
}

void TFinGatheringDM::DiscSumEntered(Variant& value, QString& errorText, bool& error)
{
    DiscountEntered(DiscountCell::Amount, value, errorText, error);
}

// ------------------------------------------------------------------ checks, save and posting

bool TFinGatheringDM::Validate()
{
    m_messageText.clear();
    ClientDataSet& e = cdsEntry;
    ClientDataSet& l = cdsItem;
    if (IntOf(e, "JrnlID") > 0)
        return true;
    const QString word = m_kind.lineWord;
    const int row = l.RecNo();
    QString failure;
    for (int i = 1; i <= m_lineCount && i <= l.RecordCount() && failure.isEmpty(); ++i) {
        l.SetRecNo(i);
        const Decimal a = Value(l, "ItTotalFC");
        // Tested again although AmountEntered checks typed amounts, because a line's amount can
        // also come from the margin, a pick or a new rate.
        if (LimitedType(IntOf(l, "BaseType")) && a > OpenAmount())
            failure = QStringLiteral("第") + Text(l, "ItNum") + m_kind.overSettledText;
        else if (IntOf(l, "ItCase") <= 0)
            failure = QStringLiteral("必须指定") + word + QStringLiteral("行的款项类别。");
        else if (IntOf(l, m_side.id) == 0)
            failure = QStringLiteral("必须指定") + word + QStringLiteral("行的") + QString::fromUtf8(m_side.word) + u'。';
        else if (IntOf(l, "ItAcctID") == 0)
            failure = QStringLiteral("必须指定") + word + QStringLiteral("行的记帐科目。");
        else if ((IntOf(l, "ItCase") == 11 || IntOf(l, "ItCase") == 12) &&
                 !Text(l, "ACItemFormat").contains(QLatin1String(m_side.checkItem)))
            failure = QStringLiteral("选择记账科目必须按") + QString::fromUtf8(m_side.word) + QStringLiteral("辅助核算。");
    }
    return CheckEnded(row, failure);
}

// The shared end of a check: it puts the cursor back on the row the user was on and reports the
// result. An empty failure means success; otherwise the text is stored for both readers of the
// message.
bool TFinGatheringDM::CheckEnded(int row, const QString& failure)
{
    ClientDataSet& l = cdsItem;
    if (row >= 1 && row <= l.RecordCount())
        l.SetRecNo(row);
    if (failure.isEmpty())
        return true;
    m_messageText = failure;
    m_checkErrorText = failure;
    return false;
}

// Prepares the rows right before they go to the server: fee keys, the Trns pair of the lines and,
// on an approving save, the removal of empty lines. It moves the line cursor and puts it back on
// each path that walks the lines.
void TFinGatheringDM::EntryBeforeApply()
{
    ClientDataSet& e = cdsEntry;
    ClientDataSet& l = cdsItem;
    if (Deleting) {
        cdsExpns.First();
        // Each deletion shortens the set, so the loop ends when it is empty. The steps for lines
        // below are not needed for a document that is going away.
        while (cdsExpns.Active() && !cdsExpns.IsEmpty())
            cdsExpns.Delete();
        return;
    }
    if (cdsExpns.Active() && !cdsExpns.IsEmpty()) {
        const int at = cdsExpns.RecNo();
        // A new document gets its id while it is being saved, after its fee rows were inserted
        // with the old value, so the key is written into all of them here.
        cdsExpns.SetFieldInAllRows(cdsExpns.FieldByName(QStringLiteral("DocEntry")), ValueOf(e, "DocEntry"));
        cdsExpns.SetRecNo(at);
    }
    const int row = l.RecNo();
    // The voucher line's reference and the release of an order read the
    // Trns pair of a line: it names the bill the line settles, always.
    for (l.First(); !l.Eof(); l.Next()) {
        if (ValueOf(l, "TrnsObjType") != ValueOf(l, "BaseType") || ValueOf(l, "TrnsEntry") != ValueOf(l, "BaseEntry")) {
            l.Edit();
            Copy(l, "TrnsObjType", l, "BaseType");
            Copy(l, "TrnsEntry", l, "BaseEntry");
            l.Post();
        }
    }
    // A document still in status CG, or one that has a journal, keeps its empty lines and its
    // numbering.
    if (!HasRow(e) || Text(e, "DocStatus") == QLatin1String("CG") || IntOf(e, "JrnlID") != 0) {
        if (row >= 1 && row <= l.RecordCount())
            l.SetRecNo(row);
        return;
    }
    // An approving save purges the lines that settle nothing.
    bool removed = false;
    l.First();
    while (!l.Eof()) {
        if (Value(l, "ItTotalFC").IsZero()) {
            // Deleting moves the cursor to the following row, so Next belongs to the other branch
            // alone; calling it here as well would skip a line.
            l.Delete();
            removed = true;
        } else {
            l.Next();
        }
    }
    if (removed) {
        int n = 0;
        for (l.First(); !l.Eof(); l.Next()) {
            ++n;
            l.Edit();
            SetIf(l, "DocIt", Variant(n));
            SetIf(l, "ItNum", Variant(n));
            l.Post();
        }
        m_lineCount = l.RecordCount();
    }
    if (row >= 1 && row <= l.RecordCount())
        l.SetRecNo(row);
}

// Saves through the base class and repairs the keys when the first save of a new document fails.
// The insert status is read before the save and again afterwards, so a document that was stored
// earlier, or has been stored meanwhile, keeps its id.
bool TFinGatheringDM::SaveBill()
{
    const bool fresh = HasRow(cdsEntry) && cdsEntry.GetUpdateStatus() == platform::usInserted;
    const bool saved = TAccEntryDM::SaveBill();
    if (!saved && fresh && HasRow(cdsEntry) && cdsEntry.GetUpdateStatus() == platform::usInserted) {
        // The id and number taken by the failed save were given back with
        // its transaction: the next try takes them anew.
        const Variant none(-1);
        // Header, lines and fees are reset together; a line or fee row left with the old id would
        // no longer belong to its header.
        for (ClientDataSet* ds : {&cdsEntry, &cdsItem, &cdsExpns}) {
            if (ds->Active() && !ds->IsEmpty() && ds->FindField(QStringLiteral("DocEntry")))
                ds->SetFieldInAllRows(ds->FieldByName(QStringLiteral("DocEntry")), none);
        }
    }
    return saved;
}

// Hands header, lines and fees to the shell, which does the posting. Without a shell it raises an
// error instead of returning quietly, so the caller cannot take the document for posted.
void TFinGatheringDM::PostToLedger()
{
    if (!QXDllExport::ShellIntf)
        throw platform::Error(QString::fromUtf16(DocPosting::NotInstalledText));
    // A kind without fee rows hands none.
    QXDllExport::ShellIntf->PostDocument(cdsEntry, &cdsItem, cdsExpns.Active() ? &cdsExpns : nullptr);
}
