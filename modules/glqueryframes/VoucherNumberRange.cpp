#include "modules/glqueryframes/VoucherNumberRange.h"

#include <QStringList>

namespace glframes {

// The test reads code points: a text comparison would take full-width
// digits as equal to ASCII ones, which a cast to int refuses on PostgreSQL.
QString DigitsOnlyTest(const QString& column)
{
    QStringList tests{QStringLiteral("LEN(%1) BETWEEN 1 AND 9").arg(column)};
    for (int k = 1; k <= 9; ++k)
        tests << QStringLiteral("(LEN(%1) < %2 OR UNICODE(SUBSTRING(%1, %2, 1)) BETWEEN 48 AND 57)").arg(column).arg(k);
    return tests.join(QStringLiteral(" AND "));
}

QString VoucherNumberRangeText(const QString& column, int begin, int end)
{
    return QStringLiteral("(CASE WHEN %1 THEN CAST(%2 AS int) END BETWEEN %3 AND %4)")
        .arg(DigitsOnlyTest(column), column)
        .arg(begin)
        .arg(end);
}

} // namespace glframes
