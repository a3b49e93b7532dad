/*
 * Writes sample rows by SQL straight into a test account set. AddPeriods lays the ground: the
 * template and voucher lines use its accounts 7 and 4, and the vouchers lie in its period 6, so it
 * belongs before AddTemplet and AddDueVoucher. Period and voucher dates are worked out from the
 * day passed in, so they keep their place around it whenever the tests run. The two structs carry
 * what differs between rows, and the rest is fixed in the statements.
 */
#pragma once
// Sample rows of the period-end runs for the tests and the pictures: the
// periods of last month (6, closed) and this month (7, open) around a day,
// two accounts, the voucher word's counter of this month at 0008, recurring
// templates and vouchers marked for reversal.

#include "testing/TestServer.h"

#include <QDate>
#include <QString>

namespace ledgerrunsdata {

// The quotes are part of the result, so the placeholders that take it stand bare in the SQL,
// unlike the quoted ones for texts.
inline QString Day(const QDate& d)
{
    return u'\'' + d.toString(QStringLiteral("yyyy-MM-dd")) + u'\'';
}

inline void AddPeriods(tallytest::AccountSetDb& db, const QDate& today)
{
    // For 4 March 2026 first is 1 March, last 31 March and before 1 February. In January before
    // falls in the previous year, which is why each period takes the year from its own first day.
    const QDate first(today.year(), today.month(), 1);
    const QDate last = first.addMonths(1).addDays(-1);
    const QDate before = first.addMonths(-1);
    // The statements run in this order: the delete has to free the ids 6 and 7 before the insert
    // uses them. The counter row is keyed by the month of today, 202603 for a day in March 2026.
    for (const QString& sql : {
             QStringLiteral("DELETE FROM T0102000"),
             QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, PostingTo, "
                            "Active, Locked, GLPost) VALUES "
                            "(6, %1, %2, 'P6', '上期', %3, %4, 'Y', 'N', 1), (7, %5, %6, 'P7', '本期', %7, %8, 'Y', 'N', 0)")
                 .arg(before.year())
                 .arg(before.month())
                 .arg(Day(before), Day(first.addDays(-1)))
                 .arg(first.year())
                 .arg(first.month())
                 .arg(Day(first), Day(last)),
             QStringLiteral("UPDATE T0100000 SET GLStartPeriodID = 6, GLNowPeriodID = 7, RatifierLimit = 0 WHERE DefID = 1"),
             QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, DC, CurrCode, IsNode) VALUES "
                            "(7, '6602', '管理费用', '管理费用', 'D', 'RMB', 1), "
                            "(4, '1003', '美元户', '银行存款 - 美元户', 'D', 'USD', 1)"),
             QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, '%1', 8)")
                 .arg(today.toString(QStringLiteral("yyyyMM"))),
         })
        db.Execute(sql);
}

// Filled by position in braces, so a new member belongs at the end, with a default, or existing
// rows shift.
struct Templet {
    int id;
    const char* desc;
    const char* frequency;
    // Put into the statement without quotes: "31" stores a number and "NULL" stores none.
    const char* value;   // FrequencyValue as SQL
    QDate next;
    const char* status;
    int approve;
    int due;
    // Becomes DocType. The recurring run's tests pass "01" for a template that must stay off the
    // list.
    const char* type = "02";
};

