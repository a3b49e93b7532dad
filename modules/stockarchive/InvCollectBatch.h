#pragma once
// The batch of the receipt and issue summaries (the plain one, 3578, and
// the one by business kind, 3574), as a function of the report's
// conditions, so the forms, the tests and the bench send the same text.
//
// The batch recreates the session tables #TInvCollect(Case) and its source
// table, fills the source with the opening (the base period's balances of
// QX_INVBalanceInner plus the movements of QX_INVInnerInOut from the base
// date to the day before the begin date) and the range's movements, splits
// them into the business kinds, converts quantities to the item's stock unit
// (UMCode) and pack unit (CuxUM), groups them level by level into the
// result table (titles -k, subtotals k, details 0, grand total 1000),
// writes the sort keys, balances, prices and labels and empties zeros.
// Sources are read through their provider tokens, so the access filter
// and the no-level wrap of the session hold for every row the batch sees.

#include <QDate>
#include <QString>
#include <QStringList>

namespace platform {
class ClientDataSet;
}

namespace stockarchive {

struct CollectSpec {
    bool kinds = false;        // the business-kind summary (3574)
    QStringList levels;        // level codes in order: PartCode, MCCode, MCFCode, MCTCode, WHCode, FTCode, DefProp0..9
    bool titles = false;       // ckTitleVisible
    bool subtotals = false;    // ckSumVisible
    bool abnormalOnly = false; // ck1
    int basePeriod = 0;        // P
    QDate baseDate;            // S: the base period's first day
    QDate begin;               // b
    QDate end;
    QString search;            // F: the list's search condition, or empty
    bool noRight = false;      // the user has no level on the form: " AND (-1=1)" on the range
};

// The result table ("#TInvCollect", "#TInvCollectCase") and its provider.
QString CollectTable(bool kinds);
QString CollectProvider(bool kinds);
int CollectObjType(bool kinds);

// The value columns V in the table's order.
QStringList CollectValueColumns(bool kinds);

QString CollectBatch(const CollectSpec& spec);

// The base of a report's opening: period P and its first day S. The period
// holding the begin date; when the current inventory period
// (InvNowPeriodID) is earlier, that period and its first day
// (KCPostingFrom). A begin date in no period, or in a period starting
// before the supply chain's start (the first day of InvStartPeriodID), is
// refused with the message (platform::DataError). Read through ds
// (a dataset on the session's server: QX_SysInitInfo, QX_FINPostingPeriods).
struct StockBase {
    int period = 0;
    QDate date;
};
StockBase FindStockBase(platform::ClientDataSet& ds, const QDate& begin, const QString& message);

} // namespace stockarchive
