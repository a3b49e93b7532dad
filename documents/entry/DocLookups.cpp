// Look-ups of the trade document base for its line grid and customer
// editors: item property values (the item's value list or a check item's
// values), the units and pack units of a line (the unit picker and typed
// units, converted by the server's UnitConvert), customers by code or
// name, the finder with a fixed condition, the forecast stock and the
// price window of a line.
//
// Every typed text enters a command text through EntryData::Quoted (a
// quoted literal, quotes doubled), ids and slots as numbers, so a text
// cannot change what a condition does. Quantities, rates and prices are
// computed on exact decimals and rounded once, half away from zero.
#include "documents/entry/DocEntryDM.h"

#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "framework/ForestockListForm.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QScopedValueRollback>

using EntryData::AndExtra;
using EntryData::HasRow;
using EntryData::OpenLookup;
using PartLineRules::EnsureEdit;
using PartLineRules::Exact;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

int Quantities()
{
    return QXDllExport::SysDecimal.Quantities;
}

// A stored integer of the line, or the fallback when the field is missing
// or empty.
int IntOr(const ClientDataSet& ds, const char* field, int fallback)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && !f->IsNull() && !f->AsString().trimmed().isEmpty() ? f->AsInteger() : fallback;
}

// a x b / c rounded to digits; 0 when c is 0.
Decimal Scaled(const Decimal& a, const Decimal& b, const Decimal& c, int digits)
{
    return PartLineRules::SafeQuotient(a * b, c, digits);
}

// The dialog goes with the module unless its parent freed it before.
template <class Dialog>
void FreedWith(QObject* module, Dialog* dialog)
{
    QObject::connect(module, &QObject::destroyed, [guard = QPointer<Dialog>(dialog)] { delete guard.data(); });
}

} // namespace

// ------------------------------------------------------------------ item properties

void TDocEntryDM::PickPropValue(const QString& fieldName)
{
    if (!CanEdit() || !HasRow(cdsItem) || !cdsItem.FindField(fieldName))
        return;
    EntryLineTools::PickPropValue(cdsItem, cdsPublic, m_host ? m_host->HostWidget() : nullptr,
                                m_host ? m_host->LineView() : nullptr, fieldName);
}

void TDocEntryDM::PropValueEntered(const QString& fieldName, Variant& value, QString& errorText, bool& error)
{
    if (!HasRow(cdsItem) || !cdsItem.FindField(fieldName))
        return;
    EntryLineTools::PropValueEntered(cdsItem, cdsPublic, fieldName, value, errorText, error,
                                   m_host ? m_host->LineView() : nullptr, QStringLiteral(" ORDER BY PropIndex"),
                                   [](const QString& warning) { QXDllExport::ShellWarning(warning); });
}

// ------------------------------------------------------------------ customers and the finder

QString TDocEntryDM::CustomerSearchWhere(const QString& text)
{
    return EntryData::CustomerSearchWhere(text);
}

void TDocEntryDM::OpenCustomer(int customerID)
{
    OpenLookup(cdsPublic, QStringLiteral("QX_BMListCustomer"), QStringLiteral("WHERE CustomerID=%1").arg(customerID));
}

void TDocEntryDM::FindCustomers(const QString& text, const QString& extraCondition)
{
    OpenLookup(cdsPublic, QStringLiteral("QX_BMListCustomer"),
               QStringLiteral("TOP 2 WHERE ") + CustomerSearchWhere(text) + AndExtra(extraCondition) +
                   QStringLiteral(" ORDER BY LastSalDate DESC, CustCode"));
}

void TDocEntryDM::SetFinderCondition(const QString& condition)
{
    if (!FinderClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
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

void TDocEntryDM::ChangePackUnit()
{
    if (!CanEdit() || m_accessLevel == 0 || !HasRow(cdsItem))
        return;
    if (const Field* dynamic = cdsItem.FindField(QStringLiteral("DynamicUM")); dynamic && dynamic->AsBoolean()) {
        QXUtils::ShowWarningInfo(QStringLiteral("采用辅助单位独立计数时不可以修改辅助单位。"));
        return;
    }
    if (m_lineCount <= 0 || cdsItem.RecNo() > m_lineCount)
        return;
    QString unit, unitName;
    if (EntryLineTools::PickUnit(*GetUnitPicker(), cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(), unit, unitName))
        ApplyPackUnit(unit, unitName);
}

void TDocEntryDM::ApplyPackUnit(const QString& packUnit, const QString& packUnitName)
{
    EntryLineTools::ApplyPackUnit(cdsItem, packUnit, packUnitName, Quantities());
}

void TDocEntryDM::ChangeLineUnit()
{
    if (!CanEdit() || m_accessLevel == 0 || !HasRow(cdsItem) || m_lineCount <= 0 || cdsItem.RecNo() > m_lineCount)
        return;
    QString unit, unitName;
    if (EntryLineTools::PickUnit(*GetUnitPicker(), cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger(), unit, unitName))
        ApplyLineUnit(unit, unitName);
}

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
        qtyDigits = toInt && toInt->AsBoolean() ? 0 : IntOr(line, "QtyDecimal", Quantities());
        priceDigits = IntOr(line, "PriceDecimal", priceDigits);
    }
    const Decimal oq = Exact(line.FindField(QStringLiteral("Qty")));
    const Variant ot = line.FindField(QStringLiteral("ItTotalFC")) ? line.FieldByName(QStringLiteral("ItTotalFC")).Value() : Variant();
    const Decimal nq = EntryLineTools::ConvertedQty(partID, old, unit, oq);
    EntryLineTools::FollowUnitWithPack(line, unit, nq, Quantities(), qtyDigits);
    QString ignored;
    bool refused = false;
    Variant qty = nq.ToVariant();
    QtyChanged(qty, ignored, refused);
    const auto rescale = [&](const char* field) {
        Field* f = line.FindField(QLatin1String(field));
        if (!f)
            return;
        EnsureEdit(line);
        PartLineRules::Store(*f, Scaled(Exact(f), oq, nq, priceDigits));
        line.Post();
        line.Edit();
    };
    rescale("FixPrice");
    if (Field* price = line.FindField(QStringLiteral("Price"))) {
        EnsureEdit(line);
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
    // An empty text is refused also without a line; a typed one needs the
    // line's item.
    if (!value.IsEmpty() && !value.ToString().trimmed().isEmpty() && !HasRow(cdsItem))
        return;
    const int partID = HasRow(cdsItem) ? cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger() : 0;
    if (!EntryLineTools::FindTypedUnit(cdsPublic, partID, value, QStringLiteral(" ORDER BY ALTID"), errorText, error))
        return;
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    BeforeUnitChange();
    const QString unit = cdsPublic.FieldByName(QStringLiteral("UMCode")).AsString();
    value = cdsPublic.FieldByName(QStringLiteral("UMName")).Value();
    line.FieldByName(QStringLiteral("UMCode")).SetAsString(unit);
    line.FieldByName(QStringLiteral("UMName")).SetValue(value);
    // The quantity and the prices stay; only the pack rate follows the unit.
    const QString packUnit = cdsPublic.FieldByName(QStringLiteral("PackUM")).AsString();
    const Decimal rate = EntryLineTools::ConvertedQty(partID, packUnit, unit, Decimal::FromInteger(1));
    PartLineRules::StoreIfPresent(line, "PackUMRate", rate.Round(Quantities()));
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

void TDocEntryDM::ShowForecastStock()
{
    if (!cdsItem.Active() || !cdsItem.FindField(QStringLiteral("PartID")) || !cdsItem.FindField(QStringLiteral("FTCode")))
        return;
    if (!m_forecast) {
        m_forecast = TQXCustomForm::Create<TForestockListForm>(m_host ? m_host->HostWidget() : nullptr);
        FreedWith(this, m_forecast.data());
    }
    const bool row = HasRow(cdsItem);
    m_forecast->FTCode = row ? cdsItem.FieldByName(QStringLiteral("FTCode")).AsString() : QString();
    m_forecast->PartID = row ? cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger() : 0;
    m_forecast->exec();
}

// ------------------------------------------------------------------ editor and column bindings

void TDocEntryDM::BindLookupEditors()
{
    const auto bind = [this](const QString& name, std::function<void(Variant&, QString&, bool&)> handler) {
        Field* f = cdsItem.FindField(name);
        if (!f)
            return;
        f->OnSetText = [this, handler](Field& field, const QString& text) {
            if (!CanEdit()) {
                field.SetAsString(text);
                return;
            }
            Variant value = text.trimmed().isEmpty() ? Variant::Null() : Variant(text.trimmed());
            QString errorText;
            bool error = false;
            handler(value, errorText, error);
            if (error)
                throw platform::Error(errorText);
        };
    };
    bind(QStringLiteral("UMName"), [this](Variant& v, QString& t, bool& e) { UnitEntered(v, t, e); });
    bind(QStringLiteral("CodeBars"), [this](Variant& v, QString& t, bool& e) { CodeBarsEntered(v, t, e); });
    for (int n = 0; n <= 9; ++n) {
        const QString name = PartLineRules::PropField(n);
        bind(name, [this, name](Variant& v, QString& t, bool& e) { PropValueEntered(name, v, t, e); });
    }
}

void TDocEntryDM::BindLookupColumns(platform::ui::GridView& view)
{
    const auto bind = [&view, this](const QString& field, std::function<void()> pick) {
        platform::ui::GridColumn* column = view.ColumnByFieldName(field);
        if (!column)
            return;
        column->SetEditorKind(platform::ui::EditorKind::Button);
        QObject::connect(column, &platform::ui::GridColumn::ButtonClick, this, [pick](int) { pick(); });
    };
    bind(QStringLiteral("UMName"), [this] { ChangeLineUnit(); });
    bind(QStringLiteral("PackUMName"), [this] { ChangePackUnit(); });
    for (int n = 0; n <= 9; ++n) {
        const QString name = PartLineRules::PropField(n);
        bind(name, [this, name] { PickPropValue(name); });
    }
}
