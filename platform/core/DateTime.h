#pragma once
// Date and time of day without a time zone, to the millisecond.
//
// Counted from 1899-12-30 00:00, the origin of the date values the business
// code was written against, so that "date + n days" is plain addition and the
// day number (ToOADate) matches what stored data and formulas expect.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform {

class DateTime {
public:
    static constexpr std::int64_t MSecsPerDay = 86400000;
    // The range every date of the system lies in: 0001-01-01 00:00:00.000
    // to 9999-12-31 23:59:59.999. Values from outside (the wire, packets,
    // stored texts, day numbers) are refused beyond it, so no arithmetic on
    // a date can overflow.
    static constexpr std::int64_t MinMSecs = -693593LL * MSecsPerDay;
    static constexpr std::int64_t MaxMSecs = 2958466LL * MSecsPerDay - 1;
    static constexpr bool InRange(std::int64_t msecs) noexcept { return msecs >= MinMSecs && msecs <= MaxMSecs; }

    constexpr DateTime() noexcept = default;
    static constexpr DateTime FromMSecs(std::int64_t msecs) noexcept { return DateTime(msecs); }
    // Throws RangeError for an invalid date or one outside the years 1 to 9999.
    static DateTime FromDate(QDate date);
    static DateTime FromDateTime(const QDateTime& dateTime);
    static DateTime FromParts(QDate date, QTime time);
    // Days since the origin, the fraction being the time of day.
    static DateTime FromOADate(double days);
    // Reads "yyyy-M-d", "yyyy/M/d", "yyyy.M.d", each optionally followed by
    // " h:m[:s[.zzz]]" or "Th:m[:s[.zzz]]". Nothing else (no bare numbers).
    static std::optional<DateTime> Parse(QStringView text);

    constexpr std::int64_t MSecs() const noexcept { return m_msecs; }
    QDate Date() const;
    QTime Time() const;
    QDateTime ToQDateTime() const;
    double ToOADate() const noexcept { return double(m_msecs) / double(MSecsPerDay); }
    bool HasTime() const noexcept;
    bool IsInRange() const noexcept { return InRange(m_msecs); }
    // Throws RangeError when the value lies outside the years 1 to 9999;
    // `what` names the value in the message ("单据日期").
    const DateTime& RequireInRange(const QString& what) const;

    DateTime AddDays(std::int64_t days) const noexcept { return DateTime(m_msecs + days * MSecsPerDay); }
    DateTime AddMSecs(std::int64_t msecs) const noexcept { return DateTime(m_msecs + msecs); }
    // The same day at 00:00.
    DateTime DateOnly() const noexcept;

    // "yyyy-MM-dd", with " hh:mm:ss" when there is a time of day and ".zzz"
    // when there are milliseconds.
    QString ToString() const;

    constexpr auto operator<=>(const DateTime&) const noexcept = default;

private:
    constexpr explicit DateTime(std::int64_t msecs) noexcept : m_msecs(msecs) {}
    std::int64_t m_msecs = 0;
};

} // namespace platform
