#pragma once
// The entry rules of item lines that document line tools share (batch
// entry, row import): quantities, pack quantities and pack rates, unit and
// pack-unit changes through the server's UnitConvert, property values by
// code. They work on the current row of one dataset with the fields PartID,
// UMCode, UMName, PackUM, PackUMName, PackUMRate, PackQty, Qty, Price,
// DynamicUM, DefProp0 to DefProp9 and the partner's description field.
//
// The arithmetic is exact (platform::Decimal): every result is computed
// from the fields' decimal values and rounded once, half away from zero:
// quantities to the session's quantity decimals, prices after a unit
// change to 6 decimals. A quotient whose divisor (the pack rate or a
// converted quantity) is 0 is 0, and the price after such a unit change is
// empty. Refusals throw platform::Error with the user's message and leave
// the row unchanged.

#include "controls/QXPriceRules.h"
#include "platform/core/Decimal.h"
#include "platform/core/Variant.h"

#include <QString>
#include <optional>

class QWidget;

namespace platform {
class ClientDataSet;
class Field;
} // namespace platform

namespace platform::ui {
class GridView;
} // namespace platform::ui

namespace PartLineRules {

// Sets a flag for the length of a scope, so that field events caused by
// the form's own writes do not run the entry rules again.
struct Updating {
    explicit Updating(bool& flag) : m_flag(flag), m_saved(flag) { flag = true; }
    ~Updating() { m_flag = m_saved; }
    bool& m_flag;
    bool m_saved;
};

// The shell's wait cursor for the length of a scope (none without a shell).
struct WaitScope {
    WaitScope();
    ~WaitScope();
};

// The row field of property n (0 to 9).
QString PropField(int n);

// Exact line arithmetic shared by the line rules of bills, trade documents
// and the line tools.
// A value as an exact decimal: empty values and blank texts are 0, a
// double is its shortest round-trip text (a stored 2.675 is 2.675).
platform::Decimal Exact(const platform::Variant& value);
// The field's value; 0 for a missing field.
platform::Decimal Exact(const platform::Field* field);
// a / b rounded half away to digits; 0 when b is 0.
platform::Decimal SafeQuotient(const platform::Decimal& a, const platform::Decimal& b, int digits);
// Writes the value into a numeric field: a BCD field takes it as Currency
// (exact to four decimals), other fields the nearest double.
void Store(platform::Field& field, const platform::Decimal& value);
// Store with 0 written as null.
void StoreOrNull(platform::Field& field, const platform::Decimal& value);

// The row's numeric field as an exact decimal; 0 for a missing field.
platform::Decimal Value(const platform::ClientDataSet& row, const char* name);
bool Has(const platform::ClientDataSet& row, const char* name);
// Puts the row into edit state unless it is being edited or inserted.
void EnsureEdit(platform::ClientDataSet& row);
// Stores the value into the row's field when the row has it.
void StoreIfPresent(platform::ClientDataSet& row, const char* name, const platform::Decimal& value);
// Rounding by a rounding-method code, exact (controls/QXPriceRules, which
// the server's repricing shares).
using QXUtils::RoundByMethod;
// The factor result of the row (Factor0 to Factor9, a missing or empty one
// 0): calCase "C" the product of the factors other than 0, any other case
// their sum; nullopt when a product comes to 1 (no factor set).
std::optional<platform::Decimal> FactorResult(const platform::ClientDataSet& row, const QString& calCase);

// The server's PriceConvert: the quantity and unit price of an item moved
// from one of its units to another; false (both kept) when the server has
// no conversion. The server computes in doubles; its answers are read by
// their shortest texts.
bool ConvertUnitPrice(int partID, const QString& fromUnit, const QString& toUnit, platform::Decimal& qty,
                      platform::Decimal& price);

// The quantity the row's factors (Factor0 to Factor9, a missing or empty
// one 0) give by the account set's rule: calCase "C" multiplies the factors
// other than 0, any other case sums them; calValue "Q" takes that result as
// the quantity, any other value the pack rate (PackUMRate) times it rounded
// to whole units. nullopt when a product comes to 1 (no factor set): the
// quantity stays as it is.
std::optional<platform::Decimal> QtyFromFactors(const platform::ClientDataSet& row, const QString& calCase,
                                                const QString& calValue);

} // namespace PartLineRules

class TPartLineRules {
public:
    // descField: the description named in the pack-rate refusal.
    TPartLineRules(platform::ClientDataSet* dataSet, platform::ClientDataSet* lookup, QString descField);

    // Set while the rules (or their form) write fields, so that field
    // events caused by those writes do not run the rules again.
    bool updating = false;

    void QtyEntered(const platform::Variant& value);
    void PackQtyEntered(const platform::Variant& value);
    // Throws the refusal of a typed pack rate (no independent pack
    // counting, not above 0).
    void CheckPackRate(const platform::Variant& value) const;
    void PackRateEntered(const platform::Variant& value);
    void ChangeUnit(const QString& unit, const QString& unitName);
    void ChangePackUnit(const QString& packUnit, const QString& packUnitName);
    // A typed property value: the value of that code (the row's item's or
    // a common one), else the text stays with a status-bar warning.
    void PropValueEntered(int n, const QString& text);
    // The property-value picker for property n of the row's item, titled
    // with grid's caption of the column; the picked value goes into the row.
    void PickPropValue(QWidget* parent, const platform::ui::GridView* grid, int n);
    // Units of a pack in the unit, rounded; empty (with the server's reason
    // in the status bar) when the item has no conversion between them.
    platform::Variant PackRate(int partID, const QString& packUnit, const QString& unit) const;

    // Rounded to the session's quantity decimals.
    platform::Decimal Rounded(const platform::Decimal& value) const;

private:
    void QtyEntered(const platform::Decimal& qty);
    platform::Decimal Convert(const QString& from, const QString& to, const platform::Decimal& qty) const;
    platform::Decimal Get(const QString& field) const;
    void EnsureEdit();
    void SetNumber(const QString& field, const platform::Decimal& value);

    platform::ClientDataSet* m_ds;
    platform::ClientDataSet* m_lookup;
    QString m_descField;
};
