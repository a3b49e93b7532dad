#pragma once
// What the tests of the opening partner balances (the opening receivables
// and payables, documents/finance/InitBalanceDM.h) share: the fixture
// workbooks' paths (the test target defines TALLY_WORKBOOK_FIXTURES) and an
// amount field as exact text.

#include "framework/common/doctools/PartLineRules.h"
#include "platform/data/ClientDataSet.h"

#include <QDir>
#include <QString>

namespace openingtest {

#ifdef TALLY_WORKBOOK_FIXTURES
inline QString Fixture(const char* name)
{
    return QDir(QStringLiteral(TALLY_WORKBOOK_FIXTURES)).filePath(QLatin1String(name));
}
#endif

inline QString Amount(const platform::ClientDataSet& ds, const char* name)
{
    return PartLineRules::Value(ds, name).ToString();
}

} // namespace openingtest
