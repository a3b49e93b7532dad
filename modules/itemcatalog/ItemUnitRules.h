#pragma once
// An item's conversion rows (T0100046) without a form: the checks of a
// row, the reduction of a ratio, and the carry-over of the rows to a
// changed base unit. A row reads: Mole units of UMCode equal Denom units
// of BaseUM; Gene = Denom / Mole. Ratios are computed in 64-bit integers;
// a result that does not fit the int columns is refused with
// OutOfRangeText and leaves the rows as they were.

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace ItemUnitRules {

struct UnitRow {
    int altID = 0;
    QString umCode;
    QString umName;
    QString umCase;
    std::int64_t mole = 1;
    std::int64_t denom = 1;
    QString baseUM;
    QString baCase;
    QString fixTag = QStringLiteral("N");
};

// The item's base unit as its unit editors show it.
struct BaseUnit {
    QString code;
    QString name;
    QString unitCase;
};

inline const QString OutOfRangeText = QStringLiteral("换算率超出范围！");

// The post check of a row, in the order numerator, unit, denominator;
// empty when the row may be posted.
QString RowError(std::int64_t mole, const QString& umCode, std::int64_t denom);

// p : q reduced: when one divides the other the quotient against 1; else,
// with `tens`, common factors of 10 removed (no other factor).
std::pair<std::int64_t, std::int64_t> Reduced(std::int64_t p, std::int64_t q, bool tens = true);

// Whether a ratio fits the Mole and Denom columns (1 .. 2^31 - 1).
bool Fits(std::int64_t mole, std::int64_t denom);

// The standard ratio (Mole, Denom) of a unit against the standard unit of
// its dimension (its row with PartID NULL); nullopt when it has none.
using StandardRatio = std::function<std::optional<std::pair<std::int64_t, std::int64_t>>(const QString& unitCode)>;

// The carry-over of the rows to `base` (one step of it):
// - no row: the base unit's row 1 : 1, ALTID -10000, FixTag "Y";
// - one row against another unit: rewritten as the base unit's row;
// - several rows whose first does not read against the base unit: when a
//   row holds the base unit (a of it = b of the old base), every row
//   m : d becomes Reduced(m * b, a * d) against the new base; when none
//   holds it, the row of the base unit's dimension (unit T, a : b) becomes
//   the base unit's row with Mole a * mn * dt and Denom b * dn * mt
//   against the old base (mt : dt and mn : dn the standard ratios of T and
//   of the new base), reduced when one divides the other; the next step
//   then carries every row over.
// Returns the error text (empty on success); on an error `rows` is left
// as it was.
QString Rebase(QList<UnitRow>& rows, const BaseUnit& base, const StandardRatio& standard);

// Rebase until every row reads against the base unit (at most two steps).
QString RebaseFully(QList<UnitRow>& rows, const BaseUnit& base, const StandardRatio& standard);

// Whether an item's rows all read against `baseCode` (the save's test).
bool ReadsAgainst(const QList<UnitRow>& rows, const QString& baseCode);

} // namespace ItemUnitRules
