#pragma once
// Renumbering the GL vouchers of one accounting period (the journal's
// "凭证整理"), run on the session's connection inside the caller's
// transaction:
//
// - Refused: a period that does not exist, is closed in the ledger (GLPost)
//   or lies before the current GL period (T0100000.GLNowPeriodID).
// - The numbering rows of every 2101 voucher word are locked first (the
//   numbering's own lock, so no voucher is numbered meanwhile), then the
//   voucher lock row (LockRows::Voucher: DocIndex takes).
// - Per voucher word of the period's vouchers: its definition (T0000030,
//   ObjType 2101) must keep its counter per period - DateType "P", or "M"
//   when the period is one calendar month - else the run is refused; the
//   width is the number item's width as the numbering pads it
//   (DocNumFormat::NumberWidth), widened to the digits of the voucher count
//   c when c needs more; the vouchers get 1 ... c left-padded to that width
//   in the order of the old numbers (as text) or of date and old index,
//   HandWrtten 0, NumDesc the word's text and DocSNum word-DocNum; the word's
//   counter row for the period's bucket (T0000031, the bucket the
//   numbering takes for a date of the period) is set to c + 1 when it
//   exists (a missing one is not created).
// - With finance option 21 (DocIndex per period) the period's vouchers get
//   DocIndex 1 ... n by date and old index; without it DocIndex stays (the
//   index then runs over all periods).
// Vouchers without a word keep their number. Refusals are thrown as
// platform::DataError with the text shown to the user.

namespace platform::sql {
class Connection;
}

namespace VoucherRenumber {

enum class Order { ByNumber, ByDate };

void Run(platform::sql::Connection& connection, int periodID, Order order);

} // namespace VoucherRenumber
