/*
 * Decides whether a customer's credit covers a sales document. One SQL statement gathers the
 * customer's figures as correlated subqueries; Read runs it as is, while ReadLocked first
 * write-locks the customer row and can leave one document out. CheckApproval loads the document's
 * customer and total, then compares that total with Available() on the locked figures. The lock
 * belongs to the caller's transaction, so the approval has to be saved in that same transaction
 * for the comparison to still hold at commit.
 */
#include "server/routines/SalCredit.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace SalCredit {

namespace {

// The header table of a checked type.
const char* HeaderTable(int objectType)
{
    switch (objectType) {
    case 8102: return "T0810200";
    case 8103: return "T0810300";
    case 8106: return "T0810600";
    default: break;
    }
    // CheckApproval calls this before its first query, so an unsupported type throws without
    // taking the customer lock.
    throw platform::DataError(QStringLiteral("对象类别 %1 没有客户信用检查。").arg(objectType));
}

// " AND H.DocEntry <> n" when the excluded document is of objectType.
QString Without(const Excluded& excluded, int objectType)
{
    // The entry number is written into the text, so the statement keeps a single "?" parameter. A
    // default Excluded has type 0, matches none of the types passed here and filters nothing.
    return excluded.objectType == objectType ? QStringLiteral(" AND H.DocEntry <> %1").arg(excluded.docEntry) : QString();
}

Decimal Number(const Statement& st, const char* column)
{
    return Decimal::FromVariant(st.Value(QString::fromLatin1(column)));
}

} // namespace

// The column aliases are read back by name in Read and ReadLocked, so renaming one means changing
// it in all three places.
QString FiguresSql(const Excluded& x)
{
    // Values the undelivered part of each approved line: ItTotal 100 with Qty 10 and OpenQty 4
    // counts 40. The CASE keeps a zero Qty from dividing by zero.
    const QString openLines = QStringLiteral(
        "(SELECT ISNULL(SUM(CASE WHEN L.Qty <> 0 THEN L.ItTotal * L.OpenQty / L.Qty ELSE 0 END), 0) "
        "FROM %1 H JOIN %2 L ON L.DocEntry = H.DocEntry WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC'%3)");
    // "H." is prefixed to %1 once, so an expression passed here must begin with its column, as
    // DocBalance * COALESCE(H.Direction, 1) does. ISNULL turns the sum over no rows into 0;
    // otherwise one NULL would make a whole added figure NULL.
    const QString headers = QStringLiteral(
        "(SELECT ISNULL(SUM(H.%1), 0) FROM %2 H WHERE H.CustomerID = C.CustomerID AND H.DocStatus IN ('AC', 'CL')%3)");
    // 8103 is excluded in two places, since an invoice feeds both CustBalance and InvoDlvBalance.
    return QStringLiteral("SELECT ISNULL(C.CreditValue, 0) AS CreditValue, ") +
           headers.arg(QStringLiteral("DocBalance"), QStringLiteral("T0810300"), Without(x, 8103)) + QStringLiteral(" + ") +
           headers.arg(QStringLiteral("DocBalance * COALESCE(H.Direction, 1)"), QStringLiteral("T0811300"), Without(x, 8113)) +
           QStringLiteral(" AS CustBalance, ") +
           openLines.arg(QStringLiteral("T0810200"), QStringLiteral("T0810220"), Without(x, 8102)) + QStringLiteral(" + ") +
           openLines.arg(QStringLiteral("T0810600"), QStringLiteral("T0810620"), Without(x, 8106)) +
           QStringLiteral(" AS DlvBalance, ") +
           QStringLiteral("(SELECT ISNULL(SUM(L.ItBalance), 0) FROM T0230200 H JOIN T0230220 L ON L.DocEntry = H.DocEntry "
                          "WHERE H.CustomerID = C.CustomerID AND H.DocStatus = 'AC'%1)")
               .arg(Without(x, 2302)) +
           QStringLiteral(" AS Advance, ") +
           headers.arg(QStringLiteral("DocBalance"), QStringLiteral("T0810700"), Without(x, 8107)) +
           QStringLiteral(" AS LoanBalance, ") +
           headers.arg(QStringLiteral("OpenDlvBalance"), QStringLiteral("T0810400"), Without(x, 8104)) +
           QStringLiteral(" AS ReturnBalance, ") +
           openLines.arg(QStringLiteral("T0810300"), QStringLiteral("T0810320"),
                         QStringLiteral(" AND H.PreInvoice = 1") + Without(x, 8103)) +
           QStringLiteral(" AS InvoDlvBalance FROM T0108010 C WHERE C.CustomerID = ?");
}

