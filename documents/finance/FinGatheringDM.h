#pragma once
// TFinGatheringDM: the data module of the settlement documents, the sales
// receipt (2302, "销售收款") first: money received from a customer (or, on
// the supplier side, paid to a supplier: TFinPaymentDM, TFinPayrefDM),
// settled against open bills (invoices, opening balances, orders) with
// deducted fees, line discounts and exchange gains or losses, handed to
// the posting when approved.
//
// One engine: what a twin changes is a SettleDocKind value (providers,
// texts, the picker's source and the limited bill types) and its
// PartnerSide (the customer's or the supplier's field names, providers,
// pickers, accounts and texts); the arithmetic, the checks and the save
// are the same.
//
// Amounts: a field ending in FC holds the document's currency DocCur (the
// line's BaseTotalFC, BaseBalanceFC, ItDocTotalFC, DiscSumFC, DiscDocSumFC
// the settled bill's currency BaseCur); the same name without FC the local
// amount. Local amounts round to the session's local digits, document
// amounts to the header's DeciDigit, bill amounts to the line's
// BDeciDigit, halves away from zero, exactly (platform::Decimal). A value
// that becomes 0 is stored as null where the rules say so.
//
// The settlement itself (the open balances of the bills) is the server's:
// the approving save runs the document hooks (UseDocHooks) and the
// after-hook on every save, so a cancel gives the balances back
// (server/routines/Settlement). The client's limits below read the
// balances picked into the lines; the server checks them again under lock.

#include "documents/finance/FinFindForms.h"
#include "documents/finance/FinMoneyDM.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"
#include "platform/data/ClientDataSet.h"

#include <QString>
#include <functional>
#include <map>

class TSelForSettleItForm;
class TSelPartnerForm;
class TSelListForm;
class TSelAccountingCheckItemForm;
class TEntryFeeForm;
class QWidget;

class TFinGatheringDM : public TFinMoneyDM {
public:
    // Where the customer and the supplier side differ: the partner's field
    // names in the header, the lines and the partner row, its look-ups and
    // pickers, the office and staff fields, the default accounts and the
    // texts.
    struct PartnerSide {
        const char* id;          // CustomerID / SupplierID (header, lines, rows)
        const char* code;        // CustCode / SuppCode
        const char* name;        // CustName / SuppName (lines, partner and bill rows)
        const char* shortName;   // CustSName / SuppSName
        const char* docName;     // DocCustName / DocSuppName (header)
        const char* docBalance;  // CDocBalance / SDocBalance (header, optional)
        const char* lineBalance; // ItCustBalance / ItSuppBalance
        const char* balanceCall; // GetCustBalance / GetSuppBalance
        const char* lookupProvider;
        const char* lookupOrder;
        const char* linkManProvider;
        QString (*searchWhere)(const QString& text);
        const char* codeError;   // a typed code matching nothing
        // The office and staff of the header (code, name, staff id, code,
        // name), the staff list and its columns, the open-bill rows' staff.
        const char* office;
        const char* officeName;
        const char* staffID;
        const char* staffCode;
        const char* staffName;
        const char* staffProvider;
        const char* listStaffID;
        const char* listStaffCode;
        const char* listStaffName;
        const char* billStaffID;
        const char* billStaffCode;
        const char* billStaffName;
        // CDS_GLAcct's bank account (id, code, name, currency) and advance
        // account; the trade options' list with its default account (id,
        // code, name) and the partner account of a case-11 line without a
        // partner; the partner row's own bank account (id, code, name,
        // currency).
        const char* bankAcct;
        const char* bankAcctCode;
        const char* bankAcctName;
        const char* bankAcctCurr;
        const char* advanceAcct;
        const char* initList;
        const char* initAcct;
        const char* initAcctCode;
        const char* initAcctName;
        const char* ownAcct;
        const char* ownAcctCode;
        const char* ownAcctName;
        const char* ownAcctCurr;
        const char* checkItem;   // "C:Y" / "S:Y": the account is kept by partner
        const char* word;        // "客户" / "供应商"
        const char* noBillsText; // the pick list confirmed and still no line
        // The open-bill condition also takes the partner's children.
        bool parentCondition;
        TSelPartnerForm* (*makePicker)(QWidget* parent);
        TSelForSettleItForm* (*makeBillPicker)(QWidget* parent);
        static const PartnerSide& Customer();
        static const PartnerSide& Supplier();
    };

