#pragma once
// TSalPreBillingDM: the data module of the pre-billing document (object
// type 8108, "预留账单"), a bill drawn up for a customer from the open
// lines of his approved sales orders, on the sales entry engine
// (documents/sales/SalEntryDM.h). Its differences:
//
// - "选择待开票" (CopyFromOrders): the customer's approved, not completed
//   orders of the header's sales organisation and office, then their lines
//   not yet or partly executed; the picked lines replace every line, each
//   with the order line's prices, discount, tax, currency and rate (1 for
//   a rate of 0), warehouse, serial string and property values, its open
//   quantity as Qty and OpenQty, the order reference, and PackQty the
//   quantity in the pack unit rounded up to whole packs; the remark names
//   the orders;
// - every save runs the server's document hooks; the approving one fixes
//   the balance there (server/routines/StockIssue, with the server's
//   authority: UpdInvntry and UpdOpening "N", DocBalance := DocTotal,
//   DocGathering := 0 in both currencies) and raises the order lines'
//   pre-billed quantity, a second pre-billing of the same quantity refused
//   under quantity control. No stock record, no batch or serial records,
//   no voucher, no credit check;
// - never cancelled, restored or closed (the three commands do nothing,
//   and the server refuses the states).

#include "documents/sales/SalEntryDM.h"

#include <QPointer>

class TSelRefdocForm;
class TSelRefitForm;

class TSalPreBillingDM : public TSalEntryDM {
public:
    static constexpr int ObjType = 8108;

    // Object type 8108, the providers QX_SALDocPreBilling,
    // QX_SALDocPreBillingIt, QX_SALPreBillingNavigation,
    // QX_SALDocPreBillingExpns; the finder TSalPreBillingFindForm.
    explicit TSalPreBillingDM(QObject* owner = nullptr);
    // Frees the two pickers.
    ~TSalPreBillingDM() override;

    // Do nothing: a pre-billing document stays as approved.
    void CancelDocument() override;
    void RestoreDocument() override;
    void CloseDocument() override;

    // "选择待开票": the order picker on OrderCondition(), the line picker on
    // the chosen orders' lines in state "N" or "Y", then TakeOrderLines. A
    // cancelled order picker changes nothing; after the line picker (also
    // cancelled) the fees are spread again. Answers whether lines were
    // taken.
    bool CopyFromOrders();
    // After the line picker's OK: every line replaced by the selected rows,
    // in grid order; the header's remark the order picker's text.
    void TakeOrderLines();
    // "CustomerID = <id> AND OGCode = '<og>' AND SOCode = '<so>'" of the
    // header, the codes as quoted literals (the picker adds the approved,
    // not completed state).
    QString OrderCondition() const;
    // The pack quantity of a line: qty converted into the pack unit,
    // rounded to the session's quantity decimals and then up to a whole
    // number of packs.
    static platform::Decimal WholePacks(const platform::Decimal& packs, int digits);

    // cdsEntry's before-apply: the server hooks run on every save; no
    // batch or serial record is written.
    void cdsEntryBeforeApplyUpdates();
    bool BeforeApplyRunsAhead() const override { return true; }

    TSelRefdocForm* DocPicker();
    TSelRefitForm* LinePicker();

protected:
    // The sales defaults, then UpdInvntry and UpdOpening "0" and FixDate
    // the session date + 30.
    void EntryAfterInsert() override;

private:
    QPointer<TSelRefdocForm> m_docPicker;
    QPointer<TSelRefitForm> m_linePicker;
};
