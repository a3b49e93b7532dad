#include "server/routines/OpeningRoll.h"

#include "server/routines/RepeatedStatement.h"
#include "server/routines/RoutineSavepoint.h"

#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

#include <QStringList>

#include <memory>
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

// The statements of one table's roll step; the parameters of each are
// listed in its Run.
class TableRoll {
public:
    // accounts: "" (all) or the digits-and-commas list of the account ids.
    TableRoll(const QString& table, bool items, const QString& accounts)
    {
        const auto scope = [&](const QString& alias) {
            const QString a = alias.isEmpty() ? QString() : alias + u'.';
            return QStringLiteral("%1PeriodID = ? AND %1DataType = 0 AND %1CurrCode = ?").arg(a) +
                   (accounts.isEmpty() ? QString() : QStringLiteral(" AND %1AcctID IN (%2)").arg(a, accounts));
        };
        // after, last, cur[, acct]: every later period at once.
        const QString later = QStringLiteral("PeriodID > ? AND PeriodID <= ? AND DataType = 0 AND CurrCode = ?") +
                              (accounts.isEmpty() ? QString() : QStringLiteral(" AND AcctID IN (%1)").arg(accounts));
        const auto keyMatch = [&](const QString& a, const QString& b) {
            QString s = QStringLiteral("%2.DataType = 0 AND %2.AcctID = %1.AcctID AND %2.CurrCode = %1.CurrCode").arg(a, b);
            if (items)
                for (const Item& i : kItems)
                    s += QStringLiteral(" AND ISNULL(%2.%3, %4) = ISNULL(%1.%3, %4)")
                             .arg(a, b, QLatin1String(i.column), QLatin1String(i.blank));
            return s;
        };
        QStringList itemCols;
        if (items)
            for (const Item& i : kItems)
                itemCols << QLatin1String(i.column);
        const QString insertCols = (QStringList{QStringLiteral("PeriodID"), QStringLiteral("AcctID"),
                                                QStringLiteral("DataType"), QStringLiteral("CurrCode")} +
                                    itemCols)
                                       .join(QStringLiteral(", "));
        QStringList selectCols{QStringLiteral("?"), QStringLiteral("Q.AcctID"), QStringLiteral("0"),
                               QStringLiteral("Q.CurrCode")};
        for (const QString& c : itemCols)
            selectCols << QStringLiteral("Q.") + c;
        QStringList closing;
        QStringList yearToDate;
        for (const char* side : kSides) {
            closing << QStringLiteral("ISNULL(Q.Balance%1, 0) <> 0").arg(QLatin1String(side));
            for (const char* m : kMoves)
                yearToDate << QStringLiteral("ISNULL(Q.Year%1%2, 0) <> 0").arg(QLatin1String(m), QLatin1String(side));
        }
        // next, prior, cur[, acct], next, sameYear
        m_carry = std::make_unique<RepeatedStatement>(
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 Q WHERE %4 AND NOT EXISTS (SELECT 1 FROM %1 N WHERE "
                           "N.PeriodID = ? AND %5) AND (%6 OR (? = 1 AND (%7)))")
                .arg(table, insertCols, selectCols.join(QStringLiteral(", ")), scope(QStringLiteral("Q")),
                     keyMatch(QStringLiteral("Q"), QStringLiteral("N")), closing.join(QStringLiteral(" OR ")),
                     yearToDate.join(QStringLiteral(" OR "))));
        // The closing of the row (its opening given as an expression) and
        // every other amount's zero stored as NULL; a step writes them in
        // the same statement as the opening.
        const auto closeAt = [](const QString& sd, const QString& opening, const QString& row) {
            return QStringLiteral("Balance%1 = NULLIF(ROUND(ISNULL(%2, 0) + ISNULL(%3Debit%1, 0) - ISNULL(%3Credit%1, 0), 6), 0)")
                .arg(sd, opening, row);
        };
        // after, last, cur[, acct]: no opening, the year-to-date is the movement.
        QStringList reset;
        // sameYear × 6, prior, next, cur[, acct]: the prior row's values.
        QStringList join;
        for (const char* side : kSides) {
            const QString sd = QLatin1String(side);
            reset << QStringLiteral("InitBalance%1 = NULL").arg(sd) << closeAt(sd, QStringLiteral("NULL"), QString());
            join << QStringLiteral("InitBalance%1 = NULLIF(B.Balance%1, 0)").arg(sd)
                 << closeAt(sd, QStringLiteral("B.Balance%1").arg(sd), QStringLiteral("W."));
            for (const char* m : kMoves) {
                const QString move = QLatin1String(m) + sd;
                reset << QStringLiteral("%1 = NULLIF(%1, 0)").arg(move) << QStringLiteral("Year%1 = NULLIF(%1, 0)").arg(move);
                join << QStringLiteral("%1 = NULLIF(W.%1, 0)").arg(move)
                     << QStringLiteral("Year%1 = NULLIF(CASE WHEN ? = 1 THEN ROUND(ISNULL(B.Year%1, 0) + ISNULL(W.%1, 0), 6) "
                                       "ELSE W.%1 END, 0)")
                            .arg(move);
            }
        }
        m_reset = std::make_unique<RepeatedStatement>(
            QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(table, reset.join(QStringLiteral(", ")), later));
        m_join = std::make_unique<RepeatedStatement>(
            QStringLiteral("UPDATE W SET %2 FROM %1 W INNER JOIN %1 B ON B.PeriodID = ? AND %3 WHERE %4")
                .arg(table, join.join(QStringLiteral(", ")), keyMatch(QStringLiteral("W"), QStringLiteral("B")),
                     scope(QStringLiteral("W"))));
        QStringList empty;
        for (const QString& c : Amounts())
            empty << c + QStringLiteral(" IS NULL");
        m_delete = std::make_unique<RepeatedStatement>(QStringLiteral("DELETE FROM %1 WHERE %2 AND %3")
                                                           .arg(table, later, empty.join(QStringLiteral(" AND "))));
    }

