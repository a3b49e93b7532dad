#include "server/routines/OpeningRoll.h"

#include "server/routines/RoutineSavepoint.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

#include <QStringList>

#include <vector>

namespace OpeningRoll {

namespace {

using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

constexpr const char* kSides[] = {"Qty", "", "FC"};
constexpr const char* kMoves[] = {"Debit", "Credit"};
// The check items of T0211008, with the blank a NULL counts as.
struct Item {
    const char* column;
    const char* blank;
};
constexpr Item kItems[] = {{"Project", "''"},  {"SupplierID", "0"}, {"CustomerID", "0"}, {"DeptID", "0"},
                           {"EmpID", "0"},     {"PartID", "0"},     {"POCode", "''"},    {"OGCode", "''"},
                           {"SOCode", "''"},   {"FTCode", "''"},    {"WHCode", "''"},    {"DefRef1", "0"},
                           {"DefRef2", "0"},   {"DefRef3", "0"},    {"DefRef4", "0"},    {"DefRef5", "0"},
                           {"DefRef6", "0"},   {"DefRef7", "0"},    {"DefRef8", "0"}};

QStringList Amounts()
{
    QStringList out;
    for (const char* group : {"InitBalance", "Debit", "Credit", "YearDebit", "YearCredit", "Balance"})
        for (const char* side : kSides)
            out << QLatin1String(group) + QLatin1String(side);
    return out;
}

// The roll of one table over every later period at once. The closing of a
// key in period p is the start row's closing plus the movement of the
// periods after the start up to p; its year-to-date is the movement of p's
// year up to p, plus the start row's year-to-date while p is in the start's
// year. A key without a row in a period has no movement there, and a
// period after a missing row opens at zero: so these sums equal rolling
// period by period, and a key needs a row exactly where one of its amounts
// is not zero. All three statements bind only the currency: every "?" of
// their texts is the currency, the period ids are integers in the text.
class TableRoll {
public:
    // accounts: "" (all) or the digits-and-commas list of the account ids;
    // breaks: the later periods that open a year, ascending.
    // rowId: the backend's row identity ("rowid", "ctid"); items: the
    // check-item table T0211008; keyed: its items that take a value other
    // than their blank in some row of the roll's scope. The others are blank
    // in every row there, so they split no key and are not compared.
    TableRoll(const QString& table, bool items, const std::vector<Item>& keyed, const QString& accounts, int start,
              int last, const std::vector<int>& breaks, const QString& rowId)
    {
        const QString first = QString::number(start);
        const QString lastId = QString::number(last);
        // The rows of the later periods (from: ">") or from the start on (">=").
        const auto scopeOf = [&](const QString& alias, const QString& from) {
            const QString a = alias.isEmpty() ? QString() : alias + u'.';
            return QStringLiteral("%1PeriodID %4 %2 AND %1PeriodID <= %3 AND %1DataType = 0 AND %1CurrCode = ?")
                       .arg(a, first, lastId, from) +
                   (accounts.isEmpty() ? QString() : QStringLiteral(" AND %1AcctID IN (%2)").arg(a, accounts));
        };
        const auto later = [&](const QString& alias) { return scopeOf(alias, QStringLiteral(">")); };
        const auto keyMatch = [&](const QString& a, const QString& b) {
            QString s = QStringLiteral("%2.DataType = 0 AND %2.AcctID = %1.AcctID AND %2.CurrCode = %1.CurrCode").arg(a, b);
            for (const Item& i : keyed)
                s += QStringLiteral(" AND ISNULL(%2.%3, %4) = ISNULL(%1.%3, %4)")
                             .arg(a, b, QLatin1String(i.column), QLatin1String(i.blank));
            return s;
        };
        // The first period of the year segment of period `col`.
        QString segment = first;
        for (int b : breaks)
            segment = QStringLiteral("CASE WHEN %1 >= %2 THEN %2 ELSE %3 END").arg(QStringLiteral("%1"), QString::number(b), segment);
        const auto segmentOf = [&](const QString& col) { return QString(segment).replace(QStringLiteral("%1"), col); };

        // Every key of the start and later periods gets a row in each later
        // period after its first row that has none; those left without
        // amounts are deleted below.
        QStringList keyCols{QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
        QStringList keySelect{QStringLiteral("AcctID"), QStringLiteral("CurrCode"), QStringLiteral("MIN(PeriodID) AS FirstID")};
        QStringList keyGroup{QStringLiteral("AcctID"), QStringLiteral("CurrCode")};
        QStringList carried{QStringLiteral("P.PeriodID"), QStringLiteral("K.AcctID"), QStringLiteral("0"), QStringLiteral("K.CurrCode")};
        if (items)
            for (const Item& i : kItems) {
                const QString c = QLatin1String(i.column);
                keyCols << c;
                keySelect << QStringLiteral("MIN(%1) AS %1").arg(c);
                carried << QStringLiteral("K.") + c;
            }
        for (const Item& i : keyed)
            keyGroup << QStringLiteral("ISNULL(%1, %2)").arg(QLatin1String(i.column), QLatin1String(i.blank));
        // A key with a row in every period from its first to the last (NP
        // counts its periods that T0102000 holds) has none to get, and its
        // periods are not looked up one by one.
        keySelect << QStringLiteral("COUNT(DISTINCT CASE WHEN PeriodID IN (SELECT Q.PeriodID FROM T0102000 Q) THEN PeriodID END) AS NP");
        const QString scopeFromStart = scopeOf(QString(), QStringLiteral(">="));
        m_carry = QStringLiteral("INSERT INTO %1 (PeriodID, DataType, %2) SELECT P.PeriodID, 0, K.%3 FROM (SELECT %4 FROM %1 "
                                 "WHERE %5 GROUP BY %6) K INNER JOIN T0102000 P ON P.PeriodID > K.FirstID AND P.PeriodID <= %7 "
                                 "WHERE K.NP < (SELECT COUNT(*) FROM T0102000 Q WHERE Q.PeriodID >= K.FirstID AND Q.PeriodID <= %7) "
                                 "AND NOT EXISTS (SELECT 1 FROM %1 N WHERE N.PeriodID = P.PeriodID AND %8 AND %9)")
                      .arg(table, keyCols.join(QStringLiteral(", ")), keyCols.join(QStringLiteral(", K.")),
                           keySelect.join(QStringLiteral(", ")), scopeFromStart, keyGroup.join(QStringLiteral(", ")), lastId,
                           keyMatch(QStringLiteral("K"), QStringLiteral("N")), later(QStringLiteral("N")));

        // Running sums per key over the rows X from the start period on, in
        // period order: the start row counts its closing and year-to-date,
        // a later row its movement; the year-to-date restarts with each
        // year's segment.
        // (The scope holds one currency: the key needs no currency.)
        QStringList key{QStringLiteral("X.AcctID")};
        QStringList rollKey{QStringLiteral("X.%1 AS RID").arg(rowId), QStringLiteral("X.PeriodID AS PID")};
        const QString joinBack = QStringLiteral("%1.%2 = A.RID").arg(table, rowId);
        for (const Item& i : keyed)
            key << QStringLiteral("ISNULL(X.%1, %2)").arg(QLatin1String(i.column), QLatin1String(i.blank));
        const QString isStart = QStringLiteral("X.PeriodID = ") + first;
        const QString running = QStringLiteral(" OVER (PARTITION BY %1 ORDER BY X.PeriodID)").arg(key.join(QStringLiteral(", ")));
        const QString runningInYear = QStringLiteral(" OVER (PARTITION BY %1, %2 ORDER BY X.PeriodID)")
                                          .arg(key.join(QStringLiteral(", ")), segmentOf(QStringLiteral("X.PeriodID")));
        QStringList sums;
        QStringList set;
        for (const char* side : kSides) {
            const QString sd = QLatin1String(side);
            sums << QStringLiteral("SUM(CASE WHEN %2 THEN ISNULL(X.Balance%1, 0) ELSE ISNULL(X.Debit%1, 0) - ISNULL(X.Credit%1, 0) END)")
                            .arg(sd, isStart) +
                        running + QStringLiteral(" AS Closing") + sd;
            set << QStringLiteral("InitBalance%1 = NULLIF(ROUND(A.Closing%1 - ISNULL(%2.Debit%1, 0) + ISNULL(%2.Credit%1, 0), 6), 0)")
                       .arg(sd, table)
                << QStringLiteral("Balance%1 = NULLIF(ROUND(A.Closing%1, 6), 0)").arg(sd);
            for (const char* m : kMoves) {
                const QString move = QLatin1String(m) + sd;
                sums << QStringLiteral("SUM(CASE WHEN %2 THEN ISNULL(X.Year%1, 0) ELSE ISNULL(X.%1, 0) END)").arg(move, isStart) +
                            runningInYear + QStringLiteral(" AS Year") + move;
                set << QStringLiteral("%1 = NULLIF(%2.%1, 0)").arg(move, table)
                    << QStringLiteral("Year%1 = NULLIF(ROUND(A.Year%1, 6), 0)").arg(move);
            }
        }
        // Each row of A carries the row identity of the row X it was summed
        // from, and its target is found by it (SQLite: the rowid itself;
        // PostgreSQL: a TID scan per row): the sums are computed once and no
        // key of nineteen blank-as-NULL items is compared again. The row
        // identities hold: the statement reads and writes one snapshot, and
        // the save holds the account set's balance lock
        // (GLBalanceBatches::LockStatement), which every writer of these
        // tables takes.
        m_roll = QStringLiteral("UPDATE %1 SET %2 FROM (SELECT %3, %4 FROM %1 X WHERE %5) A WHERE A.PID > %6 AND %7")
                     .arg(table, set.join(QStringLiteral(", ")), rollKey.join(QStringLiteral(", ")),
                          sums.join(QStringLiteral(", ")), scopeOf(QStringLiteral("X"), QStringLiteral(">=")), first, joinBack);

        QStringList empty;
        for (const QString& c : Amounts())
            empty << c + QStringLiteral(" IS NULL");
        m_delete = QStringLiteral("DELETE FROM %1 WHERE %2 AND %3").arg(table, later(QString()), empty.join(QStringLiteral(" AND ")));
    }

    void Run(GatewayQuery& query, const QString& currCode)
    {
        for (const QString* text : {&m_carry, &m_roll, &m_delete})
            query.ExecuteStatement(*text, QList<Variant>(text->count(u'?'), Variant(currCode)));
    }

private:
    QString m_carry;
    QString m_roll;
    QString m_delete;
};

struct Period {
    int id = 0;
    int year = 0;
    int no = 0;
};

int IntOf(const Variant& v) { return v.IsEmpty() ? 0 : v.ToInt(); }

// The check items of T0211008 that take a value other than their blank in
// some row of the roll's scope (the currency's rows of the accounts from
// the start period to the last), in one read.
std::vector<Item> KeyedItems(GatewayQuery& query, const QString& currCode, const QString& accounts, int start, int last)
{
    QStringList flags;
    for (const Item& i : kItems)
        flags << QStringLiteral("MAX(CASE WHEN ISNULL(%1, %2) <> %2 THEN 1 ELSE 0 END)").arg(QLatin1String(i.column), QLatin1String(i.blank));
    const QString text = QStringLiteral("SELECT %1 FROM T0211008 WHERE PeriodID >= %2 AND PeriodID <= %3 AND DataType = 0 "
                                        "AND CurrCode = ?%4")
                             .arg(flags.join(QStringLiteral(", ")), QString::number(start), QString::number(last),
                                  accounts.isEmpty() ? QString() : QStringLiteral(" AND AcctID IN (%1)").arg(accounts));
    std::vector<Item> keyed;
    Statement st = query.OpenStatement(text, {Variant(currCode)});
    if (st.Next())
        for (size_t k = 0; k < std::size(kItems); ++k)
            if (IntOf(st.Value(int(k))) != 0)
                keyed.push_back(kItems[k]);
    return keyed;
}

} // namespace

int Run(platform::sql::Connection& connection, const Request& request)
{
    if (request.currCode.trimmed().isEmpty())
        throw platform::DataError(QStringLiteral("期初余额结转：没有指定币种。"));
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    QStringList ids;
    for (int id : request.acctIDs)
        ids << QString::number(id);
    const QString accounts = ids.join(u',');
    int last = 0;
    {
        const QString acct = accounts.isEmpty() ? QString() : QStringLiteral(" AND AcctID IN (%1)").arg(accounts);
        QList<Variant> values{Variant(request.currCode)};
        QString text = QStringLiteral("SELECT MAX(PeriodID) FROM T0211007 WHERE CurrCode = ?") + acct;
        if (request.itemTable) {
            text = QStringLiteral("SELECT MAX(L.PeriodID) FROM (SELECT PeriodID FROM T0211007 WHERE CurrCode = ?%1 "
                                  "UNION ALL SELECT PeriodID FROM T0211008 WHERE CurrCode = ?%1) L")
                       .arg(acct);
            values += values;
        }
        Statement st = query.OpenStatement(text, values);
        if (st.Next())
            last = IntOf(st.Value(0));
    }
    std::vector<Period> periods;
    {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT PeriodID, Year, [No] FROM T0102000 WHERE PeriodID >= ? AND PeriodID <= ? ORDER BY PeriodID"),
            {Variant(request.startPeriod), Variant(std::max(last, request.startPeriod))});
        while (st.Next())
            periods.push_back({IntOf(st.Value(0)), IntOf(st.Value(1)), IntOf(st.Value(2))});
    }
    if (periods.empty() || periods.front().id != request.startPeriod)
        throw platform::DataError(QStringLiteral("期初余额结转：会计期间 %1 不存在。").arg(request.startPeriod));
    if (periods.size() < 2)
        return 0;
    std::vector<int> breaks;
    for (size_t k = 1; k < periods.size(); ++k)
        if (periods[k].year != periods[k - 1].year || periods[k].no == 1)
            breaks.push_back(periods[k].id);
    const QString rowId = connection.BackendKind() == platform::sql::Backend::PostgreSQL ? QStringLiteral("ctid")
                                                                                          : QStringLiteral("rowid");
    const int after = periods.front().id;
    const int lastPeriod = periods.back().id;
    RoutineSavepoint::Run(connection, QStringLiteral("tally_opening_roll"), [&] {
        TableRoll(QStringLiteral("T0211007"), false, {}, accounts, after, lastPeriod, breaks, rowId).Run(query, request.currCode);
        if (request.itemTable)
            TableRoll(QStringLiteral("T0211008"), true, KeyedItems(query, request.currCode, accounts, after, lastPeriod), accounts,
                      after, lastPeriod, breaks, rowId)
                .Run(query, request.currCode);
        return true;
    });
    return int(periods.size()) - 1;
}

} // namespace OpeningRoll
