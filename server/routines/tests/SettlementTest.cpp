// The settlement of open sales bills by the approval of sales receipts
// (2302) through the bill providers and the document hook on both
// backends: partial and full settlement to the fen in both currencies,
// advance money kept on the line, cancel, restore and re-save, refusals
// that store nothing, two sessions over one invoice, and the receipt's
// numbering row.

#include "server/routines/tests/SettleSaveFixture.h"

using namespace tallytest;
using platform::Variant;
using platform::remote::ServerConnection;

namespace {

// A receipt or refund line.
using ReceiptLine = SettleLine;

class Settlement : public SettleSaveFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        // Invoice 1 in USD at 6.4321 (100 = 643.21), invoices 2 and 3 in
        // local currency, opening receivable 4, order 5.
        Run({"INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, "
             "DocBalanceFC) VALUES (1, 1, 'AC', 'USD', 6.4321, 643.21, 100, 643.21, 100)",
             "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, "
             "DocBalanceFC) VALUES (2, 1, 'AC', 'RMB', 1, 200, 200, 200, 200)",
             "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, "
             "DocBalanceFC) VALUES (3, 1, 'AC', 'RMB', 1, 300, 300, 300, 300)",
             "INSERT INTO T0811300 (DocEntry, CustomerID, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, "
             "DocBalanceFC) VALUES (4, 1, 'AC', 'RMB', 1, 80, 80, 80, 80)",
             "INSERT INTO T0810100 (DocEntry, CustomerID, DocStatus) VALUES (5, 1, 'AC')",
             "INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (1, 'C001', '华东商贸')"});
    }

    // Saves receipt `entry` in one transaction as the entry form does;
    // commits when the hook accepted and `commit`, else rolls back.
    Outcome Save(ServerConnection& c, int entry, const char* status, const std::vector<ReceiptLine>& lines = {},
                 bool commit = true)
    {
        return SaveOn(salesSide, c, 2302, entry, status, lines, commit);
    }
    // The same for a receipt (2302) or a refund (2303).
    Outcome SaveAs(ServerConnection& c, int objType, int entry, const char* status, const std::vector<ReceiptLine>& lines = {},
                   bool commit = true)
    {
        return SaveOn(salesSide, c, objType, entry, status, lines, commit);
    }

    // "DocBalance/DocBalanceFC" of bill `entry` in `table`, shortest texts.
    std::string Balance(const char* table, int entry)
    {
        const QList<QList<Variant>> rows = Set().Rows(
            QStringLiteral("SELECT DocBalance, DocBalanceFC FROM %1 WHERE DocEntry = %2").arg(QLatin1String(table)).arg(entry));
        if (rows.isEmpty())
            return "none";
        return (Number(rows[0][0]) + u'/' + Number(rows[0][1])).toStdString();
    }
    std::string Invoices() { return Balance("T0810300", 1) + " " + Balance("T0810300", 2) + " " + Balance("T0810300", 3) + " " + Balance("T0811300", 4); }
    // "ItBalance/ItStatus" of the receipt's lines in DocIt order, "-" for null.
    std::string OpenMoney(int entry)
    {
        QStringList values;
        for (const QList<Variant>& row :
             Set().Rows(QStringLiteral("SELECT ItBalance, ItStatus FROM T0230220 WHERE DocEntry = %1 ORDER BY DocIt")
                            .arg(entry)))
            values.append(Number(row.value(0)) + u'/' + (row.value(1).IsEmpty() ? QStringLiteral("-") : row.value(1).ToString()));
        return values.join(u' ').toStdString();
    }
};

