/*
 * Turns calendar dates, day numbers and text into one signed count of milliseconds from 1899-12-30
 * and back again. FromDateTime and Parse build their result through FromParts and FromDate, where
 * the check on the years 1 to 9999 sits. Bad dates throw RangeError there, while Parse answers
 * malformed text with nullopt. Reading back splits the count into a day rounded down and a
 * remainder of zero or more, so moments before the origin also get a proper time of day.
 */
#include "platform/core/DateTime.h"

#include "platform/core/Errors.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Differences from this day are the day numbers: 1900-01-01 lies two days later and becomes day 2.
const qint64 OriginJulianDay = QDate(1899, 12, 30).toJulianDay();

// Reads an unsigned number of 1..maxDigits digits at pos; moves pos past it.
bool ReadNumber(QStringView s, qsizetype& pos, int maxDigits, int& out)
{
    int digits = 0;
    int value = 0;
    while (pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9' && digits < maxDigits) {
        value = value * 10 + (s[pos].unicode() - u'0');
        ++pos;
        ++digits;
    }
    out = value;
    // A further digit after the last allowed one also fails, so a month written "123" is refused
    // instead of being read as 12 with a 3 left over.
    return digits > 0 && !(pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9');
}

QString OutOfRangeText(const QString& what)
{
    return QStringLiteral("%1超出了允许的范围（公元1年至9999年）").arg(what);
}

} // namespace

const DateTime& DateTime::RequireInRange(const QString& what) const
{
    if (!IsInRange())
        throw RangeError(OutOfRangeText(what));
    return *this;
}

DateTime DateTime::FromDate(QDate date)
{
    if (!date.isValid())
        throw RangeError(QStringLiteral("Invalid date"));
    if (date.year() < 1 || date.year() > 9999)
        throw RangeError(OutOfRangeText(QStringLiteral("日期 %1").arg(date.toString(Qt::ISODate))));
    return DateTime((date.toJulianDay() - OriginJulianDay) * MSecsPerDay);
}

DateTime DateTime::FromParts(QDate date, QTime time)
{
    DateTime d = FromDate(date);
    // An invalid time leaves the value at midnight instead of failing.
    if (time.isValid())
        d.m_msecs += time.msecsSinceStartOfDay();
    return d;
}

DateTime DateTime::FromDateTime(const QDateTime& dateTime)
{
    return FromParts(dateTime.date(), dateTime.time());
}

DateTime DateTime::FromOADate(double days)
{
    // Checked before rounding, because llround has no defined result for NaN or for values beyond
    // 64 bits.
    if (!std::isfinite(days) || days < double(MinMSecs) / double(MSecsPerDay) ||
        days >= double(MaxMSecs + 1) / double(MSecsPerDay))
        throw RangeError(OutOfRangeText(QStringLiteral("日期值 %1").arg(days)));
    // A day number just under the upper bound can round up to the first millisecond of year 10000;
    // the clamp brings it back to MaxMSecs.
    return DateTime(std::clamp<std::int64_t>(std::llround(days * double(MSecsPerDay)), MinMSecs, MaxMSecs));
}

std::optional<DateTime> DateTime::Parse(QStringView text)
{
    const QStringView s = text.trimmed();
    qsizetype pos = 0;
    int y, m, d;
    // The text is already trimmed, so pos equals the number of digits read and the year must have
    // exactly four.
    if (!ReadNumber(s, pos, 4, y) || pos != 4 || pos >= s.size())
        return std::nullopt;
    const QChar sep = s[pos];
    if (sep != u'-' && sep != u'/' && sep != u'.')
        return std::nullopt;
    ++pos;
    if (!ReadNumber(s, pos, 2, m) || pos >= s.size() || s[pos] != sep)
        return std::nullopt;
    ++pos;
    if (!ReadNumber(s, pos, 2, d))
        return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    if (pos == s.size())
        return FromDate(date);
    if (s[pos] != u' ' && s[pos] != u'T')
        return std::nullopt;
    while (pos < s.size() && s[pos] == u' ')
        ++pos;
    if (pos < s.size() && s[pos] == u'T')
        ++pos;
    int h, mi, sec = 0, ms = 0;
    if (!ReadNumber(s, pos, 2, h) || pos >= s.size() || s[pos] != u':')
        return std::nullopt;
    ++pos;
    if (!ReadNumber(s, pos, 2, mi))
        return std::nullopt;
    if (pos < s.size() && s[pos] == u':') {
        ++pos;
        if (!ReadNumber(s, pos, 2, sec))
            return std::nullopt;
        if (pos < s.size() && s[pos] == u'.') {
            ++pos;
            const qsizetype start = pos;
            if (!ReadNumber(s, pos, 3, ms))
                return std::nullopt;
            // The digits are a decimal fraction: ".5" reads as 5 and is raised to 500 ms, ".05" to
            // 50 ms.
            for (qsizetype n = pos - start; n < 3; ++n)
                ms *= 10;
        }
    }
    if (pos != s.size())
        return std::nullopt;
    const QTime time(h, mi, sec, ms);
    if (!time.isValid())
        return std::nullopt;
    return FromParts(date, time);
}

QDate DateTime::Date() const
{
    // Plain division would round towards zero and put -1 ms on the origin day; this rounds down,
    // giving day -1, 1899-12-29.
    const std::int64_t day = m_msecs >= 0 ? m_msecs / MSecsPerDay : -((-m_msecs + MSecsPerDay - 1) / MSecsPerDay);
    return QDate::fromJulianDay(OriginJulianDay + day);
}

QTime DateTime::Time() const
{
    // The remainder takes the sign of the count, so -1 ms becomes 86399999, or 23:59:59.999,
    // matching the day that Date() gives.
    std::int64_t rest = m_msecs % MSecsPerDay;
    if (rest < 0)
        rest += MSecsPerDay;
    return QTime::fromMSecsSinceStartOfDay(int(rest));
}

QDateTime DateTime::ToQDateTime() const
{
    return QDateTime(Date(), Time());
}

bool DateTime::HasTime() const noexcept
{
    return m_msecs % MSecsPerDay != 0;
}

DateTime DateTime::DateOnly() const noexcept
{
    std::int64_t rest = m_msecs % MSecsPerDay;
    if (rest < 0)
        rest += MSecsPerDay;
    return DateTime(m_msecs - rest);
}

QString DateTime::ToString() const
{
    QString text = Date().toString(QStringLiteral("yyyy-MM-dd"));
    if (HasTime()) {
        const QTime t = Time();
        text += t.toString(t.msec() ? QStringLiteral(" hh:mm:ss.zzz") : QStringLiteral(" hh:mm:ss"));
    }
    return text;
}

} // namespace platform
