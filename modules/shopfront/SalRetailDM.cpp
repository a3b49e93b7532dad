// TSalRetailDM: providers, the defaults of a new retail sale, the
// customer's addresses and the payment account.

#include "modules/shopfront/SalRetailDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "modules/shopfront/SalRetailFindForm.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Variant;

// The parentheses keep the two tests together when the fragment is joined to further conditions
// with AND.
const TDocEntryDM::HeaderAccount TSalRetailDM::RetailAccount{"DocAcctID", "AcctCode", "AcctName",
                                                              "(IsCash = 1 OR IsBank = 1)"};

TSalRetailDM::TSalRetailDM(QObject* owner) : TSalEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_SALDocRetail"));
    cdsItem.SetProviderName(QStringLiteral("QX_SALDocRetailIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_SALDocRetail"));
    cdsExpns.SetProviderName(QStringLiteral("QX_SALDocRetailExpns"));
    // The lambda drops both arguments, so the hook's result never reaches the dataset through the
    // Variant.
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
    FinderClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TSalRetailFindForm>(parent); };
    // Typed codes name temporary customers only, the first match taken.
    PartnerCodeCondition = QStringLiteral("ISNULL(TempCust,0) = 1");
    FirstPartnerMatch = true;
}

void TSalRetailDM::CancelDocument() {}
void TSalRetailDM::RestoreDocument() {}
void TSalRetailDM::CloseDocument() {}

void TSalRetailDM::EntryAfterInsert()
{
    // The base defaults come first, so the values set below win over whatever it put into the same
    // fields.
    TSalEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    EntryData::SetIf(e, "ExportTax", Variant(false));
    EntryData::SetIf(e, "UpdOpening", Variant(QStringLiteral("0")));
    // FixDate takes DueDate as it stands now; a later change of DueDate is not followed here.
    EntryData::CopyIf(e, "FixDate", e, "DueDate");
    EntryData::SetIf(e, "JrnlMemo", Variant(QStringLiteral("零售")));
}

void TSalRetailDM::ApplyPartner()
{
    // The base must run first: anything it writes to the addresses or the memo is then overwritten
    // below.
    TSalEntryDM::ApplyPartner();
    ClientDataSet& e = cdsEntry;
    if (!EntryData::HasRow(e))
        return;
    // Fields accept values only in an edit state, whatever state the base left the row in.
    EntryData::EnsureEdit(e);
    // A field the dataset lacks is skipped.
    for (const char* name : {"ShipToID", "ShipTo", "PayToID", "PayTo"})
        if (platform::Field* f = e.FindField(QLatin1String(name)))
            f->Clear();
    EntryData::SetIf(e, "JrnlMemo", Variant(QStringLiteral("零售")));
    e.Post();
}