// Settling 40 of the USD invoice, 150 + a discount of 10 of the second
// and all of the third lowers each by that (40 at the invoice's 6.4321 is
// 257.28); advance money on the order and a line without a bill stay open
// on the line ("N"), a fee line does not (the applied lines are closed,
// "C"; "0" again after the cancel). A re-save changes nothing; a cancel
// gives back exactly what was there; a restore applies again; the rest of
// the USD invoice (60) leaves exactly 0 in both currencies.
TEST_P(Settlement, ApprovalSettlesCancelGivesBackRestoreAppliesAgain)
{
    auto c = Session();
    const std::vector<ReceiptLine> lines{{11, 8103, 1, "40", "", "257.28"}, {11, 8103, 2, "150", "10", "150"},
                                         {11, 8103, 3, "300", "", "300"},   {12, 8101, 5, "", "", "50"},
                                         {11, 0, 0, "", "", "20"},          {22, 0, 0, "", "", "5"}};
    const std::string untouched = "643.21/100 200/200 300/300 80/80";
    ASSERT_EQ(Save(*c, 10, "CG", lines).result, 0);
    EXPECT_EQ(Invoices(), untouched);
    EXPECT_EQ(OpenMoney(10), "-/- -/- -/- -/- -/- -/-");

    const std::string settled = "385.93/60 40/40 0/0 80/80";
    const Outcome approved = Save(*c, 10, "AC");
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    EXPECT_EQ(Invoices(), settled);
    // Lines with open money are "N" (未冲销), the others closed ("C").
    EXPECT_EQ(OpenMoney(10), "-/C -/C -/C 50/N 20/N -/C");
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT DocBalanceFC FROM T0230200 WHERE DocEntry = 10")).ToDouble(), 70.0);
    // The customer owes 385.93 + 40 + 80 less the open 70.
    EXPECT_EQ(Result(*c, QStringLiteral("GetCustBalance"), {Variant(1), Variant(0)}).ToDouble(), 435.93);
    ASSERT_EQ(Save(*c, 10, "AC").result, 0);
    EXPECT_EQ(Invoices(), settled);

    ASSERT_EQ(Save(*c, 10, "CA").result, 0);
    EXPECT_EQ(Invoices(), untouched);
    EXPECT_EQ(OpenMoney(10), "-/0 -/0 -/0 -/0 -/0 -/0");
    EXPECT_TRUE(Set().Value(QStringLiteral("SELECT DocBalanceFC FROM T0230200 WHERE DocEntry = 10")).IsEmpty());
    EXPECT_EQ(Result(*c, QStringLiteral("GetCustBalance"), {Variant(1), Variant(0)}).ToDouble(), 1223.21);
    ASSERT_EQ(Save(*c, 10, "CA").result, 0);
    EXPECT_EQ(Invoices(), untouched);

    ASSERT_EQ(Save(*c, 10, "AC").result, 0);
    EXPECT_EQ(Invoices(), settled);
    ASSERT_EQ(Save(*c, 11, "AC", {{11, 8103, 1, "60", "", "385.93"}, {11, 8113, 4, "80", "", "80"}}).result, 0);
    EXPECT_EQ(Invoices(), "0/0 40/40 0/0 0/0");
}

// Over the open balance of an invoice or an opening receivable the
// approval refuses naming the line and stores nothing of that receipt; a
// restore after the bill was settled elsewhere is refused whole; a credit
// note or a missing bill; a rolled-back approval (a failing posting in
// the same save) leaves the balances.
TEST_P(Settlement, RefusalsAndRollbacksStoreNothing)
{
    auto c = Session();
    const Outcome over = Save(*c, 20, "AC", {{11, 8103, 2, "100", "", "100"}, {11, 8113, 4, "75", "5.01", "75"}});
    EXPECT_EQ(over.result, -1);
    EXPECT_EQ(over.errorText.toStdString(), "第2行本次收款金额不能大于基础凭证结欠金额！");
    EXPECT_EQ(Stock("COUNT(*)", "T0230200"), QStringLiteral("0"));
    EXPECT_EQ(Invoices(), "643.21/100 200/200 300/300 80/80");

    ASSERT_EQ(Save(*c, 21, "AC", {{11, 8103, 3, "300", "", "300"}}).result, 0);
    ASSERT_EQ(Save(*c, 21, "CA").result, 0);
    ASSERT_EQ(Save(*c, 22, "AC", {{11, 8103, 3, "1", "", "1"}}).result, 0);
    const Outcome restore = Save(*c, 21, "AC");
    EXPECT_EQ(restore.errorText.toStdString(), "第1行本次收款金额不能大于基础凭证结欠金额！");
    EXPECT_EQ(Stock("DocStatus", "T0230200 WHERE DocEntry = 21"), QStringLiteral("CA"));
    EXPECT_EQ(Balance("T0810300", 3), "299/299");

    const Outcome missing = Save(*c, 23, "AC", {{11, 8103, 2, "1", "", "1"}, {11, 8103, 99, "1", "", "1"}});
    EXPECT_EQ(missing.errorText.toStdString(), "第2行的基础凭证已不存在，不能结算。");
    EXPECT_EQ(Balance("T0810300", 2), "200/200");

    ASSERT_EQ(Save(*c, 24, "AC", {{11, 8103, 2, "50", "", "50"}}, false).result, 0);
    EXPECT_EQ(Balance("T0810300", 2), "200/200");
    EXPECT_EQ(Stock("COUNT(*)", "T0230200 WHERE DocEntry = 24"), QStringLiteral("0"));
}

