#include "framework/common/VoucherNumberRule.h"

#include <QStringList>

namespace VoucherNumberRule {

// The test reads code points: the text rule takes full-width digits as
// equal to ASCII ones, which a cast to int refuses on PostgreSQL.
QString WholeNumberTest(const QString& field)
{
    QStringList tests{QStringLiteral("LEN(%1) BETWEEN 1 AND 9").arg(field)};
    for (int k = 1; k <= 9; ++k)
        tests << QStringLiteral("(LEN(%1) < %2 OR UNICODE(SUBSTRING(%1, %2, 1)) BETWEEN 48 AND 57)").arg(field).arg(k);
    return tests.join(QStringLiteral(" AND "));
}

QString WholeNumberValue(const QString& field)
{
    return QStringLiteral("CASE WHEN %1 THEN CAST(%2 AS int) END").arg(WholeNumberTest(field), field);
}

QString RangeText(const QString& field, int begin, int end)
{
    int from = begin > 0 ? begin : 0;
    int to = end > 0 ? end : 0;
    if (from == 0 && to == 0)
        return QString();
    if (from == 0)
        from = to;
    if (to == 0)
        to = from;
    return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(WholeNumberValue(field)).arg(from).arg(to);
}

} // namespace VoucherNumberRule