    // Where the twins differ.
    struct SettleDocKind {
        int objType = 2302;
        QString headerProvider, lineProvider, feeProvider;
        QString defaultMemo;           // JrnlMemo of a new document and after the customer is cleared
        QString memoPrefix;            // JrnlMemo := prefix + short name + suffix
        QString memoSuffix = QStringLiteral("货款");
        QString case11Prefix, case11Suffix;   // explanation of a case-11 line
        QString case12Prefix, case12Suffix;   // explanation of a case-12 line
        QString pickerProvider, pickerTitle, pickerWhere;
        // The bill types limited to their open balance (picked as case 11;
        // any other picked type becomes an advance, case 12); 0 ends.
        int limitedTypes[3] = {8103, 8113, 0};
        QString overSettledText;       // "第" + ItNum + this (save check)
        QString lineWord;              // "收款" in "必须指定收款行的…"
        const PartnerSide* partner = &PartnerSide::Customer();
        // A currency whose fixed rate is 0 is refused like one without a
        // rate (else it takes the rate 1).
        bool refuseZeroFixedRate = false;
        // A new document without a bank account among the posting accounts
        // takes the cash account of the trade options (false: no account).
        bool cashAccountFallback = true;
        FinFinderKind finder = FinFinderKind::Gathering;
        static const SettleDocKind& Receipt();
        // The sales refund (2303, "销售退款"): money paid back against
        // approved credit notes (8107) and opening receivables (8113).
        static const SettleDocKind& Refund();
    };

    // The look-up cells of the lines other than the customer and the
    // check items: each fills three line fields from a master list.
    enum class LineCell { Customer, Supplier, Dept, Employee, Warehouse, Item };

    explicit TFinGatheringDM(QObject* owner);
    TFinGatheringDM(QObject* owner, const SettleDocKind& kind);
    ~TFinGatheringDM() override;

    const SettleDocKind& Kind() const { return m_kind; }
    const PartnerSide& Side() const { return m_side; }

    platform::ClientDataSet cdsExpns{QStringLiteral("cdsExpns")};
    platform::ClientDataSet cdsSp{QStringLiteral("cdsSp")};

    // ---- header operations. The value handlers follow the form's
    // validation contract (value in and out, error text, error flag).
    void PickCustomer();
    void CustCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // The customer row in cdsPublic (QX_BMListCustomer) into the header.
    virtual void FillCustomer();
    void ClearCustomer();
    void OpenLinkMen();
    void LinkManChanged(int linkManID) override;
    void SOCodeChanged(const QString& soCode, const QString& soName);
    void SalespersonChanged(int spID);
    // The caller opened the currency's row in cdsPublic (OpenCurrency).
    // A currency the shell knows no rate of (-1) is refused and currency
    // and rate stay; the text is in MessageText and false is answered.
    bool DocCurChanged(const QString& currCode);
    // A rate of 0 or below is refused ("汇率不可以为零。", false); an
    // empty one is 1.
    bool DocRateChanged(const platform::Variant& rate) override;
    void FeeSumEntered(const platform::Variant& amount);
    void FillDocTotalFromNet() override;
    void EditFees();
    void TaxChanged(int taxID) { (void)taxID; }

    // ---- lines
    void PickOpenBills();
    void SettleOpenBalances(bool includeAdvances);
    virtual void ItCaseEntered(const QString& caseText);
    static int CaseOf(const QString& caseText);
    void ItTotalFCEntered(platform::Variant& value, QString& errorText, bool& error);
    void ItTotalChanged(platform::Variant& value, QString& errorText, bool& error) override;
    void ItDocTotalFCEntered(platform::Variant& value, QString& errorText, bool& error);
    void ItDocTotalEntered(platform::Variant& value, QString& errorText, bool& error);
    void ItDocExchRateEntered(platform::Variant& value, QString& errorText, bool& error);
    void DiscPrcntEntered(platform::Variant& value, QString& errorText, bool& error);
    void DiscSumFCEntered(platform::Variant& value, QString& errorText, bool& error);
    void DiscSumEntered(platform::Variant& value, QString& errorText, bool& error);

    // ---- the look-up cells of the lines. The pickers fill the line from
    // the chosen row; a typed code is searched (at most two rows): one
    // fills the line, none is refused with the cell's message, two open
    // the picker with the text and the condition. Texts enter as quoted
    // literals, quotes doubled.
    // The line partner (the side's partner: the customer of a receipt,
    // the supplier of a payment) fills its id, code, names, bank, balance
    // and, by the line's case, its account.
    void PickLinePartner();
    void LinePartnerCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void FillLinePartner();
    void ClearLinePartner();
    void PickLineCell(LineCell cell);
    void LineCellEntered(LineCell cell, platform::Variant& value, QString& errorText, bool& error);
    // The cell of a line field ("CustCode", "SuppCode", "DeptName",
    // "EmpName", "WHName", "ItPartDesc"); false for any other field and for
    // the side's own partner code (the line partner's cell).
    bool CellOfField(const QString& field, LineCell& cell) const;
    // The check-item columns DefRef1Name … DefRef8Name. The class comes
    // from the line account's ACItemFormat ("DR<n>:<flag>=<class>;"); a
    // column not kept by the account raises "指定科目未按此核算项进行辅助核算。".
    void PickLineCheckItem(const QString& column);
    void LineCheckItemEntered(const QString& column, platform::Variant& value, bool& error, QString& errorText);
    // The check class of column in an ACItemFormat text: -1 when its
    // item has no class; raises when the column is not one of the eight or
    // its item does not occur.
    static int CheckClassOf(const QString& column, const QString& itemFormat);

