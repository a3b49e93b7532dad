/*
 * Converts quantities and prices between units of measure by expressing each unit as a Factor
 * against the item's base unit and dividing the two. FromRows does the lookup over the item's rows
 * in T0100046, falling back to the standard rows of the unit's dimension. It is reached two ways:
 * the routines P0000003 and P0000004 read the item's rows per unit through the free BaseUnitsPer,
 * while BillUnits goes through ItemFactors, which reads the rows of a bill's items once and
 * remembers the factors found. A unit that cannot be converted raises a DataError, which
 * BillUnits::TryConvert turns into an empty result.
 */
#include "server/routines/UnitConversion.h"

#include "platform/core/Errors.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/SqlRewriter.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

using platform::Decimal;
using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::RoutineParam;
using platform::sql::RoutineParams;
using platform::sql::RoutineResult;
using platform::sql::Statement;

namespace UnitConversion {

namespace {

// A code without its trailing blanks.
QStringView Cut(const QString& code)
{
    QStringView v(code);
    // Blanks at the front stay and count as part of the code.
    while (!v.isEmpty() && v.back() == u' ')
        v.chop(1);
    return v;
}

QString Text(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? QString() : v.ToString();
}

using Row = ConversionRow;

Decimal NumberAt(const Statement& st, int column)
{
    return Decimal::FromVariant(st.Value(column));
}

QString TextAt(const Statement& st, int column)
{
    const Variant v = st.Value(column);
    return v.IsEmpty() ? QString() : v.ToString();
}

// A row of the columns UMCode, UMCase, BaseUM, Mole, Denom, Gene from
// column `first` on.
Row RowAt(const Statement& st, int first)
{
    Row row{TextAt(st, first), TextAt(st, first + 1), TextAt(st, first + 2), {}};
    const Decimal gene = NumberAt(st, first + 5);
    // A positive Gene wins over Mole and Denom. Gene 12 gives 12 base units per 1 unit; without
    // it, Mole 3 and Denom 2 give 2 base units per 3 units.
    if (gene.Sign() > 0) {
        row.factor = {gene, Decimal::FromInteger(1)};
    } else {
        const Decimal mole = NumberAt(st, first + 3);
        const Decimal denom = NumberAt(st, first + 4);
        // A row with no usable numbers gets a zero factor instead of an error, so it matters only
        // when a lookup picks it.
        row.factor = mole.Sign() > 0 && denom.Sign() > 0 ? Factor{denom, mole} : Factor{Decimal(), Decimal()};
    }
    return row;
}

std::vector<Row> Rows(GatewayQuery& query, const QString& condition, const QList<Variant>& values)
{
    std::vector<Row> rows;
    // The condition is joined into the statement text, with its values bound. The ALTID order
    // decides which row counts when several match, since the lookups take the first.
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT UMCode, UMCase, BaseUM, Mole, Denom, Gene FROM T0100046 WHERE ") + condition
            + QStringLiteral(" ORDER BY ALTID"),
        values);
    while (st.Next())
        rows.push_back(RowAt(st, 0));
    return rows;
}

using RowSpan = std::span<const Row>;

const Row* Find(RowSpan rows, const QString& code)
{
    for (const Row& r : rows)
        if (SameUnit(r.umCode, code))
            return &r;
    return nullptr;
}

[[noreturn]] void NoConversion(int partID, const QString& unitCode)
{
    throw platform::DataError(QStringLiteral("存货［%1］没有计量单位“%2”的换算关系。").arg(partID).arg(unitCode));
}

// Checked where a factor is picked, because ConvertQty and ConvertPrice divide by parts of it.
const Factor& Usable(const Factor& factor, int partID, const QString& unitCode)
{
    if (!factor.Usable())
        NoConversion(partID, unitCode);
    return factor;
}

// Factor of a unit against the standard unit of its dimension.
Factor StandardFactor(GatewayQuery& query, const std::vector<Row>& standardRows, const QString& dimension,
                      int partID, const QString& unitCode)
{
    // The unit's own row comes first, even if another row names the unit as its base.
    if (const Row* r = Find(standardRows, unitCode))
        return Usable(r->factor, partID, unitCode);
    // The standard unit needs no row of its own.
    for (const Row& r : standardRows)
        if (SameUnit(r.baseUM, unitCode))
            return {};
    // Reached when no standard row mentions the unit, for instance when the dimension has no rows
    // at all; the unit master then has to mark it as the fixed one of this dimension.
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT UMCode FROM T0100045 WHERE UMCode = ? AND UMCase = ? AND FixTag = 1"),
        {Variant(unitCode), Variant(dimension)});
    if (st.Next())
        return {};
    NoConversion(partID, unitCode);
}

