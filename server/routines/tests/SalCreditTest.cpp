// The customer's available credit on the server (server/routines/SalCredit)
// against the credit columns of QX_BMListCustomer, and the approval check
// of deliveries run by the document hook: one session, and two sessions
// approving two deliveries of one customer at once above what is left.

#include "RoutinesFixture.h"

#include "platform/core/Decimal.h"
#include "server/core/hooks/DocumentHooks.h"
#include "server/routines/SalCredit.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Variant;

namespace tallytest {
namespace {

class SalCreditTest : public RoutinesFixture {
protected:
    void SetUp() override
    {
        RoutinesFixture::SetUp();
        if (IsSkipped())
            return;
        // Customer 1: credit 10 000, an open invoice of 6 000 (and a draft
        // and a cancelled one that do not count), a delivery with 2 000 of
        // 2 500 still to invoice, an approved credit note of 0, a return of
        // 500 not yet credited. Customer 2 has documents of its own.
        Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName, CreditValue) VALUES (1, 'C001', '华东商贸', 10000)",
             "INSERT INTO T0108010 (CustomerID, CustCode, CustName, CreditValue) VALUES (2, 'C002', '华南商贸', 800)",
             "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (1, 1, 'AC', 6000, 6000)",
             "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (2, 1, 'CG', 900, 900)",
             "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (3, 1, 'CA', 700, 700)",
             "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (4, 2, 'AC', 300, 300)",
             "INSERT INTO T0810200 (DocEntry, CustomerID, DocStatus, DocTotal) VALUES (1, 1, 'AC', 2500)",
             "INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (1, 1, 5, 4, 2500)",
             "INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (1, 2, 0, 0, 0)",
             "INSERT INTO T0810700 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (1, 1, 'AC', 0, 0)",
             "INSERT INTO T0810400 (DocEntry, ObjType, CustomerID, DocStatus, DocTotal, OpenDlvBalance) "
             "VALUES (1, 8104, 1, 'AC', 500, 500)"});
    }

    // The credit columns of the customer's row in the provider (the bill
    // look-ups' QX_BMListCustomer or the customer balance table's
    // QX_DMCustomer), and the available credit they give, as decimal texts.
    QString ProviderFigures(int customerID, const QString& provider = QStringLiteral("QX_BMListCustomer"))
    {
        auto c = Session();
        ClientDataSet row;
        OpenOn(row, *c, provider, QStringLiteral("WHERE CustomerID= %1").arg(customerID));
        if (row.IsEmpty())
            return QStringLiteral("none");
        QStringList parts;
        Decimal available;
        const int signs[] = {1, -1, -1, 1, 1, 1};
        int i = 0;
        for (const char* name : {"CreditValue", "CustBalance", "DlvBalance", "Advance", "LoanBalance", "ReturnBalance"}) {
            const Decimal v = Decimal::FromVariant(row.FieldByName(QLatin1String(name)).Value()).Round(2);
            parts << v.ToString();
            available += signs[i++] > 0 ? v : -v;
        }
        return parts.join(u' ') + QStringLiteral(" = ") + available.ToString();
    }

    // Saves delivery docEntry of customer 1 approved with one line of the
    // amount in one transaction, then the after hook; commits unless the
    // hook refused.
    static Outcome ApproveDelivery(platform::remote::ServerConnection& c, int docEntry, const char* amount)
    {
        c.Call(QStringLiteral("BeginTrans"));
        ClientDataSet head;
        OpenOn(head, c, QStringLiteral("QX_SALDocDelivery"), QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
        head.Append();
        head.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
        head.FieldByName(QStringLiteral("ObjType")).SetAsInteger(8102);
        head.FieldByName(QStringLiteral("DocNum")).SetAsString(QStringLiteral("SD%1").arg(docEntry));
        head.FieldByName(QStringLiteral("DocDate")).SetAsDateTime(platform::DateTime::FromDate(QDate(2026, 3, 5)));
        head.FieldByName(QStringLiteral("CustomerID")).SetAsInteger(1);
        head.FieldByName(QStringLiteral("DocStatus")).SetAsString(QStringLiteral("AC"));
        head.FieldByName(QStringLiteral("DocTotal")).SetAsString(QLatin1String(amount));
        head.Post();
        Outcome o;
        if (head.ApplyUpdates(0) != 0) {
            c.Call(QStringLiteral("RollbackTrans"));
            return {1, QStringLiteral("header not saved")};
        }
        ClientDataSet items;
        OpenOn(items, c, QStringLiteral("QX_SALDocDeliveryIt"), QStringLiteral("WHERE DocEntry = %1").arg(docEntry));
        items.Append();
        items.FieldByName(QStringLiteral("DocEntry")).SetAsInteger(docEntry);
        items.FieldByName(QStringLiteral("DocIt")).SetAsInteger(1);
        items.FieldByName(QStringLiteral("ItNum")).SetAsInteger(1);
        items.FieldByName(QStringLiteral("Qty")).SetAsInteger(1);
        items.FieldByName(QStringLiteral("OpenQty")).SetAsInteger(1);
        items.FieldByName(QStringLiteral("ItTotal")).SetAsString(QLatin1String(amount));
        items.Post();
        if (items.ApplyUpdates(0) != 0) {
            c.Call(QStringLiteral("RollbackTrans"));
            return {1, QStringLiteral("lines not saved")};
        }
        platform::VariantArray args{Variant(8102), Variant(docEntry), Variant(false), Variant(QString())};
        o.result = c.Call(QStringLiteral("DocAfterUpdates"), args, {3}).ToInt();
        o.errorText = args[3].IsEmpty() ? QString() : args[3].ToString();
        c.Call(o.result == 0 && o.errorText.isEmpty() ? QStringLiteral("CommitTrans") : QStringLiteral("RollbackTrans"));
        if (!o.errorText.isEmpty() && o.result == 0)
            o.result = 1;
        return o;
    }
};

