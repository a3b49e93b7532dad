// The income and expenditure module: the kinds, the new header, the
// partner and its contacts and account, currency and rate, the amounts,
// the line accounts, the save check and the audit.

#include "documents/finance/FinCashbookDM.h"
#include "documents/finance/SettleRows.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "platform/remote/ServerConnection.h"
#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "platform/data/Field.h"
#include "platform/sql/SqlLiteral.h"

#include <QScopedValueRollback>

using namespace DocArithmetic;
using EntryData::SetIf;
using namespace SettleRows;

// Function-local static: the lambda fills the kind once, at the first call, and the same object is
// returned from then on. Modules keep only a reference to it (m_kind), so it has to outlive every
// one of them, which a static does and a temporary would not.
const TFinCashbookDM::CashbookKind& TFinCashbookDM::CashbookKind::Income()
{
    static const CashbookKind kind = [] {
        CashbookKind k;
        k.objType = 2304;
        k.headerProvider = QStringLiteral("QX_FINDocIncome");
        k.lineProvider = QStringLiteral("QX_FINDocIncomeIt");
        k.finder = FinFinderKind::Income;
        k.memoPrefix = QStringLiteral("收入 - ");
        k.supplierAdvice =
            QStringLiteral("如果输入收款是基于采购系统产生的退款，应使用应付管理中的 \"收取供应商退款\" 进行处理。");
        k.customerAdvice = QStringLiteral("如果输入收款是基于销售系统产生的付款，应使用应收管理中的 \"客户付款\" 进行处理。");
        k.lineError = QStringLiteral("保存错误，必须输入收款行帐户及金额。");
        k.marginText = QStringLiteral("收款金额结算不平衡！");
        k.tempRevenue = true;
        return k;
    }();
    return kind;
}

// tempRevenue is not set here and stays at the struct's false, so a new expenditure skips the
// TempRevenue branch of EntryAfterInsert and starts with the PurBankTransfer account.
const TFinCashbookDM::CashbookKind& TFinCashbookDM::CashbookKind::Payout()
{
    static const CashbookKind kind = [] {
        CashbookKind k;
        k.objType = 2204;
        k.headerProvider = QStringLiteral("QX_FINDocExpenditure");
        k.lineProvider = QStringLiteral("QX_FINDocExpenditureIt");
        k.finder = FinFinderKind::Payout;
        k.memoPrefix = QStringLiteral("支出 - ");
        k.supplierAdvice = QStringLiteral("如果输入支出是基于采购系统产生的付款，应使用应付管理中的 \"采购付款\" 进行处理。");
        k.customerAdvice = QStringLiteral("如果输入支出是基于销售系统产生的退款，应使用应收管理中的 \"支付客户退款\" 进行处理。");
        k.lineError = QStringLiteral("保存错误，必须输入支出行帐户及金额。");
        k.marginText = QStringLiteral("支出金额结算不平衡！");
        return k;
    }();
    return kind;
}

// m_kind is bound as a reference, not copied: whoever constructs the module directly must pass a
// kind that lives longer than the module. The two twins pass the statics of Income() and Payout().
TFinCashbookDM::TFinCashbookDM(QObject* owner, const CashbookKind& kind) : TFinMoneyDM(owner, kind.objType), m_kind(kind)
{
    for (ClientDataSet* ds : {&cdsLinkMan, &cdsCur})
        ds->SetRemoteServer(QXDllExport::AppServer);
    cdsEntry.SetProviderName(kind.headerProvider);
    cdsItem.SetProviderName(kind.lineProvider);
    cdsNavigation.SetProviderName(kind.headerProvider);
    cdsLinkMan.SetProviderName(QStringLiteral("QX_BMListCLinkMan"));
    cdsCur.SetProviderName(QStringLiteral("QX_BMListCurrency"));
    RegisterDataSets({&cdsEntry, &cdsItem});
    AccountKeyField = QStringLiteral("ItAcctID");
    FocusField = QStringLiteral("ItAcctCode");
    Bearing.clear();
    WriteBatchSerial = false;
    UseDocHooks = true;
    // The finder value is captured by copy, so the stored function depends neither on this module
    // nor on the kind object when it is called later.
    FindFormClass = [finder = kind.finder](QWidget* parent) -> TDocFindForm* { return CreateFinFinder(finder, parent); };
}

