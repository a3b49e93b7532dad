#pragma once
// The sign rules of the write-off documents' lines, as tables: which side
// (debit or credit) a picked open item takes and with which sign, how an
// entered settlement amount sets the sides, and the sign of the settled
// amount (ItDocTotal, ItDocTotalFC) against the line's side. Every rule
// is keyed by the written-off document's type (BaseType) and the line's
// present side; the first row that fits applies.
//
// The open-item views report an item in the sign the rules read it with:
// what the customer owes and what is owed to a supplier positive, credit
// notes and unapplied receipts or payments negative. With these rules a
// picked line settles its whole stored balance: ItDocTotalFC is the
// stored (unsigned) open balance, which the server's settlement lowers.
// The posting's sign groups (WriteOffSign of the voucher rule) agree:
// a picked line's voucher amount equals its debit or credit.

#include "platform/core/Decimal.h"

namespace WriteOffSigns {

enum class Side { None, Debit, Credit };

// The side and signs of a line picked from an open-item view.
struct Picked {
    // The side the signed amount goes to; the side's amount is
    // sideSign × ItTotal.
    Side side;
    int sideSign;
    // The line's ItTotal/ItTotalFC is totalSign × the converted open
    // balance (payable items are negative on the line).
    int totalSign;
    // BaseTotal/BaseBalance (and FC) are the view's figures × baseSign.
    int baseSign;
};
// A picked item of a customer (receivable) or a supplier (payable) view.
Picked PickedLine(int baseType, bool payableView);

// An entered settlement amount T on a line with the given present side
// (hasDebit: ItDebitFC not 0; hasCredit: ItCreditFC not 0): the new debit
// (debitSign × T, or unchanged with Side::None), the new credit, and the
// line's ItTotal (totalSign × T).
struct Settled {
    int debitSign;   // 0: debit unchanged
    int creditSign;  // 0: credit unchanged
    int totalSign;
};
Settled SettlementEntered(int baseType, bool hasDebit, bool hasCredit);

// The sign the rounded settlement (ItDocTotalFC, ItDocTotal) takes from
// the line's side in its recalculation: -1 or 1.
int SettlementSign(int baseType, bool hasDebit, bool hasCredit);

} // namespace WriteOffSigns
