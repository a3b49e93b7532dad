// The settlement of suppliers' open items (T0228200) by the approval of
// purchase payments (2202) and refunds (2203) through the bill providers
// and the document hook on both backends: partial and full settlement to
// the fen in both currencies, an order's advance above what it asks, the
// prepayment items a payment leaves, cancel, restore and re-save, the
// supplier's balance as the signed sum of its items, refusals that store
// nothing, two sessions over one invoice, the pick lists of both
// documents and their numbering rows.

#include "server/routines/tests/SettleSaveFixture.h"

using namespace tallytest;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

// A payment or refund line.
using PayLine = SettleLine;

class PayableSettlement : public SettleSaveFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        // Items of supplier 1: invoice 1 in USD at 6.4321 (100 = 643.21),
        // invoice 2, opening payable 3, credit note 4, order 5 asking an
        // advance of 100; supplier 2's invoice 6.
        Run({"INSERT INTO T0103010 (SupplierID, SuppCode, SuppName, SuppBalance) VALUES (1, 'S001', '华北钢材', 999)",
             "INSERT INTO T0103010 (SupplierID, SuppCode, SuppName) VALUES (2, 'S002', '南方五金')",
             "INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocCur, DocRate, "
             "DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID) VALUES "
             "(1, 3303, 3303, 1, 0, 'PI1', 'AC', 'USD', 6.4321, 643.21, 100, 643.21, 100, 1, 1), "
             "(2, 3303, 3303, 2, 0, 'PI2', 'AC', 'RMB', 1, 200, 200, 200, 200, 1, 1), "
             "(3, 3313, 3313, 3, 0, 'OP3', 'AC', 'RMB', 1, 80, 80, 80, 80, 1, 1), "
             "(4, 3307, 3307, 4, 0, 'PC4', 'AC', 'RMB', 1, 50, 50, 50, 50, -1, 1), "
             "(5, 3301, 3301, 5, 0, 'PO5', 'AC', 'RMB', 1, 100, 100, 100, 100, 0, 1), "
             "(6, 3303, 3303, 6, 0, 'PI6', 'AC', 'RMB', 1, 70, 70, 70, 70, 1, 2)"});
    }

    // Saves payment (2202) or refund (2203) `entry` in one transaction as
    // the entry form does; commits when the hook accepted and `commit`,
    // else rolls back.
    Outcome Save(ServerConnection& c, int objType, int entry, const char* status, const std::vector<PayLine>& lines = {},
                 bool commit = true)
    {
        return SaveOn(purchaseSide, c, objType, entry, status, lines, commit);
    }
    Outcome Pay(ServerConnection& c, int entry, const char* status, const std::vector<PayLine>& lines = {}, bool commit = true)
    {
        return Save(c, 2202, entry, status, lines, commit);
    }

    // "DocBalance/DocBalanceFC" of the items of supplier 1 in TrnsID order;
    // an item a payment or refund left is "type x direction:" that.
    std::string Items()
    {
        QStringList texts;
        for (const QList<Variant>& row :
             Set().Rows(QStringLiteral("SELECT TrnsID, DocBalance, DocBalanceFC, Direction, BaseType FROM T0228200 "
                                       "WHERE SupplierID = 1 ORDER BY TrnsID"))) {
            const QString text = Number(row[1]) + u'/' + Number(row[2]);
            const int type = row[4].ToInt();
            texts.append(type != 2202 && type != 2203 ? text : QStringLiteral("%1x%2:%3").arg(type).arg(row[3].ToInt()).arg(text));
        }
        return texts.join(u' ').toStdString();
    }
    double Balance(ServerConnection& c, int supplier)
    {
        return Result(c, QStringLiteral("GetSuppBalance"), {Variant(supplier), Variant(1)}).ToDouble();
    }
    // The signed sum of the supplier's items, read raw.
    double RawBalance(int supplier)
    {
        return Set()
            .Value(QStringLiteral("SELECT SUM(Direction * DocBalance) FROM T0228200 WHERE SupplierID = %1").arg(supplier))
            .ToDouble();
    }
};

