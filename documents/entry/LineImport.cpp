/*
 * Fills the current document line from one import row and derives the values that depend on it.
 * TakeRow works in a fixed order, because later steps read the line and not the row: the unit rate
 * needs the units just set, and the trade total needs the final price and quantity. Fields fetched
 * by reference are required, while those held as pointers are optional and tested before use. The
 * line is left in its edit state; posting it is up to the caller.
 */
#include "documents/entry/LineImport.h"

#include "client/IQXShell.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <algorithm>

using PartLineRules::Exact;
using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;

namespace LineImport {

namespace {

bool Has(const ClientDataSet& ds, const QString& name)
{
    return ds.FindField(name) != nullptr;
}

void Copy(Field& to, const Field& from)
{
    to.SetValue(from.Value());
}

// Copies a field of the row into the line under the same name when both
// have it.
void CopyIfBoth(ClientDataSet& line, const ClientDataSet& row, const QString& name)
{
    Field* to = line.FindField(name);
    const Field* from = row.FindField(name);
    if (to && from)
        Copy(*to, *from);
}

} // namespace

Decimal InLineCurrency(const Decimal& value, const Decimal& rate, int digits)
{
    // With value 100, rate 7 and 2 digits this gives 14.29; with rate 0 the value stays 100.
    // Digits outside 0 to 12 are clamped, so -1 rounds to whole numbers.
    return Decimal::Divide(value, rate.IsZero() ? Decimal::FromInteger(1) : rate, std::clamp(digits, 0, 12));
}

Decimal ProductToMillionths(const Decimal& a, const Decimal& b)
{
    // The product is exact before its single rounding: 0.0005 x 0.001 is 0.0000005 and becomes
    // 0.000001.
    return (a * b).Round(6);
}

double ProductToMillionths(double a, double b)
{
    return ProductToMillionths(Decimal::FromDouble(a), Decimal::FromDouble(b)).ToDouble();
}

void TakeRow(ClientDataSet& line, const ClientDataSet* header, const ClientDataSet& row, const Options& options)
{
    const auto rowField = [&row](const char* name) -> const Field& { return row.FieldByName(QLatin1String(name)); };
    const auto lineField = [&line](const char* name) -> Field& { return line.FieldByName(QLatin1String(name)); };

    Copy(lineField("PartCode"), rowField("PartCode"));
    Copy(lineField("ItDesc"), rowField("ItDesc"));
    CopyIfBoth(line, row, QStringLiteral("VendeeNum"));
    CopyIfBoth(line, row, QStringLiteral("VendorNum"));
    for (const char* prefix : {"DefProp", "Factor"}) {
        const QString first = QLatin1String(prefix) + u'0';
        // Index 0 only decides whether the group is tried; CopyIfBoth still tests each further
        // index, so a line with fewer properties takes just those it has.
        if (!Has(line, first) || !Has(row, first))
            continue;
        for (int i = 0; i <= 9; ++i)
            CopyIfBoth(line, row, QLatin1String(prefix) + QString::number(i));
    }
    if (header && header->Active() && !header->IsEmpty()) {
        Field* required = line.FindField(QStringLiteral("ItReqDate"));
        const Field* delivery = header->FindField(QStringLiteral("DlvDate"));
        if (required && delivery)
            Copy(*required, *delivery);
    }

    Field& qty = lineField("Qty");
    Field* packQty = line.FindField(QStringLiteral("PackQty"));
    Field* openQty = line.FindField(QStringLiteral("OpenQty"));
    if (packQty && Exact(packQty).IsZero())
        Copy(*packQty, rowField("PackQty"));
    // A quantity already on the line wins: with 5 on the line and 8 in the row, 5 stays and
    // OpenQty is not touched here.
    if (Exact(&qty).IsZero()) {
        Copy(qty, rowField("Qty"));
        if (openQty)
            Copy(*openQty, rowField("Qty"));
    }

    // Code and name are taken together, so the line cannot show one unit's code with another
    // unit's name.
    if (!rowField("UMCode").AsString().isEmpty()) {
        Copy(lineField("UMCode"), rowField("UMCode"));
        Copy(lineField("UMName"), rowField("UMName"));
    }
    const Field* dynamic = line.FindField(QStringLiteral("DynamicUM"));
    const bool independent = dynamic && !dynamic->IsNull() && dynamic->AsBoolean();
    if (!independent && !rowField("PackUM").AsString().isEmpty()) {
        Copy(lineField("PackUM"), rowField("PackUM"));
        Copy(lineField("PackUMName"), rowField("PackUMName"));
    }
    if (Field* rate = line.FindField(QStringLiteral("PackUMRate"))) {
        const Decimal rowRate = Exact(&rowField("PackUMRate"));
        if (independent && !rowRate.IsZero()) {
            PartLineRules::Store(*rate, rowRate);
        } else {
            // The conversion reads PackUM and UMCode from the line, so it must follow the unit
            // copies above. Its failure is caught here so that the prices below are still taken.
            try {
                PartLineRules::Store(*rate, Decimal::FromDouble(QXDllExport::ConvertUnitQty(
                                                                lineField("PartID").AsInteger(), lineField("PackUM").AsString(),
                                                                lineField("UMCode").AsString(), 1))
                                            .Round(std::clamp(options.quantityDigits, 0, 12)));
            } catch (const platform::Error& e) {
                rate->SetValue(Variant::Null());
                if (QXDllExport::ShellIntf)
                    QXDllExport::ShellIntf->StatusWarning(e.Message(), QString());
            }
        }
    }

    const Field* exchRate = line.FindField(QStringLiteral("ExchRate"));
    const Field* deciDigit = line.FindField(QStringLiteral("DeciDigit"));
    const Decimal lineRate = Exact(exchRate);
    const int digits = (deciDigit && !deciDigit->IsNull()) ? deciDigit->AsInteger() : 6;
    const auto converted = [&](const char* name) {
        return InLineCurrency(Exact(&rowField(name)), lineRate, digits);
    };
    const bool trade = options.prices == Prices::Trade;
    if (options.takePrices) {
        Field* fixPrice = line.FindField(QStringLiteral("FixPrice"));
        // A zero price in the row leaves the line's own price standing, such as one the item
        // look-up has filled.
        if (!Exact(&rowField("Price")).IsZero())
            PartLineRules::Store(lineField(trade ? "FixPrice" : "Price"), converted("Price"));
        if (!Exact(&rowField("FeePrice")).IsZero())
            PartLineRules::Store(lineField("FeePrice"), converted("FeePrice"));
        // This runs even if the row gave no price, so Price and FixPrice end equal in both modes
        // whenever the line has both.
        if (trade)
            lineField("Price").SetValue(lineField("FixPrice").Value());
        else if (fixPrice)
            fixPrice->SetValue(lineField("Price").Value());
    }
    if (trade) {
        // The line's converted price counts, not the row's: a row price of 70 at rate 7 with
        // quantity 3 gives Price 10 and ItTotalFC 30.
        PartLineRules::Store(lineField("ItTotalFC"), ProductToMillionths(Exact(&lineField("Price")), Exact(&qty)));
        if (openQty)
            openQty->SetValue(qty.Value());
    }
}

} // namespace LineImport
