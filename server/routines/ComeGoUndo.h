#pragma once
// The undo of current-account write-offs (T0210191 history): every
// write-off it takes back gives its voucher lines their cleared amounts
// back (ItBalance, ItBalanceFC lowered by the write-off's rows,
// ComeAndGoTag 0), lowers the cleared amounts of its openings (T0211018
// CheckValue, CheckValueFC) the same way and deletes its history rows, so
// a line's ItBalance and an opening's CheckValue stay the sums of their
// rows and every write-off left balances as it did. One write-off is
// always taken back whole. All of it under a savepoint of the caller's
// transaction: any failure leaves nothing changed.
//
// Registered as P0210191 (server/core/hooks/ComeGoUndoRegistration.cpp,
// which checks the caller's rights):
//   EXEC P0210191 @FromDate, @CheckID, @DocEntries
// exactly one given: @FromDate ('yyyy-MM-dd') every write-off with a row
// made on or after that day, whatever account, item, currency or user;
// @CheckID one write-off; @DocEntries ("12,13") every write-off that
// cleared a line of those vouchers where the voucher is no longer stored
// or is a draft (the voucher deletion's clean-up).

#include "platform/sql/Connection.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ComeGoUndo {

inline constexpr int WriteOffType = 2041;

struct Selection {
    enum class Kind { FromDate, WriteOff, Vouchers };
    Kind kind = Kind::FromDate;
    QDate fromDate;
    int checkID = 0;
    QList<int> docEntries;
};

// Reads the routine's parameters; throws platform::SqlError with the
// reason when they do not name exactly one selection.
Selection ParseParams(const QList<platform::Variant>& values);

// Takes back the write-offs of `selection`; the number of write-offs
// taken back. Throws platform::DataError when another session took one
// of them back meanwhile (nothing is changed then).
int Run(platform::sql::Connection& connection, const Selection& selection);

} // namespace ComeGoUndo
