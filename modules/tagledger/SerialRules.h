#pragma once
// The rules of the two serial dialogs on their datasets, apart from the
// widgets: the serial numbers of a receipt's serial document record
// (direction "A") with the item's system numbering, and the numbers an
// issue's record (direction "D") takes out of stock. The record is the
// serial document dataset at its current row.

#include <QString>

namespace platform {
class ClientDataSet;
}

namespace tagledger {

// The system number of n under prefix and digits: the prefix, then n in
// decimal padded on the left with "0" to digits (never cut).
QString SystemNumber(const QString& prefix, qint64 n, int digits);

// ---- receipt (TSerialInputForm)

// The item's numbering row, appended locally with prefix "A", next number 1
// and 8 digits when numbering (opened on the item) has none.
void EnsureNumbering(platform::ClientDataSet& numbering, int partID);
// Appends a row to rows (left in insert mode): a temporary id −(rows
// before it) − 1, the record's keys, codes and price, RecState "A", not
// issued.
void StartRow(const platform::ClientDataSet& record, platform::ClientDataSet& rows);
// "更新系统编号": the first Qty rows (appended as needed, each with the
// record's codes, RecState "A", not issued) take the next system numbers;
// rows beyond stay. The numbering row's SeriNo advances, the record's
// OpenQty becomes 0.
void UpdateSystemNumbers(platform::ClientDataSet& record, platform::ClientDataSet& rows,
                         platform::ClientDataSet& numbering);
// The refusal of the rows before a save: more rows than the record's
// quantity, a serial number twice (an empty one is allowed) or a system
// number twice; empty when they may be saved.
QString CheckSerials(const platform::ClientDataSet& record, platform::ClientDataSet& rows);
// Ids ("SerialDoc", "SerialRec"), links, the record's OpenQty = Qty − rows,
// and the record, the rows and the numbering row in one server
// transaction. Raises after rolling back.
void SaveSerials(platform::ClientDataSet& record, platform::ClientDataSet& rows, platform::ClientDataSet& numbering);

// ---- issue (TSerialOutputForm)

// The candidates' condition: with an open quantity the unissued numbers of
// the record's plant, warehouse and item plus those this issue took;
// without one only those this issue took.
QString CandidateCommand(const platform::ClientDataSet& issue, bool withOpen);
// The current candidate ticked (taken by the issue) or unticked.
void Tick(platform::ClientDataSet& issue, platform::ClientDataSet& candidates, bool on);
// Ticks the first untaken candidates while the issue has open units.
void AutoSelect(platform::ClientDataSet& issue, platform::ClientDataSet& candidates);
// Unticks every candidate and reopens the issue's whole quantity.
void ResetSelection(platform::ClientDataSet& issue, platform::ClientDataSet& candidates);
// The issue and the candidates in one server transaction.
void SaveSelection(platform::ClientDataSet& issue, platform::ClientDataSet& candidates);

} // namespace tagledger
