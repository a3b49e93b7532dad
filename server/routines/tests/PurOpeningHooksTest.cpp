// The approval of the purchase opening documents through the server's
// providers and document hooks on both backends: the opening open receipt
// (3312, in the receipt's tables) moves no stock, opens its value and lines
// once for invoices and returns and raises the supplier's DlvBalance; an
// invoice of it lowers those as for a receipt and books no stock; the
// opening payable (3313) fixes its paid part and leaves its open item
// (a prepayment as one of the other direction) and the supplier's balance
// once, refusing a balance of 0.

#include "server/routines/tests/PurHooksFixture.h"

using namespace tallytest;
using platform::remote::ServerConnection;

namespace {

constexpr int OpeningReceipt = 3312;
constexpr int OpeningPayable = 3313;

class PurOpeningHooks : public PurHooksFixture {
protected:
    // Opening receipt `entry` of 12 and 5 pieces at 8, NetTotal 136, saved
    // as a draft, then approved (`approve`), each save with its hook.
    Outcome Receipt3312(ServerConnection& c, int entry, bool approve = true)
    {
        const std::vector<BillLine> lines{{1, "12", "PCS"}, {1, "5", "PCS"}};
        Set().Execute(QStringLiteral("INSERT INTO T0330200 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, FTCode, WHCode, "
                                     "DocDate) VALUES (%1, 3312, 'QR%1', 'CG', 1, '01', 'W1', '2026-01-05')")
                          .arg(entry));
        EXPECT_EQ(SaveIssue(c, OpeningReceipt, entry, "CG", lines, true, 0).result, 0);
        Set().Execute(QStringLiteral("UPDATE T0330220 SET Price = 8, ExchRate = 1 WHERE DocEntry = %1").arg(entry));
        Set().Execute(QStringLiteral("UPDATE T0330200 SET NetTotal = 136, DocTotal = 136, ImmStocks = 1 WHERE DocEntry = %1")
                          .arg(entry));
        return approve ? SaveIssue(c, OpeningReceipt, entry, "AC", lines, true, 0) : Outcome{};
    }
    QString Line(int entry, int it, const char* column)
    {
        return Stock(QLatin1String(column), QStringLiteral("T0330220 WHERE DocEntry = %1 AND DocIt = %2").arg(entry).arg(it));
    }

    // Opening payable `entry` of supplier 1 stored through QX_InitDocPayable
    // with `status`, total and balance (document currency at rate `rate`),
    // then the document after-hook of 3313, in one transaction.
    static Outcome Payable(ServerConnection& c, int entry, const char* status, const char* total, const char* balance,
                           const char* rate = "1")
    {
        c.Call(QStringLiteral("BeginTrans"));
        platform::ClientDataSet head;
        OpenOn(head, c, QStringLiteral("QX_InitDocPayable"), QStringLiteral("WHERE DocEntry = %1").arg(entry));
        if (head.IsEmpty()) {
            head.Append();
            head.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(entry);
            head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(OpeningPayable);
            head.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("QF%1").arg(entry));
            head.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 1, 1)));
            head.FieldByName(QStringLiteral("DueDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 1, 31)));
            head.FieldByName(QStringLiteral("SupplierID")).SetAsInteger(1);
            head.FieldByName(QStringLiteral("DocCur")).SetAsString(QStringLiteral("USD"));
            head.FieldByName(QStringLiteral("DocAcctID")).SetAsInteger(7);
        } else {
            head.Edit();
        }
        const double r = QByteArray(rate).toDouble();
        head.FieldByName(QStringLiteral("DocRate")).SetAsString(QLatin1String(rate));
        head.FieldByName(QStringLiteral("DocTotalFC")).SetAsString(QLatin1String(total));
        head.FieldByName(QStringLiteral("DocBalanceFC")).SetAsString(QLatin1String(balance));
        head.FieldByName(QStringLiteral("DocTotal")).SetAsString(QString::number(QByteArray(total).toDouble() * r));
        head.FieldByName(QStringLiteral("DocBalance")).SetAsString(QString::number(QByteArray(balance).toDouble() * r));
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QLatin1String(status));
        head.Post();
        EXPECT_EQ(head.ApplyUpdates(0), 0);
        platform::VariantArray args{platform::Variant(OpeningPayable), platform::Variant(entry), platform::Variant(0),
                                    platform::Variant(QString())};
        Outcome o;
        o.result = c.Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt();
        o.errorText = args[3].IsEmpty() ? QString() : args[3].ToString();
        c.Call(o.result == 0 ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        return o;
    }
    QString Item(int entry, const char* column)
    {
        return Stock(QLatin1String(column),
                     QStringLiteral("T0228200 WHERE ObjType = 3313 AND BaseType = 3313 AND BaseEntry = %1").arg(entry));
    }
};

