/*
 * Carries an approved purchase document into its supplier's balances in T0103010 and, for bills,
 * into an open item in T0228200. OnApproval looks up the document's kind in a small table that
 * supplies the header table, columns and sign, locks the supplier row, moves the balances and then
 * inserts the item. CheckPayment tests a bill's payment fields without writing, and OpenOfReceipts
 * sums what is still open on the receipts behind an invoice. No savepoint is opened here, so the
 * writes stand or fall with the caller's transaction.
 */
#include "server/routines/PurBalances.h"

#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "server/routines/Settlement.h"

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace PurBalances {

// The receipts are picked with IN, not a join, so one that several invoice lines refer to counts
// once: three lines from a receipt with 500 open give 500, not 1500.
Decimal OpenOfReceipts(GatewayQuery& query, int invoiceEntry)
{
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT SUM(COALESCE(R.OpenDlvBalance, 0)) FROM T0330200 R WHERE R.DocEntry IN "
                       "(SELECT L.BaseEntry FROM T0330320 L WHERE L.DocEntry = ? AND L.BaseType IN (3302, 3312) AND L.BaseEntry > 0)"),
        {Variant(invoiceEntry)});
    return st.Next() ? Decimal::FromVariant(st.Value(0)) : Decimal();
}

// The answer is whether errorText is empty, so it must be empty on entry: text left from an
// earlier check would read as a refusal. Other kinds and a document not found pass.
bool CheckPayment(GatewayQuery& query, Kind kind, int docEntry, QString& errorText)
{
    const bool credit = kind == Kind::Credit;
    if (!credit && kind != Kind::Invoice)
        return true;
    Statement st = query.OpenStatement(
        credit ? QStringLiteral("SELECT PayAcctID, DocPaymentFC, DocTotalFC FROM T0330700 WHERE DocEntry = ?")
               : QStringLiteral("SELECT PayAcctID, DocPaymentFC, DocTotalFC FROM T0330300 WHERE DocEntry = ?"),
        {Variant(docEntry)});
    if (!st.Next())
        return true;
    // An account of 0 counts as none, the same as an empty one.
    const bool account = !st.Value(0).IsEmpty() && st.Value(0).ToInt() != 0;
    const Decimal paid = Decimal::FromVariant(st.Value(1));
    const Decimal total = Decimal::FromVariant(st.Value(2));
    // The first rule that fails gives the message. Without an account the paid amount must be 0;
    // with one it must be above 0. The total is then compared: for a total of 100, a payment of
    // 100 passes and one of 120 is refused.
    if (!account && !paid.IsZero())
        errorText = credit ? QStringLiteral("需要输入现收帐户。") : QStringLiteral("需要输入现付帐户。");
    else if (account && paid.Sign() <= 0)
        errorText = QStringLiteral("需要输入已缴付金额。");
    else if (total.Sign() < 0)
        errorText = QStringLiteral("应付总计不可以小于零。");
    else if (total < paid)
        errorText = QStringLiteral("输入已缴付金额不可以大于应付总计。");
    return errorText.isEmpty();
}

namespace {

// What one kind reads and moves: its header table, the supplier's balance
// column its open value (the header's `open`) goes into, and for the bills
// with an open item its object type and sign (Direction).
struct KindTables {
    // The names in this struct are spliced into SQL as text, so they must stay constants from the
    // table below.
    Kind kind;
    const char* header;
    // Read just for kinds without an open item; the bills' SELECT names DocBalance itself.
    const char* open;
    // Null for the kinds whose UPDATE names its columns outright. A kind that takes either of the
    // other two branches of OnApproval needs a column here.
    const char* balance;
    int itemType;     // 0: no open item
    int direction;
    // The open item's value date and account, expressions on the header.
    const char* fixDate = "FixDate";
    // NULLIF turns an account of 0 into NULL, so the supplier's account steps in for 0 as well as
    // for NULL.
    const char* account = "COALESCE(NULLIF(DocAcctID, 0), SuppAcctID)";
};

// Rows that stop after the direction keep the default date and account expressions; the opening
// payable replaces both.
const KindTables Tables[] = {
    {Kind::Receipt, "T0330200", "OpenDlvBalance", "DlvBalance", 0, 0},
    {Kind::Return, "T0330400", "OpenDlvBalance", "ReturnBalance", 0, 0},
    {Kind::Invoice, "T0330300", "DocBalance", nullptr, 3303, 1},
    {Kind::Credit, "T0330700", "DocBalance", "LoanBalance", 3307, -1},
    {Kind::Opening, "T0331300", "DocBalance", nullptr, 3313, 1, "DueDate", "DocAcctID"},
};

// Null for a kind not listed; OnApproval then lets the document pass without moving anything.
const KindTables* TablesOf(Kind kind)
{
    for (const KindTables& t : Tables)
        if (t.kind == kind)
            return &t;
    return nullptr;
}

} // namespace

bool OnApproval(GatewayQuery& query, Kind kind, int docEntry, const Decimal& taken, QString& errorText)
{
    const KindTables* tables = TablesOf(kind);
    if (!tables)
        return true;
    const bool item = tables->itemType != 0;
    Variant supplier;
    // For a bill the positions are: 0 and 1 the open balance and its FC value, 2 DocNum, 3
    // DocDate, 4 value date, 5 DocCur, 6 DocRate, 7 and 8 the total and its FC value, 9 account,
    // 10 POCode, 11 BuyerID, 12 Project. The sign flip and the INSERT below rely on these numbers,
    // so a change to the SELECT must be carried through to both.
    QList<Variant> row;   // the header's values after SupplierID
    {
        Statement st = query.OpenStatement(
            item ? QStringLiteral("SELECT SupplierID, DocBalance, DocBalanceFC, DocNum, DocDate, %2, DocCur, DocRate, "
                                  "DocTotal, DocTotalFC, %3, POCode, BuyerID, "
                                  "Project FROM %1 WHERE DocEntry = ?")
                       .arg(QLatin1String(tables->header), QLatin1String(tables->fixDate), QLatin1String(tables->account))
                 : QStringLiteral("SELECT SupplierID, %2 FROM %1 WHERE DocEntry = ?")
                       .arg(QLatin1String(tables->header), QLatin1String(tables->open)),
            {Variant(docEntry)});
        if (!st.Next())
            return true;
        supplier = st.Value(0);
        for (int i = 1; i < (item ? 14 : 2); ++i)
            row.append(st.Value(i));
    }
    // The supplier's row lock, held until the save's transaction ends.
    if (supplier.IsEmpty()
        || query.ExecuteStatement(QStringLiteral("UPDATE T0103010 SET SupplierID = SupplierID WHERE SupplierID = ?"), {supplier})
               == 0) {
        // The lock's row count doubles as the test that the supplier exists, so the refusal comes
        // before any balance has moved.
        errorText = QStringLiteral("没有找到凭证的供应商，不能审核。");
        return false;
    }
    // Position 0 holds the open value in both forms of the SELECT. It is copied here, so the sign
    // flip further down does not alter it.
    const Decimal open = Decimal::FromVariant(row[0]);
    if (!item) {
        if (!open.IsZero())
            query.ExecuteStatement(QStringLiteral("UPDATE T0103010 SET %1 = COALESCE(%1, 0) + ? WHERE SupplierID = ?")
                                       .arg(QLatin1String(tables->balance)),
                                   {open.ToVariant(), supplier});
        return true;
    }
    // `taken` leaves the delivery balance as the bill enters the supplier balance: with 500 open
    // and 450 taken, SuppBalance rises by 500 and DlvBalance falls by 450.
    if (kind == Kind::Invoice || kind == Kind::Opening)
        query.ExecuteStatement(QStringLiteral("UPDATE T0103010 SET SuppBalance = COALESCE(SuppBalance, 0) + ?, "
                                              "DlvBalance = COALESCE(DlvBalance, 0) - ? WHERE SupplierID = ?"),
                               {open.ToVariant(), taken.ToVariant(), supplier});
    else
        // A credit note's open credit counts against what is owed to the
        // supplier and is kept as its credit balance.
        query.ExecuteStatement(QStringLiteral("UPDATE T0103010 SET SuppBalance = COALESCE(SuppBalance, 0) - ?, "
                                              "%1 = COALESCE(%1, 0) + ? WHERE SupplierID = ?")
                                   .arg(QLatin1String(tables->balance)),
                               {open.ToVariant(), open.ToVariant(), supplier});
    // One open item per bill; an opening payable's prepayment is an item
    // of the other direction with positive amounts.
    int direction = tables->direction;
    if (kind == Kind::Opening) {
        // A settled opening gets no item, though the balance update above has already run. An
        // invoice or credit note with nothing open still goes on to get one.
        if (open.IsZero())
            return true;
        if (open.Sign() < 0) {
            direction = -direction;
            // These are the four amounts. An opening of -300 is stored as 300 with direction -1,
            // while SuppBalance above has taken the signed -300.
            for (const int at : {0, 1, 7, 8})
                row[at] = (-Decimal::FromVariant(row[at])).ToVariant();
        }
    }
    const QString type = QString::number(tables->itemType);
    {
        Statement found = query.OpenStatement(
            QStringLiteral("SELECT TrnsID FROM T0228200 WHERE ObjType = %1 AND BaseType = %1 AND BaseEntry = ?").arg(type),
            {Variant(docEntry)});
        if (found.Next())
            return true;
    }
    // The number is drawn after the search, so a bill that already has its item uses none up.
    const int id = Settlement::TakeItemIds(query.GetConnection(), "T0228200", 1);
    // The values follow the column list, not the order of `row`: totals (7, 8) come before
    // balances (0, 1). The type and direction are spliced in as numbers and take no placeholder.
    query.ExecuteStatement(
        QStringLiteral("INSERT INTO T0228200 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, "
                       "DocDate, FixDate, DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, "
                       "SupplierID, DocAcctID, POCode, BuyerID, Project) "
                       "VALUES (?, %1, '%1', %1, ?, 0, ?, 'AC', ?, ?, ?, ?, ?, ?, ?, ?, %2, ?, ?, ?, ?, ?)")
            .arg(type)
            .arg(direction),
        {Variant(id), Variant(docEntry), row[2], row[3], row[4], row[5], row[6], row[7], row[8], row[0], row[1], supplier,
         row[9], row[10], row[11], row[12]});
    return true;
}

} // namespace PurBalances
