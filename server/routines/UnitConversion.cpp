#include "server/routines/UnitConversion.h"

#include "platform/core/Errors.h"
#include "platform/sql/GatewayQuery.h"
#include "platform/sql/Money.h"
#include "platform/sql/SqlRewriter.h"

#include <optional>
#include <vector>

using platform::Variant;
using platform::sql::GatewayQuery;
using platform::sql::RoutineParam;
using platform::sql::RoutineParams;
using platform::sql::RoutineResult;
using platform::sql::Statement;

namespace UnitConversion {

namespace {

// Codes compare as the database compares them: ignoring case and trailing blanks.
QStringView Cut(const QString& code)
{
    QStringView v(code);
    while (!v.isEmpty() && v.back() == u' ')
        v.chop(1);
    return v;
}

bool SameCode(const QString& a, const QString& b)
{
    return Cut(a).compare(Cut(b), Qt::CaseInsensitive) == 0;
}

QString Text(const Statement& st, const char* column)
{
    const Variant v = st.Value(QString::fromLatin1(column));
    return v.IsEmpty() ? QString() : v.ToString();
}

using Row = ConversionRow;

double NumberAt(const Statement& st, int column)
{
    const Variant v = st.Value(column);
    return v.IsEmpty() ? 0 : v.ToDouble();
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
    Row row{TextAt(st, first), TextAt(st, first + 1), TextAt(st, first + 2), 0};
    const double gene = NumberAt(st, first + 5);
    if (gene > 0) {
        row.factor = gene;
    } else {
        const double mole = NumberAt(st, first + 3);
        const double denom = NumberAt(st, first + 4);
        row.factor = mole > 0 && denom > 0 ? denom / mole : 0;
    }
    return row;
}

std::vector<Row> Rows(GatewayQuery& query, const QString& condition, const QList<Variant>& values)
{
    std::vector<Row> rows;
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT UMCode, UMCase, BaseUM, Mole, Denom, Gene FROM T0100046 WHERE ") + condition
            + QStringLiteral(" ORDER BY ALTID"),
        values);
    while (st.Next())
        rows.push_back(RowAt(st, 0));
    return rows;
}

const Row* Find(const std::vector<Row>& rows, const QString& code)
{
    for (const Row& r : rows)
        if (SameCode(r.umCode, code))
            return &r;
    return nullptr;
}

[[noreturn]] void NoConversion(int partID, const QString& unitCode)
{
    throw platform::DataError(QStringLiteral("存货［%1］没有计量单位“%2”的换算关系。").arg(partID).arg(unitCode));
}

double Usable(double factor, int partID, const QString& unitCode)
{
    if (!(factor > 0))
        NoConversion(partID, unitCode);
    return factor;
}

// Factor of a unit against the standard unit of its dimension.
double StandardFactor(GatewayQuery& query, const std::vector<Row>& standardRows, const QString& dimension,
                      int partID, const QString& unitCode)
{
    if (const Row* r = Find(standardRows, unitCode))
        return Usable(r->factor, partID, unitCode);
    // The standard unit needs no row of its own.
    for (const Row& r : standardRows)
        if (SameCode(r.baseUM, unitCode))
            return 1;
    Statement st = query.OpenStatement(
        QStringLiteral("SELECT UMCode FROM T0100045 WHERE UMCode = ? AND UMCase = ? AND FixTag = 1"),
        {Variant(unitCode), Variant(dimension)});
    if (st.Next())
        return 1;
    NoConversion(partID, unitCode);
}

void CheckCode(const QString& code)
{
    if (code.size() > MaxUnitCodeLength)
        throw platform::SqlError(
            QStringLiteral("计量单位代码“%1”超过 %2 个字符。").arg(code).arg(MaxUnitCodeLength));
}

// Factors of both units; nullopt when the two codes are one unit.
std::optional<std::pair<double, double>> Factors(GatewayQuery& query, int partID, const QString& fromUnit,
                                                 const QString& toUnit)
{
    CheckCode(fromUnit);
    CheckCode(toUnit);
    if (SameCode(fromUnit, toUnit))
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

double NumberParam(const RoutineParam& p)
{
    return p.value.IsEmpty() ? 0.0 : p.value.ToDouble();
}

RoutineResult Convert(platform::sql::Connection& connection, RoutineParams& params, const char* procedure,
                      bool withPrice)
{
    const RoutineParam& part = Param(params, procedure, "@PartID", 0);
    const int partID = part.value.IsEmpty() ? 0 : part.value.ToInt();
    const QString fromUnit = TextParam(Param(params, procedure, "@SUMCode", 1));
    const QString toUnit = TextParam(Param(params, procedure, "@DUMCode", 2));
    RoutineParam& qty = Param(params, procedure, "@Qty", 3);
    RoutineParam* price = withPrice ? &Param(params, procedure, "@Price", 4) : nullptr;

    platform::sql::SqlRewriter rewriter(connection.BackendKind(), &connection.Types());
    GatewayQuery query(connection, rewriter);
    const auto factors = Factors(query, partID, fromUnit, toUnit);
    const double q = NumberParam(qty);
    const double newQty = factors ? q * factors->first / factors->second : q;
    double newPrice = 0;
    if (price) {
        const double p = NumberParam(*price);
        newPrice = factors ? p * factors->second / factors->first : p;
    }
    qty.value = Variant(platform::sql::RoundMoney(newQty));
    if (price)
        price->value = Variant(platform::sql::RoundMoney(newPrice));
    return {};
}

// The factor of a unit from the item's conversion rows (in ALTID order).
double FromRows(GatewayQuery& query, const std::vector<Row>& rows, int partID, const QString& unitCode)
{
    if (const Row* r = Find(rows, unitCode))
        return Usable(r->factor, partID, unitCode);
    for (const Row& r : rows)
        if (SameCode(r.baseUM, unitCode))
            return 1;
    if (rows.empty())
        NoConversion(partID, unitCode);

    // A unit of a dimension in which the item has a row.
    QString dimension;
    {
        Statement st = query.OpenStatement(QStringLiteral("SELECT UMCase FROM T0100045 WHERE UMCode = ?"),
                                           {Variant(unitCode)});
        if (!st.Next())
            throw platform::DataError(QStringLiteral("计量单位“%1”不存在。").arg(unitCode));
        dimension = Text(st, "UMCase");
    }
    if (dimension.isEmpty() || SameCode(dimension, QStringLiteral("Q")))
        NoConversion(partID, unitCode);
    const Row* itemRow = nullptr;
    for (const Row& r : rows)
        if (SameCode(r.umCase, dimension)) {
            itemRow = &r;
            break;
        }
    if (!itemRow)
        NoConversion(partID, unitCode);
    const double itemFactor = Usable(itemRow->factor, partID, itemRow->umCode);
    const std::vector<Row> standard = Rows(query, QStringLiteral("PartID IS NULL AND UMCase = ?"), {Variant(dimension)});
    const double unitStandard = StandardFactor(query, standard, dimension, partID, unitCode);
    const double rowStandard = StandardFactor(query, standard, dimension, partID, itemRow->umCode);
    return unitStandard / rowStandard * itemFactor;
}

} // namespace

double BaseUnitsPer(GatewayQuery& query, int partID, const QString& unitCode)
{
    return FromRows(query, Rows(query, QStringLiteral("PartID = ?"), {Variant(partID)}), partID, unitCode);
}

ItemFactors::ItemFactors(GatewayQuery& query, QString partSelect, QList<Variant> values)
    : m_query(query), m_partSelect(std::move(partSelect)), m_values(std::move(values))
{
}

double ItemFactors::BaseUnitsPer(int partID, const QString& unitCode)
{
    if (!m_loaded) {
        m_loaded = true;
        Statement st = m_query.OpenStatement(QStringLiteral("SELECT PartID, UMCode, UMCase, BaseUM, Mole, Denom, Gene "
                                                            "FROM T0100046 WHERE PartID IN (")
                                                 + m_partSelect + QStringLiteral(") ORDER BY PartID, ALTID"),
                                             m_values);
        while (st.Next())
            m_rows[st.Value(0).ToInt()].push_back(RowAt(st, 1));
    }
    std::vector<std::pair<QString, double>>& known = m_factors[partID];
    for (const auto& [code, factor] : known)
        if (SameCode(code, unitCode))
            return factor;
    static const std::vector<Row> none;
    const auto rows = m_rows.constFind(partID);
    const double factor = FromRows(m_query, rows == m_rows.cend() ? none : *rows, partID, unitCode);
    known.emplace_back(unitCode, factor);
    return factor;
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