Decimal Figures::Available() const
{
    // Limit 1000, owed 300, undelivered 200 and advance 50 leave 550. The result goes negative
    // once the customer is over the limit.
    return creditValue - custBalance - dlvBalance + advance + loanBalance + returnBalance;
}

Decimal Figures::Balance() const
{
    return custBalance - loanBalance - advance;
}

std::optional<Figures> Read(platform::sql::Connection& connection, int customerID)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    Statement st = query.OpenStatement(FiguresSql({}), {Variant(customerID)});
    if (!st.Next())
        return std::nullopt;
    // Positional initialization: the order must follow the declaration of Figures.
    return Figures{Number(st, "CreditValue"), Number(st, "CustBalance"), Number(st, "DlvBalance"),
                   Number(st, "Advance"),     Number(st, "LoanBalance"), Number(st, "ReturnBalance"),
                   Number(st, "InvoDlvBalance")};
}

bool Checked(int objectType)
{
    // Keep in step with HeaderTable, which throws for a type it does not list.
    return objectType == 8102 || objectType == 8103 || objectType == 8106;
}

std::optional<Figures> ReadLocked(platform::sql::Connection& connection, int customerID, Excluded excluded)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    // The lock: held until the caller's transaction ends.
    if (query.ExecuteStatement(QStringLiteral("UPDATE T0108010 SET CustomerID = CustomerID WHERE CustomerID = ?"),
                               {Variant(customerID)}) == 0)
        return std::nullopt;
    // Summed only after the lock is held; summing first could miss a document another session was
    // committing.
    Statement st = query.OpenStatement(FiguresSql(excluded), {Variant(customerID)});
    if (!st.Next())
        return std::nullopt;
    return Figures{Number(st, "CreditValue"), Number(st, "CustBalance"), Number(st, "DlvBalance"),
                   Number(st, "Advance"),     Number(st, "LoanBalance"), Number(st, "ReturnBalance"),
                   Number(st, "InvoDlvBalance")};
}

// errorText is written only on refusal, so the caller must pass it in empty to tell the outcomes
// apart.
void CheckApproval(platform::sql::Connection& connection, int objectType, int docEntry, QString& errorText)
{
    const QString table = QLatin1String(HeaderTable(objectType));
    int customerID = 0;
    Decimal docTotal;
    {
        platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
        GatewayQuery query(connection, rewriter);
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT CustomerID, DocTotal FROM %1 WHERE DocEntry = ?").arg(table), {Variant(docEntry)});
        if (!st.Next()) {
            errorText = QStringLiteral("客户信用余额检查错误。");
            return;
        }
        const Variant customer = st.Value(QStringLiteral("CustomerID"));
        // An empty customer becomes id 0, which ends in the first message below unless a customer
        // row with that id exists.
        customerID = customer.IsEmpty() ? 0 : customer.ToInt();
        docTotal = Number(st, "DocTotal");
    }
    // Passing the document itself keeps its amount from counting twice, in the sums and in
    // docTotal. A total equal to the available credit passes.
    const std::optional<Figures> figures = ReadLocked(connection, customerID, {objectType, docEntry});
    if (!figures)
        errorText = QStringLiteral("客户信用余额检查错误。");
    else if (docTotal > figures->Available())
        errorText = QStringLiteral("客户信用余额不足，无法继续进行此销售业务的处理。");
}

} // namespace SalCredit
