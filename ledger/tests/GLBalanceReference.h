#pragma once
// A reference for the GL balance tables T0211007 and T0211008, shared by
// the journal's and the period-end tests: the rows both tables must hold,
// rebuilt in C++ from the final rows of a base period and the lines of the
// posted, uncancelled vouchers, and the stored rows read back in the same
// form. Amounts are exact decimals; a stored 0 (instead of NULL) is
// reported as a difference of its own.

#include "platform/core/Decimal.h"
#include "testing/TestServer.h"

#include <QDate>
#include <QMap>
#include <QStringList>

#include <array>

namespace glref {

using platform::Decimal;
using platform::Variant;

// The eighteen amounts in table order.
inline const char* const kAmounts[18] = {"InitBalanceQty", "InitBalance", "InitBalanceFC", "DebitQty",   "Debit",
                                         "DebitFC",        "CreditQty",   "Credit",        "CreditFC",   "YearDebitQty",
                                         "YearDebit",      "YearDebitFC", "YearCreditQty", "YearCredit", "YearCreditFC",
                                         "BalanceQty",     "Balance",     "BalanceFC"};
// The nineteen check items in table order; the text ones compare NULL as
// '', the id ones NULL as 0 (both as "" here).
inline const char* const kItems[19] = {"Project", "SupplierID", "CustomerID", "DeptID",  "EmpID",   "PartID",  "POCode",
                                       "OGCode",  "SOCode",     "FTCode",     "WHCode",  "DefRef1", "DefRef2", "DefRef3",
                                       "DefRef4", "DefRef5",    "DefRef6",    "DefRef7", "DefRef8"};

using Row = std::array<Decimal, 18>;
// "period|acct|cur" (T0211007) or "period|acct|cur|item1|…|item19" (T0211008).
using Table = QMap<QString, Row>;

inline Decimal Dec(const Variant& v)
{
    if (v.IsEmpty() || v.IsNull())
        return {};
    const auto d = Decimal::FromString(v.ToString());
    return d ? d->Round(6) : Decimal();
}

// An item value as its key text: NULL, '' and 0 are one key.
inline QString ItemText(const Variant& v)
{
    const QString t = v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed();
    return t == u"0" ? QString() : t;
}

inline QString ItemColumns(const QString& alias)
{
    QStringList c;
    for (const char* i : kItems)
        c << alias + QLatin1String(i);
    return c.join(QStringLiteral(", "));
}

struct Line {
    int period = 0;
    QString key;   // "acct|cur"
    QString items; // "|item1|…|item19"
    bool hasItem = false;
    Decimal debit, credit, debitFC, creditFC, qty;
};

// The lines of the posted (DueTag 1), not cancelled vouchers.
inline QList<Line> PostedLines(tallytest::AccountSetDb& db)
{
    QList<Line> lines;
    const auto rows = db.Rows(QStringLiteral("SELECT H.PeriodID, L.ItAcctID, L.ItCur, L.ItDebit, L.ItCredit, L.ItDebitFC, "
                                             "L.ItCreditFC, L.Qty, %1 FROM T0210120 L INNER JOIN T0210100 H ON "
                                             "H.DocEntry = L.DocEntry WHERE H.DueTag = 1 AND ISNULL(H.DocStatus, '') <> 'CA'")
                                  .arg(ItemColumns(QStringLiteral("L."))));
    for (const QList<Variant>& r : rows) {
        Line l;
        l.period = r[0].ToInt();
        l.key = QStringLiteral("%1|%2").arg(r[1].ToInt()).arg(r[2].ToString().trimmed());
        for (int i = 0; i < 19; ++i) {
            const QString t = ItemText(r[8 + i]);
            l.items += u'|' + t;
            l.hasItem = l.hasItem || !t.isEmpty();
        }
        l.debit = Dec(r[3]);
        l.credit = Dec(r[4]);
        l.debitFC = Dec(r[5]);
        l.creditFC = Dec(r[6]);
        l.qty = Dec(r[7]);
        lines.append(l);
    }
    return lines;
}

struct Period {
    int id;
    int no;   // 1: the first of its fiscal year
};

// The rows of `periods` (ascending, each following the one before, the
// first following the base period) rebuilt from `base`, the final rows of
// the base period keyed without the period ("acct|cur[|items]"): opening =
// the preceding closing, year sums restart at No 1, movement = the posted
// lines of the period, closing = opening + debit − credit; rows whose
// eighteen amounts are all 0 are left out. With `items` only lines with a
// check item count.
inline Table Roll(const QMap<QString, Row>& base, const QList<Period>& periods, const QList<Line>& lines, bool items)
{
    Table out;
    QMap<QString, Row> prev = base;
    for (const Period& p : periods) {
        QMap<QString, Row> now;
        for (auto it = prev.cbegin(); it != prev.cend(); ++it) {
            Row r{};
            for (int s = 0; s < 3; ++s) {
                r[s] = it.value()[15 + s];
                r[15 + s] = r[s];
                if (p.no != 1) {
                    r[9 + s] = it.value()[9 + s];
                    r[12 + s] = it.value()[12 + s];
                }
            }
            now.insert(it.key(), r);
        }
        for (const Line& l : lines) {
            if (l.period != p.id || (items && !l.hasItem))
                continue;
            Row& r = now[items ? l.key + l.items : l.key];
            const Decimal amounts[2][3] = {{l.debit.IsZero() ? Decimal() : l.qty, l.debit, l.debitFC},
                                           {l.credit.IsZero() ? Decimal() : l.qty, l.credit, l.creditFC}};
            for (int side = 0; side < 2; ++side)
                for (int s = 0; s < 3; ++s) {
                    r[3 + 3 * side + s] += amounts[side][s];
                    r[9 + 3 * side + s] += amounts[side][s];
                    r[15 + s] += side == 0 ? amounts[side][s] : -amounts[side][s];
                }
        }
        prev.clear();
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (std::any_of(it.value().begin(), it.value().end(), [](const Decimal& d) { return !d.IsZero(); })) {
                prev.insert(it.key(), it.value());
                out.insert(QString::number(p.id) + u'|' + it.key(), it.value());
            }
    }
    return out;
}

// The stored rows of periods from to to (DataType 0), NULL read as 0. A
// stored 0 goes into `zeros` (one text per column).
inline Table Stored(tallytest::AccountSetDb& db, bool items, int from, int to, QStringList* zeros = nullptr)
{
    QStringList amounts;
    for (const char* a : kAmounts)
        amounts << QLatin1String(a);
    const QString table = items ? QStringLiteral("T0211008") : QStringLiteral("T0211007");
    const auto rows = db.Rows(QStringLiteral("SELECT PeriodID, AcctID, CurrCode, %1%2 FROM %3 WHERE DataType = 0 AND "
                                             "PeriodID >= %4 AND PeriodID <= %5")
                                  .arg(items ? ItemColumns(QString()) + QStringLiteral(", ") : QString(),
                                       amounts.join(QStringLiteral(", ")), table)
                                  .arg(from)
                                  .arg(to));
    Table out;
    for (const QList<Variant>& r : rows) {
        QString key = QStringLiteral("%1|%2|%3").arg(r[0].ToInt()).arg(r[1].ToInt()).arg(r[2].ToString().trimmed());
        const int first = items ? 3 + 19 : 3;
        if (items)
            for (int i = 0; i < 19; ++i)
                key += u'|' + ItemText(r[3 + i]);
        Row row{};
        for (int i = 0; i < 18; ++i) {
            const Variant& v = r[first + i];
            row[i] = Dec(v);
            if (zeros && !v.IsEmpty() && !v.IsNull() && row[i].IsZero())
                zeros->append(QStringLiteral("%1 %2 %3 is 0, not NULL").arg(table, key, QLatin1String(kAmounts[i])));
        }
        if (out.contains(key) && zeros)
            zeros->append(QStringLiteral("%1 %2 stored twice").arg(table, key));
        out.insert(key, row);
    }
    return out;
}

inline QString RowText(const Row& r)
{
    QStringList t;
    for (const Decimal& d : r)
        t << d.ToString();
    return t.join(u' ');
}

// One line per row that differs, is missing or is extra; empty when equal.
inline QString Diff(const Table& expected, const Table& stored)
{
    QStringList out;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const auto found = stored.constFind(it.key());
        if (found == stored.cend())
            out << QStringLiteral("missing %1: %2").arg(it.key(), RowText(it.value()));
        else if (found.value() != it.value())
            out << QStringLiteral("differs %1:\n  expected %2\n  stored   %3").arg(it.key(), RowText(it.value()),
                                                                                   RowText(found.value()));
    }
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (!expected.contains(it.key()))
            out << QStringLiteral("extra %1: %2").arg(it.key(), RowText(it.value()));
    return out.join(u'\n');
}

