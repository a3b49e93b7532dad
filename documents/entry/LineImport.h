#pragma once
// How a document takes the rows of a row import (TDataRowImportForm's
// cdsData) into its lines: one engine for bills and trade documents, which
// differ only in their prices and open quantities.
//
// TakeRow runs on the current line, in edit or insert state, after the
// line's item data were filled (the module's item look-up and ItemChanged):
// PartCode, ItDesc; VendeeNum and VendorNum when the line has them;
// DefProp0-9 and Factor0-9 when both sides have the first of them;
// ItReqDate from the header's DlvDate; PackQty and Qty only where the line's
// value is still 0 (OpenQty with Qty); UMCode/UMName when the row gives a
// unit code; PackUM/PackUMName when the row gives one and the item does not
// count packs independently; PackUMRate from the row for an item that
// counts packs independently and a rate not 0, else the server's conversion
// of one pack unit into the unit, rounded to the quantity decimals (empty,
// with the server's reason in the status bar, when there is none).
//
// Prices (takePrices): a row's Price or FeePrice of 0 is not taken; a taken
// price is divided by the line's ExchRate (a missing, empty or zero rate
// counts as 1, the document's own currency) and rounded half away from zero
// to the line's DeciDigit (6 when the line has none).
// - Bill: Price and FeePrice; FixPrice = Price when the line has it.
// - Trade: FixPrice from the row's Price, FeePrice; then Price = FixPrice;
//   and, prices taken or not, ItTotalFC = Price x Qty (exact, rounded half
//   away to 6 decimals) and OpenQty = Qty.
//
// The arithmetic is exact (platform::Decimal): a double cell or field is
// read as its shortest round-trip text and each result rounded once.

#include "platform/core/Decimal.h"

namespace platform {
class ClientDataSet;
}

namespace LineImport {

enum class Prices { Bill, Trade };

struct Options {
    Prices prices = Prices::Bill;
    bool takePrices = true;
    int quantityDigits = 6;
};

void TakeRow(platform::ClientDataSet& line, const platform::ClientDataSet* header, const platform::ClientDataSet& row,
             const Options& options);

// value / rate rounded half away to digits (0 to 12); a rate of 0 counts
// as 1.
platform::Decimal InLineCurrency(const platform::Decimal& value, const platform::Decimal& rate, int digits);
// a x b, exact, rounded half away from zero to 6 decimals.
platform::Decimal ProductToMillionths(const platform::Decimal& a, const platform::Decimal& b);
// The same for doubles, each read as its shortest round-trip text.
double ProductToMillionths(double a, double b);

} // namespace LineImport
