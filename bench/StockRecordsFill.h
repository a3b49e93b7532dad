#pragma once
// What the inventory records' benchmarks fill alike: a movement's date in
// the quarter from 2026-10-01 by the row number n (as the server stores
// dates: "YYYY-MM-DD hh:mm:ss" on SQLite), its object type (purchase,
// sales, other receipt, other issue in turn) and whether it is a receipt.

#include "bench/ServerBench.h"

#include <QString>

namespace tallybench {

inline QString StockDayOfQuarter()
{
    return OnPostgres() ? QStringLiteral("date '2026-10-01' + (n % 90)")
                        : QStringLiteral("datetime('2026-10-01', '+' || (n % 90) || ' days')");
}

inline const QString StockMovementType =
    QStringLiteral("CASE n % 4 WHEN 0 THEN 3301 WHEN 1 THEN 8101 WHEN 2 THEN 3511 ELSE 3521 END");
inline const QString StockMovementIsReceipt = QStringLiteral("(n % 4 = 0 OR n % 4 = 2)");

} // namespace tallybench
