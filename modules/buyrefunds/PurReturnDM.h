#pragma once
// TPurReturnDM: the data module of the purchase return (object type 3304,
// "退货"), on the purchase document module. A return sends goods back to a
// supplier; its lines are typed or taken over from the supplier's
// receipts, credit notes, invoices (what is still returnable) and stock
// issues of the return's site, with the source reference, or copied from
// finished documents without any reference.
//
// Every save runs the server's document hooks of 3304; only the approving
// save (state not yet 3, DocStatus "AC") sets OpenDlvBalance := NetTotal
// ("暂估退货") and writes the batch and serial out-records of the lines
// (StockMark "D"); the server's hook lowers the sources, takes the goods
// out with ImmStocks and moves the supplier's ReturnBalance, once
// (server/routines, StockTag). Returns cannot be cancelled, restored or
// closed.

#include "documents/purchase/PurTakeOverDM.h"

class TPurReturnDM : public TPurTakeOverDM {
public:
    static constexpr int ObjType = 3304;

    // Object type 3304, the providers QX_PURDocReturn, QX_PURDocReturnIt,
    // QX_PURDocReturn (navigation), QX_PURDocReturnExpns; the finder
    // TPurReturnFindFrom; pickers titled by "退货".
    explicit TPurReturnDM(QObject* owner = nullptr);

    // cdsEntry's before-apply: the server hooks run; the approving save
    // sets OpenDlvBalance := NetTotal and writes the out-records ("D"),
    // any other save none ("-").
    void cdsEntryBeforeApplyUpdates() override;

protected:
    // "选择待退货" and "复制" replace the lines; pick mode takes the source's
    // posting accounts except an invoice's, and an invoice's returnable
    // quantity.
    TakeOverRules SourceRules() override;
    // The purchase defaults, then UpdOpening, WHOpening, IntoOpening "0",
    // OpenDlvBalance 0 and ImmStocks from the purchase option ImmStocks.
    void EntryAfterInsert() override;
};
