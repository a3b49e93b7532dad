#pragma once
// The balance batches of the voucher desk, in the server's T-SQL subset (no
// loops). Each drops and creates the session table #TAcctCBalance
// (DataType, ItemDesc, DC, Value, ValueFC, Qty) and fills it; the provider
// QX_FINAcctCBalance reads it. Figures are signed debit positive and come
// from the stored balance row (T0211007, or the T0211008 rows that meet the
// item condition) plus the lines (T0210120) of vouchers (T0210100) that are
// not cancelled, never counting the stored lines of the voucher being
// edited: its caller adds the voucher's current amounts.
//
// Periods: NP is the current GL period (T0100000.GLNowPeriodID of DefID 1,
// 0 when unset), YP the first period of the fiscal year holding the asked
// period P (largest PeriodID <= P with No 1).
//
// Two kinds, each for the account alone or with an item condition:
//  - the popup's six rows (DataType 0 opening "期初余额", 1 period debit, 2
//    period credit, 3 year-to-date debit, 4 year-to-date credit, 5 closing
//    "期末余额"): P < NP straight from P's balance row (no rows without
//    one); P = NP the balance row of NP plus the unposted vouchers of NP;
//    P > NP the opening of NP's row plus every voucher of NP to P - 1, the
//    period's vouchers, and the year sums from YP (when after NP) or from NP
//    plus NP's year sums before NP;
//  - the closing row (DataType 0, "期末余额", "借") of the deficit check:
//    P >= NP the opening of NP's row plus every voucher of NP to P; P < NP
//    the stored closing balance of P.
//
// The templates hold placeholders that the filling replaces in one pass
// (so a value can never bring in a placeholder of its own): the popup's
// "@ParametersAcctID", "@ParametersPeriodID", "@ParametersCurrCode",
// "@ParametersDocEntry", "@ItemWhere"; the deficit check's "@AcctID",
// "@PeriodID", "@CurrCode", "@DocEntry", "@ItemWhere". Ids go in as
// integers, the currency as a quoted literal (quotes doubled), the item
// condition as given (BuildBalanceItemWhere quotes its values).

#include <QString>

namespace VoucherBalanceSql {

enum class BalanceKind { Popup, Closing };

// The template of a batch: on T0211007 for the account alone, on T0211008
// with "@ItemWhere" appended to every line and balance condition.
QString BalanceTemplate(BalanceKind kind, bool checkItems);

// The template with its placeholders filled (the kind's placeholder names).
QString FillBalanceTemplate(BalanceKind kind, const QString& batchTemplate, int acctID, int periodID,
                            const QString& currCode, int docEntry, const QString& itemWhere);

// BalanceTemplate(kind, !itemWhere.isEmpty()) filled.
QString BalanceBatch(BalanceKind kind, int acctID, int periodID, const QString& currCode, int docEntry,
                     const QString& itemWhere);

// Drops #TAcctCBalance when it exists.
QString DropBalanceTable();

// The popup's captions of the six rows (DataType 0 to 5).
QString BalanceRowCaption(int dataType);

} // namespace VoucherBalanceSql
