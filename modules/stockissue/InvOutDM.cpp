// TInvOutDM: providers, the header defaults of a new other stock issue and
// the save flags of drafts and of the approving save.

#include "modules/stockissue/InvOutDM.h"

#include "documents/entry/EntryData.h"
#include "framework/QXDllExport.h"
#include "framework/QXDllExportHelpers.h"
#include "platform/remote/ServerConnection.h"
#include "documents/stock/InvFindForm.h"
#include "platform/data/Field.h"

using platform::ClientDataSet;

TInvOutDM::TInvOutDM(QObject* owner) : TInvEntryDM(owner, ObjType)
{
    FindFormClass = [](QWidget* parent) -> TDocFindForm* { return TQXCustomForm::Create<TInvOutFindForm>(parent); };
    cdsEntry.SetProviderName(QStringLiteral("QX_INVDocOut"));
    cdsItem.SetProviderName(QStringLiteral("QX_INVDocOutIt"));
    cdsNavigation.SetProviderName(QStringLiteral("QX_INVDocOut"));
    cdsEntry.BeforeApplyUpdates = [this](ClientDataSet&, platform::Variant&) { cdsEntryBeforeApplyUpdates(); };
    cdsStockPrice.SetRemoteServer(QXDllExport::AppServer);
    cdsStockPrice.SetProviderName(QStringLiteral("QX_BMListProperty"));
    cdsStockPrice.SetCommandText(QStringLiteral("WHERE (PropType = 'StockPrice') ORDER BY PropType, SortNo"));
    cdsStockPrice.Open();
    Bearing = QStringLiteral("D");
}

void TInvOutDM::EntryAfterInsert()
{
    TInvEntryDM::EntryAfterInsert();
    ClientDataSet& e = cdsEntry;
    if (e.State() == platform::dsBrowse)
        e.Edit();
    e.FieldByName(QStringLiteral("FactCostTag")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("FreeTag")).SetAsBoolean(false);
    e.FieldByName(QStringLiteral("PriceList")).SetAsString(QStringLiteral("A"));
    e.FieldByName(QStringLiteral("JrnlMemo")).SetAsString(QStringLiteral("其他出库"));
    e.Post();
    e.Edit();
}

void TInvOutDM::cdsEntryBeforeApplyUpdates()
{
    const bool approving = StateCode() != 3 && EntryData::HasRow(cdsEntry) &&
                           cdsEntry.FieldByName(QStringLiteral("DocStatus")).AsString() == QLatin1String("AC");
    UseDocHooks = approving;
    WriteBatchSerial = approving;
}