    // ---- the line and header arithmetic (the bill base's virtuals)
    void CalcLineAmounts() override;          // RecalcLine
    void AddLineTotal() override { AddLineToTotals(true); }
    void SubtractLineTotal() override { RemoveLineFromTotals(true); }
    void AddLineToTotals(bool margin);
    void RemoveLineFromTotals(bool margin);
    void RecalcHeaderTotals() override;
    void LinesCleared() override;

    // ---- checks, state, save and posting
    bool Validate() override;
    void UpdateStateCode() override;
    bool SaveBill() override;
    // The header, the lines and the fee rows to the shell's posting.
    void PostToLedger() override;

    // The open-bill picker, made by the first PickOpenBills and kept.
    TSelForSettleItForm* OpenBillPicker() const { return m_billPicker; }

protected:
    void EntryAfterInsert() override;
    // The default explanation of the current line by its case.
    virtual void DefaultItExplanation();
    // What a new line of a case (ItCaseEntered) takes by the document:
    // the case of a typed case text; whether the header's margin, negated,
    // becomes its amount (a receipt's money not yet settled: a margin below
    // 0); whether it takes the header's bank; its account (case 11 the
    // header partner's own account, else the trade options'; case 12 the
    // side's advance account).
    virtual int CaseCode(const QString& caseText) const { return CaseOf(caseText); }
    virtual bool MarginTaken(const platform::Decimal& margin) const { return margin < platform::Decimal(); }
    virtual bool LineTakesBank() const { return true; }
    virtual void AccountOfCase(int lineCase);
    void CopySalesToLines();
    // The header's office and staff into a line (sales office and
    // salesperson, purchase organisation and buyer).
    void CopyStaff(platform::ClientDataSet& line, const platform::ClientDataSet& header) const;
    // The partner's row (the side's look-up provider) in cdsPublic.
    void OpenPartner(int partnerID);
    // The rows selected in a closed open-item picker appended as lines by
    // append (wait, line updates and change handling held), the header
    // sums, the shell's link actions; noLinesText when no line resulted.
    void TakePicked(TSelForSettleItForm& picker, const std::function<void(platform::ClientDataSet&)>& append,
                    const QString& noLinesText);
    // A picked bill's line, in steps: a new line after the last (document,
    // DocIt and ItNum next); the bill's dates, keys, reference, currency
    // and rate, and the header's currency; the bill's office, staff and
    // partner of a side; its bank, formats, project and settling rate.
    void AppendPickedLine();
    void PickedBillToLine(const platform::ClientDataSet& bill);
    void PickedPartnerToLine(const platform::ClientDataSet& bill, const PartnerSide& side);
    void PickedDetailsToLine(const platform::ClientDataSet& bill);
    // The end of a save check over the lines: the line row back, and the
    // first failure (none: true) as the module's message and check text.
    bool CheckEnded(int row, const QString& failure);
    // The open amount o of the current line in the document's currency.
    platform::Decimal OpenAmount() const;
    bool LimitedType(int baseType) const;
    // The account row of an id into the current line (QX_BMListAccounting).
    void LineAccountFrom(int acctID);
    // The side's advance account (SalAdvance or PurAdvance of CDS_GLAcct) into the line.
    void AdvanceAccountToLine();
    // The customer picker (its only-open option unticked for
    // allCustomers) closed with a choice: true with the customer's row in
    // cdsPublic.
    bool PickCustomerRow(bool allCustomers);
    // A typed customer text (at most two rows): true with the row in
    // cdsPublic; none sets the error ("输入客户代码错误。"), two open the
    // picker with the text and the condition, and leaving it empties value.
    bool FindTypedCustomer(const QString& text, platform::Variant& value, QString& errorText, bool& error);

private:
    enum class AmountCell { ItTotalFC, ItTotal, ItDocTotalFC, ItDocTotal };
    void AmountEntered(AmountCell cell, platform::Variant& value, QString& errorText, bool& error);
    enum class DiscountCell { Percent, AmountFC, Amount };
    void DiscountEntered(DiscountCell cell, platform::Variant& value, QString& errorText, bool& error);
    // balances: the partners' balances read during one pick (by id).
    void AppendPickedBill(platform::ClientDataSet& bill, std::map<int, platform::Variant>& balances);
    // The partner's balance by the side's routine (GetCustBalance, GetSuppBalance).
    platform::Variant PartnerBalance(int partnerID) const;
    void EntryBeforeApply();
    void EntryAfterOpen();

    TSelListForm* CellPicker(LineCell cell);
    TSelAccountingCheckItemForm* CheckItemPicker();
    void TakeCellRow(LineCell cell, platform::ClientDataSet& row);
    void TakeCheckItemRow(int slot, platform::ClientDataSet& row);

    const SettleDocKind& m_kind;
    const PartnerSide& m_side;
    TSelForSettleItForm* m_billPicker = nullptr;
    TSelPartnerForm* m_customerPicker = nullptr;
    TSelListForm* m_cellPickers[6] = {};
    TSelAccountingCheckItemForm* m_checkItemPicker = nullptr;
    TEntryFeeForm* m_feeForm = nullptr;
};
