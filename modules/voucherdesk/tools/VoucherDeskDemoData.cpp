// voucherdesk_demodata: gives the demo account set what keying a GL voucher
// needs right after start: the account types and a small chart of accounts,
// the twelve monthly periods of the current year with the current month as
// the GL period, the voucher word "记" and three vouchers of this month for
// the GL journal (a draft, an approved and an approved and checked one,
// none posted). Runs on the set's SQLite file
// (the one argument); a set that already has accounts or vouchers is left
// as it is, so running it again changes nothing.

#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"
#include "platform/sql/SqlRewriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <exception>

namespace {

using platform::Variant;
using platform::sql::Backend;
using platform::sql::Connection;

struct Account {
    int id;
    const char* code;
    const char* name;
    const char* fullName;
    const char* dc;
    int type;
    const char* levelCode;
    bool leaf;
    bool cash;
    bool bank;
};

const char* const kTypes[][4] = {
    {"1", "资产", "D", "0"}, {"2", "负债", "C", "0"}, {"4", "所有者权益", "C", "0"},
    {"5", "成本", "D", "0"}, {"6", "损益", "D", "1"},
};

const Account kAccounts[] = {
    {1, "1001", "库存现金", "库存现金", "D", 1, "1.01.", true, true, false},
    {2, "1002", "银行存款", "银行存款", "D", 1, "1.02.", false, false, true},
    {3, "100201", "工商银行", "银行存款 - 工商银行", "D", 1, "1.02.01.", true, false, true},
    {4, "1122", "应收账款", "应收账款", "D", 1, "1.03.", true, false, false},
    {5, "1221", "其他应收款", "其他应收款", "D", 1, "1.04.", true, false, false},
    {6, "1405", "库存商品", "库存商品", "D", 1, "1.05.", true, false, false},
    {7, "2202", "应付账款", "应付账款", "C", 2, "2.01.", true, false, false},
    {8, "2211", "应付职工薪酬", "应付职工薪酬", "C", 2, "2.02.", true, false, false},
    {9, "2221", "应交税费", "应交税费", "C", 2, "2.03.", true, false, false},
    {10, "4001", "实收资本", "实收资本", "C", 4, "4.01.", true, false, false},
    {11, "4103", "本年利润", "本年利润", "C", 4, "4.02.", true, false, false},
    {12, "5001", "生产成本", "生产成本", "D", 5, "5.01.", true, false, false},
    {13, "6001", "主营业务收入", "主营业务收入", "C", 6, "6.01.", true, false, false},
    {14, "6401", "主营业务成本", "主营业务成本", "D", 6, "6.02.", true, false, false},
    {15, "6601", "销售费用", "销售费用", "D", 6, "6.03.", true, false, false},
    {16, "6602", "管理费用", "管理费用", "D", 6, "6.04.", true, false, false},
};

void Run(Connection& db, platform::sql::SqlRewriter& rewriter, const QString& tsql, const QList<Variant>& values = {})
{
    db.Execute(rewriter.Rewrite(tsql), values);
}

int Count(Connection& db, const char* table)
{
    return db.QueryValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).ToInt();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "用法：voucherdesk_demodata 账套数据库文件\n";
        return 2;
    }
    try {
        platform::sql::ConnectionDescriptor d;
        d.backend = Backend::SQLite;
        d.database = QString::fromLocal8Bit(argv[1]);
        d.createIfMissing = false;
        std::unique_ptr<Connection> db = Connection::Open(d);
        platform::sql::SqlRewriter rewriter(Backend::SQLite);
        if (Count(*db, "T0102010") > 0 || Count(*db, "T0210100") > 0)
            return 0;
        db->BeginTrans();
        if (Count(*db, "T0102011") == 0) {
            for (const auto& t : kTypes)
                Run(*db, rewriter,
                    QStringLiteral("INSERT INTO T0102011 (AcctType, AcctTypeCode, AcctTypeDesc, AcctTypeDC, SYAdjust) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {Variant(QString::fromUtf8(t[0]).toInt()), Variant(QString::fromUtf8(t[0])),
                     Variant(QString::fromUtf8(t[1])), Variant(QString::fromUtf8(t[2])),
                     Variant(QString::fromUtf8(t[3]).toInt())});
        }
        for (const Account& a : kAccounts) {
            const QString level = QString::fromUtf8(a.levelCode);
            const qsizetype cut = level.lastIndexOf(u'.', level.size() - 2);
            // A first-level account's parent code is its class root ("1.").
            const QString parent = level.left(cut + 1);
            Run(*db, rewriter,
                QStringLiteral("INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, CurrCode, DC, AcctType, "
                               "Levels, PLevelCode, LevelCode, IsNode, IsCash, IsBank, IsCashFlow, Journal) "
                               "VALUES (?, ?, ?, ?, 'RMB', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {Variant(a.id), Variant(QString::fromUtf8(a.code)), Variant(QString::fromUtf8(a.name)),
                 Variant(QString::fromUtf8(a.fullName)), Variant(QString::fromUtf8(a.dc)), Variant(a.type),
                 Variant(int(level.count(u'.') - 1)), Variant(parent),
                 Variant(level), Variant(a.leaf ? 1 : 0), Variant(a.cash ? 1 : 0), Variant(a.bank ? 1 : 0),
                 Variant(a.cash || a.bank ? 1 : 0), Variant(a.cash || a.bank ? 1 : 0)});
        }
        // The months of the current year, the current one the GL period.
        const QDate today = QDate::currentDate();
        Run(*db, rewriter, QStringLiteral("DELETE FROM T0102000"));
        for (int m = 1; m <= 12; ++m) {
            const QDate from(today.year(), m, 1);
            Run(*db, rewriter,
                QStringLiteral("INSERT INTO T0102000 (PeriodID, [Year], [No], PeriodCode, PeriodName, PostingFrom, "
                               "PostingTo, Active, Locked) VALUES (?, ?, ?, ?, ?, ?, ?, 'Y', 'N')"),
                {Variant(m), Variant(today.year()), Variant(m),
                 Variant(from.toString(QStringLiteral("yyyy-MM"))),
                 Variant(QStringLiteral("%1年第%2期").arg(today.year()).arg(m)),
                 Variant(platform::DateTime::FromDate(from)),
                 Variant(platform::DateTime::FromDate(from.addMonths(1).addDays(-1)))});
        }
        Run(*db, rewriter,
            QStringLiteral("UPDATE T0100000 SET GLNowPeriodID = ?, GLStartPeriodID = 1, "
                           "GLNowPeriodName = (SELECT PeriodName FROM T0102000 WHERE PeriodID = ?), "
                           "GLStartPeriodName = (SELECT PeriodName FROM T0102000 WHERE PeriodID = 1)"),
            {Variant(today.month()), Variant(today.month())});
        // The voucher word (a new set has it; an older demo set may not).
        if (db->QueryValue(QStringLiteral("SELECT COUNT(*) FROM T0000030 WHERE ObjType = 2101")).ToInt() == 0)
            Run(*db, rewriter,
                QStringLiteral("INSERT INTO T0000030 (ObjType, NumCa, NumDesc, SortNo, DefItem, DateType, FristNum, "
                               "LastNum, NumFormat, NextNum) VALUES (2101, 1, '记', 0, 1, 'M', 1, 0, '[N:XXXX]', 1)"));
        if (Count(*db, "T0210010") == 0)
            Run(*db, rewriter, QStringLiteral("INSERT INTO T0210010 (NumCa) VALUES (1)"));
        // GL journal: vouchers 0001 to 0003 of this month; the
        // month's numbering goes on with 0004.
        struct DemoLine {
            int acct;
            const char* explanation;
            int debit, credit;
        };
        struct DemoVoucher {
            int day;
            const char* status;
            bool approved, checked;
            DemoLine lines[3];
        };
        const DemoVoucher vouchers[] = {
            {2, "CG", false, false, {{16, "报销差旅费", 1200, 0}, {5, "冲销借款", 0, 1000}, {1, "补付现金", 0, 200}}},
            {5, "AC", true, false, {{3, "收到货款", 11300, 0}, {4, "收到货款", 0, 11300}, {0, nullptr, 0, 0}}},
            {9, "AC", true, true, {{15, "支付广告费", 3500, 0}, {3, "支付广告费", 0, 3500}, {0, nullptr, 0, 0}}},
        };
        int entry = 0;
        for (const DemoVoucher& v : vouchers) {
            ++entry;
            const QString number = QStringLiteral("%1").arg(entry, 4, 10, QLatin1Char('0'));
            const QDate date(today.year(), today.month(), std::min(v.day, today.daysInMonth()));
            int total = 0;
            for (const DemoLine& l : v.lines)
                total += l.debit;
            Run(*db, rewriter,
                QStringLiteral("INSERT INTO T0210100 (DocEntry, ObjType, ObjName, NumCa, NumDesc, DocNum, DocSNum, DocIndex, "
                               "DocDate, TaxDate, PeriodID, DocStatus, StatusDesc, ApproveTag, CheckTag, DueTag, AutoTag, "
                               "DocCur, DocRate, DocDebit, DocCredit, JrnlMemo, Maker, MakerID, MakeDate, Ratifier, "
                               "RatifierID, ApproveDate, Checker, CheckerID, CheckerDate) VALUES (?, 2101, '记账凭证', 1, "
                               "'记', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 'N', 'RMB', 1, ?, ?, ?, 'Administrator', "
                               "'Administrator', ?, ?, ?, ?, ?, ?, ?)"),
                {Variant(entry), Variant(number), Variant(QStringLiteral("记-") + number), Variant(entry),
                 Variant(platform::DateTime::FromDate(date)), Variant(platform::DateTime::FromDate(date)),
                 Variant(today.month()), Variant(QString::fromUtf8(v.status)),
                 Variant(v.approved ? QStringLiteral("已审核") : QStringLiteral("草稿")), Variant(v.approved ? 1 : 0),
                 Variant(v.checked ? 1 : 0), Variant(total), Variant(total),
                 Variant(QString::fromUtf8(v.lines[0].explanation)), Variant(platform::DateTime::FromDate(date)),
                 v.approved ? Variant(QStringLiteral("Administrator")) : Variant::Null(),
                 v.approved ? Variant(QStringLiteral("Administrator")) : Variant::Null(),
                 v.approved ? Variant(platform::DateTime::FromDate(date)) : Variant::Null(),
                 v.checked ? Variant(QStringLiteral("Administrator")) : Variant::Null(),
                 v.checked ? Variant(QStringLiteral("Administrator")) : Variant::Null(),
                 v.checked ? Variant(platform::DateTime::FromDate(date)) : Variant::Null()});
            int it = 0;
            for (const DemoLine& l : v.lines) {
                if (!l.explanation)
                    break;
                const Account& a = kAccounts[l.acct - 1];
                ++it;
                Run(*db, rewriter,
                    QStringLiteral("INSERT INTO T0210120 (DocEntry, DocIt, ItNum, ItExplanation, ItAcctID, ItAcctCode, "
                                   "ItAcctName, ItDesc, AcctDC, AcctIsCash, AcctIsBank, AcctJournal, AcctIsCashFlow, ItCur, "
                                   "ExchRate, DeciDigit, FormatStr, ItDebit, ItCredit, ItDebitFC, ItCreditFC, ItTotalFC, ItDC) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'RMB', 1, 2, ',0.00', ?, ?, ?, ?, ?, ?)"),
                    {Variant(entry), Variant(it), Variant(it), Variant(QString::fromUtf8(l.explanation)), Variant(a.id),
                     Variant(QString::fromUtf8(a.code)), Variant(QString::fromUtf8(a.name)),
                     Variant(QString::fromUtf8(a.code) + u' ' + QString::fromUtf8(a.fullName)),
                     Variant(QString::fromUtf8(a.dc)), Variant(a.cash ? 1 : 0), Variant(a.bank ? 1 : 0),
                     Variant(a.cash || a.bank ? 1 : 0), Variant(a.cash || a.bank ? 1 : 0),
                     l.debit ? Variant(l.debit) : Variant::Null(), l.credit ? Variant(l.credit) : Variant::Null(),
                     l.debit ? Variant(l.debit) : Variant::Null(), l.credit ? Variant(l.credit) : Variant::Null(),
                     Variant(l.debit ? l.debit : l.credit), Variant(l.debit ? QStringLiteral("D") : QStringLiteral("C"))});
            }
        }
        Run(*db, rewriter, QStringLiteral("INSERT INTO T0000031 (ObjType, NumCa, DateStr, NextNum) VALUES (2101, 1, ?, 4)"),
            {Variant(today.toString(QStringLiteral("yyyyMM")))});
        db->CommitTrans();
    } catch (const std::exception& e) {
        err << "演示数据没有写入：" << e.what() << '\n';
        return 1;
    }
    return 0;
}
