#include "controls/QXUtils.h"

#include "platform/core/Errors.h"

#include <QDate>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QSysInfo>
#include <QTime>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <limits>

using platform::DateTime;
using platform::Variant;

namespace QXUtils {

namespace {

constexpr char16_t DigitWords[] = u"零壹贰叁肆伍陆柒捌玖";

QChar DigitWord(int digit)
{
    return QChar(DigitWords[digit]);
}

// 10^n for n >= 0; exact up to 10^22.
double PowerOfTen(int n)
{
    if (n <= 22) {
        double p = 1.0;
        for (int i = 0; i < n; ++i)
            p *= 10.0;
        return p;
    }
    return std::pow(10.0, n);
}

// Below this magnitude a double can still hold a fraction.
constexpr double WholeNumbersFrom = 9007199254740992.0;   // 2^53

std::int64_t ToInt64Checked(double rounded)
{
    // -2^63 is representable; 2^63 is the first value past the range.
    if (!(rounded >= -9223372036854775808.0 && rounded < 9223372036854775808.0))
        throw platform::RangeError(QStringLiteral("数值 %1 超出整数范围").arg(platform::FloatToText(rounded)));
    return std::int64_t(rounded);
}

// Words of a whole amount of yuan (1 <= yuan < 10^16), "元" included. A zero
// or a run of zeros between non-zero digits is one "零"; the zeros at the end
// of a group are covered by the group's unit ("壹拾万伍仟", not "壹拾万零伍仟").
QString YuanWords(std::int64_t yuan)
{
    static constexpr char16_t PlaceUnits[] = u"\0拾佰仟";
    const QString digits = QString::number(yuan);
    QString out;
    bool pendingZero = false;
    bool groupHasDigit = false;
    for (qsizetype k = 0; k < digits.size(); ++k) {
        const int position = int(digits.size() - k);   // 1 = units
        const int d = digits[k].unicode() - u'0';
        const int place = (position - 1) % 4;
        if (d != 0) {
            if (pendingZero)
                out += DigitWord(0);
            out += DigitWord(d);
            if (place != 0)
                out += QChar(PlaceUnits[place]);
            pendingZero = false;
            groupHasDigit = true;
        } else if (!out.isEmpty()) {
            pendingZero = true;
        }
        if (place != 0)
            continue;
        // Lowest position of a group: 1 元, 5 万, 9 亿, 13 万 (of 亿).
        const int group = (position - 1) / 4;
        bool writeUnit = groupHasDigit;
        QChar unit;
        switch (group) {
        case 0:
            unit = u'元';
            writeUnit = true;
            break;
        case 2:
            unit = u'亿';
            writeUnit = true;   // also after "…万" of the group above: 壹万亿
            break;
        default:
            unit = u'万';
            break;
        }
        if (writeUnit) {
            out += unit;
            pendingZero = false;
        }
        groupHasDigit = false;
    }
    return out;
}

bool IsAsciiDigits(QStringView s)
{
    for (QChar c : s) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

// Reads minDigits..maxDigits ASCII digits at pos and moves pos past them;
// fails when more digits follow.
bool ReadNumber(QStringView s, qsizetype& pos, int minDigits, int maxDigits, int& out)
{
    int count = 0;
    int value = 0;
    while (pos < s.size() && count < maxDigits && s[pos] >= u'0' && s[pos] <= u'9') {
        value = value * 10 + (s[pos].unicode() - u'0');
        ++pos;
        ++count;
    }
    out = value;
    return count >= minDigits && !(pos < s.size() && s[pos] >= u'0' && s[pos] <= u'9');
}

// Reads a system date at pos; pos ends after the day.
std::optional<QDate> ReadSystemDate(QStringView s, qsizetype& pos)
{
    const QChar sep = SystemDateSeparator();
    int y, m, d;
    if (!ReadNumber(s, pos, 4, 4, y) || pos >= s.size() || s[pos] != sep)
        return std::nullopt;
    ++pos;
    if (!ReadNumber(s, pos, 1, 2, m) || pos >= s.size() || s[pos] != sep)
        return std::nullopt;
    ++pos;
    if (!ReadNumber(s, pos, 1, 2, d))
        return std::nullopt;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// "yyyymmdd" -> "yyyy-mm-dd"; any other text is returned as it is.
QString SplitCompactDate(const QString& text)
{
    if (text.size() != 8 || !IsAsciiDigits(text))
        return text;
    const QChar sep = SystemDateSeparator();
    return text.left(4) + sep + text.mid(4, 2) + sep + text.mid(6, 2);
}

qsizetype CodePointCount(const QString& text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            ++count;
    }
    return count;
}

// The file-name part of a path: after the last "/" or "\".
QStringView FileNamePart(const QString& path)
{
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return QStringView(path).mid(slash + 1);
}

} // namespace

// ---- Chinese capital figures ----------------------------------------------

QString MoneyToChineseUpper(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e16)
        throw platform::RangeError(
            QStringLiteral("金额 %1 超出大写金额的范围").arg(platform::FloatToText(amount)));
    const double magnitude = std::fabs(amount);
    std::int64_t yuan;
    int cents;
    if (magnitude * 100.0 < 1e15) {
        // Rounded as RoundToDigits rounds money: on the value's decimal text,
        // which holds the fen while the amount stays below 10^13.
        const std::int64_t total = RoundHalfAwayToInt(magnitude * 100.0);
        yuan = total / 100;
        cents = int(total % 100);
    } else {
        // The text no longer holds the fen: round the exact fraction.
        const double whole = std::trunc(magnitude);
        yuan = std::int64_t(whole);
        cents = int(std::round((magnitude - whole) * 100.0));
        if (cents == 100) {
            ++yuan;
            cents = 0;
        }
    }
    if (yuan == 0 && cents == 0)
        return QStringLiteral(u"零元整");
    if (yuan >= 10000000000000000)
        throw platform::RangeError(
            QStringLiteral("金额 %1 超出大写金额的范围").arg(platform::FloatToText(amount)));
    const int jiao = cents / 10;
    const int fen = cents % 10;
    const bool small = yuan == 0;

