#pragma once
// The items of a document numbering format (T0000030.NumFormat), as the
// server's numbering reads them: each item is "[" letter ":" argument "]"
// ("C" fixed text, "D" date format, "N" the number zero-padded to the
// argument's length, "V" a session variable); the first character of an
// item is taken to be the "[" and text after the last "]" is dropped.
// The numbering (FormatDocNum) and the voucher renumbering read formats
// only through this, so both pad a number to the same width.

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>

#include <algorithm>

namespace DocNumFormat {

struct Item {
    QChar letter;
    QString argument;
};

inline QList<Item> Items(const QString& numFormat)
{
    QList<Item> items;
    QString rest = numFormat;
    while (!rest.isEmpty()) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0)
            break;
        const QString item = rest.mid(1, std::max<qsizetype>(0, close - 1));
        items.append({item.isEmpty() ? QChar() : item.front(), item.mid(2)});
        rest = rest.mid(close + 1);
    }
    return items;
}

// The width the number item pads to: the length of the first "N" item's
// argument; 0 without one (and for an empty format, whose numbers are the
// bare digits).
inline int NumberWidth(const QString& numFormat)
{
    for (const Item& item : Items(numFormat.trimmed()))
        if (item.letter == u'N')
            return int(item.argument.size());
    return 0;
}

// The counter buckets (T0000031.DateStr) of the per-period kinds: "P" the
// period's year and number ("201305"), "M" the date's year and month.
inline QString PeriodBucket(int year, int no)
{
    return QString::number(year) + QString::number(no).rightJustified(2, u'0');
}

inline QString MonthBucket(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMM"));
}

} // namespace DocNumFormat
