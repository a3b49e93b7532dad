#pragma once
// TPurRequestDM: the data module of the purchase requisition (3308) on the
// planning bill base. A requisition asks, for a department of a plant,
// items with requested quantities, demand dates, suggested purchase dates,
// suppliers and prices; its lines are typed, picked from purchasable items
// or taken from material-plan demand, and priced from a supplier quotation
// or a past purchase.
//
// - Amounts (RecalcLine): OpenQty = Qty; ItTotal = round(Qty x Price,
//   CURDIGIT) (0 stored null), a zero Price null, ItTotalFC = ItTotal; a
//   pack quantity counted in whole packs is rounded to 0 decimals. The
//   header's DocTotal is the sum of the lines (the bill base's exact
//   Add/SubtractLineTotal, null when 0).
// - Lead-time rule: PurDate = DemDate - fixed lead - round(Qty x variable
//   lead), the last term rounded to whole days half to even (2.5 -> 2).
// - Prices are local: a foreign past price p at ExchRate (local per foreign
//   unit) becomes round(p x ExchRate, CURDIGIT) in Price and PurPrice alike.
// - Every save runs the server's document hooks (UseDocHooks): the server
//   starts the lines and lowers the demand on the approving save.

#include "documents/planning/PartEntryDM.h"

#include <QDate>
#include <QList>

class TSelBuyPartForm;
class TSelMRPForm;
class TSelPartSorceForm;
class TSelPHisPriceForm;

class TPurRequestDM : public TPartEntryDM {
public:
    explicit TPurRequestDM(QObject* owner = nullptr);
    ~TPurRequestDM() override;

    // The header's lists: departments and warehouses of the header plant,
    // employees of the header department.
    platform::ClientDataSet cdsDept{QStringLiteral("cdsDept")};   // QX_BMListDept
    platform::ClientDataSet cdsEmp{QStringLiteral("cdsEmp")};     // QX_BMListEmp
    platform::ClientDataSet cdsWH{QStringLiteral("cdsWH")};       // QX_BMListWH

    // ---- the entry form's calls
    // The plant lookup changed: its departments and warehouses; with the
    // edit guard the header plant, its first department, and every line's
    // plant, receiving warehouse and stock figures of that plant.
    void PlantChanged(const QString& plant);
    // The department lookup changed (-1: none): its employees; with the
    // edit guard the first of them becomes the requester.
    void DepartmentChanged(int deptID);
    // The purchase item picker of the header plant (multi-select, preset
    // with the search text); the chosen items fill lines; answers the
    // first chosen code.
    QString PickBuyItems(const QString& searchText);
    // A typed item code, looked up among the purchasable items of the
    // header plant (the planning base's rule otherwise).
    virtual void BuyPartCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // "选择待购建议": the open purchase demand of the header plant; the
    // selected rows replace the lines (TakeDemand).
    void PullMrpDemand();
    // "选择货源" / "依据历史采购价选择": a quotation or a past purchase of the
    // current line's item into the line (with a line that has an item).
    void PickItemSource();
    void PickHistoryPrice();

    TSelMRPForm* DemandPicker();
    TSelPartSorceForm* SourcePicker();
    TSelPHisPriceForm* HistoryPicker();
    TSelBuyPartForm* BuyItemPicker();
    // The condition of the demand picker for a plant.
    static QString DemandCondition(const QString& plant);

    // The suggested purchase date of the lead-time rule; an invalid date
    // stays invalid.
    // The local price of a past purchase row (QX_PURHistoryPrice): its
    // Price, times its ExchRate rounded to CURDIGIT when its currency is not
    // the system currency.
    static platform::Decimal LocalPrice(const platform::ClientDataSet& history);
    static QDate LeadTimeDate(const QDate& demDate, int fixLead, int varLead, const platform::Decimal& qty);

    // The bill, then the lists of its plant and department.
    void LoadBill(int docEntry) override;
    void RecalcLine() override;
    void AddLineTotal() override { TBillEntryDM::AddLineTotal(); }
    void SubtractLineTotal() override { TBillEntryDM::SubtractLineTotal(); }
    // The planning base's attributes, then from the purchase item row
    // (cdsPublic, QX_BMListBuyMateriel): plant, warehouse, project, the
    // states "N"/"N"/"0", the purchase units when the item has them, the
    // suggested supplier, office and buyer, and the price: LastPurPric
    // when not 0, else PurPricLimit when not 0, else unchanged.
    void ItemChanged() override;
    // A typed quantity: empty or not above 0 is refused ("输入数量不能小于等于零。")
    // and changes nothing; else the base's handling, then PurDate by the
    // lead-time rule when the line has a DemDate.
    void QtyChanged(platform::Variant& value, QString& errorText, bool& error) override;
    // A typed demand date (not null): DemDate and PurDate by the rule.
    void DemDateEntered(const platform::Variant& value);
    // The lines: none "需要输入凭证行数据！"; per line an empty ItDesc, Qty 0
    // "需要输入请购数量。", Price 0, an empty UMCode; no property checks.
    bool Validate() override;

    // The chosen rows of a picker into the bill.
    // Demand rows (QX_MFTDemandPlan) with the DemIDs chosen, in that order:
    // with at least one, every line goes (its total with it) and each demand
    // becomes a line (item of the header plant, ItDesc, units, DemQty and
    // Qty the demand's OpenQty, DemDate, PurDate its PlanBegin, FromMRP,
    // BaseIt = DemID); with none the lines stay.
    void TakeDemand(platform::ClientDataSet& demand, const QList<int>& demIDs);
    // A quotation row (QX_BMListPurSource) into the current line: price,
    // totals, confirmed price and total, supplier, lead times and PurDate.
    void TakeQuotation(const platform::ClientDataSet& source);
    // A past purchase row (QX_PURHistoryPrice) into the current line.
    void TakeHistoryPrice(const platform::ClientDataSet& history);

protected:
    void FindTypedItems(const QString& text, const QString& condition) override;
    QString PickTypedItems(const QString& text, const QString& condition) override;
    // The bill base's defaults, then the plant (first of the shell's plant
    // list), the system currency, the user's department and employee.
    void EntryAfterInsert() override;

private:
    QString Plant() const;
    void OpenPlantLists(const QString& plant);
    void OpenEmployees(int deptID);
    // The lists of the header's plant and department.
    void OpenHeaderLists();
    void RefreshLineStock();

    TSelMRPForm* m_demandPicker = nullptr;
    TSelPartSorceForm* m_sourcePicker = nullptr;
    TSelPHisPriceForm* m_historyPicker = nullptr;
    TSelBuyPartForm* m_buyPicker = nullptr;
};
