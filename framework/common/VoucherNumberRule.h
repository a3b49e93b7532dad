#pragma once
// Voucher numbers (T0210100.DocNum, text) compared as whole numbers in SQL.
// A number counts as a whole number when it is one to nine ASCII digits;
// only such a number is cast to int, so any other text (letters, signs,
// full-width digits, more than nine digits) never matches a numeric
// condition and never fails a statement: PostgreSQL refuses the cast of a
// non-numeric text, and a CASE evaluates its THEN branch only for the rows
// its test admits. The texts are SQL of the gateway's subset, the same on
// SQLite and PostgreSQL.

#include <QString>

namespace VoucherNumberRule {

// The test "field holds a whole number" (no brackets around it).
QString WholeNumberTest(const QString& field);

// The field as int where it holds a whole number, else NULL:
// "CASE WHEN <test> THEN CAST(field AS int) END".
QString WholeNumberValue(const QString& field);

// A voucher-number range as a condition: the numbers from begin to end,
// each bound taken only when above 0, a single bound standing for both
// (only one number); empty when neither is given. Bracketed, without a
// leading AND: "(CASE WHEN … THEN CAST(field AS int) END BETWEEN 3 AND 9)".
// Only whole numbers are compared: any other number never matches. "0003"
// is 3.
QString RangeText(const QString& field, int begin, int end);

} // namespace VoucherNumberRule
