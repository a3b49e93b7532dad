#pragma once
// The roll of opening balances into the later periods (P0211007, run by the
// opening-balance entry inside its save's transaction): after the openings
// of a start period are written, every later period of one currency, up to
// the last period holding balance rows of that currency, is rolled in the
// account table T0211007 and, when asked, the check-item table T0211008.
// The result is that of rolling each period from the one before it, but a
// table takes three statements for all later periods at once (a carry of
// the keys, one update from cumulative sums over the periods, a delete of
// empty rows):
// - a key of the prior period with a closing (or, within one fiscal year, a
//   year-to-date) and no row in the next period gets one;
// - every row of the next period opens at the prior row's closing, NULL
//   without a prior row;
// - its year-to-date is the prior one plus its own movement within a year,
//   only its movement in a year's first period;
// - closing := opening + debit - credit; zeros are stored as NULL and rows
//   left all zero are deleted.
// Posted movement (Debit, Credit) is kept as it stands. The check items of
// T0211008 match with NULL as blank ('' for the codes, 0 for the ids).
// All writes run under a savepoint of the caller's transaction.

#include <QList>
#include <QString>

namespace platform::sql {
class Connection;
}

namespace OpeningRoll {

inline constexpr int ObjectType = 2003;

struct Request {
    int startPeriod = 0;   // the period whose rows were written
    QString currCode;
    QList<int> acctIDs;    // empty: every account
    bool itemTable = false;   // roll T0211008 as well
};

// Rolls request's currency from startPeriod + 1 on; answers the number of
// periods rolled. Throws platform::SqlError on a database failure and
// platform::DataError for an unknown start period or a missing currency.
int Run(platform::sql::Connection& connection, const Request& request);

} // namespace OpeningRoll
