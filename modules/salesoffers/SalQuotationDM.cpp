// TSalQuotationDM: providers, the defaults of a new quotation and its line
// checks.

#include "modules/salesoffers/SalQuotationDM.h"

#include "documents/entry/EntryData.h"
#include "documents/sales/SalRequestedDates.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/core/Decimal.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Variant;

TSalQuotationDM::TSalQuotationDM(QObject* owner) : TSalEntryDM(owner, ObjType)
{
    // The header and the navigation set share one provider; the lines and expenses each have their
    // own.
    cdsEntry.SetProviderName(QStringLiteral("QX_SALDocQuotation"));
    cdsItem.SetProviderName(QStringLiteral("QX_SalDocQuotationIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_SALDocQuotation"));
    cdsExpns.SetProviderName(QStringLiteral("QX_SalDocQuotationExpns"));
    UseServerHooks = true;
}

// Empty overrides keep the base's versions from running, so either call leaves the document
// unchanged.
void TSalQuotationDM::RestoreDocument() {}
void TSalQuotationDM::CloseDocument() {}

void TSalQuotationDM::EntryAfterInsert()
{
    // The base's defaults go first, so the values below win where both set the same field.
    TSalEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"AdvanRat", "Advance", "AdvanceFC", "DlvExValue"})
        EntryData::SetIf(e, name, Variant(0));
    const Variant today(QXDllExport::GetSysDate());
    for (const char* name : {"DlvDate", "ValidFrom", "ValidTo"})
        EntryData::SetIf(e, name, today);
    EntryData::SetIf(e, "UpdOpening", Variant(QStringLiteral("0")));
}

bool TSalQuotationDM::ValidateDocument()
{
    ClientDataSet& line = cdsItem;
    // Returning false reports the line as failed, with the reason left in ValidationText. The
    // total is tested before the date, so a line failing both reports its total.
    return SalRequestedDates::WalkLines(*this, [&](const QString& lead, const SalRequestedDates::LineDates& dates) {
        const platform::Field* total = line.FindField(QStringLiteral("ItTotalFC"));
        // A missing or null total counts as zero and fails too.
        if (!total || total->IsNull() || platform::Decimal::FromVariant(total->Value()).IsZero()) {
            ValidationText = QStringLiteral("无效行总计");
            return false;
        }
        if (dates.early) {
            // The lead names the line, as in "第2行螺母存货" followed by this text.
            ValidationText = lead + QStringLiteral("的预交日期无效。");
            return false;
        }
        return true;
    });
}

void TSalQuotationDM::ItReqDateChanged(const Variant& entered)
{
    // With DlvExValue at 7, a date 3 days after DlvDate leaves 7; one 9 days after makes it 9.
    SalRequestedDates::RaiseExValue(*this, entered);
}
