#pragma once
// The batches of the multi-column detailed ledger (2063): what fills
// #TGLCoteDetailed, which QX_FINGLCoteDetailed reads. Three batches run one
// after the other in the session (in the book's read snapshot), each
// raised with the server's text when it fails:
//
//   1. the drop of every session table of the book;
//   2. the simulated posting of the general ledger (GLLedgerBatches's
//      GL_cmDueTag.sql with its own placeholders), into #TGLTempPost;
//   3. the ledger: the opening balance of every column account (its
//      sub-accounts included) at the begin period, #TGLCoteDetailed with
//      one group of fields per column (ItemCur k, ItemDebit k, ItemDebitFC k,
//      ItemCredit k, ItemCreditFC k, ItemDC k, ItemBalance k, ItemBalanceFC k
//      for k = 1 … n), the opening row (RowID "0") and one row per voucher
//      line of the range whose account lies under a column account, its
//      amount in the column of its NEAREST column ancestor (the account
//      itself when it is a column), netted to the column's side. A column
//      covers its account's subtree without the subtrees of nested column
//      accounts, for the opening and for the lines alike, so a line lands
//      in one column at most and, without nested columns, a column's
//      closing equals the general ledger's closing of its account.
//
// Transfer and exclusion conditions are built at query time from the
// layout's stored account codes (quoted literals; several codes are
// alternatives), never taken as SQL text from the layout header.

#include "ledger/BookBatch.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace GLCoteDetailedBatches {

// One column of the layout, in column order (k = 1 … n).
struct Column {
    int acctID = 0;
    QString colName;
    QString colDC;  // "D" debit side, else credit
};

// The values of the condition record and the layout that the batches use.
struct Conditions {
    int coteDetailedID = 0;
    int beginPeriodID = 0;
    int endPeriodID = 0;
    bool dueTag = true;            // "包含未登帐凭证": unposted vouchers too
    QString systemCurrency;        // the session value SYSCUR
    QList<Column> columns;         // the layout's columns, in order
    QStringList sumCodes;          // transfer-to account codes (SplitCodes of SumAccountCaption)
    QStringList excludeCodes;      // excluded account codes (SplitCodes of AccountingCaption)
    int rollFrom = 1;              // first period the simulated posting may roll (the GL start period)
};

// The codes of a layout's code list: split at every ";" or ",", trimmed,
// empty pieces dropped, order kept.
QStringList SplitCodes(const QString& caption);

// The three batches in order, by the runner (each raised with the
// server's text). The memo is cleared first and holds batches 2 and 3 …
// of the last load.
void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c);

// An empty #TGLCoteDetailed (dropped first) with the base columns only,
// for the first, empty open of the list.
QString InitDataText();
// Drops every session table of the book that exists.
QString ClearTableText();
// Drops #TGLCoteDetailed when it exists (the book's closing).
QString DropResultText();

// The generated texts of batch 3 (n = c.columns.size()).
QString ColumnFieldDefs(int columns);        // ", CAST(NULL AS nvarchar(128)) AS ItemCur1, …"
QString ColumnNulls(int columns);            // ", NULL × 8" per column
QString OpeningUpdates(const Conditions& c); // each column's opening amount into the opening row
QString ColumnUpdates(const Conditions& c);  // each line into its column, netted to the column's side

} // namespace GLCoteDetailedBatches