// Settling 40 of the USD invoice, 150 + a discount of 10 of the second,
// an advance of 150 on the order asking 100 (accepted: advances are not
// limited) and a prepayment of 20 without a bill; a fee line. A draft
// changes nothing; the approval lowers each item by its amount (40 at the
// invoice's 6.4321 is 257.28), the order to 0, and leaves two prepayment
// items; the supplier's balance is the signed sum of its items, not the
// stored column. A re-save changes nothing; a cancel gives back exactly
// and removes the prepayments; a restore applies again; the rest of the
// USD invoice leaves exactly 0 in both currencies.
TEST_P(PayableSettlement, ApprovalSettlesItemsCancelGivesBackRestoreAppliesAgain)
{
    auto c = Session();
    const std::vector<PayLine> lines{{11, 3303, 1, "40", "", "257.28"}, {11, 3303, 2, "150", "10", "150"},
                                     {12, 3301, 5, "150", "", "150"},   {12, 0, 0, "", "", "20"},
                                     {22, 0, 0, "", "", "5"}};
    const std::string untouched = "643.21/100 200/200 80/80 50/50 100/100";
    ASSERT_EQ(Pay(*c, 10, "CG", lines).result, 0);
    EXPECT_EQ(Items(), untouched);
    EXPECT_DOUBLE_EQ(Balance(*c, 1), 873.21);

    const std::string settled = "385.93/60 40/40 80/80 50/50 0/0 2202x-1:150/150 2202x-1:20/20";
    const Outcome approved = Pay(*c, 10, "AC");
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(Items(), settled);
    EXPECT_DOUBLE_EQ(Balance(*c, 1), 385.93 + 40 + 80 - 50 - 150 - 20);
    EXPECT_DOUBLE_EQ(Balance(*c, 1), RawBalance(1));
    EXPECT_DOUBLE_EQ(Balance(*c, 2), 70);
    ASSERT_EQ(Pay(*c, 10, "AC").result, 0);
    EXPECT_EQ(Items(), settled);

    ASSERT_EQ(Pay(*c, 10, "CA").result, 0);
    EXPECT_EQ(Items(), untouched);
    EXPECT_DOUBLE_EQ(Balance(*c, 1), 873.21);
    ASSERT_EQ(Pay(*c, 10, "CA").result, 0);
    EXPECT_EQ(Items(), untouched);

    ASSERT_EQ(Pay(*c, 10, "AC").result, 0);
    EXPECT_EQ(Items(), settled);
    ASSERT_EQ(Pay(*c, 11, "AC", {{11, 3303, 1, "60", "", "385.93"}, {11, 3313, 3, "80", "", "80"}}).result, 0);
    EXPECT_EQ(Items(), "0/0 40/40 0/0 50/50 0/0 2202x-1:150/150 2202x-1:20/20");
    EXPECT_DOUBLE_EQ(Balance(*c, 1), RawBalance(1));
}

