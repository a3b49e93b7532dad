/*
 * Keeps the linked figures of an item line in step: when one of quantity, pack quantity, pack rate
 * or unit changes, the others are worked out again and written to the row. The free functions
 * supply decimal arithmetic and field access that tolerates missing fields; TPartLineRules applies
 * them to the current row of one dataset and uses a second one for property lookups. Its entry
 * methods raise the updating flag before they write, and the owner's field events have to test
 * that flag, or a write would start another recalculation. Unit conversions go to the server and
 * can fail, so they run before the first write.
 */
#include "framework/common/doctools/PartLineRules.h"

#include "controls/QXUtils.h"
#include "controls/forms/QXFrame.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/pickers/SelListForm.h"
#include "framework/common/pickers/SelPropValueForm.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DecimalFields.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

using platform::Decimal;
using platform::Variant;

namespace PartLineRules {

WaitScope::WaitScope()
{
    if (QXDllExport::ShellIntf)
        QXDllExport::BeginWait();
}

// Runs also when an exception leaves the scope, so a field write that throws in QtyEntered still
// ends the wait.
WaitScope::~WaitScope()
{
    if (QXDllExport::ShellIntf)
        QXDllExport::EndWait(false);
}

QString PropField(int n)
{
    return QStringLiteral("DefProp%1").arg(n);
}

Decimal Exact(const Variant& value)
{
    return Decimal::FromVariant(value);
}

Decimal Exact(const platform::Field* field)
{
    return field ? Decimal::FromVariant(field->Value()) : Decimal();
}

// The divisor is tested before Divide is reached, so a row without a pack rate needs no check in
// the callers. To 2 digits, 30 / 12 gives 2.50 and 10 / 3 gives 3.33.
Decimal SafeQuotient(const Decimal& a, const Decimal& b, int digits)
{
    return b.IsZero() ? Decimal() : Decimal::Divide(a, b, digits);
}

void Store(platform::Field& field, const Decimal& value)
{
    platform::StoreDecimal(field, value);
}

void StoreOrNull(platform::Field& field, const Decimal& value)
{
    platform::StoreDecimalOrNull(field, value);
}

Decimal Value(const platform::ClientDataSet& row, const char* name)
{
    return Exact(row.FindField(QLatin1String(name)));
}

bool Has(const platform::ClientDataSet& row, const char* name)
{
    return row.FindField(QLatin1String(name)) != nullptr;
}

void EnsureEdit(platform::ClientDataSet& row)
{
    if (row.State() != platform::dsEdit && row.State() != platform::dsInsert)
        row.Edit();
}

void StoreIfPresent(platform::ClientDataSet& row, const char* name, const Decimal& value)
{
    if (platform::Field* f = row.FindField(QLatin1String(name)))
        Store(*f, value);
}

// PriceConvert answers through its own arguments: positions 3 and 4, counted from 0, carry
// quantity and price in and are read back after the call. Both references are assigned only once
// the result is known to be 0, so a refusal or an exception leaves the caller's values as they
// were.
bool ConvertUnitPrice(int partID, const QString& fromUnit, const QString& toUnit, Decimal& qty, Decimal& price)
{
    platform::remote::ServerConnection* server = QXDllExport::AppServer;
    if (!server)
        return false;
    platform::VariantArray args{Variant(partID), Variant(fromUnit), Variant(toUnit), Variant(qty.ToDouble()),
                                Variant(price.ToDouble())};
    if (server->Call(QStringLiteral("PriceConvert"), args, {3, 4}).ToInt() != 0)
        return false;
    qty = Decimal::FromDouble(args[3].ToDouble());
    price = Decimal::FromDouble(args[4].ToDouble());
    return true;
}

// With factors 2, 3 and the rest empty, case "C" gives 6 and any other case gives 5. A sum without
// factors is a real 0, not nullopt, so callers must tell the two apart.
std::optional<Decimal> FactorResult(const platform::ClientDataSet& row, const QString& calCase)
{
    const bool product = calCase == QLatin1String("C");
    const Decimal one = Decimal::FromInteger(1);
    // The start value is the neutral element of the operation: 1 for the product, 0 for the sum.
    Decimal r = product ? one : Decimal();
    for (int i = 0; i < 10; ++i) {
        const Decimal factor = Exact(row.FindField(QStringLiteral("Factor%1").arg(i)));
        if (!product)
            r += factor;
        else if (!factor.IsZero())
            r *= factor;
    }
    // The test looks at the result, not at which factors were filled in, so 2 and 0.5 also count
    // as no factor set.
    if (product && r == one)
        return std::nullopt;
    return r;
}

std::optional<Decimal> QtyFromFactors(const platform::ClientDataSet& row, const QString& calCase, const QString& calValue)
{
    const std::optional<Decimal> r = FactorResult(row, calCase);
    // The empty result has to leave here, before it is dereferenced below.
    if (!r || calValue == QLatin1String("Q"))
        return r;
    // A pack rate of 12 and a factor result of 2.54 give 30.48, stored as 30. A missing or empty
    // pack rate makes the quantity 0.
    return (Exact(row.FindField(QStringLiteral("PackUMRate"))) * *r).Round(0);
}

} // namespace PartLineRules

using PartLineRules::Exact;
using PartLineRules::PropField;
using PartLineRules::SafeQuotient;
using PartLineRules::Updating;
using PartLineRules::WaitScope;

TPartLineRules::TPartLineRules(platform::ClientDataSet* dataSet, platform::ClientDataSet* lookup, QString descField)
    : m_ds(dataSet), m_lookup(lookup), m_descField(std::move(descField))
{
}

Decimal TPartLineRules::Rounded(const Decimal& value) const
{
    return value.Round(QXDllExport::SysDecimal.Quantities);
}

// The server converts in doubles; its result is read as its shortest text.
Decimal TPartLineRules::Convert(const QString& from, const QString& to, const Decimal& qty) const
{
    // Converts for the item of the current row. The result is not passed through Rounded, so
    // callers that need the session's decimals round it themselves.
    return Decimal::FromDouble(QXDllExport::ConvertUnitQty(m_ds->FieldByName(QStringLiteral("PartID")).AsInteger(), from,
                                                           to, qty.ToDouble()));
}

Decimal TPartLineRules::Get(const QString& field) const
{
    // FieldByName hands back a reference, so the field has to exist in the dataset; the free
    // function Value is the variant that accepts a missing one.
    return Exact(m_ds->FieldByName(field).Value());
}

void TPartLineRules::EnsureEdit()
{
    if (m_ds->State() != platform::dsEdit && m_ds->State() != platform::dsInsert)
        m_ds->Edit();
}

void TPartLineRules::SetNumber(const QString& field, const Decimal& value)
{
    PartLineRules::Store(m_ds->FieldByName(field), value);
}

// Changes nothing, so a form can call it while validating input; PackRateEntered calls it again
// before it touches the row. An empty value reads as 0 and is refused by the second test.
void TPartLineRules::CheckPackRate(const Variant& value) const
{
    if (!m_ds->FieldByName(QStringLiteral("DynamicUM")).AsBoolean())
        throw platform::Error(QStringLiteral("不可以修改") + m_ds->FieldByName(m_descField).AsString() +
                              QStringLiteral("每包装单位数量。"));
    if (Exact(value).Sign() <= 0)
        throw platform::Error(QStringLiteral("输入每包装单位数量不能小于等于零。"));
}

void TPartLineRules::QtyEntered(const Variant& value)
{
    QtyEntered(Exact(value));
}

// The quantity leads and the pack quantity follows: 30 at a pack rate of 12 gives 2.5 packs. The
// pack rate itself is not touched. ChangeUnit relies on this method too, after it has stored the
// new rate.
void TPartLineRules::QtyEntered(const Decimal& qty)
{
    WaitScope wait;
    Updating guard(updating);
    EnsureEdit();
    SetNumber(QStringLiteral("Qty"), qty);
    SetNumber(QStringLiteral("PackQty"),
              SafeQuotient(qty, Get(QStringLiteral("PackUMRate")), QXDllExport::SysDecimal.Quantities));
}

// The reverse of QtyEntered: 2.5 packs at a rate of 12 give a quantity of 30. With an empty or
// zero rate the quantity becomes 0.
void TPartLineRules::PackQtyEntered(const Variant& value)
{
    Updating guard(updating);
    EnsureEdit();
    const Decimal pack = Exact(value);
    SetNumber(QStringLiteral("PackQty"), pack);
    SetNumber(QStringLiteral("Qty"), Rounded(pack * Get(QStringLiteral("PackUMRate"))));
}

