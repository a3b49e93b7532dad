#include "ledger/GLDetailedBatches.h"

#include "ledger/RecordFields.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/ColumnValues.h"
#include "platform/data/RowReader.h"
#include "platform/data/Field.h"
#include "platform/sql/Collation.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <utility>

namespace GLDetailedBatches {

namespace {

const QLatin1String kTemplate("ledgerbooks/GLD_cmInitSQL.sql");
const QLatin1String kRangeTemplate("ledgerbooks/GLD_cmInitRange.sql");

using ledger::Flag;
using ledger::Number;
using ledger::Text;

} // namespace

bool IsRealCurrency(const QString& currCode)
{
    return !currCode.isEmpty() && currCode != QLatin1String("ALLCUR") && currCode != QLatin1String("ALLCUR_A");
}

BookBatch::Params OpeningParams(const platform::ClientDataSet& where, bool dueTag)
{
    const QString curr = Text(where, "CurrCode");
    const bool one = IsRealCurrency(curr);
    const QString quoted = BookBatch::SqlText(curr);
    return {
        {QStringLiteral("@PeriodID"), QString::number(Number(where, "BeginPeriodID"))},
        {QStringLiteral("@CurrCode"), one ? QStringLiteral(" AND TB.CurrCode = '%1'").arg(quoted) : QString()},
        {QStringLiteral("@ItCur"), one ? QStringLiteral(" AND TB.ItCur = '%1'").arg(quoted) : QString()},
        {QStringLiteral("@LevelCode"),
         QStringLiteral("TA.LevelCode Like '%1%'").arg(BookBatch::SqlText(Text(where, "BeginLevelCode")))},
        {QStringLiteral("@DueWhere"), dueTag ? QString() : QStringLiteral(" AND TD.DueTag = 1")},
    };
}

BookBatch::Params RangeOpeningParams(const platform::ClientDataSet& where, bool dueTag, const QList<int>& acctIDs)
{
    BookBatch::Params params = OpeningParams(where, dueTag);
    QStringList ids;
    ids.reserve(acctIDs.size());
    for (int id : acctIDs)
        ids << QString::number(id);
    params.erase(std::remove_if(params.begin(), params.end(),
                                [](const auto& p) { return p.first == QLatin1String("@LevelCode"); }),
                 params.end());
    params.push_back({QStringLiteral("@AcctIDs"), ids.join(u',')});
    return params;
}

QString FilterWhere(const platform::ClientDataSet& where)
{
    QString w = QStringLiteral("PeriodID >= %1 AND PeriodID <= %2")
                    .arg(Number(where, "BeginPeriodID"))
                    .arg(Number(where, "EndPeriodID"));
    const QString type = QString::number(Number(where, "BeginAcctType"));
    const QString level = BookBatch::SqlText(Text(where, "BeginLevelCode"));
    // The range says nothing the LIKE does not (the strings that start with
    // the level code lie between it and it followed by U+FFFF, which the
    // text collation sorts after every other character), but an index
    // serves it: the plan starts from the subtree's accounts and their lines
    // instead of from every line of the period range.
    const bool offs = Flag(where, "IsOffsetting");
    w += QStringLiteral(" AND %1 = %2 AND %3 >= '%4' AND %3 < '%4%5' AND %3 Like '%4%'")
             .arg(offs ? QStringLiteral("OffsAcctType") : QStringLiteral("AcctType"), type,
                  offs ? QStringLiteral("OffsLevelCode") : QStringLiteral("AcctLevelCode"), level, QString(QChar(0xFFFF)));
    const QString curr = Text(where, "CurrCode");
    if (IsRealCurrency(curr))
        w += QStringLiteral(" AND ItCur = '%1'").arg(BookBatch::SqlText(curr));
    if (!Flag(where, "DueTag"))
        w += QStringLiteral(" AND DueTag = 1");
    return w;
}

QString RangeFilterWhere(const platform::ClientDataSet& where, const QList<Subtree>& subtrees)
{
    QString w = QStringLiteral("PeriodID >= %1 AND PeriodID <= %2")
                    .arg(Number(where, "BeginPeriodID"))
                    .arg(Number(where, "EndPeriodID"));
    const QString end(QChar(0xFFFF));
    QList<int> types;
    QString low, high;
    for (const Subtree& s : subtrees) {
        if (!types.contains(s.acctType))
            types.append(s.acctType);
        if (low.isNull() || platform::sql::CompareText(s.levelCode, low) < 0)
            low = s.levelCode;
        if (high.isNull() || platform::sql::CompareText(s.levelCode + end, high) > 0)
            high = s.levelCode + end;
    }
    std::sort(types.begin(), types.end());
    QStringList typeTexts;
    for (int t : types)
        typeTexts << QString::number(t);
    const bool offs = Flag(where, "IsOffsetting");
    const QString typeColumn = offs ? QStringLiteral("OffsAcctType") : QStringLiteral("AcctType");
    const QString levelColumn = offs ? QStringLiteral("OffsLevelCode") : QStringLiteral("AcctLevelCode");
    w += types.size() == 1 ? QStringLiteral(" AND %1 = %2").arg(typeColumn, typeTexts.first())
                           : QStringLiteral(" AND %1 IN (%2)").arg(typeColumn, typeTexts.join(u','));
    w += QStringLiteral(" AND %1 >= '%2' AND %1 < '%3'")
             .arg(levelColumn, BookBatch::SqlText(low), BookBatch::SqlText(high));
    const QString curr = Text(where, "CurrCode");
    if (IsRealCurrency(curr))
        w += QStringLiteral(" AND ItCur = '%1'").arg(BookBatch::SqlText(curr));
    if (!Flag(where, "DueTag"))
        w += QStringLiteral(" AND DueTag = 1");
    return w;
}

namespace {

// The subtrees holding an account of a type and level code: its code LIKE
// the subtree's code followed by '%' (the single ledger's condition, under
// the text collation). Candidates come from the code's prefixes of the
// subtrees' code lengths: looked up as written first, else under the
// collation (a code differing only in case or width), each confirmed by
// the LIKE.
class SubtreeFinder {
public:
    explicit SubtreeFinder(const QList<Subtree>& subtrees)
    {
        for (int i = 0; i < subtrees.size(); ++i) {
            const Subtree& t = subtrees[i];
            m_exact[{t.acctType, t.levelCode}].append(i);
            m_collated[t.acctType][t.levelCode].append(i);
            if (!m_lengths.contains(t.levelCode.size()))
                m_lengths.append(t.levelCode.size());
            m_patterns.append(t.levelCode + u'%');
        }
    }

