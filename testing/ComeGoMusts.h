#pragma once
// What every path that writes current-account write-offs leaves in an
// account set: per write-off (T0210191 ComeAndGoCheckID) the foreign debit
// and credit history amounts are equal; a voucher line's ItBalance and an
// opening's CheckValue are the sums of their history rows; ComeAndGoTag is
// set exactly on lines cleared in full. ComeGoMustsBroken names what
// breaks them ("write-off 3 unbalanced", "line 5/1", "opening 2"), comma
// separated; empty when they hold.
//
//   EXPECT_EQ(tallytest::ComeGoMustsBroken(set), QString());

#include "testing/TestServer.h"

#include <QStringList>

#include <cmath>

namespace tallytest {

inline QString ComeGoMustsBroken(AccountSetDb& set)
{
    QStringList broken;
    for (const QList<platform::Variant>& r : set.Rows(QStringLiteral(
             "SELECT ComeAndGoCheckID, SUM(ISNULL(ItDebitFC, 0)) - SUM(ISNULL(ItCreditFC, 0)) FROM T0210191 "
             "GROUP BY ComeAndGoCheckID")))
        if (std::abs(r[1].ToDouble()) > 1e-9)
            broken << QStringLiteral("write-off %1 unbalanced").arg(r[0].ToString());
    for (const QList<platform::Variant>& r : set.Rows(QStringLiteral(
             "SELECT L.DocEntry, L.DocIt, ISNULL(L.ItBalance, 0) - ISNULL((SELECT SUM(H.ItBalance) FROM T0210191 H WHERE "
             "H.DocEntry = L.DocEntry AND H.DocIt = L.DocIt), 0), ISNULL(L.ComeAndGoTag, 0), "
             "CASE WHEN ISNULL(L.ItBalanceFC, 0) = ISNULL(L.ItDebitFC, 0) + ISNULL(L.ItCreditFC, 0) THEN 1 ELSE 0 END "
             "FROM T0210120 L")))
        if (std::abs(r[2].ToDouble()) > 1e-9 || r[3].ToInt() != r[4].ToInt())
            broken << QStringLiteral("line %1/%2").arg(r[0].ToString(), r[1].ToString());
    for (const QList<platform::Variant>& r : set.Rows(QStringLiteral(
             "SELECT I.InitID, ISNULL(I.CheckValue, 0) - ISNULL((SELECT SUM(H.ItBalance) FROM T0210191 H WHERE "
             "H.DocEntry = -1 AND H.DocIt = I.InitID), 0) FROM T0211018 I")))
        if (std::abs(r[1].ToDouble()) > 1e-9)
            broken << QStringLiteral("opening %1").arg(r[0].ToString());
    return broken.join(u',');
}

} // namespace tallytest
