#pragma once
// The check-item data of the item book tests, on the ledger of
// LedgerBookFixture.h (LedgerBookTest: chart, periods 2026-01..2027-12, GL
// start kStart = 2, openings in T0211007, no vouchers). SeedItems adds:
//
// Master data
//   suppliers   7 S07 甲供应商, 8 S08 乙供应商, 9 S09 丙供应商 (no rows)
//   customers   20 C20 甲客户, 21 C21 乙客户
//   departments 11 D11 财务部, 12 D12 销售部; employee 4 E04 张三 (dept 11)
//   sales offices SO1 上海办 and SO2 杭州办, both of department 12
//   warehouses  1 F1/W1 一号库, 2 F2/W1 二厂一号库 (one code, two plants)
//   projects    501 PJ01 新厂房, 502 PJ02 旧厂房 (rows carry "501", "502")
//
// Openings at kStart in T0211018 (the opening entry, from which the close
// rebuilds the start period) and T0211008, equal per account to the
// T0211007 openings (local / foreign / quantity):
//   1001      dept 11                    1 000 (year debit 800, credit 300)
//   100201    project 501 3 000, project 502 2 000
//   100202    no item                    700 = USD 100
//   11220101  customer 20, dept 12, SO1  300
//   1403      F1/W1                      1 400 = USD 200, 10 吨
//   1601      no item                    8 000
//   2202      supplier 7 −10 000, supplier 8 −6 400
//
// Vouchers (unposted when added; doc = period × 1000 + 600 + n, numbers n;
// every line of 2202 carries a supplier, so the suppliers' balances add up
// to the account's):
//   2026-02 (2):  2601 11220101 {C20, D12, SO1} / 2202 {S7} 500, approved
//                 2602 2202 {S8} / 100201 {PJ 501} 400
//                 2603 1001 {D11} / 2202 {S7} 9 999, cancelled
//                 2604 1403 {F1/W1} / 100202 USD 20 = 140, 1 吨
//   2026-03 (3):  3601 11220102 {C21, D12, SO2} / 2202 {S7, PJ 502} 300
//                 3602 1403 {F2/W1} / 100202 USD 10 = 70, 0.5 吨
//                 3603 1001 {D11, E4} / 11220101 {C20, D12, SO1} 120
//   2026-05 (5):  5601 2202 {S8} / 1001 {D11} 700
//   2026-12 (12): 12601 2202 {S7} / 100201 {PJ 502} 1 000 (the year end)
//                 12602 11220101 {C20, D11} / 1001 {D11} 200
//   2027-01 (13): 13601 1001 {D11} / 2202 {S8} 250, dated day 5
//                 13602 11220101 {C20, D12, SO1} / 2202 {S7} 80, day 20
//   2027-02 (14): 14601 2202 {S7} / 100201 {PJ 501} 600
//                 14602 2202 {S8} / 1001 {D11} 5 555, cancelled
//
// The tests move the current GL period with the fixture's real runs:
// PostAndClose(session, 3) leaves 4 current (2 and 3 posted and closed,
// T0211008 carried into 4); PostAndClose(session, 12) leaves 13 current
// across the year end; Post(session, 13, 2027-01-10) then posts 13601.
//
// ItemReference computes what an item book must show from the openings and
// the voucher lines in C++ (exact decimals), independent of the batches.

#include "ledger/tests/LedgerBookFixture.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace ledgertest {

// The check-item columns of a line or an opening; 0 / "" for none.
struct Dims {
    int supplier = 0, customer = 0, dept = 0, emp = 0, part = 0;
    const char* project = "";
    const char* so = "";
    const char* po = "";
    const char* og = "";
    const char* ft = "";
    const char* wh = "";
};

struct ItemLine {
    int acct;
    const char* cur;
    const char* debit;
    const char* credit;
    const char* debitFC;
    const char* creditFC;
    const char* qty;
    Dims dims;
};

struct ItemVoucher {
    int doc;
    int period;
    const char* status;   // CG, AC, CA
    QList<ItemLine> lines;
    int day = 1;
};

struct ItemOpening {
    int acct;
    const char* cur;
    const char* qty;
    const char* local;
    const char* foreign;
    const char* yearDebit;    // local and foreign
    const char* yearCredit;
    Dims dims;
};

