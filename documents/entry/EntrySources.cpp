// Source documents of the entry modules' lines, one unit for the stock
// bills (TBillEntryDM) and the trade documents (TDocEntryDM): a source
// document's line copied into the current line (CopySourceLine); for
// bills also the base reference cleared and the base or
// target document opened in its own module.
//
// Both copy the item, its units, the open quantity as the new quantity
// (the pack quantity over the pack rate), the batch and serial data, the
// prices in the document's currency, the base reference (an order's line
// being the order reference too: base types 8101 and 3301), the property
// values and, from an untouched source line, its factors. They differ in
// what they take, each kept as it is:
// - a bill copies the fields it names and needs them on both sides; a
//   trade document copies each field both have;
// - a bill takes the source's undiscounted price and discount as they
//   are; a trade document takes a processed source line's price back from
//   its amount over its quantity, and without a source currency the
//   session's;
// - into the document's currency a bill converts at line rate / document
//   rate to the price decimals (0 prices empty, BaseItPrice 0); a trade
//   document to 6 decimals, every 0 price empty;
// - a bill copies the partner numbers, pack number and bar code; a trade
//   document the plant and warehouse; a bill's pack digits take
//   QtyDecimal whenever the line has the field.
//
// Exact decimals throughout (platform::Decimal): a rate of 0 (or none)
// counts as 1, each price is rounded once.

#include "documents/entry/BillEntryDM.h"
#include "documents/entry/DocEntryDM.h"

#include "documents/dialogs/DocArithmetic.h"
#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryData.h"
#include "documents/entry/EntryModule.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

namespace {

using namespace DocArithmetic;
using EntryData::CopyIf;

// ------------------------------------------------------------------ helpers of the bill side

Field& F(const ClientDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field));
}

void Copy(ClientDataSet& line, const ClientDataSet& source, const char* field)
{
    F(line, field).SetValue(F(source, field).Value());
}

// Copies the fields the line and the source both have.
void CopyShared(ClientDataSet& line, const ClientDataSet& source, std::initializer_list<const char*> fields)
{
    for (const char* field : fields) {
        if (Has(line, field) && Has(source, field))
            Copy(line, source, field);
    }
}

Decimal ExactOf(const ClientDataSet& ds, const char* field)
{
    return PartLineRules::Exact(&F(ds, field));
}

// A rate of 0 (or none) counts as 1.
Decimal RateOr1(const Decimal& rate)
{
    return rate.IsZero() ? Decimal::FromInteger(1) : rate;
}

// ------------------------------------------------------------------ helpers of the trade document side

bool HasBoth(const ClientDataSet& line, const ClientDataSet& source, const char* name)
{
    return line.FindField(QLatin1String(name)) && source.FindField(QLatin1String(name));
}

// Stores a price rounded to 6 decimals; 0 is written as empty.
void SetPrice(ClientDataSet& line, const char* name, const Decimal& value)
{
    if (Field* f = line.FindField(QLatin1String(name)))
        PartLineRules::StoreOrNull(*f, value.Round(6));
}

} // namespace

// ------------------------------------------------------------------ the bill: a source line