TFinCashbookDM::~TFinCashbookDM() = default;

// ------------------------------------------------------------------ the new header

void TFinCashbookDM::EntryAfterInsert()
{
    TAccEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    SetIf(e, "SourceType", Variant(QStringLiteral("E")));
    SetNull(e, "JrnlMemo");
    SetIf(e, "DocCur", Variant(QXDllExport::SysValues.SysCur));
    Set(e, "PayMargin", Decimal());
    Set(e, "PayMarginFC", Decimal());
    // A session rate of 0 or less becomes 1, because RerateLines divides local amounts by the
    // header's rate.
    Set(e, "DocRate", Decimal::FromDouble(QXDllExport::SysValues.CurRates > 0 ? QXDllExport::SysValues.CurRates : 1.0));
    bool temp = false;
    // The temporary account needs two things: a kind that wants it and an ID of at least 1 in
    // CDS_GLAcct. TempAcct then records whether the account was really taken, not just whether it
    // was wanted.
    if (m_kind.tempRevenue && ListInt("CDS_GLAcct", "TempRevenue") >= 1)
        temp = TakeListAccount("TempRevenue", "TempRevenueCode", "TempRevenueAcctName", "TempRevenueCurr");
    SetIf(e, "TempAcct", Variant(temp));
    // The bank transfer account is tried only when the temporary one was not taken. If neither is
    // available the header is left with no account at all.
    if (!temp && !TakeListAccount("PurBankTransfer", "PurBankTransferCode", "PurBankTransferAcctName", "PurBankTransferCurr"))
        ClearHeaderAccount();
    // The account is settled first, since following it can change DocCur; the currency data is
    // taken last so that it belongs to the final currency.
    FollowAccountCurrency();
    TakeCurrencyData();
}

void TFinCashbookDM::UpdateStateCode()
{
    // The base runs first because OpenLinkMen asks CanEditLines whether it may also write a
    // contact into the header.
    TAccEntryDM::UpdateStateCode();
    OpenLinkMen();
}

// ------------------------------------------------------------------ the partner

void TFinCashbookDM::ClearPartner()
{
    // The IDs of all three partner kinds are emptied, not just those of the kind being left:
    // TempAcctChanged looks at SupplierID before CustomerID, so a forgotten supplier would win
    // over a newly chosen customer. Account, currency and amounts stay.
    ClientDataSet& e = cdsEntry;
    for (const char* name :
         {"SourceName", "EmpID", "EmpCode", "CustomerID", "CustCode", "SupplierID", "SuppCode", "LinkManID", "JrnlMemo"})
        SetNull(e, name);
}

// Runs after the form has written the new SourceType, which it reads back from the header. The
// partner is cleared before the contacts are reopened, so the list is not keyed to the old
// partner. The advice comes last and is information only; the new kind stays chosen.
void TFinCashbookDM::SourceTypeChanged()
{
    if (!CanEditLines())
        return;
    ClearPartner();
    OpenLinkMen();
    const QString kind = Text(cdsEntry, "SourceType");
    if (kind == QLatin1String("S"))
        QXUtils::ShowInformation(m_kind.supplierAdvice);
    else if (kind == QLatin1String("C"))
        QXUtils::ShowInformation(m_kind.customerAdvice);
}

// Builds the memo from the header's SourceName, so callers copy the name first. For an income from
// "ABC" the result is "收入 - ABC".
void TFinCashbookDM::DefaultJrnlMemo()
{
    SetIf(cdsEntry, "JrnlMemo", Variant(m_kind.memoPrefix + Text(cdsEntry, "SourceName")));
}

