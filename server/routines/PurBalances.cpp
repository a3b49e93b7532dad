#include "server/routines/PurBalances.h"

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "server/routines/Settlement.h"

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace PurBalances {

Decimal OpenOfReceipts(GatewayQuery& query, int invoiceEntry)
{
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT SUM(COALESCE(R.OpenDlvBalance, 0)) FROM T0330200 R WHERE R.DocEntry IN "
                       "(SELECT L.BaseEntry FROM T0330320 L WHERE L.DocEntry = ? AND L.BaseType = 3302 AND L.BaseEntry > 0)"),
        {Variant(invoiceEntry)});
    return st.Next() ? Decimal::FromVariant(st.Value(0)) : Decimal();
}

bool CheckInvoice(GatewayQuery& query, int docEntry, QString& errorText)
{
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT PayAcctID, DocPaymentFC, DocTotalFC FROM T0330300 WHERE DocEntry = ?"), {Variant(docEntry)});
    if (!st.Next())
        return true;
    const bool account = !st.Value(0).IsEmpty() && st.Value(0).ToInt() != 0;
    const Decimal paid = Decimal::FromVariant(st.Value(1));
    const Decimal total = Decimal::FromVariant(st.Value(2));
    if (!account && !paid.IsZero())
        errorText = QStringLiteral("需要输入现付帐户。");
    else if (account && paid.Sign() <= 0)
        errorText = QStringLiteral("需要输入已缴付金额。");
    else if (total.Sign() < 0)
        errorText = QStringLiteral("应付总计不可以小于零。");
    else if (total < paid)
        errorText = QStringLiteral("输入已缴付金额不可以大于应付总计。");
    return errorText.isEmpty();
}

bool OnApproval(GatewayQuery& query, Kind kind, int docEntry, const Decimal& taken, QString& errorText)
{
    if (kind == Kind::None)
        return true;
    const bool receipt = kind == Kind::Receipt;
    Variant supplier;
    QList<Variant> row;   // the header's values after SupplierID
    {
        Statement st = query.OpenStatement(
            receipt ? QStringLiteral("SELECT SupplierID, OpenDlvBalance FROM T0330200 WHERE DocEntry = ?")
                    : QStringLiteral("SELECT SupplierID, DocBalance, DocBalanceFC, DocNum, DocDate, FixDate, DocCur, DocRate, "
                                     "DocTotal, DocTotalFC, COALESCE(NULLIF(DocAcctID, 0), SuppAcctID), POCode, BuyerID, "
                                     "Project FROM T0330300 WHERE DocEntry = ?"),
            {Variant(docEntry)});
        if (!st.Next())
            return true;
        supplier = st.Value(0);
        for (int i = 1; i < (receipt ? 2 : 14); ++i)
            row.append(st.Value(i));
    }
    // The supplier's row lock, held until the save's transaction ends.
    if (supplier.IsEmpty()
        || query.ExecuteStatement(QStringLiteral("UPDATE T0103010 SET SupplierID = SupplierID WHERE SupplierID = ?"), {supplier})
               == 0) {
        errorText = QStringLiteral("没有找到凭证的供应商，不能审核。");
        return false;
    }
    if (receipt) {
        const Decimal open = Decimal::FromVariant(row[0]);
        if (!open.IsZero())
            query.ExecuteStatement(
                QStringLiteral("UPDATE T0103010 SET DlvBalance = COALESCE(DlvBalance, 0) + ? WHERE SupplierID = ?"),
                {open.ToVariant(), supplier});
        return true;
    }
    const Decimal balance = Decimal::FromVariant(row[0]);
    query.ExecuteStatement(QStringLiteral("UPDATE T0103010 SET SuppBalance = COALESCE(SuppBalance, 0) + ?, "
                                          "DlvBalance = COALESCE(DlvBalance, 0) - ? WHERE SupplierID = ?"),
                           {balance.ToVariant(), taken.ToVariant(), supplier});
    // One open item per invoice.
    {
        Statement found = query.OpenStatement(
            QStringLiteral("SELECT TrnsID FROM T0228200 WHERE ObjType = 3303 AND BaseType = 3303 AND BaseEntry = ?"),
            {Variant(docEntry)});
        if (found.Next())
            return true;
    }
    const int id = Settlement::TakeItemIds(query.GetConnection(), "T0228200", 1);
    query.ExecuteStatement(
        QStringLiteral("INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, "
                       "DocDate, FixDate, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, "
                       "SupplierID, DocAcctID, POCode, BuyerID, Project) "
                       "VALUES (?, 3303, '3303', 3303, ?, 0, ?, 'AC', ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
        {Variant(id), Variant(docEntry), row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[0], row[1], supplier,
         row[9], row[10], row[11], row[12]});
    return true;
}

} // namespace PurBalances