    QString text;
    if (amount < 0)
        text += u'负';
    if (!small)
        text += YuanWords(yuan);
    if (jiao != 0) {
        text += DigitWord(jiao);
        text += u'角';
    } else if (fen != 0 && !small) {
        text += DigitWord(0);
    }
    if (fen != 0) {
        text += DigitWord(fen);
        text += u'分';
    } else {
        text += u'整';
    }
    return text;
}

QString DigitToChineseUpper(int number)
{
    if (number < 0 || number > 32)
        return QString();
    if (number < 10)
        return QString(DigitWord(number));
    if (number == 10)
        return QStringLiteral(u"壹拾");
    const int tens = number / 10;
    const int units = number % 10;
    QString text;
    if (tens > 1)
        text += DigitWord(tens);
    text += u'拾';
    if (units != 0)
        text += DigitWord(units);
    return text;
}

QString DateToChineseUpper(const QString& part, DateTime date)
{
    const QDate d = date.Date();
    auto yearText = [&] {
        const QString digits = QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
        QString text;
        for (QChar c : digits) {
            if (c >= u'0' && c <= u'9')
                text += DigitWord(c.unicode() - u'0');
        }
        return text;
    };
    auto monthText = [&] {
        const int m = d.month();
        const QString words = DigitToChineseUpper(m);
        return (m == 1 || m == 2 || m == 10) ? DigitWord(0) + words : words;
    };
    auto dayText = [&] {
        const int day = d.day();
        QString text = DigitToChineseUpper(day);
        if (day <= 10 || day == 20 || day == 30)
            text.prepend(DigitWord(0));
        else if (day < 20)
            text.prepend(DigitWord(1));
        return text + u'日';
    };
    if (part == u"Y")
        return yearText();
    if (part == u"M")
        return monthText();
    if (part == u"D")
        return dayText();
    return yearText() + u'年' + monthText() + u'月' + dayText();
}

QString MonthToChineseName(int month)
{
    static const char16_t* const Names[] = {u"一月", u"二月", u"三月", u"四月",   u"五月",   u"六月",
                                            u"七月", u"八月", u"九月", u"十月", u"十一月", u"十二月"};
    if (month < 1 || month > 12)
        return QString();
    return QString::fromUtf16(Names[month - 1]);
}

// ---- Rounding --------------------------------------------------------------

std::int64_t RoundHalfAwayToInt(double value)
{
    const QString text = platform::FloatToText(value);
    const qsizetype point = text.indexOf(u'.');
    const bool plain = text.contains(u'E') || point < 0 || point == text.size() - 1;
    if (plain || text[point + 1] < u'5')
        return ToInt64Checked(std::nearbyint(value));
    // The integer part of the text, moved one away from zero.
    bool ok = false;
    const qlonglong whole = QStringView(text).left(point).toLongLong(&ok);
    if (!ok)
        return ToInt64Checked(std::nearbyint(value));
    return value >= 0 ? whole + 1 : whole - 1;
}

double RoundToDigits(double value, int digits)
{
    if (digits < 0 || digits > 255)
        throw platform::RangeError(QStringLiteral("小数位数 %1 超出范围 0..255").arg(digits));
    const double scale = PowerOfTen(digits);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= WholeNumbersFrom)
        return value;
    return double(RoundHalfAwayToInt(scaled)) / scale;
}

