/*
 * Checks an item's unit rows, reduces their ratios and moves the rows to another base unit.
 * RebaseFully drives Rebase: if a row already holds the new base unit, one pass carries every row
 * over; if none does, the first pass turns one row into the new base unit's row, still against the
 * old base, and the second pass carries all of them. Unit codes are compared through Same, which
 * ignores case and outer blanks.
 */
#include "modules/itemcatalog/ItemUnitRules.h"

#include "framework/common/pickers/SelPartUnitForm.h"

#include <limits>

namespace ItemUnitRules {

namespace {

bool Same(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

int IndexOf(const QList<UnitRow>& rows, const QString& unit)
{
    for (int i = 0; i < rows.size(); ++i)
        if (Same(rows[i].umCode, unit))
            return i;
    return -1;
}

void TakeBase(UnitRow& row, const BaseUnit& base)
{
    row.baseUM = base.code;
    row.baCase = base.unitCase;
}

} // namespace

QString RowError(std::int64_t mole, const QString& umCode, std::int64_t denom)
{
    if (mole <= 0)
        return QStringLiteral("输入的换算率分子无效!");
    if (umCode.trimmed().isEmpty())
        return QStringLiteral("请输入换算单位!");
    if (denom <= 0)
        return QStringLiteral("输入的换算率分母无效!");
    return {};
}

// 24 : 12 gives 2 : 1 and 12 : 24 gives 1 : 2. 250 : 100 gives 25 : 10, where the common 5 stays.
// A pair with a value of 0 or below comes back unchanged, which also keeps the remainders below
// from dividing by 0.
std::pair<std::int64_t, std::int64_t> Reduced(std::int64_t p, std::int64_t q, bool tens)
{
    if (p <= 0 || q <= 0)
        return {p, q};
    if (p % q == 0)
        return {p / q, 1};
    if (q % p == 0)
        return {1, q / p};
    while (tens && p % 10 == 0 && q % 10 == 0) {
        p /= 10;
        q /= 10;
    }
    return {p, q};
}

bool Fits(std::int64_t mole, std::int64_t denom)
{
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    return mole > 0 && denom > 0 && mole <= most && denom <= most;
}

bool ReadsAgainst(const QList<UnitRow>& rows, const QString& baseCode)
{
    if (rows.isEmpty())
        return false;
    for (const UnitRow& r : rows)
        if (!Same(r.baseUM, baseCode))
            return false;
    // Matching base codes are not enough: the base unit needs a row of its own with equal mole and
    // denom.
    const int own = IndexOf(rows, baseCode);
    return own >= 0 && rows[own].mole == rows[own].denom;
}

QString Rebase(QList<UnitRow>& rows, const BaseUnit& base, const StandardRatio& standard)
{
    if (base.code.trimmed().isEmpty())
        return {};
    if (rows.isEmpty()) {
        UnitRow row;
        row.altID = -10000;
        row.umCode = base.code;
        row.umName = base.name;
        row.umCase = base.unitCase;
        TakeBase(row, base);
        row.fixTag = QStringLiteral("Y");
        rows.append(row);
        return {};
    }
    if (rows.size() == 1) {
        UnitRow& row = rows.first();
        if (!Same(row.baseUM, base.code)) {
            row.umCode = base.code;
            row.umName = base.name;
            row.umCase = base.unitCase;
            TakeBase(row, base);
        }
        return {};
    }
    // Only the first row is tested, so the rows must share one base unit when they come in.
    if (Same(rows.first().baseUM, base.code))
        return {};
    QList<UnitRow> next = rows;
    if (const int own = IndexOf(rows, base.code); own >= 0) {
        // a of the new base = b of the old one: m : d against the old base
        // reads m * b : a * d against the new one.
        const std::int64_t a = rows[own].mole;
        const std::int64_t b = rows[own].denom;
        // With 1 box = 12 pieces and box as the new base, a = 1 and b = 12: the piece row 1 : 1
        // becomes 12 : 1, and the box row 1 : 12 becomes 12 : 12, reduced to 1 : 1. The work is
        // done on the copy, so a row that overflows leaves the caller's list untouched.
        for (UnitRow& row : next) {
            std::int64_t p = 0;
            std::int64_t q = 0;
            if (a <= 0 || b <= 0 || __builtin_mul_overflow(row.mole, b, &p) ||
                __builtin_mul_overflow(a, row.denom, &q))
                return OutOfRangeText;
            const auto [mole, denom] = Reduced(p, q);
            if (!Fits(mole, denom))
                return OutOfRangeText;
            row.mole = mole;
            row.denom = denom;
            TakeBase(row, base);
        }
        rows = next;
        return {};
    }
    int same = -1;
    for (int i = 0; i < rows.size() && same < 0; ++i)
        if (Same(rows[i].umCase, base.unitCase))
            same = i;
    if (same < 0)
        return QStringLiteral("没有与基本计量单位同纲量的换算单位，无法换算。");
    const auto mt = standard ? standard(rows[same].umCode) : std::nullopt;
    const auto mn = standard ? standard(base.code) : std::nullopt;
    if (!mt || !mn)
        return QStringLiteral("计量单位“%1”或“%2”没有标准换算率。").arg(rows[same].umCode, base.code);
    // a T = b old, mt T = dt S, mn N = dn S: a * mn * dt N = b * dn * mt old.
    std::int64_t mole = 0;
    std::int64_t denom = 0;
    if (!TSelPartUnitForm::DeriveUnit(rows[same].mole, rows[same].denom, mt->first, mt->second, mn->first, mn->second,
                                      mole, denom))
        return OutOfRangeText;
    // baseUM and baCase keep the old base here; that is how the next call sees that the rows still
    // have to be carried over.
    UnitRow& row = next[same];
    row.umCode = base.code;
    row.umName = base.name;
    row.umCase = base.unitCase;
    row.mole = mole;
    row.denom = denom;
    rows = next;
    return {};
}

QString RebaseFully(QList<UnitRow>& rows, const BaseUnit& base, const StandardRatio& standard)
{
    // The second step can fail after the first has already changed the rows, so the copy is taken
    // before both.
    const QList<UnitRow> before = rows;
    for (int step = 0; step < 2; ++step) {
        if (const QString error = Rebase(rows, base, standard); !error.isEmpty()) {
            rows = before;
            return error;
        }
        if (rows.size() == 1 || Same(rows.first().baseUM, base.code))
            return {};
    }
    return {};
}

} // namespace ItemUnitRules