void CheckCode(const QString& code)
{
    if (code.size() > MaxUnitCodeLength)
        throw platform::SqlError(
            QStringLiteral("计量单位代码“%1”超过 %2 个字符。").arg(code).arg(MaxUnitCodeLength));
}

// Factors of both units; nullopt when the two codes are one unit.
std::optional<std::pair<Factor, Factor>> Factors(GatewayQuery& query, int partID, const QString& fromUnit,
                                                 const QString& toUnit)
{
    // Both lengths are checked before the comparison, so an overlong code is refused even when the
    // two codes are equal.
    CheckCode(fromUnit);
    CheckCode(toUnit);
    // One unit needs no conversion rows, so this succeeds for an item that has none.
    if (SameUnit(fromUnit, toUnit))
        return std::nullopt;
    return std::pair{BaseUnitsPer(query, partID, fromUnit), BaseUnitsPer(query, partID, toUnit)};
}

// A parameter by name ("@Qty", ignoring case and the "@"), else the
// position-th one without a name.
RoutineParam& Param(RoutineParams& params, const char* procedure, const char* name, int position)
{
    const QLatin1StringView wanted(name + 1);   // without the "@"
    for (RoutineParam& p : params) {
        QStringView n(p.name);
        if (n.startsWith(u'@'))
            n = n.mid(1);
        if (!n.isEmpty() && n.compare(wanted, Qt::CaseInsensitive) == 0)
            return p;
    }
    // The position counts unnamed parameters alone and skips the return value. With five unnamed
    // parameters after a Result, position 3 is the fourth of them, the quantity.
    int index = 0;
    for (RoutineParam& p : params) {
        if (!p.name.isEmpty() || p.direction == platform::ParamDirection::Result)
            continue;
        if (index++ == position)
            return p;
    }
    throw platform::SqlError(
        QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
            .arg(QLatin1StringView(procedure), QLatin1StringView(name)));
}

QString TextParam(const RoutineParam& p)
{
    return p.value.IsEmpty() ? QString() : p.value.ToString();
}

Decimal NumberParam(const RoutineParam& p)
{
    return Decimal::FromVariant(p.value);
}

RoutineResult Convert(platform::sql::Connection& connection, RoutineParams& params, const char* procedure,
                      bool withPrice)
{
    const RoutineParam& part = Param(params, procedure, "@PartID", 0);
    // An empty part becomes item 0, which fails only if the two units differ and rows are needed.
    const int partID = part.value.IsEmpty() ? 0 : part.value.ToInt();
    const QString fromUnit = TextParam(Param(params, procedure, "@SUMCode", 1));
    const QString toUnit = TextParam(Param(params, procedure, "@DUMCode", 2));
    RoutineParam& qty = Param(params, procedure, "@Qty", 3);
    RoutineParam* price = withPrice ? &Param(params, procedure, "@Price", 4) : nullptr;

    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    const auto factors = Factors(query, partID, fromUnit, toUnit);
    const Decimal q = NumberParam(qty);
    // Without factors the number is still rounded to ResultScale, so both paths return the same
    // scale.
    const Decimal newQty = factors ? ConvertQty(q, factors->first, factors->second) : q.Round(ResultScale);
    Decimal newPrice;
    if (price) {
        const Decimal p = NumberParam(*price);
        newPrice = factors ? ConvertPrice(p, factors->first, factors->second) : p.Round(ResultScale);
    }
    // Written back only after both results are computed, so a failed conversion leaves the
    // caller's parameters as they were. The results travel in the parameters; the RoutineResult
    // stays empty.
    qty.value = newQty.ToVariant();
    if (price)
        price->value = newPrice.ToVariant();
    return {};
}

