/*
 * Turns a payment term's rule number, day limits and discount into Chinese text by pure string
 * building, with no shared state. BuildTermDesc picks the wording by rule and hands the two
 * day-of-month rules to DayOfMonthDesc, while DayText words a single limit on its own.
 */
#include "framework/common/masterdata/PayTermRules.h"

namespace PayTermRules {

namespace {

QString Percent(double p)
{
    return QString::number(p, 'g', 15);
}

// Rules 4 and 6: by a day of this (next) month.
QString DayOfMonthDesc(const QString& month, int due, int disc, double percent)
{
    // The discount part names the month only at the month's end: 当月 with due 31, disc 10, percent
    // 2 gives "当月月底前付清；10号前减2%", but disc 31 gives "；当月月底前减2%".
    QString text = due == 31 ? month + QStringLiteral("月底前付清") : month + QString::number(due) + QStringLiteral("号前付清");
    if (percent != 0) {
        if (disc == 31)
            text += QStringLiteral("；") + month + QStringLiteral("月底前减") + Percent(percent) + u'%';
        else
            text += QStringLiteral("；") + QString::number(disc) + QStringLiteral("号前减") + Percent(percent) + u'%';
    }
    return text;
}

} // namespace

QString BuildTermDesc(int rule, int due, int disc, double percent)
{
    // Both limits must be 0 to get the generic wording, which then ignores the percentage. With
    // due 0 and disc 10, rule 3 still writes "0天到期".
    const bool noLimits = due == 0 && disc == 0;
    switch (rule) {
    case 1:
        return QStringLiteral("货到付款");
    case 2:
        return QStringLiteral("预缴");
    case 3:
        if (noLimits)
            return QStringLiteral("于某日内付款");
        if (percent != 0)
            return QString::number(due) + QStringLiteral("天到期；") + QString::number(disc) + QStringLiteral("天内减") +
                   Percent(percent) + u'%';
        return QString::number(due) + QStringLiteral("天到期");
    case 4:
        return noLimits ? QStringLiteral("于当月某日前付款") : DayOfMonthDesc(QStringLiteral("当月"), due, disc, percent);
    case 5: {
        if (noLimits)
            return QStringLiteral("于当月结后某日内付款");
        QString text = QStringLiteral("月结后") + QString::number(due) + QStringLiteral("天内付清");
        if (percent != 0)
            text += QStringLiteral("；") + QString::number(disc) + QStringLiteral("天内减") + Percent(percent) + u'%';
        return text;
    }
    case 6:
        return noLimits ? QStringLiteral("于下月某日前付款") : DayOfMonthDesc(QStringLiteral("下月"), due, disc, percent);
    default:
        return QStringLiteral("未知");
    }
}

QString DayText(int rule, int days)
{
    if (rule == 0)
        rule = 1;
    if (rule == 4 || rule == 6)
        return days == 31 ? QStringLiteral("月底") : QString::number(days) + QStringLiteral("号");
    return QString::number(days) + QStringLiteral("天");
}

} // namespace PayTermRules