// The lookup leaves its result in the shared cdsPublic, and FillSupplier reads it from there. When
// no row comes back the header keeps its present partner.
void TFinCashbookDM::PickSupplier(int supplierID)
{
    if (!CanEditLines())
        return;
    OpenSupplier(supplierID);
    if (HasRow(cdsPublic))
        FillSupplier();
}

void TFinCashbookDM::PickCustomer(int customerID)
{
    if (!CanEditLines())
        return;
    OpenCustomer(customerID);
    if (HasRow(cdsPublic))
        FillCustomer();
}

void TFinCashbookDM::PickEmployee(int empID)
{
    if (!CanEditLines())
        return;
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListEmp"), QStringLiteral("WHERE EmpID=%1").arg(empID));
    if (HasRow(cdsPublic))
        FillEmployee();
}

// True means there is a new code to search for. False covers three cases: the document is not
// editable or the code is unchanged (both without an error), or the code is empty (error set).
// Callers can therefore simply return on false. The comparison uses the trimmed text and is
// case-sensitive, so "s01" is searched again when the header holds "S01".
bool TFinCashbookDM::CodeToSearch(const Variant& value, const char* field, const char* emptyText, QString& text,
                                  QString& errorText, bool& error)
{
    if (!CanEditLines())
        return false;
    text = Blank(value) ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        errorText = QString::fromUtf8(emptyText);
        error = true;
        return false;
    }
    return text != Text(cdsEntry, field);
}

void TFinCashbookDM::SuppCodeEntered(Variant& value, QString& errorText, bool& error)
{
    QString text;
    if (!CodeToSearch(value, "SuppCode", "必须选择供应商。", text, errorText, error))
        return;
    FindSuppliers(text);
    if (!HasRow(cdsPublic)) {
        errorText = QStringLiteral("输入供应商代码错误。");
        error = true;
        return;
    }
    // The search can return several suppliers; its order decides, and the first one is taken.
    cdsPublic.First();
    FillSupplier();
    // The editor gets the code of the supplier found, so a partly typed code is replaced by the
    // full one.
    value = ValueOf(cdsEntry, "SuppCode");
}

void TFinCashbookDM::CustCodeEntered(Variant& value, QString& errorText, bool& error)
{
    QString text;
    if (!CodeToSearch(value, "CustCode", "必须选择客户。", text, errorText, error))
        return;
    FindCustomers(text);
    if (!HasRow(cdsPublic)) {
        errorText = QStringLiteral("输入客户代码错误。");
        error = true;
        return;
    }
    cdsPublic.First();
    FillCustomer();
    value = ValueOf(cdsEntry, "CustCode");
}

void TFinCashbookDM::EmpCodeEntered(Variant& value, QString& errorText, bool& error)
{
    QString text;
    if (!CodeToSearch(value, "EmpCode", "必须选择职员。", text, errorText, error))
        return;
    // A prefix search with the lowest code winning: "10" finds 1001 before 1002. Doubling the
    // quotes keeps an apostrophe in the typed text inside the SQL literal.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListEmp"),
                          QStringLiteral("TOP 1 WHERE EmpCode LIKE '") + platform::sql::DoubledQuotes(text) +
                              QStringLiteral("%' ORDER BY EmpCode"));
    if (!HasRow(cdsPublic)) {
        errorText = QStringLiteral("输入职员代码错误。");
        error = true;
        return;
    }
    FillEmployee();
    value = ValueOf(cdsEntry, "EmpCode");
}

// An employee brings only ID, code and name: unlike the supplier and customer fills, this one
// leaves payment method, header account and currency as they are.
void TFinCashbookDM::FillEmployee()
{
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    Copy(e, "EmpID", cdsPublic, "EmpID");
    Copy(e, "EmpCode", cdsPublic, "EmpCode");
    Copy(e, "SourceName", cdsPublic, "EmpName");
    DefaultJrnlMemo();
}

void TFinCashbookDM::FillSupplier()
{
    ClientDataSet& e = cdsEntry;
    const ClientDataSet& s = cdsPublic;
    EnsureEdit(e);
    Copy(e, "SupplierID", s, "SupplierID");
    Copy(e, "SuppCode", s, "SuppCode");
    Copy(e, "PayMethod", s, "PayMethod");
    Copy(e, "SourceName", s, "SuppName");
    DefaultJrnlMemo();
    // The row's account and currency, read before the contacts replace it.
    FillPartnerAccount(IntOf(s, "PayAcctID"), Text(s, "PayAcctCode"), Text(s, "PayAcctName"), Text(s, "PayAcctCurr"),
                       "PurBankTransfer", Text(s, "DocCur"));
}

// Expects the customer's row in cdsPublic. It mirrors FillSupplier but reads the revenue account
// of the customer and falls back to SalBank instead of PurBankTransfer.
void TFinCashbookDM::FillCustomer()
{
    ClientDataSet& e = cdsEntry;
    const ClientDataSet& c = cdsPublic;
    EnsureEdit(e);
    Copy(e, "CustomerID", c, "CustomerID");
    Copy(e, "CustCode", c, "CustCode");
    Copy(e, "PayMethod", c, "PayMethod");
    Copy(e, "SourceName", c, "CustName");
    DefaultJrnlMemo();
    FillPartnerAccount(IntOf(c, "RevenueAcctID"), Text(c, "RevenueAcctCode"), Text(c, "RevenueAcctName"),
                       Text(c, "RevenueAcctCurr"), "SalBank", Text(c, "DocCur"));
}

void TFinCashbookDM::FillPartnerAccount(int ownAcct, const QString& ownCode, const QString& ownName, const QString& ownCurr,
                                        const char* fallback, const QString& partnerCur)
{
    ClientDataSet& e = cdsEntry;
    OpenLinkMen();
    // Without a contact to choose, the three contact fields are emptied; otherwise the previous
    // partner's contact would remain beside the new name.
    if (!ChooseFirstContact()) {
        for (const char* name : {"LinkManID", "LinkMan", "LinkPhone"})
            SetNull(e, name);
    }
    // With the temporary account on, the header account is left alone. Otherwise it is cleared
    // before the choice, so that a fallback that cannot be taken leaves no account rather than the
    // last partner's.
    if (!Flag(e, "TempAcct")) {
        ClearHeaderAccount();
        if (ownAcct > 0) {
            SetHeaderAccount(ownAcct, ownCode, ownName, ownCurr);
        } else {
            // The list's field names are derived from the fallback: "SalBank" gives SalBankCode,
            // SalBankAcctName and SalBankCurr. The temporary byte arrays behind constData() live
            // until the call's full expression ends, so these pointers may be passed on but not
            // kept.
            const QString base = QLatin1String(fallback);
            TakeListAccount(fallback, (base + QStringLiteral("Code")).toLatin1().constData(),
                            (base + QStringLiteral("AcctName")).toLatin1().constData(),
                            (base + QStringLiteral("Curr")).toLatin1().constData());
        }
        FollowAccountCurrency();
    }
    // Outside the TempAcct test on purpose: the partner's currency is considered whichever account
    // the header has.
    PartnerCurrencyWhenFree(partnerCur);
}

void TFinCashbookDM::OpenLinkMen()
{
    // Closed before the provider and key change, as the same data set serves supplier and customer
    // contacts. Any kind other than "S" uses the customer list, keyed by the header's CustomerID.
    cdsLinkMan.Close();
    const bool supplier = HasRow(cdsEntry) && Text(cdsEntry, "SourceType") == QLatin1String("S");
    cdsLinkMan.SetProviderName(supplier ? QStringLiteral("QX_BMListSLinkMan") : QStringLiteral("QX_BMListCLinkMan"));
    const int partner = HasRow(cdsEntry) ? IntOf(cdsEntry, supplier ? "SupplierID" : "CustomerID") : 0;
    EntryData::SetKeyCommand(cdsLinkMan, supplier ? QStringLiteral("SupplierID") : QStringLiteral("CustomerID"), partner);
    cdsLinkMan.Open();
    // The list is opened for a read-only document too; only the writing of the first contact into
    // the header needs an editable one.
    if (!CanEditLines())
        return;
    TakeFirstContact();
}