// A refund settles the credit note (the supplier's balance rises by what
// came back) and gives it back on a cancel; its pick list offers only the
// credits, the payment's never a credit note.
TEST_P(PayableSettlement, RefundSettlesCreditsAndPickListsKeepTheirKinds)
{
    auto c = Session();
    ASSERT_EQ(Save(*c, 2203, 50, "AC", {{11, 3307, 4, "30", "", "30"}}).result, 0);
    EXPECT_EQ(Items(), "643.21/100 200/200 80/80 20/20 100/100");
    EXPECT_DOUBLE_EQ(Balance(*c, 1), 873.21 + 30);
    const Outcome over = Save(*c, 2203, 51, "AC", {{11, 3307, 4, "20.01", "", "20.01"}});
    EXPECT_EQ(over.errorText.toStdString(), "第1行本次付款金额不能大于基础凭证结欠金额！");
    ASSERT_EQ(Save(*c, 2203, 50, "CA").result, 0);
    EXPECT_EQ(Items(), "643.21/100 200/200 80/80 50/50 100/100");

    const auto list = [&](const char* provider, const char* condition) {
        platform::ClientDataSet set;
        OpenOn(set, *c, QLatin1String(provider),
               QStringLiteral("WHERE %1 AND (SupplierID = 1 OR ISNULL(PSupplierID,0) = 1) ORDER BY RowID").arg(QLatin1String(condition)));
        EXPECT_EQ(Missing(set, QStringLiteral("RowID, DocStatus, BaseType, BaseEntry, BaseIt, RefNum, DocDate, TaxDate, "
                                              "FixDate, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, "
                                              "FormatStr, DeciDigit, SupplierID, PSupplierID, SuppCode, SuppName, AccBank, "
                                              "AccNo, DocAcctID, POCode, POName, BuyerID, BuyerCode, BuyerName, Project")),
                  QString());
        QStringList rows;
        for (set.First(); !set.Eof(); set.Next())
            rows << set.FieldByName(QStringLiteral("RefNum")).AsString();
        return rows.join(u',').toStdString();
    };
    EXPECT_EQ(list("QX_FINListPayable", " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 3313 OR "
                                        "BaseType = 3303 OR BaseType = 3301) "),
              "PI1,PI2,OP3,PO5");
    EXPECT_EQ(list("QX_FINPayrefSource", " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 3313 OR "
                                         "BaseType = 3307) "),
              "PC4");
    EXPECT_EQ(list("QX_FINPayrefSource", " DocStatus = 'AC' AND SuppCode = 'none'"), "");
}

// Opening payables carry their direction: the debit-type OP3 (80) is the
// payment's, a credit-type OP7 (60, Direction -1) the refund's. Each list
// offers its own, and a line on the other side's opening is refused and
// stores nothing.
TEST_P(PayableSettlement, OpeningsAreListedAndSettledOnTheirOwnSide)
{
    Run({"INSERT INTO T0228200 (TrnsID, ObjType, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocCur, DocRate, DocTotal, "
         "DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID) VALUES "
         "(7, 3313, 3313, 7, 0, 'OP7', 'AC', 'RMB', 1, 60, 60, 60, 60, -1, 1)"});
    auto c = Session();
    const auto list = [&](const char* provider, const char* condition) {
        platform::ClientDataSet set;
        OpenOn(set, *c, QLatin1String(provider), QStringLiteral("WHERE %1 AND SupplierID = 1 ORDER BY RowID").arg(QLatin1String(condition)));
        QStringList rows;
        for (set.First(); !set.Eof(); set.Next())
            rows << set.FieldByName(QStringLiteral("RefNum")).AsString();
        return rows.join(u',').toStdString();
    };
    EXPECT_EQ(list("QX_FINListPayable", " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND ((BaseType = 3313 AND "
                                        "Direction = 1) OR BaseType = 3303 OR BaseType = 3301) "),
              "PI1,PI2,OP3,PO5");
    EXPECT_EQ(list("QX_FINPayrefSource", " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 3313 OR "
                                         "BaseType = 3307) "),
              "PC4,OP7");

    const char* const untouched = "643.21/100 200/200 80/80 50/50 100/100 60/60";
    ExpectOpeningsOnTheirOwnSide(purchaseSide, *c, 3313, untouched,
                                 {
                                     {2202, 7, "第1行基础凭证的借贷方向与本单据不符。", untouched},
                                     {2203, 3, "第1行基础凭证的借贷方向与本单据不符。", untouched},
                                     {2202, 3, "", "643.21/100 200/200 70/70 50/50 100/100 60/60"},
                                     {2203, 7, "", "643.21/100 200/200 80/80 50/50 100/100 50/50"},
                                 },
                                 [this] { return Items(); });
}

