#pragma once
// What every path that writes GL vouchers leaves in an account set: each
// voucher with a number carries its word's text (NumDesc of the word's
// numbering definition, T0000030 ObjType 2101) and its display number
// word-number (DocSNum, ledger/rules/VoucherNumberText.h); no two vouchers
// of a period share word and number; every line carries its account's code
// (T0102010.AcctCode). VoucherNumberFaults lists what breaks these, one text
// a fault ("voucher 7: DocSNum '' is not '记-0007'"); empty when none.
// With entries, only those vouchers (and their lines) are examined for
// word, display number and line codes; numbers are unique over all.
//
//   EXPECT_EQ(tallytest::VoucherNumberFaults(set), QStringList());
//   EXPECT_EQ(tallytest::VoucherNumberFaults(set, {entry}), QStringList());

#include "ledger/rules/VoucherNumberText.h"
#include "testing/TestServer.h"

#include <QStringList>

namespace tallytest {

inline QStringList VoucherNumberFaults(AccountSetDb& set, const QList<int>& entries = {})
{
    QStringList ids;
    for (int entry : entries)
        ids << QString::number(entry);
    const QString only = ids.isEmpty() ? QString() : QStringLiteral(" WHERE V.DocEntry IN (%1)").arg(ids.join(u','));
    const auto text = [](const platform::Variant& v) { return v.IsEmpty() ? QString() : v.ToString().trimmed(); };
    QStringList faults;
    const auto vouchers = set.Rows(QStringLiteral(
        "SELECT V.DocEntry, V.DocNum, V.NumDesc, V.DocSNum, W.NumDesc FROM T0210100 V "
        "LEFT JOIN T0000030 W ON W.ObjType = 2101 AND W.NumCa = V.NumCa") + only + QStringLiteral(" ORDER BY V.DocEntry"));
    for (const auto& row : vouchers) {
        const QString entry = text(row.value(0));
        const QString docNum = text(row.value(1));
        if (docNum.isEmpty()) {
            faults << QStringLiteral("voucher %1: no number").arg(entry);
            continue;
        }
        const QString word = text(row.value(4));
        if (word.isEmpty())
            faults << QStringLiteral("voucher %1: its word is not defined").arg(entry);
        if (text(row.value(2)) != word)
            faults << QStringLiteral("voucher %1: NumDesc '%2' is not '%3'").arg(entry, text(row.value(2)), word);
        const QString sNum = VoucherNumberText::Of(word, docNum);
        if (text(row.value(3)) != sNum)
            faults << QStringLiteral("voucher %1: DocSNum '%2' is not '%3'").arg(entry, text(row.value(3)), sNum);
    }
    for (const auto& row : set.Rows(QStringLiteral(
             "SELECT PeriodID, NumCa, DocNum, COUNT(*) FROM T0210100 WHERE DocNum IS NOT NULL "
             "GROUP BY PeriodID, NumCa, DocNum HAVING COUNT(*) > 1")))
        faults << QStringLiteral("period %1, word %2: number %3 held %4 times")
                      .arg(text(row.value(0)), text(row.value(1)), text(row.value(2)), text(row.value(3)));
    for (const auto& row : set.Rows(QStringLiteral(
             "SELECT V.DocEntry, V.DocIt, V.ItAcctCode, A.AcctCode FROM T0210120 V "
             "LEFT JOIN T0102010 A ON A.AcctID = V.ItAcctID") + only + QStringLiteral(" ORDER BY V.DocEntry, V.DocIt")))
        if (text(row.value(2)) != text(row.value(3)) || text(row.value(3)).isEmpty())
            faults << QStringLiteral("voucher %1 line %2: ItAcctCode '%3' is not its account's '%4'")
                          .arg(text(row.value(0)), text(row.value(1)), text(row.value(2)), text(row.value(3)));
    return faults;
}

} // namespace tallytest
