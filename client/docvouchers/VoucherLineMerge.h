#pragma once
// The keyed merge of voucher lines, shared by every maker of GL vouchers
// on the client (the document posting engine, the stock cost
// carry-forward): folds the lines that would read the same in the ledger
// (same key fields, same side, same ItGroupIndex) into the first of them
// in (ItGroupIndex, ItNum) order and numbers the remaining lines 1, 2, 3 …
// into DocIt and ItNum. One pass over the lines through a hash of their
// keys, so the work grows linearly with the number of lines.
//
// Folding adds ItCredit, ItDebit, ItCreditFC, ItDebitFC, ItTotalFC and
// BaseAmount, and the quantity (converted into the survivor's unit when
// the item is the same and the unit differs). Every remaining line gets
// its sums back (0 as null, ItTotalFC always); with priceDigits set, a
// line whose quantity sum is not 0 also gets Qty and Price = ItTotalFC /
// Qty rounded to the digits of its currency.

#include "platform/core/Decimal.h"
#include "platform/data/ClientDataSet.h"

#include <QString>
#include <functional>

namespace VoucherLineMerge {

struct Options {
    // The quantity of item partID in unit `from` expressed in unit `to`.
    std::function<platform::Decimal(int partID, const QString& from, const QString& to, const platform::Decimal& qty)>
        convert;
    // The decimals of a price in the currency; unset: quantities and
    // prices of the lines stay as they are.
    std::function<int(const QString& cur)> priceDigits;
    // A price is written without its sign (the amounts and the quantity
    // keep it).
    bool unsignedPrice = true;
};

void Merge(platform::ClientDataSet& lines, const Options& options);

} // namespace VoucherLineMerge