    QList<int> Of(int type, const QString& code) const
    {
        QList<int> in;
        for (int length : m_lengths) {
            if (length > code.size())
                continue;
            const QString prefix = code.left(length);
            const QList<int>* found = nullptr;
            if (const auto e = m_exact.constFind({type, prefix}); e != m_exact.constEnd()) {
                found = &*e;
            } else if (const auto c = m_collated.constFind(type); c != m_collated.constEnd()) {
                if (const auto m = c->find(prefix); m != c->end())
                    found = &m->second;
            }
            if (!found)
                continue;
            for (int i : *found)
                if (platform::sql::MatchLike(code, m_patterns[i]))
                    in.append(i);
        }
        return in;
    }

private:
    struct Less {
        bool operator()(const QString& a, const QString& b) const { return platform::sql::CompareText(a, b) < 0; }
    };
    QHash<QPair<int, QString>, QList<int>> m_exact;
    QHash<int, std::map<QString, QList<int>, Less>> m_collated;
    QList<int> m_lengths;
    QList<QString> m_patterns;
};

} // namespace

QList<QList<int>> SplitBySubtree(const QList<Subtree>& subtrees, const QList<int>& rowTypes,
                                 const QList<QString>& rowLevelCodes)
{
    const SubtreeFinder finder(subtrees);
    // The subtrees of one account's type and code, found once: the rows of
    // an account (most of them) take its list as it stands.
    QHash<QPair<int, QString>, QList<int>> known;
    QList<QList<int>> out(subtrees.size());
    const int n = std::min(rowTypes.size(), rowLevelCodes.size());
    for (int r = 0; r < n; ++r) {
        const QPair<int, QString> key{rowTypes[r], rowLevelCodes[r]};
        auto k = known.constFind(key);
        if (k == known.constEnd())
            k = known.insert(key, finder.Of(key.first, key.second));
        for (int i : *k)
            out[i].append(r);
    }
    return out;
}

QList<QList<int>> SplitRowsBySubtree(const QList<Subtree>& subtrees, platform::ClientDataSet& rows,
                                     const platform::Field* type, const platform::Field* level,
                                     const std::vector<int>& order)
{
    const SubtreeFinder finder(subtrees);
    QList<QList<int>> out(subtrees.size());
    if (!rows.Active())
        return out;
    // Each row's type and code read in place (the code as a view of the
    // row's text): a few thousand accounts' (type, code) pairs are looked
    // up once each, the rows only hash their views. A code of a column
    // that is no text is read as its value's text, as SplitBySubtree's
    // callers give it.
    const platform::RowReader reader(rows);
    const int n = reader.RowCount();
    const int iType = type ? type->Index() : -1;
    const int iLevel = level ? level->Index() : -1;
    const bool textCodes = iLevel >= 0 && reader.IsText(iLevel);
    QHash<QPair<int, QStringView>, QList<int>> known;
    std::deque<QString> keptCodes;   // codes not read as views, the keys' texts
    for (const int r : order) {
        if (r < 0 || r >= n)
            continue;
        const platform::RowReader::Row row = reader.At(r);
        int t = 0;
        if (iType >= 0) {
            const platform::Variant v = row.Value(iType);
            t = v.IsEmpty() ? 0 : v.ToInt();
        }
        QString valueCode;
        QStringView code;
        if (textCodes) {
            code = row.Text(iLevel);
        } else if (iLevel >= 0) {
            valueCode = row.Value(iLevel).ToString();
            code = valueCode;
        }
        auto k = known.constFind({t, code});
        if (k == known.constEnd()) {
            if (!textCodes && iLevel >= 0) {
                keptCodes.push_back(valueCode);
                code = keptCodes.back();
            }
            k = known.insert({t, code}, finder.Of(t, code.toString()));
        }
        for (int i : *k)
            out[i].append(r);
    }
    return out;
}

QString OrderText()
{
    return QStringLiteral("PeriodID, DocDate, DocSNum, DocIndex");
}

std::vector<int> OrderRows(platform::ClientDataSet& rows)
{
    // Each row's keys side by side: whole numbers and dates as 64-bit keys
    // with null below every value, texts as views, null first, equal texts
    // (the usual case: one voucher's lines) without the collation's compare.
    struct Keys {
        std::int64_t period, date, index, entry, it;
        QStringView sNum, rowID;
        int row;
    };
    static constexpr std::int64_t kNull = std::numeric_limits<std::int64_t>::min();
    // Row by row: each row's block is visited once for its seven keys.
    const platform::RowReader reader(rows);
    const int n = reader.RowCount();
    auto column = [&rows](const char* name) { return rows.FieldByName(QLatin1String(name)).Index(); };
    const int iPeriod = column("PeriodID"), iDate = column("DocDate"), iIndex = column("DocIndex"),
              iEntry = column("DocEntry"), iIt = column("DocIt"), iSNum = column("DocSNum"), iRowID = column("RowID");
    auto number = [](const platform::RowReader::Row& row, int col) -> std::int64_t {
        const platform::Variant v = row.Value(col);
        return v.IsEmpty() ? kNull
               : v.Type() == platform::VariantType::DateTime ? v.ToDateTime().MSecs()
                                                             : v.ToInt64();
    };
    std::vector<Keys> keys(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        Keys& k = keys[size_t(r)];
        const platform::RowReader::Row row = reader.At(r);
        k.period = number(row, iPeriod);
        k.date = number(row, iDate);
        k.index = number(row, iIndex);
        k.entry = number(row, iEntry);
        k.it = number(row, iIt);
        k.sNum = row.Text(iSNum);
        k.rowID = row.Text(iRowID);
    }
    auto compareText = [](QStringView a, QStringView b) {
        if (a.isNull() || b.isNull())
            return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
        return a == b ? 0 : platform::sql::CompareText(a, b);
    };
    // The keys themselves are sorted (a compare reads two entries next to
    // those it read before, not two rows anywhere in the table).
    for (int r = 0; r < n; ++r)
        keys[size_t(r)].row = r;
    std::sort(keys.begin(), keys.end(), [&](const Keys& x, const Keys& y) {
        if (x.period != y.period)
            return x.period < y.period;
        if (x.date != y.date)
            return x.date < y.date;
        if (const int c = compareText(x.sNum, y.sNum); c != 0)
            return c < 0;
        if (x.index != y.index)
            return x.index < y.index;
        if (x.entry != y.entry)
            return x.entry < y.entry;
        if (x.it != y.it)
            return x.it < y.it;
        if (const int c = compareText(x.rowID, y.rowID); c != 0)
            return c < 0;
        return x.row < y.row;
    });
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k)
        order[size_t(k)] = keys[size_t(k)].row;
    return order;
}

