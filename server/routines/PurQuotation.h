#pragma once
// The server side of the request for quotation (3305, 询价 / 供应商报价): what
// its approving save does, run by the document after-hook inside the
// save's transaction with the server's authority (no client delta writes
// the supplier sources).
//
// - Only the save that approved the request (the header reached "AC" in
//   this transaction) acts; every other save changes nothing.
// - The request's UpdOpening becomes "N".
// - With ToSource on, each line with an item sets the supplier's source of
//   that item (T0360010, one row per supplier and item: every row of the
//   pair updated, else one added with a new SourceID of the entity class
//   PurSource): Price the line's price in local currency (Price x ExchRate,
//   a rate of 0 counting 1), Qty, ValidFrom and ValidTo of the request,
//   FixLead the line's DlvDays, AskDate the request's DocDate, Source 1.
//   Of two lines of one item the later one's values stay.
//
// Every write runs under a savepoint of the caller's transaction.

#include <QString>

namespace platform::sql {
class Connection;
}

namespace PurQuotation {

inline constexpr int ObjectType = 3305;

// The after-hook: `approving` says whether this transaction approved the
// request. errorText becomes the refusal; database failures are thrown.
void OnSave(platform::sql::Connection& connection, int docEntry, bool approving, QString& errorText);

} // namespace PurQuotation
