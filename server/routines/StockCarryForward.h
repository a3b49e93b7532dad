#pragma once
// The cost carry-forward's account assignment (P0105920): writes the debit
// and the credit account (T0101059.DebitAcctID, CreditAcctID) of the
// movement lines of the chosen document kinds whose header is not carried
// forward yet (T0101058.PostTag 0) and is dated from `from` to `to`, both
// inclusive. Kinds 1 … 9 in this order, each a list of statements of the
// gateway's T-SQL (UPDATE T0101059 … FROM with left joins, the items with
// AcctCase "G" through their group's account set before those with "C"
// through their class's):
//   1 sales (8103, 8104, 8107, 8109 Expenses/Stock; 8102 Expenses/Stock, or
//     Instalment/Stock for an instalment delivery; 8106 Consign/Stock), issue lines
//   2 production receipts 3517: Stock/MBaseCost, receipt lines
//   3 production issues and returns 3526, 3516: debit MBaseCost of the first
//     T0102021 row without a product (DocPartID), else the product's
//     MBaseOCost; credit Stock; all lines
//   4 other receipts 3511: Stock / by document type, receipt lines
//   5 other issues 3521: by document type / Stock, issue lines
//   6 cost allocations 3506: Stock / T0350620.JrnlAcctID of the line
//   7 transfers 3503 and 9 form conversions 3505: Stock/Stock
//   8 stock counts 3504: Stock/Increasing receipts, Decreasing/Stock issues
// "By document type": T0000051.DocTypeFor 11 Stock, 12 AllocationCosts,
// 13 OnTheWay, 14 Consign, 15 Instalment, 16 and 17 MBaseCost,
// 18 Expenses, 19 Revenue, 20 Decreasing, 21 Increasing, else the type's
// DocTypeAcctID. A missing group, class or set gives null accounts; a line
// whose item is missing keeps its accounts. A case that no item has (one
// look-up each) is skipped, since its statements could change no line. It
// changes only lines of uncarried headers, so it may run outside the
// voucher run's transaction;
// the rights check (full right on 3496) is the registration's.

#include <QDate>
#include <QList>

namespace platform::sql {
class Connection;
}

namespace StockCarryForward {

inline constexpr int ObjectType = 3496;

// kinds: 1 … 9 as above, in any order (run in ascending order, each once).
// The number of line updates made (a line may count once per statement).
qint64 AssignAccounts(platform::sql::Connection& connection, const QDate& from, const QDate& to, const QList<int>& kinds);

} // namespace StockCarryForward
