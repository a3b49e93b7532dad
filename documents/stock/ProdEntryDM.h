#pragma once
// TProdEntryDM: the data module of the production bills (the finished-goods
// receipt 3517, the issue to production 3526 and the return from production
// 3516), on the stock bill module TInvEntryDM. What it changes of a stock
// bill:
//
// - The header names the product being made (DocPartID, PartCode,
//   DocPartDesc, DocUMCode, UMName), its bill-of-materials base quantity
//   MakeBQty and the quantity produced DocQty; the product is typed
//   (ProductCodeEntered) or picked (TSelProductForm, PickProduct).
// - A line's quota DEQty comes from the product's bill of materials
//   (QX_BMListProductSBom) when its item is chosen, and its quantity is
//   DocQty x DEQty / base (a base of 0 counts as 1), rounded to the line's
//   quantity decimals; a new DocQty recomputes every line with a quota
//   (ProductQtyChanged), its amount leaving the header total first and
//   coming back after. A line whose item is not in the bill of materials
//   keeps its quota and quantity.
// - With PriceFor "2" a line's price is the plant average price in the
//   stock unit rounded to 6 decimals.
// - Line amounts null a quantity, pack quantity, price or amount of 0.
// - The customer belongs to each line (CustomerID, CustCode, CustName); a
//   typed supplier code takes the first match and opens no picker.
//
// Every text that enters a condition goes in as a quoted literal with its
// quotes doubled (EntryData::Quoted).

#include "documents/stock/InvEntryDM.h"

#include "platform/core/Decimal.h"

class TSelProductForm;

namespace ProductionQuota {
// The line quantity of a quota: produced x quota / base, base 0 counting
// as 1, rounded half away from zero to `digits`.
platform::Decimal LineQty(const platform::Decimal& produced, const platform::Decimal& quota, const platform::Decimal& base,
                          int digits);
} // namespace ProductionQuota

namespace ProductionTake {
// What a schedule line or a finished-goods receipt line takes from a sales
// order line `order` (a row of QX_SALOrderList), at the taking line's pack
// rate: the packs not yet scheduled (nor, with `lessReceived`, received)
// in the line's rate, cut to the open quantity Qty - DeliveryQty +
// ReturnQty - MakeQty (- MakeEnter) with the packs recomputed at the
// order's rate (whole with PackQtyToInt, else to QtyDecimal); a line
// without a pack unit (rate 0) takes the open quantity; with DynamicUM the
// packs decide the quantity again.
struct Quantities {
    platform::Decimal pack;
    platform::Decimal qty;
};
Quantities FromOrderLine(const platform::ClientDataSet& order, const platform::Decimal& lineRate, bool lessReceived);
// What a receipt line takes from a plan line (a row of QX_ApsMPS): the work
// in process when there is some, else what is planned and not received;
// with DynamicUM the packs decide the quantity at the line's rate.
Quantities FromPlanLine(const platform::ClientDataSet& plan, const platform::Decimal& lineRate);
} // namespace ProductionTake

class TProdEntryDM : public TInvEntryDM {
public:
    TProdEntryDM(QObject* owner, int objType);
    ~TProdEntryDM() override;

    // The stock bill's line fill, then the 6-decimal plant price with
    // PriceFor "2" and the quota step.
    void ItemChanged() override;
    // The base's rounding and amount, then each of ItTotal, Price, PackQty
    // and Qty that is 0 becomes null.
    void CalcLineAmounts() override;

    // ---- the product
    // A typed product code: equal to the header's nothing; empty clears the
    // product; one made item is taken; none is refused ("输入产品编码无效。");
    // two open the product picker with the text.
    void ProductCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // The product picker (empty plant: the header's); code is the chosen
    // product's code, empty when nothing was chosen.
    void PickProduct(const QString& plant, const QString& searchText, QString& code);
    // DocQty := value; with a value other than 0 every line with a quota
    // gets DocQty x DEQty / base.
    void ProductQtyChanged(const platform::Decimal& value);
    // A quota typed on the current line: DEQty := value, and with a quota
    // and a product quantity the line's quantity follows through the base's
    // quantity change.
    void QuotaEntered(const platform::Decimal& value);

    // ---- the line's customer
    // The public dataset's customer row into the current line.
    void CustomerChosen();
    void CustomerIdChanged(int customerID);
    // While the bill has lines (and CustomerLockedByLines) only the
    // information box; else empty clears the line's customer, one match is
    // taken, none refused ("输入客户代码错误。"), two open the picker.
    void CustomerCodeEntered(platform::Variant& value, QString& errorText, bool& error);
    // A typed customer code is refused while the bill has lines (the
    // finished-goods receipt clears it).
    bool CustomerLockedByLines = true;
    // The customer picker; OK: CustomerIdChanged and code the chosen code.
    void PickLineCustomer(const QString& mode, const QString& searchText, QString& code, bool openOnly);
    // A typed supplier code: the first match of one or two is taken.
    void SuppCodeEntered(platform::Variant& value, QString& errorText, bool& error) override;

    TSelProductForm* ProductPicker();

    // The quota base of the header: MakeBQty, 1 when missing or 0.
    platform::Decimal QuotaBase() const;

protected:
    // The line's quantity decimals: QtyDecimal when the line has it, else
    // the session's; pack decimals 0 with PackQtyToInt.
    int LineQtyDigits() const;
    int LinePackDigits() const;
    // Qty (and OpenQty) of the current line from its quota, PackUMRate or
    // PackQty following; nothing when the product quantity is 0.
    void ApplyQuota(const platform::Decimal& quota);
    // The product row (cdsPublic's) into the header.
    void TakeProduct(const platform::ClientDataSet& row, const char* idField, const char* descField);
    void ClearProduct();

    TSelProductForm* m_productPicker = nullptr;
};
