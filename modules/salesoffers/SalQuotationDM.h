#pragma once
// TSalQuotationDM: the data module of the sales quotation (object type
// 8105, "销售报价"), on the sales document module. A quotation offers
// prices and quantities to a customer between its effective date
// (ValidFrom) and its expiry date (ValidTo); its lines are entered by hand,
// by batch entry or row import. Approved quotations are the sources of
// sales orders: the server's document hooks start a quotation's lines on
// its approval (OpenQty = Qty, "N") and an order's approval takes from them
// (server/routines/SalOrder); the quotation only shows what they wrote.
//
// Every save runs the server's document hooks of 8105. The close and
// restore commands do nothing; cancelling is the trade base's.

#include "documents/sales/SalEntryDM.h"

class TSalQuotationDM : public TSalEntryDM {
public:
    static constexpr int ObjType = 8105;

    // Object type 8105, the header, line, navigation and expense providers
    // QX_SALDocQuotation, QX_SalDocQuotationIt ("WHERE DocEntry = 1"),
    // QX_SALDocQuotation, QX_SalDocQuotationExpns; the server hooks on.
    explicit TSalQuotationDM(QObject* owner = nullptr);

    // The quotation's line checks, in place of the sales base's: from the
    // first line, a line total of 0 ("无效行总计") and a requested date
    // before the header's DlvDate ("第n行…的预交日期无效。") fail; after the
    // last line DlvExValue is the largest number of days a line lies after
    // DlvDate (0 when none does). No quantity, place, property or minimum
    // price checks (the form requires at least one line).
    bool ValidateDocument() override;
    // A quotation is neither restored nor closed.
    void RestoreDocument() override;
    void CloseDocument() override;

    // A line's requested date entered in the grid: raises DlvExValue
    // (never lowers it) while the document may be edited.
    void ItReqDateChanged(const platform::Variant& entered);

protected:
    // The sales defaults, then AdvanRat, Advance, AdvanceFC and DlvExValue
    // 0, DlvDate, ValidFrom and ValidTo the session date, UpdOpening "0".
    void EntryAfterInsert() override;
};