QString InitSQLText()
{
    return BookBatch::Template(kTemplate);
}

QString DropOpeningText()
{
    return QStringLiteral("IF object_id('tempdb..#TAcctCBalance') IS NOT NULL DROP TABLE #TAcctCBalance");
}

namespace {

// Runs text (Check::Raise), reads initBalance in order and adds every row's
// figures to the Opening target(row) names (nullptr: none); the table is
// dropped in every case, and a failing drop does not hide the failure that
// came first.
void RunAndRead(BookBatch::BatchRunner& runner, platform::ClientDataSet& initBalance, const QString& text,
                const BookBatch::Params& params, const QString& order,
                const std::function<Opening*(const platform::ClientDataSet&)>& target)
{
    struct Drop {
        BookBatch::BatchRunner& runner;
        ~Drop()
        {
            try {
                runner.Run(DropOpeningText(), {}, BookBatch::BatchRunner::Check::Ignore);
            } catch (...) {
            }
        }
    } drop{runner};
    runner.Run(text, params, BookBatch::BatchRunner::Check::Raise);

    initBalance.Close();
    initBalance.SetCommandText(QStringLiteral("WHERE 1=1 ORDER BY ") + order);
    initBalance.Open();
    const platform::Field& type = initBalance.FieldByName(QStringLiteral("DataType"));
    const platform::Field& value = initBalance.FieldByName(QStringLiteral("Value"));
    const platform::Field& valueFC = initBalance.FieldByName(QStringLiteral("ValueFC"));
    const platform::Field& qty = initBalance.FieldByName(QStringLiteral("Qty"));
    for (initBalance.First(); !initBalance.Eof(); initBalance.Next()) {
        Opening* o = target(initBalance);
        if (!o)
            continue;
        o->found = true;
        const Decimal v = Decimal::FromVariant(value.Value());
        const Decimal f = Decimal::FromVariant(valueFC.Value());
        const Decimal q = Decimal::FromVariant(qty.Value());
        switch (type.AsInteger()) {
        case 0:
            o->value = v, o->valueFC = f, o->qty = q;
            break;
        case 3:
            o->yearDebit = v, o->yearDebitFC = f, o->yearDebitQty = q;
            break;
        case 4:
            o->yearCredit = v, o->yearCreditFC = f, o->yearCreditQty = q;
            break;
        default:
            break;
        }
    }
    initBalance.Close();
}

} // namespace