// 10 000 - 6 000 - 2 000 + 0 + 0 + 500 = 2 500: a draft and a cancelled
// invoice, the invoiced part of the delivery, a line without quantity and
// the other customer's documents do not count; a customer without
// documents has its credit line; an unknown customer has no row.
TEST_P(SalCreditTest, ProviderSumsTheApprovedDocuments)
{
    EXPECT_EQ(ProviderFigures(1), QStringLiteral("10000 6000 2000 0 0 500 = 2500"));
    EXPECT_EQ(ProviderFigures(2), QStringLiteral("800 300 0 0 0 0 = 500"));
    Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (3, 'C003', '新客户')"});
    EXPECT_EQ(ProviderFigures(3), QStringLiteral("0 0 0 0 0 0 = 0"));
    EXPECT_EQ(ProviderFigures(9), QStringLiteral("none"));
}

// The approval of a delivery through the hook: 2 600 is refused with
// nothing kept, 2 500 passes; after it nothing is left for 1 more.
TEST_P(SalCreditTest, ApprovalRefusedAboveTheAvailableCredit)
{
    const DocumentHooks::ScopedHandlers hook(
        8102, {}, [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args, QString& errorText) {
            SalCredit::CheckApproval(connection, args.objectType, args.docEntry, errorText);
        });
    auto c = Session();
    const Outcome refused = ApproveDelivery(*c, 11, "2600");
    EXPECT_EQ(refused.errorText, QStringLiteral("客户信用余额不足，无法继续进行此销售业务的处理。"));
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0810200 WHERE DocEntry = 11")).ToInt(), 0);
    const Outcome passed = ApproveDelivery(*c, 12, "2500");
    EXPECT_EQ(passed.result, 0) << passed.errorText.toStdString();
    EXPECT_EQ(ProviderFigures(1), QStringLiteral("10000 6000 4500 0 0 500 = 0"));
    EXPECT_EQ(ApproveDelivery(*c, 13, "1").errorText, QStringLiteral("客户信用余额不足，无法继续进行此销售业务的处理。"));
}

