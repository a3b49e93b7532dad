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
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TInvBuiltupFindFrom>(parent); };
}

void TInvBuiltupDM::EntryAfterInsert()
{
    TInvPlantEntryDM::EntryAfterInsert();
    EnsureEdit(cdsEntry);
    SetIf(cdsEntry, "WHCode", Variant::Null());
    SetIf(cdsEntry, "CustosID", Variant::Null());
    cdsEntry.Post();
    cdsEntry.Edit();
}

void TInvBuiltupDM::GetBearing(QString& bearing)
{
    bearing = ValueBillRules::LineBearing(Text(cdsEntry, "DocType"), Text(cdsItem, "Builtup"));
}

bool TInvBuiltupDM::Validate()
{
    ClientDataSet& line = cdsItem;
    const int lines = line.Active() ? std::min(m_lineCount, line.RecordCount()) : 0;
    PostIf(line);
    std::vector<ValueBillRules::ConversionLine> rows;
    for (int row = 1; row <= lines; ++row) {
        line.SetRecNo(row);
        rows.push_back({Text(line, "ItDesc"), Text(line, "Builtup"), PartLineRules::Exact(line.FindField(QStringLiteral("Qty"))),
                        Text(line, "UMName"), Text(line, "WHCode"),
                        PartLineRules::Exact(line.FindField(QStringLiteral("CostRate")))});
    }
    m_checkErrorText = ValueBillRules::CheckConversionLines(rows, ItemWord());
    return m_checkErrorText.isEmpty();
}

void TInvBuiltupDM::ItemChanged()
{
    ClientDataSet& line = cdsItem;
    const ClientDataSet& row = cdsPublic;
    if (!line.Active() || line.IsEmpty() || !row.Active())
        return;
    EnsureEdit(line);
    const Field* part = line.FindField(QStringLiteral("PartID"));
    if (!part || part->IsNull() || part->AsInteger() == 0)
        return;
    const int partID = part->AsInteger();
    QString priceFor;
    if (QXDllExport::SysInitInfoData && HasRow(*QXDllExport::SysInitInfoData))
        priceFor = Text(*QXDllExport::SysInitInfoData, "PriceFor").trimmed();
    SetIf(line, "FTCode", Variant(Text(cdsEntry, "FTCode")));
    SetIf(line, "WHCode", Variant(Text(cdsEntry, "WHCode")));
    SetIf(line, "ItStatus", Variant(QStringLiteral("0")));
    for (const char* name : {"MftrID", "MCCode", "MCName"})
        CopyIf(line, row, name);
    const auto& sys = QXDllExport::SysValues;
    SetIf(line, "ItCur", Variant(sys.SysCur));
    SetIf(line, "ExchRate", Variant(sys.CurRates == 0 ? 1.0 : sys.CurRates));
    SetIf(line, "FormatStr", Variant(sys.CurFormat));
    SetIf(line, "DeciDigit", Variant(sys.CurDigit));
    CopyIf(line, row, "CuxUM");
    CopyIf(line, "BaseUM", row, "UMCode");
    for (const char* name : {"DynamicUM", "PackQtyToInt", "QtyDecimal", "PriceDecimal", "PartDefCheck", "StockMag",
                             "LotBatch", "IsBatch", "IsSerialNumber", "IsBeginSerial", "UsefulLife", "Marque", "PartDefInfo"})
        CopyIf(line, row, name);
    CopyIf(line, "BatchDays", row, "ValidDays");
    Field* price = line.FindField(QStringLiteral("Price"));
    if (!Text(row, "FTUM").isEmpty()) {
        CopyIf(line, "UMCode", row, "FTUM");
        CopyIf(line, "UMName", row, "FTUMName");
        if (priceFor == QLatin1String("2") && price) {
            const Field* decimals = row.FindField(QStringLiteral("PriceDecimal"));
            const int digits = decimals && !decimals->IsNull() ? decimals->AsInteger() : sys.CurDigit;
            PartLineRules::StoreOrNull(*price, PartLineRules::Exact(row.FindField(QStringLiteral("FTAvgPrice"))).Round(digits));
        }
        CopyIf(line, "PackUM", row, "FTPackUM");
        CopyIf(line, "PackUMName", row, "FTPackUMName");
    } else {
        CopyIf(line, row, "UMCode");
        CopyIf(line, row, "UMName");
        if (price)
            price->Clear();
        CopyIf(line, "PackUM", row, "CuxUM");
        CopyIf(line, "PackUMName", row, "CuxUMName");
    }
    if (Field* rate = line.FindField(QStringLiteral("PackUMRate"))) {
        const double units = QXDllExport::ConvertUnitQty(partID, Text(line, "PackUM"), Text(line, "UMCode"), 1);
        PartLineRules::Store(*rate, Decimal::FromDouble(units).Round(QXDllExport::SysDecimal.Quantities));
    }
    if (priceFor != QLatin1String("1") && price && (price->IsNull() || price->AsFloat() == 0) &&
        row.FindField(QStringLiteral("PlanCost")))
        price->SetValue(row.FieldByName(QStringLiteral("PlanCost")).Value());
    const Field* itNum = line.FindField(QStringLiteral("ItNum"));
    SetIf(line, "Builtup", Variant(ValueBillRules::NewLineKind(itNum && !itNum->IsNull() ? itNum->AsInteger() : 0)));
    SetIf(line, "CostRate", Variant(100.0));
}