// ---- seeding

inline Decimal D(const char* text) { return *text ? *Decimal::FromString(QString::fromLatin1(text)) : Decimal(); }

// A voucher line: amounts as texts ("" for NULL); supplier 0 and project ""
// are no check item.
struct TestLine {
    int acct;
    const char* cur;
    const char* debit;
    const char* credit;
    const char* debitFC;
    const char* creditFC;
    const char* qty;
    int supplier = 0;
    const char* project = "";
};

struct TestVoucher {
    int doc;
    int period;
    QDate date;                  // null: no date
    const char* status = "CG";   // CG, AC, CA
    int approve = 0;
    const char* autoTag = "N";
    QList<TestLine> lines;
    QString num = {};            // DocNum; "" for the entry as text
    int numCa = 1;
    QString cashier = {};        // CashierID
};

// Periods 13 to 12 + count: the months of 2027 after the template's twelve
// periods of 2026 (active, unlocked; count at most 9).
inline void Add2027Periods(tallytest::AccountSetDb& db, int count)
{
    for (int no = 1; no <= count; ++no)
        db.Execute(QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                                  "PostingTo, Active, Locked) VALUES (%1, 2027, %2, '2027-0%2', '2027年第%2期', "
                                  "'2027-0%2-01', '%3', 'Y', 'N')")
                       .arg(12 + no)
                       .arg(no)
                       .arg(QDate(2027, no, 1).addMonths(1).addDays(-1).toString(Qt::ISODate)));
}