// Over the open balance of an invoice the approval refuses naming the line
// and stores nothing; a restore after the item was settled elsewhere is
// refused whole; a cancel once the payment's prepayment was settled by
// another document is refused; a missing item; a rolled-back approval
// leaves the balances.
TEST_P(PayableSettlement, RefusalsAndRollbacksStoreNothing)
{
    auto c = Session();
    const Outcome over = Pay(*c, 20, "AC", {{11, 3303, 2, "150", "", "150"}, {11, 3313, 3, "75", "5.01", "75"}});
    EXPECT_EQ(over.errorText.toStdString(), "第2行本次付款金额不能大于基础凭证结欠金额！");
    EXPECT_EQ(Stock("COUNT(*)", "T0220200"), QStringLiteral("0"));
    EXPECT_EQ(Items(), "643.21/100 200/200 80/80 50/50 100/100");

    ASSERT_EQ(Pay(*c, 21, "AC", {{11, 3313, 3, "80", "", "80"}}).result, 0);
    ASSERT_EQ(Pay(*c, 21, "CA").result, 0);
    ASSERT_EQ(Pay(*c, 22, "AC", {{11, 3313, 3, "1", "", "1"}}).result, 0);
    const Outcome restore = Pay(*c, 21, "AC");
    EXPECT_EQ(restore.errorText.toStdString(), "第1行本次付款金额不能大于基础凭证结欠金额！");
    EXPECT_EQ(Stock("DocStatus", "T0220200 WHERE DocEntry = 21"), QStringLiteral("CA"));
    EXPECT_EQ(Items(), "643.21/100 200/200 79/79 50/50 100/100");

    ASSERT_EQ(Pay(*c, 23, "AC", {{12, 0, 0, "", "", "30"}}).result, 0);
    Run({"UPDATE T0228200 SET DocBalance = 10, DocBalanceFC = 10 WHERE BaseType = 2202 AND BaseEntry = 23"});
    EXPECT_EQ(Pay(*c, 23, "CA").errorText.toStdString(), "第1行的未销余额已被其他单据结算，不能取消。");
    EXPECT_EQ(Stock("DocStatus", "T0220200 WHERE DocEntry = 23"), QStringLiteral("AC"));

    const Outcome missing = Pay(*c, 24, "AC", {{11, 3303, 2, "1", "", "1"}, {11, 3303, 99, "1", "", "1"}});
    EXPECT_EQ(missing.errorText.toStdString(), "第2行的基础凭证已不存在，不能结算。");
    ASSERT_EQ(Pay(*c, 25, "AC", {{11, 3303, 2, "50", "", "50"}}, false).result, 0);
    EXPECT_EQ(Items(), "643.21/100 200/200 79/79 50/50 100/100 2202x-1:10/10");
}

// Two sessions approving 70 each against the invoice with 200 open at once
// after 100 went elsewhere: one is refused, 30 are left.
TEST_P(PayableSettlement, TwoApprovalsOverOneInvoiceCannotBothPass)
{
    auto c = Session();
    ASSERT_EQ(Pay(*c, 30, "AC", {{11, 3303, 2, "100", "", "100"}}).result, 0);
    ExpectOneOfTwoApprovalsPasses(purchaseSide, {11, 3303, 2, "70", "", "70"});
    EXPECT_EQ(Stock("DocBalanceFC", "T0228200 WHERE TrnsID = 2"), QStringLiteral("30"));
    EXPECT_EQ(Stock("COUNT(*)", "T0220200"), QStringLiteral("2"));
}

// A fresh set numbers payments ("FK") and refunds ("TF") by month, so
// that approving one no longer fails for want of a numbering row.
TEST_P(PayableSettlement, FreshSetNumbersPaymentsAndRefunds)
{
    ExpectFreshNumbers({{2202, "FK26030001"}, {2203, "TF26030001"}});
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, PayableSettlement, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });
