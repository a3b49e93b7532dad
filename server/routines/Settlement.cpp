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
#include <tuple>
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
    int baseIt = 0;
    Decimal amountFC; // ItDocTotalFC + DiscSumFC, in the bill's currency
    // Where the balance is kept: the bill's header (key DocEntry), an
    // open-item table (key TrnsID) or a document line (keys DocEntry, DocIt).
    const char* table = nullptr;
    int key = 0;
    int keyIt = 0;
};

struct Bill {
    Keep keep = Keep::Header;
    int key = 0, keyIt = 0;
    Decimal total, totalFC, balance, balanceFC, rate;
    int direction = 0; // an open item's Direction

    bool exists = false;
    bool changed = false;
};

using BillKey = std::tuple<const char*, int, int>; // table, key, line

// By table name, then keys: the one order in which every session (of any
// server process) locks the bills.
struct BillKeyLess {
    bool operator()(const BillKey& a, const BillKey& b) const
    {
        const int byName = std::strcmp(std::get<0>(a), std::get<0>(b));
        if (byName != 0)
            return byName < 0;
        return std::pair(std::get<1>(a), std::get<2>(a)) < std::pair(std::get<1>(b), std::get<2>(b));
    }
};

// Bills are locked, read and written this many at a time.
constexpr std::size_t ChunkSize = 100;

// The columns a kind of keeping reads and writes: key, line key, total,
// total FC, balance, balance FC, rate.
struct KeptColumns {
    const char* key;
    const char* keyIt;
    const char* total;
    const char* totalFC;
    const char* balance;
    const char* balanceFC;
    const char* rate;
};

const KeptColumns& ColumnsOf(Keep keep)
{
    static const KeptColumns header{"DocEntry", nullptr, "DocTotal", "DocTotalFC", "DocBalance", "DocBalanceFC", "DocRate"};
    static const KeptColumns item{"TrnsID", nullptr, "DocTotal", "DocTotalFC", "DocBalance", "DocBalanceFC", "DocRate"};
    static const KeptColumns line{"DocEntry", "DocIt", "ItTotal", "ItTotalFC", "ItBalance", "ItBalanceFC", "ExchRate"};
    return keep == Keep::Header ? header : keep == Keep::Item ? item : line;
}

// The condition naming one bill of a chunk; keys are integers of the
// lines, never text.
QString KeyCondition(const Bill& bill)
{
    const KeptColumns& c = ColumnsOf(bill.keep);
    if (!c.keyIt)
        return QStringLiteral("%1 = %2").arg(QLatin1String(c.key)).arg(bill.key);
    return QStringLiteral("(%1 = %2 AND %3 = %4)").arg(QLatin1String(c.key)).arg(bill.key).arg(QLatin1String(c.keyIt)).arg(bill.keyIt);
}

// The condition naming the bills of a chunk (one table, one keeping).
QString ChunkCondition(const std::vector<Bill*>& chunk)
{
    const KeptColumns& c = ColumnsOf(chunk.front()->keep);
    QStringList parts;
    if (!c.keyIt) {
        for (const Bill* bill : chunk)
            parts.append(QString::number(bill->key));
        return QStringLiteral("%1 IN (%2)").arg(QLatin1String(c.key), parts.join(u','));
    }
    for (const Bill* bill : chunk)
        parts.append(KeyCondition(*bill));
    return QStringLiteral("(%1)").arg(parts.join(QStringLiteral(" OR ")));
}

// The bills of a map keyed by (table, key, line), table by table in key
// order, in chunks: step(table, the chunk's bills in key order).
template <class Map>
void ForEachChunk(Map& bills, const std::function<void(const char*, const std::vector<Bill*>&)>& step)
{
    auto it = bills.begin();
    while (it != bills.end()) {
        const char* header = std::get<0>(it->first);
        std::vector<Bill*> chunk;
        while (it != bills.end() && std::strcmp(std::get<0>(it->first), header) == 0 && chunk.size() < ChunkSize) {
            if constexpr (std::is_pointer_v<typename Map::mapped_type>)
                chunk.push_back(it->second);
            else
                chunk.push_back(&it->second);
            ++it;
        }
        step(header, chunk);
    }
}

