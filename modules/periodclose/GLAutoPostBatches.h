#pragma once
// The batch texts of the automatic transfer run (自动转账): the values of
// the accounts a transfer's formulas name, read from the balance tables and,
// with "包含未登帐凭证", from a simulated posting of the current period's
// unposted vouchers into the working tables (GLBalanceBatches::WorkingDue, nothing
// written back). Pure text, no server: the run, its tests and the benchmark
// send the same texts. Placeholders are filled by GLBatchText::ReplaceParam.
//
// Placeholders:
//   @BeginPeriod, @EndPeriod  the period range of the values (digits)
//   @DueTag       1: the periods after the last closed one come from the
//                 simulated posting, 0: from the balance tables (digit)
//   @CurrCode     the system currency as a quoted literal
//   @DateWhere    "" (the simulated posting's voucher selection)
//   @AcctWhere    " AND (TA.AcctType = n AND TA.LevelCode LIKE '…%')": the
//                 term's account and its descendants (ItemValue)
//   @ItemWhere    " AND ISNULL(TB.DeptID, 0) <> 0 …": rows carrying every
//                 chosen check item (ItemValue)
//   @ItemFields   "TB.DeptID,TB.SupplierID,": the chosen check items (ItemValue)
//   @Accounts     "5001, 2202": the accounts the definition's formulas read
//                 (ids; ValueAccounts)
//
// Value table #TGLAutoPost (Value), one row per account of @Accounts:
// RowID ("id-cur"), AcctID, CurrCode, the opening (InitBalanceQty,
// InitBalancePrice, InitDC, InitBalance, InitBalanceFC, InitDebit(FC),
// InitCredit(FC)), the net movement HappenBalance(FC), the movement
// (Debit/Credit Qty, amount, FC), the year sums and YearBalance(FC), the
// closing (BalanceQty, BalancePrice, DC, Balance, BalanceFC,
// BalanceDebit(FC), BalanceCredit(FC)). An account's row sums its own rows
// and those of every descendant of its account type over all
// currencies; balances are positive on the account's own side (DC "C":
// negated, InitDC/DC "C"); the split columns lie on the side of the net
// amount. Only the accounts a run reads are computed: no rows for the rest
// of the chart and no total rows.
//
// #TGLItemAutoPost (ItemValue): the same values per account of the term's
// subtree, period and chosen check items, from the check-item balances;
// no empty rows, no total rows, prices from the FC amounts.

#include <QString>

namespace GLAutoPostBatches {

// Drops every working table of the run (the simulated posting's, the value
// tables and the account tree).
QString ClearTable();
// The simulated posting of the current period into #TGLTempPost.
QString Due();
// The same for the check-item rows into #TGLTempItemPost (after Due).
QString ItemDue();
// The working tables dropped (ClearTable), then #TGLAutoPostTree (AcctID,
// UpID): each account of @Accounts (UpID) with itself and every descendant
// of its account type (AcctID). First of a definition's batches (before Due
// and Value).
QString ValueAccounts();
// #TGLAutoPost for the accounts of #TGLAutoPostTree. Its placeholders
// (@CurrCode, @DueTag, the periods) are the same for every definition of a
// run, so a run sends one value text.
QString Value();
// #TGLItemAutoPost for one term.
QString ItemValue();
// Drops #TGLItemBalancePost, #TGLItemAcctBalance and #TGLItemAutoPost.
QString ClearItemTable();

// The value-type code of a formula term → the column of the value tables
// (C InitBalance, JC InitDebit, DC InitCredit, Y Balance, JY BalanceDebit,
// DY BalanceCredit, F HappenBalance, JF Debit, DF Credit, FL YearBalance,
// JL YearDebit, DL YearCredit; any other code Balance).
QString ValueColumn(const QString& valueType);

} // namespace GLAutoPostBatches
