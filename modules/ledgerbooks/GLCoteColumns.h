#pragma once
// The variable columns of the multi-column detailed ledger: the grid
// columns made for each layout column at every open of the ledger, and the
// one-row description of the printed columns that the ledger hands to the
// printing module as "COLUMNSNAME".
//
// Description row: DebitCount, CreditCount, BalanceCount (integers), then
// one group per printed column j = 0, 1, …: debit columns first (j from 0),
// credit columns next (from DebitCount), balance columns last (from
// DebitCount + CreditCount). A debit or credit group has ColumnName j (32),
// ColumnValue j (1024) and ColumnIndex j (8); a balance group also has
// ColumnDC j (8) after its name. ColumnIndex is the layout column's number
// k (1, 2, …). A column side is printed when the query did not hide empty
// columns, or when its counter is at least 1 (DebitRecord for the debit
// side, CreditRecord for the credit side, RecordQty for the balance); the
// balances only while the balance band is asked for.
//
// ColumnValue is an expression of the print module's report engine over its
// datasets frxDBData (the ledger rows) and frxDBColumnsName (this row): an
// empty cell for an amount equal to 0, else the amount with two decimals
// written without its decimal point; a balance prints negative when its
// direction (ItemDC k) differs from the column's side (ColumnDC j).

#include "ledger/GLCoteDetailedBatches.h"
#include "modules/ledgerbooks/GLCotePass.h"

#include <QList>
#include <QString>

namespace platform {
class ClientDataSet;
}

namespace GLCoteColumns {

// One grid column made per layout column k (field = stem + k).
struct VariableColumn {
    int band;              // 5 debit, 6 credit, 7 balance
    const char* stem;      // ItemDebitFC, ItemDebit, …
    bool visible;          // shown when made (the foreign and format columns are hidden, tag -1)
    const char16_t* suffix;  // appended to ColName: "(原币)", "(格式)", or nothing
    enum Kind { Foreign, Amount, Direction, Format } kind;
};
// The eight columns of a layout column, in the order they are made.
const QList<VariableColumn>& VariableColumns();

// The expression that prints field (e.g. "ItemDebit1") of frxDBData.
QString AmountValue(const QString& field);
// The expression that prints column k's balance in description group j.
QString BalanceValue(int j, int k);

// What the description counts.
struct Counts {
    int debit = 0;
    int credit = 0;
    int balance = 0;
};

// Rebuilds description (closed, fields freed, defined again, one row
// appended and posted). counts has one entry per column (missing entries
// count as zeros); hideEmpty is the query's "无发生额且期初为零栏不显示",
// showBalance the balance band's box.
Counts BuildDescription(platform::ClientDataSet& description, const QList<GLCoteDetailedBatches::Column>& columns,
                        const QList<GLCotePass::ColumnCounts>& counts, bool hideEmpty, bool showBalance);

} // namespace GLCoteColumns
