#pragma once
// TFinWriteOffDM: the data module of the write-off documents on the
// settlement engine (TFinGatheringDM): the receivable write-off (2309,
// "应收冲销", TFinRecCheckDM of the receivables) first. A write-off
// settles open items of both partner sides against each other in one
// balanced document: the header partner's open bills, credit notes and
// unapplied money on one side, suppliers' (or customers') open items on the
// other, and manual lines of advances, fees, bank charges and interest.
// Every line has a debit or a credit; the save needs the two sums equal.
//
// What a twin changes is a WriteOffKind: the settlement kind (providers,
// header partner side, texts) and the two open-item sources with their
// pickers; the sign rules of the lines are the tables of WriteOffSigns.
//
// Line cases: 11 and 12 are the header partner's side (the receivable
// write-off: 11 receivable and 12 advance receipt of a customer; the
// payable write-off: 11 payable and 12 prepayment of a supplier), 13 and
// 14 the other side's, each with an account kept by that partner; 21
// other fee, 22 bank charge, 23 interest (no partner). ItTotal is signed
// by the kind's totalSign: the receivable write-off counts customer-side
// (debit) lines positive, the payable write-off credit lines positive;
// the header's PayMargin (the sum of ItTotal) is what a new manual line
// takes negated, the amount that balances the document. The side amounts
// are rounded when set (line currency to its DeciDigit, local to
// CURDIGIT), so the stored debit and credit sums compare exactly.
//
// The server's settlement (server/routines/Settlement) moves each named
// open balance toward 0 by the line's ItDocTotalFC on approval, refuses
// past 0 under lock and gives back on cancel.

#include "documents/finance/FinGatheringDM.h"

class TFinWriteOffDM : public TFinGatheringDM {
public:
    // One open-item source: its view, the picker's title and fixed
    // condition, whether the header partner limits it, and the text when
    // the pick leaves the document without lines.
    struct ItemSource {
        QString provider, title, where;
        bool payableView = false;   // the supplier's items (the supplier-side rules of WriteOffSigns)
        bool partnerCondition = true;
        QString noLinesText;
    };
    struct WriteOffKind {
        SettleDocKind doc;
        ItemSource receivables, payables;
        QString unbalancedText;   // the save check of the two sums
        // The sign of ItTotal against the receivable write-off's rules:
        // 1 there, -1 on the payable write-off (credit lines positive).
        int totalSign = 1;
        static const WriteOffKind& Receivable();
        static const WriteOffKind& Payable();
    };

    TFinWriteOffDM(QObject* owner, const WriteOffKind& kind);
    ~TFinWriteOffDM() override;

    const WriteOffKind& WriteOff() const { return m_writeOff; }

    // ---- the pickers ("选择待应收款", "选择待应付款"), made on first use
    TSelForSettleItForm* ItemPicker(bool payable) const { return payable ? m_payablePicker : m_receivablePicker; }
    void PickOpenReceivables() { PickOpenItems(m_writeOff.receivables); }
    void PickOpenPayables() { PickOpenItems(m_writeOff.payables); }
    void PickOpenItems(const ItemSource& source);
    // One picked source row appended as a line (the rules of the source).
    void AppendPickedItem(platform::ClientDataSet& item, const ItemSource& source);

    // ---- the line's case and amounts
    // The case code of a case text: the header partner's two cases 11/12,
    // the other side's 13/14 (supplierHeader: the payable write-off).
    static int WriteOffCaseOf(const QString& caseText, bool supplierHeader = false);
    // The case is a customer's (11/12 of the receivable write-off, 13/14
    // of the payable) or a supplier's.
    bool CustomerCase(int lineCase) const;
    bool SupplierCase(int lineCase) const;
    enum class SideCell { Debit, DebitFC, Credit, CreditFC };
    void SideEntered(SideCell cell, platform::Variant& value, QString& errorText, bool& error);
    void ItDebitEntered(platform::Variant& v, QString& t, bool& e) { SideEntered(SideCell::Debit, v, t, e); }
    void ItDebitFCEntered(platform::Variant& v, QString& t, bool& e) { SideEntered(SideCell::DebitFC, v, t, e); }
    void ItCreditEntered(platform::Variant& v, QString& t, bool& e) { SideEntered(SideCell::Credit, v, t, e); }
    void ItCreditFCEntered(platform::Variant& v, QString& t, bool& e) { SideEntered(SideCell::CreditFC, v, t, e); }
    // The settlement amount in the source currency or in local currency.
    void ItDocTotalFCEntered(platform::Variant& value, QString& errorText, bool& error);
    void ItDocTotalEntered(platform::Variant& value, QString& errorText, bool& error);
    // The source's current rate: the receipt's ItDocExchRateEntered.
    using TFinGatheringDM::ItDocExchRateEntered;

    // ---- line partners: a line with a source keeps its partner
    void PickLineCustomer();
    void LineCustCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void PickLineSupplier();
    void LineSuppCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // The other side's partner row in cdsPublic (QX_BMListSupplier on the
    // receivable write-off, QX_BMListCustomer on the payable) into the line.
    void FillLineOther();
    void FillLineSupplier() { FillLineOther(); }
    // The header customer; a currency it brings re-rates the document
    // (DocCurChanged), one without a rate is refused and the old stays.
    void FillCustomer() override;

    // ---- overrides
    void CalcLineAmounts() override;   // RecalcLine
    bool Validate() override;
    void DefaultItExplanation() override;

protected:
    void EntryAfterInsert() override;
    // A new line: its case by the header's side, the amount that balances
    // the document (any margin), the header's bank on the customer side
    // only, the other side's accounts for cases 13 and 14.
    int CaseCode(const QString& caseText) const override { return WriteOffCaseOf(caseText, SupplierHeader()); }
    bool MarginTaken(const platform::Decimal& margin) const override { return !margin.IsZero(); }
    bool LineTakesBank() const override { return !SupplierHeader(); }
    void AccountOfCase(int lineCase) override;

private:
    void SettlementEntered(bool local, platform::Variant& value, QString& errorText, bool& error);
    bool RefuseSourcePartner(const char* text, QString& errorText, bool& error);
    bool SupplierHeader() const;
    const PartnerSide& OtherSide() const;
    void PickLineOf(bool supplier);
    void LineCodeOf(bool supplier, platform::Variant& value, QString& errorText, bool& error);

    const WriteOffKind& m_writeOff;
    TSelForSettleItForm* m_receivablePicker = nullptr;
    TSelForSettleItForm* m_payablePicker = nullptr;
};
