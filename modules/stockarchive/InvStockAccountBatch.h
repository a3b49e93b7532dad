#pragma once
// The stock ledger's batch (TInvStockAccountBForm, 3555) and its running
// balance, as functions of the ledger's conditions, so the form, the tests
// and the bench use the same text and the same walk.
//
// The ledger's rows are the provider QX_INVStockAccount (one row per
// movement of the source QX_INVInnerInOut with the names the ledger shows,
// the movement's inventory period and empty balance columns), opened with
// the item at the site, and the warehouse unless "-ALL-", in the range as
// its condition and in posting order (StockAccountListText). The batch
// recreates only #TStockOpeningStockAccount (the item's opening: the base
// period's balances plus the movements from the base date to the day
// before the begin date, both counted even when equal). Movements and
// balances are read through the providers QX_INVInnerInOut and
// QX_INVBalanceInner, so the session's access filter and the no-level wrap
// hold for the rows and the opening alike.

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace stockarchive {

inline constexpr int StockAccountObjType = 3555;

struct StockAccountSpec {
    int partID = -1;
    QString ftCode;
    QString whCode;  // "-ALL-": every warehouse of the site
    QDate begin;
    QDate end;
    int basePeriod = 0;
    QDate baseDate;
};

// "PartID = <id> AND FTCode = '<site>'" [+ " AND WHCode = '<warehouse>'"],
// codes as quoted literals.
QString StockAccountCondition(const StockAccountSpec& spec);
// The condition with the range: " AND DocDate >= <begin> AND DocDate <= <end>".
QString StockAccountRange(const StockAccountSpec& spec);
// The posting order the ledger lists its rows in.
inline const QString StockAccountOrder = QStringLiteral("ORDER BY PeriodID, CalID, DocDate, InOutID");
// The command text QX_INVStockAccount is opened with: "WHERE " + the range
// + the posting order.
QString StockAccountListText(const StockAccountSpec& spec);
QString StockAccountBatch(const StockAccountSpec& spec);

// The opening of the ledger, as the walk takes it (no row: none).
struct StockAccountOpening {
    bool present = false;
    platform::Decimal packQty, qty, total;
};

// Walks the loaded ledger (ordered PeriodID, CalID, DocDate) on the client
// (the balances in one pass over the rows, then the month rows inserted),
// with the change log off so nothing of it can be sent: an opening row
// ("期初余额") at the top when there is an opening, the running balance on
// every row (price = amount / quantity at 2 decimals, half away from zero,
// where the quantity is not 0), and after each calendar month (and the
// last) a month row "小　　计" and a cumulative row "累　　计".
void WalkStockAccount(platform::ClientDataSet& ds, const StockAccountOpening& opening, const QDate& begin);

} // namespace stockarchive
