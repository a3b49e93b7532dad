#pragma once
// The purchase payment and refund modules owned by a bill entry form of
// the tests, on a logged-in shell of the in-process server (the set
// "demo"): the bank, payable, prepayment, fee and dollar accounts, the
// dollar at 6.5 and the yen (no decimals) at 7, suppliers S001 (with a
// contact, its payable account and a parent of S003), S002 and S003, the
// open items of S001 (invoices 1 RMB 100, 2 USD 50 at 6.4 = 320, 6 JPY 100
// at 7 = 700, opening payable 3 RMB 80, credit note 4 RMB 60, order 5
// asking an advance of 200), of S002 (invoice 7 RMB 70) and of S003
// (invoice 8 RMB 30), the purchase options' cash account, full rights on
// payments and refunds, and the stand-in posting engine.

#include "documents/finance/FinPaymentDM.h"
#include "documents/tests/SettleSteps.h"
#include "framework/QXDllExport.h"
#include "platform/core/Decimal.h"

namespace paymenttest {

using platform::ClientDataSet;
using platform::Variant;
// A payment (2202) or refund (2203) module and its form.
using TTestPayDM = settletest::TSettleTestDM;
using TPayTestForm = settletest::TSettleTestForm;

class Payables : public settletest::Settlement {
protected:
    Payables() : Settlement(TFinGatheringDM::PartnerSide::Supplier(), {2202, 2203}) {}

    void Seed() override
    {
        for (const char* sql : {
                 "INSERT INTO T0102010 (AcctID, AcctCode, AcctName, FullName, HelpCode, DC, CurrCode, IsNode, IsBank, "
                 "IsCashFlow, QtyEnter, ACItemFormat) VALUES "
                 "(1, '1002', '银行存款', '银行存款', 'YHCK', 'D', 'RMB', 1, 1, 1, 0, NULL), "
                 "(2, '2202', '应付账款', '应付账款', 'YFZK', 'C', 'ALLCUR', 1, 0, 0, 0, '[S:Y]'), "
                 "(3, '1123', '预付账款', '预付账款', 'YUFK', 'D', 'ALLCUR', 1, 0, 0, 0, '[S:Y]'), "
                 "(4, '6603', '财务费用', '财务费用', 'CWFY', 'D', 'RMB', 1, 0, 0, 0, NULL), "
                 "(5, '100201', '美元户', '银行存款 - 美元户', 'MYH', 'D', 'USD', 1, 1, 1, 0, NULL)",
                 "INSERT INTO T0100035 (CurrCode, RndMthd, DeciDigit, FixPrcnt, FormatStr, CurrName, Symbol, Amt, "
                 "LastPrcnt, AdjustTag, Active) VALUES ('USD', 'N', 2, 6.5, ',0.00', '美元', '$', '分', 6.5, 0, 1), "
                 "('JPY', 'N', 0, 7, ',0', '日元', 'Y', '元', 7, 0, 1), ('XXX', 'N', 2, 0, ',0.00', '无汇率', 'X', '分', 0, 0, 1)",
                 "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppSName, SuppStatus, DealAcctID, PayAcctID, "
                 "AccBank, AccNo, PayMethod, DocCur, LastPurDate) VALUES "
                 "(1, 'S001', '华北钢材有限公司', '华北', 'AC', 2, NULL, '建设银行', '6227001', '电汇', 'RMB', '2026-03-01'), "
                 "(2, 'S002', '南方五金', '南方', 'AC', 2, 5, NULL, NULL, '支票', 'USD', '2026-02-01'), "
                 "(3, 'S003', '华北钢材分厂', '分厂', 'AC', 2, NULL, NULL, NULL, NULL, NULL, '2026-01-01')",
                 "INSERT INTO T0100096 (LinkManID, SupplierID, ShowName, BsPhone, BsExt) VALUES (1, 1, '李经理', '010-6000', '')",
                 "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, TaxDate, "
                 "FixDate, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, "
                 "PSupplierID, DocAcctID) VALUES "
                 "(1, 3303, 3303, 1, 0, 'PI001', 'AC', '2026-02-01', '2026-02-01', '2026-03-01', 'RMB', 1, 100, 100, 100, 100, 1, 1, NULL, 2), "
                 "(2, 3303, 3303, 2, 0, 'PI002', 'AC', '2026-02-02', '2026-02-02', '2026-03-02', 'USD', 6.4, 320, 50, 320, 50, 1, 1, NULL, 2), "
                 "(3, 3313, 3313, 3, 0, 'OP003', 'AC', '2026-01-01', '2026-01-01', '2026-01-01', 'RMB', 1, 80, 80, 80, 80, 1, 1, NULL, 2), "
                 "(4, 3307, 3307, 4, 0, 'PC004', 'AC', '2026-02-04', '2026-02-04', '2026-02-04', 'RMB', 1, 60, 60, 60, 60, -1, 1, NULL, 2), "
                 "(5, 3301, 3301, 5, 0, 'PO005', 'AC', '2026-02-05', '2026-02-05', '2026-02-05', 'RMB', 1, 200, 200, 200, 200, 0, 1, NULL, NULL), "
                 "(6, 3303, 3303, 6, 0, 'PJ006', 'AC', '2026-02-06', '2026-02-06', '2026-03-06', 'JPY', 7, 700, 100, 700, 100, 1, 1, NULL, 2), "
                 "(7, 3303, 3303, 7, 0, 'PI007', 'AC', '2026-02-07', '2026-02-07', '2026-03-07', 'RMB', 1, 70, 70, 70, 70, 1, 2, NULL, 2), "
                 "(8, 3303, 3303, 8, 0, 'PI008', 'AC', '2026-02-08', '2026-02-08', '2026-03-08', 'RMB', 1, 30, 30, 30, 30, 1, 3, 1, 2)",
                 "UPDATE T0001001 SET DealAcctID = 2, PayAcctID = 1, PayAcctCode = '1002', PayAcctName = '银行存款'",
                 "DELETE FROM T0100040",
                 "INSERT INTO T0100040 (RowID, PurAdvance, PurAdvanceCode, PurAdvanceName) VALUES (1, 3, '1123', '预付账款')",
             })
            Execute(sql);
    }

    // A form whose module holds a new payment (2202) or refund (2203) with
    // the line events on.
    TTestPayDM& New(int objType = 2202) { return Open(objType == 2202 ? TFinPaymentDM::Payment() : TFinPayrefDM::Refund()); }
    // The supplier typed into the header.
    static void TypeSupplier(TFinGatheringDM& dm, const char* code) { TypePartner(dm, code); }
    // "DocBalance/DocBalanceFC" of the items 1 to 6 of S001.
    QString Items()
    {
        QStringList texts;
        for (const auto& row : env->server.Set(QStringLiteral("demo"))
                                   .Rows(QStringLiteral("SELECT DocBalance, DocBalanceFC FROM T0228200 WHERE TrnsID <= 6 "
                                                        "ORDER BY TrnsID"))) {
            const auto text = [](const Variant& v) {
                return v.IsEmpty() ? QStringLiteral("-") : platform::Decimal::FromVariant(v).ToString();
            };
            texts << text(row[0]) + u'/' + text(row[1]);
        }
        return texts.join(u' ');
    }
    static QString SupplierBalance(int supplier)
    {
        return platform::Decimal::FromVariant(
                   QXDllExport::AppServer->Call(QStringLiteral("GetSuppBalance"), {Variant(supplier), Variant(1)}))
            .ToString();
    }

};

} // namespace paymenttest
