// The look-ups of the entry modules, one unit for the stock bills
// (TBillEntryDM) and the trade documents (TDocEntryDM): the units, pack
// units and property values of a line, customers, the finder with a preset
// condition and the forecast stock of a line's item; for bills also items,
// suppliers, staff, currencies, taxes and accounts into the master data
// (cdsPublic), a partner's item for one line, the master-file, contact,
// payment and stock dialogs.
//
// Every typed text enters a command text through EntryData::Quoted (a
// quoted literal, quotes doubled), ids and slots as numbers, so a text
// cannot change what a condition does. Quantities, rates and prices are
// computed on exact decimals and rounded once, half away from zero.
//
// What the two families do differently is named by a LineLookups
// (BillFamily, TradeFamily below): the warning when a line counted in its pack unit is given
// a new one, the decimals of the pack rate that follows a unit, the order
// of the typed unit's and the typed property value's look-up, and where a
// property value's warning goes. The checks before a look-up stay each
// family's own (a bill asks CanEditLines, a trade document CanEdit and
// its access level), as do the dialogs' parents (the bill form, the trade
// document's host).

#include "documents/entry/BillEntryDM.h"
#include "documents/entry/DocEntryDM.h"

#include "client/IQXShell.h"
#include "client/QXListDataDM.h"
#include "controls/QXUtils.h"
#include "controls/forms/QXFrame.h"
#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/PayInfoDialog.h"
#include "documents/dialogs/SelPartSourceForm.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryLineTools.h"
#include "framework/ForestockListForm.h"
#include "framework/QXDialogForms.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/doctools/PayInfoForm.h"
#include "framework/common/masterdata/LinkmanInfoForm.h"
#include "framework/common/masterdata/PartnerInfoForm.h"
#include "framework/common/pickers/SelPartUnitForm.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/GridColumn.h"
#include "platform/ui/GridView.h"

#include <QPointer>
#include <QScopedValueRollback>

using EntryData::AndExtra;
using EntryData::Begins;
using EntryData::Contains;
using EntryData::DefaultPlant;
using EntryData::HasRow;
using EntryData::ItemMatch;
using EntryData::OpenLookup;
using EntryData::Quoted;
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

int Percent()
{
    return QXDllExport::SysDecimal.Percent;
}

// ------------------------------------------------------------------ the families' differences

struct LineLookups {
    // Shown when a line counted in its pack unit (DynamicUM) is given a new
    // pack unit; the pack unit stays.
    const char* packUnitLocked;
    // The decimals of PackUMRate when the pack unit or the unit changes.
    int (*packRateDigits)();
    // The order of the typed unit's look-up (empty: the provider's).
    const char* unitOrder;
    // The order of the typed property value's look-up.
    const char* propValueOrder;
    // Where the warning of a property value that stays as typed goes.
    void (*propValueWarning)(const QString& warning);
};

void StatusWarning(const QString& warning)
{
    if (QXDllExport::ShellIntf)
        QXDllExport::ShellIntf->ShowStatus(warning, u'W', QStringLiteral("1"));
}

void ShellWarning(const QString& warning)
{
    QXDllExport::ShellWarning(warning);
}

const LineLookups BillFamily{"采用包装单位独立计数时不可以修改包装单位。", Percent, "", "", StatusWarning};
const LineLookups TradeFamily{"采用辅助单位独立计数时不可以修改辅助单位。", Quantities, " ORDER BY ALTID",
                        " ORDER BY PropIndex", ShellWarning};

// ------------------------------------------------------------------ what both families share

// The picker over the current line's item units; apply takes the chosen one.
template <class Apply>
void PickLineUnit(TSelPartUnitForm& picker, const ClientDataSet& lines, Apply apply)
{
    QString unit, unitName;
    if (EntryLineTools::PickUnit(picker, lines.FieldByName(QStringLiteral("PartID")).AsInteger(), unit, unitName))
        apply(unit, unitName);
}

// True, after the warning, when the line counts in its pack unit.
bool PackUnitLocked(const ClientDataSet& lines, const LineLookups& family)
{
    const Field* dynamic = lines.FindField(QStringLiteral("DynamicUM"));
    if (!dynamic || !dynamic->AsBoolean())
        return false;
    QXUtils::ShowWarningInfo(QString::fromUtf8(family.packUnitLocked));
    return true;
}

void PropValueEntered(ClientDataSet& lines, ClientDataSet& lookup, const QString& fieldName, Variant& value,
                      QString& errorText, bool& error, const platform::ui::GridView* view, const LineLookups& family)
{
    EntryLineTools::PropValueEntered(lines, lookup, fieldName, value, errorText, error, view,
                                   QString::fromUtf8(family.propValueOrder), family.propValueWarning);
}

void OpenCustomer(ClientDataSet& lookup, int customerID)
{
    OpenLookup(lookup, QStringLiteral("QX_BMListCustomer"), QStringLiteral("WHERE CustomerID=%1").arg(customerID));
}

void FindCustomers(ClientDataSet& lookup, const QString& text, const QString& extraCondition)
{
    OpenLookup(lookup, QStringLiteral("QX_BMListCustomer"),
               QStringLiteral("TOP 2 WHERE ") + EntryData::CustomerSearchWhere(text) + AndExtra(extraCondition) +
                   QStringLiteral(" ORDER BY LastSalDate DESC, CustCode"));
}

// The finder of the module, made from its class on first use.
TDocFindForm* MakeFinder(TDocFindForm*& finder, const std::function<TDocFindForm*(QWidget*)>& finderClass, QWidget* owner)
{
    if (!finderClass)
        throw platform::Error(QStringLiteral("没有定义查找窗体类"));
    if (!finder)
        finder = finderClass(owner);
    return finder;
}

// The forecast stock of the current line's item in its plant; nothing
// without the line's PartID and FTCode fields. make gives the dialog.
template <class Make>
void ShowForecast(const ClientDataSet& lines, Make make)
{
    if (!lines.Active() || !lines.FindField(QStringLiteral("PartID")) || !lines.FindField(QStringLiteral("FTCode")))
        return;
    TForestockListForm& form = make();
    const bool row = HasRow(lines);
    form.FTCode = row ? lines.FieldByName(QStringLiteral("FTCode")).AsString() : QString();
    form.PartID = row ? lines.FieldByName(QStringLiteral("PartID")).AsInteger() : 0;
    form.exec();
}

// ------------------------------------------------------------------ helpers of the trade document side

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

// ------------------------------------------------------------------ helpers of the bill side


// The line's field takes the row's value of the same or another name, when
// both have it.
void Take(ClientDataSet& line, const ClientDataSet& row, const QString& lineField, const QString& rowField)
{
    Field* to = line.FindField(lineField);
    const Field* from = row.FindField(rowField);
    if (to && from)
        to->SetValue(from->Value());
}

void Take(ClientDataSet& line, const ClientDataSet& row, const QString& field)
{
    Take(line, row, field, field);
}

int IntOf(const ClientDataSet& ds, const char* field)
{
    const Field* f = ds.FindField(QLatin1String(field));
    return f && HasRow(ds) ? f->AsInteger() : 0;
}

} // namespace

// The dialogs of the bill's look-ups, made on first use and kept. They are
// children of the bill form (so they centre on it); whatever the form has
// not freed yet goes with the module.
struct BillLookupDialogs {
    QPointer<TShowSuppInfoForm> supplierFile;
    QPointer<TShowCustInfoForm> customerFile;
    QPointer<TLinkmanInfoForm> contact;
    QPointer<TForestockListForm> forecast;
    QPointer<TShowPayInfoForm> payInfo;
    QPointer<TSelSuppPartForm> supplierPart;
    QPointer<TSelCustPartForm> customerPart;

    ~BillLookupDialogs()
    {
        delete supplierPart.data();
        delete customerPart.data();
        delete supplierFile.data();
        delete customerFile.data();
        delete contact.data();
        delete forecast.data();
        delete payInfo.data();
    }
};

BillLookupDialogs& TBillEntryDM::LookupDialogs()
{
    if (!m_lookupDialogs)
        m_lookupDialogs = std::make_shared<BillLookupDialogs>();
    return *m_lookupDialogs;
}

// ------------------------------------------------------------------ units

TSelPartUnitForm* TBillEntryDM::UnitPicker()
{
    if (!m_unitPicker)
        m_unitPicker = TQXCustomForm::Create<TSelPartUnitForm>(m_form);
    return m_unitPicker;
}

TSelPartUnitForm* TDocEntryDM::GetUnitPicker()
{
    if (!m_unitPicker) {
        m_unitPicker = TQXCustomForm::Create<TSelPartUnitForm>(m_host ? m_host->HostWidget() : nullptr);
        m_unitPicker->setWindowTitle(QStringLiteral("从清单选择"));
        FreedWith(this, m_unitPicker.data());
    }
    return m_unitPicker;
}

void TBillEntryDM::ChangeLineUnit()
{
    if (!CanEditLines() || m_lineCount <= 0 || !OnRealLine())
        return;
    PickLineUnit(*UnitPicker(), cdsItem, [this](const QString& u, const QString& n) { ApplyLineUnit(u, n); });
}

void TDocEntryDM::ChangeLineUnit()
{
    if (!CanEdit() || m_accessLevel == 0 || !HasRow(cdsItem) || m_lineCount <= 0 || cdsItem.RecNo() > m_lineCount)
        return;
    PickLineUnit(*GetUnitPicker(), cdsItem, [this](const QString& u, const QString& n) { ApplyLineUnit(u, n); });
}

void TBillEntryDM::ChangePackUnit()
{
    if (!CanEditLines() || PackUnitLocked(cdsItem, BillFamily))
        return;
    if (m_lineCount <= 0 || !OnRealLine())
        return;
    PickLineUnit(*UnitPicker(), cdsItem, [this](const QString& u, const QString& n) { ApplyPackUnit(u, n); });
}

void TDocEntryDM::ChangePackUnit()
{
    if (!CanEdit() || m_accessLevel == 0 || !HasRow(cdsItem) || PackUnitLocked(cdsItem, TradeFamily))
        return;
    if (m_lineCount <= 0 || cdsItem.RecNo() > m_lineCount)
        return;
    PickLineUnit(*GetUnitPicker(), cdsItem, [this](const QString& u, const QString& n) { ApplyPackUnit(u, n); });
}

void TBillEntryDM::ApplyPackUnit(const QString& packUnit, const QString& packUnitName)
{
    EntryLineTools::ApplyPackUnit(cdsItem, packUnit, packUnitName, BillFamily.packRateDigits());
}

void TDocEntryDM::ApplyPackUnit(const QString& packUnit, const QString& packUnitName)
{
    EntryLineTools::ApplyPackUnit(cdsItem, packUnit, packUnitName, TradeFamily.packRateDigits());
}

// A bill line's new unit converts its quantity (QtyChanged takes it) and
// its price, so that the amount stays.
void TBillEntryDM::ApplyLineUnit(const QString& unit, const QString& unitName)
{
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    const int partID = line.FieldByName(QStringLiteral("PartID")).AsInteger();
    const QString old = line.FieldByName(QStringLiteral("UMCode")).AsString();
    PrevUMCode = old;
    BeforeUnitChange();
    line.FieldByName(QStringLiteral("UMCode")).SetAsString(unit);
    line.FieldByName(QStringLiteral("UMName")).SetAsString(unitName);
    if (PartLineRules::Has(line, "Qty")) {
        const Decimal one = Decimal::FromInteger(1);
        const Decimal q = PartLineRules::Value(line, "Qty");
        const Decimal n = EntryLineTools::ConvertedQty(partID, old, unit, q);
        EntryLineTools::FollowUnitWithPack(line, unit, n, BillFamily.packRateDigits(), Quantities());
        if (Field* price = line.FindField(QStringLiteral("Price")); price && !Exact(price).IsZero()) {
            const Decimal p = Exact(price);
            if (!q.IsZero() && !n.IsZero()) {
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
        QtyChanged(value, errorText, error);
    }
    AfterUnitChange();
}

// A trade line's new unit converts its quantity (QtyChanged takes it) and
// rescales FixPrice and BaseItPrice; the amount stays (ItTotalFCChanged
// takes it back) or, without an amount column, the price is rescaled
// (PriceChanged).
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
    EntryLineTools::FollowUnitWithPack(line, unit, nq, TradeFamily.packRateDigits(), qtyDigits);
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

// A typed unit on a bill line: the unit's code and name, nothing else.
void TBillEntryDM::UnitEntered(Variant& value, QString& errorText, bool& error)
{
    const bool typed = !value.IsEmpty() && !value.ToString().trimmed().isEmpty();
    if (!EntryLineTools::FindTypedUnit(cdsPublic, typed ? cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger() : 0,
                                     value, QString::fromUtf8(BillFamily.unitOrder), errorText, error))
        return;
    PrevUMCode = cdsItem.FieldByName(QStringLiteral("UMCode")).AsString();
    BeforeUnitChange();
    EnsureEdit(cdsItem);
    cdsItem.FieldByName(QStringLiteral("UMCode")).SetValue(cdsPublic.FieldByName(QStringLiteral("UMCode")).Value());
    cdsItem.FieldByName(QStringLiteral("UMName")).SetValue(cdsPublic.FieldByName(QStringLiteral("UMName")).Value());
    AfterUnitChange();
}

// A typed unit on a trade line: the unit's code and name; the quantity and
// the prices stay, only the pack rate follows the unit.
void TDocEntryDM::UnitEntered(Variant& value, QString& errorText, bool& error)
{
    // An empty text is refused also without a line; a typed one needs the
    // line's item.
    if (!value.IsEmpty() && !value.ToString().trimmed().isEmpty() && !HasRow(cdsItem))
        return;
    const int partID = HasRow(cdsItem) ? cdsItem.FieldByName(QStringLiteral("PartID")).AsInteger() : 0;
    if (!EntryLineTools::FindTypedUnit(cdsPublic, partID, value, QString::fromUtf8(TradeFamily.unitOrder), errorText, error))
        return;
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    BeforeUnitChange();
    const QString unit = cdsPublic.FieldByName(QStringLiteral("UMCode")).AsString();
    value = cdsPublic.FieldByName(QStringLiteral("UMName")).Value();
    line.FieldByName(QStringLiteral("UMCode")).SetAsString(unit);
    line.FieldByName(QStringLiteral("UMName")).SetValue(value);
    const QString packUnit = cdsPublic.FieldByName(QStringLiteral("PackUM")).AsString();
    const Decimal rate = EntryLineTools::ConvertedQty(partID, packUnit, unit, Decimal::FromInteger(1));
    PartLineRules::StoreIfPresent(line, "PackUMRate", rate.Round(TradeFamily.packRateDigits()));
    AfterUnitChange();
}

// ------------------------------------------------------------------ item properties

void TBillEntryDM::PickPropValue(const QString& fieldName)
{
    EntryLineTools::PickPropValue(cdsItem, cdsPublic, m_form, m_form ? m_form->ItemView() : nullptr, fieldName);
}

void TDocEntryDM::PickPropValue(const QString& fieldName)
{
    if (!CanEdit() || !HasRow(cdsItem) || !cdsItem.FindField(fieldName))
        return;
    EntryLineTools::PickPropValue(cdsItem, cdsPublic, m_host ? m_host->HostWidget() : nullptr,
                                m_host ? m_host->LineView() : nullptr, fieldName);
}

void TBillEntryDM::PropValueEntered(const QString& fieldName, Variant& value, bool& error, QString& errorText)
{
    // The line is put into edit before the text is looked at.
    EnsureEdit(cdsItem);
    ::PropValueEntered(cdsItem, cdsPublic, fieldName, value, errorText, error, m_form ? m_form->ItemView() : nullptr,
                       BillFamily);
}

void TDocEntryDM::PropValueEntered(const QString& fieldName, Variant& value, QString& errorText, bool& error)
{
    if (!HasRow(cdsItem) || !cdsItem.FindField(fieldName))
        return;
    ::PropValueEntered(cdsItem, cdsPublic, fieldName, value, errorText, error, m_host ? m_host->LineView() : nullptr,
                       TradeFamily);
}

// ------------------------------------------------------------------ customers, the finder, the forecast

QString TBillEntryDM::CustomerSearchWhere(const QString& text)
{
    return EntryData::CustomerSearchWhere(text);
}

QString TDocEntryDM::CustomerSearchWhere(const QString& text)
{
    return EntryData::CustomerSearchWhere(text);
}

void TBillEntryDM::OpenCustomer(int customerID)
{
    ::OpenCustomer(cdsPublic, customerID);
}

void TDocEntryDM::OpenCustomer(int customerID)
{
    ::OpenCustomer(cdsPublic, customerID);
}

void TBillEntryDM::FindCustomers(const QString& text, const QString& extraCondition)
{
    ::FindCustomers(cdsPublic, text, extraCondition);
}

void TDocEntryDM::FindCustomers(const QString& text, const QString& extraCondition)
{
    ::FindCustomers(cdsPublic, text, extraCondition);
}

// A bill's finder takes the caller's search condition (its own SQL, texts
// quoted) as its where text, kept for the finds after.
void TBillEntryDM::SetFindText(const QString& text)
{
    MakeFinder(m_findForm, FindFormClass, m_form)->WhereText = text;
}

void TBillEntryDM::FindWithText(const QString& text)
{
    SetFindText(text);
    FindBill();
}

// A trade document's finder takes the condition as its fixed one.
void TDocEntryDM::SetFinderCondition(const QString& condition)
{
    MakeFinder(m_finder, FinderClass, m_host ? m_host->HostWidget() : nullptr)->SetFixedWhere(condition);
}

void TDocEntryDM::FindWithCondition(const QString& condition)
{
    SetFinderCondition(condition);
    // The find hands the finder the module's condition: for this find it is
    // the one given.
    const QScopedValueRollback<QString> keep(FinderCondition, condition);
    FindDocument();
}

void TBillEntryDM::ForecastStock()
{
    ShowForecast(cdsItem, [this]() -> TForestockListForm& {
        BillLookupDialogs& dialogs = LookupDialogs();
        if (!dialogs.forecast)
            dialogs.forecast = TQXCustomForm::Create<TForestockListForm>(m_form);
        return *dialogs.forecast;
    });
}

void TDocEntryDM::ShowForecastStock()
{
    ShowForecast(cdsItem, [this]() -> TForestockListForm& {
        if (!m_forecast) {
            m_forecast = TQXCustomForm::Create<TForestockListForm>(m_host ? m_host->HostWidget() : nullptr);
            FreedWith(this, m_forecast.data());
        }
        return *m_forecast;
    });
}

// ------------------------------------------------------------------ the trade document's line editors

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

void TDocEntryDM::ShowPriceWindow()
{
    const Field* part = cdsItem.Active() ? cdsItem.FindField(QStringLiteral("PartID")) : nullptr;
    if (!part || !HasRow(cdsItem) || part->AsInteger() <= 0)
        return;
    QXUtils::ShowInformation(QStringLiteral("显示") + QXFrame::PartNameCaption + QStringLiteral("价格窗体正在实现中！"));
}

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

// ------------------------------------------------------------------ the bill: items

void TBillEntryDM::OpenItem(int partID, const QString& condition)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListMateriel"),
               QStringLiteral("WHERE PartID = %1").arg(partID) + AndExtra(condition));
}

void TBillEntryDM::OpenWarehouseItem(int partID, const QString& plant, const QString& warehouse)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListWHMateriel"),
               QStringLiteral("WHERE PartID = %1 AND FTCode = %2 AND WHCode = %3")
                   .arg(partID)
                   .arg(Quoted(plant), Quoted(warehouse)));
}

void TBillEntryDM::OpenLineItem(int partID)
{
    const Field* plant = cdsEntry.FindField(QStringLiteral("FTCode"));
    const Field* warehouse = cdsEntry.FindField(QStringLiteral("WHCode"));
    if (m_objType >= 3501 && m_objType <= 3599 && plant && warehouse)
        OpenWarehouseItem(partID, plant->AsString(), warehouse->AsString());
    else
        OpenItem(partID);
}

QString TBillEntryDM::ItemSearchWhere(const QString& text, const QString& plant, const QString& warehouse)
{
    return ItemMatch(text, true) + QStringLiteral(" AND FTCode = ") + Quoted(plant) + QStringLiteral(" AND WHCode = ") +
           Quoted(warehouse) + QStringLiteral(" AND StockMag = 1");
}

void TBillEntryDM::FindWarehouseItems(const QString& text, const QString& plant, const QString& warehouse)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListWHMateriel"),
               QStringLiteral("TOP 2 WHERE ") + ItemSearchWhere(text, plant, warehouse) +
                   QStringLiteral(" ORDER BY InvLastDate DESC, PartCode"));
}

void TBillEntryDM::OpenSalesItem(int partID, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSalMateriel"),
               QStringLiteral("WHERE PartID = %1 AND (FTFTCode = %2 OR FTFTCode IS NULL) ORDER BY LastSalDate DESC, PartCode")
                   .arg(partID)
                   .arg(Quoted(DefaultPlant(plant))));
}

void TBillEntryDM::FindPlanItems(const QString& text, const QString& extraCondition)
{
    // The description is not searched; PartCode orders items of one date.
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListMateriel"),
               QStringLiteral("TOP 2 WHERE ") + ItemMatch(text, false) + AndExtra(extraCondition) +
                   QStringLiteral(" ORDER BY LastDate DESC, PartCode"));
}

void TBillEntryDM::OpenPlantItem(int partID, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListFTMateriel"),
               QStringLiteral("WHERE FTPartID = %1 AND FTFTCode = %2").arg(partID).arg(Quoted(plant)));
}

void TBillEntryDM::FindPlantItem(const QString& text, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListFTMateriel"),
               QStringLiteral("TOP 1 WHERE ") + ItemMatch(text, false) + QStringLiteral(" AND FTFTCode = ") + Quoted(plant) +
                   QStringLiteral(" ORDER BY FTLastDate DESC, PartCode"));
}

void TBillEntryDM::OpenBuyItem(int partID, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListBuyMateriel"),
               QStringLiteral("WHERE PartID = %1 AND (FTFTCode = %2 OR FTFTCode IS NULL) ORDER BY LastPurDate DESC, PartCode")
                   .arg(partID)
                   .arg(Quoted(plant)));
}

QString TBillEntryDM::BuyItemSearchWhere(const QString& text, const QString& plant)
{
    return ItemMatch(text, true) + QStringLiteral(" AND (FTCode = ") + Quoted(plant) +
           QStringLiteral(" OR FTCode IS NULL) AND IsBuy = 1");
}

void TBillEntryDM::FindBuyItems(const QString& text, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListBuyMateriel"),
               QStringLiteral("TOP 2 WHERE ") + BuyItemSearchWhere(text, plant) +
                   QStringLiteral(" ORDER BY LastPurDate DESC, PartCode"));
}

QString TBillEntryDM::SalesItemSearchWhere(const QString& text, const QString& plant)
{
    return ItemMatch(text, true) + QStringLiteral(" AND (FTCode = ") + Quoted(plant) +
           QStringLiteral(" OR FTCode IS NULL) AND IsSale = 1");
}

void TBillEntryDM::FindSalesItems(const QString& text, const QString& plant)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSalMateriel"),
               QStringLiteral("TOP 2 WHERE ") + SalesItemSearchWhere(text, DefaultPlant(plant)) +
                   QStringLiteral(" ORDER BY LastSalDate DESC, PartCode"));
}

// ------------------------------------------------------------------ the bill: partners, staff, finance

void TBillEntryDM::OpenSupplier(int supplierID)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSupplier"), QStringLiteral("WHERE SupplierID=%1").arg(supplierID));
}

QString TBillEntryDM::SupplierSearchWhere(const QString& text)
{
    return EntryData::SupplierSearchWhere(text);
}

void TBillEntryDM::FindSuppliers(const QString& text)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListSupplier"),
               QStringLiteral("TOP 2 WHERE ") + SupplierSearchWhere(text) + QStringLiteral(" ORDER BY LastPurDate DESC, SuppCode"));
}

QString TBillEntryDM::EmployeeSearchWhere(const QString& text, const QString& extraCondition)
{
    return QStringLiteral("(EmpCode") + Begins(text) + QStringLiteral(" OR EmpName") + Contains(text) + u')' +
           AndExtra(extraCondition);
}

void TBillEntryDM::OpenEmployee(int empID, const QString& extraCondition)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListEmp"), QStringLiteral("WHERE EmpID = %1").arg(empID) + AndExtra(extraCondition));
}

void TBillEntryDM::FindEmployees(const QString& text, const QString& extraCondition)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListEmp"),
               QStringLiteral("TOP 2 WHERE ") + EmployeeSearchWhere(text, extraCondition) + QStringLiteral(" ORDER BY EmpCode"));
}

void TBillEntryDM::OpenCurrency(const QString& currCode)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_DMCurrency"), QStringLiteral("WHERE CurrCode = ") + Quoted(currCode));
}

void TBillEntryDM::OpenTax(int taxID)
{
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_DMTax"), QStringLiteral("WHERE TaxID = %1").arg(taxID));
}

void TBillEntryDM::FindAccount(const QString& text, const QString& extraCondition)
{
    // With an extra condition the code may begin with the text; without,
    // it must equal it. The full name may contain it either way.
    const QString code = extraCondition.trimmed().isEmpty() ? QStringLiteral(" = ") + Quoted(text) : Begins(text);
    EntryData::OpenLookup(cdsPublic, QStringLiteral("QX_BMListAccounting"),
               QStringLiteral("TOP 1 WHERE (AcctCode") + code + QStringLiteral(" OR FullName") + Contains(text) +
                   QStringLiteral(") AND IsNode = 1") + AndExtra(extraCondition) + QStringLiteral(" ORDER BY AcctCode"));
}

// ------------------------------------------------------------------ the bill: item data into the line

void TBillEntryDM::FillWarehouseItemData()
{
    if (!EntryData::HasRow(cdsPublic) || !cdsItem.Active())
        return;
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    Take(line, cdsPublic, QStringLiteral("FTCode"), QStringLiteral("InvFTCode"));
    Take(line, cdsPublic, QStringLiteral("WHCode"), QStringLiteral("InvWHCode"));
    Take(line, cdsPublic, QStringLiteral("WHName"), QStringLiteral("InvWHName"));
    for (const char* name : {"MCCode", "MCName", "InvUM", "InvCurr", "InvAvgPrice", "InvMinTotal", "LotBatch", "StockMag",
                             "MftrID", "InvLocation"})
        Take(line, cdsPublic, QLatin1String(name));
    line.Post();
}

void TBillEntryDM::FillPlantItemData()
{
    if (!EntryData::HasRow(cdsPublic) || !cdsItem.Active())
        return;
    ClientDataSet& line = cdsItem;
    EnsureEdit(line);
    if (line.FindField(QStringLiteral("WHCode")) && cdsPublic.FindField(QStringLiteral("FTWHCode"))) {
        Take(line, cdsPublic, QStringLiteral("WHCode"), QStringLiteral("FTWHCode"));
        Take(line, cdsPublic, QStringLiteral("WHName"), QStringLiteral("FTWHName"));
    }
    for (const char* name : {"FTUM", "FTCurr", "FTAllocated", "FTInOrder", "FTPlanQty", "FTUsable", "FTMaxTotal", "FTMinTotal"})
        Take(line, cdsPublic, QLatin1String(name));
    line.Post();
    line.Edit();
}

// ------------------------------------------------------------------ the bill: a partner's item for one line

namespace {

// The partner's number into numberField (when the line has it), then the
// row's non-empty property values DefProp0..DefProp9.
void ApplyPartnerItem(ClientDataSet& line, ClientDataSet& row, const QString& numberField)
{
    if (!row.Active() || row.IsEmpty() || !line.Active())
        return;
    EnsureEdit(line);
    Take(line, row, numberField, QStringLiteral("PartNum"));
    for (int n = 0; n <= 9; ++n) {
        const QString name = QStringLiteral("DefProp%1").arg(n);
        Field* to = line.FindField(name);
        const Field* from = row.FindField(name);
        if (to && from && !from->AsString().isEmpty())
            to->SetValue(from->Value());
    }
}

} // namespace

void TBillEntryDM::ApplySupplierItem(ClientDataSet& row)
{
    ApplyPartnerItem(cdsItem, row, QStringLiteral("VendorNum"));
}

void TBillEntryDM::ApplyCustomerItem(ClientDataSet& row)
{
    ApplyPartnerItem(cdsItem, row, QStringLiteral("VendeeNum"));
}

namespace {

// The picker made on first use, over the bill's line view (its columns
// take the line grid's captions).
template <class Picker>
Picker& PartPicker(QPointer<Picker>& slot, TBillEntryForm* form)
{
    if (!slot) {
        slot = TQXCustomForm::Create<Picker>(form);
        if (form)
            slot->TemplateView = form->ItemView();
    }
    return *slot;
}

} // namespace

void TBillEntryDM::PickSupplierPart(int supplierID, int partID)
{
    TSelSuppPartForm& picker = PartPicker(LookupDialogs().supplierPart, m_form);
    picker.SetFixedWhere(QStringLiteral("SupplierID = %1 AND PartID = %2").arg(supplierID).arg(partID));
    if (picker.exec() == QDialog::Accepted)
        ApplySupplierItem(*picker.cdsData);
}

void TBillEntryDM::PickCustomerPart(int customerID, int partID)
{
    TSelCustPartForm& picker = PartPicker(LookupDialogs().customerPart, m_form);
    picker.SetFixedWhere(QStringLiteral("CustomerID = %1 AND PartID = %2").arg(customerID).arg(partID));
    if (picker.exec() == QDialog::Accepted)
        ApplyCustomerItem(*picker.cdsData);
}

void TBillEntryDM::CustPartNumEntered(Variant& value, QString& errorText, bool& error, int partID, int customerID)
{
    EntryData::PartnerNumberLookup how;
    how.provider = QStringLiteral("QX_BMListSalSource");
    how.partnerField = QStringLiteral("CustomerID");
    how.invalidText = QStringLiteral("输入客户存货代码无效。");
    how.clear = [this] {
        if (Field* f = cdsItem.Active() ? cdsItem.FindField(QStringLiteral("VendeeNum")) : nullptr) {
            EnsureEdit(cdsItem);
            f->Clear();
        }
    };
    how.fill = [this](ClientDataSet& row) { ApplyCustomerItem(row); };
    how.pick = [this](const QString& condition) -> ClientDataSet* {
        TSelCustPartForm& picker = PartPicker(LookupDialogs().customerPart, m_form);
        picker.SetFixedWhere(condition);
        return picker.exec() == QDialog::Accepted ? picker.cdsData : nullptr;
    };
    EntryData::PartnerNumberEntered(cdsPublic, how, customerID, partID, value, errorText, error);
}

// ------------------------------------------------------------------ the bill: payment details

void TBillEntryDM::ShowPayInfo()
{
    // The stock bills keep the method, the cheque number (BizNum) and the
    // remark in the header; the details are written back only in full edit.
    const PayInfoDialog::FieldMap& map = PayInfoDialog::ChequeFields();
    const int mode = m_form ? m_form->EditMode() : 3;
    PayInfoDialog::Show(cdsEntry, cdsPayInfo, LookupDialogs().payInfo, m_form, mode, [mode] { return mode == 3; }, map);
}

// ------------------------------------------------------------------ the bill: master file, contact, stock

namespace {

enum class Partner { None, Supplier, Customer, Either };

Partner PartnerOf(int objType)
{
    switch (objType) {
    case 2202: case 2203: case 2205: case 2209: case 3512: case 3523:
        return Partner::Supplier;
    case 2302: case 2303: case 2305: case 2309: case 3513: case 3522:
        return Partner::Customer;
    case 2204: case 2304:
        return Partner::Either;
    default:
        return Partner::None;
    }
}

} // namespace

void TBillEntryDM::ShowPartnerFile()
{
    const Partner kind = PartnerOf(m_objType);
    if (kind == Partner::None || !cdsEntry.Active())
        return;
    const Field* supplier = cdsEntry.FindField(QStringLiteral("SupplierID"));
    const Field* customer = cdsEntry.FindField(QStringLiteral("CustomerID"));
    const int supplierID = supplier && !cdsEntry.IsEmpty() ? supplier->AsInteger() : 0;
    const int customerID = customer && !cdsEntry.IsEmpty() ? customer->AsInteger() : 0;
    BillLookupDialogs& dialogs = LookupDialogs();
    const auto showSupplier = [&] {
        if (!dialogs.supplierFile)
            dialogs.supplierFile = TQXCustomForm::Create<TShowSuppInfoForm>(m_form);
        dialogs.supplierFile->SupplierToShow = supplierID;
        dialogs.supplierFile->exec();
    };
    const auto showCustomer = [&] {
        if (!dialogs.customerFile)
            dialogs.customerFile = TQXCustomForm::Create<TShowCustInfoForm>(m_form);
        dialogs.customerFile->CustomerToShow = customerID;
        dialogs.customerFile->exec();
    };
    switch (kind) {
    case Partner::Supplier:
        if (!supplier)
            return;
        if (supplierID > 0)
            showSupplier();
        else
            QXUtils::ShowInformation(QStringLiteral("没有选择供应商。"));
        return;
    case Partner::Customer:
        if (!customer)
            return;
        if (customerID > 0)
            showCustomer();
        else
            QXUtils::ShowInformation(QStringLiteral("没有选择客户。"));
        return;
    case Partner::Either:
        if (supplierID >= 1)
            showSupplier();
        else if (customerID >= 1)
            showCustomer();
        return;
    case Partner::None:
        return;
    }
}

void TBillEntryDM::ShowContact()
{
    const Field* contact = cdsEntry.Active() ? cdsEntry.FindField(QStringLiteral("LinkManID")) : nullptr;
    if (!contact)
        return;
    const int contactID = cdsEntry.IsEmpty() ? 0 : contact->AsInteger();
    if (contactID <= 0) {
        QXUtils::ShowInformation(QStringLiteral("没有选择联系人。"));
        return;
    }
    BillLookupDialogs& dialogs = LookupDialogs();
    if (!dialogs.contact)
        dialogs.contact = TQXCustomForm::Create<TLinkmanInfoForm>(m_form);
    TLinkmanInfoForm& form = *dialogs.contact;
    form.ContactID = contactID;
    switch (PartnerOf(m_objType)) {
    case Partner::Either: {
        if (IntOf(cdsEntry, "SupplierID") > 0)
            form.ContactKind = QStringLiteral("S");
        else if (IntOf(cdsEntry, "CustomerID") > 0)
            form.ContactKind = QStringLiteral("C");
        break;
    }
    default:
        switch (m_objType) {
        case 2202: case 2203: case 2205: case 2209:
            form.ContactKind = QStringLiteral("S");
            break;
        case 2302: case 2303: case 2305: case 2309:
            form.ContactKind = QStringLiteral("C");
            break;
        default:
            break;   // other types keep the kind as it was
        }
    }
    form.exec();
}

void TBillEntryDM::StockEnquiry()
{
    if (!cdsEntry.Active() || !cdsItem.Active() || m_lineCount <= 0 || cdsItem.IsEmpty())
        return;
    QString plant;
    if (const Field* f = cdsItem.FindField(QStringLiteral("FTCode")))
        plant = f->AsString();
    else if (const Field* h = cdsEntry.FindField(QStringLiteral("FTCode")))
        plant = cdsEntry.IsEmpty() ? QString() : h->AsString();
    const Field* part = cdsItem.FindField(QStringLiteral("PartID"));
    if (plant.isEmpty() || !part || !QXDllExport::ShellIntf)
        return;
    QXDllExport::ShellIntf->ShowPartInfo(plant, part->AsInteger());
}