    // A step writes the rows of its period only, and what the reset gives
    // a row depends on its own movement alone, which the roll keeps: so
    // every later period is reset before the steps, and a row left without
    // any amount acts as no row (it opens nothing and carries nothing), so
    // such rows are deleted once after them.
    void Reset(platform::sql::Connection& connection, GatewayQuery& query, const Request& r, int after, int last)
    {
        m_reset->Run(connection, query, {Variant(after), Variant(last), Variant(r.currCode)});
    }
    void DeleteEmpty(platform::sql::Connection& connection, GatewayQuery& query, const Request& r, int after, int last)
    {
        m_delete->Run(connection, query, {Variant(after), Variant(last), Variant(r.currCode)});
    }
    // The rows of next carried from prior and opened at its closing.
    void Step(platform::sql::Connection& connection, GatewayQuery& query, const Request& r, int prior, int next,
              bool sameYear)
    {
        const Variant same(sameYear ? 1 : 0);
        const auto scoped = [&](int period) { return QList<Variant>{Variant(period), Variant(r.currCode)}; };
        m_carry->Run(connection, query, QList<Variant>{Variant(next)} + scoped(prior) + QList<Variant>{Variant(next), same});
        QList<Variant> join;
        for (int i = 0; i < 6; ++i)
            join << same;
        join << Variant(prior);
        m_join->Run(connection, query, join + scoped(next));
    }

private:
    std::unique_ptr<RepeatedStatement> m_carry;
    std::unique_ptr<RepeatedStatement> m_reset;
    std::unique_ptr<RepeatedStatement> m_join;
    std::unique_ptr<RepeatedStatement> m_delete;
};

struct Period {
    int id = 0;
    int year = 0;
    int no = 0;
};

int IntOf(const Variant& v) { return v.IsEmpty() ? 0 : v.ToInt(); }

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
    TableRoll balances(QStringLiteral("T0211007"), false, accounts);
    std::unique_ptr<TableRoll> items;
    if (request.itemTable)
        items = std::make_unique<TableRoll>(QStringLiteral("T0211008"), true, accounts);
    const int after = periods.front().id;
    const int lastPeriod = periods.back().id;
    RoutineSavepoint::Run(connection, QStringLiteral("tally_opening_roll"), [&] {
        for (TableRoll* t : {&balances, items.get()})
            if (t)
                t->Reset(connection, query, request, after, lastPeriod);
        for (size_t k = 1; k < periods.size(); ++k) {
            const Period& prior = periods[k - 1];
            const Period& next = periods[k];
            const bool sameYear = next.year == prior.year && next.no != 1;
            balances.Step(connection, query, request, prior.id, next.id, sameYear);
            if (items)
                items->Step(connection, query, request, prior.id, next.id, sameYear);
        }
        for (TableRoll* t : {&balances, items.get()})
            if (t)
                t->DeleteEmpty(connection, query, request, after, lastPeriod);
        return true;
    });
    return int(periods.size()) - 1;
}

} // namespace OpeningRoll