namespace itemseed {

constexpr int kSupp7 = 7, kSupp8 = 8, kCust20 = 20, kCust21 = 21, kDept11 = 11, kDept12 = 12, kEmp4 = 4;

inline QList<ItemOpening> Openings()
{
    return {
        {1001, "RMB", "", "1000", "1000", "800", "300", {.dept = kDept11}},
        {100201, "RMB", "", "3000", "3000", "", "", {.project = "501"}},
        {100201, "RMB", "", "2000", "2000", "", "", {.project = "502"}},
        {100202, "USD", "", "700", "100", "", "", {}},
        {11220101, "RMB", "", "300", "300", "", "", {.customer = kCust20, .dept = kDept12, .so = "SO1"}},
        {1403, "USD", "10", "1400", "200", "", "", {.ft = "F1", .wh = "W1"}},
        {1601, "RMB", "", "8000", "8000", "", "", {}},
        {2202, "RMB", "", "-10000", "-10000", "", "", {.supplier = kSupp7}},
        {2202, "RMB", "", "-6400", "-6400", "", "", {.supplier = kSupp8}},
    };
}

// A local two-line voucher.
inline ItemVoucher Transfer(int doc, int period, const char* status, int debitAcct, Dims debit, int creditAcct, Dims credit,
                            const char* amount, int day = 1)
{
    return {doc, period, status,
            {{debitAcct, "RMB", amount, "", amount, "", "", debit}, {creditAcct, "RMB", "", amount, "", amount, "", credit}},
            day};
}

inline QList<ItemVoucher> Vouchers()
{
    const Dims s7{.supplier = kSupp7}, s8{.supplier = kSupp8}, d11{.dept = kDept11};
    const Dims c20so1{.customer = kCust20, .dept = kDept12, .so = "SO1"};
    return {
        Transfer(2601, 2, "AC", 11220101, c20so1, 2202, s7, "500"),
        Transfer(2602, 2, "CG", 2202, s8, 100201, {.project = "501"}, "400"),
        Transfer(2603, 2, "CA", 1001, d11, 2202, s7, "9999"),
        {2604, 2, "CG",
         {{1403, "USD", "140", "", "20", "", "1", {.ft = "F1", .wh = "W1"}}, {100202, "USD", "", "140", "", "20", "", {}}}},
        Transfer(3601, 3, "CG", 11220102, {.customer = kCust21, .dept = kDept12, .so = "SO2"}, 2202,
                 {.supplier = kSupp7, .project = "502"}, "300"),
        {3602, 3, "CG",
         {{1403, "USD", "70", "", "10", "", "0.5", {.ft = "F2", .wh = "W1"}}, {100202, "USD", "", "70", "", "10", "", {}}}},
        Transfer(3603, 3, "CG", 1001, {.dept = kDept11, .emp = kEmp4}, 11220101, c20so1, "120"),
        Transfer(5601, 5, "CG", 2202, s8, 1001, d11, "700"),
        Transfer(12601, 12, "CG", 2202, s7, 100201, {.project = "502"}, "1000"),
        Transfer(12602, 12, "CG", 11220101, {.customer = kCust20, .dept = kDept11}, 1001, d11, "200"),
        Transfer(13601, 13, "CG", 1001, d11, 2202, s8, "250", 5),
        Transfer(13602, 13, "CG", 11220101, c20so1, 2202, s7, "80", 20),
        Transfer(14601, 14, "CG", 2202, s7, 100201, {.project = "501"}, "600"),
        Transfer(14602, 14, "CA", 2202, s8, 1001, d11, "5555"),
    };
}

inline QString Lit(const char* text)
{
    return *text ? u'\'' + QString::fromUtf8(text).replace(u'\'', QStringLiteral("''")) + u'\'' : QStringLiteral("NULL");
}
inline QString Int(int v) { return v ? QString::number(v) : QStringLiteral("NULL"); }
inline QString Num(const char* v) { return *v ? QString::fromLatin1(v) : QStringLiteral("NULL"); }

// "Project, SupplierID, …, WHCode" values of dims.
inline QString DimValues(const Dims& d)
{
    return QStringList{Lit(d.project), Int(d.supplier), Int(d.customer), Int(d.dept), Int(d.emp), Int(d.part), Lit(d.po),
                       Lit(d.og), Lit(d.so), Lit(d.ft), Lit(d.wh)}
        .join(QStringLiteral(", "));
}

inline const char* const kDimColumns = "Project, SupplierID, CustomerID, DeptID, EmpID, PartID, POCode, OGCode, SOCode, FTCode, WHCode";

} // namespace itemseed

