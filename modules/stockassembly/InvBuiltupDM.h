#pragma once
// TInvBuiltupDM: the data module of the form conversion (object type 3505,
// "形态转换单") on the plant bill module TInvPlantEntryDM: headers
// QX_INVDocBuiltup, lines QX_INVDocBuiltupIt. Its lines are "C" (转换前)
// or "D" (转换后) lines (Builtup) with a cost rate (CostRate, percent, six
// decimals). A new line is "C" when it is line 1, else "D", at rate 100.
// The client keeps no header totals. The check requires product ("C") and
// material ("D") lines and the "C" rates to add up to 100 exactly
// (ValueBillRules). Only the approving save runs the document hooks (no batch and
// serial records); the server's approving hook moves the stock and shares
// the value. Cancel, restore and close are refused (AllowClose stays off).

#include "documents/stock/InvPlantEntryDM.h"

class TInvBuiltupDM : public TInvPlantEntryDM {
public:
    static constexpr int ObjType = 3505;
    explicit TInvBuiltupDM(QObject* owner = nullptr);

    bool Validate() override;
    // The header's DocType gives each line's direction (ValueBillRules::LineBearing).
    void GetBearing(QString& bearing) override;
    void AddLineTotal() override {}
    void SubtractLineTotal() override {}
    // The stock bill's fill from the plant item, then the plant's stock
    // unit and (PriceFor "2") average price when the plant row has a unit,
    // the kind by the line number and rate 100.
    void ItemChanged() override;

protected:
    // The plant bill's defaults (JrnlMemo "形态转换"), then no warehouse, no keeper.
    void EntryAfterInsert() override;
};
