#pragma once
// The balance engine of the GL balance tables, and the batches of the
// account balance table (F071) and the trial balance (F072): what fills
// #TAcctBalance, which QX_FINAcctBalance reads. One load runs, on a
// BookBatch::BatchRunner (memo cleared first):
//
//   1. the ledger books' simulated posting (ledgerbooks/GL_cmDueTag.sql
//      through GLLedgerBatches::RangeParams): #TGLTempPost holds the
//      open periods as posting their vouchers would leave them (unposted
//      ones only with "包含未登帐凭证"). Error raised.
//   2. the balance batch (balancegrids/BAL_cmBalance.sql, one template for
//      a currency and for "ALLCUR", like the general ledger's), error
//      raised. Its first part is the general ledger's own period rows
//      (ledgerbooks/GL_PeriodRows.sql, shared with GL_cmLedger.sql):
//        a. closed periods (up to GLNowPeriodID - 1, at most the end) from
//           T0211007, open ones from #TGLTempPost (the current period from
//           T0211007 when batch 1 left it to this batch: RangeParams),
//           into #TGLBalancePost, filtered by @AcctWhere on the chart as TA;
//        b. the table's own step on those posting rows (the trial balance:
//           the gross opening split; hook afterPostRows);
//        c. empty rows for the leaf accounts without a row (no hide option);
//        d. roll-up into every ancestor through #TGLAncestor (ancestor code
//           by equality, no LIKE) into #TGLAcctBalance;
//        e. the period grid #TGLAcctBalance_ALL (every account with data,
//           for ALLCUR every account, in every period of the range);
//        f. the hide options per period row.
//      Then the balance steps: one row per account and currency (opening of
//      the first remaining period, movements summed over the remaining
//      periods, year values and closing of the grid's last period), the
//      closing split: the net balance on one side (the opening too for
//      Table::Balance; the trial balance's step b splits the posting rows'
//      openings, so its opening split stays gross), type rows and the total
//      over the top-level accounts, directions, zero as NULL (for
//      Table::Balance and the daily report the two prices rounded to 2
//      decimals in the same pass). The trial balance overwrites the total
//      row's splits with the gross sums of the posting rows and writes
//      TrialDiff on it before that pass.
//
// Result #TAcctBalance (the hook's resultTable for other tables), one row
// per RowID: account rows "AcctID-CurrCode", type rows "-Type-CurrCode"
// (AcctID = -type), the total "0-CurrCode" (AcctID 0). Columns: RowID,
// AcctID, CurrCode, InitBalanceQty, InitBalancePrice, InitDC, InitBalance,
// InitBalanceFC, InitDebit, InitDebitFC, InitCredit, InitCreditFC, DebitQty,
// Debit, DebitFC, CreditQty, Credit, CreditFC, YearDebitQty, YearDebit,
// YearDebitFC, YearCreditQty, YearCredit, YearCreditFC, BalanceQty,
// BalancePrice, DC, Balance, BalanceFC, BalanceDebit, BalanceDebitFC,
// BalanceCredit, BalanceCreditFC, TrialDiff, then the hook's count columns.
// Amounts are absolute with InitDC/DC "D", "C" or "E"; the 28 value columns
// hold NULL for zero. TrialDiff (Table::Trial, total row only; NULL
// elsewhere and in Table::Balance): the signed sum, debit minus credit in
// base currency, of the closing balances of every posting row of the
// period in the query's currency mode, whatever @AcctWhere keeps; 0 when
// the ledger balances (kept as 0, not NULL, so a reader sees the check ran).
//
// Every amount is exact (numeric(19,6); ROUND(…, 6) where SQLite sums
// doubles).

#include "ledger/BookBatch.h"
#include "ledger/GLLedgerBatches.h"

#include <QString>
#include <QStringList>

namespace BalanceBatches {

// The values of the condition record that the batches use: the general
// ledger's (beginPeriodID, endPeriodID, currCode, systemCurrency, dueTag,
// beingTag, beingBalanceTag, acctWhere, rollFrom; its level and frozen
// fields are not read here: the frame's acctWhere applies them).
using Conditions = GLLedgerBatches::Conditions;

enum class Table { Balance, Trial };

// What another table built on the engine adds to it (the account daily
// report). Empty: the account balance table / trial balance.
struct Hooks {
    // Name of the result table the engine creates (dropped first) and fills.
    QString resultTable = QStringLiteral("#TAcctBalance");
    // Integer columns added to #TGLBalancePost (int NULL) right after its
    // posting rows are in, carried through the roll-up and the period grid
    // (summed), summed over the periods into the result row, summed into
    // the type and total rows; in the result int, 0 where no row counted
    // (never NULL).
    QStringList countColumns;
    // SQL run after #TGLBalancePost holds the posting rows of the range
    // (closed from T0211007, open from #TGLTempPost, real currency per row,
    // the count columns already there) and before the
    // empty leaf rows, the roll-up and the period grid. It may update or
    // add rows of #TGLBalancePost. The engine's placeholders in it are
    // filled with the engine's values (@CurrCode, @AcctWhere, @BeginPeriod,
    // @EndPeriod; the T-SQL variable @LastClosed, the last closed period
    // capped at the end period, is declared before it); fill any placeholder
    // of its own before handing it over.
    QString afterPostRows;
    // The two prices rounded to 2 decimals in the last pass (the account
    // balance table and the daily report show them so).
    bool pricesInCents = false;
    // The simulation reads the end period's lines for their keys only
    // (GLLedgerBatches::RangeParams' endKeysOnly): for a step whose values
    // do not depend on the end period's own movement (the daily report's).
    bool endKeysOnly = false;
};

// Batches 1 and 2 above in order (raised with the server's text). The
// memo is cleared first and holds the batches of the load.
void RunBatch(BookBatch::BatchRunner& runner, const Conditions& c, Table table);

// For tables built on the engine: batches 1 and 2 (both raised) with the
// hooks (the prices rounded only with pricesInCents), without clearing the
// memo.
void RunEngine(BookBatch::BatchRunner& runner, const Conditions& c, Table table, const Hooks& hooks);

// The balance batch's text for c's currency mode, the table and the hooks,
// with every placeholder filled (what RunEngine sends as batch 2).
QString BalanceText(const Conditions& c, Table table, const Hooks& hooks = {});


// The empty result table (dropped first): #TAcctBalance, or the hook's
// table with its count columns. What the engine creates before it fills it.
QString ResultTableText(const Hooks& hooks);
// An empty #TAcctBalance (dropped first), for the empty list of a form.
QString InitDataText();
// Drops the working tables of a load (#T_VSum, #TGLAcctBalance,
// #TGLAcctBalance_ALL, #TGLTrialGross, #TGLTempPost, #TGLBalancePost,
// #TGLAcctRange) where they exist: the end of the balance batch, and the
// start of every load of a table on the engine. The roll-up's map stays
// for the session's next load (GLLedgerBatches' KeptAncestors).
QString WorkDropText();
// Drops every session table of a load that exists (WorkDropText's and
// #TAcctBalance; not the roll-up's map, which the next load takes as it is
// while the chart's tree stands); run unchecked before a load.
QString ClearTableText();
// Drops #TAcctBalance when it exists (the form's closing).
QString DropResultText();

} // namespace BalanceBatches
