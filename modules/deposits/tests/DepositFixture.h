#pragma once
// The deposits plug-in's documents on a logged-in shell of the in-process
// server (set "demo"), opened by their module codes: the bank accounts
// 1002 (RMB), 100201 (USD) and 100202 (every currency), the cash account
// 1001 and the holding accounts 2241 (every currency) and 2242 (USD); the
// dollar at 6.5 and a currency without a rate (XXX); receipts booked to
// the holding accounts (sales receipts and income documents in every state
// that matters); the rights of 2206 to 2208 and the stand-in posting.

#include "documents/entry/EntryData.h"
#include "documents/tests/BillTestFixture.h"
#include "documents/tests/PostingStandIn.h"
#include "framework/QXDllExport.h"
#include "platform/data/Field.h"
#include "testing/QStringPrinter.h"

#include <gtest/gtest.h>

namespace deposittest {

using platform::ClientDataSet;
using platform::Variant;
using billtest::Warnings;

class Deposits : public billtest::BillEntry {
protected:
    void SetUp() override
    {
        BillEntry::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* sql : {
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, "
                 "IsCashFlow, QtyEnter, ACItemFormat) VALUES "
                 "(1, '1002', '银行存款', '银行存款', 'YHCK', 'D', 'RMB', 1, 1, 1, 0, NULL), "
                 "(5, '100201', '美元户', '银行存款 - 美元户', 'MYH', 'D', 'USD', 1, 1, 1, 0, NULL), "
                 "(7, '100202', '综合户', '银行存款 - 综合户', 'ZHH', 'D', 'ALLCUR', 1, 1, 1, 0, NULL), "
                 "(6, '1001', '现金', '现金', 'XJ', 'D', 'ALLCUR', 1, 0, 1, 0, NULL), "
                 "(20, '2241', '暂收款', '暂收款', 'ZSK', 'C', 'ALLCUR', 1, 0, 0, 0, NULL), "
                 "(21, '2242', '美元暂收', '美元暂收', 'MYZS', 'C', 'USD', 1, 0, 0, 0, NULL)",
                 "INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, "
                 "LastPrcnt, AdjustTag, Active) VALUES ('USD', 'N', 2, 6.5, ',0.00', '美元', '$', '分', 6.5, 0, 1), "
                 "('XXX', 'N', 2, 0, ',0.00', '无汇率', 'X', '分', 0, 0, 1)",
                 "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus) VALUES "
                 "(1, 'C01', '东方商贸', '东方', 'AC')",
                 // Sales receipts: one pending in USD on 2241, a draft, a
                 // cancelled one, one in RMB, one on 2242, one deposited.
                 "INSERT INTO T0230200 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DocCur, DocRate, DeciDigit, FormatStr, "
                 "DocTotal, DocTotalFC, DocAcctID, CustomerID, PayMethod, BizNum, Remark, DepositTag, DepositEntry) VALUES "
                 "(101, 2302, 'SK01', '2026-03-01', 'AC', 'USD', 6.4, 2, ',0.00', 640, 100, 20, 1, '支票', 'B1', '货款', 0, NULL), "
                 "(102, 2302, 'SK02', '2026-03-01', 'CG', 'USD', 6.5, 2, ',0.00', 65, 10, 20, 1, NULL, NULL, NULL, 0, NULL), "
                 "(103, 2302, 'SK03', '2026-03-01', 'CA', 'USD', 6.5, 2, ',0.00', 130, 20, 20, 1, NULL, NULL, NULL, 0, NULL), "
                 "(104, 2302, 'SK04', '2026-03-01', 'AC', 'RMB', 1, 2, ',0.00', 30, 30, 20, 1, NULL, NULL, NULL, 0, NULL), "
                 "(105, 2302, 'SK05', '2026-03-01', 'AC', 'USD', 6.5, 2, ',0.00', 260, 40, 21, 1, NULL, NULL, NULL, 0, NULL), "
                 "(106, 2302, 'SK06', '2026-03-01', 'AC', 'USD', 6.5, 2, ',0.00', 45.5, 7, 20, 1, NULL, NULL, NULL, 1, 999)",
                 "INSERT INTO T0230400 (DocEntry, ObjType, DocNum, DocDate, DocStatus, DocCur, DocRate, DeciDigit, FormatStr, "
                 "DocTotal, DocTotalFC, DocAcctID, SourceType, CustomerID, Remark, DepositTag) VALUES "
                 "(201, 2304, 'SR01', '2026-03-02', 'AC', 'USD', 6.5, 2, ',0.00', 326.63, 50.25, 20, 'C', 1, '房租', 0)",
             })
            Execute(sql);
        for (int right : {2206, 2207, 2208})
            env->GrantRight(right);
        env->AddModules({{QStringLiteral("FBDT"), QStringLiteral("deposits.dll"), QStringLiteral("TFinTransitionMForm")},
                         {QStringLiteral("FBDC"), QStringLiteral("deposits.dll"), QStringLiteral("TFinDepositsMForm")},
                         {QStringLiteral("FBDM"), QStringLiteral("deposits.dll"), QStringLiteral("TFinDrawmoneyMForm")}});
        billtest::InstallPostingStandIn(postingFailure, posted, "DocNum");
        Relogin();
        UseTwoDecimals();
    }
    void TearDown() override
    {
        DocPosting::RegisterFactory({});
        BillEntry::TearDown();
    }
    void Execute(const char* sql) { env->server.Set(QStringLiteral("demo")).Execute(QString::fromUtf8(sql)); }
    void Execute(const QString& sql) { env->server.Set(QStringLiteral("demo")).Execute(sql); }
    // The account set's temporary receipts account (CDS_GLAcct).
    void UseTempAccount(int acctID, const char* code, const char* name)
    {
        Execute(QStringLiteral("INSERT INTO T0100040 (RowID, TempRevenue, TempRevenueCode, TempRevenueName) VALUES (1, %1, '%2', '%3')")
                    .arg(acctID)
                    .arg(QLatin1String(code))
                    .arg(QString::fromUtf8(name)));
        env->shell->ReopenListDataSet(QStringLiteral("CDS_GLAcct"));
    }
    template <class Form>
    Form& Open(const char* code)
    {
        const int handle = env->Open(QLatin1String(code), 0, QStringLiteral("C"), QString(), Variant());
        EXPECT_GT(handle, 0);
        return *static_cast<Form*>(env->Form(handle));
    }
    // The fields as "A=x B=y" (empty for null).
    static QString Head(const ClientDataSet& ds, std::initializer_list<const char*> fields)
    {
        return billtest::FieldTexts(ds, fields);
    }
    template <class Rule>
    static QString Enter(Rule rule, const char* typed)
    {
        Variant value = typed ? Variant(QString::fromUtf8(typed)) : Variant();
        QString text;
        bool error = false;
        rule(value, text, error);
        return error ? text : QString();
    }

    QString postingFailure;
    QStringList posted;
};

} // namespace deposittest