// Two sessions approve deliveries of 1 500 each at once with 2 500 left:
// the customer's row lock puts the second after the first, which it then
// counts, so exactly one passes.
TEST_P(SalCreditTest, TwoSessionsApprovingTogetherAboveTheLimit)
{
    // Each hook waits (a second at most) until both deliveries are stored,
    // so both sums are read while the other approval is still open.
    std::atomic<int> arrived{0};
    const DocumentHooks::ScopedHandlers hook(
        8102, {},
        [&arrived](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args, QString& errorText) {
            arrived.fetch_add(1);
            QDeadlineTimer deadline(1000);
            while (arrived.load() < 2 && !deadline.hasExpired())
                QThread::msleep(5);
            SalCredit::CheckApproval(connection, args.objectType, args.docEntry, errorText);
        });
    ExpectOneOfTwoPasses([](platform::remote::ServerConnection& c, int slot) { return ApproveDelivery(c, 21 + slot, "1500"); });
    EXPECT_EQ(Set().Value(QStringLiteral("SELECT COUNT(*) FROM T0810200 WHERE DocEntry IN (21, 22)")).ToInt(), 1);
}

// Receipts: an opening receivable of 700 counts in CustBalance; the open
// advance money of an approved receipt (400) counts in Advance, a
// cancelled receipt's and a settled line's (ItBalance empty) do not. The
// approval check reads the same sums (2 500 + 400 - 700 = 2 200 left),
// and GetCustBalance answers CustBalance - LoanBalance - Advance.
TEST_P(SalCreditTest, ReceiptsAndOpeningReceivablesCountInTheSameSums)
{
    Run({"INSERT INTO T0811300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (1, 1, 'AC', 700, 700)",
         "INSERT INTO T0230200 (DocEntry, CustomerID, DocStatus, SettleTag) VALUES (1, 1, 'AC', 1)",
         "INSERT INTO T0230220 (DocEntry, DocIt, ItCase, ItTotal, ItBalance) VALUES (1, 1, 12, 400, 400)",
         "INSERT INTO T0230220 (DocEntry, DocIt, ItCase, BaseType, BaseEntry, ItTotal) VALUES (1, 2, 11, 8103, 1, 90)",
         "INSERT INTO T0230200 (DocEntry, CustomerID, DocStatus) VALUES (2, 1, 'CA')",
         "INSERT INTO T0230220 (DocEntry, DocIt, ItCase, ItTotal, ItBalance) VALUES (2, 1, 12, 300, 300)"});
    EXPECT_EQ(ProviderFigures(1), QStringLiteral("10000 6700 2000 400 0 500 = 2200"));
    const DocumentHooks::ScopedHandlers hook(
        8102, {}, [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args, QString& errorText) {
            SalCredit::CheckApproval(connection, args.objectType, args.docEntry, errorText);
        });
    auto c = Session();
    EXPECT_EQ(ApproveDelivery(*c, 41, "2201").errorText, QStringLiteral("客户信用余额不足，无法继续进行此销售业务的处理。"));
    EXPECT_EQ(ApproveDelivery(*c, 42, "2200").result, 0);
    EXPECT_EQ(Result(*c, QStringLiteral("GetCustBalance"), {Variant(1), Variant(0)}).ToDouble(), 6300);
    EXPECT_EQ(Result(*c, QStringLiteral("GetCustBalance"), {Variant(2), Variant(0)}).ToDouble(), 300);
}