void TFinCashbookDM::LinkManChanged(int linkManID)
{
    // -1 is treated as no choice and leaves the header's contact unchanged.
    if (!cdsLinkMan.Active() || linkManID == -1 || !CanEditLines())
        return;
    TakeContact(linkManID);
}

void TFinCashbookDM::TempAcctChanged(bool on)
{
    if (!CanEditLines())
        return;
    ClientDataSet& e = cdsEntry;
    SetIf(e, "TempAcct", Variant(on));
    ClearHeaderAccount();
    if (on) {
        TakeListAccount("TempRevenue", "TempRevenueCode", "TempRevenueAcctName", "TempRevenueCurr");
    } else {
        // Switching off searches in a fixed order: the account on the partner's row, then SalBank
        // for a customer, then PurBankTransfer. A customer whose RevenueAcctID is 0 therefore gets
        // SalBank, and PurBankTransfer only if that cannot be taken.
        bool found = false;
        if (IntOf(e, "SupplierID") >= 1)
            EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSupplier"),
                                  QStringLiteral("WHERE SupplierID = %1").arg(IntOf(e, "SupplierID")));
        else if (IntOf(e, "CustomerID") > 0)
            EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListCustomer"),
                                  QStringLiteral("WHERE CustomerID = %1").arg(IntOf(e, "CustomerID")));
        // The ID tests are repeated because without a partner no lookup ran, and cdsPublic may
        // still hold the row of some earlier one.
        if ((IntOf(e, "SupplierID") >= 1 || IntOf(e, "CustomerID") > 0) && HasRow(cdsPublic) &&
            IntOf(cdsPublic, "RevenueAcctID") > 0) {
            Copy(e, "DocAcctID", cdsPublic, "RevenueAcctID");
            Copy(e, "AcctCode", cdsPublic, "RevenueAcctCode");
            Copy(e, "AcctName", cdsPublic, "RevenueAcctName");
            Copy(e, "AcctCurr", cdsPublic, "RevenueAcctCurr");
            found = true;
        }
        if (!found && Text(e, "SourceType") == QLatin1String("C"))
            found = TakeListAccount("SalBank", "SalBankCode", "SalBankAcctName", "SalBankCurr");
        if (!found)
            TakeListAccount("PurBankTransfer", "PurBankTransferCode", "PurBankTransferAcctName", "PurBankTransferCurr");
    }
    // The currency data is taken again only if the new account really changed DocCur.
    const QString before = Text(e, "DocCur");
    FollowAccountCurrency();
    if (Text(e, "DocCur") != before)
        TakeCurrencyData();
}

// ------------------------------------------------------------------ currency, rate, amount

bool TFinCashbookDM::DocCurChanged(const QString& currCode)
{
    m_messageText.clear();
    if (!CanEditLines())
        return false;
    const double fixed = QXDllExport::GetCurrencyFixRate(currCode);
    if (fixed <= 0) {
        // The amounts are divided by the rate: a currency without one keeps
        // the document's currency and rate.
        m_messageText = QStringLiteral("币种") + currCode + QStringLiteral("没有定义汇率。");
        return false;
    }
    ClientDataSet& e = cdsEntry;
    // The local amount leads here: a DocTotal of 710 at a new rate of 7.1 becomes a DocTotalFC of
    // 100. The currency's row is taken before DocDigits is read, so the result rounds to the new
    // currency's decimals.
    const Decimal rate = Decimal::FromDouble(fixed);
    SetIf(e, "DocCur", Variant(currCode));
    Set(e, "DocRate", rate);
    TakeCurrencyRow(currCode);
    SetOrNull(e, "DocTotalFC", Div(Value(e, "DocTotal"), rate).Round(DocDigits(e)));
    RerateLines(true);
    return true;
}

