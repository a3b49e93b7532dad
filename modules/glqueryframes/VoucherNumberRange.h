#pragma once
// The voucher-number range of a query: a condition on a voucher number
// column (text) that keeps the vouchers whose number is a whole number
// between begin and end. A number that is no whole number (empty, letters,
// a sign, blanks, more than nine digits, full-width digits) never matches
// and never fails the statement: the text is cast to int only after its
// characters were tested to be one to nine ASCII digits, inside a CASE, so
// neither backend casts a text it cannot read.

#include <QString>

namespace glframes {

// The test that column holds one to nine ASCII digits.
QString DigitsOnlyTest(const QString& column);

// "(CASE WHEN <digits> THEN CAST(column AS int) END BETWEEN begin AND end)".
QString VoucherNumberRangeText(const QString& column, int begin, int end);

} // namespace glframes
