#pragma once
// Voucher saves (2101 hooks) and current-account write-offs: a stored line
// that a write-off cleared (it has T0210191 rows) and that the save deletes
// or changes in what the write-off cleared — its amounts (ItDebit,
// ItCredit, ItDebitFC, ItCreditFC), account (ItAcctID), currency (ItCur) or
// check items — has its write-offs taken back whole (ComeGoUndo, by
// write-off id), so the other side of each is open again, as the voucher
// deletion's clean-up does. Changes of other columns (explanation, dates,
// references …) leave the write-offs alone. Everything runs on the save's
// connection inside its transaction, so a save that fails afterwards
// leaves the write-offs as they were.
//
// NoteClearedLines runs in the before-hook (before the lines are applied)
// and keeps the cleared lines' values in the session's hook stash;
// UndoChangedLines runs in the after-hook once the guard passed.

namespace platform::sql {
class Connection;
}

namespace VoucherComeGoHooks {

// The columns whose change takes a line's write-offs back.
inline constexpr const char* ClearedColumns =
    "ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItAcctID, ItCur, SupplierID, CustomerID, DeptID, EmpID, FTCode, "
    "WHCode, PartID, POCode, OGCode, SOCode, Project, DefRef1, DefRef2, DefRef3, DefRef4, DefRef5, DefRef6, "
    "DefRef7, DefRef8";

void NoteClearedLines(platform::sql::Connection& connection, int docEntry);

// The number of write-offs taken back.
int UndoChangedLines(platform::sql::Connection& connection, int docEntry);

} // namespace VoucherComeGoHooks