void TBillEntryDM::CopySourceLine(ClientDataSet& source, bool useDocumentRate)
{
    ClientDataSet& line = cdsItem;
    if (line.State() == platform::dsBrowse)
        line.Edit();
    for (const char* field : {"PartCode", "ItDesc", "UMCode", "UMName"})
        Copy(line, source, field);
    if (Has(line, "PackUM") && Has(source, "PackUM")) {
        for (const char* field : {"PackUMRate", "PackUM", "PackUMName"})
            Copy(line, source, field);
    }
    if (Has(line, "SerialBegin") && Has(source, "SerialBegin")) {
        for (const char* field : {"SerialNum", "SerialBegin", "SerialEnd", "BatchNo", "BatchBegin", "BatchEnd", "BatchDays"})
            Copy(line, source, field);
    }
    CopyShared(line, source, {"VendeeNum", "VendorNum", "PackNo", "CodeBars"});

    // Number formats: the line's own decimals, else the session's.
    const Field* qtyDecimal = line.FindField(QStringLiteral("QtyDecimal"));
    const bool packToInt = Has(line, "PackQtyToInt") && F(line, "PackQtyToInt").AsBoolean();
    const int packDigits = qtyDecimal ? (packToInt ? 0 : qtyDecimal->AsInteger()) : QXDllExport::SysDecimal.Quantities;
    const int priceDigits = qtyDecimal && Has(line, "PriceDecimal") ? F(line, "PriceDecimal").AsInteger()
                                                                    : QXDllExport::SysValues.CurDigit;

    if (Has(line, "FixPrice") && Has(source, "FixPrice")) {
        Copy(line, source, "FixPrice");
        Copy(line, source, "DiscPrcnt");
        Copy(line, source, "OpenQty");
        F(line, "Qty").SetValue(F(source, "OpenQty").Value());
        if (Has(line, "PackQty") && Has(line, "PackUMRate"))
            PartLineRules::Store(F(line, "PackQty"),
                             PartLineRules::SafeQuotient(ExactOf(line, "Qty"), ExactOf(line, "PackUMRate"), packDigits));
        for (const char* field : {"BaseItPrice", "TaxPrice", "ItCur", "FormatStr", "DeciDigit", "ExchRate", "TaxID", "TaxPrcnt"})
            Copy(line, source, field);
        if (ExactOf(line, "ExchRate").IsZero())
            PartLineRules::Store(F(line, "ExchRate"), Decimal::FromInteger(1));
        const ClientDataSet& header = cdsEntry;
        const Decimal docRate = RateOr1(ExactOf(header, "DocRate"));
        if (F(line, "ItCur").AsString() != F(header, "DocCur").AsString()) {
            const Decimal u = Decimal::Divide(ExactOf(line, "ExchRate"), docRate, 12);
            const auto carry = [&](const char* field, bool nullWhenZero) {
                const Decimal value = (ExactOf(line, field) * u).Round(priceDigits);
                if (nullWhenZero)
                    PartLineRules::StoreOrNull(F(line, field), value);
                else
                    PartLineRules::Store(F(line, field), value);
            };
            carry("FixPrice", true);
            if (Has(line, "Price"))
                carry("Price", true);
            carry("BaseItPrice", false);
            const Decimal price = Has(line, "Price") ? ExactOf(line, "Price") : Decimal();
            const Decimal taxPrice =
                ((Decimal::Divide(ExactOf(line, "TaxPrcnt"), Decimal::FromInteger(100), 12) + Decimal::FromInteger(1)) * price)
                    .Round(priceDigits);
            PartLineRules::StoreOrNull(F(line, "TaxPrice"), taxPrice);
            Copy(line, header, "FormatStr");
            Copy(line, header, "DeciDigit");
            F(line, "ItCur").SetValue(F(header, "DocCur").Value());
            PartLineRules::Store(F(line, "ExchRate"), docRate);
        } else if (useDocumentRate) {
            PartLineRules::Store(F(line, "ExchRate"), docRate);
        }
    }

    if (Has(line, "BaseType") && Has(source, "ObjType")) {
        F(line, "BaseType").SetValue(F(source, "ObjType").Value());
        F(line, "BaseRef").SetAsString(F(source, "DocNum").AsString() + u'-' + F(source, "ItNum").AsString());
        F(line, "BaseEntry").SetValue(F(source, "DocEntry").Value());
        F(line, "BaseIt").SetValue(F(source, "DocIt").Value());
        if (Has(line, "OrdEntry")) {
            const int baseType = F(line, "BaseType").AsInteger();
            if (baseType == 8101 || baseType == 3301) {
                F(line, "OrdEntry").SetValue(F(line, "BaseEntry").Value());
                F(line, "OrdIt").SetValue(F(line, "BaseIt").Value());
                F(line, "OrdRef").SetValue(F(line, "BaseRef").Value());
                F(line, "OrdDate").SetValue(F(source, "DocDate").Value());
            } else if (Has(source, "OrdEntry")) {
                // Only what both rows have: a purchase receipt's line list
                // names the order but not its date.
                CopyShared(line, source, {"OrdEntry", "OrdIt", "OrdRef", "OrdDate"});
            }
        }
    }
    if (Has(line, "DefProp0") && Has(source, "DefProp0")) {
        for (int n = 0; n < 10; ++n) {
            const QString field = PartLineRules::PropField(n);
            line.FieldByName(field).SetValue(source.FieldByName(field).Value());
        }
    }
    if (Has(line, "Factor0") && Has(source, "Factor0") && Has(source, "OpenQty") &&
        ExactOf(source, "Qty") == ExactOf(source, "OpenQty")) {
        for (int n = 0; n < 10; ++n) {
            const QString field = QStringLiteral("Factor%1").arg(n);
            line.FieldByName(field).SetValue(source.FieldByName(field).Value());
        }
    }
}

// ------------------------------------------------------------------ the bill: base reference, linked documents