// Master data, the openings and the vouchers above. Once per account set,
// after LedgerBook::SeedLedger.
inline void SeedItems(LedgerBook& book)
{
    using namespace itemseed;
    AccountSetDb& db = book.Db();
    for (const char* sql : {
             "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (7, 'S07', '甲供应商'), (8, 'S08', '乙供应商'), "
             "(9, 'S09', '丙供应商')",
             "INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (20, 'C20', '甲客户'), (21, 'C21', '乙客户')",
             "INSERT INTO T0100020 (DeptID, DeptCode, DeptName) VALUES (11, 'D11', '财务部'), (12, 'D12', '销售部')",
             "INSERT INTO T0100025 (EmpID, EmpCode, EmpName, DeptID) VALUES (4, 'E04', '张三', 11)",
             "INSERT INTO T0108104 (SOCode, SOName, SODeptID) VALUES ('SO1', '上海办', 12), ('SO2', '杭州办', 12)",
             "INSERT INTO T0100030 (WHID, FTCode, WHCode, WHName) VALUES (1, 'F1', 'W1', '一号库'), (2, 'F2', 'W1', "
             "'二厂一号库')",
             "INSERT INTO T0100048 (Project, ProjCode, ProjTitle) VALUES (501, 'PJ01', '新厂房'), (502, 'PJ02', '旧厂房')",
         })
        db.Execute(QString::fromUtf8(sql));
    // The opening entry's rows (T0211018, each amount on the side of InitDC),
    // from which the close rebuilds the start period, and the start period's
    // T0211008 rows as the rebuild writes them.
    for (const ItemOpening& o : Openings()) {
        const bool credit = QByteArray(o.local).startsWith('-');
        const auto side = [credit](const char* v) {
            return *v ? QString::fromLatin1(credit ? v + 1 : v) : QStringLiteral("NULL");
        };
        db.Execute(QStringLiteral("INSERT INTO T0211018 (PeriodID, AcctID, DataType, CurrCode, %1, InitDC, InitBalanceQty, "
                                  "InitBalance, InitBalanceFC, YearDebit, YearDebitFC, YearCredit, YearCreditFC) VALUES "
                                  "(%2, %3, 0, '%4', %5, '%6', %7, %8, %9, %10, %10, %11, %11)")
                       .arg(QLatin1String(kDimColumns))
                       .arg(kStart)
                       .arg(o.acct)
                       .arg(QLatin1String(o.cur), DimValues(o.dims), credit ? QStringLiteral("C") : QStringLiteral("D"),
                            side(o.qty), side(o.local), side(o.foreign), Num(o.yearDebit), Num(o.yearCredit)));
    }
    for (const ItemOpening& o : Openings())
        db.Execute(QStringLiteral("INSERT INTO T0211008 (PeriodID, AcctID, DataType, CurrCode, %1, InitBalanceQty, "
                                  "InitBalance, InitBalanceFC, YearDebit, YearDebitFC, YearCredit, YearCreditFC, BalanceQty, "
                                  "Balance, BalanceFC) VALUES (%2, %3, 0, '%4', %5, %6, %7, %8, %9, %9, %10, %10, %6, %7, %8)")
                       .arg(QLatin1String(kDimColumns))
                       .arg(kStart)
                       .arg(o.acct)
                       .arg(QLatin1String(o.cur), DimValues(o.dims), Num(o.qty), Num(o.local), Num(o.foreign),
                            Num(o.yearDebit), Num(o.yearCredit)));
    for (const ItemVoucher& v : Vouchers()) {
        glref::TestVoucher t;
        t.doc = v.doc;
        t.period = v.period;
        t.date = book.PeriodFrom(v.period).addDays(v.day - 1);
        t.status = v.status;
        t.approve = QLatin1String(v.status) == u"AC" ? 1 : 0;
        t.num = QString::number(v.doc % 100);
        for (const ItemLine& l : v.lines)
            t.lines.append({l.acct, l.cur, l.debit, l.credit, l.debitFC, l.creditFC, l.qty});
        glref::AddVoucher(db, t);
        int it = 0;
        for (const ItemLine& l : v.lines) {
            const Dims& d = l.dims;
            db.Execute(QStringLiteral("UPDATE T0210120 SET Project = %1, SupplierID = %2, CustomerID = %3, DeptID = %4, "
                                      "EmpID = %5, PartID = %6, POCode = %7, OGCode = %8, SOCode = %9, FTCode = %10, "
                                      "WHCode = %11 WHERE DocEntry = %12 AND DocIt = %13")
                           .arg(Lit(d.project), Int(d.supplier), Int(d.customer), Int(d.dept), Int(d.emp), Int(d.part),
                                Lit(d.po), Lit(d.og), Lit(d.so))
                           .arg(Lit(d.ft), Lit(d.wh))
                           .arg(v.doc)
                           .arg(++it));
        }
    }
}

