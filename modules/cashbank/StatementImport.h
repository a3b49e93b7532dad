#pragma once
// The write of an imported bank statement: the rows of a statement file
// (one date, explanation, income and expense each) become lines of one
// bank account and currency in T0211500, in one apply inside one server
// transaction, all or none.
//
// A row with an income and an expense becomes two lines, the income first;
// a row with neither none. Every line takes DateIndex 0, CollateTag "N",
// HandWrtten, SourceDesc "手工录入", the period of its date (ItYear, the
// period and document period columns), the account row's rate, digits and
// format, its amount rounded to the currency's decimals (deciDigit) and its
// local amount LocalAmount(rate, amount, localDigits); an amount that
// rounds to 0 makes no line.
// The keys come in one NewLineKeys call.
//
// A row dated empty, in no accounting period or before the account's open
// cashier period refuses the whole import before anything is written.

#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace cashbank {

struct StatementRow {
    int row = 0;   // the row number shown in the refusal
    QDate date;
    QString text;
    platform::Decimal income, expense;
};

struct StatementTarget {
    int acctID = 0;
    QString currCode;
    platform::Decimal rate;   // the currency's fixed rate (0 reads as 1)
    platform::Variant deciDigit, formatStr;
    QDate open;               // the first day of the open cashier period
    int localDigits = 2;
};

struct StatementImportResult {
    // "第n行：yyyy-MM-dd" (or "日期为空") per refused row, once each: then
    // nothing was written.
    QStringList refused;
    int lines = 0;   // lines written
};

// Writes rows as lines of target; a failing server call rolls the
// transaction back and raises its error.
StatementImportResult WriteStatementLines(const StatementTarget& target, const std::vector<StatementRow>& rows);

} // namespace cashbank
