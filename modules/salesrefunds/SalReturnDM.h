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

#include "documents/SalEntryDM.h"

class TSalReturnDM : public TSalEntryDM {
public:
    static constexpr int ObjType = 8104;

    // Object type 8104, the header, line,
    // navigation and expense providers QX_SALDocReturn, QX_SALDocReturnIt,
    // QX_SALDocReturn, QX_SALDocReturnExpns.
    explicit TSalReturnDM(QObject* owner = nullptr);

    // A return is neither cancelled, restored nor closed: these do nothing.
    void CancelDocument() override;
    void RestoreDocument() override;
    void CloseDocument() override;

    // cdsEntry's before-apply: the expense lines of a new return get its
    // DocEntry; the server hooks run; the approving save (state not yet 3,
    // DocStatus "AC") sets OpenDlvBalance := DocTotal unless FreeDlv is on,
    // and with ImmStocks on writes the batch and serial in-records.
    void cdsEntryBeforeApplyUpdates();

protected:
    // The sales defaults, then OutOpening, WHOpening, UpdOpening "0",
    // OpenDlvBalance 0 and ImmStocks from the sales option ImmStocks.
    void EntryAfterInsert() override;
};
