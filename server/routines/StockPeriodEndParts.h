#pragma once
// What the costing run and the close share (StockPeriodEnd.h): the run's
// transaction with the period-end lock, the options and periods re-read
// under it, and a period's opening stock.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QDate>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace platform::sql {
class Connection;
}

namespace StockPeriodEnd::parts {

struct Options {
    int glStart = 0;
    int glNow = 0;
    int invStart = 0;
    int invNow = 0;
};

struct Period {
    int id = 0;
    QDate from;
    QDate to;
    bool invPost = false;
    QString name;
};

// Runs `work` in one transaction (a savepoint inside the caller's) after
// the period-end lock; a throw undoes everything.
void InRun(platform::sql::Connection& connection, const QString& name, const std::function<void()>& work);

// The period-end lock alone (the statement of glbalance's LockStatement),
// for a run that opens inside its caller's transaction.
void TakePeriodEndLock(platform::sql::Connection& connection);
Options ReadOptions(platform::sql::Connection& connection);
// The due period of the costing and the cost carry-forward: the first
// from the ledger's current period (or the inventory's, when that is
// earlier) whose stock is not closed; 0 when there is none.
int DuePeriodID(platform::sql::Connection& connection, const Options& options);
std::optional<Period> ReadPeriod(platform::sql::Connection& connection, int periodID);
// The first period after / the last before `periodID`.
std::optional<Period> NextPeriod(platform::sql::Connection& connection, int periodID);
std::optional<Period> PreviousPeriod(platform::sql::Connection& connection, int periodID);

// The period's dates equal the batch's.
bool SameDates(const Period& period, const QDate& from, const QDate& to);

platform::Variant DateValue(const QDate& date);

using StockKey = std::tuple<int, QString, QString>; // PartID, FTCode, WHCode ('' for none)
struct Amounts {
    platform::Decimal pack;
    platform::Decimal qty;
    platform::Decimal value;
    bool IsZero() const { return pack.IsZero() && qty.IsZero() && value.IsZero(); }
    Amounts& operator+=(const Amounts& o)
    {
        pack += o.pack;
        qty += o.qty;
        value += o.value;
        return *this;
    }
};

// The opening of `period`: its T0101057 rows, else the movement lines
// dated before its first day. `isMake` (0 / 1) limits it to the items of
// that IsMake; -1 takes every item.
std::map<StockKey, Amounts> Opening(platform::sql::Connection& connection, const Period& period, int isMake);
// True when T0101057 holds rows of the period.
bool HasStoredOpening(platform::sql::Connection& connection, int periodID);

platform::Decimal DecimalOf(const platform::Variant& v);
QString TextOf(const platform::Variant& v);

} // namespace StockPeriodEnd::parts
