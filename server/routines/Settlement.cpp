#include "server/routines/Settlement.h"

#include "platform/core/Decimal.h"
#include "platform/core/Errors.h"
#include "platform/sql/Connection.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>
#include <map>
#include <utility>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::Statement;

namespace Settlement {

namespace {

const QString SavepointName = QStringLiteral("tally_settlement");

// `text` with "{H}" and "{L}" replaced by the side's header and line tables.
QString Tables(const Side& side, QString text)
{
    return text.replace(QLatin1String("{H}"), QLatin1String(side.header)).replace(QLatin1String("{L}"), QLatin1String(side.lines));
}

const BillKind* KindOf(const Side& side, int objectType)
{
    for (const BillKind& k : side.bills)
        if (k.objectType == objectType)
            return &k;
    return nullptr;
}

// The local currency's decimals (the session's CURDIGIT); 2 when the set
// names no currency row.
int LocalDigits(GatewayQuery& query)
{
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT C.DeciDigit FROM T0100000 S INNER JOIN T0100035 C ON C.CurrCode = S.SysCur WHERE S.DefID = 1"), {});
    if (st.Next() && !st.Value(0).IsEmpty())
        return st.Value(0).ToInt();
    return 2;
}

struct Line {
    int itNum = 0;
    const BillKind* kind = nullptr;
    int baseEntry = 0;
    Decimal amountFC; // ItDocTotalFC + DiscSumFC, in the bill's currency
};

struct Bill {
    Decimal total, totalFC, balance, balanceFC, rate;
    bool exists = false;
    bool changed = false;
};

using BillKey = std::pair<const char*, int>; // header table, DocEntry

// By table name, then DocEntry: the one order in which every session (of
// any server process) locks the bills.
struct BillKeyLess {
    bool operator()(const BillKey& a, const BillKey& b) const
    {
        const int byName = std::strcmp(a.first, b.first);
        return byName != 0 ? byName < 0 : a.second < b.second;
    }
};

// Bills are locked, read and written this many at a time.
constexpr std::size_t ChunkSize = 100;

// The bills of a map keyed by (header table, DocEntry), table by table in
// key order, in chunks: step(table, "id,id,...", the chunk's bills in the
// ids' order). The ids are integers of the lines, never text.
template <class Map>
void ForEachChunk(Map& bills, const std::function<void(const char*, const QString&, const std::vector<Bill*>&)>& step)
{
    auto it = bills.begin();
    while (it != bills.end()) {
        const char* header = it->first.first;
        QStringList ids;
        std::vector<Bill*> chunk;
        while (it != bills.end() && std::strcmp(it->first.first, header) == 0 && chunk.size() < ChunkSize) {
            ids.append(QString::number(it->first.second));
            if constexpr (std::is_pointer_v<typename Map::mapped_type>)
                chunk.push_back(it->second);
            else
                chunk.push_back(&it->second);
            ++it;
        }
        step(header, ids.join(u','), chunk);
    }
}

// Applies (sign 1) or gives back (sign -1) the document's lines; false with
// errorText set when a line refuses.
bool Apply(GatewayQuery& query, const Side& side, int docEntry, int sign, QString& errorText)
{
    std::vector<Line> lines;
    {
        Statement st = query.OpenStatement(
            Tables(side, QStringLiteral("SELECT ItNum, ItCase, BaseType, BaseEntry, ItDocTotalFC, DiscSumFC FROM {L} "
                                        "WHERE DocEntry = ? AND BaseEntry > 0 ORDER BY DocIt")),
            {Variant(docEntry)});
        while (st.Next()) {
            const int itCase = st.Value(1).IsEmpty() ? 0 : st.Value(1).ToInt();
            const int baseType = st.Value(2).IsEmpty() ? 0 : st.Value(2).ToInt();
            const BillKind* kind = KindOf(side, baseType);
            if (itCase == side.advanceCase || !kind || kind->advance)
                continue;
            Line line;
            line.itNum = st.Value(0).IsEmpty() ? 0 : st.Value(0).ToInt();
            line.kind = kind;
            line.baseEntry = st.Value(3).ToInt();
            line.amountFC = Decimal::FromVariant(st.Value(4)) + Decimal::FromVariant(st.Value(5));
            lines.push_back(line);
        }
    }

    // Lock every bill before reading any, in one order for all sessions:
    // per table, in DocEntry order, a no-op UPDATE of a chunk of ids at a
    // time (an index scan takes the ids of its list in ascending order),
    // then one read per chunk.
    std::map<BillKey, Bill, BillKeyLess> bills;
    for (const Line& line : lines)
        bills.emplace(BillKey{line.kind->header, line.baseEntry}, Bill{});
    ForEachChunk(bills, [&](const char* header, const QString& ids, const std::vector<Bill*>&) {
        const QString table = QLatin1String(header);
        query.ExecuteStatement(QStringLiteral("UPDATE %1 SET DocEntry = DocEntry WHERE DocEntry IN (%2)").arg(table, ids), {});
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT DocEntry, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, DocRate FROM %1 "
                           "WHERE DocEntry IN (%2)")
                .arg(table, ids),
            {});
        while (st.Next()) {
            const auto found = bills.find(BillKey{header, st.Value(0).ToInt()});
            if (found == bills.end())
                continue;
            Bill& bill = found->second;
            bill.total = Decimal::FromVariant(st.Value(1));
            bill.totalFC = Decimal::FromVariant(st.Value(2));
            bill.balance = Decimal::FromVariant(st.Value(3));
            bill.balanceFC = Decimal::FromVariant(st.Value(4));
            bill.rate = st.Value(5).IsEmpty() ? Decimal::FromInteger(1) : Decimal::FromVariant(st.Value(5));
            bill.exists = true;
        }
    });

