// The cost carry-forward's account assignment (StockCarryForward.h): one
// table of rules, each rendered as one UPDATE … FROM per AcctCase.

#include "server/routines/StockCarryForward.h"

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

#include <QStringList>

#include <algorithm>

namespace StockCarryForward {

namespace {

// Writes the debit and credit accounts of stock movement lines by turning a table of rules into
// T-SQL UPDATE statements. AssignAccounts walks the chosen kinds in ascending order and has
// Statement render the rules of each, once per account case in use, or once without a case when
// the rule names no item. The accounts are picked inside the database by joins; the code itself
// fetches only a probe per case. The macros are text pasted into the rules, so they depend on the
// table names and aliases that Statement and the rule's joins set up.
#define ISSUE "(T0101059.OutPackQty<>0 or T0101059.OutQty<>0 or T0101059.OutTotal<>0)"
#define RECEIPT "(T0101059.InPackQty<>0 or T0101059.InQty<>0 or T0101059.InTotal<>0)"
// Needs DOC_TYPE_JOIN in the same rule for the alias DT. A type without DocTypeFor counts as 0 and
// falls to the ELSE branch; with no T0000051 row at all the result is null.
#define BY_DOC_TYPE                                                                                                     \
    "CASE ISNULL(DT.DocTypeFor,0) WHEN 11 THEN A.Stock WHEN 12 THEN A.AllocationCosts WHEN 13 THEN A.OnTheWay "        \
    "WHEN 14 THEN A.Consign WHEN 15 THEN A.Instalment WHEN 16 THEN A.MBaseCost WHEN 17 THEN A.MBaseCost "              \
    "WHEN 18 THEN A.Expenses WHEN 19 THEN A.Revenue WHEN 20 THEN A.Decreasing WHEN 21 THEN A.Increasing "              \
    "ELSE DT.DocTypeAcctID END"
#define DOC_TYPE_JOIN " LEFT JOIN T0000051 DT ON DT.ObjType = H.ObjType AND DT.DocType = H.DocType"

// One assignment: the lines of `types` (and `where`) get `debit` and
// `credit` (null: left alone), where "A." is the account set (T0102029) of
// the item `item` (the line's, or the header's product) through its group
// ("G") or class ("C"); an empty item reads no account set and runs once.
struct Rule {
    int kind;
    const char* types;
    // Null adds no condition beyond the types, the posting tag, the dates and the case.
    const char* where;
    const char* debit;
    const char* credit;
    // Appended directly behind the other joins, so a text here must begin with a blank.
    const char* joins = "";
    const char* item = "T0101059.PartID";
};

// Where two rules of a kind match one line, the later one decides: a count line (3504) with both a
// receipt and an issue first gets Stock/Increasing, ends with Decreasing/Stock and is counted
// twice. Kind 3 is split because its debit follows the header's product and its credit the line's
// item, while one statement joins the account set of one item only.
constexpr Rule kRules[] = {
    {1, "T0101059.ObjType IN (8103, 8104, 8107, 8109)", ISSUE, "A.Expenses", "A.Stock"},
    {1, "T0101059.ObjType = 8102", ISSUE " AND ISNULL(SD.Instalment,0) = 0", "A.Expenses", "A.Stock",
     " LEFT JOIN T0810200 SD ON SD.DocEntry = H.DocEntry"},
    {1, "T0101059.ObjType = 8102", ISSUE " AND SD.Instalment = 1", "A.Instalment", "A.Stock",
     " LEFT JOIN T0810200 SD ON SD.DocEntry = H.DocEntry"},
    {1, "T0101059.ObjType = 8106", ISSUE, "A.Consign", "A.Stock"},
    {2, "T0101059.ObjType = 3517", RECEIPT, "A.Stock", "A.MBaseCost"},
    {3, "T0101059.ObjType IN (3526, 3516)", "ISNULL(H.DocPartID,0) = 0",
     "(SELECT F.MBaseCost FROM T0102021 F WHERE F.DefID = (SELECT MIN(F2.DefID) FROM T0102021 F2))", nullptr, "", ""},
    {3, "T0101059.ObjType IN (3526, 3516)", "ISNULL(H.DocPartID,0) <> 0", "A.MBaseOCost", nullptr, "", "H.DocPartID"},
    {3, "T0101059.ObjType IN (3526, 3516)", nullptr, nullptr, "A.Stock"},
    {4, "T0101059.ObjType = 3511", RECEIPT, "A.Stock", BY_DOC_TYPE, DOC_TYPE_JOIN},
    {5, "T0101059.ObjType = 3521", ISSUE, BY_DOC_TYPE, "A.Stock", DOC_TYPE_JOIN},
    {6, "T0101059.ObjType = 3506", nullptr, "A.Stock", "AL.JrnlAcctID",
     " LEFT JOIN T0350620 AL ON AL.DocEntry = T0101059.DocEntry AND AL.DocIt = T0101059.DocIt"},
    {7, "T0101059.ObjType = 3503", nullptr, "A.Stock", "A.Stock"},
    {8, "T0101059.ObjType = 3504",
     "(ISNULL(T0101059.InPackQty,0)<>0 or ISNULL(T0101059.InQty,0)<>0 or ISNULL(T0101059.InTotal,0)<>0)", "A.Stock",
     "A.Increasing"},
    {8, "T0101059.ObjType = 3504",
     "(ISNULL(T0101059.OutPackQty,0)<>0 or ISNULL(T0101059.OutQty,0)<>0 or ISNULL(T0101059.OutTotal,0)<>0)",
     "A.Decreasing", "A.Stock"},
    {9, "T0101059.ObjType = 3505", nullptr, "A.Stock", "A.Stock"},
};

// The two dates are the only placeholders, the lower bound first, so the caller can bind the same
// list to each statement. A rule must name a debit or a credit, or the SET list would be empty.
QString Statement(const Rule& r, QChar acctCase)
{
    QStringList sets;
    if (r.debit)
        sets << QStringLiteral("DebitAcctID = ") + QLatin1String(r.debit);
    if (r.credit)
        sets << QStringLiteral("CreditAcctID = ") + QLatin1String(r.credit);
    QString from = QStringLiteral("T0101059 INNER JOIN T0101058 H ON H.ObjType = T0101059.ObjType AND "
                                  "H.DocEntry = T0101059.DocEntry");
    QString where = QStringLiteral("H.PostTag = 0 AND H.DocDate >= ? AND H.DocDate <= ? AND ") + QLatin1String(r.types);
    // Without a case the aliases P, G and A do not exist, so such a rule may not use "A." in its
    // texts.
    if (!acctCase.isNull()) {
        from += QStringLiteral(" LEFT JOIN T0101010 P ON P.PartID = %1").arg(QLatin1String(r.item));
        from += acctCase == u'G' ? QStringLiteral(" LEFT JOIN T0101000 G ON G.MCa = P.MCa")
                                 : QStringLiteral(" LEFT JOIN T0101001 G ON G.MCID = P.MCID");
        // The left joins keep a line whose group or account set is missing and write null to its
        // accounts, while the AcctCase condition on P drops a line whose item does not exist.
        from += QStringLiteral(" LEFT JOIN T0102029 A ON A.PartAcctID = G.PartAcctID");
        where += QStringLiteral(" AND P.AcctCase = '%1'").arg(acctCase);
    }
    from += QLatin1String(r.joins);
    if (r.where)
        where += QStringLiteral(" AND ") + QLatin1String(r.where);
    // The three-argument arg fills the markers in a single pass, so a percent sign inside the
    // pasted texts is not taken for a marker.
    return QStringLiteral("UPDATE T0101059 SET %1 FROM %2 WHERE %3").arg(sets.join(QStringLiteral(", ")), from, where);
}

} // namespace

qint64 AssignAccounts(platform::sql::Connection& connection, const QDate& from, const QDate& to, const QList<int>& kinds)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    platform::sql::GatewayQuery query(connection, rewriter);
    const QList<platform::Variant> dates{platform::Variant(platform::DateTime::FromDate(from)),
                                         platform::Variant(platform::DateTime::FromDate(to))};
    // A case that no item has changes no line: its statements are left out
    // (in the usual account set most items have no case at all).
    QList<QChar> cases;
    for (const QChar acctCase : {u'G', u'C'}) {
        platform::sql::Statement st = query.OpenStatement(
            QStringLiteral("SELECT TOP 1 PartID FROM T0101010 WHERE AcctCase = ?"), {platform::Variant(QString(acctCase))});
        if (st.Next())
            cases << acctCase;
    }
    qint64 changed = 0;
    for (int kind = 1; kind <= 9; ++kind) {
        // Testing membership, not walking the caller's list, gives the ascending order, runs a
        // repeated kind once and ignores numbers outside 1 to 9.
        if (!kinds.contains(kind))
            continue;
        for (const Rule& r : kRules) {
            if (r.kind != kind)
                continue;
            if (*r.item == '\0') {
                changed += query.ExecuteStatement(Statement(r, QChar()), dates);
                continue;
            }
            for (const QChar acctCase : cases)
                changed += query.ExecuteStatement(Statement(r, acctCase), dates);
        }
    }
    return changed;
}

} // namespace StockCarryForward
