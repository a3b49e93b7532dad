#pragma once
// The settlement of open bills by receipts and by payments and refunds:
// one engine whose document hook applies the lines of a settlement
// document to the open balances of the bills they name. The receivable
// side keeps the balances on the bills' headers; the payable side on the
// suppliers' open items (T0228200), one row per open item a purchase bill,
// credit note, payment or refund leaves, found by the line's BaseType,
// BaseEntry and BaseIt.
//
// The approving save (DocStatus "AC") applies the lines once: the header's
// SettleTag moves 0 -> 1 by a guarded UPDATE, so a re-save of an approved
// document changes nothing. A save that leaves the approved state (cancel,
// "CA") moves it 1 -> 0 and gives the bills their amounts back; a restore
// (CA -> AC) applies them again under the same locks and limits. Drafts
// touch nothing.
//
// Per line on a balance-kept bill, the bill's DocBalanceFC falls by
// ItDocTotalFC + DiscSumFC and DocBalance by the same at the bill's own
// DocRate, rounded to the local currency's decimals; a DocBalanceFC of 0
// makes DocBalance exactly 0. The reversal adds the same back, and a bill
// whose DocBalanceFC returns to DocTotalFC gets back DocTotal exactly.
// For limited bill kinds (invoices, opening receivables) a line that would
// take a balance below 0 refuses the whole save, naming the line.
// Advance lines (case 12, and lines on an advance bill kind such as an
// order) and lines without a bill keep their money open in ItBalance /
// ItBalanceFC (ItTotal / ItTotalFC), which is empty while the document is
// not applied. On the payable side that money is also an open item of the
// line's supplier (BaseType/BaseEntry/BaseIt the document's type, id and
// line, Direction the side's), made by the approval and removed by the
// cancel, which is refused once another document settled part of it. An
// order's item (an advance kind) is not lowered line by line: its open
// balance is its total less what the applied documents paid on it, never
// below 0, so a cancel gives back exactly.
//
// The bill rows are locked before they are read (a no-op UPDATE each, in
// table and DocEntry order), so two sessions settling one bill take their
// turns and the second sees the first's balance. Everything runs inside
// the caller's save transaction under a savepoint: a refusal or failure
// leaves no trace.

#include "platform/core/Decimal.h"

#include <QString>

#include <vector>

namespace platform::sql {
class Connection;
}

namespace Settlement {

// Where a kind keeps its open balance.
enum class Keep {
    // On its header (DocBalance/DocBalanceFC, key DocEntry = BaseEntry).
    Header,
    // In an open-item table (DocBalance/DocBalanceFC, key TrnsID), found by
    // the line's BaseType, BaseEntry and BaseIt.
    Item,
    // On a settlement document's line: its open money ItBalance/ItBalanceFC
    // (total ItTotal/ItTotalFC, rate ExchRate), key DocEntry = BaseEntry and
    // DocIt = BaseIt.
    Line,
};

// A kind of bill the document's lines may name in BaseType/BaseEntry.
struct BillKind {
    int objectType;
    const char* header;
    // The line may not take the bill's balance below 0.
    bool limited;
    // The bill keeps no balance: its lines are advance money (ItBalance).
    bool advance;
    Keep keep = Keep::Header;
    // The Direction an open item of this kind is read with by the
    // document's sign rules (0: not looked at). An item whose Direction is
    // the opposite (a credit-type opening payable) is settled by the
    // negated amount.
    int direction = 0;
};

// What the receivable and payable sides differ in.
struct Side {
    int objectType;
    const char* header;
    const char* lines;
    std::vector<BillKind> bills;
    // The settlement case of an advance line.
    int advanceCase;
    // "第%1行…" the refusal of a line over its bill's balance.
    const char* overBalanceText;
    // The open-item table keeping the balances of every kind (keyed by
    // TrnsID), or null: each kind's own header keeps its balance.
    const char* items = nullptr;
    // The sign an open item of this document's open money counts with in
    // the partner's balance (payable side: a payment's prepayment -1, a
    // refund's +1).
    int openMoneyDirection = 0;
    // The document's own lines keep open money (advance lines and lines
    // without a bill, ItBalance).
    bool keepsOpenMoney = true;
    // Every kind is limited both ways: a line moves its balance toward 0
    // and never past it (the write-offs, whose lines settle balances of
    // either sign).
    bool towardZero = false;
    // When set, the approval refuses a document whose lines' ItDebit and
    // ItCredit sums differ (exact decimals of the stored values).
    const char* unbalancedText = nullptr;
};

// The sales receipt (2302) settling invoices (8103), opening receivables
// (8113), credit notes (8107) and taking advances on orders (8101).
const Side& Receivable();

// The purchase payment (2202) settling invoices (3303), opening payables
// (3313) and write-offs (2209), and paying advances on orders (3301); the
// purchase refund (2203) settling credit notes (3307), credit-type
// opening payables (3313) and write-offs (2209). Both over T0228200.
const Side& Payable();
const Side& PayableRefund();

// A supplier's balance: the signed sum (Direction x DocBalance) of its
// approved open items in T0228200, in local currency.
platform::Decimal SupplierBalance(platform::sql::Connection& connection, int supplierID);
// The sales refund (2303) paying back approved credit notes (8107) and
// opening receivables (8113), both limited to their open balance: an
// approved refund lowers what is still owed to the customer.
const Side& Refund();

// The receivable write-off (2309): open sales bills (8103, 8113, 8107 on
// their headers), the unapplied money of receipt and refund lines (2302,
// 2303: ItBalance) and the suppliers' open items (3303, 3313, 3307, 2202,
// 2203 in T0228200), each moved toward 0 by its line's ItDocTotalFC.
const Side& ReceivableWriteOff();
// The payable write-off (2209): the same kinds on T0220900/T0220920.
const Side& PayableWriteOff();

// Takes `count` new TrnsIDs of an open-item table (entity class 2282 of
// T0000040: the greater of its counter and the table's largest TrnsID + 1,
// 10000 in an empty table) under the class row's lock; the first of them.
int TakeItemIds(platform::sql::Connection& connection, const char* table, int count);

// The sides whose documents the engine serves, one per object type.
const std::vector<const Side*>& Sides();

// The document after-hook: applies, reverses or leaves the lines of
// document docEntry of the side's object type as its stored DocStatus
// and SettleTag say. A refusal sets errorText and leaves nothing written;
// database failures are thrown.
void OnSave(platform::sql::Connection& connection, const Side& side, int docEntry, QString& errorText);

} // namespace Settlement