int IntOr0(const Variant& v)
{
    return v.IsEmpty() ? 0 : v.ToInt();
}

// The local value of an open amount: the total exactly while nothing is
// settled, 0 with nothing open, else at the bill's rate.
Decimal LocalBalance(const Bill& bill, int digits)
{
    if (bill.balanceFC == bill.totalFC)
        return bill.total;
    if (bill.balanceFC.IsZero())
        return Decimal();
    return (bill.balanceFC * bill.rate).Round(digits);
}

// The column a chunk reads an open item's Direction from: the open items
// keep theirs; of the headers only the opening receivables carry one
// (empty: debit-type); the others are read as 0 (not looked at).
QString DirectionColumn(const QString& table, Keep keep)
{
    if (keep == Keep::Item)
        return QStringLiteral("Direction");
    return table == QLatin1String("T0811300") ? QStringLiteral("COALESCE(Direction, 1)") : QStringLiteral("0");
}

// The open items of the lines on item-kept kinds, found by (BaseType,
// BaseEntry, BaseIt) in their kind's table: each such line's key becomes
// the item's TrnsID (0 when there is none).
void FindItems(GatewayQuery& query, std::vector<Line>& lines)
{
    std::vector<const char*> tables;
    for (const Line& line : lines)
        if (line.kind->keep == Keep::Item
            && std::none_of(tables.begin(), tables.end(), [&](const char* t) { return std::strcmp(t, line.kind->header) == 0; }))
            tables.push_back(line.kind->header);
    for (const char* table : tables) {
        std::map<std::tuple<int, int, int>, int> found;
        std::vector<int> entries;
        QStringList types;
        for (const Line& line : lines) {
            if (line.kind->keep != Keep::Item || std::strcmp(line.kind->header, table) != 0)
                continue;
            entries.push_back(line.baseEntry);
            if (!types.contains(QString::number(line.kind->objectType)))
                types.append(QString::number(line.kind->objectType));
        }
        std::sort(entries.begin(), entries.end());
        entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
        for (std::size_t at = 0; at < entries.size(); at += ChunkSize) {
            QStringList ids;
            for (std::size_t i = at; i < entries.size() && i < at + ChunkSize; ++i)
                ids.append(QString::number(entries[i]));
            // Integers only: the same SQL on both backends, unrewritten.
            Statement st = query.GetConnection().Query(
                QStringLiteral("SELECT TrnsID, BaseType, BaseEntry, BaseIt FROM %1 WHERE BaseType IN (%2) AND BaseEntry IN (%3)")
                    .arg(QLatin1String(table), types.join(u','), ids.join(u',')));
            while (st.Next())
                found.emplace(std::tuple{IntOr0(st.Value(1)), IntOr0(st.Value(2)), IntOr0(st.Value(3))}, st.Value(0).ToInt());
        }
        for (Line& line : lines) {
            if (line.kind->keep != Keep::Item || std::strcmp(line.kind->header, table) != 0)
                continue;
            const auto item = found.find(std::tuple{line.kind->objectType, line.baseEntry, line.baseIt});
            line.key = item == found.end() ? 0 : item->second;
        }
    }
}

} // namespace

