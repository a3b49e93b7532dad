#pragma once
// TInvOtherDM: the data module of the other stock bills, on the stock bill
// module TInvEntryDM; one engine for the other stock issue (TInvOutDM, 3521,
// "其他出库单") and the other stock receipt (TInvIntoDM, 3511, "其他入库单"),
// told apart by their OtherStockKind. A bill names a plant, a warehouse, a
// document type, a keeper, a department and its handler, no partner. The
// bill base hands it to posting when it is approved, and it may be marked
// as a zero-cost bill (FreeTag) or, an issue, at the accounted cost
// (FactCostTag).
//
// Drafts are saved without the server's document hooks and without batch
// and serial records; only the save that approves the bill runs them (the
// server's after-hook moves the stock, the base writes the stock archive
// record and the batch and serial records once and, with StopAutoPost off,
// posts the bill).

#include "documents/stock/InvEntryDM.h"

class TDocFindForm;
class QWidget;

// What tells the other issue from the other receipt.
struct OtherStockKind {
    int objType = 0;
    QString formName;            // the entry form's object name
    QString title;               // the entry form's title
    QString headerProvider;
    QString lineProvider;
    QString bearing;             // "D" out of stock, "A" into it
    QString memo;                // a new bill's JrnlMemo
    // The words of the form.
    QString listForWarehouse;    // "仓库出库" / "仓库入库"
    QString listForDepartment;   // "部门出库" / "部门入库"
    QString copyCaption;
    QString freeTagCaption;      // "零成本出库" / "零成本入库"
    QString factCostCaption;     // "按核算成本出库"; empty: no such box
    QString dateCaption;         // "出库日期" / "入库日期"
    QString qtyCaption;          // "出库数量" / "入库数量"
    // Makes the kind's data module for its entry form.
    class TInvOtherDM* (*MakeModule)(QObject* owner) = nullptr;
    // The opening stock: no batch or serial records, UpdInvntry "N" on a
    // new bill, no department, handler or cost tags on the form, the memo
    // the kind's memo + " - " + the warehouse, and a bill needs a line
    // where the document type is not asked for.
    bool opening = false;
};

class TInvOtherDM : public TInvEntryDM {
public:
    // The kind's object type with its finder (TInvFindForm's member); the
    // header, line and navigation providers of the kind; the stock price
    // bases opened; the kind's direction.
    TInvOtherDM(const OtherStockKind& kind, QObject* owner);

    const OtherStockKind& Kind() const { return m_kind; }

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
    // PriceList "A" and the kind's JrnlMemo.
    void EntryAfterInsert() override;

private:
    const OtherStockKind& m_kind;
};
