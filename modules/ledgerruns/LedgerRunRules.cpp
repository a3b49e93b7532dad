/*
 * Steps a template's date by its frequency code, builds the SQL conditions for the two list
 * searches and for a set of DocEntry ids, and holds the field lists by which a voucher is copied
 * and reversed. The functions share no changing state, so they can be called in any order. Month
 * steps go through MonthsLater, the search tests are put together by Joined, and typed text goes
 * through Quoted before it enters a condition.
 */
#include "modules/ledgerruns/LedgerRunRules.h"

#include "client/ShellText.h"
#include "platform/core/Errors.h"

#include <algorithm>

using ShellText::Quoted;

namespace ledgerruns {

namespace {

// Months after a date's month, on a day of the month (its last day when the
// month is shorter).
QDate MonthsLater(const QDate& from, int months, int day)
{
    // Counting from day 1 keeps addMonths from shortening the day itself. For 31 January 2026, one
    // month on and day 31, first is 1 February with 28 days, so the result is 28 February.
    const QDate first = QDate(from.year(), from.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), std::min(day, first.daysInMonth()));
}

// The result has no brackets around it, so a caller that adds an AND must bracket it first: AND
// binds tighter than OR.
QString Joined(const QStringList& tests)
{
    return tests.join(QStringLiteral(" OR "));
}

} // namespace

std::optional<QDate> AdvanceNextDate(const QString& frequency, const std::optional<int>& value, const QDate& next)
{
    // Tested before the code and value, so a template without a valid date gives no date and
    // raises nothing.
    if (!next.isValid())
        return std::nullopt;
    const QString f = frequency.trimmed().toUpper();
    if (f == u"D") {
        if (!value || *value < 1)
            throw platform::Error(QStringLiteral("按天执行的凭证模板，间隔天数必须是大于0的整数。"));
        return next.addDays(*value);
    }
    if (f == u"W") {
        if (!value || *value < 1 || *value > 7)
            throw platform::Error(QStringLiteral("按周执行的凭证模板，执行日必须是1（星期一）到7（星期日）。"));
        const QDate week = next.addDays(7);
        const int w = week.dayOfWeek();
        // The result lies 7 to 13 days after next. From Wednesday 4 March 2026, week is 11 March
        // and w is 3: value 1 adds 7 - 3 + 1 = 5 days (16 March), value 5 adds 2 (13 March).
        return *value < w ? week.addDays(7 - w + *value) : week.addDays(*value - w);
    }
    if (f == u"M") {
        if (!value || *value < 1 || *value > 31)
            throw platform::Error(QStringLiteral("按月执行的凭证模板，执行日必须是1到31。"));
        return MonthsLater(next, 1, *value);
    }
    if (f == u"S")
        return MonthsLater(next, 3, next.day());
    if (f == u"H")
        return MonthsLater(next, 6, next.day());
    if (f == u"Y")
        return MonthsLater(next, 12, next.day());
    return std::nullopt;
}

QString TemplateSearch(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString equals = Quoted(text);
    // The % signs go in before quoting, so they end up inside the literal.
    const QString contains = Quoted(u'%' + text + u'%');
    return Joined({QStringLiteral("DocSNum LIKE ") + Quoted(text + u'%'), QStringLiteral("RefInfo1 = ") + equals,
                   QStringLiteral("RefInfo2 = ") + equals, QStringLiteral("VTempletCode = ") + equals,
                   QStringLiteral("DocStatus = ") + equals, QStringLiteral("Maker = ") + equals,
                   QStringLiteral("Ratifier = ") + equals, QStringLiteral("TempletDesc LIKE ") + contains,
                   QStringLiteral("VTempletName LIKE ") + contains, QStringLiteral("StatusDesc LIKE ") + contains});
}

QString ReversalSearch(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QString equals = Quoted(text);
    QStringList tests{QStringLiteral("DocSNum LIKE ") + Quoted(text + u'%')};
    for (const char* field : {"ObjName", "RefInfo1", "RefInfo2", "DocStatus", "PeriodCode", "Handler", "Maker",
                              "CashierName", "PurseBearer", "Ratifier"})
        tests << QLatin1String(field) + QStringLiteral(" = ") + equals;
    tests << QStringLiteral("DocNum LIKE ") + Quoted(text + u'%')
          << QStringLiteral("StatusDesc LIKE ") + Quoted(u'%' + text + u'%')
          << QStringLiteral("BaseRef LIKE ") + Quoted(text + u'%');
    return Joined(tests);
}

QString KeyList(const QList<int>& entries)
{
    QStringList ids;
    QList<int> seen;
    for (int entry : entries) {
        // A repeated id is skipped and the first place kept: 5, 3, 5 gives "DocEntry IN (5,3)".
        if (seen.contains(entry))
            continue;
        seen << entry;
        ids << QString::number(entry);
    }
    return QStringLiteral("DocEntry IN (") + ids.join(u',') + u')';
}

bool IsCopiedLineField(const QString& fieldName)
{
    // VoucherWriter::Save sets these five itself after the copy; a name added here needs a value
    // set there.
    for (const char* name : {"DocEntry", "DueDate", "PostDate", "TaxDate", "ItStatus"})
        if (fieldName.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return false;
    return true;
}

const QStringList& ReversedLineFields()
{
    static const QStringList fields{QStringLiteral("ItDebit"),   QStringLiteral("ItCredit"),  QStringLiteral("ItDebitFC"),
                                    QStringLiteral("ItCreditFC"), QStringLiteral("ItTotalFC"), QStringLiteral("Qty")};
    return fields;
}

const QStringList& ReversedHeaderFields()
{
    static const QStringList fields{QStringLiteral("DocDebit"), QStringLiteral("DocCredit")};
    return fields;
}

} // namespace ledgerruns