void TPartLineRules::PackRateEntered(const Variant& value)
{
    CheckPackRate(value);
    const Decimal rate = Exact(value);
    Updating guard(updating);
    EnsureEdit();
    SetNumber(QStringLiteral("PackUMRate"), rate);
    const Decimal pack = Get(QStringLiteral("PackQty"));
    // An existing pack quantity is kept and the quantity follows: 3 packs at a new rate of 12 give
    // 36. Without packs the quantity is kept instead: 30 at 12 gives 2.5 packs.
    if (!pack.IsZero())
        SetNumber(QStringLiteral("Qty"), Rounded(pack * rate));
    else
        SetNumber(QStringLiteral("PackQty"),
                  SafeQuotient(Get(QStringLiteral("Qty")), rate, QXDllExport::SysDecimal.Quantities));
}

// Both unit changes compute every value (the server's conversions may
// fail) before they write any, so a failed conversion leaves the row as
// it was.
void TPartLineRules::ChangeUnit(const QString& unit, const QString& unitName)
{
    const int digits = QXDllExport::SysDecimal.Quantities;
    // The old unit and quantity are read now because the writes below replace them, and the price
    // still needs the old quantity at the end.
    const QString old = m_ds->FieldByName(QStringLiteral("UMCode")).AsString();
    const Decimal q0 = Get(QStringLiteral("Qty"));
    const Decimal pack = Get(QStringLiteral("PackQty"));
    const Decimal q = Convert(old, unit, q0);
    // With both figures known the number of packs is held and the rate derived from it. Say 24
    // pieces in 4 packs become 2 boxes: the rate is 2 / 4 = 0.5. Otherwise the rate is what one
    // pack unit converts to in the new unit.
    const bool byQuantity = !pack.IsZero() && !q.IsZero();
    const Decimal rate = byQuantity ? SafeQuotient(q, pack, digits)
                                    : Convert(m_ds->FieldByName(QStringLiteral("PackUM")).AsString(), unit, Decimal::FromInteger(1));
    {
        // The inner scope ends this guard before QtyEntered sets its own; each guard restores the
        // value it found, so the order of nesting does not matter.
        Updating guard(updating);
        EnsureEdit();
        m_ds->FieldByName(QStringLiteral("UMCode")).SetValue(Variant(unit));
        m_ds->FieldByName(QStringLiteral("UMName")).SetValue(Variant(unitName));
        SetNumber(QStringLiteral("PackUMRate"), rate);
        if (byQuantity)
            SetNumber(QStringLiteral("PackQty"), SafeQuotient(q, rate, digits));
    }
    // Must follow the write of PackUMRate, since it divides by the stored rate. When no packs were
    // entered, this is where PackQty gets its value.
    QtyEntered(q);
    Updating guard(updating);
    platform::Field& price = m_ds->FieldByName(QStringLiteral("Price"));
    // The line amount is preserved: 24 at 1.5 becomes 2 at 1.5 * 24 / 2 = 18, both 36. A zero
    // quantity leaves nothing to divide by, so the price is cleared.
    if (q.IsZero())
        price.SetValue(Variant::Null());
    else
        PartLineRules::Store(price, Decimal::Divide(Exact(price.Value()) * q0, q, 6));
    // Post runs while the guard is still up, so events it raises see updating set. Edit then
    // reopens the row, and the caller goes on with a row in edit state.
    m_ds->Post();
    m_ds->Edit();
}

