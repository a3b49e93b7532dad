// The settlement records of QX_FINListReceivable: receipts, refunds and
// credit notes beside the bills, the direction of each row and the
// customer's running balance TrnsCustBalance after it, which the caller's
// filter and the receipt picker's condition do not change.

#include "RoutinesFixture.h"

#include "platform/core/Decimal.h"

using platform::ClientDataSet;
using platform::Decimal;

namespace tallytest {
namespace {

class ReceivableRecordsTest : public RoutinesFixture {};

// Customer 1: invoice 1 000 (3-01), receipt 600 of which 100 unapplied
// (3-02), refund 40 (3-03), credit note 50 (3-04), a draft receipt 999 and
// an order asking an advance of 300 (3-05), which move nothing; customer 2
// has an invoice of its own.
TEST_P(ReceivableRecordsTest, RunningBalanceAfterReceiptAndRefund)
{
    Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C001', '华东商贸')",
         "INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (2, 'C002', '华南商贸')",
         "INSERT INTO T0810300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocTotal, DocBalance, DocBalanceFC) "
         "VALUES (1, 'SI1', '2026-03-01', 1, 'AC', 1000, 500, 500)",
         "INSERT INTO T0810300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocTotal, DocBalance, DocBalanceFC) "
         "VALUES (2, 'SI2', '2026-03-01', 2, 'AC', 70, 70, 70)",
         "INSERT INTO T0230200 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocTotal, SettleTag) "
         "VALUES (1, 'RC1', '2026-03-02', 1, 'AC', 600, 1)",
         "INSERT INTO T0230220 (DocEntry, DocIt, ItCase, BaseType, BaseEntry, ItTotal, ItDocTotalFC) "
         "VALUES (1, 1, 11, 8103, 1, 500, 500)",
         "INSERT INTO T0230220 (DocEntry, DocIt, ItCase, ItTotal, ItBalance, ItBalanceFC) VALUES (1, 2, 12, 100, 100, 100)",
         "INSERT INTO T0230200 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocTotal) "
         "VALUES (2, 'RC2', '2026-03-02', 1, 'CG', 999)",
         "INSERT INTO T0230300 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocTotal) "
         "VALUES (1, 'RF1', '2026-03-03', 1, 'AC', 40)",
         "INSERT INTO T0810700 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocTotal, DocBalance) "
         "VALUES (1, 'CN1', '2026-03-04', 1, 'AC', 50, 50)",
         "INSERT INTO T0810100 (DocEntry, DocNum, DocDate, CustomerID, DocStatus, DocTotal, Advance, AdvanceFC, DocRate) "
         "VALUES (1, 'SO1', '2026-03-05', 1, 'AC', 900, 300, 300, 1)"});
    auto c = Session();
    auto rows = [&](const QString& condition) {
        ClientDataSet set;
        OpenOn(set, *c, QStringLiteral("QX_FINListReceivable"), condition);
        QStringList out;
        for (set.First(); !set.Eof(); set.Next())
            out << set.FieldByName(QStringLiteral("RefNum")).AsString() + u'|' +
                       set.FieldByName(QStringLiteral("Direction")).AsString() + u'|' +
                       Decimal::FromVariant(set.FieldByName(QStringLiteral("DocBalance")).Value()).Round(2).ToString() +
                       u'|' +
                       Decimal::FromVariant(set.FieldByName(QStringLiteral("TrnsCustBalance")).Value()).Round(2).ToString();
        return out.join(u' ');
    };
    EXPECT_EQ(rows(QStringLiteral("WHERE CustomerID = 1 ORDER BY DocDate, TrnsID")),
              QStringLiteral("SI1|D|500|1000 RC1|-|100|400 RF1|D|0|440 CN1|-|50|390 SO1| |300|390"));
    // The open-records filter and a row limit keep the balances of the whole history.
    EXPECT_EQ(rows(QStringLiteral("TOP 2 WHERE CustomerID = 1 AND DocBalance > 0 ORDER BY CustCode, DocDate DESC, TrnsID DESC")),
              QStringLiteral("SO1| |300|390 CN1|-|50|390"));
    EXPECT_EQ(rows(QStringLiteral("WHERE CustCode = 'C002'")), QStringLiteral("SI2|D|70|70"));
    // The receipt's picker condition still lists bills only.
    EXPECT_EQ(rows(QStringLiteral("WHERE DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND "
                                  "(BaseType = 8113 OR BaseType = 8103 OR BaseType = 8101) AND CustomerID = 1 "
                                  "ORDER BY BaseType DESC, DocDate, RefNum")),
              QStringLiteral("SI1|D|500|1000 SO1| |300|390"));
}

INSTANTIATE_TEST_SUITE_P(Backends, ReceivableRecordsTest, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
} // namespace tallytest