// The factor of a unit from the item's conversion rows (in ALTID order).
Factor FromRows(GatewayQuery& query, RowSpan rows, int partID, const QString& unitCode)
{
    if (const Row* r = Find(rows, unitCode))
        return Usable(r->factor, partID, unitCode);
    // The item's base unit may have no row of its own; being named as BaseUM by one of the rows is
    // enough.
    for (const Row& r : rows)
        if (SameUnit(r.baseUM, unitCode))
            return {};
    if (rows.empty())
        NoConversion(partID, unitCode);

    // A unit of a dimension in which the item has a row.
    QString dimension;
    {
        // The inner block ends this statement before the standard rows are read.
        Statement st = query.OpenStatement(QStringLiteral("SELECT UMCase FROM T0100045 WHERE UMCode = ?"),
                                           {Variant(unitCode)});
        if (!st.Next())
            throw platform::DataError(QStringLiteral("计量单位“%1”不存在。").arg(unitCode));
        dimension = Text(st, "UMCase");
    }
    // Units without a dimension or of dimension "Q" convert through the item's own rows only,
    // never through standard ones.
    if (dimension.isEmpty() || SameUnit(dimension, QStringLiteral("Q")))
        NoConversion(partID, unitCode);
    const Row* itemRow = nullptr;
    for (const Row& r : rows)
        if (SameUnit(r.umCase, dimension)) {
            // The first row in ALTID order serves as the bridge between the dimension and the
            // item's base unit.
            itemRow = &r;
            break;
        }
    if (!itemRow)
        NoConversion(partID, unitCode);
    const Factor itemFactor = Usable(itemRow->factor, partID, itemRow->umCode);
    const std::vector<Row> standard = Rows(query, QStringLiteral("PartID IS NULL AND UMCase = ?"), {Variant(dimension)});
    const Factor unitStandard = StandardFactor(query, standard, dimension, partID, unitCode);
    const Factor rowStandard = StandardFactor(query, standard, dimension, partID, itemRow->umCode);
    // Example: the item's row says 1 KG = 20 base units, and the standard rows say 1 G = 0.001 KG.
    // For G this gives 0.001 / 1 * 20 = 0.02 base units.
    return unitStandard / rowStandard * itemFactor;
}

} // namespace

bool SameUnit(const QString& a, const QString& b)
{
    // Two empty or all-blank codes count as the same unit.
    return Cut(a).compare(Cut(b), Qt::CaseInsensitive) == 0;
}

Decimal ConvertQty(const Decimal& qty, const Factor& from, const Factor& to)
{
    // Multiplies everything first and divides once, so rounding happens a single time. 5 boxes of
    // 12 to a base unit of 1: 5 * 12 * 1 / (1 * 1) = 60.
    return Decimal::Divide(qty * from.units * to.per, from.per * to.units, ResultScale);
}

Decimal ConvertPrice(const Decimal& price, const Factor& from, const Factor& to)
{
    // The inverse ratio of ConvertQty, keeping quantity times price equal up to rounding: 24 per
    // box of 12 becomes 24 * 1 * 1 / (1 * 12) = 2 per base unit.
    return Decimal::Divide(price * to.units * from.per, to.per * from.units, ResultScale);
}

