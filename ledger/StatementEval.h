#pragma once
// The evaluation of a statement template: every item's values, value
// column by value column, from its constants, account formulas and
// subtotal formulas, over the value sets of ledger/StatementBatches.h.
// Headless and exact: amounts are platform::Decimal (six decimals as the
// ledger keeps them); an "A" constant average is rounded to 6 places, half
// away from zero.
//
// - First pass, items in item level code order: an item with Const adds
//   its constants of the column (source "F" the first row, "L" the last,
//   "A" the average, any other the sum; rows ordered by year and period),
//   read from the prior-year constants for columns of source "P" and "Q";
//   an item with DummyTitle adds its account formula terms (SY and SL from
//   the column's movement sets, NC/NJC/NDC from its year-opening set, any
//   other type from its account value set; "-" subtracts); both when both
//   are set. A set that was not built adds nothing, nor does an account
//   without a row.
// - Subtotal passes: items computed from subtotal formulas (SubtotalCal)
//   wait while one of their terms adds an item still waiting; a ready item
//   adds its terms' values to what the first pass gave. The passes stop
//   when none is left or after 10 × the number of items: items caught in a
//   cycle (and those waiting for them) keep the values of the first pass,
//   and Result::unresolved names them.
// - An item's value comes only from its own terms: a heading is not summed
//   from its children. Items with none of Subtotal, Const and DummyTitle
//   compute nothing (Result::computed false).

#include "platform/core/Decimal.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace StatementEval {

using platform::Decimal;

struct Item {
    int itemID = 0;
    int group = 1;          // CoteNum
    int lineNum = 0;
    QString name;
    bool isConst = false, dummyTitle = false, subtotal = false, subtotalCal = false;
};

struct AcctTerm {
    int itemID = 0, column = 1, idNum = 0, acctID = 0;
    QString valueType, sumType;
};

struct SumTerm {
    int itemID = 0, column = 1, idNum = 0, sumItemID = 0;
    QString sumType;
    bool subtotalCal = false;   // the item it adds is itself a subtotal item
};

// Constant rows of one item, column and constant set, in year and period
// order.
struct ConstRow {
    int itemID = 0, column = 1, yearNo = 0, periodID = 0;
    Decimal value;
};

struct Column {
    QString valueSource;   // C, D, P, Q
    QString constSource;   // F, L, A, S
};

// One account row of an account value set (#TFinReportPost).
struct AccountValues {
    Decimal initBalance, initDebit, initCredit, balance, balanceDebit, balanceCredit;
    Decimal happen, debit, credit, yearBalance, yearDebit, yearCredit;
};
using AccountSet = QHash<int, AccountValues>;

// One account row of a movement set (#TAcctCollect).
struct Movement {
    Decimal debit, credit;
    QString acctDC;
};
using MovementSet = QHash<int, Movement>;

// The sets of one computation; a missing set was not built.
struct ValueSets {
    std::optional<AccountSet> value, pValue, valuePrior, pValuePrior, yInit, yInitPrior;
    std::optional<MovementSet> sy, pSY, ySY, yPSY, lSY, yLSY;
    std::optional<QList<ConstRow>> constants, constantsPrior;
};

// The value of type code of an account row ("Y" and unknown codes: Balance).
Decimal AccountValue(const AccountValues& row, const QString& code);

struct Result {
    QHash<int, QList<Decimal>> values;   // by item id, one per column
    QHash<int, bool> computed;           // Subtotal, Const or DummyTitle
    QList<int> unresolved;               // items the subtotal passes left
};

Result Evaluate(const QList<Item>& items, const QList<Column>& columns, const QList<AcctTerm>& acctTerms,
                const QList<SumTerm>& sumTerms, const ValueSets& sets);

// The value of constant rows by source ("F", "L", "A", else the sum).
Decimal ConstantValue(const QList<Decimal>& rows, const QString& source);

} // namespace StatementEval
