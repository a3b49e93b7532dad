#pragma once
// The item record's rules that need no form: the code a class's numbering
// gives, the template file's place, the values a new item takes (from the
// template, else fixed), the prices shown empty when 0 and the planning
// unit.

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
class ClientDataSet;
}

namespace ItemRecordRules {

// prefix + number zero-filled on the left to length digits (a longer
// number is not cut; length 0: the bare number).
QString ClassCode(const QString& prefix, int number, int length);

// <folder>/env/format/<language>/1110_1.its; empty when the language is no
// plain name (letters, digits, "_", at most 16) or there is no folder.
QString TemplatePath(const QString& folder, const QString& language);

// The columns a new item takes from the template's row.
const QStringList& TemplateColumns();
// The fixed values of a new item without template (column, value); the
// session date columns are in DateColumns().
const QList<std::pair<QString, platform::Variant>>& FixedDefaults();
const QStringList& DateColumns();
// The prices and limits an open shows empty when they are 0.
const QStringList& ZeroShownEmpty();

// Copies the template's columns into the current row of row (in edit or
// insert state); columns either side lacks are skipped.
void TakeTemplate(platform::ClientDataSet& row, const platform::ClientDataSet& tpl);

// The planning unit: PlanUM when set, else the first of PurUM, SalUM,
// CuxUM, UMCode that is not empty.
QString PlanUnit(const QString& plan, const QString& pur, const QString& sal, const QString& pack, const QString& base);

// The text of a field of the current row; empty when the row has no such
// field.
QString FieldText(const platform::ClientDataSet& ds, const char* field);

// "0000000000" for an empty text, else the text: character n (1-based)
// is "1" when input item n applies.
QString DefCheckText(const QString& stored);

} // namespace ItemRecordRules

#include "platform/core/DateTime.h"

namespace ItemRecordRules {

// The next stock count of a warehouse row when it is posted: a row without
// a cycle unit has no cycle (nullopt with `clear` set: length, day and next
// date are emptied); otherwise, with a last count, the stock count's rule
// QXUtils::NextCountDate (nullopt, `clear` not set: the stored next date
// stays).
struct NextCount {
    bool clear = false;
    std::optional<platform::DateTime> date;
};
NextCount NextCountDate(const QString& periodUM, int period, int day, std::optional<platform::DateTime> lastCount);

} // namespace ItemRecordRules

#include "platform/core/Decimal.h"

#include <cstdint>

namespace ItemRecordRules {

// A unit's ratio: mole units of it equal denom base units (both above 0).
struct UnitRatio {
    std::int64_t mole = 1;
    std::int64_t denom = 1;
};

// A site or warehouse row's figures when its unit changes from `from` to
// `to`: q x to.mole x from.denom / (to.denom x from.mole), rounded half
// away to digits decimals, exact.
platform::Decimal ConvertFigure(const platform::Decimal& q, UnitRatio from, UnitRatio to, int digits);
// The average price after a unit change, to digits (money) decimals: the
// stock value over the converted quantity when both are not 0, else the
// old price x from.mole x to.denom / (from.denom x to.mole). nullopt when
// the old price is empty and there is no value to divide.
std::optional<platform::Decimal> ConvertAvgPrice(const platform::Decimal& quantity, std::optional<platform::Decimal> value,
                                                 std::optional<platform::Decimal> price, UnitRatio from, UnitRatio to,
                                                 int digits);

// The quantity columns of a site row (FT…) or warehouse row (Inv…) that
// follow its unit, and those that follow its pack unit.
const QStringList& UnitFigures(bool site);
const QStringList& PackFigures(bool site);

} // namespace ItemRecordRules
