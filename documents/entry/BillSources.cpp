// Source and target documents of bill lines: a source line copied into the
// current line (CopySourceLine), the base reference cleared or set from a
// row, and the base or target document opened in its own module.
//
// Prices carried into the document currency are exact decimals:
// u = line ExchRate / header DocRate, a DocRate of 0 counting as 1 (as a
// line rate of 0 does), each price rounded once to the price decimals.

#include "documents/entry/BillEntryDM.h"

#include "documents/entry/BillEntryForm.h"
#include "documents/entry/EntryModule.h"
#include "framework/QXDllExport.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/Field.h"

#include <QScopedValueRollback>

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

using PartLineRules::Has;

namespace {

// Returns a writable field even when the dataset is const, so a const source parameter does not
// protect its values here. Fields that may be absent are tested with Has before they are reached
// through this helper.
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
    // Each field is tested by itself on both sides, so one that is missing from either dataset is
    // skipped and the rest still go over.
    for (const char* field : fields) {
        if (Has(line, field) && Has(source, field))
            Copy(line, source, field);
    }
}

Decimal Exact(const ClientDataSet& ds, const char* field)
{
    return PartLineRules::Exact(&F(ds, field));
}

// A rate of 0 (or none) counts as 1.
Decimal Rate(const Decimal& rate)
{
    return rate.IsZero() ? Decimal::FromInteger(1) : rate;
}

} // namespace

// Fills the current line from the source row group by group and leaves it in edit state without
// posting, so the caller decides when to post. One probe field, tested on both datasets, usually
// stands for a whole group. The order matters: pack rate before pack quantity, currency and rate
// before the price conversion, base reference before the order reference.
void TBillEntryDM::CopySourceLine(ClientDataSet& source, bool useDocumentRate)
{
    ClientDataSet& line = cdsItem;
    // A line that is already being inserted or edited keeps that state, and with it the values not
    // yet posted.
    if (line.State() == platform::dsBrowse)
        line.Edit();
    for (const char* field : {"PartCode", "ItDesc", "UMCode", "UMName"})
        Copy(line, source, field);
    // PackUM speaks for all three fields: Copy does not test them one by one, so a dataset that
    // has PackUM must have the other two as well.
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
    // With QtyDecimal 3, pack quantities get 3 decimals, or 0 when PackQtyToInt is set. A line
    // without QtyDecimal uses the session digits.
    const int packDigits = qtyDecimal ? (packToInt ? 0 : qtyDecimal->AsInteger()) : QXDllExport::SysDecimal.Quantities;
    // PriceDecimal counts only when QtyDecimal exists too; otherwise the session's currency digits
    // apply, even if the line has a PriceDecimal field.
    const int priceDigits = qtyDecimal && Has(line, "PriceDecimal") ? F(line, "PriceDecimal").AsInteger()
                                                                    : QXDllExport::SysValues.CurDigit;

    if (Has(line, "FixPrice") && Has(source, "FixPrice")) {
        Copy(line, source, "FixPrice");
        Copy(line, source, "DiscPrcnt");
        Copy(line, source, "OpenQty");
        // The line takes over what is still open, not the full source quantity: a source of 100
        // with 40 open gives a Qty of 40.
        F(line, "Qty").SetValue(F(source, "OpenQty").Value());
        // Uses the Qty just set and the PackUMRate copied further up, so both must be in place
        // first. A Qty of 40 at a rate of 8 gives 5 packs.
        if (Has(line, "PackQty") && Has(line, "PackUMRate"))
            PartLineRules::Store(F(line, "PackQty"),
                             PartLineRules::SafeQuotient(Exact(line, "Qty"), Exact(line, "PackUMRate"), packDigits));
        for (const char* field : {"BaseItPrice", "TaxPrice", "ItCur", "FormatStr", "DeciDigit", "ExchRate", "TaxID", "TaxPrcnt"})
            Copy(line, source, field);
        // Must come before the factor u is formed: a rate left at 0 would make u 0 and wipe out
        // every price it is applied to.
        if (Exact(line, "ExchRate").IsZero())
            PartLineRules::Store(F(line, "ExchRate"), Decimal::FromInteger(1));
        const ClientDataSet& header = cdsEntry;
        const Decimal docRate = Rate(Exact(header, "DocRate"));
        // Prices are converted only when the source currency differs from the document currency. A
        // price of 10 with line rate 7.2 and document rate 1 gives u = 7.2 and a price of 72.
        if (F(line, "ItCur").AsString() != F(header, "DocCur").AsString()) {
            const Decimal u = Decimal::Divide(Exact(line, "ExchRate"), docRate, 12);
            const auto carry = [&](const char* field, bool nullWhenZero) {
                // The factor keeps 12 decimals and only the product is rounded to the price
                // digits, so the rounding of the factor hardly touches the result.
                const Decimal value = (Exact(line, field) * u).Round(priceDigits);
                if (nullWhenZero)
                    PartLineRules::StoreOrNull(F(line, field), value);
                else
                    PartLineRules::Store(F(line, field), value);
            };
            carry("FixPrice", true);
            if (Has(line, "Price"))
                carry("Price", true);
            carry("BaseItPrice", false);
            // TaxPrice is worked out again from the converted Price rather than multiplied by u,
            // so Price has to be carried first. At 13 percent and two price decimals, 1.13 * 72
            // gives 81.36. Without a Price field the value is 0 and goes through StoreOrNull.
            const Decimal price = Has(line, "Price") ? Exact(line, "Price") : Decimal();
            const Decimal taxPrice =
                ((Decimal::Divide(Exact(line, "TaxPrcnt"), Decimal::FromInteger(100), 12) + Decimal::FromInteger(1)) * price)
                    .Round(priceDigits);
            PartLineRules::StoreOrNull(F(line, "TaxPrice"), taxPrice);
            Copy(line, header, "FormatStr");
            Copy(line, header, "DeciDigit");
            F(line, "ItCur").SetValue(F(header, "DocCur").Value());
            // Replaces the source rate that u was built from, so it may only happen after u is
            // known. From here on the line's prices, currency and rate all belong to the document.
            PartLineRules::Store(F(line, "ExchRate"), docRate);
        } else if (useDocumentRate) {
            // Same currency: the prices stay as copied and only the rate gives way to the
            // document's.
            PartLineRules::Store(F(line, "ExchRate"), docRate);
        }
    }

    if (Has(line, "BaseType") && Has(source, "ObjType")) {
        F(line, "BaseType").SetValue(F(source, "ObjType").Value());
        // DocNum 1024 and ItNum 3 give the reference 1024-3.
        F(line, "BaseRef").SetAsString(F(source, "DocNum").AsString() + u'-' + F(source, "ItNum").AsString());
        F(line, "BaseEntry").SetValue(F(source, "DocEntry").Value());
        F(line, "BaseIt").SetValue(F(source, "DocIt").Value());
        if (Has(line, "OrdEntry")) {
            const int baseType = F(line, "BaseType").AsInteger();
            // For these two types the source itself is recorded in the Ord fields, taken from the
            // base fields written just above. For other types the source hands on its own Ord
            // fields, so the reference survives several copying steps. If the source has none, the
            // line's Ord fields are left alone.
            if (baseType == 8101 || baseType == 3301) {
                F(line, "OrdEntry").SetValue(F(line, "BaseEntry").Value());
                F(line, "OrdIt").SetValue(F(line, "BaseIt").Value());
                F(line, "OrdRef").SetValue(F(line, "BaseRef").Value());
                F(line, "OrdDate").SetValue(F(source, "DocDate").Value());
            } else if (Has(source, "OrdEntry")) {
                for (const char* field : {"OrdEntry", "OrdIt", "OrdRef", "OrdDate"})
                    Copy(line, source, field);
            }
        }
    }
    // DefProp0 stands for the whole set DefProp0 to DefProp9; the other nine are not tested.
    if (Has(line, "DefProp0") && Has(source, "DefProp0")) {
        for (int n = 0; n < 10; ++n) {
            const QString field = PartLineRules::PropField(n);
            line.FieldByName(field).SetValue(source.FieldByName(field).Value());
        }
    }
    // Factors go over only while the source line is fully open. With Qty 100 and OpenQty 100 they
    // are copied; with 40 open the line keeps its own.
    if (Has(line, "Factor0") && Has(source, "Factor0") && Has(source, "OpenQty") &&
        Exact(source, "Qty") == Exact(source, "OpenQty")) {
        for (int n = 0; n < 10; ++n) {
            const QString field = QStringLiteral("Factor%1").arg(n);
            line.FieldByName(field).SetValue(source.FieldByName(field).Value());
        }
    }
}