bool TFinCashbookDM::DocRateChanged(const Variant& rateValue)
{
    m_messageText.clear();
    if (!CanEditLines())
        return false;
    Decimal rate;
    if (!TypedRate(rateValue, rate))
        return false;
    // The document amounts lead here: 100 at 7.1 is 710 locally, and a new rate of 7.2 makes it
    // 720 while DocTotalFC stays 100.
    Set(cdsEntry, "DocRate", rate);
    RerateLines(false);
    return true;
}

void TFinCashbookDM::RerateLines(bool localKept)
{
    ClientDataSet& e = cdsEntry;
    ClientDataSet& l = cdsItem;
    const Decimal rate = RateOf(e, "DocRate");
    const int digits = DocDigits(e);
    // The net totals are emptied and built up again line by line in the loop; keeping the old sums
    // would count every line twice. The recalculation that follows brings DocTotal to the new rate
    // even when there are no lines.
    SetNull(e, "NetTotal");
    SetNull(e, "NetTotalFC");
    RecalcHeaderTotals();
    const int row = l.RecNo();
    {
        const LineLoop loop(*this);
        // m_lineCount bounds the loop to the real lines, leaving out a blank entry row; the record
        // count is the second bound.
        for (int i = 1; i <= m_lineCount && i <= l.RecordCount(); ++i) {
            l.SetRecNo(i);
            EnsureEdit(l);
            Copy(l, "ItCur", e, "DocCur");
            Copy(l, "DeciDigit", e, "DeciDigit");
            Copy(l, "FormatStr", e, "FormatStr");
            Set(l, "ExchRate", rate);
            if (localKept)
                SetOrNull(l, "ItTotalFC", Div(Value(l, "ItTotal"), rate).Round(digits));
            // Recomputes ItTotal from ItTotalFC in both modes, so a kept local amount can move by
            // rounding: 100.00 at rate 7 gives 14.29, which gives 100.03 back. It must precede
            // AddLineToTotals, which sums the fresh amounts of the current row.
            CalcLineAmounts();
            AddLineToTotals();
            l.Post();
        }
    }
    // Returns to the row the user was on, or to the first row if that was not one of the counted
    // lines.
    if (l.RecordCount() > 0)
        l.SetRecNo(row >= 1 && row <= m_lineCount ? row : 1);
    EnsureEdit(e);
}

void TFinCashbookDM::FillDocTotalFromNet()
{
    ClientDataSet& e = cdsEntry;
    // Fills the amount only while it is zero, so an amount already entered is never overwritten.
    if (!CanEditLines() || !Value(e, "DocTotalFC").IsZero())
        return;
    Set(e, "DocTotalFC", Value(e, "NetTotalFC"));
    Set(e, "DocTotal", Value(e, "NetTotal"));
    // Derives DocTotal again from DocTotalFC and the rate, so it can differ from the NetTotal just
    // copied. Two lines of 0.05 at 7.1 are 0.36 each, 0.72 together, while the header's 0.10 gives
    // 0.71; AuditBill settles that cent.
    RecalcHeaderTotals();
}

// ------------------------------------------------------------------ arithmetic

void TFinCashbookDM::CalcLineAmounts()
{
    ClientDataSet& l = cdsItem;
    if (!l.Active() || l.IsEmpty())
        return;
    EnsureEdit(l);
    const Decimal fc = Value(l, "ItTotalFC");
    // A zero amount is stored as null in both fields, so an untouched line and one set back to
    // zero look the same.
    if (fc.IsZero()) {
        SetNull(l, "ItTotal");
        SetNull(l, "ItTotalFC");
        return;
    }
    Set(l, "ItTotal", (fc * RateOf(l, "ExchRate")).Round(LocalDigits()));
}

void TFinCashbookDM::AddLineToTotals()
{
    // Works on the current row of cdsItem. Each change of a line's amount is framed by
    // RemoveLineFromTotals before and this call after; leaving one out makes the running totals
    // drift from the lines.
    ClientDataSet& e = cdsEntry;
    const ClientDataSet& l = cdsItem;
    if (!HasRow(e) || !l.Active() || l.IsEmpty())
        return;
    EnsureEdit(e);
    Set(e, "NetTotal", (Value(e, "NetTotal") + Value(l, "ItTotal")).Round(LocalDigits()));
    Set(e, "NetTotalFC", Value(e, "NetTotalFC") + Value(l, "ItTotalFC"));
    RecalcHeaderTotals();
}

