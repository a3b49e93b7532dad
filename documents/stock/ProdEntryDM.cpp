// TProdEntryDM: the product on the header, quotas from the bill of
// materials, the product quantity's recomputation and the line customer of
// the production bills.

#include "documents/stock/ProdEntryDM.h"

#include "controls/forms/QXUtilsDialogs.h"
#include "documents/dialogs/SelProductForm.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "framework/common/pickers/SelCustomerForm.h"
#include "platform/data/Field.h"
#include "platform/remote/ServerConnection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace {

const auto& Text = EntryData::TextOf;
using EntryData::CopyIf;
using EntryData::EnsureEdit;
using EntryData::PostIf;
using EntryData::SetIf;

// A field the set does not have counts as a default Decimal, so the sums below work on sets that
// lack some of the optional columns.
Decimal ValueOf(const ClientDataSet& set, const char* name)
{
    const Field* f = set.FindField(QLatin1String(name));
    return f ? PartLineRules::Exact(f) : Decimal();
}

// Tells whether the set has the field at all, not whether the field holds a value.
bool Has(const ClientDataSet& set, const char* name)
{
    return set.FindField(QLatin1String(name)) != nullptr;
}

// The header's product fields, in the order of the header.
const char* const ProductFields[] = {"DocPartID", "PartCode", "DocPartDesc", "DocUMCode", "UMName", "MakeBQty"};

// Items made in-house a product may be: active, not a phantom nor a group
// unless configurable.
const char* const ProductCondition = "PartStatus='AC' AND IsMake = 1 AND (IsPhantom = 0 or IsConfigure = 1 or IsGroup = 0)";

} // namespace

namespace ProductionQuota {

// The quota is the amount used for base products. Producing 50 with quota 3 and base 10 needs 50 *
// 3 / 10 = 15. A zero base counts as 1, which makes the quota an amount per single product.
Decimal LineQty(const Decimal& produced, const Decimal& quota, const Decimal& base, int digits)
{
    const Decimal divisor = base.IsZero() ? Decimal::FromInteger(1) : base;
    return PartLineRules::SafeQuotient(produced * quota, divisor, digits);
}

} // namespace ProductionQuota

namespace ProductionTake {

namespace {

int QtyDecimalOf(const ClientDataSet& row)
{
    // The item's own digits go first; a missing or null QtyDecimal falls back to the system's
    // quantity digits. A stored 0 is a real value and means whole numbers.
    const Field* f = row.FindField(QStringLiteral("QtyDecimal"));
    return f && !f->IsNull() ? f->AsInteger() : QXDllExport::SysDecimal.Quantities;
}

bool Flag(const ClientDataSet& row, const char* name)
{
    const Field* f = row.FindField(QLatin1String(name));
    return f && f->AsBoolean();
}

// With DynamicUM the packs decide the quantity (or, without packs, the
// quantity the packs).
void Dynamic(const ClientDataSet& source, const Decimal& lineRate, Quantities& q)
{
    if (!Flag(source, "DynamicUM"))
        return;
    const int digits = QtyDecimalOf(source);
    // With rate 12.5, 3 packs set the quantity to 37.5. With no packs, a quantity of 25 sets the
    // packs to 2. PackQtyToInt asks for packs without decimals; the quantity keeps the item's
    // digits.
    if (q.pack.Sign() > 0)
        q.qty = (q.pack * lineRate).Round(digits);
    else
        q.pack = PartLineRules::SafeQuotient(q.qty, lineRate, Flag(source, "PackQtyToInt") ? 0 : digits);
}

} // namespace

// Works out what is still open on an order line, in packs and in quantity, and keeps the quantity
// from exceeding the open one. Take PackQty 10, MakePackQty 4, Qty 100, DeliveryQty 20, MakeQty 40
// and rate 10: 6 packs would give 60, but 100 - 20 - 40 = 40 is open, so the result is 40 in 4
// packs.
Quantities FromOrderLine(const ClientDataSet& order, const Decimal& lineRate, bool lessReceived)
{
    const int digits = QtyDecimalOf(order);
    Quantities q;
    q.pack = ValueOf(order, "PackQty") - ValueOf(order, "MakePackQty");
    // Returned goods are added back, because they have to be supplied again.
    Decimal open = ValueOf(order, "Qty") - ValueOf(order, "DeliveryQty") + ValueOf(order, "ReturnQty") - ValueOf(order, "MakeQty");
    // With lessReceived, what is counted in MakePackEnter and MakeEnter is taken off as well, from
    // packs and quantity alike so the two stay in step.
    if (lessReceived) {
        q.pack = q.pack - ValueOf(order, "MakePackEnter");
        open = open - ValueOf(order, "MakeEnter");
    }
    // A line without a pack unit (rate 0) has no packs to count: it takes
    // what is open.
    q.qty = lineRate.Sign() > 0 ? (lineRate * q.pack).Round(digits) : open;
    // When the packs would exceed the open quantity, that quantity wins and the packs are derived
    // from it. This uses the order's own PackUMRate, not the lineRate passed in.
    if (q.qty > open || lineRate.Sign() <= 0) {
        q.qty = open;
        q.pack = PartLineRules::SafeQuotient(open, ValueOf(order, "PackUMRate"), Flag(order, "PackQtyToInt") ? 0 : digits);
    }
    // Comes last because it works on the final packs: on a DynamicUM line with packs, the quantity
    // is set again from packs and lineRate.
    Dynamic(order, lineRate, q);
    return q;
}

Quantities FromPlanLine(const ClientDataSet& plan, const Decimal& lineRate)
{
    Quantities q;
    // WorkPack alone decides. If it is positive, both figures come from the Work fields; otherwise
    // both are the planned amount less the completed one. PackQty 8, CompPack 3, Qty 80 and
    // CompQty 30 give 5 packs and a quantity of 50.
    if (ValueOf(plan, "WorkPack").Sign() > 0) {
        q.pack = ValueOf(plan, "WorkPack");
        q.qty = ValueOf(plan, "WorkQty");
    } else {
        q.pack = ValueOf(plan, "PackQty") - ValueOf(plan, "CompPack");
        q.qty = ValueOf(plan, "Qty") - ValueOf(plan, "CompQty");
    }
    Dynamic(plan, lineRate, q);
    return q;
}

} // namespace ProductionTake

TProdEntryDM::TProdEntryDM(QObject* owner, int objType) : TInvEntryDM(owner, objType) {}

TProdEntryDM::~TProdEntryDM()
{
    // The picker is made on first use; if none was made, deleting the null pointer does nothing.
    delete m_productPicker;
}

TSelProductForm* TProdEntryDM::ProductPicker()
{
    // One picker is made on demand and reused, so PickProduct sets the plant and selection mode
    // again on each call.
    if (!m_productPicker)
        m_productPicker = TQXCustomForm::Create<TSelProductForm>(m_form);
    return m_productPicker;
}

// ------------------------------------------------------------------ digits, base

int TProdEntryDM::LineQtyDigits() const
{
    // The same fallback as QtyDecimalOf, but for the current record of cdsItem, so the answer
    // changes with the line.
    const Field* f = cdsItem.FindField(QStringLiteral("QtyDecimal"));
    return f && !f->IsNull() ? f->AsInteger() : QXDllExport::SysDecimal.Quantities;
}

int TProdEntryDM::LinePackDigits() const
{
    const Field* toInt = cdsItem.FindField(QStringLiteral("PackQtyToInt"));
    // PackQtyToInt means 0 digits, but it counts only when the lines also carry QtyDecimal;
    // otherwise packs use the quantity's digits.
    return cdsItem.FindField(QStringLiteral("QtyDecimal")) && toInt && toInt->AsBoolean() ? 0 : LineQtyDigits();
}

Decimal TProdEntryDM::QuotaBase() const
{
    // A missing or zero base counts as 1, so the quota is then read as the amount for one product.
    const Decimal base = ValueOf(cdsEntry, "MakeBQty");
    return base.IsZero() ? Decimal::FromInteger(1) : base;
}

// ------------------------------------------------------------------ lines

void TProdEntryDM::CalcLineAmounts()
{
    TInvEntryDM::CalcLineAmounts();
    ClientDataSet& line = cdsItem;
    if (!line.Active() || line.IsEmpty() || !Has(line, "Price") || !Has(line, "ItTotal"))
        return;
    EnsureEdit(line);
    // After the base has calculated, zeros are turned into nulls so the cells are empty rather
    // than showing 0. Null values are skipped, and fields the set lacks are passed over.
    for (const char* name : {"ItTotal", "Price", "PackQty", "Qty"})
        if (Field* f = line.FindField(QLatin1String(name)); f && !f->IsNull() && PartLineRules::Exact(f).IsZero())
            f->Clear();
}

// Writes the quantity, the open quantity and the packs or the rate of the current line. It does
// not store the quota or recalculate amounts; the callers do that around it.
void TProdEntryDM::ApplyQuota(const Decimal& quota)
{
    ClientDataSet& line = cdsItem;
    const Decimal produced = ValueOf(cdsEntry, "DocQty");
    // Without a produced quantity there is nothing to multiply, so the line keeps the quantity it
    // has.
    if (produced.IsZero())
        return;
    EnsureEdit(line);
    const Decimal qty = ProductionQuota::LineQty(produced, quota, QuotaBase(), LineQtyDigits());
    PartLineRules::Store(line.FieldByName(QStringLiteral("Qty")), qty);
    // The open quantity follows the new quantity in full.
    if (Field* open = line.FindField(QStringLiteral("OpenQty")))
        PartLineRules::Store(*open, qty);
    Field* pack = line.FindField(QStringLiteral("PackQty"));
    Field* rate = line.FindField(QStringLiteral("PackUMRate"));
    if (!pack || !rate)
        return;
    const Field* dynamic = line.FindField(QStringLiteral("DynamicUM"));
    const Decimal packs = PartLineRules::Exact(pack);
    // A DynamicUM line with packs keeps them and gets a new rate: quantity 45 in 4 packs gives
    // 11.25. Other lines keep the rate and get new packs: quantity 45 at rate 10 gives 4.5,
    // subject to the pack digits. Packs or a quantity of zero take the second way, since no rate
    // can be derived from them.
    if (dynamic && dynamic->AsBoolean() && !packs.IsZero() && !qty.IsZero())
        PartLineRules::Store(*rate, PartLineRules::SafeQuotient(qty, packs, QXDllExport::SysDecimal.Quantities));
    else
        PartLineRules::Store(*pack, PartLineRules::SafeQuotient(qty, PartLineRules::Exact(rate), LinePackDigits()));
}

void TProdEntryDM::ItemChanged()
{
    TInvEntryDM::ItemChanged();
    ClientDataSet& line = cdsItem;
    const Field* part = line.FindField(QStringLiteral("PartID"));
    // The steps below read the chosen item from cdsPublic, so they need both a part on the line
    // and that set still open.
    if (!part || part->IsNull() || part->AsInteger() == 0 || !cdsPublic.Active())
        return;
    const int partID = part->AsInteger();
    // The plant average price in the stock unit, to 6 decimals.
    QString priceFor;
    if (QXDllExport::SysInitInfoData && HasRow(*QXDllExport::SysInitInfoData))
        priceFor = Text(*QXDllExport::SysInitInfoData, "PriceFor").trimmed();
    const QString stockUnit = Text(cdsPublic, "InvUM");
    if (Field* price = line.FindField(QStringLiteral("Price"));
        price && priceFor == QLatin1String("2") && !stockUnit.isEmpty() && Has(cdsPublic, "FTAvgPrice")) {
        // Converts one stock unit into FTUM, the unit of the average price. If the answer is 12
        // and FTAvgPrice is 2.5, the price per stock unit is 30.
        const Decimal perStockUnit =
            Decimal::FromDouble(QXDllExport::ConvertUnitQty(partID, stockUnit, Text(cdsPublic, "FTUM"), 1));
        PartLineRules::StoreOrNull(*price, (ValueOf(cdsPublic, "FTAvgPrice") * perStockUnit).Round(6));
    }
    // The quota step.
    const Field* product = cdsEntry.FindField(QStringLiteral("DocPartID"));
    // A quota can be looked up only when the header names a product and both sets have the fields
    // the calculation uses.
    if (!Has(cdsEntry, "MakeBQty") || !product || !Has(cdsEntry, "DocQty") || !Has(line, "DEQty") || product->IsNull() ||
        product->AsInteger() <= 0)
        return;
    // A local set is used so that cdsPublic keeps the item that was looked up.
    ClientDataSet bom;
    bom.SetRemoteServer(QXDllExport::AppServer);
    bom.SetProviderName(QStringLiteral("QX_BMListProductSBom"));
    bom.SetCommandText(QStringLiteral("TOP 1 WHERE ProductID = %1 AND PartID = %2").arg(product->AsInteger()).arg(partID));
    bom.Open();
    // The item is not in the product's bill of materials: the line's quota and quantity stay as
    // they are.
    if (!HasRow(bom))
        return;
    const Decimal quota = ValueOf(bom, "Qty");
    EnsureEdit(line);
    // Stored before ApplyQuota, which uses the value passed in and does not write DEQty.
    PartLineRules::Store(line.FieldByName(QStringLiteral("DEQty")), quota);
    ApplyQuota(quota);
}

void TProdEntryDM::ProductQtyChanged(const Decimal& value)
{
    ClientDataSet& e = cdsEntry;
    if (!HasRow(e) || !Has(e, "DocQty"))
        return;
    EnsureEdit(e);
    // The header has to be written before the loop, because ApplyQuota reads DocQty from cdsEntry
    // and not from this argument.
    PartLineRules::StoreOrNull(e.FieldByName(QStringLiteral("DocQty")), value);
    // A zero quantity, or a bill without lines, ends here: the lines keep their quantities.
    if (value.IsZero() || m_lineCount <= 0 || !Has(cdsItem, "DEQty"))
        return;
    const QXDllExport::WaitScope wait;
    // Set to false during the walk over the lines and put back on every way out, exceptions
    // included.
    const QScopedValueRollback<bool> lineGuard(LineEventGuard, false);
    BeginEndItemUpdate(true);
    const int at = cdsItem.RecNo();
    // Used on success and on failure. It drops an unfinished edit before moving the cursor, so a
    // half-computed line is not carried along, goes back to the record the user was on, and closes
    // the bracket opened by BeginEndItemUpdate(true).
    const auto restore = [&] {
        if (cdsItem.State() != platform::dsBrowse)
            cdsItem.Cancel();
        if (at > 0 && at <= cdsItem.RecordCount())
            cdsItem.SetRecNo(at);
        BeginEndItemUpdate(false);
    };
    try {
        // Record numbers start at 1. Both limits apply, so neither a row beyond m_lineCount nor a
        // missing record is touched.
        for (int row = 1; row <= m_lineCount && row <= cdsItem.RecordCount(); ++row) {
            cdsItem.SetRecNo(row);
            const Decimal quota = ValueOf(cdsItem, "DEQty");
            // A line without a quota was entered by hand and keeps its quantity.
            if (quota.IsZero())
                continue;
            // The order matters: the old amount leaves the total before the line changes, and the
            // new one is added once it is calculated. A line going from 100 to 150 takes a total
            // of 400 to 300 and then to 450.
            SubtractLineTotal();
            ApplyQuota(quota);
            CalcLineAmounts();
            AddLineTotal();
            PostIf(cdsItem);
        }
    } catch (...) {
        // Cancels the line in progress; lines posted earlier in the loop keep their new
        // quantities.
        restore();
        throw;
    }
    restore();
}

void TProdEntryDM::QuotaEntered(const Decimal& value)
{
    ClientDataSet& line = cdsItem;
    if (!CanEditLines() || !Has(line, "DEQty"))
        return;
    EnsureEdit(line);
    PartLineRules::StoreOrNull(line.FieldByName(QStringLiteral("DEQty")), value);
    const Decimal produced = ValueOf(cdsEntry, "DocQty");
    // Clearing the quota, or typing one before the produced quantity is known, stores it and
    // leaves the line's quantity alone.
    if (value.IsZero() || produced.IsZero())
        return;
    Variant qty = ProductionQuota::LineQty(produced, value, QuotaBase(), LineQtyDigits()).ToVariant();
    QString errorText;
    bool error = false;
    // The computed quantity takes the same way as a typed one, so the rules of QtyChanged apply to
    // it. A refusal is thrown as DataError and reaches the quota field's validation.
    QtyChanged(qty, errorText, error);
    if (error)
        throw platform::DataError(errorText);
}

// ------------------------------------------------------------------ product

void TProdEntryDM::ClearProduct()
{
    EnsureEdit(cdsEntry);
    for (const char* name : ProductFields)
        SetIf(cdsEntry, name, Variant::Null());
}

// idField and descField name the source columns for the product's ID and description, which lets
// lists with different column names share this method. The other columns are read under fixed
// names.
void TProdEntryDM::TakeProduct(const ClientDataSet& row, const char* idField, const char* descField)
{
    ClientDataSet& e = cdsEntry;
    EnsureEdit(e);
    CopyIf(e, "DocPartID", row, idField);
    CopyIf(e, row, "PartCode");
    CopyIf(e, "DocPartDesc", row, descField);
    CopyIf(e, "DocUMCode", row, "UMCode");
    CopyIf(e, row, "UMName");
    if (!Has(e, "MakeBQty"))
        return;
    // A row that brings its own base quantity spares the query below.
    if (Has(row, "MakeBQty")) {
        CopyIf(e, row, "MakeBQty");
        return;
    }
    // The item list carries no bill of materials: its base quantity.
    ClientDataSet product;
    product.SetRemoteServer(QXDllExport::AppServer);
    product.SetProviderName(QStringLiteral("QX_BMListProduct"));
    product.SetCommandText(QStringLiteral("TOP 1 WHERE PartID = %1").arg(Text(row, idField).toInt()));
    product.Open();
    // Without a matching product the base quantity is set to null, so the previous product's base
    // does not stay behind.
    SetIf(e, "MakeBQty", HasRow(product) ? product.FieldByName(QStringLiteral("MakeBQty")).Value() : Variant::Null());
}

void TProdEntryDM::ProductCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    // Leaving the editor without a change must not search again or reopen the picker.
    if (text == Text(cdsEntry, "PartCode"))
        return;
    if (text.trimmed().isEmpty()) {
        ClearProduct();
        return;
    }
    const QXDllExport::WaitScope wait;
    cdsPublic.Close();
    cdsPublic.SetProviderName(QStringLiteral("QX_BMListMateriel"));
    // TOP 2 is enough to tell one match from several. The code also matches as a prefix: "AB"
    // finds both AB and AB-1 and so leads to the picker, although one of them is an exact match.
    cdsPublic.SetCommandText(
        QStringLiteral("TOP 2 WHERE (PartCode = %1 OR PartCode LIKE %2 OR EANCode = %1 OR SearchKey = %1) AND %3 "
                       "ORDER BY LastDate DESC")
            .arg(EntryData::Quoted(text), EntryData::Quoted(text + u'%'), QLatin1String(ProductCondition)));
    cdsPublic.Open();
    const int rows = cdsPublic.RecordCount();
    if (rows == 1) {
        TakeProduct(cdsPublic, "PartID", "PartDesc");
        // Completes the typed text: if "AB-1" found just AB-100, the caller gets AB-100.
        value = Variant(Text(cdsEntry, "PartCode"));
    } else if (rows == 0) {
        // An unknown code also empties the header's product, so the previous product does not
        // remain beside the error.
        ClearProduct();
        errorText = QStringLiteral("输入产品编码无效。");
        error = true;
    } else {
        QString code;
        PickProduct(QString(), text, code);
        value = Variant(code);
    }
}

void TProdEntryDM::PickProduct(const QString& plant, const QString& searchText, QString& code)
{
    // Emptied first, so a cancelled picker or one without a row answers an empty code; the
    // header's product is then left as it was.
    code.clear();
    TSelProductForm* picker = ProductPicker();
    // The module can run without a form, in which case the picker gets no template view.
    picker->TemplateView = m_form ? m_form->ItemView() : nullptr;
    picker->SetPlant(plant.isEmpty() ? Text(cdsEntry, "FTCode") : plant);
    picker->SetMultiSelect(false);
    if (!searchText.isEmpty()) {
        picker->edValue->setText(searchText);
        picker->WhereText = TSelProductForm::SearchCondition(searchText);
    }
    if (picker->exec() != QDialog::Accepted || !HasRow(*picker->cdsData))
        return;
    TakeProduct(*picker->cdsData, "PartID", "PartDesc");
    // Read back from the header after TakeProduct, so the caller gets the code that was actually
    // stored.
    code = Text(cdsEntry, "PartCode");
}

// ------------------------------------------------------------------ line customer, supplier

void TProdEntryDM::CustomerChosen()
{
    ClientDataSet& line = cdsItem;
    // Copies from the current row of cdsPublic, so a customer lookup must have filled it just
    // before.
    if (!line.Active() || line.IsEmpty() || !HasRow(cdsPublic))
        return;
    EnsureEdit(line);
    CopyIf(line, cdsPublic, "CustomerID");
    CopyIf(line, cdsPublic, "CustCode");
    CopyIf(line, cdsPublic, "CustName");
}

void TProdEntryDM::CustomerIdChanged(int customerID)
{
    if (!CanEditLines())
        return;
    // Looks the customer up by ID; when no row is found, the line keeps its present customer.
    OpenCustomer(customerID);
    if (HasRow(cdsPublic))
        CustomerChosen();
}

void TProdEntryDM::CustomerCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    // The lock is a notice and not an error: value and the error flag stay untouched, so the
    // caller sees no failure.
    if (CustomerLockedByLines && m_lineCount > 0) {
        QXUtils::ShowInformation(QStringLiteral("修改客户需要首先清除") + ItemWord() + QStringLiteral("行。"));
        return;
    }
    ClientDataSet& line = cdsItem;
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    if (text == Text(line, "CustCode"))
        return;
    if (text.trimmed().isEmpty()) {
        EnsureEdit(line);
        // ID, code and name are emptied together so that the line does not keep an ID without its
        // code.
        for (const char* name : {"CustomerID", "CustCode", "CustName"})
            SetIf(line, name, Variant::Null());
        return;
    }
    FindCustomers(text);
    // A set that is not open after the search counts as no match and leads to the error below.
    const int rows = cdsPublic.Active() ? cdsPublic.RecordCount() : 0;
    if (rows == 1) {
        CustomerChosen();
        value = Variant(Text(line, "CustCode"));
    } else if (rows == 0) {
        errorText = QStringLiteral("输入客户代码错误。");
        error = true;
    } else {
        QString code;
        // Several customers match: the user chooses in the picker, which starts with the typed
        // text. The last argument makes it untick ckOpen first.
        PickLineCustomer(QString(), text, code, true);
        value = Variant(code);
    }
}

void TProdEntryDM::PickLineCustomer(const QString& mode, const QString& searchText, QString& code, bool openOnly)
{
    code.clear();
    TSelCustomerForm* picker = CustomerPicker();
    // An empty mode leaves the picker in the mode it already has.
    if (!mode.isEmpty())
        picker->SetMode(mode);
    if (openOnly && picker->ckOpen)
        picker->ckOpen->setChecked(false);
    if (!searchText.isEmpty()) {
        picker->edValue->setText(searchText);
        picker->WhereText = CustomerSearchWhere(searchText);
    }
    if (picker->exec() != QDialog::Accepted || picker->KeyValue.IsEmpty())
        return;
    // Goes through CustomerIdChanged, which loads the customer and fills the line, so the code can
    // be read from the line afterwards.
    CustomerIdChanged(picker->KeyValue.ToInt());
    code = Text(cdsItem, "CustCode");
}

void TProdEntryDM::SuppCodeEntered(Variant& value, QString& errorText, bool& error)
{
    if (!CanEditLines())
        return;
    // The supplier belongs to the header, so any existing line blocks the change, whatever
    // CustomerLockedByLines says. As with the customer, this is a notice and not an error.
    if (m_lineCount > 0) {
        QXUtils::ShowInformation(QStringLiteral("修改供应商需要首先清除") + ItemWord() + QStringLiteral("行。"));
        return;
    }
    const QString text = value.IsEmpty() ? QString() : value.ToString();
    if (text == Text(cdsEntry, "SuppCode"))
        return;
    ClientDataSet& e = cdsEntry;
    if (text.trimmed().isEmpty()) {
        EnsureEdit(e);
        for (const char* name : {"SupplierID", "SuppCode", "SourceName"})
            SetIf(e, name, Variant::Null());
        return;
    }
    FindSuppliers(text);
    if (!HasRow(cdsPublic)) {
        errorText = QStringLiteral("输入供应商代码错误。");
        error = true;
        return;
    }
    // Unlike the customer, several matches do not open a picker: the first row found is taken.
    cdsPublic.First();
    TakeSupplier();
    // Gives the editor the stored code in place of what was typed.
    value = Variant(Text(e, "SuppCode"));
}
