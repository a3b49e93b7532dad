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
// price is kept. Results are rounded to 6 decimals, the scale of the
// procedures' decimal parameters.

#include "platform/sql/RoutineRegistry.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace platform::sql {
class GatewayQuery;
}

namespace UnitConversion {

// A conversion row of T0100046: `factor` is the base units in one unit, 0
// when the row holds no usable ratio.
struct ConversionRow {
    QString umCode;
    QString umCase;
    QString baseUM;
    double factor = 0;
};

// Longest unit code the procedures take.
inline constexpr int MaxUnitCodeLength = 8;

// Base units of the item in one `unitCode`; throws DataError when the item
// has no conversion for the unit. The procedures refuse a code longer than
// MaxUnitCodeLength (SqlError); equal codes (ignoring case and trailing
// blanks) leave the values unchanged.
double BaseUnitsPer(platform::sql::GatewayQuery& query, int partID, const QString& unitCode);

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
    double BaseUnitsPer(int partID, const QString& unitCode);

private:
    platform::sql::GatewayQuery& m_query;
    QString m_partSelect;
    QList<platform::Variant> m_values;
    bool m_loaded = false;
    QHash<int, std::vector<ConversionRow>> m_rows;
    // Factors answered, per item: unit code and factor.
    QHash<int, std::vector<std::pair<QString, double>>> m_factors;
};

// "P0000003": @PartID int, @SUMCode nvarchar(8), @DUMCode nvarchar(8),
// @Qty decimal(19,6) in/out — @Qty converted from @SUMCode to @DUMCode.
platform::sql::RoutineResult P0000003(platform::sql::Connection& connection, platform::sql::RoutineParams& params);
// "P0000004": as P0000003 and @Price decimal(19,6) in/out — the price per
// @SUMCode as a price per @DUMCode.
platform::sql::RoutineResult P0000004(platform::sql::Connection& connection, platform::sql::RoutineParams& params);

} // namespace UnitConversion
