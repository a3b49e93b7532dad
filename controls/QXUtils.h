#pragma once
// Shared utility functions of the client, the server and every plug-in:
// rounding of money and quantities, Chinese capital figures for amounts and
// dates, date texts, GUID texts, file-name parts and the machine identity
// sent at log-in. Every function is free of state.

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace QXUtils {

// ---- Chinese capital figures ----------------------------------------------

// The amount in capital money figures, rounded half away from zero to fen
// first: 1.05 -> "壹元零伍分", 100005000 -> "壹亿零伍仟元整", -12.3 ->
// "负壹拾贰元叁角整"; an amount that rounds to zero gives "零元整".
// Throws platform::RangeError for NaN, infinity and amounts of 10^16 or more.
QString MoneyToChineseUpper(double amount);

// Capital figures of 0..32 ("零".."玖", "壹拾", "拾壹".."拾玖", "贰拾",
// "贰拾壹".., "叁拾", "叁拾壹", "叁拾贰"); empty for any other number.
QString DigitToChineseUpper(int number);

// Cheque-style date words. part "Y": the year digit by digit; "M": the month
// ("零" before 1, 2 and 10); "D": the day with "日" ("零" before 1..10, 20, 30,
// "壹" before 11..19); anything else: year + "年" + month + "月" + day.
QString DateToChineseUpper(const QString& part, platform::DateTime date);

// "一月".."十二月"; empty for any other number.
QString MonthToChineseName(int month);

// ---- Rounding --------------------------------------------------------------

// Halves away from zero, decided on the 15-significant-digit text of the
// value (so 2.675 * 100, shown as 267.5, gives 268). A text without a point
// or with an exponent is rounded to the nearest integer, halves to even.
// Throws platform::RangeError when the result does not fit in 64 bits.
std::int64_t RoundHalfAwayToInt(double value);

// value rounded to digits (0..255) decimals by RoundHalfAwayToInt. A value
// that has no fraction left at that scale comes back unchanged.
double RoundToDigits(double value, int digits);

// Rounding by a method code: "N" or empty leaves the value; d being the
// whole number before the code's first ".", a code holding ".5" ("1.5")
// rounds to steps of 5 units in the d-th decimal (negative values as the
// mirror of positive ones), any other ("2") to d decimals with halves to
// even. Throws platform::ConversionError when d is not a whole number and
// platform::RangeError when it is outside 0..255.
double RoundByMethod(const QString& method, double value);

// The value truncated toward zero, moved one away from zero when it had a
// fraction: 2.3 -> 3, -2.3 -> -3, -2 -> -2.
double RoundUpToInt(double value);

// 0 when the divisor is 0, else the quotient rounded by RoundToDigits.
double SafeDivide(double dividend, double divisor, int digits);

// ---- Texts -----------------------------------------------------------------

// The text filled with fill up to length characters, in front when left is
// true, behind otherwise; a text of that length or longer is never cut.
// Lengths count characters (code points), not bytes of a legacy code page.
QString PadStr(const QString& text, int length, QChar fill, bool left);

// PadStr of the number's decimal text.
QString IntToPaddedStr(std::int64_t value, int length, QChar fill, bool left);

// The first run of marker characters in mask replaced by the number's decimal
// text, zero-filled in front to the run's length (a longer number is not
// cut); a mask without the marker comes back unchanged.
QString ReplaceText(const QString& mask, std::int64_t number, QChar marker);

// A new GUID in its 38-character braced upper-case text form.
QString NewGUIDString();

// The file name of path (after the last "/" or "\") without its extension;
// a name whose only dot is its first character, or without a dot, is whole.
QString ExtractFileBaseName(const QString& path);
// The text after the last dot of the file name; empty when the name has no
// dot after its first character.
QString ExtractFileExtPart(const QString& path);

// ---- Dates -----------------------------------------------------------------

// The system's short date form is year, separator, month, separator, day.
QChar SystemDateSeparator();

// The system's date parsing: a four-digit year, the separator, a month of one
// or two digits, the separator and a day of one or two digits; blanks around
// it are ignored. Nothing else is read.
std::optional<platform::DateTime> TryParseSystemDate(QStringView text);
// The system's date-time parsing: a date as above, optionally followed by
// blanks and a time of day h:m[:s[.zzz]].
std::optional<platform::DateTime> TryParseSystemDateTime(QStringView text);

// "yyyy-MM-dd" with the system's date separator.
QString FormatDateYMD(platform::DateTime date);

// The date without its time of day.
platform::DateTime DateOnly(platform::DateTime dateTime);

// True when the system's date parsing accepts the text.
bool IsValidDate(const QString& text);

// Lenient reading of a date typed or stored in one of the common forms:
// "yyyy-m-d", "yyyy/m/d", "yyyymmdd", "yyyy.mm.dd", any of them followed by
// a blank and a time of day, which is dropped. Throws
// platform::ConversionError when the text is no date.
platform::DateTime ParseDateText(const QString& text);

// A date-time variant when the system's date-time parsing accepts the text,
// else the text as a string variant.
platform::Variant StrToDateVariant(const QString& text);

// An integer variant for a whole number (32-bit when it fits, else 64-bit),
// else a floating-point variant for a number, else StrToDateVariant.
platform::Variant StrToVariant(const QString& text);

// The date plus the weeks; when weekday is 1..7 (1 = Monday) the result moves
// to that day of its ISO week.
platform::DateTime IncWeekToWeekday(platform::DateTime date, int weeks, int weekday);

// The date plus calendar months (the day capped at the month's end); when day
// is 1..31 the result takes that day of its month, capped at the month's end.
platform::DateTime IncMonthToDay(platform::DateTime date, int months, int day);

// The next planned stock count after the last one by a count cycle of
// `period` units: "D" that many days on, "W" that many weeks on moved to
// weekday `day` (IncWeekToWeekday), any other unit that many months on
// moved to day `day` (IncMonthToDay); a period of 0 has none (nullopt: the
// stored next date stays). The one rule of the stock count's save and the
// item dialog's warehouse rows (which first empties the cycle of a row
// without a unit, so its period is 0 here).
std::optional<platform::DateTime> NextCountDate(platform::DateTime lastCount, const QString& unit, int period, int day);

// ---- Machine identity ------------------------------------------------------

// The address reported for the loopback adapter and for a machine without a
// usable network adapter.
inline constexpr char16_t LoopbackAdapterAddress[] = u"02-00-4C-4F-4F-50";

// The host name's first label, upper-cased and cut to 15 characters as a
// NetBIOS computer name; empty when the system reports no name.
QString GetLocalComputerName();

// The hardware address of this computer's network adapter, as six upper-case
// hexadecimal pairs joined by "-". The adapters of this computer are reported
// whatever name is passed (callers pass the computer name). Never throws.
QString GetAdapterAddress(const QString& name = QString());

// Adapter addresses in enumeration order -> the one to report: the last that
// differs from the loopback address, else the loopback address.
QString SelectAdapterAddress(const QStringList& addresses);

// A hardware address as the network layer writes it ("aa:bb:cc:dd:ee:ff")
// in the adapter-address form; empty when it is not six bytes or all zero.
QString FormatAdapterAddress(QStringView hardwareAddress);

// The first IPv4 address, in dotted form, that the host name resolves to (an
// empty name stands for the local host name); empty when it does not resolve.
// Never throws.
QString GetHostIPAddress(const QString& hostName = QString());

} // namespace QXUtils
