#pragma once
// The rows a statement computation reads, from the client datasets of
// their providers into the inputs of StatementEval and StatementBatches:
// the template's items (QX_StatementBookTempletItem, in item level code
// order), account formula rows (…ForAcct), subtotal rows (…ForSUM),
// constants (…ForConst), the value columns (the template's value-column
// packet), the value sets (QX_FINReportPost, QX_FINAcctCollect), what the
// template uses, and the lines written back. A missing field reads as
// empty; an empty amount as 0.

#include "ledger/StatementBatches.h"
#include "ledger/StatementEval.h"

namespace platform {
class ClientDataSet;
}

namespace StatementRows {

QList<StatementEval::Item> Items(const platform::ClientDataSet& items);
QList<StatementEval::AcctTerm> AcctTerms(const platform::ClientDataSet& rows);
QList<StatementEval::SumTerm> SumTerms(const platform::ClientDataSet& rows);
QList<StatementEval::ConstRow> Constants(const platform::ClientDataSet& rows);
// count columns (TempValueCount as counted), sources from the packet's
// rows in order (empty for missing rows or a closed table).
QList<StatementEval::Column> Columns(const platform::ClientDataSet& valueColumns, int count);
StatementEval::AccountSet Accounts(const platform::ClientDataSet& set);
StatementEval::MovementSet Movements(const platform::ClientDataSet& set);

// The value sources of the columns and the value types of the rows.
StatementBatches::Usage UsageOf(const platform::ClientDataSet& valueColumns, const platform::ClientDataSet& acctRows);

// The values of the computed items, by their line in their group (items
// in item level code order numbered per group as the layout numbers them;
// beyond lines none).
QList<StatementBatches::LineValues> Lines(const platform::ClientDataSet& items, const StatementEval::Result& result,
                                          int lines);

} // namespace StatementRows