// Must run while the line still holds the amounts that were added. Taking out the last amount
// brings NetTotalFC to zero, and RecalcHeaderTotals then empties both net fields.
void TFinCashbookDM::RemoveLineFromTotals()
{
    ClientDataSet& e = cdsEntry;
    const ClientDataSet& l = cdsItem;
    if (!HasRow(e) || !l.Active() || l.IsEmpty())
        return;
    EnsureEdit(e);
    Set(e, "NetTotal", (Value(e, "NetTotal") - Value(l, "ItTotal")).Round(LocalDigits()));
    Set(e, "NetTotalFC", Value(e, "NetTotalFC") - Value(l, "ItTotalFC"));
    RecalcHeaderTotals();
}

void TFinCashbookDM::RecalcHeaderTotals()
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e))
        return;
    EnsureEdit(e);
    const int local = LocalDigits();
    // The local sum is dropped with the document sum, which also removes a rounding rest: 0.10,
    // -0.05 and -0.05 at 7.1 sum to 0 but locally to 0.71 - 0.36 - 0.36 = -0.01.
    if (Value(e, "NetTotalFC").IsZero()) {
        SetNull(e, "NetTotal");
        SetNull(e, "NetTotalFC");
    }
    if (Value(e, "DocTotalFC").IsZero()) {
        SetNull(e, "DocTotal");
        SetNull(e, "DocTotalFC");
    } else {
        Set(e, "DocTotal", (Value(e, "DocTotalFC") * RateOf(e, "DocRate")).Round(local));
    }
    // A positive margin means the lines exceed the amount: lines of 120 against 100 give 20. Both
    // margins are computed after the totals above are settled.
    Set(e, "PayMargin", (Value(e, "NetTotal") - Value(e, "DocTotal")).Round(local));
    Set(e, "PayMarginFC", (Value(e, "NetTotalFC") - Value(e, "DocTotalFC")).Round(DocDigits(e)));
}

// ------------------------------------------------------------------ lines

void TFinCashbookDM::SetLineAccount(const ClientDataSet& row)
{
    ClientDataSet& l = cdsItem;
    // Choosing the account the line already has ends here, so its amount and description survive.
    if (Loading || !LineEventGuard || !HasRow(row) || !l.Active() || IntOf(row, "AcctID") == IntOf(l, "ItAcctID"))
        return;
    if (!CanEditLines())
        return;
    // A row without an account is still the blank entry row and must become a line before it is
    // filled.
    if (IntOf(l, "ItAcctID") <= 0)
        TAccEntryDM::CommitNewLine();
    // Off while the fields are written, so that these assignments do not set off the field events;
    // the earlier value returns on every way out of the method.
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    EnsureEdit(l);
    // The order matters: the subtraction reads the line's old amounts, and clearing the line first
    // would leave them in NetTotal for good.
    RemoveLineFromTotals();
    ClearLine();
    EnsureEdit(l);
    const ClientDataSet& e = cdsEntry;
    Copy(l, "ItAcctID", row, "AcctID");
    Copy(l, "ItAcctCode", row, "AcctCode");
    Copy(l, "ItAcctName", row, "AcctName");
    Copy(l, "ItDesc", row, "AcctName");
    SetIf(l, "ItStatus", Variant(0));
    HeaderCurrencyToLine();
    Copy(l, "Project", e, "Project");
    l.Post();
    RecalcHeaderTotals();
}

