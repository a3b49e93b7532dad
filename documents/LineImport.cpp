/*
 * Fills one document line from a picked row, working on the line's data set in place. TakeRow goes
 * from part texts and properties through quantities and units to prices, and later steps read what
 * earlier ones wrote: the pack rate uses the units just copied, and the line total uses the final
 * price and quantity. InLineCurrency and ProductToMillionths do the arithmetic and touch no data
 * set. Columns looked up with FindField are optional and skipped when absent. The caller's options
 * decide whether prices are taken and which price field leads.
 */
#include "documents/LineImport.h"

#include "client/IQXShell.h"
#include "controls/QXUtils.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Errors.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

#include <algorithm>
#include <cmath>

using platform::ClientDataSet;
using platform::Field;
using platform::Variant;

namespace lineimport {

namespace {

// Treats a missing column and a null value alike as 0, so the "still zero" tests in TakeRow also
// cover optional fields.
double Number(const Field* f)
{
    return (!f || f->IsNull()) ? 0.0 : f->AsFloat();
}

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

// Divides by the line's rate and rounds: 100 at rate 8 with 2 digits gives 12.5. A rate of zero,
// infinity or NaN counts as 1, so a line without a rate keeps the row's figure. Digits are held to
// 0..12.
double InLineCurrency(double value, double rate, int digits)
{
    if (rate == 0 || !std::isfinite(rate))
        rate = 1;
    return QXUtils::RoundToDigits(value / rate, std::clamp(digits, 0, 12));
}

// Multiplies in whole millionths, so the rounding is decided on integers and halves go away from
// zero. For 1.5 times 0.000001 the product is 1500000 times 1; dividing by the scale gives 1 with
// rest 500000, which rounds up to 2, or 0.000002. Both factors and the result must stay below
// about 9.2e12 to fit 64 bits as millionths.
double ProductToMillionths(double a, double b)
{
    // Even 5000 times 2000 makes 1e19 here, beyond a signed 64-bit integer.
    __extension__ typedef __int128 Wide;
    const Wide product = Wide(std::llround(a * 1e6)) * Wide(std::llround(b * 1e6));
    const Wide scale = 1000000;
    Wide whole = product / scale;
    const Wide rest = product % scale;
    // The rest carries the product's sign, so negative products need their own branch: -1.5
    // millionths becomes -2, mirroring the positive case.
    if (rest * 2 >= scale)
        ++whole;
    else if (rest * 2 <= -scale)
        --whole;
    return double(static_cast<long long>(whole)) / 1e6;
}

// The line must already be in edit state and hold its PartID, which is read for the unit
// conversion but not set here.
void TakeRow(ClientDataSet& line, const ClientDataSet* header, const ClientDataSet& row, const Options& options)
{
    const auto rowField = [&row](const char* name) -> const Field& { return row.FieldByName(QLatin1String(name)); };
    const auto lineField = [&line](const char* name) -> Field& { return line.FieldByName(QLatin1String(name)); };

    Copy(lineField("PartCode"), rowField("PartCode"));
    Copy(lineField("ItDesc"), rowField("ItDesc"));
    CopyIfBoth(line, row, QStringLiteral("VendeeNum"));
    CopyIfBoth(line, row, QStringLiteral("VendorNum"));
    // Field 0 stands for its whole group: if either side lacks it, none of the ten is copied.
    for (const char* prefix : {"DefProp", "Factor"}) {
        const QString first = QLatin1String(prefix) + u'0';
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
    // A quantity already on the line wins over the row's; zero and null both count as not entered.
    if (packQty && Number(packQty) == 0)
        Copy(*packQty, rowField("PackQty"));
    if (Number(&qty) == 0) {
        Copy(qty, rowField("Qty"));
        if (openQty)
            Copy(*openQty, rowField("Qty"));
    }

    if (!rowField("UMCode").AsString().isEmpty()) {
        Copy(lineField("UMCode"), rowField("UMCode"));
        Copy(lineField("UMName"), rowField("UMName"));
    }
    // With DynamicUM set, the line keeps its own pack unit and takes the row's rate as it is,
    // unless that rate is zero.
    const Field* dynamic = line.FindField(QStringLiteral("DynamicUM"));
    const bool independent = dynamic && !dynamic->IsNull() && dynamic->AsBoolean();
    if (!independent && !rowField("PackUM").AsString().isEmpty()) {
        Copy(lineField("PackUM"), rowField("PackUM"));
        Copy(lineField("PackUMName"), rowField("PackUMName"));
    }
    if (Field* rate = line.FindField(QStringLiteral("PackUMRate"))) {
        const double rowRate = Number(&rowField("PackUMRate"));
        if (independent && rowRate != 0) {
            rate->SetAsFloat(rowRate);
        } else {
            // Converts one PackUM into UMCode, so both units must be settled above. A failed
            // conversion leaves the rate null and warns through the shell if there is one; the
            // rest of the line is still filled.
            try {
                rate->SetAsFloat(QXUtils::RoundToDigits(
                    QXDllExport::ConvertUnitQty(lineField("PartID").AsInteger(), lineField("PackUM").AsString(),
                                                lineField("UMCode").AsString(), 1),
                    options.quantityDigits));
            } catch (const platform::Error& e) {
                rate->SetValue(Variant::Null());
                if (QXDllExport::ShellIntf)
                    QXDllExport::ShellIntf->StatusWarning(e.Message(), QString());
            }
        }
    }

    const Field* exchRate = line.FindField(QStringLiteral("ExchRate"));
    const Field* deciDigit = line.FindField(QStringLiteral("DeciDigit"));
    const double lineRate = Number(exchRate);
    const int digits = (deciDigit && !deciDigit->IsNull()) ? deciDigit->AsInteger() : 6;
    const auto converted = [&](const char* name) {
        return Variant(InLineCurrency(Number(&rowField(name)), lineRate, digits));
    };
    const bool trade = options.prices == Prices::Trade;
    if (options.takePrices) {
        Field* fixPrice = line.FindField(QStringLiteral("FixPrice"));
        // A zero or null row price leaves the line's price standing.
        if (Number(&rowField("Price")) != 0) {
            if (trade)
                lineField("FixPrice").SetValue(converted("Price"));
            else
                lineField("Price").SetValue(converted("Price"));
        }
        if (Number(&rowField("FeePrice")) != 0)
            lineField("FeePrice").SetValue(converted("FeePrice"));
        // The two price fields end up equal: in Trade mode FixPrice leads and Price follows,
        // otherwise the reverse. This also runs when the row had no price.
        if (trade)
            lineField("Price").SetValue(lineField("FixPrice").Value());
        else if (fixPrice)
            fixPrice->SetValue(lineField("Price").Value());
    }
    // Runs even when prices are not taken, so the total matches the quantity settled above: price
    // 12.5 and quantity 3 give 37.5. OpenQty is set again because the earlier copy is skipped when
    // the line already had a quantity.
    if (trade) {
        lineField("ItTotalFC").SetAsFloat(ProductToMillionths(Number(&lineField("Price")), Number(&qty)));
        if (openQty)
            openQty->SetValue(qty.Value());
    }
}

} // namespace lineimport