// The voucher unposted, word "记", maker "张三", rate 1 for RMB lines and 7
// for the others.
inline void AddVoucher(tallytest::AccountSetDb& db, const TestVoucher& v)
{
    db.Execute(QStringLiteral("INSERT INTO T0210100 (DocEntry, NumCa, NumDesc, DocNum, PeriodID, DocDate, DocStatus, "
                              "DueTag, ApproveTag, AutoTag, CashierID, Maker) VALUES (%1, %2, '记', '%3', %4, %5, "
                              "'%6', 0, %7, '%8', %9, '张三')")
                   .arg(v.doc)
                   .arg(v.numCa)
                   .arg(v.num.isEmpty() ? QString::number(v.doc) : v.num)
                   .arg(v.period)
                   .arg(v.date.isValid() ? QStringLiteral("'%1'").arg(v.date.toString(Qt::ISODate)) : QStringLiteral("NULL"),
                        QLatin1String(v.status))
                   .arg(v.approve)
                   .arg(QLatin1String(v.autoTag),
                        v.cashier.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(v.cashier)));
    int it = 0;
    for (const TestLine& l : v.lines) {
        const auto n = [](const char* t) { return *t ? QString::fromLatin1(t) : QStringLiteral("NULL"); };
        const QString project = QString::fromUtf8(l.project).replace(u'\'', QStringLiteral("''"));
        db.Execute(QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItAcctID, ItCur, ExchRate, ItDebit, ItCredit, "
                                  "ItDebitFC, ItCreditFC, Qty, SupplierID, Project) VALUES "
                                  "(%1, %2, %3, '%4', %5, %6, %7, %8, %9, %10, %11, %12)")
                       .arg(v.doc)
                       .arg(++it)
                       .arg(l.acct)
                       .arg(QLatin1String(l.cur), QLatin1String(l.cur) == u"RMB" ? QStringLiteral("1") : QStringLiteral("7"),
                            n(l.debit), n(l.credit), n(l.debitFC), n(l.creditFC), n(l.qty))
                       .arg(l.supplier ? QString::number(l.supplier) : QStringLiteral("NULL"),
                            *l.project ? QStringLiteral("'%1'").arg(project) : QStringLiteral("NULL")));
    }
}

// The items part of a check-item key with a supplier and a project only.
inline QString ItemsKey(int supplier, const QString& project)
{
    return u'|' + project + u'|' + (supplier ? QString::number(supplier) : QString()) + QString(17, u'|');
}

// Stores rows keyed without the period ("acct|cur", or with ItemsKey for
// the check-item table) into period, 0 as NULL.
inline void StoreRows(tallytest::AccountSetDb& db, int period, const QMap<QString, Row>& rows, bool items)
{
    QStringList amounts;
    for (const char* a : kAmounts)
        amounts << QLatin1String(a);
    for (auto it = rows.cbegin(); it != rows.cend(); ++it) {
        const QStringList k = it.key().split(u'|');
        QStringList v;
        for (const Decimal& d : it.value())
            v << (d.IsZero() ? QStringLiteral("NULL") : d.ToString());
        const QString quoted = items ? QString(k[2]).replace(u'\'', QStringLiteral("''")) : QString();
        db.Execute(items ? QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, Project, SupplierID, %1) "
                                          "VALUES (%2, %3, 0, '%4', %5, %6, %7)")
                               .arg(amounts.join(u','))
                               .arg(period)
                               .arg(k[0], k[1], k[2].isEmpty() ? QStringLiteral("NULL") : u'\'' + quoted + u'\'',
                                    k[3].isEmpty() ? QStringLiteral("NULL") : k[3], v.join(u','))
                         : QStringLiteral("INSERT INTO T0211007 (PeriodID, AcctID, DataType, CurrCode, %1) VALUES (%2, %3, 0, "
                                          "'%4', %5)")
                               .arg(amounts.join(u','))
                               .arg(period)
                               .arg(k[0], k[1], v.join(u',')));
    }
}

} // namespace glref
