// The template type and the recurrence of a voucher template: the three
// header setters the entry form's type, frequency and value editors call,
// and the rules that give the next due day (FinVTempletRecurrence.h).

#include "modules/voucherdesk/templates/FinVTempletRecurrence.h"

#include "framework/QXDllExportHelpers.h"
#include "modules/voucherdesk/templates/FinVTempletDM.h"
#include "modules/voucherdesk/lines/VoucherLineRules.h"
#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::DateTime;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace FinVTempletRecurrence {

namespace {

// The first day on or after today that falls on ISO weekday.
QDate NextWeekday(const QDate& today, int weekday)
{
    const int w = today.dayOfWeek();
    return today.addDays(w > weekday ? weekday + (WeekLength - w) : weekday - w);
}

// Day of this month, or its last day when the month is shorter.
QDate DayOfMonth(const QDate& today, int day)
{
    return QDate(today.year(), today.month(), std::min(day, today.daysInMonth()));
}

} // namespace

Recurrence ForFrequency(const QString& frequency, const QDate& today)
{
    if (frequency == u"D")
        return {1, today};
    if (frequency == u"W")
        return {DefaultWeekday, NextWeekday(today, DefaultWeekday)};
    if (frequency == u"M")
        return {DefaultMonthDay, DayOfMonth(today, DefaultMonthDay)};
    if (frequency == u"T")
        return {};
    return {std::nullopt, today};
}

Recurrence ForValue(const QString& frequency, const std::optional<int>& value, const QDate& today)
{
    if (frequency == u"D") {
        if (!value || *value < 1)
            throw platform::Error(QStringLiteral("每天的间隔天数必须是大于0的整数。"));
        return {value, today};
    }
    if (frequency == u"W") {
        if (!value || *value < 1 || *value > WeekLength)
            throw platform::Error(QStringLiteral("每周的执行日必须是1（星期一）到7（星期日）。"));
        return {value, NextWeekday(today, *value)};
    }
    if (frequency == u"M") {
        if (!value || *value < 1 || *value > 31)
            throw platform::Error(QStringLiteral("每月的执行日必须是1到31。"));
        return {value, DayOfMonth(today, *value)};
    }
    if (frequency == u"T")
        return {};
    return {std::nullopt, today};
}

} // namespace FinVTempletRecurrence

namespace {

// The recurrence into the header: a missing value or date is written empty.
void WriteRecurrence(platform::ClientDataSet& header, const FinVTempletRecurrence::Recurrence& r)
{
    Field& value = header.FieldByName(QStringLiteral("FrequencyValue"));
    if (r.value)
        value.SetAsInteger(*r.value);
    else
        value.Clear();
    Field& next = header.FieldByName(QStringLiteral("NextDate"));
    if (r.nextDate)
        next.SetAsDateTime(DateTime::FromDate(*r.nextDate));
    else
        next.Clear();
}

QDate SessionToday()
{
    return QXDllExport::GetSysDate().Date();
}

// A typed value as a whole number: none for an empty value or a text that
// is no number (the frequency's range then refuses it), a refusal for a
// fraction or a number far beyond any interval.
std::optional<int> WholeNumber(const Variant& value)
{
    const std::optional<Decimal> number = VoucherLineRules::TypedNumber(value);
    if (!number)
        return std::nullopt;
    const Decimal limit = Decimal::FromInteger(1000000);
    if (number->Round(0) != *number || *number > limit || *number < -limit)
        throw platform::Error(QStringLiteral("周期值必须是整数。"));
    return static_cast<int>(number->ToDouble());
}

} // namespace

void TFinVTempletDM::SetDocType(const QString& docType)
{
    if (!CanEditLines())
        return;
    const QScopedValueRollback<bool> handlers(FieldGuard, false);
    cdsEntry.FieldByName(QStringLiteral("DocType")).SetAsString(docType);
    // A proportional template never recurs; any other starts as a template
    // only, until the user chooses a frequency.
    Field& frequency = cdsEntry.FieldByName(QStringLiteral("Frequency"));
    if (docType == u"01")
        frequency.Clear();
    else
        frequency.SetAsString(QStringLiteral("T"));
    WriteRecurrence(cdsEntry, {});
}

void TFinVTempletDM::SetFrequency(const QString& frequency)
{
    if (!cdsEntry.Active() || !HasRow(cdsEntry) || !FieldGuard || Loading)
        return;
    const FinVTempletRecurrence::Recurrence r = FinVTempletRecurrence::ForFrequency(frequency, SessionToday());
    const QScopedValueRollback<bool> handlers(FieldGuard, false);
    if (cdsEntry.State() != platform::dsEdit && cdsEntry.State() != platform::dsInsert)
        cdsEntry.Edit();
    cdsEntry.FieldByName(QStringLiteral("Frequency")).SetAsString(frequency);
    WriteRecurrence(cdsEntry, r);
}

void TFinVTempletDM::SetFrequencyValue(const Variant& value)
{
    if (!cdsEntry.Active() || !HasRow(cdsEntry) || !FieldGuard || Loading)
        return;
    const QString frequency = cdsEntry.FieldByName(QStringLiteral("Frequency")).AsString();
    // Only D, W and M take a value; a refused one changes nothing.
    const bool takesValue = frequency == u"D" || frequency == u"W" || frequency == u"M";
    const FinVTempletRecurrence::Recurrence r =
        FinVTempletRecurrence::ForValue(frequency, takesValue ? WholeNumber(value) : std::nullopt, SessionToday());
    const QScopedValueRollback<bool> handlers(FieldGuard, false);
    if (cdsEntry.State() != platform::dsEdit && cdsEntry.State() != platform::dsInsert)
        cdsEntry.Edit();
    WriteRecurrence(cdsEntry, r);
}
