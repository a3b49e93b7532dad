// TInvBuiltupDM: providers, the new header, the line fill from the plant
// item and the checks of the form conversion.

#include "modules/stockassembly/InvBuiltupDM.h"

#include "documents/entry/EntryData.h"
#include "documents/stock/ValueBillRules.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "framework/common/doctools/PartLineRules.h"
#include "modules/stockassembly/InvBuiltupFindFrom.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Decimal;
using platform::Field;
using platform::Variant;
using EntryData::CopyIf;
using EntryData::EnsureEdit;
using EntryData::PostIf;
using EntryData::SetIf;

namespace {
const auto& Text = EntryData::TextOf;
}

TInvBuiltupDM::TInvBuiltupDM(QObject* owner)
    : TInvPlantEntryDM(owner, ObjType, QStringLiteral("QX_INVDocBuiltup"), QStringLiteral("QX_INVDocBuiltupIt"),
                       QStringLiteral("形态转换"))
{
    // Each call creates a new find dialog under the parent it is given.
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TInvBuiltupFindFrom>(parent); };
}

// The base method runs first because it sets the defaults; clearing the warehouse and keeper
// before it could be undone by them. The closing Post and Edit store the cleared values and leave
// the header open for typing.
void TInvBuiltupDM::EntryAfterInsert()
{
    TInvPlantEntryDM::EntryAfterInsert();
    EnsureEdit(cdsEntry);
    SetIf(cdsEntry, "WHCode", Variant::Null());
    SetIf(cdsEntry, "CustosID", Variant::Null());
    cdsEntry.Post();
    cdsEntry.Edit();
}

// Reads the line that cdsItem currently stands on, so the caller must position it first. With
// DocType "01", a "C" line comes into stock and a "D" line goes out.
void TInvBuiltupDM::GetBearing(QString& bearing)
{
    bearing = ValueBillRules::LineBearing(Text(cdsEntry, "DocType"), Text(cdsItem, "Builtup"));
}

// Copies the lines into plain rows and leaves the decision to ValueBillRules. The message stays in
// m_checkErrorText, and an empty one means the bill passed. The loop moves cdsItem, which ends on
// the last line read.
bool TInvBuiltupDM::Validate()
{
    ClientDataSet& line = cdsItem;
    // The dataset can hold a blank record after the counted lines, so the smaller number is used.
    // A closed dataset gives 0 lines.
    const int lines = line.Active() ? std::min(m_lineCount, line.RecordCount()) : 0;
    PostIf(line);
    std::vector<ValueBillRules::ConversionLine> rows;
    for (int row = 1; row <= lines; ++row) {
        line.SetRecNo(row);
        // Quantity and rate are read as exact decimals because the rates must total exactly 100:
        // 12.345678 + 87.654322 passes, while 33.333333 + 66.666666 gives 99.999999 and is
        // refused.
        rows.push_back({Text(line, "ItDesc"), Text(line, "Builtup"), PartLineRules::Exact(line.FindField(QStringLiteral("Qty"))),
                        Text(line, "UMName"), Text(line, "WHCode"),
                        PartLineRules::Exact(line.FindField(QStringLiteral("CostRate")))});
    }
    m_checkErrorText = ValueBillRules::CheckConversionLines(rows, ItemWord());
    return m_checkErrorText.isEmpty();
}

void TInvBuiltupDM::ItemChanged()
{
    // The stock bill's fill: place, item settings, the item's own units,
    // the plan cost as the price unless PriceFor is "1".
    TInvPlantEntryDM::ItemChanged();
    ClientDataSet& line = cdsItem;
    const ClientDataSet& row = cdsPublic;
    const Field* part = line.Active() && !line.IsEmpty() ? line.FindField(QStringLiteral("PartID")) : nullptr;
    // Without an open plant item row or a line with a nonzero PartID, the line keeps what the base
    // method left, including its kind and rate.
    if (!row.Active() || !part || part->IsNull() || part->AsInteger() == 0)
        return;
    EnsureEdit(line);
    // The plant's stock unit, when the plant row has one, with the plant's
    // average price under PriceFor "2".
    if (!Text(row, "FTUM").isEmpty()) {
        CopyIf(line, "UMCode", row, "FTUM");
        CopyIf(line, "UMName", row, "FTUMName");
        CopyIf(line, "PackUM", row, "FTPackUM");
        CopyIf(line, "PackUMName", row, "FTPackUMName");
        QString priceFor;
        // When the settings are not loaded, priceFor stays empty and the price from the base fill
        // is kept.
        if (QXDllExport::SysInitInfoData && HasRow(*QXDllExport::SysInitInfoData))
            priceFor = Text(*QXDllExport::SysInitInfoData, "PriceFor").trimmed();
        if (Field* price = line.FindField(QStringLiteral("Price")); price && priceFor == QLatin1String("2")) {
            const Field* decimals = row.FindField(QStringLiteral("PriceDecimal"));
            // The item's own PriceDecimal sets the rounding, and CurDigit applies when it is
            // missing or null. With 2 digits an average of 10.456 is stored as 10.46.
            const int digits = decimals && !decimals->IsNull() ? decimals->AsInteger() : QXDllExport::SysValues.CurDigit;
            PartLineRules::StoreOrNull(*price, PartLineRules::Exact(row.FindField(QStringLiteral("FTAvgPrice"))).Round(digits));
        }
        if (Field* rate = line.FindField(QStringLiteral("PackUMRate"))) {
            // Runs after the unit codes are copied, since it converts one PackUM into UMCode: a
            // box of 36 pieces gives 36.
            const double units = QXDllExport::ConvertUnitQty(part->AsInteger(), Text(line, "PackUM"), Text(line, "UMCode"), 1);
            PartLineRules::Store(*rate, Decimal::FromDouble(units).Round(QXDllExport::SysDecimal.Quantities));
        }
    }
    // This part also runs when the plant row has no unit. Choosing another item on an existing
    // line resets its kind and rate, so a typed 40 becomes 100 again. A missing line number counts
    // as 0.
    const Field* itNum = line.FindField(QStringLiteral("ItNum"));
    SetIf(line, "Builtup", Variant(ValueBillRules::NewLineKind(itNum && !itNum->IsNull() ? itNum->AsInteger() : 0)));
    SetIf(line, "CostRate", Variant(100.0));
}