// ---- the reference

// Picks an item's key from the check-item columns; "" when the row has none.
using ItemKeyOf = std::function<QString(const Dims&)>;

namespace itemkeys {
inline QString Id(int v) { return v ? QString::number(v) : QString(); }
inline QString Text(const char* t) { return QString::fromUtf8(t); }
inline QString Supplier(const Dims& d) { return Id(d.supplier); }
inline QString Customer(const Dims& d) { return Id(d.customer); }
inline QString Dept(const Dims& d) { return Id(d.dept); }
inline QString SalesOffice(const Dims& d) { return Text(d.so); }
inline QString Project(const Dims& d) { return Text(d.project); }
inline QString Warehouse(const Dims& d) { return *d.wh ? Text(d.ft) + QStringLiteral("#_#") + Text(d.wh) : QString(); }
} // namespace itemkeys

// An item's figures of one period (local amounts, foreign amounts,
// quantities): the opening at the period, the movement, the year sums up
// to and including the period, the closing.
struct ItemFigures {
    Decimal init[3], debit[3], credit[3], yearDebit[3], yearCredit[3], balance[3];
    bool moved = false;   // the period has a debit or a credit
};

// Per item key, per period from kStart to `to`: what the seed's openings
// and counted lines (never cancelled; posted ones, or all with unposted)
// give, for the lines and openings of currency `cur` ("" all, foreign
// amounts then left zero). `posted(doc)` tells whether a voucher counts as
// posted. Periods of a new year restart the year sums.
inline QMap<QString, QMap<int, ItemFigures>> ItemReference(const ItemKeyOf& key, int to, const QString& cur,
                                                           const std::function<bool(int doc)>& counted)
{
    using namespace itemseed;
    QMap<QString, QMap<int, ItemFigures>> out;
    QMap<QString, ItemFigures> running;
    const auto yearOf = [](int period) { return period <= 12 ? 2026 : 2027; };
    for (const ItemOpening& o : Openings()) {
        const QString k = key(o.dims);
        if (k.isEmpty() || (!cur.isEmpty() && cur != QLatin1String(o.cur)))
            continue;
        ItemFigures& f = running[k];
        const Decimal v[3] = {D(o.local), cur.isEmpty() ? Decimal() : D(o.foreign), D(o.qty)};
        const Decimal yd = D(o.yearDebit), yc = D(o.yearCredit);
        for (int i = 0; i < 3; ++i)
            f.balance[i] += v[i];
        f.yearDebit[0] += yd;
        f.yearCredit[0] += yc;
        if (!cur.isEmpty()) {
            f.yearDebit[1] += yd;
            f.yearCredit[1] += yc;
        }
    }
    for (int period = kStart; period <= to; ++period) {
        for (auto it = running.begin(); it != running.end(); ++it) {
            ItemFigures& f = it.value();
            for (int i = 0; i < 3; ++i) {
                f.init[i] = f.balance[i];
                f.debit[i] = f.credit[i] = Decimal();
                if (period > kStart && yearOf(period) != yearOf(period - 1))
                    f.yearDebit[i] = f.yearCredit[i] = Decimal();
            }
            f.moved = false;
        }
        for (const ItemVoucher& v : Vouchers()) {
            if (v.period != period || QLatin1String(v.status) == u"CA" || !counted(v.doc))
                continue;
            for (const ItemLine& l : v.lines) {
                const QString k = key(l.dims);
                if (k.isEmpty() || (!cur.isEmpty() && cur != QLatin1String(l.cur)))
                    continue;
                if (!running.contains(k)) {
                    ItemFigures fresh;
                    running.insert(k, fresh);
                }
                ItemFigures& f = running[k];
                const bool debitSide = *l.debit != 0;
                const Decimal amount[3] = {D(debitSide ? l.debit : l.credit),
                                           cur.isEmpty() ? Decimal() : D(debitSide ? l.debitFC : l.creditFC), D(l.qty)};
                for (int i = 0; i < 3; ++i) {
                    (debitSide ? f.debit : f.credit)[i] += amount[i];
                    (debitSide ? f.yearDebit : f.yearCredit)[i] += amount[i];
                    f.balance[i] += debitSide ? amount[i] : -amount[i];
                }
                f.moved = true;
            }
        }
        for (auto it = running.cbegin(); it != running.cend(); ++it)
            out[it.key()][period] = it.value();
    }
    return out;
}

} // namespace ledgertest
