#pragma once
// TSalReturnDM: the data module of the sales return (object type 8104,
// "销售退货"), on the sales document module. A return records goods a
// customer sends back; its lines are typed like any sales line or taken
// over from the customer's deliveries, invoices, credit notes, consignment
// deliveries and stock receipts, each taken-over line keeping its source
// reference (BaseType, BaseEntry, BaseIt, BaseRef).
//
// Every save runs the server's document hooks of 8104; only the save that
// approves the return changes its sources there (server/routines/
// SalReturnHooks). That save also sets OpenDlvBalance to DocTotal (unless
// FreeDlv is on) and, with ImmStocks on, writes the batch and serial
// in-records of the lines (StockMark "A"); the stock is booked in by the
// after-hook. Returns cannot be cancelled, restored or closed.

#include "documents/sales/SalEntryDM.h"

#include <QPointer>

struct SourceKind;

class TSelRefdocForm;
class TSelRefitForm;

class TSalReturnDM : public TSalEntryDM {
public:
    static constexpr int ObjType = 8104;

    // Object type 8104, the header, line,
    // navigation and expense providers QX_SALDocReturn, QX_SALDocReturnIt,
    // QX_SALDocReturn, QX_SALDocReturnExpns.
    // The finder is TSalReturnFindForm.
    explicit TSalReturnDM(QObject* owner = nullptr);
    ~TSalReturnDM() override;

    // A return is neither cancelled, restored nor closed: these do nothing.
    void CancelDocument() override;
    void RestoreDocument() override;
    void CloseDocument() override;

    // cdsEntry's before-apply: the expense lines of a new return get its
    // DocEntry; the server hooks run; the approving save (state not yet 3,
    // DocStatus "AC") sets OpenDlvBalance := DocTotal unless FreeDlv is on,
    // and with ImmStocks on writes the batch and serial in-records.
    void cdsEntryBeforeApplyUpdates();
    // It sets flags and header values from the document alone: it runs
    // ahead of the save's choice of one call.
    bool BeforeApplyRunsAhead() const override { return true; }

    // The take-over of the customer's source lines ("选择待退货", copy mode
    // "复制源"): the document picker (this customer's documents), the line
    // picker on the chosen kind's lines (pick mode: the returnable ones),
    // then TakeSourceLines. A cancelled document picker changes nothing;
    // after the line picker (also cancelled) the fees are spread again.
    // Answers whether the lines were replaced.
    bool CopyFromSource(bool copyMode);
    // After the line picker's OK: every line is replaced by the selected
    // rows, in grid order (item, the source-line copy at the picker's rate
    // choice; copy mode: the source's Qty without any reference; pick mode:
    // the returnable quantity, the source's posting price and accounts);
    // not in copy mode the remark names the chosen documents.
    void TakeSourceLines(bool copyMode);

    TSelRefdocForm* DocPicker();
    TSelRefitForm* LinePicker();

protected:
    // The sales defaults, then OutOpening, WHOpening, UpdOpening "0",
    // OpenDlvBalance 0 and ImmStocks from the sales option ImmStocks.
    void EntryAfterInsert() override;

private:
    QPointer<TSelRefdocForm> m_docPicker;
    QPointer<TSelRefitForm> m_linePicker;
};