void TBillEntryDM::ClearBaseReference()
{
    if (!CanEditLines())
        return;
    const QScopedValueRollback<bool> guard(FieldGuard, false);
    ClientDataSet& line = cdsItem;
    if (line.State() == platform::dsBrowse)
        line.Edit();
    for (const char* field : {"WaitQty", "WaitPackQty"}) {
        if (Has(line, field))
            F(line, field).Clear();
    }
    for (const char* field : {"BaseRef", "BaseEntry", "BaseIt"})
        F(line, field).Clear();
    // A base type that is set stays: the line keeps the kind of its source.
    if (F(line, "BaseType").AsInteger() == 0)
        F(line, "BaseType").Clear();
}

void TBillEntryDM::OpenBaseDocument()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    EntryModule::OpenLinkedDocument(cdsItem, QStringLiteral("BaseType"), QStringLiteral("BaseEntry"),
                                     m_form ? m_form->Handle() : 0);
}

void TBillEntryDM::OpenTargetDocument()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    EntryModule::OpenLinkedDocument(cdsItem, QStringLiteral("TargetType"), QStringLiteral("TargetEntry"),
                                     m_form ? m_form->Handle() : 0);
}

// ------------------------------------------------------------------ the trade document: a source line

void TDocEntryDM::CopySourceLine(ClientDataSet& source, bool useDocumentRate)
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& h = cdsEntry;
    if (!line.Active() || !source.Active() || source.IsEmpty())
        return;
    EnsureEdit(line);
    // The item, its units and the open quantity.
    for (const char* name : {"PartCode", "ItDesc", "UMCode", "UMName", "PackUMRate", "PackUM", "PackUMName"})
        CopyIf(line, source, name);
    const Decimal open = Value(source, "OpenQty");
    for (const char* name : {"WaitQty", "Qty", "OpenQty"}) {
        if (Field* f = line.FindField(QLatin1String(name)))
            PartLineRules::Store(*f, open);
    }
    // The pack quantity at the line's quantity digits.
    if (Field* pack = line.FindField(QStringLiteral("PackQty"))) {
        const Field* digits = line.FindField(QStringLiteral("QtyDecimal"));
        const int qd = digits && !digits->IsNull() ? digits->AsInteger() : SessionDigits().quantities;
        PartLineRules::Store(*pack, PartLineRules::SafeQuotient(Value(line, "Qty"), Value(line, "PackUMRate"), qd));
    }
    // Prices, from a source line that has one.
    if (HasBoth(line, source, "FixPrice") && !Value(source, "FixPrice").IsZero()) {
        // The currency.
        if (source.FindField(QStringLiteral("ItCur"))) {
            for (const char* name : {"ItCur", "FormatStr", "DeciDigit", "ExchRate", "TaxPrice"})
                CopyIf(line, source, name);
        } else {
            const QXFrame::TSysValues& sys = QXDllExport::SysValues;
            for (const auto& [name, value] : {std::pair{"ItCur", Variant(sys.SysCur)}, std::pair{"FormatStr", Variant(sys.CurFormat)},
                                              std::pair{"DeciDigit", Variant(sys.CurDigit)},
                                              std::pair{"ExchRate", Variant(sys.CurRates)}}) {
                if (Field* f = line.FindField(QLatin1String(name)))
                    f->SetValue(value);
            }
        }
        // A processed source line: its amount over its quantity, taken
        // back before the discount (a discount of 100 % keeps the source's
        // list price, which no net price can give back).
        const Decimal srcQty = Value(source, "Qty");
        const Decimal srcTotal = Value(source, "ItTotal");
        const Decimal srcFix = Value(source, "FixPrice");
        const Decimal srcPrice = Value(source, "Price");
        const Decimal disc = Value(source, "DiscPrcnt");
        Decimal price = srcPrice;
        Decimal fix = srcFix;
        if (source.FindField(QStringLiteral("ItTotal")) && source.FindField(QStringLiteral("Qty")) && !srcTotal.IsZero() &&
            !srcQty.IsZero()) {
            const Decimal total = source.FindField(QStringLiteral("ItTotalFC")) ? Value(source, "ItTotalFC") : srcTotal;
            price = Decimal::Divide(total, srcQty, 6);
            const Decimal keep = Hundred() - disc;
            if (srcFix == srcPrice)
                fix = price;
            else if (!keep.IsZero())
                fix = Decimal::Divide(price * Hundred(), keep, 6);
        }
        SetPrice(line, "Price", price);
        SetPrice(line, "FixPrice", fix);
        // The discount, the price parts and the tax.
        CopyIf(line, source, "DiscPrcnt");
        for (const char* name : {"InfPrice", "FeePrice", "BaseItPrice"})
            CopyIf(line, source, name);
        CopyIf(line, source, "TaxID");
        CopyIf(line, source, "TaxPrcnt");
        // An exchange rate of 0 becomes 1.
        if (Field* rate = line.FindField(QStringLiteral("ExchRate")); rate && Value(line, "ExchRate").IsZero())
            rate->SetAsInteger(1);
        // Into the document's currency.
        const Decimal docRate = RateOf(h, "DocRate");
        if (Text(line, "ItCur") != Text(h, "DocCur")) {
            const Decimal exch = Value(line, "ExchRate");
            const auto convert = [&](const char* name) {
                if (line.FindField(QLatin1String(name)))
                    SetPrice(line, name, Decimal::Divide(Value(line, name) * exch, docRate, 6));
            };
            convert("FixPrice");
            convert("Price");
            convert("BaseItPrice");
            if (line.FindField(QStringLiteral("TaxPrice")))
                SetPrice(line, "TaxPrice",
                         Decimal::Divide((Value(line, "TaxPrcnt") + Hundred()) * Value(line, "Price"), Hundred(), 6));
            for (const auto& [to, from] : {std::pair{"ItCur", "DocCur"}, std::pair{"FormatStr", "FormatStr"},
                                           std::pair{"DeciDigit", "DeciDigit"}}) {
                Field* f = line.FindField(QLatin1String(to));
                const Field* value = h.FindField(QLatin1String(from));
                if (f && value)
                    f->SetValue(value->Value());
            }
            Set(line, "ExchRate", docRate);
        } else if (useDocumentRate && line.FindField(QStringLiteral("ExchRate"))) {
            Set(line, "ExchRate", docRate);
        }
    }
    // Batch and serial data.
    if (HasBoth(line, source, "SerialBegin")) {
        for (const char* name : {"SerialNum", "SerialBegin", "SerialEnd", "BatchNo", "BatchBegin", "BatchEnd", "BatchDays"})
            CopyIf(line, source, name);
    }
    // The base reference; an order's line is the order reference too.
    if (line.FindField(QStringLiteral("BaseType")) && source.FindField(QStringLiteral("ObjType"))) {
        line.FieldByName(QStringLiteral("BaseType")).SetValue(source.FieldByName(QStringLiteral("ObjType")).Value());
        if (Field* f = line.FindField(QStringLiteral("BaseRef")))
            f->SetAsString(Text(source, "DocNum") + u'-' + Text(source, "ItNum"));
        if (Field* f = line.FindField(QStringLiteral("BaseEntry")); f && source.FindField(QStringLiteral("DocEntry")))
            f->SetValue(source.FieldByName(QStringLiteral("DocEntry")).Value());
        if (Field* f = line.FindField(QStringLiteral("BaseIt")); f && source.FindField(QStringLiteral("DocIt")))
            f->SetValue(source.FieldByName(QStringLiteral("DocIt")).Value());
        if (line.FindField(QStringLiteral("OrdEntry"))) {
            const int baseType = line.FieldByName(QStringLiteral("BaseType")).AsInteger();
            if (baseType == 8101 || baseType == 3301) {
                for (const auto& [to, from] : {std::pair{"OrdEntry", "BaseEntry"}, std::pair{"OrdIt", "BaseIt"},
                                               std::pair{"OrdRef", "BaseRef"}}) {
                    Field* f = line.FindField(QLatin1String(to));
                    const Field* value = line.FindField(QLatin1String(from));
                    if (f && value)
                        f->SetValue(value->Value());
                }
                if (Field* f = line.FindField(QStringLiteral("OrdDate")); f && source.FindField(QStringLiteral("DocDate")))
                    f->SetValue(source.FieldByName(QStringLiteral("DocDate")).Value());
            } else if (source.FindField(QStringLiteral("OrdEntry"))) {
                for (const char* name : {"OrdEntry", "OrdIt", "OrdRef", "OrdDate"})
                    CopyIf(line, source, name);
            }
        }
    }
    // The property values.
    if (HasBoth(line, source, "DefProp0")) {
        for (int i = 0; i < 10; ++i)
            CopyIf(line, source, PartLineRules::PropField(i).toLatin1().constData());
    }
    // Factors only of an untouched source line.
    if (HasBoth(line, source, "Factor0") && Value(source, "Qty") == Value(source, "OpenQty")) {
        for (int i = 0; i < 10; ++i)
            CopyIf(line, source, QByteArray("Factor" + QByteArray::number(i)).constData());
    }
    // The plant and the warehouse.
    if (HasBoth(line, source, "WHCode") && HasBoth(line, source, "FTCode")) {
        CopyIf(line, source, "FTCode");
        CopyIf(line, source, "WHCode");
        CopyIf(line, source, "WHName");
    }
}
