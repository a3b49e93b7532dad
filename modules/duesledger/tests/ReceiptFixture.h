#pragma once
// The sales receipt module owned by a bill entry form of the tests, on a
// logged-in shell of the in-process server (the set "demo"): the bank,
// receivable, advance, fee and dollar accounts, the dollar at 6.5, three
// customers (C001 with a contact and its receivable account, C002 whose
// receiving account is the dollar account, D001 without accounts), the
// approved open bills of C001 (invoices 1 RMB 100, 2 USD 50 at 6.4 = 320,
// 3 RMB 300, opening receivable 4 RMB 80, order 5 asking an advance of
// 200; order 8 asks none) and of C002 (invoice 6 RMB 70),
// full rights on receipts, and the stand-in posting engine.

#include "documents/tests/SettleSteps.h"
#include "platform/core/Decimal.h"

namespace receipttest {

using platform::ClientDataSet;
using platform::Variant;
using TTestGatheringDM = settletest::TSettleTestDM;
using TReceiptTestForm = settletest::TSettleTestForm;

class Receipt : public settletest::Settlement {
protected:
    Receipt() : Settlement(TFinGatheringDM::PartnerSide::Customer(), {2302}) {}

    void Seed() override
    {
        for (const char* sql : {
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, "
                 "IsCashFlow, QtyEnter, ACItemFormat) VALUES "
                 "(1, '1002', '银行存款', '银行存款', 'YHCK', 'D', 'RMB', 1, 1, 1, 0, NULL), "
                 "(2, '1122', '应收账款', '应收账款', 'YSZK', 'D', 'ALLCUR', 1, 0, 0, 0, '[C:Y]'), "
                 "(3, '2203', '预收账款', '预收账款', 'YUSK', 'C', 'ALLCUR', 1, 0, 0, 0, '[C:Y]'), "
                 "(4, '6603', '财务费用', '财务费用', 'CWFY', 'D', 'RMB', 1, 0, 0, 0, NULL), "
                 "(5, '100201', '美元户', '银行存款 - 美元户', 'MYH', 'D', 'USD', 1, 1, 1, 0, NULL)",
                 "INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, "
                 "LastPrcnt, AdjustTag, Active) VALUES ('USD', 'N', 2, 6.5, ',0.00', '美元', '$', '分', 6.5, 0, 1)",
                 "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CustSName, CustStatus, DealAcctID, RevenueAcctID, "
                 "AccBank, AccNo, PayMethod, DocCur, LastSalDate) VALUES "
                 "(1, 'C001', '华东商贸有限公司', '华东', 'AC', 2, NULL, '工商银行', '6222001', '电汇', 'RMB', '2026-03-01'), "
                 "(2, 'C002', '华南商行', '华南', 'AC', 2, 5, NULL, NULL, '支票', 'USD', '2026-02-01'), "
                 "(3, 'D001', '北方''公司', NULL, 'AC', NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
                 "INSERT INTO T0100096 (LinkManID, CustomerID, ShowName, BsPhone, BsExt) VALUES (1, 1, '王经理', '021-6000', '8')",
                 "INSERT INTO T0810300 (DocEntry, DocNum, DocDate, TaxDate, DueDate, CustomerID, DocStatus, DocCur, DocRate, "
                 "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
                 "(1, 'SI001', '2026-02-01', '2026-02-01', '2026-03-01', 1, 'AC', 'RMB', 1, 100, 100, 100, 100, 2, 2), "
                 "(2, 'SI002', '2026-02-02', '2026-02-02', '2026-03-02', 1, 'AC', 'USD', 6.4, 320, 50, 320, 50, 2, 2), "
                 "(3, 'SI003', '2026-02-03', '2026-02-03', '2026-03-03', 1, 'AC', 'RMB', 1, 300, 300, 300, 300, 2, 2), "
                 "(6, 'SI006', '2026-02-06', '2026-02-06', '2026-03-06', 2, 'AC', 'RMB', 1, 70, 70, 70, 70, 2, 2), "
                 "(7, 'SI007', '2026-02-07', '2026-02-07', '2026-03-07', 1, 'CG', 'RMB', 1, 90, 90, 90, 90, 2, 2)",
                 "INSERT INTO T0811300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
                 "DocTotalFC, DocBalance, DocBalanceFC, DocAcctID, DeciDigit) VALUES "
                 "(4, 'OP004', '2026-01-01', 1, 'AC', 'RMB', 1, 80, 80, 80, 80, 2, 2)",
                 "INSERT INTO T0810100 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocCur, DocRate, Advance, "
                 "AdvanceFC, DeciDigit) VALUES (5, 'SO005', '2026-02-10', 1, 'AC', 'RMB', 1, 200, 200, 2), "
                 "(8, 'SO008', '2026-02-11', 1, 'AC', 'RMB', 1, NULL, NULL, 2)",
                 "UPDATE T0001002 SET DealAcctID = 2, RevenueAcctID = 1, RevenueAcctCode = '1002', "
                 "RevenueAcctName = '银行存款'",
                 "DELETE FROM T0100040",
                 "INSERT INTO T0100040 (RowID, SalAdvance, SalAdvanceCode, SalAdvanceName) VALUES (1, 3, '2203', '预收账款')",
             })
            Execute(sql);
    }

    // A form whose module holds a new receipt (or the kind's document)
    // with the line events on.
    TTestGatheringDM& NewReceipt(const TFinGatheringDM::SettleDocKind& kind = TFinGatheringDM::SettleDocKind::Receipt())
    {
        return Open(kind);
    }
    // The customer typed into the header.
    static void TypeCustomer(TFinGatheringDM& dm, const char* code) { TypePartner(dm, code); }
    // "DocBalance/DocBalanceFC" of a bill.
    QString Balance(const char* table, int entry)
    {
        const auto rows = env->server.Set(QStringLiteral("demo"))
                              .Rows(QStringLiteral("SELECT DocBalance, DocBalanceFC FROM %1 WHERE DocEntry = %2")
                                        .arg(QLatin1String(table))
                                        .arg(entry));
        if (rows.isEmpty())
            return QStringLiteral("none");
        const auto text = [](const Variant& v) {
            return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString();
        };
        return text(rows[0][0]) + u'/' + text(rows[0][1]);
    }
    QString Bills()
    {
        return Balance("T0810300", 1) + u' ' + Balance("T0810300", 2) + u' ' + Balance("T0810300", 3) + u' ' +
               Balance("T0811300", 4);
    }

};

} // namespace receipttest