Opening FetchOpening(BookBatch::BatchRunner& runner, platform::ClientDataSet& initBalance,
                     const BookBatch::Params& params)
{
    Opening o;
    RunAndRead(runner, initBalance, InitSQLText(), params, QStringLiteral("DataType"),
               [&o](const platform::ClientDataSet&) { return &o; });
    return o;
}

Opening FetchFilledOpening(BookBatch::BatchRunner& runner, platform::ClientDataSet& initBalance, const QString& text)
{
    Opening o;
    RunAndRead(runner, initBalance, text, {}, QStringLiteral("DataType"),
               [&o](const platform::ClientDataSet&) { return &o; });
    return o;
}

namespace {

// GLD_cmInitRange.sql's pairs (L: AcctID, SubID) of a listed account and
// an account of its subtree, a derived table that both its reads (the
// balance rows and the vouchers) join.
const QString kAcctPairs = QStringLiteral(
    "(SELECT DISTINCT L.AcctID, TA.AcctID AS SubID\n"
    "       FROM (SELECT DISTINCT LEN(LevelCode) AS N FROM T0102010 WHERE AcctID IN (@AcctIDs)) D\n"
    "            JOIN T0102010 TA ON LEN(TA.LevelCode) >= D.N\n"
    "            JOIN T0102010 L ON L.LevelCode = SUBSTRING(TA.LevelCode, 1, D.N)\n"
    "       WHERE L.AcctID IN (@AcctIDs))");

// Its rows 3 (debit, side D) and 4 (credit, C) per listed account: the
// year's movement, from the vouchers alone (Y) when the year starts after
// the balance rows' period, else the balance rows' year part (BY) plus the
// vouchers after them (O); as base amount, line-currency amount and
// quantity.
QString YearRows()
{
    QString s;
    for (const auto& [dataType, side] : {std::pair{3, "D"}, std::pair{4, "C"}}) {
        s += QStringLiteral("UNION ALL\nSELECT %1, CAST(L.AcctID AS nvarchar(32)), NULL").arg(dataType);
        for (const char* part : {"", "F", "Q"})
            s += QStringLiteral(",\n       ROUND(CASE WHEN @YearPeriodID > @NowPeriodID THEN ISNULL(M.Y%1%2, 0) "
                                "ELSE ISNULL(B.BY%1%2, 0) + ISNULL(M.O%1%2, 0) END, 6)")
                     .arg(QLatin1String(side), QLatin1String(part));
        s += QStringLiteral("\nFROM T0102010 L\n"
                            "     LEFT JOIN #TGLDRangeBalance B ON B.AcctID = L.AcctID\n"
                            "     LEFT JOIN #TGLDRangeMoves M ON M.AcctID = L.AcctID\n"
                            "WHERE L.AcctID IN (@AcctIDs)\n");
    }
    return s;
}

} // namespace

QString InitRangeSQLText()
{
    return BookBatch::Fill(BookBatch::Template(kRangeTemplate),
                           {{QStringLiteral("@AcctPairs"), kAcctPairs}, {QStringLiteral("@YearRows"), YearRows()}});
}

QHash<int, Opening> FetchOpenings(BookBatch::BatchRunner& runner, platform::ClientDataSet& initBalance,
                                  const BookBatch::Params& params)
{
    QHash<int, Opening> out;
    RunAndRead(runner, initBalance, InitRangeSQLText(), params, QStringLiteral("ItemDesc, DataType"),
               [&out](const platform::ClientDataSet& ds) -> Opening* {
                   bool ok = false;
                   const int id = ds.FieldByName(QStringLiteral("ItemDesc")).AsString().toInt(&ok);
                   return ok ? &out[id] : nullptr;
               });
    return out;
}

} // namespace GLDetailedBatches
