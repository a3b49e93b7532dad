#pragma once
// The cheque number functions of the cheque plug-in, shared by the books,
// the take-out, the deletion and the list: the number pattern, the list of
// a book's unused numbers (NFormatNum, "1,6-15,17,19-20") read into and
// written from ascending ranges, the typed take-out list ("2-5,16,18") and
// the arithmetic on ranges that takes numbers out and puts one back. They
// work on ranges and never expand a book into single numbers, so a book of
// 1 .. 2 000 000 000 costs what a book of twenty does. Failures throw
// platform::Error with the text the user sees.

#include <QList>
#include <QString>

#include <cstdint>

namespace draftbook {

// A run of consecutive numbers, first <= last.
struct NumberRange {
    std::int64_t first = 0;
    std::int64_t last = 0;
    bool operator==(const NumberRange&) const = default;
};
using Ranges = QList<NumberRange>;

// The pattern with its first run of "*" replaced by the number padded on
// the left with "0" to the run's length (a longer number is kept whole);
// later "*" stay. A pattern without "*" comes back unchanged.
QString FormatNumber(const QString& pattern, std::int64_t number);
// The formatted number, or formatted first, " - ", formatted last.
QString FormatRange(const QString& pattern, std::int64_t first, std::int64_t last);

// The unused list: items "n" or "a-b" joined by ",", ascending. An empty
// text is no range. Items out of order, overlapping or not numbers throw
// "支票未使用号码列表无效。".
Ranges ParseUnused(const QString& list);
// The list text of ascending ranges, adjacent runs joined; empty for none.
QString WriteUnused(const Ranges& ranges);
// Ascending, disjoint ranges with adjacent runs joined.
Ranges Normalised(Ranges ranges);
// The number of numbers in the ranges.
std::int64_t Count(const Ranges& ranges);

// The numbers typed for a take-out, in the order typed: items split at
// ",", "a-b" a range (skipped when b < a), "n" one number. An empty item,
// a text that is no number or a number beyond the integer range throws
// "输入支票号码无效。".
Ranges ParseTyped(const QString& typed);

// The numbers a take-out takes from a book: the typed ranges checked in
// the order typed, number by number (the first failing number decides):
// within beginNum .. endNum, else "输入支票号码[<n>]超出购置支票起止码。";
// not typed before, else "输入支票号码[<n>]重复。"; unused, else
// "输入支票号码[<n>]已领用。" (<n> formatted with the pattern).
struct TakeOut {
    QList<std::int64_t> taken;   // every number taken, in the order typed
    Ranges unused;               // what the book has left
};
TakeOut Take(const Ranges& unused, const Ranges& typed, std::int64_t beginNum, std::int64_t endNum,
             const QString& pattern);

// The ranges with one number put back (joined with its neighbours).
Ranges PutBack(const Ranges& unused, std::int64_t number);

// The check type's text: "1" 现金支票, "2" 转账支票, else 普通支票.
QString CheckTypeText(const QString& type);
// The use status's text: "A" 已领用, "C" 已报销, "D" 已作废, "0" 未使用.
QString CheckStatusText(const QString& status);

} // namespace draftbook