// The figures the approval check reads under the customer's lock
// (SalCredit::ReadLocked, inside the approving save of a delivery of 0)
// are those of both providers (the bill look-ups' and the customer
// balance table's) after each kind of document is added: a consignment
// delivery's open lines (300 of 600), an invoice's open balance (700 of
// 1 000), a second delivery's open lines, an opening open delivery and
// opening receivables.
TEST_P(SalCreditTest, LockedFiguresAreTheProvidersAfterEachKind)
{
    const DocumentHooks::ScopedHandlers hook(
        8102, {}, [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs&, QString& errorText) {
            const std::optional<SalCredit::Figures> f = SalCredit::ReadLocked(connection, 1);
            if (!f)
                return void(errorText = QStringLiteral("none"));
            QStringList parts;
            for (const Decimal& v : {f->creditValue, f->custBalance, f->dlvBalance, f->advance, f->loanBalance, f->returnBalance})
                parts << v.Round(2).ToString();
            errorText = parts.join(u' ') + QStringLiteral(" = ") + f->Available().Round(2).ToString();
        });
    auto c = Session();
    const struct {
        std::vector<const char*> added;
        const char* figures;
    } steps[] = {
        {{}, "10000 6000 2000 0 0 500 = 2500"},
        {{"INSERT INTO T0810600 (DocEntry, CustomerID, DocStatus, DocTotal, NetTotal) VALUES (1, 1, 'AC', 600, 530)",
          "INSERT INTO T0810620 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (1, 1, 2, 1, 600)"},
         "10000 6000 2300 0 0 500 = 2200"},
        {{"INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (5, 1, 'AC', 1000, 700)"},
         "10000 6700 2300 0 0 500 = 1500"},
        {{"INSERT INTO T0810200 (DocEntry, CustomerID, DocStatus, DocTotal) VALUES (2, 1, 'AC', 400)",
          "INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (2, 1, 4, 4, 400)"},
         "10000 6700 2700 0 0 500 = 1100"},
        // An opening open delivery (8112, in the delivery tables) counts by
        // its open lines like a delivery; an approved opening receivable by
        // its balance (600 of 800), a draft one not at all.
        {{"INSERT INTO T0810200 (DocEntry, ObjType, CustomerID, DocStatus, DocTotal, OpenDlvBalance) VALUES (3, 8112, 1, 'AC', 300, 300)",
          "INSERT INTO T0810220 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (3, 1, 2, 1, 300)"},
         "10000 6700 2850 0 0 500 = 950"},
        {{"INSERT INTO T0811300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (10000, 1, 'AC', 800, 600)",
          "INSERT INTO T0811300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (10001, 1, 'CG', 900, 900)"},
         "10000 7300 2850 0 0 500 = 350"},
    };
    int entry = 50;
    for (const auto& s : steps) {
        for (const char* statement : s.added)
            Run({statement});
        SCOPED_TRACE(s.figures);
        EXPECT_EQ(ProviderFigures(1), QLatin1String(s.figures));
        EXPECT_EQ(ProviderFigures(1, QStringLiteral("QX_DMCustomer")), QLatin1String(s.figures));
        EXPECT_EQ(ApproveDelivery(*c, ++entry, "0").errorText, QLatin1String(s.figures));
    }
}