TEST_P(PurOpeningHooks, AnOpeningReceiptOpensItsValueOnceAndMovesNoStock)
{
    auto c = Session();
    const double onHand = OnHand();
    Receipt3312(*c, 41, false);
    EXPECT_EQ(Number(QStringLiteral("OpenDlvBalance"), QStringLiteral("T0330200 WHERE DocEntry = 41")), 0.0);
    EXPECT_EQ(Supplier("DlvBalance"), 0.0);

    EXPECT_EQ(SaveIssue(*c, OpeningReceipt, 41, "AC", {}, true, 0).errorText, QString());
    EXPECT_EQ(Number(QStringLiteral("OpenDlvBalance"), QStringLiteral("T0330200 WHERE DocEntry = 41")), 136.0);
    EXPECT_EQ(Head(Receipt, 41, "UpdOpening"), QStringLiteral("N"));
    EXPECT_EQ(Line(41, 1, "OpenQty").toDouble(), 12.0);
    EXPECT_EQ(Line(41, 2, "OpenQty").toDouble(), 5.0);
    EXPECT_EQ(Line(41, 1, "ItStatus"), QStringLiteral("N"));
    EXPECT_EQ(Supplier("DlvBalance"), 136.0);
    // No stock, whatever its ImmStocks.
    EXPECT_EQ(OnHand(), onHand);
    EXPECT_EQ(Head(Receipt, 41, "ImmStocks").toInt(), 0);

    // A later save of the approved document books nothing again.
    Set().Execute(QStringLiteral("UPDATE T0330200 SET NetTotal = 500 WHERE DocEntry = 41"));
    EXPECT_EQ(SaveIssue(*c, OpeningReceipt, 41, "AC", {}, true, 0).errorText, QString());
    EXPECT_EQ(Number(QStringLiteral("OpenDlvBalance"), QStringLiteral("T0330200 WHERE DocEntry = 41")), 136.0);
    EXPECT_EQ(Supplier("DlvBalance"), 136.0);

    // The hook of a receipt (3302) run for it moves nothing: the mark is typed.
    Receipt3312(*c, 42, false);
    Set().Execute(QStringLiteral("UPDATE T0330200 SET DocStatus = 'AC' WHERE DocEntry = 42"));
    EXPECT_EQ(SaveIssue(*c, Receipt, 42, "AC", {}, true, 0).errorText, QString());
    EXPECT_EQ(OnHand(), onHand);
    EXPECT_EQ(Head(Receipt, 42, "StockTag").toInt(), 0);

    // Never cancelled, closed or restored.
    ExpectStateChangesRefused(*c, {{Receipt, 41}});
}