int TakeItemIds(platform::sql::Connection& connection, const char* table, int count)
{
    const bool lite = connection.BackendKind() == platform::sql::Backend::SQLite;
    const QString next = QStringLiteral("(SELECT COALESCE(MAX(TrnsID), 9999) + 1 FROM %1)").arg(QLatin1String(table));
    const QString id = (lite ? QStringLiteral("max(%1, %2)") : QStringLiteral("GREATEST(%1, %2)"))
                           .arg(QStringLiteral("CAST(COALESCE(EntryID, 0) AS BIGINT)"), next);
    Statement st = connection.Query(QStringLiteral("UPDATE T0000040 SET EntryID = %1 + %2 WHERE SysTag = 'QX' AND "
                                                   "EntryTag = '2282' RETURNING EntryID - %2")
                                        .arg(id)
                                        .arg(count));
    if (!st.Next())
        throw platform::Error(QStringLiteral("没有定义实体类别号［2282］"));
    return st.Value(0).ToInt();
}

namespace {

// The text refusing the give-back of a document's line whose open money
// another document settled: it names the approved write-off that used the
// line, when one did.
QString UsedLineText(GatewayQuery& query, int objectType, int docEntry, int docIt, int lineNumber)
{
    const std::tuple<const char*, const char*, const char*> writeOffs[] = {{"T0230900", "T0230920", "应收冲销"},
                                                                           {"T0220900", "T0220920", "应付冲销"}};
    for (const auto& [header, lines, title] : writeOffs) {
        Statement st = query.OpenStatement(
            QStringLiteral("SELECT H.DocNum FROM %1 L INNER JOIN %2 H ON H.DocEntry = L.DocEntry WHERE "
                           "L.BaseType = ? AND L.BaseEntry = ? AND COALESCE(L.BaseIt, 0) = ? AND H.SettleTag = 1 "
                           "ORDER BY H.DocEntry")
                .arg(QLatin1String(lines), QLatin1String(header)),
            {Variant(objectType), Variant(docEntry), Variant(docIt)});
        if (st.Next())
            return QStringLiteral("第%1行的未销余额已被%2单%3冲销，不能取消。")
                .arg(lineNumber)
                .arg(QString::fromUtf8(title), st.Value(0).ToString());
    }
    return QStringLiteral("第%1行的未销余额已被其他单据结算，不能取消。").arg(lineNumber);
}

// The open money a payable document leaves (see Side::openMoneyDirection):
// made as open items by the approval, removed by the give-back, which is
// refused once anything of them was settled.
bool OpenMoneyItems(GatewayQuery& query, const Side& side, int docEntry, int sign, const QString& openMoneyLines,
                    QString& errorText)
{
    const QString items = QLatin1String(side.items);
    if (sign < 0) {
        query.ExecuteStatement(QStringLiteral("UPDATE %1 SET TrnsID = TrnsID WHERE BaseType = ? AND BaseEntry = ?").arg(items),
                               {Variant(side.objectType), Variant(docEntry)});
        int used = 0;
        {
            Statement st = query.OpenStatement(
                QStringLiteral("SELECT BaseIt, DocTotalFC, DocBalanceFC FROM %1 WHERE BaseType = ? AND BaseEntry = ? ORDER BY BaseIt")
                    .arg(items),
                {Variant(side.objectType), Variant(docEntry)});
            while (used == 0 && st.Next())
                if (Decimal::FromVariant(st.Value(1)) != Decimal::FromVariant(st.Value(2)))
                    used = std::max(IntOr0(st.Value(0)), 1);
        }
        if (used != 0) {
            errorText = UsedLineText(query, side.objectType, docEntry, used, used);
            return false;
        }
        query.ExecuteStatement(QStringLiteral("DELETE FROM %1 WHERE BaseType = ? AND BaseEntry = ?").arg(items),
                               {Variant(side.objectType), Variant(docEntry)});
        return true;
    }
    struct Row {
        QList<Variant> values;
    };
    std::vector<Row> rows;
    {
        Statement st = query.OpenStatement(
            Tables(side, QStringLiteral("SELECT L.DocIt, H.DocNum, H.DocDate, L.ItCur, L.ExchRate, L.ItTotal, L.ItTotalFC, "
                                        "COALESCE(L.SupplierID, H.SupplierID, 0), L.ItAcctID, L.POCode, L.EmpID, L.Project "
                                        "FROM {L} L INNER JOIN {H} H ON H.DocEntry = L.DocEntry WHERE L.DocEntry = ? AND "
                                        "COALESCE(L.ItTotalFC, 0) <> 0 AND %1 ORDER BY L.DocIt"))
                .arg(openMoneyLines),
            {Variant(docEntry)});
        while (st.Next()) {
            Row row;
            for (int i = 0; i < 12; ++i)
                row.values.append(st.Value(i));
            rows.push_back(std::move(row));
        }
    }
    if (rows.empty())
        return true;
    int id = TakeItemIds(query.GetConnection(), side.items, int(rows.size()));
    const QString insert =
        QStringLiteral("INSERT INTO %1 (TrnsID, ObjType, ObjCode, BaseType, BaseEntry, BaseIt, RefNum, DocStatus, DocDate, "
                       "DocCur, DocRate, DocTotal, DocTotalFC, DocBalance, DocBalanceFC, Direction, SupplierID, DocAcctID, "
                       "POCode, BuyerID, Project) VALUES (?, ?, ?, ?, ?, ?, ?, 'AC', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(items);
    for (const Row& row : rows) {
        const QList<Variant>& v = row.values;
        query.ExecuteStatement(insert, {Variant(id++), Variant(side.objectType), Variant(QString::number(side.objectType)),
                                        Variant(side.objectType), Variant(docEntry), v[0], v[1], v[2], v[3], v[4], v[5], v[6],
                                        v[5], v[6], Variant(side.openMoneyDirection), v[7], v[8], v[9], v[10], v[11]});
    }
    return true;
}

// An advance kind's open item: its total less what the applied documents
// of the side paid on it (amount + discount), never below 0.
void RecountAdvanceItems(GatewayQuery& query, const Side& side, const std::vector<Line>& lines,
                         std::map<BillKey, Bill, BillKeyLess>& bills, int digits)
{
    for (const Line& line : lines) {
        if (!line.kind->advance)
            continue;
        Bill& bill = bills[BillKey{line.table, line.key, line.keyIt}];
        Statement st = query.OpenStatement(
            Tables(side, QStringLiteral("SELECT SUM(COALESCE(L.ItDocTotalFC, 0) + COALESCE(L.DiscSumFC, 0)) FROM {L} L "
                                        "INNER JOIN {H} H ON H.DocEntry = L.DocEntry WHERE L.BaseType = ? AND "
                                        "L.BaseEntry = ? AND COALESCE(L.BaseIt, 0) = ? AND H.SettleTag = 1")),
            {Variant(line.kind->objectType), Variant(line.baseEntry), Variant(line.baseIt)});
        const Decimal paid = st.Next() ? Decimal::FromVariant(st.Value(0)) : Decimal();
        const Decimal open = bill.totalFC - paid;
        bill.balanceFC = open.Sign() < 0 ? Decimal() : open;
        bill.balance = LocalBalance(bill, digits);
        bill.changed = true;
    }
}

// The give-back of a document whose lines keep open money on a header
// side (a receipt's, a refund's advances): refused once another document
// settled part of it (ItBalanceFC no longer ItTotalFC), after the lines
// are locked.
bool OpenMoneyUntouched(GatewayQuery& query, const Side& side, int docEntry, QString& errorText)
{
    query.ExecuteStatement(Tables(side, QStringLiteral("UPDATE {L} SET DocIt = DocIt WHERE DocEntry = ?")), {Variant(docEntry)});
    int number = 0, it = 0;
    {
        Statement st = query.OpenStatement(
            Tables(side, QStringLiteral("SELECT ItNum, DocIt FROM {L} WHERE DocEntry = ? AND ItBalanceFC IS NOT NULL AND "
                                        "ItBalanceFC <> COALESCE(ItTotalFC, 0) ORDER BY DocIt")),
            {Variant(docEntry)});
        if (!st.Next())
            return true;
        number = IntOr0(st.Value(0));
        it = IntOr0(st.Value(1));
    }
    errorText = UsedLineText(query, side.objectType, docEntry, it, number);
    return false;
    return true;
}

// The balance after a line's amount is applied (sign 1) or given back
// (-1); false when the side's limits refuse it.
bool Move(const Side& side, const Line& line, Bill& bill, int sign, int digits)
{
    // An item kept the other way round than its kind is read (a
    // credit-type opening payable) takes the negated amount.
    const bool flipped = line.kind->direction * bill.direction < 0;
    const Decimal amountFC = flipped ? -line.amountFC : line.amountFC;
    const Decimal local = (amountFC * bill.rate).Round(digits);
    if (sign > 0) {
        const Decimal before = bill.balanceFC;
        bill.balanceFC -= amountFC;
        if (side.towardZero) {
            // Toward 0, never past it: the new balance lies between 0 and
            // the old one.
            const Decimal& after = bill.balanceFC;
            const bool between = before.Sign() >= 0 ? (after.Sign() >= 0 && after <= before)
                                                     : (after.Sign() <= 0 && after >= before);
            if (!between)
                return false;
        } else if (line.kind->limited && bill.balanceFC.Sign() < 0) {
            return false;
        }
        bill.balance = bill.balanceFC.IsZero() ? Decimal() : bill.balance - local;
    } else {
        bill.balanceFC += amountFC;
        bill.balance = bill.balanceFC == bill.totalFC ? bill.total : bill.balance + local;
    }
    return true;
}

// Applies (sign 1) or gives back (sign -1) the document's lines; false with
// errorText set when a line refuses.
bool Apply(GatewayQuery& query, const Side& side, int docEntry, int sign, QString& errorText)
{
    if (sign < 0 && side.keepsOpenMoney && !side.items && !OpenMoneyUntouched(query, side, docEntry, errorText))
        return false;
    if (sign > 0 && side.unbalancedText) {
        Decimal debit, credit;
        Statement st = query.OpenStatement(Tables(side, QStringLiteral("SELECT ItDebit, ItCredit FROM {L} WHERE DocEntry = ?")),
                                           {Variant(docEntry)});
        while (st.Next()) {
            debit += Decimal::FromVariant(st.Value(0));
            credit += Decimal::FromVariant(st.Value(1));
        }
        if (debit != credit) {
            errorText = QString::fromUtf8(side.unbalancedText);
            return false;
        }
    }
    std::vector<Line> lines;
    {
        Statement st = query.OpenStatement(
            Tables(side, QStringLiteral("SELECT ItNum, ItCase, BaseType, BaseEntry, ItDocTotalFC, DiscSumFC, BaseIt FROM {L} "
                                        "WHERE DocEntry = ? AND BaseEntry > 0 ORDER BY DocIt")),
            {Variant(docEntry)});
        while (st.Next()) {
            const int itCase = IntOr0(st.Value(1));
            const BillKind* kind = KindOf(side, IntOr0(st.Value(2)));
            // Header-kept sides measure an advance kind elsewhere; an
            // open-item side recounts the kind's item below.
            if (!kind || (kind->advance && !side.items) || (itCase == side.advanceCase && !kind->advance))
                continue;
            Line line;
            line.itNum = IntOr0(st.Value(0));
            line.kind = kind;
            line.baseEntry = st.Value(3).ToInt();
            line.baseIt = IntOr0(st.Value(6));
            line.amountFC = Decimal::FromVariant(st.Value(4)) + Decimal::FromVariant(st.Value(5));
            line.table = kind->header;
            line.key = line.baseEntry;
            line.keyIt = kind->keep == Keep::Line ? line.baseIt : 0;
            lines.push_back(line);
        }
    }
    if (!lines.empty())
        FindItems(query, lines);

    // Lock every bill before reading any, in one order for all sessions:
    // per table, in key order, a chunk at a time. PostgreSQL locks the
    // chunk's rows as it reads them (FOR UPDATE after the key order), so
    // no row gets a new version before it changes. SQLite holds the one
    // write lock of the whole file since the header's SettleTag was
    // written above: nobody else can change a bill before the commit, and
    // the chunk is read plainly. The chunk statements name integer keys
    // and computed numbers only, so they are the same SQL on both
    // backends and go to the connection unrewritten.
    platform::sql::Connection& connection = query.GetConnection();
    const bool rowLocks = connection.BackendKind() == platform::sql::Backend::PostgreSQL;
    std::map<BillKey, Bill, BillKeyLess> bills;
    for (const Line& line : lines) {
        if (line.key <= 0)
            continue;
        Bill bill;
        bill.keep = line.kind->keep;
        bill.key = line.key;
        bill.keyIt = line.keyIt;
        bills.emplace(BillKey{line.table, line.key, line.keyIt}, bill);
    }
    ForEachChunk(bills, [&](const char* header, const std::vector<Bill*>& chunk) {
        const QString table = QLatin1String(header);
        const Keep keep = chunk.front()->keep;
        const KeptColumns& c = ColumnsOf(keep);
        QString sql = QStringLiteral("SELECT %2, %3, %4, %5, %6, %7, %8, %9 FROM %1 WHERE %10")
                          .arg(table, QLatin1String(c.key), c.keyIt ? QLatin1String(c.keyIt) : QLatin1String("0"),
                               QLatin1String(c.total), QLatin1String(c.totalFC), QLatin1String(c.balance),
                               QLatin1String(c.balanceFC), QLatin1String(c.rate),
                               DirectionColumn(table, keep))
                          .arg(ChunkCondition(chunk));
        if (rowLocks)
            sql += c.keyIt ? QStringLiteral(" ORDER BY %1, %2 FOR UPDATE").arg(QLatin1String(c.key), QLatin1String(c.keyIt))
                           : QStringLiteral(" ORDER BY %1 FOR UPDATE").arg(QLatin1String(c.key));
        Statement st = connection.Query(sql);
        while (st.Next()) {
            const auto found = bills.find(BillKey{header, st.Value(0).ToInt(), IntOr0(st.Value(1))});
            if (found == bills.end())
                continue;
            Bill& bill = found->second;
            bill.total = Decimal::FromVariant(st.Value(2));
            bill.totalFC = Decimal::FromVariant(st.Value(3));
            bill.balance = Decimal::FromVariant(st.Value(4));
            bill.balanceFC = Decimal::FromVariant(st.Value(5));
            bill.rate = st.Value(6).IsEmpty() ? Decimal::FromInteger(1) : Decimal::FromVariant(st.Value(6));
            bill.direction = IntOr0(st.Value(7));
            bill.exists = true;
        }
    });

    const int digits = LocalDigits(query);
    for (const Line& line : lines) {
        const auto found = bills.find(BillKey{line.table, line.key, line.keyIt});
        if (found == bills.end() || !found->second.exists) {
            errorText = QStringLiteral("第%1行的基础凭证已不存在，不能结算。").arg(line.itNum);
            return false;
        }
        Bill& bill = found->second;
        if (line.amountFC.IsZero() || line.kind->advance)
            continue;
        // A payment or refund settles an opening item of its own side only:
        // a credit-type opening payable is the refund's, a debit-type one
        // the payment's (the write-offs settle either, turned round).
        if (!side.towardZero && line.kind->direction != 0 && line.kind->direction * bill.direction < 0) {
            errorText = QStringLiteral("第%1行基础凭证的借贷方向与本单据不符。").arg(line.itNum);
            return false;
        }
        if (!Move(side, line, bill, sign, digits)) {
            errorText = QString::fromUtf8(side.overBalanceText).arg(line.itNum);
            return false;
        }
        bill.changed = true;
    }
    RecountAdvanceItems(query, side, lines, bills, digits);

    // The new balances, one UPDATE per chunk of changed bills.
    std::map<BillKey, Bill*, BillKeyLess> changed;
    for (auto& [key, bill] : bills)
        if (bill.changed)
            changed.emplace(key, &bill);
    // The balances are exact decimals written as numeric literals (never
    // through a double); the CAST keeps the CASE numeric on both backends.
    ForEachChunk(changed, [&](const char* header, const std::vector<Bill*>& chunk) {
        const KeptColumns& c = ColumnsOf(chunk.front()->keep);
        QString balance, balanceFC;
        for (const Bill* bill : chunk) {
            const QString when = QStringLiteral(" WHEN %1 THEN ").arg(KeyCondition(*bill));
            balance += when + bill->balance.ToString();
            balanceFC += when + bill->balanceFC.ToString();
        }
        connection.Execute(QStringLiteral("UPDATE %1 SET %2 = CAST(CASE%3 END AS numeric(19,6)), "
                                          "%4 = CAST(CASE%5 END AS numeric(19,6)) WHERE %6")
                               .arg(QLatin1String(header), QLatin1String(c.balance), balance, QLatin1String(c.balanceFC),
                                    balanceFC, ChunkCondition(chunk)));
    });
    if (!side.keepsOpenMoney) {
        // A write-off keeps no open money: its applied lines are closed
        // ("C"), taken back they are draft lines ("0") again.
        query.ExecuteStatement(Tables(side, sign > 0 ? QStringLiteral("UPDATE {L} SET ItStatus = 'C' WHERE DocEntry = ?")
                                                     : QStringLiteral("UPDATE {L} SET ItStatus = '0' WHERE DocEntry = ?")),
                               {Variant(docEntry)});
        return true;
    }

    // Advance money and money without a bill stays open on the line.
    QStringList advanceTypes;
    for (const BillKind& k : side.bills)
        if (k.advance)
            advanceTypes.append(QString::number(k.objectType));
    const QString advanceBill = advanceTypes.isEmpty() ? QString()
                                                       : QStringLiteral(" OR BaseType IN (%1)").arg(advanceTypes.join(u','));
    const QString openMoney = QStringLiteral("(ItCase = %1 OR COALESCE(BaseEntry, 0) = 0%2) AND ItCase < 20")
                                  .arg(side.advanceCase)
                                  .arg(advanceBill);
    // An applied line is "N" (its money open) or "C" (closed: settled in
    // full); a line taken back is a draft line ("0") again.
    if (sign > 0)
        query.ExecuteStatement(
            Tables(side, QStringLiteral("UPDATE {L} SET ItBalance = CASE WHEN %1 THEN ItTotal ELSE ItBalance END, "
                                        "ItBalanceFC = CASE WHEN %1 THEN ItTotalFC ELSE ItBalanceFC END, "
                                        "ItStatus = CASE WHEN %1 THEN 'N' ELSE 'C' END WHERE DocEntry = ?"))
                .arg(openMoney),
            {Variant(docEntry)});
    else
        query.ExecuteStatement(
            Tables(side, QStringLiteral("UPDATE {L} SET ItBalance = NULL, ItBalanceFC = NULL, ItStatus = '0' WHERE DocEntry = ?")),
            {Variant(docEntry)});
    // The header's "未销余额": the money its lines leave open.
    query.ExecuteStatement(
        Tables(side, sign > 0 ? QStringLiteral("UPDATE {H} SET DocBalanceFC = COALESCE((SELECT SUM(L.ItBalanceFC) FROM {L} L "
                                               "WHERE L.DocEntry = {H}.DocEntry), 0) WHERE DocEntry = ?")
                              : QStringLiteral("UPDATE {H} SET DocBalanceFC = NULL WHERE DocEntry = ?")),
        {Variant(docEntry)});
    if (side.items && side.openMoneyDirection != 0) {
        QString qualified = openMoney;
        for (const char* column : {"ItCase", "BaseEntry", "BaseType"})
            qualified.replace(QLatin1String(column), QStringLiteral("L.") + QLatin1String(column));
        return OpenMoneyItems(query, side, docEntry, sign, qualified, errorText);
    }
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
                            {8113, "T0811300", true, false, Keep::Header, 1},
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
                           {{8107, "T0810700", true, false}, {8113, "T0811300", true, false, Keep::Header, -1}},
                           12,
                           "第%1行本次退款金额不能大于基础凭证结欠金额！"};
    return side;
}

const Side& Payable()
{
    static const Side side{2202,
                           "T0220200",
                           "T0220220",
                           {{3303, "T0228200", true, false, Keep::Item},
                            {3313, "T0228200", true, false, Keep::Item, 1},
                            {2209, "T0228200", true, false, Keep::Item},
                            {3301, "T0228200", false, true, Keep::Item}},
                           12,
                           "第%1行本次付款金额不能大于基础凭证结欠金额！",
                           "T0228200",
                           -1};
    return side;
}

const Side& PayableRefund()
{
    static const Side side{2203,
                           "T0220300",
                           "T0220320",
                           {{3307, "T0228200", true, false, Keep::Item},
                            {3313, "T0228200", true, false, Keep::Item, -1},
                            {2209, "T0228200", true, false, Keep::Item}},
                           12,
                           "第%1行本次付款金额不能大于基础凭证结欠金额！",
                           "T0228200",
                           1};
    return side;
}

namespace {

// The kinds both write-offs settle: each in the sign its source view and
// the line rules read it with, so the settled amount ItDocTotalFC lowers
// the stored balance.
const std::vector<BillKind>& WriteOffKinds()
{
    static const std::vector<BillKind> kinds{{8103, "T0810300", true, false},
                                             {8113, "T0811300", true, false, Keep::Header, 1},
                                             {8107, "T0810700", true, false},
                                             {2302, "T0230220", true, false, Keep::Line},
                                             {2303, "T0230320", true, false, Keep::Line},
                                             {3303, "T0228200", true, false, Keep::Item, 1},
                                             {3313, "T0228200", true, false, Keep::Item, 1},
                                             {3307, "T0228200", true, false, Keep::Item, -1},
                                             {2202, "T0228200", true, false, Keep::Item, -1},
                                             {2203, "T0228200", true, false, Keep::Item, 1}};
    return kinds;
}

} // namespace

const Side& ReceivableWriteOff()
{
    static const Side side{2309,
                           "T0230900",
                           "T0230920",
                           WriteOffKinds(),
                           0,
                           "第%1行本次冲销金额不能大于基础凭证结欠金额！",
                           nullptr,
                           0,
                           false,
                           true,
                           "选择应收冲销凭证的借贷金额必须相等。"};
    return side;
}

const Side& PayableWriteOff()
{
    static const Side side{2209,
                           "T0220900",
                           "T0220920",
                           WriteOffKinds(),
                           0,
                           "第%1行本次冲销金额不能大于基础凭证结欠金额！",
                           nullptr,
                           0,
                           false,
                           true,
                           "选择应付冲销凭证的借贷金额必须相等。"};
    return side;
}

Decimal SupplierBalance(platform::sql::Connection& connection, int supplierID)
{
    Statement st = connection.Query(QStringLiteral("SELECT SUM(Direction * DocBalance) FROM T0228200 WHERE SupplierID = ? "
                                                   "AND DocStatus = 'AC'"),
                                    {Variant(supplierID)});
    return st.Next() ? Decimal::FromVariant(st.Value(0)) : Decimal();
}

const std::vector<const Side*>& Sides()
{
    static const std::vector<const Side*> sides{&Receivable(), &Refund(), &Payable(), &PayableRefund(),
                                                &ReceivableWriteOff(), &PayableWriteOff()};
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