double RoundByMethod(const QString& method, double value)
{
    const QString code = method.trimmed();
    if (code.isEmpty() || code == u"N")
        return value;
    const qsizetype point = code.indexOf(u'.');
    bool ok = false;
    const int d = QStringView(code).left(point < 0 ? code.size() : point).toInt(&ok);
    const bool steps = code.contains(u".5");
    if (!ok)
        throw platform::ConversionError(QStringLiteral("“%1”不是有效的舍入方式").arg(method));
    if (d < 0 || d > 255)
        throw platform::RangeError(QStringLiteral("舍入方式“%1”的小数位数超出范围 0..255").arg(method));
    const double p = PowerOfTen(d);
    if (!steps) {
        const double scaled = value * p;
        if (!std::isfinite(scaled) || std::fabs(scaled) >= WholeNumbersFrom)
            return value;
        return std::nearbyint(scaled) / p;
    }
    // Steps of 5 units: work on the magnitude, restore the sign.
    const double magnitude = std::fabs(value);
    const double scaled = magnitude * p;
    if (!std::isfinite(scaled) || scaled >= WholeNumbersFrom)
        return value;
    const double e = std::trunc(scaled / 10.0) * 10.0;
    const double r = scaled - e;
    double result;
    if (r < 2.5)
        result = e / p;
    else if (r >= 7.5)
        result = (e + 10.0) / p;
    else
        result = (e + 5.0) / p;
    return value < 0 ? -result : result;
}

double RoundUpToInt(double value)
{
    const double t = std::trunc(value);
    if (std::fabs(value) - std::fabs(t) > 0)
        return value < 0 ? t - 1.0 : t + 1.0;
    return t;
}

double SafeDivide(double dividend, double divisor, int digits)
{
    if (divisor == 0)
        return 0.0;
    return RoundToDigits(dividend / divisor, digits);
}

// ---- Texts -----------------------------------------------------------------

QString PadStr(const QString& text, int length, QChar fill, bool left)
{
    const qsizetype missing = length - CodePointCount(text);
    if (missing <= 0)
        return text;
    const QString padding(missing, fill);
    return left ? padding + text : text + padding;
}

QString IntToPaddedStr(std::int64_t value, int length, QChar fill, bool left)
{
    return PadStr(QString::number(value), length, fill, left);
}