// Two sessions approving 70 each against the invoice with 200 open at once
// after 100 went elsewhere: one is refused, 30 are left.
TEST_P(Settlement, TwoApprovalsOverOneInvoiceCannotBothPass)
{
    auto c = Session();
    ASSERT_EQ(Save(*c, 30, "AC", {{11, 8103, 2, "100", "", "100"}}).result, 0);
    ExpectOneOfTwoApprovalsPasses(salesSide, {11, 8103, 2, "70", "", "70"});
    EXPECT_EQ(Balance("T0810300", 2), "30/30");
    EXPECT_EQ(Stock("COUNT(*)", "T0230200"), QStringLiteral("2"));
}

// The open-bill list under the receipt picker's conditions: the approved
// invoices and opening receivables of the customer with an open balance,
// unique RowIDs, the bill's own columns; settled bills leave it.
TEST_P(Settlement, OpenBillListFollowsTheBalances)
{
    Run({"UPDATE T0810300 SET DocDate = '2026-03-05', DocNum = CASE DocEntry WHEN 1 THEN 'SI1' WHEN 2 THEN 'SI2' ELSE 'SI3' END",
         "UPDATE T0811300 SET DocNum = 'SO4', DocDate = '2026-01-01'",
         "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocTotalFC, DocBalance, DocBalanceFC) "
         "VALUES (6, 1, 'CG', 10, 10, 10, 10)",
         "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocTotalFC, DocBalance, DocBalanceFC) "
         "VALUES (7, 2, 'AC', 10, 10, 10, 10)"});
    auto c = Session();
    const QString condition = QStringLiteral(
        "WHERE DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 8113 OR BaseType = 8103 OR BaseType = 8101) "
        "AND (CustomerID = 1 OR ISNULL(PCustomerID,0) = 1) ORDER BY BaseType DESC, DocDate, RefNum");
    const auto list = [&] {
        platform::ClientDataSet set;
        OpenOn(set, *c, QStringLiteral("QX_FINListReceivable"), condition);
        EXPECT_EQ(Missing(set, QStringLiteral("RowID, TrnsID, BaseType, BaseEntry, BaseIt, RefNum, DocDate, TaxDate, FixDate, "
                                              "DocCur, CurrName, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, "
                                              "DocStatus, DocAcctID, AcctDesc, CustomerID, PCustomerID, CustCode, CustName, "
                                              "AccBank, AccNo, SOCode, SOName, SpID, SPCode, SPName, Project, FreeTxt, DC, "
                                              "FormatStr, DeciDigit, ObjCode, ObjType, Direction")),
                  QString());
        QStringList rows;
        for (set.First(); !set.Eof(); set.Next())
            rows << set.FieldByName(QStringLiteral("RowID")).AsString() + u' '
                        + platform::Decimal::FromVariant(set.FieldByName(QStringLiteral("DocBalanceFC")).Value()).ToString();
        return rows.join(u',').toStdString();
    };
    EXPECT_EQ(list(), "8113.4 80,8103.1 100,8103.2 200,8103.3 300");
    ASSERT_EQ(Save(*c, 10, "AC", {{11, 8103, 3, "300", "", "300"}, {11, 8103, 1, "40", "", "257.28"}}).result, 0);
    EXPECT_EQ(list(), "8113.4 80,8103.1 60,8103.2 200");
}

