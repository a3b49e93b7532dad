#pragma once
// The price entry's server side (object type 3495): the recalculation
// after missing prices were entered (P0001059 @EnterID) and the filtered
// batch update of prices (InvEnterPriceBatch), both run in the caller's
// transaction. The rights check (full access to 3495) is the
// registration's (server/core/hooks/StockPriceEntryHooks.cpp).
//
// Recalculate(n), for the movement lines marked EnterID = n:
//   1. takes the period-end lock (the no-op UPDATE of the option row
//      T0100000 that the ledger runs take first), so no period close or
//      cost carry-forward runs beside it;
//   2. refuses the whole save, naming the first document (by date and
//      number), when a marked line belongs to a record header carried
//      forward (T0101058.PostTag 1) or dated in a period whose stock is
//      closed (T0102000.InvPost 1);
//   3. keeps the entered prices and amounts as they were written;
//   4. sets the stock value of every warehouse row (T0101013) and site row
//      (T0101015) of the touched items that has movement lines to the sum
//      of its lines' InTotal less OutTotal, and the average price to that
//      value ÷ the row's quantity at 6 decimals (kept when the quantity is
//      not above 0), summed in exact decimals.
//
// BatchUpdate(filter): the lines the filter picks (not carried forward,
// conditions as bound values, never SQL text) get the price p and the
// amount quantity × p at 2 decimals on the side where they have a
// quantity, or both cleared when p is empty, and EnterID = n. Only
// InPrice, InTotal, OutPrice, OutTotal and EnterID are written. Returns
// the number of lines changed.

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace platform::sql {
class Connection;
}

namespace StockPriceEntry {

inline constexpr int ObjectType = 3495;

void Recalculate(platform::sql::Connection& connection, int enterID);

// A code range: both ends give from <= column <= to, only "from" gives
// column = from, only "to" gives column <= to (texts compared as text).
struct CodeRange {
    QString from;
    QString to;
};

struct BatchFilter {
    int enterID = 0;
    std::optional<platform::Decimal> price;   // empty: clear the prices
    QDate begin;
    QDate end;
    int objType = 0;             // 0: the three kinds of the price entry
    bool withPriced = false;     // also lines that already have a price
    CodeRange itemClass, item, warehouse, department, employee, supplier, customer;
    std::array<QString, 10> props;
    std::array<bool, 10> propContains{};
};

// The condition on the columns of QX_InvCollectDetails (alias-free, to
// follow "WHERE PostTag = 0 ") with its values in order of their marks.
struct Condition {
    QString text;
    QList<platform::Variant> values;
};
Condition FilterCondition(const BatchFilter& filter);

int BatchUpdate(platform::sql::Connection& connection, const BatchFilter& filter);

} // namespace StockPriceEntry