TEST_P(PurOpeningHooks, AnInvoiceOfAnOpeningReceiptLowersItAsAReceiptAndBooksNoStock)
{
    auto c = Session();
    ASSERT_EQ(Receipt3312(*c, 41).errorText, QString());
    const double onHand = OnHand();
    const std::vector<BillLine> lines{{1, "12", "PCS", OpeningReceipt, 41, 1}};
    Set().Execute(QStringLiteral("INSERT INTO T0330300 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, FTCode, WHCode, "
                                 "DocDate, ImmStocks) VALUES (61, 3303, 'PI61', 'CG', 1, '01', 'W1', '2026-03-05', 1)"));
    EXPECT_EQ(SaveIssue(*c, Invoice, 61, "CG", lines, false, 0).result, 0);
    Set().Execute(QStringLiteral("UPDATE T0330320 SET ItTotal = 96 WHERE DocEntry = 61"));
    Set().Execute(QStringLiteral("UPDATE T0330300 SET DocTotal = 96, DocTotalFC = 96 WHERE DocEntry = 61"));
    EXPECT_EQ(SaveIssue(*c, Invoice, 61, "AC", lines, true, 0).errorText, QString());

    EXPECT_EQ(Line(41, 1, "OpenQty").toDouble(), 0.0);
    EXPECT_EQ(Line(41, 2, "OpenQty").toDouble(), 5.0);
    EXPECT_EQ(Number(QStringLiteral("OpenDlvBalance"), QStringLiteral("T0330200 WHERE DocEntry = 41")), 40.0);
    EXPECT_EQ(Supplier("DlvBalance"), 40.0);
    EXPECT_EQ(Supplier("SuppBalance"), 96.0);
    EXPECT_EQ(OnHand(), onHand);

    // The rest is returned as from a receipt.
    Set().Execute(QStringLiteral("INSERT INTO T0330400 (DocEntry, ObjType, DocNum, DocStatus, SupplierID, FTCode, WHCode, "
                                 "DocDate) VALUES (71, 3304, 'PT71', 'CG', 1, '01', 'W1', '2026-03-05')"));
    const std::vector<BillLine> back{{1, "6", "PCS", OpeningReceipt, 41, 2}};
    EXPECT_EQ(SaveIssue(*c, Return, 71, "CG", back, false, 0).result, 0);
    EXPECT_FALSE(SaveIssue(*c, Return, 71, "AC", back, true, 0).errorText.isEmpty());
    EXPECT_EQ(Line(41, 2, "OpenQty").toDouble(), 5.0);
}

TEST_P(PurOpeningHooks, AnOpeningPayableLeavesItsOpenItemAndBalanceOnce)
{
    auto c = Session();
    // Drafts change nothing.
    EXPECT_EQ(Payable(*c, 31, "CG", "1000", "400", "6.5").errorText, QString());
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0228200")).ToInt(), 0);
    EXPECT_EQ(Supplier("SuppBalance"), 0.0);

    EXPECT_EQ(Payable(*c, 31, "AC", "1000", "400", "6.5").errorText, QString());
    EXPECT_EQ(Number(QStringLiteral("DocPaymentFC"), QStringLiteral("T0331300 WHERE DocEntry = 31")), 600.0);
    EXPECT_EQ(Number(QStringLiteral("DocPayment"), QStringLiteral("T0331300 WHERE DocEntry = 31")), 3900.0);
    EXPECT_EQ(Item(31, "DocBalanceFC").toDouble(), 400.0);
    EXPECT_EQ(Item(31, "DocBalance").toDouble(), 2600.0);
    EXPECT_EQ(Item(31, "Direction").toInt(), 1);
    EXPECT_EQ(Item(31, "DocAcctID").toInt(), 7);
    EXPECT_EQ(Item(31, "DocCur"), QStringLiteral("USD"));
    EXPECT_EQ(Supplier("SuppBalance"), 2600.0);

    // A later save books nothing again.
    EXPECT_EQ(Payable(*c, 31, "AC", "1000", "400", "6.5").errorText, QString());
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0228200")).ToInt(), 1);
    EXPECT_EQ(Supplier("SuppBalance"), 2600.0);

    // A prepayment: an item of the other direction, positive.
    EXPECT_EQ(Payable(*c, 32, "AC", "-300", "-300").errorText, QString());
    EXPECT_EQ(Item(32, "Direction").toInt(), -1);
    EXPECT_EQ(Item(32, "DocBalance").toDouble(), 300.0);
    EXPECT_EQ(Item(32, "DocTotalFC").toDouble(), 300.0);
    EXPECT_EQ(Number(QStringLiteral("DocPayment"), QStringLiteral("T0331300 WHERE DocEntry = 32")), 0.0);
    EXPECT_EQ(Supplier("SuppBalance"), 2300.0);

    // A balance of 0 is refused, the document stays a draft.
    EXPECT_EQ(Payable(*c, 33, "CG", "100", "0").errorText, QString());
    EXPECT_EQ(Payable(*c, 33, "AC", "100", "0").errorText, QStringLiteral("没有输入结欠余额！"));
    EXPECT_EQ(Stock("DocStatus", "T0331300 WHERE DocEntry = 33"), QStringLiteral("CG"));
    EXPECT_EQ(Supplier("SuppBalance"), 2300.0);
}

INSTANTIATE_TEST_SUITE_P(Backends, PurOpeningHooks, ::testing::Values(Backend::SQLite, Backend::PostgreSQL),
                         [](const auto& param) { return BackendText(param.param); });

} // namespace
