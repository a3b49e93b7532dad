/*
 * Converts DateTime values to and from the date text stored on SQLite. A DateTime counts
 * milliseconds from 1899-12-30, while the calendar arithmetic counts days from 1970-01-01;
 * OriginDays joins the two counts. Writing splits the milliseconds into a day and a time of day
 * and prints both. Reading checks digits, separators and ranges before it computes anything, and
 * answers nullopt at the first mismatch. Nothing is kept between calls.
 */
#include "platform/sql/ConnectionImpl.h"

#include <cstdio>

namespace platform::sql {

namespace {

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // January and February count as months 10 and 11 of the year before, so a leap day falls at
    // the year's end and shifts no later month.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = unsigned(y - era * 400);
    // Day of the year counted from 1 March. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 4 * 146097 + 135080 - 719468 gives 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + std::int64_t(doe) - 719468;
}

void CivilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d)
{
    z += 719468;
    // The subtraction makes the division round down for days before the era's start, so doe stays
    // within 0 to 146096.
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = std::int64_t(yoe) + era * 400 + (m <= 2);
}

constexpr std::int64_t OriginDays = -25569;   // 1899-12-30 counted from 1970-01-01

// Reads exactly count digits, which the caller has checked are there; out is written only on
// success.
inline bool Digits(const char* s, int count, int& out)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        // A character below '0' wraps to a large unsigned number, so the one comparison refuses
        // both sides.
        const unsigned c = unsigned(s[i]) - '0';
        if (c > 9)
            return false;
        v = v * 10 + int(c);
    }
    out = v;
    return true;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m)
{
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

} // namespace

char* DateTimeToStorage(const DateTime& value, char* buffer)
{
    const std::int64_t msecs = value.MSecs();
    std::int64_t day = msecs / DateTime::MSecsPerDay;
    std::int64_t rest = msecs % DateTime::MSecsPerDay;
    // Division truncates toward zero, so a moment before the origin is moved to the day below: -1
    // ms becomes day -1 with 86399999 ms, 1899-12-29 23:59:59.999.
    if (rest < 0) {
        rest += DateTime::MSecsPerDay;
        --day;
    }
    std::int64_t y;
    unsigned m, d;
    CivilFromDays(day + OriginDays, y, m, d);
    const int ms = int(rest % 1000);
    const int s = int(rest / 1000 % 60);
    const int mi = int(rest / 60000 % 60);
    const int h = int(rest / 3600000);
    // The fixed positions further down hold a year of four digits only.
    if (y < 0 || y > 9999) {
        const int n = ms ? std::snprintf(buffer, DateTimeStorageRoom, "%04lld-%02u-%02u %02d:%02d:%02d.%03d", (long long)y, m, d, h, mi, s, ms)
                         : std::snprintf(buffer, DateTimeStorageRoom, "%04lld-%02u-%02u %02d:%02d:%02d", (long long)y, m, d, h, mi, s);
        return buffer + n;
    }
    // The same text without the formatter (it is written for every date
    // bound to a statement): "YYYY-MM-DD hh:mm:ss[.zzz]".
    const auto put = [&](int at, unsigned number, int width) {
        for (int i = width - 1; i >= 0; --i) {
            buffer[at + i] = char('0' + number % 10);
            number /= 10;
        }
    };
    put(0, unsigned(y), 4);
    buffer[4] = '-';
    put(5, m, 2);
    buffer[7] = '-';
    put(8, d, 2);
    buffer[10] = ' ';
    put(11, unsigned(h), 2);
    buffer[13] = ':';
    put(14, unsigned(mi), 2);
    buffer[16] = ':';
    put(17, unsigned(s), 2);
    // Whole seconds end after 19 characters; otherwise the point and three digits make 23.
    if (!ms)
        return buffer + 19;
    buffer[19] = '.';
    put(20, unsigned(ms), 3);
    return buffer + 23;
}

QByteArray DateTimeToStorage(const DateTime& value)
{
    char buffer[DateTimeStorageRoom];
    const char* end = DateTimeToStorage(value, buffer);
    return QByteArray(buffer, end - buffer);
}

std::optional<DateTime> DateTimeFromStorage(const char* text, int length)
{
    int y, m, d, h = 0, mi = 0, s = 0, ms = 0;
    if (length < 10 || text[4] != '-' || text[7] != '-' || !Digits(text, 4, y) || !Digits(text + 5, 2, m)
        || !Digits(text + 8, 2, d))
        return std::nullopt;
    // The month is tested before DaysInMonth uses it as an index. 2023-02-29 is refused,
    // 2024-02-29 passes.
    if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m))
        return std::nullopt;
    int i = 10;
    if (i < length) {
        // A time needs at least hours and minutes; seconds and their fraction may be left out.
        if ((text[i] != ' ' && text[i] != 'T') || length < i + 6 || !Digits(text + i + 1, 2, h) || text[i + 3] != ':'
            || !Digits(text + i + 4, 2, mi))
            return std::nullopt;
        i += 6;
        if (i < length && text[i] == ':') {
            if (length < i + 3 || !Digits(text + i + 1, 2, s))
                return std::nullopt;
            i += 3;
            if (i < length && text[i] == '.') {
                ++i;
                int digits = 0, fraction = 0;
                while (i < length && unsigned(text[i]) - '0' <= 9) {
                    // Digits past the fourth are skipped, not refused. ".5" is padded to 5000 and
                    // gives 500 ms; ".1239" gives 124.
                    if (digits < 4)
                        fraction = fraction * 10 + (text[i] - '0');
                    ++digits;
                    ++i;
                }
                if (digits == 0)
                    return std::nullopt;
                // To milliseconds, rounding the fourth digit.
                for (int k = digits; k < 4; ++k)
                    fraction *= 10;
                ms = (fraction + 5) / 10;
            }
        }
        // Text left over after the last part read refuses the whole value.
        if (i != length || h > 23 || mi > 59 || s > 59)
            return std::nullopt;
    }
    const std::int64_t days = DaysFromCivil(y, unsigned(m), unsigned(d)) - OriginDays;
    // The fraction ".9996" rounds to 1000 ms, which this sum carries into the next second.
    return DateTime::FromMSecs(days * DateTime::MSecsPerDay + ((h * 60 + mi) * 60 + s) * 1000LL + ms);
}

} // namespace platform::sql