Factor BaseUnitsPer(GatewayQuery& query, int partID, const QString& unitCode)
{
    return FromRows(query, Rows(query, QStringLiteral("PartID = ?"), {Variant(partID)}), partID, unitCode);
}

// Reads nothing yet; Load runs at the first BaseUnitsPer. The select is placed inside an IN (...),
// so it must yield one column of PartIDs, with its placeholders filled from the values.
ItemFactors::ItemFactors(GatewayQuery& query, QString partSelect, QList<Variant> values)
    : m_query(query), m_partSelect(std::move(partSelect)), m_values(std::move(values))
{
}

// The bill's items' rows in one read, in the item index's order (no sort
// in the database); each item's rows are put in ALTID order here.
void ItemFactors::Load()
{
    m_loaded = true;
    struct Key {
        int partID;
        int altID;
        std::size_t at;
    };
    std::vector<Key> keys;
    std::vector<Row> read;
    {
        Statement st = m_query.OpenStatement(QStringLiteral("SELECT PartID, UMCode, UMCase, BaseUM, Mole, Denom, Gene, ALTID "
                                                            "FROM T0100046 WHERE PartID IN (")
                                                 + m_partSelect + u')',
                                             m_values);
        while (st.Next()) {
            keys.push_back({st.Value(0).ToInt(), st.Value(7).ToInt(), read.size()});
            read.push_back(RowAt(st, 1));
        }
    }
    // Sorts small keys that point into the read rows. ALTID order within an item keeps FromRows
    // choosing the same row as the ordered read in Rows.
    std::sort(keys.begin(), keys.end(),
              [](const Key& a, const Key& b) { return a.partID != b.partID ? a.partID < b.partID : a.altID < b.altID; });
    m_rows.reserve(read.size());
    for (std::size_t at = 0; at < keys.size();) {
        // Each item records where its run starts in m_rows and how long it is. Two rows of item 7
        // and one of item 9 give first 0, count 2 and first 2, count 1.
        Item& item = m_items[keys[at].partID];
        item.first = m_rows.size();
        for (const int partID = keys[at].partID; at < keys.size() && keys[at].partID == partID; ++at)
            m_rows.push_back(std::move(read[keys[at].at]));
        item.count = m_rows.size() - item.first;
    }
}

Factor ItemFactors::BaseUnitsPer(int partID, const QString& unitCode)
{
    if (!m_loaded)
        Load();
    // An item without conversion rows gets an entry here too, and FromRows then refuses any unit
    // for it.
    Item& item = m_items[partID];
    for (const auto& [code, factor] : item.known)
        if (SameUnit(code, unitCode))
            return factor;
    const Factor factor = FromRows(m_query, RowSpan(m_rows.data() + item.first, item.count), partID, unitCode);
    // Only found factors are remembered; a refused unit throws above and is looked up again next
    // time.
    item.known.append({unitCode, factor});
    return factor;
}

Decimal BillUnits::Convert(int partID, const QString& from, const QString& to, const Decimal& qty)
{
    // A line lacking either unit keeps its quantity, merely rounded, whereas the routines look an
    // empty code up like any other.
    if (from.isEmpty() || to.isEmpty() || SameUnit(from, to))
        return qty.Round(ResultScale);
    return ConvertQty(qty, m_factors.BaseUnitsPer(partID, from), m_factors.BaseUnitsPer(partID, to));
}

std::optional<Decimal> BillUnits::TryConvert(int partID, const QString& from, const QString& to, const Decimal& qty)
{
    try {
        return Convert(partID, from, to, qty);
    } catch (const platform::DataError&) {
        return std::nullopt;
    }
}

RoutineResult P0000003(platform::sql::Connection& connection, RoutineParams& params)
{
    return Convert(connection, params, "P0000003", false);
}

RoutineResult P0000004(platform::sql::Connection& connection, RoutineParams& params)
{
    return Convert(connection, params, "P0000004", true);
}

} // namespace UnitConversion
