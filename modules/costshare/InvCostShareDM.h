#pragma once
// TInvCostShareDM: the data module of the inventory cost allocation (object
// type 3506, "存货费用分摊") on the plant bill module TInvPlantEntryDM:
// headers QX_INVDocCostShare, lines QX_INVDocCostShareIt. Each line names
// an item of the header's plant and one of its warehouses with the stock on
// hand there (Qty), its book price and cost (DocPrice, DocCost), the
// allocation per unit and amount (Price, ItTotal), the new cost FactCost =
// DocCost + ItTotal (after every handler; ValueBillRules) and the GL
// account bearing the allocation (JrnlAcctID). Zero amounts are stored as
// null. Only the approving save runs the document hooks (no batch and
// serial records); the server's approving hook adds the allocations to the
// stock values. Cancel, restore and close are refused (AllowClose stays off).

#include "documents/stock/InvPlantEntryDM.h"
#include "documents/stock/ValueBillRules.h"

class TSelWHForm;

class TInvCostShareDM : public TInvPlantEntryDM {
public:
    static constexpr int ObjType = 3506;
    explicit TInvCostShareDM(QObject* owner = nullptr);
    ~TInvCostShareDM() override;

    // The lines from the first: no line "没有输入凭证行数据！", then per line
    // an empty ItDesc, WHCode, a zero ItTotal, no JrnlAcctID (ValueBillRules).
    bool Validate() override;
    // ValueBillRules::CalcCostLine on the line: Price rounded, ItTotal =
    // Price x Qty x ExchRate, DocCost = DocPrice x Qty while both are set,
    // FactCost = DocCost + ItTotal; zeros null.
    void CalcLineAmounts() override;
    // A typed allocation amount (ValueBillRules::CostAmountEntered): kept as
    // typed, Price its rounded share, FactCost = DocCost + the amount; the
    // line leaves DocTotal first and comes back after.
    void ItTotalChanged(platform::Variant& value, QString& errorText, bool& error) override;
    // The plant item's data, its default warehouse, unit and book price,
    // then the warehouse's stock (OpenWarehouseItem).
    void ItemChanged() override;
    // The unit change keeps the book cost: DocPrice = the cost before / the
    // new Qty (6 decimals), else converted.
    void BeforeUnitChange() override;
    void AfterUnitChange() override;
    // Departments of the plant; on an editable bill the header takes it,
    // the department is cleared and every line is looked up in the plant.
    void PlantChanged(const QString& plant) override;
    // The "仓库" cell button: a warehouse of the line's plant; Price is kept,
    // the line takes the warehouse's stock and its amounts follow.
    void PickLineWarehouse();
    // The warehouse of a line chosen (the picker's OK).
    void TakeLineWarehouse(const QString& code, const QString& name);
    // Typed book price and cost (empty: 0), then the line amounts.
    void DocPriceEntered(platform::Variant& value);
    void DocCostEntered(platform::Variant& value);
    // A typed allocation account: a leaf account whose code or name equals
    // the text; none refuses "输入总帐科目无效！"; empty clears the account.
    void AccountEntered(platform::Variant& value, QString& errorText, bool& error);
    void TakeAccount(const platform::Variant& acctID, const QString& code, const QString& name);

private:
    // The line's warehouse stock from cdsPublic (QX_BMListWHMateriel).
    void TakeWarehouseStock();
    // The line's amounts as the rules take them, and back (zeros null).
    ValueBillRules::CostLine ReadCostLine() const;
    void WriteCostLine(const ValueBillRules::CostLine& line);
    // The session's digits; the price's the line's PriceDecimal when set.
    ValueBillRules::Digits Digits() const;
    void StoreLineNumber(const char* field, const platform::Variant& value);

    TSelWHForm* m_whPicker = nullptr;
    QString m_unitBefore;
    platform::Variant m_costBefore;
};