// The three texts of the balances — QX_DMCustomer (the customer balance
// table), QX_BMListCustomer (the bill look-ups) and SalCredit::FiguresSql
// (the approval check) — give the same sums on one set of documents, with
// InvoDlvBalance the open part of an approved pre-invoiced invoice (a draft
// one and an invoice not pre-invoiced do not count) and OrdBalance the open
// part of an approved order; the stored columns of T0108010 are not read.
TEST_P(SalCreditTest, ThreeTextsGiveTheSameSums)
{
    Run({"UPDATE T0108010 SET CustBalance = 99999, DlvBalance = 99999, Advance = 99999, InvoDlvBalance = 99999, "
         "LoanBalance = 99999, ReturnBalance = 99999, OrdBalance = 99999",
         "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance, PreInvoice) VALUES (5, 1, 'AC', 800, 800, 1)",
         "INSERT INTO T0810320 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (5, 1, 4, 1, 800)",
         "INSERT INTO T0810320 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (1, 1, 4, 4, 6000)",
         "INSERT INTO T0810300 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance, PreInvoice) VALUES (6, 1, 'CG', 50, 50, 1)",
         "INSERT INTO T0810320 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (6, 1, 1, 1, 50)",
         "INSERT INTO T0810100 (DocEntry, CustomerID, DocStatus, DocTotal) VALUES (1, 1, 'AC', 900)",
         "INSERT INTO T0810120 (DocEntry, DocIt, Qty, OpenQty, ItTotal) VALUES (1, 1, 3, 2, 900)",
         "INSERT INTO T0230200 (DocEntry, CustomerID, DocStatus, SettleTag) VALUES (1, 1, 'AC', 1)",
         "INSERT INTO T0230220 (DocEntry, DocIt, ItCase, ItTotal, ItBalance) VALUES (1, 1, 12, 400, 400)",
         "INSERT INTO T0810700 (DocEntry, CustomerID, DocStatus, DocTotal, DocBalance) VALUES (2, 2, 'AC', 120, 120)"});
    const char* const names[] = {"CustBalance", "DlvBalance", "Advance", "LoanBalance", "ReturnBalance", "InvoDlvBalance"};
    auto texts = [&](platform::ClientDataSet& row) {
        QStringList parts;
        for (const char* name : names)
            parts << Decimal::FromVariant(row.FieldByName(QLatin1String(name)).Value()).Round(2).ToString();
        return parts.join(u' ');
    };
    auto c = Session();
    for (int customer : {1, 2, 3}) {
        if (customer == 3)
            Run({"INSERT INTO T0108010 (CustomerID, CustCode, CustName) VALUES (3, 'C003', '新客户')"});
        ClientDataSet list, pick;
        OpenOn(list, *c, QStringLiteral("QX_DMCustomer"), QStringLiteral("WHERE CustomerID = %1").arg(customer));
        OpenOn(pick, *c, QStringLiteral("QX_BMListCustomer"), QStringLiteral("WHERE CustomerID = %1").arg(customer));
        ASSERT_EQ(list.RecordCount(), 1);
        const QList<QList<Variant>> figures = Set().Rows(SalCredit::FiguresSql(), {Variant(customer)});
        ASSERT_EQ(figures.size(), 1);
        // FiguresSql: CreditValue, CustBalance, DlvBalance, Advance, LoanBalance, ReturnBalance, InvoDlvBalance.
        QStringList fromSql;
        for (int i = 1; i <= 6; ++i)
            fromSql << Decimal::FromVariant(figures[0][i]).Round(2).ToString();
        EXPECT_EQ(texts(list), fromSql.join(u' ')) << customer;
        EXPECT_EQ(texts(pick), fromSql.join(u' ')) << customer;
        if (customer == 1) {
            EXPECT_EQ(texts(list), QStringLiteral("6800 2000 400 0 500 200"));
            EXPECT_EQ(Decimal::FromVariant(list.FieldByName(QStringLiteral("OrdBalance")).Value()).Round(2).ToString(),
                      QStringLiteral("600"));
        }
        if (customer == 3) {
            EXPECT_EQ(texts(list), QStringLiteral("0 0 0 0 0 0"));
        }
    }
    // Only customers with a balance pass the customer balance table's fixed condition.
    ClientDataSet open;
    OpenOn(open, *c, QStringLiteral("QX_DMCustomer"),
           QStringLiteral("WHERE (CustBalance <> 0 OR DlvBalance <> 0 OR ReturnBalance <> 0 OR InvoDlvBalance <> 0) "
                          "ORDER BY CustCode"));
    EXPECT_EQ(open.RecordCount(), 2);
}

// A document or customer that is not there, and a type without the check.
TEST_P(SalCreditTest, MissingDocumentOrCustomer)
{
    const DocumentHooks::ScopedHandlers hook(
        8102, {}, [](platform::sql::Connection& connection, const DocumentHooks::DocumentArgs& args, QString& errorText) {
            SalCredit::CheckApproval(connection, 8102, args.docEntry + 1000, errorText);
        });
    auto c = Session();
    EXPECT_EQ(ApproveDelivery(*c, 31, "1").errorText, QStringLiteral("客户信用余额检查错误。"));
    EXPECT_FALSE(SalCredit::Checked(8104));
    EXPECT_TRUE(SalCredit::Checked(8106));
}

INSTANTIATE_TEST_SUITE_P(Backends, SalCreditTest, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& backendInfo) { return BackendText(backendInfo.param); });

} // namespace
} // namespace tallytest