// Opening receivables carry their direction: the debit-type 4 (80) is the
// receipt's, a credit-type 8 (60, Direction -1) the refund's. Each list
// offers its own; a line on the other side's opening is refused and stores
// nothing; the customer's balance counts the credit-type one as owed to it.
TEST_P(Settlement, OpeningsAreListedAndSettledOnTheirOwnSide)
{
    Run({"INSERT INTO T0811300 (DocEntry, DocNum, CustomerID, DocStatus, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, "
         "DocBalanceFC, Direction) VALUES (8, 'OP8', 1, 'AC', 'RMB', 1, 60, 60, 60, 60, -1)",
         "UPDATE T0811300 SET DocNum = 'OP4' WHERE DocEntry = 4"});
    auto c = Session();
    const auto list = [&](const char* provider, const char* condition) {
        platform::ClientDataSet set;
        OpenOn(set, *c, QLatin1String(provider),
               QStringLiteral("WHERE %1 AND CustomerID = 1 ORDER BY RowID").arg(QLatin1String(condition)));
        QStringList rows;
        for (set.First(); !set.Eof(); set.Next())
            rows << set.FieldByName(QStringLiteral("RowID")).AsString();
        return rows.join(u',').toStdString();
    };
    EXPECT_EQ(list("QX_FINListReceivable", " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND ((BaseType = 8113 AND "
                                           "Direction = 'D') OR BaseType = 8103 OR BaseType = 8101) "),
              "8103.1,8103.2,8103.3,8113.4");
    EXPECT_EQ(list("QX_FINRecrefSource", " DocStatus = 'AC' AND ISNULL(DocBalanceFC,0) > 0 AND (BaseType = 8113 OR "
                                         "BaseType = 8107) "),
              "8113.8");
    {
        // The invoices' 1,143.21 and the debit-type 80, less the credit-type 60.
        platform::ClientDataSet customer;
        OpenOn(customer, *c, QStringLiteral("QX_DMCustomer"), QStringLiteral("WHERE CustomerID = 1"));
        EXPECT_EQ(platform::Decimal::FromVariant(customer.FieldByName(QStringLiteral("CustBalance")).Value()).ToString(),
                  QStringLiteral("1163.21"));
    }

    const char* const untouched = "80/80 60/60";
    const auto openings = [&] { return Balance("T0811300", 4) + " " + Balance("T0811300", 8); };
    ExpectOpeningsOnTheirOwnSide(salesSide, *c, 8113, untouched,
                                 {
                                     {2302, 8, "第1行基础凭证的借贷方向与本单据不符。", untouched},
                                     {2303, 4, "第1行基础凭证的借贷方向与本单据不符。", untouched},
                                     {2302, 4, "", "70/70 60/60"},
                                     {2303, 8, "", "80/80 50/50"},
                                 },
                                 openings);
}

// A receipt settling 250 invoices (more than the engine locks, reads and
// writes at once) moves each by its own amount and gives each back.
TEST_P(Settlement, ManyBillsSettleAndGiveBackEachByItsAmount)
{
    std::vector<ReceiptLine> lines;
    std::vector<std::string> amounts;
    amounts.reserve(250);
    for (int i = 0; i < 250; ++i) {
        Set().Execute(QStringLiteral("INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocCur, DocRate, DocTotal, "
                                     "DocTotalFC, DocBalance, DocBalanceFC) VALUES (%1, 1, 'AC', 'RMB', 1, 500, 500, 500, 500)")
                          .arg(1000 + i));
        amounts.push_back(std::to_string(1 + i));
    }
    for (int i = 0; i < 250; ++i)
        lines.push_back({11, 8103, 1000 + i, amounts[i].c_str(), "", amounts[i].c_str()});
    const auto sum = [&] {
        return Set().Value(QStringLiteral("SELECT SUM(DocBalanceFC) FROM T0810300 WHERE DocEntry >= 1000")).ToString();
    };
    auto c = Session();
    const Outcome approved = Save(*c, 40, "AC", lines);
    ASSERT_EQ(approved.result, 0) << approved.errorText.toStdString();
    // 250 x 500 less 1 + 2 + ... + 250.
    EXPECT_EQ(platform::Decimal::FromString(sum()).value_or(platform::Decimal()).ToString(), QStringLiteral("93625"));
    EXPECT_EQ(Balance("T0810300", 1000), "499/499");
    EXPECT_EQ(Balance("T0810300", 1249), "250/250");
    ASSERT_EQ(Save(*c, 40, "CA").result, 0);
    EXPECT_EQ(platform::Decimal::FromString(sum()).value_or(platform::Decimal()).ToString(), QStringLiteral("125000"));
}

// A fresh set numbers sales receipts ("SK", month, four digits), so that
// approving one no longer fails for want of a numbering row.
TEST_P(Settlement, FreshSetNumbersReceipts)
{
    ExpectFreshNumbers({{2302, "SK26030001"}});
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Backends, Settlement, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });
