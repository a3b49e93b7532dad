// Look-ups of the trade document base for its line grid and customer
// editors: item property values (the item's value list or a check item's
// values), the units and pack units of a line (the unit picker and typed
// units, converted by the server's UnitConvert), customers by code or
// name, the finder with a fixed condition, the forecast stock and the
// price window of a line.
//
// Every typed text enters a command text through DocumentCore::Quoted (a
// quoted literal, quotes doubled), ids and slots as numbers, so a text
// cannot change what a condition does. Quantities, rates and prices are
// computed on exact decimals and rounded once, half away from zero.
#include "documents/DocEntryDM.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/DocumentCore.h"
#include "framework/ForestockListForm.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/PartLineRules.h"
#include "framework/common/SelAccountingCheckItemForm.h"
#include "framework/common/SelPartUnitForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QScopedValueRollback>

using DocumentCore::AndExtra;
using DocumentCore::HasRow;
using DocumentCore::OpenLookup;
using DocumentCore::Quoted;
using partlines::Exact;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

// Called again before each group of writes, because steps in between may post the line. A record
// being inserted is left in that state.
void EnsureEdit(ClientDataSet& ds)
{
    if (ds.State() != platform::dsEdit && ds.State() != platform::dsInsert)
        ds.Edit();
}

// The session's number of decimals for quantities, also used here to round pack rates.
int Quantities()
{
    return QXDllExport::SysDecimal.Quantities;
}

// The property slot of DefProp0..DefProp9 (the digit in the name).
int PropertySlot(const QString& fieldName)
{
    // DefProp7 gives 7. A name that does not end in a digit also gives 0, the same as DefProp0, so
    // callers pass only property fields.
    return fieldName.isEmpty() ? 0 : fieldName.right(1).toInt();
}

// The check item whose values property n takes; 0 or less: the property's
// own value list.
int PropertyCheckItem(int n)
{
    // Without open custom data, or without a CheckID field for the slot, the answer is 0 and the
    // property falls back to its own value list.
    const ClientDataSet* custom = QXDllExport::PartCustomData;
    if (!custom || !custom->Active() || custom->IsEmpty())
        return 0;
    const Field* f = custom->FindField(QStringLiteral("CheckID%1").arg(n));
    return f ? f->AsInteger() : 0;
}

// A stored integer of the line, or the fallback when the field is missing
// or empty.
int IntOr(const ClientDataSet& ds, const char* field, int fallback)
{
    const Field* f = ds.FindField(QLatin1String(field));
    // Text of blanks counts as empty, but a stored 0 is a value and is returned, not replaced by
    // the fallback.
    return f && !f->IsNull() && !f->AsString().trimmed().isEmpty() ? f->AsInteger() : fallback;
}

// The server's conversion works on doubles, so the quantity leaves decimal arithmetic for this
// call only. The result is not rounded; callers round it where they store a rate.
Decimal ToUnit(int partID, const QString& from, const QString& to, const Decimal& qty)
{
    return Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, from, to, qty.ToDouble()));
}

// a x b / c rounded to digits; 0 when c is 0.
Decimal Scaled(const Decimal& a, const Decimal& b, const Decimal& c, int digits)
{
    return partlines::SafeQuotient(a * b, c, digits);
}

void SetNumber(ClientDataSet& line, const char* field, const Decimal& value)
{
    // Documents differ in the fields their lines have, so a missing field is skipped without an
    // error.
    if (Field* f = line.FindField(QLatin1String(field)))
        partlines::Store(*f, value);
}

// The dialog goes with the module unless its parent freed it before.
template <class Dialog>
void FreedWith(QObject* module, Dialog* dialog)
{
    // The lambda carries its own guarded pointer because destroyed is emitted from the QObject
    // destructor, when the module's own members are already gone. If the parent widget deleted the
    // dialog first, the guard is null and the delete does nothing.
    QObject::connect(module, &QObject::destroyed, [guard = QPointer<Dialog>(dialog)] { delete guard.data(); });
}

} // namespace

// ------------------------------------------------------------------ item properties

void TDocEntryDM::PickPropValue(const QString& fieldName)
{
    // Chooses a value from a dialog and writes it to the line. A check item opens the check item
    // picker; otherwise the line rules show the property's value list, which needs the host's grid
    // view.
    if (!CanEdit() || !HasRow(cdsItem) || !cdsItem.FindField(fieldName))
        return;
    const int n = PropertySlot(fieldName);
    const int checkItem = PropertyCheckItem(n);
    QWidget* parent = m_host ? m_host->HostWidget() : nullptr;
    if (checkItem <= 0) {
        const platform::ui::GridView* view = m_host ? m_host->LineView() : nullptr;
        if (!view)
            return;
        TPartLineRules rules(&cdsItem, &cdsPublic, QStringLiteral("ItDesc"));
        rules.PickPropValue(parent, view, n);
        return;
    }
    std::unique_ptr<TSelAccountingCheckItemForm> picker(TQXCustomForm::Create<TSelAccountingCheckItemForm>(parent));
    picker->SetCheckClass(checkItem);
    // An accepted dialog can still have no row, for instance when its list is empty, so both are
    // tested before the line goes into edit.
    if (picker->exec() != QDialog::Accepted || !HasRow(*picker->cdsData))
        return;
    EnsureEdit(cdsItem);
    cdsItem.FieldByName(fieldName).SetValue(picker->cdsData->FieldByName(QStringLiteral("DacvName")).Value());
}

// Resolves a typed code or name to the stored value and writes it to the line. On success value
// returns the text found, so the editor shows the name for a typed code. On a refusal the line and
// value stay as they were, and errorText and error tell the caller.
void TDocEntryDM::PropValueEntered(const QString& fieldName, Variant& value, QString& errorText, bool& error)
{
    if (!HasRow(cdsItem) || !cdsItem.FindField(fieldName))
        return;
    ClientDataSet& line = cdsItem;
    const QString typed = value.IsEmpty() ? QString() : value.ToString();
    if (typed.isEmpty()) {
        EnsureEdit(line);
        line.FieldByName(fieldName).Clear();
        return;
    }
    const int n = PropertySlot(fieldName);
    const int checkItem = PropertyCheckItem(n);
    const QString literal = Quoted(typed);
    QString resultField;
    if (checkItem <= 0) {
        // Rows with PartID 0 match for every item, next to those of the line's own item. When
        // several rows match, the lowest PropIndex wins.
        OpenLookup(cdsPublic, QStringLiteral("QX_DMMaterielPropValue"),
                   QStringLiteral("TOP 1 WHERE PropType = 0 AND (PropCode = %1 OR PropValue = %1) AND PropID = %2 "
                                  "AND (PartID = 0 OR PartID = %3) ORDER BY PropIndex")
                       .arg(literal)
                       .arg(n)
                       .arg(line.FieldByName(QStringLiteral("PartID")).AsInteger()));
        resultField = QStringLiteral("PropValue");
    } else {
        OpenLookup(cdsPublic, QStringLiteral("QX_FINBaseACheckItem"),
                   QStringLiteral("TOP 1 WHERE ACheckID = %1 AND (DacvCode = %2 OR DacvName = %2) "
                                  "ORDER BY ACheckID, SortCode, DacvCode")
                       .arg(checkItem)
                       .arg(literal));
        resultField = QStringLiteral("DacvName");
    }
    if (HasRow(cdsPublic)) {
        // A typed code stores its value.
        value = cdsPublic.FieldByName(resultField).Value();
        EnsureEdit(line);
        line.FieldByName(fieldName).SetValue(value);
        return;
    }
    const Field* mask = line.FindField(QStringLiteral("PartDefCheck"));
    // The mask has one character per slot: with "0100" slot 1 must come from the list. A slot past
    // the end of the mask reads as an empty string and so is not required.
    const bool required = mask && mask->AsString().mid(n, 1) == QLatin1String("1");
    // A check item value must exist whatever the mask says. For a plain value list only a required
    // slot refuses unknown text; an optional one goes on to the warning below and stores the text
    // as typed.
    if (checkItem > 0 || required) {
        const platform::ui::GridView* view = m_host ? m_host->LineView() : nullptr;
        const platform::ui::GridColumn* column = view ? view->ColumnByFieldName(fieldName) : nullptr;
        errorText = QStringLiteral("输入") + (column ? column->Caption() : fieldName) + QStringLiteral("“") + typed +
                    QStringLiteral("”无效。");
        error = true;
        return;
    }
    QXDllExport::ShellWarning(QStringLiteral("未查找到输入的存货属性值。"));
    EnsureEdit(line);
    line.FieldByName(fieldName).SetValue(Variant(typed));
}

// ------------------------------------------------------------------ customers and the finder

QString TDocEntryDM::CustomerSearchWhere(const QString& text)
{
    return DocumentCore::CustomerSearchWhere(text);
}

void TDocEntryDM::OpenCustomer(int customerID)
{
    OpenLookup(cdsPublic, QStringLiteral("QX_BMListCustomer"), QStringLiteral("WHERE CustomerID=%1").arg(customerID));
}

void TDocEntryDM::FindCustomers(const QString& text, const QString& extraCondition)
{
    // Two rows are enough for a caller to tell a single match from an ambiguous one without
    // loading the whole list. The customer with the latest sale comes first.
    OpenLookup(cdsPublic, QStringLiteral("QX_BMListCustomer"),
               QStringLiteral("TOP 2 WHERE ") + CustomerSearchWhere(text) + AndExtra(extraCondition) +
                   QStringLiteral(" ORDER BY LastSalDate DESC, CustCode"));
}

void TDocEntryDM::SetFinderCondition(const QString& condition)
{
    if (!FinderClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
    // The finder is built once and kept, so later calls only replace its condition. That condition
    // stays on the finder until the next call sets another.
    if (!m_finder)
        m_finder = FinderClass(m_host ? m_host->HostWidget() : nullptr);
    m_finder->SetFixedWhere(condition);
}

void TDocEntryDM::FindWithCondition(const QString& condition)
{
    SetFinderCondition(condition);
    // The find hands the finder the module's condition: for this find it is
    // the one given.
    const QScopedValueRollback<QString> keep(FinderCondition, condition);
    FindDocument();
}

// ------------------------------------------------------------------ units

TSelPartUnitForm* TDocEntryDM::GetUnitPicker()
{
    if (!m_unitPicker) {
        m_unitPicker = TQXCustomForm::Create<TSelPartUnitForm>(m_host ? m_host->HostWidget() : nullptr);
        m_unitPicker->setWindowTitle(QStringLiteral("从清单选择"));
        FreedWith(this, m_unitPicker.data());
    }
    return m_unitPicker;
}

namespace {

// Shows the picker over the item's units; true with a unit chosen.
bool ChooseUnit(TSelPartUnitForm& picker, int partID, QString& unit, QString& unitName)
{
    // The picker is kept between calls and still holds the previous line's item, so the item and
    // its filter are both set before each showing. The output arguments are written only when a
    // unit is chosen.
    picker.SetPart(partID);
    picker.FixedWhereText = QStringLiteral("PartID = %1").arg(partID);
    if (picker.exec() != QDialog::Accepted || picker.KeyValue.IsEmpty())
        return false;
    unit = picker.KeyValue.ToString();
    unitName = picker.UMName;
    return true;
}

} // namespace

void TDocEntryDM::ChangePackUnit()
{
    if (!CanEdit() || m_accessLevel == 0 || !HasRow(cdsItem))
        return;
    if (const Field* dynamic = cdsItem.FindField(QStringLiteral("DynamicUM")); dynamic && dynamic->AsBoolean()) {
        QXUtils::ShowWarningInfo(QStringLiteral("采用辅助单位独立计数时不可以修改辅助单位。"));
        return;
    }
    // Only the first m_lineCount records are lines whose unit may change: with a count of 5,
    // record 6 is ignored without a message.
    if (m_lineCount <= 0 || cdsItem.RecNo() > m_lineCount)
        return;
    QString unit, unitName;
    if (ChooseUnit(*GetUnitPicker(), cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(), unit, unitName))
        ApplyPackUnit(unit, unitName);
}

// Changes the pack unit while Qty stays the same, so pack quantity and rate must move together.
// With Qty 24 in 2 packs, a new unit that converts those 2 packs to 4 gives PackQty 4 and
// PackUMRate 24 / 4 = 6.
void TDocEntryDM::ApplyPackUnit(const QString& packUnit, const QString& packUnitName)
{
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    const int partID = line.FieldByName(QStringLiteral("PartID")).AsInteger();
    // The old unit is read before it is overwritten, since the conversion below starts from it.
    const QString old = line.FieldByName(QStringLiteral("PackUM")).AsString();
    line.FieldByName(QStringLiteral("PackUM")).SetAsString(packUnit);
    line.FieldByName(QStringLiteral("PackUMName")).SetAsString(packUnitName);
    if (Field* packQty = line.FindField(QStringLiteral("PackQty"))) {
        // The pack quantity in the new pack unit, unrounded.
        const Decimal pq = ToUnit(partID, old, packUnit, Exact(packQty));
        partlines::Store(*packQty, pq);
        const Decimal qty = Exact(line.FindField(QStringLiteral("Qty")));
        // The rate comes from the line's own quantities when both are non-zero. Otherwise there is
        // nothing to divide, and the rate is what one pack unit converts to in the line unit.
        if (!qty.IsZero() && !pq.IsZero())
            SetNumber(line, "PackUMRate", Decimal::Divide(qty, pq, Quantities()));
        else
            SetNumber(line, "PackUMRate",
                      ToUnit(partID, packUnit, line.FieldByName(QStringLiteral("UMCode")).AsString(), Decimal::FromInteger(1))
                          .Round(Quantities()));
        // A zero pack quantity is stored as empty rather than as 0.
        if (pq.IsZero())
            packQty->Clear();
    }
    // Posting hands the finished values to the dataset, and the edit that follows leaves the line
    // open for further changes.
    line.Post();
    line.Edit();
}

void TDocEntryDM::ChangeLineUnit()
{
    if (!CanEdit() || m_accessLevel == 0 || !HasRow(cdsItem) || m_lineCount <= 0 || cdsItem.RecNo() > m_lineCount)
        return;
    QString unit, unitName;
    if (ChooseUnit(*GetUnitPicker(), cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(), unit, unitName))
        ApplyLineUnit(unit, unitName);
}

// Moves the line to another unit and keeps its worth: the quantity is converted, and the prices
// are scaled the opposite way. BeforeUnitChange runs before any field changes and AfterUnitChange
// closes each path, including the early return for lines without Qty, so derived modules can rely
// on the pair.
void TDocEntryDM::ApplyLineUnit(const QString& unit, const QString& unitName)
{
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    BeforeUnitChange();
    const int partID = line.FieldByName(QStringLiteral("PartID")).AsInteger();
    const QString old = line.FieldByName(QStringLiteral("UMCode")).AsString();
    line.FieldByName(QStringLiteral("UMCode")).SetAsString(unit);
    line.FieldByName(QStringLiteral("UMName")).SetAsString(unitName);
    if (!line.FindField(QStringLiteral("Qty"))) {
        AfterUnitChange();
        return;
    }
    // The line's quantity and price digits, else the session's quantity
    // and the document's currency digits.
    int qtyDigits = Quantities();
    int priceDigits = IntOr(cdsEntry, "DeciDigit", QXDllExport::SysValues.CurDigit);
    if (line.FindField(QStringLiteral("QtyDecimal"))) {
        const Field* toInt = line.FindField(QStringLiteral("PackQtyToInt"));
        // Whole-number pack quantities force 0 digits whatever QtyDecimal says. PriceDecimal is
        // consulted only when the line also has QtyDecimal.
        qtyDigits = toInt && toInt->AsBoolean() ? 0 : IntOr(line, "QtyDecimal", Quantities());
        priceDigits = IntOr(line, "PriceDecimal", priceDigits);
    }
    // Quantity and total are taken before QtyChanged runs, because that call may recalculate the
    // line and the old figures are needed for the prices below.
    const Decimal oq = Exact(line.FindField(QStringLiteral("Qty")));
    const Variant ot = line.FindField(QStringLiteral("ItTotalFC")) ? line.FieldByName(QStringLiteral("ItTotalFC")).Value() : Variant();
    const Decimal nq = ToUnit(partID, old, unit, oq);
    const Decimal pack = Exact(line.FindField(QStringLiteral("PackQty")));
    if (!pack.IsZero() && !nq.IsZero()) {
        // PackQty is worked out again from the rounded rate so that the stored pair agrees. With
        // 10 in 3 packs and four digits, the rate is 3.3333, and 10 / 3.3333 rounded to two digits
        // gives 3.00.
        const Decimal rate = Decimal::Divide(nq, pack, Quantities());
        SetNumber(line, "PackUMRate", rate);
        SetNumber(line, "PackQty", partlines::SafeQuotient(nq, rate, qtyDigits));
    } else {
        const QString packUnit = line.FindField(QStringLiteral("PackUM")) ? line.FieldByName(QStringLiteral("PackUM")).AsString() : QString();
        // Without a usable pack quantity the rate is what one pack unit converts to in the new
        // unit.
        SetNumber(line, "PackUMRate", ToUnit(partID, packUnit, unit, Decimal::FromInteger(1)).Round(Quantities()));
    }
    QString ignored;
    bool refused = false;
    Variant qty = nq.ToVariant();
    QtyChanged(qty, ignored, refused);
    const auto rescale = [&](const char* field) {
        Field* f = line.FindField(QLatin1String(field));
        if (!f)
            return;
        EnsureEdit(line);
        // The price moves against the quantity: 10 per unit for 2 units becomes 10 x 2 / 24 =
        // 0.8333 at four digits when the 2 convert to 24.
        partlines::Store(*f, Scaled(Exact(f), oq, nq, priceDigits));
        line.Post();
        line.Edit();
    };
    rescale("FixPrice");
    if (Field* price = line.FindField(QStringLiteral("Price"))) {
        EnsureEdit(line);
        // A line with a total gets its earlier total entered again, which avoids the rounding
        // difference a scaled price would bring into it. Only a line without a total has its price
        // scaled.
        Variant v = line.FindField(QStringLiteral("ItTotalFC")) ? ot : Scaled(Exact(price), oq, nq, priceDigits).ToVariant();
        ignored.clear();
        refused = false;
        if (line.FindField(QStringLiteral("ItTotalFC")))
            ItTotalFCChanged(v, ignored, refused);
        else
            PriceChanged(v, ignored, refused);
    }
    rescale("BaseItPrice");
    AfterUnitChange();
}

void TDocEntryDM::UnitEntered(Variant& value, QString& errorText, bool& error)
{
    // The typed text may be the unit's code or its name. The lookup is limited to the item's own
    // units, so a unit that exists only for other items is refused, and every refusal comes before
    // the line is touched.
    const QString typed = value.IsEmpty() ? QString() : value.ToString().trimmed();
    if (typed.isEmpty()) {
        errorText = QStringLiteral("必须输入计量单位！");
        error = true;
        return;
    }
    if (!HasRow(cdsItem))
        return;
    const int partID = cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger();
    OpenLookup(cdsPublic, QStringLiteral("QX_BMListUnitALT"),
               QStringLiteral("TOP 1 WHERE PartID = %1 AND (UMCode = %2 OR UMName = %2) ORDER BY ALTID")
                   .arg(partID)
                   .arg(Quoted(typed)));
    if (!HasRow(cdsPublic)) {
        errorText = QStringLiteral("未查找到输入的计量单位！");
        error = true;
        return;
    }
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    BeforeUnitChange();
    const QString unit = cdsPublic.FieldByName(QStringLiteral("UMCode")).AsString();
    // The editor gets the unit's name back even when the code was typed, and the same name is
    // stored in the line.
    value = cdsPublic.FieldByName(QStringLiteral("UMName")).Value();
    line.FieldByName(QStringLiteral("UMCode")).SetAsString(unit);
    line.FieldByName(QStringLiteral("UMName")).SetValue(value);
    // The quantity and the prices stay; only the pack rate follows the unit.
    SetNumber(line, "PackUMRate",
              ToUnit(partID, cdsPublic.FieldByName(QStringLiteral("PackUM")).AsString(), unit, Decimal::FromInteger(1))
                  .Round(Quantities()));
    AfterUnitChange();
}

void TDocEntryDM::CodeBarsEntered(Variant& value, QString& errorText, bool& error)
{
    // The base only lets the editor through while the document is editable;
    // the modules that read bar codes override it.
    (void)value;
    if (!CanEdit()) {
        errorText = QStringLiteral("凭证不可修改。");
        error = true;
    }
}

// ------------------------------------------------------------------ price window and forecast stock

void TDocEntryDM::ShowPriceWindow()
{
    const Field* part = cdsItem.Active() ? cdsItem.FindField(QStringLiteral("PartID")) : nullptr;
    if (!part || !HasRow(cdsItem) || part->AsInteger() <= 0)
        return;
    QXUtils::ShowInformation(QStringLiteral("显示") + QXFrame::PartNameCaption + QStringLiteral("价格窗体正在实现中！"));
}

// Shows the forecast for the current line's plant and item, in a dialog that is built at the first
// call and used again.
void TDocEntryDM::ShowForecastStock()
{
    if (!cdsItem.Active() || !cdsItem.FindField(QStringLiteral("PartID")) || !cdsItem.FindField(QStringLiteral("FTCode")))
        return;
    if (!m_forecast) {
        m_forecast = TQXCustomForm::Create<TForestockListForm>(m_host ? m_host->HostWidget() : nullptr);
        FreedWith(this, m_forecast.data());
    }
    // Without a line, plant and item are reset, as the kept dialog would otherwise still show
    // those of the last call.
    const bool row = HasRow(cdsItem);
    m_forecast->FTCode = row ? cdsItem.FieldByName(QStringLiteral("FTCode")).AsString() : QString();
    m_forecast->PartID = row ? cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger() : 0;
    m_forecast->exec();
}

// ------------------------------------------------------------------ editor and column bindings

void TDocEntryDM::BindLookupEditors()
{
    // Routes text typed into a field through its handler; a dataset without the field is skipped.
    // The handler is copied into the field's event because it runs long after this function has
    // returned.
    const auto bind = [this](const QString& name, std::function<void(Variant&, QString&, bool&)> handler) {
        Field* f = cdsItem.FindField(name);
        if (!f)
            return;
        f->OnSetText = [this, handler](Field& field, const QString& text) {
            // While the document is not editable, text is stored as it is, with no lookup and no
            // refusal.
            if (!CanEdit()) {
                field.SetAsString(text);
                return;
            }
            // Blank text reaches the handler as null, and each handler decides what that means:
            // UnitEntered refuses it, PropValueEntered clears the field.
            Variant value = text.trimmed().isEmpty() ? Variant::Null() : Variant(text.trimmed());
            QString errorText;
            bool error = false;
            handler(value, errorText, error);
            // The exception carries the handler's message to whoever set the text, so a refused
            // entry does not pass as accepted.
            if (error)
                throw platform::Error(errorText);
        };
    };
    bind(QStringLiteral("UMName"), [this](Variant& v, QString& t, bool& e) { UnitEntered(v, t, e); });
    bind(QStringLiteral("CodeBars"), [this](Variant& v, QString& t, bool& e) { CodeBarsEntered(v, t, e); });
    for (int n = 0; n <= 9; ++n) {
        const QString name = partlines::PropField(n);
        bind(name, [this, name](Variant& v, QString& t, bool& e) { PropValueEntered(name, v, t, e); });
    }
}

void TDocEntryDM::BindLookupColumns(platform::ui::GridView& view)
{
    // Turns the columns of pickable fields into button editors; columns missing from the view are
    // skipped. Call it once per view, since a second call would connect the buttons again and one
    // click would then run the pick twice.
    const auto bind = [&view, this](const QString& field, std::function<void()> pick) {
        platform::ui::GridColumn* column = view.ColumnByFieldName(field);
        if (!column)
            return;
        column->SetEditorKind(platform::ui::EditorKind::Button);
        // With the module as context object, the connection ends when the module is destroyed, so
        // a view that lives longer cannot call into it.
        QObject::connect(column, &platform::ui::GridColumn::ButtonClick, this, [pick](int) { pick(); });
    };
    bind(QStringLiteral("UMName"), [this] { ChangeLineUnit(); });
    bind(QStringLiteral("PackUMName"), [this] { ChangePackUnit(); });
    for (int n = 0; n <= 9; ++n) {
        const QString name = partlines::PropField(n);
        bind(name, [this, name] { PickPropValue(name); });
    }
}
