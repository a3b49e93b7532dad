#pragma once
// TProdBillDM: the data module of the production bills, on the production
// bill module TProdEntryDM; one engine for the finished-goods receipt
// (TProductIntoDM, 3517, "产品入库单"), the issue to production (TLineUseDM,
// 3526, "生产领料单") and the return from production (TLineReturnDM, 3516,
// "生产退料单"), told apart by their ProductionKind. A new bill starts with
// FreeTag false, its cost box (StandCost of the receipt, FactCostTag of the
// issue and return) set exactly when automatic posting is on (StopAutoPost
// false) and the set costs by CostCalCase "A", PriceList "A" and the kind's
// JrnlMemo. Drafts are saved without the server's document hooks and
// without batch and serial records; only the save that approves the bill
// runs them (the server's after-hook moves the stock).
//
// Their finders (TProductIntoFindForm, TLineUseFindForm and
// TLineReturnFindForm) are the stock bill finder's members (InvFindForm.h).

#include "documents/stock/ProdEntryDM.h"

class TProdBillDM;

// What tells the production bills apart.
struct ProductionKind {
    int objType = 0;
    QString formName;            // the entry form's object name
    QString title;               // the entry form's title
    QString headerProvider;
    QString lineProvider;
    QString bearing;             // "A" into stock, "D" out of it
    QString memo;                // a new bill's JrnlMemo
    QString memoPiece;           // "领料" / "退料": the department's memo
    const char* costTag = "";    // "StandCost" / "FactCostTag"
    // The words of the form.
    QString listForWarehouse;    // "仓库出库" / "仓库入库"
    QString listForDepartment;   // "部门出库" / "部门入库"
    QString freeTagCaption;      // "零成本出库" / "按零成本入库"
    QString costTagCaption;      // "按核算成本出库" / "按存库成本入库" / "按标准成本入库"
    QString dateCaption;         // "出库日期" / "入库日期"
    QString qtyCaption;          // "数量" / "入库数量"
    QString serialCaption;       // "序列号串" / "序列号"
    bool needsDepartment = false;   // the header check asks for a department
    bool namesLineStates = false;   // line states shown as 草稿, 未执行, ...
    // Makes the kind's data module for its entry form.
    TProdBillDM* (*MakeModule)(QObject* owner) = nullptr;
};

class TProdBillDM : public TProdEntryDM {
public:
    TProdBillDM(const ProductionKind& kind, QObject* owner);

    const ProductionKind& Kind() const { return m_kind; }

    // The stock price bases (QX_BMListProperty, PropType 'StockPrice').
    platform::ClientDataSet cdsStockPrice{QStringLiteral("cdsStockPrice")};

    // cdsEntry's before-apply: the approving save (state not yet 3,
    // DocStatus "AC") runs the document hooks and writes the batch and
    // serial records; every other save runs neither.
    void cdsEntryBeforeApplyUpdates();
    bool BeforeApplyRunsAhead() const override { return true; }

    // The cost box's default: StopAutoPost false and CostCalCase "A".
    static bool CostTagDefault();

protected:
    void EntryAfterInsert() override;

private:
    const ProductionKind& m_kind;
};