QString ReplaceText(const QString& mask, std::int64_t number, QChar marker)
{
    const qsizetype start = mask.indexOf(marker);
    if (start < 0)
        return mask;
    qsizetype end = start;
    while (end < mask.size() && mask[end] == marker)
        ++end;
    const qsizetype width = end - start;
    // Zeros go between the sign and the digits.
    QString digits = number < 0 ? QString::number(number).mid(1) : QString::number(number);
    const qsizetype room = width - (number < 0 ? 1 : 0);
    if (digits.size() < room)
        digits.prepend(QString(room - digits.size(), u'0'));
    if (number < 0)
        digits.prepend(u'-');
    QString result = mask;
    result.replace(start, width, digits);
    return result;
}

QString NewGUIDString()
{
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
}

QString ExtractFileBaseName(const QString& path)
{
    const QStringView name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return (dot > 0 ? name.left(dot) : name).toString();
}

QString ExtractFileExtPart(const QString& path)
{
    const QStringView name = FileNamePart(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot + 1).toString() : QString();
}

// ---- Dates -----------------------------------------------------------------

QChar SystemDateSeparator()
{
    return u'-';
}

std::optional<DateTime> TryParseSystemDate(QStringView text)
{
    const QStringView s = text.trimmed();
    qsizetype pos = 0;
    const std::optional<QDate> date = ReadSystemDate(s, pos);
    if (!date || pos != s.size())
        return std::nullopt;
    return DateTime::FromDate(*date);
}

std::optional<DateTime> TryParseSystemDateTime(QStringView text)
{
    const QStringView s = text.trimmed();
    qsizetype pos = 0;
    const std::optional<QDate> date = ReadSystemDate(s, pos);
    if (!date)
        return std::nullopt;
    if (pos == s.size())
        return DateTime::FromDate(*date);
    if (s[pos] != u' ')
        return std::nullopt;
    while (pos < s.size() && s[pos] == u' ')
        ++pos;
    int h, m, sec = 0, ms = 0;
    if (!ReadNumber(s, pos, 1, 2, h) || pos >= s.size() || s[pos] != u':')
        return std::nullopt;
    ++pos;
    if (!ReadNumber(s, pos, 1, 2, m))
        return std::nullopt;
    if (pos < s.size() && s[pos] == u':') {
        ++pos;
        if (!ReadNumber(s, pos, 1, 2, sec))
            return std::nullopt;
        if (pos < s.size() && s[pos] == u'.') {
            ++pos;
            const qsizetype start = pos;
            if (!ReadNumber(s, pos, 1, 3, ms))
                return std::nullopt;
            for (qsizetype n = pos - start; n < 3; ++n)
                ms *= 10;
        }
    }
    if (pos != s.size())
        return std::nullopt;
    const QTime time(h, m, sec, ms);
    if (!time.isValid())
        return std::nullopt;
    return DateTime::FromParts(*date, time);
}