// Quantity and price stay as they are; only the packing is expressed anew. The refusal and both
// conversions come before the first write.
void TPartLineRules::ChangePackUnit(const QString& packUnit, const QString& packUnitName)
{
    if (m_ds->FieldByName(QStringLiteral("DynamicUM")).AsBoolean())
        throw platform::Error(QStringLiteral("采用包装单位独立计数时不可以修改包装单位。"));
    const int digits = QXDllExport::SysDecimal.Quantities;
    const QString old = m_ds->FieldByName(QStringLiteral("PackUM")).AsString();
    const Decimal pack = Convert(old, packUnit, Get(QStringLiteral("PackQty")));
    const Decimal qty = Get(QStringLiteral("Qty"));
    // A quantity of 60 in 6 packs that convert to 3 larger ones gives a rate of 60 / 3 = 20. If
    // either figure is 0, the rate is one new pack unit converted to the line's unit.
    const Decimal rate = !qty.IsZero() && !pack.IsZero()
                             ? SafeQuotient(qty, pack, digits)
                             : Convert(packUnit, m_ds->FieldByName(QStringLiteral("UMCode")).AsString(), Decimal::FromInteger(1));
    Updating guard(updating);
    EnsureEdit();
    m_ds->FieldByName(QStringLiteral("PackUM")).SetValue(Variant(packUnit));
    m_ds->FieldByName(QStringLiteral("PackUMName")).SetValue(Variant(packUnitName));
    SetNumber(QStringLiteral("PackUMRate"), rate);
    platform::Field& packField = m_ds->FieldByName(QStringLiteral("PackQty"));
    if (pack.IsZero())
        packField.SetValue(Variant::Null());
    else
        PartLineRules::Store(packField, pack);
    m_ds->Post();
    m_ds->Edit();
}

// Turns a typed code into its stored value. Empty text clears the property without asking the
// server. This method does not call EnsureEdit itself.
void TPartLineRules::PropValueEntered(int n, const QString& text)
{
    Updating guard(updating);
    platform::Field& field = m_ds->FieldByName(PropField(n));
    if (text.isEmpty()) {
        field.SetValue(Variant::Null());
        return;
    }
    // The lookup dataset is reused for each query, so it is closed before its provider and command
    // change. It stays open afterwards.
    m_lookup->Close();
    m_lookup->SetProviderName(QStringLiteral("QX_DMMaterielPropValue"));
    // PartID 0 marks a value common to all items. The sort is ascending and only the first row is
    // taken, so a common value comes ahead of one under a positive item number.
    m_lookup->SetCommandText(QStringLiteral("TOP 1 WHERE PropType = 0 AND PropCode = ") + TSelListForm::Quoted(text) +
                              QStringLiteral(" AND PropID = ") + QString::number(n) +
                              QStringLiteral(" AND (PartID = 0 OR PartID = ") +
                              QString::number(m_ds->FieldByName(QStringLiteral("PartID")).AsInteger()) +
                              QStringLiteral(") ORDER BY PartID"));
    m_lookup->Open();
    if (!m_lookup->IsEmpty()) {
        field.SetValue(m_lookup->FieldByName(QStringLiteral("PropValue")).Value());
        return;
    }
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->StatusWarning(QStringLiteral("未查找到输入的存货属性值。"), QString());
}

// Units of a pack in the unit, rounded; empty, with the server's reason in
// the status bar, when the item has no conversion between them.
Variant TPartLineRules::PackRate(int partID, const QString& packUnit, const QString& unit) const
{
    try {
        // Converts exactly one pack unit. Only platform::Error is turned into an empty result; any
        // other exception passes to the caller.
        return Rounded(Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, packUnit, unit, 1))).ToVariant();
    } catch (const platform::Error& e) {
        if (QXDllExport::ShellIntf)
            QXDllExport::ShellIntf->StatusWarning(e.Message(), QString());
        return Variant::Null();
    }
}

void TPartLineRules::PickPropValue(QWidget* parent, const platform::ui::GridView* grid, int n)
{
    // The unique_ptr deletes the dialog on each way out, before the parent would. The three
    // selection fields must be set before exec, and grid must not be null.
    std::unique_ptr<TSelPropValueForm> picker(TQXCustomForm::Create<TSelPropValueForm>(parent));
    picker->PropType = 0;
    picker->PropID = n;
    picker->PartID = m_ds->FieldByName(QStringLiteral("PartID")).AsInteger();
    const platform::ui::GridColumn* column = grid->ColumnByFieldName(PropField(n));
    picker->lbTitle->setText(u' ' + QXFrame::PartNameCaption + QStringLiteral("属性：") +
                             (column ? column->Caption() : PropField(n)));
    // Leaving without a choice, or with an empty list, returns before EnsureEdit, so the row is
    // not even put into edit state.
    if (picker->exec() != QDialog::Accepted || !picker->cdsData->Active() || picker->cdsData->IsEmpty())
        return;
    Updating guard(updating);
    EnsureEdit();
    m_ds->FieldByName(PropField(n)).SetValue(picker->cdsData->FieldByName(QStringLiteral("PropValue")).Value());
}
