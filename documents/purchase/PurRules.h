#pragma once
// The purchase side's rules of a document header and line that need no
// dataset: the journal memo of a supplier, the header discount, the default
// price of a line by the purchase option PriceFor, and which types check the
// maximum purchase price. TPurEntryDM (documents/purchase/PurEntryDM.h)
// applies them to its datasets.

#include "platform/core/Decimal.h"

#include <QString>

#include <optional>

namespace PurRules {

using platform::Decimal;

// The supplier part of a journal memo: the code when forCode (JrnlForCode),
// " - " and the name when forName (JrnlForName); the name alone when that
// leaves it empty.
QString MemoText(const QString& code, const QString& name, bool forCode, bool forName);
// The journal memo of a document of the type for the memo text; no value:
// the type leaves JrnlMemo as it is. cashBill: the header's Cashbill.
std::optional<QString> JournalMemo(int objType, bool cashBill, const QString& memoText);
// Invoices and credit notes take DueDate = server date + CreditDays when the
// supplier's CreditDays is above 0.
bool DueDateFromCredit(int objType);
// The supplier's discount percent as the header's DiscPrcnt: no value (null)
// for 0 and 100.
std::optional<Decimal> HeaderDiscount(const Decimal& supplierDiscount);

// The prices a new line may take, as the item row and the supplier's source
// row give them.
struct PriceSources {
    bool sourceFound = false; // a source row of the supplier and item
    Decimal sourcePrice;      // its Price
    Decimal sourceFeePrice;   // its FeePrice
    Decimal basePrice;        // PurBasePrice
    Decimal lowPrice;         // LowPurPric
    Decimal lastPrice;        // LastPurPric
};
// What the rule writes: FixPrice (and Price = FixPrice), FeePrice; no value
// leaves the field as it is. Every price is divided by the line's rate and
// rounded to the line's price decimals.
//   "5": the source row's Price (when not 0) and FeePrice (when not 0);
//   "3": PurBasePrice, "4": LowPurPric, when the price is still 0;
//   every rule but "1" (so "2", and "3", "4", "5" as the fallback): the
//   last purchase price when the price is still 0; "1": no price.
struct DefaultPrices {
    std::optional<Decimal> fixPrice;
    std::optional<Decimal> feePrice;
};
DefaultPrices DefaultPrice(const QString& priceFor, const PriceSources& sources, const Decimal& exchRate,
                           int priceDigits);

// The purchase option (of CDS_InitPurValue) that turns the maximum purchase
// price on for the type: "OrderTag" (3301), "ReceiptTag" (3302),
// "InvoiceTag" (3303); null for the types that never check it.
const char* PriceLimitOption(int objType);
// The line price in local currency per line unit as the limit compares it:
// round(price x exchRate / docRate, docDigits) (a rate of 0 counts as 1).
Decimal PriceForLimit(const Decimal& price, const Decimal& exchRate, const Decimal& docRate, int docDigits);

// Warehouse rules of the line checks: the types that need a warehouse on
// every line, and those whose warehouse must be one of the plant's.
bool NeedsWarehouse(int objType);
bool WarehouseOfPlant(int objType);

} // namespace PurRules