QString FormatDateYMD(DateTime date)
{
    const QDate d = date.Date();
    const QChar sep = SystemDateSeparator();
    return QStringLiteral("%1%2%3%4%5")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(sep)
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

DateTime DateOnly(DateTime dateTime)
{
    return dateTime.DateOnly();
}

bool IsValidDate(const QString& text)
{
    return TryParseSystemDate(text).has_value();
}

DateTime ParseDateText(const QString& text)
{
    QString s = text.trimmed();
    const qsizetype blank = s.indexOf(u' ');
    if (blank >= 0)
        s.truncate(blank);
    const QChar sep = SystemDateSeparator();
    if (sep != u'/')
        s.replace(u'/', sep);
    if (sep != u'-')
        s.replace(u'-', sep);
    s = SplitCompactDate(s);
    if (const auto date = TryParseSystemDate(s))
        return *date;
    // "yyyy?mm?dd" with some other separator: drop the separators and retry.
    QString compact = s;
    if (compact.size() > 8)
        compact = compact.mid(0, 4) + compact.mid(5, 2) + compact.mid(8, 2);
    if (const auto date = TryParseSystemDate(SplitCompactDate(compact.left(8))))
        return *date;
    throw platform::ConversionError(QStringLiteral("“%1”不是有效的日期").arg(text));
}

Variant StrToDateVariant(const QString& text)
{
    if (const auto dateTime = TryParseSystemDateTime(text))
        return Variant(*dateTime);
    return Variant(text);
}

Variant StrToVariant(const QString& text)
{
    std::int64_t whole;
    if (platform::TextToInt64(text, &whole)) {
        if (whole >= std::numeric_limits<std::int32_t>::min() && whole <= std::numeric_limits<std::int32_t>::max())
            return Variant(int(whole));
        return Variant(static_cast<long long>(whole));
    }
    double number;
    if (platform::TextToDouble(text, &number))
        return Variant(number);
    return StrToDateVariant(text);
}

DateTime IncWeekToWeekday(DateTime date, int weeks, int weekday)
{
    DateTime result = date.AddDays(std::int64_t(weeks) * 7);
    if (weekday >= 1 && weekday <= 7)
        result = result.AddDays(weekday - result.Date().dayOfWeek());
    return result;
}

DateTime IncMonthToDay(DateTime date, int months, int day)
{
    QDate d = date.Date().addMonths(months);
    if (day >= 1 && day <= 31)
        d = QDate(d.year(), d.month(), std::min(day, d.daysInMonth()));
    return DateTime::FromParts(d, date.Time());
}

std::optional<DateTime> NextCountDate(DateTime lastCount, const QString& unit, int period, int day)
{
    if (period == 0)
        return std::nullopt;
    if (unit == u"D")
        return lastCount.AddDays(period);
    if (unit == u"W")
        return IncWeekToWeekday(lastCount, period, day);
    return IncMonthToDay(lastCount, period, day);
}

// ---- Machine identity ------------------------------------------------------

QString GetLocalComputerName()
{
    try {
        QString name = QSysInfo::machineHostName();
        const qsizetype dot = name.indexOf(u'.');
        if (dot >= 0)
            name.truncate(dot);
        return name.toUpper().left(15);
    } catch (...) {
        return QString();
    }
}

QString SelectAdapterAddress(const QStringList& addresses)
{
    const QString loopback = QString::fromUtf16(LoopbackAdapterAddress);
    for (qsizetype i = addresses.size() - 1; i >= 0; --i) {
        if (!addresses[i].isEmpty() && addresses[i] != loopback)
            return addresses[i];
    }
    return loopback;
}

QString FormatAdapterAddress(QStringView hardwareAddress)
{
    const QList<QStringView> bytes = hardwareAddress.split(u':');
    if (bytes.size() != 6)
        return QString();
    QStringList parts;
    bool allZero = true;
    for (QStringView b : bytes) {
        bool ok = false;
        const uint value = b.toUInt(&ok, 16);
        if (!ok || b.size() != 2)
            return QString();
        allZero = allZero && value == 0;
        parts << b.toString().toUpper();
    }
    return allZero ? QString() : parts.join(u'-');
}

QString GetAdapterAddress(const QString& name)
{
    try {
        QStringList addresses;
        const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
        for (const QNetworkInterface& iface : interfaces) {
            if (iface.flags().testFlag(QNetworkInterface::IsLoopBack)
                || iface.type() == QNetworkInterface::Loopback) {
                addresses << QString::fromUtf16(LoopbackAdapterAddress);
                continue;
            }
            const QString address = FormatAdapterAddress(iface.hardwareAddress());
            if (!address.isEmpty())
                addresses << address;
        }
        return SelectAdapterAddress(addresses);
    } catch (...) {
        return QString();
    }
}

QString GetHostIPAddress(const QString& hostName)
{
    try {
        const QString name = hostName.isEmpty() ? QHostInfo::localHostName() : hostName;
        if (name.isEmpty())
            return QString();
        const QHostInfo info = QHostInfo::fromName(name);
        if (info.error() != QHostInfo::NoError)
            return QString();
        for (const QHostAddress& address : info.addresses()) {
            bool isV4 = false;
            const quint32 v4 = address.toIPv4Address(&isV4);
            if (isV4)
                return QHostAddress(v4).toString();
        }
        return QString();
    } catch (...) {
        return QString();
    }
}

} // namespace QXUtils
