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
// Line cases: 11 receivable and 12 advance receipt (customer, account
// kept by customer), 13 payable and 14 prepayment (supplier, account kept
// by supplier), 21 other fee, 22 bank charge, 23 interest (no partner).
// ItTotal is signed: customer-side lines positive, supplier-side negative;
// the header's PayMargin (the sum of ItTotal) is what a new manual line
// takes negated, the amount that balances the document.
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
        bool payableView = false;   // the supplier-side rules (cases 13/14, negative ItTotal)
        bool partnerCondition = true;
        QString noLinesText;
    };
    struct WriteOffKind {
        SettleDocKind doc;
        ItemSource receivables, payables;
        QString unbalancedText;   // the save check of the two sums
        static const WriteOffKind& Receivable();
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
    static int WriteOffCaseOf(const QString& caseText);
    void ItCaseEntered(const QString& caseText) override;
    enum class SideCell { Debit, DebitFC, Credit, CreditFC };
    void SideEntered(SideCell cell, platform::Variant& value, QString& errorText, bool& error);
    void ItDebitEntered(platform::Variant& v, QString& t, bool& e) { SideEntered(SideCell::Debit, v, t, e); }
    void ItDebitFCEntered(platform::Variant& v, QString& t, bool& e) { SideEntered(SideCell::DebitFC, v, t, e); }
    void ItCreditEntered(platform::Variant& v, QString& t, bool& e) { SideEntered(SideCell::Credit, v, t, e); }
    void ItCreditFCEntered(platform::Variant& v, QString& t, bool& e) { SideEntered(SideCell::CreditFC, v, t, e); }
    // The settlement amount in the source currency or in local currency.
    void ItDocTotalFCEntered(platform::Variant& value, QString& errorText, bool& error);
    void ItDocTotalEntered(platform::Variant& value, QString& errorText, bool& error);
    void ItDocExchRateEntered(platform::Variant& value, QString& errorText, bool& error);

    // ---- line partners: a line with a source keeps its partner
    void PickLineCustomer();
    void LineCustCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    void PickLineSupplier();
    void LineSuppCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // The supplier row in cdsPublic (QX_BMListSupplier) into the line.
    void FillLineSupplier();
    // The header customer; a currency it brings re-rates the document
    // (DocCurChanged), one without a rate is refused and the old stays.
    void FillCustomer() override;

    // ---- overrides
    void CalcLineAmounts() override;   // RecalcLine
    bool Validate() override;
    void DefaultItExplanation() override;

protected:
    void EntryAfterInsert() override;

private:
    void SettlementEntered(bool local, platform::Variant& value, QString& errorText, bool& error);
    bool RefuseSourcePartner(const char* text, QString& errorText, bool& error);
    void AccountOfCase(int lineCase);

    const WriteOffKind& m_writeOff;
    TSelForSettleItForm* m_receivablePicker = nullptr;
    TSelForSettleItForm* m_payablePicker = nullptr;
};
