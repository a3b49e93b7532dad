// The posting step of the current GL period (see GLPostRun.h): the checks
// read through QX_FINDocVoucherPost (open) over exactly the vouchers the balance
// batches take (unposted, not cancelled, of the period, the date limit), so
// what is checked is what is posted.

#include "ledger/GLPostRun.h"
#include "ledger/BookBatch.h"
#include "ledger/GLBalanceBatches.h"
#include "ledger/GLBatchText.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

using platform::Variant;
using platform::remote::ServerConnection;

namespace GLPostRun {
namespace {

// One batch on the connection; the server keeps a batch's failure as its
// last error, read back and raised here.
void Send(ServerConnection& connection, const QString& text)
{
    // Call's own result is not looked at: a failed batch shows only in GetLastErrorInfo, so that
    // is read before anything else goes out on the connection. Raising it here is what lets
    // PostInTransaction send its batches in a row and stop at the first that fails.
    connection.Call(QStringLiteral("ExecuteBatch"), {Variant(text)});
    const Variant error = connection.Call(QStringLiteral("GetLastErrorInfo"));
    if (!error.IsEmpty() && !error.IsNull() && !error.ToString().isEmpty())
        throw platform::Error(error.ToString());
}

platform::DataPacket Read(ServerConnection& connection, const QString& provider, const QString& commandText)
{
    int recsOut = 0;
    Variant params;
    Variant owner;
    return connection.AS_GetRecords(provider, -1, recsOut, platform::grMetaData, commandText, params, owner);
}

QString Value(const platform::DataPacket& packet, int row, const char* field)
{
    const int index = packet.FieldIndex(QLatin1String(field));
    // A missing column and a missing row both come back as empty text, the same as null. The
    // period readers rely on this: toInt turns the empty text into 0, so an absent option row
    // reads as period 0.
    if (index < 0 || row >= int(packet.rows.size()))
        return {};
    const Variant& v = packet.rows[size_t(row)].Value(index);
    return v.IsEmpty() || v.IsNull() ? QString() : v.ToString().trimmed();
}

bool Any(ServerConnection& connection, const QString& where)
{
    // The command text begins at TOP 1 because one matching row already answers the question. The
    // condition must therefore use columns that QX_FINDocVoucherPost offers.
    return !Read(connection, QStringLiteral("QX_FINDocVoucherPost"), QStringLiteral("TOP 1 WHERE ") + where).rows.empty();
}

void CheckOptions(ServerConnection& connection, const Request& r)
{
    // Both option checks start from Selection, so a voucher outside the run (cancelled, already
    // posted or dated after upTo) can't stop it. A null ApproveTag counts as not approved and a
    // null AutoTag as not system-made.
    const QString chosen = Selection(r);
    // System-made vouchers never need an approval.
    if (r.approvalFirst &&
        Any(connection, chosen + QStringLiteral(" AND ISNULL(ApproveTag, 0) = 0 AND ISNULL(AutoTag, 'N') <> 'Y'")))
        throw Stop(r.approvalRefused);
    if (r.cashierFirst && Any(connection, CashierUnsigned(r)))
        throw Stop(r.cashierRefused);
}

// The first voucher of Unbalanced, by word and number.
void CheckBalanced(ServerConnection& connection, const Request& r)
{
    // The order makes the message name the same voucher each time while several are out of
    // balance: the lowest NumCa, then the lowest DocNum.
    const platform::DataPacket found = Read(connection, QStringLiteral("QX_FINDocVoucherPost"),
                                            QStringLiteral("TOP 1 WHERE %1 ORDER BY NumCa, DocNum").arg(Unbalanced(r)));
    if (!found.rows.empty())
        throw Stop(QStringLiteral("记账凭证 [%1 - %2] 借贷不平衡，不能登帐。")
                       .arg(Value(found, 0, "NumDesc"), Value(found, 0, "DocNum")));
}

} // namespace

// The selection of GLBalanceBatches::Due.
QString Selection(const Request& r)
{
    // Null counts as unposted for DueTag and as not cancelled for DocStatus; without ISNULL the
    // comparison with null would drop those vouchers from the checks without a word.
    QString s = QStringLiteral("PeriodID = %1 AND ISNULL(DueTag, 0) = 0 AND ISNULL(DocStatus, '') <> 'CA'").arg(r.period);
    if (r.upTo.isValid())
        s += QStringLiteral(" AND DocDate <= '%1'").arg(r.upTo.toString(Qt::ISODate));
    return s;
}

// Selection limits the outer voucher, while the subquery narrows only by period and account kind.
// It can therefore list posted or later vouchers too, which the outer condition then removes. One
// line on a flagged account is enough to require the signature.
QString CashierUnsigned(const Request& r)
{
    // The lines looked at are those of the period's vouchers (the period
    // index, then the line key), never every line of the set.
    return Selection(r) +
           QStringLiteral(" AND ISNULL(CashierID, '') IN ('', '0') AND DocEntry IN (SELECT L.DocEntry FROM T0210100 H INNER JOIN "
                          "T0210120 L ON L.DocEntry = H.DocEntry INNER JOIN T0102010 A ON A.AcctID = L.ItAcctID WHERE "
                          "H.PeriodID = %1 AND (ISNULL(A.IsBank, 0) = 1 OR ISNULL(A.IsCash, 0) = 1 OR "
                          "ISNULL(A.IsCashFlow, 0) = 1))")
               .arg(r.period);
}

// Each line is rounded before the sum, so the test follows the rounded line amounts and not the
// raw total. With 2 places, debits of 10.004 and 10.004 against a credit of 20.01 give 10.00 +
// 10.00 - 20.01 = -0.01 and are refused, although the raw debits, 20.008, would round to 20.01.
// The outer ROUND removes what a floating-point sum may leave behind.
QString Unbalanced(const Request& r)
{
    // The lines are taken by the ids of the period's vouchers (the period
    // index, then the line key), already in the order they are grouped
    // in: no planner finds scanning every line in key order cheaper.
    const QString d = QString::number(r.currencyDigits);
    QString s = QStringLiteral("DocEntry IN (SELECT L.DocEntry FROM T0210120 L WHERE L.DocEntry IN (SELECT H.DocEntry FROM "
                               "T0210100 H WHERE H.PeriodID = %1 AND ISNULL(H.DueTag, 0) = 0 AND ISNULL(H.DocStatus, '') <> 'CA'")
                    .arg(r.period);
    // This has to be added before the next piece closes the inner parenthesis: the limit belongs
    // to the voucher header H, which is out of reach once that subquery ends.
    if (r.upTo.isValid())
        s += QStringLiteral(" AND H.DocDate <= '%1'").arg(r.upTo.toString(Qt::ISODate));
    s += QStringLiteral(") GROUP BY L.DocEntry HAVING ROUND(SUM(ROUND(ISNULL(L.ItDebit, 0), %1) - ROUND(ISNULL(L.ItCredit, 0), %1)), %1) "
                        "<> 0)")
             .arg(d);
    return s;
}

// The order of the three updates matters: the first sets rate 1 on the system-currency lines, and
// the other two pick their lines by ExchRate = 1. The tests for a nonzero amount keep a credit
// line's zero debit from overwriting ItTotalFC. A debit line of 100 with a null ItDebitFC ends
// with 100 in both ItTotalFC and ItDebitFC.
QString RateRepair(const QString& condition, const QString& systemCurrency)
{
    return QStringLiteral("-- rights: 2050, 2051, 2055\n-- writes: T0210120\n") +
           QStringLiteral("update T0210120 set ExchRate = 1 where %1 and ItCur = %2 and ISNULL(ExchRate,0) <> 1\n")
               .arg(condition, BookBatch::SqlLiteral(systemCurrency)) +
           QStringLiteral("update T0210120 set ItTotalFC = ItDebit, ItDebitFC = ItDebit where %1 and ISNULL(ItDebitFC, 0) "
                          "<> ISNULL(ItDebit, 0) and  ISNULL(ItDebit, 0) <>0 and ExchRate = 1 \n")
               .arg(condition) +
           QStringLiteral("update T0210120 set ItTotalFC = ItCredit, ItCreditFC = ItCredit where %1 and ISNULL(ItCreditFC, "
                          "0) <> ISNULL(ItCredit, 0) and  ISNULL(ItCredit, 0) <>0 and ExchRate = 1 \n")
               .arg(condition);
}

QString PeriodCondition(int period)
{
    return QStringLiteral("DocEntry in (SELECT DocEntry FROM T0210100 WHERE PeriodID >= %1)").arg(period);
}

// The text starts with AND because it replaces @DateWhere behind an existing condition; with no
// limit the placeholder simply vanishes.
QString DateWhere(const QDate& upTo)
{
    return upTo.isValid() ? QStringLiteral(" AND T0210100.DocDate <= '%1'").arg(upTo.toString(Qt::ISODate)) : QString();
}

int CurrentPeriod(ServerConnection& connection)
{
    const platform::DataPacket row = Read(connection, QStringLiteral("QX_SysInitInfo"), QString());
    return Value(row, 0, "GLNowPeriodID").toInt();
}

PeriodRow ReadCurrentPeriod(ServerConnection& connection)
{
    PeriodRow out;
    const platform::DataPacket options = Read(connection, QStringLiteral("QX_SysInitInfo"), QString());
    out.startPeriod = Value(options, 0, "GLStartPeriodID").toInt();
    out.period = Value(options, 0, "GLNowPeriodID").toInt();
    out.cashierStart = Value(options, 0, "CashierStartPeriodID").toInt();
    // The second read depends on the period just taken from the option row. When no row matches,
    // year and no stay 0 and both dates stay invalid.
    const platform::DataPacket period =
        Read(connection, QStringLiteral("QX_FINPostingPeriods"), QStringLiteral("WHERE PeriodID = %1").arg(out.period));
    out.year = Value(period, 0, "Year").toInt();
    out.no = Value(period, 0, "No").toInt();
    const auto date = [&](const char* field) {
        const int index = period.FieldIndex(QLatin1String(field));
        if (index < 0 || period.rows.empty())
            return QDate();
        const Variant& v = period.rows[0].Value(index);
        return v.IsEmpty() || v.IsNull() ? QDate() : v.ToDateTime().Date();
    };
    out.postingFrom = date("PostingFrom");
    out.postingTo = date("PostingTo");
    return out;
}

int PostInTransaction(ServerConnection& connection, const Request& request)
{
    // The lock comes before the period is read: the row stays locked until the caller's
    // transaction ends, so the period compared below can't be moved by another session while this
    // one checks and posts.
    Send(connection, GLBalanceBatches::LockStatement());
    if (CurrentPeriod(connection) != request.period)
        throw Stop(request.periodChanged);
    CheckOptions(connection, request);
    CheckBalanced(connection, request);
    // One list serves both sends, so the vouchers marked and the balances built share the same
    // period and date limit. The user name goes through SqlLiteral because it is free text inside
    // the SQL.
    const QList<std::pair<QString, QString>> values{
        {QStringLiteral("@EndPeriod"), QString::number(request.period)},
        {QStringLiteral("@DateWhere"), DateWhere(request.upTo)},
        {QStringLiteral("@PurseBearer"), BookBatch::SqlLiteral(request.userName)}};
    Send(connection, GLBatchText::ReplaceParam(GLBalanceBatches::Due(), values));
    Send(connection, GLBatchText::ReplaceParam(GLBalanceBatches::ItemDue() + QStringLiteral("\n\n") + GLBalanceBatches::IsNull(), values));
    // The count is the number of rows the provider returns, read while the transaction is still
    // open.
    return int(Read(connection, QStringLiteral("QX_FinGLVoucherPost"), QString()).rows.size());
}

int Run(ServerConnection& connection, const Request& request, const QString& systemCurrency)
{
    // Both sends stand outside the try block: if either fails there is no transaction yet to roll
    // back.
    Send(connection, RateRepair(PeriodCondition(request.period), systemCurrency));
    Send(connection, GLBalanceBatches::ClearTable());
    connection.Call(QStringLiteral("BeginTrans"));
    try {
        const int posted = PostInTransaction(connection, request);
        connection.Call(QStringLiteral("CommitTrans"));
        return posted;
    } catch (...) {
        try {
            connection.Call(QStringLiteral("RollbackTrans"));
        } catch (const std::exception&) {
            // the run's own failure is the one to show
        }
        // Once the inner handler is left, the exception being handled is again the one from the
        // run, so this raises the first failure and not that of the rollback.
        throw;
    }
}

} // namespace GLPostRun
