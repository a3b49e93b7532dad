#pragma once
// TPurRfqDM: the data module of the request for quotation (object type
// 3305, "询价 / 供应商报价"), on the purchase document module. One request
// records one supplier's quotation: items, quantities, quoted prices, the
// delivery days of each line and the validity of the prices. Its lines are
// typed or imported from open requisition lines of the header's plant
// (ImportDemand).
//
// Only the save that approves the request (state not yet 3, DocStatus "AC")
// runs the server's document hooks: there the handler stores UpdOpening
// "N" and, with ToSource ("更新货源清单"), updates the supplier's item
// sources from the lines (server/routines/PurQuotation). No batch or
// serial records are written. A request is closed as any document, never
// cancelled or restored.

#include "documents/purchase/PurEntryDM.h"

#include <QPointer>

class TSelReqitForm;

class TPurRfqDM : public TPurEntryDM {
public:
    static constexpr int ObjType = 3305;

    // Object type 3305, the providers QX_PURDocRfq, QX_PURDocRfqIt,
    // QX_PURDocRfq (navigation), QX_PURDocRfqExpns; the finder
    // TPurRfqFindForm.
    explicit TPurRfqDM(QObject* owner = nullptr);
    ~TPurRfqDM() override;

    void CancelDocument() override {}
    void RestoreDocument() override {}

    // cdsEntry's before-apply: the server hooks run only on the approving
    // save.
    void cdsEntryBeforeApplyUpdates();
    bool BeforeApplyRunsAhead() const override { return true; }

    // "导入需求": the open requisition lines ("N"/"Y") of the header's plant
    // (the supplier's unless all are shown, TSelReqitForm); after OK with
    // rows selected they replace the lines: the item's purchase data of the
    // plant, code, name and unit, Qty and OpenQty the row's Qty, Price and
    // FixPrice its PurPrice (its Price when PurPrice is not above 0) at the
    // line's rate and decimals, DlvDays the whole days from the session
    // date to the demand date (at least 1), PackQty the whole packs
    // (half away from zero), ItTotalFC = Price × Qty; no base reference.
    // Nothing selected: the lines stay. Answers whether lines were taken.
    bool ImportDemand();
    // The lines of the picker's selected rows (ImportDemand's second half).
    void TakeDemandLines(TSelReqitForm& picker);

    TSelReqitForm* RequisitionPicker();

protected:
    // The purchase defaults, then ToSource true, TrnsTag "N", ValidFrom :=
    // DocDate.
    void EntryAfterInsert() override;

private:
    QPointer<TSelReqitForm> m_requisitionPicker;
};