// Takes the link to the source off the current line, without posting. Does nothing when lines may
// not be edited.
void TBillEntryDM::ClearBaseReference()
{
    if (!CanEditLines())
        return;
    // Keeps FieldGuard false while the fields are cleared and restores its former value on every
    // way out, also after an exception.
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

void TBillEntryDM::CopyBaseReferenceFrom(ClientDataSet& source)
{
    // Without a source row the line is not even put into edit state.
    if (!source.Active() || source.IsEmpty())
        return;
    ClientDataSet& line = cdsItem;
    if (line.State() != platform::dsEdit && line.State() != platform::dsInsert)
        line.Edit();
    if (Has(line, "BaseType")) {
        F(line, "BaseRef").SetAsString(F(source, "DocNum").AsString() + u'-' + F(source, "DocIt").AsString());
        F(line, "BaseType").SetValue(F(source, "ObjType").Value());
        F(line, "BaseEntry").SetValue(F(source, "DocEntry").Value());
        F(line, "BaseIt").SetValue(F(source, "ItNum").Value());
    }
    // WaitQty receives the quantity still open on the source row.
    if (Has(line, "WaitQty"))
        F(line, "WaitQty").SetValue(F(source, "OpenQty").Value());
}

void TBillEntryDM::OpenBaseDocument()
{
    if (!cdsItem.Active() || cdsItem.IsEmpty())
        return;
    // The type and entry fields of the current line name the document to open; the window handle
    // is 0 when no form is attached.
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
