#pragma once
// TInvPartnerDM: the data module of the stock bills of a partner, on the
// stock bill module TInvEntryDM; one engine for the issues to a customer
// (TInvCustOutDM, 3522) and to a supplier (TInvSuppOutDM, 3523) and the
// receipts from a supplier (TInvSuppIntoDM, 3512) and from a customer
// (TInvCustIntoDM, 3513), told apart by their PartnerStockKind.
//
// Lines are normally taken from the partner's source documents that still
// have quantities to leave the warehouse (CopyFromSources): the user picks
// documents, then their open lines, and the bill's lines are replaced by
// them, each with its open quantity and its reference to the source line;
// the copy mode takes lines of any non-draft source document with their
// full quantity and no references.
//
// Drafts are saved without the server's document hooks; the approving save
// runs them (the server moves the stock and lowers the sources' open
// quantities). These bills write no batch or serial records and post
// nothing to the ledger.

#include "documents/stock/InvEntryDM.h"
#include "documents/stock/PartnerStockKind.h"

class TSelRefDocForm;
class TSelRefItForm;

class TInvPartnerDM : public TInvEntryDM {
public:
    TInvPartnerDM(const PartnerStockKind& kind, QObject* owner);
    ~TInvPartnerDM() override;

    const PartnerStockKind& Kind() const { return m_kind; }

    // The base's state code; the supplier's twin loads its contacts then.
    void UpdateStateCode() override;
    // cdsEntry's before-apply: the document hooks run only on the save that
    // approves the bill (state not yet 3, DocStatus "AC"); batch and serial
    // records are never written.
    void cdsEntryBeforeApplyUpdates();
    // It sets flags and header values from the document alone: it runs
    // ahead of the save's choice of one call.
    bool BeforeApplyRunsAhead() const override { return true; }

    // The two-step picking of source lines (copy mode: any non-draft
    // document, full quantities, no references). Answers whether the lines
    // were replaced (false when a picker was cancelled).
    bool CopyFromSources(bool copyMode);
    // The second step after the line picker's OK: the selected rows replace
    // the lines (for the tests and for CopyFromSources).
    void TakeSourceLines(bool copyMode);
    // The line picker's fixed condition for the chosen documents, the
    // checked kind and the header's plant and warehouse.
    QString LineCondition(const QString& chosen, const SourceKind& kind, bool copyMode) const;

    TSelRefDocForm* DocPicker();
    TSelRefItForm* LinePicker();

protected:
    // The stock bill defaults, then UpdOpening "0".
    void EntryAfterInsert() override;

private:
    const PartnerStockKind& m_kind;
    TSelRefDocForm* m_docPicker = nullptr;
    TSelRefItForm* m_linePicker = nullptr;
};