void TFinCashbookDM::LineAcctCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (Loading)
        return;
    const QString text = Blank(value) ? QString() : value.ToString().trimmed();
    if (text.isEmpty()) {
        errorText = QStringLiteral("科目编号不能为空！");
        error = true;
        return;
    }
    {
        // The inner block limits the switched-off FieldGuard to the lookup; it is back before
        // SetLineAccount is called.
        const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
        EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListAccounting"),
                              QStringLiteral("TOP 1 WHERE IsNode = 1 AND AcctCode LIKE '") +
                                  platform::sql::DoubledQuotes(text) + QStringLiteral("%' ORDER BY AcctCode"));
    }
    if (!HasRow(cdsPublic)) {
        errorText = QStringLiteral("未找到指定科目编号记录！");
        error = true;
        return;
    }
    if (IntOf(cdsPublic, "AcctID") != IntOf(cdsItem, "ItAcctID")) {
        // SetLineAccount's own guard reads the line events, not the fields.
        SetLineAccount(cdsPublic);
    }
    // Read back from the line, so the editor shows the full code stored there, not the typed
    // beginning of it.
    value = ValueOf(cdsItem, "ItAcctCode");
}

void TFinCashbookDM::ItTotalEntered(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    ClientDataSet& l = cdsItem;
    // On a row without an account the typed amount is ignored without an error.
    if (!CanEditLines() || !l.Active() || IntOf(l, "ItAcctID") <= 0)
        return;
    const QScopedValueRollback<bool> fieldGuard(FieldGuard, false);
    EnsureEdit(l);
    // Old amount out, new amount in: with a single line changed from 100 to 120, NetTotalFC goes
    // from 100 to empty and then to 120.
    RemoveLineFromTotals();
    const Decimal a = Typed(value);
    SetOrNull(l, "ItTotalFC", a);
    SetOrNull(l, "ItTotal", (a * RateOf(l, "ExchRate")).Round(LocalDigits()));
    // Repeats the local amount from the stored field and, for a typed zero, turns both amounts
    // into null.
    CalcLineAmounts();
    AddLineToTotals();
    value = ValueOf(l, "ItTotalFC");
}

// ------------------------------------------------------------------ checks and audit

bool TFinCashbookDM::Validate()
{
    m_messageText.clear();
    ClientDataSet& l = cdsItem;
    // The check moves the cursor through the lines, so the row is remembered and restored on both
    // ways out.
    const int row = l.RecNo();
    for (int i = 1; i <= m_lineCount && i <= l.RecordCount(); ++i) {
        l.SetRecNo(i);
        // Only a zero or empty amount is refused; a negative one passes. The first failing line
        // ends the check.
        if (IntOf(l, "ItAcctID") <= 0 || Value(l, "ItTotalFC").IsZero()) {
            if (row >= 1 && row <= l.RecordCount())
                l.SetRecNo(row);
            m_messageText = m_kind.lineError;
            m_checkErrorText = m_kind.lineError;
            return false;
        }
    }
    if (row >= 1 && row <= l.RecordCount())
        l.SetRecNo(row);
    return true;
}

void TFinCashbookDM::AuditBill()
{
    ClientDataSet& e = cdsEntry;
    // Only states 1 and 2 get the margin check and the adjustment; in any other state the call
    // goes straight to the base.
    if ((m_stateCode == 1 || m_stateCode == 2) && HasRow(e)) {
        // Tested in the document's currency, because the local margin may hold a rounding
        // difference that is no mistake of the user. Returning here keeps the base's audit from
        // running.
        if (!Value(e, "PayMarginFC").IsZero()) {
            m_messageText = m_kind.marginText;
            return;
        }
        // The voucher books DocTotal against each line's ItTotal: the
        // local sum of the lines, so that it balances to the fen.
        if (Value(e, "DocTotal") != Value(e, "NetTotal")) {
            EnsureEdit(e);
            // With the two lines of 0.05 at 7.1, DocTotal goes from 0.71 to the lines' 0.72 and
            // the local margin becomes 0. RecalcHeaderTotals is not called afterwards, as it would
            // derive 0.71 from the rate again.
            SetOrNull(e, "DocTotal", Value(e, "NetTotal"));
            Set(e, "PayMargin", Decimal());
        }
    }
    TAccEntryDM::AuditBill();
}
