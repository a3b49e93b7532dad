// TBillEntryDM: line editing (insert, delete, copy of lines, the line copy)
// and the field handlers of a line's quantities, pack units, prices and
// amounts, of the batch dates and of the document number.
//
// Arithmetic: exact decimals (platform::Decimal) from the fields' values,
// each result rounded once, half away from zero.
//
// Amounts: a line's ItTotal is its price times its rounded quantity times
// its exchange rate, rounded to the amount decimals; the header's DocTotal
// is changed only by whole lines (take the line out before a change, put it
// back after), added and subtracted as exact Currency values and stored as
// null when it is 0, so it stays the sum of the lines' ItTotal.
//
// Zero divisors: a pack quantity over a pack rate of 0 is 0; an exchange
// rate of 0 (or none) counts as 1.

#include "documents/entry/BillEntryDM.h"

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryLineTools.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/EnterPartForm.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridView.h"

#include <QCheckBox>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <memory>

using platform::ClientDataSet;
using platform::Currency;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

using PartLineRules::EnsureEdit;
using PartLineRules::Exact;
using PartLineRules::Has;
using PartLineRules::Value;
using PartLineRules::SafeQuotient;

// Goes through FieldByName, so it is meant for columns the line must have; optional ones such as
// OpenQty go through StoreIfPresent instead.
void SetNumber(ClientDataSet& ds, const char* name, const Decimal& value)
{
    PartLineRules::Store(ds.FieldByName(QLatin1String(name)), value);
}

// An empty typed value is 0 for the handlers and for the editor.
Decimal Typed(Variant& value)
{
    const Decimal v = Exact(value);
    // Text of nothing but spaces counts as empty too. The value is the caller's own variant, so
    // the 0.0 written here travels back to the editor.
    if (value.IsEmpty() || (value.Type() == platform::VariantType::String && value.StringRef().trimmed().isEmpty()))
        value = Variant(0.0);
    return v;
}

int Quantities()
{
    return QXDllExport::SysDecimal.Quantities;
}

// The scale for pack rates: PackQtyChanged and QtyFromFactors round a derived rate to it, and the
// unit tools receive it as their rate decimals.
int Percent()
{
    return QXDllExport::SysDecimal.Percent;
}

int AmountDigits()
{
    return QXDllExport::SysValues.CurDigit;
}

// The exchange rate of the line; 0 or none counts as 1.
Decimal Rate(const ClientDataSet& line)
{
    // The rate is a factor in CalcLineAmounts and a divisor in InLineCurrency and ItTotalChanged;
    // a 0 let through would wipe the amount in the first and divide by zero in the others.
    const Decimal rate = Value(line, "ExchRate");
    return rate.IsZero() ? Decimal::FromInteger(1) : rate;
}

// Decimals of the pack quantity: QtyDecimal (0 with PackQtyToInt) when the
// line has it, else the session's quantity decimals.
int PackDigits(const ClientDataSet& line)
{
    const Field* decimals = line.FindField(QStringLiteral("QtyDecimal"));
    if (!decimals || decimals->IsNull())
        return Quantities();
    // With QtyDecimal 3 the result is 3, or 0 when PackQtyToInt is set. A null QtyDecimal has
    // already returned the session's decimals, whatever PackQtyToInt says.
    const Field* toInt = line.FindField(QStringLiteral("PackQtyToInt"));
    return toInt && toInt->AsBoolean() ? 0 : decimals->AsInteger();
}

// Decimals of the price: the item's PriceDecimal when the line carries the
// item's decimals, else the amount decimals.
int PriceDigits(const ClientDataSet& line)
{
    const Field* decimals = line.FindField(QStringLiteral("QtyDecimal"));
    const Field* price = line.FindField(QStringLiteral("PriceDecimal"));
    // A filled QtyDecimal is the sign that the line carries its item's decimals, so a PriceDecimal
    // standing alone is ignored.
    return decimals && !decimals->IsNull() && price && !price->IsNull() ? price->AsInteger() : AmountDigits();
}

// A base amount in the line's currency: to the line's DeciDigit, else to
// the four decimals of the amount columns.
Decimal InLineCurrency(const ClientDataSet& line, const Decimal& amount)
{
    const Field* digits = line.FindField(QStringLiteral("DeciDigit"));
    // A base amount of 100 at rate 3 gives 33.33 with DeciDigit 2 and 33.3333 without one. The
    // clamp keeps a stray digit count within 0 to 12.
    return Decimal::Divide(amount, Rate(line), digits && !digits->IsNull() ? std::clamp(digits->AsInteger(), 0, 12) : 4);
}

// On a line with this flag the pack rate may be typed, or derived from the two quantities; without
// it the handlers below keep the rate and let a quantity follow. A line lacking the column counts
// as not dynamic.
bool Dynamic(const ClientDataSet& line)
{
    const Field* f = line.FindField(QStringLiteral("DynamicUM"));
    return f && f->AsBoolean();
}

// OpenQty is reset to the whole quantity together with Qty, so a handler that changes the quantity
// should come through here rather than write Qty alone.
void SetQty(ClientDataSet& line, const Decimal& qty)
{
    SetNumber(line, "Qty", qty);
    PartLineRules::StoreIfPresent(line, "OpenQty", qty);
}

} // namespace

// ------------------------------------------------------------------ amounts

void TBillEntryDM::LinesCleared() {}

// Works on the current row and leaves it in edit state, so a caller that needs it posted must post
// again. It rewrites ItTotal but not DocTotal: callers take the old amount out before the change
// and add the new one after this call.
void TBillEntryDM::CalcLineAmounts()
{
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty())
        return;
    EnsureEdit(line);
    int qtyDigits = Quantities();
    int packDigits = Quantities();
    // The item's own decimals when the line carries them.
    if (const Field* decimals = line.FindField(QStringLiteral("QtyDecimal")); decimals && !decimals->IsNull()) {
        qtyDigits = decimals->AsInteger();
        packDigits = PackDigits(line);
    }
    // Everything is computed before anything is written, so that a value
    // out of range leaves the line as it was.
    Field* qty = line.FindField(QStringLiteral("Qty"));
    // A null quantity counts as 0 in the amount but stays null in the line; the same goes for the
    // pack quantity below.
    const bool hasQty = qty && !qty->IsNull();
    const Decimal quantity = hasQty ? Exact(qty).Round(qtyDigits) : Decimal();
    Field* pack = line.FindField(QStringLiteral("PackQty"));
    const bool hasPack = pack && !pack->IsNull();
    const Decimal packs = hasPack ? Exact(pack).Round(packDigits) : Decimal();
    Field* price = line.FindField(QStringLiteral("Price"));
    Field* total = line.FindField(QStringLiteral("ItTotal"));
    const bool priced = price && total;
    const Decimal rawPrice = priced ? Exact(price) : Decimal();
    // The amount uses the price before it is rounded. Price 1.2345 times quantity 100 at rate 1
    // gives 123.45 with two amount decimals, while the price itself may then be stored as 1.23;
    // starting from the stored price would give 123.00.
    const Decimal amount = priced ? (rawPrice * quantity * Rate(line)).Round(AmountDigits()) : Decimal();
    if (hasQty)
        PartLineRules::Store(*qty, quantity);
    if (hasPack)
        PartLineRules::Store(*pack, packs);
    // A line dataset without both Price and ItTotal still gets its quantities rounded, which is
    // why this test comes after those two stores.
    if (!priced)
        return;
    PartLineRules::StoreOrNull(*price, rawPrice.Round(PriceDigits(line)));
    PartLineRules::StoreOrNull(*total, amount);
    // Repeats whatever ItTotal now holds, null included. ItTotalChanged writes its own figure over
    // this one after the recalculation.
    if (Field* fc = line.FindField(QStringLiteral("ItTotalFC")))
        fc->SetValue(total->Value());
    // The flag follows the rounded amount: 0.004 with two amount decimals becomes 0.00 and clears
    // it.
    if (Field* hand = line.FindField(QStringLiteral("HandCost")))
        hand->SetAsBoolean(!amount.IsZero());
}

void TBillEntryDM::ChangeDocTotal(bool add)
{
    Field* docTotal = cdsEntry.FindField(QStringLiteral("DocTotal"));
    const Field* itTotal = cdsItem.FindField(QStringLiteral("ItTotal"));
    // Without the columns, a header row or a current line this does nothing, so callers need not
    // ask whether the bill has prices at all.
    if (!docTotal || !itTotal || !Has(cdsItem, "Price") || !HasRow(cdsEntry) || !cdsItem.Active() || cdsItem.IsEmpty())
        return;
    EnsureEdit(cdsEntry);
    const Currency line = itTotal->IsNull() ? Currency() : itTotal->AsCurrency();
    Currency sum = docTotal->IsNull() ? Currency() : docTotal->AsCurrency();
    sum = add ? sum + line : sum - line;
    // With a total of 100, taking out a line of 40 leaves 60; taking out the remaining 60 stores
    // null, not 0.
    docTotal->SetValue(sum == Currency() ? Variant::Null() : Variant(sum));
}

// Pairs with SubtractLineTotal around a change of the same row: total 100, line amount raised from
// 30 to 45, goes 100 - 30 = 70, then 70 + 45 = 115.
void TBillEntryDM::AddLineTotal() { ChangeDocTotal(true); }
// Must run while the row still holds the ItTotal that was added before; once the amount is
// recalculated, the wrong figure would be taken out.
void TBillEntryDM::SubtractLineTotal() { ChangeDocTotal(false); }

// Rebuilds the total from the lines instead of adjusting it, so it does not depend on what
// DocTotal held before.
void TBillEntryDM::SumDocTotal()
{
    Field* docTotal = cdsEntry.FindField(QStringLiteral("DocTotal"));
    const Field* itTotal = cdsItem.FindField(QStringLiteral("ItTotal"));
    if (!docTotal || !itTotal || !HasRow(cdsEntry) || !cdsItem.Active())
        return;
    Currency sum;
    const int at = cdsItem.RecNo();
    // Stops at m_lineCount because rows beyond it are blank padding; the second limit covers a
    // dataset that holds fewer rows than the count.
    for (int row = 1; row <= m_lineCount && row <= cdsItem.RecordCount(); ++row) {
        cdsItem.SetRecNo(row);
        if (!itTotal->IsNull())
            sum += itTotal->AsCurrency();
    }
    // The loop moved the dataset's cursor, so the row the caller was on is made current again.
    if (at > 0 && at <= cdsItem.RecordCount())
        cdsItem.SetRecNo(at);
    EnsureEdit(cdsEntry);
    docTotal->SetValue(sum == Currency() ? Variant::Null() : Variant(sum));
}

// DeleteLine does no subtraction of its own; a deleted line's amount is taken off here, while the
// row can still be read.
void TBillEntryDM::ItemBeforeDelete()
{
    // A line deleted by the user leaves the total (also one without an item
    // that was given an amount); bulk removals (field guard cleared) take
    // their lines out themselves.
    if (CanEditLines())
        SubtractLineTotal();
}

// ------------------------------------------------------------------ line operations

namespace {

void Warn(const std::exception& failure)
{
    // A platform::Error brings its own message as a QString; the text of other exceptions is read
    // as UTF-8. Callers use this inside their catch blocks, so the operation ends with a message
    // and the view is still restored.
    const auto* error = dynamic_cast<const platform::Error*>(&failure);
    QXUtils::ShowWarningInfo(error ? error->Message() : QString::fromUtf8(failure.what()));
}

} // namespace

// Rows 1 to m_lineCount are the bill's lines, later rows are blank padding. With 3 lines in a view
// of 20 rows, row 3 passes and row 4 does not.
bool TBillEntryDM::OnRealLine() const
{
    return cdsItem.Active() && !cdsItem.IsEmpty() && cdsItem.RecNo() >= 1 && cdsItem.RecNo() <= m_lineCount;
}

void TBillEntryDM::InsertLine()
{
    if (m_accessLevel == 0 || !cdsItem.Active() || m_stateCode != 1 || !OnRealLine())
        return;
    // A pending edit is posted first, since the trimming and row moves that follow need a settled
    // row.
    PostChanges(cdsItem);
    const QXDllExport::WaitScope wait;
    BeginEndUpdate(true);
    // The row number is taken before the trim. It stays valid because OnRealLine has placed it
    // among the bill's lines and the trim takes away the blank rows behind them.
    const int r = cdsItem.RecNo();
    TrimItemRows();
    try {
        EntryLineTools::InsertBlankLine(cdsItem, LineKeyField, m_lineCount, r);
    } catch (const std::exception& failure) {
        // A failed insert can leave the dataset in edit or insert state; the half-made row is
        // dropped before the view is refreshed.
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Cancel();
        Warn(failure);
    }
    // Reached after a failure as well, because Warn has reported the exception by then. Leaving
    // early instead would keep the view locked by the opening BeginEndUpdate and short of its
    // trimmed rows.
    RefreshItemView();
    BeginEndUpdate(false);
    if (m_form) {
        m_form->UpdateShellActions();
        m_form->FocusColumn(FocusField);
    }
}

void TBillEntryDM::DeleteLine()
{
    if (m_accessLevel == 0 || !cdsItem.Active() || m_lineCount <= 0 || m_stateCode != 1 || !OnRealLine())
        return;
    PostChanges(cdsItem);
    const QXDllExport::WaitScope wait;
    BeginEndUpdate(true);
    const int r = cdsItem.RecNo();
    TrimItemRows();
    try {
        // The trim may have moved the cursor, so the line to delete is selected again by its
        // number.
        cdsItem.SetRecNo(r);
        // Runs while the doomed line is still current, so an override can read it; AfterDeleteLine
        // follows once the count and the line numbers are right again.
        BeforeDeleteLine();
        cdsItem.Delete();
        --m_lineCount;
        EntryLineTools::RenumberFrom(cdsItem, LineKeyField, r);
        AfterDeleteLine();
    } catch (const std::exception& failure) {
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Cancel();
        Warn(failure);
    }
    RefreshItemView();
    const bool entryMode = m_form && m_form->EditMode() == 3;
    if (r > 0 && (r <= m_lineCount || (entryMode && r == m_lineCount + 1)) && r <= cdsItem.RecordCount())
        cdsItem.SetRecNo(r);
    else
        cdsItem.Last();
    if (m_form && cdsItem.RecNo() == m_lineCount + 1)
        m_form->FocusColumn(FocusField);
    BeginEndUpdate(false);
    if (m_form) {
        m_form->FocusPartCodeColumn();
        m_form->UpdateShellActions();
    }
}

void TBillEntryDM::CopyLine()
{
    if (m_accessLevel == 0 || !cdsItem.Active() || m_stateCode != 1 || !OnRealLine())
        return;
    PostChanges(cdsItem);
    const QXDllExport::WaitScope wait;
    BeginEndItemUpdate(true);
    const int r = cdsItem.RecNo();
    TrimItemRows();
    try {
        cdsItem.SetRecNo(r);
        // The values are taken before any row moves, while the source line is still current.
        KeepLineCopy();
        EntryLineTools::ShiftLinesDown(cdsItem, LineKeyField, m_lineCount, r + 1, false);
        // After the trim the source may be the last row, and then there is no row to insert in
        // front of, so the copy is appended.
        if (r < cdsItem.RecordCount()) {
            cdsItem.SetRecNo(r + 1);
            cdsItem.Insert();
        } else {
            cdsItem.Append();
        }
        PasteLineCopy();
        // Comes after the paste, which can bring along the source line's number.
        EntryLineTools::NumberLine(cdsItem, LineKeyField, r + 1);
        cdsItem.Post();
        cdsItem.SetRecNo(r + 1);
        // The recalculation puts the posted row back into edit, hence the second post below.
        CalcLineAmounts();
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Post();
        // Nothing is subtracted beforehand, as the copy was not part of the total until now.
        AddLineTotal();
        ++m_lineCount;
    } catch (const std::exception& failure) {
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Cancel();
        Warn(failure);
    }
    // After a failed copy the row r + 1 may not exist, so the move is checked.
    if (r + 1 <= cdsItem.RecordCount())
        cdsItem.SetRecNo(r + 1);
    RefreshItemView();
    BeginEndItemUpdate(false);
    if (m_form)
        m_form->UpdateShellActions();
}

// Fills two parallel lists, name and value at the same index. They are emptied first, so with no
// line to copy the lists stay empty and PasteLineCopy does nothing.
void TBillEntryDM::KeepLineCopy()
{
    m_lineCopy.clear();
    m_lineCopyFields.clear();
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    for (int i = 0; i < cdsItem.FieldCount(); ++i) {
        const Field& f = cdsItem.Fields(i);
        // Read-only fields are left out because PasteLineCopy writes every name in the list.
        if (f.ReadOnly())
            continue;
        m_lineCopyFields.append(f.FieldName());
        m_lineCopy.append(f.Value());
    }
}

void TBillEntryDM::PasteLineCopy()
{
    if (m_lineCopyFields.isEmpty() || !cdsItem.Active())
        return;
    EnsureEdit(cdsItem);
    for (int i = 0; i < m_lineCopyFields.size(); ++i) {
        // Values go back by field name, and a name the dataset no longer has is skipped.
        if (Field* f = cdsItem.FindField(m_lineCopyFields.at(i)))
            f->SetValue(m_lineCopy.at(i));
    }
    // A copy is a new line: it refers to no source or target document and
    // carries no follow-up quantities.
    const auto clear = [this](std::initializer_list<const char*> group) {
        // The first name stands for its group: if the lines lack that column, the rest of the
        // group is left as it is.
        if (!cdsItem.FindField(QLatin1String(*group.begin())))
            return;
        for (const char* name : group) {
            if (Field* f = cdsItem.FindField(QLatin1String(name)))
                f->Clear();
        }
    };
    clear({"TargetType", "TargetEntry", "TargetIt", "TargetRef"});
    clear({"BaseTypeWH"});
    clear({"BaseType", "BaseEntry", "BaseIt", "BaseRef"});
    clear({"WaitQty"});
    clear({"FreeQty"});
    clear({"WastageQty"});
    clear({"WastageCost"});
    clear({"DistrbSum", "DistrbSumFC"});
    // The status is set to the text "0" rather than cleared, so a copied line does not keep the
    // status of its source.
    if (Field* status = cdsItem.FindField(QStringLiteral("ItStatus")))
        status->SetAsString(QStringLiteral("0"));
}

// ------------------------------------------------------------------ field handlers

void TBillEntryDM::QtyChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!CanEditLines())
        return;
    const QXDllExport::WaitScope wait;
    // Keeps handlers that ask CanEditLines from running while this one writes fields. The old
    // guard value returns on leaving the method, after an exception too.
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    const Decimal v = Typed(value);
    // Comes before SetQty, while ItTotal is still the amount contained in DocTotal.
    SubtractLineTotal();
    SetQty(line, v);
    const Decimal pack = Value(line, "PackQty");
    // With mode "U" on a dynamic line the packs stay and the rate follows: quantity 120 in 10
    // packs makes a rate of 12. Otherwise the rate stays and the packs follow: 120 at rate 24
    // makes 5 packs, and a rate of 0 makes 0 packs.
    if (Dynamic(line) && m_qtyCalCase == QLatin1String("U") && !pack.IsZero() && !v.IsZero())
        SetNumber(line, "PackUMRate", Decimal::Divide(v, pack, Quantities()));
    else
        SetNumber(line, "PackQty", SafeQuotient(v, Value(line, "PackUMRate"), PackDigits(line)));
    CalcLineAmounts();
    AddLineTotal();
}

void TBillEntryDM::PackQtyChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!CanEditLines())
        return;
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    const Decimal v = Typed(value);
    // The quantity the typed packs would give at the present rate, 5 packs at 24 being 120; it is
    // used unless the branch below changes the rate instead.
    const Decimal qty = (v * Value(line, "PackUMRate")).Round(Quantities());
    SubtractLineTotal();
    SetNumber(line, "PackQty", v);
    const Decimal current = Value(line, "Qty");
    // The mirror of QtyChanged: in mode "U" a dynamic line keeps its quantity, so 6 packs typed
    // for a quantity of 120 set the rate to 20. A zero on either side falls back to the fixed
    // rate, as no rate can be derived from it.
    if (Dynamic(line) && m_packCalCase == QLatin1String("U") && !current.IsZero() && !v.IsZero())
        SetNumber(line, "PackUMRate", Decimal::Divide(current, v, Percent()));
    else
        SetQty(line, qty);
    CalcLineAmounts();
    AddLineTotal();
}

void TBillEntryDM::PackUMRateEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    ClientDataSet& line = cdsItem;
    // Unlike the two quantity handlers, this one can refuse a value: it fills errorText, sets
    // error and returns before the line is put into edit.
    if (!Dynamic(line)) {
        errorText = QStringLiteral("不可以修改") + line.FieldByName(QStringLiteral("ItDesc")).AsString() +
                    QStringLiteral("每辅助单位数量。");
        error = true;
        return;
    }
    const Decimal v = Exact(value);
    // The rate serves as a divisor below, so zero is refused along with negative values.
    if (v.Sign() <= 0) {
        errorText = QStringLiteral("输入每辅助单位数量不能小于等于零。");
        error = true;
        return;
    }
    EnsureEdit(line);
    SetNumber(line, "PackUMRate", v);
    const Decimal pack = Value(line, "PackQty");
    // In mode "Q" the quantity follows: 10 packs at a new rate of 12 make 120. In other modes the
    // packs follow: quantity 120 at rate 15 makes 8. A line without packs takes the second way
    // too, because multiplying by 0 would wipe its quantity.
    if (pack.IsZero() || m_umRateCase != QLatin1String("Q"))
        SetNumber(line, "PackQty", Decimal::Divide(Value(line, "Qty"), v, Quantities()));
    else
        SetQty(line, (pack * v).Round(Quantities()));
}

void TBillEntryDM::QtyFromFactors()
{
    ClientDataSet& line = cdsItem;
    const std::optional<Decimal> qty = PartLineRules::QtyFromFactors(line, m_partFactorCalCase, m_partFactorCalValus);
    // When the factors yield no quantity the line and the total stay untouched.
    if (!qty)
        return;
    const Decimal r = *qty;
    EnsureEdit(line);
    SubtractLineTotal();
    SetQty(line, r);
    const Decimal pack = Value(line, "PackQty");
    // A m_partFactorCalValus of "P" rules out changing the rate, so the pack quantity follows even
    // on a dynamic line. Otherwise the choice is that of QtyChanged: quantity 50 in 4 packs gives
    // a rate of 12.5, if the percent decimals allow one place.
    if (m_partFactorCalValus != QLatin1String("P") && Dynamic(line) && m_qtyCalCase == QLatin1String("U") &&
        !pack.IsZero() && !r.IsZero())
        SetNumber(line, "PackUMRate", Decimal::Divide(r, pack, Percent()));
    else
        SetNumber(line, "PackQty", SafeQuotient(r, Value(line, "PackUMRate"), Quantities()));
    CalcLineAmounts();
    AddLineTotal();
}

void TBillEntryDM::ApplyColumnValue(const QString& fieldName, const Variant& value)
{
    if (!CanEditLines())
        return;
    EnsureEdit(cdsItem);
    // Empty or blank text is stored as null, and the quantity is then worked out again from the
    // factors as they now stand.
    const bool blank = value.IsEmpty() || value.ToString().trimmed().isEmpty();
    cdsItem.FieldByName(fieldName).SetValue(blank ? Variant::Null() : value);
    QtyFromFactors();
}

void TBillEntryDM::PriceChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!CanEditLines())
        return;
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    EnsureEdit(cdsItem);
    const Decimal v = Typed(value);
    SubtractLineTotal();
    SetNumber(cdsItem, "Price", v);
    // ItTotal is derived from the new price here, between taking the old amount out of DocTotal
    // and putting the new one in.
    CalcLineAmounts();
    AddLineTotal();
}

void TBillEntryDM::ItTotalChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!CanEditLines())
        return;
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    // The typed amount is a base amount: to the amount decimals.
    const Decimal v = Typed(value).Round(AmountDigits());
    SubtractLineTotal();
    const Decimal qty = Value(line, "Qty");
    // The typed amount is kept and the price is fitted to it: 100 for a quantity of 3 at rate 1
    // gives 33.33 with two price decimals. With no quantity there is nothing to divide by, so the
    // price stays as it is.
    if (!qty.IsZero()) {
        // Amount / quantity / rate, rounded once to the price decimals the
        // line recalculation keeps (not first to the column's six).
        SetNumber(line, "Price", Decimal::Divide(v, qty * Rate(line), PriceDigits(line)));
    } else {
        SetNumber(line, "ItTotal", v);
        PartLineRules::StoreIfPresent(line, "ItTotalFC", InLineCurrency(line, v));
    }
    // Still needed for rounding the quantities, but it replaces ItTotal by price times quantity,
    // 99.99 in the example of 100 over 3, or nothing when the quantity is 0.
    CalcLineAmounts();
    // Puts the typed amount back over the recalculated one. This has to happen before
    // AddLineTotal, so that the header receives 100 and not 99.99.
    PartLineRules::StoreOrNull(line.FieldByName(QStringLiteral("ItTotal")), v);
    if (Field* fc = line.FindField(QStringLiteral("ItTotalFC")))
        PartLineRules::StoreOrNull(*fc, InLineCurrency(line, v));
    AddLineTotal();
}

void TBillEntryDM::BatchBeginChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    EnsureEdit(cdsItem);
    // The same helper serves BatchEndChanged, with the two field names swapped and the sign
    // reversed; a change to one call usually concerns the other.
    EntryLineTools::SetBatchDates(cdsItem, value, QStringLiteral("BatchBegin"), QStringLiteral("BatchEnd"), 1);
}

void TBillEntryDM::BatchEndChanged(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    EnsureEdit(cdsItem);
    EntryLineTools::SetBatchDates(cdsItem, value, QStringLiteral("BatchEnd"), QStringLiteral("BatchBegin"), -1);
}

// ------------------------------------------------------------------ document number

void TBillEntryDM::Renumber(const platform::DateTime& date, int numCa)
{
    ClientDataSet& e = cdsEntry;
    // A hand-written number is left alone, whatever date or category changes.
    if (e.FieldByName(QStringLiteral("HandWrtten")).AsBoolean())
        return;
    QString number;
    if (e.GetUpdateStatus() == platform::usInserted) {
        number = QXDllExport::GetNextDocNum(m_objType, numCa, false, date);
        // Without a number category the result is stored as it comes, even when empty; with one,
        // an empty result runs into the error below.
        if (numCa <= 0) {
            e.FieldByName(QStringLiteral("DocNum")).SetAsString(number);
            return;
        }
    } else {
        const Field& oldCa = e.FieldByName(QStringLiteral("NumCa"));
        const Field& oldDate = e.FieldByName(QStringLiteral("DocDate"));
        const Field& oldNum = e.FieldByName(QStringLiteral("DocNum"));
        // A saved bill is compared with its loaded category, date and number, not with the present
        // ones. Changing the date twice before saving therefore measures both changes from the
        // saved bill.
        const Variant loadedDate = oldDate.OldValue();
        number = QXDllExport::GetChangedDocNum(m_objType, numCa, oldCa.OldValue().IsEmpty() ? 0 : oldCa.OldValue().ToInt(), date,
                                               loadedDate.IsEmpty() ? platform::DateTime() : loadedDate.ToDateTime(),
                                               oldNum.OldValue().ToString(), false);
    }
    // Thrown before DocNum is written, so a refusal leaves the bill with its previous number.
    if (number.isEmpty())
        throw platform::Error(QXDllExport::GetServerErrorText());
    e.FieldByName(QStringLiteral("DocNum")).SetAsString(number);
}

void TBillEntryDM::DocDateChanged(const platform::DateTime& date)
{
    if (!cdsEntry.Active() || !HasRow(cdsEntry) || !CanEditLines())
        return;
    EnsureEdit(cdsEntry);
    Renumber(date, cdsEntry.FieldByName(QStringLiteral("NumCa")).AsInteger());
    if (Field* tax = cdsEntry.FindField(QStringLiteral("TaxDate"))) {
        // TaxDate follows the DocDate field, not the date parameter, so the field must already
        // hold the new date when this method is called.
        const Variant docDate = cdsEntry.FieldByName(QStringLiteral("DocDate")).Value();
        if (tax->Value() != docDate)
            tax->SetValue(docDate);
    }
}

void TBillEntryDM::SetDocDate(Variant& value, QString& errorText, bool& error)
{
    (void)errorText;
    (void)error;
    if (!cdsEntry.Active() || !HasRow(cdsEntry))
        return;
    EnsureEdit(cdsEntry);
    // Numbering comes before the date is stored: if Renumber throws, DocDate keeps its old value.
    // An emptied date is stored without asking for a number.
    if (!value.IsEmpty())
        Renumber(value.ToDateTime(), cdsEntry.FieldByName(QStringLiteral("NumCa")).AsInteger());
    cdsEntry.FieldByName(QStringLiteral("DocDate")).SetValue(value);
}

void TBillEntryDM::NumCaChanged(int numCa)
{
    if (!HasRow(cdsEntry) || !CanEditLines())
        return;
    const Variant date = cdsEntry.FieldByName(QStringLiteral("DocDate")).Value();
    // The new category is passed on as an argument, so the result does not depend on whether the
    // NumCa field has been written yet.
    Renumber(date.IsEmpty() ? platform::DateTime() : date.ToDateTime(), numCa);
}

// ------------------------------------------------------------------ units

TSelPartUnitForm* TBillEntryDM::UnitPicker()
{
    // Created on first use and kept, so the line unit and the pack unit share one dialog.
    if (!m_unitPicker)
        m_unitPicker = TQXCustomForm::Create<TSelPartUnitForm>(m_form);
    return m_unitPicker;
}

void TBillEntryDM::ChangeLineUnit()
{
    if (!CanEditLines() || m_lineCount <= 0 || !OnRealLine())
        return;
    QString code, name;
    if (EntryLineTools::PickUnit(*UnitPicker(), cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(), code, name))
        ApplyLineUnit(code, name);
}

void TBillEntryDM::ApplyLineUnit(const QString& unit, const QString& unitName)
{
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    const int partID = line.FieldByName(QStringLiteral("PartID")).AsInteger();
    const QString old = line.FieldByName(QStringLiteral("UMCode")).AsString();
    // The old code is saved before the hook runs and before UMCode is overwritten, so
    // BeforeUnitChange can already read it.
    PrevUMCode = old;
    BeforeUnitChange();
    line.FieldByName(QStringLiteral("UMCode")).SetAsString(unit);
    line.FieldByName(QStringLiteral("UMName")).SetAsString(unitName);
    if (Has(line, "Qty")) {
        const Decimal one = Decimal::FromInteger(1);
        const Decimal q = Value(line, "Qty");
        // The same amount of goods counted in the new unit: 2 boxes of 12 become 24 pieces.
        const Decimal n = EntryLineTools::ConvertedQty(partID, old, unit, q);
        EntryLineTools::FollowUnitWithPack(line, unit, n, Percent(), Quantities());
        if (Field* price = line.FindField(QStringLiteral("Price")); price && !Exact(price).IsZero()) {
            const Decimal p = Exact(price);
            if (!q.IsZero() && !n.IsZero()) {
                // Keeps the line's worth: 2 boxes at 60 become 24 pieces at 60 * 2 / 24 = 5, with
                // six decimals at most at this point.
                PartLineRules::Store(*price, Decimal::Divide(p * q, n, 6));
            } else {
                // One old unit in the new one; without a conversion the
                // price stays as it was.
                const Decimal factor = EntryLineTools::ConvertedQty(partID, old, unit, one);
                if (!factor.IsZero())
                    PartLineRules::Store(*price, Decimal::Divide(p, factor, 6));
            }
        }
        Variant value = n.ToVariant();
        QString errorText;
        bool error = false;
        // Stores the converted quantity and does the total's bookkeeping. QtyChanged begins by
        // subtracting ItTotal, so the line must still carry its old amount here even though the
        // price is already the new one.
        QtyChanged(value, errorText, error);
    }
    AfterUnitChange();
}

void TBillEntryDM::ChangePackUnit()
{
    if (!CanEditLines())
        return;
    // Tested ahead of the row check, so the user gets the explanation even on a blank row.
    if (Dynamic(cdsItem)) {
        QXUtils::ShowWarningInfo(QStringLiteral("采用包装单位独立计数时不可以修改包装单位。"));
        return;
    }
    if (m_lineCount <= 0 || !OnRealLine())
        return;
    QString code, name;
    if (EntryLineTools::PickUnit(*UnitPicker(), cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(), code, name))
        ApplyPackUnit(code, name);
}

void TBillEntryDM::ApplyPackUnit(const QString& packUnit, const QString& packUnitName)
{
    EntryLineTools::ApplyPackUnit(cdsItem, packUnit, packUnitName, Percent());
}

void TBillEntryDM::UnitEntered(Variant& value, QString& errorText, bool& error)
{
    const bool typed = !value.IsEmpty() && !value.ToString().trimmed().isEmpty();
    // Blank text is looked up with item number 0 rather than the line's item. On success the found
    // unit is the current row of cdsPublic, from which code and name are taken below; on failure
    // the line is left unchanged.
    if (!EntryLineTools::FindTypedUnit(cdsPublic, typed ? cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger() : 0,
                                     value, QString(), errorText, error))
        return;
    // Same order as in ApplyLineUnit: old code, hook, new code. This method itself converts
    // neither quantity nor price.
    PrevUMCode = cdsItem.FieldByName(QStringLiteral("UMCode")).AsString();
    BeforeUnitChange();
    EnsureEdit(cdsItem);
    cdsItem.FieldByName(QStringLiteral("UMCode")).SetValue(cdsPublic.FieldByName(QStringLiteral("UMCode")).Value());
    cdsItem.FieldByName(QStringLiteral("UMName")).SetValue(cdsPublic.FieldByName(QStringLiteral("UMName")).Value());
    AfterUnitChange();
}

// ------------------------------------------------------------------ item properties

void TBillEntryDM::PickPropValue(const QString& fieldName)
{
    EntryLineTools::PickPropValue(cdsItem, cdsPublic, m_form, m_form ? m_form->ItemView() : nullptr, fieldName);
}

void TBillEntryDM::PropValueEntered(const QString& fieldName, Variant& value, bool& error, QString& errorText)
{
    // The line is put into edit before the text is looked at.
    EnsureEdit(cdsItem);
    EntryLineTools::PropValueEntered(cdsItem, cdsPublic, fieldName, value, errorText, error,
                                   m_form ? m_form->ItemView() : nullptr, QString(), [](const QString& warning) {
                                       // A warning is not a refusal: it goes to the shell's status
                                       // display, and is dropped when there is no shell.
                                       if (QXDllExport::ShellIntf)
                                           QXDllExport::ShellIntf->ShowStatus(warning, u'W', QStringLiteral("1"));
                                   });
}

// ------------------------------------------------------------------ batch entry

void TBillEntryDM::BatchEnterItems()
{
    // Asks for no real line under the cursor, because accepting the dialog replaces the whole set
    // of lines.
    if (m_accessLevel == 0 || !cdsItem.Active() || m_stateCode != 1)
        return;
    PostChanges(cdsItem);
    platform::ui::GridView* view = m_form ? m_form->ItemView() : nullptr;
    // The presence of the column decides, not its value: a header with a CustomerID of 0 opens
    // nothing and does not fall through to the supplier.
    if (const Field* customer = cdsEntry.FindField(QStringLiteral("CustomerID")))
        EnterCustomerItems(customer->AsInteger(), view);
    else if (const Field* supplier = cdsEntry.FindField(QStringLiteral("SupplierID")))
        EnterSupplierItems(supplier->AsInteger(), view);
}

void TBillEntryDM::EnterSupplierItems(int supplierID, platform::ui::GridView* view)
{
    if (supplierID <= 0)
        return;
    if (!m_supplierEntry)
        m_supplierEntry = TQXCustomForm::Create<TEnterSuppPartForm>(m_form);
    m_supplierEntry->ckPrice->setVisible(false);
    // The dialog is kept between calls, so partner and reference view are set anew before it is
    // shown.
    m_supplierEntry->SetFixedCondition(supplierID);
    m_supplierEntry->SetReferenceGridView(view);
    // Cancelling leaves the bill's lines as they were, since they are cleared inside
    // TakeBatchItems. ckAll tells it to take rows without a quantity as well.
    if (m_supplierEntry->exec() == QDialog::Accepted)
        TakeBatchItems(*m_supplierEntry->cdsData, m_supplierEntry->ckAll->isChecked(), QStringLiteral("VendorNum"));
}

void TBillEntryDM::EnterCustomerItems(int customerID, platform::ui::GridView* view)
{
    if (customerID <= 0)
        return;
    if (!m_customerEntry)
        m_customerEntry = TQXCustomForm::Create<TEnterCustPartForm>(m_form);
    m_customerEntry->ckPrice->setVisible(false);
    m_customerEntry->SetFixedCondition(customerID);
    m_customerEntry->SetReferenceGridView(view);
    if (m_customerEntry->exec() == QDialog::Accepted)
        TakeBatchItems(*m_customerEntry->cdsData, m_customerEntry->ckAll->isChecked(), QStringLiteral("VendeeNum"));
}

void TBillEntryDM::TakeBatchItems(ClientDataSet& rows, bool all, const QString& partnerNumField)
{
    const QXDllExport::WaitScope wait;
    const LineBatch batch(*this);

    // The accepted rows replace the present lines instead of being added to them.
    ClearAllLines(false);
    ClientDataSet& line = cdsItem;
    const Field* plant = cdsEntry.FindField(QStringLiteral("FTCode"));
    const Field* warehouse = cdsEntry.FindField(QStringLiteral("WHCode"));
    const Field* delivery = cdsEntry.FindField(QStringLiteral("DlvDate"));
    const auto copy = [&](const char* to, const char* from) {
        Field* target = line.FindField(QLatin1String(to));
        const Field* source = rows.FindField(QLatin1String(from));
        if (target && source)
            target->SetValue(source->Value());
    };
    for (rows.First(); !rows.Eof(); rows.Next()) {
        // Unless all rows were asked for, those with no quantity are passed over.
        if (!all && Value(rows, "Qty").IsZero())
            continue;
        AppendItemLine(rows.FieldByName(QStringLiteral("PartID")).AsInteger(), [&](int id) {
            // A header that has both plant and warehouse opens the item for that warehouse;
            // without a header row the two codes are passed empty.
            if (plant && warehouse)
                OpenWarehouseItem(id, HasRow(cdsEntry) ? plant->AsString() : QString(),
                                  HasRow(cdsEntry) ? warehouse->AsString() : QString());
            else
                OpenItem(id);
        });
        copy("PartCode", "PartCode");
        copy("ItDesc", "PartDesc");
        if (Field* number = line.FindField(partnerNumField); number && rows.FindField(QStringLiteral("PartNum")))
            number->SetValue(rows.FieldByName(QStringLiteral("PartNum")).Value());
        for (const char* group : {"DefProp", "Factor"}) {
            // The field numbered 0 stands for its group: DefProp0 or Factor0 must exist on both
            // sides before the ten fields are tried one by one.
            if (!line.FindField(QLatin1String(group) + u'0') || !rows.FindField(QLatin1String(group) + u'0'))
                continue;
            for (int i = 0; i < 10; ++i) {
                const QString name = QLatin1String(group) + QString::number(i);
                if (Field* target = line.FindField(name); target && rows.FindField(name))
                    target->SetValue(rows.FieldByName(name).Value());
            }
        }
        if (Field* required = line.FindField(QStringLiteral("ItReqDate")); required && delivery && HasRow(cdsEntry))
            required->SetValue(delivery->Value());
        // Packs, rate and quantity are taken as entered in the dialog. The change handlers are not
        // called, so none of the three is derived from the others.
        for (const char* name : {"PackQty", "PackUMRate", "PackUM", "Qty", "UMCode"})
            copy(name, name);
        // The dialog's Qty also becomes the open quantity, as SetQty does for typed values.
        copy("OpenQty", "Qty");
        line.Post();
        // Runs on the posted row and may put it back into edit, so it is posted again before its
        // amount joins the total.
        CalcLineAmounts();
        if (line.State() != platform::dsBrowse)
            line.Post();
        AddLineTotal();
        ++m_lineCount;
    }
    // With no accepted row the bill is left without lines, and there is no first line to go to.
    if (m_lineCount > 0)
        line.First();
}