    const int digits = LocalDigits(query);
    for (const Line& line : lines) {
        const BillKey key{line.kind->header, line.baseEntry};
        Bill& bill = bills[key];
        if (!bill.exists) {
            errorText = QStringLiteral("第%1行的基础凭证已不存在，不能结算。").arg(line.itNum);
            return false;
        }
        if (line.amountFC.IsZero())
            continue;
        const Decimal local = (line.amountFC * bill.rate).Round(digits);
        if (sign > 0) {
            bill.balanceFC -= line.amountFC;
            if (line.kind->limited && bill.balanceFC.Sign() < 0) {
                errorText = QString::fromUtf8(side.overBalanceText).arg(line.itNum);
                return false;
            }
            bill.balance = bill.balanceFC.IsZero() ? Decimal() : bill.balance - local;
        } else {
            bill.balanceFC += line.amountFC;
            bill.balance = bill.balanceFC == bill.totalFC ? bill.total : bill.balance + local;
        }
        bill.changed = true;
    }

    // The new balances, one UPDATE per chunk of changed bills.
    std::map<BillKey, Bill*, BillKeyLess> changed;
    for (auto& [key, bill] : bills)
        if (bill.changed)
            changed.emplace(key, &bill);
    ForEachChunk(changed, [&](const char* header, const QString& ids, const std::vector<Bill*>& chunk) {
        QString balance, balanceFC;
        platform::VariantArray values;
        for (const Bill* bill : chunk)
            values.push_back(bill->balance.ToVariant());
        for (const Bill* bill : chunk)
            values.push_back(bill->balanceFC.ToVariant());
        QStringList entries = ids.split(u',');
        for (const QString& entry : entries) {
            balance += QStringLiteral(" WHEN %1 THEN ?").arg(entry);
            balanceFC += QStringLiteral(" WHEN %1 THEN ?").arg(entry);
        }
        query.ExecuteStatement(QStringLiteral("UPDATE %1 SET DocBalance = CASE DocEntry%2 END, DocBalanceFC = CASE DocEntry%3 END "
                                              "WHERE DocEntry IN (%4)")
                                   .arg(QLatin1String(header), balance, balanceFC, ids),
                               values);
    });

    // Advance money and money without a bill stays open on the line.
    QStringList advanceTypes;
    for (const BillKind& k : side.bills)
        if (k.advance)
            advanceTypes.append(QString::number(k.objectType));
    const QString advanceBill = advanceTypes.isEmpty() ? QString()
                                                       : QStringLiteral(" OR BaseType IN (%1)").arg(advanceTypes.join(u','));
    if (sign > 0)
        query.ExecuteStatement(
            Tables(side, QStringLiteral("UPDATE {L} SET ItBalance = ItTotal, ItBalanceFC = ItTotalFC WHERE DocEntry = ? "
                                        "AND (ItCase = ? OR COALESCE(BaseEntry, 0) = 0%1) AND ItCase < 20"))
                .arg(advanceBill),
            {Variant(docEntry), Variant(side.advanceCase)});
    else
        query.ExecuteStatement(Tables(side, QStringLiteral("UPDATE {L} SET ItBalance = NULL, ItBalanceFC = NULL WHERE DocEntry = ?")),
                               {Variant(docEntry)});
    return true;
}

bool Run(GatewayQuery& query, const Side& side, int docEntry, QString& errorText)
{
    if (query.ExecuteStatement(Tables(side, QStringLiteral("UPDATE {H} SET SettleTag = 1 "
                                                           "WHERE DocEntry = ? AND DocStatus = 'AC' AND SettleTag = 0")),
                               {Variant(docEntry)}) == 1)
        return Apply(query, side, docEntry, 1, errorText);
    if (query.ExecuteStatement(Tables(side, QStringLiteral("UPDATE {H} SET SettleTag = 0 "
                                                           "WHERE DocEntry = ? AND DocStatus <> 'AC' AND SettleTag = 1")),
                               {Variant(docEntry)}) == 1)
        return Apply(query, side, docEntry, -1, errorText);
    return true;
}

} // namespace

const Side& Receivable()
{
    static const Side side{2302,
                           "T0230200",
                           "T0230220",
                           {{8103, "T0810300", true, false},
                            {8113, "T0811300", true, false},
                            {8107, "T0810700", false, false},
                            {8101, "T0810100", false, true}},
                           12,
                           "第%1行本次收款金额不能大于基础凭证结欠金额！"};
    return side;
}

const Side& Refund()
{
    static const Side side{2303,
                           "T0230300",
                           "T0230320",
                           {{8107, "T0810700", true, false}, {8113, "T0811300", true, false}},
                           12,
                           "第%1行本次退款金额不能大于基础凭证结欠金额！"};
    return side;
}

const std::vector<const Side*>& Sides()
{
    static const std::vector<const Side*> sides{&Receivable(), &Refund()};
    return sides;
}

void OnSave(platform::sql::Connection& connection, const Side& side, int docEntry, QString& errorText)
{
    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    connection.Savepoint(SavepointName);
    bool done = false;
    try {
        done = Run(query, side, docEntry, errorText);
    } catch (...) {
        connection.RollbackToSavepoint(SavepointName);
        connection.ReleaseSavepoint(SavepointName);
        throw;
    }
    if (!done)
        connection.RollbackToSavepoint(SavepointName);
    connection.ReleaseSavepoint(SavepointName);
}

} // namespace Settlement
