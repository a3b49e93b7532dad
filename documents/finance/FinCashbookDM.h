#pragma once
// TFinCashbookDM: the data module of the money documents that settle no
// bill: the income (2304, "收入", TFinIncomeDM: money received from an
// employee, a customer or a supplier) and the expenditure (2204, "支出",
// TFinPayoutDM: money paid to one). The header names the partner (an
// employee "E", a customer "C" or a supplier "S"), one bank or cash
// account and the amount; each line an account and the amount booked to
// it.
//
// One engine: what a twin changes is a CashbookKind value (object type,
// providers, finder, memo prefix, the advice shown when the partner kind
// becomes a supplier or a customer, the save-check and audit texts, and
// whether a new document takes the account set's temporary revenue
// account); the payer and payee rules, the arithmetic and the checks are
// the same.
//
// Amounts: a field ending in FC holds the document's currency DocCur, the
// same name without FC the local amount. Local amounts round to the
// session's local digits (CURDIGIT), document amounts to the header's
// DeciDigit, halves away from zero, exactly (platform::Decimal). Every
// line has the header's currency, rate, decimals and format.
//
// The margin PayMarginFC = lines − amount: a draft is refused only while
// it is above 0 (the form's header check); the audit refuses any margin
// other than 0 and then makes DocTotal the local sum of the lines
// (NetTotal), so the posting's voucher (DocTotal against every line's
// ItTotal) balances to the fen although each line was rounded on its own.

#include "documents/finance/FinFindForms.h"
#include "documents/finance/FinMoneyDM.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QString>

class TFinCashbookDM : public TFinMoneyDM {
public:
    struct CashbookKind {
        int objType = 2304;
        QString headerProvider, lineProvider;
        FinFinderKind finder = FinFinderKind::Income;
        QString memoPrefix;          // JrnlMemo := prefix + partner name
        QString supplierAdvice;      // shown when the partner kind becomes "S"
        QString customerAdvice;      // … "C"
        QString lineError;           // a line without account or amount at saving
        QString marginText;          // the audit with a margin other than 0 (the form's check too)
        bool tempRevenue = false;    // a new document takes TempRevenue of CDS_GLAcct first
        static const CashbookKind& Income();
        static const CashbookKind& Payout();
    };

    TFinCashbookDM(QObject* owner, const CashbookKind& kind);
    ~TFinCashbookDM() override;

    const CashbookKind& Kind() const { return m_kind; }

    // ---- the partner. The kind's field is SourceType; the form calls
    // the operation of the chosen kind. Each acts on an editable draft.
    void SourceTypeChanged();
    void PickSupplier(int supplierID);
    void PickCustomer(int customerID);
    void PickEmployee(int empID);
    // Typed codes (the form's validation contract): empty refused ("必须选择
    // 供应商。" …), the present code changes nothing, no match refused
    // ("输入供应商代码错误。" …), else the first match fills the partner
    // (suppliers by latest purchase, customers by latest sale, employees by
    // EmpCode).
    void SuppCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void CustCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void EmpCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // The partner row in cdsPublic into the header.
    void FillSupplier();
    void FillCustomer();
    void FillEmployee();
    void OpenLinkMen();
    void LinkManChanged(int linkManID) override;
    void TempAcctChanged(bool on);

    // ---- currency, rate and amount. A currency the shell knows no rate
    // of, or whose fixed rate is 0, is refused and currency and rate stay
    // (false, the text in MessageText); the caller opened the currency's
    // row in cdsPublic. A typed rate not above 0 is refused ("汇率不可以为
    // 零。"); an empty one is 1.
    bool DocCurChanged(const QString& currCode);
    bool DocRateChanged(const platform::Variant& rate) override;
    void FillDocTotalFromNet() override;

    // ---- lines
    // The account row (AcctID, AcctCode, AcctName) into the current line:
    // a blank row becomes a line; another account clears the line first.
    void SetLineAccount(const platform::ClientDataSet& row);
    // A typed line account: the leaf with the lowest code starting with
    // the text.
    void LineAcctCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void ItTotalEntered(platform::Variant& value, QString& errorText, bool& error);

    // ---- the bill base's virtuals
    void CalcLineAmounts() override;  // RecalcLine
    void AddLineTotal() override { AddLineToTotals(); }
    void SubtractLineTotal() override { RemoveLineFromTotals(); }
    void AddLineToTotals();
    void RemoveLineFromTotals();
    void RecalcHeaderTotals() override;
    void LinesCleared() override { RecalcHeaderTotals(); }
    bool Validate() override;
    void UpdateStateCode() override;
    // The audit of a draft: a margin other than 0 is refused with the
    // kind's text; else DocTotal := NetTotal and the base's audit runs.
    void AuditBill() override;

protected:
    void EntryAfterInsert() override;

private:
    // The partner's account (or the fallback of CDS_GLAcct) unless the
    // temporary account is on, then the currency of the partner.
    void FillPartnerAccount(int ownAcct, const QString& ownCode, const QString& ownName, const QString& ownCurr,
                            const char* fallback, const QString& partnerCur);
    void DefaultJrnlMemo();
    void ClearPartner();
    // The typed code's common steps: empty and unchanged; false when done.
    bool CodeToSearch(const platform::Variant& value, const char* field, const char* emptyText, QString& text,
                      QString& errorText, bool& error);
    // Re-rates every line at the header's currency and rate; localKept
    // converts the document amounts from the local ones (currency change),
    // else the local ones from the document amounts (rate change).
    void RerateLines(bool localKept);

    const CashbookKind& m_kind;
};

class TFinIncomeDM : public TFinCashbookDM {
public:
    explicit TFinIncomeDM(QObject* owner) : TFinCashbookDM(owner, CashbookKind::Income()) {}
};

class TFinPayoutDM : public TFinCashbookDM {
public:
    explicit TFinPayoutDM(QObject* owner) : TFinCashbookDM(owner, CashbookKind::Payout()) {}
};
