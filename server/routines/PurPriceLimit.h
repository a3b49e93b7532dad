#pragma once
// The maximum purchase price of an approving purchase document, checked
// again on the server by the document's after-hook: the line price in
// local currency per line unit — round(Price x ExchRate / DocRate, the
// header's DeciDigit or the local currency's decimals; a rate of 0 counts
// as 1), converted from the item's purchase unit PurUM into the line unit
// as a quantity converts — above the line's PurPricLimit refuses the
// approval naming the line, for lines whose PurPricePol is on. Whether the
// check applies (the session's CTRPRICE with the type's option tag) is the
// caller's.

#include <QString>

namespace platform::sql {
class Connection;
}

namespace PurPriceLimit {

// The tables of the types that carry the price control on their lines;
// false for the others.
bool Tables(int objectType, const char*& header, const char*& lines);

// The refusal of the first line over its limit, in line order; empty when
// none is (or the type has no price control).
QString Refusal(platform::sql::Connection& connection, int objectType, int docEntry, int localDigits);

} // namespace PurPriceLimit
