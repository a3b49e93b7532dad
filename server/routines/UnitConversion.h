#pragma once
// Quantities and prices of an item between two of its units of measure.
//
// An item's conversion rows (T0100046 with its PartID) say that Mole units
// of UMCode equal Denom units of the item's base unit BaseUM; Gene is
// Denom / Mole, the base units in one unit. The base unit itself counts 1.
// A unit without a row of its own but of a dimension (UMCase, other than
// "Q") in which the item has a row T follows from the standard rows of the
// dimension (PartID null, each against the dimension's standard unit):
//   factor(U) = standard factor(U) / standard factor(T) * factor(T).
// Then a quantity q in unit S is q * factor(S) / factor(D) in unit D, and a
// price p per S is p * factor(D) / factor(S) per D, so that quantity times
// price is kept. The arithmetic is exact (platform::Decimal): a factor is
// kept as the ratio it is made of (Denom / Mole, and the products and
// quotients of the standard rows), and a result is rounded once, half away
// from zero, to 6 decimals, the scale of the procedures' decimal parameters.

#include "platform/core/Decimal.h"
#include "platform/sql/RoutineRegistry.h"

#include <QHash>
#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <utility>
#include <vector>

namespace platform::sql {
class GatewayQuery;
}

namespace UnitConversion {

// The base units in one unit, as the exact ratio `units` / `per`.
struct Factor {
    platform::Decimal units = platform::Decimal::FromInteger(1);
    platform::Decimal per = platform::Decimal::FromInteger(1);

    bool Usable() const { return units.Sign() > 0 && per.Sign() > 0; }
    friend Factor operator*(const Factor& a, const Factor& b) { return {a.units * b.units, a.per * b.per}; }
    friend Factor operator/(const Factor& a, const Factor& b) { return {a.units * b.per, a.per * b.units}; }
};

// A conversion row of T0100046; `factor` is not Usable when the row holds
// no ratio.
struct ConversionRow {
    QString umCode;
    QString umCase;
    QString baseUM;
    Factor factor;
};

// Decimals of the procedures' results.
inline constexpr int ResultScale = 6;

// qty in a unit of factor `from` as a quantity in a unit of factor `to`,
// and a price per the first as a price per the second; rounded once to
// ResultScale.
platform::Decimal ConvertQty(const platform::Decimal& qty, const Factor& from, const Factor& to);
platform::Decimal ConvertPrice(const platform::Decimal& price, const Factor& from, const Factor& to);

// Codes compare as the database compares them: ignoring case and trailing blanks.
bool SameUnit(const QString& a, const QString& b);

// Longest unit code the procedures take.
inline constexpr int MaxUnitCodeLength = 8;

// Base units of the item in one `unitCode`; throws DataError when the item
// has no conversion for the unit. The procedures refuse a code longer than
// MaxUnitCodeLength (SqlError); equal codes (ignoring case and trailing
// blanks) leave the values unchanged.
Factor BaseUnitsPer(platform::sql::GatewayQuery& query, int partID, const QString& unitCode);

// The factors of many items' units from their conversion rows read in one
// query (a bill's lines: not two reads per line), on the first factor
// asked. BaseUnitsPer answers as the function above for an item among
// those read, and keeps each answer for the object's life; the standard
// rows of a dimension, needed only for a unit the item has no row of, are
// read when asked.
class ItemFactors {
public:
    // `partSelect`: a SELECT of one column, the items' PartID, with its
    // values (through the query's rewriter).
    ItemFactors(platform::sql::GatewayQuery& query, QString partSelect, QList<platform::Variant> values);
    Factor BaseUnitsPer(int partID, const QString& unitCode);

private:
    // An item of the bill: its conversion rows (a stretch of m_rows) and
    // the factors answered for it (a bill asks one or two units of an item).
    struct Item {
        std::size_t first = 0;
        std::size_t count = 0;
        QVarLengthArray<std::pair<QString, Factor>, 2> known;
    };
    void Load();

    platform::sql::GatewayQuery& m_query;
    QString m_partSelect;
    QList<platform::Variant> m_values;
    bool m_loaded = false;
    // Every item's rows, by item and in ALTID order within it.
    std::vector<ConversionRow> m_rows;
    QHash<int, Item> m_items;
};

// Quantities of a bill's lines between units: the conversion of P0000003
// (the item's factors of both units, exact, rounded once to 6 decimals),
// with the conversion rows of all the bill's items read in one query on the
// first conversion between two units and kept for the bill's other lines.
// An empty unit, or two codes of one unit, leave the quantity as it is.
class BillUnits {
public:
    // `partSelect`: a SELECT of the bill's PartID values, as ItemFactors.
    BillUnits(platform::sql::GatewayQuery& query, QString partSelect, QList<platform::Variant> values)
        : m_factors(query, std::move(partSelect), std::move(values))
    {
    }
    // Throws DataError when the item has no conversion between the units.
    platform::Decimal Convert(int partID, const QString& from, const QString& to, const platform::Decimal& qty);
    // As Convert; nullopt when the item has no conversion between the units.
    std::optional<platform::Decimal> TryConvert(int partID, const QString& from, const QString& to,
                                                const platform::Decimal& qty);

private:
    ItemFactors m_factors;
};

// "P0000003": @PartID int, @SUMCode nvarchar(8), @DUMCode nvarchar(8),
// @Qty decimal(19,6) in/out — @Qty converted from @SUMCode to @DUMCode.
platform::sql::RoutineResult P0000003(platform::sql::Connection& connection, platform::sql::RoutineParams& params);
// "P0000004": as P0000003 and @Price decimal(19,6) in/out — the price per
// @SUMCode as a price per @DUMCode.
platform::sql::RoutineResult P0000004(platform::sql::Connection& connection, platform::sql::RoutineParams& params);

} // namespace UnitConversion