// A template of 2025-01-15 with two lines: 6602 debit 1 200.50 (department
// 5, quantity 2) and 1003 credit 1 200.50 (USD 184.69).
inline void AddTemplet(tallytest::AccountSetDb& db, const Templet& t)
{
    // Each arg call fills the lowest placeholders left: the id %1, the six texts %2 to %7, then
    // approve %8 and due %9, so the calls must keep this order. The id serves as number too: 301
    // is shown as 记-301.
    db.Execute(QStringLiteral("INSERT INTO T0210200 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, DocDate, TempletDesc, "
                              "DocType, Frequency, FrequencyValue, NextDate, DocStatus, StatusDesc, ApproveTag, DueTag, "
                              "SelectTag, DocDebit, DocCredit, DocCur, DocRate, Maker, MakerID) VALUES "
                              "(%1, 2102, 1, '记', '%1', '记-%1', '2025-01-15', '%2', '%3', '%4', %5, %6, '%7', '正文', %8, "
                              "%9, 0, 1200.5, 1200.5, 'RMB', 1, '张三', 'U9')")
                   .arg(t.id)
                   .arg(QString::fromUtf8(t.desc), QLatin1String(t.type), QLatin1String(t.frequency), QLatin1String(t.value),
                        Day(t.next), QLatin1String(t.status))
                   .arg(t.approve)
                   .arg(t.due));
    // The old dates and the status X differ from what a run writes, so a value wrongly copied from
    // the template shows up in the new voucher. The unused side of each line is NULL, not 0.
    db.Execute(QStringLiteral("INSERT INTO T0210220 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItExplanation, ItDebit, "
                              "ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItCur, ExchRate, Qty, DeptID, DueDate, PostDate, "
                              "ItStatus) VALUES "
                              "(%1, 1, 1, 7, '6602', '%2', 1200.5, NULL, 1200.5, NULL, 1200.5, 'RMB', 1, 2, 5, '2025-01-15', "
                              "'2025-01-15', 'X'), "
                              "(%1, 2, 2, 4, '1003', '%2', NULL, 1200.5, NULL, 184.69, 184.69, 'USD', 6.5, NULL, NULL, NULL, "
                              "NULL, 'X')")
                   .arg(t.id)
                   .arg(QString::fromUtf8(t.desc)));
}

struct DueVoucher {
    int id;
    const char* num;
    const char* status;
    const char* autoTag;
    // Stored as DueTag, 0 or 1.
    int posted;
    QDate reverseDate;
    int baseType = 0;
    int baseEntry = 0;
};

// A voucher of last month (dated ten days before this month, approved
// unless a draft) marked for reversal: 6602 debit 100 (USD 15, quantity 2,
// department 5) against 1003 credit 100 (USD 15).
inline void AddDueVoucher(tallytest::AccountSetDb& db, const QDate& today, const DueVoucher& v)
{
    // Ten days before the first always falls in the previous month, and so in period 6: for March
    // 2026 it is 19 February.
    const QDate date = QDate(today.year(), today.month(), 1).addDays(-10);
    // ApproveTag is derived from the status, 0 for "CG" and 1 for any other, so the two cannot
    // disagree. The id also serves as DocIndex. The last placeholder is %10, which QString reads
    // as two digits, not as %1 and a 0.
    db.Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, NumCa, NumDesc, DocNum, DocSNum, DocIndex, PeriodID, "
                              "DocDate, TaxDate, DocStatus, StatusDesc, ApproveTag, DueTag, AutoTag, Reverse, ReverseTag, "
                              "ReverseDate, DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Handler, BaseType, BaseEntry, "
                              "Maker, MakerID) VALUES (%1, 2101, 1, '记', '%2', '记-%2', %1, 6, %3, %3, '%4', '正文', %5, %6, "
                              "'%7', 1, 0, %8, 'USD', 6.6667, 100, 100, '预提费用', '王五', %9, %10, '张三', 'U9')")
                   .arg(v.id)
                   .arg(QLatin1String(v.num), Day(date), QLatin1String(v.status))
                   .arg(QString::number(qstrcmp(v.status, "CG") != 0 ? 1 : 0), QString::number(v.posted))
                   .arg(QLatin1String(v.autoTag), Day(v.reverseDate))
                   .arg(v.baseType)
                   .arg(v.baseEntry));
    // Both lines carry 100, matching the header's DocDebit and DocCredit. The credit line has no
    // quantity or department, so a reversal meets empty fields as well as filled ones.
    db.Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItAcctID, ItAcctCode, ItExplanation, ItDebit, "
                              "ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItCur, ExchRate, Qty, DeptID, ItStatus) VALUES "
                              "(%1, 1, 1, 7, '6602', '预提', 100, NULL, 15, NULL, 15, 'USD', 6.6667, 2, 5, 'C'), "
                              "(%1, 2, 2, 4, '1003', '预提', NULL, 100, NULL, 15, 15, 'USD', 6.6667, NULL, NULL, 'C')")
                   .arg(v.id));
}

} // namespace ledgerrunsdata
