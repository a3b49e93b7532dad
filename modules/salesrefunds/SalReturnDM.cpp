// TSalReturnDM: providers, the header defaults of a new return and the save
// flags of the approving save.

#include "modules/salesrefunds/SalReturnDM.h"

#include "documents/DocumentCore.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;
using platform::Variant;

namespace {

bool Flag(const ClientDataSet& ds, const char* name)
{
    const platform::Field* f = ds.FindField(QLatin1String(name));
    return f && !f->IsNull() && f->AsBoolean();
}

} // namespace

TSalReturnDM::TSalReturnDM(QObject* owner) : TSalEntryDM(owner, ObjType)
{
    cdsEntry.SetProviderName(QStringLiteral("QX_SALDocReturn"));
    cdsItem.SetProviderName(QStringLiteral("QX_SALDocReturnIt"));
    cdsItem.SetCommandText(QStringLiteral("WHERE DocEntry = 1"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_SALDocReturn"));
    cdsExpns.SetProviderName(QStringLiteral("QX_SALDocReturnExpns"));
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, Variant&) { cdsEntryBeforeApplyUpdates(); };
}

void TSalReturnDM::CancelDocument() {}
void TSalReturnDM::RestoreDocument() {}
void TSalReturnDM::CloseDocument() {}

void TSalReturnDM::EntryAfterInsert()
{
    TSalEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    for (const char* name : {"OutOpening", "WHOpening", "UpdOpening"})
        DocumentCore::SetIf(e, name, Variant(QStringLiteral("0")));
    DocumentCore::SetIf(e, "OpenDlvBalance", Variant(0));
    DocumentCore::SetIf(e, "ImmStocks", Variant(SalOption(QStringLiteral("ImmStocks")).ToBool()));
}

void TSalReturnDM::cdsEntryBeforeApplyUpdates()
{
    ClientDataSet& e = cdsEntry;
    UseServerHooks = true;
    const bool approving = DocState() != 3 && DocumentCore::HasRow(e) &&
                           e.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
    if (approving && !Flag(e, "FreeDlv")) {
        if (e.State() == platform::dsBrowse)
            e.Edit();
        e.FieldByName(QStringLiteral("OpenDlvBalance")).SetValue(e.FieldByName(QStringLiteral("DocTotal")).Value());
        e.Post();
    }
    ImmediateStock = approving && Flag(e, "ImmStocks");
    StockMark = ImmediateStock ? QStringLiteral("A") : QStringLiteral("+");
}
