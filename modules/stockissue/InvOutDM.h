#pragma once
// TInvOutDM: the data module of the other stock issue (object type 3521,
// "其他出库单"), on the stock bill module TInvEntryDM. A bill names a plant,
// a warehouse, a document type, a keeper, a department and its handler, no
// partner. It is the stock issue that the bill base hands to posting when
// it is approved, and it may be marked as a zero-cost issue (FreeTag) or as
// an issue at the accounted cost (FactCostTag).
//
// Drafts are saved without the server's document hooks and without batch
// and serial records; only the save that approves the bill runs them (the
// server's after-hook of 3521 takes the stock out, the base writes the
// stock archive record once and, with StopAutoPost off, posts the bill).

#include "documents/stock/InvEntryDM.h"

class TInvOutDM : public TInvEntryDM {
public:
    static constexpr int ObjType = 3521;

    // Object type 3521 with TInvOutFindForm as the find dialog; the header,
    // line and navigation providers QX_INVDocOut / QX_INVDocOutIt; the
    // stock price bases opened; Bearing "D" (an issue).
    explicit TInvOutDM(QObject* owner = nullptr);

    // The stock price bases (QX_BMListProperty, PropType 'StockPrice'), the
    // list of the header's price-basis editor (key PropValue, shown Remark).
    platform::ClientDataSet cdsStockPrice{QStringLiteral("cdsStockPrice")};

    // cdsEntry's before-apply: the save that approves the bill (state not
    // yet 3, DocStatus "AC") runs the document hooks and writes the batch
    // and serial records; every other save runs neither.
    void cdsEntryBeforeApplyUpdates();
    // It sets flags and header values from the document alone: it runs
    // ahead of the save's choice of one call.
    bool BeforeApplyRunsAhead() const override { return true; }

protected:
    // The stock bill defaults, then FactCostTag and FreeTag false,
    // PriceList "A" and JrnlMemo "其他出库".
    void EntryAfterInsert() override;
};
