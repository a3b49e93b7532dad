#pragma once
// The rules of the two batch dialogs on their datasets, apart from the
// widgets: the entry of received batches for a receipt's batch document
// record (direction "A") and the drawing of an issue's batch document
// record (direction "D") from open received batches. Quantities are exact
// decimals; the record is the batch document dataset at its current row.
//
// Receipt: the rows are the record's received batches (QX_INVBatchIn). A
// row's used quantity is Qty − OpenQty (what issues drew); a used row keeps
// its batch number, cannot be deleted and its quantity cannot go below what
// was used. The record's OpenQty is the quantity not yet in batches.
//
// Issue: the candidates (QX_INVBatchSelect) carry each batch's OpenQty as
// left for this issue, its stored allocation OutQty and the dialog's own
// SelectQty; the allocations (QX_INVBatchOut) of the issue follow every
// change and an allocation whose OutQty falls to 0 is deleted.

#include "platform/core/Decimal.h"

#include <QDate>
#include <QString>

namespace platform {
class ClientDataSet;
class Variant;
} // namespace platform

namespace lotledger {

// The account set's name for items ("存货" when it has none).
QString ItemTerm();

// The refusal of every quantity typed in a batch dialog.
QString QuantityRefusal();

// ---- receipt (TBatchInputForm)

// The refusal of a new row when the record's whole quantity is in batches
// already; empty when a row may be added.
QString RefuseNewRow(const platform::ClientDataSet& record);
// Fills the row rows is inserting and posts it: a temporary id −(rows
// before it) − 1, the record's keys, codes and price, the record's open
// quantity as Qty and OpenQty, RecState "A". The first row takes the
// record's batch number and dates, a later one the item's shelf life
// validDays. The record's OpenQty becomes 0.
void StartRow(platform::ClientDataSet& record, platform::ClientDataSet& rows, int validDays);
// The refusal of deleting the current row when issues used it; otherwise
// empty, and the row's Qty goes back to the record's OpenQty.
QString ReleaseRow(platform::ClientDataSet& record, const platform::ClientDataSet& rows);
// The refusal of a new batch number for the current row: an empty number
// (a blank refusal, only a beep) and a changed number of a used row.
// answers whether the number may stand; error the text to show (may be
// empty).
bool AcceptBatchNo(const platform::ClientDataSet& rows, const QString& number, QString* error);
// A received quantity typed into the current row: accepted when not empty,
// not 0, not below the row's used quantity and not above what the record
// has open plus the row's old quantity; then the row and the record follow.
bool SetReceivedQty(platform::ClientDataSet& record, platform::ClientDataSet& rows, const platform::Variant& value);
// The same check on figures: the row's open quantity and the record's after
// v replaced oldQty (the row's used part is oldQty − oldOpen); false when
// refused.
struct QtyChange {
    platform::Decimal rowOpen;
    platform::Decimal recordOpen;
};
bool ReceivedQtyChange(const platform::Variant& value, const platform::Decimal& oldQty, const platform::Decimal& oldOpen,
                       const platform::Decimal& recordOpen, QtyChange* change);
enum class DateField { Make, Lapse };
// A production (Make) or expiry (Lapse) date typed into the current row
// (an invalid date clears it); the other date follows from the shelf life
// when it is empty, and a cleared date is put back from the other. The row
// stays in edit mode (a grid edit posts it).
void SetBatchDate(platform::ClientDataSet& rows, DateField field, const QDate& value, int validDays);

// What a save of the received batches refuses: the row (record number) and
// field to focus and the text; row 0 when the rows may be saved.
struct Refusal {
    int row = 0;
    QString field;
    QString text;
};
// Checks every row in order: a batch number, an expiry date, and a running
// sum of Qty within the record's Qty.
Refusal CheckRows(const platform::ClientDataSet& record, platform::ClientDataSet& rows);
// Gives the record and the new rows their ids (GetNewEntityID "BatchDoc",
// "BatchRec"), links the rows, sets the record's OpenQty to Qty − the rows'
// sum and sends the record and the rows in one server transaction. Raises
// on failure after rolling back; the change logs stay then.
void SaveBatches(platform::ClientDataSet& record, platform::ClientDataSet& rows);

// ---- issue (TBatchOutputForm)

// The candidate condition of an issue: its own allocations, or the open
// received batches of its plant, warehouse and item.
QString CandidateCommand(const platform::ClientDataSet& issue);
// A selected quantity typed into the current candidate (empty counts as 0):
// accepted when 0 ≤ v ≤ the issue's open quantity plus the old selection,
// and v ≤ the batch's open quantity plus the old selection.
bool SetSelectedQty(platform::ClientDataSet& issue, platform::ClientDataSet& candidates,
                    platform::ClientDataSet& allocations, const platform::Variant& value);
// The check of SetSelectedQty on figures (s the old selection).
bool SelectAllowed(const platform::Decimal& v, const platform::Decimal& s, const platform::Decimal& issueOpen,
                   const platform::Decimal& batchOpen);
// The candidate's selection goes from s to v: its OpenQty and the issue's
// give back s and take v, the allocation follows. The candidate is left in
// edit mode when it was (a grid edit posts it).
void ApplySelection(platform::ClientDataSet& issue, platform::ClientDataSet& candidates,
                    platform::ClientDataSet& allocations, const platform::Decimal& s, const platform::Decimal& v);
// Draws the issue's open quantity from the candidates in list order, each
// as far as it reaches (a selection made by hand is counted back first).
void AutoSplit(platform::ClientDataSet& issue, platform::ClientDataSet& candidates, platform::ClientDataSet& allocations);
// Deletes every allocation, gives every stored and selected quantity back
// to its batch and reopens the issue's whole quantity.
void ResetSelection(platform::ClientDataSet& issue, platform::ClientDataSet& candidates,
                    platform::ClientDataSet& allocations);
// Sends the issue, the candidates' open stock and the allocations in one
// server transaction; raises on failure after rolling back.
void SaveSelection(platform::ClientDataSet& issue, platform::ClientDataSet& candidates,
                   platform::ClientDataSet& allocations);

} // namespace lotledger
